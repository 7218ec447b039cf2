/*
 * Validation, questions, messages and database work for ending an order week. JahrGueltig and
 * WocheGueltig gate every year and week before they reach a table name. The question builders turn
 * a planung::Wochenstand into text and a message style. The guarded WocheLoeschen and
 * WocheVerbuchen re-read that state inside their transaction and act only if it still equals the
 * state the user was asked about. Otherwise they return the current state, so the caller can ask
 * again with nochmal set.
 */
#include "feedback/verbuchung.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"

namespace rueckmeldung {

namespace {
// A question asked once more because another program changed the week while
// it waited: what changed comes first, and "Nein" is the default.
void nochmalGefragt(QString& text, int& stil, const QString& wocheGenannt, const QString& nichts,
                    const planung::Wochenstand& stand)
{
    // The change notice goes before the original question, separated by a blank line.
    text = planung::WocheGeaendertText(wocheGenannt, nichts, stand) + QStringLiteral("\n\n") + text;
    // The style is replaced outright, so even a question that was plain yes/no becomes a warning
    // with "Nein" as the default.
    stil = vbYesNo + vbExclamation + vbDefaultButton2;
}
}  // namespace

bool JahrGueltig(const QString& jahr)
{
    // The anchors make the whole string match: "2024" passes, while "24", "02024" and " 2024"
    // fail.
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
    return re.match(jahr).hasMatch();
}

bool WocheGueltig(const QString& woche)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{2}$"));
    return re.match(woche).hasMatch();
}

QString ArchivTabelle(const QString& jahr)
{
    // Raising here keeps an invalid year from ever being spliced into a table name.
    if (!JahrGueltig(jahr)) db::raise(db::errInvalidName, jahr);
    return QStringLiteral("Rückmeldungen") + jahr;
}

QString VerbuchungsHindernis(const QString& jahr, const QString& woche)
{
    // The year is checked before the week, so a call where both are invalid reports only the year.
    if (!JahrGueltig(jahr)) return QStringLiteral("Das Jahr '%1' ist keine vierstellige Jahreszahl").arg(jahr);
    if (!WocheGueltig(woche)) return QStringLiteral("Die Woche '%1' ist keine zweistellige Wochenzahl").arg(woche);
    return QString();
}

VerbuchungsFrage VerbuchungsFrageFuer(db::Database& db, const QString& jahr, const QString& woche)
{
    // The state is read outside any transaction; it becomes f.stand, which the guarded booking
    // later compares against.
    return VerbuchungsFrageZu(jahr, woche, planung::WochenstandLesen(db, jahr, woche), false);
}

VerbuchungsFrage VerbuchungsFrageZu(const QString& jahr, const QString& woche, const planung::Wochenstand& stand,
                                    bool nochmal)
{
    VerbuchungsFrage f;
    f.stand = stand;
    // This question names the week as year/week.
    f.text = QStringLiteral("Wollen Sie die Auftragswoche %1/%2 jetzt wirklich verbuchen?").arg(jahr, woche);
    f.stil = vbYesNo;
    f.auftraege = int(stand.auftraege);
    const qint64 alle = stand.ausserhalb;
    const qint64 offen = stand.offenAusserhalb;
    // A warning is added only when some orders outside maintenance-free windows are unreported.
    // Examples: alle 5, offen 5 gives "Keiner der 5 Aufträge"; alle 5, offen 1 gives "Von 5
    // Aufträgen ist 1"; alle 5, offen 3 gives "Von 5 Aufträgen sind 3".
    if (offen > 0) {
        QString satz;
        if (offen == alle)
            satz = alle == 1 ? QStringLiteral("Der Auftrag ist nicht zurückgemeldet; er wird mit seinen geplanten Werten verbucht.")
                             : QStringLiteral("Keiner der %1 Aufträge ist zurückgemeldet; sie werden mit ihren geplanten "
                                              "Werten verbucht.")
                                   .arg(alle);
        else if (offen == 1)
            satz = QStringLiteral("Von %1 Aufträgen ist 1 nicht zurückgemeldet; er wird mit seinen geplanten Werten verbucht.")
                       .arg(alle);
        else
            satz = QStringLiteral("Von %1 Aufträgen sind %2 nicht zurückgemeldet; sie werden mit ihren geplanten Werten "
                                  "verbucht.")
                       .arg(alle)
                       .arg(offen);
        f.text += QStringLiteral("\n\n") + satz;
        // With the warning, Enter answers "Nein".
        f.stil = vbYesNo + vbExclamation + vbDefaultButton2;
    }
    if (nochmal)
        nochmalGefragt(f.text, f.stil, jahr + QLatin1Char('/') + woche, QStringLiteral("es wurde nichts verbucht"), stand);
    return f;
}

int WocheLoeschen(db::Database& db, const QString& jahr, const QString& woche)
{
    db::Transaction tx(db);
    // The count is read before commit, while rowsAffected still refers to this DELETE.
    db.execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [Jahr] = ? AND [Woche] = ?"), {jahr, woche});
    const int n = db.rowsAffected();
    tx.commit();
    return n;
}

Frage LoeschFrage(const QString& jahr, const QString& woche, const planung::Wochenstand& stand, bool nochmal)
{
    Frage f;
    // Unlike the booking question, this one names the week as week/year.
    f.text = QStringLiteral("Wirklich alle Aufträge der Woche %1/%2 löschen?").arg(woche, jahr);
    f.stil = vbYesNo;
    if (stand.zurueckgemeldet > 0) {
        // The first arg fills %1 with an already complete phrase, and the second fills %2.
        // Example: auftraege 4 and zurueckgemeldet 2 give "Die Woche hat 4 Aufträge, davon 2
        // bereits zurückgemeldet".
        f.text += QStringLiteral("\n\nDie Woche hat %1, davon %2 bereits zurückgemeldet; diese Rückmeldungen gehen verloren.")
                      .arg(stand.auftraege == 1 ? QStringLiteral("1 Auftrag") : QStringLiteral("%1 Aufträge").arg(stand.auftraege))
                      .arg(stand.zurueckgemeldet);
        f.stil = vbYesNo + vbExclamation + vbDefaultButton2;
    }
    if (nochmal)
        nochmalGefragt(f.text, f.stil, woche + QLatin1Char('/') + jahr, QStringLiteral("es wurde nichts gelöscht"), stand);
    return f;
}

WochenLoeschung WocheLoeschen(db::Database& db, const QString& jahr, const QString& woche,
                              const planung::Wochenstand& gefragt)
{
    WochenLoeschung r;
    db::Transaction tx(db);
    // The state is read inside the same transaction as the delete, so the comparison and the
    // deletion see the same rows.
    r.jetzt = planung::WochenstandLesen(db, jahr, woche);
    if (r.jetzt != gefragt) {
        r.geaendert = true;
        // The function returns before any statement changes the table.
        return r;
    }
    db.execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [Jahr] = ? AND [Woche] = ?"), {jahr, woche});
    r.geloescht = db.rowsAffected();
    tx.commit();
    return r;
}

QString WocheGeloeschtText(const QString& jahr, const QString& woche, int geloescht)
{
    // One order gets the singular; every other count, zero included, gets the plural sentence.
    if (geloescht == 1) return QStringLiteral("Der Auftrag der Woche %1/%2 wurde gelöscht.").arg(woche, jahr);
    return QStringLiteral("Die %1 Aufträge der Woche %2/%3 wurden gelöscht.").arg(geloescht).arg(woche, jahr);
}

QString WocheVeraltetText(Wochenbefehl befehl, const QString& jahr, const QString& woche, int number, bool leer,
                          bool neuGelesen)
{
    // The week named as the command's question names it.
    QString t;
    // Each branch names the week in the same order as that command's question: booking uses
    // year/week, deletion uses week/year.
    if (befehl == Wochenbefehl::Verbuchen) {
        t = leer ? QStringLiteral("Die Auftragswoche %1/%2 enthält keine Aufträge mehr: ein anderes Programm hat sie "
                                  "inzwischen gelöscht oder in eine andere Woche verschoben.")
                 : QStringLiteral("Die Aufträge der Auftragswoche %1/%2 wurden inzwischen von einem anderen Programm "
                                  "geändert.");
        t = t.arg(jahr, woche) +
            QStringLiteral(" Es wurde nichts verbucht; was für diese Woche schon im Archiv steht, bleibt erhalten.");
        t += neuGelesen ? QStringLiteral(" Die Liste zeigt jetzt, was die Datenbank enthält; wählen Sie dort die Woche, die "
                                         "Sie verbuchen wollen, und verbuchen Sie sie dann noch einmal.")
                        : QStringLiteral(" Schließen Sie das Fenster und öffnen Sie es wieder, damit es zeigt, was die "
                                         "Datenbank jetzt enthält; wählen Sie dort die Woche, die Sie verbuchen wollen.");
    } else {
        t = leer ? QStringLiteral("Die Woche %1/%2 enthält keine Aufträge mehr: ein anderes Programm hat sie inzwischen "
                                  "gelöscht oder in eine andere Woche verschoben.")
                 : QStringLiteral("Die Aufträge der Woche %1/%2 wurden inzwischen von einem anderen Programm geändert.");
        t = t.arg(woche, jahr) + QStringLiteral(" Es wurde nichts gelöscht.");
        t += neuGelesen ? QStringLiteral(" Die Liste zeigt jetzt, was die Datenbank enthält; wählen Sie dort die Woche, die "
                                         "Sie löschen wollen, und löschen Sie sie dann noch einmal.")
                        : QStringLiteral(" Schließen Sie das Fenster und öffnen Sie es wieder, damit es zeigt, was die "
                                         "Datenbank jetzt enthält; wählen Sie dort die Woche, die Sie löschen wollen.");
    }
    // The text is passed to db::textWithNumber together with number.
    return db::textWithNumber(number, t);
}

VerbuchungsErgebnis WocheVerbuchen(db::Database& db, const QString& jahr, const QString& woche, bool loeschen,
                                   const std::optional<planung::Wochenstand>& gefragt)
{
    // A bad year raises before anything else runs.
    const QString tabelle = ArchivTabelle(jahr);
    // Week "00" is refused because it marks the short-term orders that the second copy below
    // reads.
    if (!WocheGueltig(woche) || woche == QLatin1String("00")) db::raise(db::errInvalidName, woche);

    const db::TableDef def = db::schema::auftragTable(tabelle, true);
    QStringList felder;
    for (const db::FieldDef& f : def.fields) felder << db::Database::quoteName(f.name);
    const QString liste = felder.join(QLatin1Char(','));
    // The short-term copies take the booked week in place of "00".
    QStringList kurz = felder;
    for (int i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].name == QLatin1String("Woche")) kurz[i] = QStringLiteral("?");
    const QString ziel = db::Database::quoteName(tabelle);

    VerbuchungsErgebnis r;
    db::Transaction tx(db);
    // The week as the database holds it now, inside the booking: a week
    // whose orders went since the window read its list keeps its archive,
    // and one that is no longer what the questions showed is not booked.
    if (gefragt) {
        r.jetzt = planung::WochenstandLesen(db, jahr, woche);
        // A week that has emptied sets both wocheLeer and geaendert; a week that changed but still
        // holds orders sets only geaendert.
        if (r.jetzt.auftraege == 0 || r.jetzt != *gefragt) {
            r.wocheLeer = r.jetzt.auftraege == 0;
            r.geaendert = true;
            return r;
        }
    } else if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [Auftrag] WHERE [Jahr] = ? AND [Woche] = ?)"),
                         {jahr, woche})
                   .toInt() == 0) {
        r.wocheLeer = true;
        return r;
    }
    if (!db.tableExists(tabelle)) {
        db.createTable(def);
        r.tabelleAngelegt = true;
    }
    // Earlier archive rows of this week are removed first, so booking the same week again replaces
    // them instead of duplicating them.
    db.execute(QStringLiteral("DELETE FROM %1 WHERE [Jahr] = ? AND [Woche] = ?").arg(ziel), {jahr, woche});
    // Only orders with KeineWartung 'N' are copied; kopiert counts them.
    db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM [Auftrag] WHERE [Jahr] = ? AND [Woche] = ? AND [KeineWartung] = ?")
                   .arg(ziel, liste),
               {jahr, woche, QStringLiteral("N")});
    r.kopiert = db.rowsAffected();
    // The bindings follow the placeholders in order. woche fills the "?" in the select list, and
    // jahr and "00" fill the WHERE clause. So the year's week-00 orders are archived stamped with
    // the booked week.
    db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM [Auftrag] WHERE [Jahr] = ? AND [Woche] = ?")
                   .arg(ziel, liste, kurz.join(QLatin1Char(','))),
               {woche, jahr, QStringLiteral("00")});
    r.kurzfristig = db.rowsAffected();
    if (loeschen) {
        // Only the booked week's orders are deleted; the week-00 orders stay.
        db.execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [Jahr] = ? AND [Woche] = ?"), {jahr, woche});
        r.geloescht = db.rowsAffected();
    }
    tx.commit();
    return r;
}

}  // namespace rueckmeldung
