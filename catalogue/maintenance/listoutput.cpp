#include "listoutput.h"

#include "platform/files/fileerror.h"
#include "platform/ui/filedialog.h"
#include "shared/messages.h"

#include <QSaveFile>
#include <cerrno>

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

void saveLinesAs(QWidget *parent, const QStringList &lines)
{
    const QString path =
        ui::FileDialogs::saveFile(parent, QStringLiteral("Text files (*.txt)|*.txt|"));
    if (path.isEmpty())
        return;
    // Written beside the target and swapped in only when complete; unbuffered, so that a full
    // disk fails the write rather than a commit Qt would report done over a partial file.
    QSaveFile file(path);
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(text) == text.size() && file.commit())
        return;
    const QString cause = files::failureCause(file, errno);
    shared::showMessage(parent,
                        QStringLiteral("The list could not be saved as %1: %2").arg(path, cause),
                        shared::ProgramTitle, ui::MessageIcon::Exclamation);
}

} // namespace catalogue
