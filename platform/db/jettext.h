#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

// Text semantics of the classic engine: comparisons ignore letter case (beyond ASCII too),
// and LIKE uses * ? # [abc] [a-z] [!abc] as its pattern characters.

// Negative, zero or positive, comparing two UTF-8 texts case-insensitively.
int compareIgnoringCase(std::string_view a, std::string_view b);

// The text with letter case folded, as UTF-8 whose plain byte order is the order of
// compareIgnoringCase: a key that any SQLite program can index and compare.
std::string foldedForOrder(std::string_view text);

class LikePattern
{
public:
    // escape: a character that makes the next pattern character literal, or 0 for none.
    explicit LikePattern(std::string_view utf8Pattern, char32_t escape = 0);

    bool matches(std::string_view utf8Text) const;

private:
    enum class Kind { Literal, AnyOne, Digit, AnyRun, Set };
    struct Token
    {
        explicit Token(Kind k, char32_t c = 0) : kind(k), ch(c) {}
        Kind kind;
        char32_t ch;
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };

    bool tokenMatches(const Token &token, char32_t c) const;
    static void parseSet(std::u32string_view pattern, size_t &i, std::vector<Token> &out);

    std::vector<Token> tokens_;
};

} // namespace db
