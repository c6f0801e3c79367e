/*
 * Declares the main window, which keeps pointers to the windows it opens and watches the one
 * diskette copy that can run at a time. Form_Load reports by its result whether the program may go
 * on.
 */
#pragma once

#include "failuremessages.h"
#include "worker.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QGroupBox;
class QPushButton;

namespace ui {
class Hourglass;
}

namespace recovery {

class Form2;
class Form3;
class Form4;

// Recovery's main window: the diskette copies and the doors to the other two.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // False when Skyfolio has the catalogue open; the message has been shown.
    bool Form_Load();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();

    QPushButton *makeButton(QWidget *frame, const char *name, const QString &caption);
    void placeControls();
    void openForm3(CopyMode mode);
    void restoreFromDiskette(const QString &password);
    void runDisketteCopy(const QString &caption, Handler handler, Job job);
    void setCopying(bool copying);
    void disketteCopyDone();
    void disketteCopyFailed(const Failure &failure);

    // The order of these members matters: they are initialised as declared, and the constructor
    // uses central_ as parent of the frames and the frames as parents of the buttons.
    QWidget *central_;
    QGroupBox *Frame1;
    QGroupBox *Frame2;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;
    QPushButton *Command5;
    QPushButton *Command6;

    // These turn null when the window is destroyed, so each use tests them first.
    QPointer<Form2> Form2_;
    QPointer<Form3> Form3_;
    QPointer<Form4> Form4_;
    QFutureWatcher<JobResult> watcher_;
    // Set by runDisketteCopy for each run; it selects the closing message or the error table.
    Handler handler_ = Handler::DisketteBackup;
    std::unique_ptr<ui::Hourglass> hourglass_;
};

} // namespace recovery
