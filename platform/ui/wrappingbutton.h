#pragma once

#include <QPushButton>
#include <QRadioButton>

namespace ui {

// A push button whose caption wraps onto further lines when it is wider than the button.
class WrappingButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A radio button whose caption wraps onto further lines when the layout gives it less room
// than one line needs; it asks for no more width than its longest word.
class WrappingRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit WrappingRadioButton(const QString &text, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    int captionLeft() const;
    QRect captionRect(int width) const;
};

} // namespace ui
