#include "uitesting.h"

#include "catalogue/store/globals.h"
#include "shared/programdirectory.h"
#include "testcatalogue.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

MessageRecorder::MessageRecorder()
{
    ui::MessageBoxes::setResponder([this](const ui::Message &message) {
        messages_.append(message);
        if (!answers_.isEmpty())
            return answers_.takeFirst();
        return message.buttons == ui::MessageButtons::Ok ? ui::MessageAnswer::Ok
                                                         : ui::MessageAnswer::No;
    });
}

MessageRecorder::~MessageRecorder()
{
    // The responder captured a pointer to this recorder, so it must not outlive it.
    ui::MessageBoxes::setResponder({});
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const ui::Message &message : messages_)
        out << message.text;
    return out;
}

namespace {

void closeModal(QWidget *dialog)
{
    if (auto *modal = qobject_cast<QDialog *>(dialog))
        modal->reject();
    else
        dialog->close();
}

void stepOnModal(std::function<void(QWidget *dialog)> step, QDeadlineTimer deadline)
{
    QTimer::singleShot(0, [step = std::move(step), deadline]() mutable {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog) {
            const QPointer<QWidget> shown = dialog;
            step(dialog);
            // A failed check returns from the step with the dialog still open; closing it
            // ends the test with that failure instead of a hang.
            if (QTest::currentTestFailed() && shown)
                closeModal(shown);
            return;
        }
        // A dialog that never comes must end the run with a reason, not hang it.
        if (deadline.hasExpired())
            qFatal("no modal dialog was shown within the time limit");
        stepOnModal(std::move(step), deadline); // not shown yet: try on the next turn
    });
}

} // namespace

void whenModalShown(std::function<void(QWidget *dialog)> step, std::chrono::milliseconds limit)
{
    stepOnModal(std::move(step), QDeadlineTimer(limit));
}

void InstantClock::pause(std::chrono::milliseconds duration,
                         std::chrono::steady_clock::time_point) const
{
    const QMutexLocker lock(&mutex_);
    pauses_.append(duration);
}

QList<std::chrono::milliseconds> InstantClock::pauses() const
{
    const QMutexLocker lock(&mutex_);
    return pauses_;
}

void useAsProgramDirectory(const TestCatalogue &catalogue)
{
    shared::ProgramDirectory::setPath(catalogue.directory());
    for (const char *name :
         {"no.jpg", "Skyfolio.hlp", "actr.rpt", "actri.rpt", "actrl.rpt", "actrli.rpt",
          "actrcl.rpt", "actrcli.rpt", "detail.rpt", "summary.rpt"}) {
        const QString target = QDir(catalogue.directory()).filePath(QString::fromLatin1(name));
        // QFile::copy does not overwrite, so an earlier copy has to go first.
        QFile::remove(target);
        QFile::copy(QStringLiteral(SKYFOLIO_RESOURCES "/") + QString::fromLatin1(name), target);
    }
}

QString printedJobsFolder()
{
    return qEnvironmentVariable("SKYFOLIO_PRINTED_DIR");
}
