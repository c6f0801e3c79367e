#pragma once

#include <QDialog>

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
    // painted; a store error is thrown here.
    static void walkCatalogue(const QString &path, const Clock &clock);

    QProgressBar *ProgressBar1;
    QLabel *Label2;
};

} // namespace catalogue
