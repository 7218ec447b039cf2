// The planned order (a row of table Auftrag) as the planning run creates it:
// one row per due position and week, with copies of the position's and the
// component's fields.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Recordset;
}
namespace kopf {
struct Komponente;
}

namespace planung {

struct AuftragFeld {
    QString name;
    QVariant wert;
};

// "R" for the operating state "R", "Z" for every other value (also empty).
QString BetriebszustandXL(const QString& betriebszustand);

// The 27 fields of a new order in the table's order, for the position row
// `position` (TeNummer, Objekt, Anweisung, Text, Ausfuehrender,
// Betriebszustand, AnzahlPersonen, Sicherheitshinweis, Intervall, Planzeit,
// MaterialCode, MaterialMenge, Intervalltyp) and the component row
// `komponente` of ProtokollKopf, planned in year `jahr` and week `woche`
// ("00" for the year's short-term orders). Copied values are taken as stored
// (Null stays Null); Datum is today as "dd.mm.yyyy".
QList<AuftragFeld> AuftragWerte(const db::Recordset& position, const db::Recordset& komponente, const QString& jahr,
                                const QString& woche);
// The same with the component row already read from `komponente` (a run
// that writes many orders of one component reads it once).
QList<AuftragFeld> AuftragWerte(const db::Recordset& position, const db::Recordset& komponente,
                                const kopf::Komponente& k, const QString& jahr, const QString& woche);

// Sets the fields on rs, a record set over Auftrag in add (or edit) mode.
void FuelleAuftrag(db::Recordset& rs, const QList<AuftragFeld>& werte);

}  // namespace planung
