#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// A question for a password behind one call, so tests can answer it.
class PasswordPrompts
{
public:
    // The typed password (which may be empty), or nothing when the user cancelled.
    static std::optional<QString> ask(QWidget *parent, const QString &title, const QString &text);

    using Responder = std::function<std::optional<QString>(const QString &text)>;
    // Replaces the real dialog; an empty responder brings it back.
    static void setResponder(Responder responder);
};

} // namespace ui
