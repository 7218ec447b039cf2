/*
 * Reduces a SQLite file to snapshots a test can compare, opening and closing a connection of its
 * own on each call. tabellenStand keeps one SHA-1 hex text per table plus one for the schema, and
 * zeilenStand keeps every row's values as texts, keyed by rowid. geaenderteTabellen compares
 * checksums, and geaenderteZeilen compares rows by rowid. geaenderterInhalt compares rows as a
 * multiset of values with the rowid ignored, and enthaelt and inWorten check and print those
 * entries for a failure text.
 */
#include "tests/support/pruefsumme.h"

#include <QCryptographicHash>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>

namespace qortest {

namespace {

// Feeds a type digit, then the byte length with a colon, then the bytes: the integer 42 adds '1',
// "2:" and "42", while a NULL adds only its digit and "0:". The digit keeps the integer 1 apart
// from the text '1', and the length keeps the rows ("ab","c") and ("a","bc") apart.
void wert(QCryptographicHash& h, sqlite3_stmt* st, int spalte)
{
    const int typ = sqlite3_column_type(st, spalte);
    const char t = char('0' + typ);
    h.addData(QByteArrayView(&t, 1));
    const void* daten = typ == SQLITE_BLOB ? sqlite3_column_blob(st, spalte) : sqlite3_column_text(st, spalte);
    const int laenge = sqlite3_column_bytes(st, spalte);
    const QByteArray l = QByteArray::number(laenge) + ':';
    h.addData(l);
    if (daten && laenge > 0) h.addData(QByteArrayView(static_cast<const char*>(daten), laenge));
}

// Hashes each row as its values followed by a newline. An empty result still has a digest, so an
// empty QByteArray only means the query failed to prepare or stopped before SQLITE_DONE (a locked
// file, for instance).
QByteArray summe(sqlite3* db, const QByteArray& sql)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return QByteArray();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) wert(h, st, i);
        h.addData(QByteArrayView("\n"));
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? h.result().toHex() : QByteArray();
}

}  // namespace

QMap<QString, QByteArray> tabellenStand(const QString& pfad, const std::function<bool(const QString&)>& nur)
{
    QMap<QString, QByteArray> stand;
    sqlite3* db = nullptr;
    // Opened for writing, as the next program to open it would: a rollback
    // journal left by a write that failed half-way is rolled back first, so
    // the stand is that of the last completed change.
    if (sqlite3_open_v2(pfad.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return stand;
    }
    const QByteArray schema =
        summe(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    // A file whose schema cannot be read gives an empty map, not a stand of only some tables.
    if (schema.isEmpty()) {
        sqlite3_close(db);
        return stand;
    }
    stand.insert(QString(), schema);
    QStringList tabellen;
    sqlite3_stmt* st = nullptr;
    // Unlike tabellenNamen, this query keeps the sqlite_ tables, so sqlite_sequence is hashed too.
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            tabellen << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    for (const QString& t : tabellen) {
        if (nur && !nur(t)) continue;
        QString name = t;
        // Doubles each double quote for SQL: a table named a"b is queried as "a""b", while the map
        // keeps the stored name.
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        stand.insert(t, summe(db, "SELECT * FROM \"" + name.toUtf8() + '"'));
    }
    sqlite3_close(db);
    return stand;
}

QStringList geaenderteTabellen(const QMap<QString, QByteArray>& vorher, const QMap<QString, QByteArray>& nachher)
{
    QSet<QString> namen(vorher.keyBegin(), vorher.keyEnd());
    for (auto it = nachher.keyBegin(); it != nachher.keyEnd(); ++it) namen.insert(*it);
    QStringList anders;
    for (const QString& n : namen)
        if (vorher.value(n) != nachher.value(n) || vorher.value(n).isEmpty()) anders << n;
    anders.sort();
    return anders;
}

namespace {

QStringList tabellenNamen(sqlite3* db)
{
    QStringList tabellen;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                           -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            tabellen << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return tabellen;
}

}  // namespace

QMap<QString, Tabelleninhalt> zeilenStand(const QString& pfad, const std::function<bool(const QString&)>& nur)
{
    QMap<QString, Tabelleninhalt> stand;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(pfad.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return stand;
    }
    for (const QString& t : tabellenNamen(db)) {
        if (nur && !nur(t)) continue;
        QString name = t;
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        sqlite3_stmt* st = nullptr;
        // Column 0 is the rowid, which is why the loops below start at 1.
        if (sqlite3_prepare_v2(db, ("SELECT rowid, * FROM \"" + name.toUtf8() + '"').constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;   // a table without rowid: not compared row by row
        }
        // The entry is made only after the query has been prepared, so a skipped table is absent
        // from the stand altogether.
        Tabelleninhalt& inhalt = stand[t];
        for (int i = 1; i < sqlite3_column_count(st); ++i) inhalt.spalten << QString::fromUtf8(sqlite3_column_name(st, i));
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList werte;
            // Every value is read as text: a NULL gives a null pointer and 0 bytes, so it reads as
            // an empty text just like '', and the integer 5 reads like the text '5'.
            for (int i = 1; i < sqlite3_column_count(st); ++i)
                werte << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                           sqlite3_column_bytes(st, i));
            inhalt.zeilen.insert(sqlite3_column_int64(st, 0), werte);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return stand;
}

// Takes the first column that matches regardless of case. An unknown column, or the empty side of
// an added or removed row, gives an empty text.
QString Zeilenaenderung::wert(const QString& spalte, bool danach) const
{
    const QStringList& werte = danach ? nachher : vorher;
    for (int i = 0; i < spalten.size(); ++i)
        if (spalten[i].compare(spalte, Qt::CaseInsensitive) == 0) return werte.value(i);
    return QString();
}

QList<Zeilenaenderung> geaenderteZeilen(const QMap<QString, Tabelleninhalt>& vorher,
                                        const QMap<QString, Tabelleninhalt>& nachher)
{
    QList<Zeilenaenderung> aenderungen;
    QSet<QString> namen(vorher.keyBegin(), vorher.keyEnd());
    for (auto it = nachher.keyBegin(); it != nachher.keyEnd(); ++it) namen.insert(*it);
    QStringList sortiert(namen.begin(), namen.end());
    sortiert.sort();
    for (const QString& t : sortiert) {
        const Tabelleninhalt a = vorher.value(t), b = nachher.value(t);
        QSet<qint64> ids;
        for (auto it = a.zeilen.keyBegin(); it != a.zeilen.keyEnd(); ++it) ids.insert(*it);
        for (auto it = b.zeilen.keyBegin(); it != b.zeilen.keyEnd(); ++it) ids.insert(*it);
        QList<qint64> liste(ids.begin(), ids.end());
        std::sort(liste.begin(), liste.end());
        for (const qint64 id : liste) {
            const QStringList va = a.zeilen.value(id), vb = b.zeilen.value(id);
            // Equal rows are skipped. Any other row gives one entry, with both sides filled for a
            // changed row or one side empty: a rowid 7 present only afterwards gives an empty
            // vorher and its values in nachher.
            if (a.zeilen.contains(id) && b.zeilen.contains(id) && va == vb) continue;
            aenderungen << Zeilenaenderung{t, id, b.spalten.isEmpty() ? a.spalten : b.spalten, va, vb};
        }
    }
    return aenderungen;
}

Datenversion::Datenversion(const QString& pfad)
{
    if (sqlite3_open_v2(pfad.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

Datenversion::~Datenversion()
{
    sqlite3_close(db_);
}

bool Datenversion::geaendert()
{
    qint64 jetzt = -1;
    sqlite3_stmt* st = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        jetzt = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    // letzte_ starts at -1, so the first readable number always differs: reading 3 and then 3
    // again gives true, then false.
    const bool anders = jetzt < 0 || jetzt != letzte_;
    letzte_ = jetzt;
    return anders;
}

namespace {

// Orders by table, then by the before values, then by the after values. The rowid and columns are
// ignored, since geaenderterInhalt sets every rowid to 0.
bool vor(const Zeilenaenderung& a, const Zeilenaenderung& b)
{
    if (a.tabelle != b.tabelle) return a.tabelle < b.tabelle;
    if (a.vorher != b.vorher) return a.vorher < b.vorher;
    return a.nachher < b.nachher;
}

bool gleich(const Zeilenaenderung& a, const Zeilenaenderung& b)
{
    return a.tabelle == b.tabelle && a.vorher == b.vorher && a.nachher == b.nachher;
}

}  // namespace

QList<Zeilenaenderung> geaenderterInhalt(const QMap<QString, Tabelleninhalt>& vorher,
                                         const QMap<QString, Tabelleninhalt>& nachher)
{
    QList<Zeilenaenderung> aenderungen;
    QSet<QString> namen(vorher.keyBegin(), vorher.keyEnd());
    for (auto it = nachher.keyBegin(); it != nachher.keyEnd(); ++it) namen.insert(*it);
    for (const QString& t : namen) {
        // A table on one side only gives an entry whose single value is "Tabelle". Its rows still
        // follow below as removed or added, because the other side has none.
        if (vorher.contains(t) != nachher.contains(t)) {
            const QStringList tabelle{QStringLiteral("Tabelle")};
            aenderungen << Zeilenaenderung{t, 0, {}, vorher.contains(t) ? tabelle : QStringList(),
                                           nachher.contains(t) ? tabelle : QStringList()};
        }
        const Tabelleninhalt a = vorher.value(t), b = nachher.value(t);
        QList<QStringList> weg = a.zeilen.values(), dazu = b.zeilen.values();
        std::sort(weg.begin(), weg.end());
        std::sort(dazu.begin(), dazu.end());
        // Both sorted: what one holds beyond the other, as many times.
        QList<QStringList> nurWeg, nurDazu;
        // For example, weg [A, A, B] and dazu [A, C] give nurWeg [A, B] and nurDazu [C].
        std::set_difference(weg.begin(), weg.end(), dazu.begin(), dazu.end(), std::back_inserter(nurWeg));
        std::set_difference(dazu.begin(), dazu.end(), weg.begin(), weg.end(), std::back_inserter(nurDazu));
        const QStringList spalten = b.spalten.isEmpty() ? a.spalten : b.spalten;
        for (const QStringList& z : nurWeg) aenderungen << Zeilenaenderung{t, 0, spalten, z, {}};
        for (const QStringList& z : nurDazu) aenderungen << Zeilenaenderung{t, 0, spalten, {}, z};
    }
    // The names came from an unordered set, so this sort is what makes two results comparable as
    // lists.
    std::sort(aenderungen.begin(), aenderungen.end(), vor);
    return aenderungen;
}

bool enthaelt(const QList<Zeilenaenderung>& ganz, const QList<Zeilenaenderung>& teil)
{
    // Each entry of ganz can be used only once, matched with gleich: ganz [X] with teil [X, X]
    // gives false, and an empty teil gives true.
    QList<Zeilenaenderung> rest = ganz;
    for (const Zeilenaenderung& z : teil) {
        const auto it = std::find_if(rest.begin(), rest.end(), [&z](const Zeilenaenderung& r) { return gleich(r, z); });
        if (it == rest.end()) return false;
        rest.erase(it);
    }
    return true;
}

// An entry with nachher filled prints as '+' with the after values, even for a changed row whose
// vorher is also filled. Only an empty nachher prints as '-'.
QStringList inWorten(const QList<Zeilenaenderung>& aenderungen)
{
    QStringList w;
    for (const Zeilenaenderung& z : aenderungen)
        w << (z.nachher.isEmpty() ? QStringLiteral("- ") : QStringLiteral("+ ")) + z.tabelle + QStringLiteral(": ") +
                 (z.nachher.isEmpty() ? z.vorher : z.nachher).join(QLatin1Char('|'));
    return w;
}

}  // namespace qortest
