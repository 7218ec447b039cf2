// The feedback window over orders that changed behind it since its list was
// read (another program planned the week anew, deleted or changed an
// order): a report and a repair order go to the order the user sees, found
// by its key, and never into another order that took its place in the
// table. An order that was deleted or changed gets nothing written, and the
// user is told so once, naming it. Clicking another order with typed
// entries stores them first and then shows the order clicked, by its key.
// Driven as a user drives it: the order clicked, the time typed, the
// button's access key, the real message window answered by a click, the
// program's style.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/programmstil.h"
#include "feedback/frmRueckmeldung.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/programmtest.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/vordemschreiben.h"
#include "tests/support/warten.h"

using fbtest::Order;

namespace {

QString te(int i) { return QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')); }

// Week 2024/01 with the orders of "Antrieb" (0020) and "Pumpe" (0010); the
// pump's order is the table's last row, so that a row added after its
// deletion takes its row number.
void fuelle(qortest::Fixture& fx)
{
    fx.addKopf(te(0), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"), QStringLiteral("0"),
               QStringLiteral("P-1"));
    fx.addKopf(te(1), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Antrieb"), QStringLiteral("0"),
               QStringLiteral("A-1"));
    fx.addKopf(te(2), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Lüfter"), QStringLiteral("0"),
               QStringLiteral("L-1"));
    auto order = [&](int k, const char* name, const char* anweisung, const char* zeit) {
        Order o{te(k), QLatin1String(name), QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("000100"),
                QLatin1String(anweisung)};
        o.more.insert(QStringLiteral("PlanZeit"), QLatin1String(zeit));
        o.more.insert(QStringLiteral("Text"), QStringLiteral("Lager prüfen"));
        fbtest::addOrder(fx, o);
    };
    order(1, "Antrieb", "0020", "2");
    order(0, "Pumpe", "0010", "1,5");
}

qint64 zeileVon(qortest::Fixture& fx, int k)
{
    return fx.db()->scalar(QStringLiteral("SELECT _rowid_ FROM [Auftrag] WHERE [TeIndex] = ?"), {te(k)}).toLongLong();
}

QString feld(qortest::Fixture& fx, int k, const char* name)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM [Auftrag] WHERE [TeIndex] = ?").arg(QString::fromUtf8(name)), {te(k)})
        .toString();
}

void klickeZeile(frmRueckmeldung& w, int n)
{
    const QModelIndex i = w.lvListView->model()->index(n - 1, 0);
    const QPoint p = w.lvListView->visualRect(i).center();
    QTest::mousePress(w.lvListView->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(w.lvListView->viewport(), Qt::LeftButton, {}, p);
}

int zeileMit(frmRueckmeldung& w, const QString& name)
{
    for (int n = 1; n <= w.listRowCount(); ++n)
        if (w.listText(n, 0) == name) return n;
    return 0;
}

// A button's access key where the focus is: the button is held down for a
// moment, as a click does, and its command runs when it comes up.
void alt(frmRueckmeldung& w, Qt::Key key)
{
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    QTest::keyClick(f, key, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor(
        [&w] {
            const auto knoepfe = w.findChildren<QAbstractButton*>();
            return std::none_of(knoepfe.begin(), knoepfe.end(), [](QAbstractButton* b) { return b->isDown(); });
        },
        5000));
}

// The window as the user finds it, with the pump's order clicked.
void pumpeWaehlen(frmRueckmeldung& w)
{
    w.resize(1200, 800);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int pumpe = zeileMit(w, QStringLiteral("Pumpe"));
    QVERIFY(pumpe > 0);
    klickeZeile(w, pumpe);
    QCOMPARE(w.txtIdentNr->text(), QStringLiteral("P-1"));
}

// The pump's order clicked, and 99 typed as its working time.
void pumpeMitZeit(frmRueckmeldung& w)
{
    pumpeWaehlen(w);
    if (QTest::currentTestFailed()) return;
    qortest::fokus(w.txtZeit);
    qortest::tippe(w.txtZeit, QStringLiteral("99"));
    QCOMPARE(w.txtZeit->text(), QStringLiteral("99"));
}

// A command given: its messages answered, the window back to itself.
void befehlFertig(frmRueckmeldung& w)
{
    QVERIFY(qortest::warteBis([&w] { return !QApplication::activeModalWidget() || QApplication::activeModalWidget() == &w; }));
    QVERIFY(qortest::warteAufRuhe());
}

// The rows of a table in which another program changes the pump's order
// (its text) or deletes it: the statement, bound to the pump's key, and
// what a write onto the order read then meets.
void pumpenauftragGeaendert()
{
    QTest::addColumn<QString>("anweisung");
    QTest::addColumn<int>("fehler");
    QTest::newRow("Feld geändert") << QStringLiteral("UPDATE [Auftrag] SET [Text] = 'Lager und Dichtung prüfen' WHERE [TeIndex] = ?")
                                   << int(db::errRecordChanged);
    QTest::newRow("gelöscht") << QStringLiteral("DELETE FROM [Auftrag] WHERE [TeIndex] = ?") << int(db::errRecordDeleted);
}

// The week's orders, the real message window, and the recording window
// counted as it would open.
struct Aufbau {
    qortest::Fixture fx;
    int erfassungsfenster = 0;
    qortest::EchteMeldungen meldungen;
    QMap<QString, qortest::Tabelleninhalt> vorher;
    Aufbau()
    {
        fuelle(fx);
        frmErfassungAllgemein::setModalRunner([this](frmErfassungAllgemein&) { ++erfassungsfenster; });
    }
};

}  // namespace

class TestRueckmeldungVeraltet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        programmstilEinrichten();
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }

    void cleanup()
    {
        frmRueckmeldung::setModalRunner({});
        frmRueckmeldung::Unload();
        frmErfassungAllgemein::setModalRunner({});
        if (frmErfassungAllgemein::isLoaded()) frmErfassungAllgemein::unload();
    }

    // The user clicks the pump's order, types 99 as the working time; then,
    // before "zurückmel&den" (Alt+D), "IS-A&uftrag generieren" (Alt+U) or a
    // click on the drive's order or the cursor key up to it (then
    // "Änderungen übernehmen?", Ja), the rows change behind the window:
    // - "anderer Auftrag": the pump's order is deleted and another
    //   component's order 0020 takes its row number;
    // - "neu geplant": the pump's order is deleted and planned again with
    //   another text and time (the same key in another row: another record);
    // - "Feld geändert": another program changed the order's text, its key kept;
    // - and, by another program: the order deleted; its key changed; the
    //   table rebuilt with new orders first (the order keeps its key, its
    //   row moves); the order deleted and another taking its row; the table
    //   rebuilt with the same orders, each in another row.
    // A refused command writes nothing and says so once, naming the order;
    // the window reads anew and stands on the order where it is now (under
    // its new key, with the time typed for it) or on no order, never on a
    // neighbour. The same command again then stores onto the order the user
    // chose, or nothing.
    void berichtNachAenderungImHintergrund_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("fehler");   // what a write by the order's key meets
        const QList<QPair<QString, int>> aenderungen{
            {QStringLiteral("anderer Auftrag"), int(db::errRecordChanged)},
            {QStringLiteral("neu geplant"), int(db::errRecordChanged)},
            {QStringLiteral("Feld geändert"), int(db::errRecordChanged)},
            {qortest::inWorten(qortest::Eingriff::Geloescht), int(db::errRecordDeleted)},
            {qortest::inWorten(qortest::Eingriff::Umgeschluesselt), int(db::errRecordChanged)},
            {qortest::inWorten(qortest::Eingriff::Verschoben), 0},
            {qortest::inWorten(qortest::Eingriff::Ersetzt), int(db::errRecordChanged)},
            {qortest::inWorten(qortest::Eingriff::Umgebaut), 0}};
        for (const auto& [a, fehler] : aenderungen)
            for (const QString& b : {QStringLiteral("zurückmelden"), QStringLiteral("IS-Auftrag"),
                                     QStringLiteral("anderen Auftrag wählen"), QStringLiteral("Pfeil nach oben")})
                QTest::newRow(qPrintable(a + QStringLiteral(", ") + b)) << a << b << fehler;
    }
    void berichtNachAenderungImHintergrund()
    {
        QFETCH(QString, aenderung);
        QFETCH(QString, befehl);
        QFETCH(int, fehler);
        const bool isAuftrag = befehl == QLatin1String("IS-Auftrag");
        // Another order chosen by a click, or by a cursor key in the list
        // (which must not move the highlight when the window keeps or reads
        // anew what it shows).
        const bool pfeil = befehl == QLatin1String("Pfeil nach oben");
        const bool waehlen = pfeil || befehl == QStringLiteral("anderen Auftrag wählen");
        // The order keeps its values under a new key: found again.
        const bool wiedergefunden = aenderung == qortest::inWorten(qortest::Eingriff::Umgeschluesselt);
        Aufbau a;
        qortest::Fixture& fx = a.fx;
        int& erfassungsfenster = a.erfassungsfenster;
        qortest::EchteMeldungen& meldungen = a.meldungen;
        QMap<QString, qortest::Tabelleninhalt>& vorher = a.vorher;
        bool ran = false;
        // The command as the user gives it.
        const auto befehlGeben = [&](frmRueckmeldung& w) {
            if (pfeil) {
                qortest::fokus(w.lvListView);
                QTest::keyClick(w.lvListView, Qt::Key_Up);
            } else if (waehlen)
                klickeZeile(w, zeileMit(w, QStringLiteral("Antrieb")));
            else
                alt(w, isAuftrag ? Qt::Key_U : Qt::Key_D);
            befehlFertig(w);
        };
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            pumpeMitZeit(w);
            if (QTest::currentTestFailed()) return;

            // Behind the window.
            const qint64 zeile = zeileVon(fx, 0);
            if (aenderung == QLatin1String("anderer Auftrag")) {
                fx.db()->execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [TeIndex] = ?"), {te(0)});
                Order o{te(2), QStringLiteral("Lüfter"), QStringLiteral("2024"), QStringLiteral("01"),
                        QStringLiteral("000100"), QStringLiteral("0020")};
                o.more.insert(QStringLiteral("PlanZeit"), QStringLiteral("3"));
                o.more.insert(QStringLiteral("Text"), QStringLiteral("Filter wechseln"));
                fbtest::addOrder(fx, o);
                QCOMPARE(zeileVon(fx, 2), zeile);
            } else if (aenderung == QLatin1String("neu geplant")) {
                fx.db()->execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [TeIndex] = ?"), {te(0)});
                fbtest::addOrder(fx, {te(1), QStringLiteral("Antrieb"), QStringLiteral("2024"), QStringLiteral("02"),
                                      QStringLiteral("000100"), QStringLiteral("0020")});
                Order o{te(0), QStringLiteral("Pumpe"), QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("000100"),
                        QStringLiteral("0010")};
                o.more.insert(QStringLiteral("PlanZeit"), QStringLiteral("1,5"));
                o.more.insert(QStringLiteral("Text"), QStringLiteral("Lager und Dichtung prüfen"));
                fbtest::addOrder(fx, o);
                QVERIFY(zeileVon(fx, 0) != zeile);
            } else if (aenderung == QStringLiteral("Feld geändert")) {
                QVERIFY(qortest::anderesProgrammSchreibt(
                    fx.dbPath(), {{QStringLiteral("UPDATE [Auftrag] SET [Text] = 'Lager und Dichtung prüfen' WHERE [TeIndex] = ?"),
                                   {te(0)}}}));
            } else {
                qortest::Eingriff f = qortest::Eingriff::Geloescht;
                for (qortest::Eingriff g : {qortest::Eingriff::Umgeschluesselt, qortest::Eingriff::Verschoben,
                                            qortest::Eingriff::Ersetzt, qortest::Eingriff::Umgebaut})
                    if (aenderung == qortest::inWorten(g)) f = g;
                qortest::FremdeZeile z;
                z.tabelle = QStringLiteral("Auftrag");
                z.bedingung = QStringLiteral("[TeIndex] = ? AND [Jahr] = ? AND [Woche] = ? AND [Objekt] = ? AND [Anweisung] = ?");
                z.werte = {te(0), QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("000100"), QStringLiteral("0010")};
                z.neuerSchluessel = QStringLiteral("[Anweisung] = '0015'");
                z.andererInhalt = QStringLiteral("[TeIndex] = '%1', [KompBezeichnung] = 'Lüfter', [Text] = 'Filter wechseln', "
                                                 "[PlanZeit] = '3'")
                                      .arg(te(2));
                z.davor << qortest::FremdeAnweisung{
                    QStringLiteral("INSERT INTO [Auftrag] ([TeIndex], [Jahr], [Woche], [Objekt], [Anweisung], "
                                   "[KompBezeichnung], [Rückmeldung], [KeineWartung]) VALUES (?, '2024', '02', '000100', "
                                   "'0010', 'Lüfter', 'N', 'N')"),
                    {te(2)}};
                QVERIFY(qortest::eingreifen(*fx.db(), fx.dbPath(), z, f));
            }
            vorher = qortest::zeilenStand(fx.dbPath());

            // "Änderungen übernehmen?": Ja, both times.
            meldungen.antworte({vbYes});
            befehlGeben(w);
            if (QTest::currentTestFailed()) return;
            QStringList gesagt = meldungen.prompts;
            meldungen.prompts.clear();
            if (waehlen) {
                QVERIFY(!gesagt.isEmpty());
                QCOMPARE(gesagt.takeFirst(), QStringLiteral("Änderungen übernehmen?"));
            }
            if (!fehler) {
                if (!isAuftrag) {
                    // Stored in the order where it stands now; the list shows it as stored.
                    QCOMPARE(gesagt, QStringList());
                    const int n = zeileMit(w, QStringLiteral("Pumpe"));
                    QVERIFY(n > 0);
                    QCOMPARE(w.listText(n, 5), QStringLiteral("J"));
                    if (waehlen) {
                        // The order clicked is the one shown.
                        QCOMPARE(w.txtIdentNr->text(), QStringLiteral("A-1"));
                        QCOMPARE(w.listText(w.lvListView->currentIndex().row() + 1, 0), QStringLiteral("Antrieb"));
                    } else {
                        QCOMPARE(w.txtZeit->text(), QStringLiteral("99"));
                        QCOMPARE(w.lblStatus->text(), QStringLiteral(" zurückgemeldet "));
                    }
                } else {
                    QCOMPARE(gesagt, QStringList());
                }
                w.close();
                return;
            }
            // Said once, naming the order as it was shown; nothing written.
            QCOMPARE(gesagt.size(), 1);
            const QString m = gesagt.first();
            const QString wie = fehler == db::errRecordDeleted ? QStringLiteral("gelöscht. ") : QStringLiteral("geändert. ");
            QVERIFY2(m.startsWith(QStringLiteral("'Pumpe, Woche 2024--01, Objekt 000100 / Anweisung 0010' wurde inzwischen von "
                                                 "einem anderen Programm ") +
                                  wie +
                                  (isAuftrag ? QStringLiteral("Es wurde kein IS-Auftrag angelegt.")
                                             : QStringLiteral("Es wurde nichts gespeichert."))),
                     qPrintable(m));
            QVERIFY2(m.endsWith(QStringLiteral("(Fehler %1).").arg(fehler)), qPrintable(m));
            QCOMPARE(qortest::geaenderteZeilen(vorher, qortest::zeilenStand(fx.dbPath())).size(), 0);
            // Read anew: the list is the week's orders as the database holds them.
            QStringList liste, abfrage;
            for (int n = 1; n <= w.listRowCount(); ++n) liste << w.listText(n, 0) + QLatin1Char('|') + w.listText(n, 3);
            for (const QVariantList& r : fx.db()->query(QStringLiteral(
                     "SELECT K.[Text], A.[Anweisung] FROM [Auftrag] A JOIN [ProtokollKopf] K ON K.[FileIndex] = A.[TeIndex] "
                     "WHERE A.[Jahr] = '2024' AND A.[Woche] = '01'")))
                abfrage << r[0].toString() + QLatin1Char('|') + r[1].toString();
            liste.sort();
            abfrage.sort();
            QCOMPARE(liste, abfrage);
            if (wiedergefunden) {
                // On the pump's order under its new key, with the time typed.
                QVERIFY2(m.contains(QStringLiteral("Er steht jetzt als 'Pumpe, Woche 2024--01, Objekt 000100 / Anweisung 0015' "
                                                   "in der Liste und ist gewählt")),
                         qPrintable(m));
                QVERIFY(w.lvListView->currentIndex().isValid());
                QCOMPARE(w.listText(w.lvListView->currentIndex().row() + 1, 3), QStringLiteral("0015"));
                QCOMPARE(w.txtAnweisung->text(), QStringLiteral("0015"));
                QCOMPARE(w.txtZeit->text(), QStringLiteral("99"));
            } else {
                // On no order: nothing shown, nothing to write onto.
                QVERIFY2(m.contains(QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält")), qPrintable(m));
                QVERIFY(!w.lvListView->currentIndex().isValid());
                QVERIFY(w.lvListView->selectionModel()->selectedRows().isEmpty());
                QCOMPARE(w.txtIdentNr->text(), QString());
                QCOMPARE(w.txtZeit->text(), QString());
            }

            // The same command again: onto the order the user chose, or nothing.
            meldungen.antworte({vbYes});
            befehlGeben(w);
            if (QTest::currentTestFailed()) return;
            gesagt = meldungen.prompts;
            if (wiedergefunden) {
                QCOMPARE(gesagt, waehlen ? QStringList{QStringLiteral("Änderungen übernehmen?")} : QStringList());
            } else if (waehlen) {
                // The way out: nothing asked, the order clicked is shown.
                QCOMPARE(gesagt, QStringList());
                QCOMPARE(w.txtIdentNr->text(), QStringLiteral("A-1"));
            } else {
                // The report with no order chosen says what to choose.
                QCOMPARE(gesagt, isAuftrag ? QStringList()
                                           : QStringList{QStringLiteral("Kein aktueller Datensatz: Wählen Sie in der Liste den "
                                                                        "Auftrag, dessen Befund Sie zurückmelden wollen.")});
            }
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);

        // Only the order the user chose took the report.
        QStringList geaendert;
        for (const qortest::Zeilenaenderung& a : qortest::geaenderteZeilen(vorher, qortest::zeilenStand(fx.dbPath())))
            geaendert << a.tabelle + QLatin1Char(' ') + a.wert(QStringLiteral("TeIndex"), true) + a.wert(QStringLiteral("Name"), true);
        if (fehler && !wiedergefunden) {
            QCOMPARE(geaendert, QStringList());
            QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Rückmeldung] = 'J'")), 0);
            QCOMPARE(erfassungsfenster, 0);
        } else if (!isAuftrag) {
            QCOMPARE(geaendert, QStringList{QStringLiteral("Auftrag ") + te(0)});
            QCOMPARE(feld(fx, 0, "PlanZeit"), QStringLiteral("99"));
            QCOMPARE(feld(fx, 0, "Rückmeldung"), QStringLiteral("J"));
        } else {
            // The repair order takes the text of the order as planned now.
            QCOMPARE(erfassungsfenster, 1);
            QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Bemerkung] FROM [Erfassung]")).toString(), QStringLiteral("Lager prüfen"));
        }
    }

    // The window's own work never refuses its own next command: a report,
    // then a repair order from the same order (the recording window stores
    // it), a report again, another repair order, and the week deletion's
    // question: each goes through without a message of a change; the
    // reports land on the order chosen.
    void eigeneArbeitOhneAblehnung()
    {
        Aufbau a;
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            pumpeWaehlen(w);
            if (QTest::currentTestFailed()) return;
            const auto melden = [&](const QString& zeit) {
                qortest::fokus(w.txtZeit);
                qortest::markiere(w.txtZeit);
                qortest::tippe(w.txtZeit, zeit);
                alt(w, Qt::Key_D);
                befehlFertig(w);
            };
            const auto isAuftrag = [&] {
                qortest::fokus(w.lvListView);
                alt(w, Qt::Key_U);
                befehlFertig(w);
            };
            melden(QStringLiteral("5"));
            isAuftrag();
            melden(QStringLiteral("7"));
            isAuftrag();
            QCOMPARE(a.meldungen.prompts, QStringList());
            QCOMPARE(a.erfassungsfenster, 2);
            QCOMPARE(feld(a.fx, 0, "PlanZeit"), QStringLiteral("7"));
            // The week command asks its question, and "Nein" leaves the week.
            a.meldungen.antworte({vbNo});
            qortest::fokus(w.lvListView);
            alt(w, Qt::Key_Odiaeresis);
            befehlFertig(w);
            QCOMPARE(a.meldungen.prompts.size(), 1);
            QVERIFY2(a.meldungen.prompts.first().startsWith(QStringLiteral("Wirklich alle Aufträge der Woche 01/2024 löschen?")),
                     qPrintable(a.meldungen.prompts.first()));
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        QCOMPARE(fbtest::count(a.fx, QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")), 2);
        QCOMPARE(fbtest::count(a.fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag]")), 2);
    }

    // With "sofort als 'Storniert' zurückmelden" ticked, a click on the
    // pump's order that another program deleted or changed meanwhile:
    // nothing stored, said once; the user typed nothing, so the message
    // speaks of no entries of the user's, and says to click the order
    // again where the list now shows it. The detail fields keep no
    // "Storniert" pending: leaving the order asks nothing.
    void stornoKlickAbgelehnt_data() { pumpenauftragGeaendert(); }
    void stornoKlickAbgelehnt()
    {
        QFETCH(QString, anweisung);
        QFETCH(int, fehler);
        Aufbau a;
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            w.resize(1200, 800);
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Ticked by a click (a resize of the window clears it).
            const QPoint p(6, w.CheckStorno->height() / 2);
            QTest::mouseClick(w.CheckStorno, Qt::LeftButton, {}, p);
            QVERIFY(w.CheckStorno->isChecked());
            QVERIFY(qortest::anderesProgrammSchreibt(a.fx.dbPath(), {{anweisung, {te(0)}}}));
            a.vorher = qortest::zeilenStand(a.fx.dbPath());
            klickeZeile(w, zeileMit(w, QStringLiteral("Pumpe")));
            befehlFertig(w);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(a.meldungen.prompts.size(), 1);
            const QString m = a.meldungen.prompts.first();
            QVERIFY2(m.startsWith(QStringLiteral("'Pumpe, Woche 2024--01, Objekt 000100 / Anweisung 0010' wurde inzwischen von "
                                                 "einem anderen Programm ")),
                     qPrintable(m));
            QVERIFY2(!m.contains(QStringLiteral("Eingaben")), qPrintable(m));
            QVERIFY2(m.endsWith(QStringLiteral("(Fehler %1).").arg(fehler)), qPrintable(m));
            if (fehler == db::errRecordChanged)
                QVERIFY2(m.contains(QStringLiteral("wählen Sie den Auftrag dort und klicken Sie ihn noch einmal an, um ihn als "
                                                   "storniert zurückzumelden")),
                         qPrintable(m));
            QCOMPARE(w.cmbMeldungsCode->currentIndex(), -1);
            // Leaving asks nothing: no entries are pending.
            a.meldungen.prompts.clear();
            w.CheckStorno->setChecked(false);
            klickeZeile(w, zeileMit(w, QStringLiteral("Antrieb")));
            befehlFertig(w);
            QCOMPARE(a.meldungen.prompts, QStringList());
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        QCOMPARE(qortest::geaenderteZeilen(a.vorher, qortest::zeilenStand(a.fx.dbPath())).size(), 0);
    }

    // Another program gives the pump a new number (0000000092), its orders
    // with it, while the user has typed a working time for the pump's order:
    // "zurückmel&den" or "IS-A&uftrag generieren" writes nothing and says
    // what happened, naming the component and its order as the window shows
    // them (not "Diese Komponente existiert nicht mehr!", which the list read
    // before the new number would give); the window stands on the order
    // under the new number, with the time typed, and the same command then
    // works.
    void komponenteUmnummeriert_data()
    {
        QTest::addColumn<bool>("isAuftrag");
        QTest::newRow("zurückmelden") << false;
        QTest::newRow("IS-Auftrag") << true;
    }
    void komponenteUmnummeriert()
    {
        QFETCH(bool, isAuftrag);
        Aufbau a;
        const QString neu = QStringLiteral("0000000092");
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            pumpeMitZeit(w);
            if (QTest::currentTestFailed()) return;
            QVERIFY(qortest::anderesProgrammSchreibt(
                a.fx.dbPath(), {{QStringLiteral("UPDATE [ProtokollKopf] SET [FileIndex] = ? WHERE [FileIndex] = ?"), {neu, te(0)}},
                                {QStringLiteral("UPDATE [Auftrag] SET [TeIndex] = ? WHERE [TeIndex] = ?"), {neu, te(0)}}}));
            alt(w, isAuftrag ? Qt::Key_U : Qt::Key_D);
            befehlFertig(w);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(a.meldungen.prompts.size(), 1);
            const QString m = a.meldungen.prompts.takeFirst();
            QVERIFY2(m.startsWith(QStringLiteral("Die Komponente 'Pumpe' hat inzwischen von einem anderen Programm eine neue Nummer "
                                                 "erhalten. Für ihren Auftrag 'Pumpe, Woche 2024--01, Objekt 000100 / Anweisung "
                                                 "0010' wurde ") +
                                  (isAuftrag ? QStringLiteral("kein IS-Auftrag angelegt.") : QStringLiteral("nichts gespeichert."))),
                     qPrintable(m));
            QVERIFY2(m.contains(QStringLiteral("steht jetzt als 'Pumpe, Woche 2024--01, Objekt 000100 / Anweisung 0010' in der "
                                               "Liste und ist gewählt")),
                     qPrintable(m));
            QVERIFY2(!m.contains(QStringLiteral("existiert nicht mehr")), qPrintable(m));
            QVERIFY2(m.endsWith(QStringLiteral("(Fehler 3197).")), qPrintable(m));
            // On the pump's order under its new number, with the time typed.
            QCOMPARE(w.txtIdentNr->text(), QStringLiteral("P-1"));
            QCOMPARE(w.txtZeit->text(), QStringLiteral("99"));
            // Given again, the command works.
            alt(w, isAuftrag ? Qt::Key_U : Qt::Key_D);
            befehlFertig(w);
            QCOMPARE(a.meldungen.prompts, QStringList());
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        if (isAuftrag) {
            QCOMPARE(a.erfassungsfenster, 1);
        } else {
            QCOMPARE(a.fx.db()->scalar(QStringLiteral("SELECT [PlanZeit] || '/' || [Rückmeldung] FROM [Auftrag] WHERE [TeIndex] = ?"),
                                       {neu})
                         .toString(),
                     QStringLiteral("99/J"));
        }
    }

    // "IS-A&uftrag generieren" looks at the order as the window opens the
    // recording window, and again inside the new repair order's write:
    // another program changing the order in between (after the recording
    // window read its component) gets no repair order made, said once in
    // the order's words, the window read anew and on no order.
    void isAuftragGeaendertVorDemSchreiben_data() { pumpenauftragGeaendert(); }
    void isAuftragGeaendertVorDemSchreiben()
    {
        QFETCH(QString, anweisung);
        QFETCH(int, fehler);
        Aufbau a;
        qortest::Fixture& fx = a.fx;
        int& erfassungsfenster = a.erfassungsfenster;
        qortest::EchteMeldungen& meldungen = a.meldungen;
        QMap<QString, qortest::Tabelleninhalt>& vorher = a.vorher;
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            pumpeWaehlen(w);
            if (QTest::currentTestFailed()) return;
            qortest::VorDemSchreiben dazwischen(*db::Database::program(), QStringLiteral("FROM [ProtokollKopf] WHERE [Katalog]"), [&] {
                QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), {{anweisung, {te(0)}}}));
                vorher = qortest::zeilenStand(fx.dbPath());
            });
            qortest::fokus(w.lvListView);
            alt(w, Qt::Key_U);
            befehlFertig(w);
            if (QTest::currentTestFailed()) return;
            QVERIFY(dazwischen.getan());
            QCOMPARE(meldungen.prompts.size(), 1);
            const QString m = meldungen.prompts.first();
            QVERIFY2(m.startsWith(QStringLiteral("'Pumpe, Woche 2024--01, Objekt 000100 / Anweisung 0010' wurde inzwischen von "
                                                 "einem anderen Programm ") +
                                  (fehler == db::errRecordDeleted ? QStringLiteral("gelöscht. ") : QStringLiteral("geändert. ")) +
                                  QStringLiteral("Es wurde kein IS-Auftrag angelegt.")),
                     qPrintable(m));
            QVERIFY2(m.endsWith(QStringLiteral("(Fehler %1).").arg(fehler)), qPrintable(m));
            // Read anew, on no order.
            QVERIFY(!w.lvListView->currentIndex().isValid());
            QCOMPARE(w.txtIdentNr->text(), QString());
            QCOMPARE(w.listRowCount(), fehler == db::errRecordDeleted ? 1 : 2);
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        QCOMPARE(erfassungsfenster, 0);
        QCOMPARE(qortest::geaenderteZeilen(vorher, qortest::zeilenStand(fx.dbPath())).size(), 0);
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestRueckmeldungVeraltet)
#include "tst_rueckmeldungveraltet.moc"
