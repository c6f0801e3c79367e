#pragma once

#include "platform/ui/messagebox.h"

class QWidget;

namespace shared {

// The program's own title, used for message boxes that name no title of their own.
inline const QString ProgramTitle = QStringLiteral("Skyfolio");

ui::MessageAnswer showMessage(QWidget *parent, const QString &text,
                              const QString &title = ProgramTitle,
                              ui::MessageIcon icon = ui::MessageIcon::None,
                              ui::MessageButtons buttons = ui::MessageButtons::Ok);

// "Error:" followed by the number, a blank and the description.
QString errorText(int number, const QString &description);

} // namespace shared
