/*
 * Builds a Komponente from one row of protocol header fields, and from the row's Katalog and
 * FileTyp works out which rules apply: whether it is a template, whether a reference week is
 * required and how the ident number is treated. All three overloads of BereichVon lead into the
 * first one, so every flag comes from one place. The database overload reads Katalog and FileTyp
 * by FileIndex.
 */
#include "protocols/komponente.h"

#include "core/conv.h"
#include "db/database.h"
#include "db/recordset.h"

namespace kopf {

namespace {
QString feld(const db::Recordset& rs, const QString& name)
{
    // A column the record set lacks gives an empty text, so a Komponente can also be built from a
    // query that holds only some of these fields.
    const int i = rs.fieldIndex(name);
    return i >= 0 ? rs.text(i) : QString(QLatin1String(""));
}
}  // namespace

Komponente Komponente::ausDatensatz(const db::Recordset& rs)
{
    Komponente k;
    struct F {
        QString name;   // literals: found without hashing their text
        QString Komponente::*member;
    };
    // This table is built once, and each entry copies one column's text into the member it points
    // to.
    static const F felder[] = {
        {QStringLiteral("FileIndex"), &Komponente::FileIndex},
        {QStringLiteral("FileAbove"), &Komponente::FileAbove},
        {QStringLiteral("FileTyp"), &Komponente::FileTyp},
        {QStringLiteral("Katalog"), &Komponente::Katalog},
        {QStringLiteral("Text"), &Komponente::Text},
        {QStringLiteral("BezugsJahr"), &Komponente::BezugsJahr},
        {QStringLiteral("BezugsWoche"), &Komponente::BezugsWoche},
        {QStringLiteral("Kostenstelle"), &Komponente::Kostenstelle},
        {QStringLiteral("IdentNr"), &Komponente::IdentNr},
        {QStringLiteral("Klassifizierung"), &Komponente::Klassifizierung},
        {QStringLiteral("Lokalisierung"), &Komponente::Lokalisierung},
        {QStringLiteral("Hersteller"), &Komponente::Hersteller},
        {QStringLiteral("Typ"), &Komponente::Typ},
        {QStringLiteral("WIVerantwortlicher"), &Komponente::WIVerantwortlicher},
        {QStringLiteral("AnlagenVerantwortlicher"), &Komponente::AnlagenVerantwortlicher},
        {QStringLiteral("Option1"), &Komponente::Option1},
        {QStringLiteral("Option2"), &Komponente::Option2},
        {QStringLiteral("Standort"), &Komponente::Standort},
        {QStringLiteral("KeineWartung"), &Komponente::KeineWartung},
        {QStringLiteral("KeineWartungWocheVon1"), &Komponente::KeineWartungWocheVon1},
        {QStringLiteral("KeineWartungWocheBis1"), &Komponente::KeineWartungWocheBis1},
        {QStringLiteral("KeineWartungWocheVon2"), &Komponente::KeineWartungWocheVon2},
        {QStringLiteral("KeineWartungWocheBis2"), &Komponente::KeineWartungWocheBis2},
    };
    for (const F& f : felder) k.*(f.member) = feld(rs, f.name);
    return k;
}

bool IstZaehlerzeile(const Komponente& k)
{
    return k.FileIndex == kZaehlerIndex;
}

Bereich BereichVon(bool zeileVorhanden, const QString& katalog, const QString& fileTyp)
{
    Bereich b;
    // A missing row counts as a template and never as a component; only an existing row of
    // catalogue kKatalogAnlage is not a template.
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
    // An unknown FileIndex takes the no-row case, so IstVorlage answers true for it.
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
    // Only whole numbers from 1 to 52 pass: 52 passes, 0 and 53 fail, and a value with a
    // fractional part fails because it differs from its Fix.
    return w == Fix(w) && w >= 1 && w <= 52;
}

IdentNrRegel IdentNrRegelFuer(const Bereich& b)
{
    // An ident number is expected only for a component that is not a template; every other case
    // must leave it empty.
    return (!b.vorlage && b.komponente) ? IdentNrRegel::SollGegebenSein : IdentNrRegel::MussLeerSein;
}

}  // namespace kopf
