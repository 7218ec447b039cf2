// The order tree of the feedback window and the queries of its order list:
// plain functions over the planned orders (Auftrag) that need no window.
//
// Every tree node carries a structured filter (field/value pairs and the
// own-trade flag). The list's statement is built from fixed fragments with
// the values bound; the node's key text is only an identity in the tree and
// is never executed.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "db/recordset.h"

namespace db {
class Database;
}

namespace rueckmeldung {

// The eight groupings of the tree, in the order of the grouping list.
QStringList Gruppierungen();
// The caption above the tree for a grouping.
QString GruppierungsTitel(int view);

// Images of the tree's image list (1-based, as the image list counts).
inline constexpr int kBildGruppe = 5;    // clipboard with a page
inline constexpr int kBildUnterste = 11; // details list

// The components of the plant structure as the window looks them up by key.
struct KomponentenEintrag {
    QString Text;
    QString FileAbove;
    QString IdentNr;
};
class Komponenten {
public:
    // Reads FileIndex, FileAbove, Text and IdentNr, once, of the entries of
    // ProtokollKopf that planned orders (Auftrag) name.
    static Komponenten laden(db::Database& db);
    void add(const QString& fileIndex, const KomponentenEintrag& e) { map_.insert(fileIndex, e); }
    // nullptr when the component no longer exists.
    const KomponentenEintrag* find(const QString& fileIndex) const;

private:
    QHash<QString, KomponentenEintrag> map_;
};

// Which orders a node stands for.
struct AuftragsFilter {
    QList<QPair<QString, QString>> felder;   // field of Auftrag (fixed names) and value
    QString eigenesGewerk;                   // non-empty: only orders of this trade
    bool operator==(const AuftragsFilter& o) const { return felder == o.felder && eigenesGewerk == o.eigenesGewerk; }
};

struct BaumKnoten {
    QString caption;
    int bild = kBildGruppe;
    QString key;            // identity in the tree; the condition as text, never executed
    AuftragsFilter filter;
    int parent = -1;        // index of the parent node; -1 on the top level
};

// The user whose view is built: level and own trade.
struct Benutzer {
    QString level;          // "Administrator", "Master", "User", "Auswerter", "Werker"
    QString gewerk;         // own trade of a "Werker"
    bool istWerker() const { return level == QLatin1String("Werker"); }
};

// The nodes of the tree for a grouping (0 to 7), parents before children,
// top-level nodes in the order of the rows. Orders of components that are no
// longer in ProtokollKopf give no node. A key met twice reuses the node.
QVector<BaumKnoten> BuildAuftragsTree(db::Database& db, int view, const Benutzer& user, const Komponenten& komp);

// Filter modes of the list: 0 all, 1 open only, 2 reported only.
struct ListenAbfrage {
    QString sql;
    QVariantList params;
};
// The statement of the order list for a node's filter: the node's fields,
// the filter mode, the own trade of a Werker, only orders outside
// maintenance-free windows, sorted by stored name, year, week, object and
// instruction. Field names come from the fixed list of Auftrag's fields.
ListenAbfrage AuftragsAbfrage(const AuftragsFilter& filter, int intFilterModus, const Benutzer& user);
// No node (an empty tree): a statement that selects nothing.
ListenAbfrage LeereAbfrage();

// The shown name of a component.
inline const char* kNichtMehr = "Diese Komponente existiert nicht mehr!";
QString KomponentenName(const Komponenten& komp, const QString& teIndex);

// One row of the overview.
struct UebersichtZeile {
    QString name;
    qint64 anzahl = 0;
    qint64 zurueck = 0;
    qint64 befunde = 0;
    double zeit = 0;
    QString datum;
    db::Bookmark bookmark;   // invalid for the total row
    bool gesamt = false;
};
// The overview of the orders of rs: one row per run of orders with the same
// component and week, then the total row "  GESAMT:" (none when rs is empty).
// Leaves rs's current row where it was.
QVector<UebersichtZeile> FillListUebersicht(db::Recordset& rs, const Komponenten& komp);

// A count or working time as the overview shows it (decimal comma, whole
// numbers without decimals).
QString ZahlText(double v);

}  // namespace rueckmeldung
