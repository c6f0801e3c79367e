#pragma once

#include "platform/ui/screenfit.h"

#include <QLabel>
#include <QScreen>
#include <QSize>
#include <QWidget>

namespace recovery {

// Named as the design names it, at least as large as it was drawn.
template <typename Widget> Widget *named(Widget *widget, const char *name, QSize drawn = {})
{
    widget->setObjectName(QString::fromLatin1(name));
    if (drawn.isValid())
        widget->setMinimumSize(drawn);
    return widget;
}

inline QLabel *bold(QLabel *label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A control shown now and then holds its place while hidden, so that nothing else moves.
inline void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// A label whose text (a path, a file under way) may be longer than the window is wide never
// widens the window.
inline QLabel *mayBeLong(QLabel *label)
{
    label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
    label->setMinimumWidth(120);
    return label;
}

// A window opens at the size it was drawn at, larger when its contents need more room (another
// font) and never larger than its screen beside the frame, centred on that screen.
inline void openCentred(QWidget *window, QSize drawn)
{
    window->resize(ui::firstSizeOnScreen(window, drawn.expandedTo(window->minimumSizeHint())));
    window->move(window->screen()->availableGeometry().center() - window->rect().center());
}

} // namespace recovery
