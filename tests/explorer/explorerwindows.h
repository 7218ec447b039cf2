// Small explorer windows for the explorer tests: a plant window with a view
// mode, a catalog window that fills its further columns from its data control,
// and a small plant and catalog to show in them.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <QStringList>

#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "explorer/ExplorerWindow.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"

namespace qortest {

// The record sources the windows' data controls hold.
inline const QString kPlantSource = QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]");
inline const QString kMaterialSource = QStringLiteral("SELECT * FROM [Material] ORDER BY [Text]");

inline QString q(const QString& fileIndex) { return QLatin1Char('"') + fileIndex + QLatin1Char('"'); }

// The program-wide texts the explorer reads.
inline void setExplorerGlobals()
{
    strRootWIRundgang = QStringLiteral("WI-Rundgang");
    strRootStandards = QStringLiteral("Standards");
    strStammdatenFelder = {QString(),
                           QStringLiteral("BezugsWoche"), QStringLiteral("BezugsJahr"), QStringLiteral("Kostenstelle"),
                           QStringLiteral("IdentNr"), QStringLiteral("Klassifizierung"), QStringLiteral("Standort"),
                           QStringLiteral("Lokalisierung"), QStringLiteral("Hersteller"), QStringLiteral("Typ"),
                           QStringLiteral("WIVerantwortlicher"), QStringLiteral("AnlagenVerantwortlicher"),
                           QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("KeineWartung"),
                           QStringLiteral("KeineWartungWocheVon1"), QStringLiteral("KeineWartungWocheBis1"),
                           QStringLiteral("KeineWartungWocheVon2"), QStringLiteral("KeineWartungWocheBis2")};
    intKopfIndex.clear();
}

class PlantWindow : public ExplorerWindow {
public:
    int mainMode = 0;
    QStringList statusTexts;   // every status text, in order

    PlantWindow()
    {
        connect(this, &ExplorerWindow::statusTextChanged, this, [this](const QString& t) { statusTexts << t; });
        lblTitle[0]->setText(QStringLiteral("Alle Ordner"));
        resize(900, 420);
    }
    int explorerViewMode() const override { return mainMode; }
    explorer::listing::TreeKind treeKind() const override { return explorer::listing::TreeKind::Plant; }
    // As the main window: its items know the rows they were read from.
    QString baumTabelle() const override { return QStringLiteral("ProtokollKopf"); }

    // The list's headers: "Name" and the chosen master-data fields.
    void setColumnsFromOptions()
    {
        QStringList h{QStringLiteral("Name")};
        for (int i = 1; i < intKopfIndex.size(); ++i) h << strStammdatenFelder.value(intKopfIndex[i]);
        lvListView->setHeaderLabels(h);
    }
};

class KatalogWindow : public ExplorerWindow {
public:
    db::DataControl* data = nullptr;
    QStringList fields;        // further columns, by field name
    QString failOn;            // InsertSubItem fails for the entry with this text
    QString tabelle = QStringLiteral("Material");
    bool waitCursorSeen = false;
    int subItemCalls = 0;

    QString baumTabelle() const override { return tabelle; }
    QList<QPair<int, QString>> listenFelder() const override
    {
        QList<QPair<int, QString>> out;
        for (int k = 0; k < fields.size(); ++k) out.append({k + 1, fields[k]});
        return out;
    }

    void InsertSubItem(QTreeWidgetItem* item) override
    {
        ++subItemCalls;
        const QCursor* c = QApplication::overrideCursor();
        waitCursorSeen = waitCursorSeen || (c && c->shape() == Qt::WaitCursor);
        db::Recordset& rs = data->recordset();
        if (!failOn.isEmpty() && rs.text(QStringLiteral("Text")) == failOn) rs.value(QStringLiteral("KeinFeld"));
        for (int k = 0; k < fields.size(); ++k) {
            const QString v = rs.text(fields[k]);
            if (!v.isEmpty()) item->setText(k + 1, v);
        }
    }
};

// WI-Rundgang
//   Halle 1                (0000000002)
//     Pumpen               (0000000003)
//       P-1
//     Motor M1             (0000000004, IdentNr M-001, Kostenstelle K-100)
//     ""                   (0000000005, no text: never listed)
//     Vorlage im Werk      (0000000006, Katalog "1")
//   Halle 2                (0000000001)
// Standards
//   Vorlagen               (0000000008)
//     Vorlage Pumpe        (0000000009, Katalog "1")
// beside them: an orphan folder (parent 9999999999) and a folder under "ROOT".
inline void addSmallPlant(Fixture& fx)
{
    fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle 2"));
    fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle 1"));
    fx.addKopf(QStringLiteral("0000000003"), QStringLiteral("0000000002"), QStringLiteral("O"), QStringLiteral("Pumpen"));
    fx.addKopf(QStringLiteral("0000000004"), QStringLiteral("0000000002"), QStringLiteral("F"), QStringLiteral("Motor M1"),
               QStringLiteral("0"), QStringLiteral("M-001"));
    fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("0000000002"), QStringLiteral("F"), QString(QLatin1String("")));
    fx.addKopf(QStringLiteral("0000000006"), QStringLiteral("0000000002"), QStringLiteral("F"),
               QStringLiteral("Vorlage im Werk"), QStringLiteral("1"));
    fx.addKopf(QStringLiteral("0000000007"), QStringLiteral("0000000003"), QStringLiteral("F"), QStringLiteral("P-1"));
    fx.addKopf(QStringLiteral("0000000008"), QStringLiteral("ROOTKatalo"), QStringLiteral("O"), QStringLiteral("Vorlagen"),
               QStringLiteral("1"));
    fx.addKopf(QStringLiteral("0000000009"), QStringLiteral("0000000008"), QStringLiteral("F"),
               QStringLiteral("Vorlage Pumpe"), QStringLiteral("1"));
    fx.addKopf(QStringLiteral("0000000010"), QStringLiteral("9999999999"), QStringLiteral("O"), QStringLiteral("Waise"));
    fx.addKopf(QStringLiteral("0000000011"), QStringLiteral("ROOT"), QStringLiteral("O"), QStringLiteral("Ohne Wurzel"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = ?, [Hersteller] = ? WHERE [FileIndex] = ?"),
                     {QStringLiteral("K-100"), QString(QLatin1String("")), QStringLiteral("0000000004")});
}

// Material catalog: Metalle (Stahl, Kupfer, "", Aluminium) and Kunststoffe.
inline void addSmallCatalog(Fixture& fx)
{
    const QString sql = QStringLiteral(
        "INSERT INTO [Material] ([FileIndex],[FileAbove],[FileTyp],[Text],[BESCHREIBUNG]) VALUES (?,?,?,?,?)");
    const QString none(QLatin1String(""));
    fx.db()->execute(sql, {QStringLiteral("0000000001"), QStringLiteral("ROOT"), QStringLiteral("O"),
                           QStringLiteral("Metalle"), none});
    fx.db()->execute(sql, {QStringLiteral("0000000002"), QStringLiteral("ROOT"), QStringLiteral("O"),
                           QStringLiteral("Kunststoffe"), none});
    fx.db()->execute(sql, {QStringLiteral("0000000003"), QStringLiteral("0000000001"), QStringLiteral("O"),
                           QStringLiteral("Stahl"), none});
    fx.db()->execute(sql, {QStringLiteral("0000000004"), QStringLiteral("0000000001"), QStringLiteral("F"),
                           QStringLiteral("Kupfer"), QStringLiteral("rot")});
    fx.db()->execute(sql, {QStringLiteral("0000000005"), QStringLiteral("0000000001"), QStringLiteral("F"), none,
                           QStringLiteral("ohne Namen")});
    fx.db()->execute(sql, {QStringLiteral("0000000006"), QStringLiteral("0000000001"), QStringLiteral("F"),
                           QStringLiteral("Aluminium"), QVariant()});
}

// Renames the current entry of a view as the user does: F2 (in the window
// made active, as after a message), the name typed over the old one, Enter.
inline void umbenennen(KeyedItemView* view, const QString& name)
{
    aktiviere(view);
    QTest::keyClick(view, Qt::Key_F2);
    QVERIFY(view->labelEditing());
    auto* box = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    QVERIFY(box);
    markiere(box);
    tippe(box, name);
    enter(box);
    QVERIFY(QTest::qWaitFor([view] { return !view->labelEditing(); }));
}

// The tree's nodes depth first, each as its depth in blanks and its text.
inline QStringList treeOutline(const QTreeWidget* tree)
{
    QStringList out;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* n, int depth) {
        out << QString(depth, QLatin1Char(' ')) + n->text(0);
        for (int i = 0; i < n->childCount(); ++i) walk(n->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), 0);
    return out;
}

// The names of the list's rows, and of its selected rows, in list order.
inline QStringList names(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    return out;
}

inline QStringList selectedNames(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) out << list->topLevelItem(i)->text(0);
    return out;
}

// The list's rows as "text|picture|column 1|column 2|...".
inline QStringList listRows(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = list->topLevelItem(i);
        QStringList cells{it->text(0), QString::number(it->data(0, explorer::ImageRole).toInt())};
        for (int c = 1; c < list->columnCount(); ++c) cells << it->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace qortest
