#include "addpicturesform.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/picturefile.h"
#include "catalogue/schema/registrationcountry.h"
#include "catalogue/windows/writeprogress.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/picturebatch.h"
#include "platform/ui/screenfit.h"
#include "shared/errorboundary.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {
namespace {

enum Column { TickColumn, FileColumn, DateColumn, RegistrationColumn, CountryColumn };
const QSize ThumbnailSize{96, 64};

// The text of a cell as the entry stores it: Null when left empty.
QVariant stored(const QTableWidgetItem *item)
{
    const QString text = item ? item->text().trimmed() : QString();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

using ui::button;
using ui::label;
using ui::named;

AddPicturesForm::AddPicturesForm(QString databasePath, std::function<void()> catalogueChanged,
                                 QWidget *owner)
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
    Proposals = named(new QTableWidget(0, 5), QStringLiteral("Proposals"));
    Proposals->setAccessibleName(QStringLiteral("Proposed entries"));
    Proposals->setHorizontalHeaderLabels(
        {QStringLiteral("Add"), QStringLiteral("Picture"), QStringLiteral("Date Taken"),
         QStringLiteral("Registration"), QStringLiteral("Country")});
    Proposals->setIconSize(ThumbnailSize);
    Proposals->verticalHeader()->setDefaultSectionSize(ThumbnailSize.height() + 6);
    Proposals->verticalHeader()->hide();
    Proposals->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Proposals->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    Proposals->setColumnWidth(TickColumn, ThumbnailSize.width() + 40);
    Proposals->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    Progress = named(new QProgressBar, QStringLiteral("Progress"));
    Progress->setAccessibleName(QStringLiteral("Progress"));
    Progress->hide();
    CancelCMD = button(QStringLiteral("CancelCMD"), QStringLiteral("C&ancel"));
    CancelCMD->hide();
    AddCMD = button(QStringLiteral("AddCMD"), QStringLiteral("&Add Entries"));
    UndoCMD = button(QStringLiteral("UndoCMD"), QStringLiteral("&Undo"));
    CloseCMD = button(QStringLiteral("CloseCMD"), QStringLiteral("&Close"));
    write_ = new UndoableWrite(databasePath_, this);
    showWriteProgress(*write_, *Progress);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(FolderBox, 1);
    folderRow->addWidget(ChooseCMD);
    folderRow->addWidget(SubfoldersCHK);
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
    layout->addLayout(buttons);
    resize(ui::firstSizeOnScreen(this, QSize(860, 560)));
    showBusy(false);

    using shared::connectGuarded;
    connectGuarded(ChooseCMD, &QPushButton::clicked, this, &AddPicturesForm::ChooseCMD_Click);
    connectGuarded(SubfoldersCHK, &QCheckBox::toggled, this, [this] {
        if (!folder_.isEmpty())
            startListing();
    });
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
    UndoCMD->setEnabled(!busy && write_->canUndo());
}

void AddPicturesForm::ChooseCMD_Click()
{
    if (busy())
        return;
    const QString folder =
        ui::FileDialogs::chooseFolder(this, QStringLiteral("Folder of pictures to add"));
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
    listing_.setFuture(QtConcurrent::run(
        [this, path = databasePath_, folder = folder_, subfolders = SubfoldersCHK->isChecked()] {
            return proposePictures(
                path, folder, subfolders, cancel_, [this](qint64 done, qint64 total) {
                    QMetaObject::invokeMethod(Progress, [bar = Progress, done, total] {
                        bar->setRange(0, 1000); // whole thousandths keep the range within an int
                        bar->setValue(int(done * 1000 / std::max<qint64>(total, 1)));
                    });
                });
        }));
}

void AddPicturesForm::listingDone()
{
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
        Proposals->setItem(row, DateColumn, new QTableWidgetItem(proposal.dateTaken));
        Proposals->setItem(row, RegistrationColumn, new QTableWidgetItem(proposal.registration));
        Proposals->setItem(row, CountryColumn, new QTableWidgetItem(proposal.country));
        paths << proposal.path;
        thumbnailCells_.emplace_back(Proposals->model()->index(row, TickColumn));
    }
    Proposals->resizeColumnToContents(DateColumn);
    Summary->setText(
        QStringLiteral("%1 pictures in %2 are not linked by any entry yet. Untick those not to "
                       "add; the date, registration and country can be edited.")
            .arg(proposals_.size())
            .arg(QDir::toNativeSeparators(folder_)));
    thumbnails_->start(paths, ThumbnailSize * devicePixelRatioF());
}

void AddPicturesForm::showThumbnail(int index, const QImage &picture)
{
    const QPersistentModelIndex &cell = thumbnailCells_[size_t(index)];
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
    if (!country || country->text() != proposal.country)
        return;
    proposal.country = countryForRegistration(item->text().trimmed());
    country->setText(proposal.country);
}

std::vector<QVariantMap> AddPicturesForm::tickedEntries() const
{
    std::vector<QVariantMap> entries;
    for (int row = 0; row < Proposals->rowCount(); ++row) {
        if (Proposals->item(row, TickColumn)->checkState() != Qt::Checked)
            continue;
        entries.push_back({{column::PicLoc, proposals_[size_t(row)].path},
                           {column::DateM, stored(Proposals->item(row, DateColumn))},
                           {column::Registration, stored(Proposals->item(row, RegistrationColumn))},
                           {column::Country, stored(Proposals->item(row, CountryColumn))}});
    }
    return entries;
}

void AddPicturesForm::AddCMD_Click()
{
    std::vector<QVariantMap> entries = tickedEntries();
    if (entries.empty() || busy())
        return;
    Summary->setText(QStringLiteral("Adding %1 entries …").arg(entries.size()));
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
    cancel_ = true;
    write_->cancel();
}

// The rows just added are linked now: they are no longer proposed.
void AddPicturesForm::removeAddedRows()
{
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
        startListing(); // the pictures are proposed again
        Summary->setText(
            QStringLiteral("The %1 entries just added were removed.").arg(outcome.entries));
    } else {
        removeAddedRows();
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
    listing_.disconnect(this);
    listing_.waitForFinished();
}

void AddPicturesForm::closeEvent(QCloseEvent *event)
{
    stopWork();
    ui::ModelessDialog::closeEvent(event);
}

} // namespace catalogue
