/*
 * Checks the lookup that turns an aircraft's registration mark into the name of its country, with
 * an empty text for a mark it cannot place. country_data() fills a table of marks and expected
 * names, and Qt Test calls country() once for each row. The rows run from ordinary national
 * prefixes through the shared prefix B- and loosely typed marks to marks that must give nothing.
 */
#include "catalogue/schema/registrationcountry.h"

#include <QTest>

using catalogue::countryForRegistration;

class TestRegistrationCountry : public QObject
{
    Q_OBJECT

private slots:
    void country_data();
    void country();
};

void TestRegistrationCountry::country_data()
{
    QTest::addColumn<QString>("registration");
    QTest::addColumn<QString>("country");
    // The mark doubles as the row's name, so a failure names the mark at fault.
    const auto row = [](const char *registration, const char *country) {
        QTest::newRow(registration)
            << QString::fromUtf8(registration) << QString::fromUtf8(country);
    };
    // Europe
    row("PH-BUA", "Netherlands");
    row("G-BOAC", "United Kingdom");
    row("D-AIMA", "Germany");
    row("F-GSPA", "France");
    row("EI-DCL", "Ireland");
    row("OO-SFM", "Belgium");
    row("HB-JNA", "Switzerland");
    row("OE-LBA", "Austria");
    row("TC-JJA", "Turkey");
    row("RA-96005", "Russia");
    row("OK-NEP", "Czech Republic");
    row("9H-AEN", "Malta");
    row("9A-CTG", "Croatia");
    row("M-ABCD", "Isle of Man");
    // Asia, with the marks that have no hyphen and the four that share B-
    row("JA8089", "Japan");
    row("HL7700", "South Korea");
    row("9M-MRA", "Malaysia");
    row("9V-SKA", "Singapore");
    // After B- the rest decides: four digits as in 2447 give China, five as in 18801 Taiwan, HNR
    // Hong Kong and MAC Macau.
    row("B-2447", "China");
    row("B-30EC", "China");
    row("B-18801", "Taiwan");
    row("B-58201", "Taiwan");
    row("B-HNR", "Hong Kong");
    row("B-KPA", "Hong Kong");
    row("B-LAD", "Hong Kong");
    row("B-MAC", "Macau");
    row("VT-ALA", "India");
    row("A6-EDA", "United Arab Emirates");
    row("A4O-SO", "Oman");
    row("4X-EKA", "Israel");
    row("HS-TGA", "Thailand");
    row("RP-C3441", "Philippines");
    // Africa
    row("5Y-KQA", "Kenya");
    row("ZS-SAA", "South Africa");
    row("SU-GCA", "Egypt");
    row("9G-ANA", "Ghana");
    row("ET-AOA", "Ethiopia");
    row("7T-VKA", "Algeria");
    // The Americas
    row("N123AB", "United States");
    row("C-FTJO", "Canada");
    row("XA-AMX", "Mexico");
    row("PR-GUO", "Brazil");
    row("LV-BMT", "Argentina");
    row("CC-BBA", "Chile");
    row("HK-4107", "Colombia");
    row("VP-BKQ", "Bermuda");
    // Oceania
    row("VH-OQA", "Australia");
    row("ZK-NZB", "New Zealand");
    row("DQ-FJA", "Fiji");
    row("P2-PXA", "Papua New Guinea");
    row("YJ-AV1", "Vanuatu");
    // Written as people type them
    row("ph bua", "Netherlands");
    // Without hyphen or blank the prefix has to be found by its letters alone; 9MMRA gives 9M in
    // the same way.
    row("PHBUA", "Netherlands");
    row(" 9m-mra ", "Malaysia");
    row("9MMRA", "Malaysia");
    row("b hnr", "Hong Kong");
    row("B1234", "China");
    row("N-123AB", "United States");
    row("ja 8089", "Japan");
    // Marks the table does not know, and B- followed by no pattern of its four countries
    row("QX-ABC", "");
    row("ZZ-123", "");
    row("X1234", "");
    row("B-12", "");
    row("B-HXAB1", "");
    // A bare prefix is not a registration, although PH- leads to the Netherlands above.
    row("PH", "");
    row("", "");
    row("-", "");
}

void TestRegistrationCountry::country()
{
    QFETCH(QString, registration);
    QFETCH(QString, country);
    QCOMPARE(countryForRegistration(registration), country);
}

// Needs no widgets, so it runs without a display.
QTEST_GUILESS_MAIN(TestRegistrationCountry)
#include "tst_registrationcountry.moc"
