#pragma once

#include "platform/db/dberror.h"
#include "platform/ui/modelessdialog.h"

#include <QFutureWatcher>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace catalogue {

class CatalogueSession;
class CatalogueView;

// Empties the catalogue once its box is ticked. The deletion runs on a worker in one
// transaction; the main window's record source is set before and after on its own thread.
class DeleteForm : public ui::ModelessDialog
{
    Q_OBJECT

public:
    DeleteForm(CatalogueView &view, CatalogueSession &session, QWidget *owner);
    ~DeleteForm() override;

    bool busy() const { return cleanup_.isRunning(); }

signals:
    void cleanupFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();
    void Command2_Click();
    void cleanupDone();
    bool showOutcome();
    void showControls(bool show);

    QLabel *Label1;
    QCheckBox *Check1;     // the confirmation
    QPushButton *Command1; // empties the catalogue
    QPushButton *Command2;
    QLabel *Label2; // shown while it runs

    CatalogueView &view_;
    CatalogueSession &session_;
    QFutureWatcher<std::optional<db::DbError>> cleanup_;
};

} // namespace catalogue
