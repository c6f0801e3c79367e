#include "csvimportform.h"

#include "catalogue/schema/photorecord.h"
#include "platform/ui/fractionbar.h"
#include "platform/ui/linelist.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/screenfit.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {
namespace {

const QString SkipCaption = QStringLiteral("(skip)");

QString sampleText(const CsvFileStart &start, qsizetype column)
{
    if (start.samples.empty())
        return {};
    const std::vector<csv::Field> &fields = start.samples.front().fields;
    if (size_t(column) >= fields.size() || !fields[size_t(column)])
        return QStringLiteral("(empty)");
    return fields[size_t(column)]->simplified();
}

} // namespace

using ui::button;
using ui::indexed;
using ui::label;
using ui::named;

CsvImportForm::CsvImportForm(const CsvFileStart &start, const QString &csvPath,
                             const QString &databasePath, QWidget *parent)
    : QDialog(parent), csvPath_(csvPath), databasePath_(databasePath), headings_(start.headings)
{
    setObjectName(QStringLiteral("CsvImportForm"));
    setWindowTitle(QStringLiteral("Skyfolio-Import from CSV"));
    introLabel = label(QStringLiteral("introLabel"),
                       QStringLiteral("The first line of %1 names its columns. Choose the "
                                      "catalogue column each one goes to, or skip it.")
                           .arg(QDir::toNativeSeparators(csvPath)));
    introLabel->setWordWrap(true);
    problemsLabel = label(QStringLiteral("problemsLabel"),
                          QStringLiteral("These lines of the file cannot be imported:"));
    problemList = named(new ui::LineList, QStringLiteral("problemList"));
    problemList->setAccessibleName(QStringLiteral("Lines that cannot be imported"));
    problemsLabel->setBuddy(problemList);
    statusLabel = label(QStringLiteral("statusLabel"), QString());
    statusLabel->setWordWrap(true);
    importProgress = named(new QProgressBar, QStringLiteral("importProgress"));
    importProgress->setAccessibleName(QStringLiteral("Part of the file read"));
    importButton = button(QStringLiteral("importButton"), QStringLiteral("&Import"));
    cancelButton = button(QStringLiteral("cancelButton"), QStringLiteral("&Cancel"));
    importButton->setDefault(true);

    auto *status = new QHBoxLayout;
    status->addWidget(statusLabel, 1);
    status->addWidget(importProgress, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(importButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(introLabel);
    layout->addWidget(buildMapping(start), 2);
    layout->addWidget(problemsLabel);
    layout->addWidget(problemList, 1);
    layout->addLayout(status);
    layout->addLayout(buttons);
    problemsLabel->hide();
    problemList->hide();
    importProgress->hide();
    resize(ui::firstSizeOnScreen(this, QSize(640, 560)));

    shared::connectGuarded(importButton, &QPushButton::clicked, this,
                           &CsvImportForm::importButton_Click);
    shared::connectGuarded(cancelButton, &QPushButton::clicked, this,
                           &CsvImportForm::cancelButton_Click);
}

CsvImportForm::~CsvImportForm()
{
    cancel_ = true;
    work_.waitForFinished();
}

QWidget *CsvImportForm::buildMapping(const CsvFileStart &start)
{
    const CsvMapping matched = matchColumns(start.headings);
    auto *columns = new QWidget;
    auto *grid = new QGridLayout(columns);
    const auto heading = [](const QString &text) {
        auto *caption = new QLabel(QStringLiteral("<b>%1</b>").arg(text));
        caption->setTextFormat(Qt::RichText);
        return caption;
    };
    grid->addWidget(heading(QStringLiteral("Column in the file")), 0, 0);
    grid->addWidget(heading(QStringLiteral("Goes to")), 0, 1);
    grid->addWidget(heading(QStringLiteral("First entry")), 0, 2);
    for (qsizetype i = 0; i < start.headings.size(); ++i) {
        auto *name =
            new QLabel(start.headings[i].isEmpty() ? QStringLiteral("(column %1)").arg(i + 1)
                                                   : start.headings[i]);
        name->setTextFormat(Qt::PlainText);
        auto *target = named(new QComboBox, indexed("columnTarget", int(i)));
        target->addItem(SkipCaption, QString());
        for (const QString &column : photoColumns())
            target->addItem(column, column);
        target->setCurrentIndex(std::max(0, target->findData(matched.targets[i])));
        target->setAccessibleName(
            QStringLiteral("Catalogue column for the file's column %1").arg(name->text()));
        name->setBuddy(target);
        auto *sample = new QLabel(sampleText(start, i));
        sample->setTextFormat(Qt::PlainText);
        sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(name, int(i) + 1, 0);
        grid->addWidget(target, int(i) + 1, 1);
        grid->addWidget(sample, int(i) + 1, 2);
        columnTarget.push_back(target);
        connect(target, &QComboBox::currentIndexChanged, this, &CsvImportForm::columnTarget_Change);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(int(start.headings.size()) + 1, 1);
    auto *scroll = new QScrollArea;
    scroll->setAccessibleName(QStringLiteral("Columns of the file"));
    scroll->setWidget(columns);
    scroll->setWidgetResizable(true);
    return scroll;
}

CsvMapping CsvImportForm::mapping() const
{
    CsvMapping chosen{headings_, {}};
    for (const QComboBox *target : columnTarget)
        chosen.targets << target->currentData().toString();
    return chosen;
}

// A changed choice makes the last check's list of bad lines out of date.
void CsvImportForm::columnTarget_Change()
{
    checked_ = false;
    problemsLabel->hide();
    problemList->hide();
    importButton->setText(QStringLiteral("&Import"));
    statusLabel->clear();
}

// Why the choices cannot be imported as they stand; empty when they can.
QString CsvImportForm::mappingFault(const CsvMapping &chosen) const
{
    QStringList taken;
    for (const QString &target : chosen.targets) {
        if (target.isEmpty())
            continue;
        if (taken.contains(target))
            return QStringLiteral("%1 is chosen for two columns of the file; choose it for one.")
                .arg(target);
        taken << target;
    }
    return taken.isEmpty() ? QStringLiteral("Choose a catalogue column for one column at least.")
                           : QString();
}

void CsvImportForm::importButton_Click()
{
    if (const QString fault = mappingFault(mapping()); !fault.isEmpty()) {
        statusLabel->setText(fault);
        return;
    }
    if (checked_)
        startImport();
    else
        startCheck();
}

void CsvImportForm::cancelButton_Click()
{
    if (work_.isRunning()) {
        cancel_ = true;
        cancelButton->setEnabled(false);
    } else {
        QDialog::reject();
    }
}

// Esc and the close box stop the work first, as Cancel does.
void CsvImportForm::reject()
{
    cancelButton_Click();
}

void CsvImportForm::showWorking(bool working)
{
    for (QComboBox *target : columnTarget)
        target->setEnabled(!working);
    importButton->setEnabled(!working);
    cancelButton->setEnabled(true);
    importProgress->setVisible(working);
    importProgress->setRange(0, 0);
    if (working)
        cancelButton->setFocus();
}

void CsvImportForm::showProgress(qint64 done, qint64 total)
{
    ui::showFraction(*importProgress, done, total);
}

CsvImportProgress CsvImportForm::progressReport()
{
    return [this](qint64 done, qint64 total) {
        QMetaObject::invokeMethod(this, [this, done, total] { showProgress(done, total); });
    };
}

void CsvImportForm::startCheck()
{
    cancel_ = false;
    showWorking(true);
    statusLabel->setText(QStringLiteral("Checking the file..."));
    problemList->clear();
    work_.disconnect(this);
    shared::connectGuarded(&work_, &QFutureWatcher<CsvImportOutcome>::finished, this,
                           &CsvImportForm::checkDone);
    work_.setFuture(QtConcurrent::run([this, chosen = mapping(), report = progressReport()] {
        return checkCsv(csvPath_, chosen, cancel_, report);
    }));
}

void CsvImportForm::checkDone()
{
    const CsvImportOutcome outcome = work_.result();
    showWorking(false);
    if (outcome.cancelled || outcome.error) {
        showStopped(outcome);
        return;
    }
    if (outcome.bad.empty()) {
        startImport();
        return;
    }
    checked_ = true;
    QStringList lines;
    for (const BadCsvRow &row : outcome.bad)
        lines << QStringLiteral("Line %1: %2").arg(row.line).arg(row.reason);
    problemList->append(lines);
    problemsLabel->show();
    problemList->show();
    statusLabel->setText(
        QStringLiteral("%1 lines cannot be imported and are listed above; %2 entries can be.")
            .arg(outcome.bad.size())
            .arg(outcome.good));
    importButton->setText(QStringLiteral("&Import the %1 good entries").arg(outcome.good));
    importButton->setEnabled(outcome.good > 0);
}

void CsvImportForm::startImport()
{
    cancel_ = false;
    showWorking(true);
    statusLabel->setText(QStringLiteral("Adding the entries..."));
    work_.disconnect(this);
    shared::connectGuarded(&work_, &QFutureWatcher<CsvImportOutcome>::finished, this,
                           &CsvImportForm::importDone);
    work_.setFuture(QtConcurrent::run([this, chosen = mapping(), report = progressReport()] {
        return importCsv(databasePath_, csvPath_, chosen, cancel_, report);
    }));
}

void CsvImportForm::importDone()
{
    const CsvImportOutcome outcome = work_.result();
    showWorking(false);
    if (outcome.cancelled || outcome.error) {
        showStopped(outcome);
        return;
    }
    added_ = outcome.good;
    changes_ = outcome.added;
    accept();
}

void CsvImportForm::showStopped(const CsvImportOutcome &outcome)
{
    checked_ = false;
    importButton->setText(QStringLiteral("&Import"));
    problemsLabel->hide();
    problemList->hide();
    if (outcome.error)
        statusLabel->setText(QStringLiteral("Nothing was imported: %1").arg(*outcome.error));
    else
        statusLabel->setText(QStringLiteral("Cancelled; nothing was imported."));
}

} // namespace catalogue
