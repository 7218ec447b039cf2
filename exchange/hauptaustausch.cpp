#include "exchange/hauptaustausch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "core/docopener.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/hauptfenster.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "core/paths.h"
#include "db/database.h"
#include "db/dberror.h"
#include "exchange/accessdatei.h"
#include "exchange/arbeitsmappe.h"
#include "exchange/dateiwahl.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"

namespace exchange {

namespace {

const QString kKeinExport = QStringLiteral("Es fand kein Export statt");
const QString kKeinRecht = QStringLiteral("Sie sind nicht berechtigt, diese Funktion auszuführen");
const QString kFilterExcel = QStringLiteral("Excel Tabelle (*.xlsx)");

// mitStrich: the exports' wording; the imports' without it.
void fehlerMelden(const db::DbError& e, bool mitStrich)
{
    const QString moment =
        db::momentText(e.number(), e.description(), mitStrich ? db::Vorhaben::Exportieren : db::Vorhaben::Aendern);
    if (!moment.isEmpty()) return void(ShowMessage(moment, vbCritical));
    ShowMessage(QStringLiteral("Fehler Nummer: ") + QString::number(e.number()) +
                    (mitStrich ? QStringLiteral(" - ") : QString()) + QStringLiteral(" Beschreibung: ") + e.description(),
                vbCritical);
}

// The status bar's text of a command, emptied however the command ends.
auto statusLeeren(ExplorerWindow& frm)
{
    return qScopeGuard([&frm] { frm.setStatusText(QString()); });
}

// Status text and progress in the main window's status bar.
Fortschritt statusFortschritt(ExplorerWindow& frm, const QString& text)
{
    return [&frm, text](int done, int total) {
        if (total > 0 && (done % 200 == 0 || done == total))
            frm.setStatusText(text + QStringLiteral(" (%1 von %2)").arg(done).arg(total));
    };
}

// The closing note on entries an export left out, after the sentence
// before it.
QString textNichtExportiert(const QStringList& ausgelassen)
{
    QString m;
    ListeAnhaengen(m, QStringLiteral("Nicht exportiert"), ausgelassen);
    return m;
}

void export_(ExplorerWindow& frm, bool excel, bool mitPositionen)
{
    if (excel ? !DarfExcelExport() : !DarfAccessAustausch()) {
        ShowMessage(kKeinRecht, vbExclamation);
        return;
    }
    bool ok = false;
    QStringList namen;
    const QStringList keys = ExportMenge(frm, ok, &namen);
    if (!ok) return;
    // What has gone or changed since the list was read is not exported, and
    // said; with nothing left there is no export. The export checks again
    // as it writes each entry: what changes while the file dialog is open
    // is left out and said as well.
    QStringList fehlend;
    try {
        fehlend = NichtExportierbar(*db::Database::program(), keys, namen);
    } catch (...) {
        fehlerMelden(currentDbError(), true);
        return;
    }
    if (!fehlend.isEmpty() && fehlend.size() == keys.size()) {
        ShowMessage(kKeinExport + QLatin1Char('.') + textNichtExportiert(fehlend), vbExclamation);
        return;
    }
    const QString vorgabe = excel ? (mitPositionen ? QStringLiteral("QOR_Auftraege.xlsx") : QStringLiteral("QOR_Objekte.xlsx"))
                                  : (mitPositionen ? QStringLiteral("QOR_Auftraege.mdb") : QStringLiteral("QOR_Objekte.mdb"));
    const QString ziel = NeueDateiWaehlen(&frm, excel ? kFilterExcel : kFilterAccess, vorgabe);
    if (ziel.isEmpty()) {
        ShowMessage(kKeinExport, vbCritical);
        return;
    }
    if (IstProgrammdatenbank(ziel)) {   // never reached for an existing file; kept for links made meanwhile
        ShowMessage(kKeinExport, vbCritical);
        return;
    }
    bool kopfzeilen = false;
    if (excel) kopfzeilen = ShowMessage(QStringLiteral("2 Kopfzeilen mit Feldbezeichnungen einfügen?"), vbYesNo) == vbYes;
    try {
        QStringList ausgelassen;
        {
            core::WaitPointer wait;
            const auto status = statusLeeren(frm);
            auto& db = *db::Database::program();
            const auto fortschritt = statusFortschritt(frm, QStringLiteral("Exportiere Daten"));
            const Gezeigt gezeigt{namen, &ausgelassen};
            if (excel)
                ExportKomponentenExcel(db, keys, ziel, mitPositionen, kopfzeilen, fortschritt, gezeigt);
            else
                ExportKomponentenAccess(db, keys, ziel, mitPositionen, fortschritt, gezeigt);
        }
        const QString fertig = mitPositionen ? (excel ? QStringLiteral("Die Objekte/Aufträge wurden exportiert")
                                                      : QStringLiteral("Die Objekte und Auftragspositionen wurden exportiert"))
                                             : QStringLiteral("Die Objekte wurden exportiert");
        if (ausgelassen.size() == keys.size()) {
            // Every entry went while the file dialog was open: the empty file
            // just written goes too, as though the export had not begun.
            QFile::remove(ziel);
            ShowMessage(kKeinExport + QLatin1Char('.') + textNichtExportiert(ausgelassen), vbExclamation);
            return;
        }
        if (!ausgelassen.isEmpty())
            ShowMessage(fertig + textNichtExportiert(ausgelassen), vbExclamation);
        else
            ShowMessage(fertig, vbOKOnly);
        if (excel && ShowMessage(QStringLiteral("Excel-Tabelle jetzt aufrufen?"), vbYesNo) == vbYes)
            ArbeitsmappeOeffnen(ziel, &frm);
    } catch (...) {
        fehlerMelden(currentDbError(), true);
    }
}

void import_(ExplorerWindow& frm, bool mitPositionen)
{
    if (!DarfAccessAustausch()) {
        ShowMessage(kKeinRecht, vbExclamation);
        return;
    }
    const QString datei = DateiWaehlen(&frm, false, kFilterAccess, QStringLiteral("*.mdb"));
    if (datei.isEmpty()) return;
    const QString ordner = StoredKey(frm.lvListView->Tag);
    if (frm.lvListView->Tag.isEmpty()) {
        ShowMessage(QStringLiteral("Bitte erst einen Ordner auswählen"), vbExclamation);
        return;
    }
    // The folder as the tree shows it, for a message when it has gone.
    const QTreeWidgetItem* knoten = frm.tvTreeView->node(frm.lvListView->Tag);
    const QString ordnerName = knoten ? knoten->text(0) : QString();
    if (IstProgrammdatenbank(datei)) {
        ShowMessage(QStringLiteral("QOR.mdb ist gesperrt"), vbExclamation);
        return;
    }
    auto& db = *db::Database::program();
    ImportErgebnis r;
    try {
        core::WaitPointer wait;
        const auto status = statusLeeren(frm);
        frm.setStatusText(QStringLiteral("Lese die Datei %1").arg(QFileInfo(datei).fileName()));
        // The form from the file's column list, before any row is read.
        const ImportTabelle form = TabellenForm(datei, mitPositionen ? kTabelleAuftraege : kTabelleObjekte);
        try {
            PruefeForm(db, form, mitPositionen);
        } catch (const db::DbError& e) {
            if (e.number() != db::errItemNotFound) throw;
            frm.setStatusText(QString());
            ShowMessage(kMeldungFormKomponenten, vbCritical);
            return;
        }
        frm.setStatusText(QStringLiteral("Füge Daten ein"));
        r = KomponentenEinlesen(db, ordner, datei, form, mitPositionen);
    } catch (...) {
        const db::DbError e = currentDbError();
        // Reading cancelled by the user: nothing was stored, nothing to say.
        if (e.number() != db::errCancelled) fehlerMelden(e, false);
        return;
    }
    if (r.zeilen == 0 && !r.ordnerFehlt) {
        ShowMessage(QStringLiteral("Keine zu importierenden Objekte in der Tabelle vorhanden"), vbExclamation);
        return;
    }
    // Tree and list as they are now: with the new entries, or without the
    // folder that was gone.
    hauptfenster::auffrischen();
    if (r.ordnerFehlt) {
        ShowMessage(MeldungOrdnerFehlt(ordnerName), vbExclamation);
        return;
    }
    int style = 0;
    const QString m = ImportMeldung(r, mitPositionen, style);
    ShowMessage(m, style);
}

}  // namespace

bool DarfAccessAustausch()
{
    const QString& l = frmLogin::UserLevel;
    return l == QLatin1String("Administrator") || l == QLatin1String("Master") || l == QLatin1String("User");
}

bool DarfExcelExport()
{
    return DarfAccessAustausch() || frmLogin::UserLevel == QLatin1String("Auswerter");
}

QStringList ExportMenge(ExplorerWindow& frm, bool& ok, QStringList* namen)
{
    ok = false;
    QStringList keys;
    if (namen) namen->clear();
    const bool baum = frm.activeControl() == ExplorerWindow::ActiveControl::Tree;
    QTreeWidgetItem* aktuell = frm.lvListView->selectedItem();
    if (!baum && !aktuell) return keys;
    if (baum) {
        QTreeWidgetItem* node = frm.tvTreeView->currentItem();
        if (!node) return keys;
        const QString stored = StoredKey(KeyedItemView::key(node));
        if (stored == kRootKatalo || stored == kRootProtok) return keys;
        keys << stored;
        if (namen) *namen << node->text(0);
    } else {
        for (int i = 0; i < frm.lvListView->itemCount(); ++i) {
            QTreeWidgetItem* it = frm.lvListView->itemAt(i);
            if (it->isSelected() || it == aktuell) {
                keys << StoredKey(KeyedItemView::key(it));
                if (namen) *namen << it->text(0);
            }
        }
    }
    ok = true;
    return keys;
}

void mnuFileExportObjekt_Click(ExplorerWindow& frm) { export_(frm, false, false); }
void mnuFileExportAuftraege_Click(ExplorerWindow& frm) { export_(frm, false, true); }
void mnuFileExportExcelObjekt_Click(ExplorerWindow& frm) { export_(frm, true, false); }
void mnuFileExportExcelAuftraege_Click(ExplorerWindow& frm) { export_(frm, true, true); }
void mnuFileImportObjekt_Click(ExplorerWindow& frm) { import_(frm, false); }
void mnuFileImportAuftraege_Click(ExplorerWindow& frm) { import_(frm, true); }

}  // namespace exchange
