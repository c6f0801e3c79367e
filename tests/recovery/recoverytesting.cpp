/*
 * Prepares what the recovery tests work on: a program directory with a test catalogue and linked
 * picture files, an open recovery window to click in, and files that must be refused as
 * catalogues. A test makes a RecoveryProgram first, adds pictures to it, and then reaches the
 * window it is about through an OpenedWindow. The diskette directory, injected faults, database
 * connections and password responder belong to the whole process, so the destructors reset them.
 * Helpers that change a catalogue close all connections afterwards, so the next reader opens the
 * file anew.
 */
#include "recoverytesting.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/files/faults.h"
#include "platform/ui/directorylistbox.h"
#include "platform/ui/passwordprompt.h"
#include "recovery/form1.h"
#include "recovery/worker.h"
#include "shared/programdirectory.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

// An upper limit of 30 seconds for one wait; the waits return as soon as their condition holds.
constexpr int CopyWaitMs = 30000;

} // namespace

// The catalogue must exist before its directory can become the program directory, and the clip is
// copied there as 1.avi. Closing the connections last leaves none open from the setup.
RecoveryProgram::RecoveryProgram(CatalogueRecipe recipe) : catalogue_(std::move(recipe))
{
    useAsProgramDirectory(catalogue_);
    QFile::copy(QStringLiteral(RECOVERY_CLIP), QDir(directory()).filePath(QStringLiteral("1.avi")));
    setDiskette(diskette());
    db::DbEngine::instance().closeAll();
}

// The worker is waited for first, since it may still be using the files, the faults and the
// connections that are taken away next. The catalogue member is destroyed only after this body has
// run.
RecoveryProgram::~RecoveryProgram()
{
    waitForWorker();
    files::Faults::clear();
    qunsetenv("SKYFOLIO_DISKETTE_DIR");
    db::DbEngine::instance().closeAll();
}

// Goes through an environment variable and so holds for the whole process, not just for this
// object, until the destructor removes it.
void RecoveryProgram::setDiskette(const QString &directory) const
{
    qputenv("SKYFOLIO_DISKETTE_DIR", QFile::encodeName(directory));
}

QStringList RecoveryProgram::linkNewPictures(const QString &directory, int count,
                                             const QString &stem) const
{
    QDir().mkpath(directory);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path =
            QDir(directory).filePath(stem + QString::number(i) + QStringLiteral(".jpg"));
        // Length, letter and path make each file different: number 0 has 1000 times "a" and number
        // 26 has 1026 times "a" again, each followed by its own path. A copy that mixed up two
        // pictures would therefore show in the content.
        writeFile(path, QByteArray(1000 + i, char('a' + i % 26)) + path.toUtf8());
        paths << path;
    }
    link(paths);
    return paths;
}

void RecoveryProgram::linkLargePictures(const QString &directory, int count) const
{
    QDir().mkpath(directory);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << QDir(directory).filePath(QStringLiteral("big%1.jpg").arg(i));
        // Each file is 256 KiB of one repeated byte, the file's number, so up to 256 of them
        // differ in content.
        writeFile(paths.last(), QByteArray(256 * 1024, char(i)));
    }
    link(paths);
}

// The names differ only in case and lie in two folders, so they clash only when both are brought
// into one. The contents are equally long, so a size cannot tell which of the two survived.
std::pair<QString, QString> RecoveryProgram::linkSameNamedPictures() const
{
    const QString lower = QDir(directory()).filePath(QStringLiteral("one/a.jpg"));
    const QString upper = QDir(directory()).filePath(QStringLiteral("two/A.JPG"));
    QDir().mkpath(QFileInfo(lower).path());
    QDir().mkpath(QFileInfo(upper).path());
    writeFile(lower, "lower");
    writeFile(upper, "upper");
    link({lower, upper});
    return {lower, upper};
}

void RecoveryProgram::link(const QStringList &picLocs) const
{
    QList<QVariantMap> entries;
    for (const QString &picLoc : picLocs)
        entries.append({{QStringLiteral("Airline"),
                         QStringLiteral("KLM %1").arg(entries.size(), 4, 10, QLatin1Char('0'))},
                        {QStringLiteral("PicLoc"), picLoc},
                        {QStringLiteral("Pic"), QStringLiteral("x")}});
    catalogue_.insert(entries);
    db::DbEngine::instance().closeAll();
}

// Loads and shows the main window, then clicks the named opener and looks up the window it brings.
// If the click fails or no child has that name, window is null, and the other methods need it to
// be set.
OpenedWindow::OpenedWindow(const char *opener, const char *windowName)
    : main(std::make_unique<recovery::Form1>())
{
    main->Form_Load();
    main->show();
    clickVisible(main.get(), QString::fromLatin1(opener));
    window = main->findChild<QWidget *>(QString::fromLatin1(windowName));
}

// Defined here because destroying the main window through its unique_ptr needs the full type of
// Form1.
OpenedWindow::~OpenedWindow() = default;

void OpenedWindow::choose(const QString &path) const
{
    window->findChild<ui::DirectoryListBox *>()->setPath(path);
}

// The directory is chosen before anything is clicked, and the second button is left alone if the
// first click fails. True means only that both clicks were made; the backup's end has to be waited
// for separately.
bool OpenedWindow::startPictureBackup(const QString &directory) const
{
    choose(directory);
    return clickVisible(window, QStringLiteral("Check1")) &&
           clickVisible(window, QStringLiteral("Command1(0)"));
}

// Works for labels and buttons; the widget must exist and be one of the two.
QString OpenedWindow::text(const char *name) const
{
    auto *widget = window->findChild<QWidget *>(QString::fromLatin1(name));
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return qobject_cast<QAbstractButton *>(widget)->text();
}

bool OpenedWindow::shown(const char *name) const
{
    return window->findChild<QWidget *>(QString::fromLatin1(name))->isVisible();
}

namespace {

// Runs one statement on a fresh catalogue of five entries and copies the result to the path. The
// database is closed before the copy so that the file holds the change. QFile::copy does not
// overwrite, so nothing may exist at the path yet.
void changeCatalogue(const QString &path, const QString &statement)
{
    {
        const TestCatalogue made(CatalogueRecipe{.entries = 5, .pictures = 0});
        const auto database = made.open();
        database->execute(statement);
        database->close();
        QFile::copy(made.path(), path);
    }
    db::DbEngine::instance().closeAll();
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace

void writeUnfit(Unfit kind, const QString &path)
{
    // A catalogue of 400 entries is large enough to be cut at 8192 bytes or damaged in the middle.
    // The connections are closed before its bytes are read.
    const TestCatalogue large(CatalogueRecipe{.entries = 400, .pictures = 0});
    db::DbEngine::instance().closeAll();
    const QByteArray whole = contentOf(large.path());
    switch (kind) {
    case Unfit::CutOff:
        writeFile(path, whole.left(8192));
        break;
    case Unfit::RandomBytes:
        // SQLite page sizes are powers of two from 512 up, and 5000 is a multiple of none of them,
        // while the 8192 bytes of the next case are whole pages.
        writeFile(path, randomBytes(5000));
        break;
    case Unfit::RandomPages:
        writeFile(path, randomBytes(8192));
        break;
    case Unfit::ForeignSqlite: {
        const auto database = db::DbEngine::instance().createDatabase(path);
        database->execute(QStringLiteral("create table letters (body text)"));
        database->close();
        break;
    }
    case Unfit::Damaged:
        // Bytes 4096 to 8191 are overwritten with as many others. The header at the start and the
        // file's length stay as they were, so the file is neither foreign nor cut off. The copy is
        // needed because replace changes the array it is called on.
        writeFile(path, QByteArray(whole).replace(4096, 4096, QByteArray(4096, '\xA5')));
        break;
    case Unfit::Trigger:
        changeCatalogue(path, QStringLiteral("create trigger spotlog_added after insert on "
                                             "spotlog begin delete from spotlog; end"));
        break;
    case Unfit::View:
        changeCatalogue(path, QStringLiteral("create view everything as select * from spotlog"));
        break;
    case Unfit::Fts4Table:
        changeCatalogue(path, QStringLiteral("create virtual table notes using fts4(body)"));
        break;
    case Unfit::RtreeTable:
        changeCatalogue(path, QStringLiteral("create virtual table areas using rtree(id, x0, x1)"));
        break;
    case Unfit::ProtectedCatalogue: {
        const TestCatalogue made(
            CatalogueRecipe{.password = UnfitPassword, .entries = 3, .pictures = 0});
        QFile::copy(made.path(), path);
        break;
    }
    }
    db::DbEngine::instance().closeAll();
}

// Pairs each kind with a part of the message expected for it. The parts leave out what varies,
// such as the full size of the cut-off file, and the 8192 has to match the length written by
// writeUnfit.
void addUnfitRows()
{
    QTest::addColumn<Unfit>("unfit");
    QTest::addColumn<QString>("why");
    QTest::newRow("cut off") << Unfit::CutOff << QStringLiteral(" is cut off: it holds 8192 of ");
    QTest::newRow("random bytes") << Unfit::RandomBytes
                                  << QStringLiteral(
                                         " is not a catalogue: it is not a database file.");
    // The same text as for the wrong password below: random whole pages look like an encrypted
    // catalogue that the password does not open.
    QTest::newRow("random pages") << Unfit::RandomPages << QStringLiteral(" is wrong.");
    QTest::newRow("foreign database")
        << Unfit::ForeignSqlite << QStringLiteral(" is not a catalogue: it has no table spotlog.");
    QTest::newRow("damaged") << Unfit::Damaged << QStringLiteral(" is damaged: ");
    QTest::newRow("trigger") << Unfit::Trigger
                             << QStringLiteral(" holds stored code, which a catalogue never does: "
                                               "trigger \"spotlog_added\".");
    QTest::newRow("view") << Unfit::View << QStringLiteral(": view \"everything\".");
    QTest::newRow("fts4 table") << Unfit::Fts4Table << QStringLiteral(": virtual table \"notes\".");
    QTest::newRow("rtree table") << Unfit::RtreeTable
                                 << QStringLiteral(": virtual table \"areas\".");
    QTest::newRow("wrong password") << Unfit::ProtectedCatalogue << QStringLiteral(" is wrong.");
}

PasswordAnswer::PasswordAnswer(std::optional<QString> answer)
{
    // The responder gets its own copy of the pointer to the counter, so it counts into the same
    // number this object reads without holding on to the object itself. Every prompt gets the same
    // answer.
    ui::PasswordPrompts::setResponder([asked = asked_, answer](const QString &) {
        ++*asked;
        return answer;
    });
}

PasswordAnswer::~PasswordAnswer()
{
    ui::PasswordPrompts::setResponder({});
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held before; its directory must exist. A failed or short write ends the
// whole test program, as later checks would mislead.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

bool clickVisible(QWidget *window, const QString &name)
{
    auto *button = window->findChild<QAbstractButton *>(name);
    if (!button || !button->isVisible() || !button->isEnabled()) {
        // Fails the running test but does not leave it, so the caller has to act on the false. The
        // recorded place is this helper, which is why the message names the button.
        QTest::qFail(qPrintable(QStringLiteral("%1 cannot be clicked").arg(name)), __FILE__,
                     __LINE__);
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Waits for at least the count, so a surplus message does not make it time out; a test that wants
// an exact number compares it afterwards. Events are processed while waiting, which lets the
// messages arrive.
bool waitForMessages(const MessageRecorder &recorder, int count)
{
    return QTest::qWaitFor([&] { return recorder.messages().size() >= count; }, CopyWaitMs);
}

// Returns at once when no worker is busy, and false if one still is after the time limit.
bool waitForWorker()
{
    return QTest::qWaitFor([] { return !recovery::Worker::busy(); }, CopyWaitMs);
}
