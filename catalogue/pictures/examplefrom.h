#pragma once

#include "platform/ui/modelessdialog.h"

class QLabel;
class QPushButton;

namespace ui {
class LatestPicture;
}

namespace catalogue {

// Shows one picture file fitted into its box, so it can be looked at before deleting it.
// The window appears once the picture is decoded; a file that cannot be shown is reported
// and the window goes.
class ExampleFrom : public ui::ModelessDialog
{
    Q_OBJECT

public:
    static constexpr QSize PictureBox{500, 333};

    // owner: the window that lists the file, which closes the example before it goes.
    explicit ExampleFrom(QWidget *owner);

    QLabel *Image1;
    QPushButton *Command1;

    // Form_Load with the file the opener names; showing it again shows the new file.
    void Form_Load(const QString &path);

private:
    void pictureReady(const QImage &picture);
    void fail();

    QString path_;
    ui::LatestPicture *picture_;
};

} // namespace catalogue
