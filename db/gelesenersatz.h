// Where a record read earlier stands now: the one rule by which a write or a
// delete finds the record it was meant for, for the record set's own writes
// and for every command that reads a record and later writes it by its key.
//
// A record is the row it was read from. A key names it only while that row
// holds it: once the row read stands under another key (renumbered), a row
// under its old key is another record, however alike (a copy, a twin); once
// the row read has gone, a row under its key with the values read is another
// record written in its place. Only a table rebuilt since the read (its rows
// at other row numbers, as a row read beside it shows) lets the one row that
// holds the key and every value read stand in for the row read.
//
//   db::GelesenerSatz s = db::GelesenerSatz::von(db, "ProtokollKopf", {{"FileIndex", key}}, rowid, schema);
//   s.werte = {{"Text", name}, {"FileAbove", folder}};
//   … later, inside the write's transaction …
//   const db::Lage l = db::lage(db, s);
//   if (l.fehler()) … refuse: nothing written, the record named …
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace db {

class Database;

// Whether the table was rebuilt since the read: every row at another row
// number. Unbekannt where nothing tells (no other row read to ask).
enum class Umbau { Ja, Nein, Unbekannt };

// The row at the row number read, as it stands now.
enum class AmOrt {
    Fehlt,          // no row there (or the row number was not read)
    Haelt,          // the record: its key and the values that identify it
    Umnummeriert,   // the values that identify it under another key
    Anders,         // another record, or the record with other values
};

// Where the record stands now.
enum class Verbleib {
    Da,             // at the row read
    Umgezogen,      // the table rebuilt: the one row that holds its key and values
    Umnummeriert,   // the row read under another key
    Anders,         // changed, or another record in its place or under its key
    Weg,            // deleted
};

// The error a write by the record's key meets: 0 where it lands (Da,
// Umgezogen), errRecordDeleted (Weg), else errRecordChanged.
int fehlerVon(Verbleib v);

// The decision, over what was seen of the row read (amOrt) and under its
// key: how many rows hold the key (two stand for "more than one"), whether
// exactly one of them, elsewhere than the row read, holds every value that
// identifies the record (schluesselHaelt), and, asked only when that one
// could stand in for the row read, whether the table was rebuilt (umbau).
// nurSchluessel: the record is known by its key alone, no value besides.
// Where nothing tells a rebuild, the key's holder stands in for a row read
// that has gone, and for one that holds other values while the record is
// known by more than its key.
Verbleib verbleibNach(AmOrt amOrt, int unterSchluessel, bool schluesselHaelt, const std::function<Umbau()>& umbau,
                      bool nurSchluessel);

// Whether the table was rebuilt, by another row of the same read (a
// neighbour): not while it still stands at its row number with what was
// read of it; rebuilt when it stands, with that, in the one row elsewhere
// that holds its key (anderswo); changed or deleted where it stood is not
// moved.
Umbau umbauNach(bool nachbarAmOrt, bool nachbarAnderswo);

// A record as a command read it.
struct GelesenerSatz {
    // A column with the value read; gleich false: the row holds any value
    // but that one (a folder shown as none holds any type but the folder's).
    struct Spalte {
        QString name;
        QVariant wert;
        bool gleich = true;
    };
    // Another row of the same table, from the same read or taken with it:
    // its row number and key, and what was read of it besides (werte, may
    // be empty). Its values tell it moved from another record written under
    // its key, and from itself renumbered in its row.
    struct Nachbar {
        qint64 rowid = 0;
        QVariantList schluessel;
        QList<QPair<QString, QVariant>> werte;
    };
    // A row of another table that names the record by its key (a position
    // its component), read with it: where the row read stands under another
    // key and this row names that key, the record was renumbered together
    // with what hangs on it.
    struct Begleiter {
        QString tabelle, spalte;
        qint64 rowid = 0;
    };

    QString tabelle;
    qint64 rowid = 0;   // 0: not read
    QList<QPair<QString, QVariant>> schluessel;
    // What identifies the record besides its key: a row holds it to be the
    // record, at the row read as elsewhere.
    QList<Spalte> werte;
    // What it held when last read, which may change under the window that
    // shows it (its master data): not asked at the row read under its key,
    // only where the record is to be told elsewhere (renumbered, rebuilt).
    QList<Spalte> zuletzt;
    // The database's schema mark taken before the read (-1: not known):
    // where no neighbour was read, an unchanged mark tells that no table
    // was made anew (a table emptied and filled again keeps it).
    qint64 schema = -1;
    std::optional<Nachbar> nachbar;
    std::optional<Begleiter> begleiter;

    // The record of the row rowid under key, with the schema mark and a
    // neighbour of the table (nachbarLesen) read now.
    static GelesenerSatz von(Database& db, const QString& tabelle, const QList<QPair<QString, QVariant>>& schluessel,
                             qint64 rowid, qint64 schema);
};

// Another row of the table than rowid (its row number, the values of the
// key columns and of spalten), as it stands now: the neighbour of a read of
// one row; nothing when the table holds no other row.
std::optional<GelesenerSatz::Nachbar> nachbarLesen(Database& db, const QString& tabelle, const QStringList& schluessel,
                                                   qint64 rowid, const QStringList& spalten = {});

// Where s stands now.
struct Lage {
    Verbleib verbleib = Verbleib::Weg;
    qint64 rowid = 0;           // its row now (Da, Umgezogen, Umnummeriert)
    QVariantList schluessel;    // its key now (Da, Umgezogen, Umnummeriert)
    int fehler() const { return fehlerVon(verbleib); }
    bool da() const { return fehler() == 0; }
};
// Reads; writes nothing. Run it inside the transaction of the write it
// allows. Values compare as texts, Null as the empty text.
Lage lage(Database& db, const GelesenerSatz& s);

}  // namespace db
