#pragma once

#include <QWidget>

class QLabel;
class QMovie;
class QProgressBar;

namespace recovery {

// The progress window of the diskette copies: the clip, and a bar for the copy itself.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    // Opens the clip and plays it repeatedly; a missing clip is files::FileError 53.
    void playClip(const QString &path);
    void setProgress(int thousandths);

private:
    QLabel *Animation1;
    QMovie *clip_ = nullptr;
    QProgressBar *ProgressBar1;
};

} // namespace recovery
