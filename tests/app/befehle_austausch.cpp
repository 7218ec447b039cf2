// The commands of the data exchange: the component import of the main
// window, the protocol window's import of positions, the old-format import
// and the component exports to Access and Excel (they read the database).
// The file dialogs of the main and the old-format window are answered
// through the exchange's dialog seam; those of the protocol window are the
// real dialog, typed into, and its table picker is clicked inside its own
// loop, as the user meets them.
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>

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
#include "tests/support/dateidialog.h"
#include "tests/support/eingabe.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/warten.h"

namespace {

int anzahl(qortest::Fixture& fx, const QString& sql)
{
    return fx.db()->scalar(sql).toInt();
}

// The exchange files of a folder, a temporary one of an export (hidden,
// ".QOR_Objekte.mdb.XXXXXX") included. A journal that a write failing
// half-way leaves beside its file is SQLite's way back to the file as it
// was (the next program that opens the file takes it): not counted; the
// file's stand (stand) tells what the file holds.
QString dateien(const QString& ordner)
{
    QStringList d = QDir(ordner).entryList({QStringLiteral("QOR_*"), QStringLiteral(".QOR_*")}, QDir::Files | QDir::Hidden,
                                           QDir::Name);
    d.removeIf([](const QString& n) { return n.endsWith(QLatin1String("-journal")); });
    return QStringLiteral("Dateien: ") + d.join(QStringLiteral(", "));
}

// The stand of a database file as one line (a checksum per table).
QString stand(const QString& pfad)
{
    const auto s = qortest::tabellenStand(pfad);
    QStringList teile;
    for (auto it = s.cbegin(); it != s.cend(); ++it) teile << it.key() + QLatin1Char('=') + QString::fromLatin1(it.value());
    return QFileInfo(pfad).fileName() + QStringLiteral(": ") + teile.join(QLatin1Char(' '));
}

// The main window over "Halle 1" and the protocol window of the component
// called name, opened by a double click on its row, active.
frmProtokoll* protokollfenster(frmMain*& m, const QString& name)
{
    qortest::setExplorerGlobals();
    intKopfIndex = {0};
    return qortest::protokollfensterOeffnen(m, name);
}

using befehle::anlagenzeile;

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
        return QStringList{befehle::fokus(), befehle::auswahl(m_->tvTreeView), befehle::auswahl(m_->lvListView),
                           m_->lvListView->Tag, m_->statusText(), dateien(fx_->folder())} +
               befehle::menues(m_);
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Aendern); }
    void aufraeumen() override
    {
        exchange::setDateiDialog({});
        delete frmMain::instance();
    }
    // The component of the list's current row; for an import, the folder
    // the tree shows.
    QString aktuelleZeile() const override
    {
        return befehle::aktuellerSchluessel(datensatz().name == QLatin1String("Halle 1") ? static_cast<QTreeWidget*>(m_->tvTreeView)
                                                                                          : m_->lvListView);
    }
    // An export of the component as it is now, an import into the folder
    // still chosen.
    bool landet(qortest::Eingriff e) const override { return e == qortest::Eingriff::FeldGeaendert; }

protected:
    virtual void dateiVorbereiten(qortest::Fixture& fx) = 0;
    void waehle(QAction* eintrag) { qortest::waehle(m_, m_->mnuFile, eintrag); }

    qortest::Fixture* fx_ = nullptr;
    frmMain* m_ = nullptr;
    QString datei_;
};

// A command of the "Datei" menu on components, without or (mit) with their
// order positions: the one of its two menu items, on the exchange file
// "QOR_Objekte" or "QOR_Auftraege" with the ending given.
class KomponentenDatei : public ImHauptfenster {
public:
    using Menuepunkt = QAction* frmMain::*;
    KomponentenDatei(bool mit, Menuepunkt ohnePositionen, Menuepunkt mitPositionen, const QString& endung)
        : mit_(mit), punkt_(mit ? mitPositionen : ohnePositionen), endung_(endung)
    {
    }

protected:
    void dateiVorbereiten(qortest::Fixture& fx) override
    {
        datei_ = fx.folder() + (mit_ ? QStringLiteral("/QOR_Auftraege") : QStringLiteral("/QOR_Objekte")) + endung_;
    }
    void ausfuehren() override { waehle(m_->*punkt_); }

    const bool mit_;

private:
    const Menuepunkt punkt_;
    const QString endung_;
};

// "&Import Komponenten (Access-Format)" or, mit, "Impo&rt Komponenten mit
// Auftragspositionen (Access-Format)" of an export of Pumpe P1 and Motor M1
// (with Pumpe's two positions).
class KomponentenImport : public KomponentenDatei {
public:
    explicit KomponentenImport(bool mit)
        : KomponentenDatei(mit, &frmMain::mnuFileImportObjekt, &frmMain::mnuFileImportAuftraege, QStringLiteral(".mdb"))
    {
    }
    // The components go into "Halle 1".
    qortest::Datensatz datensatz() const override { return anlagenzeile(QStringLiteral("0000000001"), QStringLiteral("Halle 1")); }

private:
    void dateiVorbereiten(qortest::Fixture& fx) override
    {
        KomponentenDatei::dateiVorbereiten(fx);
        exchange::ExportKomponentenAccess(*fx.db(), {QStringLiteral("0000000002"), QStringLiteral("0000000003")}, datei_,
                                          mit_);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(anzahl(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = '0000000001' AND "
                                           "[Text] IN ('Pumpe P1( 2)', 'Motor M1( 2)')")),
                 2);
        QCOMPARE(anzahl(fx, QStringLiteral("SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] = (SELECT "
                                           "[FileIndex] FROM [ProtokollKopf] WHERE [Text] = 'Pumpe P1( 2)')")),
                 mit_ ? 2 : 0);
        QCOMPARE(m_->lvListView->itemCount(), 4);
    }
};

// "&Export markierte Komponenten (Access-Format)" or, mit, "Export markierte
// Komponenten mit Auftragsp&ositionen (Access-Format)" of Pumpe P1: the
// failed run leaves no file, not even a temporary one.
class AccessExport : public KomponentenDatei {
public:
    QString meldung() const override { return QStringLiteral("Es wurde nichts exportiert."); }
    explicit AccessExport(bool mit)
        : KomponentenDatei(mit, &frmMain::mnuFileExportObjekt, &frmMain::mnuFileExportAuftraege, QStringLiteral(".mdb"))
    {
    }
    qortest::Datensatz datensatz() const override { return anlagenzeile(QStringLiteral("0000000002"), QStringLiteral("Pumpe P1")); }

private:
    void gespeichert(qortest::Fixture&) override
    {
        const exchange::ImportTabelle t = exchange::TabelleLesen(datei_, mit_ ? exchange::kTabelleAuftraege : exchange::kTabelleObjekte);
        QCOMPARE(t.zeilen.size(), mit_ ? 3 : 1);
        QCOMPARE(t.zeilen[0].value(t.spalte(mit_ ? QStringLiteral("Objekt_Name") : QStringLiteral("Name"))).toString(),
                 QStringLiteral("Pumpe P1"));
        if (mit_)
            QCOMPARE(t.zeilen[2].value(t.spalte(QStringLiteral("Auftragsposition_Text"))).toString(), QStringLiteral("Lager prüfen"));
    }
};

// "Export markierte Komponenten (E&xcel-Format)" or, mit, "Export markierte
// Komponenten mit Auftragspositionen (Excel-For&mat)" of Pumpe P1, without
// the header rows, the workbook not opened afterwards.
class ExcelExport : public KomponentenDatei {
public:
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Exportieren); }
    explicit ExcelExport(bool mit)
        : KomponentenDatei(mit, &frmMain::mnuFileExportExcelObjekt, &frmMain::mnuFileExportExcelAuftraege,
                           QStringLiteral(".xlsx"))
    {
    }
    qortest::Datensatz datensatz() const override { return anlagenzeile(QStringLiteral("0000000002"), QStringLiteral("Pumpe P1")); }

private:
    QList<int> antworten(bool gehalten) const override
    {
        if (gehalten) return {vbNo};
        return {vbNo, vbOK, vbNo};
    }
    void gespeichert(qortest::Fixture&) override
    {
        QVERIFY(QFileInfo(datei_).isFile());
        QVERIFY(QFileInfo(datei_).size() > 0);
    }
};

// The protocol window of a component, opened from the main window, with its
// positions' exchange file "QOR_AuftraegeKomp.mdb". The items "&Importieren"
// and "&Exportieren" of its menu "&Komponente" are hidden and off by the
// window's design, so that no menu leads to the commands: they start at the
// handler of their items and from there meet what the user meets, the real
// file dialog (the file's path typed, Enter), the table picker and the
// messages.
class ImProtokollfenster : public befehle::Befehl {
public:
    ImProtokollfenster(const QString& komponente, const QString& schluessel) : komponente_(komponente), schluessel_(schluessel) {}
    void vorbereiten(qortest::Fixture& fx) override
    {
        fx_ = &fx;
        datei_ = fx.folder() + QStringLiteral("/QOR_AuftraegeKomp.mdb");
        dateiVorbereiten(fx);
        exchange::setDateiDialog({});
        dialog_ = std::make_unique<qortest::EchterDateidialog>(datei_);
        fenster_ = protokollfenster(m_, komponente_);
        QVERIFY(fenster_);
        QCOMPARE(fenster_->Zustand.Tag, schluessel_);
    }
    QStringList fensterstand() const override
    {
        return QStringList{befehle::fokus(), befehle::auswahl(fenster_->dbGrid), befehle::editor(fenster_->dbGrid),
                           QString::number(fenster_->gridModel->rowCount()), dateien(fx_->folder()), stand(datei_)} +
               befehle::menues(fenster_->window());
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Aendern); }
    void aufraeumen() override
    {
        dialog_.reset();
        delete frmMDIProtokolle::instanceIfAny();
        delete frmMain::instance();
    }
    // The component the protocol window shows.
    QString aktuelleZeile() const override { return fenster_ && fenster_->isVisible() ? fenster_->Zustand.Tag : QString(); }
    // Positions of the component as it is now, into the component still chosen.
    bool landet(qortest::Eingriff e) const override { return e == qortest::Eingriff::FeldGeaendert; }

protected:
    virtual void dateiVorbereiten(qortest::Fixture&) {}

    qortest::Fixture* fx_ = nullptr;
    frmMain* m_ = nullptr;
    QPointer<frmProtokoll> fenster_;
    QString datei_;
    std::unique_ptr<qortest::EchterDateidialog> dialog_;

private:
    const QString komponente_;
    const QString schluessel_;
};

// The protocol window of Motor M1 imports the table of Pumpe P1's two
// positions.
class PositionsImport : public ImProtokollfenster {
public:
    PositionsImport() : ImProtokollfenster(QStringLiteral("Motor M1"), QStringLiteral("0000000003")) {}
    // The positions go into "Motor M1".
    qortest::Datensatz datensatz() const override { return anlagenzeile(QStringLiteral("0000000003"), QStringLiteral("Motor M1")); }
    // The table picker, when it comes (not while the database is held): a
    // click on its first table, then on "&OK". (A window closed because its
    // component went offers the command no more.)
    void ausfuehren() override
    {
        if (!fenster_ || !fenster_->isVisible()) return;
        befehle::wennModalesFenster([this] { fenster_->mnuAnweisungenImport_Click(); }, QStringLiteral("frmProtokollTabelle"), [] {
            auto* p = qobject_cast<exchange::frmProtokollTabelle*>(QApplication::activeModalWidget());
            QVERIFY(p && p->lvListView->topLevelItem(0));
            QTreeWidget* lv = p->lvListView;
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(0)).center());
            QTest::mouseClick(p->cmdOk, Qt::LeftButton);
        });
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY(dialog_->beantwortet > 0);
        QCOMPARE(anzahl(fx, QStringLiteral("SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] = '0000000003'")), 2);
        QCOMPARE(fenster_->gridModel->rowCount(), 2 + 1);   // and the row for a new position
    }

private:
    void dateiVorbereiten(qortest::Fixture& fx) override
    {
        exchange::PositionenExportieren(*fx.db(), QStringLiteral("0000000002"), datei_, [] { return true; });
    }
};

// "&Löschen" in the table picker of the protocol window's position import:
// the picker lists the exchange file's two tables, the first (Motor M1's)
// is clicked, "&Löschen" answered "Ja", and the picker left with
// "&Abbrechen" (a failed delete leaves it open on the same tables). It
// writes the exchange file, which another program reads in the first run:
// the table list is read, the drop cannot be committed.
class ImportTabelleLoeschen : public ImProtokollfenster {
public:
    ImportTabelleLoeschen() : ImProtokollfenster(QStringLiteral("Motor M1"), QStringLiteral("0000000003")) {}
    QString datenbank(qortest::Fixture&) const override { return datei_; }
    bool nurGelesen() const override { return true; }
    QList<int> antworten(bool) const override { return {vbYes}; }
    // Held, full or failing, the message names the exchange file (the
    // table picker's own test reads it) and says that nothing was deleted.
    QString meldung() const override { return QStringLiteral("Es wurde nichts gelöscht."); }
    void ausfuehren() override
    {
        befehle::wennModalesFenster([this] { fenster_->mnuAnweisungenImport_Click(); }, QStringLiteral("frmProtokollTabelle"), [this] {
            auto* p = qobject_cast<exchange::frmProtokollTabelle*>(QApplication::activeModalWidget());
            QVERIFY(p && p->lvListView->topLevelItem(0));
            QTreeWidget* lv = p->lvListView;
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(0)).center());
            QTest::mouseClick(p->cmdLoeschen, Qt::LeftButton);
            QVERIFY(p->isVisible());
            // What the picker lists after the delete, and what stays marked.
            gesehen_ = p->tabellen();
            gesehen_.sort();
            markiert_.clear();
            for (const QTreeWidgetItem* i : lv->selectedItems()) markiert_ << i->text(0);
            QTest::mouseClick(p->cmdCancle, Qt::LeftButton);
        });
    }
    void gespeichert(qortest::Fixture&) override
    {
        const QStringList t = exchange::Tabellen(datei_);
        QVERIFY2(!t.contains(kMotor) && t.contains(QStringLiteral("Pumpe P1  -  0000000002")), qPrintable(t.join(QStringLiteral(" | "))));
    }
    QStringList gezeigt() const override { return gesehen_; }
    QStringList abfrage(qortest::Fixture&) const override
    {
        QStringList namen = db::Database::open(datei_, {false, true})->tableNames();
        namen.sort();
        return namen;
    }
    // While the question waits, another program drops the table, renames
    // it, renames it and files a copy under its name, or writes another
    // table under its name (Pumpe P1's positions): nothing is dropped, the
    // message says what became of it, and the list shows the file's tables
    // as they are now, the table chosen marked where it stands now. A
    // further table beside it is no change of the one chosen.
    QList<AenderungBeiDerFrage> aenderungenBeiDerFrage() const override
    {
        const QString motor = QStringLiteral("[Motor M1  -  0000000003]");
        const auto markiert = [this](const QStringList& erwartet) {
            return [this, erwartet](qortest::Fixture&) { QCOMPARE(markiert_, erwartet); };
        };
        return {
            {QStringLiteral("Tabelle gelöscht"), {{QStringLiteral("DROP TABLE ") + motor, {}}},
             QStringLiteral("Ein anderes Programm hat sie inzwischen gelöscht"), markiert({})},
            {QStringLiteral("Tabelle umbenannt"), {{QStringLiteral("ALTER TABLE %1 RENAME TO [Motor M1 alt]").arg(motor), {}}},
             QStringLiteral("umbenannt in 'Motor M1 alt'"), markiert({QStringLiteral("Motor M1 alt")})},
            {QStringLiteral("Tabelle umbenannt, eine Kopie unter ihrem Namen"),
             {{QStringLiteral("ALTER TABLE %1 RENAME TO [Motor M1 alt]").arg(motor), {}},
              {QStringLiteral("CREATE TABLE %1 AS SELECT * FROM [Motor M1 alt]").arg(motor), {}}},
             QStringLiteral("umbenannt in 'Motor M1 alt'"), markiert({QStringLiteral("Motor M1 alt")})},
            {QStringLiteral("eine andere Tabelle unter ihrem Namen"),
             {{QStringLiteral("DROP TABLE ") + motor, {}},
              {QStringLiteral("CREATE TABLE %1 AS SELECT * FROM [Pumpe P1  -  0000000002]").arg(motor), {}}},
             QStringLiteral("eine andere Tabelle unter ihrem Namen"), markiert({})},
            {QStringLiteral("eine weitere Tabelle angelegt"), {{QStringLiteral("CREATE TABLE [Neu] ([Objekt] VARCHAR(6))"), {}}},
             QString(),
             [this](qortest::Fixture&) { QVERIFY(exchange::Tabellen(datei_).contains(QStringLiteral("Neu"))); }},
        };
    }

private:
    void dateiVorbereiten(qortest::Fixture& fx) override
    {
        fx.addPosition(QStringLiteral("0000000003"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Lüfter"));
        for (const QString k : {"0000000002", "0000000003"})
            exchange::PositionenExportieren(*fx.db(), k, datei_, [] { return true; });
    }
    const QString kMotor = QStringLiteral("Motor M1  -  0000000003");
    QStringList gesehen_, markiert_;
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
        QVERIFY2(befehle::imVordergrund(fenster_), qPrintable(befehle::vorn()));
        qortest::waehleMenuepunkt(fenster_, QStringLiteral("&Import"), QStringLiteral("Protokoll&Kopf"));
        QCOMPARE(fenster_->cmdDo->text(), QStringLiteral("ProtokollKopf importieren"));
        // The button the user clicks has the focus (a click gives it).
        qortest::fokus(fenster_->cmdDo);
    }
    QString datenbank(qortest::Fixture& fx) const override { return fx.folder() + QStringLiteral("/OldQor.mdb"); }
    void ausfuehren() override { QTest::mouseClick(fenster_->cmdDo, Qt::LeftButton); }
    QStringList fensterstand() const override
    {
        return QStringList{befehle::fokus(), befehle::auswahl(fenster_->DBGrid1), fenster_->lblGrid1->text(),
                           QString::number(fenster_->modell->rowCount()),
                           fenster_->DBGrid1->isVisible() ? QStringLiteral("Tabelle sichtbar") : QStringLiteral("Tabelle verborgen")} +
               befehle::menues(fenster_);
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Aendern, QStringLiteral("OldQor.mdb")); }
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

// The protocol window of Pumpe P1 exports its two positions into a new
// exchange file. A failed run leaves no file.
class PositionsExport : public ImProtokollfenster {
public:
    QString meldung() const override { return QStringLiteral("Es wurde nichts exportiert."); }
    PositionsExport() : ImProtokollfenster(QStringLiteral("Pumpe P1"), QStringLiteral("0000000002")) {}
    qortest::Datensatz datensatz() const override { return anlagenzeile(QStringLiteral("0000000002"), QStringLiteral("Pumpe P1")); }
    // (A window closed because its component went offers it no more.)
    void ausfuehren() override
    {
        if (fenster_ && fenster_->isVisible()) fenster_->mnuAnweisungenExport_Click();
    }
    void gespeichert(qortest::Fixture&) override
    {
        QVERIFY(dialog_->beantwortet > 0);
        const exchange::ImportTabelle t = exchange::TabelleLesen(datei_, QStringLiteral("Pumpe P1  -  0000000002"));
        QCOMPARE(t.zeilen.size(), 2);
        QCOMPARE(t.zeilen[1].value(t.spalte(QStringLiteral("Text"))).toString(), QStringLiteral("Lager prüfen"));
    }
};

// The same into an exchange file that holds Pumpe P1 already: the question
// whether to overwrite its positions, "Ja".
class PositionsExportUeberschreiben : public PositionsExport {
public:
    QList<int> antworten(bool) const override { return {vbYes}; }

private:
    void dateiVorbereiten(qortest::Fixture& fx) override
    {
        fx.addPosition(QStringLiteral("0000000002"), QStringLiteral("000001"), QStringLiteral("0020"), QStringLiteral("Dichtung"));
        exchange::PositionenExportieren(*fx.db(), QStringLiteral("0000000002"), datei_, [] { return true; });
        fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollPositionen] WHERE [TeNummer] = '0000000002' AND [Anweisung] = '0020'"));
    }
};

// The same into the exchange file, which another program holds in the
// first run, and whose n-th write fails in the third: nothing is written
// into it, said naming it; then its table is overwritten. (Its record is
// tried by the row above.)
class PositionsExportInBestehendeDatei : public PositionsExportUeberschreiben {
public:
    QString datenbank(qortest::Fixture&) const override { return datei_; }
    QList<int> antworten(bool gehalten) const override
    {
        if (gehalten) return {};
        return {vbYes};
    }
    qortest::Datensatz datensatz() const override { return {}; }
};

// The old-format window "Import" beside the main window, with the old
// tables holding one header (with a Zusatz row) and two designations, and
// an older HilfsTabelle row; its table ProtokollKopf is shown. "&Verarbeiten"
// and "&NeuProt" change QOR.mdb and OldQor.mdb in one commit: the window's
// stand names both files' tables, so that the one the table does not hold
// is compared as well.
class ImAltformatFenster : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        fx_ = &fx;
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
        altPfad_ = fx.folder() + QStringLiteral("/OldQor.mdb");
        exchange::altformat::ErzeugeWennFehlt(fx.folder());
        {
            auto alt = db::Database::open(altPfad_);
            namespace af = exchange::altformat;
            af::Lesen(*alt, QStringLiteral("ProtokollKopf"), QByteArray("H1\r\n97\r\n05\r\n\r\n\r\nK1\r\n01\r\nS1\r\nA\r\n"
                                                                        "Gebl\xe4se\r\nID-9\r\n\r\n\r\n"));
            af::Lesen(*alt, QStringLiteral("Zusatz"), QByteArray("H1\r\n02\r\nS2\r\nB\r\n"));
            af::Lesen(*alt, QStringLiteral("TeBenennung"), QByteArray("\r\nS1\r\nA\r\nPumpe\r\n\r\nS2\r\nB\r\nMotor\r\n"));
            // The conversion needs the emptied plant.
            if (verarbeiten()) af::NeuProt(*fx.db(), *alt);
            alt->execute(QStringLiteral("INSERT INTO [HilfsTabelle] ([TeNummer],[Ze],[FileIndex],[Schluessel]) "
                                        "VALUES ('alt','01','x','S')"));
        }
        m_ = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m_));
        fenster_ = exchange::frmImport::zeig();
        QVERIFY(fenster_);
        fenster_->activateWindow();
        QVERIFY2(befehle::imVordergrund(fenster_), qPrintable(befehle::vorn()));
        qortest::waehleMenuepunkt(fenster_, QStringLiteral("&Import"), QStringLiteral("Protokoll&Kopf"));
        QCOMPARE(fenster_->cmdDo->text(), QStringLiteral("ProtokollKopf importieren"));
        qortest::fokus(fenster_->DBGrid1);
    }
    QString datenbank(qortest::Fixture& fx) const override
    {
        return nurGelesen() ? fx.folder() + QStringLiteral("/OldQor.mdb") : fx.dbPath();
    }
    void ausfuehren() override
    {
        if (verarbeiten())
            qortest::waehleMenuepunkt(fenster_, QStringLiteral("&Import"), QStringLiteral("&Verarbeiten"));
        else
            qortest::waehleMenuepunkt(fenster_, QStringLiteral("&Löschen"), QStringLiteral("&NeuProt"));
    }
    QList<int> antworten(bool) const override
    {
        if (verarbeiten()) return {};
        return {vbYes};
    }
    QStringList fensterstand() const override
    {
        QStringList anlage;
        if (QTreeWidgetItem* wurzel = m_->tvTreeView->node(QuotedKey(QStringLiteral("ROOTProtok"))))
            for (int i = 0; i < wurzel->childCount(); ++i) anlage << wurzel->child(i)->text(0);
        return QStringList{befehle::fokus(), fenster_->lblGrid1->text(), fenster_->cmdDo->text(),
                           QString::number(fenster_->modell->rowCount()),
                           QStringLiteral("Positionen: ") + QString::number(fenster_->modellPositionen->rowCount()),
                           QStringLiteral("Anlage: ") + anlage.join(QStringLiteral(", ")), stand(fx_->dbPath()),
                           stand(altPfad_), fenster_->statusBar()->currentMessage()} +
               befehle::menues(fenster_);
    }
    QString meldung() const override { return QStringLiteral("Es wurde nichts geändert."); }
    void gespeichert(qortest::Fixture& fx) override
    {
        auto alt = db::Database::open(altPfad_);
        QStringList anlage;
        QTreeWidgetItem* wurzel = m_->tvTreeView->node(QuotedKey(QStringLiteral("ROOTProtok")));
        QVERIFY(wurzel);
        for (int i = 0; i < wurzel->childCount(); ++i) anlage << wurzel->child(i)->text(0);
        if (verarbeiten()) {
            QCOMPARE(anzahl(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'")), 5);
            QCOMPARE(alt->scalar(QStringLiteral("SELECT count(*) FROM [HilfsTabelle]")).toInt(), 1 + 4);
            // The main window shows what was stored.
            QCOMPARE(anlage, QStringList{QStringLiteral("Gebläse")});
        } else {
            QCOMPARE(anzahl(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'")), 0);
            QCOMPARE(anzahl(fx, QStringLiteral("SELECT count(*) FROM [ProtokollPositionen]")), 0);
            QCOMPARE(alt->scalar(QStringLiteral("SELECT count(*) FROM [HilfsTabelle]")).toInt(), 0);
            // Neither the main window nor the grid of positions shows what was deleted.
            QCOMPARE(anlage, QStringList());
            QCOMPARE(fenster_->modellPositionen->rowCount(), 0);
        }
    }
    void aufraeumen() override
    {
        delete fenster_.data();
        delete frmMain::instance();
    }

protected:
    virtual bool verarbeiten() const = 0;

private:
    qortest::Fixture* fx_ = nullptr;
    frmMain* m_ = nullptr;
    QPointer<exchange::frmImport> fenster_;
    QString altPfad_;
};

class AltformatVerarbeiten : public ImAltformatFenster {
    bool verarbeiten() const override { return true; }
};
class AltformatNeuProt : public ImAltformatFenster {
    bool verarbeiten() const override { return false; }
    // The question names what is emptied (the whole plant structure, every
    // position and planned order) and what stays: booked feedback keeps its
    // keys, new entries get none of them. While it waits, another program
    // adds a component with a position, or books feedback in a new year's
    // archive under a key above every other: the plant is emptied all the
    // same, and the counter stands above that key.
    QList<AenderungBeiDerFrage> aenderungenBeiDerFrage() const override
    {
        if (nurGelesen()) return {};
        const auto zaehlerUeber = [](qint64 schluessel) {
            return [schluessel](qortest::Fixture& fx) {
                const qint64 zaehler =
                    fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex'")).toLongLong();
                QVERIFY2(zaehler > schluessel, qPrintable(QString::number(zaehler)));
            };
        };
        return {
            {QStringLiteral("eine Komponente mit einer Position angelegt"),
             {qortest::kopfZeile(QStringLiteral("0000000050"), QStringLiteral("0000000001"), QStringLiteral("K"), QStringLiteral("Lüfter")),
              qortest::positionsZeile(QStringLiteral("0000000050"), QStringLiteral("000001"), QStringLiteral("0010"),
                                      QStringLiteral("Lüfter prüfen"))},
             QString(), zaehlerUeber(0)},
            {QStringLiteral("eine Rückmeldung unter einem höheren Schlüssel verbucht"),
             {{QStringLiteral("CREATE TABLE [Rückmeldungen2030] ([TeIndex] VARCHAR(10), [Jahr] VARCHAR(4))"), {}},
              {QStringLiteral("INSERT INTO [Rückmeldungen2030] ([TeIndex],[Jahr]) VALUES ('0000000040', '2030')"), {}}},
             QString(), zaehlerUeber(40)},
        };
    }
};
// Another program only reads OldQor.mdb: the live database can be written,
// the old one cannot be committed.
class AltformatVerarbeitenLeser : public AltformatVerarbeiten {
    bool nurGelesen() const override { return true; }
};
class AltformatNeuProtLeser : public AltformatNeuProt {
    bool nurGelesen() const override { return true; }
};

// The rows of a grid over a record set, each as its values joined by '|'.
QStringList zeilen(const db::RecordsetModel* modell, const QStringList& felder)
{
    QStringList z;
    for (int r = 0; r < modell->rowCount(); ++r) {
        QStringList werte;
        for (const QString& f : felder) werte << modell->index(r, modell->columnOfField(f)).data().toString();
        z << werte.join(QLatin1Char('|'));
    }
    return z;
}

// The same rows from a query.
QStringList zeilen(db::Database& db, const QString& sql)
{
    QStringList z;
    for (const auto& row : db.query(sql)) {
        QStringList werte;
        for (const QVariant& v : row) werte << v.toString();
        z << werte.join(QLatin1Char('|'));
    }
    return z;
}

// The old-format window shows MaterialFile; the user chooses
// "Protokoll&Kopf" in its menu "&Import". Meanwhile another program has
// read two headers into OldQor.mdb and a further material.
class AltformatTabellenwahl : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        altPfad_ = fx.folder() + QStringLiteral("/OldQor.mdb");
        exchange::altformat::ErzeugeWennFehlt(fx.folder());
        QVERIFY(qortest::sqliteAusfuehren(altPfad_, {QStringLiteral("INSERT INTO [MaterialFile] VALUES ('M1', 'Zahnrad')")}));
        fenster_ = exchange::frmImport::zeig();
        QVERIFY(fenster_);
        QVERIFY2(befehle::imVordergrund(fenster_), qPrintable(befehle::vorn()));
        qortest::waehleMenuepunkt(fenster_, QStringLiteral("&Import"), QStringLiteral("&MaterialFile"));
        QCOMPARE(fenster_->modell->rowCount(), 1);
        // The user has clicked the material's row.
        QTableView* grid = fenster_->DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(fenster_->modell->index(0, 1)).center());
        QVERIFY(QTest::qWaitFor([grid] { return grid->hasFocus(); }));
    }
    // (Written into OldQor.mdb, the database the read reads.)
    void aendern(befehle::AndereArbeit& a) override
    {
        a.execute(QStringLiteral("INSERT INTO [MaterialFile] VALUES ('M2', 'Welle')"));
        a.execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([TeNummer],[BezugsJahr],[Benennung]) VALUES "
                                 "('H1', '97', 'Gebläse'), ('H2', '98', 'Pumpe')"));
    }
    QString datenbank(qortest::Fixture&) const override { return altPfad_; }
    void ausfuehren() override { qortest::waehleMenuepunkt(fenster_, QStringLiteral("&Import"), QStringLiteral("Protokoll&Kopf")); }
    QStringList fensterstand() const override
    {
        QStringList k;
        for (int c = 0; c < fenster_->modell->columnCount(); ++c) k << fenster_->modell->headerData(c, Qt::Horizontal).toString();
        return QStringList{befehle::fokus(), fenster_->lblGrid1->text(), fenster_->cmdDo->text(), k.join(QLatin1Char('|')),
                           befehle::auswahl(fenster_->DBGrid1)} +
               zeilen(fenster_->modell, exchange::altformat::Felder(fenster_->tabelle));
    }
    QStringList gezeigt() const override
    {
        return QStringList{fenster_->lblGrid1->text(), fenster_->cmdDo->text()} +
               zeilen(fenster_->modell, exchange::altformat::Felder(QStringLiteral("ProtokollKopf")));
    }
    QStringList abfrage(qortest::Fixture&) const override
    {
        QStringList felder;
        for (const QString& f : exchange::altformat::Felder(QStringLiteral("ProtokollKopf")))
            felder << QStringLiteral("ifnull([%1], '')").arg(f);
        auto alt = db::Database::open(altPfad_, {false, true});
        return QStringList{QStringLiteral("ProtokollKopf"), QStringLiteral("ProtokollKopf importieren")} +
               zeilen(*alt, QStringLiteral("SELECT %1 FROM [ProtokollKopf] ORDER BY rowid").arg(felder.join(QLatin1Char(','))));
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen, QStringLiteral("OldQor.mdb")); }
    void aufraeumen() override { delete fenster_.data(); }

private:
    QPointer<exchange::frmImport> fenster_;
    QString altPfad_;
};

// The protocol window of Motor M1 imports positions: the table picker lists
// the tables of the chosen exchange file, into which another program has
// meanwhile written a further table. The picker is left with "&Abbrechen".
// As for the import above: the real file dialog and picker, from the
// handler of the hidden item on.
class Importtabellenwahl : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        datei_ = fx.folder() + QStringLiteral("/QOR_AuftraegeKomp.mdb");
        exchange::PositionenExportieren(*fx.db(), QStringLiteral("0000000002"), datei_, [] { return true; });
        exchange::setDateiDialog({});
        dialog_ = std::make_unique<qortest::EchterDateidialog>(datei_);
        fenster_ = protokollfenster(m_, QStringLiteral("Motor M1"));
        QVERIFY(fenster_);
    }
    // (Written into the exchange file, the file the read reads.)
    void aendern(befehle::AndereArbeit& a) override
    {
        a.execute(QStringLiteral("CREATE TABLE [Neu] ([Objekt] VARCHAR(6))"));
    }
    QString datenbank(qortest::Fixture&) const override { return datei_; }
    // The picker, when it comes: what it lists is noted, then "&Abbrechen".
    void ausfuehren() override
    {
        befehle::wennModalesFenster([this] { fenster_->mnuAnweisungenImport_Click(); }, QStringLiteral("frmProtokollTabelle"),
                                    [this] {
            auto* p = qobject_cast<exchange::frmProtokollTabelle*>(QApplication::activeModalWidget());
            QVERIFY(p);
            QStringList liste;
            for (int i = 0; i < p->lvListView->topLevelItemCount(); ++i) liste << p->lvListView->topLevelItem(i)->text(0);
            gesehen_ << liste.join(QStringLiteral(" | "));
            QTest::mouseClick(p->cmdCancle, Qt::LeftButton);
        });
    }
    QStringList fensterstand() const override
    {
        return QStringList{befehle::fokus(), befehle::auswahl(fenster_->dbGrid), QString::number(fenster_->gridModel->rowCount()),
                           QStringLiteral("Auswahl gezeigt: ") + gesehen_.join(QStringLiteral(" / "))};
    }
    QStringList gezeigt() const override { return gesehen_; }
    QStringList abfrage(qortest::Fixture&) const override
    {
        auto d = db::Database::open(datei_, {false, true});
        QStringList namen = d->tableNames();
        std::sort(namen.begin(), namen.end());
        return {namen.join(QStringLiteral(" | "))};
    }
    QString meldung() const override
    {
        return befehle::gehalten(db::Vorhaben::Lesen, QStringLiteral("QOR_AuftraegeKomp.mdb"));
    }
    void aufraeumen() override
    {
        dialog_.reset();
        delete frmMDIProtokolle::instanceIfAny();
        delete frmMain::instance();
    }

private:
    frmMain* m_ = nullptr;
    frmProtokoll* fenster_ = nullptr;
    QString datei_;
    std::unique_ptr<qortest::EchterDateidialog> dialog_;
    QStringList gesehen_;
};

// The old-format window opened (as "QOR --altformat-import" does after the
// login), a second time: its lower grid lists the live protocol positions,
// to which another user has added one since the first opening.
class AltformatFensterOeffnen : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture&) override
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        QPointer<exchange::frmImport> erst = exchange::frmImport::zeig();
        QVERIFY(erst);
        QVERIFY(QTest::qWaitForWindowExposed(erst));
        erst->close();
        QVERIFY(QTest::qWaitFor([&erst] { return erst.isNull(); }));
    }
    void aendern(befehle::AndereArbeit& a) override
    {
        a << qortest::positionsZeile(QStringLiteral("0000000003"), QStringLiteral("000010"), QStringLiteral("0010"),
                                     QStringLiteral("Lüfter prüfen"));
    }
    bool oeffnet() const override { return true; }
    void ausfuehren() override
    {
        fenster_ = exchange::frmImport::zeig();
        if (fenster_) QVERIFY(QTest::qWaitForWindowExposed(fenster_));
    }
    QStringList fensterstand() const override
    {
        if (!fenster_ || !fenster_->isVisible()) return {};
        return QStringList{fenster_->windowTitle()} + gezeigt();
    }
    QStringList gezeigt() const override
    {
        if (!fenster_) return {};
        return zeilen(fenster_->modellPositionen, {QStringLiteral("TeNummer"), QStringLiteral("Objekt"),
                                                   QStringLiteral("Anweisung"), QStringLiteral("Text")});
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return zeilen(*fx.db(), QStringLiteral("SELECT [TeNummer],[Objekt],[Anweisung],ifnull([Text], '') FROM "
                                               "[ProtokollPositionen] ORDER BY rowid"));
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void aufraeumen() override { delete fenster_.data(); }

private:
    QPointer<exchange::frmImport> fenster_;
};

const befehle::LesungEintrag altformatTabellenwahl(QStringLiteral("Austausch: Altformat-Fenster, Wahl einer Tabelle"),
                                                   [] { return std::make_unique<AltformatTabellenwahl>(); });
const befehle::LesungEintrag importtabellenwahl(QStringLiteral("Austausch: Auswahl der Import-Tabelle"),
                                                [] { return std::make_unique<Importtabellenwahl>(); });
const befehle::LesungEintrag altformatOeffnen(QStringLiteral("Austausch: Altformat-Fenster öffnen"),
                                              [] { return std::make_unique<AltformatFensterOeffnen>(); });

const befehle::Eintrag komponentenImport(QStringLiteral("Austausch: Import Komponenten mit Auftragspositionen"),
                                         [] { return std::make_unique<KomponentenImport>(true); });
const befehle::Eintrag accessExport(QStringLiteral("Austausch: Export Komponenten (Access)"),
                                    [] { return std::make_unique<AccessExport>(false); });
const befehle::Eintrag excelExport(QStringLiteral("Austausch: Export Komponenten (Excel)"),
                                   [] { return std::make_unique<ExcelExport>(false); });
const befehle::Eintrag positionsImport(QStringLiteral("Austausch: Import der Positionen im Protokollfenster"),
                                       [] { return std::make_unique<PositionsImport>(); });
const befehle::Eintrag altformatImport(QStringLiteral("Austausch: Altformat-Import ProtokollKopf"),
                                       [] { return std::make_unique<AltformatImport>(); });
const befehle::Eintrag komponentenImportOhne(QStringLiteral("Austausch: Import Komponenten ohne Positionen"),
                                             [] { return std::make_unique<KomponentenImport>(false); });
const befehle::Eintrag accessExportMit(QStringLiteral("Austausch: Export Komponenten mit Auftragspositionen (Access)"),
                                       [] { return std::make_unique<AccessExport>(true); });
const befehle::Eintrag excelExportMit(QStringLiteral("Austausch: Export Komponenten mit Auftragspositionen (Excel)"),
                                      [] { return std::make_unique<ExcelExport>(true); });
const befehle::Eintrag positionsExportUeberschreiben(QStringLiteral("Austausch: Export der Positionen im Protokollfenster, überschrieben"),
                                                     [] { return std::make_unique<PositionsExportUeberschreiben>(); });
const befehle::Eintrag positionsExportInBestehendeDatei(
    QStringLiteral("Austausch: Positionsexport in eine bestehende Austauschdatei, die ein anderes Programm hält"),
    [] { return std::make_unique<PositionsExportInBestehendeDatei>(); });
const befehle::Eintrag positionsExport(QStringLiteral("Austausch: Export der Positionen im Protokollfenster"),
                                       [] { return std::make_unique<PositionsExport>(); });
const befehle::Eintrag altformatVerarbeiten(QStringLiteral("Austausch: Altformat Verarbeiten"),
                                            [] { return std::make_unique<AltformatVerarbeiten>(); });
const befehle::Eintrag altformatNeuProt(QStringLiteral("Austausch: Altformat NeuProt"),
                                        [] { return std::make_unique<AltformatNeuProt>(); });
const befehle::Eintrag altformatVerarbeitenLeser(QStringLiteral("Austausch: Altformat Verarbeiten, OldQor.mdb gelesen"),
                                                 [] { return std::make_unique<AltformatVerarbeitenLeser>(); });
const befehle::Eintrag altformatNeuProtLeser(QStringLiteral("Austausch: Altformat NeuProt, OldQor.mdb gelesen"),
                                             [] { return std::make_unique<AltformatNeuProtLeser>(); });
const befehle::Eintrag importTabelleLoeschen(QStringLiteral("Austausch: Löschen in der Auswahl der Import-Tabelle"),
                                             [] { return std::make_unique<ImportTabelleLoeschen>(); });

}  // namespace
