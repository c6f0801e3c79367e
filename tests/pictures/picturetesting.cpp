/*
 * Sets up what the picture tests start from: a catalogue on disk, a temporary thumbnail cache and
 * the main window. A test draws picture files, inserts entries that link them and then opens the
 * window. Double-clicking a grid row brings up the picture windows, whose lists and pictures are
 * then waited for by polling the application's top-level windows. The cache location is an
 * environment variable of the whole process, so one fixture must be gone before the next is built.
 */
#include "picturetesting.h"

#include "catalogue/mainwindow/form1.h"
#include "catalogue/pictures/frmthumbnail.h"
#include "catalogue/pictures/picform.h"
#include "platform/db/dbengine.h"
#include "platform/ui/picturecache.h"
#include "tests/support/mainwindowtesting.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTableView>
#include <QTest>

PictureFixture::PictureFixture(CatalogueRecipe recipe)
    : previousCacheHome_(qgetenv("XDG_CACHE_HOME")), main_(std::move(recipe))
{
    // The old value is already saved, as the initialiser list runs before this body.
    qputenv("XDG_CACHE_HOME", cacheHome_.path().toUtf8()); // no test writes into the home directory
    // The memory cache is one instance for the process, so pictures from an earlier test could
    // otherwise still be in it.
    ui::PictureCache::instance().clearMemory();
}

PictureFixture::~PictureFixture()
{
    // Windows go first and the cache location comes back last, so it still points at the temporary
    // directory while they close.
    QApplication::closeAllWindows();
    main_.discard();
    qputenv("XDG_CACHE_HOME", previousCacheHome_);
}

QString PictureFixture::picture(const QString &name, QSize size) const
{
    static int drawn = 0;
    const QString path = QDir(main_.catalogue().directory()).filePath(name);
    QImage image(size, QImage::Format_RGB32);
    // Hues step by 37 degrees, giving 37, 74 and, for the tenth picture, 370 % 360 = 10. As 37 and
    // 360 share no factor, a hue returns only after 360 pictures.
    image.fill(QColor::fromHsv((++drawn * 37) % 360, 200, 200));
    image.save(path, "JPG");
    return path;
}

catalogue::Form1 &PictureFixture::open()
{
    // qFatal ends the program, so callers can use the returned reference without a check.
    if (!main_.openShown())
        qFatal("the catalogue did not load or the main window was not shown");
    return main_.window();
}

QString PictureFixture::thumbnailDirectory() const
{
    return QDir(cacheHome_.path()).filePath(QStringLiteral("thumbnails"));
}

QVariantMap pictureEntry(const QVariant &airline, const QVariant &type,
                         const QVariant &registration, const QVariant &picLoc)
{
    QVariantMap entry;
    const std::pair<const char *, QVariant> columns[] = {
        {"Airline", airline}, {"Type", type}, {"Registration", registration}, {"PicLoc", picLoc}};
    for (const auto &[column, value] : columns) {
        // An empty string is not Null and is stored; captions tell the two apart.
        if (!value.isNull())
            entry.insert(QString::fromLatin1(column), value);
    }
    return entry;
}

bool waitForPictureWindows()
{
    // False means 20 seconds passed. With no picture window open the result is true at once, so a
    // test must still check that its window exists.
    return QTest::qWaitFor(
        [] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                const auto *viewer = qobject_cast<catalogue::PicForm *>(window);
                const auto *browser = qobject_cast<catalogue::frmThumbnail *>(window);
                if ((viewer && !viewer->isListReady()) || (browser && !browser->isListReady()))
                    return false;
                if ((viewer || browser) && !waitForPictures(*window, 0))
                    return false;
            }
            return true;
        },
        20000);
}

void doubleClickRow(catalogue::Form1 &window, const QString &registration)
{
    QAbstractItemModel *model = controlNamed<QTableView>(window, "DBGrid1")->model();
    int column = 0;
    // The column is found by its heading, not by a fixed position; the grid must have one called
    // Registration.
    while (model->headerData(column, Qt::Horizontal).toString() != QLatin1String("Registration"))
        ++column;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        if (index.data().toString() != registration)
            continue;
        // A row outside the view has no spot in the viewport to click, so it is scrolled in before
        // its centre is taken.
        controlNamed<QTableView>(window, "DBGrid1")->scrollTo(index);
        const QPoint centre =
            controlNamed<QTableView>(window, "DBGrid1")->visualRect(index).center();
        QTest::mouseClick(controlNamed<QTableView>(window, "DBGrid1")->viewport(), Qt::LeftButton,
                          {}, centre);
        QTest::mouseDClick(controlNamed<QTableView>(window, "DBGrid1")->viewport(), Qt::LeftButton,
                           {}, centre);
        return;
    }
    qFatal("no row %s", qPrintable(registration));
}
