#include "xmppacket.h"

#include "exiv2setup.h"
#include "platform/files/fileerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

// Exiv2 0.27 still hands images out in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace xmp {

struct Packet::Data
{
    Exiv2::XmpData properties;
};

struct PacketAccess
{
    static Exiv2::XmpData &properties(Packet &packet) { return packet.data_->properties; }
};

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// An unknown prefix makes exiv2 throw; such a key names no property of the packet.
std::optional<Exiv2::XmpKey> keyOf(const QString &key)
{
    try {
        return Exiv2::XmpKey(utf8(key));
    } catch (const Exiv2::AnyError &) {
        return std::nullopt;
    }
}

Exiv2::XmpKey validKey(const QString &key)
{
    return Exiv2::XmpKey(utf8(key)); // throws for a prefix never registered: a programming error
}

// The IPTC the picture holds, as XMP, where its XMP does not tell the same property: older
// programs wrote only IPTC, and where both are there XMP is the later word.
void addIptcMissingFrom(Exiv2::XmpData &properties, const Exiv2::IptcData &iptc)
{
    if (iptc.empty())
        return;
    Exiv2::XmpData converted;
    Exiv2::copyIptcToXmp(iptc, converted);
    for (const Exiv2::Xmpdatum &datum : converted) {
        if (properties.findKey(Exiv2::XmpKey(datum.key())) == properties.end())
            properties.add(datum);
    }
}

PacketReading failedReading(QString problem)
{
    PacketReading reading;
    reading.problem = std::move(problem);
    return reading;
}

} // namespace

void registerNamespace(const QString &uri, const QString &prefix)
{
    exif::detail::prepareExiv2();
    const auto lock = exif::detail::lockXmpToolkit();
    Exiv2::XmpProperties::registerNs(utf8(uri), utf8(prefix));
}

Packet::Packet() : data_(std::make_unique<Data>()) {}
Packet::Packet(const Packet &other) : data_(std::make_unique<Data>(*other.data_)) {}
Packet &Packet::operator=(const Packet &other)
{
    *data_ = *other.data_;
    return *this;
}
Packet::~Packet() = default;

bool Packet::isEmpty() const
{
    return data_->properties.empty();
}

QStringList Packet::keysStartingWith(const QString &prefix) const
{
    QStringList keys;
    for (const Exiv2::Xmpdatum &datum : data_->properties) {
        const QString key = fromUtf8(datum.key());
        if (key.startsWith(prefix))
            keys << key;
    }
    return keys;
}

bool Packet::contains(const QString &key) const
{
    const auto xmpKey = keyOf(key);
    return xmpKey && data_->properties.findKey(*xmpKey) != data_->properties.end();
}

std::optional<QString> Packet::text(const QString &key) const
{
    const auto xmpKey = keyOf(key);
    if (!xmpKey)
        return std::nullopt;
    const auto found = data_->properties.findKey(*xmpKey);
    if (found == data_->properties.end() || found->typeId() != Exiv2::xmpText)
        return std::nullopt;
    return fromUtf8(found->toString());
}

void Packet::setText(const QString &key, const QString &value)
{
    remove(key);
    // Assigned, not read: reading would take a leading "type=" as an instruction.
    Exiv2::XmpTextValue text;
    text.value_ = utf8(value);
    data_->properties.add(validKey(key), &text);
}

QStringList Packet::items(const QString &key) const
{
    const auto xmpKey = keyOf(key);
    if (!xmpKey)
        return {};
    const auto found = data_->properties.findKey(*xmpKey);
    if (found == data_->properties.end())
        return {};
    QStringList items;
    if (found->typeId() == Exiv2::xmpText) {
        items << fromUtf8(found->toString());
    } else if (found->typeId() == Exiv2::xmpBag || found->typeId() == Exiv2::xmpSeq ||
               found->typeId() == Exiv2::xmpAlt) {
        for (long i = 0; i < found->count(); ++i)
            items << fromUtf8(found->toString(i));
    }
    return items;
}

void Packet::setBag(const QString &key, const QStringList &items)
{
    remove(key);
    if (items.isEmpty())
        return;
    Exiv2::XmpArrayValue bag(Exiv2::xmpBag);
    for (const QString &item : items)
        bag.read(utf8(item)); // each read adds one item, taken as it stands
    data_->properties.add(validKey(key), &bag);
}

std::optional<QString> Packet::defaultLanguageText(const QString &key) const
{
    const auto xmpKey = keyOf(key);
    if (!xmpKey)
        return std::nullopt;
    const auto found = data_->properties.findKey(*xmpKey);
    if (found == data_->properties.end())
        return std::nullopt;
    if (found->typeId() == Exiv2::xmpText)
        return fromUtf8(found->toString());
    if (found->typeId() != Exiv2::langAlt)
        return std::nullopt;
    const auto &alternatives = static_cast<const Exiv2::LangAltValue &>(found->value()).value_;
    if (alternatives.empty())
        return std::nullopt;
    const auto preferred = alternatives.find("x-default");
    return fromUtf8(preferred != alternatives.end() ? preferred->second
                                                    : alternatives.begin()->second);
}

void Packet::setDefaultLanguageText(const QString &key, const QString &value)
{
    // The other languages another program wrote stay.
    Exiv2::LangAltValue alternatives;
    const auto xmpKey = validKey(key);
    const auto found = data_->properties.findKey(xmpKey);
    if (found != data_->properties.end() && found->typeId() == Exiv2::langAlt)
        alternatives = static_cast<const Exiv2::LangAltValue &>(found->value());
    alternatives.value_["x-default"] = utf8(value);
    remove(key);
    data_->properties.add(xmpKey, &alternatives);
}

void Packet::remove(const QString &key)
{
    const auto xmpKey = keyOf(key);
    if (!xmpKey)
        return;
    for (auto found = data_->properties.findKey(*xmpKey); found != data_->properties.end();
         found = data_->properties.findKey(*xmpKey))
        data_->properties.erase(found);
}

QByteArray Packet::serialized() const
{
    std::string text;
    const auto lock = exif::detail::lockXmpToolkit();
    if (Exiv2::XmpParser::encode(text, data_->properties,
                                 Exiv2::XmpParser::omitPacketWrapper |
                                     Exiv2::XmpParser::useCompactFormat) != 0)
        throw std::runtime_error("the XMP toolkit could not write the packet");
    return QByteArray::fromStdString(text);
}

PacketReading parse(const QByteArray &text)
{
    exif::detail::prepareExiv2();
    PacketReading reading;
    reading.text = text;
    Packet packet;
    try {
        const auto lock = exif::detail::lockXmpToolkit();
        if (Exiv2::XmpParser::decode(PacketAccess::properties(packet), text.toStdString()) != 0)
            reading.problem = QStringLiteral("its XMP is not well-formed");
        else
            reading.packet = std::move(packet);
    } catch (const std::exception &error) {
        reading.problem = QStringLiteral("its XMP could not be read: %1")
                              .arg(QString::fromLocal8Bit(error.what()));
    }
    return reading;
}

PacketReading readSidecar(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // A pipe or a device under a sidecar's name would block the read or never end.
    if (!info.isFile())
        return failedReading(QStringLiteral("it is not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failedReading(files::failureCause(file, errno));
    if (file.size() > MaximumSidecarBytes)
        return failedReading(
            QStringLiteral("it is larger than %1 MB").arg(MaximumSidecarBytes / (1024 * 1024)));
    const QByteArray text = file.read(file.size());
    if (file.error() != QFileDevice::NoError)
        return failedReading(files::failureCause(file, errno));
    return parse(text);
}

PictureMetadata readPicture(const QString &path)
{
    exif::detail::prepareExiv2();
    PictureMetadata metadata;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
        {
            const auto lock = exif::detail::lockXmpToolkit(); // the picture's XMP is parsed too
            image->readMetadata();
        }
        const Exiv2::ExifData &exif = image->exifData();
        const auto date = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
        if (date != exif.end())
            metadata.dateTimeOriginal = QDateTime::fromString(
                fromUtf8(date->toString()).trimmed(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        Packet packet;
        Exiv2::XmpData &properties = PacketAccess::properties(packet);
        properties = image->xmpData();
        if (properties.empty() && !image->xmpPacket().empty())
            metadata.xmp.problem = QStringLiteral("its XMP is not well-formed");
        addIptcMissingFrom(properties, image->iptcData());
        if (!properties.empty())
            metadata.xmp.packet = std::move(packet);
    } catch (const std::exception &) { // exiv2 throws on damaged and unknown files
        // No metadata is what such a file tells; the picture itself is judged elsewhere.
    }
    return metadata;
}

std::optional<QString> writeWhole(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    // Unbuffered, a full disk fails the write that meets it; a buffered write would fail only
    // in the commit, which then reports done over a partial file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return files::failureCause(file, errno);
    if (file.write(text) != text.size() || !file.commit())
        return files::failureCause(file, errno);
    return std::nullopt;
}

} // namespace xmp

#pragma GCC diagnostic pop
