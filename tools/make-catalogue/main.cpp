// make-catalogue: writes catalogue files for tests, benchmarks and the demo.
#include "cataloguemaker.h"
#include "importjet.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "writesidecars.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>
#include <stdexcept>

namespace {

// Matches the layout name exactly, including case, so "Current" is refused. Any other text throws,
// and the handlers in main turn that into a message and exit code 1. Only the path that makes a
// new catalogue calls this, so the other modes never check --layout.
catalogue::Layout parseLayout(const QString &name)
{
    if (name == QLatin1String("current"))
        return catalogue::Layout::Current;
    if (name == QLatin1String("no-picloc"))
        return catalogue::Layout::WithoutPicLoc;
    if (name == QLatin1String("no-pic"))
        return catalogue::Layout::WithoutPic;
    if (name == QLatin1String("no-datem"))
        return catalogue::Layout::WithoutDateM;
    throw std::runtime_error("unknown layout " + name.toStdString() +
                             " (current, no-picloc, no-pic, no-datem)");
}

catalogue::SidecarNaming parseSidecarNaming(const QString &form)
{
    if (const auto naming = catalogue::namingNamed(form))
        return *naming;
    using catalogue::SidecarNaming;
    throw std::runtime_error(QStringLiteral("unknown sidecar name form %1 (%2, %3)")
                                 .arg(form, catalogue::namingName(SidecarNaming::AfterPictureName),
                                      catalogue::namingName(SidecarNaming::InsteadOfSuffix))
                                 .toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing the demo pictures needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a new catalogue file, or changes the password of an existing one."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("The catalogue file."));
    const QCommandLineOption layout(
        QStringLiteral("layout"),
        QStringLiteral("Table layout: current, no-picloc, no-pic or no-datem."),
        QStringLiteral("layout"), QStringLiteral("current"));
    const QCommandLineOption password(
        QStringLiteral("password"), QStringLiteral("Protect the new catalogue with this password."),
        QStringLiteral("password"));
    const QCommandLineOption entries(QStringLiteral("entries"),
                                     QStringLiteral("Number of demo entries."), QStringLiteral("n"),
                                     QStringLiteral("0"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the demo data."),
                                  QStringLiteral("seed"), QStringLiteral("1"));
    const QCommandLineOption pictures(
        QStringLiteral("pictures"),
        QStringLiteral("Folder for the demo pictures (default: pictures beside the file)."),
        QStringLiteral("dir"));
    const QCommandLineOption pictureCount(QStringLiteral("picture-count"),
                                          QStringLiteral("Number of small demo pictures."),
                                          QStringLiteral("n"), QStringLiteral("30"));
    const QCommandLineOption largeCount(QStringLiteral("large-pictures"),
                                        QStringLiteral("Number of 12-megapixel demo pictures."),
                                        QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption changePassword(
        QStringLiteral("change-password"),
        QStringLiteral(
            "Change the password of an existing catalogue: --old and --new (empty removes it)."));
    const QCommandLineOption oldPassword(QStringLiteral("old"), QStringLiteral("Current password."),
                                         QStringLiteral("password"));
    const QCommandLineOption newPassword(QStringLiteral("new"), QStringLiteral("New password."),
                                         QStringLiteral("password"));
    const QCommandLineOption importJet(
        QStringLiteral("import-jet"),
        QStringLiteral("Import the old Jet/Access catalogue file into the new catalogue path; a "
                       "protected file "
                       "needs its --password."),
        QStringLiteral("file"));
    const QCommandLineOption acceptDamaged(
        QStringLiteral("accept-damaged"),
        QStringLiteral("With --import-jet: import values of a damaged file that cannot be read "
                       "whole, as far as they can be read, and list them in a report beside the "
                       "new catalogue (without it such a file is refused)."));
    const QCommandLineOption readerTimeout(
        QStringLiteral("reader-timeout"),
        QStringLiteral("With --import-jet: seconds without progress after which the file counts "
                       "as damaged."),
        QStringLiteral("seconds"), QStringLiteral("15"));
    const QCommandLineOption mapPrefix(
        QStringLiteral("map-pictures"),
        QStringLiteral("In an existing catalogue, replace this Windows picture path prefix "
                       "(C:\\Slides\\) by --to."),
        QStringLiteral("prefix"));
    const QCommandLineOption mapFolder(QStringLiteral("to"),
                                       QStringLiteral("Local folder for --map-pictures."),
                                       QStringLiteral("folder"));
    const QCommandLineOption unmap(
        QStringLiteral("unmap-pictures"),
        QStringLiteral(
            "In an existing catalogue, bring back the picture paths every mapping replaced."));
    const QCommandLineOption writeSidecars(
        QStringLiteral("write-sidecars"),
        QStringLiteral("Write an XMP sidecar beside the picture of every entry of an existing "
                       "catalogue that links one (a protected file needs its --password); exits "
                       "non-zero when any could not be written."));
    const QCommandLineOption sidecarNaming(
        QStringLiteral("sidecar-name"),
        QStringLiteral("With --write-sidecars: photo.jpg.xmp (digiKam, darktable) or photo.xmp "
                       "(Lightroom)."),
        QStringLiteral("form"), catalogue::namingName(catalogue::SidecarNaming::AfterPictureName));
    parser.addOptions({layout, password, entries, seed, pictures, pictureCount, largeCount,
                       changePassword, oldPassword, newPassword, importJet, acceptDamaged,
                       readerTimeout, mapPrefix, mapFolder, unmap, writeSidecars, sidecarNaming});
    parser.process(app);

    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << "make-catalogue: give exactly one catalogue path\n";
        return 2;
    }
    const QString path = parser.positionalArguments().constFirst();
    try {
        if (parser.isSet(changePassword)) {
            db::DbEngine::instance().changePassword(path, parser.value(oldPassword),
                                                    parser.value(newPassword));
            return 0;
        }
        if (parser.isSet(importJet)) {
            QTextStream out(stdout);
            importJetFile({parser.value(importJet), path, parser.value(password),
                           parser.isSet(acceptDamaged),
                           std::max(1, parser.value(readerTimeout).toInt())},
                          out, err);
            return 0;
        }
        if (parser.isSet(mapPrefix)) {
            QTextStream out(stdout);
            mapPictures(path, parser.value(password), parser.value(mapPrefix),
                        parser.value(mapFolder), out);
            return 0;
        }
        if (parser.isSet(writeSidecars)) {
            QTextStream out(stdout);
            return writeCatalogueSidecars(path, parser.value(password),
                                          parseSidecarNaming(parser.value(sidecarNaming)), out, err)
                       ? 0
                       : 1;
        }
        if (parser.isSet(unmap)) {
            QTextStream out(stdout);
            unmapPictures(path, parser.value(password), out);
            return 0;
        }
        CatalogueRecipe recipe;
        recipe.path = path;
        recipe.layout = parseLayout(parser.value(layout));
        recipe.password = parser.value(password);
        recipe.entries = parser.value(entries).toLongLong();
        recipe.seed = parser.value(seed).toULongLong();
        recipe.pictureDirectory = parser.value(pictures);
        recipe.pictures = parser.value(pictureCount).toInt();
        recipe.largePictures = parser.value(largeCount).toInt();
        makeCatalogue(recipe);
    } catch (const db::DbError &error) {
        err << "make-catalogue: " << error.number() << ' ' << error.description() << '\n';
        return 1;
    } catch (const std::exception &error) {
        err << "make-catalogue: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
