/*
 * Words caught errors for the user and shows them in message boxes; guarded() calls in here from
 * its catch blocks. Store errors show their number and description, other exceptions only their
 * what() text under a critical icon.
 */
#include "errorboundary.h"

#include "messages.h"

namespace shared {

void reportWriteBackFailure(QWidget *parent, int number, const QString &description)
{
    showMessage(parent,
                errorText(number, description) +
                    QStringLiteral(
                        "\n\nThe changes to the current entry were not stored; they are still in "
                        "the boxes. Store them with Update once the catalogue can be written, or "
                        "undo them."),
                ProgramTitle, ui::MessageIcon::Exclamation);
}

void reportStoreError(QWidget *parent, const db::DbError &error)
{
    // guarded() catches every store error as a DbError, so the failed write-back has to be
    // recognised by its dynamic type; otherwise the user would not learn that the typed text is
    // still there.
    if (dynamic_cast<const db::WriteBackError *>(&error)) {
        reportWriteBackFailure(parent, error.number(), error.description());
        return;
    }
    showMessage(parent, errorText(error.number(), error.description()), ProgramTitle,
                ui::MessageIcon::Exclamation);
}

void reportUnexpectedError(QWidget *parent, const char *what)
{
    showMessage(parent,
                QStringLiteral("Undefined error with error description:") +
                    QString::fromLocal8Bit(what),
                ProgramTitle, ui::MessageIcon::Critical);
}

} // namespace shared
