#pragma once

#include "platform/ui/modelessdialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace catalogue {

class CatalogueView;

// Goes to an entry of the main window's record source by its number.
class Gotoform : public ui::ModelessDialog
{
    Q_OBJECT

public:
    // owner: the window it belongs to (the main window), which it never outlives.
    Gotoform(CatalogueView &view, QWidget *owner);

    QLabel *Gotolabel;
    QLineEdit *RecordTEXT;
    QPushButton *Gotoexe;
    QPushButton *CancelGoto;

    void Gotoexe_Click();

private:
    void refuseNumber(const QString &title, qint64 count);

    CatalogueView &view_;
};

} // namespace catalogue
