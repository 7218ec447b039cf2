#include "feedback/befundeingabe.h"

#include "core/conv.h"
#include "db/dberror.h"

namespace rueckmeldung {

QStringList MeldungsCodes()
{
    return {QStringLiteral("Repariert"), QStringLiteral("Fehler"), QStringLiteral("Storniert"), QString()};
}

QStringList VerbalEintraege()
{
    return {QStringLiteral("Instandhaltung"), QStringLiteral("Produktion"), QString()};
}

int MeldungsCodeIndex(const QString& befund)
{
    const QString b = UCase(befund);
    if (b == QLatin1String("R")) return 0;
    if (b == QLatin1String("F")) return 1;
    if (b == QLatin1String("S")) return 2;
    return -1;
}

int VerbalIndex(const QVariant& verbal)
{
    if (db::isNull(verbal)) return -1;
    const QString v = verbal.toString();
    if (UCase(v) == QLatin1String("I")) return 0;
    if (UCase(v) == QLatin1String("P")) return 1;
    if (v.trimmed().isEmpty()) return 2;
    return -1;
}

Anzeige AnzeigeWerte(const db::Recordset& rs, const Komponenten& komp)
{
    Anzeige a;
    const KomponentenEintrag* k = komp.find(rs.text(QStringLiteral("TeIndex")));
    a.identNr = k ? k->IdentNr : QString::fromUtf8(kNichtMehrIdent);
    a.jahr = rs.text(QStringLiteral("Jahr"));
    a.woche = rs.text(QStringLiteral("Woche"));
    a.objekt = rs.text(QStringLiteral("Objekt"));
    a.anweisung = rs.text(QStringLiteral("Anweisung"));
    a.kostenstelle = rs.text(QStringLiteral("Kostenstelle"));
    a.material = rs.text(QStringLiteral("Materialcode"));
    a.intervall = rs.text(QStringLiteral("Intervall"));
    a.meldungsCode = MeldungsCodeIndex(rs.text(QStringLiteral("Befund")));
    a.verbal = VerbalIndex(rs.value(QStringLiteral("Verbal")));
    const QVariant rm = rs.value(QStringLiteral("Rückmeldung"));
    a.status = db::isNull(rm) || UCase(rm.toString()) == QLatin1String("N") ? QStringLiteral(" nicht zurückgemeldet ")
                                                                            : QStringLiteral(" zurückgemeldet ");
    auto zahl = [&](const char* f) {
        const QString t = rs.text(QString::fromUtf8(f));
        return t.isEmpty() ? QStringLiteral("0,0") : t;
    };
    a.zeit = zahl("PlanZeit");
    a.menge = zahl("Materialmenge");
    a.text = rs.text(QStringLiteral("Text"));
    a.bemerkung = rs.text(QStringLiteral("Bemerkung"));
    return a;
}

Pruefung PruefeEingabe(const Eingabe& e)
{
    if (!e.menge.isEmpty() && !IsNumeric(e.menge)) return {QStringLiteral("Die 'Material-Menge' muß numerisch sein"), 1};
    if (!e.zeit.isEmpty() && !IsNumeric(e.zeit)) return {QStringLiteral("Die 'Arbeitszeit' muß numerisch sein"), 2};
    return {};
}

bool EingabeGeaendert(const Eingabe& e, const Anzeige& a)
{
    auto zeilen = [](QString t) { return t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')); };
    return e.meldungsCode != a.meldungsCode || e.verbal != a.verbal || e.zeit != a.zeit || e.menge != a.menge ||
           e.kostenstelle != a.kostenstelle || e.material != a.material || e.text != a.text ||
           zeilen(e.bemerkung) != zeilen(a.bemerkung);
}

QStringList AuftragsSchluesselFelder()
{
    return {QStringLiteral("TeIndex"), QStringLiteral("Woche"), QStringLiteral("Jahr"), QStringLiteral("Objekt"),
            QStringLiteral("Anweisung")};
}

QVariantList AuftragsSchluessel(const db::Recordset& rs)
{
    QVariantList k;
    for (const QString& f : AuftragsSchluesselFelder()) k << rs.text(f);
    return k;
}

namespace {
void schreiben(db::Recordset& rs, const Eingabe& e)
{
    rs.edit();
    try {
        rs.setValue(QStringLiteral("Rückmeldung"), QStringLiteral("J"));
        static const char* verbal[] = {"I", "P", " "};
        if (e.verbal >= 0 && e.verbal <= 2) rs.setValue(QStringLiteral("Verbal"), QString::fromLatin1(verbal[e.verbal]));
        static const char* befund[] = {"R", "F", "S"};
        rs.setValue(QStringLiteral("Befund"),
                    e.meldungsCode >= 0 && e.meldungsCode <= 2 ? QString::fromLatin1(befund[e.meldungsCode]) : QString(""));
        rs.setValue(QStringLiteral("PlanZeit"), IsNumeric(e.zeit) ? e.zeit : QStringLiteral("0,0"));
        rs.setValue(QStringLiteral("Materialmenge"), IsNumeric(e.menge) ? e.menge : QStringLiteral("0,0"));
        rs.setValue(QStringLiteral("Kostenstelle"), e.kostenstelle);
        rs.setValue(QStringLiteral("Materialcode"), e.material);
        rs.setValue(QStringLiteral("Text"), e.text);
        rs.setValue(QStringLiteral("Bemerkung"), e.bemerkung);
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
}
}  // namespace

Ablage SaveRueckmeldung(db::Recordset& rs, const db::Bookmark& bookmark, const Eingabe& e)
{
    rs.setBookmark(bookmark);
    // Written in the row read for the order only while that row still holds
    // the order: each write is one statement, so that the record set shows
    // the new values only once they are stored.
    rs.setKeyFields(AuftragsSchluesselFelder());
    try {
        schreiben(rs, e);
        return Ablage::Zeile;
    } catch (const db::DbError& f) {
        if (f.number() != db::errRecordDeleted) throw;
    }
    // The row's place was taken since the read: the order is looked up by
    // its key, and written where it stands now.
    db::Recordset frisch = rs.database()->openRecordset(
        QStringLiteral("SELECT * FROM [Auftrag] WHERE [TeIndex] = ? AND [Woche] = ? AND [Jahr] = ? AND [Objekt] = ? "
                       "AND [Anweisung] = ?"),
        db::RecordsetType::Dynaset, AuftragsSchluessel(rs));
    if (frisch.recordCount() < 1) return Ablage::Nirgends;
    frisch.setKeyFields(AuftragsSchluesselFelder());
    schreiben(frisch, e);
    return Ablage::Anderswo;
}

QString AuftragFehltText(const db::Recordset& rs)
{
    return QStringLiteral("Der Auftrag der Woche %1/%2 (Objekt %3, Anweisung %4) ist nicht mehr geplant: er wurde inzwischen "
                          "gelöscht oder neu geplant. Es wurde nichts gespeichert. Wählen Sie die Woche im Baum neu, um "
                          "die geplanten Aufträge zu sehen.")
        .arg(rs.text(QStringLiteral("Jahr")), rs.text(QStringLiteral("Woche")), rs.text(QStringLiteral("Objekt")),
             rs.text(QStringLiteral("Anweisung")));
}

}  // namespace rueckmeldung
