#include "exchange/hauptaustausch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <optional>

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
#include "explorer/ExplorerEditing.h"
#include "explorer/ExplorerGezeigt.h"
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
        textRahmen(e.number(), e.description(), mitStrich ? db::Vorhaben::Exportieren : db::Vorhaben::Aendern);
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

using explorer::listing::TreeKind;

// The entries an export left out (another program deleted or changed them
// since the window read them), said once in the frame of a stale row after
// davor (what became of the export), with tree and list read anew and
// standing again on what the user chose, found again, or on nothing.
void ausgelassenMelden(db::DataControl& DataCurr, ExplorerWindow& frm, explorer::Wahl wahl,
                       const QList<Ausgelassen>& ausgelassen, const QString& davor)
{
    QStringList geaendert, weg;
    for (const Ausgelassen& a : ausgelassen) (a.fehler == db::errRecordChanged ? geaendert : weg) << a.name;
    const bool gelesen = explorer::editing::showStored(DataCurr, frm, TreeKind::Plant, wahl);
    const int nummer = geaendert.isEmpty() ? db::errRecordDeleted : db::errRecordChanged;
    QString wasTun = textWasTun(nummer, Vorhaben::Exportieren, gelesen ? Danach::Neugelesen : Danach::Aktualisieren);
    // Both kinds: the deleted ones with their own number first.
    if (!geaendert.isEmpty() && !weg.isEmpty())
        wasTun = textZeilenVeraltet(db::errRecordDeleted, weg, Vorhaben::Exportieren, QString()) + QLatin1Char(' ') + wasTun;
    ShowMessage(davor + QLatin1Char(' ') +
                    textZeilenVeraltet(nummer, geaendert.isEmpty() ? weg : geaendert, Vorhaben::Exportieren, wasTun),
                vbExclamation);
}

// What a command works on, as Wahl takes it: the tree's selected node, or
// the list's marked items.
explorer::Wahl wahlVon(ExplorerWindow& frm)
{
    if (frm.activeControl() == ExplorerWindow::ActiveControl::Tree)
        return explorer::Wahl::imBaum(frm, frm.tvTreeView->currentItem(), TreeKind::Plant);
    return explorer::Wahl::von(frm, TreeKind::Plant);
}

void export_(ExplorerWindow& frm, db::DataControl& DataCurr, bool excel, bool mitPositionen)
{
    if (excel ? !DarfExcelExport() : !DarfAccessAustausch()) {
        ShowMessage(kKeinRecht, vbExclamation);
        return;
    }
    bool ok = false;
    QList<explorer::Gezeigt> gezeigt;
    const QStringList keys = ExportMenge(frm, ok, &gezeigt);
    if (!ok) return;
    const explorer::Wahl wahl = wahlVon(frm);
    // What has gone or changed since the list was read is not exported, and
    // said; with nothing left there is no export. The export checks again
    // as it writes each entry: what changes while the file dialog or the
    // question is open is left out and said as well.
    QList<Ausgelassen> fehlend;
    try {
        fehlend = NichtExportierbar(*db::Database::program(), gezeigt);
    } catch (...) {
        fehlerMelden(currentDbError(), true);
        return;
    }
    if (!fehlend.isEmpty() && fehlend.size() == keys.size()) {
        ausgelassenMelden(DataCurr, frm, wahl, fehlend, kKeinExport + QLatin1Char('.'));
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
        QList<Ausgelassen> ausgelassen;
        {
            core::WaitPointer wait;
            const auto status = statusLeeren(frm);
            auto& db = *db::Database::program();
            const auto fortschritt = statusFortschritt(frm, QStringLiteral("Exportiere Daten"));
            const Gezeigt g{gezeigt, &ausgelassen};
            if (excel)
                ExportKomponentenExcel(db, keys, ziel, mitPositionen, kopfzeilen, fortschritt, g);
            else
                ExportKomponentenAccess(db, keys, ziel, mitPositionen, fortschritt, g);
        }
        const QString fertig = mitPositionen ? (excel ? QStringLiteral("Die Objekte/Aufträge wurden exportiert")
                                                      : QStringLiteral("Die Objekte und Auftragspositionen wurden exportiert"))
                                             : QStringLiteral("Die Objekte wurden exportiert");
        if (ausgelassen.size() == keys.size()) {
            // Every entry went while the file dialog was open: the empty file
            // just written goes too, as though the export had not begun.
            QFile::remove(ziel);
            ausgelassenMelden(DataCurr, frm, wahl, ausgelassen, kKeinExport + QLatin1Char('.'));
            return;
        }
        if (!ausgelassen.isEmpty())
            ausgelassenMelden(DataCurr, frm, wahl, ausgelassen, fertig + QLatin1Char('.'));
        else
            ShowMessage(fertig, vbOKOnly);
        if (excel && ShowMessage(QStringLiteral("Excel-Tabelle jetzt aufrufen?"), vbYesNo) == vbYes)
            ArbeitsmappeOeffnen(ziel, &frm);
    } catch (...) {
        fehlerMelden(currentDbError(), true);
    }
}

void import_(ExplorerWindow& frm, db::DataControl& DataCurr, bool mitPositionen)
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
    // The folder as the tree shows it: the import lands only while its row
    // still holds it, else it names it.
    const QTreeWidgetItem* knoten = frm.tvTreeView->node(frm.lvListView->Tag);
    const QString ordnerName = knoten ? knoten->text(0) : QString();
    explorer::Wahl wahl = explorer::Wahl::imBaum(frm, knoten, TreeKind::Plant);
    std::optional<explorer::Gezeigt> gezeigt;
    if (knoten && knoten->parent()) gezeigt = wahl.eintraege().value(0);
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
        r = KomponentenEinlesen(db, ordner, datei, form, mitPositionen, gezeigt ? &*gezeigt : nullptr);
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
    if (r.ordnerFehlt) {
        // Tree and list as they are now, on the folder chosen where it
        // stands now, or on none.
        const bool gelesen = knoten ? explorer::editing::showStored(DataCurr, frm, TreeKind::Plant, wahl) : false;
        if (!knoten) hauptfenster::auffrischen();
        ShowMessage(MeldungOrdnerFehlt(ordnerName, r.ordnerFehler ? r.ordnerFehler : int(db::errRecordDeleted), gelesen),
                    vbExclamation);
        return;
    }
    // Tree and list as they are now, with the new entries.
    hauptfenster::auffrischen();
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

QStringList ExportMenge(ExplorerWindow& frm, bool& ok, QList<explorer::Gezeigt>* gezeigt)
{
    ok = false;
    QStringList keys;
    if (gezeigt) gezeigt->clear();
    const bool baum = frm.activeControl() == ExplorerWindow::ActiveControl::Tree;
    QTreeWidgetItem* aktuell = frm.lvListView->selectedItem();
    // The marked entries are what the user chose, with or without a current
    // one (after a refusal the list keeps its marks, but the current entry
    // may have gone); with neither there is nothing to export.
    if (!baum && !aktuell && frm.lvListView->selectedItems().isEmpty()) return keys;
    if (baum) {
        QTreeWidgetItem* node = frm.tvTreeView->currentItem();
        if (!node) return keys;
        const QString stored = StoredKey(KeyedItemView::key(node));
        if (stored == kRootKatalo || stored == kRootProtok) return keys;
        keys << stored;
        if (gezeigt) *gezeigt << explorer::gezeigt(frm, node, true, TreeKind::Plant);
    } else {
        for (int i = 0; i < frm.lvListView->itemCount(); ++i) {
            QTreeWidgetItem* it = frm.lvListView->itemAt(i);
            if (it->isSelected() || it == aktuell) {
                keys << StoredKey(KeyedItemView::key(it));
                if (gezeigt) *gezeigt << explorer::gezeigt(frm, it, false, TreeKind::Plant);
            }
        }
    }
    ok = true;
    return keys;
}

void mnuFileExportObjekt_Click(ExplorerWindow& frm, db::DataControl& DataCurr) { export_(frm, DataCurr, false, false); }
void mnuFileExportAuftraege_Click(ExplorerWindow& frm, db::DataControl& DataCurr) { export_(frm, DataCurr, false, true); }
void mnuFileExportExcelObjekt_Click(ExplorerWindow& frm, db::DataControl& DataCurr) { export_(frm, DataCurr, true, false); }
void mnuFileExportExcelAuftraege_Click(ExplorerWindow& frm, db::DataControl& DataCurr) { export_(frm, DataCurr, true, true); }
void mnuFileImportObjekt_Click(ExplorerWindow& frm, db::DataControl& DataCurr) { import_(frm, DataCurr, false); }
void mnuFileImportAuftraege_Click(ExplorerWindow& frm, db::DataControl& DataCurr) { import_(frm, DataCurr, true); }

}  // namespace exchange
