#include "addpicturesform.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/picturefile.h"
#include "catalogue/schema/registrationcountry.h"
#include "catalogue/windows/writeprogress.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/fractionbar.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/picturebatch.h"
#include "platform/ui/screenfit.h"
#include "platform/ui/scrollbarnames.h"
#include "shared/errorboundary.h"
#include "shared/programdirectory.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {
namespace {

enum Column {
    TickColumn,
    FileColumn,
    DateColumn,
    RegistrationColumn,
    AirlineColumn,
    TypeColumn,
    LocationColumn,
    CountryColumn,
    NoteColumn
};
const QSize ThumbnailSize{96, 64};

struct EditableColumn
{
    Column column;
    QString heading;
    QString entryColumn;
};

// The columns the user edits, each an entry's column.
const std::vector<EditableColumn> &editableColumns()
{
    static const std::vector<EditableColumn> Columns = {
        {DateColumn, QStringLiteral("Date Taken"), column::DateM},
        {RegistrationColumn, QStringLiteral("Registration"), column::Registration},
        {AirlineColumn, QStringLiteral("Airline"), column::Airline},
        {TypeColumn, QStringLiteral("Type"), column::Type},
        {LocationColumn, QStringLiteral("Location"), column::Location},
        {CountryColumn, QStringLiteral("Country"), column::Country}};
    return Columns;
}

// The value a cell gives the entry: the proposed one, Null and blanks as they were, while the
// cell shows it unchanged; what the user typed, trimmed, and Null when left empty.
QVariant stored(const QTableWidgetItem *item, const QVariant &proposed)
{
    const QString text = item ? item->text() : QString();
    if (text == proposed.toString())
        return proposed;
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

} // namespace

using ui::button;
using ui::label;
using ui::named;

AddPicturesForm::AddPicturesForm(QString databasePath, EntryHistory &history,
                                 std::function<void()> catalogueChanged, QWidget *owner)
    : ui::ModelessDialog(owner), databasePath_(std::move(databasePath)),
      catalogueChanged_(std::move(catalogueChanged)), thumbnails_(new ui::PictureBatch(this))
{
    setObjectName(QStringLiteral("AddPicturesForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Add Pictures"));
    auto *folderLabel = label(QStringLiteral("FolderLabel"), QStringLiteral("&Folder:"));
    FolderBox = named(new QLineEdit, QStringLiteral("FolderBox"));
    FolderBox->setReadOnly(true);
    FolderBox->setAccessibleName(QStringLiteral("Folder"));
    folderLabel->setBuddy(FolderBox);
    ChooseCMD = button(QStringLiteral("ChooseCMD"), QStringLiteral("C&hoose Folder…"));
    SubfoldersCHK = named(new QCheckBox(QStringLiteral("Include &subfolders")),
                          QStringLiteral("SubfoldersCHK"));
    SubfoldersCHK->setChecked(true);
    Summary = label(QStringLiteral("Summary"), QStringLiteral("Choose a folder of pictures."));
    Summary->setWordWrap(true);
    Proposals = named(new QTableWidget(0, NoteColumn + 1), QStringLiteral("Proposals"));
    Proposals->setAccessibleName(QStringLiteral("Proposed entries"));
    ui::nameScrollBars(Proposals, QStringLiteral("the proposed entries"));
    QStringList headings = {QStringLiteral("Add"), QStringLiteral("Picture")};
    for (const EditableColumn &editable : editableColumns())
        headings << editable.heading;
    Proposals->setHorizontalHeaderLabels(headings << QStringLiteral("Notes"));
    Proposals->setIconSize(ThumbnailSize);
    Proposals->verticalHeader()->setDefaultSectionSize(ThumbnailSize.height() + 6);
    Proposals->verticalHeader()->hide();
    Proposals->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The note says where the values came from or why a sidecar was not read: it gets the room.
    Proposals->horizontalHeader()->setSectionResizeMode(NoteColumn, QHeaderView::Stretch);
    Proposals->setColumnWidth(TickColumn, ThumbnailSize.width() + 40);
    Proposals->setColumnWidth(FileColumn, fontMetrics().averageCharWidth() * 18);
    Proposals->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    auto *setColumnLabel = label(QStringLiteral("SetColumnLabel"), QStringLiteral("Colu&mn:"));
    SetColumnBox = named(new QComboBox, QStringLiteral("SetColumnBox"));
    for (const EditableColumn &editable : editableColumns())
        SetColumnBox->addItem(editable.heading, int(editable.column));
    SetColumnBox->setCurrentIndex(2); // the airline: a day's photographs often share it
    setColumnLabel->setBuddy(SetColumnBox);
    auto *setValueLabel = label(QStringLiteral("SetValueLabel"), QStringLiteral("&Value:"));
    SetValueBox = named(new QLineEdit, QStringLiteral("SetValueBox"));
    SetValueBox->setAccessibleName(QStringLiteral("Value"));
    setValueLabel->setBuddy(SetValueBox);
    SetCMD = button(QStringLiteral("SetCMD"), QStringLiteral("Set for the selec&ted rows"));
    Progress = named(new QProgressBar, QStringLiteral("Progress"));
    Progress->setAccessibleName(QStringLiteral("Progress"));
    Progress->hide();
    CancelCMD = button(QStringLiteral("CancelCMD"), QStringLiteral("C&ancel"));
    CancelCMD->hide();
    AddCMD = button(QStringLiteral("AddCMD"), QStringLiteral("&Add Entries"));
    UndoCMD = button(QStringLiteral("UndoCMD"), QStringLiteral("&Undo"));
    CloseCMD = button(QStringLiteral("CloseCMD"), QStringLiteral("&Close"));
    write_ = new UndoableWrite(databasePath_, history, this);
    showWriteProgress(*write_, *Progress);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(FolderBox, 1);
    folderRow->addWidget(ChooseCMD);
    folderRow->addWidget(SubfoldersCHK);
    auto *setRow = new QHBoxLayout;
    setRow->addWidget(setColumnLabel);
    setRow->addWidget(SetColumnBox);
    setRow->addWidget(setValueLabel);
    setRow->addWidget(SetValueBox, 1);
    setRow->addWidget(SetCMD);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Progress, 1);
    buttons->addWidget(CancelCMD);
    buttons->addStretch();
    buttons->addWidget(AddCMD);
    buttons->addWidget(UndoCMD);
    buttons->addWidget(CloseCMD);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(Summary);
    layout->addWidget(Proposals, 1);
    layout->addLayout(setRow);
    layout->addLayout(buttons);
    resize(ui::firstSizeOnScreen(this, QSize(1100, 600)));
    showBusy(false);

    using shared::connectGuarded;
    connectGuarded(ChooseCMD, &QPushButton::clicked, this, &AddPicturesForm::ChooseCMD_Click);
    connectGuarded(SubfoldersCHK, &QCheckBox::toggled, this, [this] {
        if (!folder_.isEmpty())
            startListing();
    });
    connectGuarded(SetCMD, &QPushButton::clicked, this, &AddPicturesForm::SetCMD_Click);
    connectGuarded(SetValueBox, &QLineEdit::returnPressed, this, &AddPicturesForm::SetCMD_Click);
    connectGuarded(AddCMD, &QPushButton::clicked, this, &AddPicturesForm::AddCMD_Click);
    connectGuarded(UndoCMD, &QPushButton::clicked, this, &AddPicturesForm::UndoCMD_Click);
    connectGuarded(CancelCMD, &QPushButton::clicked, this, &AddPicturesForm::CancelCMD_Click);
    connectGuarded(CloseCMD, &QPushButton::clicked, this, [this] { close(); });
    connectGuarded(&listing_, &QFutureWatcher<ProposalSearch>::finished, this,
                   &AddPicturesForm::listingDone);
    connectGuarded(Proposals, &QTableWidget::itemChanged, this,
                   &AddPicturesForm::Proposals_ItemChanged);
    connect(thumbnails_, &ui::PictureBatch::ready, this, &AddPicturesForm::showThumbnail);
    connect(thumbnails_, &ui::PictureBatch::finished, this, &AddPicturesForm::thumbnailsFinished);
    connect(write_, &UndoableWrite::finished, this, [this](const UndoableWrite::Outcome &outcome) {
        shared::guarded(this, [&] { writeDone(outcome); });
    });
}

AddPicturesForm::~AddPicturesForm()
{
    stopWork();
}

bool AddPicturesForm::busy() const
{
    return listing_.isRunning() || write_->busy();
}

void AddPicturesForm::showBusy(bool busy)
{
    CancelCMD->setVisible(busy);
    Progress->setVisible(busy);
    ChooseCMD->setEnabled(!busy);
    SubfoldersCHK->setEnabled(!busy);
    AddCMD->setEnabled(!busy && !proposals_.empty());
    SetCMD->setEnabled(!busy && !proposals_.empty());
    UndoCMD->setEnabled(!busy && write_->canUndo());
}

void AddPicturesForm::ChooseCMD_Click()
{
    if (busy())
        return;
    const QString folder =
        ui::FileDialogs::chooseFolder(this, QStringLiteral("Folder of pictures to add"));
    // An empty answer leaves the earlier folder and its proposals as they are.
    if (folder.isEmpty())
        return;
    folder_ = folder;
    FolderBox->setText(QDir::toNativeSeparators(folder_));
    startListing();
}

void AddPicturesForm::startListing()
{
    thumbnails_->cancel();
    proposals_.clear();
    Proposals->setRowCount(0);
    cancel_ = false;
    Summary->setText(
        QStringLiteral("Reading the pictures of %1 …").arg(QDir::toNativeSeparators(folder_)));
    Progress->setRange(0, 0);
    showBusy(true);
    const SidecarNaming naming =
        SidecarSettings::read(shared::ProgramDirectory::dataFilePath(SidecarSettingsFileName))
            .naming;
    listing_.setFuture(QtConcurrent::run([this, path = databasePath_, folder = folder_,
                                          subfolders = SubfoldersCHK->isChecked(), naming] {
        return proposePictures(path, folder, subfolders, naming, cancel_,
                               ui::fractionReporter(Progress));
    }));
}

void AddPicturesForm::listingDone()
{
    // After an error or a cancel proposals_ is still empty from startListing, so the Add button
    // stays disabled. On success the list is filled before showBusy(false), which then enables it.
    ProposalSearch search = listing_.result();
    if (search.error) {
        showBusy(false);
        Summary->setText(QStringLiteral("The catalogue could not be read."));
        shared::reportStoreError(this, *search.error);
    } else if (search.cancelled) {
        showBusy(false);
        Summary->setText(QStringLiteral("Cancelled: no pictures are proposed."));
    } else {
        proposals_ = std::move(search.proposals);
        showProposals();
        showBusy(false);
    }
    emit listingFinished();
}

void AddPicturesForm::showProposals()
{
    Proposals->setRowCount(int(proposals_.size()));
    QStringList paths;
    thumbnailCells_.clear();
    for (int row = 0; row < int(proposals_.size()); ++row) {
        const PictureProposal &proposal = proposals_[size_t(row)];
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Checked);
        tick->setData(Qt::AccessibleTextRole, QStringLiteral("Add this picture"));
        Proposals->setItem(row, TickColumn, tick);
        auto *file = new QTableWidgetItem(QFileInfo(proposal.path).fileName());
        file->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        file->setToolTip(proposal.path);
        Proposals->setItem(row, FileColumn, file);
        for (const EditableColumn &editable : editableColumns())
            Proposals->setItem(
                row, editable.column,
                new QTableWidgetItem(proposal.values.value(editable.entryColumn).toString()));
        auto *note = new QTableWidgetItem(proposal.note);
        note->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        note->setToolTip(proposal.note);
        Proposals->setItem(row, NoteColumn, note);
        paths << proposal.path;
        thumbnailCells_.emplace_back(Proposals->model()->index(row, TickColumn));
    }
    Proposals->resizeColumnToContents(DateColumn);
    Summary->setText(
        QStringLiteral("%1 pictures in %2 are not linked by any entry yet. Untick those not to "
                       "add; the values can be edited, or set for the selected rows at once.")
            .arg(proposals_.size())
            .arg(QDir::toNativeSeparators(folder_)));
    thumbnails_->start(paths, ThumbnailSize * devicePixelRatioF());
}

void AddPicturesForm::showThumbnail(int index, const QImage &picture)
{
    const QPersistentModelIndex &cell = thumbnailCells_[size_t(index)];
    // The index turns invalid once its row has been removed, and a null picture leaves the cell
    // without an icon.
    if (!cell.isValid() || picture.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    Proposals->item(cell.row(), TickColumn)->setIcon(QIcon(pixmap));
}

// A registration typed over brings its country along, unless the user has typed a country too.
void AddPicturesForm::Proposals_ItemChanged(QTableWidgetItem *item)
{
    if (item->column() != RegistrationColumn || size_t(item->row()) >= proposals_.size())
        return;
    PictureProposal &proposal = proposals_[size_t(item->row())];
    QTableWidgetItem *country = Proposals->item(item->row(), CountryColumn);
    if (!country || country->text() != proposal.values.value(column::Country).toString())
        return;
    const QString guessed = countryForRegistration(item->text().trimmed());
    proposal.values.insert(column::Country, guessed.isEmpty() ? QVariant() : QVariant(guessed));
    country->setText(guessed);
}

void AddPicturesForm::SetCMD_Click()
{
    const int target = SetColumnBox->currentData().toInt();
    QSet<int> rows;
    for (const QModelIndex &selected : Proposals->selectionModel()->selectedIndexes())
        rows.insert(selected.row());
    for (const int row : std::as_const(rows)) {
        if (QTableWidgetItem *cell = Proposals->item(row, target))
            cell->setText(SetValueBox->text());
    }
    Summary->setText(
        QStringLiteral("%1 set for %2 rows.").arg(SetColumnBox->currentText()).arg(rows.size()));
}

std::vector<QVariantMap> AddPicturesForm::tickedEntries() const
{
    std::vector<QVariantMap> entries;
    for (int row = 0; row < Proposals->rowCount(); ++row) {
        if (Proposals->item(row, TickColumn)->checkState() != Qt::Checked)
            continue;
        const PictureProposal &proposal = proposals_[size_t(row)];
        QVariantMap entry = proposal.values;
        for (const EditableColumn &editable : editableColumns())
            entry.insert(editable.entryColumn, stored(Proposals->item(row, editable.column),
                                                      proposal.values.value(editable.entryColumn)));
        entry.insert(column::PicLoc, proposal.path);
        entries.push_back(std::move(entry));
    }
    return entries;
}

void AddPicturesForm::AddCMD_Click()
{
    std::vector<QVariantMap> entries = tickedEntries();
    if (entries.empty() || busy())
        return;
    Summary->setText(QStringLiteral("Adding %1 entries …").arg(entries.size()));
    // The closure owns the entries and is mutable because it adds the mark to each of them. The
    // summary above reads their number before they are moved away.
    write_->start(
        [entries = std::move(entries)](db::Database &database, const BulkControl &control) mutable {
            // The mark follows the file as the detail panel sets it, asked here, off the window.
            for (QVariantMap &entry : entries)
                entry.insert(column::Pic,
                             pictureMark(pictureState(entry.value(column::PicLoc).toString()), {}));
            return BulkChange::addEntries(database, entries, control);
        });
    showBusy(true);
}

void AddPicturesForm::UndoCMD_Click()
{
    if (!write_->canUndo() || busy())
        return;
    Summary->setText(QStringLiteral("Removing the entries just added …"));
    write_->undo();
    showBusy(true);
}

void AddPicturesForm::CancelCMD_Click()
{
    // One button serves both kinds of work, so both are told to stop. The search looks at the
    // flag, and startListing clears it again.
    cancel_ = true;
    write_->cancel();
}

// The rows just added are linked now: they are no longer proposed.
void AddPicturesForm::removeAddedRows()
{
    // Goes from the bottom up, so a removal shifts only rows already visited. The row and its
    // proposal go together, because tickedEntries pairs them by number.
    for (int row = Proposals->rowCount() - 1; row >= 0; --row) {
        if (Proposals->item(row, TickColumn)->checkState() == Qt::Checked) {
            Proposals->removeRow(row);
            proposals_.erase(proposals_.begin() + row);
        }
    }
}

void AddPicturesForm::writeDone(const UndoableWrite::Outcome &outcome)
{
    showBusy(false);
    if (outcome.error) {
        Summary->setText(QStringLiteral("Nothing was changed."));
        shared::reportStoreError(this, *outcome.error);
    } else if (outcome.cancelled) {
        Summary->setText(QStringLiteral("Cancelled: no entry was added."));
    } else if (outcome.undone) {
        catalogueChanged_();
        // startListing writes its own summary, so the message about the removal is set after it
        // and stays until the search ends. writeFinished is then emitted while that search may
        // still be running.
        startListing(); // the pictures are proposed again
        Summary->setText(
            QStringLiteral("The %1 entries just added were removed.").arg(outcome.entries));
    } else {
        removeAddedRows();
        // Repeated because removeAddedRows may have emptied proposals_, in which case the Add
        // button has to be disabled.
        showBusy(false);
        Summary->setText(
            QStringLiteral("%1 entries added. Undo removes them again.").arg(outcome.entries));
        catalogueChanged_();
    }
    emit writeFinished();
}

void AddPicturesForm::stopWork()
{
    cancel_ = true;
    thumbnails_->cancel();
    // Disconnected before the wait, so that listingDone does not run for a search that is being
    // abandoned. The wait is needed because the worker still reads members of this form; its
    // progress reports are only queued, so they cannot block it meanwhile.
    listing_.disconnect(this);
    listing_.waitForFinished();
}

void AddPicturesForm::closeEvent(QCloseEvent *event)
{
    // The destructor calls stopWork too, which covers a form destroyed without being closed; after
    // a close, the second call finds the search already ended.
    stopWork();
    ui::ModelessDialog::closeEvent(event);
}

} // namespace catalogue
