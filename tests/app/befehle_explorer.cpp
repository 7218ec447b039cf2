// The commands of the explorer: renaming in place, new folders and entries,
// deleting, cut, copy and paste, in the main window and in a catalog window.
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>
#include <utility>

#include "core/modGlobal.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "explorer/KatalogDruck.h"
#include "explorer/katalog.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "print/PrinterF.h"
#include "protocols/frmProtokollKopf.h"
#include "tests/app/befehle.h"
#include "tests/app/befehle_explorer.h"
#include "tests/app/befehle_katalog.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/warten.h"

namespace {

using namespace befehle::explorerfenster;

// F2 and the new name on the entry chosen. After a refusal that found the
// entry nowhere nothing is chosen: F2 then opens no name to edit.
void umbenennenWennGewaehlt(KeyedItemView* view, const QTreeWidgetItem* gewaehlt, const QString& name)
{
    if (!gewaehlt) {
        qortest::aktiviere(view);
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(!view->labelEditing());
        return;
    }
    qortest::umbenennen(view, name);
}

class UmbenennenImBaum : public Hauptfenster {
    bool imBaum() const override { return true; }
    qortest::Datensatz datensatz() const override { return anlage(kHalle, QStringLiteral("Halle 1")); }
    void ausfuehren() override { umbenennenWennGewaehlt(m->tvTreeView, m->tvTreeView->selectedNode(), QStringLiteral("Halle A")); }
    QString meldung() const override
    {
        return QStringLiteral("Kann Umbenennung nicht durchführen. ") + befehle::gehalten(db::Vorhaben::Aendern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(textVon(fx, QStringLiteral("ProtokollKopf"), kHalle), QStringLiteral("Halle A"));
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->text(0), QStringLiteral("Halle A"));
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Halle A"));
    }
};

class UmbenennenInDerListe : public Hauptfenster {
    void waehlen(qortest::Fixture&) override { QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Motor M1"))); }
    qortest::Datensatz datensatz() const override { return anlage(kMotor, QStringLiteral("Motor M1")); }
    void ausfuehren() override { umbenennenWennGewaehlt(m->lvListView, m->lvListView->selectedItem(), QStringLiteral("Motor M2")); }
    QString meldung() const override
    {
        return QStringLiteral("Kann Umbenennung nicht durchführen. ") + befehle::gehalten(db::Vorhaben::Aendern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(textVon(fx, QStringLiteral("ProtokollKopf"), kMotor), QStringLiteral("Motor M2"));
        QCOMPARE(m->lvListView->item(QuotedKey(kMotor))->text(0), QStringLiteral("Motor M2"));
        // The folder keeps its name.
        QCOMPARE(textVon(fx, QStringLiteral("ProtokollKopf"), kHalle), QStringLiteral("Halle 1"));
    }
};

// "Anlegen Technische Einrichtung" and "Anlegen Komponente", chosen in the
// menu: the list shows the new entry and its master-data dialog opens (its
// own modal loop). A component gets its identification number typed. The
// command is the dialog's "&OK", by Enter (its default button): only it
// stores the entry, together with its master data; until then nothing of the
// entry is stored.
class Anlegen : public Hauptfenster {
public:
    explicit Anlegen(bool ordner) : ordner_(ordner) {}
    void laufen(const std::function<void()>& tabelle) override
    {
        frmProtokollKopf::setRunner({});
        befehle::inModalemFenster(
            [this] { qortest::waehle(m, m->mnuFile, ordner_ ? m->mnuFileNeuOrdner : m->mnuFileNeuProtokoll); },
            QStringLiteral("frmProtokollKopf"), [&] {
                d_ = qobject_cast<frmProtokollKopf*>(QApplication::activeModalWidget());
                QVERIFY(d_);
                QVERIFY(qortest::aktiv(d_->txtIdentNr));
                if (!ordner_) qortest::tippe(d_->txtIdentNr, QStringLiteral("N-10"));
                QVERIFY(m->unsavedEntry);
                tabelle();
            });
        d_ = nullptr;
    }
    QWidget* modalesFenster() const override { return d_; }
    bool zeigtNachDemDialog() const override { return true; }
    // The new entry goes into "Halle 1".
    qortest::Datensatz datensatz() const override { return anlage(kHalle, QStringLiteral("Halle 1")); }
    bool imBaum() const override { return true; }
    // Into the folder shown, as long as it is the one the user chose.
    bool landet(qortest::Eingriff e) const override { return e == qortest::Eingriff::FeldGeaendert; }
    void ausfuehren() override { qortest::enter(d_->txtIdentNr); }
    QStringList fensterstand() const override
    {
        QStringList s = Hauptfenster::fensterstand();
        if (d_ && d_->isVisible()) {
            (void)qortest::wiederAktiv(d_);
            s << befehle::fokus() << d_->dbcBenennung->currentText() << d_->txtIdentNr->text()
              << d_->txtBezugsJahr->text() << d_->txtBezugsWoche->text();
        }
        return s;
    }
    // The dialog stays open with what was typed.
    QString meldung() const override
    {
        return QStringLiteral("Neuer Eintrag konnte nicht angelegt werden. ") + befehle::gehalten(db::Vorhaben::Speichern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        const QString name = ordner_ ? QStringLiteral("Ordner") : QStringLiteral("File");
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [Text] = ? AND [FileAbove] = ? "
                                           "AND [FileTyp] = ?"),
                        {name, kHalle, ordner_ ? QStringLiteral("O") : QStringLiteral("F")}),
                 1);
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [Text] = ?"), {name}), 1);
        // With its master data, under the key the counter gave.
        const QString neu = QStringLiteral("0000000009");
        QCOMPARE(textVon(fx, QStringLiteral("ProtokollKopf"), neu), name);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [IdentNr] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {neu}).toString(),
                 ordner_ ? QString() : QStringLiteral("N-10"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [BezugsWoche] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {neu}).toString(),
                 QStringLiteral("01"));
        QVERIFY(qortest::keineMeldungOffen());
        QVERIFY(!m->unsavedEntry);
        QVERIFY(m->lvListView->item(QuotedKey(neu)));
        QCOMPARE(m->lvListView->selectedItems(), QList<QTreeWidgetItem*>{m->lvListView->item(QuotedKey(neu))});
        QCOMPARE(m->tvTreeView->node(QuotedKey(neu)) != nullptr, ordner_);
    }

private:
    bool ordner_;
    frmProtokollKopf* d_ = nullptr;
};

// The toolbar's "Löschen" on a row of the list, answered "Ja". (A folder's
// delete: befehle_ordner.cpp.)
class Loeschen : public Hauptfenster {
public:
    void waehlen(qortest::Fixture&) override { QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Motor M1"))); }
    qortest::Datensatz datensatz() const override { return anlage(kMotor, QStringLiteral("Motor M1")); }
    void ausfuehren() override { knopf(QString::fromUtf8("löschen")); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override
    {
        return QStringLiteral("konnte nicht gelöscht werden. ") + befehle::gehalten(db::Vorhaben::Loeschen);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        const auto da = [&fx](const QString& index) {
            return zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {index});
        };
        // What the user chose went, and nothing else.
        QCOMPARE(da(kMotor), 0);
        for (const QString& bleibt : {kEbene, kHalle, QStringLiteral("0000000002"), QStringLiteral("0000000008")})
            QCOMPARE(da(bleibt), 1);
        QVERIFY(m->tvTreeView->node(QuotedKey(kHalle)));
        QVERIFY(m->tvTreeView->node(QuotedKey(kEbene)));
    }
};
// The names a list shows, sorted.
QStringList sortierteNamen(const QTreeWidget* lv)
{
    QStringList s = qortest::names(lv);
    s.sort();
    return s;
}

// "Motor M1" clicked and "Pumpe P1" added with Ctrl in the list of "Halle 1",
// or in the search view over all components (chosen in the menu "Ansicht"),
// then the toolbar's "Löschen", answered "Ja". When another program deleted
// "Motor M1", "Pumpe P1" is deleted and the other is named; when it changed
// it, nothing is deleted.
class LoeschenMarkierter : public Hauptfenster {
public:
    explicit LoeschenMarkierter(bool suche) : suche_(suche) {}
    void waehlen(qortest::Fixture&) override
    {
        if (suche_) {
            qortest::waehle(m, m->mnuView, m->mnuViewMode[1]);
            QCOMPARE(m->mainMode, 1);
        }
        QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Motor M1")));
        klickeMitStrg(m->lvListView, QStringLiteral("Pumpe P1"));
        QCOMPARE(m->lvListView->selectedItems().size(), 2);
    }
    qortest::Datensatz datensatz() const override { return anlage(kMotor, QStringLiteral("Motor M1")); }
    bool landet(qortest::Eingriff e) const override { return e == qortest::Eingriff::Geloescht; }
    void ausfuehren() override { knopf(QString::fromUtf8("löschen")); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override
    {
        return QStringLiteral("konnte nicht gelöscht werden. ") + befehle::gehalten(db::Vorhaben::Loeschen);
    }
    QStringList gezeigt() const override
    {
        return suche_ ? QStringList{QStringLiteral("Suche")} + sortierteNamen(m->lvListView) : Hauptfenster::gezeigt();
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        if (!suche_) return Hauptfenster::abfrage(fx);
        QStringList s;
        for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileTyp] = 'F'")))
            if (!r.value(0).toString().isEmpty()) s << r.value(0).toString();
        s.sort();
        return QStringList{QStringLiteral("Suche")} + s;
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        const auto da = [&fx](const QString& index) {
            return zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {index});
        };
        // The two marked went, and nothing else.
        QCOMPARE(da(kMotor), 0);
        QCOMPARE(da(QStringLiteral("0000000002")), 0);
        for (const QString& bleibt : {kHalle, kEbene, QStringLiteral("0000000004"), QStringLiteral("0000000008")})
            QCOMPARE(da(bleibt), 1);
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [Text] = 'Motor M1'")),
                 int(kopienDavor().size()));
        QVERIFY(!qortest::names(m->lvListView).contains(QStringLiteral("Pumpe P1")));
        QCOMPARE(m->lvListView->selectedItems().size(), 0);
    }

private:
    bool suche_;
};

// A row cut (Ctrl+X) or copied (Ctrl+C) in the list, then the root
// "WI-Rundgang" or "Standards" clicked and the toolbar's "Einfügen".
class Einfuegen : public Hauptfenster {
public:
    explicit Einfuegen(bool ausschneiden) : ausschneiden_(ausschneiden) {}
    void waehlen(qortest::Fixture&) override
    {
        QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Motor M1")));
        QTest::keyClick(m->lvListView, ausschneiden_ ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(m->ClipboardKeys, (QStringList{QString(), QuotedKey(kMotor)}));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(ausschneiden_ ? kRootProtok : kRootKatalo)));
    }
    qortest::Datensatz datensatz() const override { return anlage(kMotor, QStringLiteral("Motor M1")); }
    void ausfuehren() override { knopf(QString::fromUtf8("einfügen")); }
    QString meldung() const override
    {
        return (ausschneiden_ ? QStringLiteral("konnte nicht verschoben werden. ")
                              : QStringLiteral("konnte nicht eingefügt werden. ")) +
               befehle::gehalten(db::Vorhaben::Aendern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        if (ausschneiden_) {
            QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = ? AND [FileAbove] = ?"),
                            {kMotor, kRootProtok}),
                     1);
            QCOMPARE(m->ClipboardKeys, QStringList{QString()});
        } else {
            // The copy is a template now; the row itself stays where it was.
            QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [Text] = 'Motor M1' AND "
                                               "[FileAbove] = ? AND [Katalog] = '1'"),
                            {kRootKatalo}),
                     1);
            QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = ? AND [FileAbove] = ?"),
                            {kMotor, kHalle}),
                     1);
        }
        QVERIFY(m->lvListView->item(QuotedKey(kMotor)) || !ausschneiden_);
    }

private:
    bool ausschneiden_;
};

// How often a window lost the activation while this lives.
class Deaktivierungen : public QObject {
public:
    explicit Deaktivierungen(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~Deaktivierungen() override
    {
        if (w_) w_->removeEventFilter(this);
    }
    int anzahl = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowDeactivate) ++anzahl;
        return false;
    }

private:
    QPointer<QWidget> w_;
};

class KatalogUmbenennen : public Katalog {
public:
    explicit KatalogUmbenennen(bool baum) : baum_(baum) {}
    void waehlen() override
    {
        if (!baum_) zeile(QStringLiteral("K-210"));
    }
    bool imBaum() const override { return baum_; }
    qortest::Datensatz datensatz() const override
    {
        return baum_ ? kostenstelle(QStringLiteral("0000000003"), QStringLiteral("Werk"))
                     : kostenstelle(QStringLiteral("0000000005"), QStringLiteral("K-210"));
    }
    void ausfuehren() override
    {
        KeyedItemView* view = baum_ ? static_cast<KeyedItemView*>(frm->tvTreeView) : frm->lvListView;
        // After a refusal that found the entry nowhere, nothing is chosen:
        // F2 opens no name to edit.
        if (!(baum_ ? frm->tvTreeView->selectedNode() : frm->lvListView->selectedItem())) {
            qortest::aktiviere(view);
            QTest::keyClick(view, Qt::Key_F2);
            QVERIFY(!view->labelEditing());
            return;
        }
        qortest::umbenennen(view, baum_ ? QStringLiteral("Werk A") : QStringLiteral("K-211"));
    }
    QString meldung() const override
    {
        return QStringLiteral("Kann Umbenennung nicht durchführen. ") + befehle::gehalten(db::Vorhaben::Aendern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        const QString t = QStringLiteral("Kostenstellen");
        QCOMPARE(textVon(fx, t, QStringLiteral("0000000003")), baum_ ? QStringLiteral("Werk A") : QStringLiteral("Werk"));
        QCOMPARE(textVon(fx, t, QStringLiteral("0000000005")), baum_ ? QStringLiteral("K-210") : QStringLiteral("K-211"));
        if (baum_) QCOMPARE(frm->lblTitle[1]->text(), QStringLiteral("Inhalt von: 'Kostenstellen\\Werk A'"));
    }

private:
    bool baum_;
};

// "Datei > Löschen" on the row "K-210", answered "Ja".
class KatalogLoeschen : public Katalog {
    void waehlen() override { zeile(QStringLiteral("K-210")); }
    qortest::Datensatz datensatz() const override { return kostenstelle(QStringLiteral("0000000005"), QStringLiteral("K-210")); }
    void ausfuehren() override { waehleImMenue(frm.get(), frm->mnuFile, frm->mnuFileDelete); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override
    {
        return QStringLiteral("konnte nicht gelöscht werden. ") + befehle::gehalten(db::Vorhaben::Loeschen);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [Kostenstellen] WHERE [FileTyp] <> 'X'")), 5 + int(kopienDavor().size()));
        QCOMPARE(textVon(fx, QStringLiteral("Kostenstellen"), QStringLiteral("0000000005")), QString());
        // (The copies that another program put before the row are listed
        // once the list is read anew.)
        const QStringList namen = qortest::names(frm->lvListView);
        QVERIFY2(namen == QStringList{QStringLiteral("K-200")} ||
                     namen == QStringList{QStringLiteral("K-200")} + QStringList(kopienDavor().size(), QStringLiteral("K-210")),
                 qPrintable(namen.join(QLatin1Char(','))));
    }
};

// "K-200" clicked and "K-210" added with Ctrl, then "Datei > Löschen",
// answered "Ja". When another program deleted "K-210", "K-200" is deleted
// and the other is named; when it changed it, nothing is deleted.
class KatalogLoeschenMarkierter : public Katalog {
    void waehlen() override
    {
        zeile(QStringLiteral("K-200"));
        klickeMitStrg(frm->lvListView, QStringLiteral("K-210"));
        QCOMPARE(frm->lvListView->selectedItems().size(), 2);
    }
    qortest::Datensatz datensatz() const override { return kostenstelle(QStringLiteral("0000000005"), QStringLiteral("K-210")); }
    bool landet(qortest::Eingriff e) const override { return e == qortest::Eingriff::Geloescht; }
    void ausfuehren() override { waehleImMenue(frm.get(), frm->mnuFile, frm->mnuFileDelete); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override
    {
        return QStringLiteral("konnte nicht gelöscht werden. ") + befehle::gehalten(db::Vorhaben::Loeschen);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [Kostenstellen] WHERE [FileTyp] <> 'X'")),
                 4 + int(kopienDavor().size()));
        QCOMPARE(textVon(fx, QStringLiteral("Kostenstellen"), QStringLiteral("0000000004")), QString());
        QCOMPARE(textVon(fx, QStringLiteral("Kostenstellen"), QStringLiteral("0000000005")), QString());
        // (The copies that another program put before the row are listed
        // once the list is read anew.)
        const QStringList namen = qortest::names(frm->lvListView);
        QVERIFY2(namen.isEmpty() || namen == QStringList(kopienDavor().size(), QStringLiteral("K-210")),
                 qPrintable(namen.join(QLatin1Char(','))));
    }
};

// "Datei > Eigenschaften" on the row "K-210": the property dialog opens
// (its own modal loop), the name box clicked and typed over; the runs go
// while it is open, each by Enter ("&OK"). A refused write keeps the dialog
// open with the name typed; a stored one closes it, and the catalog lists
// the new name.
class KatalogEigenschaften : public Katalog {
    void waehlen() override { zeile(QStringLiteral("K-210")); }
    qortest::Datensatz datensatz() const override { return kostenstelle(QStringLiteral("0000000005"), QStringLiteral("K-210")); }
    void laufen(const std::function<void()>& tabelle) override
    {
        befehle::inModalemFenster([this] { waehleImMenue(frm.get(), frm->mnuFile, frm->mnuFileEigenschaften); },
                                  QStringLiteral("frmKatalogEigenschaften"), [&] {
                                      dialog_ = qobject_cast<frmKatalogEigenschaften*>(QApplication::activeModalWidget());
                                      QVERIFY(dialog_);
                                      QVERIFY2(befehle::imVordergrund(dialog_), qPrintable(befehle::vorn()));
                                      QLineEdit* box = dialog_->txtProp.first();
                                      QCOMPARE(box->text(), QStringLiteral("K-210"));
                                      QTest::mouseClick(box, Qt::LeftButton);
                                      // A window manager on a busy machine may take the activation
                                      // away for a moment: the focus arrives with it again.
                                      const auto imFeld = [box] { return QApplication::focusWidget() == box; };
                                      if (!qortest::warteBis(imFeld, 5000)) qortest::aktiviere(dialog_);
                                      QVERIFY(qortest::warteBis(imFeld));
                                      qortest::markiere(box);
                                      qortest::tippe(box, QStringLiteral("K-212"));
                                      tabelle();
                                  });
        dialog_ = nullptr;
        // Once the dialog has closed, the catalog is read anew (with the
        // copies of the row that another program put before it, if any).
        if (gespeichertGesehen_)
            QCOMPARE(qortest::names(frm->lvListView), QStringList{QStringLiteral("K-200")} +
                                                          QStringList(kopienDavor().size(), QStringLiteral("K-210")) +
                                                          QStringList{QStringLiteral("K-212")});
    }
    QWidget* modalesFenster() const override { return dialog_; }
    // Enter in the name box: the dialog's default button "&OK".
    void ausfuehren() override { qortest::enter(dialog_->txtProp.first()); }
    QStringList fensterstand() const override
    {
        QStringList s = Katalog::fensterstand();
        if (dialog_ && dialog_->isVisible()) {
            qortest::aktiviere(dialog_);
            s << befehle::fokus() << QStringLiteral("Eigenschaften ") + (dialog_->isVisible() ? QStringLiteral("offen") : QStringLiteral("zu"));
            for (QLineEdit* e : dialog_->txtProp) s << e->text();
        }
        return s;
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(textVon(fx, QStringLiteral("Kostenstellen"), QStringLiteral("0000000005")), QStringLiteral("K-212"));
        QVERIFY(!dialog_->isVisible());
        gespeichertGesehen_ = true;
    }

    frmKatalogEigenschaften* dialog_ = nullptr;
    bool gespeichertGesehen_ = false;
};

// "Datei > Neu > Ordner" or "Datei > Neu > Text" in the folder "Werk": the
// new entry is listed and its name opens for editing.
class KatalogNeu : public Katalog {
public:
    explicit KatalogNeu(bool ordner) : ordner_(ordner) {}
    // The new entry goes into "Werk".
    qortest::Datensatz datensatz() const override { return kostenstelle(QStringLiteral("0000000003"), QStringLiteral("Werk")); }
    bool imBaum() const override { return true; }
    bool landet(qortest::Eingriff e) const override { return e == qortest::Eingriff::FeldGeaendert; }
    void ausfuehren() override
    {
        deaktiviert_ = std::make_unique<Deaktivierungen>(frm.get());
        waehleImMenue(frm.get(), frm->mnuFile, ordner_ ? frm->mnuFileNewOrdner : frm->mnuFileNewText, frm->mnuFileNew);
    }
    QString meldung() const override
    {
        return QStringLiteral("Neuer Eintrag konnte nicht angelegt werden. ") +
               befehle::gehalten(db::Vorhaben::Aendern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        const QString name = ordner_ ? QStringLiteral("Ordner") : QStringLiteral("File");
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [Kostenstellen] WHERE [Text] = ? AND [FileAbove] = ? "
                                           "AND [FileTyp] = ?"),
                        {name, QStringLiteral("0000000003"), ordner_ ? QStringLiteral("O") : QStringLiteral("F")}),
                 1);
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [Kostenstellen] WHERE [Text] = ?"), {name}), 1);
        // The name's editor has the focus once the window is active again;
        // a window the window system deactivated meanwhile (a busy machine,
        // after the menu) has ended the edit, as a desktop does when the
        // user turns to another window: the new entry is the current row.
        QVERIFY2(befehle::imVordergrund(frm.get()), qPrintable(befehle::vorn()));
        if (deaktiviert_ && deaktiviert_->anzahl > 0 && befehle::editor(frm->lvListView) == QLatin1String("kein Editor")) {
            QCOMPARE(frm->lvListView->selectedItem() ? frm->lvListView->selectedItem()->text(0) : QString(), name);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(befehle::editor(frm->lvListView), QStringLiteral("Editor: ") + name, 10000);
        }
        QCOMPARE(qortest::names(frm->lvListView).contains(name), true);
        if (ordner_) QCOMPARE(frm->tvTreeView->node(QStringLiteral("\"0000000003\""))->childCount(), 1);
    }
    void aufraeumen() override
    {
        if (frm && frm->lvListView->labelEditing()) qortest::esc(frm->lvListView);
        Katalog::aufraeumen();
    }

private:
    bool ordner_;
    std::unique_ptr<Deaktivierungen> deaktiviert_;
};

// The row "K-210" cut (Ctrl+X) or copied (Ctrl+C), the folder "Zentrale"
// clicked in the tree, then "Bearbeiten > Einfügen".
class KatalogEinfuegen : public Katalog {
public:
    explicit KatalogEinfuegen(bool ausschneiden) : ausschneiden_(ausschneiden) {}
    qortest::Datensatz datensatz() const override { return kostenstelle(QStringLiteral("0000000005"), QStringLiteral("K-210")); }
    void waehlen() override
    {
        zeile(QStringLiteral("K-210"));
        QTest::keyClick(frm->lvListView, ausschneiden_ ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(frm->ClipboardKeys, (QStringList{QString(), QStringLiteral("\"0000000005\"")}));
        ExplorerTree* tv = frm->tvTreeView;
        QTreeWidgetItem* zentrale = tv->node(QStringLiteral("\"0000000006\""));
        QVERIFY(zentrale);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(zentrale).center());
        QCOMPARE(frm->lvListView->Tag, QStringLiteral("\"0000000006\""));
    }
    void ausfuehren() override { waehleImMenue(frm.get(), frm->mnuEdit, frm->mnuEditPaste); }
    QString meldung() const override
    {
        return (ausschneiden_ ? QStringLiteral("konnte nicht verschoben werden. ")
                              : QStringLiteral("konnte nicht eingefügt werden. ")) +
               befehle::gehalten(db::Vorhaben::Aendern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        const auto unter = [&fx](const QString& ordner) {
            return zeilen(fx, QStringLiteral("SELECT count(*) FROM [Kostenstellen] WHERE [Text] = 'K-210' AND [FileAbove] = ?"),
                          {ordner});
        };
        QCOMPARE(unter(QStringLiteral("0000000006")), 1);
        QCOMPARE(unter(QStringLiteral("0000000003")), (ausschneiden_ ? 0 : 1) + int(kopienDavor().size()));
        // The moved row keeps its key; a copy gets a new one.
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [Kostenstellen] WHERE [FileIndex] = '0000000005' AND "
                                           "[FileAbove] = ?"),
                        {ausschneiden_ ? QStringLiteral("0000000006") : QStringLiteral("0000000003")}),
                 1);
        QCOMPARE(qortest::names(frm->lvListView), QStringList{QStringLiteral("K-210")});
        QCOMPARE(frm->ClipboardKeys.size(), ausschneiden_ ? 1 : 2);
    }

private:
    bool ausschneiden_;
};

// The folder "Ebene 1" clicked in the tree and cut (Ctrl+X), the root
// "Standards" clicked, then "Bearbeiten > Einfügen": the folder and its
// component become templates.
class OrdnerVerschieben : public Hauptfenster {
    void waehlen(qortest::Fixture&) override
    {
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kEbene)));
        QTest::keyClick(m->tvTreeView, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(m->ClipboardKeys, (QStringList{QString(), QuotedKey(kEbene)}));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kRootKatalo)));
    }
    qortest::Datensatz datensatz() const override { return anlage(kEbene, QStringLiteral("Ebene 1")); }
    bool imBaum() const override { return true; }
    void ausfuehren() override
    {
        // Given again after a move refused for the folder's content, which
        // empties the clipboard: cut again first, as its message says.
        if (std::exchange(nochmalsAusschneiden_, false)) {
            qortest::aktiviere(m->tvTreeView);
            QVERIFY(qortest::klickeOrdner(m, QuotedKey(kEbene)));
            QTest::keyClick(m->tvTreeView, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(m->ClipboardKeys.size(), 2);
            QVERIFY(qortest::klickeOrdner(m, QuotedKey(kRootKatalo)));
        }
        qortest::waehle(m, m->mnuEdit, m->mnuEditPaste);
    }
    QString meldung() const override
    {
        return QStringLiteral("konnte nicht verschoben werden. ") + befehle::gehalten(db::Vorhaben::Aendern);
    }
    // Into the other branch, the move changes every row below the folder:
    // a folder another program made in it, which the tree does not show,
    // refuses it; a component (which the window shows nowhere) goes with it.
    QList<FremdeAenderung> aenderungenVorDemBefehl() const override
    {
        const QString neu = QStringLiteral("0000000050");
        return {
            {QStringLiteral("ein Ordner darin angelegt"),
             {qortest::kopfZeile(neu, kEbene, QStringLiteral("O"), QStringLiteral("Ebene 2"))},
             QStringLiteral("Der Inhalt von 'Ebene 1' wurde inzwischen von einem anderen Programm geändert"),
             [this](qortest::Fixture&) { nochmalsAusschneiden_ = true; }},
            {QStringLiteral("eine Komponente darin angelegt"),
             {qortest::kopfZeile(neu, kEbene, QStringLiteral("F"), QStringLiteral("Lüfter L1"), QStringLiteral("0"),
                                 QStringLiteral("L-001"))},
             QString(),
             [neu](qortest::Fixture& fx) {
                 QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = ? AND "
                                                    "[Katalog] = '1'"),
                                 {neu}),
                          1);
             }},
        };
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = ? AND [FileAbove] = ? "
                                           "AND [Katalog] = '1'"),
                        {kEbene, kRootKatalo}),
                 1);
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = '0000000008' AND "
                                           "[FileAbove] = ? AND [Katalog] = '1'"),
                        {kEbene}),
                 1);
        QTreeWidgetItem* ebene = m->tvTreeView->node(QuotedKey(kEbene));
        QVERIFY(ebene && ebene->parent() == m->tvTreeView->node(QuotedKey(kRootKatalo)));
        QCOMPARE(m->ClipboardKeys, QStringList{QString()});
    }

private:
    mutable bool nochmalsAusschneiden_ = false;
};

// ---- reads of a catalog --------------------------------------------------------

// The cost-centre catalog opened from the main window's menu "Kataloge"
// (a user of level Administrator), for the first time or again after it
// was opened and closed once. The user closes it through its title bar
// once it is shown.
class KatalogOeffnen : public befehle::Lesung {
public:
    explicit KatalogOeffnen(bool nochmal) : nochmal_(nochmal) {}
    void vorbereiten(qortest::Fixture& fx) override
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
        qortest::addKostenstellen(fx);
        m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(m);
        k = frmKatalogKostenstelle;
        QVERIFY(k && !k->bolFensterInitialisiert);
        if (nochmal_) {
            ausfuehren();
            QVERIFY(k->bolFensterInitialisiert);
            // The user left it on "Werk", with K-210 marked.
            QTreeWidgetItem* werk = k->tvTreeView->node(QStringLiteral("\"0000000003\""));
            QVERIFY(werk);
            k->tvTreeView->selectNode(werk);
            k->tvTreeView_NodeClick(werk);
            k->lvListView->selectItemAlone(k->lvListView->item(QStringLiteral("\"0000000005\"")));
        }
    }
    void aendern(befehle::AndereArbeit& a) override { befehle::kostenstellenAendern(a); }
    void ausfuehren() override
    {
        QTimer zu;
        zu.setInterval(10);
        QObject::connect(&zu, &QTimer::timeout, [this, &zu] {
            if (QApplication::activeModalWidget() != k || !k->isActiveWindow()) return;
            zu.stop();
            k->close();
        });
        zu.start();
        qortest::waehle(m, m->mnuKatalog, m->mnuKatalogKostenstellen);
        QVERIFY(QTest::qWaitFor([this] { return !k->isVisible(); }));
    }
    bool oeffnet() const override { return true; }
    QStringList fensterstand() const override
    {
        QStringList s{k->isVisible() ? QStringLiteral("gezeigt") : QStringLiteral("verborgen"),
                      k->bolFensterInitialisiert ? QStringLiteral("eingerichtet") : QStringLiteral("nicht eingerichtet"),
                      befehle::auswahl(k->tvTreeView), befehle::auswahl(k->lvListView), k->lblTitle[1]->text()};
        return s << befehle::katalogGezeigt(k);
    }
    QStringList gezeigt() const override { return befehle::katalogGezeigt(k); }
    QStringList abfrage(qortest::Fixture& fx) const override { return befehle::katalogAbfrage(fx, k); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::NichtGeoeffnet); }
    void aufraeumen() override { delete frmMain::instance(); }

private:
    bool nochmal_;
    frmMain* m = nullptr;
    frmKatalog* k = nullptr;
};

// "Ansicht > Aktualisieren" in the cost-centre catalog, "Werk" listed.
class KatalogAktualisieren : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        katalog.vorbereiten(fx);
        frm = katalog.fenster();
    }
    void aendern(befehle::AndereArbeit& a) override { befehle::kostenstellenAendern(a); }
    void ausfuehren() override { waehleImMenue(frm, frm->mnuView, frm->mnuViewRefresh); }
    QStringList fensterstand() const override { return katalog.fensterstand(); }
    QStringList gezeigt() const override { return befehle::katalogGezeigt(frm); }
    QStringList abfrage(qortest::Fixture& fx) const override { return befehle::katalogAbfrage(fx, frm); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void aufraeumen() override { katalog.aufraeumen(); }

protected:
    struct OffenerKatalog : Katalog {
        void ausfuehren() override {}
        QString meldung() const override { return QString(); }
        void gespeichert(qortest::Fixture&) override {}
        frmKatalog* fenster() const { return frm.get(); }
    } katalog;
    frmKatalog* frm = nullptr;
};

// "Datei > Drucken > alle" in the cost-centre catalog: the listing holds the
// catalog as the table holds it now, paths included.
class KatalogDrucken : public KatalogAktualisieren {
    void ausfuehren() override { waehleImMenue(frm, frm->mnuFile, frm->mnuFileDruckenAlle[0], frm->mnuFileDrucken); }
    bool druckt() const override { return true; }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    QStringList gezeigt() const override
    {
        auto* drucker = dynamic_cast<qortest::FakePrinter*>(&PrinterF::instance().printer());
        QStringList aus;
        if (!drucker || drucker->documents().isEmpty()) return aus;
        for (const auto& seite : drucker->documents().last())
            for (const auto& stueck : seite) {
                const QString t = stueck.text;
                if (t == katalog::kopfTitel(frm->strKatalogTitel) || t.startsWith(QStringLiteral("               Blatt")) ||
                    t.startsWith(QStringLiteral("   Gedruckt")) || t == QLatin1String("---"))
                    continue;
                aus << t;
            }
        return aus;
    }
    // The listing from the table: under each folder its path, its entries
    // by name with their description, then its folders by name.
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList aus;
        std::function<void(const QString&, const QString&)> ordner = [&](const QString& key, const QString& pfad) {
            bool pfadGedruckt = false;
            for (const QVariantList& r : fx.db()->query(
                     QStringLiteral("SELECT [Text],[BESCHREIBUNG] FROM [Kostenstellen] WHERE [FileAbove] = ? AND [FileTyp] = 'F' "
                                    "ORDER BY [Text]"),
                     {key})) {
                if (!pfadGedruckt) aus << pfad;
                pfadGedruckt = true;
                const QString b = r.value(1).toString();
                aus << QStringLiteral("-") + r.value(0).toString() +
                           (b.trimmed().isEmpty() ? QString() : QStringLiteral("     ---     ") + b);
            }
            for (const QVariantList& r : fx.db()->query(
                     QStringLiteral("SELECT [FileIndex],[Text] FROM [Kostenstellen] WHERE [FileAbove] = ? AND [FileTyp] = 'O' "
                                    "ORDER BY [Text]"),
                     {key}))
                ordner(r.value(0).toString(),
                       (pfad.isEmpty() ? QString() : pfad + QLatin1Char('\\')) + r.value(1).toString());
        };
        ordner(QStringLiteral("ROOT"), QString());
        return aus;
    }
};

const befehle::LesungEintrag l1(QStringLiteral("Katalog: erstes Öffnen aus dem Menü Kataloge"),
                                [] { return std::make_unique<KatalogOeffnen>(false); });
const befehle::LesungEintrag l2(QStringLiteral("Katalog: erneutes Öffnen aus dem Menü Kataloge"),
                                [] { return std::make_unique<KatalogOeffnen>(true); });
const befehle::LesungEintrag l3(QStringLiteral("Katalog: Aktualisieren"), [] { return std::make_unique<KatalogAktualisieren>(); });
const befehle::LesungEintrag l4(QStringLiteral("Katalog: Drucken, alle"), [] { return std::make_unique<KatalogDrucken>(); });

const befehle::Eintrag e13(QStringLiteral("Katalog: Neu, Ordner"), [] { return std::make_unique<KatalogNeu>(true); });
const befehle::Eintrag e14(QStringLiteral("Katalog: Neu, Text"), [] { return std::make_unique<KatalogNeu>(false); });
const befehle::Eintrag e15(QStringLiteral("Katalog: Ausschneiden und Einfügen"), [] { return std::make_unique<KatalogEinfuegen>(true); });
const befehle::Eintrag e16(QStringLiteral("Katalog: Kopieren und Einfügen"), [] { return std::make_unique<KatalogEinfuegen>(false); });
const befehle::Eintrag e17(QStringLiteral("Hauptfenster: Ordner im Baum ausschneiden und einfügen"),
                           [] { return std::make_unique<OrdnerVerschieben>(); });

const befehle::Eintrag e1(QStringLiteral("Hauptfenster: Umbenennen im Baum"), [] { return std::make_unique<UmbenennenImBaum>(); });
const befehle::Eintrag e2(QStringLiteral("Hauptfenster: Umbenennen in der Liste"),
                          [] { return std::make_unique<UmbenennenInDerListe>(); });
const befehle::Eintrag e3(QStringLiteral("Hauptfenster: Anlegen Technische Einrichtung"),
                          [] { return std::make_unique<Anlegen>(true); });
const befehle::Eintrag e4(QStringLiteral("Hauptfenster: Anlegen Komponente"), [] { return std::make_unique<Anlegen>(false); });
const befehle::Eintrag e5(QStringLiteral("Hauptfenster: Löschen einer Zeile der Liste"),
                          [] { return std::make_unique<Loeschen>(); });
const befehle::Eintrag e7(QStringLiteral("Hauptfenster: Ausschneiden und Einfügen"), [] { return std::make_unique<Einfuegen>(true); });
const befehle::Eintrag e8(QStringLiteral("Hauptfenster: Kopieren und Einfügen"), [] { return std::make_unique<Einfuegen>(false); });
const befehle::Eintrag e9(QStringLiteral("Katalog: Umbenennen im Baum"), [] { return std::make_unique<KatalogUmbenennen>(true); });
const befehle::Eintrag e10(QStringLiteral("Katalog: Umbenennen in der Liste"),
                           [] { return std::make_unique<KatalogUmbenennen>(false); });
const befehle::Eintrag e11(QStringLiteral("Katalog: Löschen"), [] { return std::make_unique<KatalogLoeschen>(); });
const befehle::Eintrag e12(QStringLiteral("Katalog: Eigenschaften"), [] { return std::make_unique<KatalogEigenschaften>(); });
const befehle::Eintrag e18(QStringLiteral("Hauptfenster: Löschen markierter Zeilen der Liste"),
                           [] { return std::make_unique<LoeschenMarkierter>(false); });
const befehle::Eintrag e19(QStringLiteral("Hauptfenster: Löschen markierter Zeilen der Suchansicht"),
                           [] { return std::make_unique<LoeschenMarkierter>(true); });
const befehle::Eintrag e20(QStringLiteral("Katalog: Löschen markierter Einträge"),
                           [] { return std::make_unique<KatalogLoeschenMarkierter>(); });

}  // namespace
