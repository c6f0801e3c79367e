// The file layer: error numbers, copies that replace a target only when complete, file identity.
#include "platform/files/copybatch.h"
#include "platform/files/faults.h"
#include "platform/files/fileerror.h"
#include "platform/files/fileops.h"
#include "tests/recovery/recoverytesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using files::Call;

// addColumn and QFETCH carry each cell in a QVariant, which needs the type known to the meta-type
// system. The macro specialises a Qt template, so it has to stand at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(Call)

namespace {

// Turns the exception of a failed copy into a number a test can compare. Exceptions other than
// FileError pass through and fail the test.
int numberOfFailedCopy(const QString &source, const QString &target)
{
    try {
        files::copyFile(source, target);
    } catch (const files::FileError &error) {
        return error.number();
    }
    // The copy succeeded. 0 can't serve for this because it is a number that errors really carry,
    // as two rows of the table below expect.
    return -1;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot named without that ending. cleanup() is the exception: it runs after every test and
// every row.
class FilesTest : public QObject
{
    Q_OBJECT

private slots:
    // Armed faults are static state shared by the whole process. Qt Test calls this even after a
    // failed check, so a fault that never fired can't hit the next row.
    void cleanup() { files::Faults::clear(); }

    // Each row names the call that fails, the errno it fails with and the number the FileError
    // must carry. The number depends on both: ENOENT gives 53 when opening the source but 0 when
    // creating the new file.
    void failedCallKeepsTheTarget_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("number");
        QTest::newRow("source missing") << Call::Open << ENOENT << 53;
        QTest::newRow("read EIO") << Call::Read << EIO << 57;
        QTest::newRow("write ENOSPC") << Call::Write << ENOSPC << 61;
        QTest::newRow("write EDQUOT") << Call::Write << EDQUOT << 61;
        QTest::newRow("create EACCES") << Call::Create << EACCES << 70;
        QTest::newRow("create EPERM") << Call::Create << EPERM << 70;
        QTest::newRow("create EROFS") << Call::Create << EROFS << 70;
        QTest::newRow("open no medium") << Call::Open << ENOMEDIUM << 71;
        QTest::newRow("open volume gone") << Call::Open << ENODEV << 68;
        QTest::newRow("close EIO") << Call::Close << EIO << 57;
        QTest::newRow("flush EIO") << Call::Sync << EIO << 57;
        // 0 is what an errno without a number of its own gets. The copy must still throw, because
        // a silent success would come back from the helper as -1.
        QTest::newRow("rename EXDEV: any other") << Call::Rename << EXDEV << 0;
        QTest::newRow("target directory missing: any other") << Call::Create << ENOENT << 0;
    }

    // Wherever the copy breaks off, from opening the source to the final rename, the old target
    // must keep its content and no temporary may remain.
    void failedCallKeepsTheTarget()
    {
        QFETCH(Call, call);
        QFETCH(int, error);
        QFETCH(int, number);
        QTemporaryDir directory;
        const QString source = directory.filePath(QStringLiteral("new.mdb"));
        const QString target = directory.filePath(QStringLiteral("old.mdb"));
        writeFile(source, QByteArray(3 << 20, 'n')); // several reads and writes
        writeFile(target, "the good copy");
        // Armed only once both files are there, so that the fault is meant for the copy and not
        // for the preparation.
        files::Faults::failCall(call, error);
        QCOMPARE(numberOfFailedCopy(source, target), number);
        QCOMPARE(contentOf(target), QByteArray("the good copy"));
        // The two files are new.mdb and old.mdb. QDir::Hidden is needed because temporaries have
        // names that begin with a dot, and a plain listing would miss one left behind.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Here no target exists beforehand, so a failed copy must leave neither a partial target nor a
    // temporary, only the source.
    void failureLaterInTheFile()
    {
        QTemporaryDir directory;
        const QString source = directory.filePath(QStringLiteral("new"));
        writeFile(source, QByteArray(3 << 20, 'n'));
        files::Faults::failCall(Call::Write, ENOSPC, 2);
        QCOMPARE(numberOfFailedCopy(source, directory.filePath(QStringLiteral("target"))), 61);
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("new")});
    }

    void batchPutsEverythingInPlaceOnlyOnCommit()
    {
        QTemporaryDir directory;
        QStringList targets;
        for (int i = 0; i < 3; ++i) {
            // The sources are 1, 2 and 3 bytes long, so content that ended up at the wrong target
            // would show.
            writeFile(directory.filePath(QStringLiteral("s%1").arg(i)), QByteArray(i + 1, 's'));
            targets << directory.filePath(QStringLiteral("t%1").arg(i));
            writeFile(targets.last(), "old");
        }
        {
            // The inner block ends this batch without a commit; its destructor has to throw away
            // what was staged.
            files::CopyBatch abandoned;
            for (int i = 0; i < 3; ++i)
                abandoned.stage(directory.filePath(QStringLiteral("s%1").arg(i)), targets.at(i));
            // Checked while the batch is still alive: staging alone must not touch a target.
            QCOMPARE(contentOf(targets.at(2)), QByteArray("old"));
        }
        // Three sources and three targets make six, so the abandoned batch took its temporaries
        // with it.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
        files::CopyBatch batch;
        for (int i = 0; i < 3; ++i)
            batch.stage(directory.filePath(QStringLiteral("s%1").arg(i)), targets.at(i));
        batch.commit();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(contentOf(targets.at(i)), QByteArray(i + 1, 's'));
        // Still six after the commit: the new content replaced the old targets and nothing was
        // left beside them.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
    }

    // A link at the target stays a link; the file it leads to gets the content.
    void linkAtTheTargetIsWrittenThrough_data()
    {
        QTest::addColumn<bool>("linkedFileThere");
        QTest::newRow("linked file there") << true;
        QTest::newRow("dangling link") << false;
    }

    // The content must arrive at the end of a chain of two links, whether or not a file is already
    // there.
    void linkAtTheTargetIsWrittenThrough()
    {
        QFETCH(bool, linkedFileThere);
        QTemporaryDir directory;
        // The folder exists in both rows, so a dangling link lacks only the file itself and the
        // copy can create it.
        QVERIFY(QDir(directory.path()).mkpath(QStringLiteral("real")));
        const QString real = directory.filePath(QStringLiteral("real/picture.jpg"));
        const QString link = directory.filePath(QStringLiteral("picture.jpg"));
        const QString second = directory.filePath(QStringLiteral("second.jpg"));
        if (linkedFileThere)
            writeFile(real, "old");
        QVERIFY(QFile::link(real, second));
        QVERIFY(QFile::link(second, link)); // a link to a link
        writeFile(directory.filePath(QStringLiteral("source")), "new");
        files::CopyBatch batch(files::CopyBatch::LinkAtTarget::WriteThrough);
        batch.stage(directory.filePath(QStringLiteral("source")), link);
        batch.commit();
        // Both links must survive. A rename onto either path would have put a plain file in its
        // place.
        QVERIFY(QFileInfo(link).isSymLink() && QFileInfo(second).isSymLink());
        QCOMPARE(contentOf(real), QByteArray("new"));
        QCOMPARE(
            QDir(directory.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("picture.jpg")});
    }

    // A link on a medium we write to could send our content anywhere.
    void linkAtTheTargetIsReplacedByDefault()
    {
        QTemporaryDir directory;
        const QString elsewhere = directory.filePath(QStringLiteral("elsewhere"));
        writeFile(elsewhere, "kept");
        const QString link = directory.filePath(QStringLiteral("Skyfolio.mdb"));
        QVERIFY(QFile::link(elsewhere, link));
        writeFile(directory.filePath(QStringLiteral("source")), "new");
        // copyFile is given no choice about links, so this checks what it does by itself: the link
        // gives way to a plain file and the file it led to stays as it was.
        files::copyFile(directory.filePath(QStringLiteral("source")), link);
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(link), QByteArray("new"));
        QCOMPARE(contentOf(elsewhere), QByteArray("kept"));
    }

    // Only a temporary a killed copy left of the very file being written goes, when no copy
    // is writing it any more.
    void leftoverTemporaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("removed");
        // The target is a.jpg, and the pattern is a dot, the target's name, another dot and six
        // characters. The rows further down each break one part: another name, five characters
        // instead of six, or no leading dot.
        QTest::newRow("left by a killed copy") << QStringLiteral(".a.jpg.Ab12Cd") << false << true;
        QTest::newRow("still being written") << QStringLiteral(".a.jpg.Ab12Cd") << true << false;
        QTest::newRow("of another file") << QStringLiteral(".b.jpg.Ab12Cd") << false << false;
        QTest::newRow("other ending") << QStringLiteral(".a.jpg.Ab12C") << false << false;
        QTest::newRow("not hidden") << QStringLiteral("a.jpg.Ab12Cd") << false << false;
    }

    void leftoverTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(bool, busy);
        QFETCH(bool, removed);
        QTemporaryDir directory;
        const QString leftover = directory.filePath(name);
        writeFile(leftover, QByteArray(1000, 'x'));
        // Opened in every row, but locked only in the busy one. The first row thus also shows that
        // an open descriptor alone does not protect a leftover.
        const int fd = ::open(QFile::encodeName(leftover).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // A flock lock belongs to the open file description, so it conflicts with a second open of
        // the same file even within one process. That lets the test play the other copy. The
        // descriptor must stay open until copyFile has returned, since closing it gives up the
        // lock.
        if (busy)
            QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        writeFile(directory.filePath(QStringLiteral("source")), "new");
        files::copyFile(directory.filePath(QStringLiteral("source")),
                        directory.filePath(QStringLiteral("a.jpg")));
        ::close(fd);
        QCOMPARE(QFileInfo::exists(leftover), !removed);
        QCOMPARE(contentOf(directory.filePath(QStringLiteral("a.jpg"))), QByteArray("new"));
    }

    // The link has exactly the name of a leftover of a.jpg, yet neither it nor the file it points
    // to may be touched.
    void leftoverLinkIsNotFollowed()
    {
        QTemporaryDir directory;
        const QString elsewhere = directory.filePath(QStringLiteral("keep.txt"));
        writeFile(elsewhere, "kept");
        QVERIFY(QFile::link(elsewhere, directory.filePath(QStringLiteral(".a.jpg.Ab12Cd"))));
        writeFile(directory.filePath(QStringLiteral("source")), "new");
        files::copyFile(directory.filePath(QStringLiteral("source")),
                        directory.filePath(QStringLiteral("a.jpg")));
        QVERIFY(QFileInfo(directory.filePath(QStringLiteral(".a.jpg.Ab12Cd"))).isSymLink());
        QCOMPARE(contentOf(elsewhere), QByteArray("kept"));
    }

    void severalWorkersStopAtTheFirstFailure()
    {
        QTemporaryDir directory;
        std::vector<files::CopyBatch::Request> requests;
        for (int i = 0; i < 8; ++i) {
            // Each source is filled with its own byte value, so a mix-up between copies running
            // side by side would be noticed.
            writeFile(directory.filePath(QStringLiteral("s%1").arg(i)), QByteArray(1000, char(i)));
            requests.push_back({directory.filePath(QStringLiteral("s%1").arg(i)),
                                directory.filePath(QStringLiteral("t%1").arg(i)), true});
        }
        files::Faults::failCall(Call::Write, ENOSPC, 3);
        try {
            // Declared inside the try block, so the batch is already destroyed when the handler
            // runs, and the listing afterwards shows what its destructor left.
            files::CopyBatch batch;
            batch.stageAll(requests, 2, [](size_t) { return true; });
            QFAIL("the failure was not reported");
        } catch (const files::FileError &error) {
            QCOMPARE(error.number(), 61);
        }
        // Only the eight sources remain: copies staged before the failure are gone too.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden).size(), 8);

        // The same requests again, without clearing the faults in between: the one armed above has
        // to be used up by now.
        files::CopyBatch batch;
        const auto copies = batch.stageAll(requests, 2, [](size_t) { return true; });
        batch.commit();
        for (size_t i = 0; i < requests.size(); ++i) {
            QCOMPARE(contentOf(requests[i].target), contentOf(requests[i].source));
            // Results are matched to requests by index, whatever order the workers finish in.
            QCOMPARE(copies[i].size, 1000);
        }
    }

    // The batch is never committed; size and digest come back from stage itself. The expected
    // value is the well-known SHA-256 test vector for "abc".
    void hashOfTheCopiedBytes()
    {
        QTemporaryDir directory;
        writeFile(directory.filePath(QStringLiteral("abc")), "abc");
        files::CopyBatch batch;
        const auto copied = batch.stage(directory.filePath(QStringLiteral("abc")),
                                        directory.filePath(QStringLiteral("t")), true);
        QCOMPARE(copied.size, 3);
        QCOMPARE(copied.sha256.toHex(),
                 QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }

    void sameFileByIdentity()
    {
        QTemporaryDir directory;
        const QString file = directory.filePath(QStringLiteral("Skyfolio.mdb"));
        writeFile(file, "x");
        // The link leads to the directory that contains it, so link/Skyfolio.mdb reaches the same
        // file by another path.
        QVERIFY(QFile::link(directory.path(), directory.filePath(QStringLiteral("link"))));
        QVERIFY(files::sameFile(file, directory.filePath(QStringLiteral("link/Skyfolio.mdb"))));
        QVERIFY(files::sameFile(directory.path(), directory.filePath(QStringLiteral("link/."))));
        // Same content, different file: identity must not be decided by comparing bytes.
        writeFile(directory.filePath(QStringLiteral("copy.mdb")), "x");
        QVERIFY(!files::sameFile(file, directory.filePath(QStringLiteral("copy.mdb"))));
        QVERIFY(!files::sameFile(file, directory.filePath(QStringLiteral("missing.mdb"))));
        // A missing file has no identity, and the sameFile check above must answer false for it
        // instead of throwing.
        QVERIFY(!files::fileIdentity(directory.filePath(QStringLiteral("missing.mdb"))));
        const auto ofFile = files::fileIdentity(file);
        const auto ofDirectory = files::fileIdentity(directory.path());
        QVERIFY(ofFile && ofFile->normalFile);
        QVERIFY(ofDirectory && !ofDirectory->normalFile);
    }

    void identityHoweverSpelled_data()
    {
        QTest::addColumn<QString>("spelling"); // %1 the directory, %2 a link to it
        QTest::addColumn<bool>("same");        // as %1/a.jpg
        QTest::newRow("dot") << "%1/./a.jpg" << true;
        QTest::newRow("doubled separator") << "%1//a.jpg" << true;
        QTest::newRow("linked folder") << "%2/a.jpg" << true;
        QTest::newRow("down and up") << "%1/sub/../a.jpg" << true;
        // Such a file really exists, so trimming the path would wrongly find a.jpg.
        QTest::newRow("trailing blank names another file") << "%1/a.jpg " << false;
        QTest::newRow("another file") << "%1/b.jpg" << false;
    }

    void identityHoweverSpelled()
    {
        QFETCH(QString, spelling);
        QFETCH(bool, same);
        QTemporaryDir directory;
        // The system resolves sub/.. step by step, so the "down and up" row needs this folder to
        // exist.
        QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("sub")));
        // The link lies beside the temporary directory, not in it, so QTemporaryDir won't remove
        // it.
        const QString link = directory.path() + QStringLiteral("-link");
        QVERIFY(QFile::link(directory.path(), link));
        writeFile(directory.filePath(QStringLiteral("a.jpg")), "a");
        writeFile(directory.filePath(QStringLiteral("a.jpg ")), "a");
        writeFile(directory.filePath(QStringLiteral("b.jpg")), "a");
        const auto original = files::fileIdentity(directory.filePath(QStringLiteral("a.jpg")));
        const auto spelled =
            files::fileIdentity(spelling.replace(QStringLiteral("%1"), directory.path())
                                    .replace(QStringLiteral("%2"), link));
        // Removed before the checks, because a failing QVERIFY returns at once and would leave the
        // link behind. This deletes the link itself, not the directory it leads to.
        QFile::remove(link);
        QVERIFY(original && original->normalFile);
        QVERIFY(spelled && spelled->normalFile);
        QCOMPARE(*spelled == *original, same);
    }

    // makeDirectory makes one level and treats an existing directory as an error, while makePath
    // also creates the missing parents a and a/b.
    void directories()
    {
        QTemporaryDir directory;
        const QString made = directory.filePath(QStringLiteral("new"));
        files::makeDirectory(made);
        QVERIFY(QFileInfo(made).isDir());
        try {
            files::makeDirectory(made);
            QFAIL("an existing directory was made again");
        } catch (const files::FileError &error) {
            QCOMPARE(error.number(), 75);
        }
        files::makePath(directory.filePath(QStringLiteral("a/b/c")));
        QVERIFY(QFileInfo(directory.filePath(QStringLiteral("a/b/c"))).isDir());
    }

    // Repeats two of the faults above with a real file system, so the numbers 61 and 70 are also
    // checked against errors the kernel itself reports.
    void realVolumes()
    {
        Tmpfs full(QStringLiteral("1m"));
        SKIP_WITHOUT(full);
        QTemporaryDir directory;
        const QString source = directory.filePath(QStringLiteral("big"));
        // 2 MiB can't fit on a volume of 1 MiB, so the copy runs out of space partway.
        writeFile(source, QByteArray(2 << 20, 'b'));
        const QString target = QDir(full.path()).filePath(QStringLiteral("big"));
        writeFile(target, "old");
        QCOMPARE(numberOfFailedCopy(source, target), 61);
        QCOMPARE(contentOf(target), QByteArray("old"));
        QVERIFY(full.remountReadOnly());
        // Small enough to fit, so that only the read-only mount can make the second copy fail.
        writeFile(source, "small");
        QCOMPARE(numberOfFailedCopy(source, target), 70);
        QCOMPARE(contentOf(target), QByteArray("old"));
    }
};

// Supplies main() and runs the slots. The moc output is included after it because a class with
// Q_OBJECT that is defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(FilesTest)
#include "tst_files.moc"
