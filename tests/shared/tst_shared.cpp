// Helpers every window relies on: the file-exists test, the quote-key guard, the picture
// loading with its placeholder.
#include "catalogue/pictures/entrypicture.h"
#include "platform/ui/pictureloader.h"
#include "shared/programdirectory.h"
#include "shared/quotekeyguard.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs the private slots in the order they are declared and repeats fileExists for each
// row of fileExists_data. The tests that touch the disk build their files in a temporary directory
// of their own, so none depends on what another wrote.
class SharedTest : public QObject
{
    Q_OBJECT

private slots:
    void fileExists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("normal file") << "ph-bua.jpg" << true;
        QTest::newRow("missing") << "ph-bub.jpg" << false;
        QTest::newRow("folder") << "slides" << false;
        // The test creates both the folder and this hidden file, so false here cannot come from a
        // missing path.
        QTest::newRow("hidden file") << ".hidden.jpg" << false;
        // The pattern does match ph-bua.jpg in the directory, so a lookup that expanded wildcards
        // would wrongly answer true.
        QTest::newRow("wildcard matching a file") << "*.jpg" << false;
        QTest::newRow("one-character wildcard") << "ph-bu?.jpg" << false;
        QTest::newRow("empty") << "" << false;
    }

    void fileExists()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        // Opening for writing creates the file, and the temporary QFile closes it at once. The
        // file has no content, so an empty file must count as existing.
        for (const char *file : {"ph-bua.jpg", ".hidden.jpg"})
            QFile(dir.filePath(QString::fromLatin1(file))).open(QIODevice::WriteOnly);
        QDir(dir.path()).mkdir(QStringLiteral("slides"));
        // The empty row passes a null string, because dir.filePath of an empty name would give the
        // directory and repeat the folder case.
        QCOMPARE(shared::fileExists(name.isEmpty() ? QString() : dir.filePath(name)), exists);
    }

    void quoteKeyGuard()
    {
        QLineEdit box;
        shared::QuoteKeyGuard guard;
        guard.watch(&box);
        MessageRecorder recorder;
        QTest::keyClicks(&box, QStringLiteral("O'"));
        // The flag tells about the latest key: true after the apostrophe, true again after the
        // double quote that ends the second text, false after the plain s.
        QVERIFY(guard.keyRejected());
        QTest::keyClicks(&box, QStringLiteral("Neill\""));
        QVERIFY(guard.keyRejected());
        QTest::keyClicks(&box, QStringLiteral("s"));
        QVERIFY(!guard.keyRejected());
        QCOMPARE(box.text(), QStringLiteral("ONeills"));
        QCOMPARE(recorder.texts(), (QStringList{QStringLiteral(" Key ' NOT allowed!"),
                                                QStringLiteral("Key \" NOT allowed!")}));
        for (const ui::Message &message : recorder.messages()) {
            QCOMPARE(message.title, QStringLiteral("Invalid Character"));
            QCOMPARE(message.icon, ui::MessageIcon::Exclamation);
        }
    }

    void picturesAreDecodedAtTheirShownSize()
    {
        QTemporaryDir dir;
        const QString large = dir.filePath(QStringLiteral("large.jpg"));
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(Qt::darkBlue);
        QVERIFY(photo.save(large, "JPG"));
        const QImage shown = ui::loadPicture(large, QSize(160, 120));
        QCOMPARE(shown.size(), QSize(160, 120));
        // The photo is 4:3, so a 200 x 200 box is limited by its width: 200 / 4000 = 0.05, and
        // 3000 * 0.05 = 150.
        QCOMPARE(ui::loadPicture(large, QSize(200, 200), Qt::KeepAspectRatio).size(),
                 QSize(200, 150));
    }

    void placeholderStandsForUnusablePictures()
    {
        QTemporaryDir dir;
        shared::ProgramDirectory::setPath(dir.path());
        QImage placeholder(64, 48, QImage::Format_RGB32);
        placeholder.fill(Qt::gray);
        QVERIFY(placeholder.save(dir.filePath(QStringLiteral("no.jpg")), "JPG"));
        QFile notPicture(dir.filePath(QStringLiteral("notes.jpg")));
        QVERIFY(notPicture.open(QIODevice::WriteOnly));
        notPicture.write("text, not a picture");
        notPicture.close();
        // BMP keeps colours exactly, so the pixel check below can ask for pure red, which the gray
        // placeholder cannot give.
        QImage real(64, 48, QImage::Format_RGB32);
        real.fill(Qt::red);
        QVERIFY(real.save(dir.filePath(QStringLiteral("real.bmp")), "BMP"));

        // The reference comes through entryPicture too, since JPEG may shift the gray and the
        // image in memory need not match.
        const QImage expected = catalogue::entryPicture(QString(), QSize(64, 48));
        QVERIFY(!expected.isNull());
        // A tiny file declaring 60000 x 60000 pixels is refused before any decoding.
        const QString declaredHuge =
            QStringLiteral(SKYFOLIO_TEST_DATA "/images/declared-60000x60000.jpg");
        // Without this check a lost test file would pass as just another missing picture.
        QVERIFY(QFile::exists(declaredHuge));
        for (const QString &path :
             {QStringLiteral("*.jpg"), dir.filePath(QStringLiteral("missing.jpg")),
              notPicture.fileName(), dir.path(), declaredHuge})
            QCOMPARE(catalogue::entryPicture(path, QSize(64, 48)), expected);
        QCOMPARE(catalogue::entryPicture(dir.filePath(QStringLiteral("real.bmp")), QSize(64, 48))
                     .pixel(10, 10),
                 qRgb(255, 0, 0));
    }
};

QTEST_MAIN(SharedTest)
#include "tst_shared.moc"
