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

    QGroupBox *OrderFrame;
    QComboBox *ComboOrder;
    QPushButton *Command15;
    QPushButton *Command1;

private:
    void Command15_Click();

    CatalogueView &view_;
};

} // namespace catalogue
