#include "exchange/altformat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <sqlite3.h>
#include <algorithm>
#include <cstring>
#include <optional>

#include "core/hilfsprozess.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/textcompare.h"
#include "exchange/vorbereitet.h"

namespace exchange::altformat {

namespace {

const QHash<QString, QStringList>& felderJeTabelle()
{
    static const QHash<QString, QStringList> f{
        {QStringLiteral("Objekt"), {"TextNummer", "Kennzeichen", "Text"}},
        {QStringLiteral("Anweisungen"), {"TextNummer", "Kennzeichen", "Text"}},
        {QStringLiteral("MaterialFile"), {"Materialcode", "MaterialBezeichnung"}},
        {QStringLiteral("Schluessel"),
         {"Schluessel", "Objekt", "Anweisung", "TextNummer", "Kennzeichen", "Ausfuehrender", "Betriebszustand",
          "AnzahlPersonen", "SicherheitsHinweis", "Intervall", "PlanZeit", "Materialcode", "Materialmenge"}},
        {QStringLiteral("TeBenennung"), {"TeNummer", "Schluessel", "Kennzeichen", "Benennung"}},
        {QStringLiteral("ProtokollKopf"),
         {"TeNummer", "BezugsJahr", "BezugsWoche", "StartJahr", "StartWoche", "Kostenstelle", "Ze", "Schluessel",
          "Kennzeichen", "Benennung", "IdentNr", "PModify", "LaufendeNummer"}},
        {QStringLiteral("ProtokollPositionen"),
         {"TeNummer", "Ze", "Objekt", "Anweisung", "Text1", "Text2", "Text3", "Ausfuehrender", "Betriebszustand",
          "AnzahlPersonen", "SicherheitsHinweis", "Intervall", "PlanZeit", "Materialcode", "Materialmenge", "PModify",
          "IntervallTyp"}},
        {QStringLiteral("Zusatz"), {"TeNummer", "Ze", "Schluessel", "Kennzeichen"}},
    };
    return f;
}

QString schluessel(qint64 n) { return QString::number(n).rightJustified(10, QLatin1Char('0')); }

}  // namespace

QStringList Felder(const QString& table) { return felderJeTabelle().value(table); }

QStringList Tabellen()
{
    return {"Objekt",        "Anweisungen",         "MaterialFile", "Schluessel", "TeBenennung",
            "ProtokollKopf", "ProtokollPositionen", "Zusatz",       "HilfsTabelle"};
}

void ErzeugeDatenbank(const QString& path)
{
    auto d = db::Database::create(path);
    db::Transaction tx(*d);
    for (const QString& t : Tabellen()) {
        db::TableDef def{t, {}, {}};
        const QStringList felder = t == QLatin1String("HilfsTabelle")
                                       ? QStringList{"TeNummer", "Ze", "FileIndex", "Schluessel"}
                                       : Felder(t);
        for (const QString& f : felder) def.fields << db::FieldDef{f, db::FieldType::Text, 255, true};
        d->createTable(def);
    }
    tx.commit();
    d->close();
}

bool ErzeugeWennFehlt(const QString& folder)
{
    const QString path = QDir(folder).filePath(kDateiname);
    if (QFileInfo::exists(path)) return false;
    ErzeugeDatenbank(path);
    return true;
}

namespace {

// Sizes of the plant structure's fields that the conversion writes; 0 = no limit.
struct Grenzen {
    int text = 0, jahr = 0, woche = 0, kst = 0, ident = 0;
};

int groesse(const db::TableDef& def, const char* name)
{
    for (const db::FieldDef& f : def.fields)
        if (f.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return f.type == db::FieldType::Text ? qMax(0, f.size) : 0;
    return 0;
}

Grenzen grenzenVon(db::Database& live)
{
    const db::TableDef def = live.tableDef(QStringLiteral("ProtokollKopf"));
    return {groesse(def, "Text"), groesse(def, "BezugsJahr"), groesse(def, "BezugsWoche"), groesse(def, "Kostenstelle"),
            groesse(def, "IdentNr")};
}

bool passt(const QString& v, int g) { return g <= 0 || db::textLength(v) <= g; }

// Cut to g characters (a pair of surrogates stays whole or goes).
QString kuerzen(const QString& v, int g)
{
    if (passt(v, g)) return v;
    QString r;
    int n = 0;
    for (int i = 0; i < v.size() && n < g; ++i, ++n) {
        r += v[i];
        if (v[i].isHighSurrogate() && i + 1 < v.size()) r += v[++i];
    }
    return r;
}

// A two-digit year gets the century; a longer one is kept as it is.
QString jahrMitJahrhundert(const QString& altJahr)
{
    return altJahr.size() <= 2 ? QStringLiteral("19") + altJahr : altJahr;
}

struct Ueberlang {
    QString feld;
    int laenge, groesse;
};

// The values of a header that the plant structure cannot hold.
QList<Ueberlang> kopfUeberlang(const Grenzen& g, const QString& jahr, const QString& woche, const QString& kst,
                               const QString& ident)
{
    QList<Ueberlang> r;
    auto pruefe = [&](const char* feld, const QString& v, int groesse) {
        if (!passt(v, groesse)) r.append({QString::fromLatin1(feld), db::textLength(v), groesse});
    };
    pruefe("BezugsJahr", jahr, g.jahr);
    pruefe("BezugsWoche", woche, g.woche);
    pruefe("Kostenstelle", kst, g.kst);
    pruefe("IdentNr", ident, g.ident);
    return r;
}

QString zuLang(const Ueberlang& u)
{
    return QStringLiteral("%1 hat %2 Zeichen, erlaubt sind %3").arg(u.feld, QString::number(u.laenge), QString::number(u.groesse));
}

// At most kListe lines of a list in a message, then how many more.
constexpr int kListe = 10;
QString liste(const QStringList& l)
{
    QString r;
    for (int i = 0; i < l.size() && i < kListe; ++i) r += QStringLiteral("\n") + l[i];
    if (l.size() > kListe) r += QStringLiteral("\n... und %1 weitere").arg(l.size() - kListe);
    return r;
}

}  // namespace

namespace {

// The size checks of one record as it is read: against the old table's own
// fields (a value that does not fit refuses the record) and, for the values
// the conversion copies, against the plant structure's fields (a hint).
class Satzpruefung {
public:
    Satzpruefung(db::Database& alt, const QString& table, const QStringList& felder, db::Database* live)
        : felder_(felder)
    {
        const db::TableDef def = alt.tableDef(table);
        for (const QString& f : felder) groessen_ << groesse(def, f.toLatin1().constData());
        kopf_ = table == QLatin1String("ProtokollKopf");
        benennung_ = live && (kopf_ || table == QLatin1String("TeBenennung"));
        if (benennung_) g_ = grenzenVon(*live);
        auto index = [&](const char* f) { return int(felder.indexOf(QLatin1String(f))); };
        iJahr_ = index("BezugsJahr"), iWoche_ = index("BezugsWoche"), iKst_ = index("Kostenstelle");
        iIdent_ = index("IdentNr"), iBen_ = index("Benennung");
    }

    // texte: the record's values; satz: its number; ersteZeile: the file line
    // of its first value. False when the record is not to be stored.
    bool pruefe(const QStringList& texte, qint64 satz, qint64 ersteZeile, Leseergebnis& r) const
    {
        const QString name = QStringLiteral("Datensatz %1").arg(satz);
        for (int k = 0; k < texte.size(); ++k) {
            if (passt(texte[k], groessen_[k])) continue;
            r.abgelehnt << name + QStringLiteral(" (Zeile %1): ").arg(ersteZeile + k) +
                               zuLang({felder_[k], db::textLength(texte[k]), groessen_[k]});
            return false;
        }
        if (!benennung_) return true;
        if (kopf_)
            for (const Ueberlang& u : kopfUeberlang(g_, jahrMitJahrhundert(texte[iJahr_]), texte[iWoche_], texte[iKst_],
                                                    texte[iIdent_]))
                r.hinweise << name + QStringLiteral(": ") + zuLang(u) +
                                  QStringLiteral(" (in der Anlagenstruktur); er wird beim Verarbeiten übergangen");
        if (!passt(texte[iBen_], g_.text))
            r.hinweise << name + QStringLiteral(": Benennung hat %1 Zeichen; sie wird beim Verarbeiten auf %2 gekürzt")
                                     .arg(db::textLength(texte[iBen_]))
                                     .arg(g_.text);
        return true;
    }

private:
    QStringList felder_;
    QList<int> groessen_;
    bool kopf_ = false, benennung_ = false;
    Grenzen g_;
    int iJahr_ = -1, iWoche_ = -1, iKst_ = -1, iIdent_ = -1, iBen_ = -1;
};

// Errors of the database itself, not of one record.
bool datenbankFehler(int nummer)
{
    constexpr int kVoll = 3026, kEinAusgabe = 3043;
    return nummer == db::errLocked || nummer == db::errDatabaseInUse || nummer == db::errReadOnly ||
           nummer == db::errUnrecognizedFormat || nummer == kVoll || nummer == kEinAusgabe;
}

// The error number of a text file that cannot be read (path or file access).
constexpr int kDateizugriff = 75;

// The records of a text file come over in pieces of this many.
constexpr int kSaetzeJeStueck = 1000;

// The longest line a field may have; a record with a longer line is not
// stored and counts as failed.
constexpr qint64 kZeilenGrenze = 1024 * 1024;

// What reading a line found besides its text.
struct Zeilenbefund {
    bool zuLang = false;     // longer than the limit: its value is not used
    bool mitNull = false;    // holds a zero byte: no text of the old format
    bool ohneEnde = false;   // the file ends inside it: no line break after it
};

// The next line without its CR LF; false at the end of the file and when
// the reading is to stop. A line longer than the limit: the rest of it is
// skipped a piece at a time, asking between the pieces whether to go on (a
// file of gigabytes without a line break is one line). puffer is kept
// between the calls: one buffer for every line. A read error is thrown as
// the file's (75).
bool naechsteZeile(QIODevice& d, QByteArray& puffer, QByteArray& zeile, Zeilenbefund& b, core::Lieferung& l,
                   const QString& name)
{
    b = Zeilenbefund();
    if (d.atEnd()) return false;
    // Room for a line at the limit with its CR LF and the closing zero.
    if (puffer.size() < kZeilenGrenze + 3) puffer.resize(kZeilenGrenze + 3);
    auto lesen = [&]() {
        const qint64 n = d.readLine(puffer.data(), puffer.size());
        if (n < 0) throw db::DbError(kDateizugriff, TextNichtLesbar(name, QStringLiteral("beim Lesen trat ein Fehler auf")));
        if (std::memchr(puffer.constData(), 0, size_t(n))) b.mitNull = true;
        return n;
    };
    const qint64 gelesen = lesen();
    const bool ende = gelesen > 0 && puffer[gelesen - 1] == '\n';
    qint64 n = gelesen;
    if (ende) --n;
    if (n > 0 && puffer[n - 1] == '\r') --n;
    if (n <= kZeilenGrenze) {
        zeile = QByteArray(puffer.constData(), n);
        b.ohneEnde = !ende;
        return true;
    }
    // Too long: its value is not used; the rest up to the line break is
    // read into the same buffer and dropped.
    b.zuLang = true;
    zeile.clear();
    bool umbruch = ende;
    while (!umbruch && !d.atEnd()) {
        if (!l.weiter()) return false;
        const qint64 m = lesen();
        umbruch = m > 0 && puffer[m - 1] == '\n';
    }
    b.ohneEnde = !umbruch;
    return true;
}

// The form a field's line must have, so that a line missing or one too
// many, which shifts every later value into its neighbour's field, shows
// at the first value that lands in a field of another form. Only what
// every file of the old format holds is checked: a number's digits (with
// the blanks of a number written right-aligned); any line may be empty,
// and a key may hold blanks ("TE 0001", "A ").
enum class Form {
    Text,   // anything
    Zahl,   // digits, blanks around them: years, weeks, the sequence of a
            // key pair (Ze), the numbers of a text, an object and an instruction
};

Form formVon(const QString& feld)
{
    static const QSet<QString> zahlen{"BezugsJahr", "BezugsWoche", "StartJahr", "StartWoche", "Ze",
                                      "TextNummer", "Objekt",      "Anweisung"};
    return zahlen.contains(feld) ? Form::Zahl : Form::Text;
}

bool hatForm(const QString& wert, Form form)
{
    if (form == Form::Text) return true;
    const QString ziffern = QString(wert).remove(QLatin1Char(' '));
    const qsizetype innen = wert.trimmed().size();
    // Blanks before and after the digits only, never between them.
    return ziffern.size() == innen &&
           std::all_of(ziffern.cbegin(), ziffern.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString formText(Form)
{
    return QStringLiteral("eine Zahl (nur Ziffern)");
}

// The encoding of a text file, decided for the whole file before any of it
// is stored: UTF-8 when every line is valid UTF-8 and one holds a UTF-8
// sequence (a character beyond ASCII, or UTF-8's byte order mark at the
// start), Windows-1252, as the old format writes its files, when no line
// holds a UTF-8 sequence. A file of both cannot be read either way without
// garbling one part of it: the first line of each is noted. Lines end at
// their line feed, which no UTF-8 sequence holds: each line is judged alone.
class Kodierungspruefung {
public:
    void weiter(const char* p, qint64 n)
    {
        while (n > 0) {
            const char* ende = static_cast<const char*>(std::memchr(p, '\n', size_t(n)));
            const qint64 teil = ende ? ende - p + 1 : n;
            stueck(QByteArrayView(p, teil));
            if (ende) zeilenende();
            p += teil;
            n -= teil;
        }
    }
    // After the last byte: a last line without its line feed is judged too.
    void fertig()
    {
        stueck(QByteArrayView("\n", 1));
        zeilenende();
    }
    qint64 ersteUtf8Zeile = 0;     // 0: none
    qint64 ersteFremdeZeile = 0;   // a line that is no valid UTF-8; 0: none
    bool bom = false;              // the file begins with UTF-8's byte order mark

private:
    void stueck(QByteArrayView b)
    {
        if (zeile_ == 1 && !angefangen_) bom = b.startsWith("\xEF\xBB\xBF");
        angefangen_ = true;
        puffer_.resize(qMax(puffer_.size(), decoder_.requiredSpace(b.size())));
        const QChar* ende = decoder_.appendToBuffer(puffer_.data(), b);
        // A character beyond ASCII that came from a valid sequence (an
        // invalid one gives the replacement character).
        for (const QChar* c = puffer_.constData(); c != ende && !utf8_; ++c)
            utf8_ = c->unicode() >= 0x80 && c->unicode() != 0xFFFD;
    }
    void zeilenende()
    {
        if (decoder_.hasError() && !ersteFremdeZeile) ersteFremdeZeile = zeile_;
        if (utf8_ && !ersteUtf8Zeile) ersteUtf8Zeile = zeile_;
        decoder_.resetState();
        utf8_ = false;
        ++zeile_;
    }
    QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
    QString puffer_;
    qint64 zeile_ = 1;
    bool utf8_ = false, angefangen_ = false;
};

// Reads the file once to its end to learn its encoding and goes back to
// where it started: true for UTF-8, false for the old format's
// Windows-1252 (a file of ASCII alone reads the same either way). A file
// of both is refused whole. A device that cannot go back is read as
// Windows-1252. Nothing when the reading is to stop.
std::optional<bool> istUtf8(QIODevice& d, core::Lieferung& l, const QString& name)
{
    if (d.isSequential()) return false;
    const qint64 anfang = d.pos();
    Kodierungspruefung pruefung;
    QByteArray stueck(64 * 1024, Qt::Uninitialized);
    while (!d.atEnd()) {
        if (!l.weiter()) return std::nullopt;
        const qint64 n = d.read(stueck.data(), stueck.size());
        if (n < 0) throw db::DbError(kDateizugriff, TextNichtLesbar(name, QStringLiteral("beim Lesen trat ein Fehler auf")));
        if (n == 0) break;
        pruefung.weiter(stueck.constData(), n);
    }
    pruefung.fertig();
    if (!d.seek(anfang)) throw db::DbError(kDateizugriff, TextNichtLesbar(name, QStringLiteral("beim Lesen trat ein Fehler auf")));
    if (pruefung.ersteUtf8Zeile && pruefung.ersteFremdeZeile)
        throw db::DbError(kTextdateiBeschaedigt,
                          TextKodierungGemischt(name, pruefung.ersteUtf8Zeile, pruefung.ersteFremdeZeile, pruefung.bom));
    return pruefung.ersteUtf8Zeile != 0;
}

// Where a line missing or one too many before line zeile (the field feld
// of its record, of n) would have put its value: into a field whose form
// it has. At the first line nothing stands before it.
Verschoben verschoben(const QString& wert, const QList<Form>& formen, qsizetype feld, qint64 zeile)
{
    if (zeile <= 1) return Verschoben::Nicht;
    const qsizetype n = formen.size();
    const bool fehlt = hatForm(wert, formen[(feld + 1) % n]);
    const bool zuViel = hatForm(wert, formen[(feld + n - 1) % n]);
    return fehlt && zuViel ? Verschoben::FehltOderZuViel : fehlt ? Verschoben::Fehlt : zuViel ? Verschoben::ZuViel : Verschoben::Nicht;
}

Leseergebnis lesenAus(db::Database& alt, const QString& table, const std::function<QIODevice&()>& oeffnen,
                      const QString& text, const QString& name, db::Database* live)
{
    const QStringList felder = Felder(table);
    if (felder.isEmpty())
        throw db::DbError(db::errTableNotFound, QStringLiteral("Die Tabelle '%1' hat kein Textformat.").arg(table));
    const Satzpruefung pruefung(alt, table, felder, live);
    QStringList spalten;
    for (const QString& f : felder) spalten << db::Database::quoteName(f);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                            .arg(db::Database::quoteName(table), spalten.join(QLatin1Char(',')),
                                 QStringLiteral(",?").repeated(int(felder.size()) - 1));
    Leseergebnis r;
    const qint64 n = felder.size();
    db::Transaction tx(alt);
    // The file is read on a worker thread, record by record; the records come
    // over in pieces (only a few pieces are held at a time), each record with
    // a last value that says whether one of its lines was too long. They are
    // checked and stored here, on the thread of the database. With one field
    // per line, a line missing or one too many cannot be told from a cut end:
    // a file that does not end with a whole record, or holds a zero byte, is
    // refused whole, and the transaction leaves nothing of it stored.
    QList<Form> formen;
    for (const QString& f : felder) formen << formVon(f);
    auto lesen = [&](core::Lieferung& l) {
        QIODevice& datei = oeffnen();
        const std::optional<bool> utf8 = istUtf8(datei, l, name);
        if (!utf8) return;
        QStringDecoder windows1252("windows-1252");
        core::Zeilenstueck stueck;
        QVariantList werte;
        QByteArray puffer;
        QByteArray zeile;
        Zeilenbefund befund;
        bool verworfen = false;
        qint64 zeilen = 0;
        while (naechsteZeile(datei, puffer, zeile, befund, l, name)) {
            ++zeilen;
            if (befund.mitNull) throw db::DbError(kTextdateiBeschaedigt, TextMitNullzeichen(name, zeilen));
            if (befund.ohneEnde) throw db::DbError(kTextdateiBeschaedigt, TextOhneZeilenende(name, zeilen));
            verworfen = verworfen || befund.zuLang;
            // A UTF-8 file's byte order mark is no part of its first value.
            if (*utf8 && zeilen == 1 && zeile.startsWith("\xEF\xBB\xBF")) zeile.remove(0, 3);
            QVariant wert;
            if (!befund.zuLang) wert = *utf8 ? QString::fromUtf8(zeile) : QString(windows1252.decode(zeile));
            // A value in a field of another form: said, with a line missing
            // or one too many before it where that would explain it (every
            // later value would be shifted).
            const qsizetype feld = werte.size();
            if (wert.isValid() && !hatForm(wert.toString(), formen[feld]))
                throw db::DbError(kTextdateiBeschaedigt,
                                  TextFalscheForm(name, table, zeilen, (zeilen - 1) / n + 1, felder[feld], formText(formen[feld]),
                                                  wert.toString(), verschoben(wert.toString(), formen, feld, zeilen)));
            werte << wert;
            if (werte.size() < n) continue;
            werte << verworfen;
            stueck << werte;
            werte.clear();
            verworfen = false;
            if (stueck.size() < kSaetzeJeStueck) continue;
            if (!l.liefern(std::move(stueck))) return;
            stueck = core::Zeilenstueck();
        }
        if (!l.weiter()) return;
        if (!werte.isEmpty())
            throw db::DbError(kTextdateiBeschaedigt, TextMittenImDatensatz(name, table, zeilen, int(n), int(werte.size())));
        if (!stueck.isEmpty()) l.liefern(std::move(stueck));
    };
    QStringList texte;
    auto speichern = [&](core::Zeilenstueck& stueck) {
        for (QVariantList& werte : stueck) {
            const bool verworfen = werte.takeLast().toBool();
            ++r.datensaetze;
            texte.clear();
            for (const QVariant& w : std::as_const(werte)) texte << w.toString();
            const qint64 ersteZeile = (r.datensaetze - 1) * n + 1;
            if (verworfen) {
                // The first line over the limit names the record; its value
                // was never read.
                const qsizetype k = std::find_if(werte.cbegin(), werte.cend(), [](const QVariant& w) { return !w.isValid(); }) -
                                    werte.cbegin();
                r.abgelehnt << QStringLiteral("Datensatz %1 (Zeile %2): %3 hat mehr als 1 MB, die Zeile wurde nicht gelesen")
                                   .arg(r.datensaetze)
                                   .arg(ersteZeile + k)
                                   .arg(felder.value(int(k)));
                ++r.fehler;
                continue;
            }
            if (!pruefung.pruefe(texte, r.datensaetze, ersteZeile, r)) {
                ++r.fehler;
                continue;
            }
            try {
                Ausfuehren(alt, sql, werte);
            } catch (const db::DbError& e) {
                // A record the table refuses counts once; an error of the
                // database itself (held by another program, full, unreadable)
                // ends the reading, and the transaction leaves nothing stored.
                if (datenbankFehler(e.number())) throw;
                ++r.fehler;
            }
        }
        return true;
    };
    if (core::ImHintergrundLesen(text, lesen, speichern).art == core::HilfsArt::Abgebrochen)
        throw db::DbError(db::errCancelled, QStringLiteral("Das Lesen wurde abgebrochen."));
    tx.commit();
    return r;
}

}  // namespace

Leseergebnis Lesen(db::Database& alt, const QString& table, const QByteArray& inhalt, db::Database* live)
{
    QBuffer puffer;
    puffer.setData(inhalt);
    puffer.open(QIODevice::ReadOnly);
    return Lesen(alt, table, puffer, live);
}

Leseergebnis Lesen(db::Database& alt, const QString& table, QIODevice& datei, db::Database* live)
{
    auto* f = qobject_cast<QFileDevice*>(&datei);
    const QString text = f ? QStringLiteral("Lese %1 in die Tabelle %2").arg(QFileInfo(f->fileName()).fileName(), table)
                           : QStringLiteral("Lese die Datensätze der Tabelle %1").arg(table);
    const QString name = f ? QFileInfo(f->fileName()).fileName() : QStringLiteral("Textdatei");
    return lesenAus(alt, table, [&datei]() -> QIODevice& { return datei; }, text, name, live);
}

Leseergebnis Lesen(db::Database& alt, const QString& table, const QString& path, db::Database* live)
{
    QFile f;
    // Opened by the reading thread: a file that keeps its reader waiting
    // keeps only that thread, and "Abbrechen" ends the wait.
    auto oeffnen = [&]() -> QIODevice& {
        const QString grund = core::DateiOeffnen(f, path);
        if (!grund.isEmpty())
            throw db::DbError(kDateizugriff, TextNichtLesbar(path, grund));
        return f;
    };
    return lesenAus(alt, table, oeffnen,
                    QStringLiteral("Lese %1 in die Tabelle %2").arg(QFileInfo(path).fileName(), table),
                    QFileInfo(path).fileName(), live);
}


QString TextNichtLesbar(const QString& path, const QString& grund)
{
    return QStringLiteral("Die Datei '%1' kann nicht gelesen werden: %2.").arg(QFileInfo(path).fileName(), grund);
}

namespace {
// In the words of a file that cannot be read (3049), which the windows say
// in the frame of a damaged file, with what became of the work and what to
// do.
const char* const kUnvollstaendig = "Die Datei '%1' kann nicht gelesen werden: sie ist unvollständig oder beschädigt. ";
QString unvollstaendig(const QString& name, const QString& grund)
{
    return QString::fromUtf8(kUnvollstaendig).arg(QFileInfo(name).fileName()) + grund;
}
}  // namespace

QString TextMittenImDatensatz(const QString& name, const QString& table, qint64 zeilen, int felder, int imLetzten)
{
    const QString anzahl = zeilen == 1 ? QStringLiteral("eine Zeile") : QStringLiteral("%1 Zeilen").arg(zeilen);
    return unvollstaendig(name, QStringLiteral("Sie hat %1, ein Datensatz der Tabelle %2 hat %3 (ein Feld je Zeile); "
                                               "ihr letzter Datensatz endet nach %4 von %3 Zeilen. Eine Zeile fehlt "
                                               "oder ist zu viel, oder die Datei wurde beim Kopieren abgeschnitten; "
                                               "welcher Datensatz betroffen ist, lässt sich nicht erkennen.")
                                    .arg(anzahl, table, QString::number(felder), QString::number(imLetzten)));
}

QString TextFalscheForm(const QString& name, const QString& table, qint64 zeile, qint64 satz, const QString& feld,
                        const QString& form, const QString& wert, Verschoben davor)
{
    constexpr int kHoechstens = 40;
    const QString gezeigt = wert.size() > kHoechstens ? wert.left(kHoechstens) + QStringLiteral("…") : wert;
    const QString befund = QStringLiteral("Zeile %1 ist das Feld %2 des %3. Datensatzes der Tabelle %4 und müsste %5 sein, "
                                          "hält aber '%6': Dieser Wert hat nicht die erwartete Form.")
                               .arg(QString::number(zeile), feld, QString::number(satz), table, form, gezeigt);
    switch (davor) {
    case Verschoben::Nicht: break;
    case Verschoben::Fehlt:
        return unvollstaendig(name, befund + QStringLiteral(" Davor fehlt wohl eine Zeile, und alle folgenden Werte stünden "
                                                            "ein Feld zu früh."));
    case Verschoben::ZuViel:
        return unvollstaendig(name, befund + QStringLiteral(" Davor ist wohl eine Zeile zu viel, und alle folgenden Werte "
                                                            "stünden ein Feld zu spät."));
    case Verschoben::FehltOderZuViel:
        return unvollstaendig(name, befund + QStringLiteral(" Davor fehlt wohl eine Zeile oder ist eine zu viel, und alle "
                                                            "folgenden Werte stünden im Feld daneben."));
    }
    return TextNichtLesbar(name, befund.chopped(1));
}

QString TextKodierungGemischt(const QString& name, qint64 utf8Zeile, qint64 fremdeZeile, bool bom)
{
    const QString utf8 = bom && utf8Zeile == 1 ? QStringLiteral("Sie beginnt mit der Kennung einer UTF-8-Datei (Byte Order Mark)")
                                               : QStringLiteral("Zeile %1 ist in UTF-8 geschrieben").arg(utf8Zeile);
    return TextNichtLesbar(name, QStringLiteral("%1, Zeile %2 aber nicht (etwa in Windows-1252); so lässt sich nicht "
                                                "erkennen, welche Zeichen gemeint sind, und jede Lesart verfälschte einen "
                                                "Teil der Datei. Speichern Sie die Datei ganz in UTF-8 oder ganz in "
                                                "Windows-1252, und lesen Sie sie dann noch einmal ein")
                                     .arg(utf8, QString::number(fremdeZeile)));
}

QString TextOhneZeilenende(const QString& name, qint64 zeile)
{
    return unvollstaendig(name, QStringLiteral("Ihre letzte Zeile (Zeile %1) endet ohne Zeilenumbruch; die Datei wurde "
                                               "wohl beim Kopieren abgeschnitten.")
                                    .arg(zeile));
}

QString TextMitNullzeichen(const QString& name, qint64 zeile)
{
    return unvollstaendig(name, QStringLiteral("Zeile %1 enthält ein Null-Byte, das in keiner Textdatei der alten "
                                               "Tabellen vorkommt (oft ein Block, den ein abgebrochenes Kopieren oder ein "
                                               "Fehler des Datenträgers hinterlassen hat).")
                                    .arg(zeile));
}

QString TextAltdateiBeschaedigt()
{
    return QStringLiteral("Die Datei '%1' mit den alten Tabellen ist beschädigt oder keine Datenbank, die QOR lesen kann. "
                          "Die Datenbank QOR.mdb ist davon nicht betroffen, und es wurde nichts geändert. Schließen Sie "
                          "das Fenster 'Import', legen Sie die Datei '%1' aus dem Programmordner beiseite und öffnen Sie "
                          "das Fenster wieder: QOR legt dann eine neue, leere '%1' an, in die Sie die Textdateien noch "
                          "einmal einlesen.")
        .arg(kDateiname);
}

db::DbError AltdateiFehler(const db::DbError& e)
{
    const bool beschaedigt = e.number() == db::errUnrecognizedFormat || e.number() == db::errDatabaseCorrupt;
    // Named alone ('OldQor.mdb') or with its folder ('/…/OldQor.mdb').
    const QString d = e.description();
    if (beschaedigt && (d.contains(QLatin1Char('\'') + kDateiname + QLatin1Char('\'')) ||
                        d.contains(QLatin1Char('/') + kDateiname + QLatin1Char('\''))))
        return db::DbError(db::errUnrecognizedFormat, TextAltdateiBeschaedigt());
    return e;
}

QString TextAltdateiFehlt()
{
    return QStringLiteral("Die Datei '%1' mit den alten Tabellen ist nicht mehr im Programmordner: Sie wurde verschoben "
                          "oder gelöscht, seit das Fenster 'Import' sie gelesen hat. Es wurde nichts gelesen und nichts "
                          "geändert; die Datenbank QOR.mdb ist davon nicht betroffen. Legen Sie die Datei zurück, oder "
                          "schließen Sie das Fenster und öffnen Sie es wieder: Dann legt QOR eine neue, leere '%1' an.")
        .arg(kDateiname);
}

QString Lesemeldung(const Leseergebnis& r)
{
    QString m = QString::number(r.datensaetze - r.fehler) + QStringLiteral(" von insgesamt ") +
                QString::number(r.datensaetze) + QStringLiteral(" Datensätzen importiert");
    if (!r.abgelehnt.isEmpty()) m += QStringLiteral("\n\nNicht übernommen:") + liste(r.abgelehnt);
    if (!r.hinweise.isEmpty()) m += QStringLiteral("\n\nZu lang für die Anlagenstruktur:") + liste(r.hinweise);
    return m;
}

QString NeuProtFrage()
{
    return QStringLiteral("Sollen die Anlagenstruktur mit allen Protokollpositionen und geplanten Aufträgen "
                          "und die HilfsTabelle geleert werden?\n\n"
                          "Die IS-Aufträge und die verbuchten Rückmeldungen bleiben erhalten: IS-Aufträge gehören "
                          "weiter zur Komponente mit ihrer Ident-Nr., und die neuen Einträge erhalten Schlüssel, "
                          "die keine verbuchte Rückmeldung verwendet.");
}

namespace {

// The old database while a command changes it together with the live one:
// attached to the live connection as "qor_alt", so that one transaction
// covers both files. SQLite then commits them together (a super-journal
// beside QOR.mdb names both journals), and both change or neither, also
// when the disk fails in the middle of the commit or a reader of
// OldQor.mdb keeps the commit from being made.
QString alt(const char* tabelle)
{
    return QStringLiteral("[qor_alt].[%1]").arg(QLatin1String(tabelle));
}

class Angehaengt {
public:
    Angehaengt(db::Database& live, const QString& altPfad) : live_(live)
    {
        live_.execute(QStringLiteral("ATTACH DATABASE ? AS [qor_alt]"), {altPfad});
    }
    ~Angehaengt()
    {
        try {
            live_.execute(QStringLiteral("DETACH DATABASE [qor_alt]"));
        } catch (...) {
        }
    }
    Angehaengt(const Angehaengt&) = delete;
    Angehaengt& operator=(const Angehaengt&) = delete;

private:
    db::Database& live_;
};

// Whether another connection holds the file so that it cannot be written
// (a reader's shared lock is enough): tried with an exclusive lock that is
// let go at once.
bool vonAnderenGehalten(const QString& path)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return false;
    }
    const int rc = sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return db::storageError(rc) == db::errLocked;
}

// Runs a command over both databases. Its errors name the file they are
// about: the live connection would name QOR.mdb in all of them, also when
// OldQor.mdb is held, is no database, or when the disk fails under either.
template <class F>
auto ueberBeide(db::Database& live, const QString& altPfad, F&& f)
{
    const QString liveName = QFileInfo(live.path()).fileName(), altName = QFileInfo(altPfad).fileName();
    std::optional<Angehaengt> angehaengt;
    try {
        // Attaching reads the old database's schema.
        angehaengt.emplace(live, altPfad);
    } catch (const db::DbError& e) {
        if (e.number() == db::errLocked || e.number() == db::errUnrecognizedFormat) db::raise(e.number(), altName);
        throw;
    }
    try {
        return f();
    } catch (const db::DbError& e) {
        // The command's transaction is rolled back here; what remains held
        // is held by others.
        if (e.number() == db::errLocked) db::raise(db::errLocked, vonAnderenGehalten(altPfad) ? altName : liveName);
        // SQLite does not say under which of the two files the disk failed.
        if (e.number() == 3026 || e.number() == 3043) db::raise(e.number(), liveName + QStringLiteral("' und '") + altName);
        throw;
    }
}

// The highest entry key that rows outside the plant structure still refer to
// (positions, planned orders, booked feedback); 0 when none.
qint64 hoechsterVerwendeterSchluessel(db::Database& live)
{
    qint64 hoechster = 0;
    auto pruefe = [&](const QString& tabelle, const QString& feld) {
        const QString f = db::Database::quoteName(feld);
        const QVariant v = live.scalar(QStringLiteral("SELECT max(CAST(%1 AS INTEGER)) FROM [main].%2 WHERE %1 <> '' AND %1 NOT GLOB '*[^0-9]*'")
                                           .arg(f, db::Database::quoteName(tabelle)));
        if (!db::isNull(v)) hoechster = qMax(hoechster, v.toLongLong());
    };
    for (const QString& t : live.tableNames()) {
        if (t.compare(QLatin1String("ProtokollPositionen"), Qt::CaseInsensitive) == 0)
            pruefe(t, QStringLiteral("TeNummer"));
        else if (t.compare(QLatin1String("Auftrag"), Qt::CaseInsensitive) == 0 ||
                 t.startsWith(QStringLiteral("Rückmeldungen"), Qt::CaseInsensitive))
            pruefe(t, QStringLiteral("TeIndex"));
    }
    return hoechster;
}

QString kennung(const QString& s, const QString& k) { return db::foldKey(s) + QChar(0x1f) + db::foldKey(k); }

}  // namespace

void NeuProt(db::Database& live, db::Database& altDb)
{
    ueberBeide(live, altDb.path(), [&] {
        db::Transaction tx(live);
        live.execute(QStringLiteral("DELETE FROM [main].[ProtokollPositionen]"));
        if (live.tableExists(QStringLiteral("Auftrag"))) live.execute(QStringLiteral("DELETE FROM [main].[Auftrag]"));
        live.execute(QStringLiteral("DELETE FROM [main].[ProtokollKopf]"));
        // The counter row stays, above every key that booked feedback still
        // uses: entries made from now on never take such a key.
        live.execute(QStringLiteral("INSERT INTO [main].[ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Text]) "
                                    "VALUES ('LastIndex','NONE','X',?)"),
                     {QString::number(hoechsterVerwendeterSchluessel(live) + 1)});
        live.execute(QStringLiteral("DELETE FROM ") + alt("HilfsTabelle"));
        tx.commit();
    });
}

namespace {

Umwandlung verarbeiten(db::Database& live, const Fortschritt& fortschritt)
{
    if (live.scalar(QStringLiteral("SELECT count(*) FROM [main].[ProtokollKopf] WHERE [FileTyp] <> 'X'")).toLongLong() > 0)
        throw db::DbError(db::errDuplicateKey,
                          QStringLiteral("Die Anlagenstruktur ist nicht leer; bitte zuerst 'NeuProt' ausführen."));
    const Grenzen g = grenzenVon(live);
    Umwandlung u;
    auto name = [&](const QString& n) {
        if (passt(n, g.text)) return n;
        ++u.gekuerzt;
        return kuerzen(n, g.text);
    };
    // One transaction from the first read on: what is converted is what the
    // old tables hold at that moment.
    db::Transaction tx(live);
    // Designations by Schluessel and Kennzeichen, compared as the database
    // compares text (the first row wins).
    QHash<QString, QString> benennung;
    const auto te =
        live.query(QStringLiteral("SELECT [Schluessel],[Kennzeichen],[Benennung] FROM %1 ORDER BY rowid").arg(alt("TeBenennung")));
    for (const auto& row : te) {
        const QString k = kennung(row.value(0).toString(), row.value(1).toString());
        if (!benennung.contains(k)) benennung.insert(k, row.value(2).toString());
    }
    // A name that stays empty would make an entry that no list shows.
    auto bez = [&](const QVariant& s, const QVariant& k) {
        const QString b = benennung.value(kennung(s.toString(), k.toString()));
        return b.isEmpty() ? QStringLiteral("[???]") : b;
    };
    // The Zusatz rows of each header, read in one pass.
    QHash<QString, QList<QVariantList>> zusatz;
    for (auto& z : live.query(QStringLiteral("SELECT [TeNummer],[Ze],[Schluessel],[Kennzeichen] FROM %1 ORDER BY rowid").arg(alt("Zusatz"))))
        zusatz[db::foldKey(z.value(0).toString())].append(z);

    const QString insKopf = QStringLiteral(
        "INSERT INTO [main].[ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text],[BezugsJahr],[BezugsWoche],"
        "[Kostenstelle],[IdentNr]) VALUES (?,?,?,?,?,?,?,?,?)");
    const QString insVorlage = QStringLiteral(
        "INSERT INTO [main].[ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text]) VALUES (?,?,'F','1',?)");
    const QString insHilfe =
        QStringLiteral("INSERT INTO %1 ([TeNummer],[Ze],[FileIndex],[Schluessel]) VALUES (?,?,?,?)").arg(alt("HilfsTabelle"));

    qint64 zaehler = hoechsterVerwendeterSchluessel(live) + 1;
    u.ersterSchluessel = zaehler;
    QSet<QString> identVergeben;
    const QString leer = QLatin1String("");
    const auto koepfe = live.query(QStringLiteral(
        "SELECT [TeNummer],[Ze],[BezugsJahr],[BezugsWoche],[Kostenstelle],[IdentNr],[Schluessel],[Kennzeichen],"
        "[Benennung] FROM %1 ORDER BY rowid").arg(alt("ProtokollKopf")));
    u.koepfe = int(koepfe.size());
    int nr = 0;
    for (const auto& h : koepfe) {
        if (fortschritt && nr % 500 == 0) fortschritt(nr, u.koepfe);
        ++nr;
        const QString teNummer = h.value(0).toString();
        const QString jahr = jahrMitJahrhundert(h.value(2).toString());
        const QString woche = h.value(3).toString(), kst = h.value(4).toString();
        QString ident = h.value(5).toString();
        const QList<Ueberlang> falsch = kopfUeberlang(g, jahr, woche, kst, ident);
        if (!falsch.isEmpty()) {
            ++u.uebersprungen;
            QStringList w;
            for (const Ueberlang& f : falsch) w << zuLang(f);
            u.gruende << QStringLiteral("Kopf %1 (TeNummer %2): ").arg(nr).arg(teNummer) + w.join(QStringLiteral(", "));
            continue;
        }
        const QString text = name(h.value(8).toString().isEmpty() ? bez(h.value(6), h.value(7)) : h.value(8).toString());
        if (!ident.isEmpty()) {
            const QString k = db::foldKey(ident);
            if (identVergeben.contains(k)) {
                ident = leer;
                ++u.identGeleert;
            } else {
                identVergeben.insert(k);
            }
        }
        const QString ordner = schluessel(zaehler++);
        Ausfuehren(live, insKopf, {ordner, QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("0"), text, jahr, woche, kst, leer});
        const QString komp = schluessel(zaehler++);
        Ausfuehren(live, insHilfe, {teNummer, h.value(1).toString(), komp, h.value(6).toString()});
        Ausfuehren(live, insKopf, {komp, ordner, QStringLiteral("F"), QStringLiteral("0"), text, jahr, woche, kst, ident});
        for (const auto& z : zusatz.value(db::foldKey(teNummer))) {
            const QString k = schluessel(zaehler++);
            Ausfuehren(live, insHilfe, {z.value(0).toString(), z.value(1).toString(), k, z.value(2).toString()});
            Ausfuehren(live, insKopf, {k, ordner, QStringLiteral("F"), QStringLiteral("0"), name(bez(z.value(2), z.value(3))), jahr, woche, kst, leer});
        }
    }
    for (const auto& t : te) {
        const QString k = schluessel(zaehler++);
        const QString text = t.value(2).toString().isEmpty() ? QStringLiteral("[???]") : name(t.value(2).toString());
        Ausfuehren(live, insHilfe, {t.value(0).toString(), t.value(1).toString(), k, t.value(0).toString()});
        Ausfuehren(live, insVorlage, {k, QStringLiteral("ROOTKatalo"), text});
    }
    // A counter row left in the table goes on after the last key.
    live.execute(QStringLiteral("UPDATE [main].[ProtokollKopf] SET [Text] = ? WHERE [FileIndex] = 'LastIndex'"),
                 {QString::number(zaehler)});
    // The plant structure and its HilfsTabelle rows in one commit.
    tx.commit();
    u.eintraege = int(zaehler - u.ersterSchluessel);
    if (fortschritt) fortschritt(u.koepfe, u.koepfe);
    return u;
}

}  // namespace

Umwandlung Verarbeiten(db::Database& live, db::Database& altDb, const Fortschritt& fortschritt)
{
    return ueberBeide(live, altDb.path(), [&] { return verarbeiten(live, fortschritt); });
}

QString Verarbeitungsmeldung(const Umwandlung& u, int& style)
{
    QString m = u.eintraege == 1 ? QStringLiteral("1 Eintrag wurde angelegt")
                                  : QStringLiteral("%1 Einträge wurden angelegt").arg(u.eintraege);
    if (u.ersterSchluessel > 1)
        m += QStringLiteral(" (Schlüssel ab %1, da verbuchte Rückmeldungen die kleineren verwenden)").arg(schluessel(u.ersterSchluessel));
    m += QLatin1Char('.');
    if (u.gekuerzt == 1) m += QStringLiteral("\n1 Benennung wurde auf die Feldlänge gekürzt.");
    if (u.gekuerzt > 1) m += QStringLiteral("\n%1 Benennungen wurden auf die Feldlänge gekürzt.").arg(u.gekuerzt);
    if (u.identGeleert == 1) m += QStringLiteral("\n1 Ident-Nummer war schon vergeben und wurde nicht übernommen.");
    if (u.identGeleert > 1)
        m += QStringLiteral("\n%1 Ident-Nummern waren schon vergeben und wurden nicht übernommen.").arg(u.identGeleert);
    style = 0;
    if (u.uebersprungen > 0) {
        style = 48;
        m += (u.uebersprungen == 1 ? QStringLiteral("\n\n%1 von %2 Protokollköpfen wurde nicht übernommen (Wert zu lang für sein Feld):")
                                   : QStringLiteral("\n\n%1 von %2 Protokollköpfen wurden nicht übernommen (Wert zu lang für sein Feld):"))
                 .arg(u.uebersprungen)
                 .arg(u.koepfe) +
             liste(u.gruende);
    }
    return m;
}

}  // namespace exchange::altformat
