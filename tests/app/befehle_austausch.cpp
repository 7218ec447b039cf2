// The commands of the data exchange: the component import of the main
// window, the protocol window's import of positions, the old-format import
// and the component exports to Access and Excel (they read the database).
// The file dialogs are answered through the exchange's dialog seam, the
// table picker by a click on its first table and "&OK".
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "exchange/altformat.h"
#include "exchange/dateiwahl.h"
#include "exchange/frmImport.h"
#include "exchange/frmProtokollTabelle.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/positionsaustausch.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/protokollgrid.h"
#include "tests/app/befehle.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"

namespace {

int anzahl(qortest::Fixture& fx, const QString& sql)
{
    return fx.db()->scalar(sql).toInt();
}

// The exchange files of a folder, a temporary one of an export (hidden,
// ".QOR_Objekte.mdb.XXXXXX") included.
QString dateien(const QString& ordner)
{
    return QStringLiteral("Dateien: ") +
           QDir(ordner)
               .entryList({QStringLiteral("QOR_*"), QStringLiteral(".QOR_*")}, QDir::Files | QDir::Hidden, QDir::Name)
               .join(QStringLiteral(", "));
}

// The focus in words once the desktop has given it back after a message
// (a second at most: a window manager does it in its own time).
QString fokusDanach()
{
    (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 1000);
    return befehle::fokus();
}

// The main window over "Halle 1" with "Pumpe P1" clicked in its list: the
// exports take it, the import adds to the folder.
class ImHauptfenster : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        fx_ = &fx;
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
        dateiVorbereiten(fx);
        exchange::setDateiDialog([this](bool, const QString&, const QString&) { return datei_; });
        m_ = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m_));
        QVERIFY(qortest::klickeOrdner(m_, QuotedKey(QStringLiteral("0000000001"))));
        QVERIFY(qortest::klickeEintrag(m_, QStringLiteral("Pumpe P1")));
    }
    QStringList fensterstand() const override
    {
        return QStringList{fokusDanach(), befehle::auswahl(m_->tvTreeView), befehle::auswahl(m_->lvListView),
                           m_->lvListView->Tag, m_->statusText(), dateien(fx_->folder())} +
               befehle::menues(m_);
    }
    void aufraeumen() override
    {
        exchange::setDateiDialog({});
        delete frmMain::instance();
    }

protected:
    virtual void dateiVorbereiten(qortest::Fixture& fx) = 0;
    void waehle(QAction* eintrag) { qortest::waehle(m_, m_->mnuFile, eintrag); }

    qortest::Fixture* fx_ = nullptr;
    frmMain* m_ = nullptr;
    QString datei_;
};

// "Impo&rt Komponenten mit Auftragspositionen (Access-Format)" of an export
// of Pumpe P1 and Motor M1 with Pumpe's two positions.
class KomponentenImport : public ImHauptfenster {
    void dateiVorbereiten(qortest::Fixture& fx) override
    {
        datei_ = fx.folder() + QStringLiteral("/QOR_Auftraege.mdb");
        exchange::ExportKomponentenAccess(*fx.db(), {QStringLiteral("0000000002"), QStringLiteral("0000000003")}, datei_,
                                          true);
    }
    void ausfuehren() override { waehle(m_->mnuFileImportAuftraege); }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(anzahl(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = '0000000001' AND "
                                           "[Text] IN ('Pumpe P1( 2)', 'Motor M1( 2)')")),
                 2);
        QCOMPARE(anzahl(fx, QStringLiteral("SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] = (SELECT "
                                           "[FileIndex] FROM [ProtokollKopf] WHERE [Text] = 'Pumpe P1( 2)')")),
                 2);
        QCOMPARE(m_->lvListView->itemCount(), 4);
    }
};

// "&Export markierte Komponenten (Access-Format)" of Pumpe P1: the failed
// run leaves no file, not even a temporary one.
class AccessExport : public ImHauptfenster {
    void dateiVorbereiten(qortest::Fixture& fx) override { datei_ = fx.folder() + QStringLiteral("/QOR_Objekte.mdb"); }
    void ausfuehren() override { waehle(m_->mnuFileExportObjekt); }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    void gespeichert(qortest::Fixture&) override
    {
        const exchange::ImportTabelle t = exchange::TabelleLesen(datei_, exchange::kTabelleObjekte);
        QCOMPARE(t.zeilen.size(), 1);
        QCOMPARE(t.zeilen[0].value(t.spalte(QStringLiteral("Name"))).toString(), QStringLiteral("Pumpe P1"));
    }
};

// "Export markierte Komponenten (E&xcel-Format)" of Pumpe P1, without the
// header rows, the workbook not opened afterwards.
class ExcelExport : public ImHauptfenster {
    void dateiVorbereiten(qortest::Fixture& fx) override { datei_ = fx.folder() + QStringLiteral("/QOR_Objekte.xlsx"); }
    void ausfuehren() override { waehle(m_->mnuFileExportExcelObjekt); }
    QList<int> antworten(bool gehalten) const override
    {
        if (gehalten) return {vbNo};
        return {vbNo, vbOK, vbNo};
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    void gespeichert(qortest::Fixture&) override
    {
        QVERIFY(QFileInfo(datei_).isFile());
        QVERIFY(QFileInfo(datei_).size() > 0);
    }
};

// The protocol window of Motor M1 imports the table of Pumpe P1's two
// positions. Its menu item is hidden in the window's design: the command
// is its handler.
class PositionsImport : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
        datei_ = fx.folder() + QStringLiteral("/QOR_AuftraegeKomp.mdb");
        exchange::PositionenExportieren(*fx.db(), QStringLiteral("0000000002"), datei_, [] { return true; });
        exchange::setDateiDialog([this](bool, const QString&, const QString&) { return datei_; });
        m_ = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m_));
        QVERIFY(qortest::klickeOrdner(m_, QuotedKey(QStringLiteral("0000000001"))));
        QVERIFY(qortest::klickeEintrag(m_, QStringLiteral("Motor M1"), true));
        frmMDIProtokolle* rahmen = frmMDIProtokolle::instanceIfAny();
        QVERIFY(rahmen && rahmen->mdiArea()->activeSubWindow());
        fenster_ = qobject_cast<frmProtokoll*>(rahmen->mdiArea()->activeSubWindow()->widget());
        QVERIFY(fenster_);
        QCOMPARE(fenster_->Zustand.Tag, QStringLiteral("0000000003"));
        QVERIFY(QTest::qWaitForWindowActive(fenster_->window()));
        // The table picker, when it comes: a click on the first table, "&OK".
        QObject::connect(&picker_, &QTimer::timeout, &picker_, [] {
            auto* p = qobject_cast<exchange::frmProtokollTabelle*>(QApplication::activeModalWidget());
            if (!p || !p->isVisible() || !p->lvListView->topLevelItem(0)) return;
            QTreeWidget* lv = p->lvListView;
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(0)).center());
            QTest::mouseClick(p->cmdOk, Qt::LeftButton);
        });
        picker_.start(20);
    }
    void ausfuehren() override { fenster_->mnuAnweisungenImport_Click(); }
    QStringList fensterstand() const override
    {
        return QStringList{fokusDanach(), befehle::auswahl(fenster_->dbGrid), befehle::editor(fenster_->dbGrid),
                           QString::number(fenster_->gridModel->rowCount())} +
               befehle::menues(fenster_->window());
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(anzahl(fx, QStringLiteral("SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] = '0000000003'")), 2);
        QCOMPARE(fenster_->gridModel->rowCount(), 2 + 1);   // and the row for a new position
    }
    void aufraeumen() override
    {
        picker_.stop();
        exchange::setDateiDialog({});
        delete frmMDIProtokolle::instanceIfAny();
        delete frmMain::instance();
    }

private:
    frmMain* m_ = nullptr;
    frmProtokoll* fenster_ = nullptr;
    QString datei_;
    QTimer picker_;
};

// "ProtokollKopf importieren" of the old-format window ("Import") with a
// file of one old header: it writes the old database "OldQor.mdb", which
// another program holds in the first run.
class AltformatImport : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        exchange::altformat::ErzeugeWennFehlt(fx.folder());
        datei_ = fx.folder() + QStringLiteral("/kopf.txt");
        QFile f(datei_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("H1\r\n97\r\n05\r\n\r\n\r\nK1\r\n01\r\nS1\r\nA\r\nGebl\xe4se\r\n\r\n\r\n\r\n");
        f.close();
        exchange::setDateiDialog([this](bool, const QString&, const QString&) { return datei_; });
        fenster_ = exchange::frmImport::zeig();
        QVERIFY(fenster_);
        QVERIFY(QTest::qWaitForWindowActive(fenster_));
        QMenuBar* leiste = fenster_->menuBar();
        QMenu* menue = nullptr;
        for (QAction* a : leiste->actions())
            if (a->text() == QStringLiteral("&Import")) menue = a->menu();
        QVERIFY(menue);
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(menue->menuAction()).center());
        QVERIFY(QTest::qWaitFor([menue] { return menue->isVisible(); }));
        for (QAction* a : menue->actions())
            if (a->text() == QStringLiteral("Protokoll&Kopf")) QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(a).center());
        QVERIFY(QTest::qWaitFor([menue] { return !menue->isVisible(); }));
        QCOMPARE(fenster_->cmdDo->text(), QStringLiteral("ProtokollKopf importieren"));
        // The button the user clicks has the focus (a click gives it).
        qortest::fokus(fenster_->cmdDo);
    }
    QString datenbank(qortest::Fixture& fx) const override { return fx.folder() + QStringLiteral("/OldQor.mdb"); }
    void ausfuehren() override { QTest::mouseClick(fenster_->cmdDo, Qt::LeftButton); }
    QStringList fensterstand() const override
    {
        return QStringList{fokusDanach(), befehle::auswahl(fenster_->DBGrid1), fenster_->lblGrid1->text(),
                           QString::number(fenster_->modell->rowCount()),
                           fenster_->DBGrid1->isVisible() ? QStringLiteral("Tabelle sichtbar") : QStringLiteral("Tabelle verborgen")} +
               befehle::menues(fenster_);
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    void gespeichert(qortest::Fixture& fx) override
    {
        auto alt = db::Database::shared(fx.folder() + QStringLiteral("/OldQor.mdb"));
        QCOMPARE(alt->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [Benennung] = 'Gebläse'")).toInt(), 1);
        QCOMPARE(fenster_->modell->rowCount(), 1);
    }
    void aufraeumen() override
    {
        exchange::setDateiDialog({});
        delete fenster_.data();
    }

private:
    QPointer<exchange::frmImport> fenster_;
    QString datei_;
};

const befehle::Eintrag komponentenImport(QStringLiteral("Austausch: Import Komponenten mit Auftragspositionen"),
                                         [] { return std::make_unique<KomponentenImport>(); });
const befehle::Eintrag accessExport(QStringLiteral("Austausch: Export Komponenten (Access)"),
                                    [] { return std::make_unique<AccessExport>(); });
const befehle::Eintrag excelExport(QStringLiteral("Austausch: Export Komponenten (Excel)"),
                                   [] { return std::make_unique<ExcelExport>(); });
const befehle::Eintrag positionsImport(QStringLiteral("Austausch: Import der Positionen im Protokollfenster"),
                                       [] { return std::make_unique<PositionsImport>(); });
const befehle::Eintrag altformatImport(QStringLiteral("Austausch: Altformat-Import ProtokollKopf"),
                                       [] { return std::make_unique<AltformatImport>(); });

}  // namespace
