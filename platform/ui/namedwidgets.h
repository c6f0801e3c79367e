#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace ui {

// Controls are found by their object names (by tests, by assistive technology), so every
// control is made with its name.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

inline QPushButton *button(const QString &name, const QString &caption)
{
    return named(new QPushButton(caption), name);
}

inline QLabel *label(const QString &name, const QString &text)
{
    return named(new QLabel(text), name);
}

// The name of element i of a control array: "Thumb(2)".
inline QString indexed(const char *name, int i)
{
    return QString::fromUtf8(name) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

} // namespace ui
