/*
 * Generates made-up catalogue entries from fixed tables and a seeded number sequence. Each entry
 * starts with an operator, and its country, type and registration follow from that choice so that
 * they agree. Every choice goes through pick(), which advances the one shared state. Changing a
 * table's length or the order of the draws therefore gives other entries for the same seed.
 */
#include "demodata.h"

#include "catalogue/schema/photorecord.h"

#include <QDate>
#include <QHash>

namespace {

// The texts are UTF-8 and are converted with fromUtf8, as some names have accented letters. types
// must hold at least one entry, because its size becomes the bound of pick(). The prefix also
// selects the form of the registration.
struct Operator
{
    const char *airline;
    const char *country;
    const char *prefix;
    std::initializer_list<const char *> types;
};

// Operators with their country, registration prefix and some types they flew.
const Operator Operators[] = {
    {"KLM",
     "Netherlands",
     "PH-",
     {"Boeing 747-406", "Boeing 737-8K2", "McDonnell Douglas MD-11", "Fokker 100"}},
    {"Martinair", "Netherlands", "PH-", {"Boeing 767-31A", "McDonnell Douglas MD-11CF"}},
    {"Transavia", "Netherlands", "PH-", {"Boeing 737-3K2", "Boeing 757-2K2"}},
    {"British Airways",
     "United Kingdom",
     "G-",
     {"Boeing 747-436", "Concorde", "Airbus A320-232", "BAe 146-200"}},
    {"Lufthansa", "Germany", "D-", {"Airbus A340-313", "Boeing 747-430", "Airbus A321-131"}},
    {"Condor", "Germany", "D-", {"Boeing 757-330", "McDonnell Douglas DC-10-30"}},
    {"Air France", "France", "F-", {"Airbus A300B4", "Boeing 747-228B", "Airbus A319-111"}},
    {"Sabena", "Belgium", "OO-", {"Boeing 737-229", "Airbus A310-222"}},
    {"Swissair", "Switzerland", "HB-", {"McDonnell Douglas MD-81", "Airbus A330-223"}},
    {"Iberia", "Spain", "EC-", {"Airbus A340-313", "McDonnell Douglas MD-87"}},
    {"Alitalia", "Italy", "I-", {"McDonnell Douglas MD-82", "Boeing 767-33A"}},
    {"SAS", "Sweden", "SE-", {"McDonnell Douglas DC-9-41", "Fokker 50"}},
    {"Icelandair", "Iceland", "TF-", {"Boeing 757-208"}},
    {"Aeroméxico", "México", "XA-", {"McDonnell Douglas DC-10-30", "Boeing 767-25D"}},
    {"Österreichische Luftfahrt", "Österreich", "OE-", {"Fokker 70", "Airbus A321-211"}},
    {"Aeroflot", "Russia", "RA-", {"Ilyushin Il-86", "Tupolev Tu-154M", "Ilyushin Il-96-300"}},
    {"Delta Air Lines", "United States", "N", {"Lockheed L-1011 TriStar", "Boeing 767-332ER"}},
    {"United Airlines", "United States", "N", {"Boeing 747-422", "Boeing 777-222"}},
    {"Air Canada", "Canada", "C-", {"Airbus A320-211", "Boeing 767-233"}},
    {"Qantas", "Australia", "VH-", {"Boeing 747-438", "Boeing 767-338ER"}},
    {"Japan Airlines", "Japan", "JA", {"Boeing 747-246B", "McDonnell Douglas DC-10-40"}},
    {"Singapore Airlines", "Singapore", "9V-", {"Boeing 747-412", "Airbus A310-324"}},
    {"El Al", "Israel", "4X-", {"Boeing 747-258B", "Boeing 757-258"}},
    {"Ryanair", "Ireland", "EI-", {"Boeing 737-8AS", "BAC One-Eleven 500"}},
};

const char *const Locations[] = {"Amsterdam Schiphol", "London Heathrow",  "Frankfurt",
                                 "Paris CDG",          "Brussels",         "Zürich",
                                 "Madrid Barajas",     "Rome Fiumicino",   "Kastrup",
                                 "Keflavík",           "New York JFK",     "Miami",
                                 "Los Angeles",        "Toronto",          "Sydney",
                                 "Tokyo Narita",       "Singapore Changi", "Dublin",
                                 "Maastricht",         "Rotterdam",        "Manchester",
                                 "Wien-Schwechat"};

const char *const Remarks[] = {"Landing runway 27",       "Taxiing to the gate",
                               "Special colours",         "Retro livery",
                               "Last flight of the type", "Seen from the viewing deck",
                               "Evening light",           "Rainy day",
                               "Engine run-up",           "Delivery flight"};

const char *const Qualities[] = {"A", "B", "C", "Good", "Fair"};

// Gives count capital letters from A to Z, each costing one draw.
QString letters(DemoData &random, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QChar(u'A' + random.pick(26));
    return out;
}

// Three forms: N with a number from 100 to 999 and two letters, as in N737AB; JA with a number
// from 8000 to 9999; otherwise the prefix and letters only.
QString registration(DemoData &random, const Operator &op)
{
    const QString prefix = QString::fromUtf8(op.prefix);
    if (prefix == QLatin1String("N"))
        return prefix + QString::number(100 + random.pick(900)) + letters(random, 2);
    if (prefix == QLatin1String("JA"))
        return prefix + QString::number(8000 + random.pick(2000));
    // The length counts the hyphen: "PH-" has three characters and gets three letters, "G-" has
    // two and gets four. Both come to five characters besides the hyphen.
    return prefix + letters(random, prefix.size() > 2 ? 3 : 4);
}

} // namespace

// The arithmetic is unsigned and wraps, so any 64-bit seed is valid; seed 0 starts from state 1.
DemoData::DemoData(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

// splitmix64: small, fast and the same on every platform.
int DemoData::pick(int bound)
{
    // Only this addition changes the state; the steps below scramble the copy in z.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // bound must be above zero, since the remainder by zero is undefined. The result is below
    // bound, so it fits an int.
    return int(z % std::uint64_t(bound));
}

// Gathers the values by column name first, then lays them out in the order of columns. The number
// of draws varies between entries, as optional values take a further draw only when present.
QVariantList DemoData::entry(const QStringList &columns, const QString &picturePath)
{
    const Operator &op = Operators[pick(int(std::size(Operators)))];
    // Copying an initializer_list copies only the view; the elements stay in the static table.
    const auto types = op.types;
    QHash<QString, QVariant> values;
    values.insert(catalogue::column::Airline, QString::fromUtf8(op.airline));
    values.insert(catalogue::column::Country, QString::fromUtf8(op.country));
    values.insert(catalogue::column::Type,
                  QString::fromUtf8(types.begin()[pick(int(types.size()))]));
    values.insert(catalogue::column::Registration, registration(*this, op));
    values.insert(catalogue::column::Construction, QString::number(10000 + pick(40000)));
    values.insert(catalogue::column::Location,
                  QString::fromUtf8(Locations[pick(int(std::size(Locations)))]));
    // About one entry in three gets a remark.
    if (pick(3) == 0)
        values.insert(catalogue::column::Info,
                      QString::fromUtf8(Remarks[pick(int(std::size(Remarks)))]));
    if (!picturePath.isEmpty())
        values.insert(catalogue::column::PicLoc, picturePath);
    values.insert(catalogue::column::SlideBox, QString::number(1 + pick(40)));
    values.insert(catalogue::column::SlideTray, QString::number(1 + pick(12)));
    values.insert(catalogue::column::SlidePos, QString::number(1 + pick(50)));
    // The offset runs from 0 to 16424 days, which gives dates from 1 January 1975 to 20 December
    // 2019.
    const QDate taken = QDate(1975, 1, 1).addDays(pick(365 * 45));
    values.insert(catalogue::column::DateM, taken.toString(QStringLiteral("dd-MM-yyyy")));
    // About three entries in four get a quality.
    if (pick(4) != 0)
        values.insert(catalogue::column::Quality,
                      QString::fromUtf8(Qualities[pick(int(std::size(Qualities)))]));
    // Some entries lack a type, as hand-kept catalogues do.
    if (pick(50) == 0)
        values.remove(catalogue::column::Type);

    QVariantList row;
    // A column without a value yields an invalid QVariant, so the row has exactly one item per
    // column and lines up with the insert statement.
    for (const QString &column : columns)
        row << values.value(column);
    return row;
}
