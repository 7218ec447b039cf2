// What another program does to a record between a window's read and the
// command that writes it: deletes it, changes its key, puts rows before it
// (the table rebuilt, so that every row stands at another rowid and the
// record's old rowid holds another record), or deletes it and puts another
// record at its rowid. The statements run through
// qortest::anderesProgrammSchreibt, in a process of their own.
//   const qortest::Datensatz halle{QStringLiteral("ProtokollKopf"), {{QStringLiteral("FileIndex"), kHalle}}, QStringLiteral("Halle 1")};
//   QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), qortest::eingriff(fx.dbPath(), halle, qortest::Eingriff::Ersetzt)));
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "tests/support/testsupport.h"

namespace qortest {

// A record as a window shows it: its table, its key's columns with the
// values shown (the last column is the one another program changes; a key
// that several rows share, a week's orders, is the set of those rows), and
// the name by which the window calls it.
struct Datensatz {
    QString tabelle;
    QList<QPair<QString, QVariant>> schluessel;
    QString name;
    // Further columns that name the record besides its key (a component's
    // identification number): a copy, or another record put in its place,
    // gets a value of its own there too.
    QStringList eigen;
    bool leer() const { return tabelle.isEmpty(); }
};

enum class Eingriff {
    Geloescht,         // the record deleted
    Umgeschluesselt,   // its key's last column given another value
    Verschoben,        // rows put before it: copies of it under new keys first, then every row again
    Ersetzt,           // deleted, and a copy under a new key put at its rowid
};
constexpr Eingriff kAlleEingriffe[] = {Eingriff::Geloescht, Eingriff::Umgeschluesselt, Eingriff::Verschoben,
                                       Eingriff::Ersetzt};
QString inWorten(Eingriff e);

// The statements of the change on the database at pfad; empty, with a
// warning, when no row holds the key or no free key is found.
QList<FremdeAnweisung> eingriff(const QString& pfad, const Datensatz& d, Eingriff e);

// Values for the key's last column that no row holds together with the
// key's other values, and that fit the column: for digits, the numbers
// below the value first, then those above it (a tree table's keys from the
// largest of the same width down, out of the way of its counter); for a
// text, the text with a number after it.
QStringList freieSchluessel(const QString& pfad, const Datensatz& d, int anzahl);

}  // namespace qortest
