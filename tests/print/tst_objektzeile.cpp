// The object line of the order sheets and the protocol listing, on a printer
// with exact metrics (8 pt: characters 100 twips wide, bold 120, lines 200
// twips high; portrait page 11000 x 15000).
#include <QtTest>

#include "core/modGlobal.h"
#include "print/PrinterF.h"
#include "print/anweisungsobjektzeile.h"
#include "tests/support/fakeprinter.h"

using qortest::FakePrinter;

namespace {

// Builds a PrinterF on the fake printer in portrait preview, so texts are recorded in DruckSeiten
// instead of printed. items reads page 0.
struct Engine {
    std::unique_ptr<PrinterF> P;
    Engine()
    {
        P = std::make_unique<PrinterF>(std::make_unique<FakePrinter>());
        // The global format is set before InitPrinter, which reads it.
        intOptionDruckFormat = 1;
        P->PreviewMode = true;
        P->InitPrinter();
    }
    const QVector<DruckText>& items() const { return P->DruckSeiten().at(0).DruckTexte; }
};

}  // namespace

class TestObjektZeile : public QObject {
    Q_OBJECT

private slots:
    void objectLine()
    {
        Engine e;
        QCOMPARE(Print_AnweisungsObjektZeile(*e.P, QStringLiteral("Pumpe Antrieb"), QStringLiteral("000123"), 10), 1);
        const auto& items = e.items();
        QCOMPARE(items.size(), 2);
        // The text in bold at column 1 (measured in bold), the number in column 0.
        QCOMPARE(items[0].Text, QStringLiteral("Pumpe Antrieb"));
        QVERIFY(items[0].Bold);
        QCOMPARE(items[0].X, 1300.0f);
        QCOMPARE(items[0].Y, 2000.0f);
        // "000123" prints as "00-0123", after two spaces.
        QCOMPARE(items[1].Text, QStringLiteral("  00-0123"));
        QVERIFY(!items[1].Bold);
        QCOMPARE(items[1].X, 100.0f);
        QCOMPARE(items[1].Y, 2000.0f);
        QVERIFY(!e.P->FontBold());
    }

    void wrappedText()
    {
        Engine e;
        const QString text = QStringLiteral("Wort ").repeated(30);
        QCOMPARE(Print_AnweisungsObjektZeile(*e.P, text, 7, 3), 2);
        const auto& items = e.items();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[1].X, 1300.0f);
        QCOMPARE(items[1].Y, 800.0f);
        QCOMPARE(items[2].Text, QStringLiteral("  00-0007"));
        QCOMPARE(items[2].Y, 600.0f);
    }

    // The text must stay above the page height less five lines (14000).
    void fitTest_data()
    {
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("result");
        QTest::newRow("last line that fits") << 68 << 1;
        QTest::newRow("one line lower") << 69 << 0;
    }

    void fitTest()
    {
        QFETCH(int, zeile);
        QFETCH(int, result);
        Engine e;
        QCOMPARE(Print_AnweisungsObjektZeile(*e.P, QStringLiteral("Objekt"), QStringLiteral("010000"), zeile), result);
        QCOMPARE(e.items().size(), result == 0 ? 0 : 2);
        // Bold must be off again after the call, even when nothing was printed.
        QVERIFY(!e.P->FontBold());
    }

    void emptyTextStillNumbered()
    {
        Engine e;
        // An empty text still counts as one line and prints only the number.
        QCOMPARE(Print_AnweisungsObjektZeile(*e.P, QString(), QStringLiteral("000001"), 5), 1);
        QCOMPARE(e.items().size(), 1);
        QCOMPARE(e.items()[0].Text, QStringLiteral("  00-0001"));
    }

    void numberText_data()
    {
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("six digits") << QVariant(QStringLiteral("000123")) << "00-0123";
        QTest::newRow("object 1") << QVariant(QStringLiteral("010000")) << "01-0000";
        QTest::newRow("a number") << QVariant(42) << "00-0042";
        // Seven digits split three and four: "1234567" becomes "123-4567".
        QTest::newRow("seven digits") << QVariant(QStringLiteral("1234567")) << "123-4567";
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << "abc";
        // A null value gives an empty text.
        QTest::newRow("null") << QVariant() << "";
    }

    void numberText()
    {
        QFETCH(QVariant, number);
        QFETCH(QString, text);
        QCOMPARE(ObjektNummerText(number), text);
    }
};

QTEST_MAIN(TestObjektZeile)
#include "tst_objektzeile.moc"
