#include "helplauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace ui {

bool startHelpViewer(const QString &viewerPath, const QString &documentPath,
                     const QString &placesFile, qint64 *processId)
{
    if (viewerPath.isEmpty() || documentPath.isEmpty())
        return false;
    const QFileInfo viewer(viewerPath);
    if (!viewer.isFile() || !viewer.isExecutable())
        return false;
    // An absolute path keeps the document valid whatever the viewer's working directory is,
    // and a name starting with '-' can never be taken for an option.
    const QString document = QFileInfo(documentPath).absoluteFilePath();
    QStringList arguments;
    if (!placesFile.isEmpty())
        arguments << QStringLiteral("--places") << QFileInfo(placesFile).absoluteFilePath();
    arguments << document;
    return QProcess::startDetached(viewer.absoluteFilePath(), arguments, QString(), processId);
}

} // namespace ui
