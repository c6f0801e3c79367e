#pragma once

#include <QObject>

class QWidget;

namespace shared {

// Refuses the apostrophe and the double quote typed into the boxes it watches, with a
// message under "Invalid Character"; the text stays as it was. Each window keeps one guard, whose
// keyRejected() tells whether the last key was refused.
class QuoteKeyGuard : public QObject
{
    Q_OBJECT

public:
    explicit QuoteKeyGuard(QObject *parent = nullptr);

    void watch(QWidget *box);
    bool keyRejected() const { return keyRejected_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyRejected_ = false;
};

} // namespace shared
