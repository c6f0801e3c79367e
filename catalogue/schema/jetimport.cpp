#include "jetimport.h"

#include "catalogueschema.h"
#include "photorecord.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/jetreader.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlquote.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <filesystem>
#include <system_error>

namespace catalogue {
namespace {

const QString SpotlogTable = QStringLiteral("spotlog");
constexpr int AlwaysPresentColumns = 7; // Airline to Info exist in every catalogue file

// Jet table names ignore letter case, and the old program wrote both "spotlog" and "Spotlog".
QString findSpotlog(const db::JetReader &reader)
{
    for (const QString &name : reader.tableNames()) {
        if (name.compare(SpotlogTable, Qt::CaseInsensitive) == 0)
            return name;
    }
    throw JetImportError(
        QStringLiteral("The file has no table spotlog, so it is not a Skyfolio catalogue."));
}

QStringList missingColumns(const QStringList &jetColumns)
{
    QStringList missing;
    for (const QString &name : photoColumns()) {
        if (!jetColumns.contains(name))
            missing << name;
    }
    return missing;
}

// The names in the statement are the catalogue's own, checked above; values are bound.
QString insertStatement(const QStringList &columns)
{
    return QStringLiteral("INSERT INTO spotlog (%1) VALUES (%2)")
        .arg(columns.join(QLatin1Char(',')), db::boundMarks(columns.size()));
}

class RowWriter
{
public:
    RowWriter(db::Database &database, const QStringList &columns, qint64 expectedRows,
              const ImportProgress &progress)
        : database_(database), statement_(insertStatement(columns)),
          picLoc_(int(columns.indexOf(QStringLiteral("PicLoc")))), expectedRows_(expectedRows),
          progress_(progress)
    {
    }

    void write(const QVariantList &row)
    {
        database_.execute(statement_, row);
        ++written_;
        if (picLoc_ >= 0 && isWindowsPath(row[picLoc_].toString()))
            ++windowsPaths_;
        const int percent = expectedRows_ > 0 ? int(written_ * 100 / expectedRows_) : 100;
        if (progress_ && percent != percent_)
            progress_(percent);
        percent_ = percent;
    }

    qint64 windowsPaths() const { return windowsPaths_; }

private:
    db::Database &database_;
    QString statement_;
    int picLoc_;
    qint64 expectedRows_;
    const ImportProgress &progress_;
    qint64 written_ = 0;
    qint64 windowsPaths_ = 0;
    int percent_ = -1;
};

qint64 storedRows(db::Database &database)
{
    const auto count = database.openRecordset(QStringLiteral("select count(*) from spotlog"));
    return count->value(0).toLongLong();
}

void fillCatalogue(db::Database &database, const db::JetReader &reader, JetImportReport &report,
                   const ImportProgress &progress)
{
    const QStringList columns = reader.columnNames(report.table);
    checkJetColumns(columns);
    report.addedColumns = missingColumns(columns);
    report.rowsInTable = reader.rowCount(report.table);
    createSpotlog(database, Layout::Current);
    RowWriter writer(database, columns, report.rowsInTable, progress);
    database.beginTrans();
    report.rowsRead =
        reader.readRows(report.table, [&](const QVariantList &row) { writer.write(row); });
    database.commitTrans();
    report.rowsWritten = storedRows(database);
    report.windowsPaths = writer.windowsPaths();
    if (report.rowsRead != report.rowsInTable || report.rowsWritten != report.rowsRead)
        throw JetImportError(
            QStringLiteral("Table spotlog records %1 entries, but %2 were read and %3 written.")
                .arg(report.rowsInTable)
                .arg(report.rowsRead)
                .arg(report.rowsWritten));
}

void removeCatalogue(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

JetImportError::JetImportError(const QString &message) : std::runtime_error(message.toStdString())
{
}

// A column the catalogue does not know would be lost, so it stops the import instead.
void checkJetColumns(const QStringList &jetColumns)
{
    for (const QString &name : jetColumns) {
        if (!photoColumns().contains(name))
            throw JetImportError(
                QStringLiteral("Table spotlog has a column %1 that a catalogue does not have.")
                    .arg(name));
    }
    for (int i = 0; i < AlwaysPresentColumns; ++i) {
        if (!jetColumns.contains(photoColumns()[i]))
            throw JetImportError(
                QStringLiteral("Table spotlog lacks its column %1.").arg(photoColumns()[i]));
    }
}

JetImportReport writeCatalogueFromJet(const QString &jetPath, const QString &newPath,
                                      const QString &password, const ImportProgress &progress)
{
    JetImportReport report;
    std::shared_ptr<db::Database> database;
    try {
        const db::JetReader reader(jetPath);
        report.table = findSpotlog(reader);
        database = db::DbEngine::instance().createDatabase(newPath, password);
        fillCatalogue(*database, reader, report, progress);
        database->close();
        return report;
    } catch (const db::DbError &error) {
        if (database)
            database->close();
        removeCatalogue(newPath);
        throw JetImportError(error.description());
    } catch (...) {
        if (database)
            database->close();
        removeCatalogue(newPath);
        throw;
    }
}

QString unusedCatalogueNameBeside(const QString &path)
{
    const QDir directory = QFileInfo(path).absoluteDir();
    QString candidate;
    do {
        candidate = directory.filePath(
            QStringLiteral("%1.import-%2.mdb")
                .arg(QFileInfo(path).completeBaseName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(candidate));
    return candidate;
}

QString replaceJetWithImported(const QString &jetPath, const QString &importedPath)
{
    const QFileInfo jet(jetPath);
    QString kept = jet.dir().filePath(jet.completeBaseName() + QStringLiteral(".jet.mdb"));
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept =
            jet.dir().filePath(QStringLiteral("%1.jet.%2.mdb").arg(jet.completeBaseName()).arg(n));

    // A second name for the very same file: nothing is copied and nothing can be half written.
    std::error_code error;
    std::filesystem::create_hard_link(jetPath.toStdU16String(), kept.toStdU16String(), error);
    if (error && !QFile::copy(jetPath, kept))
        throw JetImportError(QStringLiteral("The old catalogue cannot be kept as %1.")
                                 .arg(QFileInfo(kept).fileName()));
    std::filesystem::rename(importedPath.toStdU16String(), jetPath.toStdU16String(), error);
    if (error) {
        QFile::remove(kept);
        throw JetImportError(QStringLiteral("The new catalogue cannot be renamed to %1: %2")
                                 .arg(jet.fileName(), QString::fromStdString(error.message())));
    }
    return kept;
}

bool isWindowsPath(const QString &path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:\\\\"));
    return path.startsWith(QStringLiteral("\\\\")) || drive.match(path).hasMatch();
}

} // namespace catalogue
