/*
 * Reads, normalises and saves the rows of a component's position list, and checks that the
 * component behind the list still exists. Positionsfelder holds the record-set indices of the
 * position columns, which lesen and schreiben walk through kPositionsFelder. ZeileSpeichern reads
 * the current row and applies Zeilenregeln (numbering, defaults, operating state, interval and
 * heading rules), using the last object and instruction kept in ProtokollZustand. It then checks
 * field sizes and writes the values back. Only on success does it update the row and let Merken
 * advance the counters. KomponenteLesen finds the component row through db::lage and re-reads its
 * key and names.
 */
#include "anlage/positionsregeln.h"

#include <array>
#include <limits>

#include "anlage/faelligkeit.h"
#include "anlage/intervalle.h"
#include "core/conv.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordset.h"

namespace protokoll {

namespace {

struct PositionsFeld {
    const char* name;
    QString Position::*member;
};

// Entry k goes with slot k of Positionsfelder::nr, so order matters; the static_assert below
// checks only that the counts match.
const PositionsFeld kPositionsFelder[] = {
    {"TeNummer", &Position::TeNummer},
    {"Objekt", &Position::Objekt},
    {"Anweisung", &Position::Anweisung},
    {"Text", &Position::Text},
    {"Ausfuehrender", &Position::Ausfuehrender},
    {"Betriebszustand", &Position::Betriebszustand},
    {"AnzahlPersonen", &Position::AnzahlPersonen},
    {"Sicherheitshinweis", &Position::Sicherheitshinweis},
    {"Intervall", &Position::Intervall},
    {"Planzeit", &Position::Planzeit},
    {"MaterialCode", &Position::MaterialCode},
    {"MaterialMenge", &Position::MaterialMenge},
    {"Intervalltyp", &Position::Intervalltyp},
};

constexpr int kFeldzahl = int(sizeof kPositionsFelder / sizeof kPositionsFelder[0]);

static_assert(kFeldzahl == int(sizeof(Positionsfelder::nr) / sizeof(int)), "one number per field");

Position lesen(const db::Recordset& rs, const Positionsfelder& n)
{
    Position p;
    // A column the record set lacks reads as "".
    for (int k = 0; k < kFeldzahl; ++k) p.*(kPositionsFelder[k].member) = n.nr[k] >= 0 ? rs.text(n.nr[k]) : QString(QLatin1String(""));
    return p;
}

void schreiben(const Position& p, db::Recordset& rs, const Positionsfelder& n)
{
    for (int k = 0; k < kFeldzahl; ++k) {
        const int i = n.nr[k];
        // Only fields whose stored text differs are set, so an unchanged field is not written.
        if (i >= 0 && rs.text(i) != p.*(kPositionsFelder[k].member)) rs.setValue(i, p.*(kPositionsFelder[k].member));
    }
}

// Default text, with a decimal comma, for plan time and material quantity.
const QString kNullKomma = QStringLiteral("0,0");

// The whole-number part of a numeric text, when it fits into T.
template <typename T>
bool ganzzahl(const QString& text, T& out)
{
    const std::optional<qint64> v = planung::Ganzzahl(text);
    // The range check keeps the narrowing cast exact: "40000" fails for qint16, and out is left as
    // it was.
    if (!v || *v < qint64(std::numeric_limits<T>::min()) || *v > qint64(std::numeric_limits<T>::max())) return false;
    out = T(*v);
    return true;
}

}  // namespace

Positionsfelder::Positionsfelder(const db::Recordset& rs)
{
    // The column names are converted once, on the first construction.
    static const std::array<QString, kFeldzahl> namen = [] {
        std::array<QString, kFeldzahl> t;
        for (int k = 0; k < kFeldzahl; ++k) t[size_t(k)] = QLatin1String(kPositionsFelder[k].name);
        return t;
    }();
    // A column the record set lacks gets the index -1, which lesen, schreiben and the size check
    // skip.
    for (int k = 0; k < kFeldzahl; ++k) nr[k] = rs.fieldIndex(namen[size_t(k)]);
}

QString MeldungZuLang(int feldgroesse)
{
    return QStringLiteral("Höchstens %1 Zeichen erlaubt").arg(feldgroesse);
}

Position Position::ausDatensatz(const db::Recordset& rs)
{
    // Field indices are looked up on every call; a loop over many rows can build Positionsfelder
    // once instead.
    return lesen(rs, Positionsfelder(rs));
}

void Position::schreibeIn(db::Recordset& rs) const
{
    schreiben(*this, rs, Positionsfelder(rs));
}

QString PositionsName(const QString& objekt, const QString& anweisung)
{
    return QStringLiteral("Objekt %1 / Anweisung %2").arg(objekt, anweisung);
}

QString MeldungKomponenteFehlt(const QString& name, int nummer, const QString& zusatz)
{
    QString text =
        (name.isEmpty() ? QStringLiteral("Die Komponente") : QStringLiteral("Die Komponente '") + name + QLatin1Char('\'')) +
        QStringLiteral(" ist nicht mehr vorhanden (sie wurde inzwischen gelöscht oder durch einen anderen Eintrag "
                       "ersetzt). Es werden keine Positionen gespeichert.");
    if (!zusatz.isEmpty()) text += QLatin1Char(' ') + zusatz;
    // A number of 0 gives the text without a number.
    return nummer ? db::textWithNumber(nummer, text) : text;
}

QString MeldungKomponenteUmnummeriert(const QString& name, int nummer, const QString& zusatz)
{
    QString text =
        (name.isEmpty() ? QStringLiteral("Die Komponente") : QStringLiteral("Die Komponente '") + name + QLatin1Char('\'')) +
        QStringLiteral(" hat inzwischen von einem anderen Programm eine neue Nummer erhalten.");
    if (!zusatz.isEmpty()) text += QLatin1Char(' ') + zusatz;
    return nummer ? db::textWithNumber(nummer, text) : text;
}

// Describes the component as the window last read it, so db::lage can find where it is now. The
// description holds the table and key and, once read, the rowid, schema, neighbour, the FileTyp it
// must still have and the name and number last seen. It also names the position row that goes with
// its key.
static db::GelesenerSatz KomponenteAlsSatz(const ProtokollZustand& zustand)
{
    using S = db::GelesenerSatz::Spalte;
    db::GelesenerSatz s;
    s.tabelle = QStringLiteral("ProtokollKopf");
    s.schluessel = {{QStringLiteral("FileIndex"), zustand.Tag}};
    // Known by its key alone until its row is read.
    if (!zustand.kopfGelesen || zustand.kopfRowid == 0) return s;
    s.rowid = zustand.kopfRowid;
    s.schema = zustand.schema;
    s.nachbar = zustand.kopfNachbar;
    // The kind of record (component or folder) no command changes; name and
    // number as the window last read them tell it from another record only
    // where the row read and its key no longer meet; so does a position
    // read that went with it to a new key.
    s.werte = {S{QStringLiteral("FileTyp"), zustand.strFileTyp}};
    s.zuletzt = {S{QStringLiteral("Text"), zustand.strName}, S{QStringLiteral("IdentNr"), zustand.strIdentNr}};
    // A rowid of 0 means no position has been read, so there is no companion row.
    if (zustand.positionRowid != 0)
        s.begleiter = db::GelesenerSatz::Begleiter{QStringLiteral("ProtokollPositionen"), QStringLiteral("TeNummer"),
                                                   zustand.positionRowid};
    return s;
}

KomponenteJetzt KomponenteLesen(db::Database& db, const ProtokollZustand& zustand)
{
    KomponenteJetzt k;
    // Records the schema current at this read.
    k.schema = db.stand().schema;
    const db::Lage l = db::lage(db, KomponenteAlsSatz(zustand));
    k.fehler = l.fehler();
    // On Anders or Weg only fehler and schema are filled; every other outcome goes on to read the
    // row at l.rowid.
    if (l.verbleib == db::Verbleib::Anders || l.verbleib == db::Verbleib::Weg) return k;
    // Its data now, from the row that holds it.
    const QList<QVariantList> z = db.query(
        QStringLiteral("SELECT [FileIndex], [Text], [IdentNr], [WIVerantwortlicher] FROM [ProtokollKopf] WHERE _rowid_ = ?"),
        {QVariant(l.rowid)});
    // The row vanished between the lookup and this query, and is reported as deleted.
    if (z.isEmpty()) {
        k.fehler = db::errRecordDeleted;
        return k;
    }
    k.schluessel = Nz(z.first().value(0));
    k.name = Nz(z.first().value(1));
    k.identNr = Nz(z.first().value(2));
    k.vorgabeGewerk = Nz(z.first().value(3));
    k.rowid = l.rowid;
    // A row read anew (the component first read, or its table rebuilt)
    // gets a neighbour of its own.
    k.nachbar = l.rowid == zustand.kopfRowid && zustand.kopfNachbar
                    ? zustand.kopfNachbar
                    : db::nachbarLesen(db, QStringLiteral("ProtokollKopf"), {QStringLiteral("FileIndex")}, l.rowid,
                                      {QStringLiteral("Text"), QStringLiteral("FileAbove")});
    return k;
}

int KomponenteVeraltet(db::Database& db, const ProtokollZustand& zustand)
{
    // Any non-zero error code means the component is no longer where the window left it.
    return KomponenteLesen(db, zustand).fehler;
}

bool KomponenteVorhanden(db::Database& db, const ProtokollZustand& zustand, bool still)
{
    const int n = KomponenteVeraltet(db, zustand);
    // still only suppresses the message; the result is the same.
    if (n && !still) ShowMessage(MeldungKomponenteFehlt(zustand.strName), vbExclamation);
    return n == 0;
}

bool IstLeer(const QString& s)
{
    // Whitespace alone counts as empty.
    return s.trimmed().isEmpty();
}

// A given code is upper-cased and must exist. An empty code on a row that is not a heading gets
// kVorgabeIntervall. Intervalltyp is copied from the table whenever the final code is found.
QString PruefeIntervall(Position& p, const planung::Intervalltabellen& tabellen)
{
    if (!IstLeer(p.Intervall)) {
        p.Intervall = UCase(p.Intervall);
        // Returns before Intervalltyp is touched; Intervall stays upper-cased in p, which the
        // caller writes back.
        if (!tabellen.intervall(p.Intervall)) return kMeldungIntervall;
    } else if (p.Anweisung != kUeberschrift) {
        p.Intervall = kVorgabeIntervall;
    }
    if (!IstLeer(p.Intervall))
        if (const planung::IntervallZeile* iv = tabellen.intervall(p.Intervall)) p.Intervalltyp = iv->Typ;
    return QString();
}

QString Zeilenregeln(Position& p, const ProtokollZustand& zustand, const planung::Intervalltabellen& tabellen)
{
    // Owner
    p.TeNummer = zustand.Tag;

    // Object number: an empty one continues the last object; a new object
    // number without an instruction number starts that object's heading line.
    if (IstLeer(p.Objekt)) {
        // An empty object number continues the last one: with last object 12 it becomes "12", then
        // "000012".
        p.Objekt = QString::number(zustand.lngLetztesObjekt);
    } else {
        if (!IsNumeric(p.Objekt)) return kMeldungNumerisch;
        if (CDbl(p.Objekt) != double(zustand.lngLetztesObjekt) && IstLeer(p.Anweisung))
            p.Anweisung = QStringLiteral("0");
    }
    // Pads to six digits, so "12" becomes "000012".
    p.Objekt = Format(p.Objekt, QStringLiteral("000000"));

    // Numbering: the next instruction is the last one + 10; past 9999 the row
    // becomes a heading line.
    if (IstLeer(p.Anweisung)) {
        // Example: with last instruction 30 the new number is 40, written "0040". With 9990 it is
        // 10000, over 9999, so "0", which the heading test below turns into a heading line.
        const int n = int(zustand.intLetzteAnweisung) + 10;
        p.Anweisung = n > 9999 ? QStringLiteral("0") : QString::number(n);
    } else if (!IsNumeric(p.Anweisung)) {
        return kMeldungNumerisch;
    }
    // "0" becomes "0000", which the heading test below still reads as 0.
    p.Anweisung = Format(p.Anweisung, QStringLiteral("0000"));

    // Operating state
    if (!IstLeer(p.Betriebszustand)) {
        p.Betriebszustand = UCase(p.Betriebszustand);
        // Only R, L and X are accepted after upper-casing; an empty state defaults to X.
        if (p.Betriebszustand != QLatin1String("R") && p.Betriebszustand != QLatin1String("L") &&
            p.Betriebszustand != QLatin1String("X"))
            return kMeldungBetriebszustand;
    } else {
        p.Betriebszustand = QStringLiteral("X");
    }

    // Defaults fill only empty fields; values the user typed stay.
    if (IstLeer(p.AnzahlPersonen)) p.AnzahlPersonen = QStringLiteral("1");
    if (IstLeer(p.Ausfuehrender)) p.Ausfuehrender = zustand.strVorgabeGewerk;

    // A failing interval returns with the earlier fields already changed in p.
    const QString meldung = PruefeIntervall(p, tabellen);
    if (!meldung.isEmpty()) return meldung;

    if (IstLeer(p.Planzeit)) p.Planzeit = kNullKomma;
    if (IstLeer(p.MaterialMenge)) p.MaterialMenge = kNullKomma;

    // Object heading line: no work fields. Text and Intervalltyp stay.
    if (IstLeer(p.Anweisung) || (IsNumeric(p.Anweisung) && CDbl(p.Anweisung) == 0)) {
        p.Anweisung = kUeberschrift;
        p.Intervall.clear();
        p.MaterialCode.clear();
        p.Sicherheitshinweis.clear();
        p.Ausfuehrender.clear();
        p.Betriebszustand.clear();
        p.MaterialMenge = kNullKomma;
        p.Planzeit = kNullKomma;
        p.AnzahlPersonen = QStringLiteral("0");
    }
    return QString();
}

void Merken(ProtokollZustand& zustand, const Position& p)
{
    // qint16 and qint32 bound the counters; a value out of range, or no number, leaves that
    // counter unchanged.
    qint16 anweisung;
    qint32 objekt;
    if (ganzzahl(p.Anweisung, anweisung)) zustand.intLetzteAnweisung = anweisung;
    if (ganzzahl(p.Objekt, objekt)) zustand.lngLetztesObjekt = objekt;
}

bool ZeileSpeichern(db::Recordset& rs, ProtokollZustand& zustand, const planung::Intervalltabellen& tabellen)
{
    return ZeileSpeichern(rs, zustand, tabellen, Positionsfelder(rs));
}

bool ZeileSpeichern(db::Recordset& rs, ProtokollZustand& zustand, const planung::Intervalltabellen& tabellen,
                    const Positionsfelder& n, QStringList* meldungen)
{
    Position p = lesen(rs, n);
    QString meldung = Zeilenregeln(p, zustand, tabellen);
    // Values that came by another way than a cell's editor (a picker, the
    // buffer, a replacement) meet the field sizes here.
    for (int k = 0; k < kFeldzahl && meldung.isEmpty(); ++k) {
        // A size of 0, or a missing column, skips the check; the first field found too long stops
        // the loop.
        const int groesse = n.nr[k] >= 0 ? rs.fieldSize(n.nr[k]) : 0;
        if (groesse > 0 && (p.*(kPositionsFelder[k].member)).size() > groesse) meldung = MeldungZuLang(groesse);
    }
    // Written back even when a rule failed, so the row shows the normalised values; without update
    // nothing is saved.
    schreiben(p, rs, n);
    if (!meldung.isEmpty()) {
        // With a list, messages are collected; without one, each message is shown at once.
        if (meldungen)
            *meldungen << meldung;
        else
            ShowMessage(meldung, vbExclamation);
        return false;
    }
    // Counters advance only after the row is stored, so a rejected row does not move the numbering
    // on.
    rs.update();
    Merken(zustand, p);
    return true;
}

}  // namespace protokoll
