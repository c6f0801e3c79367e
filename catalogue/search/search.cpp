#include "search.h"

#include "catalogue/editing/dateform.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/globals.h"
#include "catalogue/windows/catalogueview.h"
#include "platform/ui/arrowchoice.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/tabstepkeys.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/quotekeyguard.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace catalogue {
namespace {

// These are positions in Fields and equally in Option1. Inserting or moving a row in Fields means
// changing them, FieldCount and the display order in the constructor together.
constexpr int LinkedPicturesIndex = 6;
constexpr int DateTakenIndex = 7;
constexpr int AnySpellingIndex = 10;

struct SearchField
{
    const char *caption;
    const char *column;
};

const SearchField Fields[] = {
    {"Search A&irline", "Airline"},
    {"Search C&ountry", "Country"},
    {"Search &Type", "Type"},
    {"Search &Registration", "Registration"},
    {"Search Co&ntruction Number", "Construction"},
    {"Search &Location Taken", "Location"},
    {"&Which pictures are linked ?", nullptr},
    {"Search &Date Taken", "DateM"},
    {"Search R&emarks", "Info"},
    {"Search Slide &Box Number", "SlideBox"},
    {"Re&gistration (any spelling)", "Registration"},
};

} // namespace

const QString Search::NotNeeded = QStringLiteral("Not needed for this search criteria");

Search::Search(CatalogueView &view, CatalogueSession &session, QWidget *owner)
    : ui::ModelessDialog(owner), Label1(new QLabel(QStringLiteral("Search &For:"))),
      Text1(new QLineEdit), Check1(new QCheckBox(QStringLiteral("Search wit&h wildcards"))),
      Frame1(new QGroupBox(QStringLiteral("Search Fields"))),
      Command1(new QPushButton(QStringLiteral("&Search"))),
      Command2(new QPushButton(QStringLiteral("&Cancel"))),
      Command3(new QPushButton(QStringLiteral("&Advanced Search >>>>>"))),
      within(new QCheckBox(QStringLiteral("Search within search res&ults"))), view_(view),
      session_(session), keyGuard_(new shared::QuoteKeyGuard(this))
{
    setObjectName(QStringLiteral("Search"));
    setWindowTitle(QStringLiteral("Skyfolio-Search Screen"));
    setAttribute(Qt::WA_DeleteOnClose);
    for (auto [widget, name] : {std::pair<QWidget *, const char *>{Label1, "Label1"},
                                {Text1, "Text1"},
                                {Check1, "Check1"},
                                {Frame1, "Frame1"},
                                {Command1, "Command1"},
                                {Command2, "Command2"},
                                {Command3, "Command3"},
                                {within, "within"}})
        widget->setObjectName(QString::fromLatin1(name));
    Label1->setBuddy(Text1);
    Check1->setChecked(true);
    within->hide();
    within->setEnabled(false);
    Command1->setDefault(true);
    keyGuard_->watch(Text1);
    // The main window's view keys go on from here, so stepping through the views does not
    // stop at this window.
    ui::addTabStepKeys(
        this, [this](int direction) { shared::guarded(this, [&] { view_.stepView(direction); }); });

    // Two columns, read downwards, so that the window fits a short screen.
    auto *options = new QGridLayout(Frame1);
    for (int index = 0; index < FieldCount; ++index) {
        Option1[index] = new QRadioButton(QString::fromLatin1(Fields[index].caption));
        Option1[index]->setObjectName(QStringLiteral("Option1(%1)").arg(index));
        connect(Option1[index], &QRadioButton::clicked, this,
                [this, index] { Option1_Click(index); });
    }
    QList<QAbstractButton *> shownOrder;
    for (int index : {0, 1, 2, 3, AnySpellingIndex, 4, 5, 7, 8, 9, 6}) {
        const int place = int(shownOrder.size());
        options->addWidget(Option1[index], place % 6, place / 6);
        shownOrder.append(Option1[index]);
    }
    new ui::ArrowChoice(shownOrder);

    auto *searchFor = new QHBoxLayout;
    searchFor->addWidget(Label1);
    searchFor->addWidget(Text1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(Command3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchFor);
    layout->addWidget(Check1);
    layout->addWidget(Frame1);
    layout->addWidget(within);
    layout->addLayout(buttons);
    setTabOrder(Text1, Check1);
    Text1->setFocus(); // the window opens ready for the search string

    shared::connectGuarded(Command1, &QPushButton::clicked, this, &Search::Command1_Click);
    shared::connectGuarded(Command2, &QPushButton::clicked, this, &Search::Command2_Click);
    shared::connectGuarded(Command3, &QPushButton::clicked, this, &Search::Command3_Click);
}

// No button is checked at construction, so -1 is the normal answer until the user picks a field.
// The buttons share Frame1 as parent, which makes them exclusive, so the first checked one is the
// only one.
int Search::selectedField() const
{
    for (int index = 0; index < FieldCount; ++index) {
        if (Option1[index]->isChecked())
            return index;
    }
    return -1;
}

// Choosing linked pictures replaces typed text with the notice, and that text is not brought back
// later. Moving between two other fields, say Airline to Country, keeps what was typed.
void Search::Option1_Click(int index)
{
    if (index == LinkedPicturesIndex) {
        Text1->setEnabled(false);
        Text1->setText(NotNeeded);
        notNeededShown_ = true;
        return;
    }
    Text1->setEnabled(true);
    // Reads and resets the flag in one step, so the box is emptied just once after the notice and
    // never when it holds the user's own text.
    if (std::exchange(notNeededShown_, false))
        Text1->clear();
    if (index == DateTakenIndex) {
        // The calendar receives Text1 itself, so the box has to be enabled and rid of the notice
        // before it opens.
        Dateform calendar(nullptr, Text1, this);
        calendar.exec();
    }
}

void Search::Command1_Click()
{
    view_.allowPopupDelete();
    // A linked-pictures search passes this test because the box then holds the NotNeeded notice,
    // not because of a special case.
    if (Text1->text().isEmpty()) {
        shared::showMessage(
            this, QStringLiteral("Search box cannot be empty, please fill in a search string"),
            QStringLiteral("Search"), ui::MessageIcon::Information);
        Text1->setFocus();
        return;
    }
    const int index = selectedField();
    if (index < 0) {
        shared::showMessage(this, QStringLiteral("No search field selected"),
                            QStringLiteral("Search"), ui::MessageIcon::Information);
        return;
    }
    // Any spelling is a comparison of its own; wildcards would make it another.
    if (Check1->isChecked() && index != AnySpellingIndex)
        Text1->setText(QLatin1Char('*') + Text1->text() + QLatin1Char('*'));

    // Linked pictures is the starting value and stands unless another field was chosen. The other
    // searches replace it and also show the hourglass; the optional lets it begin conditionally
    // yet last until after the counters are refreshed.
    CatalogueQuery query = CatalogueQuery::linkedPictures();
    std::optional<ui::Hourglass> hourglass;
    if (index != LinkedPicturesIndex) {
        hourglass.emplace();
        query =
            index == AnySpellingIndex
                ? CatalogueQuery::registrationAnySpelling(Text1->text())
                : CatalogueQuery::search(QString::fromLatin1(Fields[index].column), Text1->text());
    }
    // On failure the window stays open with its field and text, and leaving the function destroys
    // the hourglass if there is one.
    if (!session_.run(query))
        return;
    view_.refreshCounters();
    // The hourglass ends before the window goes. Closing merely schedules the deletion, so this
    // object is still valid until control returns to the event loop.
    hourglass.reset();
    close();
}

void Search::Command2_Click()
{
    // The flag is cleared once acted on, so a later cancel does not select the Refresh view again
    // unless something sets it anew.
    if (globals().SearchFromMainWindow) {
        view_.selectView(View::Refresh);
        globals().SearchFromMainWindow = false;
    }
    close();
}

void Search::Command3_Click()
{
    // Hiding instead of closing keeps the object alive, so its text and chosen field are still
    // there when it is shown again.
    hide();
    view_.showQueryBuilder();
}

bool Search::searchesWithinResults() const
{
    return within->isChecked();
}

void Search::disableWithinResults()
{
    within->setEnabled(false);
}

} // namespace catalogue
