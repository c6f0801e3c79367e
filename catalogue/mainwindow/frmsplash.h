#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace catalogue {

// Shown while the main window walks the catalogue once at start.
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    explicit frmSplash(QWidget *parent = nullptr);

    QProgressBar *ProgressBar1;
    QLabel *Label2;
};

} // namespace catalogue
