#include "accessiblenames.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QWidget>

namespace {

bool showsPicture(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->pixmap().isNull();
    return qobject_cast<const QGraphicsView *>(widget) != nullptr;
}

// The scroll bars an area makes for itself belong to the area, which is named.
bool isScrollAreaPart(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return parent && parent->objectName().startsWith(QLatin1String("qt_scrollarea_"));
}

// A scroll bar is an object of its own on the accessibility bus, told apart by its name.
bool needsName(const QWidget *widget)
{
    return (widget->focusPolicy() != Qt::NoFocus && !isScrollAreaPart(widget)) ||
           showsPicture(widget) || qobject_cast<const QScrollBar *>(widget);
}

bool hasName(QWidget *widget, const QSet<const QWidget *> &buddies)
{
    if (!widget->accessibleName().isEmpty() || buddies.contains(widget))
        return true;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    // A name made only of blanks counts as none.
    return face && !face->text(QAccessible::Name).trimmed().isEmpty();
}

// A part without a name of its own is told by the control it belongs to.
QString describe(const QWidget *window, const QWidget *widget)
{
    QString path;
    // Climbs to the nearest part with an object name, outermost first: an unnamed QLineEdit inside
    // combo box box1 of Form1 gives "Form1: QComboBox box1 QLineEdit ".
    for (const QWidget *part = widget; part != window; part = part->parentWidget()) {
        path.prepend(QStringLiteral(" %1 %2").arg(
            QString::fromLatin1(part->metaObject()->className()), part->objectName()));
        if (!part->objectName().isEmpty())
            break;
    }
    return window->objectName() + QLatin1Char(':') + path;
}

void collectUnnamed(QWidget *window, QStringList &found)
{
    QSet<const QWidget *> buddies;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy())
            buddies.insert(label->buddy());
    }
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // findChildren also reaches into dialogs owned by this window. Those are top-level widgets
        // themselves, so they are left to their own turn.
        if (widget->window() == window && widget->isVisible() && needsName(widget) &&
            !hasName(widget, buddies))
            found.append(describe(window, widget));
    }
}

} // namespace

QStringList unnamedControls()
{
    QStringList found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            collectUnnamed(window, found);
    }
    found.removeDuplicates();
    return found;
}
