#include "detailpanel.h"

#include "catalogue/editing/copyselect.h"
#include "catalogue/editing/dateform.h"
#include "catalogue/maintenance/adminpanel.h"
#include "catalogue/pictures/addpicturesform.h"
#include "catalogue/pictures/entrypicture.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/registrationcountry.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/globals.h"
#include "catalogue/windows/catalogueview.h"
#include "counters.h"
#include "orderpanel.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/readonlylook.h"
#include "platform/ui/scrollbarnames.h"
#include "platform/ui/scrollwhensmall.h"
#include "seenbeforeline.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/msgboxr.h"
#include "shared/programdirectory.h"
#include "slidepanel.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {
namespace {

const QString LargerPictureCaption = QStringLiteral("Double Click for Larger IMAGE");
const QString PictureOfflineCaption = QStringLiteral("picture offline");

} // namespace

using ui::button;
using ui::indexed;
using ui::label;
using ui::named;

DetailPanel::DetailPanel(CatalogueSession &session, db::DataControl &records, Counters &counters,
                         CatalogueView &view, std::function<bool()> saveSettings, QWidget *parent)
    : QWidget(parent), session_(session), view_(view), source_(records), counters_(counters),
      slidePanel_(new SlidePanel(source_, std::move(saveSettings))),
      previewPicture_(new ui::LatestPicture(this))
{
    previewPicture_->setObjectName(QStringLiteral("previewPicture"));
    auto *fieldsColumn = new QVBoxLayout;
    fieldsColumn->setContentsMargins(0, 0, 0, 0);
    fieldsColumn->addLayout(buildFields(), 1);
    fieldsColumn->addLayout(buildNavigation());
    fieldsColumn->addWidget(Frame2);
    fieldsColumn->addWidget(slidePanel_);

    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(8, 8, 8, 8);
    columns->addLayout(fieldsColumn, 3);
    columns->addWidget(buildSide(view, session), 2);
    ui::scrollWhenSmall(this, columns);
    ui::stackWhenNarrow(this, columns);
    bindBoxes();
    wire(session);
    // The seen-before link is next after the box it speaks of.
    setTabOrder(txtFields[3], seenBefore_);
}

QLayout *DetailPanel::buildFields()
{
    static const char *const Captions[] = {"Airline:",
                                           "Country:",
                                           "Type:",
                                           "Registration:",
                                           "Construction Number:",
                                           "Location Taken:",
                                           "Info:",
                                           "Picture Location:",
                                           "Date Taken:"};
    for (int i = 0; i < 9; ++i)
        lblLabels[i] = label(indexed("lblLabels", i), QString::fromUtf8(Captions[i]));
    for (int k = 0; k < 10; ++k) {
        if (k != 6)
            txtFields[k] = named(new QLineEdit, indexed("txtFields", k));
    }
    txtInfo = named(new QPlainTextEdit, indexed("txtFields", 6));
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setTabChangesFocus(true);
    for (int k : {0, 1, 2, 3})
        txtFields[k]->setMaxLength(255);
    for (int k : {4, 5})
        txtFields[k]->setMaxLength(50);
    txtFields[8]->setMaximumWidth(
        txtFields[8]->fontMetrics().horizontalAdvance(QStringLiteral("xxxx")) + 12);
    txtFields[8]->setToolTip(QStringLiteral("x when the linked picture exists"));
    txtFields[8]->setAccessibleName(QStringLiteral("Pic mark"));
    txtInfo->setAccessibleName(QStringLiteral("Info"));
    ui::nameScrollBars(txtInfo, QStringLiteral("Info"));
    for (int k = 0; k < 10; ++k)
        ui::showReadOnlyDistinctly(k == 6 ? static_cast<QWidget *>(txtInfo) : txtFields[k]);

    Browse = button(QStringLiteral("Browse"), QStringLiteral("&Browse......"));
    ClearL = button(QStringLiteral("ClearL"), QStringLiteral("Clear Location..."));
    Datecmd = button(QStringLiteral("Datecmd"), QStringLiteral("Cal&endar"));

    seenBefore_ = new SeenBeforeLine(*txtFields[3], session_, view_);
    // The caption stays level with its box when the line shows below it.
    lblLabels[3]->setMinimumHeight(txtFields[3]->sizeHint().height());
    auto *registration = new QVBoxLayout;
    registration->setSpacing(0);
    registration->addWidget(txtFields[3]);
    registration->addWidget(seenBefore_);

    auto *fields = new QGridLayout;
    for (int k = 0; k < 6; ++k) {
        fields->addWidget(lblLabels[k], k, 0, k == 3 ? Qt::AlignTop : Qt::Alignment());
        if (k == 3)
            fields->addLayout(registration, k, 1, 1, 3);
        else
            fields->addWidget(txtFields[k], k, 1, 1, 3);
        lblLabels[k]->setBuddy(txtFields[k]);
    }
    fields->addWidget(lblLabels[6], 6, 0, Qt::AlignTop);
    fields->addWidget(txtInfo, 6, 1, 1, 3);
    lblLabels[6]->setBuddy(txtInfo);
    fields->addWidget(lblLabels[7], 7, 0);
    fields->addWidget(txtFields[7], 7, 1, 1, 2);
    fields->addWidget(txtFields[8], 7, 3);
    lblLabels[7]->setBuddy(txtFields[7]);
    auto *linkButtons = new QHBoxLayout;
    linkButtons->addWidget(Browse);
    linkButtons->addWidget(ClearL);
    linkButtons->addStretch();
    fields->addLayout(linkButtons, 8, 1, 1, 3);
    fields->addWidget(lblLabels[8], 9, 0);
    fields->addWidget(txtFields[9], 9, 1);
    fields->addWidget(Datecmd, 9, 2);
    lblLabels[8]->setBuddy(txtFields[9]);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(6, 1);
    return fields;
}

QLayout *DetailPanel::buildNavigation()
{
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("&Next"));
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Previous"));
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("&Last Record"));
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("&First Record"));
    GotoCMD = button(QStringLiteral("GotoCMD"), QStringLiteral("&Goto Record"));
    auto *navigation = new QHBoxLayout;
    for (QWidget *w : {Command4, Command2, Command1, Command3})
        navigation->addWidget(w);
    navigation->addSpacing(12);
    navigation->addWidget(counters_.position(), 1);
    navigation->addWidget(counters_.positionTotal());
    navigation->addWidget(GotoCMD);

    Frame2 = named(new QGroupBox(QStringLiteral("Edit Controls")), QStringLiteral("Frame2"));
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("Ne&w"));
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("Upd&ate"));
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("&Delete"));
    CMDCopyAll = button(QStringLiteral("CMDCopyAll"), QStringLiteral("&Copy All"));
    CMDCopySel = button(QStringLiteral("CMDCopySel"), QStringLiteral("Cop&y Select"));
    AddPicturesCMD = button(QStringLiteral("AddPicturesCMD"), QStringLiteral("Add picture&s…"));
    // The letters of Undo and Redo are all taken here; Ctrl+Z and Ctrl+Shift+Z press them.
    CMDUndo = button(QStringLiteral("CMDUndo"), QStringLiteral("Undo"));
    CMDRedo = button(QStringLiteral("CMDRedo"), QStringLiteral("&Redo"));
    auto *edit = new QHBoxLayout(Frame2);
    for (QPushButton *b :
         {Command5, Command6, Command7, CMDCopyAll, CMDCopySel, AddPicturesCMD, CMDUndo, CMDRedo})
        edit->addWidget(b);
    return navigation;
}

QWidget *DetailPanel::buildSide(CatalogueView &view, CatalogueSession &session)
{
    imgPicture = label(QStringLiteral("imgPicture"), QString());
    imgPicture->setMinimumSize(160, 120); // grows with the panel, shrinks on small screens
    imgPicture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setFrameShape(QFrame::StyledPanel);
    imgPicture->setAccessibleName(QStringLiteral("Picture of the entry"));
    imgPicture->installEventFilter(this);
    Label3 = label(QStringLiteral("Label3"), LargerPictureCaption);
    Label3->setAlignment(Qt::AlignCenter);

    SearchC = button(QStringLiteral("SearchC"), QStringLiteral("Search...."));
    Command8 = button(QStringLiteral("Command8"), QStringLiteral("Thu&mbnails"));
    Infocommand = button(QStringLiteral("Infocommand"), QStringLiteral("&Info"));
    orderPanel_ = new OrderPanel(view);

    adminPanel_ = new AdminPanel(view, session, this);

    Frame3 = named(new QGroupBox, QStringLiteral("Frame3"));
    auto *hint = new QLabel(QStringLiteral("After you have performed a search on the database you "
                                           "can click on the \"Refresh Database\" Tabstrip "
                                           "to reload the database with al excisting records."));
    hint->setWordWrap(true);
    (new QVBoxLayout(Frame3))->addWidget(hint);
    Frame3->hide();

    auto *buttons = new QGridLayout;
    buttons->addWidget(SearchC, 0, 0);
    buttons->addWidget(Command8, 0, 1);
    buttons->addWidget(Infocommand, 0, 2);
    buttons->addWidget(slidePanel_->toggleButton(), 1, 0);
    buttons->addWidget(orderPanel_->toggleButton(), 1, 1);
    buttons->addWidget(adminPanel_->toggleButton(), 1, 2);

    auto *side = new QWidget;
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(imgPicture, 1);
    column->addWidget(Label3);
    column->addLayout(buttons);
    column->addWidget(orderPanel_);
    column->addWidget(adminPanel_);
    column->addWidget(Frame3);
    return side;
}

void DetailPanel::bindBoxes()
{
    static const char *const Columns[] = {"Airline",      "Country",  "Type", "Registration",
                                          "Construction", "Location", "Info", "PicLoc",
                                          "Pic",          "DateM"};
    for (int k : {0, 1, 2, 3, 4, 5, 8, 9})
        source_.bind(txtFields[k], QString::fromUtf8(Columns[k]));
    source_.bind(txtInfo, column::Info);
    source_.bind(txtFields[7], column::PicLoc);
    slidePanel_->bind();
}

void DetailPanel::wire(const CatalogueSession &session)
{
    using shared::connectGuarded;
    connectGuarded(Command1, &QPushButton::clicked, this, &DetailPanel::Command1_Click);
    connectGuarded(Command2, &QPushButton::clicked, this, &DetailPanel::Command2_Click);
    connectGuarded(Command3, &QPushButton::clicked, this, &DetailPanel::Command3_Click);
    connectGuarded(Command4, &QPushButton::clicked, this, &DetailPanel::Command4_Click);
    connectGuarded(Command5, &QPushButton::clicked, this, &DetailPanel::Command5_Click);
    connectGuarded(Command6, &QPushButton::clicked, this, &DetailPanel::Command6_Click);
    connectGuarded(Command7, &QPushButton::clicked, this, &DetailPanel::Command7_Click);
    connectGuarded(CMDCopyAll, &QPushButton::clicked, this, &DetailPanel::CMDCopyAll_Click);
    connectGuarded(CMDCopySel, &QPushButton::clicked, this, &DetailPanel::CMDCopySel_Click);
    connectGuarded(Browse, &QPushButton::clicked, this, &DetailPanel::Browse_Click);
    connectGuarded(ClearL, &QPushButton::clicked, this, &DetailPanel::ClearL_Click);
    connectGuarded(Datecmd, &QPushButton::clicked, this, &DetailPanel::Datecmd_Click);
    connectGuarded(AddPicturesCMD, &QPushButton::clicked, this, &DetailPanel::AddPicturesCMD_Click);
    connect(GotoCMD, &QPushButton::clicked, this, &DetailPanel::gotoRequested);
    connect(SearchC, &QPushButton::clicked, this, &DetailPanel::searchRequested);
    connect(Command8, &QPushButton::clicked, this, &DetailPanel::thumbnailsRequested);
    connect(Infocommand, &QPushButton::clicked, this, &DetailPanel::infoRequested);
    for (int k = 0; k < 10; ++k) {
        if (k != 6)
            connect(txtFields[k], &QLineEdit::textChanged, this,
                    [this, k] { txtFields_Change(k); });
    }
    connect(txtInfo, &QPlainTextEdit::textChanged, this, [this] { txtFields_Change(6); });
    txtFields[3]->installEventFilter(this); // leaving the registration suggests the country
    connectGuarded(&session, &CatalogueSession::currentEntryChanged, this,
                   [this] { applyPictureRule(true); });
    // What was said of the last entry's registration is not said of this one.
    connect(&session, &CatalogueSession::currentEntryChanged, seenBefore_, &QWidget::hide);
    connect(previewPicture_, &ui::LatestPicture::ready, this, [this](const QImage &picture) {
        QPixmap pixmap = QPixmap::fromImage(picture);
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        imgPicture->setPixmap(pixmap);
    });
}

// ---------------------------------------------------------------- states of the views

QPushButton *DetailPanel::thumbGridButton() const
{
    return adminPanel_->CMDTabel;
}

void DetailPanel::showLoaded()
{
    Datecmd->setEnabled(false);
    Frame2->hide();
    Browse->setEnabled(false);
    ClearL->setEnabled(false);
    showPreview(txtFields[7]->text());
}

void DetailPanel::showForViewing(bool hasEntries)
{
    Datecmd->setEnabled(false);
    SetDetailEditing(false);
    slidePanel_->setBoxesEditable(false);
    Browse->setEnabled(false);
    ClearL->setEnabled(false);
    SetNavigationEnabled(hasEntries);
}

void DetailPanel::showForEditing(bool hasEntries)
{
    Browse->setEnabled(true);
    ClearL->setEnabled(true);
    SetDetailEditing(hasEntries);
    slidePanel_->setBoxesEditable(hasEntries);
    Frame3->hide();
}

void DetailPanel::disableCalendar()
{
    Datecmd->setEnabled(false);
}

void DetailPanel::hideSearchHint()
{
    Frame3->hide();
}

void DetailPanel::cancelPreview()
{
    previewPicture_->cancel();
}

void DetailPanel::SetDetailEditing(bool enabled)
{
    seenBefore_->setEditing(enabled);
    for (int k = 0; k < 10; ++k) {
        if (k != 6)
            source_.setEditable(txtFields[k], enabled);
    }
    source_.setEditable(txtInfo, enabled);
    // The picture path is set through Browse and Clear only.
    source_.setEditable(txtFields[7], false);
    for (QWidget *w : {Command1, Command2, Command3, Command4, Command6, Datecmd, Browse})
        w->setEnabled(enabled);
}

void DetailPanel::SetNavigationEnabled(bool enabled)
{
    for (QWidget *w : {Command1, Command2, Command3, Command4, Command6})
        w->setEnabled(enabled);
}

// ---------------------------------------------------------------- navigation

// Next and Previous stay within the first and the last entry; the position text follows.
void DetailPanel::stepRecord(bool forward)
{
    const qint64 count = counters_.recordCount();
    if (count == 0)
        return;
    db::Recordset *rs = source_.recordset();
    // Already past an end (the thumbnail grid reads on beyond the last entry): the step
    // lands on that end instead of failing.
    if (forward && rs->eof())
        rs->moveLast();
    else if (!forward && rs->bof())
        rs->moveFirst();
    else
        forward ? rs->moveNext() : rs->movePrevious();
    if (forward && rs->eof())
        rs->moveLast();
    else if (!forward && rs->bof())
        rs->moveFirst();
}

void DetailPanel::Command1_Click()
{
    stepRecord(true);
}

void DetailPanel::Command2_Click()
{
    stepRecord(false);
}

void DetailPanel::Command3_Click()
{
    if (counters_.recordCount() == 0)
        return;
    source_.recordset()->moveLast();
}

void DetailPanel::Command4_Click()
{
    if (counters_.recordCount() == 0)
        return;
    source_.recordset()->moveFirst();
}

// ---------------------------------------------------------------- picture and Pic mark

QString DetailPanel::fieldText(int k) const
{
    return k == 6 ? txtInfo->toPlainText() : txtFields[k]->text();
}

void DetailPanel::setFieldText(int k, const QString &text)
{
    if (k == 6)
        txtInfo->setPlainText(text);
    else
        txtFields[k]->setText(text);
}

QString DetailPanel::picturePath() const
{
    return txtFields[7]->text();
}

void DetailPanel::txtFields_Change(int k)
{
    // A row being shown is judged once, when all its boxes are filled.
    if (source_.isShowingRow())
        return;
    applyPictureRule(k == 7);
}

void DetailPanel::applyPictureRule(bool pathChanged)
{
    const QString path = txtFields[7]->text();
    if (!source_.isUpdatable()) {
        // A file that cannot be written is shown as it is: no mark is corrected behind the
        // user's back, since no correction could ever be stored.
        if (pathChanged)
            showPreview(isPictureLink(path) ? path : QString());
        return;
    }
    const PictureState state = pictureState(path);
    if (!pathChanged) {
        if (state == PictureState::Missing || state == PictureState::NoLink)
            txtFields[8]->clear();
        return;
    }
    showPreview(state == PictureState::NoLink ? QString() : path);
    if (state == PictureState::NoLink)
        txtFields[7]->clear();
    txtFields[8]->setText(pictureMark(state, storedPicMark()));
}

// The mark as the table holds it; the box may have been cleared while the entry's boxes
// were filled, before its picture path was.
QString DetailPanel::storedPicMark() const
{
    const db::Recordset *entries = source_.recordset();
    return entries && entries->hasCurrentRow() ? entries->value(column::Pic).toString() : QString();
}

// Decoding runs on the thread pool and only the latest request is shown, so stepping
// through many entries, or an enormous picture, never holds up the window.
void DetailPanel::showPreview(const QString &path)
{
    currentPreviewPath_ = path;
    previewShown_ = true;
    Label3->setText(entryPictureOffline(path) ? PictureOfflineCaption : LargerPictureCaption);
    const QSize size =
        imgPicture->contentsRect().size() * devicePixelRatioF(); // sharp on dense screens
    previewPicture_->request([path, size] { return entryPicture(path, size); });
}

// The picture box changes size with the panel and with the frames shown beside it; the
// preview is decoded again to fit it.
bool DetailPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgPicture && event->type() == QEvent::Resize && previewShown_)
        showPreview(currentPreviewPath_);
    if (watched == txtFields[3] && event->type() == QEvent::FocusOut)
        suggestCountry();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- new, update, delete, copy

void DetailPanel::enableNewEntryEditing(bool withBrowse)
{
    seenBefore_->setEditing(true);
    for (QWidget *w : {Command6, Command1, Command2, Command3, Command4, Datecmd})
        w->setEnabled(true);
    Browse->setEnabled(withBrowse || Browse->isEnabledTo(this));
    for (int k : {0, 1, 2, 3, 4, 5, 9})
        source_.setEditable(txtFields[k], true);
    source_.setEditable(txtInfo, true);
    slidePanel_->setBoxesEditable(true);
}

// A new entry's empty Country box takes the country of the registration's nationality mark;
// the user may still change it.
void DetailPanel::suggestCountry()
{
    const db::Recordset *rs = source_.recordset();
    if (!rs || rs->editMode() != db::Recordset::EditMode::AddNew || !txtFields[1]->text().isEmpty())
        return;
    txtFields[1]->setText(countryForRegistration(txtFields[3]->text()));
}

void DetailPanel::Command5_Click()
{
    source_.recordset()->addNew();
    counters_.changeTotal(+1);
    enableNewEntryEditing(true);
    txtFields[0]->setFocus(); // a new entry is typed from its airline on
}

void DetailPanel::Command6_Click()
{
    db::Recordset *rs = source_.recordset();
    source_.updateRecord();
    rs->setBookmark(rs->lastModified());
}

// A deletion the store refuses is reported: the entry is still there, and the user must not
// believe otherwise.
bool DetailPanel::deleteCurrentEntry()
{
    if (shared::MsgBoxR::ask(shared::DeleteEntryTexts, globals().Answer, this) !=
        shared::Answer::Yes)
        return false;
    if (counters_.recordCount() == 0)
        return false;
    if (!shared::guarded(this, [this] { source_.recordset()->remove(); }))
        return false;
    counters_.changeTotal(-1);
    return true;
}

// After the deletion a store error ends the handler quietly; the steps already done stay
// done (the final move fails, for one, when the last entry went).
void DetailPanel::Command7_Click()
{
    if (!deleteCurrentEntry())
        return;
    try {
        source_.refresh();
        if (counters_.recordCount() == 0) {
            counters_.clearPosition();
            SetDetailEditing(false);
            slidePanel_->setBoxesEditable(false);
        }
        db::Recordset *rs = source_.recordset();
        rs->moveNext();
        if (rs->eof())
            rs->moveLast();
    } catch (const db::DbError &) {
    }
}

// copied: which of the eight copyable fields the new entry takes over.
void DetailPanel::startNewEntry(const std::array<bool, 8> &copied)
{
    static constexpr int Fields[] = {0, 1, 2, 3, 4, 5, 9, 6};
    auto &buffer = globals().CopyBuffer;
    for (int i = 0; i < 8; ++i)
        buffer[i] = fieldText(Fields[i]);
    source_.recordset()->addNew();
    for (int i = 0; i < 8; ++i) {
        if (copied[i])
            setFieldText(Fields[i], buffer[i]);
    }
    counters_.changeTotal(+1);
    enableNewEntryEditing(false);
}

void DetailPanel::CMDCopyAll_Click()
{
    std::array<bool, 8> all;
    all.fill(true);
    startNewEntry(all);
}

void DetailPanel::CMDCopySel_Click()
{
    CopySelect dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        startNewEntry(dialog.ticked());
}

// ---------------------------------------------------------------- picture link and date

void DetailPanel::Browse_Click()
{
    static const QString Filter = QStringLiteral(
        "Jpeg files (*.jpg;*.jpeg)|*.jpg;*.jpeg|Gif files (*.gif)|*.gif|Bitmap files (*.bmp)|*.bmp|"
        "All picture files (*.jpg;*.jpeg;*.gif;*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|");
    db::Recordset *rs = source_.recordset();
    const bool adding = rs && rs->editMode() == db::Recordset::EditMode::AddNew;
    if (!rs || (!adding && !rs->hasCurrentRow())) {
        shared::showMessage(this, QStringLiteral("There is no entry to link a picture to."),
                            shared::ProgramTitle, ui::MessageIcon::Information);
        return;
    }
    const QString chosen = ui::FileDialogs::openFile(this, Filter);
    if (chosen.isEmpty())
        return; // cancelled: the link stays as it was
    const QString before = txtFields[7]->text();
    txtFields[7]->setText(QDir::toNativeSeparators(chosen));
    try {
        source_.updateRecord();
        rs->setBookmark(rs->lastModified());
    } catch (const db::DbError &) {
        txtFields[7]->setText(before); // the box must not claim a link that was not stored
        throw;
    }
}

void DetailPanel::ClearL_Click()
{
    if (!txtFields[7]->text().isEmpty())
        txtFields[7]->clear();
}

void DetailPanel::Datecmd_Click()
{
    Dateform calendar(txtFields[9], nullptr, this);
    calendar.exec();
}

// ---------------------------------------------------------------- a folder of pictures in

void DetailPanel::AddPicturesCMD_Click()
{
    if (addPictures_) {
        addPictures_->raise();
        addPictures_->activateWindow();
        return;
    }
    addPictures_ = new AddPicturesForm(
        shared::ProgramDirectory::dataFilePath(CatalogueFileName), session_.history(),
        [this] { showWholeCatalogue(); }, this);
    addPictures_->show();
    addPictures_->ChooseCMD_Click();
}

void DetailPanel::showWholeCatalogue()
{
    ui::Hourglass hourglass;
    if (session_.run(CatalogueQuery::allRecords()))
        view_.refreshCounters();
}

} // namespace catalogue
