/*
 * Turns a Message into a Qt message box and the pressed button into a MessageAnswer. show() asks
 * the responder when one is set; otherwise showDialog() maps the icon and buttons to Qt's, waits
 * for the user and maps the result back.
 */
#include "messagebox.h"

#include <QMessageBox>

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
    // Closing the box counts as pressing its escape button: Ok when it stands alone, Cancel beside
    // Ok, No beside Yes. Ok itself is answered by the default case.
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
