// Catalog tables for the catalog tests: rows by hand, a catalog table with
// further fields of the test's choosing, and the catalog windows' seams.
#pragma once

#include <QVariant>
#include <QWindow>
#include <functional>

#include "core/frmLogin.h"
#include "db/database.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "print/PrinterF.h"
#include "tests/support/testsupport.h"

namespace qortest {

// Adds one row to a catalog table; extra holds further fields by name.
inline FremdeAnweisung katalogZeile(const QString& table, const QString& index, const QString& above, const QString& typ,
                                    const QString& text, const QVariantList& extraValues = {},
                                    const QStringList& extraNames = {})
{
    QStringList cols{QStringLiteral("[FileIndex]"), QStringLiteral("[FileAbove]"), QStringLiteral("[FileTyp]"),
                     QStringLiteral("[Text]")};
    QVariantList values{index, above, typ, text};
    for (int i = 0; i < extraNames.size(); ++i) {
        cols << db::Database::quoteName(extraNames[i]);
        values << extraValues.value(i);
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(db::Database::quoteName(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values};
}

inline void addKatalogRow(Fixture& fx, const QString& table, const QString& index, const QString& above,
                          const QString& typ, const QString& text, const QVariantList& extraValues = {},
                          const QStringList& extraNames = {})
{
    const FremdeAnweisung a = katalogZeile(table, index, above, typ, text, extraValues, extraNames);
    fx.db()->execute(a.sql, a.werte);
}

// Replaces a catalog table by one with the tree columns and the given
// further text fields (size 0: a memo).
inline void redefineKatalog(Fixture& fx, const QString& table, const QList<QPair<QString, int>>& extra)
{
    db::TableDef def{table, {}, {}};
    for (const char* c : {"FileIndex", "FileAbove", "FileTyp"})
        def.fields << db::FieldDef{QLatin1String(c), db::FieldType::Text, 10, true};
    def.fields << db::FieldDef{QStringLiteral("Text"), db::FieldType::Text, 30, true};
    for (const auto& f : extra)
        def.fields << db::FieldDef{f.first, f.second == 0 ? db::FieldType::Memo : db::FieldType::Text, f.second, true};
    fx.db()->dropTable(table);
    fx.db()->createTable(def);
}

// Material: Werkzeuge { Zange, Hammer, Elektro { Pruefer } }, in that order
// of keys, so that the listing's order comes from the names.
inline void addWerkzeuge(Fixture& fx, const QStringList& extraNames = {}, const QVariantList& hammerValues = {})
{
    const QString t = QStringLiteral("Material");
    addKatalogRow(fx, t, QStringLiteral("0000000001"), QStringLiteral("ROOT"), QStringLiteral("O"), QStringLiteral("Werkzeuge"));
    addKatalogRow(fx, t, QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Zange"));
    addKatalogRow(fx, t, QStringLiteral("0000000003"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Hammer"),
                  hammerValues, extraNames);
    addKatalogRow(fx, t, QStringLiteral("0000000004"), QStringLiteral("0000000001"), QStringLiteral("O"), QStringLiteral("Elektro"));
    addKatalogRow(fx, t, QStringLiteral("0000000005"), QStringLiteral("0000000004"), QStringLiteral("F"), QStringLiteral("Pruefer"));
}

// Kostenstellen: Kostenstellen { K-100, Werk { K-200, K-210 } } and
// Zentrale beside it, keys 1 to 6 in that order.
inline void addKostenstellen(Fixture& fx)
{
    const QString t = QStringLiteral("Kostenstellen");
    addKatalogRow(fx, t, QStringLiteral("0000000001"), QStringLiteral("ROOT"), QStringLiteral("O"), t);
    addKatalogRow(fx, t, QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("K-100"));
    addKatalogRow(fx, t, QStringLiteral("0000000003"), QStringLiteral("0000000001"), QStringLiteral("O"), QStringLiteral("Werk"));
    addKatalogRow(fx, t, QStringLiteral("0000000004"), QStringLiteral("0000000003"), QStringLiteral("F"), QStringLiteral("K-200"));
    addKatalogRow(fx, t, QStringLiteral("0000000005"), QStringLiteral("0000000003"), QStringLiteral("F"), QStringLiteral("K-210"));
    addKatalogRow(fx, t, QStringLiteral("0000000006"), QStringLiteral("ROOT"), QStringLiteral("O"), QStringLiteral("Zentrale"));
}

// The logged-in user of the test.
inline void loginAs(const QString& name, const QString& level)
{
    frmLogin::UserName = name;
    frmLogin::UserLevel = level;
}

// Runs body while the catalog window is shown by zeig (instead of the modal
// loop); the runner is removed afterwards. The window closed, its native
// window is given up, so that showing it again makes a new one: a window
// manager still busy with the closed one would lose a window shown again at
// once in its handling of the close (unmapped, while the program takes it
// for shown). A user never shows a window again in the same millisecond.
inline void whileShown(frmKatalog& frm, bool selectMode, const std::function<void(frmKatalog&)>& body)
{
    frmKatalog::setModalRunner(body);
    frm.zeig(nullptr, selectMode);
    frmKatalog::setModalRunner({});
    if (!frm.isVisible() && frm.windowHandle()) frm.windowHandle()->destroy();
}

// Removes the test seams of the catalog windows, the dialog and the preview.
struct KatalogSeams {
    ~KatalogSeams()
    {
        frmKatalog::setModalRunner({});
        frmKatalogEigenschaften::setRunner({});
        PrinterF::setPreviewRunner({});
    }
};

}  // namespace qortest
