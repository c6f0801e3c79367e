#include "printpanel.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/store/globals.h"
#include "platform/db/sqlquote.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/comboboxes.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/scrollwhensmall.h"
#include "platform/ui/wrappingbutton.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"
#include "shared/quotekeyguard.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace catalogue {

namespace {
// The templates of the eight options, in the order the options are checked.
const std::array<QString, 8> TemplateFiles = {
    QStringLiteral("actr.rpt"),   QStringLiteral("actri.rpt"),  QStringLiteral("actrl.rpt"),
    QStringLiteral("actrli.rpt"), QStringLiteral("actrcl.rpt"), QStringLiteral("actrcli.rpt"),
    QStringLiteral("detail.rpt"), QStringLiteral("summary.rpt")};
const QString PreviewTitle = QStringLiteral("Preview Print");
// Both the prompt in the field box and the mark that no field is chosen: Setfilter_Click refuses
// while the box still shows it.
const QString SelectField = QStringLiteral("Select Field");
// Must match the last item fillFieldList adds. With a different spelling the choice would be taken
// for an ordinary column of the table.
const QString LinkedPictures = QStringLiteral("Linked Pictures");
const QString LinkedPicturesFormula = QStringLiteral("{SPOTLOG. Pic} like  '*x*'");
// Matches any airline text, and so takes the place of an earlier filter's formula.
const QString ResetFormula = QStringLiteral("{SPOTLOG.Airline} LIKE '*'");
} // namespace

using ui::button;
using ui::label;
using ui::named;

PrintPanel::PrintPanel(QWidget *parent)
    : QWidget(parent), keyGuard_(new shared::QuoteKeyGuard(this))
{
    setObjectName(QStringLiteral("Frame6"));
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(16, 16, 16, 16);
    // The two build methods create the widgets that the key guard and the connections below use,
    // so they have to run first.
    layout->addWidget(buildOptions());
    layout->addWidget(buildFilterFrame());
    layout->addStretch();
    ui::scrollWhenSmall(this, layout);
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    keyGuard_->watch(FilterText);
    // Errors that reach this callback do not pass through the catch in Command9_Click, so they are
    // sent to the same messages from here.
    engine_.onPreviewError = [this](const report::ReportError &error) { reportFailure(error); };
    using shared::connectGuarded;
    connectGuarded(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    // Index 6 is Option4, the detail layout; it has to follow if the rows of the option table are
    // reordered. The clicked signal comes from the user's clicks, not from setChecked, and comes
    // again when the option is already chosen.
    connectGuarded(printOptions[6], &QRadioButton::clicked, this, [this] { Option4_Click(); });
    // The activated signal follows a choice by the user, even of the item already shown, but not
    // setEditText. Putting the prompt back into the box therefore does not run the handler.
    connectGuarded(Combofields, &QComboBox::activated, this, [this] { Combofields_Click(); });
    connectGuarded(Setfilter, &QPushButton::clicked, this, [this] { Setfilter_Click(); });
    connectGuarded(ResetFilter, &QPushButton::clicked, this, [this] { ResetFilter_Click(); });
    connect(Timer1, &QTimer::timeout, this, &PrintPanel::Timer1_Timer);
}

QWidget *PrintPanel::buildOptions()
{
    static const char *const Options[][2] = {
        {"Option1(0)", "Airline, Country, Type, Registration (Portrait Format,  Font size 10)"},
        {"Option1(1)",
         "Airline, Country, Type, Registration, Further Info (Landscape Format, Font size 10)"},
        {"Option2(0)",
         "Airline, Country, Type, Registration, Location Taken (Landscape Format, Font size 10)"},
        {"Option2(1)", "Airline, Country, Type, Registration, Location Taken, Further Info "
                       "(Landscape Format, Font size 8)"},
        {"Option3(0)", "Airline, Country, Type, Registration, Construction Number, Location Taken "
                       "(Landscape Format, Font size 10)"},
        {"Option3(1)", "Airline, Country, Type, Registration, Construction Number, Location Taken, "
                       "Remarks (Landscape Format, Font size 8)"},
        {"Option4", "Detail Print (All fields, Portrait Format)"},
        {"Option5", "Airline, Country, Type, Registration, Location Taken, Remarks (Portrait "
                    "Format, Font size 6)"},
    };
    auto *frame = named(new QGroupBox(QStringLiteral("Print Options")), QStringLiteral("Frame7"));
    auto *options = new QVBoxLayout(frame);
    options->addWidget(
        new QLabel(QStringLiteral("Please select the print outlay by clicking an option below.")));
    for (std::size_t i = 0; i < printOptions.size(); ++i) {
        printOptions[i] = named(new ui::WrappingRadioButton(QString::fromUtf8(Options[i][1])),
                                QString::fromUtf8(Options[i][0]));
        options->addWidget(printOptions[i]);
    }
    Command9 = button(QStringLiteral("Command9"), QStringLiteral("Print / Previe&w"));
    options->addWidget(Command9, 0, Qt::AlignLeft);
    return frame;
}

QWidget *PrintPanel::buildFilterFrame()
{
    auto *frame =
        named(new QGroupBox(QStringLiteral("Filter Definitions")), QStringLiteral("FilterFrame"));
    Combofields = named(new QComboBox, QStringLiteral("Combofields"));
    ui::makeEditableVerbatim(Combofields, QStringLiteral("Filter field"));
    // Has an effect only on an editable box, so it comes after the call that makes it one.
    Combofields->setEditText(SelectField);
    FilterText = named(new QLineEdit, QStringLiteral("FilterText"));
    FilterText->setAccessibleName(QStringLiteral("Filter value"));
    Setfilter = button(QStringLiteral("Setfilter"), QStringLiteral("&Set Filter"));
    ResetFilter = button(QStringLiteral("ResetFilter"), QStringLiteral("&Reset Filter"));
    Labelfilter = label(QStringLiteral("Labelfilter"), QString());
    // Stays hidden until Setfilter_Click has a filter to describe.
    Labelfilter->hide();
    CapsLock = label(QStringLiteral("CapsLock"),
                     QStringLiteral("!!!! Filter definitions are CAPS sensitive !!!!"));
    auto *filter = new QGridLayout(frame);
    filter->addWidget(Combofields, 0, 0);
    filter->addWidget(FilterText, 0, 1);
    filter->addWidget(Setfilter, 0, 2);
    filter->addWidget(ResetFilter, 0, 3);
    filter->addWidget(Labelfilter, 1, 0, 1, 4);
    filter->addWidget(CapsLock, 2, 0, 1, 4);
    filter->setColumnStretch(1, 1);
    return frame;
}

// Items are appended to whatever the box holds, so a second call would list each field twice.
void PrintPanel::fillFieldList()
{
    for (const char *field :
         {"Airline", "Country", "Type", "Registration", "Location", "Linked Pictures"})
        Combofields->addItem(QString::fromUtf8(field));
    // Adding the first item to an empty box selects it and puts "Airline" in the edit line; the
    // prompt has to be restored after that.
    Combofields->setEditText(SelectField);
}

void PrintPanel::startBlinking()
{
    // Starting over in the middle of a blink is fine: the count goes back to 1 and the running
    // timer begins a new interval.
    BlinkCount = 1;
    Timer1->start();
}

void PrintPanel::Timer1_Timer()
{
    // The count goes from 1 to 12 over eleven toggles, and the twelfth tick stops the timer, six
    // seconds after the start at 500 ms a tick.
    if (BlinkCount == 12) {
        Timer1->stop();
        // Eleven is an odd number of toggles, so a warning that was visible at the start is hidden
        // by now and must be shown again.
        CapsLock->show();
        return;
    }
    CapsLock->setVisible(!CapsLock->isVisible());
    ++BlinkCount;
}

void PrintPanel::Command9_Click()
{
    const auto chosen =
        std::find_if(printOptions.begin(), printOptions.end(),
                     [](const QRadioButton *option) { return option->isChecked(); });
    if (chosen == printOptions.end()) {
        shared::showMessage(
            window(),
            QStringLiteral("No print outlay option selected, please choose a print option"),
            QStringLiteral("Print"), ui::MessageIcon::Information);
        return;
    }
    // The distance from the first button is the index of the template.
    const QString &templateFile = TemplateFiles[std::size_t(chosen - printOptions.begin())];
    try {
        // The modes exclude each other. A field filter builds its formula from the two boxes as
        // they stand now: Country with the pattern Jap* gives {SPOTLOG. Country} like 'Jap*'.
        if (filterMode_ == Filter::Field) {
            // The pattern goes through the one quoting routine: a pasted quote stays text.
            engine_.SelectionFormula = QStringLiteral("{SPOTLOG. ") + Combofields->currentText() +
                                       QStringLiteral("} like ") + QStringLiteral("'") +
                                       db::quotedText(FilterText->text()) + QStringLiteral("'") +
                                       QStringLiteral(" ");
            runReport(templateFile);
        }
        // No formula is written here, so the report runs with the one the engine already holds,
        // such as the one ResetFilter_Click sets.
        if (filterMode_ == Filter::None)
            runReport(templateFile);
        // Tested by its flag; the mode that goes with it matches neither branch above, so the
        // report runs once.
        if (linkedPicturesFilter_) {
            engine_.SelectionFormula = LinkedPicturesFormula;
            runReport(templateFile);
        }
    } catch (const report::ReportError &error) {
        reportFailure(error);
    }
}

void PrintPanel::runReport(const QString &templateFile)
{
    engine_.ReportFileName = templateFile;
    engine_.WindowTitle = PreviewTitle;
    engine_.DatabasePath = shared::ProgramDirectory::dataFilePath(CatalogueFileName);
    // Started from elsewhere the current directory holds no template: those that come with
    // the program do.
    engine_.searchDirectories = {QDir::currentPath(), shared::ProgramDirectory::resourcePath()};
    // A preview that has been destroyed leaves a null pointer behind. Dropping those before each
    // run keeps the list from growing with every print.
    previews_.erase(std::remove(previews_.begin(), previews_.end(), nullptr), previews_.end());
    previews_.emplace_back(engine_.run(window()));
}

// Two error numbers have a fixed text of their own; for the rest the engine's description is
// shown.
void PrintPanel::reportFailure(const report::ReportError &error) const
{
    const auto critical = ui::MessageIcon::Critical;
    switch (error.number()) {
    case report::TemplateNotFound:
        shared::showMessage(window(), QStringLiteral("No Crystal report found"),
                            QStringLiteral("Print"), critical);
        break;
    case report::NoDefaultPrinter:
        shared::showMessage(window(), QStringLiteral("No default printer found "),
                            QStringLiteral("Print"), critical);
        break;
    default:
        shared::showMessage(window(),
                            QStringLiteral("Undefined error with error description:") +
                                error.description(),
                            shared::ProgramTitle, critical);
    }
}

void PrintPanel::Option4_Click()
{
    shared::showMessage(window(),
                        QStringLiteral("The Detail print report will cost you a lot of paper !!!"),
                        QStringLiteral("Amount of pages"), ui::MessageIcon::Exclamation);
}

void PrintPanel::Combofields_Click()
{
    // An ordinary field only prepares a filter, which takes effect with Set Filter. The pattern
    // box is emptied and enabled again, as the linked-pictures choice may have disabled it.
    if (Combofields->currentText() != LinkedPictures) {
        filterMode_ = Filter::None;
        linkedPicturesFilter_ = false;
        FilterText->clear();
        FilterText->setEnabled(true);
        return;
    }
    // This notice also lets the choice through Setfilter_Click, which refuses an empty pattern. It
    // must be in the box before that call.
    FilterText->setText(QStringLiteral("FilterBox disabled with this option"));
    FilterText->setEnabled(false);
    Setfilter_Click();
}

void PrintPanel::Setfilter_Click()
{
    const QString field = Combofields->currentText();
    // A refusal returns before anything is changed, so a filter already in force stays.
    if (FilterText->text().isEmpty() || field == SelectField) {
        shared::showMessage(window(), QStringLiteral("Field or Filter Definition missing !"),
                            shared::ProgramTitle, ui::MessageIcon::Exclamation);
        return;
    }
    if (field != LinkedPictures) {
        Labelfilter->setText(QStringLiteral("Filter: You have placed a filter on ") + field +
                             QStringLiteral(" with the following filter definition: ") +
                             FilterText->text());
        Labelfilter->show();
        filterMode_ = Filter::Field;
        return;
    }
    Labelfilter->setText(
        QStringLiteral("Filter: All Entries which have a link to a picture will be print"));
    Labelfilter->show();
    // Both are needed: Command9_Click prints by the flag, while the mode keeps it out of its
    // unfiltered branch.
    linkedPicturesFilter_ = true;
    filterMode_ = Filter::LinkedPictures;
}

void PrintPanel::ResetFilter_Click()
{
    filterMode_ = Filter::None;
    linkedPicturesFilter_ = false;
    // Clearing the mode alone would not be enough, since the next unfiltered run would still use
    // the formula of the last filtered one.
    engine_.SelectionFormula = ResetFormula;
    Labelfilter->hide();
    Labelfilter->clear();
    Combofields->setEditText(SelectField);
    FilterText->clear();
}

void PrintPanel::closePreviews()
{
    // Null entries are previews that are already gone. The list itself is left alone; the next
    // runReport clears it out.
    for (const QPointer<report::ReportPreview> &preview : previews_) {
        if (preview)
            preview->close();
    }
}

} // namespace catalogue
