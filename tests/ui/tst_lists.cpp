// The drive and directory lists.
#include "platform/ui/directorylistbox.h"
#include "platform/ui/drivelistbox.h"
#include "tests/support/tmpfs.h"

#include <QDir>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Works the two list widgets as a program or a user would and checks the state they report as well
// as the signals they send. The drive tests read labels and paths and select a mounted volume; the
// directory tests set a path from code and then by a mouse click. Each signal spy is attached only
// after the setup, so what a list sends while being prepared is not counted.
class ListsTest : public QObject
{
    Q_OBJECT

private slots:
    void rootVolumeIsDriveC()
    {
        ui::DriveListBox drives;
        QCOMPARE(drives.itemText(0).left(2), QStringLiteral("c:"));
        QCOMPARE(drives.drive(), QStringLiteral("/"));
    }

    void mountedVolumeIsListed()
    {
        // Mounted before the list is built, so the test does not depend on the list noticing later
        // mounts.
        Tmpfs stick(QStringLiteral("1m"));
        SKIP_WITHOUT(stick);
        ui::DriveListBox drives;
        QSignalSpy changed(&drives, &ui::DriveListBox::driveChanged);
        QVERIFY(drives.setDrive(stick.path()));
        QCOMPARE(drives.drive(), stick.path());
        QCOMPARE(changed.size(), 1);
        // A path inside a volume is not a volume itself and is refused.
        QVERIFY(!drives.setDrive(QDir(stick.path()).filePath(QStringLiteral("no volume"))));
    }

    void pathChangesOnce()
    {
        QTemporaryDir directory;
        QDir(directory.path()).mkpath(QStringLiteral("a/b"));
        ui::DirectoryListBox list;
        list.setRoot(QStringLiteral("/"));
        QSignalSpy changed(&list, &ui::DirectoryListBox::pathChanged);
        const QString deeper = QDir(directory.path()).filePath(QStringLiteral("a/b"));
        list.setPath(deeper);
        // The same directory again: no second signal, and path() gives it without the slash.
        list.setPath(deeper + QStringLiteral("/"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(list.path(), deeper);
        QCOMPARE(list.currentIndex().data(QFileSystemModel::FilePathRole).toString(), deeper);
    }

    void clickChoosesADirectory()
    {
        QTemporaryDir directory;
        QDir(directory.path()).mkdir(QStringLiteral("a"));
        QDir(directory.path()).mkdir(QStringLiteral("b"));
        ui::DirectoryListBox list;
        list.resize(300, 200);
        list.show();
        list.setRoot(directory.path());
        QTRY_COMPARE(list.model()->rowCount(list.rootIndex()), 2); // read off the UI thread
        // Sorted by name, row 1 is "b", whatever order the directory was read in.
        list.model()->sort(0);
        QSignalSpy clicked(&list, &ui::DirectoryListBox::pathClicked);
        const QModelIndex second = list.model()->index(1, 0, list.rootIndex());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(second).center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toString(),
                 QDir(directory.path()).filePath(QStringLiteral("b")));
        QCOMPARE(list.path(), QDir(directory.path()).filePath(QStringLiteral("b")));
    }
};

QTEST_MAIN(ListsTest)
#include "tst_lists.moc"
