/*
 * Exports ProtokollKopf rows picked by key, optionally with their ProtokollPositionen, either into
 * an Access-format file through AccessDateiSchreiber or into a workbook through Arbeitsmappe. Both
 * exporters walk the keys in order and report progress before each key. Each skips a key whose
 * shown entry no longer matches (exportierbar) or that has no head row. Each then writes the head
 * row and, when asked, one row per position. With positions, every row starts with the record type
 * "1" for a head or "2" for a position, and the other part's columns are left empty. Both return
 * the number of data rows written.
 */
#include "exchange/komponentenexport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

#include "db/database.h"
#include "db/dberror.h"
#include "exchange/vorbereitet.h"
#include "exchange/accessdatei.h"
#include "exchange/arbeitsmappe.h"


namespace exchange {

namespace {

const QString kKopf = QStringLiteral("ProtokollKopf");
const QString kPositionen = QStringLiteral("ProtokollPositionen");

// These fields are left out of the Access columns, compared without regard to case.
bool ausgenommen(const QString& f)
{
    return f.compare(QLatin1String("FileIndex"), Qt::CaseInsensitive) == 0 ||
           f.compare(QLatin1String("FileAbove"), Qt::CaseInsensitive) == 0 ||
           f.compare(QLatin1String("Katalog"), Qt::CaseInsensitive) == 0;
}

// The field Text is exported under the column name "Name"; every other field keeps its own name.
QString exportName(const QString& f)
{
    return f.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Name") : f;
}

// The fields are quoted and joined by commas in their given order, so the query's columns line up
// one to one with the field lists.
QString selectListe(const QStringList& felder)
{
    QStringList q;
    for (const QString& f : felder) q << db::Database::quoteName(f);
    return q.join(QLatin1Char(','));
}

// Empty text and Null alike are not written.
QVariant wert(const QVariant& v)
{
    // Anything else is written as its string form, so numbers and dates too reach the file as
    // text.
    return db::isNull(v) || v.toString().isEmpty() ? QVariant() : QVariant(v.toString());
}

// Reads the rows to export: per key its ProtokollKopf row and, when asked,
// its positions; calls emit for each.
struct Quelle {
    // kopf comes from KopfFelder; pos and selPos stay empty unless positions are asked for.
    db::Database& db;
    QStringList kopf, pos;
    QString selKopf, selPos;
    Quelle(db::Database& d, bool mitPositionen) : db(d), kopf(KopfFelder(d))
    {
        // The single parameter, the key, is matched against FileIndex.
        selKopf = QStringLiteral("SELECT %1 FROM [ProtokollKopf] WHERE [FileIndex] = ?").arg(selectListe(kopf));
        if (mitPositionen) {
            pos = PositionsFelder(d);
            // A head's positions are those whose TeNummer equals its key, ordered by Objekt and
            // then Anweisung.
            selPos = QStringLiteral("SELECT %1 FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt],[Anweisung]")
                         .arg(selectListe(pos));
        }
    }
};

// The entry as the window showed it, for the comparison: the list's further
// columns are exported as they are now.
explorer::Gezeigt vergleich(explorer::Gezeigt g)
{
    // Clearing felder makes abweichung compare the entry without the list's further columns.
    g.felder.clear();
    return g;
}

// Whether the key still names the entry shown (always without a window's
// entries); an entry left out is noted.
bool exportierbar(db::Database& db, const Gezeigt& g, int i)
{
    // An index past the shown entries passes unchecked, so with an empty list of entries every key
    // is exportable.
    if (i >= g.eintraege.size()) return true;
    const explorer::Gezeigt e = vergleich(g.eintraege.at(i));
    const int n = explorer::abweichung(db, kKopf, e);
    if (n == 0) return true;
    // The difference is noted only when the caller gave a list to collect it in.
    if (g.ausgelassen) *g.ausgelassen << Ausgelassen{e.text, n};
    return false;
}

}  // namespace

// Runs the check on every shown entry, collecting into its own list the entries that no longer
// match; nothing is exported.
QList<Ausgelassen> NichtExportierbar(db::Database& db, const QList<explorer::Gezeigt>& eintraege)
{
    QList<Ausgelassen> r;
    const Gezeigt g{eintraege, &r};
    for (int i = 0; i < eintraege.size(); ++i) exportierbar(db, g, i);
    return r;
}

// The head fields in the order the table definition gives them, without the excluded ones.
QStringList KopfFelder(db::Database& db)
{
    QStringList r;
    for (const db::FieldDef& f : db.tableDef(kKopf).fields)
        if (!ausgenommen(f.name)) r << f.name;
    return r;
}

QStringList PositionsFelder(db::Database& db)
{
    QStringList r;
    // TeNummer is left out because it only links a position to its head's key.
    for (const db::FieldDef& f : db.tableDef(kPositionen).fields)
        if (f.name.compare(QLatin1String("TeNummer"), Qt::CaseInsensitive) != 0) r << f.name;
    return r;
}

int ExportKomponentenAccess(db::Database& db, const QStringList& keys, const QString& ziel, bool mitPositionen,
                            const Fortschritt& fortschritt, const Gezeigt& gezeigt)
{
    Quelle q(db, mitPositionen);
    const db::TableDef kopfDef = db.tableDef(kKopf);
    // The column size is the field's own size for a text field, and 255 for a non-text field or a
    // name not found.
    auto groesse = [](const db::TableDef& def, const QString& name) {
        for (const db::FieldDef& f : def.fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) return f.type == db::FieldType::Text ? f.size : 255;
        return 255;
    };
    QList<Spalte> spalten;
    if (mitPositionen) spalten << Spalte{QStringLiteral("Satzart"), 1, false};
    for (const QString& f : q.kopf)
        spalten << Spalte{(mitPositionen ? QStringLiteral("Objekt_") : QString()) + exportName(f), groesse(kopfDef, f)};
    // nKopf is the number of head columns, used to pad every position row.
    const int nKopf = int(q.kopf.size());
    if (mitPositionen) {
        const db::TableDef posDef = db.tableDef(kPositionen);
        for (const QString& f : q.pos) spalten << Spalte{QStringLiteral("Auftragsposition_") + f, groesse(posDef, f)};
    }

    AccessDateiSchreiber w(ziel);
    w.tabelle(mitPositionen ? kTabelleAuftraege : kTabelleObjekte, spalten);
    int zeilen = 0, i = 0;
    QVariantList row;
    for (const QString& key : keys) {
        // Progress is given as keys done so far; three keys report 0, 1 and 2 of 3 here, and 3 of
        // 3 after the file is finished.
        if (fortschritt) fortschritt(i, int(keys.size()));
        ++i;
        // i - 1 is this key's index, so the keys must be in the same order as the shown entries.
        if (!exportierbar(db, gezeigt, i - 1)) continue;
        const QList<QVariantList> kopf = Abfragen(db, q.selKopf, {key});
        // A key without a head row writes nothing and is not counted.
        if (kopf.isEmpty()) continue;
        row.clear();
        if (mitPositionen) row << QStringLiteral("1");
        for (const QVariant& v : kopf.first()) row << wert(v);
        // The head row gets a Null for each position column, so that every row has as many values
        // as spalten has columns.
        if (mitPositionen)
            for (int k = 0; k < q.pos.size(); ++k) row << QVariant();
        w.zeile(row);
        ++zeilen;
        if (!mitPositionen) continue;
        for (const QVariantList& p : Abfragen(db, q.selPos, {key})) {
            row.clear();
            row << QStringLiteral("2");
            // A position row gets a Null for each head column, between its record type and its own
            // values.
            for (int k = 0; k < nKopf; ++k) row << QVariant();
            for (const QVariant& v : p) row << wert(v);
            w.zeile(row);
            ++zeilen;
        }
    }
    // The file is finished only after all rows. The count includes head and position rows, so two
    // keys with three positions each give 8.
    w.finish();
    if (fortschritt) fortschritt(int(keys.size()), int(keys.size()));
    return zeilen;
}

QStringList ExcelKoepfe(bool mitPositionen)
{
    // The header names differ from the source fields in places: Text is "Name", WIVerantwortlicher
    // is "Inspekteur", Option1 is "Laufweg".
    if (!mitPositionen)
        return {QStringLiteral("FileTyp"), QStringLiteral("Name"), QStringLiteral("BezugsJahr"),
                QStringLiteral("BezugsWoche"), QStringLiteral("Kostenstelle"), QStringLiteral("IdentNr"),
                QStringLiteral("Klassifizierung"), QStringLiteral("Lokalisierung"), QStringLiteral("Hersteller"),
                QStringLiteral("Typ"), QStringLiteral("Inspekteur"), QStringLiteral("Laufweg"),
                QStringLiteral("Option2"), QStringLiteral("Standort"), QStringLiteral("KeineWartung"),
                QStringLiteral("KeineWartungWocheVon1"), QStringLiteral("KeineWartungWocheBis1"),
                QStringLiteral("KeineWartungWocheVon2"), QStringLiteral("KeineWartungWocheBis2")};
    // There are 32 columns: Satzart, 19 Objekt_ columns and 12 Auftragsposition_ columns, which is
    // why the positions start at column 20.
    return {QStringLiteral("Satzart"), QStringLiteral("Objekt_FileTyp"), QStringLiteral("Objekt_Name"),
            QStringLiteral("Objekt_Bezugsjahr"), QStringLiteral("Objekt_Bezugswoche"),
            QStringLiteral("Objekt_Kostenstelle"), QStringLiteral("Objekt_IdentNr"),
            QStringLiteral("Objekt_Klassifizierung"), QStringLiteral("Objekt_Lokalisierung"),
            QStringLiteral("Objekt_Hersteller"), QStringLiteral("Objekt_Typ"), QStringLiteral("Objekt_Inspekteur"),
            QStringLiteral("Objekt_Laufweg"), QStringLiteral("Objekt_Option2"), QStringLiteral("Objekt_Standort"),
            QStringLiteral("Objekt_KeineWartung"), QStringLiteral("Objekt_KeineWartungWocheVon1"),
            QStringLiteral("Objekt_KeineWartungWocheBis1"), QStringLiteral("Objekt_KeineWartungWocheVon2"),
            QStringLiteral("Objekt_KeineWartungWocheBis2"), QStringLiteral("Auftragsposition_Objekt"),
            QStringLiteral("Auftragsposition_Anweisung"), QStringLiteral("Auftragsposition_Text"),
            QStringLiteral("Auftragsposition_Gewerk"), QStringLiteral("Auftragsposition_Betriebszustand"),
            QStringLiteral("Auftragsposition_AnzahlPersonen"), QStringLiteral("Auftragsposition_Sicherheitshinweis"),
            QStringLiteral("Auftragsposition_Intervall"), QStringLiteral("Auftragsposition_Planzeit"),
            QStringLiteral("Auftragsposition_Materialcode"), QStringLiteral("Auftragsposition_Materialmenge"),
            QStringLiteral("Auftragsposition_Intervalltyp")};
}

namespace {

// The source fields of the Excel columns, in column order (without Satzart).
const QStringList& excelKopfQuellen()
{
    // There are 19 source fields, paired by position with the 19 head names of ExcelKoepfe.
    static const QStringList f{QStringLiteral("FileTyp"), QStringLiteral("Text"), QStringLiteral("BezugsJahr"),
                               QStringLiteral("BezugsWoche"), QStringLiteral("Kostenstelle"), QStringLiteral("IdentNr"),
                               QStringLiteral("Klassifizierung"), QStringLiteral("Lokalisierung"),
                               QStringLiteral("Hersteller"), QStringLiteral("Typ"), QStringLiteral("WIVerantwortlicher"),
                               QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Standort"),
                               QStringLiteral("KeineWartung"), QStringLiteral("KeineWartungWocheVon1"),
                               QStringLiteral("KeineWartungWocheBis1"), QStringLiteral("KeineWartungWocheVon2"),
                               QStringLiteral("KeineWartungWocheBis2")};
    return f;
}
// Positions of the number columns among excelPosQuellen.
constexpr int kSpalteAnzahlPersonen = 5, kSpaltePlanzeit = 8, kSpalteMaterialmenge = 10;
// Ausfuehrender stands under the header Gewerk. The indices 5, 8 and 10 above are AnzahlPersonen,
// Planzeit and MaterialMenge in this list.
const QStringList& excelPosQuellen()
{
    static const QStringList f{QStringLiteral("Objekt"), QStringLiteral("Anweisung"), QStringLiteral("Text"),
                               QStringLiteral("Ausfuehrender"), QStringLiteral("Betriebszustand"),
                               QStringLiteral("AnzahlPersonen"), QStringLiteral("Sicherheitshinweis"),
                               QStringLiteral("Intervall"), QStringLiteral("Planzeit"), QStringLiteral("MaterialCode"),
                               QStringLiteral("MaterialMenge"), QStringLiteral("Intervalltyp")};
    return f;
}

}  // namespace

int ExportKomponentenExcel(db::Database& db, const QStringList& keys, const QString& ziel, bool mitPositionen,
                           bool kopfzeilen, const Fortschritt& fortschritt, const Gezeigt& gezeigt)
{
    // An existing target is refused with errDatabaseExists before the workbook is made, so no
    // existing file is overwritten.
    const QString target = QFileInfo(ziel).absoluteFilePath();
    if (QFileInfo::exists(target))
        throw db::DbError(db::errDatabaseExists, QStringLiteral("Die Datei '%1' existiert bereits.").arg(target));
    const QString selKopf =
        QStringLiteral("SELECT %1 FROM [ProtokollKopf] WHERE [FileIndex] = ?").arg(selectListe(excelKopfQuellen()));
    const QString selPos = QStringLiteral("SELECT %1 FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt],[Anweisung]")
                               .arg(selectListe(excelPosQuellen()));

    Arbeitsmappe m(target, QStringLiteral("ExportObjekte"));
    int row = 0;
    // The headers go in row 0 and the data starts at row 2, leaving row 1 empty; without headers
    // the data starts at row 0.
    if (kopfzeilen) {
        const QStringList k = ExcelKoepfe(mitPositionen);
        for (int c = 0; c < k.size(); ++c) m.text(0, c, k[c]);
        row = 2;
    }
    const int first = row;
    // With positions, the head values move one column to the right to make room for the record
    // type in column 0.
    const int off = mitPositionen ? 1 : 0;
    int i = 0;
    for (const QString& key : keys) {
        if (fortschritt) fortschritt(i, int(keys.size()));
        ++i;
        if (!exportierbar(db, gezeigt, i - 1)) continue;
        const QList<QVariantList> kopf = Abfragen(db, selKopf, {key});
        if (kopf.isEmpty()) continue;
        if (mitPositionen) m.text(row, 0, QStringLiteral("1"));
        const QVariantList& k = kopf.first();
        // All head values are written as text, so an invalid value gives an empty cell.
        for (int c = 0; c < k.size(); ++c) m.text(row, c + off, k[c].toString());
        ++row;
        if (!mitPositionen) continue;
        for (const QVariantList& p : Abfragen(db, selPos, {key})) {
            m.text(row, 0, QStringLiteral("2"));
            for (int c = 0; c < p.size(); ++c) {
                // Persons, planned time and quantity are numbers; object and
                // instruction numbers keep their leading zeros as text.
                const bool zahl = c == kSpalteAnzahlPersonen || c == kSpaltePlanzeit || c == kSpalteMaterialmenge;
                // Column 20 + c places the position values after the record type and the 19 head
                // columns. Only the three number columns go through ZahlOderText.
                m.zelle(row, 20 + c, zahl ? ZahlOderText(p[c].toString()) : QVariant(p[c].toString()));
            }
            ++row;
        }
    }
    m.fertig();
    if (fortschritt) fortschritt(int(keys.size()), int(keys.size()));
    // The header rows are not counted: with headers, one key with two positions ends at row 5, and
    // 5 − 2 gives 3.
    return row - first;
}

}  // namespace exchange
