#include "entryfields.h"

#include "catalogue/editing/copyselect.h"
#include "catalogue/editing/dateform.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/registrationcountry.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/globals.h"
#include "counters.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/readonlylook.h"
#include "platform/ui/scrollbarnames.h"
#include "seenbeforeline.h"
#include "shared/errorboundary.h"
#include "shared/msgboxr.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

using ui::button;
using ui::indexed;
using ui::label;
using ui::named;

EntryFields::EntryFields(CatalogueSession &session, db::DataControl &records, Counters &counters,
                         CatalogueView &view, QWidget *parent)
    : QWidget(parent), source_(records), counters_(counters)
{
    buildBoxes();
    seenBefore_ = new SeenBeforeLine(*txtFields[3], session, view);
    layOutBoxes();
    buildEditControls();
    bindBoxes();
    wire(session);
}

void EntryFields::buildBoxes()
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
    Datecmd = button(QStringLiteral("Datecmd"), QStringLiteral("Cal&endar"));
}

void EntryFields::layOutBoxes()
{
    // The caption stays level with its box when the line shows below it.
    lblLabels[3]->setMinimumHeight(txtFields[3]->sizeHint().height());
    auto *registration = new QVBoxLayout;
    registration->setSpacing(0);
    registration->addWidget(txtFields[3]);
    registration->addWidget(seenBefore_);

    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < 6; ++k) {
        grid_->addWidget(lblLabels[k], k, 0, k == 3 ? Qt::AlignTop : Qt::Alignment());
        if (k == 3)
            grid_->addLayout(registration, k, 1, 1, 3);
        else
            grid_->addWidget(txtFields[k], k, 1, 1, 3);
        lblLabels[k]->setBuddy(txtFields[k]);
    }
    grid_->addWidget(lblLabels[6], 6, 0, Qt::AlignTop);
    grid_->addWidget(txtInfo, 6, 1, 1, 3);
    lblLabels[6]->setBuddy(txtInfo);
    grid_->addWidget(lblLabels[7], 7, 0);
    grid_->addWidget(txtFields[7], 7, 1, 1, 2);
    grid_->addWidget(txtFields[8], 7, 3);
    lblLabels[7]->setBuddy(txtFields[7]);
    grid_->addWidget(lblLabels[8], 9, 0);
    grid_->addWidget(txtFields[9], 9, 1);
    grid_->addWidget(Datecmd, 9, 2);
    lblLabels[8]->setBuddy(txtFields[9]);
    grid_->setColumnStretch(1, 1);
    grid_->setRowStretch(6, 1);
    // The seen-before link is next after the box it speaks of.
    setTabOrder(txtFields[3], seenBefore_);
}

void EntryFields::buildEditControls()
{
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
}

void EntryFields::placeLinkButtons(QPushButton *browse, QPushButton *clear)
{
    auto *linkButtons = new QHBoxLayout;
    grid_->addLayout(linkButtons, 8, 1, 1, 3);
    linkButtons->addWidget(browse);
    linkButtons->addWidget(clear);
    linkButtons->addStretch();
    setTabOrder(txtFields[8], browse);
    setTabOrder(browse, clear);
}

void EntryFields::bindBoxes()
{
    static const char *const Columns[] = {"Airline",      "Country",  "Type", "Registration",
                                          "Construction", "Location", "Info", "PicLoc",
                                          "Pic",          "DateM"};
    for (int k : {0, 1, 2, 3, 4, 5, 8, 9})
        source_.bind(txtFields[k], QString::fromUtf8(Columns[k]));
    source_.bind(txtInfo, column::Info);
    source_.bind(txtFields[7], column::PicLoc);
}

void EntryFields::wire(const CatalogueSession &session)
{
    using shared::connectGuarded;
    connectGuarded(Command5, &QPushButton::clicked, this, &EntryFields::Command5_Click);
    connectGuarded(Command6, &QPushButton::clicked, this, &EntryFields::Command6_Click);
    connectGuarded(Command7, &QPushButton::clicked, this, &EntryFields::Command7_Click);
    connectGuarded(CMDCopyAll, &QPushButton::clicked, this, &EntryFields::CMDCopyAll_Click);
    connectGuarded(CMDCopySel, &QPushButton::clicked, this, &EntryFields::CMDCopySel_Click);
    connectGuarded(Datecmd, &QPushButton::clicked, this, &EntryFields::Datecmd_Click);
    for (int k = 0; k < 10; ++k) {
        if (k != 6)
            connect(txtFields[k], &QLineEdit::textChanged, this,
                    [this, k] { txtFields_Change(k); });
    }
    connect(txtInfo, &QPlainTextEdit::textChanged, this, [this] { txtFields_Change(6); });
    txtFields[3]->installEventFilter(this); // leaving the registration suggests the country
    // What was said of the last entry's registration is not said of this one.
    connect(&session, &CatalogueSession::currentEntryChanged, seenBefore_, &QWidget::hide);
}

QString EntryFields::fieldText(int k) const
{
    return k == 6 ? txtInfo->toPlainText() : txtFields[k]->text();
}

void EntryFields::setFieldText(int k, const QString &text)
{
    if (k == 6)
        txtInfo->setPlainText(text);
    else
        txtFields[k]->setText(text);
}

void EntryFields::setEditing(bool enabled)
{
    seenBefore_->setEditing(enabled);
    for (int k = 0; k < 10; ++k) {
        if (k != 6)
            source_.setEditable(txtFields[k], enabled);
    }
    source_.setEditable(txtInfo, enabled);
    // The picture path is set through Browse and Clear only.
    source_.setEditable(txtFields[7], false);
    Command6->setEnabled(enabled);
    Datecmd->setEnabled(enabled);
}

void EntryFields::setUpdateEnabled(bool enabled)
{
    Command6->setEnabled(enabled);
}

void EntryFields::disableCalendar()
{
    Datecmd->setEnabled(false);
}

void EntryFields::txtFields_Change(int k)
{
    // A row being shown is judged once, when all its boxes are filled.
    if (source_.isShowingRow())
        return;
    emit boxChanged(k == 7);
}

bool EntryFields::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFields[3] && event->type() == QEvent::FocusOut)
        suggestCountry();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- new, update, delete, copy

void EntryFields::enableNewEntryEditing(bool fromScratch)
{
    seenBefore_->setEditing(true);
    Command6->setEnabled(true);
    Datecmd->setEnabled(true);
    for (int k : {0, 1, 2, 3, 4, 5, 9})
        source_.setEditable(txtFields[k], true);
    source_.setEditable(txtInfo, true);
    emit newEntryStarted(fromScratch);
}

// A new entry's empty Country box takes the country of the registration's nationality mark;
// the user may still change it.
void EntryFields::suggestCountry()
{
    const db::Recordset *rs = source_.recordset();
    if (!rs || rs->editMode() != db::Recordset::EditMode::AddNew || !txtFields[1]->text().isEmpty())
        return;
    txtFields[1]->setText(countryForRegistration(txtFields[3]->text()));
}

void EntryFields::Command5_Click()
{
    source_.recordset()->addNew();
    counters_.refreshTotal();
    enableNewEntryEditing(true);
    txtFields[0]->setFocus(); // a new entry is typed from its airline on
}

void EntryFields::Command6_Click()
{
    db::Recordset *rs = source_.recordset();
    source_.updateRecord();
    rs->setBookmark(rs->lastModified());
}

// A deletion the store refuses is reported: the entry is still there, and the user must not
// believe otherwise.
bool EntryFields::deleteCurrentEntry()
{
    if (shared::MsgBoxR::ask(shared::DeleteEntryTexts, globals().Answer, this) !=
        shared::Answer::Yes)
        return false;
    if (counters_.recordCount() == 0)
        return false;
    if (!shared::guarded(this, [this] { source_.recordset()->remove(); }))
        return false;
    counters_.refreshTotal();
    return true;
}

// After the deletion a store error ends the handler quietly; the steps already done stay
// done (the final move fails, for one, when the last entry went).
void EntryFields::Command7_Click()
{
    if (!deleteCurrentEntry())
        return;
    try {
        source_.refresh();
        if (counters_.recordCount() == 0) {
            counters_.clearPosition();
            emit catalogueEmptied();
        }
        db::Recordset *rs = source_.recordset();
        rs->moveNext();
        if (rs->eof())
            rs->moveLast();
    } catch (const db::DbError &) {
    }
}

// copied: which of the eight copyable fields the new entry takes over.
void EntryFields::startNewEntry(const std::array<bool, 8> &copied)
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
    counters_.refreshTotal();
    enableNewEntryEditing(false);
}

void EntryFields::CMDCopyAll_Click()
{
    std::array<bool, 8> all;
    all.fill(true);
    startNewEntry(all);
}

void EntryFields::CMDCopySel_Click()
{
    CopySelect dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        startNewEntry(dialog.ticked());
}

void EntryFields::Datecmd_Click()
{
    Dateform calendar(txtFields[9], nullptr, this);
    calendar.exec();
}

} // namespace catalogue
