#include "detailpanel.h"

#include "catalogue/maintenance/adminpanel.h"
#include "catalogue/pictures/addpicturesform.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/windows/catalogueview.h"
#include "entryfields.h"
#include "orderpanel.h"
#include "picturepreview.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/scrollwhensmall.h"
#include "recordnavigation.h"
#include "shared/errorboundary.h"
#include "shared/programdirectory.h"
#include "slidepanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

using ui::button;
using ui::named;

DetailPanel::DetailPanel(CatalogueSession &session, db::DataControl &records, Counters &counters,
                         CatalogueView &view, std::function<bool()> saveSettings, QWidget *parent)
    : QWidget(parent), session_(session), view_(view),
      fields_(new EntryFields(session, records, counters, view)),
      navigation_(new RecordNavigation(records, counters)),
      slidePanel_(new SlidePanel(records, std::move(saveSettings))),
      preview_(new PicturePreview(session, records, *fields_->pathBox(), *fields_->markBox()))
{
    fields_->placeLinkButtons(preview_->browseButton(), preview_->clearButton());
    auto *fieldsColumn = new QVBoxLayout;
    fieldsColumn->setContentsMargins(0, 0, 0, 0);
    fieldsColumn->addWidget(fields_, 1);
    fieldsColumn->addWidget(navigation_);
    fieldsColumn->addWidget(fields_->editControls());
    fieldsColumn->addWidget(slidePanel_);

    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(8, 8, 8, 8);
    columns->addLayout(fieldsColumn, 3);
    columns->addWidget(buildSide(view, session), 2);
    ui::scrollWhenSmall(this, columns);
    ui::stackWhenNarrow(this, columns);
    slidePanel_->bind();
    wire();
}

QWidget *DetailPanel::buildSide(CatalogueView &view, CatalogueSession &session)
{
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
    column->addWidget(preview_, 1);
    column->addLayout(buttons);
    column->addWidget(orderPanel_);
    column->addWidget(adminPanel_);
    column->addWidget(Frame3);
    return side;
}

void DetailPanel::wire()
{
    shared::connectGuarded(fields_->addPicturesButton(), &QPushButton::clicked, this,
                           &DetailPanel::AddPicturesCMD_Click);
    connect(fields_, &EntryFields::boxChanged, preview_, &PicturePreview::applyPictureRule);
    connect(fields_, &EntryFields::newEntryStarted, this, &DetailPanel::enableNewEntryEditing);
    connect(fields_, &EntryFields::catalogueEmptied, this, [this] {
        SetDetailEditing(false);
        slidePanel_->setBoxesEditable(false);
    });
    connect(navigation_, &RecordNavigation::gotoRequested, this, &DetailPanel::gotoRequested);
    connect(SearchC, &QPushButton::clicked, this, &DetailPanel::searchRequested);
    connect(Command8, &QPushButton::clicked, this, &DetailPanel::thumbnailsRequested);
    connect(Infocommand, &QPushButton::clicked, this, &DetailPanel::infoRequested);
}

// ---------------------------------------------------------------- the parts' controls

QGroupBox *DetailPanel::editControls() const
{
    return fields_->editControls();
}

QPushButton *DetailPanel::gotoButton() const
{
    return navigation_->gotoButton();
}

QPushButton *DetailPanel::undoButton() const
{
    return fields_->undoButton();
}

QPushButton *DetailPanel::redoButton() const
{
    return fields_->redoButton();
}

QLabel *DetailPanel::picture() const
{
    return preview_->picture();
}

QPushButton *DetailPanel::thumbGridButton() const
{
    return adminPanel_->CMDTabel;
}

void DetailPanel::setFieldText(int k, const QString &text)
{
    fields_->setFieldText(k, text);
}

QString DetailPanel::picturePath() const
{
    return fields_->pathBox()->text();
}

bool DetailPanel::deleteCurrentEntry()
{
    return fields_->deleteCurrentEntry();
}

// ---------------------------------------------------------------- states of the views

void DetailPanel::showLoaded()
{
    fields_->disableCalendar();
    fields_->editControls()->hide();
    preview_->setLinkingEnabled(false);
    preview_->showLinkedPicture();
}

void DetailPanel::showForViewing(bool hasEntries)
{
    fields_->disableCalendar();
    SetDetailEditing(false);
    slidePanel_->setBoxesEditable(false);
    preview_->setLinkingEnabled(false);
    SetNavigationEnabled(hasEntries);
}

void DetailPanel::showForEditing(bool hasEntries)
{
    preview_->setLinkingEnabled(true);
    SetDetailEditing(hasEntries);
    slidePanel_->setBoxesEditable(hasEntries);
    Frame3->hide();
}

void DetailPanel::disableCalendar()
{
    fields_->disableCalendar();
}

void DetailPanel::hideSearchHint()
{
    Frame3->hide();
}

void DetailPanel::cancelPreview()
{
    preview_->cancel();
}

void DetailPanel::SetDetailEditing(bool enabled)
{
    fields_->setEditing(enabled);
    navigation_->setStepping(enabled);
    preview_->setBrowseEnabled(enabled);
}

void DetailPanel::SetNavigationEnabled(bool enabled)
{
    navigation_->setStepping(enabled);
    fields_->setUpdateEnabled(enabled);
}

void DetailPanel::enableNewEntryEditing(bool fromScratch)
{
    navigation_->setStepping(true);
    if (fromScratch)
        preview_->setBrowseEnabled(true);
    slidePanel_->setBoxesEditable(true);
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
    // The counters are refreshed only after a successful query; otherwise they go on showing the
    // earlier numbers.
    if (session_.run(CatalogueQuery::allRecords()))
        view_.refreshCounters();
}

} // namespace catalogue
