#include "queryform.h"

#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/windows/catalogueview.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlquote.h"
#include "platform/ui/comboboxes.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/quotekeyguard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace catalogue {
namespace {

const QString Title = QStringLiteral("Qeury Builder");

QComboBox *combo(const char *name, const QString &accessibleName, const QString &text,
                 const QStringList &items = {})
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    ui::makeEditableVerbatim(box, accessibleName);
    box->addItems(items);
    // Set after the items, because the first item added to an empty box becomes its current text.
    box->setEditText(text);
    return box;
}

QLineEdit *lineEdit(const char *name, const QString &text = {})
{
    auto *box = new QLineEdit(text);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel *arrow(const char *name)
{
    auto *label = new QLabel(QStringLiteral(">>>>>"));
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// rows_ copies the pointers of the boxes, so the class must declare it after them: members are
// initialised in the order of their declaration, not in the order written here. The first row has
// a null joining box, since no query comes before it. The null owner makes the form a window of
// its own.
QueryForm::QueryForm(CatalogueView &view, CatalogueSession &session)
    : ui::ModelessDialog(nullptr), Frame3(new QGroupBox(QStringLiteral("First Query"))),
      Frame1(new QGroupBox(QStringLiteral("Second Query"))),
      Frame2(new QGroupBox(QStringLiteral("Third Query"))),
      Combo1(combo("Combo1", QStringLiteral("Field of the first query"), column::Airline)),
      Combo2(combo("Combo2", QStringLiteral("Field of the second query"), column::Airline)),
      Combo3(combo("Combo3", QStringLiteral("Field of the third query"), column::Airline)),
      Combo1is(combo("Combo1is", QStringLiteral("Comparison of the first query"),
                     QStringLiteral("="), {QStringLiteral("="), QStringLiteral("like")})),
      Combo2is(combo("Combo2is", QStringLiteral("Comparison of the second query"),
                     QStringLiteral("="), {QStringLiteral("="), QStringLiteral("like")})),
      Combo3is(combo("Combo3is", QStringLiteral("Comparison of the third query"),
                     QStringLiteral("="), {QStringLiteral("="), QStringLiteral("like")})),
      Combo4(combo("Combo4", QStringLiteral("How the second query joins"), QStringLiteral("And"),
                   {QStringLiteral("And"), QStringLiteral("Or")})),
      Combo5(combo("Combo5", QStringLiteral("How the third query joins"), QStringLiteral("And"),
                   {QStringLiteral("And"), QStringLiteral("Or")})),
      Text1(lineEdit("Text1")), Text2(lineEdit("Text2")), Text3(lineEdit("Text3")),
      Text4(lineEdit("Text4", QStringLiteral("Text4"))),
      Text5(lineEdit("Text5", QStringLiteral("Text5"))),
      Text6(lineEdit("Text6", QStringLiteral("Text6"))), Labela(arrow("Labela")),
      Labelb(arrow("Labelb")), Labelc(arrow("Labelc")), Check1(new QCheckBox),
      Check2(new QCheckBox),
      Label3(new QLabel(QStringLiteral(
          "* With like you can use wildcards as \"*\" wildcard for all characters and "
          "\"?\" for only one character"))),
      Command1(new QPushButton(QStringLiteral("&Perform Query Search"))),
      Command2(new QPushButton(QStringLiteral("&Basic Search >>>>"))),
      Command3(new QPushButton(QStringLiteral("&Close"))),
      Command4(new QPushButton(QStringLiteral("&New Search"))), view_(view),
      session_(session), rows_{{{nullptr, Combo1, Combo1is, Text1, Text4},
                                {Combo4, Combo2, Combo2is, Text2, Text5},
                                {Combo5, Combo3, Combo3is, Text3, Text6}}},
      keyGuard_(new shared::QuoteKeyGuard(this))
{
    setObjectName(QStringLiteral("QueryForm"));
    setWindowTitle(QStringLiteral("Skyfolio-Query Builder (Advanced Search)"));
    setMinimumWidth(720);
    setAttribute(Qt::WA_DeleteOnClose);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2->setObjectName(QStringLiteral("Check2"));
    Check1->setAccessibleName(QStringLiteral("Use the second query"));
    Check2->setAccessibleName(QStringLiteral("Use the third query"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    // The first element names the pair type; the braces after it take their type from that.
    for (auto [button, name] : {std::pair<QPushButton *, const char *>{Command1, "Command1"},
                                {Command2, "Command2"},
                                {Command3, "Command3"},
                                {Command4, "Command4"}})
        button->setObjectName(QString::fromLatin1(name));
    Command1->setDefault(true);
    // The prepared values are never shown; owned here like every other control.
    for (QLineEdit *hidden : {Text4, Text5, Text6}) {
        // These three go into no layout, and it is the layouts that give the other controls their
        // parent.
        hidden->setParent(this);
        hidden->hide();
    }
    for (QLineEdit *value : {Text1, Text2, Text3})
        keyGuard_->watch(value);

    // The headings stand in a row laid out like the query rows below, so each sits over its box.
    const QString headingTexts[] = {
        QStringLiteral(" And/Or Operator"), QStringLiteral("Field Name:"),
        QStringLiteral("   =/like*    Value"), QStringLiteral("Search String:")};
    QList<QLabel *> headingLabels;
    for (const QString &text : headingTexts)
        headingLabels << new QLabel(text);
    // The wider of heading and box sets the width for both: a heading of 110 over a box of 80
    // gives 110 in each row. The operator column is measured the same way.
    const int andOrWidth =
        std::max(headingLabels[0]->sizeHint().width(), Combo4->sizeHint().width());
    const int operatorWidth =
        std::max(headingLabels[2]->sizeHint().width(), Combo1is->sizeHint().width());
    // Called once for the headings and once for each query. Equal margins, equal fixed widths and
    // the same stretch factors keep the columns in line; of the spare width, the value box gets
    // two parts and the field box one.
    const auto rowLayout = [&](QWidget *parent, QWidget *andOr, QWidget *field, QWidget *op,
                               QWidget *value) {
        auto *row = new QHBoxLayout(parent);
        row->setContentsMargins(10, 4, 10, 4);
        if (andOr) {
            andOr->setFixedWidth(andOrWidth);
            row->addWidget(andOr);
        } else {
            // The first query has no joining box, so a gap takes its place. A box layout puts no
            // spacing of its own beside a spacer, so one spacing is added: with a width of 110 and
            // a spacing of 6, the field starts 116 in, as it does in the other rows.
            row->addSpacing(andOrWidth + row->spacing());
        }
        row->addWidget(field, 1);
        op->setFixedWidth(operatorWidth);
        row->addWidget(op);
        row->addWidget(value, 2);
    };
    auto *headingRow = new QWidget;
    rowLayout(headingRow, headingLabels[0], headingLabels[1], headingLabels[2], headingLabels[3]);

    // Column 0 holds the arrows, column 1 the check boxes and column 2 the frames. Row 0 is taken
    // by the headings, so query r stands in grid row r + 1.
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Expand Query:")), 0, 0, 1, 2);
    grid->addWidget(headingRow, 0, 2);
    // The frames' numbers do not follow the queries: Frame3 holds the first, Frame1 the second and
    // Frame2 the third. This array, arrows and expands must keep the row order of rows_.
    QGroupBox *const frames[] = {Frame3, Frame1, Frame2};
    QLabel *const arrows[] = {Labela, Labelb, Labelc};
    // The first query has no check box because it is in use in each search.
    QCheckBox *const expands[] = {nullptr, Check1, Check2};
    for (int r = 0; r < 3; ++r) {
        QWidget *andOr = rows_[r].andOr;
        rowLayout(frames[r], andOr, rows_[r].field, rows_[r].op, rows_[r].value);
        grid->addWidget(arrows[r], r + 1, 0);
        if (expands[r])
            grid->addWidget(expands[r], r + 1, 1);
        grid->addWidget(frames[r], r + 1, 2);
    }
    grid->setColumnStretch(2, 1);
    // The state that belongs to two unticked check boxes. From here on Check1_Click and
    // Check2_Click keep the frames and arrows in step with them.
    Frame1->setEnabled(false);
    Frame2->setEnabled(false);
    Labelb->hide();
    Labelc->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command4);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Label3);
    layout->addLayout(buttons);

    // clicked is not sent by setChecked, so code that changes a check box has to call its handler
    // itself.
    connect(Check1, &QCheckBox::clicked, this, &QueryForm::Check1_Click);
    connect(Check2, &QCheckBox::clicked, this, &QueryForm::Check2_Click);
    shared::connectGuarded(Command1, &QPushButton::clicked, this, &QueryForm::Command1_Click);
    shared::connectGuarded(Command2, &QPushButton::clicked, this, &QueryForm::Command2_Click);
    shared::connectGuarded(Command3, &QPushButton::clicked, this, &QueryForm::Command3_Click);
    shared::connectGuarded(Command4, &QPushButton::clicked, this, &QueryForm::Command4_Click);
    Form_Load();
}

// Offers the fields of the session's recordset. Without a recordset the lists stay empty, but the
// boxes still show Airline and take typed names.
void QueryForm::Form_Load()
{
    const db::Recordset *recordset = session_.recordset();
    QStringList fields;
    for (int i = 0; recordset && i < recordset->fieldCount(); ++i)
        fields << recordset->fieldName(i);
    for (QComboBox *field : {Combo1, Combo2, Combo3}) {
        // Appends without clearing, so a second call on the same form would list each field twice.
        field->addItems(fields);
        // The first field added has become the box's text, so Airline is put back.
        field->setEditText(column::Airline);
    }
}

// The third query builds on the second: with both ticked, unticking Check1 unticks Check2 as well
// and leaves one query in use.
void QueryForm::Check1_Click()
{
    Frame1->setEnabled(Check1->isChecked());
    Labelb->setVisible(Check1->isChecked());
    if (!Check1->isChecked() && Check2->isChecked()) {
        Check2->setChecked(false);
        Check2_Click();
    }
}

void QueryForm::Check2_Click()
{
    // A tick without the second query is taken back at once, before the frame and arrow are set
    // from it. The queries in use therefore run on from the first without a gap.
    if (!Check1->isChecked())
        Check2->setChecked(false);
    Frame2->setEnabled(Check2->isChecked());
    Labelc->setVisible(Check2->isChecked());
}

void QueryForm::warn(const QString &text)
{
    shared::showMessage(this, text, Title, ui::MessageIcon::Exclamation);
}

// Only exactly "like" adds the wildcards; "LIKE" goes to the store unchanged, without them.
// The value is kept for the SQL text; the row's hidden box shows it as well.
void QueryForm::prepare(int r)
{
    const Row &row = rows_[r];
    const QString op = row.op->currentText();
    // With like, KLM becomes *KLM* and so is found anywhere in the field; with =, it stays KLM.
    preparedValues_[r] = op == QLatin1String("like")
                             ? QLatin1Char('*') + row.value->text() + QLatin1Char('*')
                             : row.value->text();
    row.prepared->setText(preparedValues_[r]);
}

// Takes the words from the boxes but the value from preparedValues_, so prepare(r) must have run
// since the value was last changed. The first row has no joining box and gives an empty joining
// word.
CatalogueQuery::Condition QueryForm::condition(int r) const
{
    const Row &row = rows_[r];
    return {.join = row.andOr ? row.andOr->currentText() : QString(),
            .column = row.field->currentText(),
            .comparison = row.op->currentText(),
            .value = preparedValues_[r]};
}

// The editable boxes reach the SQL text as words, so only the table's columns, the two
// operators and the two joining words are let through (letter case ignored, as the store does).
bool QueryForm::typedWordsAreValid(int rowsInUse)
{
    QStringList columns;
    // A database error while reading the columns is shown to the user and counts as not valid, so
    // no search is run.
    try {
        columns = session_.columns();
    } catch (const db::DbError &error) {
        warn(shared::errorText(error.number(), error.description()));
        return false;
    }
    // Stops at the first wrong word, so the user gets one message at a time. Rows beyond rowsInUse
    // are passed over: a wrong word in a query that is switched off does not hold up the search.
    for (int r = 0; r < rowsInUse; ++r) {
        const Row &row = rows_[r];
        const QString field = row.field->currentText();
        if (!columns.contains(field, Qt::CaseInsensitive)) {
            warn(QStringLiteral("\"%1\" is not a field of the catalogue; choose one from the list.")
                     .arg(field));
            return false;
        }
        const QString op = row.op->currentText();
        if (op.compare(QLatin1String("="), Qt::CaseInsensitive) != 0 &&
            op.compare(QLatin1String("like"), Qt::CaseInsensitive) != 0) {
            warn(QStringLiteral("\"%1\" is not an operator; use = or like.").arg(op));
            return false;
        }
        if (row.andOr) {
            const QString word = row.andOr->currentText();
            if (word.compare(QLatin1String("And"), Qt::CaseInsensitive) != 0 &&
                word.compare(QLatin1String("Or"), Qt::CaseInsensitive) != 0) {
                warn(QStringLiteral("\"%1\" cannot join two queries; use And or Or.").arg(word));
                return false;
            }
        }
    }
    return true;
}

void QueryForm::Command1_Click()
{
    // All eight boxes must hold some text, even those of a query that is switched off; only the
    // check of the words goes by the rows in use.
    for (QComboBox *box : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo1is, Combo2is, Combo3is}) {
        if (box->currentText().isEmpty()) {
            warn(QStringLiteral("One of the FIELDS or OPERATOR is EMPTY"));
            return;
        }
    }
    // No tick gives 1, Check1 alone 2 and both 3.
    const int rowsInUse = Check1->isChecked() ? (Check2->isChecked() ? 3 : 2) : 1;
    if (!typedWordsAreValid(rowsInUse))
        return;
    std::vector<CatalogueQuery::Condition> conditions;
    if (rowsInUse == 1) {
        // An empty value is refused because with like it would become **, which narrows nothing
        // down.
        if (Text1->text().isEmpty()) {
            warn(QStringLiteral("Search Criteria cannot be EMPTY"));
        } else {
            prepare(0);
            conditions.push_back(condition(0));
        }
    } else {
        for (int r = 0; r < rowsInUse; ++r)
            prepare(r);
        // Text3 counts only with three rows in use; otherwise its frame is disabled and the user
        // could not fill it.
        const bool anyEmpty = Text1->text().isEmpty() || Text2->text().isEmpty() ||
                              (rowsInUse == 3 && Text3->text().isEmpty());
        if (anyEmpty) {
            warn(QStringLiteral("One of the Search Criteria is EMPTY"));
        } else {
            for (int r = 0; r < rowsInUse; ++r)
                conditions.push_back(condition(r));
        }
    }
    // After a warning about an empty value there are no conditions: the run is skipped, and the
    // counters are refreshed all the same. When run returns false, the method ends without
    // refreshing them. The conditions are moved from here and must not be used afterwards.
    if (!conditions.empty() && !session_.run(CatalogueQuery::builder(std::move(conditions))))
        return;
    view_.refreshCounters();
}

void QueryForm::Command4_Click()
{
    // The boxes are reset only after this has succeeded, so a failed run leaves the typed search
    // in place.
    if (!session_.run(CatalogueQuery::allRecords()))
        return;
    view_.refreshCounters();
    resetRows();
}

// Puts back the values the form opens with and leaves the field lists alone. The prepared values
// keep their last contents until prepare() next writes them.
void QueryForm::resetRows()
{
    for (QLineEdit *value : {Text1, Text2, Text3})
        value->clear();
    for (QComboBox *field : {Combo1, Combo2, Combo3})
        field->setEditText(column::Airline);
    Labelb->setEnabled(false);
    Labelc->setEnabled(false);
    for (QComboBox *op : {Combo1is, Combo2is, Combo3is})
        op->setEditText(QStringLiteral("="));
    for (QComboBox *andOr : {Combo4, Combo5})
        andOr->setEditText(QStringLiteral("And"));
    Check1->setChecked(false);
    // Called by hand, as setChecked does not set it off; it disables the second query's frame and
    // hides its arrow.
    Check1_Click();
    Check2->setChecked(false);
    Check2_Click();
}

void QueryForm::Command2_Click()
{
    // closeEvent runs inside close(), so the view gets closeSearch before showSearch. The deletion
    // that follows a close waits for the event loop, which leaves view_ usable on the next line.
    close();
    view_.showSearch(false);
}

void QueryForm::Command3_Click()
{
    close();
}

// Both closing buttons and the window's own close box lead here, so the view is told in one place
// that the search has closed.
void QueryForm::closeEvent(QCloseEvent *event)
{
    view_.closeSearch();
    event->accept();
}

} // namespace catalogue
