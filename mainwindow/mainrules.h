// Rules of the main window that need no window: units, the text forms of its
// per-user settings, the list column captions and widths, the splitter limits
// and the pane geometry of the structure view.
#pragma once

#include <QRectF>
#include <QString>

#include "core/settings.h"

namespace mainwindow {

// Window geometry is reckoned in twips, converted as every window converts
// them (core/twips.h): 15 to a (device-independent) pixel at 96 dpi.
constexpr double kTwipsPerPixel = 15.0;
int toPixels(double twips);
double toTwips(int pixels);

// The width and height the window counts include its sizing border, 60 twips
// on each side, which the layout's margins reckon with.
constexpr double kBorderTw = 120.0;

// --- Settings text forms ---------------------------------------------------
// Numbers as the settings store writes and reads them (core/settings.h);
// truth values as "True"/"False" (also read: "Wahr"/"Falsch", -1/1/0).
using ::readSettingNumber;
using ::settingNumber;
QString settingBool(bool value);
bool readSettingBool(const QString& text, bool defaultValue);
// The stored view mode: 0 to 3; anything else is the structure view 0.
int storedViewMode(const QString& text);

// --- List columns ------------------------------------------------------------
// Caption of a master-data field's column ("Option1" -> "Laufweg" …); other
// fields are captioned with their own name.
QString columnCaption(const QString& field);
// The master-data field the list's column i (1 …) shows, by the chosen
// columns (intKopfIndex); "" for none.
QString fieldOfColumn(int i);
// A stored column width in pixels: a whole number, at least 15; the default
// when nothing (or no number) is stored.
int storedColumnWidth(const QString& text, int defaultWidth);
constexpr int kNameColumnWidth = 200;
constexpr int kFieldColumnWidth = 170;
constexpr int kMinColumnWidth = 15;

// --- Splitter and panes of the structure view ------------------------------------
// The splitter position as the layout places it: at least 1500 twips from
// either edge of the window.
double clampSplitter(double x, double windowWidth);
// The drag bar while the splitter is dragged: at least 500 twips from either edge.
double clampDragBar(double x, double windowWidth);
// A stored splitter position at start: at least 50 twips from either edge.
double clampStoredSplitter(double x, double windowWidth);

struct StructureLayout {
    double x = 0;   // the splitter position after clamping
    QRectF tree, grip, list, title0, title1;
};
// Panes of the structure view for splitter x, window width, the height of the
// title strip and the height left below it for tree and list; gripWidth is
// the grip's own width.
StructureLayout structureLayout(double x, double windowWidth, double titlesHeight, double paneHeight,
                                double gripWidth);

}  // namespace mainwindow
