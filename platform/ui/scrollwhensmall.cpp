#include "scrollwhensmall.h"

#include "scrollbarnames.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {
namespace {

// The width the columns need side by side, whichever way they stand now.
int sideBySideWidth(const QBoxLayout &columns)
{
    const QMargins margins = columns.contentsMargins();
    int width = margins.left() + margins.right();
    int shown = 0;
    for (int i = 0; i < columns.count(); ++i) {
        const QLayoutItem *item = columns.itemAt(i);
        if (item->isEmpty())
            continue;
        width += item->minimumSize().width();
        ++shown;
    }
    return width + std::max(0, shown - 1) * std::max(0, columns.spacing());
}

class NarrowStacking : public QObject
{
public:
    NarrowStacking(QWidget *owner, QBoxLayout *columns)
        : QObject(owner), owner_(owner), columns_(columns)
    {
        owner->installEventFilter(this);
        if (QWidget *content = columns->parentWidget())
            content->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A panel shown or hidden in a column changes what side by side needs.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            arrange();
        return QObject::eventFilter(watched, event);
    }

private:
    void arrange()
    {
        // Room for a vertical scroll bar too, so side by side never scrolls both ways.
        const int room = owner_->width() - owner_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const auto direction =
            room >= sideBySideWidth(*columns_) ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (columns_->direction() != direction)
            columns_->setDirection(direction);
    }

    QWidget *owner_;
    QBoxLayout *columns_;
};

} // namespace

void scrollWhenSmall(QWidget *owner, QLayout *content)
{
    auto *inner = new QWidget;
    inner->setLayout(content);
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("scrolledContents"));
    area->setAccessibleName(QStringLiteral("Scrolled contents"));
    nameScrollBars(area, QStringLiteral("the contents"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto *outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
}

void stackWhenNarrow(QWidget *owner, QBoxLayout *columns)
{
    new NarrowStacking(owner, columns);
}

} // namespace ui
