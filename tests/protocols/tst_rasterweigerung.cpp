// Another program changes the row a grid shows between the window's read
// and the user's command, in every way a colleague's SQLite tool can:
// deletes it, renumbers it, renumbers it and files a new row under its old
// key, deletes it and files another row under its key, changes a field and
// keeps the key, puts another record at its rowid, or rebuilds the table
// (with new rows before it, or only moving every rowid). The command lands
// on the row only where it still holds what the window read; otherwise
// nothing is written, one message names the row with its number, the window
// shows what is stored, and the cursor stands on the record the user chose
// (found again under its new key) or on no row, never on a neighbour. The
// same command given again touches nothing the user did not choose.
//
// Runs with a window manager (QOR_TEST_MIT_FENSTERMANAGER): a click moves
// the focus only in an active window, as on a desktop.
#include <QtTest>

#include "tests/protocols/rastereingabe.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingriff.h"
#include "tests/support/pruefsumme.h"

using namespace raster;

namespace {

// What another program does to the row.
enum class Fremd {
    Geloescht,          // deleted
    Umgeschluesselt,    // its key changed
    Verschoben,         // the table rebuilt with new rows before it
    Ersetzt,            // deleted, another record put at its rowid
    Umgebaut,           // the table rebuilt, every row at another rowid
    NeuUnterAltem,      // its key changed, and a new row filed under its old key
    NeuGeschrieben,     // deleted, and another row with other values filed under its key
    FeldGeaendert,      // a field changed, the key kept
};

QString inWorten(Fremd f)
{
    switch (f) {
    case Fremd::Geloescht: return QStringLiteral("gelöscht");
    case Fremd::Umgeschluesselt: return QStringLiteral("Schlüssel geändert");
    case Fremd::Verschoben: return QStringLiteral("Zeilen davor eingefügt");
    case Fremd::Ersetzt: return QStringLiteral("ersetzt");
    case Fremd::Umgebaut: return QStringLiteral("umgebaut");
    case Fremd::NeuUnterAltem: return QStringLiteral("Schlüssel geändert, neue Zeile unter dem alten");
    case Fremd::NeuGeschrieben: return QStringLiteral("gelöscht und neu geschrieben");
    case Fremd::FeldGeaendert: return QStringLiteral("Feld geändert");
    }
    return QString();
}

// The rows a command changed, by table: "-000020/0010" gone, "+000020/0010"
// added, "000020/0010 Text: Schrauben nachziehen > Schrauben fetten".
QStringList geaendert(const QList<qortest::Zeilenaenderung>& aenderungen)
{
    QStringList out;
    for (const qortest::Zeilenaenderung& a : aenderungen) {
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

// A row of a grid as "first|second|third" of the fields given.
QString worte(db::RecordsetModel* m, int row, const QStringList& felder)
{
    QStringList z;
    for (const QString& f : felder) z << m->text(row, f);
    return z.join(QLatin1Char('|'));
}

// The rows a grid shows and the rows stored, each as "first|second|third".
QStringList gezeigt(db::RecordsetModel* m, const QStringList& felder)
{
    QStringList out;
    for (int r = 0; r < m->storedRowCount(); ++r) out << worte(m, r, felder);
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

// The cursor's row and the marked rows of a grid, in words ("keine Zeile").
QString cursorZeile(ProtokollGrid* g, db::RecordsetModel* m, const QStringList& felder)
{
    const QModelIndex cur = g->currentIndex();
    if (!cur.isValid() || cur.row() >= m->storedRowCount()) return QStringLiteral("keine Zeile");
    return worte(m, cur.row(), felder);
}

QStringList markiert(ProtokollGrid* g, db::RecordsetModel* m, const QStringList& felder)
{
    QStringList out;
    for (int r : markierteZeilen(g))
        if (r < m->storedRowCount()) out << worte(m, r, felder);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

class TestRasterWeigerung : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wieDasProgramm(); }
    void init() { anmelden(); }

    void anderesProgrammSchreibt_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("fremd");
        // The other program writes while the command's question waits for
        // its answer, instead of before the command.
        QTest::addColumn<bool>("beiDerFrage");
        const QStringList protokoll{"Zelle",           "Aktualisieren", "Bearbeiten", "Löschen",
                                    "Löschen markierter", "Kopieren",   "Ersetzen",   "Schließen"};
        const QStringList zeiten{"Zelle", "Löschen", "Löschen markierter", "Schließen"};
        const QStringList fragen{"Löschen", "Löschen markierter"};
        for (Fremd f : {Fremd::Geloescht, Fremd::Umgeschluesselt, Fremd::Verschoben, Fremd::Ersetzt, Fremd::Umgebaut,
                        Fremd::NeuUnterAltem, Fremd::NeuGeschrieben, Fremd::FeldGeaendert}) {
            for (const QString& b : protokoll)
                QTest::newRow(qPrintable(QStringLiteral("Protokoll, %1, %2").arg(b, inWorten(f))))
                    << "Protokoll" << b << int(f) << false;
            for (const QString& b : fragen)
                QTest::newRow(qPrintable(QStringLiteral("Protokoll, %1 bei der Frage, %2").arg(b, inWorten(f))))
                    << "Protokoll" << b << int(f) << true;
            // (A range is all its values: no field beside its key.)
            if (f == Fremd::FeldGeaendert) continue;
            for (const QString& b : zeiten)
                QTest::newRow(qPrintable(QStringLiteral("Zeiten, %1, %2").arg(b, inWorten(f))))
                    << "Wartungsfreie Zeiten" << b << int(f) << false;
            for (const QString& b : fragen)
                QTest::newRow(qPrintable(QStringLiteral("Zeiten, %1 bei der Frage, %2").arg(b, inWorten(f))))
                    << "Wartungsfreie Zeiten" << b << int(f) << true;
        }
    }
    void anderesProgrammSchreibt()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, befehl);
        QFETCH(int, fremd);
        QFETCH(bool, beiDerFrage);
        const auto f = Fremd(fremd);
        const bool protokoll = fenster == QLatin1String("Protokoll");
        // The error the row meets; 0 where the command lands.
        const int fehler = f == Fremd::Verschoben || f == Fremd::Umgebaut ? 0
                           : f == Fremd::Geloescht || (f == Fremd::NeuGeschrieben && !protokoll) ? db::errRecordDeleted
                                                                                                 : db::errRecordChanged;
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
        const QStringList felder = protokoll ? QStringList{"Objekt", "Anweisung", "Text"} : QStringList{"WocheVon", "WocheBis", "Kommentar"};
        // The record chosen and the one marked with it, as the grid shows them.
        const QString gewaehlt = protokoll ? QStringLiteral("000020|0010|Schrauben nachziehen") : QStringLiteral("30|31|Inventur");
        const QString daneben = protokoll ? QStringLiteral("000020|0011|Öl wechseln") : QStringLiteral("40|41|Revision");
        // Where the record chosen stands after the change, when the window
        // finds it again: renumbered only. (A range is known by its values
        // alone: once they change it is not taken for the one chosen.)
        const QString wiedergefunden =
            protokoll && (f == Fremd::Umgeschluesselt || f == Fremd::NeuUnterAltem) ? QStringLiteral("000020|0015|Schrauben nachziehen")
                                                                                    : QString();
        const QString fremdNeu = QStringLiteral("Fremd neu");

        qortest::FremdeZeile z;
        z.tabelle = tabelle;
        QList<qortest::FremdeAnweisung> danach;   // after the change of z
        if (protokoll) {
            z.bedingung = QStringLiteral("[TeNummer] = ? AND [Objekt] = ? AND [Anweisung] = ?");
            z.werte = {kPumpe, QStringLiteral("000020"), QStringLiteral("0010")};
            z.neuerSchluessel = QStringLiteral("[Anweisung] = '0015'");
            z.andererInhalt = QStringLiteral("[TeNummer] = '0000000003', [Text] = 'Fremde Zeile'");
            for (const char* a : {"0010", "0020"})
                z.davor << qortest::FremdeAnweisung{
                    QStringLiteral("INSERT INTO ProtokollPositionen (TeNummer, Objekt, Anweisung, Text) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("0000000003"), QStringLiteral("000005"), QString::fromLatin1(a), QStringLiteral("Neu davor")}};
            danach << qortest::FremdeAnweisung{
                QStringLiteral("INSERT INTO ProtokollPositionen (TeNummer, Objekt, Anweisung, Text, Intervall, Intervalltyp) "
                               "VALUES (?, '000020', '0010', ?, '1W', 'L')"),
                {kPumpe, fremdNeu}};
        } else {
            z.bedingung = QStringLiteral("[WocheVon] = ? AND [WocheBis] = ? AND [Kommentar] = ?");
            z.werte = {QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("Inventur")};
            z.neuerSchluessel = f == Fremd::NeuUnterAltem ? QStringLiteral("[Kommentar] = 'Stillstand'") : QStringLiteral("[WocheBis] = '32'");
            z.andererInhalt = QStringLiteral("[Kommentar] = 'Fremd'");
            z.davor << qortest::FremdeAnweisung{
                QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES ('01', '02', 'Neujahr')"), {}};
            // Under its old key: the same range again (all its values are its key), or other values.
            danach << qortest::FremdeAnweisung{
                QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES ('30', '31', ?)"),
                {f == Fremd::NeuUnterAltem ? QStringLiteral("Inventur") : fremdNeu}};
        }
        QList<qortest::FremdeAnweisung> anweisungen;
        switch (f) {
        case Fremd::Geloescht: anweisungen = qortest::eingriff(*fx.db(), z, qortest::Eingriff::Geloescht); break;
        case Fremd::Umgeschluesselt: anweisungen = qortest::eingriff(*fx.db(), z, qortest::Eingriff::Umgeschluesselt); break;
        case Fremd::Verschoben: anweisungen = qortest::eingriff(*fx.db(), z, qortest::Eingriff::Verschoben); break;
        case Fremd::Ersetzt: anweisungen = qortest::eingriff(*fx.db(), z, qortest::Eingriff::Ersetzt); break;
        case Fremd::Umgebaut: anweisungen = qortest::eingriff(*fx.db(), z, qortest::Eingriff::Umgebaut); break;
        case Fremd::NeuUnterAltem: anweisungen = qortest::eingriff(*fx.db(), z, qortest::Eingriff::Umgeschluesselt) + danach; break;
        case Fremd::NeuGeschrieben: anweisungen = qortest::eingriff(*fx.db(), z, qortest::Eingriff::Geloescht) + danach; break;
        case Fremd::FeldGeaendert:
            anweisungen << qortest::FremdeAnweisung{
                QStringLiteral("UPDATE ProtokollPositionen SET Intervall = '4W' WHERE ") + z.bedingung, z.werte};
            break;
        }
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
        const bool markiertBefehl = befehl == QStringLiteral("Löschen markierter");
        const auto waehlen = [&] {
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
                if (markiertBefehl) kopfKlick(zeile + 1, Qt::ControlModifier);
            } else if (befehl == QLatin1String("Ersetzen")) {
                // "Schrauben" found in the row through the search dialog.
                klick(r.grid, zeile - 1, textSpalte);
                w->mnuAnweisungenSuchen_Click();
                frmDBGridSuchen* s = w->frmSuchen;
                QVERIFY(aktiv(s->txtSuchen));
                qortest::tippe(s->txtSuchen, QStringLiteral("Schrauben"));
                qortest::fokus(s->txtErsetzen);
                qortest::tippe(s->txtErsetzen, QStringLiteral("Bolzen"));
                QTest::mouseClick(s->cmdSuchen, Qt::LeftButton);
                QVERIFY(aktiv(r.grid));
                QCOMPARE(r.grid->currentIndex(), r.model->index(zeile, textSpalte));
            } else {
                klick(r.grid, zeile, textSpalte);
            }
        };
        waehlen();
        if (QTest::currentTestFailed()) return;
        if (markiertBefehl) QCOMPARE(markierteZeilen(r.grid), (QList<int>{zeile, zeile + 1}));
        const QString cursorVorher = cursorZeile(r.grid, r.model, felder);
        const QStringList markiertVorher = markiert(r.grid, r.model, felder);
        QVERIFY(cursorVorher == gewaehlt || cursorVorher == daneben);

        // The rows of the records chosen: only they may change when the
        // command is given again.
        QList<qint64> gewaehlteZeilen;
        for (const QString& satz : {gewaehlt, daneben}) {
            const QStringList werte = satz.split(QLatin1Char('|'));
            gewaehlteZeilen << fx.db()
                                   ->scalar(QStringLiteral("SELECT rowid FROM %1 WHERE [%2] = ? AND [%3] = ? AND [%4] = ?")
                                                .arg(tabelle, felder[0], felder[1], felder[2]),
                                            {werte[0], werte[1], werte[2]})
                                   .toLongLong();
        }
        QMap<QString, qortest::Tabelleninhalt> vorher;
        const auto schreiben = [&] {
            QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), anweisungen));
            vorher = qortest::zeilenStand(fx.dbPath());
        };
        // The question the delete asks first.
        const QString frage = !protokoll ? (markiertBefehl ? kFrageZeilenLoeschen : kFrageZeileLoeschen)
                              : markiertBefehl ? QStringLiteral("Wollen Sie die Position(en) wirklich löschen?")
                                               : QStringLiteral("Wollen Sie die Position wirklich löschen?");
        std::optional<qortest::BeiDerFrage> dazwischen;
        if (beiDerFrage)
            dazwischen.emplace(frage, schreiben);
        else
            schreiben();
        if (QTest::currentTestFailed()) return;
        QPointer<QWidget> unterfenster = protokoll ? w->parentWidget() : static_cast<QWidget*>(frmWartungsfreieZeit::instance());
        bool editorOffen = false;
        // The command by the user's keys; every question answered "Ja" (the
        // delete; where a change is refused, dropping it).
        const auto befehlGeben = [&](qortest::EchteMeldungen& meldungen) {
            meldungen.antworte({vbYes, vbYes});
            if (befehl == QLatin1String("Zelle")) {
                taste(Qt::Key_Return, {}, QStringLiteral("\r"));
            } else if (befehl == QStringLiteral("Schließen")) {
                r.schliessen();
            } else if (befehl == QLatin1String("Aktualisieren")) {
                qortest::waehleImRahmen(w->mnuView, w->mnuViewRefresh);
            } else if (befehl.startsWith(QStringLiteral("Löschen"))) {
                if (protokoll)
                    taste(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
                else
                    qortest::entf(r.grid);
            } else if (befehl == QLatin1String("Kopieren")) {
                taste(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
            } else if (befehl == QLatin1String("Ersetzen")) {
                taste(Qt::Key_H, Qt::ControlModifier, QStringLiteral("\x08"));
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
        };
        qortest::EchteMeldungen meldungen;
        befehlGeben(meldungen);
        if (QTest::currentTestFailed()) return;
        if (dazwischen) {
            QVERIFY(dazwischen->getan());
            dazwischen.reset();
        }

        // What was stored, and what was said.
        const auto nachher = qortest::zeilenStand(fx.dbPath());
        const QStringList aenderung = geaendert(qortest::geaenderteZeilen(vorher, nachher));
        const QString schluessel = protokoll ? QStringLiteral("000020/0010") : QStringLiteral("30-31");
        const QString andere = protokoll ? QStringLiteral("000020/0011") : QStringLiteral("40-41");
        QStringList erwartet;
        if (fehler == 0) {
            if (befehl == QLatin1String("Kopieren"))
                erwartet << puffer + QStringLiteral(" +") + schluessel;
            else if (befehl.startsWith(QStringLiteral("Löschen")))
                erwartet << tabelle + QStringLiteral(" -") + schluessel;
            else if (befehl == QLatin1String("Ersetzen"))
                erwartet << tabelle + QLatin1Char(' ') + schluessel + QStringLiteral(" Text: Schrauben nachziehen > Bolzen nachziehen");
            else
                erwartet << tabelle + QLatin1Char(' ') + schluessel +
                                QStringLiteral(" %1: %2 > %3").arg(protokoll ? QStringLiteral("Text") : QStringLiteral("Kommentar"),
                                                                   protokoll ? QStringLiteral("Schrauben nachziehen") : QStringLiteral("Inventur"),
                                                                   neuerText);
            if (markiertBefehl) erwartet << tabelle + QStringLiteral(" -") + andere;
        } else if (markiertBefehl && fehler == db::errRecordDeleted) {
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
            if (markiertBefehl && fehler == db::errRecordDeleted)
                QVERIFY2(m.contains(QStringLiteral("Die übrigen markierten")), qPrintable(m));
            // A mark that no longer stands on its record is said to be gone.
            const QString aufgehoben = QStringLiteral("Die Markierung von '%1' wurde aufgehoben").arg(name);
            QVERIFY2(m.contains(aufgehoben) == (markiertBefehl && fehler == db::errRecordChanged && wiedergefunden.isEmpty()),
                     qPrintable(m));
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
        if (fehler == 0) return;

        // The cursor on the record chosen, found again, or on no row; the
        // marks on the marked records found again.
        const bool danebenGeloescht = markiertBefehl && fehler == db::errRecordDeleted;
        const auto woJetzt = [&](const QString& vorher) {
            if (vorher == gewaehlt) return wiedergefunden.isEmpty() ? QStringLiteral("keine Zeile") : wiedergefunden;
            return danebenGeloescht ? QStringLiteral("keine Zeile") : vorher;
        };
        QCOMPARE(cursorZeile(r.grid, r.model, felder), woJetzt(cursorVorher));
        if (markiertBefehl) {
            QStringList marken;
            for (const QString& m : markiertVorher)
                if (woJetzt(m) != QLatin1String("keine Zeile")) marken << woJetzt(m);
            std::sort(marken.begin(), marken.end());
            QCOMPARE(markiert(r.grid, r.model, felder), marken);
        }

        // The same command again: it changes the records chosen, where the
        // window found them again, and nothing else (not the row the other
        // program filed under the old key).
        if (!befehl.startsWith(QStringLiteral("Löschen")) && befehl != QLatin1String("Kopieren") && befehl != QLatin1String("Zelle"))
            return;
        QVERIFY(qortest::wiederAktiv(r.grid));
        if (befehl == QLatin1String("Zelle") && r.grid->currentIndex().isValid()) {
            qortest::markiere(r.grid);
            qortest::tippe(r.grid, neuerText);
        }
        {
            qortest::EchteMeldungen zweite;
            befehlGeben(zweite);
            if (QTest::currentTestFailed()) return;
            for (const QString& p : std::as_const(zweite.prompts))
                QVERIFY2(!p.contains(QStringLiteral("Fehler")), qPrintable(p));
        }
        QStringList erlaubt{gewaehlt, daneben, wiedergefunden};
        for (const qortest::Zeilenaenderung& a : qortest::geaenderteZeilen(nachher, qortest::zeilenStand(fx.dbPath()))) {
            const bool zeiten = a.tabelle == QLatin1String("WartungsfreieZeit");
            const QString text = a.wert(zeiten ? QStringLiteral("Kommentar") : QStringLiteral("Text"), a.vorher.isEmpty());
            const QString vorne = zeiten ? a.wert(QStringLiteral("WocheVon"), a.vorher.isEmpty()) + QLatin1Char('|') +
                                               a.wert(QStringLiteral("WocheBis"), a.vorher.isEmpty())
                                         : a.wert(QStringLiteral("Objekt"), a.vorher.isEmpty()) + QLatin1Char('|') +
                                               a.wert(QStringLiteral("Anweisung"), a.vorher.isEmpty());
            const QString z = vorne + QLatin1Char('|') + text;
            // (The buffer is emptied before each copy.)
            if (a.tabelle == puffer && a.nachher.isEmpty()) continue;
            QVERIFY2(erlaubt.contains(z) && (a.tabelle == puffer || gewaehlteZeilen.contains(a.rowid)),
                     qPrintable(a.tabelle + QStringLiteral(": ") + z));
        }
    }

    // The row being changed was renumbered by another program; the window
    // is closed with the change in a cell's editor, or in the row after the
    // editor was left. The question names the row with its numbers as the
    // window read it; No keeps the window and the change, Yes closes it.
    void schliessenNenntDieZeile_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<bool>("imEditor");
        for (const char* f : {"Protokoll", "Wartungsfreie Zeiten"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, im Editor").arg(QLatin1String(f)))) << QString::fromUtf8(f) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, in der Zeile").arg(QLatin1String(f)))) << QString::fromUtf8(f) << false;
        }
    }
    void schliessenNenntDieZeile()
    {
        QFETCH(QString, fenster);
        QFETCH(bool, imEditor);
        const bool protokoll = fenster == QLatin1String("Protokoll");
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, false);
        QVERIFY(r.grid);
        const int zeile = protokoll ? 3 : 1;
        klick(r.grid, zeile, protokoll ? int(spText) : 2);
        qortest::tippe(r.grid, QStringLiteral("Neu"));
        if (!imEditor) {
            // Back to the cell before, its editor closed: the row keeps its change.
            taste(Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
            esc();
        }
        QCOMPARE(r.grid->isEditing(), imEditor);
        QVERIFY(qortest::anderesProgrammSchreibt(
            fx.dbPath(), {protokoll ? qortest::FremdeAnweisung{QStringLiteral("UPDATE ProtokollPositionen SET Anweisung = '0015' "
                                                                              "WHERE TeNummer = ? AND Objekt = '000020' AND "
                                                                              "Anweisung = '0010'"),
                                                               {kPumpe}}
                                    : qortest::FremdeAnweisung{QStringLiteral("UPDATE WartungsfreieZeit SET WocheBis = '32' "
                                                                              "WHERE WocheVon = '30'"),
                                                               {}}}));
        const auto vorher = qortest::tabellenStand(fx.dbPath());
        const QString frage = QLatin1Char('\'') +
                              (protokoll ? QStringLiteral("Objekt 000020 / Anweisung 0010") : QStringLiteral("Woche 30 bis 31")) +
                              QStringLiteral("' wurde inzwischen von einem anderen Programm geändert. Es wurde nichts "
                                             "gespeichert (Fehler 3197). Wollen Sie Ihre Änderung verwerfen und das Fenster "
                                             "schließen?");
        QPointer<QWidget> fensterZu = protokoll ? r.grid->parentWidget()->parentWidget()
                                                : static_cast<QWidget*>(frmWartungsfreieZeit::instance());
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte({vbNo});
            r.schliessen();
            QVERIFY(qortest::warteBis([] { return !QApplication::activeModalWidget(); }));
            QCOMPARE(meldungen.prompts, QStringList{frage});
        }
        QVERIFY(fensterZu && fensterZu->isVisible());
        QVERIFY(r.model->hasPending() || r.grid->isEditing());
        QVERIFY(qortest::wiederAktiv(r.grid));
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte({vbYes});
            r.schliessen();
            QVERIFY(qortest::warteBis([] { return !QApplication::activeModalWidget(); }));
            QCOMPARE(meldungen.prompts, QStringList{frage});
        }
        QTRY_VERIFY(!fensterZu || !fensterZu->isVisible());
        QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
    }

    // A change refused because another program changed the row; the user
    // drops it to read the protocol anew, but meanwhile another program
    // holds the database: the message says that the change is gone, that
    // the rows are as read before, and what to do, with its number. Once
    // the database is free, "Aktualisieren" shows what is stored.
    void verworfenAberNichtNeuGelesen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        QVERIFY(w);
        klick(w->dbGrid, 3, spText);
        qortest::tippe(w->dbGrid, QStringLiteral("Schrauben fetten"));
        QVERIFY(qortest::anderesProgrammSchreibt(
            fx.dbPath(), {{QStringLiteral("UPDATE ProtokollPositionen SET Intervall = '4W' WHERE TeNummer = ? AND Objekt = "
                                          "'000020' AND Anweisung = '0010'"),
                           {kPumpe}}}));
        const QStringList gezeigtVorher = gezeigt(w->gridModel, {"Objekt", "Anweisung", "Text"});
        std::optional<qortest::DatabaseHolder> halter;
        const QString frage = QStringLiteral("'Objekt 000020 / Anweisung 0010' wurde inzwischen von einem anderen Programm "
                                             "geändert. Es wurde nichts gespeichert (Fehler 3197). Wollen Sie Ihre Änderung "
                                             "verwerfen und das Protokoll neu lesen?");
        {
            const qortest::BeiDerFrage dazwischen(frage, [&] { halter.emplace(fx.dbPath()); });
            qortest::EchteMeldungen meldungen;
            meldungen.antworte({vbYes});
            taste(Qt::Key_Return, {}, QStringLiteral("\r"));
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY(qortest::warteBis([] { return !QApplication::activeModalWidget(); }));
            QVERIFY(dazwischen.getan());
            QVERIFY(halter && halter->holding());
            QCOMPARE(meldungen.prompts.size(), 2);
            const QString m = meldungen.prompts.at(1);
            QVERIFY2(m.startsWith(QStringLiteral("Ihre Änderung wurde verworfen, aber das Fenster konnte nicht neu gelesen "
                                                 "werden: Die Datenbank 'QOR.mdb' wird gerade von einem anderen Programm verwendet")),
                     qPrintable(m));
            QVERIFY2(m.endsWith(QStringLiteral("Wählen Sie in einem Moment Aktualisieren (Fehler 3260).")), qPrintable(m));
            QVERIFY2(!m.contains(QStringLiteral("bleibt erhalten")) && !m.contains(QStringLiteral("bleibt, wie es war")),
                     qPrintable(m));
        }
        QVERIFY(!w->gridModel->hasPending());
        QVERIFY(!w->dbGrid->isEditing());
        QCOMPARE(gezeigt(w->gridModel, {"Objekt", "Anweisung", "Text"}), gezeigtVorher);
        halter.reset();
        QVERIFY(qortest::wiederAktiv(w->dbGrid));
        qortest::waehleImRahmen(w->mnuView, w->mnuViewRefresh);
        QCOMPARE(w->gridModel->text(3, QStringLiteral("Intervall")), QStringLiteral("4W"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE Text = 'Schrauben fetten'")).toInt(), 0);
    }

    // The position editor's "&OK" over a pair that another program filed
    // meanwhile (the window does not show it): said in the editor's words,
    // naming the pair, with its number; nothing is stored and the entries
    // stay. Closed, the window shows the other program's row; another
    // number then gets through.
    void editorPaarVergeben_data()
    {
        QTest::addColumn<QString>("modus");
        QTest::newRow("Danach einfügen") << "Danach einfügen";
        QTest::newRow("Bearbeiten, neues Paar") << "Bearbeiten";
    }
    void editorPaarVergeben()
    {
        QFETCH(QString, modus);
        const bool neu = modus != QLatin1String("Bearbeiten");
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        QVERIFY(w);
        // The last row, 20/11: after it the editor proposes 20/21.
        klick(w->dbGrid, 4, spText);
        QStringList gesagt;
        bool offen = false;
        qortest::inModalemFenster(
            [&] { qortest::waehleImRahmen(w->mnuPopUp, neu ? w->mnuPopUpInsertAfter : w->mnuPopUpEdit); },
            QStringLiteral("frmProtokollPosition"), [&] {
                auto* d = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                QVERIFY(d && aktiv(d->txtText));
                if (!neu) {
                    qortest::markiere(d->txtAnweisung);
                    qortest::tippe(d->txtAnweisung, QStringLiteral("21"));
                }
                QCOMPARE(Format(d->txtAnweisung->text(), QStringLiteral("0000")), QStringLiteral("0021"));
                qortest::markiere(d->txtText);
                qortest::tippe(d->txtText, QStringLiteral("Dichtung"));
                QVERIFY(qortest::anderesProgrammSchreibt(
                    fx.dbPath(), {{QStringLiteral("INSERT INTO ProtokollPositionen (TeNummer, Objekt, Anweisung, Text) VALUES "
                                                  "(?, '000020', '0021', 'Fremd neu')"),
                                   {kPumpe}}}));
                const auto vorher = qortest::tabellenStand(fx.dbPath());
                {
                    qortest::EchteMeldungen meldungen;
                    QTest::mouseClick(d->cmdOk, Qt::LeftButton);
                    QVERIFY(qortest::warteBis([d] { return QApplication::activeModalWidget() == d; }));
                    gesagt = meldungen.prompts;
                }
                offen = d->isVisible() && d->txtText->text() == QLatin1String("Dichtung");
                QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
                // Another number gets through.
                qortest::markiere(d->txtAnweisung);
                qortest::tippe(d->txtAnweisung, QStringLiteral("22"));
                QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            });
        QCOMPARE(gesagt, QStringList{MeldungPaarVergeben(QStringLiteral("000020"), QStringLiteral("0021"))});
        QVERIFY2(gesagt.value(0).contains(QStringLiteral("'Objekt 000020 / Anweisung 0021'")) &&
                     gesagt.value(0).endsWith(QStringLiteral(" (Fehler 3022).")),
                 qPrintable(gesagt.value(0)));
        QVERIFY(offen);
        QCOMPARE(gespeichert(fx, QStringLiteral("000020"), QStringLiteral("0021"), QStringLiteral("Text")), QStringLiteral("Fremd neu"));
        QCOMPARE(gespeichert(fx, QStringLiteral("000020"), QStringLiteral("0022"), QStringLiteral("Text")), QStringLiteral("Dichtung"));
        QVERIFY(gezeigt(w->gridModel, {"Objekt", "Anweisung", "Text"}).contains(QStringLiteral("000020|0021|Fremd neu")));
        if (!neu) QCOMPARE(gespeichert(fx, QStringLiteral("000020"), QStringLiteral("0011"), QStringLiteral("Text")), QString());
    }
};

RASTER_TEST_MAIN(TestRasterWeigerung)

#include "tst_rasterweigerung.moc"
