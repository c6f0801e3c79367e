#pragma once

#include "platform/ui/modelessdialog.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shared {
class QuoteKeyGuard;
}

namespace catalogue {

class CatalogueView;

// Finds entries by one field: the text, with or without wildcards, or every entry that has
// a linked picture. A search that passes validation replaces the main window's record source
// and closes the window.
class Search : public ui::ModelessDialog
{
    Q_OBJECT

public:
    explicit Search(CatalogueView &view, QWidget *owner = nullptr);

    // Whether the next search runs within the results of the last one.
    bool searchesWithinResults() const;
    // Opened afresh, a search covers the whole catalogue.
    void disableWithinResults();

    QLabel *Label1;
    QLineEdit *Text1;
    QCheckBox *Check1;
    QGroupBox *Frame1;
    std::array<QRadioButton *, 10> Option1{};
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QCheckBox *within;

    static const QString NotNeeded;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Option1_Click(int index);

private:
    int selectedField() const;

    CatalogueView &view_;
    shared::QuoteKeyGuard *keyGuard_;
};

} // namespace catalogue
