// Skyfolio: a catalogue of aircraft photographs and slides.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/mainwindow/frmsplash.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/startup/modglobals.h"
#include "catalogue/store/clock.h"
#include "platform/db/dbengine.h"
#include "platform/ui/terminationsignals.h"
#include "platform/ui/windowplaces.h"
#include "shared/memorypolicy.h"
#include "shared/programdirectory.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>

int main(int argc, char *argv[])
{
    shared::handLargeBlocksBackToTheSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skyfolio"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skyfolio.Skyfolio"));
    QApplication::setWindowIcon(
        QIcon(shared::ProgramDirectory::resourceFilePath(QStringLiteral("skyfolio.png"))));
    ui::WindowPlaces::useFile(shared::ProgramDirectory::windowPlacesFilePath());
    ui::quitOnTerminationSignals();
    // Turns null by itself when the window is destroyed, on closing included, so the delete after
    // the event loop cannot hit a window that is already gone.
    QPointer<catalogue::Form1> mainWindow;
    catalogue::modGlobals startup(
        [&] {
            mainWindow = new catalogue::Form1(catalogue::steadyClock());
            mainWindow->setAttribute(Qt::WA_DeleteOnClose);
            // A window that fails to load is deleted at once. That clears mainWindow, and the test
            // before exec() then skips the event loop.
            if (mainWindow->Form_Load())
                mainWindow->show();
            else
                delete mainWindow;
        },
        [] { return std::make_unique<catalogue::frmSplash>(); }, catalogue::createEmptyCatalogue);
    int result = 0;
    // Without a window no close would ever end the loop, and a termination request that came
    // during startup must not be followed by exec(); in these cases the program returns 0.
    if (startup.Main() && mainWindow && !ui::terminationRequested())
        result = QApplication::exec();
    // Every connection goes, and with the last one the lock file.
    delete mainWindow;
    db::DbEngine::instance().closeAll();
    return result;
}
