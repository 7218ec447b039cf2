// The plant-structure entry (a row of ProtokollKopf): its fields read with
// Null as the empty text, the counter row, and the rules by area (plant entry
// or template, component or installation) that the master-data windows
// enforce and the planning relies on.
#pragma once

#include <QString>
#include <vector>

namespace db {
class Database;
class Recordset;
}  // namespace db

namespace kopf {

// The counter row of the table: it holds the next key number in Text.
inline const QString kZaehlerIndex = QStringLiteral("LastIndex");
inline const QString kZaehlerAbove = QStringLiteral("NONE");
inline const QString kZaehlerTyp = QStringLiteral("X");

// Kinds of entry (FileTyp) and branches (Katalog).
inline const QString kTypKomponente = QStringLiteral("F");
inline const QString kTypEinrichtung = QStringLiteral("O");
inline const QString kKatalogAnlage = QStringLiteral("0");
inline const QString kKatalogVorlage = QStringLiteral("1");

// One row of ProtokollKopf; every field that is Null (or missing from the
// record source it was read from) reads as "".
struct Komponente {
    QString FileIndex, FileAbove, FileTyp, Katalog, Text;
    QString BezugsJahr, BezugsWoche, Kostenstelle, IdentNr, Klassifizierung, Lokalisierung, Hersteller, Typ;
    QString WIVerantwortlicher, AnlagenVerantwortlicher, Option1, Option2, Standort;
    QString KeineWartung, KeineWartungWocheVon1, KeineWartungWocheBis1, KeineWartungWocheVon2, KeineWartungWocheBis2;

    // The current row of rs (also the row being edited).
    static Komponente ausDatensatz(const db::Recordset& rs);
};

// The fields of the row by name, in the table's order, with their members.
struct FeldZeiger {
    const char* name;
    QString Komponente::*member;
};
const std::vector<FeldZeiger>& Felder();
// The member of a field (name without regard to case); nullptr for none.
QString Komponente::*FeldNamens(const QString& name);

bool IstZaehlerzeile(const Komponente& k);

// Which rules apply to an entry's master data.
struct Bereich {
    bool vorlage = true;      // template (below "Standards", or a key without a row)
    bool komponente = false;  // FileTyp "F"; otherwise an installation
};

// A plant entry is a row that exists with Katalog "0"; everything else counts
// as a template.
Bereich BereichVon(bool zeileVorhanden, const QString& katalog, const QString& fileTyp);
Bereich BereichVon(const Komponente& k);
// Looks the key up in ProtokollKopf; a key without a row is a template.
Bereich BereichVon(db::Database& db, const QString& fileIndex);
bool IstVorlage(db::Database& db, const QString& fileIndex);

// Reference year and week are required (week 1 to 52) for plant entries only.
bool BezugPflicht(const Bereich& b);
// A reference week a plant entry may carry: a whole number from 1 to 52.
bool BezugsWocheGueltig(const QString& woche);

enum class IdentNrRegel {
    SollGegebenSein,  // plant component: should be given (empty only after a question), unique
    MussLeerSein,     // installations and everything below the templates
};
IdentNrRegel IdentNrRegelFuer(const Bereich& b);

// True for a root of the plant tree and for a stored folder ("O") of
// ProtokollKopf.
bool OrdnerVorhanden(db::Database& db, const QString& ordner);

}  // namespace kopf
