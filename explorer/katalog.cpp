/*
 * Holds the catalog registry, creates and tears down the eleven catalog windows, and computes the
 * catalog window's column, settings and layout values without touching a widget. registry() is the
 * single list walked by CreateKatalogForms, UnloadKatalogForms and KatalogForMenu, and each entry
 * points at a window variable, so those functions read and reset the same pointers.
 * CreateKatalogForms must run before KatalogForMenu or ZeigKatalog can find a window.
 * UnloadKatalogForms clears each variable, so a later lookup gets nullptr. Layout values are plain
 * numbers in twips, clamped here so the caller only applies them.
 */
#include "explorer/katalog.h"

#include <algorithm>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "explorer/frmKatalog.h"

namespace katalog {

namespace {

// Reads the stored text of key in section and lets readSettingNumber turn it into a number, with
// defaultValue as its fallback.
double numberOr(const QString& section, const QString& key, double defaultValue)
{
    return readSettingNumber(GetSetting(section, key), defaultValue);
}

// Lengths are written as single-precision numbers.
QString lengthText(double v)
{
    // The float cast keeps the written text short, so 5000.25 is written as "5000.25" rather than
    // at double precision.
    return QString::number(float(v));
}

}  // namespace

const QList<RegistryEntry>& registry()
{
    // Built once on first call; each window member is the address of a window variable, so writing
    // through it changes that variable itself.
    static const QList<RegistryEntry> entries{
        {&frmKatalogAnweisung, QStringLiteral("Anweisungs-Katalog"), QStringLiteral("Texte"), QStringLiteral("Anweisung"),
         QStringLiteral("mnuKatalogAnweisungen")},
        {&frmKatalogMaterial, QStringLiteral("Material-Katalog"), QStringLiteral("Material"),
         QStringLiteral("Material-Code"), QStringLiteral("mnuKatalogMaterial")},
        {&frmKatalogSicherheitshinweis, QStringLiteral("Sicherheitshinweis-Katalog"), QStringLiteral("SHinweise"),
         QStringLiteral("Sicherheitshinweis"), QStringLiteral("mnuKatalogSicherheitshinweise")},
        {&frmKatalogGewerk, QStringLiteral("Gewerke-Katalog"), QStringLiteral("Gewerke"), QStringLiteral("Gewerk"),
         QStringLiteral("mnuKatalogGewerk")},
        {&frmKatalogKostenstelle, QStringLiteral("Kostenstellen-Katalog"), QStringLiteral("Kostenstellen"),
         QStringLiteral("Kostenstelle"), QStringLiteral("mnuKatalogKostenstellen")},
        {&frmKatalogKlassifizierung, QStringLiteral("Klassifizierungs-Katalog"), QStringLiteral("Klassifizierungen"),
         QStringLiteral("Klassifizierung"), QStringLiteral("mnuKatalogKlassifizierung")},
        {&frmKatalogLokalisierung, QStringLiteral("Lokalisierungs-Katalog"), QStringLiteral("Lokalisierungen"),
         QStringLiteral("Lokalisierung"), QStringLiteral("mnuKatalogLokalisierung")},
        {&frmKatalogHersteller, QStringLiteral("Hersteller-Katalog"), QStringLiteral("Hersteller"),
         QStringLiteral("Hersteller"), QStringLiteral("mnuKatalogHersteller")},
        {&frmKatalogBenennung, QStringLiteral("Benennungs-Katalog"), QStringLiteral("Benennungen"),
         QStringLiteral("Benennung"), QStringLiteral("mnuKatalogBenennungen")},
        {&frmKatalogLaufweg, QStringLiteral("Laufweg-Katalog"), QStringLiteral("Option1"), QStringLiteral("Laufweg"),
         QStringLiteral("mnuKatalogOption1")},
        {&frmKatalogOption, QStringLiteral("Options-Katalog"), QStringLiteral("Option2"), QStringLiteral("Option"),
         QStringLiteral("mnuKatalogOption2")},
    };
    return entries;
}

bool isTreeColumn(const QString& fieldName)
{
    // The comparison ignores case, so "fileindex" and "TEXT" both count as tree columns.
    for (const char* c : {"FileIndex", "FileAbove", "FileTyp", "Text"})
        if (fieldName.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString fieldCaption(const QString& fieldName)
{
    // Exact, case-sensitive matches only: "Beschreibung" or "beschreibung" come back unchanged.
    if (fieldName == QLatin1String("BESCHREIBUNG")) return QStringLiteral("Beschreibung");
    if (fieldName == QLatin1String("HINWEIS")) return QStringLiteral("Hinweis");
    return fieldName;
}

QList<ExtraField> extraFields(const QStringList& fieldNames)
{
    QList<ExtraField> out;
    // The input order is kept, so the further columns appear in table order.
    for (const QString& name : fieldNames)
        if (!isTreeColumn(name)) out.append({name, fieldCaption(name)});
    return out;
}

QString settingsSection(const QString& title)
{
    // With the title "Material-Katalog" the suffix is \env\'Material-Katalog', and userSection
    // joins it to the user name.
    return userSection(frmLogin::UserName, QStringLiteral("\\env\\'") + title + QLatin1Char('\''));
}

double readDevider(const QString& section, double windowWidth)
{
    // Clamped in this order: a stored 20 becomes 50, and a stored 5000 in a 3000 wide window
    // becomes 2950, since the width limit is checked last.
    double devider = numberOr(section, QStringLiteral("Devider"), 5000);
    if (devider < 50) devider = 50;
    if (windowWidth - 50 < devider) devider = windowWidth - 50;
    return devider;
}

double readColumnWidth(const QString& section, int column)
{
    // A stored 10 or a negative width comes back as 15; a missing value gives 6600.
    return std::max(15.0, numberOr(section, QStringLiteral("SpaltenBreite_") + QString::number(column), 6600));
}

void saveLayout(const QString& section, const UnloadState& state)
{
    // Column i is saved under SpaltenBreite_(i+1), matching readColumnWidth's 1-based numbering.
    if (state.shown) SaveSetting(section, QStringLiteral("Devider"), lengthText(state.devider));
    for (int i = 0; i < state.columnWidths.size(); ++i)
        SaveSetting(section, QStringLiteral("SpaltenBreite_") + QString::number(i + 1), lengthText(state.columnWidths[i]));
}

Layout sizeControls(double x, double windowWidth, double innerHeight, double titlesTop, double titlesHeight,
                    double statusHeight, bool statusVisible)
{
    Layout l;
    // The right-edge clamp runs last, so in a window under 3000 wide it wins and x may drop below
    // 1500.
    if (x < 1500) x = 1500;
    if (x > windowWidth - 1500) x = windowWidth - 1500;
    l.x = x;
    l.treeWidth = x;
    l.splitterLeft = x;
    l.listLeft = x + 40;
    // Example: x 1000 in a 9000 wide window becomes 1500, so the list starts at 1540, is 7360
    // wide, and title 1 sits at 1560 with width 7320.
    l.listWidth = windowWidth - (l.treeWidth + 140);
    l.title0Width = l.treeWidth;
    l.title1Left = l.listLeft + 20;
    l.title1Width = l.listWidth - 40;
    l.top = titlesHeight;
    // Example: inner height 6000, titles at 100 and 300 high, visible status bar 250 gives 6000 -
    // 400 - 250 = 5350.
    l.height = innerHeight - (titlesTop + titlesHeight) - (statusVisible ? statusHeight : 0);
    return l;
}

double dragPosition(double splitterLeft, double x, double windowWidth)
{
    // Example: splitterLeft 4000 and mouse x -3700 give 300, which is raised to 500.
    const double pos = splitterLeft + x;
    if (pos < 500) return 500;
    if (pos > windowWidth - 500) return windowWidth - 500;
    return pos;
}

}  // namespace katalog

void CreateKatalogForms()
{
    for (const katalog::RegistryEntry& e : katalog::registry()) {
        // Any window left from an earlier call is deleted first, so calling this again replaces
        // the windows instead of keeping two.
        delete *e.window;
        *e.window = nullptr;
        auto* frm = new frmKatalog;
        *e.window = frm;
        // Each window is bound to its entry's title, table and Text column caption.
        frm->Init(e.title, e.table, e.textColumn);
    }
}

void UnloadKatalogForms()
{
    for (const katalog::RegistryEntry& e : katalog::registry()) {
        frmKatalog* frm = *e.window;
        if (!frm) continue;
        // The window unloads, and so saves its layout, while it still exists; its variable is
        // cleared before the delete so no lookup sees a deleted window.
        frm->Unload();
        *e.window = nullptr;
        delete frm;
    }
}

frmKatalog* KatalogForMenu(const QString& menuEntry)
{
    for (const katalog::RegistryEntry& e : katalog::registry())
        if (e.menuEntry == menuEntry) return *e.window;
    return nullptr;
}

void ZeigKatalog(const QString& menuEntry, QWidget* frmCurr)
{
    // An unknown entry, or one whose window is not created yet, does nothing.
    if (frmKatalog* frm = KatalogForMenu(menuEntry)) frm->zeig(frmCurr, false);
}
