// Planned orders and repair orders brought into line when components go or
// change their identification number.
#include <QtTest>

#include "anlage/auftragspflege.h"
#include "db/schema.h"
#include "tests/support/testsupport.h"

using qortest::Fixture;

namespace {

void addOrder(Fixture& fx, const QString& table, const QString& teIndex, const QString& woche)
{
    // Inserts one planned order into the given table. The table name is pasted into the SQL text
    // rather than bound, so it goes through quoteName. Year, object and instruction are fixed, so
    // the rows differ only by key and week.
    fx.db()->execute(QStringLiteral("INSERT INTO %1 ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung]) VALUES (?,?,?,?,?)")
                         .arg(db::Database::quoteName(table)),
                     {teIndex, QStringLiteral("2024"), woche, QStringLiteral("000001"), QStringLiteral("0010")});
}

// Adds one repair order, binding name, identification number and running number as values.
void addRepairOrder(Fixture& fx, const QString& name, const QString& identNr, const QString& lfd)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer]) VALUES (?,?,?)"),
                     {name, identNr, lfd});
}

// Repair orders as "IdentNr|LaufendeNummer|Name", sorted.
QStringList repairOrders(Fixture& fx)
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [IdentNr],[LaufendeNummer],[Name] FROM [Erfassung]")))
        out << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString() + QLatin1Char('|') + r.value(2).toString();
    // Sorting makes the comparison independent of the order in which the engine returns rows.
    out.sort();
    return out;
}

// The shared rows are two numbers that differ only in case, a second number, and a row with an
// empty number. Each case below can then check what a deletion or update must leave alone.
void addRepairOrders(Fixture& fx)
{
    addRepairOrder(fx, QStringLiteral("Halle 1"), QStringLiteral("P-001"), QStringLiteral("00001"));
    addRepairOrder(fx, QStringLiteral("Halle 2"), QStringLiteral("p-001"), QStringLiteral("00002"));
    addRepairOrder(fx, QStringLiteral("Halle 1"), QStringLiteral("P-002"), QStringLiteral("00001"));
    addRepairOrder(fx, QStringLiteral("Halle 1"), QString(QLatin1String("")), QStringLiteral("00001"));
}

}  // namespace

class TestAuftragspflege : public QObject {
    Q_OBJECT

private slots:
    // Orders of key 0000000004 in weeks 00, 05 and 52 must all go. The same key in the archive
    // table, and another key in Auftrag, must stay.
    void deleteTeAuftraegeTakesEveryWeekButNotTheArchive()
    {
        Fixture fx;
        // The archive table is built with the order schema only for this test, so that the
        // deletion can be shown not to reach it.
        fx.db()->createTable(db::schema::auftragTable(QStringLiteral("Rückmeldungen2024")));
        for (const QString& w : {"00", "05", "52"}) addOrder(fx, QStringLiteral("Auftrag"), QStringLiteral("0000000004"), w);
        addOrder(fx, QStringLiteral("Auftrag"), QStringLiteral("0000000040"), QStringLiteral("05"));
        addOrder(fx, QStringLiteral("Rückmeldungen2024"), QStringLiteral("0000000004"), QStringLiteral("03"));
        DeleteTeAuftraege(QStringLiteral("0000000004"));
        QCOMPARE(fx.db()->query(QStringLiteral("SELECT [TeIndex] FROM [Auftrag]")),
                 (QList<QVariantList>{{QStringLiteral("0000000040")}}));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Rückmeldungen2024]")).toInt(), 1);
        // A key without orders, and the empty key, change nothing.
        DeleteTeAuftraege(QStringLiteral("0000000099"));
        DeleteTeAuftraege(QString(QLatin1String("")));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Auftrag]")).toInt(), 1);
    }

    // Each row gives the number to delete and the rows expected to remain; "all" is the untouched
    // set.
    void deleteErfassungAuftraege_data()
    {
        QTest::addColumn<QString>("identNr");
        QTest::addColumn<QStringList>("left");
        const QStringList all{"|00001|Halle 1", "P-001|00001|Halle 1", "P-002|00001|Halle 1", "p-001|00002|Halle 2"};
        // Deleting P-001 also removes the p-001 row, so the match ignores case. P-002 and the
        // empty number survive.
        QTest::newRow("every order of the number, any case") << "P-001" << QStringList{"|00001|Halle 1", "P-002|00001|Halle 1"};
        QTest::newRow("empty number deletes none") << "" << all;
        // Nothing is deleted, which shows the quoted text is taken as a value and not as part of
        // the condition.
        QTest::newRow("quote in the number is a value") << "x' OR 'a'='a" << all;
        QTest::newRow("unknown number") << "Q-9" << all;
    }

    void deleteErfassungAuftraege()
    {
        QFETCH(QString, identNr);
        QFETCH(QStringList, left);
        Fixture fx;
        addRepairOrders(fx);
        DeleteErfassungAuftraege(*fx.db(), identNr);
        left.sort();
        QCOMPARE(repairOrders(fx), left);
    }

    void updateErfassungAuftraege_data()
    {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("neu");
        QTest::addColumn<QStringList>("after");
        // Every row matching P-001 in any case gets P-002, with running numbers and names kept.
        // The result therefore holds two identical rows "P-002|00001|Halle 1".
        QTest::newRow("new number, running numbers kept")
            << "P-001" << "P-002"
            << QStringList{"|00001|Halle 1", "P-002|00001|Halle 1", "P-002|00001|Halle 1", "P-002|00002|Halle 2"};
        // Changing only the case rewrites both matching rows to p-001, and each appears once.
        QTest::newRow("case only: each order once")
            << "P-001" << "p-001"
            << QStringList{"|00001|Halle 1", "P-002|00001|Halle 1", "p-001|00001|Halle 1", "p-001|00002|Halle 2"};
        // An empty old number must not rewrite the row whose number is empty.
        QTest::newRow("empty old number changes nothing")
            << "" << "P-009"
            << QStringList{"|00001|Halle 1", "P-001|00001|Halle 1", "P-002|00001|Halle 1", "p-001|00002|Halle 2"};
    }

    void updateErfassungAuftraege()
    {
        QFETCH(QString, alt);
        QFETCH(QString, neu);
        QFETCH(QStringList, after);
        Fixture fx;
        addRepairOrders(fx);
        UpdateErfassungAuftraege(alt, neu);
        after.sort();
        QCOMPARE(repairOrders(fx), after);
    }

    void updateIsAllOrNothing()
    {
        Fixture fx;
        addRepairOrders(fx);
        // The trigger aborts any update of the Halle 2 row, so changing P-001 fails after the
        // P-001 row may already have been changed.
        fx.db()->execute(QStringLiteral("CREATE TRIGGER [kaputt] BEFORE UPDATE ON [Erfassung] WHEN OLD.[Name] = 'Halle 2' "
                                        "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        const QStringList before = repairOrders(fx);
        QVERIFY_THROWS_EXCEPTION(db::DbError, UpdateErfassungAuftraege(QStringLiteral("P-001"), QStringLiteral("P-777")));
        QCOMPARE(repairOrders(fx), before);
        // Level 0 shows the failed update left no transaction open.
        QCOMPARE(fx.db()->transactionLevel(), 0);
    }
};

QTEST_MAIN(TestAuftragspflege)
#include "tst_auftragspflege.moc"
