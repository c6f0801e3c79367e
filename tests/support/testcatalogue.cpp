#include "testcatalogue.h"

#include "catalogue/schema/photorecord.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"

#include <QDir>
#include <QTest>

TestCatalogue::TestCatalogue(CatalogueRecipe recipe) : recipe_(std::move(recipe))
{
    if (!directory_.isValid())
        qFatal("cannot create a temporary directory");
    directoryPath_ = directory_.path();
    recipe_.path = QDir(directoryPath_).filePath(catalogue::CatalogueFileName);
    if (recipe_.pictureDirectory.isEmpty())
        recipe_.pictureDirectory = QDir(directoryPath_).filePath(QStringLiteral("pictures"));
    // An empty catalogue gets no pictures either, whatever counts the recipe carried.
    if (recipe_.entries == 0) {
        recipe_.pictures = 0;
        recipe_.largePictures = 0;
    }
    makeCatalogue(recipe_);
}

QString TestCatalogue::lockFilePath() const
{
    return QDir(directoryPath_).filePath(catalogue::LockFileName);
}

std::shared_ptr<db::Database> TestCatalogue::open(const QString &connect) const
{
    db::OpenOptions options;
    options.connect = connect;
    return db::DbEngine::instance().openDatabase(recipe_.path, options);
}

void TestCatalogue::insert(const QList<QVariantMap> &entries, const QString &connect) const
{
    const auto database = open(connect);
    for (const QVariantMap &entry : entries) {
        // Names and marks grow in step, so value n binds to mark n: a map with Country and Type
        // gives "(Country,Type) values (?,?)".
        QStringList columns, marks;
        QVariantList values;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        database->execute(QStringLiteral("insert into spotlog (%1) values (%2)")
                              .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values);
    }
    database->close();
}

QStringList TestCatalogue::rows() const
{
    const auto database = open();
    QStringList literals;
    for (const QString &column : database->fieldNames(QStringLiteral("spotlog")))
        literals << QStringLiteral("quote(\"%1\")").arg(column);
    QStringList rows;
    database->scan(QStringLiteral("SELECT rowid, %1 FROM spotlog ORDER BY rowid")
                       .arg(literals.join(QStringLiteral(", "))),
                   [&](const db::Statement &row) {
                       QStringList values;
                       for (int i = 0; i < row.columnCount(); ++i)
                           values << row.value(i).toString();
                       rows << values.join(QLatin1Char('|'));
                       return true;
                   });
    database->close();
    return rows;
}

void TestCatalogue::keepOnlySpotlog() const
{
    const auto database = open();
    QList<std::pair<QString, QString>> objects;
    // Names are collected first, so that no object is dropped under the running scan. The sort
    // term is 0 or 1, which puts tables last; rows with null sql are automatic indexes, which
    // SQLite refuses to drop.
    database->scan(QStringLiteral("select type, name from sqlite_master where sql is not null "
                                  "and name <> 'spotlog' order by type = 'table'"),
                   [&](const db::Statement &row) {
                       objects.append({row.value(0).toString(), row.value(1).toString()});
                       return true;
                   });
    for (const auto &[type, name] : objects)
        database->execute(QStringLiteral("DROP %1 IF EXISTS \"%2\"").arg(type.toUpper(), name));
    database->close();
}
