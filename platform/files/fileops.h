#pragma once

#include <QHashFunctions>
#include <QString>
#include <optional>

namespace files {

// Which file a path leads to, however it is spelled: the system resolves ".", "..", doubled
// separators and links in the path as it does when the file is opened, and the device and
// inode it arrives at name the file. One file reached by two paths has one identity.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool normalFile = false; // not a directory, device or socket

    friend bool operator==(const FileIdentity &a, const FileIdentity &b)
    {
        return a.device == b.device && a.inode == b.inode;
    }
    friend size_t qHash(const FileIdentity &identity, size_t seed = 0)
    {
        return qHashMulti(seed, identity.device, identity.inode);
    }
};

// The identity of what the path leads to; none when it leads nowhere.
std::optional<FileIdentity> fileIdentity(const QString &path);

// True when both paths name one existing file, however they are spelled (links, letter
// case on volumes that ignore it).
bool sameFile(const QString &first, const QString &second);

// Creates one directory; an existing one is error 75.
void makeDirectory(const QString &path);

// Creates every missing directory of the path.
void makePath(const QString &path);

// Removes a file if it is there.
void removeIfPresent(const QString &path);

// Flushes the volume holding path to the medium.
void flushVolume(const QString &path);

// A temporary file made new for this process to write (flock held), held until it goes out
// of scope so that removeIfAbandoned passes it over. Not made when anything stands at path.
class HeldTemporary
{
public:
    explicit HeldTemporary(const QString &path);
    ~HeldTemporary();
    HeldTemporary(const HeldTemporary &) = delete;
    HeldTemporary &operator=(const HeldTemporary &) = delete;
    bool isMade() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Removes a temporary a killed writer left behind: a plain file of this user that no writer
// holds. True when nothing stands at path any more.
bool removeIfAbandoned(const QString &path);

} // namespace files
