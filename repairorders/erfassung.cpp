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
    const int i = gespeichert.trimmed().toInt(&ok);
    return ok && i >= 0 && i < liste.size() ? i : -1;
}

QString CodeText(const QStringList& liste, const QString& gespeichert)
{
    const int i = CodeIndex(liste, gespeichert);
    return i >= 0 ? liste[i] : QString();
}

QString TextErlaubtePrioritaet()
{
    return QStringLiteral(
        "Erlaubte Werte für Priorität: 0 = heute, 1 = in 2 Tagen, 2 = manuelle Eingabe, 3 = in 180 Tagen");
}

QString FaelligkeitFuerPrioritaet(const QString& prioritaet, const QDate& heute)
{
    if (prioritaet == QLatin1String("0")) return dateDMY(heute);
    if (prioritaet == QLatin1String("1")) return dateDMY(heute.addDays(2));
    if (prioritaet == QLatin1String("2")) return QString(QLatin1String(""));
    if (prioritaet == QLatin1String("3")) return dateDMY(heute.addDays(180));
    return QString();
}

QDate LeseDatum(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return QDate();
    int y = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // The century that brings the year nearest the current one: from 50
        // years back to 49 years ahead.
        const int jetzt = Today().year();
        y += (jetzt / 100) * 100;
        if (y > jetzt + 49) y -= 100;
        else if (y < jetzt - 50) y += 100;
    }
    return QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
}

QString GespeichertesDatum(const QString& angezeigt)
{
    if (angezeigt.trimmed().isEmpty()) return QString(QLatin1String(""));
    const QDate d = LeseDatum(angezeigt);
    return d.isValid() ? dateYMD(d) : angezeigt;
}

QString AngezeigtesDatum(const QString& gespeichert)
{
    const QDate d = parseYMD(gespeichert);
    return d.isValid() ? dateDMY(d) : gespeichert;
}

QString FaelligkeitsText(const QDate& datum)
{
    const QString kurz = datum.toString(QStringLiteral("dd.MM.yy"));
    return LeseDatum(kurz) == datum ? kurz : datum.toString(QStringLiteral("dd.MM.yyyy"));
}

bool MinutenErlaubt(const QString& minuten)
{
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
    double hoechste = 0;
    bool gefunden = false;
    for (; !rs.eof(); rs.moveNext()) {
        if (!gefunden) {
            if (db::compareText(rs.text(0), name) != 0) continue;
            gefunden = true;
        }
        const QString nr = rs.text(1);
        if (nr.trimmed().isEmpty() || !IsNumeric(nr)) continue;
        hoechste = std::max(hoechste, Fix(CDbl(nr)));
    }
    if (hoechste >= 32767) throw db::DbError(6, QStringLiteral("Überlauf"));
    return QStringLiteral("%1").arg(int(hoechste) + 1, 5, 10, QLatin1Char('0'));
}

QString NeuenAuftragAnlegen(db::Database& d, const NeuerAuftrag& a, const QDate& heute)
{
    db::Transaction tx(d);
    const QString nr = NaechsteLaufendeNummer(d, a.Name, a.IdentNr);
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
    return {QStringLiteral("Name"), QStringLiteral("IdentNr"), QStringLiteral("LaufendeNummer")};
}

bool AuftragLoeschen(db::Database& d, const Schluessel& k)
{
    d.execute(QStringLiteral("DELETE FROM [Erfassung] WHERE _rowid_ = (SELECT _rowid_ FROM [Erfassung] WHERE [Name] = ? AND "
                             "[IdentNr] = ? AND [LaufendeNummer] = ? ORDER BY _rowid_ LIMIT 1)"),
              {k.Name, k.IdentNr, k.LaufendeNummer});
    return d.rowsAffected() == 1;
}

QString SchluesselText(const Schluessel& k)
{
    return QStringLiteral("'%1 / %2 / %3'").arg(k.Name, k.IdentNr, k.LaufendeNummer);
}

QString TextAuftragFehlt(const QList<Schluessel>& fehlend, Ausgang ausgang)
{
    // A long list names its first orders.
    constexpr int kGenannt = 10;
    QStringList namen;
    for (int i = 0; i < fehlend.size() && i < kGenannt; ++i) namen << SchluesselText(fehlend.at(i));
    QString liste = namen.join(QStringLiteral(", "));
    if (fehlend.size() > kGenannt) liste += QStringLiteral(" und %1 weitere").arg(fehlend.size() - kGenannt);
    const QString wer = fehlend.size() == 1 ? QStringLiteral("Den IS-Auftrag %1 gibt es nicht mehr: er wurde")
                                            : QStringLiteral("Die IS-Aufträge %1 gibt es nicht mehr: sie wurden");
    return wer.arg(liste) + QStringLiteral(" inzwischen gelöscht, oder die Ident-Nr. der Komponente wurde geändert. ") +
           (ausgang == NichtsGespeichert ? QStringLiteral("Es wurde nichts gespeichert.")
            : ausgang == NichtsGeloescht ? QStringLiteral("Es wurde nichts gelöscht.")
                                         : QStringLiteral("Die übrigen markierten Aufträge wurden gelöscht."));
}

bool DarfLoeschen(const QString& userLevel)
{
    return userLevel == QLatin1String("Administrator") || userLevel == QLatin1String("Master");
}

bool IstWerker(const QString& userLevel)
{
    return userLevel == QLatin1String("Werker");
}

QString WerkerBedingung()
{
    return QStringLiteral("UCASE([Gewerk]) = UCASE(?)");
}

namespace {

// The conditions of a filter choice, joined with AND, and their values.
Abfrage bedingungen(Filter f, bool werker, const QString& gewerk)
{
    Abfrage a;
    QStringList teile;
    if (werker) {
        teile << WerkerBedingung();
        a.params << gewerk;
    }
    if (f == FilterErledigt) teile << QStringLiteral("[ErledigtJN] = 1");
    else if (f == FilterOffen) teile << QStringLiteral("([ErledigtJN] = 0 OR [ErledigtJN] IS NULL)");
    if (!teile.isEmpty()) a.sql = QStringLiteral(" WHERE ") + teile.join(QStringLiteral(" AND "));
    return a;
}

Abfrage mitZusatz(Abfrage a, const QString& feld, const QString& wert)
{
    a.sql += (a.sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + feld + QStringLiteral(" = ?");
    a.params << wert;
    return a;
}

}  // namespace

QString StatistikReihenfolge()
{
    return QStringLiteral(" ORDER BY IFNULL([Name],'') COLLATE %1,IFNULL([IdentNr],'') COLLATE %1,[LaufendeNummer]")
        .arg(QLatin1String(db::kCollation));
}

Abfrage AuftraegeAbfrage(Filter f, bool werker, const QString& gewerk, const QString& reihenfolge)
{
    Abfrage a = bedingungen(f, werker, gewerk);
    a.sql = QStringLiteral("SELECT * FROM [Erfassung]") + a.sql +
            (reihenfolge.isEmpty() ? QStringLiteral(" ORDER BY [Name],[IdentNr],[LaufendeNummer]") : reihenfolge);
    return a;
}

Abfrage AuftraegeBedingung(Filter f, bool werker, const QString& gewerk)
{
    return bedingungen(f, werker, gewerk);
}

Abfrage NamenAbfrage(Filter f, bool werker, const QString& gewerk)
{
    Abfrage a = bedingungen(f, werker, gewerk);
    a.sql = QStringLiteral("SELECT DISTINCT [Name] FROM [Erfassung]") + a.sql + QStringLiteral(" ORDER BY [Name]");
    return a;
}

Abfrage IdentNrAbfrage(Filter f, bool werker, const QString& gewerk, const QString& name)
{
    Abfrage a = mitZusatz(bedingungen(f, werker, gewerk), QStringLiteral("[Name]"), name);
    a.sql = QStringLiteral("SELECT DISTINCT [IdentNr] FROM [Erfassung]") + a.sql + QStringLiteral(" ORDER BY [IdentNr]");
    return a;
}

Abfrage LaufendeNummerAbfrage(Filter f, bool werker, const QString& gewerk, const QString& identNr)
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
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer:%1.  Beschreibung: %2").arg(number).arg(description);
}

QString TextFehlerEinzel(int number, const QString& description, db::Vorhaben vorhaben)
{
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer: %1.  Beschreibung: %2").arg(number).arg(description);
}

}  // namespace erfassung
