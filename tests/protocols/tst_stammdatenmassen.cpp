// The mass change of master data ("Stammdaten - Massenänderung") over the
// entries chosen in the main window's list: the checks of its input, what it
// writes (all or nothing), entries another program changed meanwhile named
// as the list showed them, its value lists read again after a hold, and its
// question before it writes.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "anlage/schluessel.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "explorer/modExplorerMain.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/stammdaten.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/protocols/stammdatenanlage.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using qortest::Fixture;
using qortest::MessageRecorder;
using namespace stammdatenanlage;

namespace {

// Entries of the plant as a list that read them now shows them: key, name,
// folder and kind, the row each stands in and another row of the same read.
QList<explorer::Gezeigt> wieGelistet(Fixture& fx, const QStringList& keys)
{
    // For each key the entry is read from the table as it stands now. A key that no row holds
    // keeps the key as its name, an empty folder and "not a folder", and gets no rowid, schema or
    // neighbour, so the mass change can only find it gone.
    QList<explorer::Gezeigt> l;
    // The schema stand is read once before the loop, so every entry found carries the same value.
    const qint64 schema = fx.db()->stand().schema;
    for (const QString& k : keys) {
        explorer::Gezeigt g;
        g.key = k;
        // The query yields a list of rows; value(0) is the first row, or an empty list when no row
        // has the key, which the following lines test with isEmpty().
        const QVariantList z = fx.db()
                                   ->query(QStringLiteral("SELECT [Text], [FileAbove], [FileTyp], _rowid_ FROM [ProtokollKopf] "
                                                          "WHERE [FileIndex] = ?"),
                                           {k})
                                   .value(0);
        // Without a row the name falls back to the key; callers can overwrite it to stand for what
        // the list showed.
        g.text = z.isEmpty() ? k : z.value(0).toString();
        g.above = z.value(1).toString();
        // Only FileTyp "O" counts as a folder; a missing row gives an empty string and so false.
        g.ordner = z.value(2).toString() == QLatin1String("O");
        // Row id, schema and neighbour are set only for a row that exists; an entry without them
        // is the case the mass change must report as deleted.
        if (!z.isEmpty()) {
            g.rowid = z.value(3).toLongLong();
            g.schema = schema;
            // The neighbour is read by FileIndex from the same database right after the row, so it
            // belongs to the same read as the entry.
            g.nachbar = db::nachbarLesen(*fx.db(), QStringLiteral("ProtokollKopf"), {QStringLiteral("FileIndex")}, *g.rowid);
        }
        l << g;
    }
    return l;
}

}  // namespace

// Each test builds its own Fixture with the sample rows, so no test sees the writes of another;
// most of them drive the dialog through a runner set before zeig().
class TestStammdatenMassen : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so each starts with the Administrator level unless it passes another
    // level to MassenAenderung itself.
    void init() { frmLogin::UserLevel = QStringLiteral("Administrator"); }

    // Runs after every test: an empty runner keeps one test's dialog script from running in the
    // next.
    void cleanup() { frmProtokollKopfMassen::setRunner({}); }

    // An input field left empty keeps the stored value, one of only blanks empties it, and any
    // other text is written exactly as typed.
    void massChangeTriState()
    {
        Fixture fx(Fixture::SampleRows);
        // Seeds values that make kept, emptied and written fields tell apart: Kostenstelle copies
        // Text, Hersteller is 'H', and KeineWartung is 'J' with weeks 01 to 02.
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = [Text], [Hersteller] = 'H', "
                                        "[KeineWartung] = 'J', [KeineWartungWocheVon1] = '01', "
                                        "[KeineWartungWocheBis1] = '02'"));
        Plant p;
        p.data.refresh();
        MessageRecorder rec;
        kopf::Komponente e;
        // The check pads the one-digit week: "7" becomes "07", as compared just below.
        e.BezugsWoche = QStringLiteral("7");
        // Two blanks only: the stored 'H' must become empty.
        e.Hersteller = QStringLiteral("  ");
        // Leading, inner and trailing blanks stay; the stored Typ is " T 1 ", not trimmed.
        e.Typ = QStringLiteral(" T 1 ");
        // "N" with no weeks passes the check, and the stored weeks 01 to 02 are emptied too, as
        // the loop below expects.
        e.KeineWartung = QStringLiteral("N");
        QVERIFY(stammdaten::PruefeMassenEingabe(p.data, e).ok);
        QCOMPARE(e.BezugsWoche, QStringLiteral("07"));
        // An entry chosen that no row holds any more changes nothing at all, and is named.
        const auto vorher = qortest::tabellenStand(fx.dbPath());
        stammdaten::Veraltet weg;
        // The third key has no row, and the name set next is what the list is taken to have shown;
        // the report must use that name, not the key.
        QList<explorer::Gezeigt> drei = wieGelistet(fx, {kHalle, kMotor, QStringLiteral("0000009999")});
        drei.last().text = QStringLiteral("Gebläse");
        // -1 means the whole change was refused: Halle and Motor are not written either.
        QCOMPARE(stammdaten::MassenAenderung(p.data, drei, e, QStringLiteral("Master"), &weg), -1);
        // Exactly one entry is reported: the deleted-record code with the name the list showed.
        QCOMPARE(weg.eintraege, (QList<QPair<int, QString>>{{int(db::errRecordDeleted), QStringLiteral("Gebläse")}}));
        QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
        // The result counts the entries written: 2 for Halle and Motor.
        QCOMPARE(stammdaten::MassenAenderung(p.data, wieGelistet(fx, {kHalle, kMotor}), e, QStringLiteral("Master")), 2);
        for (const QString& k : {kHalle, kMotor}) {
            QCOMPARE(feld(fx, k, QStringLiteral("BezugsWoche")), QStringLiteral("07"));
            // 2024 is the sample row's year; the empty input left it alone.
            QCOMPARE(feld(fx, k, QStringLiteral("BezugsJahr")), QStringLiteral("2024"));   // empty: kept
            QCOMPARE(feld(fx, k, QStringLiteral("Hersteller")), QString());               // blanks: emptied
            QCOMPARE(feld(fx, k, QStringLiteral("Typ")), QStringLiteral(" T 1 "));         // as typed
            QCOMPARE(feld(fx, k, QStringLiteral("KeineWartung")), QStringLiteral("N"));
            QCOMPARE(feld(fx, k, QStringLiteral("KeineWartungWocheVon1")), QString());
        }
        // Fields the input does not hold stay as they were: Kostenstelle still has the copy of
        // Text.
        QCOMPARE(feld(fx, kMotor, QStringLiteral("Kostenstelle")), QStringLiteral("Motor M1"));
        QCOMPARE(feld(fx, kMotor, QStringLiteral("Text")), QStringLiteral("Motor M1"));
        QCOMPARE(feld(fx, kMotor, QStringLiteral("IdentNr")), QStringLiteral("M-001"));
        // Pumpe was not among the chosen entries, so its seeded 'H' stays.
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("Hersteller")), QStringLiteral("H"));   // not selected
        // After the writes the recordset is a Snapshot again.
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);

        // "User": the template is passed over; "Werker": nothing.
        e = kopf::Komponente();
        e.Standort = QStringLiteral("S");
        e.KeineWartung = QStringLiteral("N");
        // As "User" only Pumpe is written: the result is 1 and the template keeps an empty
        // Standort.
        QCOMPARE(stammdaten::MassenAenderung(p.data, wieGelistet(fx, {kPumpe, kVorlage}), e, QStringLiteral("User")), 1);
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("Standort")), QStringLiteral("S"));
        QCOMPARE(feld(fx, kVorlage, QStringLiteral("Standort")), QString());
        e.Standort = QStringLiteral("W");
        // As "Werker" the result is 0 and Pumpe keeps "S" from the call before.
        QCOMPARE(stammdaten::MassenAenderung(p.data, wieGelistet(fx, {kPumpe, kVorlage}), e, QStringLiteral("Werker")), 0);
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("Standort")), QStringLiteral("S"));
        // None of these calls showed a message.
        QCOMPARE(rec.count(), 0);
    }

    // Entries chosen in the list that another program changed meanwhile:
    // the mass change writes nothing, not even onto another record under an
    // old key, and names each entry, as the list showed it, with what became
    // of it (3167 deleted, 3197 changed), checked inside its write.
    void massChangeNamesEachEntryAsShown_data()
    {
        // SQL the other program runs while the confirmation question is open.
        QTest::addColumn<QStringList>("anweisungen");
        // True for a search view, whose list does not know the folders of its hits.
        QTest::addColumn<bool>("sucheOhneOrdner");
        // The messages expected after the question, in order.
        QTest::addColumn<QStringList>("gesagt");
        // The entries marked afterwards, where the list shows its folder:
        // the ones chosen, as they stand now.
        QTest::addColumn<QStringList>("markiert");
        // Deletes "Pumpe P1"; the mass change must report it as deleted (3167).
        const QString loeschen = QStringLiteral("DELETE FROM ProtokollKopf WHERE FileIndex = '0000000002'");
        // Gives "Motor M1" a new key; the entry the list showed counts as changed (3197).
        const QString umschluesseln = QStringLiteral("UPDATE ProtokollKopf SET FileIndex = '0000000099' WHERE FileIndex = '0000000003'");
        // Run after the renumbering, this puts another record under Motor's old key, which the
        // change must not write instead of Motor.
        const QString fremd = QStringLiteral("INSERT INTO ProtokollKopf (FileIndex, FileAbove, FileTyp, Katalog, Text, IdentNr) "
                                             "VALUES ('0000000003', '0000000001', 'F', '0', 'Fremd', 'F-001')");
        // (In the list's order.)
        const QString beide = QStringLiteral("'Motor M1' wurde inzwischen von einem anderen Programm geändert. Es wurde nichts "
                                             "gespeichert (Fehler 3197). 'Pumpe P1' wurde inzwischen von einem anderen "
                                             "Programm gelöscht. Es wurde nichts gespeichert (Fehler 3167). Das Fenster zeigt "
                                             "jetzt, was die Datenbank enthält; geben Sie Ihre Änderung dort noch einmal ein.");
        // With a single entry the error number stands at the end of the message, not after each
        // name as in the message for two.
        const QString motor = QStringLiteral("'Motor M1' wurde inzwischen von einem anderen Programm geändert. Es wurde nichts "
                                             "gespeichert. Das Fenster zeigt jetzt, was die Datenbank enthält; geben Sie Ihre "
                                             "Änderung dort noch einmal ein (Fehler 3197).");
        // Pumpe is gone and Motor has moved to 0000000099, so that is the only entry marked.
        QTest::newRow("der eine gelöscht, der andere umgeschlüsselt")
            << QStringList{loeschen, umschluesseln} << false << QStringList{beide} << QStringList{QStringLiteral("0000000099")};
        // The search view checks only the messages; the test returns before the marks.
        QTest::newRow("dasselbe in einer Suchansicht") << QStringList{loeschen, umschluesseln} << true << QStringList{beide}
                                                       << QStringList();
        // Only Motor is named; Pumpe stays marked although nothing was written, because the change
        // writes all or nothing.
        QTest::newRow("ein anderer Eintrag unter dem alten Schlüssel")
            << QStringList{umschluesseln, fremd} << false << QStringList{motor} << QStringList{kPumpe, QStringLiteral("0000000099")};
        // Another record in the row of "Pumpe P1", under another key.
        QTest::newRow("ein anderer Eintrag in seiner Zeile")
            << QStringList{QStringLiteral("UPDATE ProtokollKopf SET FileIndex = '0000000098', Text = 'Fremd', IdentNr = 'F-098' "
                                          "WHERE FileIndex = '0000000002'")}
            << false
            << QStringList{QStringLiteral("'Pumpe P1' wurde inzwischen von einem anderen Programm geändert. Es wurde nichts "
                                          "gespeichert. Das Fenster zeigt jetzt, was die Datenbank enthält; geben Sie Ihre "
                                          "Änderung dort noch einmal ein (Fehler 3197).")}
            << QStringList{kMotor};
        // Another name alone is enough for Motor to count as changed.
        QTest::newRow("umbenannt") << QStringList{QStringLiteral("UPDATE ProtokollKopf SET Text = 'Motor M2' WHERE FileIndex = "
                                                                 "'0000000003'")}
                                   << false << QStringList{motor} << QStringList{kPumpe};
        // Another folder alone is enough for Motor to count as changed.
        QTest::newRow("in einen anderen Ordner") << QStringList{QStringLiteral("UPDATE ProtokollKopf SET FileAbove = '0000000004' "
                                                                               "WHERE FileIndex = '0000000003'")}
                                                 << false << QStringList{motor} << QStringList{kPumpe};
        // "Motor M1" renumbered, and a copy with every value of it under its
        // old key: the copy is not the entry the list showed, the entry is
        // marked under its new key.
        const QStringList zwilling{
            QStringLiteral("CREATE TEMP TABLE alt AS SELECT * FROM ProtokollKopf WHERE FileIndex = '0000000003'"), umschluesseln,
            QStringLiteral("INSERT INTO ProtokollKopf SELECT * FROM alt")};
        // Equal values under the old key do not make the copy the shown entry: Motor is reported
        // changed and stays marked under 0000000099, and the copy at its old key is not marked.
        QTest::newRow("umgeschlüsselt, eine gleiche Kopie unter dem alten Schlüssel")
            << zwilling << false << QStringList{motor} << QStringList{kPumpe, QStringLiteral("0000000099")};
        // Without folders the same copy must still be reported as changed.
        QTest::newRow("dasselbe in einer Suchansicht, eine gleiche Kopie") << zwilling << true << QStringList{motor} << QStringList();
        // "Motor M1" deleted, and another record of its name and folder
        // (another manufacturer) written under its key.
        const QStringList gleichNeu{
            QStringLiteral("CREATE TEMP TABLE alt AS SELECT * FROM ProtokollKopf WHERE FileIndex = '0000000003'"),
            QStringLiteral("DELETE FROM ProtokollKopf WHERE FileIndex = '0000000003'"),
            QStringLiteral("UPDATE alt SET Hersteller = 'Fremd'"), QStringLiteral("INSERT INTO ProtokollKopf SELECT * FROM alt")};
        // The record under Motor's key differs only in Hersteller, and it is reported as changed,
        // not deleted; only Pumpe stays marked.
        QTest::newRow("gelöscht, ein gleich aussehender unter seinem Schlüssel")
            << gleichNeu << false << QStringList{motor} << QStringList{kPumpe};
        // Without folders the look-alike must still be reported as changed.
        QTest::newRow("dasselbe in einer Suchansicht, ein gleich aussehender") << gleichNeu << true << QStringList{motor}
                                                                               << QStringList();
        // "Motor M1" renamed and renumbered, and a new one of its name,
        // number and folder under its key.
        QTest::newRow("umbenannt, ein neuer unter seinem Schlüssel")
            << QStringList{QStringLiteral("UPDATE ProtokollKopf SET FileIndex = '0000000099', Text = 'Motor alt', IdentNr = "
                                          "'M-099' WHERE FileIndex = '0000000003'"),
                           QStringLiteral("INSERT INTO ProtokollKopf (FileIndex, FileAbove, FileTyp, Katalog, Text, IdentNr) "
                                          "VALUES ('0000000003', '0000000001', 'F', '0', 'Motor M1', 'M-001')")}
            << false << QStringList{motor} << QStringList{kPumpe};
    }

    // Pumpe and Motor are chosen in Halle's list, the other program's statements run while the
    // question is open, and the dialog answers after them.
    void massChangeNamesEachEntryAsShown()
    {
        QFETCH(QStringList, anweisungen);
        QFETCH(bool, sucheOhneOrdner);
        QFETCH(QStringList, gesagt);
        QFETCH(QStringList, markiert);
        Fixture fx(Fixture::SampleRows);
        qortest::setExplorerGlobals();
        Plant p;
        qortest::PlantWindow w;
        // Fills tree and list before a node can be chosen.
        QVERIFY(RefreshAll(p.data, w));
        // Halle is chosen in the tree first, so its children fill the list that the two entries
        // are chosen from.
        w.tvTreeView->selectNode(w.tvTreeView->node(qortest::q(kHalle)));
        RefreshListView(p.data, w, qortest::q(kHalle));
        // These two selected items are what the dialog changes.
        for (const QString& k : {kPumpe, kMotor}) w.lvListView->item(qortest::q(k))->setSelected(true);
        // A search view's hits: the list does not know their folders.
        if (sucheOhneOrdner) w.mainMode = 1;
        // The question at which the other program's statements are run.
        const QString frage =
            QStringLiteral("Wollen Sie diese Änderungen jetzt wirklich an allen ausgewählten Objekten durchführen?");
        QMap<QString, QByteArray> vorher;
        // vorher goes to the helper that runs the statements at the question; compared with the
        // tables afterwards, it must show that the dialog wrote nothing.
        const qortest::BeiDerFrage dazwischen = fremdBeiDerFrage(fx.dbPath(), frage, anweisungen, vorher);
        qortest::EchteMeldungen meldungen;
        // Yes to the question, so the dialog goes on to its write.
        meldungen.antworte({vbYes});
        bool zu = false;
        // The runner stands in for the user: it types a Typ, presses OK and notes whether the
        // dialog closed.
        frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
            d.dbcTyp->setEditText(QStringLiteral("T-100"));
            d.cmdOk_Click();
            zu = !d.isVisible();
        });
        // The window w is handed to the dialog, so the entries come from its list.
        frmProtokollKopfMassen::zeig(p.data, &w);
        // The statements must have run, or the test would not show the conflict.
        QVERIFY(dazwischen.getan());
        QVERIFY(zu);
        // The question comes first, then each expected message.
        QCOMPARE(meldungen.prompts, QStringList{frage} + gesagt);
        QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
        // No row got the typed Typ, so not even a record under an old key was written.
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollKopf WHERE Typ = 'T-100'")).toInt(), 0);
        // A search view has no folder list whose marks could be checked.
        if (sucheOhneOrdner) return;
        QStringList jetzt;
        // Keys of the selected items, turned into stored keys and sorted, so the order of the list
        // does not matter.
        for (int i = 0; i < w.lvListView->itemCount(); ++i)
            if (w.lvListView->itemAt(i)->isSelected()) jetzt << StoredKey(KeyedItemView::key(w.lvListView->itemAt(i)));
        jetzt.sort();
        QCOMPARE(jetzt, markiert);
    }

    // Each bad input is refused with its message and the name of the control to focus; a failing
    // write changes no entry at all.
    void massChangeChecksAndAllOrNothing()
    {
        Fixture fx(Fixture::SampleRows);
        Plant p;
        p.data.refresh();
        // One case: a label, a change to a fresh input, the expected message and the focused
        // control.
        struct Case {
            const char* name;
            std::function<void(kopf::Komponente&)> change;
            QString message, focus;
        };
        const QList<Case> cases{
            {"week 53", [](kopf::Komponente& e) { e.BezugsWoche = QStringLiteral("53"); }, stammdaten::textWochenzahl(),
             QStringLiteral("txtBezugsWoche")},
            {"week 00", [](kopf::Komponente& e) { e.BezugsWoche = QStringLiteral("0"); }, stammdaten::textWochenzahl(),
             QStringLiteral("txtBezugsWoche")},
            {"ticked, no weeks", [](kopf::Komponente& e) { e.KeineWartung = QStringLiteral("J"); },
             QStringLiteral("Bitte ein Wochenintervall eingeben, wenn Sie 'Keine Wartung' definieren wollen"),
             QStringLiteral("txtWocheVon1")},
            {"second pair half",
             [](kopf::Komponente& e) {
                 // The box is ticked and only the From half of the second pair is given; the check
                 // finds it not plausible and points at txtWocheVon2.
                 e.KeineWartung = QStringLiteral("J");
                 e.KeineWartungWocheVon2 = QStringLiteral("04");
             },
             stammdaten::textNichtPlausibel(), QStringLiteral("txtWocheVon2")},
            {"weeks without the box", [](kopf::Komponente& e) { e.KeineWartungWocheBis2 = QStringLiteral("04"); },
             QStringLiteral("Sie haben ein Wochenintervall eingegeben, ohne 'Keine Wartung' markiert zu haben"),
             QStringLiteral("chkKeineWartung")},
            {"too long", [](kopf::Komponente& e) { e.WIVerantwortlicher = QString(31, QLatin1Char('w')); },
             stammdaten::textZuLang(30), QStringLiteral("dbcWIVerantwortlicher")},
        };
        // Each case has its own recorder and a fresh input with KeineWartung "N", so last() is
        // that case's message.
        for (const Case& c : cases) {
            MessageRecorder rec;
            kopf::Komponente e;
            e.KeineWartung = QStringLiteral("N");
            c.change(e);
            // The check result holds both the verdict and the control to focus.
            const stammdaten::Pruefung r = stammdaten::PruefeMassenEingabe(p.data, e);
            QVERIFY2(!r.ok, c.name);
            QVERIFY2(rec.last() == c.message, c.name);
            QVERIFY2(r.fokus == c.focus, c.name);
        }

        // A failing entry: reported, and the entries before it are not changed either.
        fx.db()->execute(QStringLiteral("CREATE TRIGGER [kaputt] BEFORE UPDATE ON [ProtokollKopf] "
                                        "WHEN NEW.[FileIndex] = '0000000003' BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        // The trigger aborts any update of Motor's row, so the first write in list order, Pumpe's,
        // must be undone with it.
        MessageRecorder rec;
        kopf::Komponente e;
        e.Typ = QStringLiteral("neu");
        e.KeineWartung = QStringLiteral("N");
        // -1 for the refused change.
        QCOMPARE(stammdaten::MassenAenderung(p.data, wieGelistet(fx, {kPumpe, kMotor}), e, QStringLiteral("Administrator")), -1);
        // Exactly one message, and it names Motor.
        QCOMPARE(rec.count(), 1);
        QVERIFY(rec.last().contains(QStringLiteral("Motor M1")));
        // Pumpe's Typ is still empty, so its write was undone too.
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("Typ")), QString());
        // After the failure the recordset is a Snapshot again as well.
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
    }

    // A value list that could not be read (another program held the
    // database when the user opened it) is read when the user next opens it.
    void massChangeListReadAgainAfterAHold()
    {
        Fixture fx(Fixture::SampleRows);
        // Only Pumpe gets 'ACME', so the value list shows it once it has been read.
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Hersteller] = 'ACME' WHERE [FileIndex] = ?"), {kPumpe});
        Plant p;
        p.data.refresh();
        MessageRecorder rec;
        QStringList gehalten, frei;
        // Focuses the box, opens its list with F4, collects the items and closes the list again.
        const auto liste = [](QComboBox* box) {
            qortest::fokus(box);
            QTest::keyClick(box, Qt::Key_F4);
            QStringList l;
            for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
            box->hidePopup();
            return l;
        };
        frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
            {
                // The hold lasts only for this block; the list is opened while it holds.
                qortest::DatabaseHolder halter(fx.dbPath());
                QVERIFY(halter.holding());
                gehalten = liste(d.dbcHersteller);
            }
            // Opened again after the hold ended, the list must be read anew.
            frei = liste(d.dbcHersteller);
            // Cancel, so nothing is written.
            d.cmdCancle_Click();
        });
        // Without a window there is no list to take entries from.
        frmProtokollKopfMassen::zeig(p.data, nullptr);
        // Nothing could be read during the hold.
        QCOMPARE(gehalten, QStringList());
        // On failure the items read are shown, joined with '|'.
        QVERIFY2(frei.contains(QStringLiteral("ACME")), qPrintable(frei.join(QLatin1Char('|'))));
    }

    // Answering No to the question writes nothing, keeps the dialog open and keeps what was typed.
    void massChangeDialogAsksFirst()
    {
        Fixture fx(Fixture::SampleRows);
        Plant p;
        p.data.refresh();
        MessageRecorder rec;
        // The single answer goes to the confirmation question.
        rec.answer({vbNo});
        bool open = false;
        frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Stammdaten - Massenänderung"));
            // "5" must still be in the box after No.
            d.txtBezugsJahr->setText(QStringLiteral("5"));
            d.cmdOk_Click();   // No: stays open, inputs kept
            open = d.isVisible() && d.txtBezugsJahr->text() == QLatin1String("5");
            d.cmdCancle_Click();
        });
        frmProtokollKopfMassen::zeig(p.data, nullptr);
        QVERIFY(open);
        QCOMPARE(rec.prompts(),
                 QStringList{QStringLiteral("Wollen Sie diese Änderungen jetzt wirklich an allen ausgewählten Objekten "
                                            "durchführen?")});
        // The sample row's 2024 is unchanged.
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("BezugsJahr")), QStringLiteral("2024"));
    }

    // The mass change: the leave check of the box in hand comes before the
    // confirmation question, not on top of it; values set by the program are
    // checked again.
    void massChangeChecksTheBoxBeforeItAsks()
    {
        // The box left with Enter is checked before the question; values set by the program are
        // checked after it.
        Fixture fx(Fixture::SampleRows);
        Plant p;
        p.data.refresh();
        MessageRecorder rec;
        // Two Yes answers are queued, but the first part must not reach the question at all.
        rec.answer({vbYes, vbYes});
        frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
            // Ticking the box makes the week fields apply.
            d.chkKeineWartung->setChecked(true);
            qortest::fokus(d.txtWocheVon1);
            // 53 is out of range for a week, so the box's own check must refuse it.
            qortest::tippe(d.txtWocheVon1, QStringLiteral("53"));
            // Enter makes the dialog leave the box; its week message is then the only prompt,
            // without the question.
            qortest::enter(&d);
            // Waits until the buttons answer again and events have settled, before reading the
            // prompts.
            QVERIFY(qortest::warteAufKnoepfe(&d) && qortest::warteAufRuhe());
            QCOMPARE(rec.prompts(), QStringList{QStringLiteral("Woche muss >= 1 und <= 52 sein")});
            QVERIFY(d.isVisible());
            // Pasted letters do not reach the year; set by the program they are refused on OK.
            rec.clear();
            // Unticked so the week box no longer applies to the OK below.
            d.chkKeineWartung->setChecked(false);
            qortest::fokus(d.txtBezugsJahr);
            // The pasted text holds letters, and none of it reaches the year, so the box stays
            // empty.
            qortest::einfuegen(d.txtBezugsJahr, QStringLiteral("ab12"));
            QCOMPARE(d.txtBezugsJahr->text(), QString());
            // Set by the program the text is not filtered, so it reaches OK.
            d.txtBezugsWoche->setText(QStringLiteral("x5"));
            // OK asks first, Yes is answered, and then the week is refused.
            d.cmdOk_Click();
            QCOMPARE(rec.prompts(), (QStringList{QStringLiteral("Wollen Sie diese Änderungen jetzt wirklich an allen "
                                                                "ausgewählten Objekten durchführen?"),
                                                 stammdaten::textWochenzahl()}));
            // Cancel, so nothing is written.
            d.cmdCancle_Click();
        });
        frmProtokollKopfMassen::zeig(p.data, nullptr);
        // "ab12" in the year is refused, with the focus on the year box.
        kopf::Komponente e;
        e.BezugsJahr = QStringLiteral("ab12");
        // Catches the message of this check, so it does not reach the screen.
        MessageRecorder rec2;
        QCOMPARE(stammdaten::PruefeMassenEingabe(p.data, e).fokus, QStringLiteral("txtBezugsJahr"));
        e = kopf::Komponente();
        e.KeineWartung = QStringLiteral("J");
        // Weeks 2 to 10 are a valid pair with the box ticked.
        e.KeineWartungWocheVon1 = QStringLiteral("2");
        e.KeineWartungWocheBis1 = QStringLiteral("10");
        QVERIFY(stammdaten::PruefeMassenEingabe(p.data, e).ok);
        // The check pads "2" to "02" in the input itself.
        QCOMPARE(e.KeineWartungWocheVon1, QStringLiteral("02"));
    }
};

// (Another process of it may be the other program that writes.)
QOR_QTEST_MAIN_MIT_HALTER(TestStammdatenMassen)
#include "tst_stammdatenmassen.moc"
