/*
 * Builds the path a print shows for a component folder by walking the parent links in an in-memory
 * map of ProtokollKopf rows of FileTyp "O" up to one of the two root keys, and caches each result
 * by its starting key. laden fills the map through add, which empties the cache. pfadOderHinweis
 * turns only the not-found error of pfad into the notice text.
 */
#include "print/komponentenpfad.h"

#include <QSet>
#include <QStringList>

#include "anlage/schluessel.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "db/dberror.h"

namespace print {

namespace {
constexpr int errElementNotFound = 35601;

[[noreturn]] void nichtGefunden()
{
    throw db::DbError(errElementNotFound, QStringLiteral("Element nicht gefunden"));
}
}  // namespace

Komponentenpfade Komponentenpfade::laden(db::Database& db)
{
    Komponentenpfade p;
    for (const QVariantList& r : db.query(
             QStringLiteral("SELECT [FileIndex], [FileAbove], [Text] FROM [ProtokollKopf] WHERE [FileTyp] = ?"),
             {QStringLiteral("O")}))
        p.add(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return p;
}

void Komponentenpfade::add(const QString& fileIndex, const QString& fileAbove, const QString& text)
{
    ordner_.insert(fileIndex, Ordner{fileAbove, text});
    // A new folder can change or complete paths already worked out, so every cached path is
    // dropped.
    cache_.clear();
}

QString Komponentenpfade::pfad(const QString& fileAbove) const
{
    if (const auto it = cache_.constFind(fileAbove); it != cache_.cend()) return it.value();
    QStringList teile;
    QSet<QString> gesehen;
    QString key = fileAbove;
    for (;;) {
        if (key == kRootProtok) {
            teile.prepend(strRootWIRundgang);
            break;
        }
        if (key == kRootKatalo) {
            teile.prepend(strRootStandards);
            break;
        }
        const auto it = ordner_.constFind(key);
        // A key seen twice means the chain of folders loops, so it fails like an unknown key
        // instead of walking forever.
        if (it == ordner_.cend() || gesehen.contains(key)) nichtGefunden();
        gesehen.insert(key);
        // The walk goes upward, so each text goes in front. Example: Pumpe above Halle, Halle
        // above kRootProtok, gives strRootWIRundgang\Halle\Pumpe.
        teile.prepend(it->text);
        key = it->above;
    }
    const QString p = teile.join(QLatin1Char('\\'));
    cache_.insert(fileAbove, p);
    return p;
}

QString Komponentenpfade::pfadOderHinweis(const QString& fileAbove) const
{
    try {
        return pfad(fileAbove);
    } catch (const db::DbError& e) {
        if (e.number() != errElementNotFound) throw;
        return QString::fromUtf8(kNichtImVerzeichnis);
    }
}

}  // namespace print
