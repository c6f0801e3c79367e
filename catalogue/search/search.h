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

class CatalogueSession;
class CatalogueView;

// Finds entries by one field: the text, with or without wildcards, or every entry that has
// a linked picture. A search that passes validation replaces the main window's record source
// and closes the window.
class Search : public ui::ModelessDialog
{
    Q_OBJECT

public:
    Search(CatalogueView &view, CatalogueSession &session, QWidget *owner = nullptr);

    // Whether the next search runs within the results of the last one.
    bool searchesWithinResults() const;
    // Opened afresh, a search covers the whole catalogue.
    void disableWithinResults();

    static const QString NotNeeded;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Option1_Click(int index);

private:
    int selectedField() const;

    QLabel *Label1;
    QLineEdit *Text1;  // what to find
    QCheckBox *Check1; // the text may hold wildcards
    QGroupBox *Frame1; // the field to search
    static constexpr int FieldCount = 11;
    // one per field, the linked pictures, and the registration however it is spelt
    std::array<QRadioButton *, FieldCount> Option1{};
    QPushButton *Command1; // searches
    QPushButton *Command2; // cancels
    QPushButton *Command3; // the query builder
    QCheckBox *within;     // within the last result

    CatalogueView &view_;
    CatalogueSession &session_;
    shared::QuoteKeyGuard *keyGuard_;
    bool notNeededShown_ = false; // the box shows NotNeeded, not the user's text
};

} // namespace catalogue
