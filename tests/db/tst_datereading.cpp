// Dates read as machines of several locales write them: what the calendar and the picture
// import write, and what users typed into their files over the years.
#include "platform/db/datereading.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

namespace {

const QStringList Locales = {QStringLiteral("en_US"), QStringLiteral("en_GB"),
                             QStringLiteral("de_DE"), QStringLiteral("nl_NL"),
                             QStringLiteral("fr_FR"), QStringLiteral("C")};

QString yyyymmdd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

class DateReadingTest : public QObject
{
    Q_OBJECT

private slots:
    // What Qt writes for a locale, in its short form with the year widened as the calendar
    // writes it and as is (every year here within the two-digit pivot), and with a time after
    // it, reads back as the same day and time.
    void readsWhatTheLocaleWrites_data()
    {
        QTest::addColumn<QString>("locale");
        for (const QString &locale : Locales)
            QTest::newRow(qPrintable(locale)) << locale;
    }
    void readsWhatTheLocaleWrites()
    {
        QFETCH(QString, locale);
        const QLocale writer(locale);
        const db::DateReading reading(writer);
        const QString shortForm = writer.dateFormat(QLocale::ShortFormat);
        QString calendarForm = shortForm;
        calendarForm.replace(QRegularExpression(QStringLiteral("(?<!y)yy(?!y)")),
                             QStringLiteral("yyyy"));
        for (const QDate &date : {QDate(1998, 2, 11), QDate(1999, 7, 4), QDate(2003, 12, 24),
                                  QDate(2004, 3, 7), QDate(2005, 1, 15), QDate(1965, 5, 1)}) {
            const QString expected = yyyymmdd(date);
            const QString written = writer.toString(date, calendarForm);
            QCOMPARE(QString::fromStdString(reading.dateOf(written.toStdString())), expected);
            const QString shortText = writer.toString(date, shortForm);
            QCOMPARE(QString::fromStdString(reading.dateOf(shortText.toStdString())), expected);
            const QString withTime =
                written + u' ' + writer.toString(QTime(14, 30), QLocale::ShortFormat);
            QCOMPARE(QString::fromStdString(reading.dateOf(withTime.toStdString())),
                     expected + QStringLiteral("143000"));
        }
    }

    // Texts as they stand in users' files, read in each locale; an empty result is no date.
    void readsTheDatesInUsersFiles_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");
        const auto row = [](const char *locale, const char *text, const char *date) {
            QTest::addRow("%s %s", locale, text)
                << QString::fromLatin1(locale) << QString::fromUtf8(text)
                << QString::fromLatin1(date);
        };
        // Day and month in the locale's order.
        row("en_US", "3/7/2004", "20040307");
        row("en_GB", "3/7/2004", "20040703");
        row("en_US", "12/24/2003", "20031224");
        row("en_GB", "12/24/2003", "");
        row("de_DE", "24.12.2003", "20031224");
        row("nl_NL", "24-12-2003", "20031224");
        row("fr_FR", "24/12/2003", "20031224");
        row("C", "12-05-2019", "20190512");
        // ISO in every locale, with a time written after the T.
        row("en_US", "2019-05-12", "20190512");
        row("de_DE", "2019-05-12", "20190512");
        row("C", "2019-05-12T08:15", "20190512081500");
        // Month names in the locale's language and in English, with or without their dots.
        row("C", "2 Apr 2017", "20170402");
        row("de_DE", "2 Apr 2017", "20170402");
        row("de_DE", "3. März 2017", "20170303");
        row("fr_FR", "2 avr. 2017", "20170402");
        row("fr_FR", "14 février 2001", "20010214");
        row("nl_NL", "1 mei 1999", "19990501");
        row("en_US", "April 2, 2017", "20170402");
        row("en_GB", "2017 Apr 2", "20170402");
        // Two-digit years: 30 to 99 in the 1900s, the rest in the 2000s.
        row("en_GB", "9-5-19", "20190509");
        row("en_GB", "1/2/65", "19650201");
        row("en_GB", "31/12/29", "20291231");
        row("en_GB", "1/1/30", "19300101");
        // Times, with am and pm.
        row("en_US", "12/24/2003 2:30 PM", "20031224143000");
        row("en_US", "12/24/2003 12:05 am", "20031224000500");
        row("de_DE", "24.12.2003 23:59:59", "20031224235959");
        // No dates: not a day of the calendar, not a month, not a time, or more than a date.
        row("en_GB", "31-04-2019", "");
        row("en_GB", "29/2/2019", "");
        row("en_GB", "29/2/2020", "20200229");
        row("C", "summer 1998", "");
        row("C", "2 Foo 2017", "");
        row("en_GB", "1/2/345", "");
        row("en_GB", "1/2", "");
        row("en_GB", "1/2/2003/4", "");
        row("en_GB", "1st/2/2003", "");
        row("en_GB", "1/2/2003 25:00", "");
        row("en_GB", "1/2/2003 13:00 pm", "");
        row("en_GB", "1/2/2003 10:7", "");
        row("en_GB", "1/2/2003 10:07 tea", "");
        row("de_DE", "3.11.2004 24:00", "");
        row("de_DE", "3.11.2004 7", "");
        row("de_DE", "3.11.2004 at dusk", "");
        row("de_DE", "31.11.2004 7:05", "");
        row("C", "", "");
        row("C", "   ", "");
    }
    void readsTheDatesInUsersFiles()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, date);
        const db::DateReading reading{QLocale(locale)};
        QCOMPARE(QString::fromStdString(reading.dateOf(text.toStdString())), date);
    }

    // The program's reading follows its locale, and says which it is, so that what was made
    // with another can be made again.
    void currentFollowsTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        const QString american = db::DateReading::current().rules();
        QCOMPARE(db::DateReading::current().dateOf("3/7/2004"), std::string("20040307"));
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
        QCOMPARE(db::DateReading::current().dateOf("3/7/2004"), std::string("20040703"));
        QVERIFY(db::DateReading::current().rules() != american);
        QLocale::setDefault(before);
    }
};

QTEST_GUILESS_MAIN(DateReadingTest)
#include "tst_datereading.moc"
