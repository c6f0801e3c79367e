#pragma once

#include "tests/support/testcatalogue.h"
#include "tests/support/tmpfs.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

class MessageRecorder;

namespace recovery {
class Form1;
}

// A program directory with a catalogue and the clip, and an empty diskette (a directory
// SKYFOLIO_DISKETTE_DIR names), for driving Recovery's windows.
class RecoveryProgram
{
public:
    explicit RecoveryProgram(CatalogueRecipe recipe = {});
    ~RecoveryProgram();

    const TestCatalogue &catalogue() const { return catalogue_; }
    QString directory() const { return catalogue_.directory(); }
    QString database() const { return catalogue_.path(); }
    QString diskette() const { return diskette_.path(); }
    void setDiskette(const QString &directory) const;

    // Entries linking `count` new pictures of distinct content in directory; returns their paths.
    QStringList linkNewPictures(const QString &directory, int count,
                                const QString &stem = QStringLiteral("p")) const;
    // Entries linking `count` pictures of 256 KiB each in directory: a copy of them lasts long
    // enough to be stopped midway.
    void linkLargePictures(const QString &directory, int count) const;
    // "one/a.jpg" holding "lower" and "two/A.JPG" holding "upper", both linked.
    std::pair<QString, QString> linkSameNamedPictures() const;
    // One entry per path, each linking that path.
    void link(const QStringList &picLocs) const;

private:
    TestCatalogue catalogue_;
    QTemporaryDir diskette_;
};

// Files a restore must refuse.
enum class Unfit {
    CutOff,        // a catalogue cut off after 8 KiB
    RandomBytes,   // 5000 random bytes
    RandomPages,   // 8 KiB of random bytes, shaped like an encrypted file
    ForeignSqlite, // a database without table spotlog
    Damaged,       // a catalogue with one page overwritten
    Trigger,
    View,
    Fts4Table,
    RtreeTable,
    ProtectedCatalogue, // opened with a wrong password
};
Q_DECLARE_METATYPE(Unfit)

// Writes a file of that kind at path.
void writeUnfit(Unfit kind, const QString &path);
// The password of the protected catalogue writeUnfit makes.
inline const QString UnfitPassword = QStringLiteral("Tr0mso");
// Adds rows "unfit" and "why", the part of the message that says what was found.
void addUnfitRows();

// Answers every password question while it lives, and counts them.
class PasswordAnswer
{
public:
    explicit PasswordAnswer(std::optional<QString> answer);
    ~PasswordAnswer();
    int asked() const { return *asked_; }

private:
    std::shared_ptr<int> asked_ = std::make_shared<int>(0);
};

QByteArray contentOf(const QString &path);
void writeFile(const QString &path, const QByteArray &content);

// Recovery's main window, loaded and shown, and the window one of its buttons opened.
struct OpenedWindow
{
    OpenedWindow(const char *opener, const char *windowName);
    ~OpenedWindow();

    // Chooses the directory in the window's directory list.
    void choose(const QString &path) const;
    // Ticks "Include all Linked Pictures" and presses save, with directory as the target.
    bool startPictureBackup(const QString &directory) const;
    QString text(const char *name) const;
    bool shown(const char *name) const;

    std::unique_ptr<recovery::Form1> main;
    QWidget *window = nullptr;
};

// The named control of a window, which must be on screen and enabled to be clicked.
template <typename Widget = QWidget> Widget *child(QWidget *window, const QString &name)
{
    return window->findChild<Widget *>(name);
}

// Clicks a button a user can click; false (with a failed check) otherwise.
bool clickVisible(QWidget *window, const QString &name);

// Waits until count messages have been shown (the copies run on a worker thread).
bool waitForMessages(const MessageRecorder &recorder, int count);
// Waits until the copy under way has ended.
bool waitForWorker();
