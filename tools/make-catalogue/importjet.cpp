#include "importjet.h"

#include "catalogue/schema/jetimport.h"
#include "catalogue/store/picturepathmap.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/jetpassword.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

void importJetFile(const QString &jetPath, const QString &outPath, const QString &password,
                   QTextStream &out)
{
    using catalogue::JetImportError;
    if (QFileInfo::exists(outPath))
        throw JetImportError(QStringLiteral("%1 exists; it is not overwritten").arg(outPath));
    const QString stored = db::jet4Password(jetPath);
    if (!stored.isEmpty() && password != stored)
        throw JetImportError(
            QStringLiteral("%1 has a database password; --password does not match it")
                .arg(jetPath));

    const QString written = catalogue::unusedCatalogueNameBeside(outPath);
    const catalogue::JetImportReport report =
        catalogue::writeCatalogueFromJet(jetPath, written, password);
    // QFile::rename never replaces a file that appeared meanwhile.
    if (!QFile::rename(written, outPath)) {
        QFile::remove(written);
        throw JetImportError(QStringLiteral("cannot rename the new catalogue to %1").arg(outPath));
    }
    out << "table " << report.table << ": " << report.rowsInTable << " rows recorded, "
        << report.rowsRead << " read, " << report.rowsWritten << " written\n";
    if (!report.addedColumns.isEmpty())
        out << "columns added: " << report.addedColumns.join(QStringLiteral(", ")) << '\n';
    out << "Windows picture paths: " << report.windowsPaths << '\n';
}

namespace {

std::shared_ptr<db::Database> openExclusively(const QString &path, const QString &password)
{
    db::OpenOptions options;
    options.exclusive = true;
    options.connect = QStringLiteral(";pwd=") + password;
    return db::DbEngine::instance().openDatabase(path, options);
}

} // namespace

void mapPictures(const QString &path, const QString &password, const QString &prefix,
                 const QString &folder, QTextStream &out)
{
    if (prefix.isEmpty() || folder.isEmpty())
        throw catalogue::JetImportError(
            QStringLiteral("--map-pictures needs a prefix and --to a folder"));
    const catalogue::MappingPreview done =
        catalogue::applyPathMapping(*openExclusively(path, password), prefix, folder);
    out << done.entries << " entries mapped, " << done.existing << " of their pictures exist\n";
}

void unmapPictures(const QString &path, const QString &password, QTextStream &out)
{
    out << catalogue::undoPathMappings(*openExclusively(path, password))
        << " entries have their original picture paths again\n";
}
