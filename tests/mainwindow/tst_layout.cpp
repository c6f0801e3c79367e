// The windows on small and dense screens: built for one screen each (a 1366 × 768 one at
// 100 %, a 1600 × 1000 one at 200 %, which leaves 800 × 500 device-independent pixels), each
// window shown there must fit with everything on it reachable, and every tab of the strip
// must be reachable by mouse however narrow the main window is.
#include "catalogue/editing/copyselect.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/mainwindow/frmsplash.h"
#include "catalogue/pictures/examplefrom.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/uitesting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using catalogue::Form1;

namespace {

// A window manager's title bar and borders (up to 16 px across and 40 px down) and a desktop
// panel of up to 40 px take this much of what the screen offers; the offscreen platform
// reports the whole screen as available.
constexpr QSize FrameAndPanel{16, 80};

QSize room()
{
    return QGuiApplication::primaryScreen()->availableSize() - FrameAndPanel;
}

bool fits(const QSize &size, const QSize &space)
{
    return size.width() <= space.width() && size.height() <= space.height();
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

// Whether a control lies in a scroll area, where it is reached by scrolling.
bool scrolls(const QWidget *control, const QWidget *window)
{
    for (const QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(w))
            return true;
    }
    return false;
}

// What is wrong with the window as shown: larger than the room on the screen, smaller than it
// can be laid out in, or a visible control cut off by its edges.
QString fault(const QWidget &window)
{
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    if (!fits(minimum, room()))
        return QStringLiteral("%1 needs at least %2, the screen leaves %3")
            .arg(window.objectName(), sizeText(minimum), sizeText(room()));
    if (!fits(window.size(), room()))
        return QStringLiteral("%1 is shown at %2, the screen leaves %3")
            .arg(window.objectName(), sizeText(window.size()), sizeText(room()));
    if (!QGuiApplication::primaryScreen()->availableGeometry().contains(window.frameGeometry()))
        return QStringLiteral("%1 lies partly off the screen").arg(window.objectName());
    if (!fits(minimum, window.size()))
        return QStringLiteral("%1 is squeezed below its minimum").arg(window.objectName());
    // A panel may scroll down on a small screen, but never sideways as well.
    for (const QScrollArea *area :
         window.findChildren<QScrollArea *>(QStringLiteral("scrolledContents"))) {
        if (area->isVisibleTo(&window) && area->horizontalScrollBar()->maximum() > 0)
            return QStringLiteral("%1 scrolls sideways: %2 px wide in %3")
                .arg(QString::fromLatin1(area->parentWidget()->metaObject()->className()))
                .arg(area->widget()->minimumSizeHint().width())
                .arg(area->viewport()->width());
    }
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        if (!control->isVisibleTo(&window) || control->isWindow() || scrolls(control, &window))
            continue;
        const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (!window.rect().contains(place))
            return QStringLiteral("%1 is cut off by the window's edge").arg(control->objectName());
    }
    return {};
}

// The part of the strip where tabs show: the scroll buttons, when there, lie over its end.
QRect visibleTabArea(const QTabBar &tabs)
{
    QRect area = tabs.rect();
    for (const QToolButton *arrow : tabs.findChildren<QToolButton *>()) {
        if (arrow->isVisible())
            area.setRight(std::min(area.right(), arrow->x() - 1));
    }
    return area;
}

// The strip's arrow button that scrolls towards its right end (or its left): of the two, the
// one further that way.
QToolButton *scrollButton(const QTabBar &tabs, bool towardsRight)
{
    QToolButton *chosen = nullptr;
    for (QToolButton *arrow : tabs.findChildren<QToolButton *>()) {
        if (arrow->isVisible() && (!chosen || (arrow->x() > chosen->x()) == towardsRight))
            chosen = arrow;
    }
    return chosen;
}

} // namespace

class LayoutTest : public QObject
{
    Q_OBJECT

public:
    // Before the application starts: the platform is told the screen it shows on.
    static void initMain() { qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SCREENS_FILE); }

private slots:
    void init() { fixture_ = std::make_unique<MainWindowFixture>(); }

    void cleanup() { fixture_.reset(); }

    void theScreenIsTheOneAskedFor()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QString file = QStringLiteral(SCREENS_FILE);
        QCOMPARE(screen->size(),
                 file.contains(QLatin1String("hidpi")) ? QSize(800, 500) : QSize(1366, 768));
        QCOMPARE(screen->devicePixelRatio(), file.contains(QLatin1String("hidpi")) ? 2.0 : 1.0);
    }

    void mainWindowFitsInEachView_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("adminTools");
        for (const char *tab : {"Main View", "Edit Main View", "Detail View", "Edit Detail View",
                                "ThumbGrid", "Print Screen", "Stats", "Web"})
            QTest::newRow(tab) << QString::fromUtf8(tab) << false;
        QTest::newRow("Detail View with the admin tools") << QStringLiteral("Detail View") << true;
    }

    void mainWindowFitsInEachView()
    {
        QFETCH(QString, tab);
        QFETCH(bool, adminTools);
        insertEntries(12);
        QVERIFY(fixture_->open());
        clickTab(window(), tab);
        if (adminTools)
            QVERIFY(click(window(), "Command13"));
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        const QString wrong = fault(window());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The windows the main window's buttons open, each on the same screen.
    void windowsOpenedFromTheMainWindowFit_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("buttons"); // clicked in turn, separated by spaces
        QTest::newRow("search") << QStringLiteral("Detail View") << QStringLiteral("SearchC");
        QTest::newRow("thumbnails") << QStringLiteral("Detail View") << QStringLiteral("Command8");
        QTest::newRow("picture info")
            << QStringLiteral("Detail View") << QStringLiteral("Infocommand");
        QTest::newRow("go to") << QStringLiteral("Detail View") << QStringLiteral("GotoCMD");
        QTest::newRow("broken links")
            << QStringLiteral("Detail View") << QStringLiteral("Command13 Command10");
        QTest::newRow("picture directory")
            << QStringLiteral("Detail View") << QStringLiteral("Command13 Command12");
        QTest::newRow("cleanup") << QStringLiteral("Detail View")
                                 << QStringLiteral("Command13 Command11");
        QTest::newRow("about") << QStringLiteral("About") << QString();
        QTest::newRow("report preview")
            << QStringLiteral("Print Screen") << QStringLiteral("Option1(0) Command9");
    }

    void windowsOpenedFromTheMainWindowFit()
    {
        QFETCH(QString, tab);
        QFETCH(QString, buttons);
        insertEntries(12);
        QVERIFY(fixture_->open());
        clickTab(window(), tab);
        for (const QString &name : buttons.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY(click(window(), qPrintable(name)));
        QWidget *opened = nullptr;
        QTRY_VERIFY((opened = otherWindow()) != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        const QString wrong = fault(*opened);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Windows shown without the main window's buttons: the splash while loading, the picture
    // example, the copy choice.
    void standaloneWindowsFit_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"splash", "example", "copy choice"})
            QTest::newRow(kind) << QString::fromUtf8(kind);
    }

    void standaloneWindowsFit()
    {
        QFETCH(QString, kind);
        std::unique_ptr<QWidget> shown;
        if (kind == QLatin1String("splash"))
            shown = std::make_unique<catalogue::frmSplash>();
        else if (kind == QLatin1String("example"))
            shown = std::make_unique<catalogue::ExampleFrom>(nullptr);
        else
            shown = std::make_unique<catalogue::CopySelect>(nullptr);
        shown->setAttribute(Qt::WA_DeleteOnClose, false);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const QString wrong = fault(*shown);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // At the narrowest the window can be, every tab can be scrolled into sight by the strip's
    // visible arrow buttons and chosen by a click.
    void everyTabIsReachableByMouse()
    {
        insertEntries(3);
        QVERIFY(fixture_->open());
        clickTab(window(), QStringLiteral("Main View"));
        window().resize(window().minimumSizeHint().width(), window().height());
        auto *tabs = controlNamed<QTabBar>(window(), "TabStrip1");
        QTRY_VERIFY(tabs->width() <= window().width());
        const QStringList views = QStringLiteral("Main View|Edit Main View|Detail View|Edit Detail "
                                                 "View|ThumbGrid|Print Screen|Stats|Web")
                                      .split(QLatin1Char('|'));
        bool scrolled = false;
        for (int i = tabs->count() - 1; i >= 0; --i) {
            int steps = 0;
            while (!visibleTabArea(*tabs).contains(tabs->tabRect(i)) && steps++ < tabs->count()) {
                const bool right = tabs->tabRect(i).right() > visibleTabArea(*tabs).right();
                QToolButton *arrow = scrollButton(*tabs, right);
                QVERIFY2(arrow, qPrintable(tabs->tabText(i) + QStringLiteral(" out of sight")));
                QVERIFY(click(arrow));
                scrolled = true;
            }
            QVERIFY2(visibleTabArea(*tabs).contains(tabs->tabRect(i)),
                     qPrintable(tabs->tabText(i)));
            if (!views.contains(tabs->tabText(i)))
                continue; // the tabs that act (refresh, about, help, exit) are only seen
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QCOMPARE(tabs->currentIndex(), i);
        }
        // On the small screens the strip is wider than the narrowest window.
        QVERIFY(scrolled || fits(tabs->sizeHint(), window().size()));
    }

private:
    Form1 &window() { return fixture_->window(); }

    QWidget *otherWindow()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != &window() && top->isVisible() && !(top->windowType() == Qt::Popup) &&
                !(top->windowType() == Qt::ToolTip))
                return top;
        }
        return nullptr;
    }

    void insertEntries(int count)
    {
        QList<QVariantMap> entries;
        for (int i = 0; i < count; ++i)
            entries << QVariantMap{{QStringLiteral("Airline"), QStringLiteral("KLM %1").arg(i)},
                                   {QStringLiteral("Country"), QStringLiteral("Netherlands")},
                                   {QStringLiteral("Type"), QStringLiteral("Fokker 100")},
                                   {QStringLiteral("Registration"),
                                    QStringLiteral("PH-K%1").arg(i, 2, 10, QLatin1Char('0'))}};
        fixture_->catalogue().insert(entries);
    }

    std::unique_ptr<MainWindowFixture> fixture_;
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
