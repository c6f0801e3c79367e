#pragma once

#include <QString>

namespace ui {

// Starts the help viewer at viewerPath as a detached process showing documentPath and returns
// at once; the viewer keeps its window's place in placesFile when one is given. Returns
// whether the process started; its id goes to processId when given.
bool startHelpViewer(const QString &viewerPath, const QString &documentPath,
                     const QString &placesFile = {}, qint64 *processId = nullptr);

} // namespace ui
