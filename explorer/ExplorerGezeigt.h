// What an explorer window showed of the entries a command works on, and
// where they stand once another program has changed rows.
//
// A key names an entry only while its row holds what the window showed: a
// write or delete lands only on a row that still holds the key, the name,
// the folder, the type and what else the window showed or read of it (the
// template picture, the list's further columns, the plant's identification
// number). The comparison runs inside the command's transaction; otherwise
// nothing is written and the message names the entry as it was shown.
//
// After such a refusal the window reads its rows anew and stands again on
// what the user chose: the entry under its key, or under the new key another
// program gave it (the one row elsewhere that holds everything shown), or on
// nothing; never on a neighbour, so that the same command given again touches
// only what the user chose.
//
//   Wahl wahl = Wahl::von(frm, kind);          // before the command writes
//   … inside the transaction: abweichung(db, table, g) for each entry …
//   wahl.nachDerWeigerung(db, table);          // refused: where they are now
//   … the window reads anew …
//   wahl.wiederherstellen(DataCurr, frm, kind);
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "db/datacontrol.h"
#include "db/gelesenersatz.h"
#include "explorer/ExplorerListing.h"

class ExplorerWindow;
class QTreeWidgetItem;

namespace db {
class Database;
}

namespace explorer {

using listing::TreeKind;

// An entry as the window showed it.
struct Gezeigt {
    QString key;     // FileIndex as stored ("" for none)
    QString text;    // the name shown
    QString above;   // the folder it was shown in (FileAbove; "" when not known)
    bool ordner = false;              // shown as a folder (FileTyp "O")
    std::optional<bool> vorlage;      // a plant entry of the list: shown with the template picture (Katalog "1")
    std::optional<QString> identNr;   // the plant's identification number as read
    QList<QPair<QString, QString>> felder;   // the list's further columns: field and the text shown
    std::optional<qint64> rowid;      // the row it was read from, where the window read that
    std::optional<qint64> schema;     // the database's schema version when that row was read
    std::optional<db::GelesenerSatz::Nachbar> nachbar;   // another row of the same read

    bool leer() const { return key.isEmpty(); }
};

// The entry of a tree node (tree) or a list item as the window shows it.
Gezeigt gezeigt(ExplorerWindow& frm, const QTreeWidgetItem* item, bool tree, TreeKind kind);

// The table a window's tree shows.
QString baumTabelle(ExplorerWindow& frm, db::DataControl& DataCurr, TreeKind kind);

// The entry g as a record read (db/gelesenersatz.h): its key, the row it
// was read from with a neighbour of that read, and what the window shows of
// it (folder, kind, name, template picture, identification number, the
// list's further columns).
// With datenBleibenNicht, only its kind identifies it at its own row: what
// else the window showed may change under it (a command that takes the
// record's data as stored now), and tells it only elsewhere (renumbered, in
// a rebuilt table); known by its key alone where its row was not read.
db::GelesenerSatz alsSatz(const QString& table, const Gezeigt& g, bool datenBleibenNicht = false);

// Whether the entry g stands as the window showed it, by the one rule of
// db/gelesenersatz.h: 0 at its row or, in a rebuilt table, in the one row
// that holds its key and everything shown; db::errRecordChanged when it was
// changed, renumbered, or another record took its row or its key (a copy
// under its old key beside the row read, renumbered; another record with
// everything shown written under its key after it was deleted); else
// db::errRecordDeleted when neither its row nor its key holds anything, or
// errRecordChanged when the folder then holds an entry of its name under
// another key (given a new key, where stehtJetzt finds it). Reads only.
int abweichung(db::Database& db, const QString& table, const Gezeigt& g);

// Where the entry g stands now: its key while it stands as shown, the new
// key of the row it was read from when that is renumbered, else, where its
// row was not read or has gone, the new key when exactly one other row of
// its folder holds everything shown; otherwise nothing. Reads only.
std::optional<QString> stehtJetzt(db::Database& db, const QString& table, const Gezeigt& g);

// What a command works on: the tree's selected node, or the list's marked
// items and its current item.
class Wahl {
public:
    // From the window's active control (the list when neither has the
    // focus).
    static Wahl von(ExplorerWindow& frm, TreeKind kind);
    // The tree node chosen (the target of a paste, the folder of a new entry).
    static Wahl imBaum(ExplorerWindow& frm, const QTreeWidgetItem* node, TreeKind kind);
    // The list's marked items and its current item.
    static Wahl markiert(ExplorerWindow& frm, TreeKind kind);
    // The list item chosen (the entry a dialog shows).
    static Wahl inDerListe(ExplorerWindow& frm, const QTreeWidgetItem* item, TreeKind kind);

    bool baum() const { return baum_; }
    const QList<Gezeigt>& eintraege() const { return eintraege_; }

    // After a refused command, before the window reads anew: where each
    // entry stands now (stehtJetzt). A read that fails leaves them where
    // they were shown: the window, not read anew either, still shows them.
    void nachDerWeigerung(db::Database& db, const QString& table);
    // How many of the entries are found again; how many of them under a new
    // key (renumbered by another program).
    int wiedergefunden() const;
    int umnummeriert() const;
    // Once the window has read anew: the tree's selected node is the folder
    // chosen, found again, or none (the list then shows no folder); the
    // list marks the entries found again, and its current item is the one
    // that was current, or none.
    void wiederherstellen(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind) const;

private:
    bool baum_ = false;
    QList<Gezeigt> eintraege_;
    QString aktuell_;   // the key of the list's current item
    QHash<QString, QString> jetzt_;   // key shown: key now
};

}  // namespace explorer
