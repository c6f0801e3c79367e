#include "jetvalues.h"

#include <QDate>
#include <QTime>
#include <QUuid>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace jet {
namespace {

constexpr int CurrencyScale = 4; // Currency is a 64-bit count of ten-thousandths
constexpr int DecimalBytes = 17; // a sign byte and a 128-bit magnitude
constexpr qint64 SecondsPerDay = 86400;
constexpr double LargestDay = 3e6; // past year 10000 either way: no date Access writes

template <typename T> std::optional<T> little(QByteArrayView stored)
{
    if (stored.size() < qsizetype(sizeof(T)))
        return std::nullopt;
    return qFromLittleEndian<T>(stored.data());
}

template <typename T> std::optional<QString> whole(QByteArrayView stored)
{
    const auto value = little<T>(stored);
    return value ? std::optional(QString::number(*value)) : std::nullopt;
}

// The shortest plain decimal that reads back as the same value: 1.1 stays 1.1 as a Single.
// Access stores no infinity or NaN; such bytes are no number.
template <typename T> std::optional<QString> floating(QByteArrayView stored)
{
    const auto value = little<T>(stored);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    if (*value == 0) // and not "-0"
        return QStringLiteral("0");
    std::array<char, 400> text{};
    const auto end = std::to_chars(text.begin(), text.end(), *value, std::chars_format::fixed);
    return QString::fromLatin1(text.data(), end.ptr - text.data());
}

// The digits of a magnitude with scale of them after the point, trailing zeros of the
// fraction left out.
QString scaled(QString digits, bool negative, int scale)
{
    if (digits.size() <= scale)
        digits.prepend(QString(scale - digits.size() + 1, u'0'));
    QString fraction = digits.right(scale);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = digits.left(digits.size() - scale);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative && text != u"0" ? u'-' + text : text;
}

std::optional<QString> currency(QByteArrayView stored)
{
    const auto units = little<qint64>(stored);
    if (!units)
        return std::nullopt;
    const bool negative = *units < 0;
    // In unsigned arithmetic, so that the lowest amount has its magnitude too.
    const quint64 magnitude = negative ? 0 - quint64(*units) : quint64(*units);
    return scaled(QString::number(magnitude), negative, CurrencyScale);
}

// The decimal digits of a 128-bit magnitude, its 32-bit words most significant first.
QString digitsOf(std::array<quint32, 4> words)
{
    QString digits;
    do {
        quint64 remainder = 0;
        for (quint32 &word : words) {
            const quint64 part = (remainder << 32) | word;
            word = quint32(part / 10);
            remainder = part % 10;
        }
        digits.prepend(QChar(u'0' + int(remainder)));
    } while (std::any_of(words.begin(), words.end(), [](quint32 word) { return word != 0; }));
    return digits;
}

// A sign byte, then the magnitude as four 32-bit words, most significant first, each
// little-endian.
std::optional<QString> decimal(QByteArrayView stored, int scale)
{
    if (stored.size() < DecimalBytes || scale < 0 || scale > 38)
        return std::nullopt;
    std::array<quint32, 4> words{};
    for (int word = 0; word < 4; ++word)
        words[word] = qFromLittleEndian<quint32>(stored.data() + 1 + word * 4);
    return scaled(digitsOf(words), stored[0] != 0, scale);
}

// Days since 1899-12-30; before it, the whole days count back and the fraction still counts
// forward from midnight, as Access has it (-1.25 is 1899-12-29 06:00).
std::optional<QString> dateTime(QByteArrayView stored)
{
    const auto days = little<double>(stored);
    if (!days || !std::isfinite(*days) || std::fabs(*days) > LargestDay)
        return std::nullopt;
    const double wholeDays = std::trunc(*days);
    const auto seconds = qint64(std::llround(std::fabs(*days - wholeDays) * SecondsPerDay));
    const QDate date = QDate(1899, 12, 30).addDays(qint64(wholeDays) + seconds / SecondsPerDay);
    const QTime time = QTime(0, 0).addSecs(int(seconds % SecondsPerDay));
    return date.toString(Qt::ISODate) + u'T' + time.toString(Qt::ISODate);
}

// Stored as Windows keeps a GUID: its first three fields little-endian.
std::optional<QString> replicationId(QByteArrayView stored)
{
    if (stored.size() < 16)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(stored.data());
    const QUuid id(qFromLittleEndian<quint32>(bytes), qFromLittleEndian<quint16>(bytes + 4),
                   qFromLittleEndian<quint16>(bytes + 6), bytes[8], bytes[9], bytes[10], bytes[11],
                   bytes[12], bytes[13], bytes[14], bytes[15]);
    return id.toString(QUuid::WithBraces).toUpper();
}

} // namespace

QString jetTypeName(int type)
{
    switch (JetType(type)) {
    case JetType::YesNo:
        return QStringLiteral("Yes/No");
    case JetType::Byte:
        return QStringLiteral("Byte");
    case JetType::Integer:
        return QStringLiteral("Integer");
    case JetType::LongInteger:
        return QStringLiteral("Long Integer");
    case JetType::Currency:
        return QStringLiteral("Currency");
    case JetType::Single:
        return QStringLiteral("Single");
    case JetType::Double:
        return QStringLiteral("Double");
    case JetType::DateTime:
        return QStringLiteral("Date/Time");
    case JetType::Binary:
        return QStringLiteral("Binary");
    case JetType::Text:
        return QStringLiteral("Text");
    case JetType::OleObject:
        return QStringLiteral("OLE Object");
    case JetType::Memo:
        return QStringLiteral("Memo");
    case JetType::ReplicationId:
        return QStringLiteral("Replication ID");
    case JetType::Decimal:
        return QStringLiteral("Decimal");
    }
    return QStringLiteral("type %1").arg(type);
}

bool jetTypeHoldsText(int type)
{
    switch (JetType(type)) {
    case JetType::YesNo:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::LongInteger:
    case JetType::Currency:
    case JetType::Single:
    case JetType::Double:
    case JetType::DateTime:
    case JetType::Text:
    case JetType::Memo:
    case JetType::ReplicationId:
    case JetType::Decimal:
        return true;
    case JetType::Binary:
    case JetType::OleObject:
        break;
    }
    return false;
}

std::optional<QString> jetFixedValueText(int type, QByteArrayView stored, int scale)
{
    switch (JetType(type)) {
    case JetType::Byte:
        return whole<quint8>(stored);
    case JetType::Integer:
        return whole<qint16>(stored);
    case JetType::LongInteger:
        return whole<qint32>(stored);
    case JetType::Single:
        return floating<float>(stored);
    case JetType::Double:
        return floating<double>(stored);
    case JetType::Currency:
        return currency(stored);
    case JetType::Decimal:
        return decimal(stored, scale);
    case JetType::DateTime:
        return dateTime(stored);
    case JetType::ReplicationId:
        return replicationId(stored);
    default:
        return std::nullopt;
    }
}

} // namespace jet
