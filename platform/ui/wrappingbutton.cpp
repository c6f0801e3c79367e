/*
 * Paints push and radio buttons with wrapped captions. The style draws the button from an option
 * whose text was cleared, and the caption is then drawn separately with word wrap. For the radio
 * button, one caption rectangle, computed from the width, serves both the height reported to the
 * layout and the painting, so the space reserved matches the text drawn.
 */
#include "wrappingbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QtGlobal>
#include <algorithm>

namespace ui {

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // With the text left in, the style would draw its own caption beneath the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(contents, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         palette(), isEnabled(), text(), QPalette::ButtonText);
}

namespace {
// Shared by measuring and drawing: with differing flags lines could break elsewhere and outgrow
// the measured height.
constexpr int CaptionFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
} // namespace

WrappingRadioButton::WrappingRadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
    // Preferred lets a layout go below the one-line size hint, down to minimumSizeHint(), and that
    // is when the caption wraps.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingRadioButton::captionLeft() const
{
    return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
}

QRect WrappingRadioButton::captionRect(int width) const
{
    // At least one pixel, even when the width is less than the indicator and its spacing. The
    // height is left practically unbounded so that only the width decides the line breaks.
    const int captionWidth = std::max(1, width - captionLeft());
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, captionWidth, QWIDGETSIZE_MAX),
                                                  CaptionFlags, this->text());
    return {captionLeft(), 0, captionWidth, text.height()};
}

QSize WrappingRadioButton::minimumSizeHint() const
{
    int longestWord = 0;
    for (const QString &word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longestWord = std::max(longestWord, fontMetrics().horizontalAdvance(word));
    // One line high: the layout asks heightForWidth for the height at the width it gives.
    return {captionLeft() + longestWord, heightForWidth(sizeHint().width())};
}

int WrappingRadioButton::heightForWidth(int width) const
{
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
    // The extra 4 leaves 2 pixels above and below: three lines of 18 make 54, so 58 is asked for,
    // and paintEvent() then puts the caption's top at (58 - 54) / 2 = 2.
    return std::max(indicator, captionRect(width).height()) + 4;
}

void WrappingRadioButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    // The indicator alone, centred on the first line.
    const int lineHeight = fontMetrics().height() + 4;
    option.rect.setHeight(std::min(height(), lineHeight));
    painter.drawControl(QStyle::CE_RadioButton, option);
    QRect caption = captionRect(width());
    caption.moveTop((height() - caption.height()) / 2);
    painter.drawItemText(caption, CaptionFlags, palette(), isEnabled(), text(),
                         QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = caption.adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// The whole width and height: wrapped lines are part of the caption.
bool WrappingRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

} // namespace ui
