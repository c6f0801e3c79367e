#pragma once

#include <QTreeView>

class QFileSystemModel;

namespace ui {

// A tree of the directories under one root; the model reads them off the UI thread.
class DirectoryListBox : public QTreeView
{
    Q_OBJECT

public:
    explicit DirectoryListBox(QWidget *parent = nullptr);

    QString path() const { return path_; }
    // Shows and selects the directory; emits pathChanged when it differs.
    void setPath(const QString &path);
    // The tree starts at this directory (a volume's root).
    void setRoot(const QString &root);

signals:
    void pathChanged(const QString &path);
    void pathClicked(const QString &path);

private:
    void follow(const QModelIndex &current);

    QFileSystemModel *model_;
    QString path_;
};

} // namespace ui
