#include "mainwindow/launchtable.h"

#include <QScopeGuard>

#include "core/docopener.h"
#include "core/errorreport.h"
#include "core/frmAbout.h"
#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/frmPasswort.h"
#include "core/frmUser.h"
#include "core/startup.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/katalog.h"
#include "feedback/frmRueckmeldung.h"
#include "mainwindow/frmBildanzeige.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "planning/frmAuftragsplanung.h"
#include "protocols/frmWartungsfreieZeit.h"
#include "repairorders/erfassungstart.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmISAuftraege.h"
#include "statistics/statistikstart.h"

namespace mainwindow::launch {

namespace {

// --- Openers of the windows that exist ------------------------------------------

// The catalog of the menu item, for browsing and editing (not as a picker):
// zeig(the main window, False), modal without owner; its Tag is not read.
bool openKatalog(frmMain& main, QWidget*, const QString& command)
{
    ZeigKatalog(command, &main);
    return true;
}

// The feedback window, modal over the main window; it applies its own role rules.
// A window that cannot read its order table (another program holds the
// database) is not opened: the error is said.
bool openRueckmeldung(frmMain&, QWidget*, const QString&)
{
    frmRueckmeldung* w = nullptr;
    try {
        w = &frmRueckmeldung::instance();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        ShowUnexpectedError(db::Vorhaben::Lesen);
        return false;
    }
    w->zeig();
    return true;
}

// The options dialog; closed to the levels that may not change them.
bool openOptions(frmMain& main, QWidget* owner, const QString&)
{
    main.updateOptionsMenuState();
    if (!main.mnuViewOptions->isEnabled()) return false;
    return frmOptions::OptionsUpdated(owner);
}

// The user administration: administrators only.
bool openUser(frmMain&, QWidget* owner, const QString&)
{
    if (frmLogin::UserLevel != QLatin1String("Administrator")) return false;
    frmUser::zeig(owner);
    return true;
}

bool openPasswort(frmMain&, QWidget* owner, const QString&)
{
    frmPasswort::zeig(owner);
    return true;
}

// The repair order for the list's current component: the refusals and the
// starting values, then the recording window.
bool openIsAuftragErstellen(frmMain& main, QWidget* owner, const QString&)
{
    QTreeWidgetItem* item = main.lvListView->selectedItem();
    if (!item) return false;
    // The component as the list shows it: an order is stored only while its
    // row is still that component. Refused, the window shows what is stored,
    // standing on the component where it is now, or on nothing.
    explorer::Wahl wahl = explorer::Wahl::inDerListe(main, item, main.treeKind());
    erfassung::IsAuftragAusKomponente(owner, explorer::gezeigt(main, item, false, main.treeKind()), [&] {
        return explorer::editing::showStored(main.DataProtokollKopf, main, main.treeKind(), wahl);
    });
    return true;
}

bool openIsAuftraegeBearbeiten(frmMain&, QWidget* owner, const QString&)
{
    frmErfassungAllgemein::instance().zeig(owner, QString());
    return true;
}

bool openIsAuftraege(frmMain&, QWidget*, const QString&)
{
    frmISAuftraege::instance().zeig(QString());
    return true;
}

bool openAbout(frmMain&, QWidget* owner, const QString&)
{
    frmAbout dlg(owner);
    dlg.exec();
    return true;
}

// "mnuViewBild0n": the picture window of slot n.
bool openBild(frmMain&, QWidget*, const QString& command)
{
    ZeigBild(command.right(1).toInt());
    return true;
}

// "&Planung": the planning window, modal and without owner.
bool openAuftragsplanung(frmMain&, QWidget*, const QString&)
{
    frmAuftragsplanung::zeig();
    return true;
}

// The maintenance-free periods editor; its grid follows the user's right.
bool openWartungsfreieZeiten(frmMain&, QWidget*, const QString&)
{
    frmWartungsfreieZeit::zeig();
    return true;
}

bool openDocumentation(frmMain&, QWidget* owner, const QString&)
{
    OpenDocumentation(owner);
    return true;
}

constexpr Shown Modal = Shown::Modal;
constexpr Shown Modeless = Shown::Modeless;
constexpr bool OwnerMain = true;
constexpr bool NoOwner = false;
constexpr bool Hourglass = true;
constexpr bool Pointer = false;

}  // namespace

const QList<Launch>& Table()
{
    // clang-format off
    static const QList<Launch> rows{
        // Menu "A&ufträge"
        {"mnuAuftragGenerieren", "AufträgeGenerieren", "frmAuftragsplanung.zeig", Modal, NoOwner, Hourglass, After::Nothing, openAuftragsplanung},
        {"mnuAuftraegeRueckmeldungen", "Rückmeldungen", "frmRueckmeldung.zeig", Modal, OwnerMain, Hourglass, After::Nothing, openRueckmeldung},
        // The repair order for the list's current component (prefill, refusals),
        // through the recording window; the list popup's item runs the same.
        {"mnuAuftraegeISAuftragErstellen", "", "frmErfassungAllgemein.zeig(main, key)", Modal, OwnerMain, Pointer, After::Nothing, openIsAuftragErstellen},
        {"mnuAuftraegeISAuftragBearbeiten", "", "frmErfassungAllgemein.zeig(main, \"\")", Modal, OwnerMain, Pointer, After::Nothing, openIsAuftraegeBearbeiten},
        {"mnuAuftragstabelle", "", "frmISAuftraege.zeig(\"\")", Modeless, NoOwner, Pointer, After::Nothing, openIsAuftraege},
        {"mnuWartungsfreieZeiten", "", "frmWartungsfreieZeit.zeig", Modeless, NoOwner, Pointer, After::Nothing, openWartungsfreieZeiten},
        // Menu "&Kataloge"
        {"mnuKatalogAnweisungen", "", "frmKatalogAnweisung.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogMaterial", "", "frmKatalogMaterial.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogSicherheitshinweise", "", "frmKatalogSicherheitshinweis.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogGewerk", "", "frmKatalogGewerk.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogBenennungen", "", "frmKatalogBenennung.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogHersteller", "", "frmKatalogHersteller.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogKostenstellen", "", "frmKatalogKostenstelle.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogKlassifizierung", "", "frmKatalogKlassifizierung.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogLokalisierung", "", "frmKatalogLokalisierung.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogOption1", "", "frmKatalogLaufweg.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        {"mnuKatalogOption2", "", "frmKatalogOption.zeig(main, False)", Modal, NoOwner, Pointer, After::Nothing, openKatalog},
        // Menu "&Statistiken"
        {"mnuStatistikenPlan", "", "frmStatistikGeplant.zeig", Modal, NoOwner, Pointer, After::Nothing, statistik::zeigeGeplant},
        {"mnuStatistikGemeldet", "", "frmStatistikRueckgemeldet.zeig", Modal, NoOwner, Pointer, After::Nothing, statistik::zeigeRueckgemeldet},
        {"mnuStatistikAufwandsverteilung", "", "frmAufwandsverteilung.zeig", Modal, NoOwner, Pointer, After::Nothing, statistik::zeigeAufwandsverteilung},
        {"mnuStatistikAusgewaehlt", "", "frmStatistik.zeig", Modal, NoOwner, Pointer, After::Nothing, statistik::zeigeAusgewaehlt},
        {"mnuRohdatenExport", "", "frmRohdatenexport.zeig", Modal, NoOwner, Pointer, After::Nothing, statistik::zeigeRohdatenexport},
        // Menu "&Ansicht"
        {"mnuViewOptions", "", "frmOptions.OptionsUpdated", Modal, OwnerMain, Pointer, After::RebuildAfterOptions, openOptions},
        {"mnuViewUser", "", "frmUser", Modal, OwnerMain, Pointer, After::Nothing, openUser},
        {"mnuViewPasswort", "", "frmPasswort", Modal, OwnerMain, Pointer, After::Nothing, openPasswort},
        {"mnuViewBild01", "Bild01", "frmBildanzeige, slot 1", Modeless, NoOwner, Pointer, After::Nothing, openBild},
        {"mnuViewBild02", "Bild02", "frmBildanzeige, slot 2", Modeless, NoOwner, Pointer, After::Nothing, openBild},
        {"mnuViewBild03", "Bild03", "frmBildanzeige, slot 3", Modeless, NoOwner, Pointer, After::Nothing, openBild},
        {"mnuViewBild04", "Bild04", "frmBildanzeige, slot 4", Modeless, NoOwner, Pointer, After::Nothing, openBild},
        {"mnuViewBild05", "Bild05", "frmBildanzeige, slot 5", Modeless, NoOwner, Pointer, After::Nothing, openBild},
        {"mnuViewBild06", "Bild06", "frmBildanzeige, slot 6", Modeless, NoOwner, Pointer, After::Nothing, openBild},
        {"mnuViewBild07", "Bild07", "frmBildanzeige, slot 7", Modeless, NoOwner, Pointer, After::Nothing, openBild},
        {"mnuViewBild08", "Bild08", "frmBildanzeige, slot 8", Modeless, NoOwner, Pointer, After::Nothing, openBild},
        {"mnuViewBild09", "Bild09", "frmBildanzeige, slot 9", Modeless, NoOwner, Pointer, After::Nothing, openBild},
        // Menu "&?"
        {"mnuHelpContents", "", "QOR.PDF with the desktop's program", Shown::NoWindow, OwnerMain, Pointer, After::Nothing, openDocumentation},
        {"mnuHelpAbout", "", "frmAbout", Modal, OwnerMain, Pointer, After::Nothing, openAbout},
        // List popup: the repair order for the list's current component, as
        // "IS-Auftrag &erstellen".
        {"mnuPopUpLv1ISAuftrag", "", "frmErfassungAllgemein.zeig(main, key)", Modal, OwnerMain, Pointer, After::Nothing, openIsAuftragErstellen},
    };
    // clang-format on
    return rows;
}

const Launch* Find(const QString& command)
{
    for (const Launch& row : Table())
        if (command == QLatin1String(row.command)) return &row;
    return nullptr;
}

const Launch* FindByToolbarKey(const QString& key)
{
    if (key.isEmpty()) return nullptr;
    for (const Launch& row : Table())
        if (key == QString::fromUtf8(row.toolbarKey)) return &row;
    return nullptr;
}

void Run(frmMain& main, const Launch& row)
{
    if (!row.open) return;
    QWidget* owner = row.ownerMain ? &main : nullptr;
    const QString command = QLatin1String(row.command);
    bool result = false;
    if (row.hourglass) {
        // Over the main window only, for as long as the window is open.
        main.setCursor(Qt::WaitCursor);
        const auto zeiger = qScopeGuard([&main] { main.unsetCursor(); });
        result = row.open(main, owner, command);
    } else {
        result = row.open(main, owner, command);
    }
    if (row.after == After::RebuildAfterOptions && result) main.optionsApplied();
}

}  // namespace mainwindow::launch
