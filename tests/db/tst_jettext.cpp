#include "platform/db/jettext.h"

#include <QTest>

using db::LikePattern;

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
        const auto sgn = [](int v) { return (v > 0) - (v < 0); };
        QCOMPARE(sgn(db::compareIgnoringCase(a.toStdString(), b.toStdString())), sign);
        QCOMPARE(sgn(db::compareIgnoringCase(b.toStdString(), a.toStdString())), -sign);
    }
};

QTEST_APPLESS_MAIN(JetTextTest)
#include "tst_jettext.moc"
