#include "sidecarfields.h"

#include "catalogue/schema/photorecord.h"
#include "platform/db/datereading.h"

#include <QDateTime>

namespace catalogue {
namespace {

const QString Keywords = QStringLiteral("Xmp.dc.subject");
const QString TagTree = QStringLiteral("Xmp.lr.hierarchicalSubject");
const QString Description = QStringLiteral("Xmp.dc.description");
const QString LocationShown = QStringLiteral("Xmp.iptc.Location");
const QString DateTimeOriginal = QStringLiteral("Xmp.exif.DateTimeOriginal");
const QString CreateDate = QStringLiteral("Xmp.xmp.CreateDate");
const QString OwnPrefix = QStringLiteral("Xmp.skyfolio.");
// A value XMP cannot carry as it stands is kept as Base64 of its UTF-8: control characters,
// which XML cannot hold, and a leading "type=", which the toolkit reads as an instruction.
const QString EncodedSuffix = QStringLiteral("Base64");

// The columns that are keywords, each a branch of the tag tree.
const QStringList &taggedColumns()
{
    static const QStringList Columns = {column::Registration, column::Airline, column::Type,
                                        column::Country};
    return Columns;
}

bool carriedAsText(const QString &text)
{
    if (text.startsWith(QLatin1String("type="), Qt::CaseInsensitive))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}

QString ownKey(const QString &column)
{
    return OwnPrefix + column;
}

QString textOf(const EntryValues &entry, const QString &column)
{
    const QVariant value = entry.value(column);
    return value.isNull() ? QString() : value.toString();
}

// The date taken as XMP writes dates, where the date key reads the stored text as one.
QString xmpDateOf(const QString &dateTaken)
{
    const std::string key = db::DateReading::current().dateOf(dateTaken.toStdString());
    if (key.size() < 8)
        return {};
    const QString digits = QString::fromStdString(key);
    QString date = digits.left(4) + u'-' + digits.mid(4, 2) + u'-' + digits.mid(6, 2);
    if (digits.size() >= 14)
        date += u'T' + digits.mid(8, 2) + u':' + digits.mid(10, 2) + u':' + digits.mid(12, 2);
    return date;
}

// What Skyfolio writes of an entry besides its own properties.
struct DerivedFacts
{
    QStringList keywords;
    QStringList tagTree;
    QList<std::pair<QString, QString>> texts; // key, value; empty values are not written
};

DerivedFacts derivedFrom(const EntryValues &entry)
{
    DerivedFacts facts;
    for (const QString &column : taggedColumns()) {
        const QString value = textOf(entry, column).trimmed();
        if (value.isEmpty())
            continue;
        if (!facts.keywords.contains(value))
            facts.keywords << value;
        facts.tagTree << HierarchyRoot + u'|' + column + u'|' + value;
    }
    const QString date = xmpDateOf(textOf(entry, column::DateM));
    facts.texts = {{Description, textOf(entry, column::Info)},
                   {LocationShown, textOf(entry, column::Location).trimmed()},
                   {DateTimeOriginal, date},
                   {CreateDate, date}};
    return facts;
}

std::optional<EntryValues> ownColumns(const xmp::Packet &packet)
{
    if (packet.keysStartingWith(OwnPrefix).isEmpty())
        return std::nullopt;
    EntryValues columns;
    for (const QString &column : photoColumns()) {
        if (const auto encoded = packet.text(ownKey(column) + EncodedSuffix))
            columns.insert(column, QString::fromUtf8(QByteArray::fromBase64(encoded->toLatin1())));
        else if (const auto text = packet.text(ownKey(column)))
            columns.insert(column, *text);
        else
            columns.insert(column, QVariant());
    }
    return columns;
}

void putOwnColumns(xmp::Packet &packet, const EntryValues &entry)
{
    for (const QString &key : packet.keysStartingWith(OwnPrefix))
        packet.remove(key);
    for (const QString &column : photoColumns()) {
        const QVariant value = entry.value(column);
        if (value.isNull())
            continue;
        const QString text = value.toString();
        if (carriedAsText(text))
            packet.setText(ownKey(column), text);
        else
            packet.setText(ownKey(column) + EncodedSuffix,
                           QString::fromLatin1(text.toUtf8().toBase64()));
    }
}

std::optional<QString> shownText(const xmp::Packet &packet, const QString &key)
{
    return key == Description ? packet.defaultLanguageText(key) : packet.text(key);
}

void putText(xmp::Packet &packet, const QString &key, const QString &value)
{
    if (value.isEmpty())
        packet.remove(key);
    else if (key == Description)
        packet.setDefaultLanguageText(key, value);
    else
        packet.setText(key, value);
}

// The bag without what Skyfolio put there before, with what it puts there now.
void mergeBag(xmp::Packet &packet, const QString &key, const QStringList &before,
              const QStringList &now)
{
    QStringList items = packet.items(key);
    for (const QString &item : before)
        items.removeOne(item);
    for (const QString &item : now) {
        if (!items.contains(item))
            items << item;
    }
    packet.setBag(key, items);
}

QString dateTakenFromXmp(const QString &text)
{
    QDate date = QDateTime::fromString(text, Qt::ISODate).date();
    if (!date.isValid())
        date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(text.left(10), QStringLiteral("yyyy:MM:dd"));
    return date.isValid() ? dateTakenText(date) : QString();
}

// The values of the tag tree's branch of each tagged column, in the packet's order.
QMap<QString, QStringList> treeBranches(const xmp::Packet &packet)
{
    QMap<QString, QStringList> branches;
    for (const QString &item : packet.items(TagTree)) {
        const QStringList levels = item.split(u'|');
        if (levels.size() < 3 || levels[0].compare(HierarchyRoot, Qt::CaseInsensitive) != 0)
            continue;
        // A value may hold "|" itself: everything after the branch is the value.
        const QString value = levels.mid(2).join(u'|').trimmed();
        for (const QString &column : taggedColumns()) {
            if (levels[1].compare(column, Qt::CaseInsensitive) == 0 && !value.isEmpty())
                branches[column] << value;
        }
    }
    return branches;
}

// Where another program put another value on a column's branch than the one Skyfolio wrote
// there, the branch tells the later value.
QStringList takeChangedBranches(EntryValues &columns, const xmp::Packet &packet)
{
    QStringList changed;
    const QMap<QString, QStringList> branches = treeBranches(packet);
    for (auto branch = branches.cbegin(); branch != branches.cend(); ++branch) {
        const QString written = textOf(columns, branch.key()).trimmed();
        if (branch.value().contains(written))
            continue;
        columns.insert(branch.key(), branch.value().constFirst());
        changed << branch.key();
    }
    return changed;
}

EntryValues taggedFacts(const xmp::Packet &packet)
{
    EntryValues columns;
    const QMap<QString, QStringList> branches = treeBranches(packet);
    for (auto branch = branches.cbegin(); branch != branches.cend(); ++branch)
        columns.insert(branch.key(), branch.value().constFirst());
    if (const auto location = packet.text(LocationShown); location && !location->isEmpty())
        columns.insert(column::Location, *location);
    if (const auto caption = packet.defaultLanguageText(Description);
        caption && !caption->isEmpty())
        columns.insert(column::Info, *caption);
    for (const QString &key : {DateTimeOriginal, CreateDate}) {
        const QString date = dateTakenFromXmp(packet.text(key).value_or(QString()));
        if (!date.isEmpty()) {
            columns.insert(column::DateM, date);
            break;
        }
    }
    return columns;
}

} // namespace

void registerSidecarNamespace()
{
    static const bool registered = [] {
        xmp::registerNamespace(SkyfolioNamespace, SkyfolioPrefix);
        return true;
    }();
    (void)registered;
}

xmp::Packet withEntry(const xmp::Packet &existing, const EntryValues &entry)
{
    const std::optional<EntryValues> before = ownColumns(existing);
    const DerivedFacts was = before ? derivedFrom(*before) : DerivedFacts{};
    const DerivedFacts now = derivedFrom(entry);
    xmp::Packet packet = existing;
    putOwnColumns(packet, entry);
    mergeBag(packet, Keywords, was.keywords, now.keywords);
    mergeBag(packet, TagTree, was.tagTree, now.tagTree);
    for (qsizetype i = 0; i < now.texts.size(); ++i) {
        const QString &key = now.texts[i].first;
        const std::optional<QString> standing = shownText(packet, key);
        const bool skyfolios = !standing || (before && *standing == was.texts[i].second);
        if (skyfolios)
            putText(packet, key, now.texts[i].second);
    }
    return packet;
}

SidecarFacts factsOf(const xmp::Packet &packet)
{
    if (auto own = ownColumns(packet)) {
        QStringList changed = takeChangedBranches(*own, packet);
        return {SidecarFacts::Source::Skyfolio, std::move(*own), std::move(changed)};
    }
    EntryValues tagged = taggedFacts(packet);
    if (tagged.isEmpty())
        return {};
    return {SidecarFacts::Source::Tags, std::move(tagged), {}};
}

} // namespace catalogue
