#pragma once

#include "platform/ui/modelessdialog.h"

class QLabel;
class QPushButton;

namespace catalogue {

// Explains the picture size the catalogue is laid out for and how other sizes are shown.
class Infoform : public ui::ModelessDialog
{
    Q_OBJECT

public:
    // owner: the main window, over which it is centred.
    explicit Infoform(QWidget *owner);

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *Close;
};

} // namespace catalogue
