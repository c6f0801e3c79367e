#pragma once

#include "catalogue/schema/sightings.h"
#include "platform/ui/modelessdialog.h"

class QPushButton;
class QTableWidget;

namespace catalogue {

class CatalogueSession;
class CatalogueView;

// The entries of one registration however it is spelt, listed for reading beside the entry
// being typed, which stays as it is until the user shows them as a search.
class SightingsForm : public ui::ModelessDialog
{
    Q_OBJECT

public:
    SightingsForm(const QString &registration, const Sightings &sightings,
                  CatalogueSession &session, CatalogueView &view, QWidget *owner);

private:
    // Like every search, it stores what was typed first.
    void Command2_Click();

    QTableWidget *List1;   // the entries, latest first
    QPushButton *Command2; // shows them in the grid as a search
    QPushButton *Command1; // closes the window
    QString registration_;
    CatalogueSession &session_;
    CatalogueView &view_;
};

} // namespace catalogue
