/*
 * Gives message boxes one common way in and words numbered errors, so that 7 and "Disk full"
 * become "Error:7 Disk full".
 */
#include "messages.h"

namespace shared {

ui::MessageAnswer showMessage(QWidget *parent, const QString &text, const QString &title,
                              ui::MessageIcon icon, ui::MessageButtons buttons)
{
    return ui::MessageBoxes::show(parent, {text, title, icon, buttons});
}

QString errorText(int number, const QString &description)
{
    return QStringLiteral("Error:") + QString::number(number) + QLatin1Char(' ') + description;
}

} // namespace shared
