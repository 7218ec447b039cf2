// The grids' table model over a record set: rows in record-set order, reading
// without moving the caller's row, writing through the record set, refusals.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QtTest>
#include <functional>
#include <new>
#include <stdexcept>

#include "db/database.h"
#include "db/recordset.h"
#include "db/recordsetmodel.h"
#include "tests/support/testsupport.h"

// Qt Test runs each private slot as one test, and each slot builds its own qortest::Fixture, so no
// rows carry over from one test to the next.
class TestRecordsetModel : public QObject {
    Q_OBJECT

private slots:
    void showsRowsAndWritesCells()
    {
        qortest::Fixture fx;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        // rightJustified pads the number to four digits, so i = 1 gives "0010", and the three rows
        // hold "Text 1" to "Text 3".
        for (int i = 1; i <= 3; ++i)
            fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000001"), QString::number(i * 10).rightJustified(4, '0'),
                           QStringLiteral("Text %1").arg(i));
        // Ordering by Objekt and Anweisung puts the rows in the order 0010, 0020, 0030, so model
        // row 2 is "Text 3".
        auto rs = db::Recordset::open(fx.db(),
                                      QStringLiteral("SELECT * FROM ProtokollPositionen WHERE TeNummer = ? ORDER BY Objekt, Anweisung"),
                                      db::RecordsetType::Dynaset, {QStringLiteral("0000000001")});
        db::RecordsetModel m;
        // The third column has no field and computes its text from the record set: "Text 1" has 6
        // characters, so row 0 shows "6". The boolean marks the column as one that may be edited.
        m.setColumns({{QStringLiteral("Anweisung"), QStringLiteral("Nr")},
                      {QStringLiteral("Text"), QStringLiteral("Text"), Qt::AlignLeft, true},
                      {QString(), QStringLiteral("Länge"), Qt::AlignRight, false,
                       [](const db::Recordset& r) { return QString::number(r.text(QStringLiteral("Text")).size()); }}});
        m.setRecordset(rs);
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Text"));
        // The cursor is put on row 0 first so that reading model row 2 can show that the model
        // leaves the caller's position where it was.
        rs.moveFirst();
        QCOMPARE(m.data(m.index(2, 1)).toString(), QStringLiteral("Text 3"));
        QCOMPARE(m.data(m.index(0, 2)).toString(), QStringLiteral("6"));
        QCOMPARE(rs.absolutePosition(), 0);   // painting left the caller's row alone
        // A cell is editable only when the model is editable and its column is marked; the first
        // column stays read-only even after setEditable(true).
        QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
        m.setEditable(true);
        QVERIFY(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!(m.flags(m.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(m.setData(m.index(1, 1), QStringLiteral("Neu")));
        QCOMPARE(m.text(1, QStringLiteral("Text")), QStringLiteral("Neu"));
        // bookmarkAt and rowOf map a row to its bookmark and back, so row 2 comes out as 2.
        QCOMPARE(m.rowOf(m.bookmarkAt(2)), 2);
        // A value over the field size is refused and reported; the cell keeps its value.
        QSignalSpy failed(&m, &db::RecordsetModel::writeFailed);
        // The 3000 characters are longer than the Text field holds, so setData returns false and
        // emits writeFailed once.
        QVERIFY(!m.setData(m.index(0, 1), QString(3000, QLatin1Char('x'))));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(m.text(0, QStringLiteral("Text")), QStringLiteral("Text 1"));
        // Deleting through the record set and reloading drops the row.
        rs.setAbsolutePosition(0);
        rs.deleteRow();
        m.reload();
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("Neu"));
    }

    void buffersRowsAndAddsNewOnes()
    {
        qortest::Fixture fx;
        fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Alt"));
        auto rs = db::Recordset::open(fx.db(), QStringLiteral("SELECT * FROM ProtokollPositionen"), db::RecordsetType::Dynaset);
        db::RecordsetModel m;
        m.setColumns({{QStringLiteral("Anweisung"), QStringLiteral("Nr"), Qt::AlignLeft, true},
                      {QStringLiteral("Text"), QStringLiteral("Text"), Qt::AlignLeft, true}});
        m.setRecordset(rs);
        m.setEditable(true);
        // With row buffering and an add row, rowCount is the one stored row plus the add row,
        // which comes last.
        m.setRowBuffered(true);
        m.setAddRow(true);
        QCOMPARE(m.rowCount(), 2);
        QVERIFY(m.isAddRow(1));
        // annehmen decides whether the row writer accepts a row; geschrieben records every call,
        // accepted or not.
        bool annehmen = false;
        QList<QPair<int, QMap<int, QVariant>>> geschrieben;
        // The row writer gets the row and its changed cells keyed by column and reports success by
        // its return value; on acceptance it appends a new record with the typed text.
        m.setRowWriter([&](int row, const QMap<int, QVariant>& cells) {
            geschrieben.append({row, cells});
            if (!annehmen) return false;
            rs.addNew();
            rs.setValue(QStringLiteral("Text"), cells.value(1));
            rs.update();
            return true;
        });
        // A cell change stays with its row and shows in place of the stored value.
        QVERIFY(m.setData(m.index(0, 1), QStringLiteral("Neu")));
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("Neu"));
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Alt"));
        m.cancelPending();
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("Alt"));
        // The add row: a refused row stays pending, another row's change is refused meanwhile.
        QVERIFY(m.setData(m.index(1, 1), QStringLiteral("Zweite")));
        QVERIFY(!m.writePending());
        QCOMPARE(m.pendingRow(), 1);
        // While row 1 is pending, a change to another row is refused.
        QVERIFY(!m.setData(m.index(0, 1), QStringLiteral("x")));
        annehmen = true;
        // Once accepted, the add row reaches the writer as row -1. The new record becomes row 1,
        // and a fresh add row follows at row 2.
        QVERIFY(m.writePending());
        QCOMPARE(geschrieben.last().first, -1);
        QVERIFY(!m.hasPending());
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.data(m.index(1, 1)).toString(), QStringLiteral("Zweite"));
        QVERIFY(m.isAddRow(2));
    }

    // A write that fails with an error other than the database's is handled
    // as the database's: reported once through writeFailed, the row stays
    // pending with what was typed, and the model takes the next write.
    void writeFailingOtherwiseKeepsPendingRow()
    {
        qortest::Fixture fx;
        fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Alt"));
        auto rs = db::Recordset::open(fx.db(), QStringLiteral("SELECT * FROM ProtokollPositionen"), db::RecordsetType::Dynaset);
        // Each case gives a thrower and the error number and description writeFailed must carry:
        // bad_alloc becomes 7, while a std::exception and a non-standard throw become errGeneral.
        struct Fall {
            std::function<void()> wirf;
            int nummer;
            QString beschreibung;
        };
        const QList<Fall> faelle{
            {[] { throw std::runtime_error("kaputt"); }, db::errGeneral, QStringLiteral("kaputt")},
            {[] { throw std::bad_alloc(); }, 7, QStringLiteral("Nicht genügend Speicher")},
            {[] { throw 42; }, db::errGeneral, QStringLiteral("Unbekannter Fehler")},
        };
        for (const Fall& fall : faelle) {
            // Each case runs against a fresh model in both buffered and unbuffered mode.
            for (const bool gepuffert : {true, false}) {
                db::RecordsetModel m;
                m.setColumns({{QStringLiteral("Text"), QStringLiteral("Text"), Qt::AlignLeft, true}});
                m.setRecordset(rs);
                m.setEditable(true);
                m.setRowBuffered(gepuffert);
                // Only the first write throws; werfen is cleared before the retry.
                bool werfen = true;
                // schreiben is shared by the row writer (buffered) and the cell writer
                // (unbuffered), and it always writes the record set's first row.
                const auto schreiben = [&](const QVariant& wert) {
                    if (werfen) fall.wirf();
                    rs.setAbsolutePosition(0);
                    rs.edit();
                    rs.setValue(QStringLiteral("Text"), wert);
                    rs.update();
                    return true;
                };
                m.setRowWriter([&](int, const QMap<int, QVariant>& cells) { return schreiben(cells.value(0)); });
                m.setWriter([&](int, const db::RecordsetModel::Column&, const QVariant& wert) { return schreiben(wert); });
                QSignalSpy failed(&m, &db::RecordsetModel::writeFailed);
                // Buffered, setData only stores the change and succeeds, so the failure comes from
                // writePending. Unbuffered, setData writes at once, fails and leaves "Alt" in the
                // cell.
                const bool gesetzt = m.setData(m.index(0, 0), QStringLiteral("Neu"));
                if (gepuffert) {
                    QVERIFY(gesetzt);
                    QVERIFY(!m.writePending());
                    QCOMPARE(m.pendingRow(), 0);
                    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("Neu"));
                } else {
                    QVERIFY(!gesetzt);
                    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("Alt"));
                }
                QCOMPARE(failed.count(), 1);
                QCOMPARE(failed.first().at(0).toInt(), fall.nummer);
                QCOMPARE(failed.first().at(1).toString(), fall.beschreibung);
                QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Text FROM ProtokollPositionen")).toString(), QStringLiteral("Alt"));
                werfen = false;
                // The retry stores "Neu" and leaves nothing pending, which shows that the failure
                // did not block later writes.
                QVERIFY(gepuffert ? m.writePending() : m.setData(m.index(0, 0), QStringLiteral("Neu")));
                QVERIFY(!m.hasPending());
                QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Text FROM ProtokollPositionen")).toString(), QStringLiteral("Neu"));
                // Restoring "Alt" and re-reading the record set gives the next case the same
                // starting row.
                fx.db()->execute(QStringLiteral("UPDATE ProtokollPositionen SET Text = 'Alt'"));
                rs.requery();
            }
        }
    }

    // A re-read that meets a database held by another program fails and
    // leaves the model as it was: its rows, the entry not yet stored, and a
    // view that is not left inside a reset that never ends.
    void requeryThatFailsKeepsRows()
    {
        qortest::Fixture fx;
        for (int i = 1; i <= 3; ++i)
            fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000001"), QString::number(i * 10).rightJustified(4, '0'),
                           QStringLiteral("Text %1").arg(i));
        // The same checks run for a record set read on opening and for one read when first needed.
        for (const db::Fetch fetch : {db::Fetch::OnOpen, db::Fetch::WhenNeeded}) {
            auto rs = db::Recordset::open(fx.db(), QStringLiteral("SELECT * FROM ProtokollPositionen ORDER BY Anweisung"),
                                          db::RecordsetType::Dynaset, {}, fetch);
            db::RecordsetModel m;
            // The tester checks the model's consistency on every change signal and reports
            // breaches as test failures.
            QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
            m.setColumns({{QStringLiteral("Text"), QStringLiteral("Text"), Qt::AlignLeft, true}});
            m.setRecordset(rs);
            m.setEditable(true);
            m.setRowBuffered(true);
            // Comparing the two counts shows that every modelAboutToBeReset got its modelReset,
            // also when the requery throws.
            QSignalSpy anfang(&m, &QAbstractItemModel::modelAboutToBeReset);
            QSignalSpy ende(&m, &QAbstractItemModel::modelReset);
            QVERIFY(m.setData(m.index(1, 0), QStringLiteral("getippt")));
            // Deleting "0010" means a successful requery would drop a row, so an unchanged row
            // count shows that the failed requery kept the old rows.
            fx.db()->execute(QStringLiteral("DELETE FROM ProtokollPositionen WHERE Anweisung = '0010'"));
            {
                // The holder lives only in this block, so the database is free again once the
                // failed requery has been checked.
                qortest::DatabaseHolder halter(fx.dbPath());
                QVERIFY(halter.holding());
                QVERIFY(qortest::errorOf([&] { m.requery(); }) != 0);
            }
            QCOMPARE(anfang.count(), ende.count());
            QCOMPARE(m.rowCount(), 3);
            QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("Text 1"));
            QCOMPARE(m.data(m.index(1, 0)).toString(), QStringLiteral("getippt"));
            QCOMPARE(m.pendingRow(), 1);
            // Free again, the re-read shows what is stored.
            m.requery();
            QCOMPARE(anfang.count(), ende.count());
            QCOMPARE(m.rowCount(), 2);
            QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("Text 2"));
            // Re-adding the deleted row gives the next fetch mode the same three rows.
            fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text 1"));
        }
    }
};

// The test program can also hold a database open for another test process.
QOR_QTEST_MAIN_MIT_HALTER(TestRecordsetModel)
#include "tst_recordsetmodel.moc"
