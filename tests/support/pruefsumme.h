// The stand of a database as a checksum per table, read through a connection
// of its own: every table's definition and every row with its values' types,
// in the table's order. Two stands that are equal mean that no table, row or
// value changed between them.
//   const auto vorher = qortest::tabellenStand(fx.dbPath());
//   …
//   QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace qortest {

// Table name → checksum; the entry "" holds the schema. Empty when the file
// cannot be read (held by another process, for instance). With nur, only the
// tables it accepts (by their stored names), and the schema.
QMap<QString, QByteArray> tabellenStand(const QString& pfad, const std::function<bool(const QString&)>& nur = {});
// The tables whose checksum differs between two stands, added and removed
// tables included ("" for the schema).
QStringList geaenderteTabellen(const QMap<QString, QByteArray>& vorher, const QMap<QString, QByteArray>& nachher);

// The rows of every table by their rowid, each as the texts of its values
// (NULL as an empty text), read the same way: to find which rows changed.
// With nur, only the tables it accepts (by their stored names).
//   const auto vorher = qortest::zeilenStand(pfad);
//   … the command …
//   for (const auto& a : qortest::geaenderteZeilen(vorher, qortest::zeilenStand(pfad))) …
struct Tabelleninhalt {
    QStringList spalten;
    QMap<qint64, QStringList> zeilen;
};
QMap<QString, Tabelleninhalt> zeilenStand(const QString& pfad, const std::function<bool(const QString&)>& nur = {});
struct Zeilenaenderung {
    QString tabelle;
    qint64 rowid = 0;
    QStringList spalten;
    QStringList vorher, nachher;   // empty for a row added, or removed
    // A value by its column, before (or after) the change.
    QString wert(const QString& spalte, bool danach = false) const;
    bool operator==(const Zeilenaenderung& o) const
    {
        return tabelle == o.tabelle && rowid == o.rowid && vorher == o.vorher && nachher == o.nachher;
    }
};
QList<Zeilenaenderung> geaenderteZeilen(const QMap<QString, Tabelleninhalt>& vorher,
                                        const QMap<QString, Tabelleninhalt>& nachher);

// Whether a database may have changed since it was last asked, cheaply: a
// connection of its own, kept open without a lock, reads the number SQLite
// gives every commit of another connection (PRAGMA data_version).
//   qortest::Datenversion version(pfad);
//   … if (version.geaendert()) { read what changed } …
class Datenversion {
public:
    explicit Datenversion(const QString& pfad);
    ~Datenversion();
    Datenversion(const Datenversion&) = delete;
    Datenversion& operator=(const Datenversion&) = delete;
    // True at the first call, when another connection committed since the
    // last call, and when the number cannot be read.
    bool geaendert();

private:
    sqlite3* db_ = nullptr;
    qint64 letzte_ = -1;
};

// The same change by the rows' values alone, wherever the rows stand: a row
// removed (vorher filled, nachher empty) or added (the other way round),
// rowid 0; rows that only moved to another rowid are no change. A table
// added or removed is one entry with the table's name alone. Sorted by
// table, then values, so that two changes compare as lists: what a command
// did on a table that another program rebuilt meanwhile (every row at a
// new rowid) against what it did on the table as it was.
QList<Zeilenaenderung> geaenderterInhalt(const QMap<QString, Tabelleninhalt>& vorher,
                                         const QMap<QString, Tabelleninhalt>& nachher);
// Whether every entry of teil is in ganz (as many times).
bool enthaelt(const QList<Zeilenaenderung>& ganz, const QList<Zeilenaenderung>& teil);
// A change in words, one line per row: "- Tabelle: a|b|c" removed,
// "+ Tabelle: a|b|c" added (for a test's failure text).
QStringList inWorten(const QList<Zeilenaenderung>& aenderungen);

}  // namespace qortest
