/*
 * Computes the enabled state of the main window's menu, popup and toolbar items. UpdateMenuState
 * picks one of five rule columns from the view mode and the template flag. For each group it reads
 * that column's rule: enabled for everyone, only for Master and Administrator, or for no one. A
 * second pass then sets fixed lists of items to false for the level "Werker" and for any level the
 * code does not recognise, so those lists override the group rules. toolbarMenuItem maps a toolbar
 * key to the menu item whose state the button shares.
 */
#include "mainwindow/menustate.h"

#include <QHash>
#include <QStringList>

namespace mainmenu {

namespace {

// Enabled for everyone, for the privileged levels only, or for no one.
enum Rule { Y, P, N };

// All items of a group get the same state from the column rules; a restriction list applied
// afterwards can still turn single items off.
struct Group {
    QStringList items;
    // True only for the rename group, so labelEditAutomatic is true exactly when the rename
    // group's rule enables it.
    bool labelEdit;
    // Structure view outside / inside the template branch, search views 1, 2, 3.
    Rule rules[5];
};

const QList<Group>& groups()
{
    // Built once on the first call as a function-local static; no item name appears in two groups,
    // so the order of the groups does not change the result.
    static const QList<Group> g{
        // Structure print
        {{QStringLiteral("mnuTEStrukturDruck0"), QStringLiteral("mnuTEStrukturDruck1")}, false, {Y, Y, N, N, N}},
        // Delete
        {{QStringLiteral("mnuFileDelete"), QStringLiteral("mnuPopUpLv1Delete"), QStringLiteral("mnuPopUpTvDelete")},
         false,
         {Y, P, P, Y, P}},
        // New
        {{QStringLiteral("mnuFileNeuProtokoll"), QStringLiteral("mnuFileNeuOrdner"),
          QStringLiteral("mnuPopUpLv2NeuProtokoll"), QStringLiteral("mnuPopUpLv2NeuOrdner")},
         false,
         {Y, P, N, N, N}},
        // Rename, with the label editing of tree and list
        {{QStringLiteral("mnuPopUpLv1Umbenennen"), QStringLiteral("mnuPopUpTvUmbenennen"), QStringLiteral("mnuFileEdit")},
         true,
         {Y, P, P, Y, P}},
        // Master data
        {{QStringLiteral("mnuFileEigenschaften"), QStringLiteral("mnuPopUpLv1Eigenschaften"),
          QStringLiteral("mnuPopUpLv2Eigenschaften"), QStringLiteral("mnuPopUpTvEigenschaften")},
         false,
         {Y, P, Y, Y, P}},
        // Cut
        {{QStringLiteral("mnuEditCut"), QStringLiteral("mnuPopUpLv1Cut"), QStringLiteral("mnuPopUpTvCut")},
         false,
         {Y, P, P, Y, P}},
        // Paste
        {{QStringLiteral("mnuEditPaste"), QStringLiteral("mnuPopUpLv1Paste"), QStringLiteral("mnuPopUpLv2Paste"),
          QStringLiteral("mnuPopUpTvPaste")},
         false,
         {Y, P, N, N, N}},
        // Repair order from the list
        {{QStringLiteral("mnuPopUpLv1ISAuftrag")}, false, {Y, N, N, N, N}},
    };
    return g;
}

// The edit items of the popup menus, closed to both restricted levels.
QStringList popupEditItems()
{
    // The copy entries are listed only here and in no group, so for User and the privileged levels
    // they keep whatever state they had.
    return {QStringLiteral("mnuPopUpLv1Cut"),           QStringLiteral("mnuPopUpLv1Copy"),
            QStringLiteral("mnuPopUpLv1Paste"),         QStringLiteral("mnuPopUpLv1Delete"),
            QStringLiteral("mnuPopUpLv1Umbenennen"),    QStringLiteral("mnuPopUpLv1Eigenschaften"),
            QStringLiteral("mnuPopUpLv2Paste"),         QStringLiteral("mnuPopUpLv2NeuProtokoll"),
            QStringLiteral("mnuPopUpLv2NeuOrdner"),     QStringLiteral("mnuPopUpLv2Eigenschaften"),
            QStringLiteral("mnuPopUpTvCut"),            QStringLiteral("mnuPopUpTvCopy"),
            QStringLiteral("mnuPopUpTvPaste"),          QStringLiteral("mnuPopUpTvDelete"),
            QStringLiteral("mnuPopUpTvUmbenennen"),     QStringLiteral("mnuPopUpTvEigenschaften")};
}

QStringList fileEntryItems()
{
    return {QStringLiteral("mnuFileNeuOrdner"),      QStringLiteral("mnuFileNeuProtokoll"),
            QStringLiteral("mnuFileEigenschaften"),  QStringLiteral("mnuFileDelete"),
            QStringLiteral("mnuFileEdit"),           QStringLiteral("mnuFileImportObjekt"),
            QStringLiteral("mnuFileImportAuftraege"), QStringLiteral("mnuFileExportObjekt"),
            QStringLiteral("mnuFileExportAuftraege")};
}

QStringList auswerterItems()
{
    // Starts from a copy of the File items and adds edit, repair-order, maintenance-free, option
    // and popup items; used for every level the code does not recognise.
    QStringList l = fileEntryItems();
    l << QStringLiteral("mnuEditCut") << QStringLiteral("mnuEditCopy") << QStringLiteral("mnuEditPaste")
      << QStringLiteral("mnuAuftraegeISAuftragErstellen") << QStringLiteral("mnuAuftraegeISAuftragBearbeiten")
      << QStringLiteral("mnuWartungsfreieZeiten") << QStringLiteral("mnuViewOptions") << QStringLiteral("mnuPopUpLv1ISAuftrag")
      << popupEditItems();
    return l;
}

QStringList werkerItems()
{
    // This list has no repair-order items, so a Werker keeps mnuAuftraegeISAuftragErstellen and
    // mnuPopUpLv1ISAuftrag as the groups left them, but loses the print, catalog, statistics and
    // raw-data items.
    QStringList l = fileEntryItems();
    l << QStringLiteral("mnuFileDruckenAusgewaehlt0") << QStringLiteral("mnuFileDruckenAusgewaehlt1")
      << QStringLiteral("mnuFileDruckenAusgewaehltEinzel") << QStringLiteral("mnuFileDruckvorschauAusgewaehltEinzel")
      << QStringLiteral("mnuTEStrukturDruck0") << QStringLiteral("mnuTEStrukturDruck1")
      << QStringLiteral("mnuFileExportExcelObjekt") << QStringLiteral("mnuFileExportExcelAuftraege")
      << QStringLiteral("mnuKatalogAnweisungen") << QStringLiteral("mnuKatalogBenennungen")
      << QStringLiteral("mnuKatalogHersteller") << QStringLiteral("mnuKatalogKlassifizierung")
      << QStringLiteral("mnuKatalogKostenstellen") << QStringLiteral("mnuKatalogLokalisierung")
      << QStringLiteral("mnuKatalogMaterial") << QStringLiteral("mnuKatalogOption1") << QStringLiteral("mnuKatalogOption2")
      << QStringLiteral("mnuKatalogSicherheitshinweise") << QStringLiteral("mnuKatalogGewerk")
      << QStringLiteral("mnuStatistikenPlan") << QStringLiteral("mnuStatistikGemeldet")
      << QStringLiteral("mnuStatistikAusgewaehlt") << QStringLiteral("mnuStatistikAufwandsverteilung")
      << QStringLiteral("mnuRohdatenExport") << QStringLiteral("mnuEditCut") << QStringLiteral("mnuEditCopy")
      << QStringLiteral("mnuEditPaste") << QStringLiteral("mnuWartungsfreieZeiten") << QStringLiteral("mnuViewOptions")
      << popupEditItems();
    return l;
}

}  // namespace

QString MenuState::toolbarMenuItem(const QString& key)
{
    // Keys compare exactly, case and umlauts included, so "Löschen" finds nothing.
    static const QHash<QString, QString> items{
        {QStringLiteral("ausschneiden"), QStringLiteral("mnuEditCut")},
        {QStringLiteral("kopieren"), QStringLiteral("mnuEditCopy")},
        {QStringLiteral("einfügen"), QStringLiteral("mnuEditPaste")},
        {QStringLiteral("löschen"), QStringLiteral("mnuFileDelete")},
        {QStringLiteral("Eigenschaften"), QStringLiteral("mnuFileEigenschaften")},
        {QStringLiteral("AufträgeGenerieren"), QStringLiteral("mnuAuftragGenerieren")},
        {QStringLiteral("Rückmeldungen"), QStringLiteral("mnuAuftraegeRueckmeldungen")},
        {QStringLiteral("AnsichtStruktur"), QStringLiteral("mnuViewMode0")},
        {QStringLiteral("AnsichtSuch"), QStringLiteral("mnuViewMode1")},
        {QStringLiteral("AnsichtSuchOhne"), QStringLiteral("mnuViewMode2")},
        {QStringLiteral("AnsichtSuchNur"), QStringLiteral("mnuViewMode3")},
        {QStringLiteral("Aktualisieren"), QStringLiteral("mnuViewRefresh")},
        {QStringLiteral("Bild01"), QStringLiteral("mnuViewBild01")},
        {QStringLiteral("Bild02"), QStringLiteral("mnuViewBild02")},
        {QStringLiteral("Bild03"), QStringLiteral("mnuViewBild03")},
        {QStringLiteral("Bild04"), QStringLiteral("mnuViewBild04")},
        {QStringLiteral("Bild05"), QStringLiteral("mnuViewBild05")},
        {QStringLiteral("Bild06"), QStringLiteral("mnuViewBild06")},
        {QStringLiteral("Bild07"), QStringLiteral("mnuViewBild07")},
        {QStringLiteral("Bild08"), QStringLiteral("mnuViewBild08")},
        {QStringLiteral("Bild09"), QStringLiteral("mnuViewBild09")},
    };
    return items.value(key);
}

MenuState UpdateMenuState(int mainMode, bool templateBranch, const QString& userLevel)
{
    // Exact, case-sensitive comparison: "master" is not privileged.
    const bool privileged = userLevel == QLatin1String("Master") || userLevel == QLatin1String("Administrator");
    int column = 4;   // search view of the templates, also for a mode the program does not know
    // Example: mode 0 with templateBranch true gives column 1, mode 1 gives 2, mode 2 gives 3, and
    // mode 3 or -1 stays at 4; templateBranch counts only in mode 0.
    if (mainMode == 0)
        column = templateBranch ? 1 : 0;
    else if (mainMode == 1 || mainMode == 2)
        column = mainMode + 1;

    MenuState s;
    for (const Group& g : groups()) {
        const Rule r = g.rules[column];
        // Example: Delete in column 1 is P, so a Master gets true and a User false; Structure
        // print in column 2 is N, so it is false for every level.
        const bool on = r == Y || (r == P && privileged);
        for (const QString& name : g.items) s.items[name] = on;
        if (g.labelEdit) s.labelEditAutomatic = on;
    }

    // User is recognised but has no list, so a User keeps exactly the group rules; any other
    // string, the empty one included, gets the Auswerter list.
    const bool known = privileged || userLevel == QLatin1String("User") || userLevel == QLatin1String("Werker");
    QStringList off;
    if (userLevel == QLatin1String("Werker"))
        off = werkerItems();
    else if (!known)
        off = auswerterItems();
    // Runs after the group loop so that these false values override a Y: in the structure view a
    // Werker still loses mnuTEStrukturDruck0.
    for (const QString& name : std::as_const(off)) s.items[name] = false;
    return s;
}

}  // namespace mainmenu
