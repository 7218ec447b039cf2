// Saving, deleting and cancelling a repair order while another program
// changes it: before the command, or while the command's question waits for
// its answer. The other program deletes the order the user chose; changes its
// key (and may write another order under the old key); rebuilds the table
// (with new orders first, or every row at another row number); deletes it
// and writes another order under its key or at its row; or changes one of
// its fields. The command lands only on a row that still holds the order as
// the window showed it; otherwise nothing is written, the user is told once,
// naming the order, the window shows what is stored, and the window's choice
// stands on the order the user chose (under the key it holds now) or on
// nothing, never on a neighbour: the same command given again touches only
// the order the user chose.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "db/dberror.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/erfassungstart.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "repairorders/frmISAuftraege.h"
#include "repairorders/isauftraegeabfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

// Five open orders in the grid's order; the last one was stored last, so
// that an order stored after its deletion takes its row.
const QStringList kAuftraege{QStringLiteral("Motor M1|M-001|00001"), QStringLiteral("Pumpe P1|P-001|00001"),
                             QStringLiteral("Pumpe P1|P-001|00002"), QStringLiteral("Pumpe P1|P-001|00003"),
                             QStringLiteral("Pumpe P1|P-001|00004")};
const QString kVierter = QStringLiteral("Pumpe P1|P-001|00004");
const QString kDritter = QStringLiteral("Pumpe P1|P-001|00003");
// The key another program gives the order it renumbers.
const QString kUmnummeriert = QStringLiteral("Pumpe P1|P-001|00009");

void anlegen(qortest::Fixture& fx)
{
    for (const QString& a : kAuftraege) {
        const QStringList k = a.split(QLatin1Char('|'));
        fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                        "[ZuErledigenBis],[Stunden],[Minuten],[Lohnkosten],[materialkosten],[Fremdkosten],"
                                        "[AuftragsHerkunft],[Auftragsart],[Schadensart],[SchadensUrsache],[Bemerkung],"
                                        "[Kostenstelle],[Gewerk],[ErledigtJN],[erledigtam]) "
                                        "VALUES (?,?,?,'2016.01.01','0','2030.06.01','1','30','10','0','0','0','0','0','0',"
                                        "'','','',0,'')"),
                         {k[0], k[1], k[2]});
    }
}

// What another program does to the order the user chose.
enum class Art { Geloescht, Umgeschluesselt, Verschoben, Ersetzt, Umgebaut, Verdraengt, NeuUnterDemSchluessel, Feld };

struct Fall {
    const char* name;
    Art art;
    int fehler;      // what the write meets: 0 (it lands), 3167 or 3197
    bool gefunden;   // the order the user chose is found again, as kUmnummeriert
};

const Fall kFaelle[] = {
    {"gelöscht", Art::Geloescht, db::errRecordDeleted, false},
    {"Schlüssel geändert", Art::Umgeschluesselt, db::errRecordChanged, true},
    {"Zeilen davor", Art::Verschoben, 0, false},
    {"ersetzt", Art::Ersetzt, db::errRecordChanged, false},
    {"Tabelle umgebaut", Art::Umgebaut, 0, false},
    {"Schlüssel geändert, ein anderer unter dem alten", Art::Verdraengt, db::errRecordChanged, true},
    {"gelöscht, ein anderer unter dem Schlüssel", Art::NeuUnterDemSchluessel, db::errRecordChanged, false},
    {"ein Feld geändert", Art::Feld, db::errRecordChanged, false},
};

// Another program changes the order "Pumpe P1 / P-001 / lfd".
void anderesProgramm(qortest::Fixture& fx, Art art, const QString& lfd)
{
    const QString bedingung = QStringLiteral("[Name] = ? AND [IdentNr] = ? AND [LaufendeNummer] = ?");
    const QVariantList werte{QStringLiteral("Pumpe P1"), QStringLiteral("P-001"), lfd};
    // Another order under the key: its own values.
    const qortest::FremdeAnweisung fremder{
        QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],[ZuErledigenBis],"
                       "[Lohnkosten],[Bemerkung],[ErledigtJN],[erledigtam]) VALUES (?,?,?,'2016.02.02','0','2030.07.01',"
                       "'77','fremd',0,'')"),
        werte};
    const auto schreibt = [&](const QList<qortest::FremdeAnweisung>& a) { QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), a)); };
    switch (art) {
    case Art::Verdraengt:
        return schreibt({{QStringLiteral("UPDATE [Erfassung] SET [LaufendeNummer] = '00009' WHERE ") + bedingung, werte}, fremder});
    case Art::NeuUnterDemSchluessel:
        return schreibt({{QStringLiteral("DELETE FROM [Erfassung] WHERE ") + bedingung, werte}, fremder});
    case Art::Feld:
        return schreibt({{QStringLiteral("UPDATE [Erfassung] SET [Bemerkung] = 'anders' WHERE ") + bedingung, werte}});
    default: break;
    }
    qortest::FremdeZeile z;
    z.tabelle = QStringLiteral("Erfassung");
    z.bedingung = bedingung;
    z.werte = werte;
    z.neuerSchluessel = QStringLiteral("[LaufendeNummer] = '00009'");
    // Another component's order in its row.
    z.andererInhalt = QStringLiteral("[Name] = 'Ventil V9', [IdentNr] = 'V-009', [Lohnkosten] = '77', [Bemerkung] = 'fremd'");
    z.davor << qortest::FremdeAnweisung{
        QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],[ZuErledigenBis],"
                       "[Lohnkosten],[Bemerkung],[ErledigtJN],[erledigtam]) VALUES ('Antrieb A1','A-001','00001',"
                       "'2016.02.02','0','2030.07.01','5','davor',0,'')"),
        {}};
    const qortest::Eingriff e = art == Art::Geloescht         ? qortest::Eingriff::Geloescht
                                : art == Art::Umgeschluesselt ? qortest::Eingriff::Umgeschluesselt
                                : art == Art::Verschoben      ? qortest::Eingriff::Verschoben
                                : art == Art::Ersetzt         ? qortest::Eingriff::Ersetzt
                                                              : qortest::Eingriff::Umgebaut;
    QVERIFY(qortest::eingreifen(*fx.db(), fx.dbPath(), z, e));
}

// Every order stored: key, labour cost, description.
QStringList gespeichert(qortest::Fixture& fx)
{
    QStringList l;
    for (const QVariantList& z : fx.db()->query(QStringLiteral(
             "SELECT [Name],[IdentNr],[LaufendeNummer],[Lohnkosten],[Bemerkung],[ErledigtJN] FROM [Erfassung] "
             "ORDER BY [Name],[IdentNr],[LaufendeNummer],[Bemerkung]"))) {
        QStringList t;
        for (const QVariant& v : z) t << v.toString();
        l << t.join(QLatin1Char('|'));
    }
    return l;
}

// The stored orders without the one of a key (its first), or with its labour cost.
QStringList ohne(QStringList l, const QString& auftrag)
{
    const qsizetype i = l.indexOf(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(auftrag) + QStringLiteral("\\|.*")));
    if (i >= 0) l.removeAt(i);
    return l;
}

QStringList mitLohn(QStringList l, const QString& auftrag, const QString& lohn)
{
    const qsizetype i = l.indexOf(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(auftrag) + QStringLiteral("\\|.*")));
    if (i < 0) return l;
    QStringList felder = l[i].split(QLatin1Char('|'));
    felder[3] = lohn;
    l[i] = felder.join(QLatin1Char('|'));
    return l;
}

// The grid's rows as keys; the current row's and the marked rows' keys
// ("" for none).
QString zeileIn(frmISAuftraege& w, int r)
{
    if (r < 0 || r >= w.model().rowCount()) return QString();
    return w.model().text(r, QStringLiteral("Name")) + QLatin1Char('|') + w.model().text(r, QStringLiteral("IdentNr")) +
           QLatin1Char('|') + w.model().text(r, QStringLiteral("LaufendeNummer"));
}

QStringList zeilen(frmISAuftraege& w)
{
    QStringList l;
    for (int r = 0; r < w.model().rowCount(); ++r) l << zeileIn(w, r);
    return l;
}

QString aktuelle(frmISAuftraege& w)
{
    return zeileIn(w, w.DBGridAuftraege->currentIndex().row());
}

QStringList markierte(frmISAuftraege& w)
{
    QStringList l;
    for (const QModelIndex& i : w.DBGridAuftraege->selectionModel()->selectedRows()) l << zeileIn(w, i.row());
    l.sort();
    return l;
}

QStringList offeneAuftraege(qortest::Fixture& fx)
{
    QStringList l;
    for (const QVariantList& z : fx.db()->query(QStringLiteral(
             "SELECT [Name] || '|' || [IdentNr] || '|' || [LaufendeNummer] FROM [Erfassung] WHERE [ErledigtJN] = 0 "
             "ORDER BY [Name],[IdentNr],[LaufendeNummer]")))
        l << z.value(0).toString();
    return l;
}

// A click as the desktop gives it: the press moves the focus.
void klicke(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void klickeZeile(frmISAuftraege& w, int row, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::mouseClick(w.DBGridAuftraege->viewport(), Qt::LeftButton, mod,
                      w.DBGridAuftraege->visualRect(w.model().index(row, 1)).center());
}

void strgD(QWidget* w)
{
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
}

void ersetze(QWidget* box, const QString& text)
{
    qortest::fokus(box);
    qortest::markiere(box);
    qortest::tippe(box, text);
}

// While it lives, the other program's change is made when the question
// whose text begins with frage has been asked and waits for its answer (its
// real window comes up right after), once. The orders stored then are kept.
class WaehrendDerFrage {
public:
    WaehrendDerFrage(const QString& frage, std::function<void()> aendern) : frage_(frage), aendern_(std::move(aendern))
    {
        msg::setHandler([this](const QString& prompt, int style) {
            if (!getan_ && prompt.startsWith(frage_)) {
                getan_ = true;
                aendern_();
            }
            return msg::showMessageWindow(prompt, style);
        });
    }
    ~WaehrendDerFrage() { msg::setHandler({}); }
    bool getan() const { return getan_; }

private:
    QString frage_;
    std::function<void()> aendern_;
    bool getan_ = false;
};

// The commands of the table.
enum Weg {
    UebersichtEntf,        // the overview: the current order, Del, "Wollen Sie wirklich löschen?" (naming it)
    UebersichtMarkierte,   // two marked orders (the third and the fourth), Ctrl+D
    EinzelOk,              // the single order opened from the overview: "555" typed, OK
    EinzelLoeschen,        // the same: "L&öschen"
    ErfassungUebernehmen,  // the recording window on the fourth order: "555" typed, "&Übernehmen"
    ErfassungBlaettern,    // the same, then "<": "Änderungen übernehmen?" answered Ja
    ErfassungLoeschen,     // the recording window on the fourth order: "L&öschen"
    NeuanlageAbbrechen,    // a new order for "Pumpe P1" (00005): "&Abbruch"
};

// The question each command asks, "" for none.
QString frageVon(Weg weg)
{
    switch (weg) {
    case UebersichtEntf: return QStringLiteral("Wollen Sie wirklich löschen?");
    case UebersichtMarkierte: return QStringLiteral("Möchten Sie die markierten Aufträge wirklich löschen?");
    case EinzelLoeschen: return QStringLiteral("Diesen Auftrag wirklich löschen?");
    case ErfassungBlaettern: return QStringLiteral("Änderungen übernehmen?");
    case ErfassungLoeschen: return QStringLiteral("Diesen IS-Auftrag wirklich löschen?");
    case NeuanlageAbbrechen: return QStringLiteral("Diese IS-Auftrags-Neuanlage wirklich abbrechen?");
    default: return QString();
    }
}

bool loescht(Weg weg)
{
    return weg == UebersichtEntf || weg == UebersichtMarkierte || weg == EinzelLoeschen || weg == ErfassungLoeschen ||
           weg == NeuanlageAbbrechen;
}

// Waits until no modal window is open any more.
void modaleZu()
{
    QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, qortest::kWarteGrenzeMs));
}

// Waits until the dialog is the active modal window again (the message
// over it answered).
void wiederVorn(QDialog& fenster)
{
    QVERIFY(QTest::qWaitFor(
        [&fenster] {
            return !fenster.isVisible() || !msg::istMeldungsfenster(QApplication::activeModalWidget());
        },
        qortest::kWarteGrenzeMs));
}


// An order with the key's values as another program may store them (a
// Null as Null) and a labour cost of 10.
void auftragMit(qortest::Fixture& fx, const QVariant& name, const QVariant& identNr, const QString& lfd, bool erledigt = false)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                    "[ZuErledigenBis],[Stunden],[Minuten],[Lohnkosten],[materialkosten],[Fremdkosten],"
                                    "[AuftragsHerkunft],[Auftragsart],[Schadensart],[SchadensUrsache],[Bemerkung],"
                                    "[Kostenstelle],[Gewerk],[ErledigtJN],[erledigtam]) "
                                    "VALUES (?,?,?,'2016.01.01','0','2030.06.01','1','30','10','0','0','0','0','0','0',"
                                    "'','','',?,'')"),
                     {name, identNr, lfd, erledigt});
}

// The labour cost stored for the running number (the first such order).
QString lohnVon(qortest::Fixture& fx, const QString& lfd)
{
    return fx.db()->scalar(QStringLiteral("SELECT [Lohnkosten] FROM [Erfassung] WHERE [LaufendeNummer] = ? ORDER BY _rowid_"),
                           {lfd}).toString();
}

// The key the recording window names its order by.
QString angezeigt(const frmErfassungAllgemein& e)
{
    return e.strAktName + QLatin1Char('|') + e.strAktIdentNr + QLatin1Char('|') + e.strAktLaufendeNummer;
}

// The overview active again after a message, as the user meets it: its
// shortcuts answer only then.
void uebersichtVorn(frmISAuftraege& u)
{
    QVERIFY(QTest::qWaitFor(
        [&u] {
            const QWidget* fw = QApplication::focusWidget();
            return u.isActiveWindow() && fw && fw->window() == &u;
        },
        qortest::kWarteGrenzeMs));
}
}  // namespace

class TestAuftragsschluessel : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        strWerkerGewerk.clear();
        erfassung::SortierungZuruecksetzen();
    }

    void cleanup()
    {
        msg::setHandler({});
        frmErfassungAllgemein::setModalRunner({});
        frmErfassungAllgemeinEinzel::setModalRunner({});
        if (frmISAuftraege::isLoaded()) frmISAuftraege::instance().close();
        if (frmErfassungAllgemein::isLoaded()) frmErfassungAllgemein::unload();
    }

    void anderesProgrammAendertDenAuftrag_data()
    {
        QTest::addColumn<int>("weg");
        QTest::addColumn<int>("fall");
        QTest::addColumn<bool>("waehrendDerFrage");
        const QList<QPair<const char*, Weg>> wege{{"Übersicht, Entf", UebersichtEntf},
                                                  {"Übersicht, markierte mit Strg+D", UebersichtMarkierte},
                                                  {"Einzelauftrag, OK", EinzelOk},
                                                  {"Einzelauftrag, Löschen", EinzelLoeschen},
                                                  {"Erfassungsfenster, Übernehmen", ErfassungUebernehmen},
                                                  {"Erfassungsfenster, blättern und übernehmen", ErfassungBlaettern},
                                                  {"Erfassungsfenster, Löschen", ErfassungLoeschen},
                                                  {"Neuanlage abbrechen", NeuanlageAbbrechen}};
        for (int f = 0; f < int(std::size(kFaelle)); ++f)
            for (const auto& [name, weg] : wege)
                for (bool waehrend : {false, true}) {
                    if (waehrend && frageVon(weg).isEmpty()) continue;
                    QTest::newRow(qPrintable(QString::fromUtf8(name) + QStringLiteral(", ") + QString::fromUtf8(kFaelle[f].name) +
                                             (waehrend ? QStringLiteral(", während die Frage wartet") : QString())))
                        << int(weg) << f << waehrend;
                }
    }

    // The command, given once after the other program's change; then, where
    // it was refused, given again with the same keys.
    void anderesProgrammAendertDenAuftrag()
    {
        QFETCH(int, weg);
        QFETCH(int, fall);
        QFETCH(bool, waehrendDerFrage);
        const Weg w = Weg(weg);
        const Fall f = kFaelle[fall];
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        anlegen(fx);
        const bool neuanlage = w == NeuanlageAbbrechen;
        const QString lfd = neuanlage ? QStringLiteral("00005") : QStringLiteral("00004");
        const QString gewaehlt = QStringLiteral("Pumpe P1|P-001|") + lfd;

        QStringList nachher;   // what is stored once the other program is done
        const auto aendern = [&] {
            anderesProgramm(fx, f.art, lfd);
            nachher = gespeichert(fx);
        };
        std::unique_ptr<WaehrendDerFrage> frage;
        if (waehrendDerFrage) frage = std::make_unique<WaehrendDerFrage>(frageVon(w), aendern);
        // Before the command, unless while its question waits.
        const auto vorher = [&] {
            if (!waehrendDerFrage) aendern();
        };
        auto meldungen = std::make_unique<qortest::EchteMeldungen>();
        meldungen->antworte({vbYes});

        // After the first run: what the window's choice stands on. After the
        // second: what it did.
        QString aktuellDanach;
        QStringList markiertDanach;
        bool fensterOffen = false;
        bool zweiterGelaufen = false;
        QStringList vorDemZweiten, ersteMeldungen;
        const auto ersterLaufVorbei = [&] {
            if (frage) QVERIFY(frage->getan());
            frage.reset();
            ersteMeldungen = meldungen->meldungen();
            vorDemZweiten = gespeichert(fx);
        };
        const auto zweiterLauf = [&](const std::function<void()>& befehl) {
            ersterLaufVorbei();
            zweiterGelaufen = true;
            meldungen = std::make_unique<qortest::EchteMeldungen>();
            meldungen->antworte({vbYes, vbYes});
            befehl();
        };

        const auto tippen = [&](QDialog& fenster, erfassung::Felder& ff) {
            Q_UNUSED(fenster);
            ersetze(ff.txtLohnkosten, QStringLiteral("555"));
        };

        if (w == ErfassungUebernehmen || w == ErfassungBlaettern || w == ErfassungLoeschen || neuanlage) {
            bool gelaufen = false;
            frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& e) {
                gelaufen = true;
                e.show();
                QVERIFY(QTest::qWaitForWindowActive(&e, qortest::kWarteGrenzeMs));
                QPushButton* knopf = nullptr;
                if (neuanlage) {
                    QCOMPARE(e.strAktLaufendeNummer, lfd);
                    knopf = e.cmdAbbruch;
                } else {
                    klicke(e.cmdMoveLast);
                    QCOMPARE(e.strAktLaufendeNummer, lfd);
                    if (w != ErfassungLoeschen) tippen(e, *e.F);
                    knopf = w == ErfassungUebernehmen ? e.cmdUebernehmen : w == ErfassungBlaettern ? e.cmdMovePrevious : e.cmdDelete;
                }
                vorher();
                klicke(knopf);
                wiederVorn(e);
                if (QTest::currentTestFailed()) return;
                fensterOffen = e.isVisible();
                aktuellDanach = e.strAktName + QLatin1Char('|') + e.strAktIdentNr + QLatin1Char('|') + e.strAktLaufendeNummer;
                if (f.fehler == 0) return e.hide();
                // Refused: a save keeps the typed value, and the key boxes
                // name the order the window stands on.
                if (w == ErfassungUebernehmen || w == ErfassungBlaettern) {
                    QCOMPARE(e.F->txtLohnkosten->text(), QStringLiteral("555"));
                    QCOMPARE(e.dbcName->currentText() + QLatin1Char('|') + e.dbcIdentNr->currentText() + QLatin1Char('|') +
                                 e.dbcLaufendeNummer->currentText(),
                             aktuellDanach);
                }
                if (fensterOffen) {
                    zweiterLauf([&] {
                        klicke(knopf);
                        wiederVorn(e);
                    });
                    fensterOffen = e.isVisible();
                }
                if (e.isVisible()) e.hide();
            });
            if (neuanlage)
                erfassung::IsAuftragAusKomponente(nullptr, QStringLiteral("0000000002"), QStringLiteral("Pumpe P1"));
            else
                frmErfassungAllgemein::instance().zeig(nullptr, QString());
            QVERIFY(gelaufen);
        } else {
            frmISAuftraege& u = frmISAuftraege::instance();
            u.zeig(QString());
            QVERIFY(QTest::qWaitForWindowActive(&u, qortest::kWarteGrenzeMs));
            QCOMPARE(u.model().rowCount(), kAuftraege.size());
            if (w == UebersichtMarkierte) {
                klickeZeile(u, 3);
                klickeZeile(u, 4, Qt::ShiftModifier);
                QCOMPARE(markierte(u), (QStringList{kDritter, kVierter}));
            } else {
                klickeZeile(u, 4);
            }
            // The single order: opened by Enter, the second time too.
            int geoeffnet = 0;
            frmErfassungAllgemeinEinzel::setModalRunner([&](frmErfassungAllgemeinEinzel& d) {
                ++geoeffnet;
                d.show();
                QVERIFY(QTest::qWaitForWindowActive(&d, qortest::kWarteGrenzeMs));
                if (w == EinzelOk) tippen(d, *d.F);
                if (geoeffnet == 1) vorher();
                klicke(w == EinzelOk ? d.cmdOk : d.cmdDelete);
                wiederVorn(d);
                // Refused, the dialog stays open with what was typed; its
                // Abbruch closes it.
                if (d.isVisible()) {
                    QCOMPARE(int(w), int(EinzelOk));
                    QCOMPARE(d.F->txtLohnkosten->text(), QStringLiteral("555"));
                    // Its key names the order where it stands now, or none:
                    // never another order under the old key.
                    QCOMPARE(d.txtName->text() + QLatin1Char('|') + d.txtIdentNr->text() + QLatin1Char('|') +
                                 d.txtLaufendeNummer->text(),
                             f.gefunden ? kUmnummeriert : QStringLiteral("||"));
                    klicke(d.cmdAbbruch);
                }
                QVERIFY(!d.isVisible());
            });
            const auto befehl = [&] {
                if (w == UebersichtEntf) qortest::entf(u.DBGridAuftraege);
                else if (w == UebersichtMarkierte) strgD(u.DBGridAuftraege);
                else qortest::enter(u.DBGridAuftraege);
                modaleZu();
            };
            if (w == UebersichtEntf || w == UebersichtMarkierte) vorher();
            befehl();
            if (QTest::currentTestFailed()) return;
            QCOMPARE(geoeffnet, w == EinzelOk || w == EinzelLoeschen ? 1 : 0);
            // The grid shows what is stored.
            QCOMPARE(zeilen(u), offeneAuftraege(fx));
            aktuellDanach = aktuelle(u);
            markiertDanach = markierte(u);
            if (f.fehler)
                zweiterLauf([&] {
                    // The overview active again after the message, as the
                    // user meets it: its shortcuts answer only then.
                    uebersichtVorn(u);
                    befehl();
                });
        }
        modaleZu();
        if (QTest::currentTestFailed()) return;
        if (!zweiterGelaufen) ersterLaufVorbei();

        // What is stored after the first run: the order changed by its key, or nothing.
        QStringList erwartet = nachher;
        if (f.fehler == 0) {
            if (loescht(w)) {
                erwartet = ohne(erwartet, gewaehlt);
                if (w == UebersichtMarkierte) erwartet = ohne(erwartet, kDritter);
            } else {
                erwartet = mitLohn(erwartet, gewaehlt, QStringLiteral("555"));
            }
        } else if (w == UebersichtMarkierte && f.fehler == db::errRecordDeleted) {
            // The order gone; the other one marked is deleted.
            erwartet = ohne(erwartet, kDritter);
        }
        QCOMPARE(vorDemZweiten, erwartet);
        if (f.fehler == 0) {
            QCOMPARE(ersteMeldungen, QStringList());
            return;
        }

        // What was said: once, naming the order, with what became of it
        // and its number.
        QCOMPARE(ersteMeldungen.size(), 1);
        const QString m = ersteMeldungen.first();
        QVERIFY2(m.startsWith(QStringLiteral("'Pumpe P1 / P-001 / %1' wurde inzwischen von einem anderen Programm ").arg(lfd) +
                              (f.fehler == db::errRecordDeleted ? QStringLiteral("gelöscht") : QStringLiteral("geändert"))),
                 qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("(Fehler %1).").arg(f.fehler)), qPrintable(m));
        if (!loescht(w)) QVERIFY2(m.contains(QStringLiteral("Es wurde nichts gespeichert.")), qPrintable(m));
        else if (f.fehler == db::errRecordChanged) QVERIFY2(m.contains(QStringLiteral("Es wurde nichts gelöscht.")), qPrintable(m));
        else QVERIFY2(m.contains(QStringLiteral("ist nicht mehr vorhanden.")), qPrintable(m));
        if (w == UebersichtMarkierte && f.fehler == db::errRecordDeleted)
            QVERIFY2(m.contains(QStringLiteral("Die übrigen markierten Aufträge wurden gelöscht.")), qPrintable(m));
        // Where the choice stands now, said as the window shows it.
        if (f.gefunden && w != ErfassungUebernehmen && w != ErfassungBlaettern && w != UebersichtMarkierte && w != EinzelOk)
            QVERIFY2(m.contains(QStringLiteral("'Pumpe P1 / P-001 / 00009'")), qPrintable(m));

        // Where the window's choice stands: the order chosen, under its key
        // now, or nothing.
        const QString wiedergefunden = f.gefunden ? kUmnummeriert : QString();
        switch (w) {
        case UebersichtEntf:
        case EinzelOk:
        case EinzelLoeschen:
            QCOMPARE(aktuellDanach, wiedergefunden);
            QCOMPARE(markiertDanach, wiedergefunden.isEmpty() ? QStringList() : QStringList{wiedergefunden});
            break;
        case UebersichtMarkierte: {
            // The third order stays marked unless it was deleted.
            QStringList m;
            if (f.fehler == db::errRecordChanged) m << kDritter;
            if (f.gefunden) m << kUmnummeriert;
            m.sort();
            QCOMPARE(markiertDanach, m);
            QVERIFY2(m.isEmpty() ? aktuellDanach.isEmpty() : m.contains(aktuellDanach), qPrintable(aktuellDanach));
            break;
        }
        case ErfassungUebernehmen:
        case ErfassungBlaettern:
            // The window keeps the typed value; its key boxes name the order
            // where it stands now, or none (never another order under the
            // old key).
            QCOMPARE(aktuellDanach, f.gefunden ? kUmnummeriert : QStringLiteral("||"));
            break;
        case ErfassungLoeschen:
            QCOMPARE(aktuellDanach, f.gefunden ? kUmnummeriert : QStringLiteral("||"));
            break;
        case NeuanlageAbbrechen:
            // Gone: the cancel is done, the window closed. Otherwise it shows
            // the new order where it is now, or none.
            if (f.fehler == db::errRecordDeleted) QVERIFY(!fensterOffen);
            else QCOMPARE(aktuellDanach, f.gefunden ? kUmnummeriert : QStringLiteral("||"));
            break;
        }

        // Given again: only the order the user chose is touched, found
        // again under its key now; nothing when it was not found.
        const QStringList jetzt = gespeichert(fx);
        QStringList zweiterErwartet = vorDemZweiten;
        switch (w) {
        case UebersichtEntf:
        case EinzelLoeschen:
        case ErfassungLoeschen:
        case NeuanlageAbbrechen:
            if (f.gefunden) zweiterErwartet = ohne(zweiterErwartet, kUmnummeriert);
            break;
        case UebersichtMarkierte:
            if (f.fehler == db::errRecordChanged) zweiterErwartet = ohne(zweiterErwartet, kDritter);
            if (f.gefunden) zweiterErwartet = ohne(zweiterErwartet, kUmnummeriert);
            break;
        case EinzelOk:
            if (f.gefunden) zweiterErwartet = mitLohn(zweiterErwartet, kUmnummeriert, QStringLiteral("555"));
            break;
        case ErfassungUebernehmen:
        case ErfassungBlaettern: break;   // refused again, nothing stored
        }
        QCOMPARE(jetzt, zweiterErwartet);
        if (neuanlage) QVERIFY(!fensterOffen);   // the cancel ends with the window closed
        // The second time a refused save is said again; anything else is done without a word.
        QCOMPARE(zweiterGelaufen ? meldungen->meldungen().size() : 0,
                 zweiterGelaufen && (w == ErfassungUebernehmen || w == ErfassungBlaettern) ? 1 : 0);
    }

    void einzelauftragOeffnen_data()
    {
        QTest::addColumn<int>("fall");
        for (int f = 0; f < int(std::size(kFaelle)); ++f) QTest::newRow(kFaelle[f].name) << f;
    }

    // Enter on the fourth order after another program changed it: the
    // single order opens what is stored under the key, which is the order
    // shown unless it was renumbered. Renumbered or no longer under the key,
    // nothing opens: the overview shows what is stored, stands on the order
    // where it is now or on no row, and says so once.
    void einzelauftragOeffnen()
    {
        QFETCH(int, fall);
        const Fall f = kFaelle[fall];
        qortest::Fixture fx;
        anlegen(fx);
        qortest::EchteMeldungen meldungen;
        QString gezeigt;
        frmErfassungAllgemeinEinzel::setModalRunner([&](frmErfassungAllgemeinEinzel& d) {
            gezeigt = d.txtLaufendeNummer->text() + QLatin1Char(' ') + d.F->txtLohnkosten->text() + QLatin1Char(' ') +
                      d.F->txtBeschreibung->toPlainText();
        });
        frmISAuftraege& u = frmISAuftraege::instance();
        u.zeig(QString());
        QVERIFY(QTest::qWaitForWindowActive(&u, qortest::kWarteGrenzeMs));
        klickeZeile(u, 4);
        anderesProgramm(fx, f.art, QStringLiteral("00004"));
        const QStringList vorher = gespeichert(fx);
        qortest::enter(u.DBGridAuftraege);
        modaleZu();
        QCOMPARE(gespeichert(fx), vorher);
        const bool oeffnet = f.art == Art::Verschoben || f.art == Art::Umgebaut || f.art == Art::NeuUnterDemSchluessel ||
                             f.art == Art::Feld;
        if (oeffnet) {
            // What is stored under the key now.
            const QString erwartet = f.art == Art::NeuUnterDemSchluessel ? QStringLiteral("00004 77 fremd")
                                     : f.art == Art::Feld              ? QStringLiteral("00004 10 anders")
                                                                       : QStringLiteral("00004 10 ");
            QCOMPARE(gezeigt, erwartet);
            QCOMPARE(meldungen.meldungen(), QStringList());
            return;
        }
        QCOMPARE(gezeigt, QString());
        QCOMPARE(zeilen(u), offeneAuftraege(fx));
        QCOMPARE(aktuelle(u), f.gefunden ? kUmnummeriert : QString());
        QCOMPARE(meldungen.meldungen().size(), 1);
        const QString m = meldungen.meldungen().first();
        QVERIFY2(m.startsWith(QStringLiteral("'Pumpe P1 / P-001 / 00004' wurde inzwischen von einem anderen Programm ")), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("(Fehler %1).").arg(f.fehler)), qPrintable(m));
        QCOMPARE(m.contains(QStringLiteral("'Pumpe P1 / P-001 / 00009'")), f.gefunden);
    }

    // An order whose key another program stored with a Null (no name, or
    // no identification number) opens from the overview as any other: the
    // single order finds it as the record set's key condition does, stores
    // what was typed, and the grid stands on it again. The database held,
    // it does not open and says so once; free again, it opens.
    void einzelauftragMitNullImSchluessel_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::newRow("ohne Ident-Nr") << QStringLiteral("IdentNr");
        QTest::newRow("ohne Namen") << QStringLiteral("Name");
    }

    void einzelauftragMitNullImSchluessel()
    {
        QFETCH(QString, feld);
        qortest::Fixture fx;
        anlegen(fx);
        QVERIFY(qortest::anderesProgrammSchreibt(
            fx.dbPath(), {{QStringLiteral("UPDATE [Erfassung] SET [%1] = NULL WHERE [LaufendeNummer] = '00004'").arg(feld), {}}}));
        frmISAuftraege& u = frmISAuftraege::instance();
        u.zeig(QString());
        QVERIFY(QTest::qWaitForWindowActive(&u, qortest::kWarteGrenzeMs));
        int zeile = -1;
        for (int r = 0; r < u.model().rowCount(); ++r)
            if (u.model().text(r, QStringLiteral("LaufendeNummer")) == QLatin1String("00004")) zeile = r;
        QVERIFY(zeile >= 0);
        klickeZeile(u, zeile);
        int geoeffnet = 0;
        frmErfassungAllgemeinEinzel::setModalRunner([&](frmErfassungAllgemeinEinzel& d) {
            ++geoeffnet;
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d, qortest::kWarteGrenzeMs));
            QCOMPARE(d.txtLaufendeNummer->text(), QStringLiteral("00004"));
            ersetze(d.F->txtLohnkosten, QStringLiteral("555"));
            klicke(d.cmdOk);
            QVERIFY(!d.isVisible());
        });
        {
            qortest::EchteMeldungen gehalten;
            qortest::DatabaseHolder halter(fx.dbPath());
            QVERIFY(halter.holding());
            qortest::enter(u.DBGridAuftraege);
            modaleZu();
            QCOMPARE(geoeffnet, 0);
            QCOMPARE(gehalten.meldungen().size(), 1);
        }
        uebersichtVorn(u);
        qortest::EchteMeldungen meldungen;
        qortest::enter(u.DBGridAuftraege);
        modaleZu();
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(geoeffnet, 1);
        QCOMPARE(lohnVon(fx, QStringLiteral("00004")), QStringLiteral("555"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung] WHERE [%1] IS NULL").arg(feld)).toInt(), 1);
        QCOMPARE(u.model().text(u.DBGridAuftraege->currentIndex().row(), QStringLiteral("LaufendeNummer")),
                 QStringLiteral("00004"));
        QCOMPARE(u.model().text(u.DBGridAuftraege->currentIndex().row(), QStringLiteral("Lohnkosten")), QStringLiteral("555"));
    }

    // The recording window on orders stored with a Null in their key: ">"
    // goes on from an order without a name, a filter option keeps the order
    // without an identification number, and what is typed is stored there.
    void erfassungMitNullImSchluessel()
    {
        qortest::Fixture fx;
        auftragMit(fx, QVariant(), QStringLiteral("N-1"), QStringLiteral("00001"));
        auftragMit(fx, QStringLiteral("Bagger"), QVariant(), QStringLiteral("00002"));
        auftragMit(fx, QStringLiteral("Kran"), QStringLiteral("K-1"), QStringLiteral("00003"));
        qortest::EchteMeldungen meldungen;
        bool gelaufen = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& e) {
            gelaufen = true;
            e.show();
            QVERIFY(QTest::qWaitForWindowActive(&e, qortest::kWarteGrenzeMs));
            QCOMPARE(angezeigt(e), QStringLiteral("|N-1|00001"));
            klicke(e.cmdMoveNext);
            QCOMPARE(angezeigt(e), QStringLiteral("Bagger||00002"));
            klicke(e.optNichtZurueckgemeldet);
            QCOMPARE(angezeigt(e), QStringLiteral("Bagger||00002"));
            ersetze(e.F->txtLohnkosten, QStringLiteral("555"));
            klicke(e.cmdUebernehmen);
            klicke(e.cmdMoveNext);
            QCOMPARE(angezeigt(e), QStringLiteral("Kran|K-1|00003"));
            e.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(gelaufen);
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(lohnVon(fx, QStringLiteral("00002")), QStringLiteral("555"));
    }

    // A refused delete of two marked orders (one changed by another
    // program) leaves the other one marked and no current row: Ctrl+D then
    // asks for that order and deletes it. The database held, nothing is
    // deleted and the mark stays; free again, the delete is made.
    void einMarkierterNachDerWeigerung()
    {
        qortest::Fixture fx;
        anlegen(fx);
        frmISAuftraege& u = frmISAuftraege::instance();
        u.zeig(QString());
        QVERIFY(QTest::qWaitForWindowActive(&u, qortest::kWarteGrenzeMs));
        klickeZeile(u, 1);
        klickeZeile(u, 2, Qt::ShiftModifier);
        const QString erster = QStringLiteral("Pumpe P1|P-001|00001");
        // The delete of the one marked order left asks for it by its name.
        const QString frageNachDemErsten =
            QStringLiteral("Wollen Sie wirklich löschen?\n\nAusgewählt ist der Auftrag 'Pumpe P1 / P-001 / 00001'.");
        QCOMPARE(markierte(u), (QStringList{erster, QStringLiteral("Pumpe P1|P-001|00002")}));
        QCOMPARE(aktuelle(u), kDritter);
        anderesProgramm(fx, Art::Feld, QStringLiteral("00002"));
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte({vbYes});
            strgD(u.DBGridAuftraege);
            modaleZu();
            QCOMPARE(meldungen.meldungen().size(), 1);
            QVERIFY2(meldungen.meldungen().first().contains(QStringLiteral("Es wurde nichts gelöscht.")),
                     qPrintable(meldungen.meldungen().first()));
        }
        QCOMPARE(markierte(u), QStringList{erster});
        QCOMPARE(aktuelle(u), QString());
        const QStringList vorher = offeneAuftraege(fx);
        {
            uebersichtVorn(u);
            qortest::EchteMeldungen gehalten;
            gehalten.antworte({vbYes});
            qortest::DatabaseHolder halter(fx.dbPath());
            QVERIFY(halter.holding());
            strgD(u.DBGridAuftraege);
            modaleZu();
            QCOMPARE(gehalten.prompts.size(), 2);
            QCOMPARE(gehalten.prompts.first(), frageNachDemErsten);
        }
        QCOMPARE(offeneAuftraege(fx), vorher);
        QCOMPARE(markierte(u), QStringList{erster});
        uebersichtVorn(u);
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        strgD(u.DBGridAuftraege);
        modaleZu();
        QCOMPARE(meldungen.prompts, QStringList{frageNachDemErsten});
        QStringList erwartet = vorher;
        erwartet.removeAll(erster);
        QCOMPARE(offeneAuftraege(fx), erwartet);
    }

    // The recording window's save refused for an order another program
    // renumbered (00004 to 00009, another order under 00004): ">" answered
    // "Nein" to the question whether to take the input over goes on from the
    // order where it stands now, to the next one, not to the order that took
    // its old number.
    void blaetternNachDerWeigerung()
    {
        qortest::Fixture fx;
        anlegen(fx);
        auftragMit(fx, QStringLiteral("Ventil V1"), QStringLiteral("V-001"), QStringLiteral("00001"));
        qortest::EchteMeldungen meldungen;
        bool gelaufen = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& e) {
            gelaufen = true;
            e.show();
            QVERIFY(QTest::qWaitForWindowActive(&e, qortest::kWarteGrenzeMs));
            klicke(e.cmdMoveLast);
            klicke(e.cmdMovePrevious);
            QCOMPARE(angezeigt(e), kVierter);
            ersetze(e.F->txtLohnkosten, QStringLiteral("555"));
            anderesProgramm(fx, Art::Verdraengt, QStringLiteral("00004"));
            klicke(e.cmdUebernehmen);
            wiederVorn(e);
            QCOMPARE(meldungen.meldungen().size(), 1);
            QCOMPARE(angezeigt(e), kUmnummeriert);
            meldungen.antworte({vbNo});
            klicke(e.cmdMoveNext);
            wiederVorn(e);
            QCOMPARE(meldungen.prompts.last(), QStringLiteral("Änderungen übernehmen?"));
            QCOMPARE(angezeigt(e), QStringLiteral("Ventil V1|V-001|00001"));
            QCOMPARE(e.F->txtLohnkosten->text(), QStringLiteral("10"));
            e.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(gelaufen);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung] WHERE [Lohnkosten] = '555'")).toInt(), 0);
    }

    // A recording window that shows no order (the last one deleted) takes
    // no input and has nothing to take over; "&OK" closes it. Back on an
    // order, the boxes take input again, but for the lock of a done order.
    void ohneAuftragKeineEingabe()
    {
        qortest::Fixture fx;
        auftragMit(fx, QStringLiteral("Kran"), QStringLiteral("K-1"), QStringLiteral("00001"));
        auftragMit(fx, QStringLiteral("Kran"), QStringLiteral("K-1"), QStringLiteral("00002"), true);
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes, vbYes});
        bool gelaufen = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& e) {
            gelaufen = true;
            e.show();
            QVERIFY(QTest::qWaitForWindowActive(&e, qortest::kWarteGrenzeMs));
            QCOMPARE(angezeigt(e), QStringLiteral("Kran|K-1|00001"));
            klicke(e.cmdDelete);
            wiederVorn(e);
            // On the done order: its lock holds, the other boxes take input.
            QCOMPARE(angezeigt(e), QStringLiteral("Kran|K-1|00002"));
            QVERIFY(e.F->txtLohnkosten->isEnabled());
            QVERIFY(!e.F->chkErledigtJN->isEnabled());
            QVERIFY(e.cmdUebernehmen->isEnabled());
            klicke(e.cmdDelete);
            wiederVorn(e);
            QCOMPARE(angezeigt(e), QStringLiteral("||"));
            for (QWidget* w : std::initializer_list<QWidget*>{e.F->txtLohnkosten, e.F->txtBeschreibung, e.F->cmbPrioritaet,
                                                             e.F->dbcKostenstelle, e.F->cmdKostenstelle, e.cmdUebernehmen})
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
            klicke(e.F->txtLohnkosten);
            qortest::tippe(e.F->txtLohnkosten, QStringLiteral("5"));
            QCOMPARE(e.F->txtLohnkosten->text(), QStringLiteral("0"));
            klicke(e.cmdOk);
            QVERIFY(!e.isVisible());
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(gelaufen);
        QCOMPARE(meldungen.meldungen(), QStringList());
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")).toInt(), 0);
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestAuftragsschluessel)
#include "tst_auftragsschluessel.moc"
