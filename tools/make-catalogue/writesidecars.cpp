#include "writesidecars.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"

#include <QDir>
#include <QTextStream>

bool writeCatalogueSidecars(const QString &path, const QString &password,
                            catalogue::SidecarNaming naming, QTextStream &out, QTextStream &err)
{
    // Opened once with the password, the file is opened by its path alone afterwards.
    db::OpenOptions options;
    options.connect = QStringLiteral(";pwd=") + password;
    db::DbEngine::instance().openDatabase(path, options)->close();
    const std::atomic_bool cancel{false};
    const catalogue::SidecarWriting writing = catalogue::writeSidecars(
        path, db::Select::wholeTable(QStringLiteral("spotlog")), naming, cancel, {});
    if (writing.error)
        throw *writing.error;
    for (const catalogue::SidecarFailure &failure : writing.failures)
        err << "not written: " << QDir::toNativeSeparators(failure.path) << ": " << failure.cause
            << '\n';
    out << writing.written << " sidecars written";
    if (writing.picturesMissing > 0)
        out << ", " << writing.picturesMissing << " linked pictures not found";
    if (writing.sharedPictures > 0)
        out << ", " << writing.sharedPictures
            << " entries share a picture with an entry before them";
    if (!writing.failures.empty())
        out << ", " << writing.failures.size() << " failed";
    out << '\n';
    return writing.failures.empty();
}
