#include "messagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

MessageBoxes::Responder &responder()
{
    static MessageBoxes::Responder current;
    return current;
}

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    // None ends up here, as would a value outside the enumeration.
    return QMessageBox::NoIcon;
}

MessageAnswer showDialog(QWidget *parent, const Message &message)
{
    QMessageBox box(toQt(message.icon), message.title, message.text, QMessageBox::NoButton, parent);
    switch (message.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    if (!message.details.isEmpty())
        box.setDetailedText(message.details.join(QLatin1Char('\n')));
    if (message.saveDetails) {
        QPushButton *save = box.addButton(message.saveCaption, QMessageBox::ActionRole);
        // Only the box's own buttons answer it; this one acts and leaves it open.
        save->disconnect();
        QObject::connect(save, &QPushButton::clicked, &box,
                         [&box, &message] { message.saveDetails(&box, message.details); });
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace

MessageAnswer MessageBoxes::show(QWidget *parent, const Message &message)
{
    return responder() ? responder()(message) : showDialog(parent, message);
}

void MessageBoxes::setResponder(Responder newResponder)
{
    responder() = std::move(newResponder);
}

} // namespace ui
