#include "windowplaces.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QVariantList>
#include <QWidget>

namespace ui {
namespace {

QString &settingsFile()
{
    static QString path;
    return path;
}

QString keyOf(const QWidget *window)
{
    return QStringLiteral("%1/%2").arg(QCoreApplication::applicationName(),
                                       QString::fromLatin1(window->metaObject()->className())
                                           .replace(QStringLiteral("::"), QStringLiteral("-")));
}

QString maximisedKeyOf(const QWidget *window)
{
    return keyOf(window) + QStringLiteral("-maximised");
}

// The window manager's frame as it was last seen around the window: it is not known before the
// window shows, and without it a title bar could be put off the screen's edge.
QString frameKeyOf(const QWidget *window)
{
    return keyOf(window) + QStringLiteral("-frame");
}

QMargins frameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QVariant savedMargins(const QMargins &margins)
{
    return QVariantList{margins.left(), margins.top(), margins.right(), margins.bottom()};
}

QMargins marginsSaved(const QVariant &value)
{
    const QVariantList sides = value.toList();
    if (sides.size() != 4)
        return {};
    // A damaged file could hold anything: only a plausible frame is taken.
    const auto side = [&](int i) { return qBound(0, sides[i].toInt(), 200); };
    return {side(0), side(1), side(2), side(3)};
}

bool resizable(const QWidget *window)
{
    return window->minimumSize() != window->maximumSize();
}

QList<QRect> availableScreens()
{
    QList<QRect> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    }
    return areas;
}

class PlaceKeeper : public QObject
{
public:
    explicit PlaceKeeper(QWidget *window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window_ || settingsFile().isEmpty())
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!restored_) {
                restored_ = true;
                restore();
                save(); // the place it got, so a window that never closes is known too
            }
            break;
        case QEvent::Hide:
        case QEvent::Close:
            if (restored_)
                save();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void restore()
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        const QRect saved = settings.value(keyOf(window_)).toRect();
        if (!saved.isValid())
            return;
        QRect wanted = saved;
        if (!resizable(window_))
            wanted.setSize(window_->size());
        // The area inside the frame, as saved: the frame's size is the window manager's, and
        // is not known before the window is shown.
        window_->setGeometry(WindowPlaces::placeOnScreens(
            wanted, availableScreens(), marginsSaved(settings.value(frameKeyOf(window_)))));
        if (resizable(window_) && settings.value(maximisedKeyOf(window_)).toBool())
            window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    }

    void save()
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        // A maximised or full-screen window keeps the place it goes back to when the user
        // restores it.
        const bool maximised = window_->isMaximized();
        settings.setValue(keyOf(window_), maximised || window_->isFullScreen()
                                              ? window_->normalGeometry()
                                              : window_->geometry());
        settings.setValue(maximisedKeyOf(window_), maximised);
        // Just shown, the window may not be framed yet: a frame seen before is kept then.
        const QMargins frame = frameOf(window_);
        const bool normal = !maximised && !window_->isFullScreen();
        if (normal && (!frame.isNull() || !settings.contains(frameKeyOf(window_))))
            settings.setValue(frameKeyOf(window_), savedMargins(frame));
    }

    QWidget *window_;
    bool restored_ = false;
};

} // namespace

void WindowPlaces::useFile(const QString &path)
{
    settingsFile() = path;
}

QString WindowPlaces::file()
{
    return settingsFile();
}

void WindowPlaces::remember(QWidget *window)
{
    new PlaceKeeper(window);
}

QRect WindowPlaces::placeOnScreens(const QRect &saved, const QList<QRect> &screens,
                                   const QMargins &frame)
{
    if (screens.isEmpty())
        return saved;
    const QRect framed = saved.marginsAdded(frame);
    const QRect *best = nullptr;
    qint64 bestArea = 0;
    for (const QRect &screen : screens) {
        const QRect common = screen.intersected(framed);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    const QRect screen = best ? *best : screens.first();
    QRect placed(framed.topLeft(), framed.size().boundedTo(screen.size()));
    if (!best)
        placed.moveCenter(screen.center());
    // Pulled in, so no edge lies off the screen.
    placed.moveLeft(qBound(screen.left(), placed.left(), screen.right() - placed.width() + 1));
    placed.moveTop(qBound(screen.top(), placed.top(), screen.bottom() - placed.height() + 1));
    return placed.marginsRemoved(frame);
}

} // namespace ui
