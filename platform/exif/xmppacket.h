#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace xmp {

// Makes prefix name the namespace uri in property keys ("Xmp.<prefix>.<name>"); once, before
// any packet uses it.
void registerNamespace(const QString &uri, const QString &prefix);

// An XMP packet: properties named by exiv2's keys ("Xmp.dc.subject"), each a text, a bag or
// sequence of texts, or a language alternative of which the default is used.
class Packet
{
public:
    Packet();
    Packet(const Packet &other);
    Packet &operator=(const Packet &other);
    ~Packet();

    bool isEmpty() const;
    // The keys of every property whose key starts with prefix ("Xmp.skyfolio.").
    QStringList keysStartingWith(const QString &prefix) const;
    bool contains(const QString &key) const;

    // A simple text property; none when absent. An empty text is a text.
    std::optional<QString> text(const QString &key) const;
    void setText(const QString &key, const QString &value);
    // The items of a bag or sequence, in order; empty when absent.
    QStringList items(const QString &key) const;
    // Writes an unordered bag; an empty list removes the property.
    void setBag(const QString &key, const QStringList &items);
    // The default language's text of a language alternative ("Xmp.dc.description").
    std::optional<QString> defaultLanguageText(const QString &key) const;
    void setDefaultLanguageText(const QString &key, const QString &value);
    void remove(const QString &key);

    // The packet as a sidecar file holds it, without the packet wrapper.
    QByteArray serialized() const;

private:
    friend struct PacketAccess;
    struct Data;
    std::unique_ptr<Data> data_;
};

// A packet read, or why none could be: a parse error, a file too large, an unreadable file.
struct PacketReading
{
    std::optional<Packet> packet; // none when the source holds no XMP or could not be read
    QString problem;              // empty unless reading failed
    QByteArray text;              // the packet's text as read
};

// Sidecars larger than this are refused rather than parsed.
inline constexpr qint64 MaximumSidecarBytes = 16 * 1024 * 1024;

// Parses the text of a packet; a packet with a document type (whose entities could expand
// without bound) is refused by the toolkit.
PacketReading parse(const QByteArray &text);
// The packet of a sidecar file; no packet and no problem when there is no such file.
PacketReading readSidecar(const QString &path);

// What a picture's own metadata says, read without decoding its pixels.
struct PictureMetadata
{
    QDateTime dateTimeOriginal; // EXIF's; invalid when absent or malformed
    PacketReading xmp;          // its XMP, with its IPTC as XMP where that tells more
};
PictureMetadata readPicture(const QString &path);

// Writes text to path whole: into a file beside it first, then renamed over it, so a reader
// sees the old file or the new one, never a part. The error names the cause.
std::optional<QString> writeWhole(const QString &path, const QByteArray &text);

} // namespace xmp
