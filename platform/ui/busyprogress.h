#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

namespace ui {

// A moving bar for work of unknown length that runs on this thread and reports through
// step(), such as one statement of the record store. It shows only when the work lasts, and
// between steps lets the windows repaint but takes no input, so nothing else starts meanwhile.
class BusyProgress
{
public:
    BusyProgress(QWidget *owner, const QString &text);
    ~BusyProgress();
    BusyProgress(const BusyProgress &) = delete;
    BusyProgress &operator=(const BusyProgress &) = delete;

    void step();
    bool shown() const;

private:
    QWidget *owner_;
    QString text_;
    QPointer<QDialog> dialog_;
    QElapsedTimer running_;
    qint64 lastRepaint_ = 0;
};

} // namespace ui
