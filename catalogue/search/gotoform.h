#pragma once

#include "platform/ui/modelessdialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace catalogue {

class CatalogueSession;

// Goes to an entry of the main window's record source by its number; the main window's
// position text follows the move.
class Gotoform : public ui::ModelessDialog
{
    Q_OBJECT

public:
    // owner: the window it belongs to (the main window), which it never outlives.
    Gotoform(CatalogueSession &session, QWidget *owner);

private:
    void Gotoexe_Click();
    void refuseNumber(const QString &title, qint64 count);

    QLabel *Gotolabel;
    QLineEdit *RecordTEXT; // the number typed
    QPushButton *Gotoexe;
    QPushButton *CancelGoto;
    CatalogueSession &session_;
};

} // namespace catalogue
