#pragma once

#include "catalogue/schema/csvimport.h"

#include <QDialog>
#include <QFutureWatcher>
#include <atomic>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class LineList;
}

namespace catalogue {

// Imports a CSV file: shows the file's columns with a first entry under each and lets the user
// choose the catalogue column each goes to, or skip it. Import checks the whole file first;
// lines that cannot be imported are listed by their line number, and the user then imports
// the good ones or cancels. Both passes run on a worker with progress and Cancel; the entries
// are added in one transaction. The window is accepted once entries were added.
class CsvImportForm : public QDialog
{
    Q_OBJECT

public:
    CsvImportForm(const CsvFileStart &start, const QString &csvPath, const QString &databasePath,
                  QWidget *parent = nullptr);
    ~CsvImportForm() override;

    qint64 added() const { return added_; }
    // The entries added, as the history keeps them.
    const EntryChanges &changes() const { return changes_; }
    CsvMapping mapping() const;

    void reject() override;

private:
    QWidget *buildMapping(const CsvFileStart &start);
    void columnTarget_Change();
    QString mappingFault(const CsvMapping &chosen) const;
    void importButton_Click();
    void cancelButton_Click();
    void startCheck();
    void checkDone();
    void startImport();
    void importDone();
    void showWorking(bool working);
    void showProgress(qint64 done, qint64 total);
    CsvImportProgress progressReport();
    void showStopped(const CsvImportOutcome &outcome);

    QLabel *introLabel;
    std::vector<QComboBox *> columnTarget; // where each of the file's columns goes
    QLabel *problemsLabel;
    ui::LineList *problemList; // the lines that cannot be imported, by line number
    QLabel *statusLabel;
    QProgressBar *importProgress; // how much of the file has been read
    QPushButton *importButton;    // checks the file, then imports the good lines
    QPushButton *cancelButton;    // stops the work, or closes the window

    QString csvPath_;
    QString databasePath_;
    QStringList headings_;
    bool checked_ = false; // the list shows the bad lines of the mapping as it stands
    qint64 added_ = 0;
    EntryChanges changes_;
    std::atomic_bool cancel_{false};
    QFutureWatcher<CsvImportOutcome> work_;
};

} // namespace catalogue
