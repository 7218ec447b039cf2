// A catalog window in words, and the same words from the catalog's table:
// for the reads of the table that show a catalog (its own window, the
// pickers of other windows).
#pragma once

#include <QStringList>
#include <QTreeWidget>

#include "anlage/schluessel.h"
#include "db/database.h"
#include "explorer/frmKatalog.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/app/befehle.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/support/testsupport.h"

namespace befehle {

// The catalog's tree as the window would build it from the table now:
// folders below "ROOT" depth first, each level by name.
inline QStringList katalogBaum(qortest::Fixture& fx, const QString& tabelle,
                               const QString& ueber = QStringLiteral("ROOT"), int tiefe = 0)
{
    QStringList aus;
    for (const QVariantList& r : fx.db()->query(
             QStringLiteral("SELECT [FileIndex],[Text] FROM %1 WHERE [FileAbove] = ? AND [FileTyp] = 'O' ORDER BY [Text]")
                 .arg(db::Database::quoteName(tabelle)),
             {ueber})) {
        aus << QString(tiefe, QLatin1Char(' ')) + r.value(1).toString();
        aus << katalogBaum(fx, tabelle, r.value(0).toString(), tiefe + 1);
    }
    return aus;
}

// A folder's rows as its list shows them: folders first, then entries, each
// by name, with the description.
inline QStringList katalogListe(qortest::Fixture& fx, const QString& tabelle, const QString& ordner)
{
    QStringList aus;
    for (const QString typ : {QStringLiteral("O"), QStringLiteral("F")})
        for (const QVariantList& r : fx.db()->query(
                 QStringLiteral("SELECT [Text],[BESCHREIBUNG] FROM %1 WHERE [FileAbove] = ? AND [FileTyp] = ? ORDER BY [Text]")
                     .arg(db::Database::quoteName(tabelle)),
                 {ordner, typ}))
            if (!r.value(0).toString().isEmpty()) aus << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString();
    return aus;
}

// What the catalog window shows: its tree and the listed folder's rows.
inline QStringList katalogGezeigt(const frmKatalog* k)
{
    QStringList aus = qortest::treeOutline(k->tvTreeView);
    aus << QStringLiteral("Liste ") + k->lvListView->Tag;
    for (int i = 0; i < k->lvListView->itemCount(); ++i)
        aus << k->lvListView->itemAt(i)->text(0) + QLatin1Char('|') + k->lvListView->itemAt(i)->text(1);
    return aus;
}

inline QStringList katalogAbfrage(qortest::Fixture& fx, const frmKatalog* k)
{
    QStringList aus = katalogBaum(fx, k->strKatalogTabelle);
    aus << QStringLiteral("Liste ") + k->lvListView->Tag;
    aus << katalogListe(fx, k->strKatalogTabelle, StoredKey(k->lvListView->Tag));
    return aus;
}

// Another user's work on the cost centres: "Werk" renamed, an entry added
// beside K-100, K-200 gone.
inline void kostenstellenAendern(AndereArbeit& a)
{
    a.execute(QStringLiteral("UPDATE [Kostenstellen] SET [Text] = 'Werk Nord' WHERE [FileIndex] = '0000000003'"));
    a.execute(QStringLiteral("DELETE FROM [Kostenstellen] WHERE [FileIndex] = '0000000004'"));
    a << qortest::katalogZeile(QStringLiteral("Kostenstellen"), QStringLiteral("0000000007"), QStringLiteral("0000000001"),
                               QStringLiteral("F"), QStringLiteral("K-110"), {QStringLiteral("Lager")},
                               {QStringLiteral("BESCHREIBUNG")});
    a.execute(QStringLiteral("UPDATE [Kostenstellen] SET [BESCHREIBUNG] = 'Werkstatt' WHERE [FileIndex] = '0000000005'"));
}

}  // namespace befehle
