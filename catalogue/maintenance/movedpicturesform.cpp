#include "movedpicturesform.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/picturefile.h"
#include "catalogue/windows/writeprogress.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/screenfit.h"
#include "shared/errorboundary.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {
namespace {

// Stands at index 0 of each choice box; chosenPath counts on that.
const QString SkipChoice = QStringLiteral("Skip: leave this entry as it is");
const QString NoCandidate = QStringLiteral("No file of this name found");

} // namespace

using ui::button;
using ui::label;
using ui::named;

MovedPicturesForm::MovedPicturesForm(const QString &databasePath, EntryHistory &history,
                                     std::vector<qint64> keys, QString folder,
                                     std::function<void()> catalogueChanged, QWidget *owner)
    : ui::ModelessDialog(owner), folder_(std::move(folder)),
      catalogueChanged_(std::move(catalogueChanged))
{
    setObjectName(QStringLiteral("MovedPicturesForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Find Moved Pictures"));
    Summary = label(QStringLiteral("Summary"), QString());
    Summary->setWordWrap(true);
    Relinks = named(new QTableWidget(0, 2), QStringLiteral("Relinks"));
    Relinks->setAccessibleName(QStringLiteral("Moved pictures"));
    Relinks->setHorizontalHeaderLabels({QStringLiteral("Old path"), QStringLiteral("New path")});
    Relinks->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Relinks->verticalHeader()->hide();
    Relinks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Relinks->setSelectionBehavior(QAbstractItemView::SelectRows);
    Progress = named(new QProgressBar, QStringLiteral("Progress"));
    Progress->setAccessibleName(QStringLiteral("Progress"));
    ApplyCMD = button(QStringLiteral("ApplyCMD"), QStringLiteral("&Relink"));
    UndoCMD = button(QStringLiteral("UndoCMD"), QStringLiteral("&Undo"));
    CancelCMD = button(QStringLiteral("CancelCMD"), QStringLiteral("C&ancel"));
    CloseCMD = button(QStringLiteral("CloseCMD"), QStringLiteral("&Close"));
    write_ = new UndoableWrite(databasePath, history, this);
    showWriteProgress(*write_, *Progress);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Progress, 1);
    buttons->addWidget(CancelCMD);
    buttons->addStretch();
    buttons->addWidget(ApplyCMD);
    buttons->addWidget(UndoCMD);
    buttons->addWidget(CloseCMD);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Relinks, 1);
    layout->addLayout(buttons);
    resize(ui::firstSizeOnScreen(this, QSize(820, 480)));

    using shared::connectGuarded;
    connectGuarded(ApplyCMD, &QPushButton::clicked, this, &MovedPicturesForm::ApplyCMD_Click);
    connectGuarded(UndoCMD, &QPushButton::clicked, this, &MovedPicturesForm::UndoCMD_Click);
    connectGuarded(CancelCMD, &QPushButton::clicked, this, &MovedPicturesForm::CancelCMD_Click);
    connectGuarded(CloseCMD, &QPushButton::clicked, this, [this] { close(); });
    connectGuarded(&search_, &QFutureWatcher<MovedPictureSearch>::finished, this,
                   &MovedPicturesForm::searchDone);
    connect(write_, &UndoableWrite::finished, this, [this](const UndoableWrite::Outcome &outcome) {
        shared::guarded(this, [&] { writeDone(outcome); });
    });
    startSearch(databasePath, std::move(keys));
}

// The worker uses cancel_ and Summary through this form, so it must have ended before the members
// go.
MovedPicturesForm::~MovedPicturesForm()
{
    stopWork();
}

bool MovedPicturesForm::busy() const
{
    return search_.isRunning() || write_->busy();
}

void MovedPicturesForm::showBusy(bool busy)
{
    CancelCMD->setVisible(busy);
    Progress->setVisible(busy);
    // Relink stays off while an undo is available, so a finished relink has to be undone before
    // another can be started from this window. It also needs at least one row with a chosen path.
    ApplyCMD->setEnabled(!busy && !write_->canUndo() && !chosenRelinks().empty());
    UndoCMD->setEnabled(!busy && write_->canUndo());
}

void MovedPicturesForm::startSearch(const QString &databasePath, std::vector<qint64> keys)
{
    const QString looking = QStringLiteral("Looking for %1 pictures in %2 …")
                                .arg(keys.size())
                                .arg(QDir::toNativeSeparators(folder_));
    Summary->setText(looking);
    Progress->setRange(0, 0); // how many files the folder holds is not known before the walk
    showBusy(true);
    // Keys, folder and text are copied into the task, but cancel_ is reached through the form,
    // which is why stopWork waits for the task.
    search_.setFuture(QtConcurrent::run([this, databasePath, keys = std::move(keys),
                                         folder = folder_, looking] {
        return findMovedPictures(
            databasePath, keys, folder, cancel_, [this, looking](qint64 walked) {
                // The progress callback runs on the worker, where widgets must not be touched, so
                // the text change is queued to the label's own thread.
                QMetaObject::invokeMethod(Summary, [this, looking, walked] {
                    Summary->setText(looking + QStringLiteral(" %1 files looked at").arg(walked));
                });
            });
    }));
}

void MovedPicturesForm::searchDone()
{
    MovedPictureSearch search = search_.result();
    found_ = std::move(search.pictures);
    // After an error or a cancel the partial matches are thrown away, and showFound then empties
    // the table, so there is nothing to relink.
    if (search.error) {
        found_.clear();
        showFound();
        shared::reportStoreError(this, *search.error);
    } else if (search.cancelled) {
        found_.clear();
        showFound();
        // Set after showFound, which writes its own summary and would otherwise replace this text.
        Summary->setText(QStringLiteral("Cancelled: nothing was searched to the end."));
    } else {
        showFound();
    }
    // Follows showFound because the state of the Relink button is worked out from the rows just
    // filled in.
    showBusy(false);
    emit searchFinished();
}

// Row n shows found_[n], and chosenPath relies on it, so the table must not be sorted or have rows
// removed by itself. Entries with 1, 3, 0 and 1 candidates count as two found, one to choose and
// one without a file.
void MovedPicturesForm::showFound()
{
    Relinks->setRowCount(int(found_.size()));
    qint64 single = 0, several = 0, none = 0;
    for (int row = 0; row < int(found_.size()); ++row) {
        const MovedPicture &picture = found_[size_t(row)];
        Relinks->setItem(row, 0, new QTableWidgetItem(picture.oldPath));
        if (picture.candidates.size() > 1) {
            ++several;
            auto *choice = new QComboBox;
            choice->addItem(SkipChoice);
            for (const QString &path : picture.candidates)
                choice->addItem(QDir::toNativeSeparators(path));
            choice->setAccessibleName(QStringLiteral("New path of ") + picture.oldPath);
            // Connected after the items are added, because adding the first one changes the
            // current index and would fire the signal during filling. A later choice updates the
            // Relink button.
            connect(choice, &QComboBox::currentIndexChanged, this, [this] { showBusy(busy()); });
            Relinks->setCellWidget(row, 1, choice);
        } else {
            auto *item = new QTableWidgetItem(
                picture.candidates.isEmpty() ? NoCandidate
                                             : QDir::toNativeSeparators(picture.candidates[0]));
            if (picture.candidates.isEmpty()) {
                ++none;
                item->setForeground(palette().placeholderText());
            } else {
                ++single;
            }
            Relinks->setItem(row, 1, item);
        }
    }
    Summary->setText(QStringLiteral("In %1: %2 pictures found, %3 with several files to choose "
                                    "from, %4 with no file of that name.")
                         .arg(QDir::toNativeSeparators(folder_))
                         .arg(single)
                         .arg(several)
                         .arg(none));
}

// Returns the path as the walk found it, not the text shown, and an empty string for a row to
// leave alone.
QString MovedPicturesForm::chosenPath(int row) const
{
    const MovedPicture &picture = found_[size_t(row)];
    if (picture.candidates.size() == 1)
        return picture.candidates[0];
    // Items are shifted by one behind the skip entry: index 2 means candidates[1], and index 0
    // means no path. A row without candidates has no box, so the cast gives null and the row is
    // left alone.
    if (const auto *choice = qobject_cast<QComboBox *>(Relinks->cellWidget(row, 1));
        choice && choice->currentIndex() > 0)
        return picture.candidates[choice->currentIndex() - 1];
    return {};
}

std::vector<EntryUpdate> MovedPicturesForm::chosenRelinks() const
{
    std::vector<EntryUpdate> relinks;
    for (int row = 0; row < int(found_.size()); ++row) {
        const QString path = chosenPath(row);
        // The path is made absolute, since the folder searched may have been given as a relative
        // one and the stored link must not depend on the working directory.
        if (!path.isEmpty())
            relinks.push_back(
                {found_[size_t(row)].key,
                 {{column::PicLoc, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())}}});
    }
    return relinks;
}

void MovedPicturesForm::ApplyCMD_Click()
{
    std::vector<EntryUpdate> relinks = chosenRelinks();
    if (relinks.empty() || busy())
        return;
    // The count is read before the next statement moves the vector into the task.
    Summary->setText(QStringLiteral("Relinking %1 entries …").arg(relinks.size()));
    write_->start(
        [relinks = std::move(relinks)](db::Database &database, const BulkControl &control) mutable {
            // The mark follows the file as the detail panel sets it, asked here, off the window.
            for (EntryUpdate &relink : relinks) {
                // The mark is worked out from the new path and put into the same update, so path
                // and mark change together.
                const QString path = relink.values.value(column::PicLoc).toString();
                relink.values.insert(column::Pic, pictureMark(pictureState(path), QString()));
            }
            return BulkChange::updateEntries(database, relinks, control);
        });
    showBusy(true);
}

void MovedPicturesForm::UndoCMD_Click()
{
    // Repeats the condition that enables the button, so a call at another moment does nothing.
    if (!write_->canUndo() || busy())
        return;
    Summary->setText(QStringLiteral("Putting the old paths back …"));
    write_->undo();
    showBusy(true);
}

// Signals both kinds of work without asking which one runs. cancel_ is not set back, which suits a
// search that is started once.
void MovedPicturesForm::CancelCMD_Click()
{
    cancel_ = true;
    write_->cancel();
}

void MovedPicturesForm::writeDone(const UndoableWrite::Outcome &outcome)
{
    // Runs before the outcome is looked at, so the buttons are usable again whichever way the
    // write ended.
    showBusy(false);
    if (outcome.error) {
        Summary->setText(QStringLiteral("Nothing was changed."));
        shared::reportStoreError(this, *outcome.error);
    } else if (outcome.cancelled) {
        Summary->setText(QStringLiteral("Cancelled: nothing was changed."));
    } else {
        Summary->setText(
            outcome.undone
                ? QStringLiteral("%1 entries link their old paths again.").arg(outcome.entries)
                : QStringLiteral("%1 entries relinked. Undo puts the old paths back.")
                      .arg(outcome.entries));
        // Reached after a relink and after an undo alike, as both change stored paths; an error or
        // a cancel leaves the main window as it is.
        catalogueChanged_();
    }
    emit writeFinished();
}

// The connection is cut before the wait so that searchDone does not fill a window that is going
// away. During the walk the flag is checked at each file, which keeps the wait short. Closing and
// destruction both come here, and a repeat finds nothing left to stop.
void MovedPicturesForm::stopWork()
{
    cancel_ = true;
    search_.disconnect(this);
    search_.waitForFinished();
}

void MovedPicturesForm::closeEvent(QCloseEvent *event)
{
    stopWork();
    ui::ModelessDialog::closeEvent(event);
}

} // namespace catalogue
