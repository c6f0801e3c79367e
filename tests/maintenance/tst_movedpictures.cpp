// Moved pictures found: after a broken-link verification, the broken entries' files are looked
// for in a folder by name, relinked in one transaction and put back by one undo.
#include "catalogue/maintenance/adminpanel.h"
#include "catalogue/maintenance/movedpictures.h"
#include "catalogue/maintenance/movedpicturesform.h"
#include "catalogue/maintenance/verifyform.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/store/bulkchange.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/filedialog.h"
#include "tests/support/mainwindowtesting.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using catalogue::MovedPicturesForm;
using catalogue::Verifyform;

namespace {

// An entry's picture columns as the file holds them; a Null stays apart from an empty text.
struct Link
{
    // Kept as QVariant, because a QString could not carry the difference between Null and empty
    // through to the comparison.
    QVariant picLoc;
    QVariant pic;
    // The null states are compared apart from the values, so a Null never equals an empty text
    // even where QVariant would call the two values equal.
    friend bool operator==(const Link &a, const Link &b)
    {
        return a.picLoc.isNull() == b.picLoc.isNull() && a.picLoc == b.picLoc &&
               a.pic.isNull() == b.pic.isNull() && a.pic == b.pic;
    }
};

// Left out, pic is an invalid QVariant, which stands for Null; an empty mark has to be passed as
// an empty string.
QVariantMap entry(const QString &registration, const QVariant &picLoc, const QVariant &pic = {})
{
    return {{QStringLiteral("Airline"), QStringLiteral("KLM")},
            {QStringLiteral("Registration"), registration},
            {QStringLiteral("PicLoc"), picLoc},
            {QStringLiteral("Pic"), pic}};
}

// Creates the missing folders and an empty file, which is enough because pictures are looked for
// by name. A failing QVERIFY2 leaves only this helper: the test is marked as failed but its body
// goes on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

} // namespace

class MovedPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        QVERIFY(folder_.isValid());
    }

    // The responder is set for the whole program and holds a pointer to this object, so it is
    // taken out after each test, even one that failed half-way.
    void cleanup()
    {
        ui::FileDialogs::setFolderResponder({});
        if (fixture_->isOpen())
            window().close();
        fixture_.reset();
    }

    // Two files bear the name: nothing is relinked until the user picks one, then that one.
    void twoCandidatesTheUserPicks()
    {
        touch(folder_.filePath(QStringLiteral("2019/PH-BUA.jpg")));
        touch(folder_.filePath(QStringLiteral("2020/ph-bua.JPG")));
        fixture_->catalogue().insert({entry(QStringLiteral("PH-BUA"), old("PH-BUA.jpg"))});
        MovedPicturesForm *form = searched();
        QVERIFY(form);
        // Column 1 holds a combo box only where several files bear the name; with one file or none
        // it holds plain text.
        auto *choice = qobject_cast<QComboBox *>(table(form)->cellWidget(0, 1));
        QVERIFY(choice);
        QCOMPARE(choice->count(), 3); // skip and the two files
        // The only row still stands on skip, so there is nothing to write yet.
        QVERIFY(!controlNamed<QPushButton>(*form, "ApplyCMD")->isEnabled());
        const int picked = choice->findText(
            QDir::toNativeSeparators(folder_.filePath(QStringLiteral("2020/ph-bua.JPG"))));
        // Index 0 is the skip line and -1 means not found, so one comparison rules out both.
        QVERIFY(picked > 0);
        choice->setCurrentIndex(picked);
        QVERIFY(apply(form));
        // The entry was inserted without a mark; relinking sets Pic to "x" along with the new
        // path.
        QCOMPARE(links(), QList<Link>({{QDir::toNativeSeparators(
                                            folder_.filePath(QStringLiteral("2020/ph-bua.JPG"))),
                                        QStringLiteral("x")}}));
    }

    // Letter case is ignored, both separators end a stored folder, and an entry whose name no
    // file bears is said and left alone.
    void caseDifferentNamesAndNoCandidate()
    {
        touch(folder_.filePath(QStringLiteral("deep/er/klm 737.jpg")));
        // The first name differs from the file in letter case and sits behind backslashes, and its
        // file lies two folders down. The second entry already has its mark, so the last
        // comparison can show that both its columns stay as they were.
        fixture_->catalogue().insert(
            {entry(QStringLiteral("PH-BXA"), QStringLiteral("C:\\Slides\\KLM 737.JPG")),
             entry(QStringLiteral("PH-OFA"), old("Fokker.jpg"), QStringLiteral("x"))});
        MovedPicturesForm *form = searched();
        QVERIFY(form);
        QTableWidget *rows = table(form);
        QCOMPARE(rows->rowCount(), 2);
        // Each row becomes one text and both lists are sorted, so the test does not depend on the
        // order of the rows.
        QStringList shown;
        for (int row = 0; row < 2; ++row)
            shown << rows->item(row, 0)->text() + QStringLiteral(" -> ") +
                         rows->item(row, 1)->text();
        QStringList expected = {
            QStringLiteral("C:\\Slides\\KLM 737.JPG -> ") +
                QDir::toNativeSeparators(folder_.filePath(QStringLiteral("deep/er/klm 737.jpg"))),
            old("Fokker.jpg") + QStringLiteral(" -> No file of this name found")};
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
        QVERIFY(controlNamed<QLabel>(*form, "Summary")
                    ->text()
                    .contains(QStringLiteral("1 pictures found, 0 with several files to choose "
                                             "from, 1 with no file of that name")));
        // One row without a candidate does not hold up the others: Apply is enabled and writes the
        // one that was found.
        QVERIFY(apply(form));
        QCOMPARE(links(), QList<Link>({{QDir::toNativeSeparators(folder_.filePath(
                                            QStringLiteral("deep/er/klm 737.jpg"))),
                                        QStringLiteral("x")},
                                       {old("Fokker.jpg"), QStringLiteral("x")}}));
    }

    // One file reached by two paths (a linked folder) is one candidate, not a choice.
    void oneFileByTwoPathsIsOneCandidate()
    {
        touch(folder_.filePath(QStringLiteral("real/D-AIMA.jpg")));
        // With the two links the file can be reached as real/D-AIMA.jpg, alias/D-AIMA.jpg and
        // d-aima.jpg, the last also differing in case. Counted by path, these would be up to three
        // candidates.
        QVERIFY(QFile::link(folder_.filePath(QStringLiteral("real")),
                            folder_.filePath(QStringLiteral("alias"))));
        QVERIFY(QFile::link(folder_.filePath(QStringLiteral("real/D-AIMA.jpg")),
                            folder_.filePath(QStringLiteral("d-aima.jpg"))));
        fixture_->catalogue().insert({entry(QStringLiteral("D-AIMA"), old("D-AIMA.jpg"))});
        MovedPicturesForm *form = searched();
        QVERIFY(form);
        // No combo box means no choice was offered.
        QVERIFY(!table(form)->cellWidget(0, 1));
        QVERIFY(apply(form));
        QCOMPARE(links().size(), 1);
        // Which of the paths is stored is left open; it only has to lead to a file.
        QVERIFY(QFile::exists(links()[0].picLoc.toString()));
    }

    // Undo puts back exactly what the file held: Null and empty marks, blanks around a path;
    // then there is nothing left to undo.
    void applyThenUndoRestoresTheOldPaths()
    {
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            touch(folder_.filePath(QStringLiteral("new/") + QLatin1String(name)));
        // Three different marks: Null for A, empty but not Null for B, "x" for C. B's path also
        // ends in two blanks, which the search must ignore and undo must bring back.
        fixture_->catalogue().insert(
            {entry(QStringLiteral("A"), old("a.jpg")),
             entry(QStringLiteral("B"), old("b.jpg") + QStringLiteral("  "),
                   QString(QLatin1String(""))),
             entry(QStringLiteral("C"), old("c.jpg"), QStringLiteral("x"))});
        const QList<Link> before = links();
        MovedPicturesForm *form = searched();
        QVERIFY(form);
        QVERIFY(apply(form));
        const QList<Link> relinked = links();
        for (const Link &link : relinked)
            QVERIFY2(link.picLoc.toString().startsWith(folder_.filePath(QStringLiteral("new/"))),
                     qPrintable(link.picLoc.toString()));
        QVERIFY(!controlNamed<QPushButton>(*form, "ApplyCMD")->isEnabled());
        // Undo reports its end through the same signal as Apply. The spy inside apply() is gone by
        // now, so this one sees the undo alone.
        QSignalSpy written(form, &MovedPicturesForm::writeFinished);
        QVERIFY(click(*form, "UndoCMD"));
        QVERIFY(written.wait(20000));
        // Link tells Null from empty, so a mark restored as the wrong one of the two fails here.
        QCOMPARE(links(), before);
        QVERIFY(!controlNamed<QPushButton>(*form, "UndoCMD")->isEnabled());
        // The main window must still show all three entries after the relink and the undo.
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 3"));
    }

    // A relink stopped part-way rolls back: the file holds what it held.
    void cancelledRelinkChangesNothing()
    {
        QList<QVariantMap> entries;
        for (int i = 0; i < 300; ++i)
            entries << entry(QString::number(i), old(QStringLiteral("%1.jpg").arg(i)));
        fixture_->catalogue().insert(entries);
        const QList<Link> before = links();
        // The updates name entries by rowid. A fresh catalogue numbers the 300 inserted rows from
        // 1, so the loop covers each of them.
        std::vector<catalogue::EntryUpdate> relinks;
        for (qint64 row = 1; row <= 300; ++row)
            relinks.push_back({row, {{QStringLiteral("PicLoc"), QStringLiteral("/new.jpg")}}});
        std::atomic_bool cancel{false};
        qint64 reported = 0;
        const auto database = fixture_->catalogue().open();
        // The progress call sets the flag, so the stop comes while rows are already written but
        // not committed. A flag set beforehand would test only a refusal to start.
        const auto change = catalogue::BulkChange::updateEntries(
            *database, relinks,
            {.progress =
                 [&](qint64 done, qint64) {
                     reported = done;
                     cancel = true; // after the first rows are written
                 },
             .cancel = &cancel});
        // Closed before links() opens the file again on a connection of its own, so that the
        // comparison sees what is stored.
        database->close();
        // A cancelled change gives back no value, so there is nothing an undo could be built on.
        QVERIFY(!change);
        // Proves that the stop fell part-way. If progress were reported only at the end, reported
        // would be 300 and the rollback would not have been tested.
        QVERIFY(reported > 0 && reported < 300);
        QCOMPARE(links(), before);
    }

    // A search stopped before it ends finds nothing to relink.
    void cancelledSearchFindsNothing()
    {
        touch(folder_.filePath(QStringLiteral("a.jpg")));
        fixture_->catalogue().insert({entry(QStringLiteral("A"), old("a.jpg"))});
        const std::atomic_bool cancel{true};
        const auto search = catalogue::findMovedPictures(fixture_->catalogue().path(), {1},
                                                         folder_.path(), cancel, [](qint64) {});
        QVERIFY(search.cancelled);
        QStringList found;
        for (const catalogue::MovedPicture &picture : search.pictures)
            found << picture.candidates;
        QCOMPARE(found, QStringList());
    }

    // "*.jpg", what an unfinished file choice leaves, links nothing: no file is looked for,
    // even one of that very name.
    void nonLinksAreNotLookedFor()
    {
        touch(folder_.filePath(QStringLiteral("*.jpg"))); // a name the system allows
        fixture_->catalogue().insert({entry(QStringLiteral("A"), QStringLiteral("*.jpg"))});
        // Left false, so that an empty result can only come from the stored text and not from a
        // stopped search.
        const std::atomic_bool cancel{false};
        const auto search = catalogue::findMovedPictures(fixture_->catalogue().path(), {1},
                                                         folder_.path(), cancel, [](qint64) {});
        QVERIFY(!search.error && !search.cancelled);
        // The entry is not listed at all, unlike a real link without a candidate, which gets a row
        // saying so.
        QVERIFY(search.pictures.empty());
    }

private:
    catalogue::Form1 &window() { return fixture_->window(); }

    // A stored path whose folder is gone.
    QString old(const QString &name) const
    {
        // Nothing creates the folder "gone", so the verification finds the link broken. It lies
        // under the catalogue's directory, not under folder_ where the search looks.
        return QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("gone/") + name);
    }
    // Lets the tests pass plain literals.
    QString old(const char *name) const { return old(QString::fromUtf8(name)); }

    // Reads the file over its own connection instead of asking the window, so the tests compare
    // what was really stored. The order by rowid puts the links in the order of insertion, which
    // the expected lists rely on.
    QList<Link> links() const
    {
        const auto database = fixture_->catalogue().open();
        QList<Link> found;
        database->scan(QStringLiteral("select PicLoc, Pic from spotlog order by rowid"),
                       [&](const db::Statement &row) {
                           found.append({row.value(0), row.value(1)});
                           return true;
                       });
        database->close();
        return found;
    }

    // Column 0 shows the stored path, column 1 the file found, a choice or the note that there is
    // none.
    static QTableWidget *table(MovedPicturesForm *form)
    {
        return controlNamed<QTableWidget>(*form, "Relinks");
    }

    // The verification run through the admin tools, then the moved pictures searched in the
    // folder, as a user does it.
    MovedPicturesForm *searched()
    {
        // Each step that fails gives back nullptr, and the caller's QVERIFY(form) then ends the
        // test itself; a QVERIFY in here could not return a pointer.
        if (!fixture_->open())
            return nullptr;
        clickTab(window(), QStringLiteral("Detail View"));
        if (!click(controlNamed<QPushButton>(window(), "Command13")) ||
            !click(controlNamed<QPushButton>(window(), "Command10")))
            return nullptr;
        Verifyform *verify = window().adminPanel()->verifyForm();
        QSignalSpy walked(verify, &Verifyform::walkFinished);
        // The walk has to end first, since the search takes up the broken entries it found.
        if (!click(*verify, "Command1") || !walked.wait(20000))
            return nullptr;
        // Answers the folder question in place of a dialog, which nobody could close during a
        // test. It must be set before the click that asks.
        ui::FileDialogs::setFolderResponder([this](const QString &) { return folder_.path(); });
        if (!click(*verify, "FindCMD"))
            return nullptr;
        MovedPicturesForm *form = verify->movedPicturesForm();
        QSignalSpy searched(form, &MovedPicturesForm::searchFinished);
        if (!form || !searched.wait(20000)) // the search ends through the event loop
            return nullptr;
        return form;
    }

    // Returns only after the write has ended, so links() may be read straight afterwards. False
    // means that the button could not be clicked or that no end came within 20 seconds; the result
    // must be checked, or a test would compare a file not yet written.
    [[nodiscard]] bool apply(MovedPicturesForm *form)
    {
        QSignalSpy written(form, &MovedPicturesForm::writeFinished);
        return click(*form, "ApplyCMD") && written.wait(20000);
    }

    // New for each test and for each data row, so rowids start afresh.
    std::unique_ptr<MainWindowFixture> fixture_;
    // One folder for the whole run: files touched by one test are still there in the next. A test
    // that counts candidates therefore needs names no other test uses; a.jpg, for example, is made
    // both here and under new/.
    QTemporaryDir folder_;
};

QTEST_MAIN(MovedPicturesTest)
#include "tst_movedpictures.moc"
