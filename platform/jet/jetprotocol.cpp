#include "jetprotocol.h"

#include "platform/db/dberror.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace jet::protocol {
namespace {

QByteArray line(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

[[noreturn]] void malformed(const char *what)
{
    throw db::DbError(db::UnrecognizedFormat,
                      QStringLiteral("the Jet reader sent no %1").arg(QLatin1String(what)));
}

QJsonArray texts(const QStringList &values)
{
    return QJsonArray::fromStringList(values);
}

} // namespace

QByteArray fileLine(const FileInfo &info)
{
    return line({{QStringLiteral("format"), info.format},
                 {QStringLiteral("tables"), texts(info.tables)},
                 {QStringLiteral("missingBytes"), info.missingBytes}});
}

QByteArray tableLine(const JetTableHeader &header)
{
    QJsonArray columns;
    for (const JetColumn &column : header.columns)
        columns.append(QJsonObject{{QStringLiteral("name"), column.name},
                                   {QStringLiteral("type"), column.type},
                                   {QStringLiteral("text"), column.text}});
    return line({{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), header.rowCount}});
}

QByteArray rowLine(const QVariantList &row, const QList<DamagedValue> &damaged)
{
    QJsonArray values;
    for (const QVariant &value : row)
        values.append(value.isNull() ? QJsonValue() : QJsonValue::fromVariant(value));
    QJsonArray damages;
    for (const DamagedValue &damage : damaged)
        damages.append(QJsonObject{{QStringLiteral("column"), damage.column},
                                   {QStringLiteral("reason"), damage.reason}});
    return line({{QStringLiteral("row"), values}, {QStringLiteral("damaged"), damages}});
}

QByteArray endLine(qint64 rowsRead)
{
    return line({{QStringLiteral("end"), rowsRead}});
}

QByteArray errorLine(int number, const QString &message)
{
    return line({{QStringLiteral("error"), number}, {QStringLiteral("message"), message}});
}

QJsonObject parseLine(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        malformed("readable message");
    const QJsonObject message = document.object();
    if (message.contains(QStringLiteral("error")))
        throw db::DbError(message.value(QStringLiteral("error")).toInt(db::UnrecognizedFormat),
                          message.value(QStringLiteral("message")).toString());
    return message;
}

FileInfo fileInfo(const QJsonObject &message)
{
    if (!message.contains(QStringLiteral("format")))
        malformed("file description");
    FileInfo info;
    info.format = message.value(QStringLiteral("format")).toString();
    for (const QJsonValue table : message.value(QStringLiteral("tables")).toArray())
        info.tables << table.toString();
    info.missingBytes = message.value(QStringLiteral("missingBytes")).toInteger();
    return info;
}

JetTableHeader tableHeader(const QJsonObject &message)
{
    if (!message.contains(QStringLiteral("columns")))
        malformed("table description");
    JetTableHeader header;
    for (const QJsonValue value : message.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject column = value.toObject();
        header.columns.append({column.value(QStringLiteral("name")).toString(),
                               column.value(QStringLiteral("type")).toString(),
                               column.value(QStringLiteral("text")).toBool()});
    }
    header.rowCount = message.value(QStringLiteral("rows")).toInteger();
    return header;
}

void row(const QJsonObject &message, QVariantList &values, QList<DamagedValue> &damaged)
{
    if (!message.contains(QStringLiteral("row")))
        malformed("row");
    values.clear();
    damaged.clear();
    for (const QJsonValue value : message.value(QStringLiteral("row")).toArray())
        values << (value.isNull() ? QVariant() : value.toVariant());
    for (const QJsonValue value : message.value(QStringLiteral("damaged")).toArray()) {
        const QJsonObject damage = value.toObject();
        damaged.append({damage.value(QStringLiteral("column")).toInt(-1),
                        damage.value(QStringLiteral("reason")).toString()});
    }
}

} // namespace jet::protocol
