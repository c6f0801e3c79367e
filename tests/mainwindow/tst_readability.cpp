// Readable main window: text against its background reaches a contrast of 4.5:1 (WCAG AA)
// as the controls are drawn, style sheets included; the detail boxes that cannot be changed
// are read-only boxes that look different from the boxes that can, keep the focus and can be
// copied from, and what is typed into them is never stored.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/uitesting.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cmath>

using catalogue::Form1;

namespace {

constexpr double Needed = 4.5;

double luminance(const QColor &colour)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of text as drawn: the commonest colour of the control is its background, and
// the text's colour is the one that stands out most from it (the full colour of the
// letters' strokes; smoothed edges only lie between the two).
double drawnContrast(QWidget *control)
{
    const QImage drawn = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            ++counts[drawn.pixel(x, y)];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(it.key()), QColor(background)));
    return best;
}

// The contrast of the colours the control is told to draw with, as its style sheet and
// palette resolve them.
double paletteContrast(const QWidget *control, QPalette::ColorGroup group)
{
    const QPalette &colours = control->palette();
    return contrast(colours.color(group, control->foregroundRole()),
                    colours.color(group, control->backgroundRole()));
}

const QVariantMap Stored = {{QStringLiteral("Airline"), QStringLiteral("KLM")},
                            {QStringLiteral("Country"), QStringLiteral("Netherlands")},
                            {QStringLiteral("Type"), QStringLiteral("Fokker 100")},
                            {QStringLiteral("Registration"), QStringLiteral("PH-KLC")},
                            {QStringLiteral("Construction"), QStringLiteral("11244")},
                            {QStringLiteral("Location"), QStringLiteral("Schiphol")},
                            {QStringLiteral("Info"), QStringLiteral("Taxiing in")},
                            {QStringLiteral("PicLoc"), QStringLiteral("/nowhere/ph-klc.jpg")},
                            {QStringLiteral("DateM"), QStringLiteral("12-05-1996")},
                            {QStringLiteral("SlideBox"), QStringLiteral("4")},
                            {QStringLiteral("SlideTray"), QStringLiteral("7")},
                            {QStringLiteral("SlidePos"), QStringLiteral("12")},
                            {QStringLiteral("Quality"), QStringLiteral("Good")}};

} // namespace

class ReadabilityTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { fixture_ = std::make_unique<MainWindowFixture>(); }

    void cleanup() { fixture_.reset(); }

    void textReachesContrast_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("control");
        for (const char *box :
             {"txtFields(0)", "txtFields(6)", "txtFields(7)", "txtFields(9)", "Text1(0)"})
            QTest::addRow("read-only %s", box)
                << QStringLiteral("Detail View") << QString::fromUtf8(box);
        for (const char *box : {"txtFields(0)", "txtFields(6)", "txtFields(7)", "Text1(0)"})
            QTest::addRow("editing %s", box)
                << QStringLiteral("Edit Detail View") << QString::fromUtf8(box);
        for (const char *control :
             {"lblLabels(0)", "lblLabels(7)", "Label3", "Command1", "Labelout", "Command11"})
            QTest::addRow("%s", control)
                << QStringLiteral("Detail View") << QString::fromUtf8(control);
        for (const char *control : {"Label8"})
            QTest::addRow("%s", control)
                << QStringLiteral("Main View") << QString::fromUtf8(control);
    }

    void textReachesContrast()
    {
        QFETCH(QString, tab);
        QFETCH(QString, control);
        openOnTheEntry(tab);
        if (control == QLatin1String("Command11"))
            QVERIFY(click(window(), "Command13")); // the admin tools, Cleanup among them
        auto *shown = controlNamed<QWidget>(window(), qPrintable(control));
        QVERIFY(shown->isVisible());
        QVERIFY2(!controlText(shown).isEmpty(), "nothing to read");
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            const double told =
                paletteContrast(shown, shown->isEnabled() ? group : QPalette::Disabled);
            QVERIFY2(told >= Needed, qPrintable(QStringLiteral("%1:1").arg(told, 0, 'f', 2)));
        }
        const double drawn = drawnContrast(shown);
        QVERIFY2(drawn >= Needed, qPrintable(QStringLiteral("%1:1 drawn").arg(drawn, 0, 'f', 2)));
    }

    // Every box of the detail view: read-only, with a background unlike an editable box's,
    // reached by the mouse, its text copied; keys that would type, delete, cut or paste
    // change nothing in the catalogue.
    void readOnlyBoxTakesNoTyping_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        const std::pair<const char *, const char *> boxes[] = {
            {"txtFields(0)", "Airline"},      {"txtFields(1)", "Country"},
            {"txtFields(2)", "Type"},         {"txtFields(3)", "Registration"},
            {"txtFields(4)", "Construction"}, {"txtFields(5)", "Location"},
            {"txtFields(6)", "Info"},         {"txtFields(7)", "PicLoc"},
            {"txtFields(9)", "DateM"},        {"Text1(0)", "SlideBox"},
            {"Text1(3)", "Quality"}};
        for (const auto &[box, column] : boxes)
            QTest::newRow(box) << QString::fromUtf8(box) << QString::fromUtf8(column);
    }

    void readOnlyBoxTakesNoTyping()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        openOnTheEntry(QStringLiteral("Detail View"));
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        auto *typed = controlNamed<QWidget>(window(), qPrintable(box));
        auto *line = qobject_cast<QLineEdit *>(typed);
        auto *plain = qobject_cast<QPlainTextEdit *>(typed);
        QVERIFY(typed->isVisible() && typed->isEnabled());
        QVERIFY(line ? line->isReadOnly() : plain->isReadOnly());
        QVERIFY(typed->palette().color(QPalette::Base) != window().palette().color(QPalette::Base));

        QWidget *target = plain ? plain->viewport() : typed;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QCOMPARE(QApplication::focusWidget(), typed);
        QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(typed, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Stored.value(column).toString());

        QGuiApplication::clipboard()->setText(QStringLiteral("Pasted"));
        QTest::keyClicks(typed, QStringLiteral("Typed"));
        for (const QKeySequence::StandardKey key :
             {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Delete,
              QKeySequence::DeleteStartOfWord, QKeySequence::Undo})
            QTest::keySequence(typed, key);
        QTest::keyClick(typed, Qt::Key_Backspace);
        QTest::keyClick(typed, Qt::Key_Return);
        QVERIFY(click(window(), "Command1")); // the next entry: what was typed would be stored
        fixture_->discard();                  // and so it would on closing
        QCOMPARE(storedFirstEntry(), Stored);
    }

    // The boxes of the edit view still take typing, and it is stored: the look is the only
    // thing that differs between the two.
    void editableBoxIsStored()
    {
        openOnTheEntry(QStringLiteral("Edit Detail View"));
        QLineEdit *country = detailBox(window(), 1);
        QVERIFY(!country->isReadOnly());
        QVERIFY(country->palette().color(QPalette::Base) !=
                detailBox(window(), 7)->palette().color(QPalette::Base));
        country->selectAll();
        QTest::keyClicks(country, QStringLiteral("Holland"));
        QVERIFY(click(window(), "Command1"));
        fixture_->discard();
        QVariantMap expected = Stored;
        expected.insert(QStringLiteral("Country"), QStringLiteral("Holland"));
        QCOMPARE(storedFirstEntry(), expected);
    }

private:
    Form1 &window() { return fixture_->window(); }

    static QString controlText(const QWidget *control)
    {
        if (const auto *line = qobject_cast<const QLineEdit *>(control))
            return line->text();
        if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control))
            return plain->toPlainText();
        if (const auto *label = qobject_cast<const QLabel *>(control))
            return label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(control))
            return button->text();
        return {};
    }

    // The entry under test and one after it, the window on the first in that view.
    void openOnTheEntry(const QString &tab)
    {
        QVariantMap second = Stored;
        second.insert(QStringLiteral("Airline"), QStringLiteral("Martinair"));
        fixture_->catalogue().insert({Stored, second});
        QVERIFY(fixture_->open());
        clickTab(window(), tab);
    }

    QVariantMap storedFirstEntry() const
    {
        const auto stored = fixture_->catalogue().open()->openRecordset(
            catalogue::CatalogueQuery::allRecords().select());
        stored->moveFirst();
        QVariantMap entry;
        for (auto it = Stored.cbegin(); it != Stored.cend(); ++it)
            entry.insert(it.key(), stored->value(it.key()));
        return entry;
    }

    std::unique_ptr<MainWindowFixture> fixture_;
};

QTEST_MAIN(ReadabilityTest)
#include "tst_readability.moc"
