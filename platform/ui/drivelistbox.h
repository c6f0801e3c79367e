#pragma once

#include <QComboBox>

namespace ui {

// The mounted volumes of the machine, the root volume first as drive "c:".
class DriveListBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveListBox(QWidget *parent = nullptr);

    // The chosen volume's root directory.
    QString drive() const;
    // Chooses a listed volume by its root directory; false when none is listed there.
    bool setDrive(const QString &rootPath);
    void refresh();

signals:
    // The user or setDrive() chose another volume.
    void driveChanged();
};

} // namespace ui
