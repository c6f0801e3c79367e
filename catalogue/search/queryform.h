#pragma once

#include "catalogue/schema/cataloguequery.h"
#include "platform/ui/modelessdialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shared {
class QuoteKeyGuard;
}

namespace catalogue {

class CatalogueSession;
class CatalogueView;

// Selects entries by up to three conditions (field, operator, value) joined by And or Or.
class QueryForm : public ui::ModelessDialog
{
    Q_OBJECT

public:
    QueryForm(CatalogueView &view, CatalogueSession &session);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Check1_Click();
    void Check2_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    struct Row
    {
        QComboBox *andOr;
        QComboBox *field;
        QComboBox *op;
        QLineEdit *value;
        QLineEdit *prepared;
    };

    void Form_Load();
    void resetRows();
    void prepare(int r);
    CatalogueQuery::Condition condition(int r) const;
    bool typedWordsAreValid(int rowsInUse);
    void warn(const QString &text);

    QGroupBox *Frame3;
    QGroupBox *Frame1;
    QGroupBox *Frame2;
    QComboBox *Combo1;
    QComboBox *Combo2;
    QComboBox *Combo3;
    QComboBox *Combo1is;
    QComboBox *Combo2is;
    QComboBox *Combo3is;
    QComboBox *Combo4; // And/Or between the first and second row
    QComboBox *Combo5; // And/Or between the second and third row
    QLineEdit *Text1;
    QLineEdit *Text2;
    QLineEdit *Text3;
    QLineEdit *Text4; // the values as prepared for the query
    QLineEdit *Text5;
    QLineEdit *Text6;
    QLabel *Labela;
    QLabel *Labelb;
    QLabel *Labelc;
    QCheckBox *Check1; // uses the second row
    QCheckBox *Check2; // uses the third row
    QLabel *Label3;
    QPushButton *Command1; // runs the query
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;

    CatalogueView &view_;
    CatalogueSession &session_;
    std::array<Row, 3> rows_;
    std::array<QString, 3> preparedValues_; // each row's value as it goes into the SQL text
    shared::QuoteKeyGuard *keyGuard_;
};

} // namespace catalogue
