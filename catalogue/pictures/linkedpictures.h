#pragma once

#include "platform/files/fileops.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

namespace catalogue {

// A picture file on disk and which file it is.
struct PictureFile
{
    QString path;
    std::optional<files::FileIdentity> identity;
};

// Collects which of some files the entries link: an entry links the file its picture path
// leads to, however the path is spelled (a linked folder, ".", "..", doubled separators, the
// blanks the picture rule drops). To stay fast on a large catalogue, a path whose name is
// none of the files' is passed over. When every file lies directly in one folder, the folder
// a path names is looked up once per folder, and only a path into that folder is looked up
// itself.
class LinkedPictures
{
public:
    explicit LinkedPictures(const std::vector<PictureFile> &present,
                            const std::optional<QString> &onlyFolder = std::nullopt);

    // One entry's stored picture path, as the catalogue file holds it (UTF-8).
    void take(QByteArrayView stored);
    // Every entry's picture path, read on a connection of its own until cancel is set; a store
    // error goes to the caller.
    void readFrom(const QString &databasePath, const std::atomic_bool &cancel);

    bool contains(const std::optional<files::FileIdentity> &file) const
    {
        return file && linked_.contains(*file);
    }

private:
    bool leadsIntoFolder(const QString &path);

    std::optional<files::FileIdentity> folder_;
    bool anyFolder_ = true;
    QSet<QString> names_;
    QSet<files::FileIdentity> files_;
    QHash<QString, bool> folders_; // a folder's text: whether it is the folder
    QSet<files::FileIdentity> linked_;
};

} // namespace catalogue
