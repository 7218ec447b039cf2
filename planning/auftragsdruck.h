// The order sheets of a planned week and the list of components without
// maintenance, composed through the print engine: selection by the three
// print filters, grouping by trade and the group-change fields of the
// options, component blocks, object headings, order lines and page sums,
// then the list of the components whose orders fall into a maintenance-free
// window. Plain functions: the planning window passes its inputs and shows
// what they report.
#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

#include "db/recordset.h"
#include "planning/planungslauf.h"
#include "print/anweisungsdruck.h"

namespace db {
class Database;
}
namespace print {
class PrintCommand;
class Komponentenpfade;
}  // namespace print

namespace planung {

// The inputs of the planning window that the order print reads.
struct DruckEingabe {
    QString jahr;            // txtJahr
    QString woche;           // dbcWoche
    QString kostenstelle;    // dbcKostenstelle: an engine LIKE pattern ("*", "?"), or empty
    QString lokalisierung;   // dbcLokalisierung
    QString gewerk;          // dbcGewerk
    QString userLevel;       // frmLogin::UserLevel
    QString werkerGewerk;    // strWerkerGewerk: a Werker's sheets hold only this trade
    bool vorschau = true;    // PrinterF::PreviewMode of the job
};

struct DruckAnzeige {
    std::function<void(const QString&)> status;   // lblTitel, repainted at once
    std::function<void(bool)> sanduhr;            // true: hourglass, false: normal pointer
};

struct DruckErgebnis {
    enum Ende {
        Eingabe,       // year or week refused (message shown)
        Abgebrochen,   // "&Nein" to the print question
        Leer,          // no order sheets (the list alone, when it had entries)
        Gedruckt,      // printed or previewed
        Fehler,        // abandoned or failed (reported)
    };
    Ende ende = Eingabe;
    QString jahr, woche;   // the texts the fields show afterwards
    Eingabefeld fokus = Eingabefeld::Keines;
    int auftraege = 0;     // orders selected for the sheets
    long keineWartung = -1;   // result of the list: -1 nothing selected, 1 printed
};

// The group-change fields from the options' list strOptionKopfwechselListe;
// an entry other than its position's field name is ignored.
print::KopfwechselFelder KopfwechselAusOptionen();

// A selection: SQL with "?" placeholders and its values.
struct Auswahl {
    QString sql;
    QVariantList werte;
};
// The order sheets' selection (KeineWartung "N", sorted by trade, the
// chosen group-change fields, the sort fields of the options and component,
// object, instruction) or, with keineWartung, the list's selection
// (KeineWartung "J", sorted by component name). Sort fields are taken only
// when they name a field of ProtokollKopf. Year and week must be checked.
Auswahl AuftragsAuswahl(db::Database& db, const DruckEingabe& e, const QString& jahr, const QString& woche,
                        const print::KopfwechselFelder& kw, bool keineWartung);

// "&Drucken" / "Druck - &Vorschau": the whole order print. kw receives the
// group-change fields at the very start and keeps them.
DruckErgebnis Print_Auftraege(db::Database& db, const DruckEingabe& eingabe, print::KopfwechselFelder& kw,
                              const DruckAnzeige& anzeige = {});

// The rows of the list of components without maintenance, read before the
// job begins.
db::Recordset KeineWartungLesen(db::Database& db, const DruckEingabe& eingabe, const QString& jahr, const QString& woche,
                                const print::KopfwechselFelder& kw);

// The list of components without maintenance as part of the running
// command, from the rows read before (kopf: ProtokollKopf): -1 when there
// are none (nothing printed), else 1. It never ends the job.
long Print_KeineWartungAuftraege(db::Recordset& rs, db::Recordset& kopf, const QString& jahr, const QString& woche,
                                 const print::KopfwechselFelder& kw, const print::Komponentenpfade& pfade,
                                 print::PrintCommand& cmd);

}  // namespace planung
