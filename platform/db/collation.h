#pragma once

#include <QLocale>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace db {

// The order of a language as ICU knows it: accented letters with their base letters, letter
// case ignored (secondary strength: "Zürich" after "Zurich" and before "Zwolle", "zürich" equal
// to "Zürich").
class Collation
{
public:
    explicit Collation(const QLocale &locale);
    ~Collation();
    Collation(const Collation &) = delete;
    Collation &operator=(const Collation &) = delete;

    // The collation of the program's locale (QLocale()), made once per locale.
    static const Collation &current();

    // Bytes whose plain byte order is the language's order of the texts (UTF-8).
    std::string sortKey(std::string_view text) const;

    // The locale and the versions of ICU and of its collation data.
    const QString &rules() const { return rules_; }

private:
    std::unique_ptr<UCollator, void (*)(UCollator *)> collator_;
    QString rules_;
};

} // namespace db
