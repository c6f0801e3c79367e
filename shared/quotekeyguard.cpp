/*
 * Filters the key presses of the watched boxes: a quote is answered with a message and swallowed,
 * other keys go on to the box. All boxes of one guard share keyRejected_, which each key press
 * sets anew.
 */
#include "quotekeyguard.h"

#include "messages.h"

#include <QKeyEvent>
#include <QWidget>

namespace shared {

QuoteKeyGuard::QuoteKeyGuard(QObject *parent) : QObject(parent) {}

void QuoteKeyGuard::watch(QWidget *box)
{
    box->installEventFilter(this);
}

bool QuoteKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    // Compares the text and not the key code, so the keyboard layout does not matter. A key
    // without text, such as an arrow, clears the flag.
    keyRejected_ = typed == QLatin1String("'") || typed == QLatin1String("\"");
    if (!keyRejected_)
        return false;
    // The two texts differ by a leading blank, as users have always seen them.
    const QString text = typed == QLatin1String("'") ? QStringLiteral(" Key ' NOT allowed!")
                                                     : QStringLiteral("Key \" NOT allowed!");
    showMessage(qobject_cast<QWidget *>(watched), text, QStringLiteral("Invalid Character"),
                ui::MessageIcon::Exclamation);
    return true;
}

} // namespace shared
