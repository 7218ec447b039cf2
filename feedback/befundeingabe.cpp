/*
 * Maps an order row's stored codes to the feedback window's detail fields and list indexes, checks
 * and compares what the user typed, and writes a report back into the order's row. AnzeigeWerte
 * turns a row into display values through the two index functions, and EingabeGeaendert compares
 * the typed entries with those values. SaveRueckmeldung puts the record set on the bookmarked
 * order, lets it find the order by its key and writes through schreiben; an error for a row that
 * is out of date comes back as its number. AuftragsName and AuftragVeraltetText build the texts
 * the user is shown when another program changed or deleted the order.
 */
#include "feedback/befundeingabe.h"

#include "anlage/positionsregeln.h"
#include "core/conv.h"
#include "core/errorreport.h"
#include "db/dberror.h"

namespace rueckmeldung {

QStringList MeldungsCodes()
{
    // Indexes 0 to 2 match the stored codes R, F and S used by MeldungsCodeIndex and schreiben;
    // the empty fourth entry stores an empty Befund.
    return {QStringLiteral("Repariert"), QStringLiteral("Fehler"), QStringLiteral("Storniert"), QString()};
}

QStringList VerbalEintraege()
{
    return {QStringLiteral("Instandhaltung"), QStringLiteral("Produktion"), QString()};
}

int MeldungsCodeIndex(const QString& befund)
{
    // Any value other than these three, an empty one included, gives -1: no selection in the list.
    const QString b = UCase(befund);
    if (b == QLatin1String("R")) return 0;
    if (b == QLatin1String("F")) return 1;
    if (b == QLatin1String("S")) return 2;
    return -1;
}

int VerbalIndex(const QVariant& verbal)
{
    // A null Verbal selects nothing, while a blank or space-only one selects the empty entry 2, so
    // the single space that schreiben writes reads back as index 2.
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
    // A TeIndex that komp does not hold shows kNichtMehrIdent in place of an Ident-Nr.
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
    // Null or 'N' counts as not reported; any other value, such as the 'J' that schreiben writes,
    // counts as reported.
    a.status = db::isNull(rm) || UCase(rm.toString()) == QLatin1String("N") ? QStringLiteral(" nicht zurückgemeldet ")
                                                                            : QStringLiteral(" zurückgemeldet ");
    // An empty time or quantity shows as '0,0', the value schreiben stores for an empty box, so
    // the display matches the row after a save.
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
    // Empty boxes pass. The quantity is checked first, so when both are wrong only the quantity
    // message and field 1 come back.
    if (!e.menge.isEmpty() && !IsNumeric(e.menge)) return {QStringLiteral("Die 'Material-Menge' muß numerisch sein"), 1};
    if (!e.zeit.isEmpty() && !IsNumeric(e.zeit)) return {QStringLiteral("Die 'Arbeitszeit' muß numerisch sein"), 2};
    return {};
}

bool EingabeGeaendert(const Eingabe& e, const Anzeige& a)
{
    // Remark line ends become \n before the comparison, because the text box and the stored value
    // may use \r\n or \r; for example 'a\r\nb' equals 'a\nb'. The other fields are compared as
    // they stand.
    auto zeilen = [](QString t) { return t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')); };
    return e.meldungsCode != a.meldungsCode || e.verbal != a.verbal || e.zeit != a.zeit || e.menge != a.menge ||
           e.kostenstelle != a.kostenstelle || e.material != a.material || e.text != a.text ||
           zeilen(e.bemerkung) != zeilen(a.bemerkung);
}

QStringList AuftragsSchluesselFelder()
{
    // AuftragsName relies on this order: index 0 is TeIndex, 1 Woche, 2 Jahr, 3 Objekt and 4
    // Anweisung.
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
    // On any exception the pending edit is cancelled before the rethrow, so no half-set values
    // stay in the edit buffer.
    rs.edit();
    try {
        rs.setValue(QStringLiteral("Rückmeldung"), QStringLiteral("J"));
        static const char* verbal[] = {"I", "P", " "};
        // Verbal is written only for an index from 0 to 2, so -1 leaves the stored value as it
        // was; Befund is written every time, empty when nothing is selected.
        if (e.verbal >= 0 && e.verbal <= 2) rs.setValue(QStringLiteral("Verbal"), QString::fromLatin1(verbal[e.verbal]));
        static const char* befund[] = {"R", "F", "S"};
        rs.setValue(QStringLiteral("Befund"),
                    e.meldungsCode >= 0 && e.meldungsCode <= 2 ? QString::fromLatin1(befund[e.meldungsCode]) : QString(""));
        // An empty or non-numeric entry is stored as '0,0'.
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

int SaveRueckmeldung(db::Recordset& rs, const db::Bookmark& bookmark, const Eingabe& e)
{
    // With the key fields set, the update finds the order by its key. An error that
    // istZeileVeraltet accepts returns its number; any other error is rethrown.
    rs.setBookmark(bookmark);
    rs.setKeyFields(AuftragsSchluesselFelder());
    try {
        schreiben(rs, e);
    } catch (const db::DbError& f) {
        if (!istZeileVeraltet(f.number())) throw;
        return f.number();
    }
    return 0;
}

QString AuftragsName(const db::Recordset& rs, const Komponenten& komp)
{
    return AuftragsName(AuftragsSchluessel(rs), komp);
}

QString AuftragsName(const QVariantList& schluessel, const Komponenten& komp)
{
    // A position that is missing gives an empty string. Jahr (index 2) comes before Woche (index
    // 1), which gives, for example, 'Pumpe, Woche 2016--05, ...'.
    const auto feld = [&](int i) { return schluessel.value(i).toString(); };
    const KomponentenEintrag* k = komp.find(feld(0));
    return QStringLiteral("%1, Woche %2--%3, %4")
        .arg(k ? k->Text : QString::fromUtf8(kNichtMehr), feld(2), feld(1), protokoll::PositionsName(feld(3), feld(4)));
}

QString AuftragVeraltetText(int number, const QString& auftrag, Auftragsbefehl befehl, const Verbleib& v)
{
    // befehl chooses the hint on what to repeat: enter the finding again, click again to cancel,
    // or create the repair order again.
    const bool storno = befehl == Auftragsbefehl::Stornieren;
    const bool bericht = befehl == Auftragsbefehl::Zurueckmelden;
    const QString nochmal = bericht ? QStringLiteral("geben Sie den Befund noch einmal ein")
                            : storno ? QStringLiteral("klicken Sie ihn noch einmal an, um ihn als storniert zurückzumelden")
                                     : QStringLiteral("erzeugen Sie den IS-Auftrag noch einmal");
    QString wasTun;
    // The branches, in order: the window did not read anew; the order was found and chosen in the
    // list; the order stands under a key in another group of the tree; the order was deleted; the
    // order was changed and not found.
    if (!v.neuGelesen) {
        // The window could not read anew: the user does, and leaves what
        // was typed for an order that has changed.
        wasTun = QStringLiteral("Wählen Sie im Baum die Gruppe des Auftrags neu, damit die Liste zeigt, was jetzt geplant ist");
        wasTun += bericht ? QStringLiteral("; antworten Sie auf die Frage 'Änderungen übernehmen?' mit 'Nein'.")
                          : QStringLiteral(".");
    } else if (v.schluessel && v.gezeigt) {
        wasTun = bericht ? QStringLiteral("Er steht jetzt als '%1' in der Liste und ist gewählt, mit Ihren Eingaben; wählen Sie "
                                          "'zurückmelden', um sie zu speichern.")
                                .arg(v.name)
                         : QStringLiteral("Er steht jetzt als '%1' in der Liste und ist gewählt; %2.").arg(v.name, nochmal);
    } else if (v.schluessel) {
        wasTun = QStringLiteral("Er steht jetzt als '%1' in einer anderen Gruppe des Baums; wählen Sie ihn dort und %2.")
                     .arg(v.name, nochmal);
    } else if (number == db::errRecordDeleted) {
        wasTun = QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält.");
    } else {
        wasTun = QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält; wählen Sie den Auftrag dort und %1.")
                     .arg(nochmal);
    }
    if (v.neuGelesen && v.eingabenVerworfen)
        wasTun += QStringLiteral(" Ihre Eingaben zu diesem Auftrag sind verworfen.");
    // A component that got a new number comes first and wraps the whole message in the protocol
    // window's wording.
    if (!v.komponenteUmnummeriert.isEmpty()) {
        const QString nichts = bericht || storno ? QStringLiteral("Für ihren Auftrag '%1' wurde nichts gespeichert.")
                                                 : QStringLiteral("Für ihren Auftrag '%1' wurde kein IS-Auftrag angelegt.");
        return protokoll::MeldungKomponenteUmnummeriert(v.komponenteUmnummeriert, number,
                                                        nichts.arg(auftrag) + QLatin1Char(' ') + wasTun);
    }
    // Reporting and cancelling use the shared save wording; the repair order case builds its own
    // deleted or changed sentence with the number.
    if (bericht || storno) return textZeilenVeraltet(number, {auftrag}, Vorhaben::Speichern, wasTun);
    const QString geschehen = number == db::errRecordDeleted
                                  ? QStringLiteral("'%1' wurde inzwischen von einem anderen Programm gelöscht.")
                                  : QStringLiteral("'%1' wurde inzwischen von einem anderen Programm geändert.");
    return db::textWithNumber(number, geschehen.arg(auftrag) + QStringLiteral(" Es wurde kein IS-Auftrag angelegt. ") + wasTun);
}

}  // namespace rueckmeldung
