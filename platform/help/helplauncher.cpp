#include "helplauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace ui {

bool startHelpViewer(const QString &viewerPath, const QString &documentPath, qint64 *processId)
{
    if (viewerPath.isEmpty() || documentPath.isEmpty())
        return false;
    const QFileInfo viewer(viewerPath);
    if (!viewer.isFile() || !viewer.isExecutable())
        return false;
    // An absolute path keeps the document valid whatever the viewer's working directory is,
    // and a name starting with '-' can never be taken for an option.
    const QString document = QFileInfo(documentPath).absoluteFilePath();
    return QProcess::startDetached(viewer.absoluteFilePath(), {document}, QString(), processId);
}

} // namespace ui
