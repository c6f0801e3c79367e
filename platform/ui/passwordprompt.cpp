/*
 * Asks for a password in an input dialog that masks the typing, or through the responder when one
 * is set, which gets the text but not the title.
 */
#include "passwordprompt.h"

#include <QInputDialog>
#include <QLineEdit>

namespace ui {
namespace {

PasswordPrompts::Responder &responder()
{
    static PasswordPrompts::Responder current;
    return current;
}

} // namespace

std::optional<QString> PasswordPrompts::ask(QWidget *parent, const QString &title,
                                            const QString &text)
{
    if (responder())
        return responder()(text);
    bool given = false;
    const QString password =
        QInputDialog::getText(parent, title, text, QLineEdit::Password, {}, &given);
    // An empty password and a cancelled dialog both give empty text, so given decides.
    return given ? std::optional<QString>(password) : std::nullopt;
}

void PasswordPrompts::setResponder(Responder newResponder)
{
    responder() = std::move(newResponder);
}

} // namespace ui
