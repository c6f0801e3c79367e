/*
 * Checks the text rules that searching and sorting rest on: pattern matching with the wildcards *
 * ? # and bracketed sets, and ordering that ignores letter case. Tables of short examples fix the
 * meaning of each rule. A randomized test then draws a million pairs of texts and requires three
 * ways of ordering them to agree: the direct comparison, the byte order of the folded keys, and a
 * slow reference written out here. A change to the folding or decoding must therefore be made so
 * that all three still give the same sign.
 */
#include "platform/db/jettext.h"

#include <QChar>
#include <QTest>
#include <random>
#include <string>
#include <vector>

using db::LikePattern;

namespace {

// The comparison as it was before its ASCII shortcut, decoding every character: the order of
// every index in existing catalogues follows it, so the fast one must agree with it exactly.
int referenceCompareIgnoringCase(std::string_view a, std::string_view b)
{
    // Decodes one character at i and moves i past it; the caller makes sure i is inside the text.
    // For "é", bytes C3 A9, one more byte is expected, the lead contributes 3, and 3 * 64 + 0x29
    // gives U+00E9.
    const auto next = [](std::string_view s, size_t &i) -> char32_t {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            return lead;
        }
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        // A stray continuation byte or a sequence cut off by the end of the text counts as a
        // character with the value of its lead byte. Only that byte is consumed, so malformed
        // input still advances and the loop ends.
        if (extra < 0 || i + extra >= s.size()) {
            ++i;
            return lead;
        }
        char32_t cp = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            // When a continuation byte is missing, the bytes after the lead are decoded afresh. E2
            // 9C followed by "a" thus gives three characters: E2, 9C and "a".
            if ((byte(i + k) & 0xC0) != 0x80) {
                ++i;
                return lead;
            }
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        i += extra + 1;
        return cp;
    };
    // Folds towards lower case, which also decides where punctuation sorts: "[" (91) comes before
    // both "a" and "A", since "A" is compared as 97 rather than 65.
    const auto fold = [](char32_t c) -> char32_t {
        if (c < 0x80)
            return (c >= 'A' && c <= 'Z') ? c + 32 : c;
        return QChar::toCaseFolded(c);
    };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = fold(next(a, i));
        const char32_t cb = fold(next(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One text has run out with everything equal so far, so the one with characters left is the
    // greater: "ab" comes before "ABC".
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

// Texts of catalogue-like pieces: letters of both cases, letters beyond ASCII in both cases,
// three- and four-byte characters, and bytes that are no valid UTF-8.
class MixedTexts
{
public:
    explicit MixedTexts(unsigned seed) : random_(seed) {}

    std::string text()
    {
        std::string out;
        // The loop includes zero, so a text has one to nine pieces and is never empty.
        for (int n = pick(8); n >= 0; --n)
            out += piece();
        return out;
    }

    // A text that shares a beginning with the given one, so the comparison goes deep.
    std::string relative(const std::string &of)
    {
        // The cut is made at a byte, anywhere from nothing to the whole text, so it can split a
        // character and leave an incomplete sequence at the end.
        std::string out = of.substr(0, pick(int(of.size())));
        // pick includes its upper bound, so 2 and 3 both reach the default branch, which is taken
        // half the time.
        switch (pick(3)) {
        case 0:
            return out;
        case 1:
            return out + piece();
        default:
            // Puts a piece in place of one byte and keeps the rest: "KLM" cut after "K" becomes
            // "K", a piece, then "M". The min is needed when the cut kept the whole text, because
            // substr throws for a start beyond the end.
            return out + piece() + of.substr(std::min(of.size(), out.size() + 1));
        }
    }

private:
    int pick(int upTo) { return std::uniform_int_distribution<int>(0, upTo)(random_); }

    std::string piece()
    {
        // The signs "@", "[", "`" and "{" sit directly beside the ASCII letter ranges and catch
        // folding that reaches one too far. Neighbouring pieces can also join up: "\xc3" followed
        // by "\x80" forms a valid character.
        static const std::vector<std::string> pieces = {
            "a", "A", "k",    "K",    "z",        "Z",        "@",    "[",       "`",
            "{", " ", "-",    "0",    "9",        "\x7f",     "é",    "É",       "ü",
            "Ü", "ß", "ẞ",    "ø",    "Ø",        "ı",        "İ",    "ς",       "σ",
            "Σ", "ж", "Ж",    "ǅ",    "Ⅷ",        "ⅷ",        "Ａ",   "ａ",      "𐐀",
            "𐐨", "✈", "\x80", "\xc3", "\xe2\x9c", "\xf0\x90", "\xff", "\xc0\xaf"};
        return pieces[size_t(pick(int(pieces.size()) - 1))];
    }

    std::mt19937 random_;
};

int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

class JetTextTest : public QObject
{
    Q_OBJECT

private slots:
    void like_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");

        QTest::newRow("exact") << "KLM"
                               << "KLM" << true;
        QTest::newRow("letter case") << "klm"
                                     << "KLM" << true;
        QTest::newRow("letter case beyond ASCII") << "ÖSTERREICH"
                                                  << "österreich" << true;
        QTest::newRow("accent kept") << "Aeromexico"
                                     << "Aeroméxico" << false;
        QTest::newRow("run at start") << "*LM"
                                      << "KLM" << true;
        QTest::newRow("run both sides") << "*klm*"
                                        << "Royal KLM Airlines" << true;
        QTest::newRow("run matches nothing") << "KLM*"
                                             << "KLM" << true;
        // The second star has to stretch over "bxc" to reach the final "y"; a run that stopped at
        // the shortest fit would fail.
        QTest::newRow("run needs backtracking") << "*x*y"
                                                << "axbxcy" << true;
        QTest::newRow("run then literal fails") << "*a"
                                                << "bbb" << false;
        QTest::newRow("repeated tail") << "a*b*c"
                                       << "abcabc" << true;
        QTest::newRow("one character") << "K?M"
                                       << "KLM" << true;
        QTest::newRow("one character is required") << "K?M"
                                                   << "KM" << false;
        QTest::newRow("non-ASCII letter is one character") << "M?xico"
                                                           << "México" << true;
        // "é" takes two bytes in UTF-8, so a matcher that counted bytes would wrongly accept two
        // question marks here.
        QTest::newRow("non-ASCII letter is not two") << "M??xico"
                                                     << "México" << false;
        QTest::newRow("digit") << "PH-###"
                               << "PH-123" << true;
        QTest::newRow("digit refuses letter") << "PH-###"
                                              << "PH-BFA" << false;
        QTest::newRow("set") << "[abc]x"
                             << "Bx" << true;
        QTest::newRow("negated set") << "[!abc]x"
                                     << "bx" << false;
        QTest::newRow("negated set other") << "[!abc]x"
                                           << "dx" << true;
        QTest::newRow("range") << "[a-c]*"
                               << "Boeing" << true;
        QTest::newRow("negated range") << "[!a-c]*"
                                       << "Delta" << true;
        QTest::newRow("bracketed star is literal") << "*[*]*"
                                                   << "a*b" << true;
        QTest::newRow("bracketed star needs star") << "*[*]*"
                                                   << "ab" << false;
        QTest::newRow("bracketed question mark") << "[?]"
                                                 << "?" << true;
        QTest::newRow("percent is literal") << "100%"
                                            << "100%" << true;
        // The wildcards of standard SQL, percent and underscore, are ordinary characters in these
        // patterns.
        QTest::newRow("percent is no wildcard") << "a%"
                                                << "abc" << false;
        QTest::newRow("underscore is no wildcard") << "a_c"
                                                   << "abc" << false;
        QTest::newRow("unclosed bracket is literal") << "a[b"
                                                     << "a[b" << true;
        QTest::newRow("empty pattern, empty text") << ""
                                                   << "" << true;
        QTest::newRow("empty pattern, some text") << ""
                                                  << "x" << false;
        QTest::newRow("star on empty text") << "*"
                                            << "" << true;
        QTest::newRow("one character on empty text") << "?"
                                                     << "" << false;
        QTest::newRow("quotes and semicolons are text") << "x' or '1'='1; --"
                                                        << "X' OR '1'='1; --" << true;
    }

    void like()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(LikePattern(pattern.toStdString()).matches(text.toStdString()), matches);
    }

    void likeWithEscape()
    {
        // The escape character takes the star's special meaning away. The second check proves it,
        // as a star still acting as a wildcard would match "axb".
        const LikePattern pattern("a!*b", U'!');
        QVERIFY(pattern.matches("a*b"));
        QVERIFY(!pattern.matches("axb"));
    }

    void compareIgnoringCase_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");

        QTest::newRow("ASCII equal") << "klm"
                                     << "KLM" << 0;
        QTest::newRow("beyond ASCII equal") << "AEROMÉXICO"
                                            << "Aeroméxico" << 0;
        QTest::newRow("Cyrillic equal") << "АЭРОФЛОТ"
                                        << "аэрофлот" << 0;
        // In byte order "B" (66) precedes "a" (97); after folding, "a" precedes "b", hence -1.
        QTest::newRow("case does not decide order") << "a"
                                                    << "B" << -1;
        QTest::newRow("prefix first") << "ab"
                                      << "ABC" << -1;
        QTest::newRow("empty") << ""
                               << "" << 0;
        QTest::newRow("empty first") << ""
                                     << "a" << -1;
    }

    void compareIgnoringCase()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        // The fetched variable named sign hides the function sign in this scope, so the same
        // calculation is repeated under another name.
        const auto sgn = [](int v) { return (v > 0) - (v < 0); };
        QCOMPARE(sgn(db::compareIgnoringCase(a.toStdString(), b.toStdString())), sign);
        // Swapping the arguments must flip the sign, otherwise sorting with this comparison would
        // be inconsistent.
        QCOMPARE(sgn(db::compareIgnoringCase(b.toStdString(), a.toStdString())), -sign);
    }

    void comparisonAndKeysAgreeWithTheFullDecoding()
    {
        // The fixed seed makes a failure repeatable with the same standard library; how the
        // distribution maps the generator's numbers may differ between libraries.
        MixedTexts texts(20261214);
        for (int n = 0; n < 1'000'000; ++n) {
            const std::string a = texts.text();
            // Odd rounds use a text related to a, since two independent texts mostly differ within
            // the first characters and would rarely test the later ones.
            const std::string b = n % 2 ? texts.relative(a) : texts.text();
            const int expected = referenceCompareIgnoringCase(a, b);
            // The folded keys in plain byte order, as any SQLite program compares them.
            const int byKeys = db::foldedForOrder(a).compare(db::foldedForOrder(b));
            // Only signs are compared, because string::compare may return a number of any size.
            // The message may show replacement characters, as QString cannot hold bytes that are
            // not valid UTF-8.
            if (sign(db::compareIgnoringCase(a, b)) != sign(expected) ||
                sign(byKeys) != sign(expected))
                QFAIL(qPrintable(QStringLiteral("\"%1\" against \"%2\": expected %3")
                                     .arg(QString::fromStdString(a), QString::fromStdString(b))
                                     .arg(expected)));
        }
    }
};

// Runs without an application object, as these tests work on plain strings and need no event loop.
QTEST_APPLESS_MAIN(JetTextTest)
#include "tst_jettext.moc"
