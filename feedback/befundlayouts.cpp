#include "feedback/befunddruck.h"

#include <memory>

#include "db/database.h"
#include "db/recordset.h"
#include "print/PrinterF.h"
#include "print/anweisungsobjektzeile.h"

#if __has_include("print/anweisungsdruck.h")
#include "print/anweisungsdruck.h"
#include "print/komponentenpfad.h"
#define QOR_HAS_ORDER_SHEET_LAYOUTS 1
#endif

namespace rueckmeldung {

#ifdef QOR_HAS_ORDER_SHEET_LAYOUTS

BefundLayouts StandardLayouts(db::Database& db)
{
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

#else

// Until the order sheets' component block is part of the program: the
// component named in bold under a row of asterisks.
BefundLayouts StandardLayouts(db::Database& db)
{
    auto namen = std::make_shared<QHash<QString, QString>>();
    for (const QVariantList& r : db.query(QStringLiteral("SELECT [FileIndex],[Text] FROM [ProtokollKopf]")))
        namen->insert(r[0].toString(), r[1].toString());
    BefundLayouts L;
    L.komponente = [namen](const QString& teIndex, int zeile, bool frisch) {
        PrinterF& P = PrinterF::instance();
        const double h = P.TextHeight(QStringLiteral("O"));
        if (!frisch && (P.ScaleHeight() - zeile * h) / h <= 14) return 0;
        QString stars;
        while (P.TextWidth(stars) < P.ScaleWidth() - 300) stars += QLatin1Char('*');
        P.XPos(100);
        P.YPos(zeile * h);
        P.PrintString(stars);
        P.setFontBold(true);
        P.XPos(P.XPos_Rueckmeldung_Spalte1());
        P.YPos((zeile + 1) * h);
        const auto it = namen->constFind(teIndex);
        P.PrintString(it == namen->constEnd() ? QStringLiteral("Komponente wurde nicht gefunden")
                                              : QStringLiteral("Komponente: ") + it.value());
        P.setFontBold(false);
        return 3;
    };
    L.objektZeile = [](const QString& text, const QString& objekt, int zeile) {
        return Print_AnweisungsObjektZeile(text, objekt, zeile);
    };
    return L;
}

#endif

}  // namespace rueckmeldung
