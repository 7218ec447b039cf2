// The eleven catalogs: their registry, the start and end of their windows,
// and the rules of the catalog window that need no window: which fields of a
// catalog table are shown as further columns and how they are captioned, the
// window's stored layout, and the placement of tree, list and splitter.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class frmKatalog;
class QWidget;

namespace katalog {

// One catalog: its window variable, window title, table, caption of the Text
// column and the main window's menu entry that opens it for keeping.
struct RegistryEntry {
    frmKatalog** window;
    QString title;
    QString table;
    QString textColumn;
    QString menuEntry;
};

// The eleven catalogs in creation order.
const QList<RegistryEntry>& registry();

// ---- columns -------------------------------------------------------------

// True for the four tree columns FileIndex, FileAbove, FileTyp and Text,
// written in any mix of upper and lower case.
bool isTreeColumn(const QString& fieldName);

// Caption of a further column or property row: "BESCHREIBUNG" becomes
// "Beschreibung", "HINWEIS" becomes "Hinweis" (both exactly so written);
// every other name stays as it is.
QString fieldCaption(const QString& fieldName);

struct ExtraField {
    QString name;
    QString caption;
};

// The further fields of a catalog table, in table order: every field that is
// not a tree column.
QList<ExtraField> extraFields(const QStringList& fieldNames);

// ---- stored layout -------------------------------------------------------

// The window's settings section: user name, "\env\'", title, "'".
QString settingsSection(const QString& title);

// The splitter position read at the first showing, in twips: "Devider",
// default 5000, held between 50 and the window width less 50. A value that
// does not read as a number counts as missing. (The window's own place and
// size are kept by core/fensterlage.h.)
double readDevider(const QString& section, double windowWidth);

// Width of list column n (1 the Text column) in twips: default 6600, at
// least 15.
double readColumnWidth(const QString& section, int column);

// What the window writes when it unloads: the splitter only for a window
// that was shown in this run, so that an unopened catalog keeps the layout
// its user left it in; the column widths always.
struct UnloadState {
    bool shown = false;
    double devider = 5000;        // twips
    QList<double> columnWidths;   // column 1, 2, ...
};
void saveLayout(const QString& section, const UnloadState& state);

// ---- window layout (twips) -----------------------------------------------

// Where tree, list, titles and splitter go for the splitter position x in a
// window windowWidth wide whose inner area is innerHeight high.
struct Layout {
    double x = 0;   // the splitter position, held 1500 from either edge
    double treeWidth = 0;
    double splitterLeft = 0;
    double listLeft = 0;
    double listWidth = 0;
    double title0Width = 0;
    double title1Left = 0;
    double title1Width = 0;
    double top = 0;   // of tree, list and splitter
    double height = 0;
};
Layout sizeControls(double x, double windowWidth, double innerHeight, double titlesTop, double titlesHeight,
                    double statusHeight, bool statusVisible);

// Left edge of the dragged bar for a mouse x (from the grab area's left edge
// splitterLeft): held 500 from either edge of the window.
double dragPosition(double splitterLeft, double x, double windowWidth);

}  // namespace katalog

// Creates the eleven catalog windows, each bound to its table and hidden.
// Called once by the main window's start routine.
void CreateKatalogForms();

// Unloads the eleven windows at program end; each saves its layout. The
// window variables are empty afterwards.
void UnloadKatalogForms();

// The catalog window opened by the main window's catalog menu entry
// (e.g. "mnuKatalogMaterial"); nullptr for an unknown entry or before
// CreateKatalogForms.
frmKatalog* KatalogForMenu(const QString& menuEntry);

// Opens the catalog of the menu entry modally for keeping it: zeig(frmCurr, false).
void ZeigKatalog(const QString& menuEntry, QWidget* frmCurr);
