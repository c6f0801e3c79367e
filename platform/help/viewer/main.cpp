// Shows one HTML document in its own window: helpviewer DOCUMENT
#include "helpwindow.h"
#include "platform/ui/windowplaces.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

// Loads the document first and then picks the mode, so the scripted check goes through the same
// loading code as normal use. With a window, a failed load is still shown as a message page, and
// the exit code is the event loop's.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Help Viewer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Shows an HTML help document."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("document"),
                                 QCoreApplication::translate("main", "The HTML document to show."));
    // For tests and scripts: load, report the title, and leave without showing anything.
    QCommandLineOption quitAfterLoad(QStringLiteral("quit-after-load"));
    quitAfterLoad.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(quitAfterLoad);
    QCommandLineOption places(
        QStringLiteral("places"),
        QCoreApplication::translate("main", "Keeps the window's place in <file>."),
        QStringLiteral("file"));
    parser.addOption(places);
    // Handles --help and unknown options by ending the program here, before a window exists.
    parser.process(app);

    ui::HelpWindow window;
    const QStringList documents = parser.positionalArguments();
    bool loaded = false;
    // None or several names are reported in the window too, leaving loaded false.
    if (documents.size() == 1)
        loaded = window.openDocument(documents.first());
    else
        window.showProblem(
            QCoreApplication::translate("main", "Cannot show help"),
            QCoreApplication::translate("main", "Name exactly one document to show."));

    if (parser.isSet(quitAfterLoad)) {
        // After a failure the title is the problem's heading; the full reason follows on stderr
        // and the exit code is 1.
        QTextStream(stdout) << window.windowTitle() << Qt::endl;
        if (!loaded)
            QTextStream(stderr) << window.errorString() << Qt::endl;
        return loaded ? 0 : 1;
    }
    if (parser.isSet(places)) {
        ui::WindowPlaces::useFile(parser.value(places));
        ui::WindowPlaces::remember(&window);
    }
    window.show();
    return app.exec();
}
