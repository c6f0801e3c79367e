#pragma once

#include "brokenlinks.h"
#include "movedpicturesform.h"
#include "platform/ui/modelessdialog.h"

#include <QFutureWatcher>
#include <QPointer>
#include <atomic>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class LinePrinter;
class LineList;
} // namespace ui

namespace catalogue {

class CatalogueSession;
class CatalogueView;

// Lists the entries whose picture file is missing ("broken links"). The walk runs on a
// worker over its own connection; the main window shows the whole catalogue before and after
// it. The tool changes no entry; from its list, the moved pictures window relinks some.
class Verifyform : public ui::ModelessDialog
{
    Q_OBJECT

public:
    Verifyform(CatalogueView &view, CatalogueSession &session, QWidget *owner);
    ~Verifyform() override;

    // The broken entries of the last walk: their count and their row keys, in list order.
    qint64 BrokenLinks = 0;
    const std::vector<qint64> &brokenKeys() const { return keys_; }
    bool busy() const;
    // The moved pictures window last opened, while it is open.
    MovedPicturesForm *movedPicturesForm() const { return movedPictures_; }

signals:
    void walkFinished();
    void printFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void CancelCMD_Click();
    void SaveCMD_Click();
    void FindCMD_Click();
    void showWholeCatalogue();
    void take(const WalkProgress &progress);
    void walkDone();
    void stopWork();

    QLabel *Label1;
    ui::LineList *List1; // the broken entries, a block each
    QLabel *Moment;      // shown while the walk runs
    QProgressBar *Progress;
    QPushButton *Command1; // starts the walk
    QPushButton *CancelCMD;
    QPushButton *Command3; // prints the list
    QPushButton *SaveCMD;
    QPushButton *FindCMD; // looks for the broken entries' files in a folder
    QPushButton *Command2;

    CatalogueView &view_;
    CatalogueSession &session_;
    QFutureWatcher<WalkOutcome> walk_;
    std::atomic_bool cancel_{false};
    ui::LinePrinter *printer_;
    std::vector<qint64> keys_;
    QPointer<MovedPicturesForm> movedPictures_;
};

} // namespace catalogue
