// The order tree, the list statement and the overview as plain functions.
#include <QtTest>

#include "db/database.h"
#include "feedback/auftragsbaum.h"
#include "tests/feedback/feedbackfixture.h"

using namespace rueckmeldung;
using fbtest::Order;

namespace {

QString render(const QVector<BaumKnoten>& nodes, int parent = -1)
{
    // Nodes whose parent index equals parent are rendered in vector order as "caption(bild)", with
    // children in braces, recursing depth-first. Roots have parent −1. For example:
    // "Pumpe(5){2016/03(11),2016/05(11)}".
    QStringList parts;
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent != parent) continue;
        QString s = nodes[i].caption + QStringLiteral("(%1)").arg(nodes[i].bild);
        const QString kids = render(nodes, i);
        if (!kids.isEmpty()) s += QLatin1Char('{') + kids + QLatin1Char('}');
        parts << s;
    }
    return parts.join(QLatin1Char(','));
}

// The orders a node's filter selects, as "te/woche/objekt".
QStringList select(qortest::Fixture& fx, const AuftragsFilter& f, const Benutzer& u, int modus = 0)
{
    // Only the selected columns are swapped into the statement built by AuftragsAbfrage. Its WHERE
    // clause and parameters stay as they are.
    ListenAbfrage q = AuftragsAbfrage(f, modus, u);
    QStringList out;
    for (const QVariantList& r : fx.db()->query(q.sql.replace(QStringLiteral("SELECT *"), QStringLiteral("SELECT [TeIndex],[Woche],[Objekt]")), q.params))
        out << r[0].toString() + QLatin1Char('/') + r[1].toString() + QLatin1Char('/') + r[2].toString();
    return out;
}

// An Administrator with no trade sees the orders of every trade.
const Benutzer kAdmin{QStringLiteral("Administrator"), QString()};

}  // namespace

class TestAuftragsbaum : public QObject {
    Q_OBJECT

private slots:
    void groupings_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("tree");
        // Pumpe (2016/03, 2016/05 Elektro; 2016/05 without trade), Motor (2016/05 Mechanik).
        QTest::newRow("0") << 0 << "Motor(5){2016/05(11)},Pumpe(5){2016/03(11),2016/05(11)}";
        QTest::newRow("1") << 1 << "2016/03(5){Pumpe(11)},2016/05(5){Motor(11),Pumpe(11)}";
        // Groupings with a trade level place Pumpe's 2016/05 only under Elektro. The order without
        // a trade adds no trade node.
        QTest::newRow("2") << 2 << "Motor(5){Mechanik(5){2016/05(11)}},Pumpe(5){Elektro(5){2016/03(11),2016/05(11)}}";
        QTest::newRow("3") << 3 << "Motor(5){2016/05(5){Mechanik(11)}},Pumpe(5){2016/03(5){Elektro(11)},2016/05(5){Elektro(11)}}";
        QTest::newRow("4") << 4 << "2016/03(5){Elektro(5){Pumpe(11)}},2016/05(5){Elektro(5){Pumpe(11)},Mechanik(5){Motor(11)}}";
        QTest::newRow("5") << 5 << "2016/03(5){Pumpe(5){Elektro(11)}},2016/05(5){Motor(5){Mechanik(11)},Pumpe(5){Elektro(11)}}";
        QTest::newRow("6") << 6 << "Elektro(5){Pumpe(5){2016/03(11),2016/05(11)}},Mechanik(5){Motor(5){2016/05(11)}}";
        QTest::newRow("7") << 7 << "Elektro(5){2016/03(5){Pumpe(11)},2016/05(5){Pumpe(11)}},Mechanik(5){2016/05(5){Motor(11)}}";
    }
    void groupings()
    {
        QFETCH(int, view);
        QFETCH(QString, tree);
        qortest::Fixture fx;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Motor"));
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe alt"), QStringLiteral("2016"), QStringLiteral("03")});
        // With all defaults, this is a 2016/05 Elektro order on object 000100.
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe alt")});
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe alt"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000200"), QStringLiteral("0010"), QString()});
        fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("Motor"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Mechanik")});
        // A component that is gone: none of its orders gives a node.
        fbtest::addOrder(fx, {QStringLiteral("0000000099"), QStringLiteral("Lüfter"), QStringLiteral("2016"), QStringLiteral("07")});
        // The loaded components are passed to both the tree and the overview. A TeIndex without a
        // loaded component, such as 0000000099, gives no component node.
        const Komponenten komp = Komponenten::laden(*fx.db());
        const QVector<BaumKnoten> nodes = BuildAuftragsTree(*fx.db(), view, kAdmin, komp);
        QCOMPARE(render(nodes), tree);
        // Every node's filter selects orders; a node of a component never
        // those of the deleted one (a trade or week node lists them by name
        // "Diese Komponente existiert nicht mehr!").
        for (const BaumKnoten& n : nodes) {
            // Each node's filter must select at least one order.
            const QStringList sel = select(fx, n.filter, kAdmin);
            QVERIFY2(!sel.isEmpty(), qPrintable(n.key));
            // Only component nodes have [TeIndex] in their key.
            if (n.key.contains(QLatin1String("[TeIndex]")))
                for (const QString& s : sel) QVERIFY(!s.startsWith(QLatin1String("0000000099")));
        }
    }

    // A stored name without a value and the empty name, and trades that
    // differ only in case, are one node whose list holds all their orders.
    void nullEmptyAndCaseFormOneNode()
    {
        qortest::Fixture fx;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QString()});
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral(""), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000200"), QStringLiteral("0010"), QStringLiteral("ELEKTRO")});
        // After this update, object 000100 has a null name and 000200 has the empty name, while
        // their trades are Elektro and ELEKTRO.
        fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [KompBezeichnung] = NULL WHERE [Objekt] = '000100'"));
        const Komponenten komp = Komponenten::laden(*fx.db());
        for (int view : {0, 6}) {
            const QVector<BaumKnoten> nodes = BuildAuftragsTree(*fx.db(), view, kAdmin, komp);
            QCOMPARE(render(nodes), view == 0 ? QStringLiteral("Pumpe(5){2016/05(11)}") : QStringLiteral("Elektro(5){Pumpe(5){2016/05(11)}}"));
            // In both groupings, every node's filter selects both orders.
            for (const BaumKnoten& n : nodes) QCOMPARE(select(fx, n.filter, kAdmin).size(), 2);
        }
    }

    void apostropheAndWerker()
    {
        qortest::Fixture fx;
        // "O" is a prefix of "O'Brien", so matching by prefix, or a mishandled apostrophe, would
        // show up in the selection below.
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("O'Brien"));
        fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("O"));
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("O'Brien")});
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("O'Brien"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000200"), QStringLiteral("0010"), QStringLiteral("ELEKTRO")});
        fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("O"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000300"), QStringLiteral("0010"), QStringLiteral("Mechanik")});
        fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("O"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000400"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("KeineWartung"), QStringLiteral("J")}}});
        const Komponenten komp = Komponenten::laden(*fx.db());

        // Grouping 0: the component node of O'Brien lists exactly its two orders.
        const QVector<BaumKnoten> nodes = BuildAuftragsTree(*fx.db(), 0, kAdmin, komp);
        QCOMPARE(nodes.first().caption, QStringLiteral("O"));   // stored names sorted: "O" before "O'Brien"
        const BaumKnoten& obrien = *std::find_if(nodes.begin(), nodes.end(), [](const BaumKnoten& n) {
            return n.caption == QLatin1String("O'Brien");
        });
        // The O'Brien filter selects exactly its two orders and none of O's.
        QCOMPARE(select(fx, obrien.filter, kAdmin), (QStringList{"0000000001/05/000100", "0000000001/05/000200"}));
        QVERIFY(obrien.key.startsWith(QLatin1String("WHERE [TeIndex] = '0000000001' AND [KompBezeichnung] = 'O'Brien'")));

        // A worker of "elektro" sees Elektro and ELEKTRO, not Mechanik; the
        // maintenance-free order forms a node but never reaches the list.
        const Benutzer werker{QStringLiteral("Werker"), QStringLiteral("elektro")};
        const QVector<BaumKnoten> wn = BuildAuftragsTree(*fx.db(), 1, werker, komp);
        QCOMPARE(render(wn), QStringLiteral("2016/05(5){O(11),O'Brien(11)}"));
        // The trade is compared after upper-casing the column, against the upper-cased user trade.
        QVERIFY(wn.first().key.startsWith(QLatin1String("WHERE UCase([Ausfuehrender]) LIKE 'ELEKTRO' AND ")));
        // O's node comes from its maintenance-free Elektro order, yet the list holds only
        // O'Brien's default Elektro and ELEKTRO orders.
        QCOMPARE(select(fx, wn.first().filter, werker), (QStringList{"0000000001/05/000100", "0000000001/05/000200"}));
        // Even a filter without the trade keeps a worker to the own trade.
        QCOMPARE(select(fx, AuftragsFilter{{{QStringLiteral("Jahr"), QStringLiteral("2016")}}, QString()}, werker).size(), 2);
        // Wildcards in the trade widen nothing.
        for (const QString& g : {QStringLiteral("*"), QStringLiteral("E*"), QStringLiteral("?lektro")}) {
            const Benutzer w{QStringLiteral("Werker"), g};
            QVERIFY(BuildAuftragsTree(*fx.db(), 1, w, komp).isEmpty());
            QVERIFY(select(fx, AuftragsFilter{{{QStringLiteral("Jahr"), QStringLiteral("2016")}}, g}, w).isEmpty());
        }
        // Filter modes: open only / reported only.
        fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J' WHERE [Objekt] = '000200'"));
        // Object 000200 is now reported. Mode 1 returns the open order only, and mode 2 returns
        // the reported one only.
        QCOMPARE(select(fx, obrien.filter, kAdmin, 1), (QStringList{"0000000001/05/000100"}));
        QCOMPARE(select(fx, obrien.filter, kAdmin, 2), (QStringList{"0000000001/05/000200"}));
        // No node: nothing at all.
        QVERIFY(fx.db()->query(LeereAbfrage().sql).isEmpty());
    }

    void twoStoredNamesInOneWeek()
    {
        qortest::Fixture fx;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe")});
        // The second order has a different stored name but the same component and week, on object
        // 000200.
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe neu"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000200")});
        const Komponenten komp = Komponenten::laden(*fx.db());
        // Grouping 1 keys the component without its name: one node, no failure.
        QCOMPARE(render(BuildAuftragsTree(*fx.db(), 1, kAdmin, komp)), QStringLiteral("2016/05(5){Pumpe(11)}"));
        // Groupings with the component on top show two nodes with one caption.
        QCOMPARE(render(BuildAuftragsTree(*fx.db(), 0, kAdmin, komp)), QStringLiteral("Pumpe(5){2016/05(11)},Pumpe(5){2016/05(11)}"));
    }

    void overview()
    {
        qortest::Fixture fx;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        // Two of these four findings are counted. Of the times, "1,5" and "2" add up to 3,5, while
        // "abc" and "" count nothing.
        const QStringList befund{"f", "R", "S", ""};
        const QStringList zeit{"1,5", "2", "abc", ""};
        for (int i = 0; i < 4; ++i)
            fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"),
                                  QStringLiteral("00010%1").arg(i), QStringLiteral("0010"), QStringLiteral("Elektro"),
                                  {{QStringLiteral("Befund"), befund[i]},
                                   {QStringLiteral("PlanZeit"), zeit[i]},
                                   {QStringLiteral("Rückmeldung"), i < 3 ? QStringLiteral("J") : QStringLiteral("N")},
                                   {QStringLiteral("Datum"), QStringLiteral("0%1.02.2016").arg(i + 1)}}});
        // Component 0000000077 was never added, so its row takes the "no longer exists" caption
        // and a time of 0.
        fbtest::addOrder(fx, {QStringLiteral("0000000077"), QStringLiteral("Weg"), QStringLiteral("2016"), QStringLiteral("06")});
        db::Recordset rs = fx.db()->openRecordset(
            QStringLiteral("SELECT * FROM [Auftrag] ORDER BY [KompBezeichnung],[Jahr],[Woche],[Objekt],[Anweisung]"));
        const QVector<UebersichtZeile> rows = FillListUebersicht(rs, Komponenten::laden(*fx.db()));
        QCOMPARE(rows.size(), 3);
        // The caption is the component name, " - ", the year, "--" and the week.
        QCOMPARE(rows[0].name, QStringLiteral("Pumpe - 2016--05"));
        QCOMPARE(rows[0].anzahl, 4);
        QCOMPARE(rows[0].zurueck, 3);
        QCOMPARE(rows[0].befunde, 2);
        QCOMPARE(ZahlText(rows[0].zeit), QStringLiteral("3,5"));
        // The group shows the date of its last order, which is the fourth.
        QCOMPARE(rows[0].datum, QStringLiteral("04.02.2016"));
        QCOMPARE(rows[1].name, QStringLiteral("Diese Komponente existiert nicht mehr! - 2016--06"));
        QCOMPARE(ZahlText(rows[1].zeit), QStringLiteral("0"));
        QCOMPARE(rows[2].name, QStringLiteral("  GESAMT:"));
        // The total row counts all 5 orders, is last, and has no bookmark.
        QCOMPARE(rows[2].anzahl, 5);
        QVERIFY(!rows[2].bookmark.isValid());
        // The bookmark of a group is its last order.
        rs.setBookmark(rows[0].bookmark);
        QCOMPARE(rs.text(QStringLiteral("Objekt")), QStringLiteral("000103"));
        // A week of foreign data with a two-digit year: year and week stay apart.
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe P1"), QStringLiteral("24"), QStringLiteral("12")});
        // Year "24" with week "12" and year "2412" with no week give the same joined text. They
        // still form two groups, plus the total.
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe P1"), QStringLiteral("2412"), QString()});
        db::Recordset odd = fx.db()->openRecordset(
            QStringLiteral("SELECT * FROM [Auftrag] WHERE [KompBezeichnung] = 'Pumpe P1' ORDER BY [Jahr],[Woche]"));
        const QVector<UebersichtZeile> oddRows = FillListUebersicht(odd, Komponenten::laden(*fx.db()));
        QCOMPARE(oddRows.size(), 3);
        QCOMPARE(oddRows[0].name, QStringLiteral("Pumpe - 24--12"));
        QCOMPARE(oddRows[1].name, QStringLiteral("Pumpe - 2412--"));
        // Two components of one stored name in one week: one overview row each.
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Zwilling"), QStringLiteral("2016"), QStringLiteral("07"),
                              QStringLiteral("000100")});
        fbtest::addOrder(fx, {QStringLiteral("0000000077"), QStringLiteral("Zwilling"), QStringLiteral("2016"), QStringLiteral("07"),
                              QStringLiteral("000200")});
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Zwilling"), QStringLiteral("2016"), QStringLiteral("07"),
                              QStringLiteral("000300")});
        AuftragsFilter zwilling;
        zwilling.felder << qMakePair(QStringLiteral("KompBezeichnung"), QStringLiteral("Zwilling"));
        const ListenAbfrage q = AuftragsAbfrage(zwilling, 0, kAdmin);
        db::Recordset zw = fx.db()->openRecordset(q.sql, db::RecordsetType::Snapshot, q.params);
        // The orders of two components share the name Zwilling in one week. They give one group
        // per component, plus the total.
        QCOMPARE(FillListUebersicht(zw, Komponenten::laden(*fx.db())).size(), 3);   // two groups and the total
        // Counters are wide.
        UebersichtZeile big;
        big.anzahl = 40000;
        // 40000 is above 32767, the largest 16-bit signed value, and still prints in full.
        QCOMPARE(ZahlText(double(big.anzahl)), QStringLiteral("40000"));
    }
};

QTEST_MAIN(TestAuftragsbaum)
#include "tst_auftragsbaum.moc"
