// A component's protocol positions deleted and copied with it, and the
// template test.
#include <QtTest>

#include "anlage/positionsupkeep.h"
#include "tests/support/testsupport.h"

using qortest::Fixture;

namespace {

// The positions of a component without TeNummer, sorted.
QStringList positions(Fixture& fx, const QString& teNummer)
{
    QStringList out;
    for (const QVariantList& r :
         fx.db()->query(QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE [TeNummer] = ?"), {teNummer})) {
        QStringList cells;
        for (int i = 1; i < r.size(); ++i) cells << (db::isNull(r[i]) ? QStringLiteral("<null>") : r[i].toString());
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// Component 0000000004 with three positions; 0000000040 and 000000004 share
// its leading digits.
void addPositions(Fixture& fx)
{
    fx.addPosition(QStringLiteral("0000000004"), QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("Pumpe"),
                   QString(), QString());
    fx.addPosition(QStringLiteral("0000000004"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Lager"));
    fx.addPosition(QStringLiteral("0000000004"), QStringLiteral("000002"), QStringLiteral("0020"), QStringLiteral("Dichtung"),
                   QStringLiteral("2T"), QStringLiteral("K"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Ausfuehrender] = ?, [Planzeit] = ? WHERE [Anweisung] = ?"),
                     {QStringLiteral("Schlosser"), QStringLiteral("15"), QStringLiteral("0010")});
    fx.addPosition(QStringLiteral("0000000040"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Andere"));
    fx.addPosition(QStringLiteral("000000004"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Kurz"));
}

}  // namespace

// Each slot builds its own Fixture, so no test sees rows that another test added, copied or
// deleted.
class TestPositionsUpkeep : public QObject {
    Q_OBJECT

private slots:
    // Copying must reproduce the source component's rows under the new key, and it must leave the
    // source rows and the two look-alike keys untouched.
    void copyGivesEqualPositions()
    {
        Fixture fx;
        addPositions(fx);
        const QStringList source = positions(fx, QStringLiteral("0000000004"));
        const QStringList others = positions(fx, QStringLiteral("0000000040")) + positions(fx, QStringLiteral("000000004"));
        CopyTePositionenNeu(*fx.db(), QStringLiteral("0000000004"), QStringLiteral("0000000077"));
        QCOMPARE(source.size(), 3);
        // positions() drops column 0 and sorts its result, so the rows under 0000000077 must read
        // exactly like the source's, row for row.
        QCOMPARE(positions(fx, QStringLiteral("0000000077")), source);
        QCOMPARE(positions(fx, QStringLiteral("0000000004")), source);
        QCOMPARE(positions(fx, QStringLiteral("0000000040")) + positions(fx, QStringLiteral("000000004")), others);
    }

    // Deletion matches the key exactly: 0000000040 and 000000004 each keep their one row, although
    // 0000000004 is a prefix of one and starts with the other.
    void deleteTakesOnlyTheComponentsPositions()
    {
        Fixture fx;
        addPositions(fx);
        DeleteTePositionenNeu(*fx.db(), QStringLiteral("0000000004"));
        QCOMPARE(positions(fx, QStringLiteral("0000000004")), QStringList{});
        QCOMPARE(positions(fx, QStringLiteral("0000000040")).size(), 1);
        QCOMPARE(positions(fx, QStringLiteral("000000004")).size(), 1);
        // Nothing left to copy.
        CopyTePositionenNeu(*fx.db(), QStringLiteral("0000000004"), QStringLiteral("0000000077"));
        // Copying a component that has no positions adds no rows.
        QCOMPARE(positions(fx, QStringLiteral("0000000077")), QStringList{});
    }

    // An empty key, and a copy onto the same key, must leave the row count unchanged; the row with
    // the empty key is added first, so a delete by the empty key would show up in the count.
    void emptyOrSameKeysChangeNothing()
    {
        Fixture fx;
        addPositions(fx);
        fx.addPosition(QString(QLatin1String("")), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Ohne"));
        const int before = fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen]")).toInt();
        DeleteTePositionenNeu(*fx.db(), QString(QLatin1String("")));
        CopyTePositionenNeu(*fx.db(), QString(QLatin1String("")), QStringLiteral("0000000077"));
        CopyTePositionenNeu(*fx.db(), QStringLiteral("0000000004"), QStringLiteral("0000000004"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen]")).toInt(), before);
    }

    // 0000000002 is the one key here that IsStandard reports as not standard; an unknown key, the
    // empty key and a key wrapped in quotes all count as standard.
    void isStandard_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("standard");
        QTest::newRow("plant entry") << "0000000002" << false;
        QTest::newRow("template") << "0000000004" << true;
        QTest::newRow("no row") << "0000000099" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("quoted key") << "\"0000000002\"" << true;
    }

    void isStandard()
    {
        QFETCH(QString, key);
        QFETCH(bool, standard);
        // Each data row builds a fresh fixture with the sample rows before the key is checked.
        Fixture fx(Fixture::SampleRows);
        QCOMPARE(IsStandard(key), standard);
    }
};

// QTEST_MAIN supplies main(), which runs every private slot, and isStandard once per data row.
QTEST_MAIN(TestPositionsUpkeep)
#include "tst_positionsupkeep.moc"
