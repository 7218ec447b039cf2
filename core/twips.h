// Screen units of the program's windows. Window geometry is designed in twips
// (1440 to the inch) for an 8-point face; on screen a twip is 1/1440 of a
// logical inch of the program's screen (15 twips to the pixel at 96 dpi).
// Design widths are minimums: a column or box whose caption or typical value
// in the program's UI face needs more room gets that room (fitWidth).
#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QFontMetrics;
class QAbstractButton;
class QHeaderView;
class QWidget;

// The program's UI face: Liberation Sans 8 pt, a face with Arial's widths,
// the widths the window designs were drawn for. Call once after the
// application object is made; without the face the platform's sans-serif
// face at 8 pt stands in.
void programmschriftEinrichten();

// Twips per (device-independent) pixel on the program's screen.
double twipsPerPixel();
// Twips to pixels, rounded to the nearest pixel: 0 stays 0.
int twipsToPx(double twips);
// Pixels to twips, rounded to a whole twip.
int pxToTwips(int px);

// The pixel width for a design width of designTwips: at least as wide as each
// of the texts in the metrics given plus padding pixels. A design width of 0
// (a hidden column) stays 0.
int fitWidth(double designTwips, const QFontMetrics& fm, const QStringList& texts, int padding);

// Padding a header section needs around its caption, and an item view's cell
// around its text, in the widget's style.
int headerPadding(const QWidget* header);
int cellPadding(const QWidget* view);

// The font a header draws a section's caption in at its widest: the
// model's font for it or the header's, bold when the header highlights
// sections (a table view's header does, while a row is selected).
QFont headerCaptionFont(const QHeaderView* header, int section);

// A section of a header at least as wide as its caption (in the font the
// header draws it in, headerCaptionFont, with room for the sort arrow where
// the header shows one) and the typical value (in the view's font); hidden
// (0) stays 0.
int fitHeaderSection(QHeaderView* header, int section, double designTwips, const QString& typicalValue = QString());

// A size read as storedTwips and shown as shownPx pixels is written back as
// it was read while the widget still shows shownPx pixels; a size the user
// changed is written as the pixels' twips. So a stored size keeps its value
// across any number of saves.
int twipsToStore(int storedTwips, int shownPx, int currentPx);
double twipsToStore(double storedTwips, int shownPx, int currentPx);

// A button as wide as its caption and the style's margins, without the
// style's minimum width for dialog buttons.
int captionButtonWidth(const QAbstractButton* button);
