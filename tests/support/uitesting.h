#pragma once

#include "platform/ui/messagebox.h"

#include <QList>
#include <QStringList>

#include <chrono>
#include <functional>

class QWidget;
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

// Runs step on the modal dialog that is about to be shown, from the event loop it runs.
void whenModalShown(std::function<void(QWidget *dialog)> step);

// Makes the program's pauses instant and records them.
class InstantClock
{
public:
    InstantClock();
    ~InstantClock();
    const QList<std::chrono::milliseconds> &pauses() const { return pauses_; }

private:
    QList<std::chrono::milliseconds> pauses_;
    std::function<void(std::chrono::milliseconds)> previous_;
};

// Points the program directory at the catalogue's directory, with the placeholder picture,
// the help file and the report templates beside it.
void useAsProgramDirectory(const TestCatalogue &catalogue);
