// The one rule by which a command finds the record it read: the decision
// over what was seen, and where a record read stands after each kind of
// change another program makes.
#include <QTemporaryDir>
#include <QtTest>

#include "db/database.h"
#include "db/dberror.h"
#include "db/gelesenersatz.h"
#include "tests/db/dbtest.h"
#include "tests/support/testsupport.h"

using namespace db;

namespace {

// The table T with the rows a, b, c (Info "ia", "ib", "ic"; Nr 1, 2, 3).
std::shared_ptr<Database> tabelle(QTemporaryDir& dir)
{
    auto d = dbtest::scratch(dir);
    for (const char* n : {"a", "b", "c"})
        d->execute(QStringLiteral("INSERT INTO T (Name, Info) VALUES (?, ?)"),
                   {QLatin1String(n), QStringLiteral("i") + QLatin1String(n)});
    return d;
}

qint64 zeileVon(Database& d, const QString& name)
{
    return d.scalar(QStringLiteral("SELECT _rowid_ FROM T WHERE Name = ?"), {name}).toLongLong();
}

}  // namespace

class TestGelesenerSatz : public QObject {
    Q_OBJECT

private slots:
    // The decision alone: the row read holding the record wins; the one row
    // under its key that holds every value stands in only for a table
    // rebuilt (or where nothing tells, for a row read that has gone, or a
    // record known by more than its key); then the row read renumbered;
    // then anything under its key or in its row is another record.
    void dieEntscheidung_data()
    {
        QTest::addColumn<int>("amOrt");
        QTest::addColumn<int>("unterSchluessel");
        QTest::addColumn<bool>("schluesselHaelt");
        QTest::addColumn<int>("umbau");
        QTest::addColumn<bool>("nurSchluessel");
        QTest::addColumn<int>("verbleib");
        QTest::addColumn<bool>("umbauGefragt");
        using A = AmOrt;
        using U = Umbau;
        using V = Verbleib;
        const auto zeile = [](const char* name, A a, int unter, bool haelt, U u, bool nur, V v, bool gefragt) {
            QTest::newRow(name) << int(a) << unter << haelt << int(u) << nur << int(v) << gefragt;
        };
        zeile("an seiner Zeile", A::Haelt, 1, false, U::Nein, false, V::Da, false);
        zeile("gelöscht", A::Fehlt, 0, false, U::Nein, false, V::Weg, false);
        zeile("umgebaut", A::Fehlt, 1, true, U::Ja, false, V::Umgezogen, true);
        zeile("umgebaut, an seiner Zeile ein anderer", A::Anders, 1, true, U::Ja, false, V::Umgezogen, true);
        zeile("umgebaut, an seiner Zeile eine Kopie", A::Umnummeriert, 1, true, U::Ja, false, V::Umgezogen, true);
        zeile("umnummeriert", A::Umnummeriert, 0, false, U::Nein, false, V::Umnummeriert, false);
        zeile("Zwilling", A::Umnummeriert, 1, true, U::Nein, false, V::Umnummeriert, true);
        zeile("umnummeriert, ein anderer unter dem Schlüssel", A::Umnummeriert, 1, false, U::Nein, false, V::Umnummeriert, false);
        zeile("gleich aussehend neu geschrieben", A::Fehlt, 1, true, U::Nein, false, V::Anders, true);
        zeile("anders neu geschrieben", A::Fehlt, 1, false, U::Nein, false, V::Anders, false);
        zeile("ersetzt", A::Anders, 0, false, U::Nein, false, V::Anders, false);
        zeile("Feld geändert", A::Anders, 1, false, U::Nein, false, V::Anders, false);
        zeile("nichts sagt einen Umbau, die Zeile fehlt", A::Fehlt, 1, true, U::Unbekannt, true, V::Umgezogen, true);
        zeile("nichts sagt einen Umbau, mehr als der Schlüssel", A::Umnummeriert, 1, true, U::Unbekannt, false, V::Umgezogen, true);
        zeile("nichts sagt einen Umbau, nur der Schlüssel", A::Umnummeriert, 1, true, U::Unbekannt, true, V::Umnummeriert, true);
    }
    void dieEntscheidung()
    {
        QFETCH(int, amOrt);
        QFETCH(int, unterSchluessel);
        QFETCH(bool, schluesselHaelt);
        QFETCH(int, umbau);
        QFETCH(bool, nurSchluessel);
        QFETCH(int, verbleib);
        QFETCH(bool, umbauGefragt);
        bool gefragt = false;
        const Verbleib v = verbleibNach(AmOrt(amOrt), unterSchluessel, schluesselHaelt,
                                        [&] {
                                            gefragt = true;
                                            return Umbau(umbau);
                                        },
                                        nurSchluessel);
        QCOMPARE(int(v), verbleib);
        QCOMPARE(gefragt, umbauGefragt);
        QCOMPARE(fehlerVon(v), v == Verbleib::Weg ? int(errRecordDeleted)
                                                  : (v == Verbleib::Da || v == Verbleib::Umgezogen ? 0 : int(errRecordChanged)));
    }

    // Where "b", read with its row, its Info and a neighbour row of the
    // same read ("a"), stands after another program's change. nachbar
    // false: read without one; then the schema mark taken before the read
    // tells an unchanged table (schema), or nothing does.
    void woDerSatzSteht_data()
    {
        QTest::addColumn<QStringList>("anweisungen");
        QTest::addColumn<bool>("nachbar");
        QTest::addColumn<bool>("schema");
        QTest::addColumn<int>("verbleib");
        QTest::addColumn<QString>("schluesselDanach");
        const QString kopieMerken = QStringLiteral("CREATE TEMP TABLE Alt AS SELECT Name, Info, Nr FROM T WHERE Name = 'b'");
        const QString umnummerieren = QStringLiteral("UPDATE T SET Name = 'b2' WHERE Name = 'b'");
        const QString kopieUnterB = QStringLiteral("INSERT INTO T (Name, Info, Nr) SELECT Name, Info, Nr FROM Alt");
        const QStringList gleichNeu{QStringLiteral("CREATE TEMP TABLE Neu AS SELECT max(_rowid_) + 1 AS r FROM T"),
                                    QStringLiteral("DELETE FROM T WHERE Name = 'b'"),
                                    QStringLiteral("INSERT INTO T (_rowid_, Name, Info) SELECT r, 'b', 'ib' FROM Neu")};
        // Every row taken out and put back in its order behind a new one.
        const QStringList umbauen{QStringLiteral("CREATE TEMP TABLE Alle AS SELECT Name, Info, Nr FROM T ORDER BY _rowid_"),
                                  QStringLiteral("DELETE FROM T"), QStringLiteral("INSERT INTO T (Name) VALUES ('0')"),
                                  QStringLiteral("INSERT INTO T (Name, Info, Nr) SELECT Name, Info, Nr FROM Alle")};
        using V = Verbleib;
        const auto zeile = [](const char* name, const QStringList& a, bool nachbar, bool schema, V v, const QString& danach) {
            QTest::newRow(name) << a << nachbar << schema << int(v) << danach;
        };
        zeile("unverändert", {}, true, true, V::Da, QStringLiteral("b"));
        zeile("ein Feld eines anderen geändert", {QStringLiteral("UPDATE T SET Info = 'x' WHERE Name = 'c'")}, true, true, V::Da,
              QStringLiteral("b"));
        zeile("gelöscht", {QStringLiteral("DELETE FROM T WHERE Name = 'b'")}, true, true, V::Weg, QString());
        zeile("umnummeriert", {umnummerieren}, true, true, V::Umnummeriert, QStringLiteral("b2"));
        zeile("Feld geändert", {QStringLiteral("UPDATE T SET Info = 'x' WHERE Name = 'b'")}, true, true, V::Anders, QString());
        zeile("Null und leer gelten gleich", {QStringLiteral("UPDATE T SET Nr = '' WHERE Name = 'b'")}, true, true, V::Da,
              QStringLiteral("b"));
        zeile("Zwilling", {kopieMerken, umnummerieren, kopieUnterB}, true, true, V::Umnummeriert, QStringLiteral("b2"));
        zeile("Zwilling, ohne Nachbarn, Schema wie gelesen", {kopieMerken, umnummerieren, kopieUnterB}, false, true, V::Umnummeriert,
              QStringLiteral("b2"));
        zeile("gleich aussehend neu geschrieben", gleichNeu, true, true, V::Anders, QString());
        zeile("gleich aussehend neu geschrieben, ohne Nachbarn, Schema wie gelesen", gleichNeu, false, true, V::Anders, QString());
        // (Nothing tells it from a rebuild.)
        zeile("gleich aussehend neu geschrieben, ohne Nachbarn und Schema", gleichNeu, false, false, V::Umgezogen,
              QStringLiteral("b"));
        zeile("ein anderer unter seinem Schlüssel", {QStringLiteral("DELETE FROM T WHERE Name = 'b'"),
                                                      QStringLiteral("INSERT INTO T (Name, Info) VALUES ('b', 'fremd')")},
              true, true, V::Anders, QString());
        zeile("umgebaut", umbauen, true, true, V::Umgezogen, QStringLiteral("b"));
        zeile("umgebaut, ein neues Schema", QStringList{QStringLiteral("CREATE TABLE Neu2 (x)")} + umbauen, true, true, V::Umgezogen,
              QStringLiteral("b"));
        zeile("ein anderer in seiner Zeile", {QStringLiteral("UPDATE T SET Name = 'x', Info = 'ix' WHERE Name = 'b'")}, true, true,
              V::Anders, QString());
    }
    void woDerSatzSteht()
    {
        QFETCH(QStringList, anweisungen);
        QFETCH(bool, nachbar);
        QFETCH(bool, schema);
        QFETCH(int, verbleib);
        QFETCH(QString, schluesselDanach);
        QTemporaryDir dir;
        auto d = tabelle(dir);
        GelesenerSatz s = GelesenerSatz::von(*d, QStringLiteral("T"), {{QStringLiteral("Name"), QStringLiteral("b")}},
                                             zeileVon(*d, QStringLiteral("b")), schema ? d->stand().schema : -1);
        QVERIFY(s.nachbar);
        QCOMPARE(s.nachbar->schluessel, QVariantList{QStringLiteral("a")});
        if (!nachbar) s.nachbar.reset();
        s.werte = {{QStringLiteral("Info"), QStringLiteral("ib")}, {QStringLiteral("Nr"), QVariant()}};
        QList<qortest::FremdeAnweisung> fremd;
        for (const QString& a : anweisungen) fremd << qortest::FremdeAnweisung{a, {}};
        if (!fremd.isEmpty()) QVERIFY(qortest::anderesProgrammSchreibt(d->path(), fremd));
        const Lage l = lage(*d, s);
        QCOMPARE(int(l.verbleib), verbleib);
        QCOMPARE(l.schluessel.value(0).toString(), schluesselDanach);
        if (!schluesselDanach.isEmpty())
            QCOMPARE(l.rowid, d->scalar(QStringLiteral("SELECT _rowid_ FROM T WHERE Name = ?"), {schluesselDanach}).toLongLong());
    }

    // A neighbour read with its values is taken for moved only where the
    // one row under its key holds them: renumbered in its row, with another
    // record or a copy under its key, it tells no rebuild, and a copy of the
    // record under the record's key is not the record renumbered in its row.
    void nachbarMitWerten_data()
    {
        QTest::addColumn<QStringList>("anweisungen");
        QTest::addColumn<int>("verbleib");
        const QStringList zwilling{QStringLiteral("CREATE TEMP TABLE Alt AS SELECT Name, Info, Nr FROM T WHERE Name = 'b'"),
                                   QStringLiteral("UPDATE T SET Name = 'b2' WHERE Name = 'b'"),
                                   QStringLiteral("INSERT INTO T (Name, Info, Nr) SELECT Name, Info, Nr FROM Alt")};
        QTest::newRow("Nachbar umnummeriert, ein anderer unter seinem Schlüssel, dann ein Zwilling")
            << (QStringList{QStringLiteral("UPDATE T SET Name = 'a2' WHERE Name = 'a'"),
                            QStringLiteral("INSERT INTO T (Name, Info) VALUES ('a', 'fremd')")} +
                zwilling)
            << int(Verbleib::Umnummeriert);
        QTest::newRow("Nachbar umnummeriert, eine Kopie unter seinem Schlüssel, dann ein Zwilling")
            << (QStringList{QStringLiteral("UPDATE T SET Name = 'a2' WHERE Name = 'a'"),
                            QStringLiteral("INSERT INTO T (Name, Info, Nr) SELECT 'a', Info, Nr FROM T WHERE Name = 'a2'")} +
                zwilling)
            << int(Verbleib::Umnummeriert);
        // Every row taken out and put back in its order behind a new one.
        QTest::newRow("umgebaut") << QStringList{QStringLiteral("CREATE TEMP TABLE Alle AS SELECT Name, Info, Nr FROM T ORDER BY _rowid_"),
                                                 QStringLiteral("DELETE FROM T"), QStringLiteral("INSERT INTO T (Name) VALUES ('0')"),
                                                 QStringLiteral("INSERT INTO T (Name, Info, Nr) SELECT Name, Info, Nr FROM Alle")}
                                  << int(Verbleib::Umgezogen);
    }
    void nachbarMitWerten()
    {
        QFETCH(QStringList, anweisungen);
        QFETCH(int, verbleib);
        QTemporaryDir dir;
        auto d = tabelle(dir);
        const qint64 rowid = zeileVon(*d, QStringLiteral("b"));
        GelesenerSatz s = GelesenerSatz::von(*d, QStringLiteral("T"), {{QStringLiteral("Name"), QStringLiteral("b")}}, rowid,
                                             d->stand().schema);
        s.nachbar = nachbarLesen(*d, QStringLiteral("T"), {QStringLiteral("Name")}, rowid, {QStringLiteral("Info")});
        QVERIFY(s.nachbar);
        QCOMPARE(s.nachbar->schluessel, QVariantList{QStringLiteral("a")});
        QCOMPARE(s.nachbar->werte.size(), 1);
        s.werte = {{QStringLiteral("Info"), QStringLiteral("ib")}, {QStringLiteral("Nr"), QVariant()}};
        QList<qortest::FremdeAnweisung> fremd;
        for (const QString& a : anweisungen) fremd << qortest::FremdeAnweisung{a, {}};
        QVERIFY(qortest::anderesProgrammSchreibt(d->path(), fremd));
        QCOMPARE(int(lage(*d, s).verbleib), verbleib);
    }

    // Values as last read tell the record only where its row and its key
    // no longer meet: at its row under its key it may hold others; under
    // another key it is the record renumbered when it holds them, or when a
    // row that names it by its key went along.
    void zuletztGelesenUndBegleiter()
    {
        QTemporaryDir dir;
        auto d = tabelle(dir);
        d->execute(QStringLiteral("CREATE TABLE Teil (Zu TEXT)"));
        d->execute(QStringLiteral("INSERT INTO Teil (Zu) VALUES ('b')"));
        GelesenerSatz s = GelesenerSatz::von(*d, QStringLiteral("T"), {{QStringLiteral("Name"), QStringLiteral("b")}},
                                             zeileVon(*d, QStringLiteral("b")), d->stand().schema);
        s.zuletzt = {{QStringLiteral("Info"), QStringLiteral("ib")}};
        d->execute(QStringLiteral("UPDATE T SET Info = 'neu' WHERE Name = 'b'"));
        QCOMPARE(int(lage(*d, s).verbleib), int(Verbleib::Da));
        // Renumbered with other data: another record in its row, unless
        // what names it went along.
        d->execute(QStringLiteral("UPDATE T SET Name = 'b2' WHERE Name = 'b'"));
        QCOMPARE(int(lage(*d, s).verbleib), int(Verbleib::Anders));
        s.begleiter = GelesenerSatz::Begleiter{QStringLiteral("Teil"), QStringLiteral("Zu"),
                                               d->scalar(QStringLiteral("SELECT _rowid_ FROM Teil")).toLongLong()};
        QCOMPARE(int(lage(*d, s).verbleib), int(Verbleib::Anders));
        d->execute(QStringLiteral("UPDATE Teil SET Zu = 'b2'"));
        const Lage l = lage(*d, s);
        QCOMPARE(int(l.verbleib), int(Verbleib::Umnummeriert));
        QCOMPARE(l.schluessel, QVariantList{QStringLiteral("b2")});
        // A kind that must hold is held at its row too.
        s.werte = {{QStringLiteral("Nr"), QStringLiteral("7"), false}};
        d->execute(QStringLiteral("UPDATE T SET Name = 'b' WHERE Name = 'b2'"));
        QCOMPARE(int(lage(*d, s).verbleib), int(Verbleib::Da));
        d->execute(QStringLiteral("UPDATE T SET Nr = 7 WHERE Name = 'b'"));
        QCOMPARE(int(lage(*d, s).verbleib), int(Verbleib::Anders));
    }

    // Known by its key alone (its row not read): the row under its key.
    void nurDerSchluessel()
    {
        QTemporaryDir dir;
        auto d = tabelle(dir);
        GelesenerSatz s;
        s.tabelle = QStringLiteral("T");
        s.schluessel = {{QStringLiteral("Name"), QStringLiteral("b")}};
        QCOMPARE(lage(*d, s).fehler(), 0);
        QCOMPARE(lage(*d, s).rowid, zeileVon(*d, QStringLiteral("b")));
        d->execute(QStringLiteral("DELETE FROM T WHERE Name = 'b'"));
        QCOMPARE(lage(*d, s).fehler(), int(errRecordDeleted));
        // The row before it is its neighbour; the first row's, the one after it.
        const auto nachbar = [&](const QString& name) {
            return nachbarLesen(*d, QStringLiteral("T"), {QStringLiteral("Name")}, zeileVon(*d, name))->schluessel;
        };
        QCOMPARE(nachbar(QStringLiteral("c")), QVariantList{QStringLiteral("a")});
        QCOMPARE(nachbar(QStringLiteral("a")), QVariantList{QStringLiteral("c")});
    }
};

QOR_QTEST_MAIN_MIT_HALTER(TestGelesenerSatz)
#include "tst_gelesenersatz.moc"
