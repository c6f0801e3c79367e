#include "directorylistbox.h"

#include "scrollbarnames.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

namespace ui {

DirectoryListBox::DirectoryListBox(QWidget *parent)
    : QTreeView(parent), model_(new QFileSystemModel(this))
{
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    model_->setReadOnly(true);
    setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    setAccessibleName(QStringLiteral("Folders"));
    nameScrollBars(this, QStringLiteral("the folders")); // they show once the tree grows long
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { follow(current); });
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        follow(index);
        emit pathClicked(path_);
    });
}

void DirectoryListBox::setRoot(const QString &root)
{
    setRootIndex(model_->setRootPath(root));
    setPath(root);
}

void DirectoryListBox::setPath(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const QModelIndex index = model_->index(clean);
    if (index.isValid()) {
        // Keeps currentChanged from reaching follow(), so the comparison below alone reports the
        // change.
        const QSignalBlocker blocker(selectionModel());
        setCurrentIndex(index);
        scrollTo(index);
    }
    if (clean != path_) {
        path_ = clean;
        emit pathChanged(path_);
    }
}

void DirectoryListBox::follow(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const QString path = model_->filePath(current);
    if (path != path_) {
        path_ = path;
        emit pathChanged(path_);
    }
}

} // namespace ui
