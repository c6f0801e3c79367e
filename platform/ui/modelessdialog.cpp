#include "modelessdialog.h"

#include "windowplaces.h"

#include <QCloseEvent>

namespace ui {

ModelessDialog::ModelessDialog(QWidget *owner) : QDialog(owner)
{
    setModal(false);
    WindowPlaces::remember(this);
}

void ModelessDialog::reject()
{
    close();
}

void ModelessDialog::closeEvent(QCloseEvent *event)
{
    event->accept(); // QDialog's own handling would call reject() again
}

} // namespace ui
