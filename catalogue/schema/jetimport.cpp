#include "jetimport.h"

#include "catalogueschema.h"
#include "photorecord.h"
#include "picturefile.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlquote.h"
#include "platform/jet/jetvalues.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTime>
#include <filesystem>
#include <optional>
#include <system_error>

namespace catalogue {
namespace {

const QString SpotlogTable = QStringLiteral("spotlog");
// Relies on the order of photoColumns(): checkJetColumns demands the first seven names and lets
// later ones be absent.
constexpr int AlwaysPresentColumns = 7; // Airline to Info exist in every catalogue file

// Jet table names ignore letter case, and the old program wrote both "spotlog" and "Spotlog".
QString findSpotlog(const QStringList &tables)
{
    // The name is returned as the file spells it, because the reader is later asked for the table
    // by that spelling.
    for (const QString &name : tables) {
        if (name.compare(SpotlogTable, Qt::CaseInsensitive) == 0)
            return name;
    }
    throw JetImportError(
        QStringLiteral("The file has no table spotlog, so it is not a Skyfolio catalogue."));
}

// The new table has these columns all the same; the insert does not name them, so they stay null
// in each entry.
QStringList missingColumns(const QStringList &jetColumns)
{
    QStringList missing;
    for (const QString &name : photoColumns()) {
        if (!jetColumns.contains(name))
            missing << name;
    }
    return missing;
}

class RowWriter
{
public:
    RowWriter(db::Database &database, const QStringList &columns, qint64 expectedRows,
              const ImportProgress &progress)
        : database_(database), statement_(insertEntryStatement(columns)),
          picLoc_(int(columns.indexOf(column::PicLoc))), expectedRows_(expectedRows),
          progress_(progress)
    {
    }

    void write(const QVariantList &row)
    {
        database_.execute(statement_, row);
        ++written_;
        if (picLoc_ >= 0 && isWindowsPath(pictureFilePath(row[picLoc_].toString())))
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

// Asks the new table itself, so the final check does not rest on the writer's own counter.
qint64 storedRows(db::Database &database)
{
    const auto count = database.openRecordset(QStringLiteral("select count(*) from spotlog"));
    return count->value(0).toLongLong();
}

QStringList names(const QList<jet::JetColumn> &columns)
{
    QStringList out;
    for (const jet::JetColumn &column : columns)
        out << column.name;
    return out;
}

// Lists what the reader could not read whole, or not as text at all (a Binary or OLE Object
// column), under the entry it belongs to.
class DamageMarker
{
public:
    DamageMarker(const QList<jet::JetColumn> &columns, JetImportReport &report)
        : columns_(columns), registration_(int(names(columns).indexOf(column::Registration))),
          report_(report)
    {
    }

    void mark(qint64 entry, const QVariantList &row, const QList<jet::DamagedValue> &damaged)
    {
        const QString registration =
            registration_ >= 0 ? row.value(registration_).toString() : QString();
        for (const jet::DamagedValue &damage : damaged)
            report_.damaged.append(
                {entry, registration, columns_.value(damage.column).name, damage.reason});
    }

private:
    QList<jet::JetColumn> columns_;
    int registration_;
    JetImportReport &report_;
};

// The text of a date, yes/no, number or Replication ID that a user's column type in Access
// holds: the reader's text of a number or an ID says it already.
class ValueConverter
{
public:
    explicit ValueConverter(const QList<jet::JetColumn> &columns)
    {
        for (const jet::JetColumn &column : columns)
            kinds_ << kindOf(column);
    }

    void convert(QVariantList &row) const
    {
        for (qsizetype c = 0; c < kinds_.size() && c < row.size(); ++c) {
            if (!row[c].isNull() && kinds_[c] != Kind::AsRead)
                row[c] = converted(kinds_[c], row[c]);
        }
    }

private:
    enum class Kind { AsRead, Date, PictureMark, YesNo };

    static Kind kindOf(const jet::JetColumn &column)
    {
        if (column.type == jet::jetTypeName(int(jet::JetType::DateTime)))
            return Kind::Date;
        if (column.type != jet::jetTypeName(int(jet::JetType::YesNo)))
            return Kind::AsRead;
        return column.name == column::Pic ? Kind::PictureMark : Kind::YesNo;
    }

    static QString converted(Kind kind, const QVariant &value)
    {
        switch (kind) {
        case Kind::Date:
            return dateText(value.toString());
        case Kind::PictureMark:
            return value.toBool() ? PictureMark : QString();
        case Kind::YesNo:
            return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
        case Kind::AsRead:
            break;
        }
        return value.toString();
    }

    // As the calendar writes the date, so that the date key reads it, and the time after it
    // when one is set. Date and time apart: a local date-time could fall into a clock change.
    static QString dateText(const QString &isoDateTime)
    {
        const QDate date = QDate::fromString(isoDateTime.left(10), Qt::ISODate);
        const QTime time = QTime::fromString(isoDateTime.mid(11), Qt::ISODate);
        if (!date.isValid() || !time.isValid())
            return isoDateTime;
        if (time == QTime(0, 0))
            return dateTakenText(date);
        return dateTakenText(date) + QLatin1Char(' ') +
               time.toString(time.second() == 0 ? QStringLiteral("HH:mm")
                                                : QStringLiteral("HH:mm:ss"));
    }

    QList<Kind> kinds_;
};

void fillCatalogue(db::Database &database, const jet::JetReaderProcess &reader,
                   JetImportReport &report, const ImportProgress &progress)
{
    std::optional<RowWriter> writer;
    std::optional<DamageMarker> marker;
    std::optional<ValueConverter> converter;
    const auto start = [&](const jet::JetTableHeader &header) {
        const QStringList columns = names(header.columns);
        checkJetColumns(columns);
        report.addedColumns = missingColumns(columns);
        report.rowsInTable = header.rowCount;
        createSpotlog(database, Layout::Current);
        writer.emplace(database, columns, report.rowsInTable, progress);
        marker.emplace(header.columns, report);
        converter.emplace(header.columns);
        database.beginTrans();
    };
    qint64 entry = 0;
    report.rowsRead = reader.readTable(
        report.table, start, [&](const QVariantList &row, const QList<jet::DamagedValue> &damaged) {
            // A page chain that loops in libmdb gives the same rows for ever, with progress.
            if (++entry > report.rowsInTable)
                throw JetImportError(
                    QStringLiteral("The file gives more entries than table spotlog records (%1). "
                                   "The file is damaged.")
                        .arg(report.rowsInTable));
            marker->mark(entry, row, damaged);
            QVariantList values = row;
            converter->convert(values);
            writer->write(values);
        });
    database.commitTrans();
    report.rowsWritten = storedRows(database);
    report.windowsPaths = writer->windowsPaths();
    if (report.rowsRead != report.rowsInTable || report.rowsWritten != report.rowsRead)
        throw JetImportError(
            QStringLiteral("Table spotlog records %1 entries, but %2 were read and %3 written.")
                .arg(report.rowsInTable)
                .arg(report.rowsRead)
                .arg(report.rowsWritten));
}

QString fileDamage(const jet::protocol::FileInfo &file)
{
    return QStringLiteral("The file is cut: its last page lacks %1 bytes.").arg(file.missingBytes);
}

// "<base>.<what>.<ext>", or "<base>.<what>.2.<ext>" and on when taken.
QString unusedNumberedName(const QString &besidePath, const QString &what, const QString &ext)
{
    const QFileInfo beside(besidePath);
    // The base name runs to the last dot: "Skyfolio.mdb" with "jet" and "mdb" gives
    // "Skyfolio.jet.mdb", then "Skyfolio.jet.2.mdb".
    const QString base = beside.completeBaseName() + QLatin1Char('.') + what;
    QString name = beside.dir().filePath(base + QLatin1Char('.') + ext);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = beside.dir().filePath(QStringLiteral("%1.%2.%3").arg(base).arg(n).arg(ext));
    return name;
}

} // namespace

JetImportError::JetImportError(const QString &message) : std::runtime_error(message.toStdString())
{
}

// Being a JetImportError too, it has to be caught ahead of that type wherever the two are told
// apart.
JetImportCancelled::JetImportCancelled()
    : JetImportError(QStringLiteral("The import was cancelled."))
{
}
// A column the catalogue does not know would be lost, so it stops the import instead.
void checkJetColumns(const QStringList &jetColumns)
{
    // Column names are compared with letter case, unlike the table's name, and missingColumns
    // compares them the same way.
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
                                      const QString &password, const ImportProgress &progress,
                                      const jet::JetReaderSetup &reader)
{
    JetImportReport report;
    std::shared_ptr<db::Database> database;
    const auto discard = [&] {
        if (database)
            database->close();
        removeImportedCatalogue(newPath);
    };
    try {
        const jet::JetReaderProcess file(jetPath, reader);
        report.table = findSpotlog(file.file().tables);
        if (file.file().missingBytes > 0)
            report.fileDamage << fileDamage(file.file());
        database = db::DbEngine::instance().createDatabase(newPath, password);
        fillCatalogue(*database, file, report, progress);
        database->close();
        return report;
    } catch (const db::DbError &error) {
        discard();
        throw JetImportError(error.description());
    } catch (const jet::JetReadCancelled &) {
        discard();
        throw JetImportCancelled();
    } catch (...) {
        discard();
        throw;
    }
}

void removeImportedCatalogue(const QString &path)
{
    QFile::remove(path);
    // SQLite's rollback journal can remain after a broken-off write. A file that is not there is
    // no error here.
    QFile::remove(path + QStringLiteral("-journal"));
}

QStringList damageLines(const JetImportReport &report)
{
    QStringList lines = report.fileDamage;
    for (const DamagedEntry &damage : report.damaged) {
        const QString which =
            damage.registration.isEmpty()
                ? QStringLiteral("Entry %1").arg(damage.entry)
                : QStringLiteral("Entry %1 (%2)").arg(damage.entry).arg(damage.registration);
        // The three texts go in with one call, so a percent sign in a registration or reason is
        // not taken for a place marker.
        lines << QStringLiteral("%1, %2: %3")
                     .arg(which,
                          damage.column.isEmpty() ? QStringLiteral("every column") : damage.column,
                          damage.reason);
    }
    return lines;
}

QString writeDamageReport(const QString &cataloguePath, const QString &jetPath,
                          const JetImportReport &report)
{
    const QString path =
        unusedNumberedName(cataloguePath, QStringLiteral("import-report"), QStringLiteral("txt"));
    QSaveFile file(path);
    const QByteArray text =
        (QStringLiteral("Import of %1\n\nThese values could not be read whole; the catalogue "
                        "holds them as far as they could be read (a value of a Binary or "
                        "OLE Object column: not at all). The old file is unchanged.\n\n")
             .arg(QDir::toNativeSeparators(QFileInfo(jetPath).absoluteFilePath())) +
         damageLines(report).join(QLatin1Char('\n')) + QLatin1Char('\n'))
            .toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw JetImportError(QStringLiteral("The import report %1 cannot be written.")
                                 .arg(QDir::toNativeSeparators(path)));
    return path;
}

QString unusedCatalogueNameBeside(const QString &path)
{
    const QDir directory = QFileInfo(path).absoluteDir();
    QString candidate;
    do {
        // The random number is padded to eight hex digits: 255 gives
        // "Skyfolio.import-000000ff.mdb". Staying in the same directory lets the later rename work
        // within one file system.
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
    const QString kept = unusedNumberedName(jetPath, QStringLiteral("jet"), QStringLiteral("mdb"));

    // A second name for the very same file: nothing is copied and nothing can be half written.
    std::error_code error;
    std::filesystem::create_hard_link(jetPath.toStdU16String(), kept.toStdU16String(), error);
    // Some file systems have no hard links; there a full copy is made instead.
    if (error && !QFile::copy(jetPath, kept))
        throw JetImportError(QStringLiteral("The old catalogue cannot be kept as %1.")
                                 .arg(QFileInfo(kept).fileName()));
    // The rename replaces the file at jetPath, whose old contents live on under the kept name. It
    // also clears an error left by the failed link when it succeeds.
    std::filesystem::rename(importedPath.toStdU16String(), jetPath.toStdU16String(), error);
    if (error) {
        // jetPath still names the old catalogue at this point, so only the extra name is taken
        // away; the imported file stays for the caller.
        QFile::remove(kept);
        throw JetImportError(QStringLiteral("The new catalogue cannot be renamed to %1: %2")
                                 .arg(jet.fileName(), QString::fromStdString(error.message())));
    }
    return kept;
}

} // namespace catalogue
