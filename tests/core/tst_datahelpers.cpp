// Switching data controls between snapshot and dynaset, and the uniqueness
// of identification numbers.
#include <QtTest>

#include "core/datahelpers.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "mainwindow/frmMain.h"
#include "tests/support/testsupport.h"

using db::RecordsetType;

class TestDataHelpers : public QObject {
    Q_OBJECT

private slots:
    // After a switch between snapshot and dynaset, the control stays on the same FileIndex. A
    // false result means that entry was found again.
    void switchesReturnToTheCurrentEntry()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        db::DataControl ctl(QStringLiteral("ProtokollKopf"), RecordsetType::Snapshot);
        ctl.refresh();
        // The old handle is kept to check what the switch does to the recordset it replaces.
        db::Recordset before = ctl.recordset();
        QVERIFY(before.findFirst(QStringLiteral("[FileIndex] = ?"), {QStringLiteral("0000000003")}));

        QCOMPARE(SetDataDynaset(ctl), false);
        QVERIFY(!before.isOpen());   // closed by the switch
        QCOMPARE(ctl.recordsetType(), RecordsetType::Dynaset);
        QVERIFY(ctl.recordset().updatable());
        QCOMPARE(ctl.recordset().text(QStringLiteral("FileIndex")), QStringLiteral("0000000003"));

        // A change through the control, seen after switching back.
        ctl.recordset().edit();
        ctl.recordset().setValue(QStringLiteral("Text"), QStringLiteral("Motor M2"));
        // The update is committed through the dynaset, so the fresh snapshot taken by the switch
        // back reads "Motor M2".
        ctl.recordset().update();
        // This handle shows that switching back leaves the dynaset open, unlike the snapshot
        // closed in the switch above.
        db::Recordset dynaset = ctl.recordset();
        QCOMPARE(SetDataSnapshot(ctl), false);
        QVERIFY(dynaset.isOpen());   // left open, no longer the control's
        QCOMPARE(ctl.recordsetType(), RecordsetType::Snapshot);
        QVERIFY(!ctl.recordset().updatable());
        QCOMPARE(ctl.recordset().text(QStringLiteral("FileIndex")), QStringLiteral("0000000003"));
        QCOMPARE(ctl.recordset().text(QStringLiteral("Text")), QStringLiteral("Motor M2"));
    }

    void switchWhenTheEntryIsGoneOrThereIsNone()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        db::DataControl ctl(QStringLiteral("ProtokollKopf"), RecordsetType::Snapshot);
        ctl.refresh();
        QVERIFY(ctl.recordset().findFirst(QStringLiteral("[FileIndex] = ?"), {QStringLiteral("0000000002")}));
        // The current row is deleted behind the control's back, so the new dynaset cannot find it
        // and the switch returns true.
        fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {QStringLiteral("0000000002")});
        QCOMPARE(SetDataDynaset(ctl), true);

        // A parameterised source that matches nothing makes both switches return false. An empty
        // recordset is not reported as a lost entry.
        db::DataControl empty(QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileIndex] = ?"), RecordsetType::Snapshot);
        empty.setRecordSource(empty.recordSource(), {QStringLiteral("nichts")});
        empty.refresh();
        QCOMPARE(SetDataDynaset(empty), false);
        QCOMPARE(SetDataSnapshot(empty), false);
        QCOMPARE(empty.recordset().recordCount(), 0);

        // A record source without FileIndex is the caller's error.
        db::DataControl noKey(QStringLiteral("SELECT [Text] FROM [ProtokollKopf]"), RecordsetType::Snapshot);
        noKey.refresh();
        // The missing key column throws DbError rather than producing a false or true result.
        QVERIFY_THROWS_EXCEPTION(db::DbError, SetDataDynaset(noKey));
    }

    // A number counts as unique only when at most one row carries it, and matching ignores case.
    void identNrUniqueness_data()
    {
        QTest::addColumn<QString>("identNr");
        QTest::addColumn<bool>("unique");
        QTest::newRow("component and its template copy") << "P-001" << false;
        QTest::newRow("another case counts the same") << "p-001" << false;
        QTest::newRow("alone") << "M-001" << true;
        // The number is bound as a query parameter, as the parameters check below shows. So an
        // apostrophe matches only itself, and the injection-shaped text matches no row.
        QTest::newRow("apostrophe, alone") << "A'1" << true;
        QTest::newRow("apostrophe, twice") << "B'2" << false;
        QTest::newRow("injection-shaped") << "x' OR '1'='1" << true;
        QTest::newRow("carried by no row") << "Z-999" << true;
    }

    void identNrUniqueness()
    {
        QFETCH(QString, identNr);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // Rows 0000000005 to 0000000008 are added to the sample rows. B'2 is carried by two rows
        // of different kinds, F and O, and both are counted.
        fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("ROOTKatalo"), QStringLiteral("F"), QStringLiteral("Vorlage P1"),
                   QStringLiteral("1"), QStringLiteral("P-001"));
        fx.addKopf(QStringLiteral("0000000006"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("A"),
                   QStringLiteral("0"), QStringLiteral("A'1"));
        fx.addKopf(QStringLiteral("0000000007"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("B"),
                   QStringLiteral("0"), QStringLiteral("B'2"));
        fx.addKopf(QStringLiteral("0000000008"), QStringLiteral("0000000001"), QStringLiteral("O"), QStringLiteral("B Ordner"),
                   QStringLiteral("0"), QStringLiteral("B'2"));
        // The main window is built first, because the check runs through its
        // DataProtokollKopfReferenz control.
        frmMain main;
        QTEST(IsIdentNrUnique(identNr), "unique");
        // The main window's look-up control is left on the query, on the last match.
        db::Recordset& rs = main.DataProtokollKopfReferenz.recordset();
        QCOMPARE(main.DataProtokollKopfReferenz.parameters(), QVariantList{identNr});
        // When there are matches, the control is left positioned on the last one.
        if (rs.recordCount() > 0) QCOMPARE(rs.absolutePosition(), rs.recordCount() - 1);
    }
};

QTEST_MAIN(TestDataHelpers)
#include "tst_datahelpers.moc"
