/*
 * Supplies the rules and texts of repair-order recording. Code fields are stored as their index in
 * fixed lists, and dates convert between the d.m.yy display and the stored year-first text. New
 * orders get the next running number within their name and ident number and are inserted inside a
 * transaction. Messages explain the outcome after another program deleted or changed an order.
 * Filter conditions from bedingungen, optionally narrowed by mitZusatz, are shared by the order
 * list, the pick lists and AuftragsFolge, so all of them see the same orders.
 */
#include "repairorders/erfassung.h"

#include <QRegularExpression>

#include "core/clock.h"
#include "core/conv.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "db/textcompare.h"

namespace erfassung {

const QStringList& HerkunftListe()
{
    // The stored code is an entry's position in the list, so reordering or inserting entries would
    // change what stored codes mean; index 0 is "Keine Angabe" in each list.
    static const QStringList l{QStringLiteral("Keine Angabe"), QStringLiteral("WI"), QStringLiteral("Produktion"),
                               QStringLiteral("Reparatur"), QStringLiteral("Sonstiges")};
    return l;
}

const QStringList& AuftragsartListe()
{
    static const QStringList l{QStringLiteral("Keine Angabe"),        QStringLiteral("Befundbearbeitung WI"),
                               QStringLiteral("Fremdleist.f. Dritte"), QStringLiteral("Investition/Neubau"),
                               QStringLiteral("Gepl. IS (Reparatur)"), QStringLiteral("Ungepl. IS (Störung)"),
                               QStringLiteral("Teil-IS")};
    return l;
}

const QStringList& SchadensartListe()
{
    static const QStringList l{
        QStringLiteral("Keine Angabe"),       QStringLiteral("Alterung"),          QStringLiteral("Beschädigung"),
        QStringLiteral("Crash"),              QStringLiteral("Dichtigkeit"),       QStringLiteral("Elektrische Anlage"),
        QStringLiteral("Festgang"),           QStringLiteral("Geräusch"),          QStringLiteral("Hydraulikfehler"),
        QStringLiteral("Isolation/Kurzschluß"), QStringLiteral("Kontakt"),         QStringLiteral("Lose"),
        QStringLiteral("Magnetisierung"),     QStringLiteral("Normaler Verschleiß"), QStringLiteral("Pneumatik"),
        QStringLiteral("Oxydation/Rost"),     QStringLiteral("Riss"),              QStringLiteral("Scheuern"),
        QStringLiteral("Temperaturfehler"),   QStringLiteral("Unwucht/Vibration"), QStringLiteral("Verschmutzung"),
        QStringLiteral("Wirkung/Funktion"),   QStringLiteral("Sonstiges")};
    return l;
}

const QStringList& UrsacheListe()
{
    static const QStringList l{QStringLiteral("Keine Angabe"),      QStringLiteral("Bedienungsfehler"),
                               QStringLiteral("Äußere Einwirkung"), QStringLiteral("IH-Mangel"),
                               QStringLiteral("Material-Mangel"),   QStringLiteral("Sonstiges")};
    return l;
}

int CodeIndex(const QStringList& liste, const QString& gespeichert)
{
    bool ok = false;
    // The trimmed text must parse as a whole integer within the list; " 3 " gives 3, while "3.0",
    // "-1" or a value past the end gives -1.
    const int i = gespeichert.trimmed().toInt(&ok);
    return ok && i >= 0 && i < liste.size() ? i : -1;
}

QString CodeText(const QStringList& liste, const QString& gespeichert)
{
    const int i = CodeIndex(liste, gespeichert);
    // An unknown or out-of-range code is shown as empty.
    return i >= 0 ? liste[i] : QString();
}

QString TextErlaubtePrioritaet()
{
    return QStringLiteral(
        "Erlaubte Werte für Priorität: 0 = heute, 1 = in 2 Tagen, 2 = manuelle Eingabe, 3 = in 180 Tagen");
}

QString FaelligkeitFuerPrioritaet(const QString& prioritaet, const QDate& heute)
{
    // The match is exact, so " 0" falls through to the null result. Priority 2 returns an empty
    // but non-null string, which callers can tell apart from an unknown priority with isNull.
    if (prioritaet == QLatin1String("0")) return dateDMY(heute);
    if (prioritaet == QLatin1String("1")) return dateDMY(heute.addDays(2));
    if (prioritaet == QLatin1String("2")) return QString(QLatin1String(""));
    if (prioritaet == QLatin1String("3")) return dateDMY(heute.addDays(180));
    return QString();
}

QDate LeseDatum(const QString& text)
{
    // Accepts d.m.yy or d.m.yyyy with one- or two-digit day and month and blanks around them; a
    // three-digit year is refused.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return QDate();
    int y = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // The century that brings the year nearest the current one: from 50
        // years back to 49 years ahead.
        const int jetzt = Today().year();
        // With a current year of 2030, "79" gives 2079, but "80" gives 2080, which is past 2079
        // and becomes 1980.
        y += (jetzt / 100) * 100;
        if (y > jetzt + 49) y -= 100;
        else if (y < jetzt - 50) y += 100;
    }
    // A date such as 31.02 matches the pattern but yields an invalid QDate.
    return QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
}

QString GespeichertesDatum(const QString& angezeigt)
{
    // Blank input is stored as an empty non-null text, and unreadable text is stored as typed
    // rather than dropped.
    if (angezeigt.trimmed().isEmpty()) return QString(QLatin1String(""));
    const QDate d = LeseDatum(angezeigt);
    return d.isValid() ? dateYMD(d) : angezeigt;
}

QString AngezeigtesDatum(const QString& gespeichert)
{
    const QDate d = parseYMD(gespeichert);
    // This is the reverse of GespeichertesDatum: stored year-first text shows day-first, and
    // anything else is shown unchanged.
    return d.isValid() ? dateDMY(d) : gespeichert;
}

QString FaelligkeitsText(const QDate& datum)
{
    const QString kurz = datum.toString(QStringLiteral("dd.MM.yy"));
    // The two-digit year is used only when reading it back gives the same date, that is within
    // LeseDatum's window; otherwise the year has four digits.
    return LeseDatum(kurz) == datum ? kurz : datum.toString(QStringLiteral("dd.MM.yyyy"));
}

bool MinutenErlaubt(const QString& minuten)
{
    // Non-numeric text passes; a number over 59, such as "60", is refused.
    return !IsNumeric(minuten) || CDbl(minuten) <= 59;
}

QString NaechsteLaufendeNummer(db::Database& d, const QString& name, const QString& identNr)
{
    // Only the orders of the number count; in the order Name, IdentNr,
    // LaufendeNummer they keep their places relative to each other.
    auto rs = db::Recordset::open(
        d.shared_from_this(),
        QStringLiteral("SELECT [Name], [LaufendeNummer] FROM [Erfassung] WHERE [IdentNr] = ? "
                       "ORDER BY [Name], [IdentNr], [LaufendeNummer]"),
        db::RecordsetType::Snapshot, {identNr});
    // Rows before the first one whose name matches in the program's collation are skipped; from
    // that row on, every row is counted.
    double hoechste = 0;
    bool gefunden = false;
    for (; !rs.eof(); rs.moveNext()) {
        if (!gefunden) {
            if (db::compareText(rs.text(0), name) != 0) continue;
            gefunden = true;
        }
        const QString nr = rs.text(1);
        // Blank or non-numeric numbers are ignored, and Fix drops any fraction, so "00012" counts
        // as 12.
        if (nr.trimmed().isEmpty() || !IsNumeric(nr)) continue;
        hoechste = std::max(hoechste, Fix(CDbl(nr)));
    }
    // The top is 32767, and higher raises error 6. If the highest number is 41 the result is
    // "00042", and if none is found it is "00001".
    if (hoechste >= 32767) throw db::DbError(6, QStringLiteral("Überlauf"));
    return QStringLiteral("%1").arg(int(hoechste) + 1, 5, 10, QLatin1Char('0'));
}

QString NeuenAuftragAnlegen(db::Database& d, const NeuerAuftrag& a, const QDate& heute)
{
    // The check, the numbering and the insert run in one transaction, and the commit comes only
    // after the insert, so an exception anywhere skips it.
    db::Transaction tx(d);
    // The optional check runs inside the transaction against the same database and can stop the
    // insert by throwing.
    if (a.pruefen) a.pruefen(d);
    const QString nr = NaechsteLaufendeNummer(d, a.Name, a.IdentNr);
    // The codes are stored as decimal index text. A new order gets priority "0", due today (as
    // FaelligkeitFuerPrioritaet gives for "0"), marked not done with an empty done date.
    d.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Stunden],[Minuten],"
                             "[Lohnkosten],[materialkosten],[Fremdkosten],[Kostenstelle],[Gewerk],[AuftragsHerkunft],"
                             "[Auftragsart],[Schadensart],[SchadensUrsache],[Bemerkung],[Prioritaet],[ZuErledigenBis],"
                             "[ErledigtJN],[erledigtam]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
              {a.Name, a.IdentNr, nr, GespeichertesDatum(a.MeldeDatum), a.Stunden, a.Minuten, a.Lohnkosten,
               a.Materialkosten, a.Fremdkosten, a.Kostenstelle, a.Gewerk, QString::number(a.Herkunft),
               QString::number(a.Auftragsart), QString::number(a.Schadensart), QString::number(a.Ursache),
               a.Bemerkung, QStringLiteral("0"), dateYMD(heute), false, QString(QLatin1String(""))});
    tx.commit();
    return nr;
}

QStringList SchluesselFelder()
{
    // This order matches the key order of AuftragsFolge, whose editable row uses these as its key
    // fields.
    return {QStringLiteral("Name"), QStringLiteral("IdentNr"), QStringLiteral("LaufendeNummer")};
}

QString IsAuftragsName(const Schluessel& k)
{
    return QStringLiteral("%1 / %2 / %3").arg(k.Name, k.IdentNr, k.LaufendeNummer);
}

std::optional<Schluessel> AlsSchluessel(const std::optional<QVariantList>& werte)
{
    // Anything but exactly three values gives no key.
    if (!werte || werte->size() != 3) return std::nullopt;
    return Schluessel{werte->at(0).toString(), werte->at(1).toString(), werte->at(2).toString()};
}

namespace {

bool gleich(const Schluessel& a, const Schluessel& b)
{
    // The comparison is exact, unlike the collation used for running numbers, so a difference only
    // in case counts as a new key.
    return a.Name == b.Name && a.IdentNr == b.IdentNr && a.LaufendeNummer == b.LaufendeNummer;
}

}  // namespace

QString TextAuswahlDanach(const std::optional<Schluessel>& jetzt, const Schluessel& vorher)
{
    if (!jetzt) return QStringLiteral("In der Liste ist kein Auftrag ausgewählt.");
    // All the "...Danach" texts follow one pattern: no key means nothing is selected, an equal key
    // means the same order, and any other key is named as the order's new key.
    if (gleich(*jetzt, vorher)) return QStringLiteral("Der Auftrag ist in der Liste weiter ausgewählt.");
    return QStringLiteral("Der Auftrag steht jetzt als '%1' in der Liste und ist ausgewählt.").arg(IsAuftragsName(*jetzt));
}

QString TextMarkierungDanach(int markiert)
{
    // Zero or a negative count means nothing is marked.
    if (markiert < 1) return QStringLiteral("In der Liste ist kein Auftrag mehr markiert.");
    return QStringLiteral("Markiert sind jetzt nur die gewählten Aufträge, die noch so gespeichert sind, wie die Liste sie "
                          "zeigte.");
}

QString TextLoeschFrage(const Schluessel& k)
{
    return QStringLiteral("Wollen Sie wirklich löschen?\n\nAusgewählt ist der Auftrag '%1'.").arg(IsAuftragsName(k));
}

QString TextNichtGeoeffnet(int number, const Schluessel& k, const std::optional<Schluessel>& jetzt)
{
    // Any number other than errRecordDeleted is worded as "changed".
    const QString was = number == db::errRecordDeleted ? QStringLiteral("gelöscht") : QStringLiteral("geändert");
    QString t = QStringLiteral("'%1' wurde inzwischen von einem anderen Programm %2 und kann so nicht geöffnet werden. Das "
                               "Fenster zeigt jetzt, was die Datenbank enthält. ")
                    .arg(IsAuftragsName(k), was);
    if (jetzt)
        t += QStringLiteral("Der Auftrag steht jetzt als '%1' in der Liste und ist ausgewählt; öffnen Sie ihn dort noch "
                            "einmal.")
                 .arg(IsAuftragsName(*jetzt));
    else
        t += QStringLiteral("In der Liste ist kein Auftrag ausgewählt.");
    return db::textWithNumber(number, t);
}

QString TextFensterDanach(const std::optional<Schluessel>& jetzt, const Schluessel& vorher)
{
    if (!jetzt) return QStringLiteral("Es zeigt keinen Auftrag an.");
    if (gleich(*jetzt, vorher)) return QStringLiteral("Es zeigt den Auftrag weiter an.");
    return QStringLiteral("Es zeigt den Auftrag jetzt als '%1' an.").arg(IsAuftragsName(*jetzt));
}

QString TextNeuanlageDanach(const std::optional<Schluessel>& jetzt, const Schluessel& vorher)
{
    const QString t = QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält. ");
    if (!jetzt)
        return t + QStringLiteral("Es zeigt keinen Auftrag an; Abbruch schließt es, ohne etwas zu löschen.");
    return t + TextFensterDanach(jetzt, vorher) +
           QStringLiteral(" Prüfen Sie ihn; wollen Sie ihn verwerfen, wählen Sie Abbruch noch einmal.");
}

QString TextSchluesselDanach(const std::optional<Schluessel>& jetzt, const Schluessel& vorher)
{
    // The text ends in a space for joining, and is empty when the key is unchanged, so nothing is
    // said.
    if (!jetzt)
        return QStringLiteral("Das Fenster nennt keinen Auftrag mehr. ");
    if (gleich(*jetzt, vorher)) return QString();
    return QStringLiteral("Das Fenster nennt den Auftrag jetzt mit seinem neuen Schlüssel '%1'. ").arg(IsAuftragsName(*jetzt));
}

QString TextErfassungEingabenBleiben(int number, bool neuanlage)
{
    if (neuanlage)
        return QStringLiteral("Ihre Eingaben stehen noch im Fenster. Mit Abbruch verwerfen Sie die Neuanlage; legen "
                              "Sie den Auftrag dann bei Bedarf noch einmal an.");
    const QString anfang = QStringLiteral(
        "Ihre Eingaben stehen noch im Fenster. Wenn Sie zu einem anderen Auftrag blättern und die Frage, ob "
        "die Änderungen übernommen werden sollen, mit Nein beantworten, zeigt das Fenster, was die Datenbank jetzt enthält");
    // For a deleted order the sentence ends without asking the user to enter the change again.
    return anfang + (number == db::errRecordDeleted ? QStringLiteral(".")
                                                    : QStringLiteral("; geben Sie Ihre Änderung dort noch einmal ein."));
}

QString TextEinzelEingabenBleiben(int number)
{
    const QString anfang = QStringLiteral(
        "Ihre Eingaben stehen noch im Fenster. Wenn Sie es mit Abbruch schließen, zeigt die Liste der IS-Aufträge, was "
        "die Datenbank jetzt enthält");
    return anfang + (number == db::errRecordDeleted ? QStringLiteral(".")
                                                    : QStringLiteral("; öffnen Sie den Auftrag dort und geben Sie Ihre "
                                                                     "Änderung noch einmal ein."));
}

QString TextAuftragVeraltet(int number, const QList<Schluessel>& auftraege, Vorhaben vorhaben, const QString& wasTun,
                            const QString& uebrige)
{
    QStringList namen;
    for (const Schluessel& k : auftraege) namen << IsAuftragsName(k);
    // When uebrige is given, it comes before wasTun, separated by one space.
    return textZeilenVeraltet(number, namen, vorhaben, uebrige.isEmpty() ? wasTun : uebrige + QLatin1Char(' ') + wasTun);
}

bool DarfLoeschen(const QString& userLevel)
{
    // The comparison is exact and case-sensitive; any other level may not delete.
    return userLevel == QLatin1String("Administrator") || userLevel == QLatin1String("Master");
}

bool IstWerker(const QString& userLevel)
{
    return userLevel == QLatin1String("Werker");
}

QString WerkerBedingung()
{
    // Upper-casing both sides makes the trade compare without regard to case; the single
    // placeholder takes the trade.
    return QStringLiteral("UCASE([Gewerk]) = UCASE(?)");
}

namespace {

// The conditions of a filter choice, joined with AND, and their values.
Abfrage bedingungen(Filter f, bool werker, const QString& gewerk)
{
    Abfrage a;
    QStringList teile;
    // The Werker condition comes first, so its value is the first parameter.
    if (werker) {
        teile << WerkerBedingung();
        a.params << gewerk;
    }
    if (f == FilterErledigt) teile << QStringLiteral("[ErledigtJN] = 1");
    else if (f == FilterOffen) teile << QStringLiteral("([ErledigtJN] = 0 OR [ErledigtJN] IS NULL)");
    // sql stays empty without conditions, which lets mitZusatz and erste choose between " WHERE "
    // and " AND ".
    if (!teile.isEmpty()) a.sql = QStringLiteral(" WHERE ") + teile.join(QStringLiteral(" AND "));
    return a;
}

Abfrage mitZusatz(Abfrage a, const QString& feld, const QVariant& wert)
{
    // "IS ?" matches a Null as well as equal values, so a Null name picks the orders without a
    // name.
    a.sql += (a.sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + feld + QStringLiteral(" IS ?");
    a.params << wert;
    return a;
}

}  // namespace

QString StatistikReihenfolge()
{
    // IFNULL makes Null and empty sort together under the program's collation; LaufendeNummer is
    // sorted as stored.
    return QStringLiteral(" ORDER BY IFNULL([Name],'') COLLATE %1,IFNULL([IdentNr],'') COLLATE %1,[LaufendeNummer]")
        .arg(QLatin1String(db::kCollation));
}

Abfrage AuftraegeAbfrage(Filter f, bool werker, const QString& gewerk, const QString& reihenfolge)
{
    Abfrage a = bedingungen(f, werker, gewerk);
    // Without a given order, the list uses the plain key order.
    a.sql = QStringLiteral("SELECT * FROM [Erfassung]") + a.sql +
            (reihenfolge.isEmpty() ? QStringLiteral(" ORDER BY [Name],[IdentNr],[LaufendeNummer]") : reihenfolge);
    return a;
}

Abfrage AuftraegeBedingung(Filter f, bool werker, const QString& gewerk)
{
    // This gives only the condition and its values; AuftragsFolge adds its own SELECT and order.
    return bedingungen(f, werker, gewerk);
}

Abfrage NamenAbfrage(Filter f, bool werker, const QString& gewerk)
{
    Abfrage a = bedingungen(f, werker, gewerk);
    a.sql = QStringLiteral("SELECT DISTINCT [Name] FROM [Erfassung]") + a.sql + QStringLiteral(" ORDER BY [Name]");
    return a;
}

Abfrage IdentNrAbfrage(Filter f, bool werker, const QString& gewerk, const QVariant& name)
{
    Abfrage a = mitZusatz(bedingungen(f, werker, gewerk), QStringLiteral("[Name]"), name);
    a.sql = QStringLiteral("SELECT DISTINCT [IdentNr] FROM [Erfassung]") + a.sql + QStringLiteral(" ORDER BY [IdentNr]");
    return a;
}

Abfrage LaufendeNummerAbfrage(Filter f, bool werker, const QString& gewerk, const QVariant& identNr)
{
    Abfrage a = mitZusatz(bedingungen(f, werker, gewerk), QStringLiteral("[IdentNr]"), identNr);
    a.sql = QStringLiteral("SELECT DISTINCT [LaufendeNummer] FROM [Erfassung]") + a.sql +
            QStringLiteral(" ORDER BY [LaufendeNummer]");
    return a;
}

namespace {

QStringList katalogNamen(db::Database& d, const QString& tabelle)
{
    QStringList l;
    // The table name is put into the text as an identifier, so only the fixed names below are
    // passed; only rows with FileTyp "F" are read.
    auto rs = db::Recordset::open(d.shared_from_this(),
                                  QStringLiteral("SELECT DISTINCT [Text] FROM [%1] WHERE [FileTyp] = ? ORDER BY [Text]")
                                      .arg(tabelle),
                                  db::RecordsetType::Snapshot, {QStringLiteral("F")});
    for (; !rs.eof(); rs.moveNext()) l << rs.text(0);
    return l;
}

}  // namespace

QStringList GewerkeListe(db::Database& d)
{
    return katalogNamen(d, QStringLiteral("Gewerke"));
}

QStringList KostenstellenListe(db::Database& d)
{
    return katalogNamen(d, QStringLiteral("Kostenstellen"));
}

QString TextFehlerErfassung(int number, const QString& description, db::Vorhaben vorhaben)
{
    // The text from db::momentText is used when it has one; otherwise a generic text with the
    // number is built, and the two functions differ only in the space after the colon.
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer:%1.  Beschreibung: %2").arg(number).arg(description);
}

QString TextFehlerEinzel(int number, const QString& description, db::Vorhaben vorhaben)
{
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer: %1.  Beschreibung: %2").arg(number).arg(description);
}

}  // namespace erfassung
