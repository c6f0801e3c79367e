#pragma once

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace recovery {

// Window layouts are designed in twips, 15 to a pixel at the standard resolution.
constexpr int px(int twips)
{
    return twips / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

// Names a control as the design does and puts it in its place.
template <typename Widget> Widget *placed(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

inline void centreOnScreen(QWidget *window)
{
    window->move(window->screen()->availableGeometry().center() - window->rect().center());
}

} // namespace recovery
