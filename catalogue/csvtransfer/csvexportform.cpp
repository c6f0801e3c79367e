#include "csvexportform.h"

#include "platform/ui/fractionbar.h"
#include "platform/ui/namedwidgets.h"
#include "shared/errorboundary.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {

using ui::button;
using ui::label;
using ui::named;

CsvExportForm::CsvExportForm(const QString &databasePath, const db::Select &source,
                             const QString &target, const CsvExportChoice &choice, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CsvExportForm"));
    setWindowTitle(QStringLiteral("Skyfolio-Export to CSV"));
    exportLabel = label(
        QStringLiteral("exportLabel"),
        QStringLiteral("Writing the entries shown to %1").arg(QDir::toNativeSeparators(target)));
    exportLabel->setWordWrap(true);
    exportProgress = named(new QProgressBar, QStringLiteral("exportProgress"));
    exportProgress->setAccessibleName(QStringLiteral("Entries written"));
    exportProgress->setRange(0, 0); // until the entries are counted
    cancelExport = button(QStringLiteral("cancelExport"), QStringLiteral("&Cancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelExport);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(exportLabel);
    layout->addWidget(exportProgress);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);

    shared::connectGuarded(cancelExport, &QPushButton::clicked, this,
                           &CsvExportForm::cancelExport_Click);
    shared::connectGuarded(&export_, &QFutureWatcher<CsvExportOutcome>::finished, this,
                           &CsvExportForm::exportDone);
    export_.setFuture(QtConcurrent::run([=, this] {
        return exportCsv(
            databasePath, source, target, choice, cancel_, [this](qint64 done, qint64 total) {
                QMetaObject::invokeMethod(this, [this, done, total] { showProgress(done, total); });
            });
    }));
}

CsvExportForm::~CsvExportForm()
{
    cancel_ = true;
    export_.waitForFinished();
}

void CsvExportForm::showProgress(qint64 done, qint64 total)
{
    ui::showFraction(*exportProgress, done, total);
}

void CsvExportForm::cancelExport_Click()
{
    cancel_ = true;
    cancelExport->setEnabled(false);
}

// Esc and the close box cancel too; the window closes once the worker has stopped.
void CsvExportForm::reject()
{
    if (export_.isRunning())
        cancelExport_Click();
    else
        QDialog::reject();
}

void CsvExportForm::exportDone()
{
    outcome_ = export_.result();
    if (outcome_.cancelled || outcome_.error)
        QDialog::reject();
    else
        accept();
}

} // namespace catalogue
