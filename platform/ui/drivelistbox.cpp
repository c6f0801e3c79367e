/*
 * Fills a combo box with mount points. Each item carries its root path as data, and drive() and
 * setDrive() go by that data, since the root volume's label differs from its path.
 */
#include "drivelistbox.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace ui {

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this, &DriveListBox::driveChanged);
}

QString DriveListBox::drive() const
{
    return currentData().toString();
}

bool DriveListBox::setDrive(const QString &rootPath)
{
    const int index = findData(rootPath);
    if (index >= 0)
        setCurrentIndex(index);
    return index >= 0;
}

void DriveListBox::refresh()
{
    // clear() and addItem() move the current index; blocked, they emit no driveChanged.
    const QSignalBlocker blocker(this);
    const QString chosen = drive();
    clear();
    addItem(QStringLiteral("c: [/]"), QStringLiteral("/"));
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Files bound into place (containers do that) are no volumes to choose.
        if (volume.isValid() && volume.isReady() && !volume.isRoot() &&
            QFileInfo(volume.rootPath()).isDir())
            addItem(volume.rootPath(), volume.rootPath());
    }
    // A volume that has gone gives -1, which becomes 0, the root entry.
    setCurrentIndex(qMax(0, findData(chosen)));
}

} // namespace ui
