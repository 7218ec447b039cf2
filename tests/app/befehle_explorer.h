// What the commands of the explorer windows share in the table of changing
// commands (tests/app/befehle_explorer.cpp, befehle_ordner.cpp): the main
// window and the cost-centre catalog, opened and chosen as the user does,
// and the windows in words.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "core/modGlobal.h"
#include "explorer/frmKatalog.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "tests/app/befehle.h"
#include "tests/app/befehle_katalog.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"
#include "tests/support/warten.h"

namespace befehle::explorerfenster {


inline const QString kHalle = QStringLiteral("0000000001");
inline const QString kMotor = QStringLiteral("0000000003");
inline const QString kEbene = QStringLiteral("0000000007");

// A row of a tree table by its key, as the window names it.
inline qortest::Datensatz baumzeile(const QString& tabelle, const QString& index, const QString& name)
{
    return {tabelle, {{QStringLiteral("FileIndex"), index}}, name};
}
inline qortest::Datensatz anlage(const QString& index, const QString& name)
{
    return befehle::anlagenzeile(index, name);
}
inline qortest::Datensatz kostenstelle(const QString& index, const QString& name)
{
    return baumzeile(QStringLiteral("Kostenstellen"), index, name);
}

inline QString textVon(qortest::Fixture& fx, const QString& tabelle, const QString& index)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [Text] FROM %1 WHERE [FileIndex] = ?").arg(db::Database::quoteName(tabelle)),
                 {index})
        .toString();
}

inline int zeilen(qortest::Fixture& fx, const QString& sql, const QVariantList& werte = {})
{
    return fx.db()->scalar(sql, werte).toInt();
}

// A data control in words: its record-set type and, when it has read its
// rows, the current one.
inline QString steuerung(db::DataControl& d)
{
    QString s = d.recordsetType() == db::RecordsetType::Snapshot ? QStringLiteral("Snapshot") : QStringLiteral("Dynaset");
    if (d.hasRecordset() && d.recordset().isLoaded())
        s += QStringLiteral(" auf ") + (d.recordset().hasCurrent() ? d.recordset().text(QStringLiteral("FileIndex")) : QStringLiteral("-"));
    return s;
}

// A command of a window's menu bar chosen with the mouse (the submenu unter
// opened by the keyboard).
inline void waehleImMenue(QMainWindow* w, QMenu* menu, QAction* item, QMenu* unter = nullptr)
{
    qortest::waehle(w->menuBar(), menu, item, unter);
}

// The explorer window in words: the widget that has the focus in it (which
// gets it back when the window is active again), tree and list with their
// selection and open editors, titles, caption, status text, menus and
// clipboard.
inline QStringList explorerStand(ExplorerWindow* w)
{
    const QWidget* f = w->focusWidget();
    QStringList s{QStringLiteral("Fokus im Fenster ") +
                      (f ? QString::fromLatin1(f->metaObject()->className()) + QLatin1Char('/') + f->objectName()
                         : QStringLiteral("-")),
                  befehle::auswahl(w->tvTreeView),
                  befehle::auswahl(w->lvListView),
                  befehle::editor(w->tvTreeView),
                  befehle::editor(w->lvListView),
                  QStringLiteral("Liste zeigt ") + w->lvListView->Tag,
                  w->lblTitle[1]->text(),
                  w->windowTitle(),
                  QStringLiteral("Status '") + w->statusText() + QLatin1Char('\''),
                  QStringLiteral("Zwischenspeicher ") + w->ClipboardKeys.join(QLatin1Char(' ')) +
                      (w->ClipboardCut ? QStringLiteral(" ausgeschnitten") : QString())};
    for (int i = 0; i < w->lvListView->itemCount(); ++i) s << QStringLiteral("Zeile ") + w->lvListView->itemAt(i)->text(0);
    s << befehle::menues(w);
    return s;
}

// The rows of a folder of a tree table as its listing shows them: folders,
// then entries, each by name.
inline QStringList ordnerInhalt(qortest::Fixture& fx, const QString& tabelle, const QString& ordner)
{
    QStringList out;
    for (const char* typ : {"O", "F"})
        for (const QVariantList& z : fx.db()->query(
                 QStringLiteral("SELECT [Text] FROM %1 WHERE [FileAbove] = ? AND [FileTyp] = ? ORDER BY [Text]")
                     .arg(db::Database::quoteName(tabelle)),
                 {ordner, QLatin1String(typ)}))
            out << z.value(0).toString();
    return out;
}

// ---- main window -------------------------------------------------------------

// The main window of a user of level Master over the sample plant with a
// folder "Ebene 1" (and a component in it) below "Halle 1". The master data
// of "Halle 1" were looked at (F8, "Abbrechen"), so the window's data
// control has read the plant and stands on its row; then "Halle 1" is
// clicked in the tree and listed.
class Hauptfenster : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
        fx.addKopf(kEbene, kHalle, QStringLiteral("O"), QStringLiteral("Ebene 1"));
        fx.addKopf(QStringLiteral("0000000008"), kEbene, QStringLiteral("F"), QStringLiteral("Ventil V1"),
                   QStringLiteral("0"), QStringLiteral("V-001"));
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '9' WHERE [FileIndex] = 'LastIndex'"));
        m = qortest::openMainWindow(QStringLiteral("Master"));
        QVERIFY(m);
        // The root lists "Halle 1" as its first row, which is current then.
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kRootProtok)));
        qortest::fokus(m->lvListView);
        QCOMPARE(m->lvListView->selectedItem()->text(0), QStringLiteral("Halle 1"));
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) { d.cmdCancle_Click(); });
        QTest::keyClick(m->lvListView, Qt::Key_F8);
        QCOMPARE(steuerung(m->DataProtokollKopf), QStringLiteral("Snapshot auf ") + kHalle);
        // The master data that follow a new entry are saved as they come.
        qortest::saveNewMasterDataAsPreset();
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        QCOMPARE(m->lvListView->Tag, QuotedKey(kHalle));
        waehlen(fx);
    }
    QStringList fensterstand() const override
    {
        return explorerStand(m) << QStringLiteral("Daten ") + steuerung(m->DataProtokollKopf);
    }
    // The folder the list shows, with its rows.
    QStringList gezeigt() const override
    {
        QStringList s = qortest::names(m->lvListView);
        s.sort();
        return QStringList{m->lvListView->Tag} + s;
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        // The folder listed is there (a root or a row of the plant); after a
        // refusal whose folder has gone none is listed.
        if (m->lvListView->Tag.isEmpty()) return {QString()};
        const QString ordner = StoredKey(m->lvListView->Tag);
        const bool da = ordner == kRootProtok || ordner == kRootKatalo ||
                        zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {ordner}) == 1;
        QStringList s = ordnerInhalt(fx, QStringLiteral("ProtokollKopf"), ordner);
        s.sort();
        return QStringList{m->lvListView->Tag + (da ? QString() : QStringLiteral(" (nicht mehr vorhanden)"))} + s;
    }
    void aufraeumen() override
    {
        delete frmMain::instance();
        frmProtokollKopf::setRunner({});
    }
    // The current row of the list, or of the tree for a command on a folder
    // of the tree (and one that creates in the folder the tree shows).
    QString aktuelleZeile() const override { return befehle::aktuellerSchluessel(imBaum() ? static_cast<QTreeWidget*>(m->tvTreeView) : m->lvListView); }

protected:
    virtual bool imBaum() const { return false; }
    // What the command works on, chosen as the user chooses it.
    virtual void waehlen(qortest::Fixture&) {}
    // A toolbar button clicked with the mouse.
    void knopf(const QString& schluessel)
    {
        QWidget* b = m->Toolbar->widgetForAction(m->toolbarButton(schluessel));
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    frmMain* m = nullptr;
};

// A row of the list added to the marks with Ctrl and a click on its name.
inline void klickeMitStrg(ExplorerList* lv, const QString& name)
{
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < lv->itemCount(); ++i)
        if (lv->itemAt(i)->text(0) == name) row = lv->itemAt(i);
    QVERIFY2(row, qPrintable(name));
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::ControlModifier, qortest::namensfeld(lv, row));
    QVERIFY(qortest::warteAufVerzoegertenEditor(lv));
}

// ---- a catalog window ----------------------------------------------------------

// The cost-centre catalog (qortest::addKostenstellen), opened as the main
// window's menu opens it and left open for the steps of the table, "Werk"
// clicked in the tree. (A click on the node or row that is
// selected already would open its name for editing a moment later.)
class Katalog : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        qortest::setExplorerGlobals();
        qortest::loginAs(QStringLiteral("Admin"), QStringLiteral("Administrator"));
        const QString t = QStringLiteral("Kostenstellen");
        qortest::addKostenstellen(fx);
        frm = std::make_unique<frmKatalog>();
        frm->Init(QStringLiteral("Kostenstellen-Katalog"), t, QStringLiteral("Kostenstelle"));
        // Built and shown as zeig shows it, then shown again without the
        // modal loop, which would hold the table's steps (and without being
        // modal itself, so that only a message counts as one).
        qortest::whileShown(*frm, false, [](frmKatalog&) {});
        frm->setWindowModality(Qt::NonModal);
        frm->show();
        frm->activateWindow();
        QVERIFY2(befehle::imVordergrund(frm.get()), qPrintable(befehle::vorn()));
        ExplorerTree* tv = frm->tvTreeView;
        QTreeWidgetItem* werk = tv->node(QStringLiteral("\"0000000003\""));
        QVERIFY(werk);
        for (QTreeWidgetItem* p = werk->parent(); p; p = p->parent()) p->setExpanded(true);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(werk).center());
        QCOMPARE(frm->lvListView->Tag, QStringLiteral("\"0000000003\""));
        waehlen();
    }
    QStringList fensterstand() const override
    {
        return explorerStand(frm.get()) << QStringLiteral("Daten ") + steuerung(frm->DataKatalog);
    }
    // The catalog's tree and the listed folder's rows.
    QStringList gezeigt() const override { return befehle::katalogGezeigt(frm.get()); }
    QStringList abfrage(qortest::Fixture& fx) const override { return befehle::katalogAbfrage(fx, frm.get()); }
    void aufraeumen() override
    {
        if (frm) frm->hide();
        frm.reset();
    }
    // As in the main window.
    QString aktuelleZeile() const override
    {
        return befehle::aktuellerSchluessel(imBaum() ? static_cast<QTreeWidget*>(frm->tvTreeView) : frm->lvListView);
    }

protected:
    virtual bool imBaum() const { return false; }
    virtual void waehlen() {}
    void zeile(const QString& text)
    {
        ExplorerList* lv = frm->lvListView;
        for (int i = 0; i < lv->itemCount(); ++i)
            if (lv->itemAt(i)->text(0) == text)
                QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, qortest::namensfeld(lv, lv->itemAt(i)));
        QCOMPARE(befehle::auswahl(lv).contains(text), true);
    }
    std::unique_ptr<frmKatalog> frm;
};

}  // namespace befehle::explorerfenster
