// The tables behind the program's windows, as the walk sees them: the key
// that names a row of each table a window shows, and the rows every open
// window shows (an explorer's entries, a grid's rows over a record set of
// the program's database, the user list, the repair order of a recording
// window, the planning window's week, the user whose password is changed).
// The walk's other program changes these rows (streifzugfremd.cpp), and the
// walk tells by their keys which rows a command may change.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include "tests/support/pruefsumme.h"

class QAbstractItemView;
class QWidget;

namespace protokoll {
struct ProtokollZustand;
}

namespace streifzug {

// The columns that name a row of a table the windows show: a tree table's
// FileIndex, a position's component, object and instruction, an order's
// component, year, week, object and instruction (a yearly archive's too), a
// repair order's name, identification number and running number, a user's
// name, a maintenance-free range's weeks and comment. Empty for another table.
QStringList schluesselSpalten(const QString& tabelle);
bool istArchiv(const QString& tabelle);   // "Rückmeldungen" and a year

// A key: the values of the key columns, in their order, as one text (kept
// apart by a character no value holds); in words for the protocol.
QString schluessel(const QStringList& werte);
QString schluesselInWorten(const QString& schluessel);
// The keys of every row of a table of a stand (tests/support/pruefsumme.h).
QSet<QString> schluesselDer(const qortest::Tabelleninhalt& t, const QString& tabelle);

// The table and key of row i of a view: an explorer's entry, a grid's row
// over the program's database, a user of the user list. Empty when the view
// shows no such row.
struct Zeilenschluessel {
    QString tabelle;
    QString schluessel;
    bool gueltig() const { return !tabelle.isEmpty() && !schluessel.isEmpty(); }
};
Zeilenschluessel schluesselVon(const QAbstractItemView* v, const QModelIndex& i);
// The key a grid's row takes once the input in hand on it is stored (a key
// field typed over), when it differs from the stored one; else empty.
QString schluesselInHand(const QAbstractItemView* v, const QModelIndex& i);

// What row i of a view shows of its record, by the columns of its table: an
// explorer's entry its name (Text) and, where the view tells it, its folder
// (FileAbove), and the row the window read it from (kGelesenAus, where the
// window keeps that); a grid's row over the program's database the values
// read for its columns' fields; a user of the user list nothing besides the
// key.
// A write or delete that the window gives for the row may land only on a
// record that still holds these values.
using Werte = QMap<QString, QString>;
inline const QString kGelesenAus = QStringLiteral("_rowid_");
Werte gezeigteWerte(const QAbstractItemView* v, const QModelIndex& i);
// What a protocol window read of its component: name, kind, number (once
// read) and row.
Werte komponenteGelesen(const protokoll::ProtokollZustand& z);
// Whether the row a change a met is another record than the one a window
// showed under that key (gezeigt): the window read its record from another
// row (kGelesenAus), and that row holds it still, everything shown but the
// key, under another key: the record was renumbered, and the row under the
// key it was shown with is another one, however alike (a copy with every
// value). jetzt: the rows of a's table as they are now.
bool andererAlsGelesen(const qortest::Zeilenaenderung& a, const Werte& gezeigt, const qortest::Tabelleninhalt& jetzt);
// Whether a stored row (its columns and values) holds the values shown:
// each shown column the row has holds the value, compared as the user
// compares texts (blanks around, case, a number by its value).
bool haeltWerte(const QStringList& spalten, const QStringList& zeile, const Werte& gezeigt);
QString werteInWorten(const Werte& w);
// A text as the user compares it: without blanks around it, of any case, a
// number by its value, a yes/no value as 0 or 1.
QString vergleichbar(const QString& t);

// The table whose rows a window's explorer views list: the plant's or a
// catalog's; empty for other windows.
QString explorerTabelle(const QWidget* fenster);

// What a view lists (an explorer list its folder, a grid the query it read):
// equal before and after a command when it still lists the same rows' place.
QString ansichtsInhalt(const QAbstractItemView* v);

// The rows one shown window shows of one table.
struct Quelle {
    QString fenster;                        // the window, in words
    QPointer<QWidget> fensterObjekt;
    QPointer<QAbstractItemView> ansicht;    // the view that shows them, if any
    QString tabelle;
    QStringList sichtbar;                   // keys of the rows on screen, top to bottom
    QSet<QString> alle;                     // keys of every row it holds
    QHash<QString, QList<Werte>> werte;     // what it shows of the rows with the keys asked for
};
// The sources of every shown window, in a fixed order (windows by their
// class and caption, views in the order of their window's widgets); with
// nur, only those of these tables (in lower case). mitWerten names per
// table (in lower case) the keys whose shown values are wanted.
QList<Quelle> quellen(const QSet<QString>& nur = {}, const QMap<QString, QSet<QString>>& mitWerten = {});

}  // namespace streifzug
