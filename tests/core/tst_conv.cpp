// The conversions used throughout the program.
#include <QtTest>

#include "core/conv.h"
#include "core/settings.h"
#include "db/dberror.h"

class TestConv : public QObject {
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pad int") << QVariant(7) << "0000" << "0007";
        QTest::newRow("pad text number") << QVariant("12") << "000000" << "000012";
        QTest::newRow("longer kept") << QVariant("123456") << "0000" << "123456";
        QTest::newRow("non-number unchanged") << QVariant("abc") << "0000" << "abc";
        QTest::newRow("empty unchanged") << QVariant("") << "00" << "";
        QTest::newRow("plain") << QVariant(2147483647.0) << "0" << "2147483647";
        QTest::newRow("ten digits") << QVariant(42) << "0000000000" << "0000000042";
        // Halves round away from zero, by the decimal digits the user reads.
        QTest::newRow("2.5 up") << QVariant(2.5) << "0" << "3";
        QTest::newRow("3.5 up") << QVariant(3.5) << "0" << "4";
        QTest::newRow("-2.5 away from zero") << QVariant(-2.5) << "0" << "-3";
        // Output always uses a decimal comma, whatever the pattern says. Text such as "1,25" is
        // read as a German number and rounds exactly like the double 1.25.
        QTest::newRow("decimal comma") << QVariant(1.25) << "0.0" << "1,3";
        QTest::newRow("text 120,25") << QVariant("120,25") << "0.0" << "120,3";
        QTest::newRow("double 120.25") << QVariant(120.25) << "0.0" << "120,3";
        QTest::newRow("text 1,25") << QVariant("1,25") << "0.0" << "1,3";
        QTest::newRow("21,625") << QVariant(21.625) << "0.00" << "21,63";
        QTest::newRow("text 21,625") << QVariant("21,625") << "0.00" << "21,63";
        // The doubles 0.05 and 1.005 are stored slightly below their halves, yet they are expected
        // to round up. Rounding must therefore work on the decimal digits the user reads, not on
        // the raw binary value.
        QTest::newRow("0.05 as the user reads it") << QVariant(0.05) << "0.0" << "0,1";
        QTest::newRow("text 0,05") << QVariant("0,05") << "0.0" << "0,1";
        QTest::newRow("1.005 is 1,005") << QVariant(1.005) << "0.00" << "1,01";
        // Rounding carries into the integer part: 9,95 becomes 10,0. With the optional digit of
        // "0.#", 99.96 becomes 100,0, and the zero and the comma are dropped, giving "100".
        QTest::newRow("carry 9,95") << QVariant("9,95") << "0.0" << "10,0";
        QTest::newRow("carry 99,96 under #") << QVariant(99.96) << "0.#" << "100";
        QTest::newRow("below half") << QVariant("120,249") << "0.0" << "120,2";
        QTest::newRow("negative half") << QVariant("-0,05") << "0.0" << "-0,1";
        // -0.04 rounds to zero and is printed without a minus sign.
        QTest::newRow("tiny negative is zero") << QVariant(-0.04) << "0.0" << "0,0";
        // A point in text is read as a grouping mark, so "1.234,55" is 1234.55. The output is not
        // grouped.
        QTest::newRow("grouped text") << QVariant("1.234,55") << "0.0" << "1234,6";
        // A leading comma reads as 0.5, and that half rounds up to 1.
        QTest::newRow("comma first") << QVariant(",5") << "0" << "1";
        QTest::newRow("big double") << QVariant(1e20) << "0" << "100000000000000000000";
        QTest::newRow("decimal text") << QVariant("3,75") << "0.00" << "3,75";
        QTest::newRow("negative") << QVariant(-5) << "00" << "-05";
        // In date patterns "mm" is the month, as the 2024-01-09 row shows. In "hh:mm:ss" it gives
        // the minutes.
        QTest::newRow("date dmy") << QVariant(QDate(2024, 3, 3)) << "dd.mm.yyyy" << "03.03.2024";
        QTest::newRow("date ymd") << QVariant(QDate(2024, 1, 9)) << "yyyy.mm.dd" << "2024.01.09";
        QTest::newRow("yyyyMM") << QVariant(QDate(2024, 1, 31)) << "yyyyMM" << "202401";
        QTest::newRow("time") << QVariant(QDateTime(QDate(2024, 1, 1), QTime(9, 5, 7))) << "hh:mm:ss" << "09:05:07";
        // A null value gives an empty string, whatever the pattern.
        QTest::newRow("null") << QVariant() << "0000" << "";
    }

    void format()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(value, pattern), expected);
    }

    // IsNumeric accepts German number text only. Val reads a leading number with a point as the
    // decimal mark and stops at the first other character. So "3,5" gives 3, "1.234,5" gives 1.234
    // and "12abc" gives 12. Blank or comma-only text gives 0.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("val");
        QTest::newRow("int") << "12" << true << 12.0;
        QTest::newRow("comma") << "3,5" << true << 3.0;
        QTest::newRow("blanks") << " 7 " << true << 7.0;
        QTest::newRow("negative") << "-2,25" << true << -2.0;
        QTest::newRow("grouped") << "1.234,5" << true << 1.234;
        // "1.5" is not numeric, because the point is not the decimal mark in German form. Val
        // still reads it as 1.5.
        QTest::newRow("point decimal is no German number") << "1.5" << false << 1.5;
        QTest::newRow("letters") << "12abc" << false << 12.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
        QTest::newRow("comma only") << "," << false << 0.0;
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, val);
        QCOMPARE(IsNumeric(text), numeric);
        QCOMPARE(Val(text), val);
    }

    void conversionsAndErrors()
    {
        QCOMPARE(CDbl(QStringLiteral("3,5")), 3.5);
        QCOMPARE(CDbl(QStringLiteral("1.234,5")), 1234.5);
        // Fix truncates toward zero, while Int rounds down: -3.7 gives -3 and -4.
        QCOMPARE(Fix(-3.7), -3.0);
        QCOMPARE(Int(-3.7), -4.0);
        // CInt rounds halves to even, so 2.5 gives 2 and -2.5 gives -2. This differs from Format's
        // away-from-zero rule. 32767 is accepted, but 32768 throws DbError number 6.
        QCOMPARE(CInt(2.5), 2);
        QCOMPARE(CInt(-2.5), -2);
        QCOMPARE(CInt(QStringLiteral("32767")), 32767);
        try {
            CInt(32768.0);
            QFAIL("no overflow");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), 6);
        }
        try {
            // Text that is not a number throws DbError number 13 instead of returning a value.
            CDbl(QStringLiteral("x"));
            QFAIL("no type mismatch");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), 13);
        }
        // Umlauts are upper-cased, while ß stays as it is.
        QCOMPARE(UCase(QStringLiteral("müller straße")), QStringLiteral("MÜLLER STRAßE"));
        QCOMPARE(Nz(QVariant()), QString());
        QCOMPARE(dateDMY(QDate(2024, 3, 1)), QStringLiteral("01.03.2024"));
        QCOMPARE(dateYMD(QDate(2024, 3, 1)), QStringLiteral("2024.03.01"));
        // parseDMY takes one-digit day and month and a two-digit year: "1.3.24" is 2024-03-01.
        QCOMPARE(parseDMY(QStringLiteral("1.3.24")), QDate(2024, 3, 1));
        QCOMPARE(parseYMD(QStringLiteral("2024.03.01")), QDate(2024, 3, 1));
        // IsDate checks the calendar. It rejects 31 February and accepts 29 February in the leap
        // year 2024.
        QVERIFY(!IsDate(QStringLiteral("31.02.2024")));
        QVERIFY(IsDate(QStringLiteral("29.02.2024")));
    }

    void userSectionsAreEscaped()
    {
        // The user name is lower-cased and the sub-path is appended unchanged, so names that
        // differ only in case share one section.
        QCOMPARE(userSection(QStringLiteral("Meier"), QStringLiteral("\\Optionen")), QStringLiteral("meier\\Optionen"));
        QCOMPARE(userSection(QStringLiteral("MEIER"), QString()), userSection(QStringLiteral("meier"), QString()));
        // A backslash or slash in the name is escaped, differently for each. Neither leaks a
        // separator, and "a/b" and "a\b" still map to distinct sections.
        QVERIFY(!userSection(QStringLiteral("a\\b"), QString()).contains(QLatin1Char('\\')));
        QVERIFY(!userSection(QStringLiteral("a/b"), QString()).contains(QLatin1Char('/')));
        QVERIFY(userSection(QStringLiteral("a/b"), QString()) != userSection(QStringLiteral("a\\b"), QString()));
    }
};

QTEST_MAIN(TestConv)
#include "tst_conv.moc"
