#include "fileinspection.h"

#include "connection.h"
#include "database.h"
#include "dbengine.h"
#include "dberror.h"
#include "filekind.h"
#include "sortkeys.h"
#include "sqlquote.h"

#include <QFile>
#include <QtEndian>

namespace db {
namespace {

constexpr int HeaderSize = 100;
constexpr int QuickCheckLinesShown = 3;

// For a plain file: what its header says about its length, when the file falls short of it.
QString cutOffDetail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    const QByteArray header = file.read(HeaderSize);
    if (header.size() < HeaderSize)
        return QStringLiteral("%1 bytes, shorter than the file's own header").arg(size);
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    const quint16 storedPageSize = qFromBigEndian<quint16>(bytes + 16);
    const qint64 pageSize = storedPageSize == 1 ? 65536 : storedPageSize;
    // The page count is valid only while its change counter matches the one beside it.
    const bool countValid = header.mid(24, 4) == header.mid(92, 4);
    const qint64 expected = countValid ? pageSize * qFromBigEndian<quint32>(bytes + 28) : 0;
    if (expected > size)
        return QStringLiteral("%1 of %2 bytes").arg(size).arg(expected);
    if (pageSize >= 512 && size % pageSize != 0)
        return QStringLiteral("%1 bytes, which ends within a page").arg(size);
    return {};
}

FileInspection faulty(FileInspection::Fault fault, const QString &detail)
{
    FileInspection inspection;
    inspection.fault = fault;
    inspection.detail = detail;
    return inspection;
}

FileInspection faultOfKind(FileKind kind, const QString &path)
{
    switch (kind) {
    case FileKind::Empty:
        return faulty(FileInspection::Fault::NotADatabase, QStringLiteral("an empty file"));
    case FileKind::AccessJet:
        return faulty(FileInspection::Fault::NotADatabase,
                      QStringLiteral("a Microsoft Access (Jet) file"));
    case FileKind::Unrecognized:
        return faulty(FileInspection::Fault::NotADatabase, QStringLiteral("not a database file"));
    case FileKind::PlainSqlite:
        if (const QString cut = cutOffDetail(path); !cut.isEmpty())
            return faulty(FileInspection::Fault::CutOff, cut);
        break;
    case FileKind::Missing:
    case FileKind::Unreadable:
        DbEngine::checkDatabaseFile(path); // throws its error
        break;
    case FileKind::MaybeEncrypted:
        break;
    }
    return {};
}

QStringList quickCheckFindings(Database &database)
{
    QStringList findings;
    database.scan(QStringLiteral("PRAGMA quick_check"), [&](const Statement &row) {
        findings << row.value(0).toString();
        return findings.size() < QuickCheckLinesShown;
    });
    return findings == QStringList{QStringLiteral("ok")} ? QStringList() : findings;
}

QStringList columnsOf(Database &database, const QString &table)
{
    QStringList columns;
    database.scan(QStringLiteral("PRAGMA table_info(") + quotedText(table) + QLatin1Char(')'),
                  [&](const Statement &row) {
                      columns << row.value(1).toString();
                      return true;
                  });
    return columns;
}

} // namespace

FileInspection inspectSchema(Database &database)
{
    FileInspection inspection;
    QStringList tables;
    database.scan(QStringLiteral("select type, name, sql, tbl_name from sqlite_master"),
                  [&](const Statement &row) {
                      const QString type = row.value(0).toString();
                      const QString name = row.value(1).toString();
                      const QString sql = row.value(2).toString();
                      const bool virtualTable = sql.simplified().startsWith(
                          QLatin1String("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive);
                      if (type == QLatin1String("trigger") &&
                          sortkeys::isKeyTrigger(row.value(3).toString(), sql))
                          return true;
                      if (type == QLatin1String("trigger") || type == QLatin1String("view"))
                          inspection.code.append({type, name});
                      else if (type == QLatin1String("table") && virtualTable)
                          inspection.code.append({QStringLiteral("virtual table"), name});
                      else if (type == QLatin1String("table") &&
                               !name.startsWith(QLatin1String("sqlite_")))
                          tables << name;
                      return true;
                  });
    for (const QString &table : std::as_const(tables))
        inspection.tables.insert(table, columnsOf(database, table));
    return inspection;
}

FileInspection inspectFile(const QString &path, const QString &password, InspectionDepth depth)
{
    const FileKind kind = sniffFileKind(path);
    if (FileInspection refused = faultOfKind(kind, path);
        refused.fault != FileInspection::Fault::None)
        return refused;
    OpenOptions options = OpenOptions::onePass();
    options.readOnly = true;
    options.lockFile = false;
    options.connect = QStringLiteral(";pwd=") + password;
    try {
        const auto database = DbEngine::instance().openDatabase(path, options);
        if (depth == InspectionDepth::Integrity) {
            if (const QStringList findings = quickCheckFindings(*database); !findings.isEmpty())
                return faulty(FileInspection::Fault::Damaged, findings.join(QStringLiteral("; ")));
        }
        FileInspection inspection = inspectSchema(*database);
        database->close();
        return inspection;
    } catch (const DbError &error) {
        switch (error.number()) {
        case InvalidPassword:
            return faulty(password.isEmpty() ? FileInspection::Fault::PasswordNeeded
                                             : FileInspection::Fault::WrongPassword,
                          {});
        case CannotOpen:
            return faulty(
                FileInspection::Fault::Damaged,
                kind == FileKind::MaybeEncrypted
                    ? QStringLiteral("the engine cannot read it; it is damaged or cut off")
                    : QStringLiteral("the engine cannot read it"));
        case UnrecognizedFormat:
            return faulty(FileInspection::Fault::NotADatabase,
                          QStringLiteral("not a database file"));
        default:
            throw;
        }
    }
}

} // namespace db
