/*
 * Reads a ProtokollKopf row into Komponente through a table of member pointers and decides from
 * Katalog and FileTyp which master-data rules apply. Felder is the one list that both ausDatensatz
 * and FeldNamens walk. The three BereichVon forms all end in the same rule: one takes raw values,
 * one a read row, one queries the database by key. The rule functions only read a Bereich, and
 * OrdnerVorhanden checks folders.
 */
#include "anlage/komponente.h"

#include "anlage/schluessel.h"
#include "core/conv.h"
#include "db/database.h"
#include "db/recordset.h"

namespace kopf {

namespace {
QString feld(const db::Recordset& rs, const QString& name)
{
    // A column missing from the record set reads as "", the same as Null.
    const int i = rs.fieldIndex(name);
    return i >= 0 ? rs.text(i) : QString(QLatin1String(""));
}
}  // namespace

const std::vector<FeldZeiger>& Felder()
{
    // A function-local static is built on the first call and kept; entries follow the table's
    // column order.
    static const std::vector<FeldZeiger> felder{
        {"FileIndex", &Komponente::FileIndex},
        {"FileAbove", &Komponente::FileAbove},
        {"FileTyp", &Komponente::FileTyp},
        {"Katalog", &Komponente::Katalog},
        {"Text", &Komponente::Text},
        {"BezugsJahr", &Komponente::BezugsJahr},
        {"BezugsWoche", &Komponente::BezugsWoche},
        {"Kostenstelle", &Komponente::Kostenstelle},
        {"IdentNr", &Komponente::IdentNr},
        {"Klassifizierung", &Komponente::Klassifizierung},
        {"Lokalisierung", &Komponente::Lokalisierung},
        {"Hersteller", &Komponente::Hersteller},
        {"Typ", &Komponente::Typ},
        {"WIVerantwortlicher", &Komponente::WIVerantwortlicher},
        {"AnlagenVerantwortlicher", &Komponente::AnlagenVerantwortlicher},
        {"Option1", &Komponente::Option1},
        {"Option2", &Komponente::Option2},
        {"Standort", &Komponente::Standort},
        {"KeineWartung", &Komponente::KeineWartung},
        {"KeineWartungWocheVon1", &Komponente::KeineWartungWocheVon1},
        {"KeineWartungWocheBis1", &Komponente::KeineWartungWocheBis1},
        {"KeineWartungWocheVon2", &Komponente::KeineWartungWocheVon2},
        {"KeineWartungWocheBis2", &Komponente::KeineWartungWocheBis2},
    };
    return felder;
}

QString Komponente::*FeldNamens(const QString& name)
{
    for (const FeldZeiger& f : Felder())
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return f.member;
    return nullptr;
}

Komponente Komponente::ausDatensatz(const db::Recordset& rs)
{
    Komponente k;
    // Each member is assigned through its pointer from the column of the same name.
    for (const FeldZeiger& f : Felder()) k.*(f.member) = feld(rs, QLatin1String(f.name));
    return k;
}

bool IstZaehlerzeile(const Komponente& k)
{
    return k.FileIndex == kZaehlerIndex;
}

Bereich BereichVon(bool zeileVorhanden, const QString& katalog, const QString& fileTyp)
{
    Bereich b;
    // Only an existing row with Katalog exactly "0" is a plant entry; a missing row, Katalog "1"
    // or an empty Katalog all count as templates. komponente also needs a row, and FileTyp "F".
    b.vorlage = !(zeileVorhanden && katalog == kKatalogAnlage);
    b.komponente = zeileVorhanden && fileTyp == kTypKomponente;
    return b;
}

Bereich BereichVon(const Komponente& k)
{
    return BereichVon(true, k.Katalog, k.FileTyp);
}

Bereich BereichVon(db::Database& db, const QString& fileIndex)
{
    const auto rows = db.query(QStringLiteral("SELECT [Katalog], [FileTyp] FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                               {fileIndex});
    // No row gives vorlage true and komponente false.
    if (rows.isEmpty()) return BereichVon(false, QString(), QString());
    return BereichVon(true, Nz(rows.first().value(0)), Nz(rows.first().value(1)));
}

bool IstVorlage(db::Database& db, const QString& fileIndex)
{
    return BereichVon(db, fileIndex).vorlage;
}

bool BezugPflicht(const Bereich& b)
{
    return !b.vorlage;
}

bool BezugsWocheGueltig(const QString& woche)
{
    if (!IsNumeric(woche)) return false;
    const double w = CDbl(woche);
    // Whole numbers 1 to 52 only: "5" passes, while "5.5", "0" and "53" fail.
    return w == Fix(w) && w >= 1 && w <= 52;
}

IdentNrRegel IdentNrRegelFuer(const Bereich& b)
{
    // Only a plant component gets SollGegebenSein; a plant installation and every template get
    // MussLeerSein.
    return (!b.vorlage && b.komponente) ? IdentNrRegel::SollGegebenSein : IdentNrRegel::MussLeerSein;
}

bool OrdnerVorhanden(db::Database& db, const QString& ordner)
{
    // The two roots have no row of their own, so they are accepted by name before the query.
    // Otherwise the result is valid only when a row with that key and FileTyp 'O' exists.
    if (ordner == kRootProtok || ordner == kRootKatalo) return true;
    return db.scalar(QStringLiteral("SELECT 1 FROM [ProtokollKopf] WHERE [FileIndex] = ? AND [FileTyp] = 'O'"), {ordner})
        .isValid();
}

}  // namespace kopf
