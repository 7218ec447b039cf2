// Rows of the protocol grid as a user leaves them: a row the database
// refuses (a pair that exists) left by every key, Esc twice after it, a
// row deleted in another window meanwhile (closed over; its place taken by
// another component's row), and what a paste and a replacement leave in
// view.
//
// Runs with a window manager (QOR_TEST_MIT_FENSTERMANAGER): a click moves
// the focus only in an active window, as on a desktop.
#include <QtTest>

#include "tests/protocols/rastereingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/pruefsumme.h"

using namespace raster;

namespace {

// The rows a command changed, by table: "-000020/0010" gone, "+000020/0010"
// added, "000020/0010 Text: Schrauben nachziehen > Schrauben fetten".
QStringList geaendert(const QMap<QString, qortest::Tabelleninhalt>& vorher,
                      const QMap<QString, qortest::Tabelleninhalt>& nachher)
{
    QStringList out;
    for (const qortest::Zeilenaenderung& a : qortest::geaenderteZeilen(vorher, nachher)) {
        const bool zeiten = a.tabelle == QLatin1String("WartungsfreieZeit");
        const bool weg = a.nachher.isEmpty(), neu = a.vorher.isEmpty();
        const auto name = [&](bool danach) {
            return zeiten ? a.wert(QStringLiteral("WocheVon"), danach) + QLatin1Char('-') + a.wert(QStringLiteral("WocheBis"), danach)
                          : a.wert(QStringLiteral("Objekt"), danach) + QLatin1Char('/') + a.wert(QStringLiteral("Anweisung"), danach);
        };
        QString z = a.tabelle + QLatin1Char(' ') + (weg ? QStringLiteral("-") + name(false) : neu ? QStringLiteral("+") + name(true) : name(false));
        if (!weg && !neu)
            for (int i = 0; i < a.spalten.size(); ++i)
                if (a.vorher.value(i) != a.nachher.value(i))
                    z += QStringLiteral(" %1: %2 > %3").arg(a.spalten[i], a.vorher.value(i), a.nachher.value(i));
        out << z;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The rows a grid shows and the rows stored, each as "first/second third".
QStringList gezeigt(db::RecordsetModel* m, const QStringList& felder)
{
    QStringList out;
    for (int r = 0; r < m->storedRowCount(); ++r) {
        QStringList z;
        for (const QString& f : felder) z << m->text(r, f);
        out << z.join(QLatin1Char('|'));
    }
    std::sort(out.begin(), out.end());
    return out;
}

QStringList gespeicherteZeilen(qortest::Fixture& fx, const QString& sql, const QVariantList& werte = {})
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(sql, werte)) {
        QStringList z;
        for (const QVariant& v : r) z << v.toString();
        out << z.join(QLatin1Char('|'));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

class TestRasterZeilen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wieDasProgramm(); }
    void init() { anmelden(); }

    // 20/11 changed to 20/10, a pair that exists: every key that leaves the
    // row is refused once by the database, and cursor and highlight stay
    // together on the row; nothing is stored.
    void abgewieseneZeileTastatur_data()
    {
        QTest::addColumn<QString>("weg");
        for (const char* w : {"Pfeil hoch im Editor", "Pfeil hoch", "Pfeil runter", "Bild hoch", "Umschalt+Tab",
                              "Tab am Zeilenende", "Klick auf den Zeilenkopf"})
            QTest::newRow(w) << QString::fromUtf8(w);
    }
    void abgewieseneZeileTastatur()
    {
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        ProtokollGrid* g = w->dbGrid;
        klick(g, 4, spAnweisung);
        qortest::tippe(g, QStringLiteral("10"));
        if (weg != QLatin1String("Pfeil hoch im Editor")) {
            taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
            esc();   // the next cell's editor; the row keeps its change
            QVERIFY(!g->isEditing());
            QCOMPARE(w->gridModel->pendingRow(), 4);
        }
        const int spalte = weg == QLatin1String("Umschalt+Tab") ? int(spObjekt)
                           : weg == QLatin1String("Tab am Zeilenende") ? int(spIntervalltyp)
                                                                       : g->currentIndex().column();
        if (spalte != g->currentIndex().column()) g->setCurrentIndex(w->gridModel->index(4, spalte));
        verlasse(g, weg);
        QCOMPARE(msgs.prompts(), QStringList{db::errorDescription(db::errDuplicateKey)});
        QCOMPARE(g->currentIndex().row(), 4);
        QCOMPARE(markierteZeilen(g), QList<int>{4});
        QVERIFY(!g->isEditing() || g->currentIndex().row() == 4);
        QCOMPARE(w->gridModel->pendingRow(), 4);
        QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000020/0000", "000020/0010", "000020/0011"}));
        // Once mended the move goes on.
        msgs.clear();
        g->setCurrentIndex(w->gridModel->index(4, spAnweisung));
        qortest::tippe(g, QStringLiteral("12"));
        taste(Qt::Key_Up);
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(g->currentIndex().row(), 3);
        QCOMPARE(markierteZeilen(g), QList<int>{3});
        QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000020/0000", "000020/0010", "000020/0012"}));
    }

    // A row the row check refuses on Enter (the protocol: a pair that
    // exists; the periods editor: a range that ends before it begins), then
    // Esc, Esc: the first drops the open cell's entry, the second the row's
    // changes; nothing is stored, and the cursor goes on without a word.
    void escEscNachAbgewiesenerZeile_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QStringList>("eingabe");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("imEditor");
        QTest::newRow("Protokoll") << "Protokoll"
                                   << QStringList{QStringLiteral("klick 1 ") + QString::number(spAnweisung), "tippe 0", "Tab",
                                                  "tippe Kopf", "Enter"}
                                   << db::errorDescription(db::errDuplicateKey) << "Kopf";
        QTest::newRow("Wartungsfreie Zeiten") << "Wartungsfreie Zeiten" << QStringList{"klick 1 0", "tippe 12", "Tab", "tippe 10", "Enter"}
                                              << QStringLiteral("Das Wochen-Intervall ist nicht plausibel") << "10";
    }
    void escEscNachAbgewiesenerZeile()
    {
        QFETCH(QString, fenster);
        QFETCH(QStringList, eingabe);
        QFETCH(QString, meldung);
        QFETCH(QString, imEditor);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, false);
        QVERIFY(r.grid);
        const QStringList vorher = r.gespeichert();
        qortest::EchteMeldungen meldungen;
        schritte(r.grid, eingabe);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList{meldung});
        QVERIFY(qortest::wiederAktiv(r.grid));
        // The row as before Enter: its first cell changed, the last typed in its editor.
        QVERIFY(r.model->hasPending());
        QVERIFY(r.grid->isEditing());
        QCOMPARE(zellEditor()->text(), imEditor);
        esc();
        esc();
        QVERIFY(!r.grid->isEditing());
        QVERIFY(!r.model->hasPending());
        taste(Qt::Key_Down);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(r.grid->currentIndex().row(), 2);
        QCOMPARE(meldungen.prompts, QStringList{meldung});
        QCOMPARE(r.gespeichert(), vorher);
    }

    // The row being edited was deleted in another window: closing names the
    // row, says that it is gone and offers to drop the edit; No keeps the
    // window and the typed text, Yes closes it. Nothing is stored.
    void schliessenNachGeloeschterZeile()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmProtokoll* b = oeffne(kPumpe);
        frmProtokoll* a = oeffne(kPumpe);
        // In a: the row is deleted.
        klick(a->dbGrid, 1, spText);
        msgs.answer({vbYes});
        taste(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(paare(fx), QStringList{"000001/0000"});
        // In b: the same row edited.
        frmMDIProtokolle::instanceIfAny()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
        QVERIFY(aktiv(b->dbGrid));
        klick(b->dbGrid, 1, spText);
        qortest::tippe(b->dbGrid, QStringLiteral("Welle"));
        taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        QPointer<QWidget> sub = b->parentWidget();
        msgs.clear();
        msgs.answer({vbNo});
        taste(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(qortest::warteAufRuhe());
        const QString frage = QStringLiteral("'Objekt 000001 / Anweisung 0010' wurde inzwischen von einem anderen Programm "
                                             "gelöscht. Es wurde nichts gespeichert (Fehler 3167). Wollen Sie Ihre Änderung "
                                             "verwerfen und das Fenster schließen?");
        QCOMPARE(msgs.prompts(), QStringList{frage});
        QCOMPARE(msgs.shown().first().style, int(vbYesNo));
        QVERIFY(sub && sub->isVisible());
        QCOMPARE(b->gridModel->data(b->gridModel->index(1, spText)).toString(), QStringLiteral("Welle"));
        msgs.clear();
        msgs.answer({vbYes});
        QVERIFY(aktiv(b->dbGrid));
        taste(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(msgs.prompts(), QStringList{frage});
        QTRY_VERIFY(!sub || !sub->isVisible());
        QCOMPARE(paare(fx), QStringList{"000001/0000"});
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE Text = 'Welle'")).toInt(), 0);
    }

    // A row shown in one window is deleted in another, and its place in the
    // table goes to a new row of another component ("Motor M1"). Changed in
    // the first window (a cell, the position editor's "&OK"), deleted there
    // or copied into the buffer, the old row reaches no row: it is said
    // once, as a row another program changed, and nothing is stored,
    // deleted or copied (the change of the cell is kept: the user says No
    // to dropping it).
    void alteZeileTrifftKeineAndere_data()
    {
        QTest::addColumn<QString>("weg");
        for (const char* w : {"Zelle", "Bearbeiten", "Löschen", "Kopieren"}) QTest::newRow(w) << QString::fromUtf8(w);
    }
    void alteZeileTrifftKeineAndere()
    {
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const QString motor = QStringLiteral("0000000003");
        const QString platz = QStringLiteral("SELECT _rowid_ FROM ProtokollPositionen WHERE TeNummer = ? AND Anweisung = ?");
        const QVariant alterPlatz = fx.db()->scalar(platz, {kPumpe, QStringLiteral("0010")});
        frmProtokoll* alt = oeffne(kPumpe);
        frmProtokoll* a = oeffne(kPumpe);
        QVERIFY(alt && a);
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte({vbYes});
            klick(a->dbGrid, 1, spText);
            taste(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
            QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        }
        frmProtokoll* m = oeffne(motor);
        QVERIFY(m);
        klick(m->dbGrid, 0, spText);
        qortest::tippe(m->dbGrid, QStringLiteral("Welle prüfen"));
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        const QStringList motorZeilen{QStringLiteral("000000/0010 Welle prüfen")};
        const auto motorStand = [&fx, &motor] {
            QStringList z;
            for (const QVariantList& r : fx.db()->query(
                     QStringLiteral("SELECT Objekt, Anweisung, Text FROM ProtokollPositionen WHERE TeNummer = ?"), {motor}))
                z << r.value(0).toString() + QLatin1Char('/') + r.value(1).toString() + QLatin1Char(' ') + r.value(2).toString();
            return z;
        };
        QCOMPARE(motorStand(), motorZeilen);
        // (The new row has the deleted row's place.)
        QCOMPARE(fx.db()->scalar(platz, {motor, QStringLiteral("0010")}), alterPlatz);

        frmMDIProtokolle::instanceIfAny()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(alt->parentWidget()));
        QVERIFY(aktiv(alt->dbGrid));
        klick(alt->dbGrid, 1, spText);
        QCOMPARE(alt->gridModel->data(alt->gridModel->index(1, spText)).toString(), QStringLiteral("Lager prüfen"));
        qortest::EchteMeldungen meldungen;
        if (weg == QLatin1String("Zelle")) {
            meldungen.antworte({vbNo});
            qortest::tippe(alt->dbGrid, QStringLiteral("Lager fetten"));
            taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        } else if (weg == QLatin1String("Löschen")) {
            meldungen.antworte({vbYes});
            taste(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        } else if (weg == QLatin1String("Kopieren")) {
            taste(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        } else {
            qortest::inModalemFenster([alt] { qortest::waehleImRahmen(alt->mnuPopUp, alt->mnuPopUpEdit); },
                                      QStringLiteral("frmProtokollPosition"), [] {
                                          auto* d = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                                          QVERIFY(d && aktiv(d->txtText));
                                          qortest::markiere(d->txtText);
                                          qortest::tippe(d->txtText, QStringLiteral("Lager fetten"));
                                          QTest::mouseClick(d->cmdOk, Qt::LeftButton);
                                          QVERIFY(QTest::qWaitFor([d] { return QApplication::activeModalWidget() == d; }));
                                          QVERIFY(d->isVisible());
                                      });
        }
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        QStringList gesagt = meldungen.prompts;
        if (weg == QLatin1String("Löschen")) gesagt.removeFirst();   // the question before the delete
        QCOMPARE(gesagt.size(), 1);
        QVERIFY2(gesagt.first().startsWith(QStringLiteral("'Objekt 000001 / Anweisung 0010' wurde inzwischen von einem "
                                                          "anderen Programm geändert.")),
                 qPrintable(gesagt.first()));
        QVERIFY2(gesagt.first().contains(QStringLiteral("(Fehler 3197)")), qPrintable(gesagt.first()));
        if (weg == QLatin1String("Zelle")) QCOMPARE(alt->dbGrid->cellText(), QStringLiteral("Lager fetten"));
        QCOMPARE(motorStand(), motorZeilen);
        QCOMPARE(paare(fx), QStringList{"000001/0000"});
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE Text = 'Lager fetten'")).toInt(), 0);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kPufferTabelle).toInt(), 0);
    }

    // Another program changes the row a window shows, between the read and
    // the user's command: deletes it, changes its key, rebuilds the table
    // with new rows first (the row keeps its key, its place moves), or
    // deletes it and another row takes its place. The command lands on the
    // row by its key, or nothing is written and one message names the row
    // as the window shows it; no other row changes; the window then shows
    // what is stored (after the user drops the change, where it asks).
    void anderesProgrammSchreibt_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("fremd");
        const QStringList protokoll{"Zelle", "Aktualisieren", "Bearbeiten", "Löschen", "Löschen markierter", "Kopieren",
                                    "Schließen"};
        const QStringList zeiten{"Zelle", "Löschen", "Löschen markierter", "Schließen"};
        for (qortest::Eingriff f : {qortest::Eingriff::Geloescht, qortest::Eingriff::Umgeschluesselt, qortest::Eingriff::Verschoben,
                                 qortest::Eingriff::Ersetzt}) {
            for (const QString& b : protokoll)
                QTest::newRow(qPrintable(QStringLiteral("Protokoll, %1, %2").arg(b, qortest::inWorten(f))))
                    << "Protokoll" << b << int(f);
            for (const QString& b : zeiten)
                QTest::newRow(qPrintable(QStringLiteral("Zeiten, %1, %2").arg(b, qortest::inWorten(f))))
                    << "Wartungsfreie Zeiten" << b << int(f);
        }
    }
    void anderesProgrammSchreibt()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, befehl);
        QFETCH(int, fremd);
        const auto f = qortest::Eingriff(fremd);
        const int fehler = qortest::fehlerNach(f);
        const bool protokoll = fenster == QLatin1String("Protokoll");
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, false);
        QVERIFY(r.grid);
        auto* w = protokoll ? qobject_cast<frmProtokoll*>(r.grid->parentWidget()) : nullptr;
        QVERIFY(w || !protokoll);
        // The row: 000020/0010 "Schrauben nachziehen" (row 3), the periods' 30 to 31 (row 1);
        // the next row is marked with it.
        const int zeile = protokoll ? 3 : 1;
        const int textSpalte = protokoll ? int(spText) : 2;
        const QString name = protokoll ? QStringLiteral("Objekt 000020 / Anweisung 0010") : QStringLiteral("Woche 30 bis 31");
        const QString neuerText = protokoll ? QStringLiteral("Schrauben fetten") : QStringLiteral("Inventur neu");
        const QString tabelle = protokoll ? QStringLiteral("ProtokollPositionen") : QStringLiteral("WartungsfreieZeit");
        const QString puffer = QStringLiteral("ProtokollPositionenBuffer");
        qortest::FremdeZeile z;
        z.tabelle = tabelle;
        if (protokoll) {
            z.bedingung = QStringLiteral("[TeNummer] = ? AND [Objekt] = ? AND [Anweisung] = ?");
            z.werte = {kPumpe, QStringLiteral("000020"), QStringLiteral("0010")};
            z.neuerSchluessel = QStringLiteral("[Anweisung] = '0015'");
            z.andererInhalt = QStringLiteral("[TeNummer] = '0000000003', [Text] = 'Fremde Zeile'");
            for (const char* a : {"0010", "0020"})
                z.davor << qortest::FremdeAnweisung{
                    QStringLiteral("INSERT INTO ProtokollPositionen (TeNummer, Objekt, Anweisung, Text) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("0000000003"), QStringLiteral("000005"), QString::fromLatin1(a), QStringLiteral("Neu davor")}};
        } else {
            z.bedingung = QStringLiteral("[WocheVon] = ? AND [WocheBis] = ? AND [Kommentar] = ?");
            z.werte = {QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("Inventur")};
            z.neuerSchluessel = QStringLiteral("[WocheBis] = '32'");
            z.andererInhalt = QStringLiteral("[Kommentar] = 'Fremd'");
            z.davor << qortest::FremdeAnweisung{
                QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES ('01', '02', 'Neujahr')"), {}};
        }
        const QStringList felder = protokoll ? QStringList{"Objekt", "Anweisung", "Text"} : QStringList{"WocheVon", "WocheBis", "Kommentar"};
        // What the window shows is stored; after a refusal it is all that is
        // stored (a window that wrote its row shows other programs' new rows
        // only after "Aktualisieren", as ever).
        const auto zeigtGespeichertes = [&](bool alles) {
            const QStringList db = protokoll ? gespeicherteZeilen(fx, QStringLiteral("SELECT Objekt, Anweisung, Text FROM ProtokollPositionen "
                                                                                    "WHERE TeNummer = ?"),
                                                                 {kPumpe})
                                             : gespeicherteZeilen(fx, QStringLiteral("SELECT WocheVon, WocheBis, Kommentar FROM WartungsfreieZeit"));
            const QStringList zu = gezeigt(r.model, felder);
            if (alles) return zu == db;
            return std::all_of(zu.begin(), zu.end(), [&db](const QString& z) { return db.contains(z); });
        };

        // What the user does before the other program writes.
        const bool markiert = befehl == QStringLiteral("Löschen markierter");
        if (befehl == QLatin1String("Zelle") || befehl == QStringLiteral("Schließen") || befehl == QLatin1String("Aktualisieren")) {
            klick(r.grid, zeile, textSpalte);
            qortest::markiere(zellEditor() ? static_cast<QWidget*>(zellEditor()) : r.grid);
            qortest::tippe(r.grid, neuerText);
            // (Back to the cell before: the row stays in hand.)
            if (befehl != QLatin1String("Zelle")) taste(Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
        } else if (befehl.startsWith(QStringLiteral("Löschen")) || befehl == QLatin1String("Kopieren")) {
            // Rows marked by their row header; the periods' Entf needs that.
            QHeaderView* kopf = r.grid->verticalHeader();
            const auto kopfKlick = [&](int row, Qt::KeyboardModifiers mod) {
                QTest::mouseClick(kopf->viewport(), Qt::LeftButton, mod,
                                  QPoint(kopf->width() / 2, kopf->sectionViewportPosition(row) + kopf->sectionSize(row) / 2));
            };
            kopfKlick(zeile, {});
            if (markiert) kopfKlick(zeile + 1, Qt::ControlModifier);
            QCOMPARE(markierteZeilen(r.grid), markiert ? (QList<int>{zeile, zeile + 1}) : QList<int>{zeile});
        } else {
            klick(r.grid, zeile, textSpalte);
        }

        QVERIFY(qortest::eingreifen(*fx.db(), fx.dbPath(), z, f));
        const auto vorher = qortest::zeilenStand(fx.dbPath());
        qortest::EchteMeldungen meldungen;
        QPointer<QWidget> fensterZu = protokoll ? r.grid->window() : r.grid->window();
        QPointer<QWidget> unterfenster = protokoll ? w->parentWidget() : static_cast<QWidget*>(frmWartungsfreieZeit::instance());
        bool editorOffen = false;
        if (befehl == QLatin1String("Zelle")) {
            meldungen.antworte({vbYes});   // the change dropped, the rows read anew
            taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        } else if (befehl == QStringLiteral("Schließen")) {
            meldungen.antworte({vbYes});   // the change dropped, the window closed
            r.schliessen();
        } else if (befehl == QLatin1String("Aktualisieren")) {
            meldungen.antworte({vbYes});   // the change dropped, the rows read anew
            qortest::waehleImRahmen(w->mnuView, w->mnuViewRefresh);
        } else if (befehl.startsWith(QStringLiteral("Löschen"))) {
            meldungen.antworte({vbYes});
            if (protokoll)
                taste(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
            else
                qortest::entf(r.grid);
        } else if (befehl == QLatin1String("Kopieren")) {
            taste(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        } else {
            qortest::inModalemFenster([w] { qortest::waehleImRahmen(w->mnuPopUp, w->mnuPopUpEdit); },
                                      QStringLiteral("frmProtokollPosition"), [&] {
                                          auto* d = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                                          QVERIFY(d && aktiv(d->txtText));
                                          QCOMPARE(d->txtText->text(), QStringLiteral("Schrauben nachziehen"));
                                          qortest::markiere(d->txtText);
                                          qortest::tippe(d->txtText, neuerText);
                                          QTest::mouseClick(d->cmdOk, Qt::LeftButton);
                                          QVERIFY(qortest::warteBis([d] {
                                              return !d->isVisible() || QApplication::activeModalWidget() == d;
                                          }));
                                          editorOffen = d->isVisible();
                                          // Refused, the editor keeps what was typed; the user gives up.
                                          if (editorOffen) {
                                              QCOMPARE(d->txtText->text(), neuerText);
                                              QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
                                          }
                                      });
        }
        QVERIFY(qortest::warteBis([] { return !QApplication::activeModalWidget(); }));
        QVERIFY(qortest::warteAufRuhe());

        // What was stored, and what was said.
        const QStringList aenderung = geaendert(vorher, qortest::zeilenStand(fx.dbPath()));
        const QString schluessel = protokoll ? QStringLiteral("000020/0010") : QStringLiteral("30-31");
        const QString andere = protokoll ? QStringLiteral("000020/0011") : QStringLiteral("40-41");
        QStringList erwartet;
        QStringList gesagt;
        if (fehler == 0) {
            if (befehl == QLatin1String("Kopieren"))
                erwartet << puffer + QStringLiteral(" +") + schluessel;
            else if (befehl.startsWith(QStringLiteral("Löschen")))
                erwartet << tabelle + QStringLiteral(" -") + schluessel;
            else
                erwartet << tabelle + QLatin1Char(' ') + schluessel +
                                QStringLiteral(" %1: %2 > %3").arg(protokoll ? QStringLiteral("Text") : QStringLiteral("Kommentar"),
                                                                   protokoll ? QStringLiteral("Schrauben nachziehen") : QStringLiteral("Inventur"),
                                                                   neuerText);
            if (markiert) erwartet << tabelle + QStringLiteral(" -") + andere;
        } else if (markiert && fehler == db::errRecordDeleted) {
            // The row gone already; the other one marked is deleted.
            erwartet << tabelle + QStringLiteral(" -") + andere;
        }
        std::sort(erwartet.begin(), erwartet.end());
        QCOMPARE(aenderung, erwartet);

        // The questions the user answered: the delete, and where a change is
        // dropped, the message itself.
        QStringList veraltet;
        for (const QString& p : std::as_const(meldungen.prompts))
            if (p.contains(QStringLiteral("anderen Programm"))) veraltet << p;
        if (fehler == 0) {
            QCOMPARE(veraltet, QStringList());
        } else {
            QCOMPARE(veraltet.size(), 1);
            const QString m = veraltet.first();
            QVERIFY2(m.startsWith(QLatin1Char('\'') + name + QStringLiteral("' wurde inzwischen von einem anderen Programm ") +
                                  (fehler == db::errRecordDeleted ? QStringLiteral("gelöscht") : QStringLiteral("geändert"))),
                     qPrintable(m));
            QVERIFY2(m.contains(QStringLiteral("(Fehler %1)").arg(fehler)), qPrintable(m));
            const QString nichts = befehl == QLatin1String("Kopieren")        ? QStringLiteral("Es wurde nichts kopiert")
                                   : befehl.startsWith(QStringLiteral("Löschen")) ? QStringLiteral("Es wurde nichts gelöscht")
                                                                               : QStringLiteral("Es wurde nichts gespeichert");
            if (!(befehl.startsWith(QStringLiteral("Löschen")) && fehler == db::errRecordDeleted))
                QVERIFY2(m.contains(nichts), qPrintable(m));
            if (markiert && fehler == db::errRecordDeleted)
                QVERIFY2(m.contains(QStringLiteral("Die übrigen markierten")), qPrintable(m));
        }
        if (befehl == QStringLiteral("Schließen")) {
            QTRY_VERIFY(!unterfenster || !unterfenster->isVisible());
            return;
        }
        QVERIFY(!r.model->hasPending());
        QVERIFY(!r.grid->isEditing());
        // The window shows what is stored.
        QVERIFY2(zeigtGespeichertes(fehler != 0 || befehl == QLatin1String("Aktualisieren")),
                 qPrintable(gezeigt(r.model, felder).join(QStringLiteral(", "))));
        if (befehl == QLatin1String("Bearbeiten")) QCOMPARE(editorOffen, fehler != 0);
    }

    // A paste says its count with the pasted rows in the grid; after a
    // replacement a continued search that finds nothing leaves no mark.
    void einfuegenUndErsetzenZeigen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const QString motor = QStringLiteral("0000000003");
        frmProtokoll* a = oeffne(kPumpe);
        klick(a->dbGrid, 0, spText);
        QTest::mouseClick(a->dbGrid->viewport(), Qt::LeftButton, Qt::ControlModifier, mitte(a->dbGrid, 1, spText));
        taste(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        frmProtokoll* b = oeffne(motor);
        klick(b->dbGrid, 0, spText);
        QStringList gesehen;
        QTimer blick;
        blick.setInterval(2);
        QObject::connect(&blick, &QTimer::timeout, [&] {
            if (qobject_cast<frmMsgBoxTEF*>(QApplication::activeModalWidget()) && gesehen.isEmpty())
                gesehen << strMsgPrompt << QString::number(b->dbGrid->verticalHeader()->count())
                        << b->gridModel->index(1, spText).data().toString();
        });
        blick.start();
        {
            qortest::EchteMeldungen meldungen;
            taste(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("2 Positionen wurden eingefügt")});
        }
        blick.stop();
        // (The rows the grid shows: the two pasted and the add row.)
        QCOMPARE(gesehen, (QStringList{"2 Positionen wurden eingefügt", "3", "Lager prüfen"}));

        // "Lager" found, replaced by "Welle"; the search goes on, finds nothing.
        QVERIFY(qortest::wiederAktiv(b));
        QVERIFY(aktiv(b->dbGrid));
        b->mnuAnweisungenSuchen_Click();
        frmDBGridSuchen* s = b->frmSuchen;
        qortest::fokus(s->txtSuchen);
        qortest::tippe(s->txtSuchen, QStringLiteral("Lager"));
        qortest::fokus(s->txtErsetzen);
        qortest::tippe(s->txtErsetzen, QStringLiteral("Welle"));
        QTest::mouseClick(s->cmdSuchen, Qt::LeftButton);
        QCOMPARE(b->dbGrid->currentIndex(), b->gridModel->index(1, spText));
        QCOMPARE(b->dbGrid->selLength(), 5);
        QVERIFY(aktiv(b->dbGrid));
        {
            qortest::EchteMeldungen meldungen;
            taste(Qt::Key_H, Qt::ControlModifier, QStringLiteral("\x08"));
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("'Lager nicht gefunden")});
        }
        QCOMPARE(b->gridModel->index(1, spText).data().toString(), QStringLiteral("Welle prüfen"));
        QCOMPARE(b->dbGrid->currentIndex(), b->gridModel->index(1, spText));
        QCOMPARE(b->dbGrid->selLength(), 0);
        // Nothing yellow is drawn.
        const QImage bild = b->dbGrid->viewport()->grab().toImage();
        int gelb = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                if (c.red() > 230 && c.green() > 200 && c.blue() < 170) ++gelb;
            }
        QCOMPARE(gelb, 0);
    }
};

RASTER_TEST_MAIN(TestRasterZeilen)

#include "tst_rasterzeilen.moc"
