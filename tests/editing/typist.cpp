// The user's hands inside the real program, loaded as a Qt input plugin
// (QT_QPA_GENERIC_PLUGINS=typist:TEXT): once the main window shows, it starts a new entry in
// the Edit Detail View, types TEXT into the Airline box without storing it, and writes "typed"
// to standard output; or a line saying what it could not do.
#include <QApplication>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>

class Typist : public QObject
{
public:
    explicit Typist(const QString &text) : text_(text)
    {
        connect(&poll_, &QTimer::timeout, this, &Typist::typeOnceShown);
        poll_.start(50);
    }

private:
    void typeOnceShown()
    {
        QWidget *window = shownMainWindow();
        if (!window)
            return;
        poll_.stop();
        std::printf("%s\n", qPrintable(typeNewEntry(*window)));
        std::fflush(stdout);
    }

    // The main window once it is on the screen with no question in front of it.
    static QWidget *shownMainWindow()
    {
        if (QApplication::activeModalWidget())
            return nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("Form1") && window->isVisible() &&
                window->windowHandle() && window->windowHandle()->isExposed())
                return window;
        }
        return nullptr;
    }

    QString typeNewEntry(QWidget &window) const
    {
        auto *tabs = window.findChild<QTabBar *>(QStringLiteral("TabStrip1"));
        if (!tabs)
            return QStringLiteral("typist: no tab strip");
        int tab = 0;
        while (tab < tabs->count() &&
               tabs->tabText(tab).remove(QLatin1Char('&')) != QStringLiteral("Edit Detail View"))
            ++tab;
        if (tab == tabs->count())
            return QStringLiteral("typist: no Edit Detail View tab");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        auto *newEntry = window.findChild<QPushButton *>(QStringLiteral("Command5"));
        if (!newEntry || !newEntry->isVisible() || !newEntry->isEnabled())
            return QStringLiteral("typist: the New button cannot be clicked");
        QTest::mouseClick(newEntry, Qt::LeftButton);
        auto *airline = window.findChild<QLineEdit *>(QStringLiteral("txtFields(0)"));
        if (!airline || airline->isReadOnly())
            return QStringLiteral("typist: the Airline box takes no typing");
        QTest::keyClicks(airline, text_);
        if (airline->text() != text_)
            return QStringLiteral("typist: the Airline box shows ") + airline->text();
        return QStringLiteral("typed");
    }

    const QString text_;
    QTimer poll_;
};

class TypistPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "typist.json")

public:
    QObject *create(const QString &, const QString &text) override { return new Typist(text); }
};

#include "typist.moc"
