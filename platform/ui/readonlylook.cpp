/*
 * Gives a read-only text box its parent's window colour as background. An event filter sets the
 * palette once when it is made and again at each read-only change, so one call per box is enough.
 * The box owns the filter, which therefore never outlives the pointer it holds.
 */
#include "readonlylook.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {
namespace {

bool isReadOnly(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->isReadOnly();
    // Other widgets count as writable, so apply() gives them a default palette.
    return false;
}

// Follows the box's read-only switch, whoever sets it.
class ReadOnlyLook : public QObject
{
public:
    explicit ReadOnlyLook(QWidget *box) : QObject(box), box_(box) { apply(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == box_ && event->type() == QEvent::ReadOnlyChange)
            apply();
        // The change is only observed; the box must still receive it.
        return false;
    }

private:
    // Only the background is the box's own; everything else still comes from its parent.
    void apply()
    {
        if (!isReadOnly(box_)) {
            // A default palette sets no roles, so the box inherits all its colours again.
            box_->setPalette(QPalette());
            return;
        }
        const QPalette around = box_->parentWidget() ? box_->parentWidget()->palette() : QPalette();
        QPalette look;
        for (auto group : {QPalette::Active, QPalette::Inactive})
            look.setColor(group, QPalette::Base, around.color(group, QPalette::Window));
        box_->setPalette(look);
    }

    QWidget *box_;
};

} // namespace

void showReadOnlyDistinctly(QWidget *box)
{
    box->installEventFilter(new ReadOnlyLook(box));
}

} // namespace ui
