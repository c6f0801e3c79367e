#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // Lines behind the text, one item each, shown on request.
    QStringList details = {};
    // When set, a button saves the details; the message stays open.
    std::function<void(QWidget *parent, const QStringList &lines)> saveDetails = {};
    QString saveCaption = {};
};

// Every message box of the programs goes through here, so tests can read and answer them.
class MessageBoxes
{
public:
    using Responder = std::function<MessageAnswer(const Message &)>;

    static MessageAnswer show(QWidget *parent, const Message &message);
    // Replaces the real dialog; an empty responder brings it back.
    static void setResponder(Responder responder);
};

} // namespace ui
