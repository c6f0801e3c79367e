#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

namespace ui {

// Windows come back where the user left them, with the size the user gave them where they may
// be resized, and always on a screen that is there now.
class WindowPlaces
{
public:
    // The settings file the places are kept in; none (the default) keeps nothing.
    static void useFile(const QString &path);
    static QString file();

    // Puts the window where it was when it first shows, maximised if it was, and keeps its
    // place then and whenever it is hidden or closed. One place per window class.
    static void remember(QWidget *window);

    // Where a window last at saved (the area inside its frame) goes, given the screens' free
    // areas (the first is the primary screen): inside the screen it mostly lay on, else
    // centred on the primary one; never larger than that screen, its frame included.
    static QRect placeOnScreens(const QRect &saved, const QList<QRect> &screens,
                                const QMargins &frame = {});
};

} // namespace ui
