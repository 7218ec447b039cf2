#include "exchange/altformat.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "db/database.h"
#include "db/dberror.h"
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

QString AusWindows1252(const QByteArray& bytes)
{
    // 0x80..0x9F differ from Latin-1; 0 marks the five unused codes.
    static const char16_t hoch[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const uchar b = uchar(c);
        if (b >= 0x80 && b < 0xA0)
            s += QChar(hoch[b - 0x80] ? hoch[b - 0x80] : char16_t(b));
        else
            s += QChar(b);
    }
    return s;
}

namespace {

// The longest line a field may have; a record with a longer line is not
// stored and counts as failed.
constexpr qint64 kZeilenGrenze = 1024 * 1024;

// The next line without its CR LF; false at the end of the file. *zuLang
// when the line was longer than the limit (the rest of it is skipped).
// puffer is kept between the calls: one buffer for every line.
bool naechsteZeile(QIODevice& d, QByteArray& puffer, QByteArray& zeile, bool* zuLang)
{
    *zuLang = false;
    if (d.atEnd()) return false;
    // Room for a line at the limit with its CR LF and the closing zero.
    if (puffer.size() < kZeilenGrenze + 3) puffer.resize(kZeilenGrenze + 3);
    qint64 n = d.readLine(puffer.data(), puffer.size());
    if (n < 0) return false;
    if (n > 0 && puffer[n - 1] == '\n') {
        --n;
    } else if (!d.atEnd()) {
        *zuLang = true;
        char c;
        while (d.getChar(&c) && c != '\n') {
        }
    }
    if (n > 0 && puffer[n - 1] == '\r') --n;
    if (n > kZeilenGrenze) *zuLang = true;
    zeile = QByteArray(puffer.constData(), qMin(n, kZeilenGrenze));
    return true;
}

}  // namespace

Leseergebnis Lesen(db::Database& alt, const QString& table, const QByteArray& inhalt)
{
    QBuffer puffer;
    puffer.setData(inhalt);
    puffer.open(QIODevice::ReadOnly);
    return Lesen(alt, table, puffer);
}

Leseergebnis Lesen(db::Database& alt, const QString& table, QIODevice& datei)
{
    const QStringList felder = Felder(table);
    if (felder.isEmpty())
        throw db::DbError(db::errTableNotFound, QStringLiteral("Die Tabelle '%1' hat kein Textformat.").arg(table));
    QStringList spalten;
    for (const QString& f : felder) spalten << db::Database::quoteName(f);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                            .arg(db::Database::quoteName(table), spalten.join(QLatin1Char(',')),
                                 QStringLiteral(",?").repeated(int(felder.size()) - 1));
    Leseergebnis r;
    const qint64 n = felder.size();
    db::Transaction tx(alt);
    // Record by record: only one record's lines are held at a time.
    QVariantList werte;
    QByteArray puffer;
    QByteArray zeile;
    bool zuLang = false;
    bool verworfen = false;
    while (naechsteZeile(datei, puffer, zeile, &zuLang)) {
        verworfen = verworfen || zuLang;
        werte << (zuLang ? QVariant() : QVariant(AusWindows1252(zeile)));
        if (werte.size() < n) continue;
        if (verworfen) {
            ++r.fehler;
        } else {
            try {
                Ausfuehren(alt, sql, werte);
            } catch (const db::DbError&) {
                ++r.fehler;   // a refused record counts once
            }
        }
        ++r.datensaetze;
        werte.clear();
        verworfen = false;
    }
    r.abgeschnitten = !werte.isEmpty();
    tx.commit();
    return r;
}

QString Lesemeldung(const Leseergebnis& r)
{
    return QString::number(r.datensaetze - r.fehler) + QStringLiteral(" von insgesamt ") +
           QString::number(r.datensaetze) + QStringLiteral(" Datensätzen importiert");
}

void NeuProt(db::Database& live, db::Database& alt)
{
    {
        db::Transaction tx(live);
        live.execute(QStringLiteral("DELETE FROM [ProtokollPositionen]"));
        if (live.tableExists(QStringLiteral("Auftrag"))) live.execute(QStringLiteral("DELETE FROM [Auftrag]"));
        live.execute(QStringLiteral("DELETE FROM [ProtokollKopf]"));
        tx.commit();
    }
    db::Transaction tx(alt);
    alt.execute(QStringLiteral("DELETE FROM [HilfsTabelle]"));
    tx.commit();
}

int Verarbeiten(db::Database& live, db::Database& alt)
{
    if (live.scalar(QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'")).toLongLong() > 0)
        throw db::DbError(db::errDuplicateKey,
                          QStringLiteral("Die Anlagenstruktur ist nicht leer; bitte zuerst 'NeuProt' ausführen."));
    // Designations by Schluessel and Kennzeichen (the first row wins).
    QHash<QPair<QString, QString>, QString> benennung;
    const auto te = alt.query(QStringLiteral("SELECT [Schluessel],[Kennzeichen],[Benennung] FROM [TeBenennung] ORDER BY rowid"));
    for (const auto& row : te) {
        const QPair<QString, QString> k{row.value(0).toString(), row.value(1).toString()};
        if (!benennung.contains(k)) benennung.insert(k, row.value(2).toString());
    }
    // A name that stays empty would make an entry that no list shows.
    auto bez = [&](const QVariant& s, const QVariant& k) {
        const QString b = benennung.value({s.toString(), k.toString()});
        return b.isEmpty() ? QStringLiteral("[???]") : b;
    };

    const QString insKopf = QStringLiteral(
        "INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text],[BezugsJahr],[BezugsWoche],"
        "[Kostenstelle],[IdentNr]) VALUES (?,?,?,?,?,?,?,?,?)");
    const QString insVorlage = QStringLiteral(
        "INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text]) VALUES (?,?,'F','1',?)");
    const QString insHilfe =
        QStringLiteral("INSERT INTO [HilfsTabelle] ([TeNummer],[Ze],[FileIndex],[Schluessel]) VALUES (?,?,?,?)");
    const QString selZusatz = QStringLiteral(
        "SELECT [TeNummer],[Ze],[Schluessel],[Kennzeichen] FROM [Zusatz] WHERE [TeNummer] = ? ORDER BY rowid");

    qint64 zaehler = 1;
    db::Transaction txLive(live);
    db::Transaction txAlt(alt);
    const auto koepfe = alt.query(QStringLiteral(
        "SELECT [TeNummer],[Ze],[BezugsJahr],[BezugsWoche],[Kostenstelle],[IdentNr],[Schluessel],[Kennzeichen],"
        "[Benennung] FROM [ProtokollKopf] ORDER BY rowid"));
    for (const auto& h : koepfe) {
        const QString name = h.value(8).toString().isEmpty() ? bez(h.value(6), h.value(7)) : h.value(8).toString();
        // A two-digit year gets the century; a longer one would not fit the
        // four-character field and stays as it is.
        const QString altJahr = h.value(2).toString();
        const QString jahr = altJahr.size() <= 2 ? QStringLiteral("19") + altJahr : altJahr;
        const QVariant woche = h.value(3).toString(), kst = h.value(4).toString(), ident = h.value(5).toString();
        const QString ordner = schluessel(zaehler++);
        Ausfuehren(live, insKopf, {ordner, QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("0"), name, jahr, woche, kst, ident});
        const QString komp = schluessel(zaehler++);
        Ausfuehren(alt, insHilfe, {h.value(0).toString(), h.value(1).toString(), komp, h.value(6).toString()});
        Ausfuehren(live, insKopf, {komp, ordner, QStringLiteral("F"), QStringLiteral("0"), name, jahr, woche, kst, ident});
        for (const auto& z : Abfragen(alt, selZusatz, {h.value(0).toString()})) {
            const QString k = schluessel(zaehler++);
            Ausfuehren(alt, insHilfe, {z.value(0).toString(), z.value(1).toString(), k, z.value(2).toString()});
            Ausfuehren(live, insKopf, {k, ordner, QStringLiteral("F"), QStringLiteral("0"), bez(z.value(2), z.value(3)), jahr, woche, kst, ident});
        }
    }
    for (const auto& t : te) {
        const QString k = schluessel(zaehler++);
        const QString text = t.value(2).toString().isEmpty() ? QStringLiteral("[???]") : t.value(2).toString();
        Ausfuehren(alt, insHilfe, {t.value(0).toString(), t.value(1).toString(), k, t.value(0).toString()});
        Ausfuehren(live, insVorlage, {k, QStringLiteral("ROOTKatalo"), text});
    }
    txAlt.commit();
    txLive.commit();
    return int(zaehler - 1);
}

}  // namespace exchange::altformat
