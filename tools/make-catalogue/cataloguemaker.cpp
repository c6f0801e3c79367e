#include "cataloguemaker.h"

#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "demodata.h"
#include "demopictures.h"
#include "platform/db/database.h"

#include <QDir>
#include <QFileInfo>

namespace {

// With 45000 entries, fill() commits after 20000, 40000 and 45000 rows.
constexpr qint64 RowsPerTransaction = 20000;

struct PictureLink
{
    QVariant path;
    QVariant mark;
};

// Most entries link an existing picture; some a missing file, some the "*.jpg" an unfinished
// choice leaves, the rest nothing.
PictureLink linkFor(DemoData &random, const QStringList &pictures, const QString &directory)
{
    const int roll = random.pick(100);
    if (!pictures.isEmpty() && roll < 55)
        return {pictures.at(random.pick(int(pictures.size()))), catalogue::PictureMark};
    if (roll < 60)
        return {QDir::toNativeSeparators(QDir(directory).filePath(
                    QStringLiteral("missing%1.jpg").arg(random.pick(1000)))),
                QVariant()};
    if (roll < 64)
        return {QStringLiteral("*.jpg"), QVariant()};
    return {};
}

void fill(db::Database &database, const CatalogueRecipe &recipe, const QStringList &columns)
{
    const QString directory =
        recipe.pictureDirectory.isEmpty()
            ? QFileInfo(recipe.path).absoluteDir().filePath(QStringLiteral("pictures"))
            : recipe.pictureDirectory;
    DemoData random(recipe.seed);
    const QStringList pictures =
        makeDemoPictures(directory, recipe.pictures, recipe.largePictures, random);
    const qsizetype picLoc = columns.indexOf(catalogue::column::PicLoc);
    const qsizetype pic = columns.indexOf(catalogue::column::Pic);
    const QString insert = catalogue::insertEntryStatement(columns);
    // The inner loop advances done, so the outer one needs no step of its own.
    for (qint64 done = 0; done < recipe.entries;) {
        database.beginTrans();
        for (const qint64 end = qMin(recipe.entries, done + RowsPerTransaction); done < end;
             ++done) {
            const PictureLink link = linkFor(random, pictures, directory);
            QVariantList row = random.entry(columns, link.path.toString());
            // indexOf gives -1 for a column the layout lacks; the row then stays as entry() made
            // it.
            if (picLoc >= 0)
                row[picLoc] = link.path;
            if (pic >= 0)
                row[pic] = link.mark;
            database.execute(insert, row);
        }
        database.commitTrans();
    }
}

} // namespace

void makeCatalogue(const CatalogueRecipe &recipe)
{
    const auto database = catalogue::createCatalogue(recipe.path, recipe.layout, recipe.password);
    const QStringList columns = catalogue::layoutColumns(recipe.layout);
    // A recipe without entries writes no pictures and creates no picture directory.
    if (recipe.entries > 0)
        fill(*database, recipe, columns);
    catalogue::ensureIndexes(*database);
    database->close();
}
