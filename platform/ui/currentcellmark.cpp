#include "currentcellmark.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPen>
#include <QStyledItemDelegate>

namespace ui {
namespace {

class CurrentCellMark : public QStyledItemDelegate
{
public:
    explicit CurrentCellMark(QAbstractItemView *view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!view_->hasFocus() || index != view_->currentIndex())
            return;
        const bool selected = option.state & QStyle::State_Selected;
        const QColor colour =
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        painter->save();
        painter->setPen(QPen(colour, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }

private:
    QAbstractItemView *view_;
};

} // namespace

void markCurrentCell(QAbstractItemView *view)
{
    view->setItemDelegate(new CurrentCellMark(view));
}

} // namespace ui
