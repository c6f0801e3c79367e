#include "sidecartesting.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

QByteArray runExiftool(const QStringList &arguments)
{
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"), arguments);
    if (!exiftool.waitForFinished(60000) || exiftool.exitStatus() != QProcess::NormalExit) {
        QTest::qFail("exiftool did not run (scripts/install-deps.sh installs it)", __FILE__,
                     __LINE__);
        return {};
    }
    return exiftool.readAllStandardOutput();
}

QJsonObject exiftoolTags(const QString &path)
{
    const QJsonArray files =
        QJsonDocument::fromJson(
            runExiftool({QStringLiteral("-j"), QStringLiteral("-G1"), QStringLiteral("-a"),
                         QStringLiteral("-u"), QStringLiteral("-n"),
                         // unknown tags as written, not as
                         // numbers or dates they look like
                         QStringLiteral("-api"), QStringLiteral("XMPAutoConv=0"), path}))
            .array();
    return files.isEmpty() ? QJsonObject() : files.first().toObject();
}

QString exiftoolText(const QJsonObject &tags, const QString &tag)
{
    const QJsonValue value = tags.value(tag);
    if (value.isArray()) {
        QStringList items;
        for (const QJsonValue &item : value.toArray())
            items << item.toVariant().toString();
        return items.join(u'|');
    }
    return value.isUndefined() ? QStringLiteral("<absent>") : value.toVariant().toString();
}

QString copyPicture(const QString &folder, const QString &name)
{
    const QString target = folder + u'/' + name;
    QFile::copy(QStringLiteral(SKYFOLIO_TEST_DATA "/images/deb-goexif/sample1.jpg"), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    return target;
}
