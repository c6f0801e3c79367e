#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;

namespace catalogue {

class Clock;

// Shown while the main window walks the catalogue once at start.
class frmSplash : public QDialog
{
    Q_OBJECT

public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Walks the catalogue once behind the splash, as the catalogue has always opened: the
    // indexes made where the file allows, the table counted, the pause, then one pass with
    // progress. The walk runs on a worker with its own connection while the splash stays
    // painted; a store error is thrown here. Returns why the catalogue could not be ordered,
    // when a writable one could not: it is read all the same, only slower. withinPause runs
    // on the worker once the keys are checked, in the two seconds the splash holds anyway.
    static std::optional<QString> walkCatalogue(const QString &path, const Clock &clock,
                                                const std::function<void()> &withinPause = {});

    QProgressBar *ProgressBar1;
    QLabel *Label2;
};

} // namespace catalogue
