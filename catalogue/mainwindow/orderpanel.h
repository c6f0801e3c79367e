#pragma once

#include <QGroupBox>

class QComboBox;
class QPushButton;

namespace catalogue {

class CatalogueView;

// The "Order by" frame beside the detail fields, and the button that shows or hides it.
class OrderPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit OrderPanel(CatalogueView &view, QWidget *parent = nullptr);

    // Lies among the detail panel's buttons rather than in the frame.
    QPushButton *toggleButton() const { return Command14; }

private:
    void Command14_Click();
    void Command15_Click();

    CatalogueView &view_;
    QPushButton *Command14; // shows or hides the frame; its caption says which
    QComboBox *ComboOrder;  // the order, picked or typed exactly
    QPushButton *Command15; // performs it
    bool shown_ = false;
};

} // namespace catalogue
