/*
 * Imports the rows of an export-form table into one folder of ProtokollKopf as new entries and,
 * with positions, into ProtokollPositionen. KomponentenImport keeps a Lauf that carries the state
 * from one piece of rows to the next: the column indexes, field sizes, INSERT texts, the name rule
 * seeded with the folder's names, and the key counter. zeilen checks the folder on its first call
 * (beginnen) and sends each row to eintrag or position by its Satzart. ende writes the key counter
 * and returns the result. ImportKomponenten and KomponentenEinlesen wrap a run in one transaction
 * that is committed only when the folder was found, while Zahlregel, Namensregel, TextKuerzen and
 * the report builders shape the values and messages.
 */
#include "exchange/komponentenimport.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

#include "anlage/komponente.h"
#include "core/clock.h"
#include "core/conv.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "db/textcompare.h"
#include "exchange/vorbereitet.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/modExplorerStd.h"

namespace exchange {

namespace {

// The tables written; their definitions also give the field sizes that the form check and the
// cutting rules use.
const QString kImportKopf = QStringLiteral("ProtokollKopf");
const QString kImportPositionen = QStringLiteral("ProtokollPositionen");

// Column name in the import table for a database field. With position, mitPositionen is not
// consulted, e.g. "Auftragsposition_Objekt". Head field Text becomes "Name", and with positions
// head fields get "Objekt_", e.g. Text becomes "Objekt_Name", while IdentNr without positions
// stays "IdentNr".
QString importName(const QString& feld, bool mitPositionen, bool position)
{
    if (position) return QStringLiteral("Auftragsposition_") + feld;
    const QString n = feld.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Name") : feld;
    return mitPositionen ? QStringLiteral("Objekt_") + n : n;
}

// Case-insensitive lookup: the declared size for a Text field, 0 for any other type, -1 when the
// table lacks the field; PruefeForm compares this value with the column's size as it stands.
int feldGroesse(const db::TableDef& def, const QString& name)
{
    for (const db::FieldDef& f : def.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return f.type == db::FieldType::Text ? f.size : 0;
    return -1;
}

// Null becomes an empty string, so the checks below treat Null and empty text alike.
QString kopie(const QVariant& v)
{
    return db::isNull(v) ? QString(QLatin1String("")) : v.toString();
}

}  // namespace

Namensregel::Namensregel(int groesse) : groesse_(groesse) {}

// Stored case-folded, so a later name differing only in case counts as taken; eindeutig tests
// every candidate against this set, whatever naechste_ says.
void Namensregel::belegen(const QString& name)
{
    vergeben_.insert(name.toCaseFolded());
}

// The candidates of one suffix width share one cut base name. Per cut name
// and width the numbers found taken are not tried again (names are only ever
// added), so rows whose names are equal once cut cost one test each, not one
// per row before them.
QString MeldungOrdnerFehlt(const QString& name)
{
    // An empty name gives the plain wording "Der Ordner" without quotes.
    return (name.isEmpty() ? QStringLiteral("Der Ordner") : QStringLiteral("Der Ordner '") + name + QLatin1Char('\'')) +
           QStringLiteral(", in den importiert werden soll, ist nicht mehr vorhanden (ein anderes Programm hat ihn inzwischen "
                          "gelöscht oder geändert). Es wurde nichts übernommen.");
}

QString MeldungOrdnerFehlt(const QString& name, int nummer, bool gelesen)
{
    // Only errRecordDeleted is worded as deleted; any other number is worded as changed.
    const bool geloescht = nummer == db::errRecordDeleted;
    QString t = (name.isEmpty() ? QStringLiteral("Der Ordner") : QStringLiteral("Der Ordner '") + name + QLatin1Char('\'')) +
                (geloescht ? QStringLiteral(", in den importiert werden soll, wurde inzwischen von einem anderen Programm "
                                            "gelöscht. Es wurde nichts übernommen. ")
                           : QStringLiteral(", in den importiert werden soll, wurde inzwischen von einem anderen Programm "
                                            "geändert. Es wurde nichts übernommen. "));
    // gelesen chooses the hint: the window has already read anew, or the user must choose
    // Aktualisieren first.
    if (gelesen)
        t += geloescht ? QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält.")
                       : QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält; wählen Sie dort den Ordner "
                                        "und importieren Sie dann noch einmal.");
    else
        t += geloescht ? QStringLiteral("Wählen Sie Aktualisieren, damit das Fenster zeigt, was die Datenbank jetzt enthält.")
                       : QStringLiteral("Wählen Sie Aktualisieren, um zu sehen, was die Datenbank jetzt enthält, und "
                                        "importieren Sie dann noch einmal.");
    return db::textWithNumber(nummer, t);
}

// Widths are tried in order: the cut name alone (number 1 means no suffix), then one to six
// digits. Example with groesse 10 and "Pumpenhaus" taken: width 0 tries "pumpenhaus" and fails;
// width 1 has breite 4, so the stem is cut to "Pumpen" and "Pumpen( 2)" (ten characters) is
// returned. Case is kept in the result, folded in the set.
QString Namensregel::eindeutig(const QString& basis)
{
    // The name itself, when it fits its field and is free: no number tried.
    if (basis.size() <= groesse_) {
        QString gefaltet = basis.toCaseFolded();
        if (!vergeben_.contains(gefaltet)) {
            vergeben_.insert(std::move(gefaltet));
            return basis;
        }
    }
    // After width 6 (up to 999999), von reaches this bound and the loop ends.
    constexpr int kGrenze = 1000000;   // numbers up to six digits
    int von = 1;
    for (int stellen = 0; von < kGrenze; ++stellen) {
        // Numbers of this many digits (none for the name itself): von .. bis.
        int bis = 1;
        for (int k = 0; k < stellen; ++k) bis *= 10;
        // bis is the largest number of this width: width 1 gives 9, width 2 gives 99; width 0
        // gives only 1, the name without suffix.
        bis = stellen == 0 ? 1 : qMin(bis - 1, kGrenze - 1);
        const int breite = stellen == 0 ? 0 : stellen + 3;   // "( " n ")"
        QString stamm = basis;
        // A field narrower than the suffix leaves an empty stem, so the candidate is the suffix
        // alone.
        if (stamm.size() + breite > groesse_) stamm.truncate(qMax(0, groesse_ - breite));
        const QString gefaltet = stamm.toCaseFolded();
        // operator[] starts a new pair at 0, so qMax(von, naechste) begins at von the first time
        // and after the last number handed out later.
        int& naechste = naechste_[qMakePair(gefaltet, stellen)];
        for (int n = qMax(von, naechste); n <= bis; ++n) {
            const QString suffix = n == 1 ? QString() : QStringLiteral("( %1)").arg(n);
            const QString kandidat = gefaltet + suffix;
            if (!vergeben_.contains(kandidat)) {
                vergeben_.insert(kandidat);
                naechste = n + 1;
                return stamm + suffix;
            }
        }
        // The whole width is used up; later calls skip it, since their loop starts past bis.
        naechste = bis + 1;
        von = bis + 1;
    }
    // Reached only when every number of every width up to six digits is taken for this stem.
    throw db::DbError(db::errGeneral, QStringLiteral("Kein freier Name für '%1'.").arg(basis));
}

// Example: "7" with stellen 2 gives "07"; "-7" with stellen 4 gives "-0007" (five characters),
// which with groesse 4 becomes vorgabe; empty text or a non-number gives vorgabe.
QString Zahlregel(const QVariant& v, int stellen, const QString& vorgabe, int groesse)
{
    const QString t = db::isNull(v) ? QString() : v.toString();
    qint64 n = 0;
    // Plain digits, as an export writes them, need no number format.
    const bool ziffern = !t.isEmpty() && t.size() <= 15 &&
                         std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (ziffern) {
        n = t.toLongLong();
    } else {
        if (!IsNumeric(t)) return vorgabe;
        // floor, not truncation, so a negative fraction goes down to the next whole number.
        const double x = std::floor(CDbl(t));
        // Infinite or too large values give vorgabe before the cast to qint64.
        if (!std::isfinite(x) || std::fabs(x) > 1e15) return vorgabe;
        n = qint64(x);
    }
    // Padding counts digits only; the minus sign goes in front of the zeros.
    QString s = QString::number(qAbs(n)).rightJustified(stellen, QLatin1Char('0'));
    if (n < 0) s.prepend(QLatin1Char('-'));
    // The field limit counts the whole text, sign included.
    if (groesse > 0 && s.size() > groesse) return vorgabe;
    return s;
}

namespace {

// The report line: field, the value quoted (cut to kZitatLaenge characters plus an ellipsis), the
// reason, then what was put in, or "leer gelassen" when that is empty.
QString angepasst(const QString& feld, const QString& wert, const QString& grund, const QString& eingesetzt)
{
    const QString zitat = wert.size() > kZitatLaenge ? wert.left(kZitatLaenge) + QChar(0x2026) : wert;
    return QStringLiteral("%1 \"%2\" %3, ").arg(feld, zitat, grund) +
           (eingesetzt.isEmpty() ? QStringLiteral("leer gelassen") : QStringLiteral("\"%1\" eingesetzt").arg(eingesetzt));
}

}  // namespace

QString ZahlPasstNicht(const QString& feld, const QString& wert, const QString& eingesetzt)
{
    return angepasst(feld, wert, QStringLiteral("passt nicht in das Feld"), eingesetzt);
}

QString ZahlNegativ(const QString& feld, const QString& wert, const QString& eingesetzt)
{
    return angepasst(feld, wert, QStringLiteral("ist negativ"), eingesetzt);
}

bool TextKuerzen(QString& text, int groesse)
{
    // groesse 0 or below means no limit. The length is measured with db::textLength, but the cut
    // is in QString units.
    if (groesse <= 0 || db::textLength(text) <= groesse) return false;
    text.truncate(groesse);
    // A high surrogate left at the end would be half a character pair, so it is dropped too; the
    // text may end one unit shorter than groesse.
    if (text.size() && text.back().isHighSurrogate()) text.chop(1);
    return true;
}

QString TextGekuerzt(const QString& feld, int groesse)
{
    return QStringLiteral("%1 auf %2 Zeichen gekürzt").arg(feld, QString::number(groesse));
}

void ListeAnhaengen(QString& meldung, const QString& titel, const QStringList& zeilen)
{
    // An empty list adds nothing, not even the blank line. Example: 12 lines give the title with
    // "(12)", ten lines and "... und 2 weitere".
    if (zeilen.isEmpty()) return;
    meldung += QStringLiteral("\n\n") + titel + QStringLiteral(" (%1):").arg(zeilen.size());
    for (int i = 0; i < zeilen.size() && i < 10; ++i) meldung += QStringLiteral("\n") + zeilen[i];
    if (zeilen.size() > 10) meldung += QStringLiteral("\n... und %1 weitere").arg(zeilen.size() - 10);
}

void PruefeForm(db::Database& db, const ImportTabelle& t, bool mitPositionen)
{
    auto pruefe = [&](const db::TableDef& def, const QStringList& felder, bool position) {
        for (const QString& f : felder) {
            const QString spalte = importName(f, mitPositionen, position);
            const int i = t.spalte(spalte);
            // A missing column or one whose size differs from feldGroesse fails; a field absent
            // from the table gives -1 there. The first failing column is named.
            if (i < 0 || t.groessen[i] != feldGroesse(def, f))
                throw db::DbError(db::errItemNotFound, QStringLiteral("Element '%1' nicht gefunden.").arg(spalte));
        }
    };
    pruefe(db.tableDef(kImportKopf), KopfFelder(db), false);
    // Position columns are checked under their "Auftragsposition_" names.
    if (mitPositionen) pruefe(db.tableDef(kImportPositionen), PositionsFelder(db), true);
}

// One run of the import: what stays from one piece of rows to the next.
struct KomponentenImport::Lauf {
    db::Database& db;
    const QString ordner;
    std::optional<explorer::Gezeigt> gezeigt;
    const bool mitPositionen;
    // Counts, keys and report lines, returned by ende.
    ImportErgebnis r;
    QStringList kopfFelder, posFelder;
    // Parallel to kopfFelder and posFelder: the form's column index and the field size (0: no
    // limit) for each field.
    QList<int> kopfSpalten, posSpalten, kopfGroessen, posGroessen;
    // Column of Satzart; -1 without positions, where every row is an entry.
    int satzart = -1;
    QString jahr;
    bool begonnen = false;
    // True when the target is a template root or template folder; such entries get Katalog "1" and
    // no IdentNr.
    bool vorlage = false;
    QString katalog;
    Namensregel namen{1};
    // -1 until the first key is drawn; then the next number to try.
    qint64 naechster = -1;
    QSet<qint64> belegt;   // keys from naechster on that the table held at the start
    QString insKopf, insPos, identBelegt;
    QString aktuell;   // the component made for the last entry row; empty after a folder or a refused row
    // Reason quoted for a position that has no component before it.
    QString ohneKomponente = QStringLiteral("vor der ersten Komponente");
    // Reused per row; its order must match the columns of insKopf or insPos.
    QVariantList werte;
    // Row prefix ("Zeile n: ") for the report lines of the current row.
    QString zeile;

    Lauf(db::Database& d, const QString& o, const ImportTabelle& form, bool mp) : db(d), ordner(o), mitPositionen(mp)
    {
        kopfFelder = KopfFelder(db);
        posFelder = mitPositionen ? PositionsFelder(db) : QStringList();
        const db::TableDef kopfDef = db.tableDef(kImportKopf);
        const db::TableDef posDef = mitPositionen ? db.tableDef(kImportPositionen) : db::TableDef();
        // qMax(0, …) turns a field missing from the table into 0, which the cutting rules treat as
        // no limit.
        for (const QString& f : kopfFelder) kopfGroessen << qMax(0, feldGroesse(kopfDef, f));
        for (const QString& f : posFelder) posGroessen << qMax(0, feldGroesse(posDef, f));
        // A column absent from the form gives -1; row.value(-1) then yields an invalid QVariant,
        // which kopie turns into empty text.
        for (const QString& f : kopfFelder) kopfSpalten << form.spalte(importName(f, mitPositionen, false));
        for (const QString& f : posFelder) posSpalten << form.spalte(importName(f, true, true));
        satzart = mitPositionen ? form.spalte(QStringLiteral("Satzart")) : -1;
        // With positions, a form without Satzart throws errItemNotFound, so the constructor fails
        // before any row is read.
        if (mitPositionen && satzart < 0)
            throw db::DbError(db::errItemNotFound, QStringLiteral("Element 'Satzart' nicht gefunden."));
        // The current year, four digits, is the default for BezugsJahr.
        jahr = QString::number(Today().year()).rightJustified(4, QLatin1Char('0'));
        // Names are cut to the Text field; at least 1 so the rule always has room.
        namen = Namensregel(qMax(1, feldGroesse(kopfDef, QStringLiteral("Text"))));

        insKopf = QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog]");
        for (const QString& f : kopfFelder)
            if (f.compare(QLatin1String("FileTyp"), Qt::CaseInsensitive) != 0) insKopf += QStringLiteral(",") + db::Database::quoteName(f);
        // Four fixed marks, then one per head field less one, since FileTyp is skipped here and
        // written among the fixed four; eintrag builds werte in the same order.
        insKopf += QStringLiteral(") VALUES (?,?,?,?") + QStringLiteral(",?").repeated(int(kopfFelder.size()) - 1) + QStringLiteral(")");
        insPos = QStringLiteral("INSERT INTO [ProtokollPositionen] ([TeNummer]");
        for (const QString& f : posFelder) insPos += QStringLiteral(",") + db::Database::quoteName(f);
        // TeNummer first, which position fills with the component's key, then one mark per
        // position field.
        insPos += QStringLiteral(") VALUES (?") + QStringLiteral(",?").repeated(int(posFelder.size())) + QStringLiteral(")");
        // Only component rows (FileTyp 'F') count when an IdentNr is tested for uniqueness.
        identBelegt = QStringLiteral("SELECT 1 FROM [ProtokollKopf] WHERE [IdentNr] = ? AND [FileTyp] = 'F' LIMIT 1");
    }

    // Before the first row: the target must still be a folder (or a root):
    // the list may show one that was deleted, or whose key now names
    // something else, meanwhile. False when it is not.
    bool beginnen()
    {
        // Set before the check, so a missing folder is tested once; r.ordnerFehlt then stops every
        // later piece.
        begonnen = true;
        // (A folder as the window showed it: its row must still hold it.)
        const int abweichung = gezeigt ? explorer::abweichung(db, kImportKopf, *gezeigt) : 0;
        if (abweichung != 0 || !kopf::OrdnerVorhanden(db, ordner)) {
            r.ordnerFehlt = true;
            // The stale-row reason when one was found, otherwise the folder is treated as deleted.
            r.ordnerFehler = abweichung != 0 ? abweichung : int(db::errRecordDeleted);
            return false;
        }
        // The catalogue root counts as template, the protocol root never; other folders ask
        // kopf::IstVorlage.
        vorlage = ordner == kRootKatalo || (ordner != kRootProtok && kopf::IstVorlage(db, ordner));
        katalog = vorlage ? QStringLiteral("1") : QStringLiteral("0");
        // Names already under the folder are taken, so imported names avoid them.
        for (const QVariantList& row : db.query(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileAbove] = ?"), {ordner}))
            namen.belegen(row.value(0).toString());
        return true;
    }

    // Keys: the first from the explorer's key generator (it keeps the counter
    // row), then the next free numbers; the counter is set past the last.
    // The keys above the first that the table holds already are read once.
    QString neuerSchluessel()
    {
        // First call: the key comes from NewFileIndex, and all stored keys are read once. Later
        // calls skip those in belegt. Example: k "0000000500" gives naechster 501; if 0000000501
        // is stored, the next key is "0000000502".
        if (naechster < 0) {
            db::Recordset rs = db.openRecordset(kImportKopf, db::RecordsetType::Dynaset);
            const QString k = ::NewFileIndex(rs);
            rs.close();
            naechster = k.toLongLong() + 1;
            for (const QVariantList& row : db.query(QStringLiteral("SELECT [FileIndex] FROM [ProtokollKopf]"))) {
                const QString f = row.value(0).toString();
                // Only ten-digit numeric keys count; others, such as the LastIndex row, are
                // ignored.
                bool zahl = f.size() == 10;
                for (int i = 0; zahl && i < f.size(); ++i) zahl = f[i] >= QLatin1Char('0') && f[i] <= QLatin1Char('9');
                if (zahl && f.toLongLong() >= naechster) belegt.insert(f.toLongLong());
            }
            return k;
        }
        while (belegt.contains(naechster)) ++naechster;
        return QString::number(naechster++).rightJustified(10, QLatin1Char('0'));
    }

    // A number by the number rule, "no number" when it does not fit its field.
    QString zahl(const QString& feld, const QVariant& v, int stellen, const QString& vorgabe, int groesse)
    {
        // A report only when the value is a number whose digits do not fit: the second call
        // without a size tells that apart from empty or non-numeric text, which takes the default
        // silently. Example: BezugsWoche "123" in a two-character field gives "00" and a line.
        const QString z = Zahlregel(v, stellen, vorgabe, groesse);
        if (z == vorgabe && Zahlregel(v, stellen, vorgabe) != vorgabe)
            r.angepasst << zeile + ZahlPasstNicht(feld, kopie(v), vorgabe);
        return z;
    }
    // A copied text, cut to its field.
    QString text(const QString& feld, const QVariant& v, int groesse)
    {
        QString s = kopie(v);
        // (The file's reader stops a long value one character past its
        // field, so its whole length is not known here.)
        if (TextKuerzen(s, groesse)) r.angepasst << zeile + TextGekuerzt(feld, groesse);
        return s;
    }
    // A copied number: one that does not fit its field is "no number" (the
    // value the position exchange gives it), never its first digits.
    QString kopierteZahl(const QString& feld, const QVariant& v, int groesse, const QString& keineZahl)
    {
        const QString s = kopie(v);
        // A numeric value too long for its field becomes keineZahl and is reported; non-numeric
        // text goes on to text and is cut.
        if (groesse > 0 && db::textLength(s) > groesse && IsNumeric(s)) {
            r.angepasst << zeile + ZahlPasstNicht(feld, s, keineZahl);
            return keineZahl;
        }
        return text(feld, v, groesse);
    }

    // Stores the row's values; a duplicate key is counted and named (false).
    bool einfuegen(const QString& sql, const QString& abgelehnt)
    {
        // Only a duplicate key is absorbed and counted; any other error propagates so the caller's
        // transaction leaves nothing.
        try {
            Ausfuehren(db, sql, werte);
            return true;
        } catch (const db::DbError& e) {
            if (e.number() != db::errDuplicateKey) throw;
            ++r.fehler;
            r.nichtUebernommen << zeile + abgelehnt;
            return false;
        }
    }

    void eintrag(const QVariantList& row)
    {
        // Cleared first, so a folder or refused row leaves no component for the positions after
        // it.
        aktuell.clear();
        // The column of the first head field carries the folder marker "O"; any other value makes
        // a component.
        const bool ordnerZeile = kopie(row.value(kopfSpalten[0])) == QLatin1String("O");
        werte.clear();
        // The key is drawn before the insert, so a refused row still uses a number up.
        const QString key = neuerSchluessel();
        // FileIndex, FileAbove, FileTyp and Katalog, in the order of the fixed columns of insKopf.
        werte << key << ordner << (ordnerZeile ? QStringLiteral("O") : QStringLiteral("F")) << katalog;
        for (int k = 0; k < kopfFelder.size(); ++k) {
            const QString& f = kopfFelder[k];
            const QVariant v = row.value(kopfSpalten[k]);
            if (f.compare(QLatin1String("FileTyp"), Qt::CaseInsensitive) == 0) continue;
            if (f.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) {
                const QString n = kopie(v);
                // An empty name becomes "Ordner" or "File" before the name rule makes it unique.
                werte << namen.eindeutig(n.isEmpty() ? (ordnerZeile ? QStringLiteral("Ordner") : QStringLiteral("File")) : n);
            } else if (f.compare(QLatin1String("BezugsJahr"), Qt::CaseInsensitive) == 0) {
                werte << zahl(f, v, 4, jahr, kopfGroessen[k]);
            } else if (f.compare(QLatin1String("BezugsWoche"), Qt::CaseInsensitive) == 0) {
                werte << zahl(f, v, 2, QStringLiteral("00"), kopfGroessen[k]);
            } else if (f.compare(QLatin1String("IdentNr"), Qt::CaseInsensitive) == 0) {
                QString ident = text(f, v, kopfGroessen[k]);
                if (!ident.isEmpty()) {
                    // Installations and templates carry none; a component's is unique.
                    if (ordnerZeile || vorlage) {
                        ident = QLatin1String("");
                        ++r.identOhneRecht;
                    } else if (!Abfragen(db, identBelegt, {ident}).isEmpty()) {
                        ident = QLatin1String("");
                        ++r.identGeleert;
                    }
                }
                werte << ident;
            } else if (f.startsWith(QLatin1String("KeineWartungWoche"), Qt::CaseInsensitive)) {
                werte << kopierteZahl(f, v, kopfGroessen[k], QLatin1String(""));
            } else {
                werte << text(f, v, kopfGroessen[k]);
            }
        }
        // A refused entry changes the reason that its following positions will be reported with.
        if (!einfuegen(insKopf, QStringLiteral("Eintrag abgelehnt (doppelter Schlüssel)"))) {
            ohneKomponente = QStringLiteral("nach einem abgelehnten Eintrag");
            return;
        }
        // Only stored entries are listed in r.neu.
        r.neu << key;
        // Positions belong to components: a folder takes none.
        if (ordnerZeile)
            ohneKomponente = QStringLiteral("nach einem Ordner");
        else
            aktuell = key;
    }

    void position(const QVariantList& row)
    {
        // No component to attach to: the row is counted and reported with the current reason.
        if (aktuell.isEmpty()) {
            ++r.fehler;
            r.nichtUebernommen << zeile + QStringLiteral("Position ") + ohneKomponente + QStringLiteral(" übersprungen");
            return;
        }
        werte.clear();
        werte << aktuell;
        for (int k = 0; k < posFelder.size(); ++k) {
            const QString& f = posFelder[k];
            const QVariant v = row.value(posSpalten[k]);
            // Objekt padded to six digits and Anweisung to four; persons default to "1", planned
            // time and material quantity to "0".
            if (f.compare(QLatin1String("Objekt"), Qt::CaseInsensitive) == 0)
                werte << zahl(f, v, 6, QStringLiteral("000000"), posGroessen[k]);
            else if (f.compare(QLatin1String("Anweisung"), Qt::CaseInsensitive) == 0)
                werte << zahl(f, v, 4, QStringLiteral("0000"), posGroessen[k]);
            else if (f.compare(QLatin1String("AnzahlPersonen"), Qt::CaseInsensitive) == 0)
                werte << kopierteZahl(f, v, posGroessen[k], QStringLiteral("1"));
            else if (f.compare(QLatin1String("Planzeit"), Qt::CaseInsensitive) == 0 ||
                     f.compare(QLatin1String("MaterialMenge"), Qt::CaseInsensitive) == 0)
                werte << kopierteZahl(f, v, posGroessen[k], QStringLiteral("0"));
            else
                werte << text(f, v, posGroessen[k]);
        }
        // Named by its numbers as they were to be stored.
        QString objekt, anweisung;
        // werte[0] is TeNummer, so field k sits at k + 1.
        for (int k = 0; k < posFelder.size(); ++k) {
            if (posFelder[k].compare(QLatin1String("Objekt"), Qt::CaseInsensitive) == 0) objekt = werte.value(k + 1).toString();
            if (posFelder[k].compare(QLatin1String("Anweisung"), Qt::CaseInsensitive) == 0)
                anweisung = werte.value(k + 1).toString();
        }
        // The answer is not needed: einfuegen has already counted and reported a duplicate.
        einfuegen(insPos, QStringLiteral("Position Objekt %1 / Anweisung %2 abgelehnt (gibt es in der Komponente schon)")
                              .arg(objekt, anweisung));
    }
};

KomponentenImport::KomponentenImport(db::Database& db, const QString& ordner, const ImportTabelle& form, bool mitPositionen,
                                     const explorer::Gezeigt* gezeigt)
    : lauf_(std::make_unique<Lauf>(db, ordner, form, mitPositionen))
{
    // Copied into the optional, so the pointer need not outlive the constructor.
    if (gezeigt) lauf_->gezeigt = *gezeigt;
}

KomponentenImport::~KomponentenImport() = default;

bool KomponentenImport::zeilen(const QList<QVariantList>& stueck)
{
    Lauf& l = *lauf_;
    // Once the folder is found missing, every later piece returns false at once, and nothing has
    // been written.
    if (l.r.ordnerFehlt || (!l.begonnen && !l.beginnen())) return false;
    for (const QVariantList& row : stueck) {
        // Every row counts, skipped ones included; the count is the row number in the report.
        ++l.r.zeilen;
        l.zeile = QStringLiteral("Zeile %1: ").arg(l.r.zeilen);
        // With positions only Satzart "1" makes an entry; any other value, empty included, is a
        // position.
        if (!l.mitPositionen || kopie(row.value(l.satzart)) == QLatin1String("1"))
            l.eintrag(row);
        else
            l.position(row);
    }
    return true;
}

ImportErgebnis KomponentenImport::ende()
{
    Lauf& l = *lauf_;
    // Only when a key was drawn: the counter row gets the next free number, unpadded, e.g. "503"
    // after key 0000000502.
    if (l.naechster > 0)
        l.db.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = ? WHERE [FileIndex] = 'LastIndex'"),
                     {QString::number(l.naechster)});
    return l.r;
}

ImportErgebnis ImportKomponenten(db::Database& db, const QString& ordner, const ImportTabelle& t, bool mitPositionen)
{
    // An empty table returns at once without opening a transaction.
    if (t.zeilen.isEmpty()) return ImportErgebnis();
    db::Transaction tx(db);
    KomponentenImport k(db, ordner, t, mitPositionen);
    k.zeilen(t.zeilen);
    const ImportErgebnis r = k.ende();
    // Committed only when the folder was found.
    if (!r.ordnerFehlt) tx.commit();
    return r;
}

ImportErgebnis KomponentenEinlesen(db::Database& db, const QString& ordner, const QString& datei, const ImportTabelle& form,
                                   bool mitPositionen, const explorer::Gezeigt* gezeigt)
{
    db::Transaction tx(db);
    KomponentenImport k(db, ordner, form, mitPositionen, gezeigt);
    // The callback hands back zeilen's answer, false once the folder is missing.
    ZeilenEinlesen(datei, form, [&](core::Zeilenstueck& stueck) { return k.zeilen(stueck); });
    const ImportErgebnis r = k.ende();
    // A file with no rows commits nothing either.
    if (!r.ordnerFehlt && r.zeilen > 0) tx.commit();
    return r;
}

QString ImportMeldung(const ImportErgebnis& r, bool mitPositionen, int& style)
{
    QString m;
    if (r.fehler > 0) {
        // Failed rows give style 48. Example: 2 of 10 rows failing without positions reads "2 von
        // 10 Objekten konnten nicht importiert werden".
        style = 48;
        m = QString::number(r.fehler) + QStringLiteral(" von ") + QString::number(r.zeilen) +
            (mitPositionen ? QStringLiteral(" Objekten bzw. Auftragspositionen konnten nicht übernommen werden")
                           : QStringLiteral(" Objekten konnten nicht importiert werden"));
    } else {
        style = 0;
        m = QStringLiteral("Alle ") + QString::number(r.zeilen) +
            (mitPositionen ? QStringLiteral(" Objekte und Auftragspositionen wurden übernommen")
                           : QStringLiteral(" Objekte wurden importiert"));
    }
    // Singular and plural wording for the emptied IdentNr values; none adds nothing.
    if (r.identGeleert == 1)
        m += QStringLiteral(". 1 Ident-Nummer war schon vergeben und wurde geleert");
    else if (r.identGeleert > 1)
        m += QStringLiteral(". ") + QString::number(r.identGeleert) +
             QStringLiteral(" Ident-Nummern waren schon vergeben und wurden geleert");
    if (r.identOhneRecht == 1)
        m += QStringLiteral(". 1 Ident-Nummer eines Ordners oder einer Vorlage wurde nicht übernommen");
    else if (r.identOhneRecht > 1)
        m += QStringLiteral(". ") + QString::number(r.identOhneRecht) +
             QStringLiteral(" Ident-Nummern von Ordnern oder Vorlagen wurden nicht übernommen");
    ListeAnhaengen(m, QStringLiteral("Nicht übernommen"), r.nichtUebernommen);
    ListeAnhaengen(m, QStringLiteral("Angepasst"), r.angepasst);
    // Adapted values raise the style to 48 even when every row was taken over.
    if (style == 0 && !r.angepasst.isEmpty()) style = 48;
    return m;
}

}  // namespace exchange
