/*
 * Makes the plants and the files the walk through the windows runs on. LegeLeereAnlageAn leaves
 * the work to an outside program. LegeVolleAnlageAn starts from the demo plant and grows it
 * through the program's database in a fixed order: users, the component tree, positions, catalogs
 * and maintenance-free periods in one transaction, then the archive, repair orders, the planned
 * weeks, the large week, the reports and the bookings. LegeDateienAn exports from the program's
 * database and writes sound and damaged files beside the exports. angeboteneDateien names the
 * files a dialog offers, and schadenDer says from a file's name or bytes why it cannot be read
 * whole.
 */
#include "tests/app/streifzuganlage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringConverter>

#include "bench/plantgen.h"
#include "core/messages.h"
#include "core/password.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "exchange/altformat.h"
#include "exchange/komponentenexport.h"
#include "exchange/positionsaustausch.h"
#include "feedback/verbuchung.h"
#include "handbuch/werkzeug/demoanlage.h"
#include "planning/planungslauf.h"
#include "tests/support/testsupport.h"

namespace streifzug {

namespace {

// Turns a UTF-8 literal, such as the entries' names with umlauts, into a QString; an empty literal
// gives an empty string.
QString t(const char* s)
{
    return QString::fromUtf8(s);
}

// The old-format tables whose text file is offered with a line missing.
const QStringList kTabellenMitFehlzeile{QStringLiteral("Objekt"), QStringLiteral("ProtokollKopf"),
                                        QStringLiteral("ProtokollPositionen")};

// One row of ProtokollKopf as literals. ueber is the parent's key: "ROOTProtok" for the top level,
// and "0000000008" marks a template (Katalog 1 in LegeVolleAnlageAn). Empty literals become empty
// fields.
struct Eintrag {
    const char* index;
    const char* ueber;
    const char* typ;   // "O" folder, "F" component
    const char* name;
    const char* identNr;
    const char* bezugsJahr;
    const char* bezugsWoche;
    const char* keineWartung;   // "J": weeks 44-46 and 10-12 are maintenance-free
};

// Below the demo plant's entries (keys 1 to 9):
// WI-Rundgang
//   Halle Nord
//     Ebene 1
//       Raum 12
//         Schrank A
//           Lüfter L1          70 positions, due 2024/22; two short-term ones
//         Ventil V1            1 position, due 2024/30
//         Ventil V2            3 positions, due 2024/31
//       Ventil V3              2 positions, due 2024/33
//     Prüfstand Großserie      3,000 positions, due 2024/20
//     Kompressor K1            2 positions, due 2024/45, maintenance-free then
//   Überlange Bezeichnung …    an empty folder with a name of the full width (50)
//   Großanlage                 1,000 components without positions, with the
//                              20,000 planned orders of week 2024/10
// Standards
//   Vorlagen
//     Lüfter                   a template with 3 positions
const Eintrag kEintraege[] = {
    {"0000000011", "ROOTProtok", "O", "Halle Nord", "", "", "", "N"},
    {"0000000012", "0000000011", "O", "Ebene 1", "", "", "", "N"},
    {"0000000013", "0000000012", "O", "Raum 12", "", "", "", "N"},
    {"0000000014", "0000000013", "O", "Schrank A", "", "", "", "N"},
    {"0000000015", "0000000014", "F", "Lüfter L1", "L-301", "2024", "22", "N"},
    {"0000000016", "0000000013", "F", "Ventil V1", "V-301", "2024", "30", "N"},
    {"0000000017", "0000000013", "F", "Ventil V2", "V-302", "2024", "31", "N"},
    {"0000000018", "0000000011", "F", "Prüfstand Großserie", "PS-1", "2024", "20", "N"},
    {"0000000019", "0000000012", "F", "Ventil V3", "V-303", "2024", "33", "N"},
    {"0000000020", "0000000011", "F", "Kompressor K1", "K-401", "2024", "45", "J"},
    {"0000000021", "0000000008", "F", "Lüfter", "", "2024", "01", "N"},
    {"0000000022", "ROOTProtok", "O", "Überlange Bezeichnung einer technischen Anlage ÄÖÜ", "", "", "", "N"},
};
// The first key after the entries, whose last is 22. Großanlage gets 23 and its components 24 to
// 1023, so LastIndex becomes 1024.
constexpr int kNaechsterSchluessel = 23;
// The large week: its folder, components and orders.
constexpr int kGrossKomponenten = 1000;
// Spread over kGrossKomponenten this gives 20000 / 1000 = 20 positions per component
// (positionsEach in LegeVolleAnlageAn).
constexpr int kGrossAuftraege = 20000;

// Positions of one component: anzahl due by "1J", grouped 20 to an object
// under a heading line; kurz short-term ones besides.
void positionen(db::Database& d, const QString& te, int anzahl, int kurz = 0)
{
    // One statement serves both heading lines and positions: a heading row has Anweisung "0000",
    // interval type L and empty fields. Example anzahl 70, kurz 2: 72 positions with i from 0 to
    // 71, objects 1 to 4, so 4 heading rows and 76 inserts in all.
    const QString sql = QStringLiteral(
        "INSERT INTO [ProtokollPositionen] ([TeNummer],[Objekt],[Anweisung],[Text],[Ausfuehrender],[Betriebszustand],"
        "[AnzahlPersonen],[Sicherheitshinweis],[Intervall],[Planzeit],[MaterialCode],[MaterialMenge],[Intervalltyp]) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Zero-pads to a fixed width: nummer(3, 6) gives "000003".
    auto nummer = [](int n, int stellen) { return QStringLiteral("%1").arg(n, stellen, 10, QLatin1Char('0')); };
    for (int i = 0; i < anzahl + kurz; ++i) {
        // Every 20 positions share an object. i 0 to 19 is object 1, and i 60 to 71 is object 4.
        const int objekt = i / 20 + 1;
        if (i % 20 == 0)
            d.execute(sql, {te, nummer(objekt, 6), QStringLiteral("0000"), QStringLiteral("Baugruppe %1").arg(objekt), QString(),
                            QString(), QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("L")});
        // The last kurz positions, those with i >= anzahl, get interval "WT" and type K instead of
        // "1J" and L.
        const bool kurzfristig = i >= anzahl;
        // Anweisung restarts per object: i 0 gives "0010", i 19 gives "0200", i 20 gives "0010"
        // again. So the reports on Anweisung 0010 hit the first position of each object. The other
        // fields cycle by i mod 3, 4 and 5.
        d.execute(sql, {te, nummer(objekt, 6), nummer((i % 20 + 1) * 10, 4),
                        t("Prüfschritt %1: Sichtprüfung, Geräusch und Temperatur").arg(i + 1),
                        i % 3 ? QStringLiteral("Mechanik") : QStringLiteral("Elektro"),
                        QString(QLatin1Char("RLX"[i % 3])), QStringLiteral("1"),
                        i % 4 ? QString() : QStringLiteral("Gegen Wiedereinschalten sichern"),
                        kurzfristig ? QStringLiteral("WT") : QStringLiteral("1J"), QStringLiteral("%1,0").arg(5 + i % 25),
                        i % 5 ? QString() : t("Wälzlagerfett"), i % 5 ? QStringLiteral("0,0") : QStringLiteral("0,5"),
                        kurzfristig ? QStringLiteral("K") : QStringLiteral("L")});
    }
}

// Adds five rows to a catalog table: a group, a subgroup under it, and one component each in the
// group, the subgroup and the root. One name holds quotes and an asterisk. Keys continue from the
// LastIndex row's Text, and the next free number is written back. Example LastIndex 7: keys from
// bench::key(7) to bench::key(11), then LastIndex 12.
void katalogErweitern(db::Database& d, const QString& tabelle)
{
    const QString q = db::Database::quoteName(tabelle);
    int naechster = d.scalar(QStringLiteral("SELECT [Text] FROM %1 WHERE [FileIndex] = 'LastIndex'").arg(q)).toInt();
    // A missing or non-numeric LastIndex reads as 0 through toInt; the floor makes numbering start
    // at 1.
    naechster = qMax(naechster, 1);
    auto neu = [&](const QString& ueber, const QString& typ, const QString& text) {
        const QString key = bench::key(naechster++);
        d.execute(QStringLiteral("INSERT INTO %1 ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES (?,?,?,?)").arg(q),
                  {key, ueber, typ, text});
        return key;
    };
    const QString gruppe = neu(QStringLiteral("ROOT"), QStringLiteral("O"), t("Gruppe Ä"));
    const QString unter = neu(gruppe, QStringLiteral("O"), QStringLiteral("Untergruppe"));
    neu(gruppe, QStringLiteral("F"), tabelle.left(4) + t(" Größe 1"));
    neu(unter, QStringLiteral("F"), tabelle.left(4) + QStringLiteral(" 'Spezial' *"));
    neu(QStringLiteral("ROOT"), QStringLiteral("F"), tabelle.left(4) + QStringLiteral(" Standard"));
    d.execute(QStringLiteral("UPDATE %1 SET [Text] = ? WHERE [FileIndex] = 'LastIndex'").arg(q), {QString::number(naechster)});
}

// Plans a week as Administrator. Both Geplant and NichtsZuPlanen count as success, so a week with
// nothing to plan does not fail the setup. Every other end gives a message naming the week.
QString planen(db::Database& d, const QString& jahr, const QString& woche)
{
    const planung::PlanungsErgebnis e = planung::Planen(d, {jahr, woche, QStringLiteral("Administrator"), QString()});
    if (e.ende != planung::PlanungsErgebnis::Geplant && e.ende != planung::PlanungsErgebnis::NichtsZuPlanen)
        return QStringLiteral("Die Woche %1/%2 wurde nicht geplant").arg(jahr, woche);
    return QString();
}

bool schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    // True only when the file opens and every byte is written. Empty content gives an empty file,
    // since 0 equals 0.
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// One record of an old-format table: a value per field, one per line.
QByteArray altDatensatz(const QString& tabelle, int nr)
{
    QStringList zeilen;
    // The first matching rule wins, tested on the lowercased field name. A name containing
    // "nummer" takes the number even if it also contains "jahr". Example nr 0: numbers 100, Objekt
    // "000001", Anweisung "0010", week "01".
    for (const QString& feld : exchange::altformat::Felder(tabelle)) {
        const QString f = feld.toLower();
        if (f.contains(QLatin1String("nummer")) || f == QLatin1String("ze") || f.contains(QLatin1String("schluessel")))
            zeilen << QString::number(100 + nr);
        else if (f == QLatin1String("objekt"))
            zeilen << QStringLiteral("%1").arg(nr + 1, 6, 10, QLatin1Char('0'));
        else if (f == QLatin1String("anweisung"))
            zeilen << QStringLiteral("%1").arg((nr + 1) * 10, 4, 10, QLatin1Char('0'));
        else if (f.contains(QLatin1String("jahr")))
            zeilen << QStringLiteral("24");
        else if (f.contains(QLatin1String("woche")))
            zeilen << QStringLiteral("%1").arg(nr + 1, 2, 10, QLatin1Char('0'));
        else if (f == QLatin1String("kennzeichen"))
            zeilen << QStringLiteral("A");
        else if (f.contains(QLatin1String("intervall")))
            zeilen << QStringLiteral("4W");
        else
            zeilen << t("Wert %1 für %2 (Größe ä)").arg(nr).arg(feld);
    }
    // Latin1 keeps each umlaut to one byte. Every field ends in CRLF, the last one too, so a
    // record of n fields holds exactly n newlines; schadenDer and the line removal in
    // LegeDateienAn both count on that.
    auto cp1252 = QStringEncoder(QStringConverter::Latin1);
    return cp1252.encode(zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

}  // namespace

const QList<Benutzer>& benutzer()
{
    // Built once on the first call. Name and level differ for Meister (Master) and Nutzer (User);
    // benutzerDerStufe maps back by level.
    static const QList<Benutzer> liste{
        {QStringLiteral("Administrator"), QStringLiteral("Administrator")},
        {QStringLiteral("Meister"), QStringLiteral("Master")},
        {QStringLiteral("Nutzer"), QStringLiteral("User")},
        {QStringLiteral("Auswerter"), QStringLiteral("Auswerter")},
        {QStringLiteral("Werker"), QStringLiteral("Werker")},
    };
    return liste;
}

QString benutzerDerStufe(const QString& stufe)
{
    // The first user of that level, or an empty string when no user has it.
    for (const Benutzer& b : benutzer())
        if (b.stufe == stufe) return b.name;
    return QString();
}

// Hands the administrator password to newdb through the environment, not the command line, and
// passes the database path QOR.mdb in ordner.
QString LegeLeereAnlageAn(const QString& ordner, const QString& newdb)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOR_ADMIN_PASSWORD"), kPasswort);
    p.setProcessEnvironment(env);
    p.start(newdb, {QDir(ordner).filePath(QStringLiteral("QOR.mdb"))});
    // Waits at most 120 seconds. A timeout, a crash or a non-zero exit code all fail, and the
    // message carries standard error before standard output.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("qor-newdb: ") + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    return QString();
}

QString LegeVolleAnlageAn(const QString& ordner)
{
    // Every later step needs the demo plant and the old-format file. Either failing ends here with
    // its own message.
    const QString demo = handbuch::LegeDemoanlageAn(ordner);
    if (!demo.isEmpty()) return demo;
    if (!exchange::altformat::ErzeugeWennFehlt(ordner)) return QStringLiteral("OldQor.mdb fehlt");
    auto d = db::Database::program();
    // Any DbError from the steps below, inside or outside the transaction, becomes one message
    // with its number and description.
    try {
        {
            // Only users, tree, positions, catalogs and maintenance-free periods share this
            // transaction. The steps after the block run on their own.
            db::Transaction tx(*d);
            // One hash for all users, so each logs in with kPasswort. The administrator row exists
            // already, so only its password is updated.
            const QString hash = hashPassword(kPasswort);
            d->execute(QStringLiteral("UPDATE [User] SET [Paßwort] = ? WHERE [Name] = 'Administrator'"), {hash});
            for (const Benutzer& b : benutzer()) {
                if (b.stufe == QLatin1String("Administrator")) continue;
                // The Werker level is stored as "Werker(Elektro)", while benutzer() and the login
                // compare against "Werker".
                const QString gespeichert = b.stufe == QLatin1String("Werker") ? QStringLiteral("Werker(Elektro)") : b.stufe;
                db::schema::addUser(*d, b.name, hash, gespeichert);
            }
            for (const Eintrag& e : kEintraege) {
                const bool wartungsfrei = QLatin1String(e.keineWartung) == QLatin1String("J");
                const bool vorlage = QLatin1String(e.ueber) == QLatin1String("0000000008");
                d->execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text],"
                                          "[IdentNr],[Kostenstelle],[Lokalisierung],[Hersteller],[WIVerantwortlicher],"
                                          "[BezugsJahr],[BezugsWoche],[KeineWartung],[KeineWartungWocheVon1],"
                                          "[KeineWartungWocheBis1],[KeineWartungWocheVon2],[KeineWartungWocheBis2]) "
                                          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                           {t(e.index), t(e.ueber), t(e.typ), vorlage ? QStringLiteral("1") : QStringLiteral("0"), t(e.name),
                            t(e.identNr), QStringLiteral("4711"), QStringLiteral("Halle Nord"), QStringLiteral("Siemens"),
                            QStringLiteral("Meier"), t(e.bezugsJahr), t(e.bezugsWoche), t(e.keineWartung),
                            wartungsfrei ? QStringLiteral("44") : QString(), wartungsfrei ? QStringLiteral("46") : QString(),
                            wartungsfrei ? QStringLiteral("10") : QString(), wartungsfrei ? QStringLiteral("12") : QString()});
            }
            // The large plant part: a folder of components that hold the
            // orders of one week and nothing else.
            const QString gross = bench::key(kNaechsterSchluessel);
            // The folder of the large week, directly under the root, with key 23.
            d->execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text]) "
                                      "VALUES (?,'ROOTProtok','O','0',?)"),
                       {gross, t("Großanlage")});
            // Zero-padded names ("Komponente 000000" to "Komponente 000999") sort as text in the
            // same order as by number.
            for (int k = 0; k < kGrossKomponenten; ++k)
                d->execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text],"
                                          "[IdentNr]) VALUES (?,?,'F','0',?,?)"),
                           {bench::key(kNaechsterSchluessel + 1 + k), gross,
                            QStringLiteral("Komponente %1").arg(k, 6, 10, QLatin1Char('0')), QStringLiteral("GA-%1").arg(k)});
            // The next free key after the 1000 components: 23 + 1 + 1000 = 1024.
            d->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = ? WHERE [FileIndex] = 'LastIndex'"),
                       {QString::number(kNaechsterSchluessel + 1 + kGrossKomponenten)});
            // Position counts per component as in the tree comment above kEintraege; 0000000021 is
            // the template Lüfter.
            positionen(*d, QStringLiteral("0000000015"), 70, 2);
            positionen(*d, QStringLiteral("0000000016"), 1);
            positionen(*d, QStringLiteral("0000000017"), 3);
            positionen(*d, QStringLiteral("0000000018"), 3000);
            positionen(*d, QStringLiteral("0000000019"), 2);
            positionen(*d, QStringLiteral("0000000020"), 2);
            positionen(*d, QStringLiteral("0000000021"), 3);
            for (const QString& k : db::schema::catalogTables()) katalogErweitern(*d, k);
            // The third row has empty weeks and only a comment.
            d->execute(QStringLiteral("INSERT INTO [WartungsfreieZeit] ([WocheVon],[WocheBis],[Kommentar]) VALUES "
                                      "('01','05','Jahresanfang'),('30','32','Sommerstillstand'),('',  '', 'nur Kommentar')"));
            tx.commit();
        }
        // The archive of two earlier years, as the benchmarks have it.
        bench::Plant archiv;
        archiv.year = QStringLiteral("2023");
        for (const char* k : {"0000000002", "0000000003", "0000000004", "0000000006", "0000000007"})
            archiv.componentKeys.push_back(t(k));
        // Starts from the smallest size and sets only what the archive needs: one position
        // component per archived key, 400 rows per year.
        bench::PlantSize groesse = bench::plantSize(0.0);
        groesse.positionComponents = int(archiv.componentKeys.size());
        groesse.archiveRowsPerYear = 400;
        bench::generateArchive(*d, groesse, archiv);
        // Repair orders of the new components, as the benchmarks make them.
        const QList<QPair<QString, QString>> namen{{t("Lüfter L1"), QStringLiteral("L-301")},
                                                   {QStringLiteral("Ventil V1"), QStringLiteral("V-301")},
                                                   {QStringLiteral("Ventil V2"), QStringLiteral("V-302")},
                                                   {t("Prüfstand Großserie"), QStringLiteral("PS-1")},
                                                   {QStringLiteral("Ventil V3"), QStringLiteral("V-303")}};
        // The callback maps an index to the name and ident number of one of the five new
        // components listed in namen.
        bench::generateRepairOrders(*d, 25, [&](int k) { return std::make_pair(namen[k].first, namen[k].second); });

        // The weeks, planned by the program: 3,000 orders, 70, 1, 3, 2 (all
        // reported below), 2 in a maintenance-free window, the year's short-term
        // work, and a week with nothing to plan.
        for (const char* w : {"20", "22", "30", "31", "33", "45", "00", "40"}) {
            const QString fehler = planen(*d, QStringLiteral("2024"), t(w));
            if (!fehler.isEmpty()) return fehler;
        }
        // The week of 20,000 orders, as the benchmarks plan it.
        bench::Plant gross;
        gross.year = QStringLiteral("2024");
        gross.week = QStringLiteral("10");
        // Keys 24 to 1023, the components inserted under Großanlage.
        for (int k = 0; k < kGrossKomponenten; ++k) gross.componentKeys.push_back(bench::key(kNaechsterSchluessel + 1 + k));
        bench::PlantSize grossGroesse = bench::plantSize(0.0);
        grossGroesse.weekOrders = kGrossAuftraege;
        // 20000 / 1000 = 20 positions per component, matching kGrossAuftraege.
        grossGroesse.positionsEach = kGrossAuftraege / kGrossKomponenten;
        bench::generateWeek(*d, grossGroesse, gross);
        // Reports: week 33 completely, some of week 20 and 22 with findings.
        d->execute(QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J', [Befund] = '', [Verbal] = ' ', [Datum] = '12.08.2024' "
                                  "WHERE [Jahr] = '2024' AND [Woche] = '33'"));
        // Befund takes one letter of 'RFS' at 1 + Objekt mod 3. Objekt 000001 gives position 2,
        // 'F'; 000003 gives position 1, 'R'. Only Anweisung 0010 is reported, the first position
        // of each object.
        d->execute(QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J', [Befund] = substr('RFS', 1 + CAST([Objekt] AS "
                                  "INTEGER) % 3, 1), [Verbal] = 'I', [Datum] = '14.05.2024', [Bemerkung] = 'Befund beim "
                                  "Rundgang' WHERE [Jahr] = '2024' AND [Woche] IN ('20','22') AND [Anweisung] = '0010'"));
        // Booked weeks: 2024/30 booked and deleted, 2024/31 booked and kept.
        rueckmeldung::WocheVerbuchen(*d, QStringLiteral("2024"), QStringLiteral("30"), true);
        rueckmeldung::WocheVerbuchen(*d, QStringLiteral("2024"), QStringLiteral("31"), false);
        // No free pages: a disk that is full for a step lets nothing new in.
        d->execute(QStringLiteral("VACUUM"));
    } catch (const db::DbError& e) {
        return QStringLiteral("Fehler Nummer: %1. Beschreibung: %2").arg(e.number()).arg(e.description());
    }
    // Reached only when every step succeeded; each error return above skips it.
    msg::setHandler({});
    return QString();
}

void LegeDateienAn(const QString& ordner, const QString& fremdJet, const QString& wmf)
{
    const QDir dir(ordner);
    auto d = db::Database::program();
    // The same three keys go into both exports below; only the last argument differs.
    const QStringList keys{QStringLiteral("0000000002"), QStringLiteral("0000000006"), QStringLiteral("0000000015")};
    try {
        exchange::ExportKomponentenAccess(*d, keys, dir.filePath(QStringLiteral("Objekte.mdb")), false);
        exchange::ExportKomponentenAccess(*d, keys, dir.filePath(QStringLiteral("Auftraege.mdb")), true);
        // The positions of two components, a table each, for the positions import.
        for (const char* k : {"0000000015", "0000000017"})
            exchange::PositionenExportieren(*d, QString::fromLatin1(k), dir.filePath(QStringLiteral("Positionen.mdb")),
                                            [] { return true; });
    } catch (const db::DbError&) {
        // Without the exports the dialogs offer the other files.
    }
    // QFile::copy does not overwrite, so a Fremd.mdb already in the folder stays as it is.
    QFile::copy(fremdJet, dir.filePath(QStringLiteral("Fremd.mdb")));
    QByteArray kaputt;
    // 4096 bytes from a fixed formula, so Kaputt.mdb has the same content on every run.
    for (int i = 0; i < 4096; ++i) kaputt.append(char((i * 37 + 11) & 0xff));
    // The length 19 is given explicitly because the literal holds zero bytes; a plain char pointer
    // would stop at the first of them.
    schreibe(dir.filePath(QStringLiteral("Kaputt.mdb")), QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 19) + kaputt);
    // Tables without fields get no file, the same filter angeboteneDateien uses, so the names
    // offered match the files written.
    for (const QString& tabelle : exchange::altformat::Tabellen()) {
        if (exchange::altformat::Felder(tabelle).isEmpty()) continue;
        QByteArray inhalt;
        for (int nr = 0; nr < 3; ++nr) inhalt += altDatensatz(tabelle, nr);
        schreibe(dir.filePath(tabelle + QStringLiteral(".txt")), inhalt);
    }
    schreibe(dir.filePath(QStringLiteral("leer.txt")), QByteArray());
    // Two lines only, fewer than the fields of one record for a table of more than two fields.
    schreibe(dir.filePath(QStringLiteral("halb.txt")), QByteArray("123\r\nA\r\n"));
    // Damaged files beside the sound ones: text files of the old format with
    // a line missing in the middle (every later record would take the next
    // one's fields) or a block of zero bytes, and exports cut short by an
    // interrupted copy (their size no whole number of their pages).
    for (const QString& tabelle : kTabellenMitFehlzeile) {
        QByteArray inhalt;
        for (int nr = 0; nr < 5; ++nr) inhalt += altDatensatz(tabelle, nr);
        QList<QByteArray> zeilen = inhalt.split('\n');
        zeilen.removeAt(2 * exchange::altformat::Felder(tabelle).size() + 1);
        schreibe(dir.filePath(tabelle + QStringLiteral("_Zeile_fehlt.txt")), zeilen.join('\n'));
    }
    // A sound record, 4096 zero bytes, then another record; schadenDer reports it by its zero
    // bytes.
    schreibe(dir.filePath(QStringLiteral("ProtokollKopf_Nullbytes.txt")),
             altDatensatz(QStringLiteral("ProtokollKopf"), 0) + QByteArray(4096, '\0') + altDatensatz(QStringLiteral("ProtokollKopf"), 1));
    for (const char* n : {"Objekte", "Positionen", "Fremd"}) {
        const QByteArray ganz = qortest::fileContents(dir.filePath(QString::fromLatin1(n) + QStringLiteral(".mdb")));
        // A missing or short file yields no cut copy. Even keeping half a page plus 100 bytes
        // would leave little to read.
        if (ganz.size() < 4096) continue;
        // An SQLite file's page size stands in its header (bytes 16 and 17,
        // 1 meaning 65536); a Jet file's pages are 2 or 4 KB.
        const bool sqlite = ganz.startsWith("SQLite format 3");
        int seite = sqlite ? (quint8(ganz[16]) << 8 | quint8(ganz[17])) : 4096;
        if (seite == 1) seite = 65536;
        // Drops one and a half pages plus 100 bytes, keeping at least half a page plus 100.
        // Example page 4096, size 40960: 40960 - 4096 - 2048 - 100 = 34716, and 34716 mod 4096 is
        // 1948, not a whole page.
        const qsizetype rest = qMax<qsizetype>(seite / 2 + 100, ganz.size() - seite - seite / 2 - 100);
        schreibe(dir.filePath(QString::fromLatin1(n) + QStringLiteral("_abgeschnitten.mdb")), ganz.left(rest));
    }
    // One small picture saved in two formats; the WMF cannot come from QImage, so it is copied
    // from wmf.
    QImage bild(320, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        p.setPen(Qt::darkBlue);
        p.drawRect(10, 10, 300, 180);
        p.drawLine(10, 10, 310, 190);
    }
    bild.save(dir.filePath(QStringLiteral("QOR_B01.JPG")), "JPG");
    bild.save(dir.filePath(QStringLiteral("QOR_B02.BMP")), "BMP");
    QFile::copy(wmf, dir.filePath(QStringLiteral("QOR_B03.WMF")));
}

QStringList angeboteneDateien(const QString& endung)
{
    // The list includes Fehlt.mdb and Fehlt.txt, which LegeDateienAn never writes, so a dialog
    // also meets files that do not exist. Only three mdb files have cut copies.
    const QStringList mdb{QStringLiteral("Objekte.mdb"),
                          QStringLiteral("Auftraege.mdb"),
                          QStringLiteral("Positionen.mdb"),
                          QStringLiteral("Fremd.mdb"),
                          QStringLiteral("Kaputt.mdb"),
                          QStringLiteral("Fehlt.mdb"),
                          QStringLiteral("Objekte_abgeschnitten.mdb"),
                          QStringLiteral("Positionen_abgeschnitten.mdb"),
                          QStringLiteral("Fremd_abgeschnitten.mdb")};
    QStringList txt{QStringLiteral("leer.txt"), QStringLiteral("halb.txt"), QStringLiteral("Fehlt.txt"),
                    QStringLiteral("ProtokollKopf_Nullbytes.txt")};
    for (const QString& tabelle : exchange::altformat::Tabellen())
        if (!exchange::altformat::Felder(tabelle).isEmpty()) txt << tabelle + QStringLiteral(".txt");
    for (const QString& tabelle : kTabellenMitFehlzeile) txt << tabelle + QStringLiteral("_Zeile_fehlt.txt");
    // "mdb" and "txt" give their own list. Any other suffix, the empty one included, gives both
    // with the text files first.
    if (endung == QLatin1String("mdb")) return mdb;
    if (endung == QLatin1String("txt")) return txt;
    return txt + mdb;
}

}  // namespace streifzug

namespace streifzug {

QString schadenDer(const QString& pfad, const QString& tabelle)
{
    const QFileInfo fi(pfad);
    const QString n = fi.fileName();
    // Existence is tested first, so Fehlt.mdb and Fehlt.txt both answer "die Datei fehlt".
    if (!fi.exists()) return QStringLiteral("die Datei fehlt");
    // Access files are judged by name alone: Kaputt.mdb and the cut copies. Every other existing
    // Access file counts as sound.
    if (tabelle.isEmpty()) {
        if (n == QLatin1String("Kaputt.mdb")) return QStringLiteral("keine Access-Datei");
        if (n.endsWith(QLatin1String("_abgeschnitten.mdb"))) return QStringLiteral("abgeschnitten, ihre Größe kein Vielfaches ihrer Seiten");
        return QString();
    }
    const QByteArray b = qortest::fileContents(pfad);
    // Zero bytes are tested before lines, so ProtokollKopf_Nullbytes.txt is reported for them even
    // if its line count would fit.
    if (b.contains('\0')) return QStringLiteral("sie enthält Null-Bytes");
    const qsizetype felder = exchange::altformat::Felder(tabelle).size();
    // An empty file such as leer.txt counts as sound. A table without fields is not divided by
    // zero.
    if (felder == 0 || b.isEmpty()) return QString();
    // One field per line: the lines are a whole number of records.
    const qsizetype zeilen = b.count('\n') + (b.endsWith('\n') ? 0 : 1);
    if (zeilen % felder != 0)
        return QStringLiteral("%1 Zeilen, kein Vielfaches der %2 Felder eines Datensatzes von %3").arg(zeilen).arg(felder).arg(tabelle);
    return QString();
}

}  // namespace streifzug
