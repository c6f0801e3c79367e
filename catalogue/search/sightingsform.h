#pragma once

#include "catalogue/schema/sightings.h"
#include "platform/ui/modelessdialog.h"

class QPushButton;
class QTableWidget;

namespace catalogue {

// The entries of one registration however it is spelt, listed for reading beside the entry
// being typed, which stays as it is.
class SightingsForm : public ui::ModelessDialog
{
    Q_OBJECT

public:
    SightingsForm(const QString &registration, const Sightings &sightings, QWidget *owner);

private:
    QTableWidget *List1;   // the entries, latest first
    QPushButton *Command1; // closes the window
};

} // namespace catalogue
