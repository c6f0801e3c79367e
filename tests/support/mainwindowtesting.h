#pragma once

#include <QString>

namespace catalogue {
class Form1;
}

class QObject;
class TestCatalogue;

// Shows the main window and clicks the tab with this caption, as a user does.
void clickTab(catalogue::Form1 &window, const QString &caption);

// Waits until every picture the window asked for has been decoded and shown; false when
// that takes longer than the time limit.
bool waitForPictures(const QObject &window, int timeoutMs = 10000);

// A picture file in the catalogue's directory (a copy of the placeholder), by its full path.
QString addPictureFile(const TestCatalogue &catalogue, const QString &fileName);
