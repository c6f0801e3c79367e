#pragma once

#include "catalogue/schema/csvexport.h"

#include <QDialog>
#include <QFutureWatcher>
#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

namespace catalogue {

// Shows an export to CSV while it runs on a worker, with its progress and Cancel; it closes
// by itself when the export has ended.
class CsvExportForm : public QDialog
{
    Q_OBJECT

public:
    CsvExportForm(const QString &databasePath, const db::Select &source, const QString &target,
                  const CsvExportChoice &choice, QWidget *parent = nullptr);
    ~CsvExportForm() override;

    const CsvExportOutcome &outcome() const { return outcome_; }

    void reject() override;

private:
    void showProgress(qint64 done, qint64 total);
    void cancelExport_Click();
    void exportDone();

    QLabel *exportLabel;          // what is written where
    QProgressBar *exportProgress; // entries written of all
    QPushButton *cancelExport;    // stops, leaving the target file as it was

    std::atomic_bool cancel_{false};
    QFutureWatcher<CsvExportOutcome> export_;
    CsvExportOutcome outcome_;
};

} // namespace catalogue
