// The user's options: the master-data columns of the explorer list, the
// group changes and sort fields of the order print and the paper format.
// They live in the program-wide variables of modGlobal; these functions load
// them from the user's section "<name>\Optionen" of the settings store and
// write them back.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace options {

// The 18 optional master-data fields, numbered 1..18 (index 0 unused).
inline constexpr int kFieldCount = 18;
inline constexpr int kFlagCount = 14;         // fields 1..14 have a flag bolKopfFeldN
inline constexpr int kGroupChangeCount = 6;   // Kopfwechsel1..6
inline constexpr int kSortFieldCount = 12;

QString fieldName(int number);     // "BezugsWoche" … "KeineWartungWocheBis2"; "" outside 1..18
QString displayName(int number);   // the column title: "BezugsWoche" … "Inspekteur" … "BisWoche2"
QString groupChangeField(int k);   // k 1..6: "BetriebszustandXL" … "TeIndex"
QStringList sortFields();          // the twelve possible sort fields

// The section of the logged-in user's options.
QString section();

// Fills every option variable from the store. Damaged values are dropped: a
// column number outside 1..18 or repeated, a position key that is missing, a
// value that is not a number, a group change other than its position's field,
// a sort field outside the twelve or repeated, a paper format other than 1 or
// 2; the key's default stands where it has one.
void load();
// Writes the option variables to the store (never deletes a key).
void save();

// The flags bolKopfFeld1..14 from intKopfIndex.
void setFlagsFromColumns();

// The option variables and the user's stored options at one moment, to be
// put back when what was chosen afterwards cannot be applied.
struct Stand {
    QVector<int> kopfIndex;
    bool kopfFeld[kFlagCount + 1] = {};
    QStringList kopfwechsel;
    QStringList sortierung;
    int druckFormat = 1;
    QMap<QString, QString> gespeichert;   // every key of section() with its value
};
Stand stand();
// Variables and store as in s; keys stored since then are deleted.
void zurueck(const Stand& s);

}  // namespace options
