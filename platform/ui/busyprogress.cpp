/*
 * Shows a moving bar during work that blocks the window's thread. The work must call step() often:
 * each call checks the clock, creates the dialog once the delay has passed and lets pending events
 * run.
 */
#include "busyprogress.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ui {
namespace {

constexpr qint64 ShowAfterMs = 300; // shorter work would only flash a window
constexpr qint64 RepaintEveryMs = 50;

} // namespace

BusyProgress::BusyProgress(QWidget *owner, const QString &text) : owner_(owner), text_(text)
{
    running_.start();
}

BusyProgress::~BusyProgress()
{
    // The QPointer is null if the owner has already deleted the dialog, so nothing is deleted
    // twice.
    delete dialog_;
}

bool BusyProgress::shown() const
{
    return dialog_ && dialog_->isVisible();
}

void BusyProgress::step()
{
    const qint64 now = running_.elapsed();
    // With steps at 290, 310 and 340 ms, only the one at 310 gets through.
    if (now < ShowAfterMs || now - lastRepaint_ < RepaintEveryMs)
        return;
    lastRepaint_ = now;
    if (!dialog_) {
        dialog_ = new QDialog(owner_);
        dialog_->setObjectName(QStringLiteral("BusyProgress"));
        dialog_->setWindowTitle(text_);
        auto *bar = new QProgressBar(dialog_);
        bar->setRange(0, 0); // moves without saying how far
        bar->setAccessibleName(text_);
        auto *layout = new QVBoxLayout(dialog_);
        layout->addWidget(new QLabel(text_ + QStringLiteral("…"), dialog_));
        layout->addWidget(bar);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->show();
    }
    // User input stays queued until later, but timers and queued calls do run in here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace ui
