#include "jetpassword.h"

#include "platform/db/dberror.h"

#include <QFile>
#include <QtEndian>
#include <array>
#include <cmath>

namespace jet {
namespace {

constexpr qsizetype VersionOffset = 0x14;
constexpr char Jet4Version = 0x01;
constexpr qsizetype MaskedStart = 0x18;
constexpr qsizetype MaskedEnd = 0x98;
constexpr qsizetype PasswordOffset = 0x42;
constexpr qsizetype PasswordBytes = 40;
constexpr qsizetype CreationDateOffset = 0x72;
constexpr std::array<unsigned char, 4> HeaderKey = {0xC7, 0xDA, 0x39, 0x6B};

// The header bytes are XOR-ed with the RC4 key stream of a fixed key.
void rc4Unmask(QByteArray &bytes, qsizetype from, qsizetype to)
{
    std::array<unsigned char, 256> state;
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + HeaderKey[i % HeaderKey.size()]) & 0xff;
        std::swap(state[i], state[j]);
    }
    for (qsizetype k = from, i = 0, j = 0; k < to; ++k) {
        i = (i + 1) & 0xff;
        j = (j + state[i]) & 0xff;
        std::swap(state[i], state[j]);
        bytes[k] = char(bytes[k] ^ state[(state[i] + state[j]) & 0xff]);
    }
}

} // namespace

QString jet4Password(const QByteArray &headerPage)
{
    if (headerPage.size() < MaskedEnd || headerPage.at(VersionOffset) != Jet4Version)
        return {};
    QByteArray header = headerPage.left(MaskedEnd);
    rc4Unmask(header, MaskedStart, MaskedEnd);

    // The password is masked once more with the creation date's whole days, repeated.
    const double created = qFromLittleEndian<double>(header.constData() + CreationDateOffset);
    const auto days = std::isfinite(created) ? qint32(std::trunc(created)) : 0;
    std::array<char, 4> dateMask;
    qToLittleEndian(days, dateMask.data());

    QString password;
    for (qsizetype i = 0; i + 1 < PasswordBytes; i += 2) {
        const auto low = static_cast<unsigned char>(header[PasswordOffset + i] ^ dateMask[i % 4]);
        const auto high =
            static_cast<unsigned char>(header[PasswordOffset + i + 1] ^ dateMask[(i + 1) % 4]);
        const char16_t unit = char16_t(low | (high << 8));
        if (unit == 0)
            break;
        password.append(QChar(unit));
    }
    return password;
}

QString jet4Password(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(db::FileNotFound, QStringLiteral("%1 cannot be read").arg(path));
    return jet4Password(file.read(4096));
}

} // namespace jet
