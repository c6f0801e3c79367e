/*
 * Compares, orders and matches UTF-8 text without regard to case. Everything rests on one decoder
 * and one fold that maps a character to a single character, so comparisons, order keys and
 * patterns agree on which letters are equal. A pattern is folded and cut into tokens once, when it
 * is constructed; each match then folds the text and runs it against those tokens.
 */
#include "jettext.h"

#include <QChar>
#include <array>
#include <string>

namespace db {
namespace {

// Decodes one UTF-8 sequence at i; a malformed byte stands for itself so nothing is lost.
char32_t nextCodePoint(std::string_view s, size_t &i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // A stray continuation byte or a sequence cut off by the end is consumed as one byte, and
    // decoding resumes at the next.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return lead;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

char32_t folded(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

void foldText(std::string_view s, std::u32string &out)
{
    out.clear();
    for (size_t i = 0; i < s.size();)
        out.push_back(folded(nextCodePoint(s, i)));
}

// Any value up to 21 bits, surrogates and malformed bytes' stand-ins included, so that the
// encoding keeps the order of the values.
void appendUtf8(char32_t c, std::string &out)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

// Comparing two results byte by byte gives the same order as compareIgnoringCase, so a text can be
// folded once and compared often.
std::string foldedForOrder(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        appendUtf8(folded(nextCodePoint(text, i)), out);
    return out;
}

int compareIgnoringCase(std::string_view a, std::string_view b)
{
    // Every index build compares millions of mostly ASCII texts: ASCII bytes fold through a
    // table, and only a byte from 0x80 up is decoded as a character.
    static constexpr auto asciiFolded = [] {
        std::array<unsigned char, 0x80> table{};
        for (unsigned c = 0; c < table.size(); ++c)
            table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return table;
    }();
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[j]);
        if ((x | y) < 0x80) {
            if (asciiFolded[x] != asciiFolded[y])
                return asciiFolded[x] < asciiFolded[y] ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        // The two positions move separately, since equal characters may differ in length: the
        // Kelvin sign takes three bytes and folds to the one-byte k.
        const char32_t ca = folded(nextCodePoint(a, i));
        const char32_t cb = folded(nextCodePoint(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One text is now a prefix of the other, and the shorter sorts first: ab before abc.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

LikePattern::LikePattern(std::string_view utf8Pattern, char32_t escape)
{
    std::u32string p;
    foldText(utf8Pattern, p);
    // The pattern is already folded, so the escape must be folded too or an uppercase letter would
    // never be found.
    const char32_t esc = escape ? folded(escape) : 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        // The character after an escape loses its special meaning: with escape !, the pattern 50!*
        // becomes the literals 5, 0 and *. An escape at the very end is treated as an ordinary
        // pattern character.
        if (esc && c == esc && i + 1 < p.size()) {
            tokens_.emplace_back(Kind::Literal, p[++i]);
        } else if (c == U'*') {
            if (tokens_.empty() || tokens_.back().kind != Kind::AnyRun)
                tokens_.emplace_back(Kind::AnyRun);
        } else if (c == U'?') {
            tokens_.emplace_back(Kind::AnyOne);
        } else if (c == U'#') {
            tokens_.emplace_back(Kind::Digit);
        } else if (c == U'[' && p.find(U']', i + 1) != std::u32string::npos) {
            // Leaves i on the closing bracket, and the loop steps past it; an unclosed bracket
            // becomes a literal below.
            parseSet(p, i, tokens_);
        } else {
            tokens_.emplace_back(Kind::Literal, c);
        }
    }
}

// [abc], [a-z], [!abc]; a '-' first or last is literal, "[]" matches nothing and is dropped.
void LikePattern::parseSet(std::u32string_view p, size_t &i, std::vector<Token> &out)
{
    const size_t close = p.find(U']', i + 1);
    std::u32string_view body = p.substr(i + 1, close - i - 1);
    i = close;
    if (body.empty())
        return;
    Token token(Kind::Set);
    if (body.front() == U'!' && body.size() > 1) {
        token.negated = true;
        body.remove_prefix(1);
    }
    for (size_t k = 0; k < body.size(); ++k) {
        // The body a-z0-9 yields two ranges, k skipping the dash and the upper end each time.
        if (k + 2 < body.size() && body[k + 1] == U'-') {
            token.ranges.emplace_back(body[k], body[k + 2]);
            k += 2;
        } else {
            token.ranges.emplace_back(body[k], body[k]);
        }
    }
    out.push_back(std::move(token));
}

bool LikePattern::tokenMatches(const Token &token, char32_t c) const
{
    switch (token.kind) {
    case Kind::Literal:
        return token.ch == c;
    case Kind::AnyOne:
        return true;
    case Kind::Digit:
        return c >= U'0' && c <= U'9';
    case Kind::Set: {
        bool inSet = false;
        for (const auto &[lo, hi] : token.ranges)
            inSet = inSet || (c >= lo && c <= hi);
        return inSet != token.negated;
    }
    case Kind::AnyRun:
        break;
    }
    return false;
}

bool LikePattern::matches(std::string_view utf8Text) const
{
    // Called once per row of a scan: reuse one buffer per thread.
    thread_local std::u32string text;
    foldText(utf8Text, text);
    // Greedy match with backtracking to the most recent run wildcard.
    size_t t = 0, k = 0;
    size_t starToken = std::u32string::npos, starText = 0;
    while (t < text.size()) {
        if (k < tokens_.size() && tokens_[k].kind == Kind::AnyRun) {
            starToken = k++;
            starText = t;
        } else if (k < tokens_.size() && tokenMatches(tokens_[k], text[t])) {
            ++k;
            ++t;
        } else if (starToken != std::u32string::npos) {
            // Let the last run take one more character and retry the tokens after it. For *ab on
            // aab, the run first takes nothing and b fails on the second a; then it takes one a
            // and the rest matches.
            k = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, and only a run can match nothing, so another token left over means no
    // match.
    while (k < tokens_.size() && tokens_[k].kind == Kind::AnyRun)
        ++k;
    return k == tokens_.size();
}

} // namespace db
