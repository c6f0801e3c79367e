#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace catalogue {

class Form1;

// The sort orders offered from the grid's pop-up menu.
class OrderByForm : public QWidget
{
    Q_OBJECT

public:
    explicit OrderByForm(Form1 *mainWindow);

    QGroupBox *OrderFrame;
    QComboBox *ComboOrder;
    QPushButton *Command15;
    QPushButton *Command1;

private:
    void Command15_Click();

    Form1 *mainWindow_;
};

} // namespace catalogue
