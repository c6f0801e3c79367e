/*
 * Turns a Failure into the text, caption and icon of a message, and holds the drive and password
 * questions the windows share. failureMessage goes from the special to the general: a refused
 * catalogue, then the missing clip, then the texts by error number. A number without a text falls
 * back to the failure's own description.
 */
#include "failuremessages.h"

#include "platform/db/dberror.h"
#include "platform/files/fileerror.h"
#include "platform/ui/passwordprompt.h"

#include <QStorageInfo>

namespace recovery {
namespace {

QString fileText(int number, Handler handler)
{
    switch (number) {
    case files::FileNotFound:
        return QStringLiteral("Database not found!");
    case files::DeviceIO:
        return QStringLiteral("Bad diskette, please replace the diskette");
    case files::DiskFull:
        // A restore from diskette writes to the program's disk, so the diskette is not what is
        // full; the empty text leads to the general message.
        return handler == Handler::DisketteRestore ? QString()
                                                   : QStringLiteral("No diskspace on diskette");
    case files::PermissionDenied:
        return QStringLiteral("Could not copy, Diskette is write protected or Database is open!");
    case files::DiskNotReady:
        return QStringLiteral("No diskette found in drive A or no diskette drive is found");
    default:
        return {};
    }
}

QString storeText(int number)
{
    switch (number) {
    case db::NoCurrentRecord:
        return QStringLiteral("No records found");
    case db::FileNotFound:
        return QStringLiteral("Skyfolio.mdb not found");
    case db::InvalidPassword:
        return QStringLiteral(
            "DataBase password protected, please unlock with change password tool");
    default:
        return {};
    }
}

QString text(Handler handler, const Failure &failure)
{
    QString known = fileText(failure.number, handler);
    // The store's texts serve picture copies only and are asked second, so a number known to both
    // tables gets the file text.
    if (known.isEmpty() && handler == Handler::PictureCopy)
        known = storeText(failure.number);
    return known.isEmpty() ? undefinedError(failure.description) : known;
}

} // namespace

QString undefinedError(const QString &description)
{
    return QStringLiteral("Undefined error with error description:") + description;
}

bool driveReady(QWidget *window, const QString &root)
{
    // An unmounted stick may leave its empty mount point behind.
    const QStorageInfo volume(root);
    // For a path where nothing is mounted, QStorageInfo describes the volume around it: an
    // unmounted "/media/stick" may report the root "/", which differs from the path asked for.
    if (volume.isValid() && volume.isReady() && volume.rootPath() == root)
        return true;
    ui::MessageBoxes::show(window, {QStringLiteral("Drive not ready"), QStringLiteral("Drive"),
                                    ui::MessageIcon::Critical});
    return false;
}

ui::Message failureMessage(Handler handler, const Failure &failure, DisketteStep stage)
{
    const bool diskette = handler == Handler::DisketteBackup || handler == Handler::DisketteRestore;
    // Comes first because a refusal carries its own full description. The added sentence relies on
    // restoreDatabase checking the staged copy before its commit.
    if (failure.refusal)
        return {failure.description +
                    QStringLiteral("\n\nNothing was restored; the catalogue in use was left as "
                                   "it was."),
                diskette ? QStringLiteral("Diskette") : QStringLiteral("DataBase"),
                ui::MessageIcon::Critical};
    // Must precede the general case, where the same number would read "Database not found!".
    if (diskette && failure.number == files::FileNotFound && stage == DisketteStep::Clip)
        return {QStringLiteral("1.AVI file not found, please reinstall"),
                QStringLiteral("Avi not found"), ui::MessageIcon::Critical};
    return {text(handler, failure),
            diskette ? QStringLiteral("Diskette") : QStringLiteral("DataBase"),
            ui::MessageIcon::Critical};
}

bool needsPassword(const Failure &failure)
{
    // A failure that is no refusal compares unequal, so ordinary errors never ask for a password.
    return failure.refusal == catalogue::CatalogueRefused::Reason::PasswordNeeded;
}

std::optional<QString> askPassword(QWidget *window, const Failure &failure)
{
    return ui::PasswordPrompts::ask(window, QStringLiteral("Password"),
                                    failure.description + QStringLiteral("\n\nPassword:"));
}

} // namespace recovery
