#pragma once

#include "jetrows.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

namespace jet::protocol {

// The reader process writes one JSON object a line on its standard output:
//   file   {"format": "JET4", "tables": [...], "missingBytes": n}
//   table  {"columns": [{"name", "type", "text"}], "rows": n}
//   row    {"row": [...], "damaged": [{"column", "reason"}]}
//   end    {"end": rows read}
//   error  {"error": number, "message": "..."}
// Each line is progress: the importer's watchdog waits for the next.

struct FileInfo
{
    QString format;
    QStringList tables;
    qint64 missingBytes = 0; // bytes the last page lacks: the file is cut
};

QByteArray fileLine(const FileInfo &info);
QByteArray tableLine(const JetTableHeader &header);
QByteArray rowLine(const QVariantList &row, const QList<DamagedValue> &damaged);
QByteArray endLine(qint64 rowsRead);
QByteArray errorLine(int number, const QString &message);

// Parsing; each throws DbError UnrecognizedFormat on a line that is not of its kind.
QJsonObject parseLine(const QByteArray &line);
FileInfo fileInfo(const QJsonObject &message);
JetTableHeader tableHeader(const QJsonObject &message);
void row(const QJsonObject &message, QVariantList &values, QList<DamagedValue> &damaged);

} // namespace jet::protocol
