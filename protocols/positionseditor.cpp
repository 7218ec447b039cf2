/*
 * Computes the position editor's proposals and saves one position of a protocol. NachbarnVon reads
 * the current, previous and next rows' Objekt/Anweisung numbers without moving the record set, and
 * Nummernvorschlag derives a new pair from them. PositionSpeichern takes the entries through
 * checks for required fields, numbers and field lengths. It then checks for a duplicate pair in
 * the record set and, when there is a database, in the table inside a transaction, and only then
 * writes and commits. Each refusal comes back as a Speicherergebnis carrying the message, style,
 * focus field and flags.
 */
#include "protocols/positionseditor.h"

#include <cmath>

#include "anlage/intervalle.h"
#include "anlage/positionsregeln.h"
#include "core/conv.h"
#include "core/errorreport.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "protocols/positionspuffer.h"

namespace protokoll {

namespace {

const QString kObjektFormat = QStringLiteral("000000");
const QString kAnweisungFormat = QStringLiteral("0000");

// Turns text into a whole number. Text that is not numeric or not finite, or whose magnitude is
// above 1e15, gives nothing, which keeps the cast to long long in range. Any other value is
// rounded by RoundHalfEven.
std::optional<long long> zahl(const QString& text)
{
    if (!IsNumeric(text)) return std::nullopt;
    const double v = CDbl(text);
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return std::nullopt;
    return static_cast<long long>(RoundHalfEven(v));
}

}  // namespace

QString MeldungPaarVergeben(const QString& objekt, const QString& anweisung)
{
    // Used both when the table lookup finds the pair and when the write hits a duplicate key; the
    // text carries db::errDuplicateKey and the position's name.
    return db::textWithNumber(
        db::errDuplicateKey,
        QStringLiteral("Eine Position '%1' wurde inzwischen anderswo angelegt (in einem anderen Fenster oder von einem "
                       "anderen Programm). Es wurde nichts gespeichert; Ihre Eingaben stehen noch im Fenster. Ändern Sie "
                       "die Objekt- oder die Anweisungs-Nummer und wählen Sie noch einmal OK. Wenn Sie das Fenster "
                       "schließen, zeigt das Protokoll, was die Datenbank jetzt enthält.")
            .arg(PositionsName(objekt, anweisung)));
}

int Halbieren(int a, int b)
{
    // The sum is taken in doubles so a+b cannot overflow int; for example 10 and 20 give 15, and
    // 10 and 30 give 20.
    return int(RoundHalfEven((double(a) + double(b)) / 2.0));
}

Nummern Nummernvorschlag(Editormodus modus, const Nachbarn& nb)
{
    Nummern v;
    long long n = 0;
    // Insert after: the current row's object is kept. With current 0010 and no next row the result
    // is 20. If the next row is in the same object at 0020, the result is the midpoint, 15. If the
    // next row is in another object with a numeric number, the result is 20, and otherwise n stays
    // 10.
    if (modus == Editormodus::DanachEinfuegen) {
        v.Objekt = kAnweisungFormat;
        if (nb.aktuelle) {
            v.Objekt = nb.aktuelle->Objekt;
            if (auto c = zahl(nb.aktuelle->Anweisung)) n = *c;
            if (!nb.naechste) {
                n += 10;
            } else if (nb.naechste->Objekt == v.Objekt) {
                if (auto q = zahl(nb.naechste->Anweisung)) n = Halbieren(int(n), int(*q));
            } else if (zahl(nb.naechste->Anweisung)) {
                n += 10;
            }
        }
    } else {
        // Otherwise the pair goes between the previous row and the current one. With previous 0010
        // and current 0030 the result is 20, in the previous row's object. If there is no previous
        // row, p is the current row, so pn equals n: the current row's object is kept and n is
        // unchanged.
        v.Objekt = kObjektFormat;
        if (nb.aktuelle) {
            const Nummern& c = *nb.aktuelle;
            const Nummern& p = nb.vorige ? *nb.vorige : c;
            const QString cObjekt = Format(c.Objekt, kObjektFormat);
            if (auto cn = zahl(c.Anweisung)) n = *cn;
            v.Objekt = Format(p.Objekt, kObjektFormat);
            if (auto pn = zahl(p.Anweisung)) {
                if (*pn >= n) v.Objekt = cObjekt;
                n = Halbieren(int(n), int(*pn));
            }
        }
    }
    v.Anweisung = Format(QVariant(n), kAnweisungFormat);
    return v;
}

Nachbarn NachbarnVon(db::Recordset& rs)
{
    Nachbarn nb;
    if (!rs.isOpen() || !rs.hasCurrent()) return nb;
    auto nummern = [&rs] { return Nummern{rs.text(QStringLiteral("Objekt")), rs.text(QStringLiteral("Anweisung"))}; };
    const db::Bookmark c = rs.bookmark();
    nb.aktuelle = nummern();
    rs.movePrevious();
    if (!rs.bof()) nb.vorige = nummern();
    // Each probe returns by bookmark, so the record set ends on the row it started on. The bof and
    // eof checks keep a move past either end from counting as a neighbour.
    rs.setBookmark(c);
    rs.moveNext();
    if (!rs.eof()) nb.naechste = nummern();
    rs.setBookmark(c);
    return nb;
}

QString PersonenSpin(const QString& text, bool hoch)
{
    // The count wraps within 1 to 999: up from 999 gives 1, down from 1 or less gives 999, and
    // unreadable text gives 1.
    const auto n = zahl(text);
    if (!n) return QStringLiteral("1");
    if (hoch) return *n < 999 ? QString::number(*n + 1) : QStringLiteral("1");
    return *n > 1 ? QString::number(*n - 1) : QStringLiteral("999");
}

Speicherergebnis PositionSpeichern(db::Recordset& rs, const ProtokollZustand& zustand, Editormodus modus, Eingaben& e,
                                   const planung::Intervalltabellen& tabellen)
{
    const QString& tag = zustand.Tag;
    Speicherergebnis r;
    // Sets the message, style 48 and the focus field, and returns a copy of r together with any
    // flag set before.
    auto ablehnen = [&r](const QString& meldung, Eingabefeld fokus) {
        r.meldung = meldung;
        r.stil = 48;
        r.fokus = fokus;
        return r;
    };
    if (IstLeer(e.Anweisung)) return ablehnen(QStringLiteral("Es wird eine Anweisungs-Nummer erwartet"), Eingabefeld::Anweisung);
    if (IstLeer(e.Objekt)) return ablehnen(QStringLiteral("Es wird eine Objekt-Nummer erwartet"), Eingabefeld::Objekt);
    if (IstLeer(e.AnzahlPersonen))
        return ablehnen(QStringLiteral("Es wird eine Personen-Anzahl erwartet"), Eingabefeld::AnzahlPersonen);
    // The amounts are replaced in the caller's entries as well, not only in what is written.
    if (IstLeer(e.MaterialMenge) || !IsNumeric(e.MaterialMenge)) e.MaterialMenge = QStringLiteral("0,0");
    if (IstLeer(e.Planzeit) || !IsNumeric(e.Planzeit)) e.Planzeit = QStringLiteral("0,0");

    // What the fields cannot take is refused before anything is written.
    const QString objekt = Format(e.Objekt, kObjektFormat);
    const QString anweisung = Format(e.Anweisung, kAnweisungFormat);
    if (!IsNumeric(anweisung)) return ablehnen(kMeldungNumerisch, Eingabefeld::Anweisung);
    if (!IsNumeric(objekt)) return ablehnen(kMeldungNumerisch, Eingabefeld::Objekt);
    struct Laenge {
        const char* feld;
        QString wert;
        Eingabefeld fokus;
    };
    const Laenge laengen[] = {
        {"Anweisung", anweisung, Eingabefeld::Anweisung},
        {"Objekt", objekt, Eingabefeld::Objekt},
        {"Text", e.Text, Eingabefeld::Text},
        {"Ausfuehrender", e.Ausfuehrender, Eingabefeld::Ausfuehrender},
        {"AnzahlPersonen", e.AnzahlPersonen, Eingabefeld::AnzahlPersonen},
        {"Sicherheitshinweis", e.Sicherheitshinweis, Eingabefeld::Sicherheitshinweis},
        {"Intervall", e.Intervall, Eingabefeld::Keins},
        {"Planzeit", e.Planzeit, Eingabefeld::Planzeit},
        {"MaterialCode", e.MaterialCode, Eingabefeld::MaterialCode},
        {"MaterialMenge", e.MaterialMenge, Eingabefeld::MaterialMenge},
    };
    // Only fields whose reported size is positive are compared; the first entry that is too long
    // decides the message and the focus.
    for (const Laenge& l : laengen) {
        const int groesse = rs.fieldSize(QLatin1String(l.feld));
        if (groesse > 0 && l.wert.size() > groesse) return ablehnen(MeldungZuLang(groesse), l.fokus);
    }

    const bool einfuegen = modus != Editormodus::Bearbeiten;
    // Editing without a current row returns with nothing saved and no message.
    if (!einfuegen && !rs.hasCurrent()) return r;
    // A pair taken elsewhere meanwhile (another window, another program):
    // said in the editor's words, the entries kept.
    const auto vergeben = [&] {
        r.paarVergeben = true;
        return ablehnen(MeldungPaarVergeben(objekt, anweisung), Eingabefeld::Anweisung);
    };
    // The checks read the database too: an error there is said like one of
    // the write, and nothing is written.
    try {
        // Duplicate pair: only when the pair is new for this row.
        const bool paarNeu =
            einfuegen || objekt != rs.text(QStringLiteral("Objekt")) || anweisung != rs.text(QStringLiteral("Anweisung"));
        // The record set's own rows are searched through a clone, so the current row does not
        // move.
        if (rs.recordCount() > 0 && paarNeu) {
            db::Recordset suche = rs.clone();
            if (suche.findFirst(QStringLiteral("TeNummer = ? AND Objekt = ? AND Anweisung = ?"), {tag, objekt, anweisung}))
                return ablehnen(QStringLiteral("Ein Eintrag mit diesem Objekt/Anweisungs-Paar existiert schon"),
                                Eingabefeld::Keins);
        }
        // The pair is looked up in the database too, in the transaction
        // that writes the row: the window shows its rows as it read them.
        std::optional<db::Transaction> tx;
        // Without a database there is no transaction and no table lookup; only the record-set
        // search above checks the pair.
        if (rs.database()) {
            tx.emplace(*rs.database());
            const KomponenteJetzt komponente = KomponenteLesen(*rs.database(), zustand);
            if (komponente.umnummeriert()) {
                // Its rows went with it: the protocol reads them anew under
                // the new key once the editor is closed.
                r.veraltet = komponente.fehler;
                return ablehnen(MeldungKomponenteUmnummeriert(zustand.strName, komponente.fehler,
                                                              kEingabenBleibenProtokollFolgt),
                                Eingabefeld::Keins);
            }
            if (const int weg = komponente.fehler) {
                r.komponenteWeg = weg;
                return ablehnen(MeldungKomponenteFehlt(zustand.strName, weg, kEingabenBleibenProtokollSchliesst),
                                Eingabefeld::Keins);
            }
            // Finds a pair written elsewhere that the record set does not hold. The paarNeu rule
            // applies here too, so a row that keeps its own pair is not refused.
            if (paarNeu && !rs.database()
                                 ->query(QStringLiteral("SELECT 1 FROM %1 WHERE [TeNummer] = ? AND [Objekt] = ? AND "
                                                        "[Anweisung] = ?")
                                             .arg(db::Database::quoteName(rs.tableName())),
                                         {tag, objekt, anweisung})
                                 .isEmpty())
                return vergeben();
        }

        if (einfuegen) {
            rs.addNew();
            rs.setValue(QStringLiteral("TeNummer"), tag);
        } else {
            rs.edit();
        }
        // Empty entries are skipped, so an edited row keeps its stored value for a field the user
        // cleared.
        auto schreibe = [&rs](const char* feld, const QString& wert) {
            if (!wert.isEmpty()) rs.setValue(QLatin1String(feld), wert);
        };
        schreibe("Anweisung", anweisung);
        schreibe("Objekt", objekt);
        schreibe("Text", e.Text);
        schreibe("Ausfuehrender", e.Ausfuehrender);
        schreibe("Betriebszustand", e.Betriebszustand);
        schreibe("AnzahlPersonen", e.AnzahlPersonen);
        schreibe("Sicherheitshinweis", e.Sicherheitshinweis);
        schreibe("Intervall", e.Intervall);
        schreibe("Planzeit", e.Planzeit);
        schreibe("MaterialCode", e.MaterialCode);
        schreibe("MaterialMenge", e.MaterialMenge);
        // An interval the tables do not know leaves Intervalltyp untouched.
        if (const planung::IntervallZeile* iv = e.Intervall.isEmpty() ? nullptr : tabellen.intervall(e.Intervall))
            rs.setValue(QStringLiteral("Intervalltyp"), iv->Typ);
        rs.update();
        if (tx) tx->commit();
    } catch (const db::DbError& err) {
        // A pending addNew or edit is cancelled first, so the name below is read from the row as
        // the record set holds it.
        if (rs.editMode() != db::EditMode::None) rs.cancelUpdate();
        if (err.number() == db::errDuplicateKey) return vergeben();
        if (istZeileVeraltet(err.number())) {
            // The row as read, named as the protocol shows it; the entries
            // stay in the editor.
            r.veraltet = err.number();
            r.meldung = textZeileVeraltet(err.number(),
                                          PositionsName(rs.text(QStringLiteral("Objekt")), rs.text(QStringLiteral("Anweisung"))),
                                          Vorhaben::Speichern, Danach::Schliessen);
            return r;
        }
        r.meldung = MeldungFehlerNummer(err, db::Vorhaben::Speichern);
        r.stil = 16;
        return r;
    }
    r.gespeichert = true;
    return r;
}

}  // namespace protokoll
