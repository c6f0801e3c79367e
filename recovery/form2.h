#pragma once

#include <QDialog>

class QCloseEvent;
class QLabel;
class QMovie;
class QProgressBar;

namespace recovery {

// The progress window of the diskette copies: the clip, and a bar for the copy itself.
class Form2 : public QDialog
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    // The copy runs on; the window has no way to end it, so Esc does nothing either.
    void reject() override {}

    // Opens the clip and plays it repeatedly; a missing clip is files::FileError 53.
    void playClip(const QString &path);
    void setProgress(int thousandths);

protected:
    // Closed by the program when the copy ends; QDialog's own handling would ask reject().
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *Animation1;
    QMovie *clip_ = nullptr;
    QProgressBar *ProgressBar1;
};

} // namespace recovery
