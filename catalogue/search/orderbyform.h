#pragma once

#include "platform/ui/modelessdialog.h"

class QComboBox;
class QGroupBox;
class QPushButton;

namespace catalogue {

class CatalogueView;

// The sort orders offered from the grid's pop-up menu.
class OrderByForm : public ui::ModelessDialog
{
    Q_OBJECT

public:
    OrderByForm(CatalogueView &view, QWidget *owner);

private:
    void Command15_Click();

    QGroupBox *OrderFrame;
    QComboBox *ComboOrder;  // the order captions
    QPushButton *Command15; // performs the order
    QPushButton *Command1;  // closes
    CatalogueView &view_;
};

} // namespace catalogue
