// Controls that rearrange themselves when there is little room across: wrapping radio buttons
// and columns that stack.
#include "platform/ui/scrollwhensmall.h"
#include "platform/ui/wrappingbutton.h"

#include <QBoxLayout>
#include <QTest>
#include <QWidget>

namespace {

// Checks layouts at two widths each, one too narrow for the content and one with room to spare.
// The windows are really shown and resized, because the arrangement follows from the layout pass
// that a resize sets off. That pass may come later through the event loop, so results after a
// resize of a shown window are polled. This caption is long enough to need several lines in the
// narrow window.
const QString LongCaption =
    QStringLiteral("Airline, Country, Type, Registration, Construction Number, Location Taken, "
                   "Remarks (Landscape Format, Font size 8)");

} // namespace

class NarrowLayoutsTest : public QObject
{
    Q_OBJECT

private slots:
    // Narrower than one line, each caption takes the lines it needs and no caption runs into
    // the next; wide enough, each stays one line.
    void radioCaptionsWrapWithoutOverlapping()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QList<ui::WrappingRadioButton *> options;
        for (int i = 0; i < 3; ++i)
            layout->addWidget(options.emplaceBack(new ui::WrappingRadioButton(LongCaption)));
        // Takes up the spare height of the window, so the heights measured below come from the
        // captions and not from leftover space.
        layout->addStretch();
        const int oneLine = options.first()->heightForWidth(options.first()->sizeHint().width());
        QVERIFY(options.first()->minimumSizeHint().width() < options.first()->sizeHint().width());

        window.resize(options.first()->minimumSizeHint().width() * 3, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < options.size(); ++i) {
            const QWidget *option = options.at(i);
            QVERIFY(option->height() >= option->heightForWidth(option->width()));
            QVERIFY(option->height() > oneLine);
            if (i > 0)
                QVERIFY(option->y() >= options.at(i - 1)->geometry().bottom());
        }

        // The 40 pixels beyond the one-line width leave room for the layout's margins.
        window.resize(options.first()->sizeHint().width() + 40, 600);
        QTRY_COMPARE(options.first()->height(), oneLine);
    }

    void columnsStackWhenNarrowAndStandSideBySideWhenWide()
    {
        QWidget owner;
        auto *columns = new QBoxLayout(QBoxLayout::LeftToRight);
        for (int i = 0; i < 2; ++i) {
            auto *column = new QWidget;
            column->setMinimumSize(300, 100);
            columns->addWidget(column);
        }
        ui::scrollWhenSmall(&owner, columns);
        ui::stackWhenNarrow(&owner, columns);
        // Side by side the columns need at least 2 × 300 = 600 pixels, so 500 must stack them and
        // 900 must not.
        owner.resize(500, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QTRY_COMPARE(columns->direction(), QBoxLayout::TopToBottom);
        owner.resize(900, 400);
        QTRY_COMPARE(columns->direction(), QBoxLayout::LeftToRight);
    }
};

QTEST_MAIN(NarrowLayoutsTest)
#include "tst_narrowlayouts.moc"
