#include "protocols/eigeneaenderungen.h"

#include <QList>

#include "anlage/positionsregeln.h"
#include "core/conv.h"
#include "db/database.h"
#include "db/dberror.h"

namespace protokoll {

namespace {

struct EigeneAenderung {
    QString datei;   // the database
    int fenster = 0;
    QString tag;
    QStringList vorher;                   // the row as that window read it
    std::optional<QStringList> nachher;   // as stored after its write; none: deleted
};

// The last ones only: an older change has long been read by every window.
constexpr int kHoechstens = 200;

QList<EigeneAenderung>& aenderungen()
{
    static QList<EigeneAenderung> liste;
    return liste;
}

// The fields of a position in the order of Position's members.
const char* const kFelder[] = {"TeNummer",       "Objekt",    "Anweisung", "Text",         "Ausfuehrender",
                               "Betriebszustand", "AnzahlPersonen", "Sicherheitshinweis", "Intervall", "Planzeit",
                               "MaterialCode",    "MaterialMenge",  "Intervalltyp"};

QStringList werte(const Position& p)
{
    return {p.TeNummer,   p.Objekt,          p.Anweisung,          p.Text,      p.Ausfuehrender,
            p.Betriebszustand, p.AnzahlPersonen, p.Sicherheitshinweis, p.Intervall, p.Planzeit,
            p.MaterialCode, p.MaterialMenge,  p.Intervalltyp};
}

// The row under the key of w (its first three fields) as stored now.
std::optional<QStringList> gespeichert(db::Database& db, const QStringList& w)
{
    QStringList namen;
    for (const char* f : kFelder) namen << db::Database::quoteName(QLatin1String(f));
    const QList<QVariantList> z = db.query(QStringLiteral("SELECT %1 FROM [ProtokollPositionen] WHERE [TeNummer] = ? AND "
                                                          "[Objekt] = ? AND [Anweisung] = ?")
                                               .arg(namen.join(QLatin1Char(','))),
                                           {w.value(0), w.value(1), w.value(2)});
    if (z.size() != 1) return std::nullopt;
    QStringList out;
    for (const QVariant& v : z.first()) out << Nz(v);
    return out;
}

}  // namespace

int NaechsteFensterNummer()
{
    static int n = 0;
    return ++n;
}

QStringList ZeilenWerte(const db::Recordset& rs)
{
    return werte(Position::ausDatensatz(rs));
}

void EigeneAenderungMerken(db::Database& db, int fenster, const QString& tag, const QStringList& gelesen,
                           const std::optional<QStringList>& geschrieben)
{
    EigeneAenderung a{db.path(), fenster, tag, gelesen, std::nullopt};
    if (geschrieben) {
        // As the database holds it: the form a later read compares.
        try {
            a.nachher = gespeichert(db, *geschrieben);
        } catch (const db::DbError&) {
        }
        if (!a.nachher) return;
    }
    QList<EigeneAenderung>& l = aenderungen();
    l.append(std::move(a));
    while (l.size() > kHoechstens) l.removeFirst();
}

bool VonAnderemFenster(db::Database& db, int fenster, const QString& tag, const QStringList& gelesen)
{
    const QList<EigeneAenderung>& l = aenderungen();
    for (auto it = l.crbegin(); it != l.crend(); ++it) {
        if (it->datei != db.path() || it->fenster == fenster || it->tag != tag || it->vorher != gelesen) continue;
        try {
            const std::optional<QStringList> jetzt = gespeichert(db, it->nachher ? *it->nachher : it->vorher);
            return it->nachher ? jetzt == it->nachher : !jetzt;
        } catch (const db::DbError&) {
            return false;
        }
    }
    return false;
}

}  // namespace protokoll
