#include "listoutput.h"

#include "shared/messages.h"

namespace catalogue {

void printList(QWidget &window, ui::LinePrinter &printer, const QStringList &lines,
               QWidget &cancelButton)
{
    const auto outcome = printer.print(lines, window.windowTitle());
    if (outcome == ui::LinePrinter::Outcome::Started)
        cancelButton.show();
    else
        reportPrintOutcome(&window, outcome);
}

void reportPrintOutcome(QWidget *parent, ui::LinePrinter::Outcome outcome, const QString &reason)
{
    using Outcome = ui::LinePrinter::Outcome;
    // Outcomes without a case of their own, Started among them, pass without a message.
    switch (outcome) {
    case Outcome::NoPrinter:
        shared::showMessage(parent, QStringLiteral("No default printer found "),
                            QStringLiteral("Print"), ui::MessageIcon::Critical);
        break;
    case Outcome::Failed:
        shared::showMessage(parent, QStringLiteral("The list could not be printed: ") + reason,
                            QStringLiteral("Print"), ui::MessageIcon::Critical);
        break;
    default:
        break;
    }
}

} // namespace catalogue
