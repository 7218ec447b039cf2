// The search of the main window's search views, without the window: which
// filter boxes take part, the query they make, and running it.
//
// A search lists the components (FileTyp "F", never folders) of the plant
// table ProtokollKopf, by view mode:
//   1 plant and templates, 2 plant only (Katalog "0"), 3 templates only
//   (Katalog "1"); mode 0 (the structure view) has no search.
// Every filter that is set adds "UCASE([field]) LIKE UCASE(?)" with the box's
// text bound as typed: the engine's wildcards keep their meaning ("*" any
// run, "?" one character, "#" one digit, "[a-c]" / "[!a]" sets), every other
// character - the apostrophe too - is an ordinary one, and case does not
// matter (umlauts included). A filter without a wildcard therefore matches the
// whole field value only. The hits come ordered by name.
//
// Use from a window or a print:
//   const auto q = mainwindow::suche::BuildSearchQuery(mainMode, boxTexts, intKopfIndex);
//   db::Recordset rs = mainwindow::suche::RunSearch(db, q);   // a snapshot
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

#include "db/database.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "db/recordset.h"

namespace mainwindow::suche {

// The number of filter boxes: box 0 filters the name (Text), box k = 1..18
// the master-data field options::fieldName(k).
constexpr int kBoxCount = 19;

// The field a box filters: "Text" for box 0, the fixed master-data field for
// 1..18, "" for any other number.
QString BoxField(int box);

// A box's text takes part in the search unless, trimmed of blanks, it is ""
// or "*". The text itself is used untrimmed.
bool FilterSet(const QString& text);

struct SearchQuery {
    QString sql;            // with "?" placeholders only
    QVariantList params;    // bound in order
};

// The query of a search view. boxTexts: the texts of the boxes 0..18 (missing
// ones count as empty). kopfIndex: the shown columns as the program keeps
// them in intKopfIndex (element 0 unused, elements 1..n field numbers); a
// field box takes part only when its number is a shown column, box 0 always.
// A mode other than 1..3 searches like mode 1.
SearchQuery BuildSearchQuery(int mainMode, const QStringList& boxTexts, const QVector<int>& kopfIndex);

// Raises db::DbError 3075 when a filter's pattern cannot be read (an open
// "[", an empty "[]"); reads nothing.
void CheckPatterns(const SearchQuery& query);

// The first filter of a search with these box texts whose pattern cannot be
// read, said as the user's input problem in the program's own words: which
// box, what is wrong with its text and what to do. "" when every pattern
// that takes part can be read. Reads nothing.
QString MusterProblem(const QStringList& boxTexts, const QVector<int>& kopfIndex);

// Runs the query as a read-only snapshot. A malformed pattern (an open "[",
// an empty "[]") is found before the query runs and raises db::DbError 3075,
// as any other failure of the engine raises its DbError.
db::Recordset RunSearch(const std::shared_ptr<db::Database>& database, const SearchQuery& query);
// The same on a data control: it gets the query as its record source (a
// snapshot) and its record set, its rows read, is the result. On any error
// (the query, or reading its rows) the data control keeps its former record
// source, record set and rows, and the error is raised.
db::Recordset& RunSearch(db::DataControl& data, const SearchQuery& query);

// The message of a failed search (style 16): "Es ist ein Fehler aufgetreten.
// Fehler Nummer: 3075. Beschreibung: ..."; a failure of the moment in the
// one frame.
QString SearchErrorText(int number, const QString& description, db::Vorhaben vorhaben = db::Vorhaben::Lesen);

// The status text after a search: "12 Einträge gefunden.".
QString FoundText(int count);

// The label of filter box 0..18 ("Name:", "Bezugswoche:", ...), as the
// search print and the status bar name a filter.
QString FilterLabel(int box);

// The filters that take part in a search with these box texts, each with
// its label, in the search's order: "Name: P*; Kostenstelle: 47*", or
// "ohne Filter" when none is set.
QString FilterBeschreibung(const QStringList& boxTexts, const QVector<int>& kopfIndex);

// The status text while a search view lists the hits of its last search
// because a newer one failed: "Die Liste zeigt die Treffer der letzten
// Suche (Name: P*)." with that search's filters (FilterBeschreibung).
QString LetzteSucheText(const QString& filterBeschreibung);

}  // namespace mainwindow::suche
