/*
 * Creates the demo plant: it points the program's globals at the given folder, creates a new
 * database and fills it from the constant tables. Components, protocol positions, catalogs and
 * repair orders are written in one transaction. After the commit, the program's planning run plans
 * two weeks, and then two of the planned orders are marked as reported. Database errors are caught
 * and turned into a message text. The demo user is logged in only when everything succeeded.
 */
#include "handbuch/werkzeug/demoanlage.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

#include "core/clock.h"
#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/frmSplash.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "planning/planungslauf.h"

namespace handbuch {

namespace {

// One row of the protocol tree. An empty identNr marks a folder rather than a component when the
// row is written.
struct Komponente {
    // Ten-digit key. Positions refer to it, and DemoSchluessel returns it in quotes.
    const char* index;
    // Key of the parent row, or one of the two root markers.
    const char* ueber;
    const char* name;
    const char* identNr;
    const char* kostenstelle;
    const char* lokalisierung;
    const char* hersteller;
    const char* typ;
    const char* wartungsfrei;   // "J": weeks 12 to 14 are maintenance-free
};

// WI-Rundgang
//   Kesselhaus
//     Speisewasserpumpe P1, Speisewasserpumpe P2, Antriebsmotor M1
//   Wasseraufbereitung
//     Kiesfilter F1, Dosierstation D1
// Standards
//   Vorlagen
//     Kreiselpumpe (template)
const Komponente kAnlage[] = {
    {"0000000001", "ROOTProtok", "Kesselhaus", "", "", "", "", "", "N"},
    {"0000000002", "0000000001", "Speisewasserpumpe P1", "P-101", "4711", "Kesselhaus Ebene 0", "KSB", "Multitec 50", "N"},
    {"0000000003", "0000000001", "Speisewasserpumpe P2", "P-102", "4711", "Kesselhaus Ebene 0", "KSB", "Multitec 50", "N"},
    {"0000000004", "0000000001", "Antriebsmotor M1", "M-101", "4711", "Kesselhaus Ebene 0", "Siemens", "1LE1", "N"},
    {"0000000005", "ROOTProtok", "Wasseraufbereitung", "", "", "", "", "", "N"},
    {"0000000006", "0000000005", "Kiesfilter F1", "F-201", "4712", "Wasseraufbereitung", "Hydro", "KF 800", "J"},
    {"0000000007", "0000000005", "Dosierstation D1", "D-201", "4712", "Wasseraufbereitung", "Prominent", "DulcoFlex", "N"},
    {"0000000008", "ROOTKatalo", "Vorlagen", "", "", "", "", "", "N"},
    {"0000000009", "0000000008", "Kreiselpumpe", "", "", "", "", "", "N"},
};

// One protocol position of a component. A row whose anweisung is "0000" is the heading of its
// object group.
struct Position {
    // Index of the component the position belongs to.
    const char* te;
    const char* objekt;
    const char* anweisung;
    const char* text;
    // Written to Ausfuehrender; the values match the Gewerke catalog.
    const char* gewerk;
    const char* zustand;
    const char* intervall;
    // Written to Intervalltyp.
    const char* typ;
    // Planned time with a decimal comma, written to Planzeit.
    const char* zeit;
    const char* material;
    const char* menge;
    // Written to Sicherheitshinweis; its values appear in the SHinweise catalog.
    const char* hinweis;
};

// Each component's positions start with its heading row. The template Kreiselpumpe gets positions
// of its own. The two installation folders and the Vorlagen folder have none.
const Position kPositionen[] = {
    {"0000000002", "000010", "0000", "Pumpe", "", "", "", "", "", "", "", ""},
    {"0000000002", "000010", "0010", "Lager auf Laufgeräusche prüfen", "Mechanik", "L", "1W", "L", "5,0", "", "0,0", ""},
    {"0000000002", "000010", "0020", "Gleitringdichtung auf Leckage prüfen", "Mechanik", "L", "2W", "L", "5,0", "", "0,0", ""},
    {"0000000002", "000010", "0030", "Lager nachschmieren", "Mechanik", "R", "4W", "L", "15,0", "Wälzlagerfett", "0,2",
     "Gegen Wiedereinschalten sichern"},
    {"0000000002", "000020", "0000", "Kupplung", "", "", "", "", "", "", "", ""},
    {"0000000002", "000020", "0010", "Kupplung auf Verschleiß prüfen", "Mechanik", "X", "3M", "L", "20,0", "", "0,0",
     "Gegen Wiedereinschalten sichern"},
    {"0000000002", "000030", "0000", "Rundgang", "", "", "", "", "", "", "", ""},
    {"0000000002", "000030", "0010", "Druck und Temperatur ablesen", "Mechanik", "L", "WT", "K", "2,0", "", "0,0", ""},
    {"0000000003", "000010", "0000", "Pumpe", "", "", "", "", "", "", "", ""},
    {"0000000003", "000010", "0010", "Lager auf Laufgeräusche prüfen", "Mechanik", "L", "1W", "L", "5,0", "", "0,0", ""},
    {"0000000003", "000010", "0030", "Lager nachschmieren", "Mechanik", "R", "4W", "L", "15,0", "Wälzlagerfett", "0,2",
     "Gegen Wiedereinschalten sichern"},
    {"0000000004", "000010", "0000", "Motor", "", "", "", "", "", "", "", ""},
    {"0000000004", "000010", "0010", "Stromaufnahme messen", "Elektro", "L", "4W", "L", "10,0", "", "0,0", ""},
    {"0000000004", "000010", "0020", "Klemmkasten auf festen Sitz prüfen", "Elektro", "X", "6W", "L", "20,0", "", "0,0",
     "Freischalten, gegen Wiedereinschalten sichern, Spannungsfreiheit feststellen"},
    {"0000000006", "000010", "0000", "Filter", "", "", "", "", "", "", "", ""},
    {"0000000006", "000010", "0010", "Differenzdruck ablesen", "Mechanik", "L", "1W", "L", "5,0", "", "0,0", ""},
    {"0000000006", "000010", "0020", "Filter rückspülen", "Mechanik", "R", "2W", "L", "30,0", "", "0,0", ""},
    {"0000000007", "000010", "0000", "Dosierpumpe", "", "", "", "", "", "", "", ""},
    {"0000000007", "000010", "0010", "Schlauch auf Risse prüfen", "Mechanik", "L", "4W", "L", "10,0", "Pumpenschlauch", "1,0",
     ""},
    {"0000000007", "000010", "0020", "Dosiermenge kontrollieren", "Elektro", "L", "1W", "L", "5,0", "", "0,0", ""},
    {"0000000009", "000010", "0000", "Pumpe", "", "", "", "", "", "", "", ""},
    {"0000000009", "000010", "0010", "Lager auf Laufgeräusche prüfen", "Mechanik", "L", "1W", "L", "5,0", "", "0,0", ""},
    {"0000000009", "000010", "0030", "Lager nachschmieren", "Mechanik", "R", "4W", "L", "15,0", "Wälzlagerfett", "0,2",
     "Gegen Wiedereinschalten sichern"},
};

// The values of the catalogs, one list per catalog table.
struct Katalogwerte {
    const char* tabelle;
    QStringList werte;
};

// Writes each value as a row under ROOT with type F, numbered from 1 and padded to ten digits.
// LastIndex is then set to the next free number. Two values give 0000000001 and 0000000002, and
// LastIndex becomes 3. An empty list sets it to 1. If no LastIndex row exists, the UPDATE changes
// nothing.
void katalog(db::Database& d, const QString& tabelle, const QStringList& werte)
{
    int n = 0;
    for (const QString& w : werte) {
        d.execute(QStringLiteral("INSERT INTO %1 ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES (?,?,?,?)")
                      .arg(db::Database::quoteName(tabelle)),
                  {QStringLiteral("%1").arg(++n, 10, 10, QLatin1Char('0')), QStringLiteral("ROOT"), QStringLiteral("F"), w});
    }
    d.execute(QStringLiteral("UPDATE %1 SET [Text] = ? WHERE [FileIndex] = 'LastIndex'").arg(db::Database::quoteName(tabelle)),
              {QString::number(n + 1)});
}

// Reads a UTF-8 literal from the tables, including those with umlauts, into a QString. An empty
// literal gives an empty string.
QString t(const char* s)
{
    return QString::fromUtf8(s);
}

}  // namespace

// Searches kAnlage in order and returns the first match by exact name. "Speisewasserpumpe P1"
// gives the key 0000000002 wrapped in double quotes. An unknown name gives an empty string.
QString DemoSchluessel(const QString& name)
{
    for (const Komponente& k : kAnlage)
        if (t(k.name) == name) return QLatin1Char('"') + t(k.index) + QLatin1Char('"');
    return QString();
}

// Points the program folder, the settings file, the database path and the root names at the demo
// before any database work. This way every part of the program that reads them afterwards uses the
// demo plant.
QString LegeDemoanlageAn(const QString& ordner)
{
    setProgramFolder(ordner);
    setSettingsFile(QDir(ordner).filePath(QStringLiteral("QOR.ini")));
    setSplashWaitEnabled(false);
    // Monday of the planned week, in the morning.
    setClockForTests(QDateTime(QDate(2025, 3, 24), QTime(7, 30)));
    const QString pfad = QDir(ordner).filePath(QStringLiteral("QOR.mdb"));
    db::Database::setProgramDatabasePath(pfad);
    strRootWIRundgang = QStringLiteral("WI-Rundgang");
    strRootStandards = QStringLiteral("Standards");
    // Questions are answered Yes, messages OK; the demo shows no window.
    msg::setHandler([](const QString&, int stil) { return (stil & 7) == vbYesNo ? int(vbYes) : int(vbOK); });
    try {
        // Nobody logs in to the demo plant: its administrator gets a hash
        // that no password matches (and costs no time).
        auto d = db::schema::createNewDatabase(pfad, QStringLiteral("!"));
        // The handle returned by creation is released. From here on only the program's own
        // database object is used.
        d.reset();
        auto db = db::Database::program();
        db::Transaction tx(*db);
        for (const Komponente& k : kAnlage) {
            // Folders, meaning rows without IdentNr, get type O, except for the template
            // Kreiselpumpe, which also has no IdentNr but is written as F. Katalog is 1 for rows
            // under the catalog root and for the children of the Vorlagen folder. Only components
            // get a responsible person. Maintenance-free weeks are filled only when wartungsfrei
            // is "J".
            const bool ordner = t(k.identNr).isEmpty();
            const bool vorlage = t(k.ueber) == QLatin1String("ROOTKatalo") || t(k.ueber) == QLatin1String("0000000008");
            db->execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text],"
                                       "[IdentNr],[Kostenstelle],[Lokalisierung],[Hersteller],[Typ],[WIVerantwortlicher],"
                                       "[BezugsJahr],[BezugsWoche],[KeineWartung],[KeineWartungWocheVon1],"
                                       "[KeineWartungWocheBis1]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        {t(k.index), t(k.ueber), (ordner && t(k.index) != QLatin1String("0000000009")) ? QStringLiteral("O")
                                                                                                          : QStringLiteral("F"),
                         vorlage ? QStringLiteral("1") : QStringLiteral("0"), t(k.name), t(k.identNr), t(k.kostenstelle),
                         t(k.lokalisierung), t(k.hersteller), t(k.typ), ordner ? QString() : QStringLiteral("Meier"),
                         QStringLiteral("2025"), QStringLiteral("01"), t(k.wartungsfrei),
                         t(k.wartungsfrei) == QLatin1String("J") ? QStringLiteral("12") : QString(),
                         t(k.wartungsfrei) == QLatin1String("J") ? QStringLiteral("14") : QString()});
        }
        // kAnlage uses the keys 1 to 9, so 10 is the next free number.
        db->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '10' WHERE [FileIndex] = 'LastIndex'"));
        // AnzahlPersonen stays empty on heading rows ("0000") and is 1 on every instruction.
        for (const Position& p : kPositionen)
            db->execute(QStringLiteral("INSERT INTO [ProtokollPositionen] ([TeNummer],[Objekt],[Anweisung],[Text],"
                                       "[Ausfuehrender],[Betriebszustand],[AnzahlPersonen],[Sicherheitshinweis],[Intervall],"
                                       "[Planzeit],[MaterialCode],[MaterialMenge],[Intervalltyp]) "
                                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        {t(p.te), t(p.objekt), t(p.anweisung), t(p.text), t(p.gewerk), t(p.zustand),
                         t(p.anweisung) == QLatin1String("0000") ? QString() : QStringLiteral("1"), t(p.hinweis),
                         t(p.intervall), t(p.zeit), t(p.material), t(p.menge), t(p.typ)});
        // Each catalog holds exactly the values that the components and positions above use.
        katalog(*db, QStringLiteral("Gewerke"), {QStringLiteral("Elektro"), QStringLiteral("Mechanik")});
        katalog(*db, QStringLiteral("Material"), {t("Wälzlagerfett"), QStringLiteral("Pumpenschlauch")});
        katalog(*db, QStringLiteral("SHinweise"),
                {QStringLiteral("Gegen Wiedereinschalten sichern"),
                 QStringLiteral("Freischalten, gegen Wiedereinschalten sichern, Spannungsfreiheit feststellen")});
        katalog(*db, QStringLiteral("Kostenstellen"), {QStringLiteral("4711"), QStringLiteral("4712")});
        katalog(*db, QStringLiteral("Lokalisierungen"), {QStringLiteral("Kesselhaus Ebene 0"), QStringLiteral("Wasseraufbereitung")});
        katalog(*db, QStringLiteral("Hersteller"),
                {QStringLiteral("Hydro"), QStringLiteral("KSB"), QStringLiteral("Prominent"), QStringLiteral("Siemens")});
        katalog(*db, QStringLiteral("Texte"),
                {t("Lager auf Laufgeräusche prüfen"), t("Gleitringdichtung auf Leckage prüfen"), QStringLiteral("Lager nachschmieren"),
                 t("Kupplung auf Verschleiß prüfen"), QStringLiteral("Stromaufnahme messen")});
        // Three repair orders: one from a finding, two recorded by hand.
        const QStringList felder{QStringLiteral("Name"),        QStringLiteral("IdentNr"),       QStringLiteral("LaufendeNummer"),
                                 QStringLiteral("Datum"),       QStringLiteral("Prioritaet"),    QStringLiteral("ZuErledigenBis"),
                                 QStringLiteral("Stunden"),     QStringLiteral("Minuten"),       QStringLiteral("Lohnkosten"),
                                 QStringLiteral("materialkosten"), QStringLiteral("Fremdkosten"), QStringLiteral("AuftragsHerkunft"),
                                 QStringLiteral("Auftragsart"), QStringLiteral("Schadensart"),   QStringLiteral("SchadensUrsache"),
                                 QStringLiteral("Bemerkung"),   QStringLiteral("Kostenstelle"),  QStringLiteral("Gewerk"),
                                 QStringLiteral("ErledigtJN"),  QStringLiteral("erledigtam")};
        const QList<QVariantList> auftraege{
            {QStringLiteral("Speisewasserpumpe P1"), QStringLiteral("P-101"), QStringLiteral("00001"), QStringLiteral("2025.03.24"),
             QStringLiteral("1"), QStringLiteral("2025.03.26"), QStringLiteral("2"), QStringLiteral("30"), QStringLiteral("120"),
             QStringLiteral("45"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
             QStringLiteral("0"), t("Gleitringdichtung tropft, Dichtung tauschen"), QStringLiteral("4711"),
             QStringLiteral("Mechanik"), false, QString()},
            {QStringLiteral("Antriebsmotor M1"), QStringLiteral("M-101"), QStringLiteral("00001"), QStringLiteral("2025.03.10"),
             QStringLiteral("3"), QStringLiteral("2025.09.06"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("60"),
             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
             QStringLiteral("0"), t("Lüfterhaube befestigen"), QStringLiteral("4711"), QStringLiteral("Elektro"), true,
             QStringLiteral("2025.03.12")},
            {QStringLiteral("Kiesfilter F1"), QStringLiteral("F-201"), QStringLiteral("00001"), QStringLiteral("2025.03.17"),
             QStringLiteral("2"), QStringLiteral("2025.04.30"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("240"),
             QStringLiteral("300"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
             QStringLiteral("0"), t("Filterkies ergänzen"), QStringLiteral("4712"), QStringLiteral("Mechanik"), false, QString()},
        };
        // Builds the column list and one placeholder per field from felder. Each row of auftraege
        // must therefore list its values in the same order and number as felder.
        QStringList namen, marken;
        for (const QString& f : felder) {
            namen << QLatin1Char('[') + f + QLatin1Char(']');
            marken << QStringLiteral("?");
        }
        for (const QVariantList& a : auftraege)
            db->execute(QStringLiteral("INSERT INTO [Erfassung] (%1) VALUES (%2)")
                            .arg(namen.join(QLatin1Char(',')), marken.join(QLatin1Char(','))),
                        a);
        // The planning run below works on the data committed here.
        tx.commit();

        // The week and the year's short-term work, planned by the program.
        for (const QString& woche : {kDemoWoche, QStringLiteral("00")}) {
            // Plans the demo week and week "00". Any result other than Geplant stops the set-up
            // and returns a text naming that week.
            const planung::PlanungsErgebnis e =
                planung::Planen(*db, {kDemoJahr, woche, QStringLiteral("Administrator"), QString()});
            if (e.ende != planung::PlanungsErgebnis::Geplant)
                return QStringLiteral("Die Woche %1 der Demoanlage wurde nicht geplant").arg(woche);
        }
        // Two orders of the week reported: one without finding, one with.
        db->execute(QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J', [Befund] = '', [Verbal] = ' ', [Datum] = ? "
                                   "WHERE [TeIndex] = '0000000002' AND [Woche] = ? AND [Objekt] = '000010' AND [Anweisung] = '0010'"),
                    {QStringLiteral("24.03.2025"), kDemoWoche});
        // The report date is written day first with dots, while the repair orders store year-first
        // dates.
        db->execute(QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J', [Befund] = 'F', [Verbal] = 'I', [Datum] = ?, "
                                   "[Bemerkung] = ? WHERE [TeIndex] = '0000000002' AND [Woche] = ? AND [Objekt] = '000010' "
                                   "AND [Anweisung] = '0020'"),
                    {QStringLiteral("24.03.2025"), t("Dichtung tropft, IS-Auftrag erstellt"), kDemoWoche});
    } catch (const db::DbError& e) {
        // A known error number gets the program's own text for a change to data. Otherwise the raw
        // number and description are returned.
        if (const QString m = db::momentText(e.number(), e.description(), db::Vorhaben::Aendern); !m.isEmpty()) return m;
        return QStringLiteral("Fehler Nummer: %1. Beschreibung: %2").arg(e.number()).arg(e.description());
    }
    // Reached only when nothing failed. It logs in the demo user as administrator and loads the
    // program options from the demo settings.
    frmLogin::UserName = kDemoBenutzer;
    frmLogin::UserLevel = QStringLiteral("Administrator");
    frmOptions::LadeOptionen();
    return QString();
}

}  // namespace handbuch
