/*
 * Shows an animated clip above a progress bar while a diskette copy runs. The caller shows the
 * window, starts the clip with playClip and then passes progress values to setProgress.
 */
#include "form2.h"

#include "platform/files/fileerror.h"
#include "shared/programdirectory.h"
#include "windowlayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QVBoxLayout>

namespace recovery {

// CustomizeWindowHint drops the default title bar buttons, and only the title is asked for, so
// there is no close button.
Form2::Form2(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      Animation1(new QLabel(this)), ProgressBar1(new QProgressBar(this))
{
    setObjectName(QStringLiteral("Form2"));
    Animation1->setObjectName(QStringLiteral("Animation1"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Animation1->setAlignment(Qt::AlignCenter);
    Animation1->setMinimumHeight(49);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 16, 8, 8);
    column->setSpacing(15);
    column->addWidget(Animation1, 1);
    column->addWidget(ProgressBar1);
    // Progress is counted in thousandths: a value of 350 fills 35 percent of the bar.
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    openCentred(this, {480, 123}); // wide enough for the copy's caption in a title bar
}

void Form2::playClip(const QString &path)
{
    if (!shared::fileExists(path))
        throw files::FileError(files::FileNotFound, QStringLiteral("Not found: ") + path);
    // The window is the parent and deletes the movie; setMovie does not take ownership.
    clip_ = new QMovie(path, QByteArray(), this); // the format is told by the content
    if (!clip_->isValid())
        throw files::FileError(files::Other, clip_->lastErrorString());
    Animation1->setMovie(clip_);
    clip_->start();
}

void Form2::setProgress(int thousandths)
{
    ProgressBar1->setValue(thousandths);
}

void Form2::closeEvent(QCloseEvent *event)
{
    event->accept();
}

} // namespace recovery
