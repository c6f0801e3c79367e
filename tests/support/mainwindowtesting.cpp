#include "mainwindowtesting.h"

#include "catalogue/mainwindow/form1.h"
#include "platform/ui/latestpicture.h"
#include "testcatalogue.h"

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTest>

void clickTab(catalogue::Form1 &window, const QString &caption)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the main window was not shown");
    for (int i = 0; i < window.TabStrip1->count(); ++i) {
        if (window.TabStrip1->tabText(i) == caption) {
            QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {},
                              window.TabStrip1->tabRect(i).center());
            return;
        }
    }
    qFatal("no tab %s", qPrintable(caption));
}

bool waitForPictures(const QObject &window, int timeoutMs)
{
    const auto loaders = window.findChildren<ui::LatestPicture *>();
    return QTest::qWaitFor(
        [&] {
            return std::none_of(loaders.begin(), loaders.end(),
                                [](auto *l) { return l->isPending(); });
        },
        timeoutMs);
}

QString addPictureFile(const TestCatalogue &catalogue, const QString &fileName)
{
    const QDir directory(catalogue.directory());
    const QString path = directory.filePath(fileName);
    QFile::copy(directory.filePath(QStringLiteral("no.jpg")), path);
    return path;
}
