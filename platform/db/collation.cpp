#include "collation.h"

#include "perlocale.h"

#include <stdexcept>
#include <unicode/ucol.h>
#include <unicode/uversion.h>

namespace db {
namespace {

// The C locale has no language of its own: ICU's root order.
QByteArray icuLocaleOf(const QLocale &locale)
{
    return locale.language() == QLocale::C ? QByteArray() : locale.name().toLatin1();
}

UCollator *openCollator(const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_open(icuLocaleOf(locale).constData(), &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU has no collation: ") + u_errorName(status));
    ucol_setStrength(collator, UCOL_SECONDARY);
    return collator;
}

} // namespace

Collation::Collation(const QLocale &locale) : collator_(openCollator(locale), ucol_close)
{
    UVersionInfo version;
    ucol_getVersion(collator_.get(), version);
    char collatorVersion[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, collatorVersion);
    rules_ = QStringLiteral("collation %1 secondary icu %2 %3")
                 .arg(locale.name(), QStringLiteral(U_ICU_VERSION),
                      QString::fromLatin1(collatorVersion));
}

Collation::~Collation() = default;

const Collation &Collation::current()
{
    return madeForCurrentLocale<Collation>();
}

std::string Collation::sortKey(std::string_view text) const
{
    // Sort keys are made from UTF-16; a key's length is known only once it is made.
    const QString utf16 = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const auto *chars = reinterpret_cast<const UChar *>(utf16.utf16());
    std::string key(size_t(utf16.size()) * 3 + 16, '\0');
    auto *bytes = reinterpret_cast<uint8_t *>(key.data());
    int32_t length =
        ucol_getSortKey(collator_.get(), chars, int32_t(utf16.size()), bytes, int32_t(key.size()));
    if (length > int32_t(key.size())) {
        key.resize(size_t(length));
        bytes = reinterpret_cast<uint8_t *>(key.data());
        length = ucol_getSortKey(collator_.get(), chars, int32_t(utf16.size()), bytes, length);
    }
    key.resize(size_t(std::max(0, length - 1))); // without the closing zero byte
    return key;
}

} // namespace db
