// The main window's repair-order commands: a new order for the component
// selected in the list, the recording window for working through orders, and
// the overview of all orders.
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "repairorders/erfassungstart.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmISAuftraege.h"

void frmMain::mnuPopUpLv1ISAuftrag_Click()
{
    QTreeWidgetItem* item = lvListView->selectedItem();
    if (!item) return;
    erfassung::IsAuftragAusKomponente(this, StoredKey(KeyedItemView::key(item)));
}

void frmMain::mnuAuftraegeISAuftragErstellen_Click()
{
    mnuPopUpLv1ISAuftrag_Click();
}

void frmMain::mnuAuftraegeISAuftragBearbeiten_Click()
{
    frmErfassungAllgemein::instance().zeig(this, QString());
}

void frmMain::mnuAuftragstabelle_Click()
{
    frmISAuftraege::instance().zeig(QString());
}
