// The fixtures of the explorer editing tests: the small plant and the
// material catalog in their windows, and the rows as text.
#pragma once

#include <QtTest>

#include "core/conv.h"
#include "explorer/modExplorerKatalog.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/warten.h"

namespace explorertest {

using qortest::Fixture;
using qortest::MessageRecorder;

using qortest::kMaterialSource;
using qortest::kPlantSource;
using qortest::q;

// Every row of a table, as text, sorted: equal before and after means unchanged.
inline QStringList tableRows(Fixture& fx, const QString& table)
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT * FROM ") + db::Database::quoteName(table))) {
        QStringList cells;
        for (const QVariant& v : r) cells << (db::isNull(v) ? QStringLiteral("<null>") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

inline QStringList allRows(Fixture& fx)
{
    QStringList out;
    for (const QString& t : {QStringLiteral("ProtokollKopf"), QStringLiteral("ProtokollPositionen"),
                             QStringLiteral("Auftrag"), QStringLiteral("Erfassung")})
        out << t << tableRows(fx, t);
    return out;
}

// The rows of the tree tables a command changed: "-0000000003" gone,
// "+0000000007" added, "0000000003 Text: Motor M1 > Motor M2".
inline QStringList treeChanges(const QMap<QString, qortest::Tabelleninhalt>& vorher,
                        const QMap<QString, qortest::Tabelleninhalt>& nachher, const QString& table)
{
    QStringList out;
    for (const qortest::Zeilenaenderung& a : qortest::geaenderteZeilen(vorher, nachher)) {
        if (a.tabelle != table) continue;
        if (a.nachher.isEmpty()) {
            out << QStringLiteral("-") + a.wert(QStringLiteral("FileIndex"));
        } else if (a.vorher.isEmpty()) {
            out << QStringLiteral("+") + a.wert(QStringLiteral("FileIndex"), true);
        } else {
            QString z = a.wert(QStringLiteral("FileIndex"));
            for (int i = 0; i < a.spalten.size(); ++i)
                if (a.vorher.value(i) != a.nachher.value(i))
                    z += QStringLiteral(" %1: %2 > %3").arg(a.spalten[i], a.vorher.value(i), a.nachher.value(i));
            out << z;
        }
    }
    out.sort();
    return out;
}

inline QString field(Fixture& fx, const QString& index, const QString& name)
{
    return Nz(fx.db()->scalar(QStringLiteral("SELECT %1 FROM [ProtokollKopf] WHERE [FileIndex] = ?")
                                  .arg(db::Database::quoteName(name)),
                              {index}));
}

inline int count(Fixture& fx, const QString& sql, const QVariantList& values = {})
{
    return fx.db()->scalar(sql, values).toInt();
}

// Texts of the rows below a folder, sorted.
inline QStringList childTexts(Fixture& fx, const QString& parent, const QString& table = QStringLiteral("ProtokollKopf"))
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(
             QStringLiteral("SELECT [Text] FROM %1 WHERE [FileAbove] = ?").arg(db::Database::quoteName(table)), {parent}))
        out << r.value(0).toString();
    out.sort();
    return out;
}

inline QString keyOf(Fixture& fx, const QString& parent, const QString& text, const QString& table = QStringLiteral("ProtokollKopf"))
{
    return Nz(fx.db()->scalar(
        QStringLiteral("SELECT [FileIndex] FROM %1 WHERE [FileAbove] = ? AND [Text] = ?").arg(db::Database::quoteName(table)),
        {parent, text}));
}

inline void addOrder(Fixture& fx, const QString& teIndex, const QString& woche)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung]) VALUES (?,?,?,?,?)"),
                     {teIndex, QStringLiteral("2024"), woche, QStringLiteral("000001"), QStringLiteral("0010")});
}

inline void addRepairOrder(Fixture& fx, const QString& identNr, const QString& lfd)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer]) VALUES (?,?,?)"),
                     {QStringLiteral("Auftrag ") + lfd, identNr, lfd});
}

// The small plant of explorerwindows.h in its window, with the tree built.
// Halle 1 gets a third level (Stufe 3 with P-3) and a component in Halle 2.
struct Plant {
    Fixture fx;
    MessageRecorder rec;
    qortest::PlantWindow frm;
    db::DataControl data{kPlantSource, db::RecordsetType::Snapshot};

    Plant()
    {
        qortest::addSmallPlant(fx);
        fx.addKopf(QStringLiteral("0000000020"), QStringLiteral("0000000003"), QStringLiteral("O"), QStringLiteral("Stufe 3"));
        fx.addKopf(QStringLiteral("0000000021"), QStringLiteral("0000000020"), QStringLiteral("F"), QStringLiteral("P-3"),
                   QStringLiteral("0"), QStringLiteral("x' OR 'a'='a"));
        fx.addKopf(QStringLiteral("0000000022"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Kopie"),
                   QStringLiteral("0"), QStringLiteral("shared"));
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [IdentNr] = ? WHERE [FileIndex] = ?"),
                         {QStringLiteral("SHARED"), QStringLiteral("0000000007")});
        RefreshAll(data, frm);
    }

    // Selects the folder in the tree and lists it, as a node click does.
    void open(const QString& index)
    {
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q(index)));
        RefreshListView(data, frm, q(index));
        frm.statusTexts.clear();
    }

    // Selects list items by text and gives the list the focus.
    void mark(const QStringList& texts)
    {
        ExplorerList* lv = frm.lvListView;
        lv->clearSelection();
        for (int i = 0; i < lv->itemCount(); ++i)
            if (texts.contains(lv->itemAt(i)->text(0))) {
                lv->itemAt(i)->setSelected(true);
                lv->setCurrentItem(lv->itemAt(i), 0, QItemSelectionModel::NoUpdate);
            }
        lv->setFocus();
    }

    // Shows the window and makes it active, so that the focus decides which
    // view is the active control.
    bool zeigen()
    {
        frm.show();
        frm.activateWindow();
        return QTest::qWaitForWindowActive(&frm, qortest::kWarteGrenzeMs);
    }

    void focusTree(const QString& index)
    {
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q(index)));
        frm.tvTreeView->setFocus();
    }

    QStringList listTexts() const
    {
        QStringList out;
        for (int i = 0; i < frm.lvListView->itemCount(); ++i) out << frm.lvListView->itemAt(i)->text(0);
        return out;
    }
};

// The material catalog of explorerwindows.h in its window.
struct Katalog {
    Fixture fx;
    MessageRecorder rec;
    qortest::KatalogWindow frm;
    db::DataControl data{kMaterialSource, db::RecordsetType::Snapshot};

    Katalog()
    {
        qortest::addSmallCatalog(fx);
        frm.data = &data;
        RefreshAllKat(data, frm);
    }

    void open(const QString& index)
    {
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q(index)));
        RefreshListViewKat(data, frm, q(index));
    }
};

}  // namespace explorertest
