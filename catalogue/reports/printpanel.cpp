#include "printpanel.h"

#include "catalogue/store/globals.h"
#include "catalogue/store/photorecord.h"
#include "platform/db/sqlquote.h"
#include "platform/report/reportpreview.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"
#include "shared/quotekeyguard.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace catalogue {

namespace {
// The templates of the eight options, in the order the options are checked.
const std::array<QString, 8> TemplateFiles = {
    QStringLiteral("actr.rpt"),   QStringLiteral("actri.rpt"),  QStringLiteral("actrl.rpt"),
    QStringLiteral("actrli.rpt"), QStringLiteral("actrcl.rpt"), QStringLiteral("actrcli.rpt"),
    QStringLiteral("detail.rpt"), QStringLiteral("summary.rpt")};
const QString PreviewTitle = QStringLiteral("Preview Print");
const QString SelectField = QStringLiteral("Select Field");
const QString LinkedPictures = QStringLiteral("Linked Pictures");
const QString LinkedPicturesFormula = QStringLiteral("{SPOTLOG. Pic} like  '*x*'");
const QString ResetFormula = QStringLiteral("{SPOTLOG.Airline} LIKE '*'");
} // namespace

PrintPanel::PrintPanel(QWidget *window, const Controls &controls)
    : QObject(window), window_(window), c_(controls), keyGuard_(new shared::QuoteKeyGuard(this))
{
    keyGuard_->watch(c_.FilterText);
    engine_.onPreviewError = [this](const report::ReportError &error) { reportFailure(error); };
    using shared::connectGuarded;
    connectGuarded(c_.Command9, &QPushButton::clicked, window_, [this] { Command9_Click(); });
    connectGuarded(c_.printOptions[6], &QRadioButton::clicked, window_,
                   [this] { Option4_Click(); });
    connectGuarded(c_.Combofields, &QComboBox::activated, window_, [this] { Combofields_Click(); });
    connectGuarded(c_.Setfilter, &QPushButton::clicked, window_, [this] { Setfilter_Click(); });
    connectGuarded(c_.ResetFilter, &QPushButton::clicked, window_, [this] { ResetFilter_Click(); });
}

void PrintPanel::Command9_Click()
{
    const auto chosen =
        std::find_if(c_.printOptions.begin(), c_.printOptions.end(),
                     [](const QRadioButton *option) { return option->isChecked(); });
    if (chosen == c_.printOptions.end()) {
        shared::showMessage(
            window_,
            QStringLiteral("No print outlay option selected, please choose a print option"),
            QStringLiteral("Print"), ui::MessageIcon::Information);
        return;
    }
    const QString &templateFile = TemplateFiles[std::size_t(chosen - c_.printOptions.begin())];
    try {
        const Globals &g = globals();
        if (g.FilterMode == 1) {
            // The pattern goes through the one quoting routine: a pasted quote stays text.
            engine_.SelectionFormula = QStringLiteral("{SPOTLOG. ") +
                                       c_.Combofields->currentText() + QStringLiteral("} like ") +
                                       QStringLiteral("'") + db::quotedText(c_.FilterText->text()) +
                                       QStringLiteral("'") + QStringLiteral(" ");
            runReport(templateFile);
        }
        if (g.FilterMode == 0)
            runReport(templateFile);
        if (g.LinkedPicturesFilter == 1) {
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
    previews_.erase(std::remove(previews_.begin(), previews_.end(), nullptr), previews_.end());
    previews_.emplace_back(engine_.run(window_));
}

void PrintPanel::reportFailure(const report::ReportError &error) const
{
    const auto critical = ui::MessageIcon::Critical;
    switch (error.number()) {
    case report::TemplateNotFound:
        shared::showMessage(window_, QStringLiteral("No Crystal report found"),
                            QStringLiteral("Print"), critical);
        break;
    case report::NoDefaultPrinter:
        shared::showMessage(window_, QStringLiteral("No default printer found "),
                            QStringLiteral("Print"), critical);
        break;
    default:
        shared::showMessage(window_,
                            QStringLiteral("Undefined error with error description:") +
                                error.description(),
                            shared::ProgramTitle, critical);
    }
}

void PrintPanel::Option4_Click()
{
    shared::showMessage(window_,
                        QStringLiteral("The Detail print report will cost you a lot of paper !!!"),
                        QStringLiteral("Amount of pages"), ui::MessageIcon::Exclamation);
}

void PrintPanel::Combofields_Click()
{
    if (c_.Combofields->currentText() != LinkedPictures) {
        globals().FilterMode = 0;
        globals().LinkedPicturesFilter = 0;
        c_.FilterText->clear();
        c_.FilterText->setEnabled(true);
        return;
    }
    c_.FilterText->setText(QStringLiteral("FilterBox disabled with this option"));
    c_.FilterText->setEnabled(false);
    Setfilter_Click();
}

void PrintPanel::Setfilter_Click()
{
    const QString field = c_.Combofields->currentText();
    if (c_.FilterText->text().isEmpty() || field == SelectField) {
        shared::showMessage(window_, QStringLiteral("Field or Filter Definition missing !"),
                            shared::ProgramTitle, ui::MessageIcon::Exclamation);
        return;
    }
    if (field != LinkedPictures) {
        c_.Labelfilter->setText(QStringLiteral("Filter: You have placed a filter on ") + field +
                                QStringLiteral(" with the following filter definition: ") +
                                c_.FilterText->text());
        c_.Labelfilter->show();
        globals().FilterMode = 1;
        return;
    }
    c_.Labelfilter->setText(
        QStringLiteral("Filter: All Entries which have a link to a picture will be print"));
    c_.Labelfilter->show();
    globals().LinkedPicturesFilter = 1;
    globals().FilterMode = 3;
}

void PrintPanel::ResetFilter_Click()
{
    globals().FilterMode = 0;
    globals().LinkedPicturesFilter = 0;
    engine_.SelectionFormula = ResetFormula;
    c_.Labelfilter->hide();
    c_.Labelfilter->clear();
    c_.Combofields->setEditText(SelectField);
    c_.FilterText->clear();
}

void PrintPanel::closePreviews()
{
    for (const QPointer<report::ReportPreview> &preview : previews_) {
        if (preview)
            preview->close();
    }
}

} // namespace catalogue
