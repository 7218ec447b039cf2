/*
 * Exports one component's positions into an exchange table and appends the rows of such a table to
 * a component. Export reads the component's header row to name the table and reads the positions
 * with empty texts as null. It then either puts the table into an existing file, asking before it
 * replaces one, or writes a new file. Import runs through PositionenImport, whose Lauf checks the
 * component once on the first piece of rows, then cleans, completes, inserts and reports each row.
 * PositionenImportieren and PositionenEinlesen wrap that run in a transaction and hand the
 * advanced state back only after commit. The two commands add the permission checks, dialogs and
 * messages around this work, and turn each error into one message.
 */
#include "exchange/positionsaustausch.h"

#include <QFileInfo>
#include <cmath>
#include <iterator>
#include <utility>

#include "anlage/intervalle.h"
#include "anlage/komponente.h"
#include "anlage/positionsregeln.h"
#include "anlage/protokollrechte.h"
#include "core/conv.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/textcompare.h"
#include "exchange/accessdatei.h"
#include "exchange/dateiwahl.h"
#include "exchange/frmProtokollTabelle.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"
#include "exchange/vorbereitet.h"

namespace exchange {

namespace {


// Lists the columns of ProtokollPositionen in table order, leaving out TeNummer. A text field
// keeps its size and every other field gets 255. Export writes these columns and the form check
// compares against the same list, so both sides agree on the sizes.
QList<Spalte> positionsSpalten(db::Database& db)
{
    QList<Spalte> s;
    for (const db::FieldDef& f : db.tableDef(QStringLiteral("ProtokollPositionen")).fields)
        if (f.name.compare(QLatin1String("TeNummer"), Qt::CaseInsensitive) != 0)
            s << Spalte{f.name, f.type == db::FieldType::Text ? f.size : 255};
    return s;
}

// The integer part of a number, when it has one of at most 15 digits.
enum class Ganz { KeineZahl, Ok, Negativ, ZuGross };
// Floors first and checks afterwards. "12.7" gives 12 (Ok), "-0.5" floors to -1 (Negativ), and
// "1e15" is ZuGross. Infinity is tested before the sign, so -inf is ZuGross and not Negativ. n is
// written only on Ok.
Ganz ganzeZahl(const QString& t, qint64& n)
{
    if (!IsNumeric(t)) return Ganz::KeineZahl;
    const double x = std::floor(CDbl(t));
    if (!std::isfinite(x)) return Ganz::ZuGross;
    if (x < 0) return Ganz::Negativ;
    if (x >= 1e15) return Ganz::ZuGross;
    n = qint64(x);
    return Ganz::Ok;
}

// Returns an empty string both for a column the table lacks and for a null cell, so callers cannot
// tell missing, null and empty apart.
QString text(const ImportTabelle& t, const QVariantList& row, const QString& name)
{
    const int i = t.spalte(name);
    return i < 0 || db::isNull(row.value(i)) ? QString() : row.value(i).toString();
}

}  // namespace

// Returns 0 when the component is unchanged; any other value is the error number that
// MeldungKomponenteWeg puts into its text.
int KomponenteAbweichung(db::Database& db, const protokoll::ProtokollZustand& zustand)
{
    return protokoll::KomponenteVeraltet(db, zustand);
}

QString MeldungKomponenteWeg(const QString& name, int nummer, db::Vorhaben vorhaben, Fensterfolge folge)
{
    const bool exportieren = vorhaben == db::Vorhaben::Exportieren;
    const QString was = exportieren ? QStringLiteral("Es wurden keine Aufträge exportiert.")
                                    : QStringLiteral("Es wurden keine Positionen gespeichert.");
    // A renumbered component takes protokoll's renumbering text, which ends by asking the user to
    // run the command again under the new number.
    if (folge == Fensterfolge::Folgt)
        return protokoll::MeldungKomponenteUmnummeriert(
            name, nummer,
            was + QStringLiteral(" Das Protokollfenster zeigt sie jetzt unter ihrer neuen Nummer; %1 Sie dort noch einmal.")
                      .arg(exportieren ? QStringLiteral("exportieren") : QStringLiteral("importieren")));
    const QString komponente = name.isEmpty() ? QStringLiteral("Die Komponente") : QStringLiteral("Die Komponente '%1'").arg(name);
    // Only errRecordDeleted is worded as a deletion; every other number reads as changed or as its
    // key being taken.
    const bool geloescht = nummer == db::errRecordDeleted;
    // Folgt has already returned above, so only Schliesst and Bleibt choose between these two
    // endings.
    const QString fenster =
        folge == Fensterfolge::Schliesst
            ? QStringLiteral(" Das Protokollfenster wird geschlossen. Wählen Sie im Hauptfenster Aktualisieren, damit es "
                             "zeigt, was die Datenbank jetzt enthält.")
            : QStringLiteral(" Wählen Sie im Protokollfenster Aktualisieren, sobald die Datenbank wieder gelesen werden "
                             "kann, damit es zeigt, was sie jetzt enthält.");
    return db::textWithNumber(
        nummer, komponente +
                    (geloescht ? QStringLiteral(" wurde inzwischen von einem anderen Programm gelöscht. ")
                               : QStringLiteral(" wurde inzwischen von einem anderen Programm geändert, oder ein anderer "
                                                "Eintrag steht unter ihrem Schlüssel. ")) +
                    was + fenster);
}

// Reads the component again: renumbered gives Folgt, any other successful read gives Schliesst.
// Only a db::DbError gives Bleibt; any other exception propagates.
Fensterfolge FensterfolgeJetzt(db::Database& db, const protokoll::ProtokollZustand& zustand)
{
    try {
        return protokoll::KomponenteLesen(db, zustand).umnummeriert() ? Fensterfolge::Folgt : Fensterfolge::Schliesst;
    } catch (const db::DbError&) {
        return Fensterfolge::Bleibt;
    }
}

// Example: text "Pumpe", IdentNr "A1", key "K7" gives "Pumpe  -  K7". With an empty IdentNr the
// rest becomes " -   -  K7" (10 characters). A 60-character text with rest "  -  K7" (7
// characters) would total 67, so the text is cut to 57.
QString PositionsTabellenname(const QString& text, const QString& identNr, const QString& fileIndex)
{
    QString name = text.trimmed().isEmpty() ? QString() : text;
    const QString rest = (identNr.trimmed().isEmpty() ? QStringLiteral(" - ") : QString()) + QStringLiteral("  -  ") + fileIndex;
    if (name.size() + rest.size() > 64) name.truncate(64 - int(rest.size()));
    QString n = name + rest;
    if (!GueltigerTabellenname(n)) {
        // Characters the engine refuses in names become underscores.
        for (QChar& c : n)
            if (c.unicode() < 32 || QStringLiteral(".!`[]\"").contains(c)) c = QLatin1Char('_');
        while (n.startsWith(QLatin1Char(' '))) n.remove(0, 1);
    }
    return n;
}

PositionsExport PositionenExportieren(db::Database& db, const QString& fileIndex, const QString& ziel,
                                      const std::function<bool()>& ueberschreiben, const protokoll::ProtokollZustand* gelesen)
{
    // Checked before anything is read, so a changed component writes nothing.
    if (gelesen && KomponenteAbweichung(db, *gelesen) != 0) return PositionsExport::KeineKomponente;
    const QList<QVariantList> kopf =
        Abfragen(db, QStringLiteral("SELECT [Text],[IdentNr] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {fileIndex});
    // No header row for the key means no component, and nothing is written.
    if (kopf.isEmpty()) return PositionsExport::KeineKomponente;
    const QString name = PositionsTabellenname(kopf[0].value(0).toString(), kopf[0].value(1).toString(), fileIndex);
    const QList<Spalte> spalten = positionsSpalten(db);
    QStringList felder;
    for (const Spalte& s : spalten) felder << db::Database::quoteName(s.name);
    // Kept as a lambda so the positions can be read again after the overwrite question. Empty
    // texts become null, so the table carries null rather than empty strings.
    const auto positionen = [&] {
        QList<QVariantList> z =
            Abfragen(db, QStringLiteral("SELECT %1 FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt],[Anweisung]")
                             .arg(felder.join(QLatin1Char(','))),
                     {fileIndex});
        for (QVariantList& r : z)
            for (QVariant& v : r)
                if (!db::isNull(v) && v.toString().isEmpty()) v = QVariant();
        return z;
    };
    QList<QVariantList> zeilen = positionen();
    // Tested before the target is looked at, so a component without positions never touches the
    // file.
    if (zeilen.isEmpty()) return PositionsExport::KeinePositionen;
    if (IstProgrammdatenbank(ziel))
        throw db::DbError(3051, QStringLiteral("Die Datenbank des Programms kann nicht als Austauschdatei dienen."));
    if (QFileInfo::exists(ziel)) {
        // An existing file gets the table in place (SQLite's own commit:
        // the file is whole however the writing ends, and another program
        // that has it open meanwhile keeps reading it as it is).
        const bool vorhanden = TabellenZumSchreiben(ziel).contains(name, Qt::CaseInsensitive);
        if (vorhanden) {
            // A refusal leaves the existing file as it was.
            if (!ueberschreiben()) return PositionsExport::NichtUeberschrieben;
            // While the question waited, the component may have gone: its
            // row is asked again, and the positions written are those it
            // holds now.
            if (gelesen && KomponenteAbweichung(db, *gelesen) != 0) return PositionsExport::KeineKomponente;
            if ((zeilen = positionen()).isEmpty()) return PositionsExport::KeinePositionen;
        }
        // vorhanden tells the writer that it replaces an existing table rather than adding a new
        // one.
        TabelleInDateiSchreiben(ziel, name, spalten, zeilen, vorhanden);
        return PositionsExport::Exportiert;
    }
    // A path that does not exist gets a new file holding only this table; finish() closes it after
    // the last row.
    AccessDateiSchreiber w(ziel);
    w.tabelle(name, spalten);
    for (const QVariantList& r : zeilen) w.zeile(r);
    w.finish();
    return PositionsExport::Exportiert;
}

// Each column from positionsSpalten must be found in t by name with the same size. The first
// mismatch throws errItemNotFound naming that column; for example, a text field of size 50 in the
// program that arrives as 255 in the file fails. Columns of t beyond these are not looked at.
void PruefePositionsForm(db::Database& db, const ImportTabelle& t)
{
    for (const Spalte& s : positionsSpalten(db)) {
        const int i = t.spalte(s.name);
        if (i < 0 || t.groessen[i] != s.groesse)
            throw db::DbError(db::errItemNotFound, QStringLiteral("Element '%1' nicht gefunden.").arg(s.name));
    }
}

// One run of the position import: what stays from one piece of rows to the next.
struct PositionenImport::Lauf {
    db::Database& db;
    const planung::Intervalltabellen& tabellen;
    const ImportTabelle form;   // the columns
    // A copy of the window's state that Merken advances after each stored row; the callers copy it
    // back only after commit.
    protokoll::ProtokollZustand z;
    PositionsImport r;
    // Set on the first piece of rows, so the component check runs once per run.
    bool begonnen = false;
    // Field sizes of the number columns from the table definition; 0 when a field is not found,
    // which turns the length check off.
    int gObjekt = 0, gAnweisung = 0, gPersonen = 0, gPlanzeit = 0, gMenge = 0;
    // The copied texts, with their field sizes.
    static constexpr const char* textFelder[] = {"Text", "Ausfuehrender", "Sicherheitshinweis", "MaterialCode", "Intervalltyp"};
    // Parallel to textFelder: index k is the size of textFelder[k].
    int textGroessen[std::size(textFelder)] = {};
    // Thirteen placeholders whose order matches the value list at the insert in zeile().
    const QString ins = QStringLiteral(
        "INSERT INTO [ProtokollPositionen] ([TeNummer],[Objekt],[Anweisung],[Text],[Ausfuehrender],[Betriebszustand],"
        "[AnzahlPersonen],[Sicherheitshinweis],[Intervall],[Planzeit],[MaterialCode],[MaterialMenge],[Intervalltyp]) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");

    Lauf(db::Database& d, const protokoll::ProtokollZustand& zustand, const planung::Intervalltabellen& t,
         const ImportTabelle& f)
        : db(d), tabellen(t), form(ohneZeilen(f)), z(zustand)
    {
        // The definition is read once per run, not once per row.
        const db::TableDef def = db.tableDef(QStringLiteral("ProtokollPositionen"));
        auto groesse = [&](const char* feld) {
            for (const db::FieldDef& f : def.fields)
                if (f.name.compare(QLatin1String(feld), Qt::CaseInsensitive) == 0) return f.size;
            return 0;
        };
        gObjekt = groesse("Objekt"), gAnweisung = groesse("Anweisung"), gPersonen = groesse("AnzahlPersonen"),
        gPlanzeit = groesse("Planzeit"), gMenge = groesse("MaterialMenge");
        for (size_t k = 0; k < std::size(textFelder); ++k) textGroessen[k] = groesse(textFelder[k]);
    }

    // Takes the table by value and clears its rows, so the run keeps only the column lookup and
    // not the table's rows.
    static ImportTabelle ohneZeilen(ImportTabelle t)
    {
        t.zeilen.clear();
        return t;
    }

    void zeile(const QVariantList& row)
    {
        // r.zeilen has already been incremented by the caller, so rows are numbered from 1.
        const QString zeile = QStringLiteral("Zeile %1: ").arg(r.zeilen);
        // Empty texts are inserted as null.
        auto wert = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        protokoll::Position p;
        // A number that does not fit its field, or a negative one, counts as
        // no number: the cleaning's value for none, named in the report with
        // what was stored.
        struct PasstNicht {
            QString feld, wert;
            // Points at the field of p, so the report reads the value that was finally stored,
            // after the row rules.
            const QString* gespeichert;
            bool negativ;
        };
        QList<PasstNicht> passtNicht;
        // Example: Objekt "42" with 6 digits gives "000042"; if its field size were 4, the 6
        // characters would not fit, the value is reported and keineZahl (empty) is returned.
        // AnzahlPersonen uses 0 digits, so it is not padded, and it falls back to "1".
        auto zahl = [&](const QString& feld, const QString& wert, int stellen, int groesse, const QString& keineZahl,
                        const QString& ziel) {
            qint64 n = 0;
            switch (ganzeZahl(wert, n)) {
            case Ganz::KeineZahl: return keineZahl;
            case Ganz::Negativ: passtNicht.append({feld, wert, &ziel, true}); return keineZahl;
            case Ganz::ZuGross: passtNicht.append({feld, wert, &ziel, false}); return keineZahl;
            case Ganz::Ok: break;
            }
            const QString s = QString::number(n).rightJustified(stellen, QLatin1Char('0'));
            if (groesse > 0 && s.size() > groesse) {
                passtNicht.append({feld, wert, &ziel, false});
                return keineZahl;
            }
            return s;
        };
        // A non-numeric value becomes "0" without a report. A numeric one longer than its field
        // becomes "0" and is reported. Otherwise the text is kept as written and not reformatted.
        auto betrag = [&](const QString& feld, const QString& wert, int groesse, const QString& ziel) {
            if (!IsNumeric(wert)) return QStringLiteral("0");
            if (groesse > 0 && db::textLength(wert) > groesse) {
                passtNicht.append({feld, wert, &ziel, false});
                return QStringLiteral("0");
            }
            return wert;
        };
        const ImportTabelle& t = form;
        p.Objekt = zahl(QStringLiteral("Objekt"), text(t, row, QStringLiteral("Objekt")), 6, gObjekt, QString(), p.Objekt);
        p.Anweisung = zahl(QStringLiteral("Anweisung"), text(t, row, QStringLiteral("Anweisung")), 4, gAnweisung, QString(),
                           p.Anweisung);
        p.Text = text(t, row, QStringLiteral("Text"));
        p.Ausfuehrender = text(t, row, QStringLiteral("Ausfuehrender"));
        const QString bz = text(t, row, QStringLiteral("Betriebszustand")).toUpper();
        // Only R, L or X (in any case) is kept; anything else becomes empty.
        p.Betriebszustand = (bz == QLatin1String("R") || bz == QLatin1String("L") || bz == QLatin1String("X")) ? bz : QString();
        p.Sicherheitshinweis = text(t, row, QStringLiteral("Sicherheitshinweis")).toUpper();
        p.AnzahlPersonen = zahl(QStringLiteral("AnzahlPersonen"), text(t, row, QStringLiteral("AnzahlPersonen")), 0,
                                gPersonen, QStringLiteral("1"), p.AnzahlPersonen);
        const QString iv = text(t, row, QStringLiteral("Intervall"));
        // An interval is kept only when the interval tables know it; otherwise it is empty.
        p.Intervall = !iv.isEmpty() && tabellen.intervall(iv) ? iv : QString();
        p.Planzeit = betrag(QStringLiteral("Planzeit"), text(t, row, QStringLiteral("Planzeit")), gPlanzeit, p.Planzeit);
        p.MaterialCode = text(t, row, QStringLiteral("MaterialCode"));
        p.MaterialMenge =
            betrag(QStringLiteral("MaterialMenge"), text(t, row, QStringLiteral("MaterialMenge")), gMenge, p.MaterialMenge);
        p.Intervalltyp = text(t, row, QStringLiteral("Intervalltyp"));
        // A text longer than its field (an SQLite file keeps one) is cut to it.
        QString* const texte[] = {&p.Text, &p.Ausfuehrender, &p.Sicherheitshinweis, &p.MaterialCode, &p.Intervalltyp};
        QList<std::pair<size_t, QString>> gekuerzt;
        for (size_t k = 0; k < std::size(texte); ++k)
            if (TextKuerzen(*texte[k], textGroessen[k])) gekuerzt.append({k, *texte[k]});
        // A refused row is named by its numbers as the rules completed them.
        const auto nummern = [&p] {
            return QStringLiteral("Objekt %1 / Anweisung %2").arg(p.Objekt.isEmpty() ? QStringLiteral("(ohne)") : p.Objekt,
                                                                   p.Anweisung.isEmpty() ? QStringLiteral("(ohne)") : p.Anweisung);
        };
        // The row rules may complete or change p. A non-empty reason refuses the row: nothing is
        // inserted and its number or text adjustments are not reported.
        if (const QString grund = protokoll::Zeilenregeln(p, z, tabellen); !grund.isEmpty()) {
            ++r.abgelehnt;
            r.nichtUebernommen << zeile + nummern() + QStringLiteral(": ") + grund;
            return;
        }
        try {
            // A duplicate key is counted as a refused row. Any other error propagates, ends the
            // run and leaves the caller's transaction uncommitted.
            Ausfuehren(db, ins,
                       {p.TeNummer, p.Objekt, p.Anweisung, wert(p.Text), wert(p.Ausfuehrender), wert(p.Betriebszustand),
                        wert(p.AnzahlPersonen), wert(p.Sicherheitshinweis), wert(p.Intervall), wert(p.Planzeit),
                        wert(p.MaterialCode), wert(p.MaterialMenge), wert(p.Intervalltyp)});
        } catch (const db::DbError& e) {
            if (e.number() != db::errDuplicateKey) throw;
            ++r.abgelehnt;
            r.nichtUebernommen << zeile + nummern() + QStringLiteral(": gibt es in der Komponente schon");
            return;
        }
        // The state advances only for a row that was actually inserted.
        protokoll::Merken(z, p);
        // Named with the value stored (the row rules may have changed it).
        for (const PasstNicht& f : std::as_const(passtNicht))
            r.angepasst << zeile + (f.negativ ? ZahlNegativ(f.feld, f.wert, *f.gespeichert)
                                              : ZahlPasstNicht(f.feld, f.wert, *f.gespeichert));
        // A cut text is named when it was stored as cut (the row rules may
        // have cleared or replaced it).
        for (const auto& [k, wert] : std::as_const(gekuerzt))
            if (*texte[k] == wert) r.angepasst << zeile + TextGekuerzt(QLatin1String(textFelder[k]), textGroessen[k]);
    }
};

PositionenImport::PositionenImport(db::Database& db, const protokoll::ProtokollZustand& zustand,
                                   const planung::Intervalltabellen& tabellen, const ImportTabelle& form)
    : lauf_(std::make_unique<Lauf>(db, zustand, tabellen, form))
{
}

PositionenImport::~PositionenImport() = default;

bool PositionenImport::zeilen(const QList<QVariantList>& stueck)
{
    Lauf& l = *lauf_;
    // The component is checked inside the caller's transaction, before the first insert.
    if (!l.begonnen) {
        l.begonnen = true;
        // Positions belong to the component's row, as when the grid saves one.
        l.r.komponenteFehler = KomponenteAbweichung(l.db, l.z);
        l.r.komponenteFehlt = l.r.komponenteFehler != 0;
    }
    // A missing component answers false to this piece and every later one, and those rows are not
    // counted.
    if (l.r.komponenteFehlt) return false;
    for (const QVariantList& row : stueck) {
        ++l.r.zeilen;
        l.zeile(row);
    }
    return true;
}

const PositionsImport& PositionenImport::ergebnis() const
{
    return lauf_->r;
}

const protokoll::ProtokollZustand& PositionenImport::zustand() const
{
    return lauf_->z;
}

PositionsImport PositionenImportieren(db::Database& db, protokoll::ProtokollZustand& zustand,
                                      const planung::Intervalltabellen& tabellen, const ImportTabelle& t)
{
    // Everything stored in this run belongs to this transaction.
    db::Transaction tx(db);
    PositionenImport p(db, zustand, tabellen, t);
    // An empty table never calls zeilen(), so the component is not checked, nothing is stored, and
    // the commit writes nothing.
    if (!t.zeilen.isEmpty()) p.zeilen(t.zeilen);
    // Returns before commit, so zustand keeps the value it came in with.
    if (p.ergebnis().komponenteFehlt) return p.ergebnis();
    tx.commit();
    zustand = p.zustand();
    return p.ergebnis();
}

PositionsImport PositionenEinlesen(db::Database& db, protokoll::ProtokollZustand& zustand,
                                   const planung::Intervalltabellen& tabellen, const QString& datei, const ImportTabelle& form)
{
    db::Transaction tx(db);
    PositionenImport p(db, zustand, tabellen, form);
    // The callback returns zeilen()'s answer, which stops the reading once the component is found
    // missing.
    ZeilenEinlesen(datei, form, [&](core::Zeilenstueck& stueck) { return p.zeilen(stueck); });
    // A run that read no rows is not committed either, so zustand stays as given.
    if (p.ergebnis().komponenteFehlt || p.ergebnis().zeilen == 0) return p.ergebnis();
    tx.commit();
    zustand = p.zustand();
    return p.ergebnis();
}

// Example: 10 rows with 2 refused give "2 von 10 …" with vbExclamation. No refusals but some
// adjustments give "Alle 10 …", still with vbExclamation. Only a run with neither gets vbOKOnly.
// Both lists are appended after the sentence.
QString PositionsImportMeldung(const PositionsImport& r, int& style)
{
    QString m;
    if (r.abgelehnt > 0) {
        style = vbExclamation;
        m = QString::number(r.abgelehnt) + QStringLiteral(" von ") + QString::number(r.zeilen) +
            QStringLiteral(" Positionen wurden aufgrund falscher oder doppelter Objekt/Anweisungs Nummern nicht übernommen");
    } else {
        style = r.angepasst.isEmpty() ? vbOKOnly : vbExclamation;
        m = QStringLiteral("Alle ") + QString::number(r.zeilen) + QStringLiteral(" Positionen wurden übernommen");
    }
    ListeAnhaengen(m, QStringLiteral("Nicht übernommen"), r.nichtUebernommen);
    ListeAnhaengen(m, QStringLiteral("Angepasst"), r.angepasst);
    return m;
}

void PositionenExportBefehl(QWidget* owner, const protokoll::ProtokollZustand& zustand, bool* komponenteWeg)
{
    const QString& fileIndex = zustand.Tag;
    // Reset first, so every return leaves the flag defined.
    if (komponenteWeg) *komponenteWeg = false;
    // Read-only users stop before any database access.
    if (protokoll::NurLesend(frmLogin::UserLevel)) {
        ShowMessage(QStringLiteral("Sie sind nicht berechtigt, diese Funktion auszuführen"), vbExclamation);
        return;
    }
    auto& db = *db::Database::program();
    // The component as the window read it, before the file is chosen and
    // again as its positions are read.
    const auto weg = [&](int nummer) {
        ShowMessage(MeldungKomponenteWeg(zustand.strName, nummer, db::Vorhaben::Exportieren, FensterfolgeJetzt(db, zustand)),
                    vbExclamation);
        if (komponenteWeg) *komponenteWeg = true;
    };
    try {
        // Checked before the file dialog, so the user picks no file for a component that is gone.
        if (const int n = KomponenteAbweichung(db, zustand); n != 0) return weg(n);
        if (Abfragen(db, QStringLiteral("SELECT 1 FROM [ProtokollPositionen] WHERE [TeNummer] = ? LIMIT 1"), {fileIndex}).isEmpty()) {
            ShowMessage(QStringLiteral("Es gibt keine Aufträge zu exportieren"), vbExclamation);
            return;
        }
        // An empty path means the dialog was cancelled.
        const QString ziel = DateiWaehlen(owner, true, kFilterAccess, QStringLiteral("QOR_AuftraegeKomp.mdb"));
        if (ziel.isEmpty()) return;
        PositionsExport e;
        {
            core::WaitPointer wait;
            e = PositionenExportieren(
                db, fileIndex, ziel,
                [] {
                    return ShowMessage(QStringLiteral("Diese Komponente existiert schon in der Datenbank. "
                                                      "Sollen ihre Aufträge überschrieben werden?"),
                                       vbYesNo) == vbYes;
                },
                &zustand);
        }
        // The export only reports KeineKomponente; the reason is asked again here. If the check
        // now finds nothing wrong (for example a missing header row), it is worded as
        // errRecordChanged.
        if (e == PositionsExport::KeineKomponente) {
            const int n = KomponenteAbweichung(db, zustand);
            return weg(n != 0 ? n : int(db::errRecordChanged));
        }
        if (e == PositionsExport::Exportiert)
            ShowMessage(QStringLiteral("Die Aufträge für diese Komponente wurden exportiert"), vbOKOnly);
    } catch (...) {
        const db::DbError e = currentDbError();
        // Writing cancelled by the user: nothing was written, nothing to say.
        if (e.number() == db::errCancelled) return;
        // The framed text from textRahmen takes precedence; the read-only wording and the plain
        // number text follow only when it is empty.
        if (const QString m = textRahmen(e.number(), e.description(), db::Vorhaben::Exportieren); !m.isEmpty())
            return void(ShowMessage(m, vbCritical));
        // A file the program cannot write, said in words.
        if (e.number() == db::errReadOnly)
            return void(ShowMessage(db::textWithNumber(e.number(), e.description() + QLatin1Char(' ') +
                                                                      db::textFolge(db::Vorhaben::Exportieren)),
                                    vbExclamation));
        ShowMessage(QStringLiteral("Fehler Nummer: ") + QString::number(e.number()) + QStringLiteral("   Beschreibung: ") +
                        e.description(),
                    vbCritical);
    }
}

bool PositionenImportBefehl(QWidget* owner, protokoll::ProtokollZustand& zustand, bool* komponenteWeg)
{
    auto& db = *db::Database::program();
    if (komponenteWeg) *komponenteWeg = false;
    const auto weg = [&](int nummer) {
        ShowMessage(MeldungKomponenteWeg(zustand.strName, nummer, db::Vorhaben::Aendern, FensterfolgeJetzt(db, zustand)),
                    vbExclamation);
        if (komponenteWeg) *komponenteWeg = true;
        return false;
    };
    // Every error of the command, from its first reading of the database
    // on, is said here once; nothing is stored then.
    db::Vorhaben vorhaben = db::Vorhaben::Aendern;   // the table list is a read
    try {
        // A component deleted meanwhile: said before the file is chosen (its
        // missing row would otherwise read as a template the user may not change).
        if (const int n = KomponenteAbweichung(db, zustand); n != 0) return weg(n);
        // The permission depends on whether the component is a template, which is why the deletion
        // check runs first.
        if (!protokoll::DarfAendern(frmLogin::UserLevel, kopf::IstVorlage(db, zustand.Tag))) {
            ShowMessage(QStringLiteral("Sie sind nicht berechtigt, diese Funktion auszuführen"), vbExclamation);
            return false;
        }
        const QString datei = DateiWaehlen(owner, false, kFilterAccess, QStringLiteral("*.mdb"));
        if (datei.isEmpty()) return false;
        // The name QOR.mdb is refused even when it is not the program's own database.
        if (QFileInfo(datei).fileName().compare(QLatin1String("QOR.mdb"), Qt::CaseInsensitive) == 0 ||
            IstProgrammdatenbank(datei)) {
            ShowMessage(QStringLiteral("QOR.mdb ist gesperrt"), vbExclamation);
            return false;
        }
        frmProtokollTabelle picker(owner);
        picker.strImportDatenbank = QFileInfo(datei).absoluteFilePath();
        vorhaben = db::Vorhaben::Lesen;
        picker.setTabellen(Tabellen(datei));
        vorhaben = db::Vorhaben::Aendern;
        const QString tabelle = picker.ZeigNeu();
        if (tabelle.isEmpty() || picker.bolTabelleAbbruch || picker.bolTabelleLoeschen) return false;
        // The form from the file's column list, before any row is read.
        const ImportTabelle form = TabellenForm(datei, tabelle);
        // Only errItemNotFound becomes the form message; any other error goes to the outer
        // handler.
        try {
            PruefePositionsForm(db, form);
        } catch (const db::DbError& e) {
            if (e.number() != db::errItemNotFound) throw;
            ShowMessage(kMeldungFormPositionen, vbCritical);
            return false;
        }
        PositionsImport r;
        {
            core::WaitPointer wait;
            // The interval tables are loaded once for the whole run.
            r = PositionenEinlesen(db, zustand, planung::Intervalltabellen::laden(db), datei, form);
        }
        if (r.zeilen == 0 && !r.komponenteFehlt) {
            ShowMessage(QStringLiteral("Es sind keine zu importierenden Aufträge in der Tabelle vorhanden"), vbExclamation);
            return false;
        }
        // A missing component without a reason number is reported as deleted.
        if (r.komponenteFehlt) return weg(r.komponenteFehler ? r.komponenteFehler : int(db::errRecordDeleted));
        int style = 0;
        const QString m = PositionsImportMeldung(r, style);
        ShowMessage(m, style);
        // The only path that returns true, after positions have been imported and reported.
        return true;
    } catch (...) {
        const db::DbError e = currentDbError();
        // Reading cancelled by the user: nothing was stored, nothing to say.
        if (e.number() == db::errCancelled) return false;
        if (const QString m = textRahmen(e.number(), e.description(), vorhaben); !m.isEmpty()) {
            ShowMessage(m, vbCritical);
            return false;
        }
        ShowMessage(QStringLiteral("Fehler Nummer: ") + QString::number(e.number()) + QStringLiteral("  Beschreibung: ") +
                        e.description(),
                    vbCritical);
        return false;
    }
}

}  // namespace exchange
