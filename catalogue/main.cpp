// Skyfolio: a catalogue of aircraft photographs and slides.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/mainwindow/frmsplash.h"
#include "catalogue/store/clock.h"
#include "catalogue/store/modglobals.h"
#include "platform/db/dbengine.h"
#include "platform/ui/terminationsignals.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skyfolio"));
    ui::quitOnTerminationSignals();
    QPointer<catalogue::Form1> mainWindow;
    catalogue::modGlobals startup(
        [&] {
            mainWindow = new catalogue::Form1(catalogue::steadyClock());
            mainWindow->setAttribute(Qt::WA_DeleteOnClose);
            if (mainWindow->Form_Load())
                mainWindow->show();
            else
                delete mainWindow;
        },
        [] { return std::make_unique<catalogue::frmSplash>(); });
    int result = 0;
    if (startup.Main() && mainWindow)
        result = QApplication::exec();
    // Every connection goes, and with the last one the lock file.
    delete mainWindow;
    db::DbEngine::instance().closeAll();
    return result;
}
