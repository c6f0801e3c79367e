// The search window, the query builder and the help on a real screen: each one's frame, the
// window manager's title bar and borders included, lies within what the screen offers, when
// it first opens and when it comes back to a place kept at another scale or without a frame.
#include "catalogue/mainwindow/form1.h"
#include "platform/help/viewer/helpwindow.h"
#include "platform/ui/windowplaces.h"
#include "tests/support/mainwindowtesting.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class WindowsFitTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        places_ = std::make_unique<QTemporaryDir>();
        ui::WindowPlaces::useFile(placesFile());
        fixture_ = std::make_unique<MainWindowFixture>();
    }

    void cleanup()
    {
        help_.reset();
        fixture_.reset();
        ui::WindowPlaces::useFile({});
    }

    void windowFits_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kept"); // the place kept from before, if any
        for (const char *window : {"search", "query builder", "help"}) {
            QTest::addRow("%s, first time", window) << window << "nothing";
            // In the bottom right corner, with the frame another scale saw, or none seen.
            QTest::addRow("%s, kept at another scale", window) << window << "small frame";
            QTest::addRow("%s, kept unframed", window) << window << "no frame";
        }
    }

    void windowFits()
    {
        QFETCH(QString, window);
        QFETCH(QString, kept);
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect available = screen->availableGeometry();
        if (kept != QLatin1String("nothing")) {
            QWidget *probe = open(window); // for its class name and its size
            QVERIFY(probe);
            const QSize size = probe->size();
            const QString key = QCoreApplication::applicationName() + QLatin1Char('/') +
                                QString::fromLatin1(probe->metaObject()->className())
                                    .replace(QStringLiteral("::"), QStringLiteral("-"));
            closeAll();
            QSettings places(placesFile(), QSettings::IniFormat);
            places.setValue(
                key, QRect(available.bottomRight() - QPoint(size.width(), size.height()), size));
            places.setValue(key + QStringLiteral("-frame"), kept == QLatin1String("no frame")
                                                                ? QVariantList{0, 0, 0, 0}
                                                                : QVariantList{1, 5, 1, 1});
        }
        QWidget *shown = open(window);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // Framed, and then pulled in where it reaches past the screen; a loaded machine is slow
        // to do either, so the waits are long (they end as soon as the window is right).
        QTRY_VERIFY_WITH_TIMEOUT(shown->frameGeometry() != shown->geometry(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(available.contains(shown->frameGeometry()),
                                  qPrintable(rectText(shown->frameGeometry()) +
                                             QStringLiteral(" outside ") + rectText(available)),
                                  10000);
    }

private:
    QString placesFile() const { return places_->filePath(QStringLiteral("windows.ini")); }

    QWidget *open(const QString &window)
    {
        if (window == QLatin1String("help")) {
            help_ = std::make_unique<ui::HelpWindow>();
            ui::WindowPlaces::remember(help_.get());
            help_->openDocument(QStringLiteral(HELP_DOCUMENT_PATH));
            help_->show();
            return help_.get();
        }
        if (!fixture_->isOpen() && !fixture_->openShown())
            return nullptr;
        catalogue::Form1 &main = fixture_->window();
        main.showSearch(true);
        if (window == QLatin1String("query builder"))
            main.showQueryBuilder();
        const QString name = window == QLatin1String("search") ? QStringLiteral("Search")
                                                               : QStringLiteral("QueryForm");
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name && top->isVisible())
                return top;
        }
        return nullptr;
    }

    void closeAll()
    {
        help_.reset();
        fixture_->discard();
    }

    std::unique_ptr<QTemporaryDir> places_;
    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<ui::HelpWindow> help_;
};

QTEST_MAIN(WindowsFitTest)
#include "tst_windowsfit.moc"
