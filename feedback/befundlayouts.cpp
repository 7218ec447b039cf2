/*
 * Builds the layouts of the findings print for the program's database. The component block finds
 * the component by FileIndex in a snapshot of ProtokollKopf and prints it with the component paths
 * loaded once. The object line passes straight through to the order sheets' object line.
 */
#include "feedback/befunddruck.h"

#include <memory>

#include "db/database.h"
#include "db/recordset.h"
#include "print/PrinterF.h"
#include "print/anweisungsdruck.h"
#include "print/anweisungsobjektzeile.h"
#include "print/komponentenpfad.h"

namespace rueckmeldung {

BefundLayouts StandardLayouts(db::Database& db)
{
    // Shared pointers keep the snapshot and the paths alive for as long as any copy of the
    // returned functions exists.
    auto kopf = std::make_shared<db::Recordset>(db.openRecordset(QStringLiteral("ProtokollKopf"), db::RecordsetType::Snapshot));
    auto pfade = std::make_shared<print::Komponentenpfade>(print::Komponentenpfade::laden(db));
    BefundLayouts L;
    L.komponente = [kopf, pfade](const QString& teIndex, int zeile, bool frisch) {
        kopf->findFirst(QStringLiteral("[FileIndex] = ?"), {teIndex});
        return print::Print_AnweisungsKomponente(*kopf, zeile, *pfade, frisch);
    };
    L.objektZeile = [](const QString& text, const QString& objekt, int zeile) {
        return Print_AnweisungsObjektZeile(text, objekt, zeile);
    };
    return L;
}

}  // namespace rueckmeldung
