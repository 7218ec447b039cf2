#include "tests/app/streifzugfenster.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaEnum>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/prctl.h>

#include "core/anwendung.h"
#include "core/clock.h"
#include "core/errorreport.h"
#include "core/frmFirstTime.h"
#include "core/frmLogin.h"
#include "core/frmSplash.h"
#include "core/hauptfenster.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/startup.h"
#include "exchange/frmImport.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "statistics/frmTabellenName.h"
#include "tests/app/streifzug.h"
#include "tests/app/streifzuganlage.h"
#include "tests/app/streifzugfehler.h"
#include "tests/app/streifzughand.h"
#include "tests/app/streifzugregeln.h"
#include "tests/app/streifzugstapel.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace streifzug {

namespace {

const QString kAdministrator = QStringLiteral("Administrator");
const QStringList kAlle{kAdministrator, QStringLiteral("Master"), QStringLiteral("User"), QStringLiteral("Auswerter"),
                        QStringLiteral("Werker")};
const QStringList kOhneAuswerter{kAdministrator, QStringLiteral("Master"), QStringLiteral("User"), QStringLiteral("Werker")};
const QStringList kOhneWerker{kAdministrator, QStringLiteral("Master"), QStringLiteral("User"), QStringLiteral("Auswerter")};
const QStringList kAendern{kAdministrator, QStringLiteral("Master"), QStringLiteral("User")};
const QStringList kNichtAdministrator{QStringLiteral("Master"), QStringLiteral("User"), QStringLiteral("Auswerter"),
                                      QStringLiteral("Werker")};

// The walk's window and how it is opened, by its name.
struct Einstieg {
    const char* fenster;
    const char* menuepunkt;   // the main window's menu item that opens it, or nullptr
    const char* klasse;       // the class of the opened window
    int auswahl;              // 0 none; 1 a folder; n > 1 up to n - 1 components of a folder
};

const Einstieg kEinstiege[] = {
    {"Planung", "mnuAuftragGenerieren", "frmAuftragsplanung", 0},
    {"Rückmeldungen", "mnuAuftraegeRueckmeldungen", "frmRueckmeldung", 0},
    {"IS-Auftrag erstellen", "mnuAuftraegeISAuftragErstellen", "frmErfassungAllgemein", 2},
    {"IS-Aufträge bearbeiten", "mnuAuftraegeISAuftragBearbeiten", "frmErfassungAllgemein", 0},
    {"Übersicht IS-Aufträge", "mnuAuftragstabelle", "frmISAuftraege", 0},
    {"Wartungsfreie Zeiten", "mnuWartungsfreieZeiten", "frmWartungsfreieZeit", 0},
    {"Katalog Anweisungen & Objekte", "mnuKatalogAnweisungen", "frmKatalog", 0},
    {"Katalog Material", "mnuKatalogMaterial", "frmKatalog", 0},
    {"Katalog Sicherheitshinweise", "mnuKatalogSicherheitshinweise", "frmKatalog", 0},
    {"Katalog Gewerke", "mnuKatalogGewerk", "frmKatalog", 0},
    {"Katalog Benennungen", "mnuKatalogBenennungen", "frmKatalog", 0},
    {"Katalog Hersteller", "mnuKatalogHersteller", "frmKatalog", 0},
    {"Katalog Kostenstellen", "mnuKatalogKostenstellen", "frmKatalog", 0},
    {"Katalog Klassifizierung", "mnuKatalogKlassifizierung", "frmKatalog", 0},
    {"Katalog Lokalisierung", "mnuKatalogLokalisierung", "frmKatalog", 0},
    {"Katalog Laufweg", "mnuKatalogOption1", "frmKatalog", 0},
    {"Katalog Option", "mnuKatalogOption2", "frmKatalog", 0},
    {"Geplanter Aufwand", "mnuStatistikenPlan", "frmStatistikAufwand", 0},
    {"Zurückgemeldeter Aufwand", "mnuStatistikGemeldet", "frmStatistikAufwand", 0},
    {"Aufwandsverteilung je Gewerk", "mnuStatistikAufwandsverteilung", "frmAufwandsverteilung", 0},
    {"Statistik für ausgewählte Einträge", "mnuStatistikAusgewaehlt", "frmStatistik", 1},
    {"Export Rohdaten", "mnuRohdatenExport", "frmRohdatenexport", 0},
    {"Optionen", "mnuViewOptions", "frmOptions", 0},
    {"Benutzer", "mnuViewUser", "frmUser", 0},
    {"Passwort ändern", "mnuViewPasswort", "frmPasswort", 0},
    {"Info über QOR", "mnuHelpAbout", "frmAbout", 0},
    {"Bilder", nullptr, "frmBildanzeige", 0},
    {"Willkommen", nullptr, "frmFirstTime", 0},
    {"Protokoll", nullptr, "frmMDIProtokolle", 2},
    {"Stammdaten", "mnuFileEigenschaften", "frmProtokollKopf", 2},
    {"Massenänderung", "mnuFileEigenschaften", "frmProtokollKopfMassen", 4},
    {"Druckvorschau", "mnuFileDruckenAusgewaehlt1", "PrinterF", 4},
    {"Altformat-Import", nullptr, "exchange::frmImport", 0},
    {"Wartefenster", "mnuFileImportObjekt", "", 0},
    // Windows opened from another window, or only by a hidden way.
    {"IS-Auftrag einzeln", "mnuAuftragstabelle", "frmErfassungAllgemeinEinzel", 0},
    {"Auftrags-Position", nullptr, "frmProtokollPosition", 2},
    {"Import-Tabelle", nullptr, "exchange::frmProtokollTabelle", 2},
    {"Tabellenname", nullptr, "frmTabellenName", 0},
};

const Einstieg* einstieg(const QString& fenster)
{
    for (const Einstieg& e : kEinstiege)
        if (QString::fromUtf8(e.fenster) == fenster) return &e;
    return nullptr;
}

// Folders of the full plant with the components listed in them.
struct Ordner {
    const char* schluessel;
    const char* name;
    QStringList komponenten;
};

const QList<Ordner>& ordner()
{
    static const QList<Ordner> o{
        {"\"0000000001\"", "Kesselhaus",
         {QStringLiteral("Speisewasserpumpe P1"), QStringLiteral("Speisewasserpumpe P2"), QStringLiteral("Antriebsmotor M1")}},
        {"\"0000000011\"", "Halle Nord", {QString::fromUtf8("Prüfstand Großserie"), QStringLiteral("Kompressor K1")}},
        {"\"0000000013\"", "Raum 12", {QStringLiteral("Ventil V1"), QStringLiteral("Ventil V2")}},
    };
    return o;
}

// "menu 'A&ufträge' → '&Rückmeldungen'" in the captions the user reads.
QString menueWorte(QAction* a)
{
    if (!a) return QStringLiteral("?");
    for (QAction* titel : frmMain::instance()->menuBar()->actions())
        if (titel->menu() && titel->menu()->actions().contains(a))
            return QStringLiteral("menu '%1' → '%2'").arg(ohneKuerzel(titel->text()), ohneKuerzel(a->text()));
    return QStringLiteral("menu item '%1'").arg(ohneKuerzel(a->text()));
}

// Clicks the folder and the components in its list (the first plainly, the
// others with Ctrl), as a user selects them.
void waehleAus(frmMain* m, const Ordner& o, const QStringList& komponenten)
{
    if (!qortest::klickeOrdner(m, QString::fromLatin1(o.schluessel))) return;
    for (int n = 0; n < komponenten.size(); ++n) {
        if (n == 0) {
            qortest::klickeEintrag(m, komponenten[n]);
            continue;
        }
        for (int i = 0; i < m->lvListView->itemCount(); ++i)
            if (m->lvListView->itemAt(i)->text(0) == komponenten[n])
                QTest::mouseClick(m->lvListView->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  qortest::namensfeld(m->lvListView, m->lvListView->itemAt(i)));
    }
}

// The shown window that is a klasse, or nullptr.
QWidget* gezeigt(const char* klasse)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(klasse)) return w;
    return nullptr;
}

// The windows opened from the window the plan opens: the single repair
// order by a double click on a row of the overview, the position editor by
// the protocol frame's row menu, the import-table picker by the protocol
// window's hidden import item (the file dialog that comes first is walked).
void weiterOeffnen(const QString& name, Zufall& zufall, QString& worte, std::function<void()>& vorbereiten,
                   std::function<void()>& tun)
{
    // What opened the first window becomes what the user does first.
    const std::function<void()> zuerst = [v = vorbereiten, t = tun] {
        if (v) v();
        if (t) t();
    };
    if (name == QLatin1String("IS-Auftrag einzeln")) {
        const int zeile = zufall.zahl(8);
        worte += QStringLiteral(", double-click row %1 of the shown orders").arg(zeile + 1);
        vorbereiten = zuerst;
        tun = [zeile] {
            QWidget* u = gezeigt("frmISAuftraege");
            auto* grid = u ? u->findChild<QTableView*>(QStringLiteral("DBGridAuftraege")) : nullptr;
            if (!grid) return;
            QList<QModelIndex> reihen;
            for (const QModelIndex& i : sichtbareZellen(grid))
                if (i.column() == grid->horizontalHeader()->logicalIndexAt(grid->viewport()->width() / 3)) reihen << i;
            if (reihen.isEmpty()) return;
            const QModelIndex i = reihen.at(zeile % int(reihen.size()));
            klicke(grid->viewport(), mitte(grid, i), Qt::LeftButton, true);
        };
    } else if (name == QLatin1String("Auftrags-Position")) {
        static const char* const punkte[] = {"Bearbeiten", "Davor einfügen", "Danach einfügen"};
        const QString punkt = QString::fromUtf8(punkte[zufall.zahl(3)]);
        worte += QStringLiteral(", menu 'Zeile' → '%1'").arg(punkt);
        vorbereiten = zuerst;
        tun = [punkt] {
            frmMDIProtokolle* rahmen = frmMDIProtokolle::instanceIfAny();
            if (!rahmen) return;
            for (QAction* titel : rahmen->menuBar()->actions())
                if (titel->menu() && titel->isEnabled() && ohneKuerzel(titel->text()) == QLatin1String("Zeile"))
                    for (QAction* a : titel->menu()->actions())
                        if (a->isEnabled() && ohneKuerzel(a->text()) == punkt) {
                            a->trigger();
                            return;
                        }
        };
    } else if (name == QLatin1String("Import-Tabelle")) {
        worte += QStringLiteral(", the hidden item 'Komponente' → 'Importieren'");
        vorbereiten = zuerst;
        tun = [] {
            frmMDIProtokolle* rahmen = frmMDIProtokolle::instanceIfAny();
            QMdiSubWindow* sub = rahmen ? rahmen->mdiArea()->activeSubWindow() : nullptr;
            if (auto* p = sub ? qobject_cast<frmProtokoll*>(sub->widget()) : nullptr) p->mnuAnweisungenImport_Click();
        };
    }
}

// The walk's window: how the user opens it, with what the seed chooses.
Heim heimFuer(const Einstieg& e, const std::shared_ptr<Zufall>& zufall)
{
    frmMain* m = frmMain::instance();
    const QString name = QString::fromUtf8(e.fenster);
    const QByteArray klasse(e.klasse);
    QPointer<QAction> punkt = e.menuepunkt ? m->menuItem(QLatin1String(e.menuepunkt)) : nullptr;
    struct Plan {
        QString worte;
        std::function<void()> vorbereiten;
        std::function<void()> tun;
    };
    auto plan = std::make_shared<Plan>();
    Heim h;
    h.istHeim = [klasse](QWidget* w) {
        return klasse.isEmpty() ? w->objectName() == QLatin1String("hilfsprozessWarten") : w->inherits(klasse.constData());
    };
    h.wie = [=]() {
        QPointer<frmMain> hm(frmMain::instance());
        plan->vorbereiten = {};
        if (name == QLatin1String("Bilder")) {
            const int n = 1 + zufall->zahl(9);
            QPointer<QAction> bild = hm->menuItem(QStringLiteral("mnuViewBild0%1").arg(n));
            plan->worte = menueWorte(bild);
            plan->tun = [bild] {
                if (bild) bild->trigger();
            };
        } else if (name == QLatin1String("Willkommen")) {
            plan->worte = QStringLiteral("the welcome window, as at the start");
            plan->tun = [] { (new frmFirstTime(hauptfenster::fenster()))->show(); };
        } else if (name == QLatin1String("Altformat-Import")) {
            plan->worte = QStringLiteral("the old-format import, as QOR --altformat-import");
            plan->tun = [] { exchange::frmImport::zeig(); };
        } else if (name == QLatin1String("Tabellenname")) {
            // No export reaches it: each writes a new file, where its table
            // name is never taken.
            plan->worte = QStringLiteral("the table-name window, as the export of selected entries opens it for a name taken");
            plan->tun = [] { frmTabellenName::NameValid(); };
        } else if (e.auswahl == 0) {
            plan->worte = menueWorte(punkt);
            plan->tun = [punkt] {
                if (punkt) punkt->trigger();
            };
        } else {
            const Ordner& o = ordner().at(zufall->zahl(int(ordner().size())));
            QStringList komponenten;
            const int anzahl = e.auswahl == 1 ? 0 : 1 + zufall->zahl(qMin(e.auswahl - 1, int(o.komponenten.size())));
            for (int i = 0; i < anzahl; ++i) komponenten << o.komponenten.at(i);
            if (name == QStringLiteral("Massenänderung") && komponenten.size() < 2) komponenten = o.komponenten.mid(0, 2);
            QString worte = QStringLiteral("click folder '%1'").arg(QString::fromUtf8(o.name));
            for (int i = 0; i < komponenten.size(); ++i)
                worte += (i ? QStringLiteral(", Ctrl+click '%1'") : QStringLiteral(", click '%1'")).arg(komponenten[i]);
            const bool doppelklick = !punkt;
            worte += doppelklick ? QStringLiteral(", double-click it") : QStringLiteral(", ") + menueWorte(punkt);
            plan->worte = worte;
            plan->vorbereiten = [hm, o, komponenten, doppelklick] {
                if (hm) waehleAus(hm, o, doppelklick ? QStringList() : komponenten);
            };
            plan->tun = [hm, komponenten, punkt, doppelklick] {
                if (!hm) return;
                if (doppelklick)
                    qortest::klickeEintrag(hm, komponenten.value(0), true);
                else if (punkt)
                    punkt->trigger();
            };
        }
        weiterOeffnen(name, *zufall, plan->worte, plan->vorbereiten, plan->tun);
        return plan->worte;
    };
    // Run from a copy: what opens the window may run a modal loop (a file
    // dialog), in which the walk's next step plans the window anew and
    // replaces the plan's functions while they still run.
    h.vorbereiten = [plan] {
        if (const std::function<void()> v = plan->vorbereiten) v();
    };
    h.oeffnen = [plan] {
        if (const std::function<void()> t = plan->tun) t();
    };
    return h;
}

Protokoll* g_protokoll = nullptr;
QtMessageHandler g_vorher = nullptr;

// Qt's messages go to the terminal as always; one that names a broken
// state ends the walk as a finding.
void meldung(QtMsgType typ, const QMessageLogContext& ctx, const QString& text)
{
    if (g_vorher) g_vorher(typ, ctx, text);
    if (g_protokoll && kaputterZustand(typ, text)) {
        g_protokoll->befund(Laeufer::aktiv() ? Laeufer::aktiv()->gegangen() : 0, QStringLiteral("Qt-Meldung: ") + text);
        std::fflush(nullptr);
        std::_Exit(3);
    }
}

// An error that left the handler of an event, seen by the program's last net.
void bezeuge(QObject* empfaenger, QEvent::Type ereignis)
{
    Laeufer* l = Laeufer::aktiv();
    if (!l) return;
    try {
        const CurrentError fehler = currentError();
        QStringList wer;
        for (QObject* o = empfaenger; o && wer.size() < 4; o = o->parent())
            wer << (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                              : QStringLiteral("%1 '%2'").arg(QString::fromLatin1(o->metaObject()->className()),
                                                                              o->objectName()));
        const char* art = QMetaEnum::fromType<QEvent::Type>().valueToKey(ereignis);
        const QStringList stapel = wurfstapel();
        // The same error from the same place is the same finding.
        const QString ort = QStringLiteral("Unerwartet %1 %2").arg(fehler.number).arg(stapel.mid(0, 6).join(QLatin1Char('|')));
        l->befund(QStringLiteral("Unerwarteter Fehler (Meldung \"Es ist ein Fehler aufgetreten\"): Fehler Nummer %1, %2\n"
                                 "im Schritt '%3'\nEmpfänger %4, Ereignis %5\nGeworfen:\n  %6")
                      .arg(fehler.number)
                      .arg(fehler.description, l->letzterSchritt(),
                           empfaenger ? wer.join(QStringLiteral(" in ")) : QStringLiteral("(vom Handler gelöscht)"),
                           art ? QString::fromLatin1(art) : QString::number(int(ereignis)),
                           stapel.join(QStringLiteral("\n  "))),
                  ort);
    } catch (...) {
        l->befund(QStringLiteral("Unerwarteter Fehler, nicht näher zu beschreiben"));
    }
}

}  // namespace

const QList<Fenster>& alleFenster()
{
    static const QList<Fenster> liste = [] {
        QList<Fenster> l{
            {QStringLiteral("Anmeldung"), {}, Anlage::NachSaat},
            {QStringLiteral("Hauptfenster (Administrator)"), {kAdministrator}, Anlage::Voll},
            {QStringLiteral("Hauptfenster (Master)"), {QStringLiteral("Master")}, Anlage::Voll},
            {QStringLiteral("Hauptfenster (User)"), {QStringLiteral("User")}, Anlage::Voll},
            {QStringLiteral("Hauptfenster (Auswerter)"), {QStringLiteral("Auswerter")}, Anlage::Voll},
            {QStringLiteral("Hauptfenster (Werker)"), {QStringLiteral("Werker")}, Anlage::Voll},
            {QStringLiteral("Hauptfenster (leere Anlage)"), {kAdministrator}, Anlage::Leer},
        };
        for (const Einstieg& e : kEinstiege) {
            const QString n = QString::fromUtf8(e.fenster);
            QStringList stufen = kAlle;
            Anlage anlage = e.auswahl ? Anlage::Voll : Anlage::NachSaat;
            if (n.startsWith(QLatin1String("Katalog")) || n.contains(QLatin1String("Aufwand")) ||
                n == QStringLiteral("Statistik für ausgewählte Einträge") || n == QLatin1String("Export Rohdaten") ||
                n == QLatin1String("Druckvorschau"))
                stufen = kOhneWerker;
            else if (n.startsWith(QLatin1String("IS-Auftr")) && n != QLatin1String("IS-Auftrag einzeln"))
                stufen = kOhneAuswerter;
            else if (n == QLatin1String("Wartungsfreie Zeiten") || n == QLatin1String("Optionen") || n == QLatin1String("Stammdaten") ||
                     n == QStringLiteral("Massenänderung") || n == QLatin1String("Wartefenster") ||
                     n == QLatin1String("IS-Auftrag einzeln") || n == QLatin1String("Auftrags-Position") ||
                     n == QLatin1String("Import-Tabelle"))
                stufen = kAendern;
            else if (n == QLatin1String("Tabellenname"))
                stufen = kOhneWerker;
            else if (n == QLatin1String("Benutzer") || n == QLatin1String("Altformat-Import"))
                stufen = {kAdministrator};
            else if (n == QStringLiteral("Passwort ändern"))
                stufen = kNichtAdministrator;
            if (n == QStringLiteral("Passwort ändern") || n == QLatin1String("IS-Auftrag erstellen") ||
                n == QLatin1String("IS-Auftrag einzeln"))
                anlage = Anlage::Voll;
            l << Fenster{n, stufen, anlage};
        }
        return l;
    }();
    return liste;
}

QStringList befehlsStufen(const Fenster& f)
{
    // The windows that change the plant, its protocols, catalogs and orders:
    // an Auswerter reads there, and a Werker changes only what is the
    // trade's (plans the week, reports, raises repair orders). Statistics,
    // prints, exports and the password are every level's.
    static const QStringList aendern{QStringLiteral("Katalog"), QStringLiteral("Protokoll"), QStringLiteral("Stammdaten"),
                                     QStringLiteral("Massenänderung"), QStringLiteral("Wartungsfreie Zeiten"),
                                     QStringLiteral("Planung"), QStringLiteral("Rückmeldungen"), QStringLiteral("IS-Auftr"),
                                     QStringLiteral("Übersicht IS-Aufträge"), QStringLiteral("Auftrags-Position"),
                                     QStringLiteral("Import-Tabelle"), QStringLiteral("Altformat-Import"), QStringLiteral("Benutzer")};
    static const QStringList werker{QStringLiteral("Planung"), QStringLiteral("Rückmeldungen"), QStringLiteral("IS-Auftr"),
                                    QStringLiteral("Übersicht IS-Aufträge")};
    auto eines = [&f](const QStringList& namen) {
        return std::any_of(namen.cbegin(), namen.cend(), [&f](const QString& n) { return f.name.startsWith(n); });
    };
    if (!eines(aendern)) return f.stufen;
    QStringList l;
    for (const QString& s : f.stufen)
        if (s != QLatin1String("Auswerter") && (s != QLatin1String("Werker") || eines(werker))) l << s;
    return l.isEmpty() ? f.stufen : l;
}

Wahl waehle(const Fenster& f, quint64 saat, bool befehle, const QString& stufe)
{
    Zufall z(saatFuer(saat, f.name + QStringLiteral("#Wahl")));
    Wahl w;
    const bool adminMoeglich = f.stufen.isEmpty() || f.stufen.contains(kAdministrator);
    // Mostly the full plant: the other program's writes, the refusals and
    // the questions need rows; the empty plant (the administrator alone)
    // now and then.
    w.leer = f.anlage == Anlage::Leer || (f.anlage == Anlage::NachSaat && adminMoeglich && z.prozent(10));
    if (w.leer || f.stufen.isEmpty()) {
        w.stufe = kAdministrator;
        return w;
    }
    // Every level that may open the window as often: each writes and is
    // refused in its own way (a Werker reports, an Auswerter reads).
    w.stufe = f.stufen.at(z.zahl(int(f.stufen.size())));
    if (f.stufen.contains(stufe)) {
        w.stufe = stufe;
    } else if (befehle) {
        const QStringList duerfen = befehlsStufen(f);
        if (!duerfen.contains(w.stufe)) w.stufe = duerfen.at(z.zahl(int(duerfen.size())));
    }
    return w;
}

bool istKind()
{
    return qEnvironmentVariableIsSet(kKind);
}

int kindLauf(int argc, char* argv[])
{
    // The walk ends with the test that started it, also when that is killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The disk under the program's databases can be made to fail (a full
    // or failing disk for a step): the file layer goes in before the first
    // database is opened.
    stoerungenEinrichten();
    // As QOR starts: the program's application object and set-up.
    Anwendung app(argc, argv);
    ProgrammEinrichten();
    // Every error that reaches the program's last net is a finding, with
    // the handler it left and the stack of its throw.
    wuerfeAufzeichnen();
    Anwendung::setzeZeuge(bezeuge);

    const QString name = qEnvironmentVariable(kKind);
    const quint64 saat = qEnvironmentVariable(kKindSaat).toULongLong();
    const int schritte = qEnvironmentVariableIntValue(kKindSchritte);
    const QString programmordner = qEnvironmentVariable(kKindOrdner);
    const QString stufe = qEnvironmentVariable(kKindStufe);
    Protokoll protokoll(qEnvironmentVariable(kKindProtokoll));
    g_protokoll = &protokoll;
    g_vorher = qInstallMessageHandler(meldung);

    setProgramFolder(programmordner);
    setSettingsFile(QDir(programmordner).filePath(QStringLiteral("QOR.ini")));
    setSplashWaitEnabled(false);
    frmMain::setStartPauseForTests(false);
    // Monday of the demo plant's planned week, every time.
    setClockForTests(QDateTime(QDate(2025, 3, 24), QTime(7, 30)));

    // The desktop and the printer of the walk: what the seed says they answer.
    auto zufall = std::make_shared<Zufall>(saat ^ 0x5eed);
    static const OpenResult antworten[] = {OpenResult::Opened, OpenResult::NoProgram, OpenResult::Failed};
    qortest::FakeDesktop desktop(antworten[zufall->zahl(3)], zufall->prozent(50));
    qortest::UseFakePrinter drucker;
    drucker->noPrinter = zufall->prozent(10);
    // The waiting window stays until the walk ends the reading.
    std::unique_ptr<qortest::HilfsStub> helfer;
    if (name == QLatin1String("Wartefenster")) helfer = std::make_unique<qortest::HilfsStub>("sleep 300");

    const QString benutzer = benutzerDerStufe(stufe);
    // The welcome window comes at the start only in its own walk.
    if (name != QLatin1String("Willkommen"))
        SaveSetting(userSection(benutzer, QStringLiteral("\\env\\")), QStringLiteral("FirstTime"), QStringLiteral("False"));

    Laeufer laeufer(saat, schritte, protokoll);
    laeufer.setzeDateiordner(programmordner);
    laeufer.setzeWartefensterBegehen(name == QLatin1String("Wartefenster"));
    laeufer.setzeBremse(qEnvironmentVariableIntValue(kKindBremse));
    // Letters typed into a list search it from its current row on; the
    // toolkit starts a new search once the keys paused for a while, by the
    // clock. In the walk they never pause: what is typed into a list adds
    // to its search, as on every run.
    QApplication::setKeyboardInputInterval(24 * 3600 * 1000);
    laeufer.fertig = [] { QCoreApplication::exit(0); };
    protokoll.notiz(QStringLiteral("Fenster %1, Stufe %2, Saat %3, Störungen %4, anderes Programm %5")
                        .arg(name, stufe)
                        .arg(saat)
                        .arg(fehlerAn() ? QStringLiteral("an") : QStringLiteral("aus"), fremdAn() ? QStringLiteral("an") : QStringLiteral("aus")));

    if (name == QLatin1String("Anmeldung")) {
        // The login itself is walked: the program starts again after each
        // login that did not succeed, while steps are left.
        laeufer.starte();
        do Main();
        while (!frmMain::instance() && laeufer.gegangen() < schritte && !laeufer.beendet());
    } else {
        qortest::LoginDriver anmeldung(benutzer, kPasswort);
        Main();
        if (!frmMain::instance()) {
            protokoll.befund(0, QStringLiteral("Die Anmeldung als %1 ist misslungen").arg(benutzer));
            return 4;
        }
        if (const Einstieg* e = einstieg(name)) laeufer.setzeHeim(heimFuer(*e, zufall));
        laeufer.starte();
    }
    if (frmMain::instance() && !laeufer.beendet()) app.exec();
    syncSettings();
    protokoll.ende(laeufer.gegangen());
    g_protokoll = nullptr;
    return 0;
}

}  // namespace streifzug
