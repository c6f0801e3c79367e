// Recovery: saves Skyfolio's catalogue and pictures and brings them back.
#include "form1.h"
#include "platform/db/dbengine.h"
#include "platform/ui/terminationsignals.h"
#include "platform/ui/windowplaces.h"
#include "shared/programdirectory.h"
#include "worker.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Recovery"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skyfolio.Recovery"));
    QApplication::setWindowIcon(
        QIcon(shared::ProgramDirectory::resourceFilePath(QStringLiteral("skyfolio.png"))));
    ui::WindowPlaces::useFile(shared::ProgramDirectory::windowPlacesFilePath());
    ui::quitOnTerminationSignals();
    QPointer<recovery::Form1> mainWindow = new recovery::Form1;
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    int result = 0;
    if (mainWindow->Form_Load() && !ui::terminationRequested()) {
        mainWindow->show();
        result = QApplication::exec();
    }
    delete mainWindow;
    // A copy under way finishes, or stops after its current file, before the program ends.
    recovery::Worker::waitForDone();
    db::DbEngine::instance().closeAll();
    return result;
}
