#pragma once

#include "catalogue/store/clock.h"
#include "platform/ui/messagebox.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <functional>

class TestCatalogue;

// Records every message box shown while it lives, answering each from a queue of answers
// (Ok or No when the queue is empty).
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    void queueAnswer(ui::MessageAnswer answer) { answers_.append(answer); }
    const QList<ui::Message> &messages() const { return messages_; }
    QStringList texts() const;

private:
    QList<ui::Message> messages_;
    QList<ui::MessageAnswer> answers_;
};

// The control of that object name in the window itself, not in one of its own windows (the
// search screen, dialogs) that may use the same names; null when there is none.
template <typename T> T *control(const QWidget &window, const QString &name)
{
    for (T *found : window.findChildren<T *>(name)) {
        if (found->window() == &window)
            return found;
    }
    return nullptr;
}

// Runs step on the modal dialog that is about to be shown, from the event loop it runs; the
// run stops when none shows within the limit. A check of the step that fails closes the
// dialog, so that the test ends with that failure.
void whenModalShown(std::function<void(QWidget *dialog)> step,
                    std::chrono::milliseconds limit = std::chrono::seconds(20));

// A clock whose pauses return at once and are recorded.
class InstantClock : public catalogue::Clock
{
public:
    void pause(std::chrono::milliseconds duration,
               std::chrono::steady_clock::time_point since) const override;
    QList<std::chrono::milliseconds> pauses() const;

private:
    mutable QMutex mutex_; // the splash pauses on a worker thread
    mutable QList<std::chrono::milliseconds> pauses_;
};

// Points the program directory at the catalogue's directory, with the placeholder picture,
// the help file and the report templates beside it.
void useAsProgramDirectory(const TestCatalogue &catalogue);

// Something the test needs is missing (a printer, a read-only mount): a skip that says why,
// but a failure under CI, where a green run must mean that everything ran.
#define SKIP_UNLESS_CI(reason)                                                                     \
    do {                                                                                           \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                   \
            QFAIL(reason);                                                                         \
        QSKIP(reason);                                                                             \
    } while (false)

// The folder the tests' own CUPS server writes printed jobs to (scripts/test-cups.sh), or an
// empty text when the tests run without it.
QString printedJobsFolder();
