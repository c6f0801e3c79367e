#include "windowplaces.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVariantList>
#include <QWidget>
#include <QtMath>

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

// The frame is kept in device pixels: a window manager draws it the same at any scale, so
// one seen at 200 % is half as large, in the window's own units, as at 100 %.
QVariant savedMargins(const QMargins &margins, qreal scale)
{
    const auto side = [scale](int units) { return qRound(units * scale); };
    return QVariantList{side(margins.left()), side(margins.top()), side(margins.right()),
                        side(margins.bottom())};
}

QMargins marginsSaved(const QVariant &value, qreal scale)
{
    const QVariantList sides = value.toList();
    if (sides.size() != 4 || scale <= 0)
        return {};
    // A damaged file could hold anything: only a plausible frame is taken. Rounded up, so the
    // frame is never thought smaller than it is.
    const auto side = [&](int i) { return qCeil(qBound(0, sides[i].toInt(), 400) / scale); };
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
        // Framed, the window shows a frame of some size before its first paint.
        if (pullInWhenFramed_ && !frameOf(window_).isNull()) {
            pullInWhenFramed_ = false;
            QTimer::singleShot(0, this, &PlaceKeeper::pullIn);
        }
        switch (event->type()) {
        case QEvent::Show:
            if (!restored_) {
                restored_ = true;
                restore();
                save(); // the place it got, so a window that never closes is known too
                pullInWhenFramed_ = true;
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
            wanted, availableScreens(),
            marginsSaved(settings.value(frameKeyOf(window_)), window_->devicePixelRatioF())));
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
            settings.setValue(frameKeyOf(window_),
                              savedMargins(frame, window_->devicePixelRatioF()));
    }

    // The frame the window manager gives is known only once the window is framed; a frame
    // larger than the one guessed (none seen before, another window manager) may then reach
    // past the screen's edge, and the window is pulled in once.
    void pullIn()
    {
        if (window_->isMaximized() || window_->isFullScreen())
            return;
        const QRect placed =
            WindowPlaces::placeOnScreens(window_->geometry(), availableScreens(), frameOf(window_));
        if (placed != window_->geometry())
            window_->setGeometry(placed);
    }

    QWidget *window_;
    bool restored_ = false;
    bool pullInWhenFramed_ = false;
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
