/*
 * Converts between twips and pixels, reads and writes the text forms of the settings, maps list
 * columns to master-data fields and captions, and clamps splitter positions before placing the
 * structure view's panes. The functions keep no state of their own; fieldOfColumn reads the
 * globals intKopfIndex and strStammdatenFelder. structureLayout clamps through clampSplitter
 * before it places any pane.
 */
#include "mainwindow/mainrules.h"

#include <QHash>
#include <cmath>

#include "core/modGlobal.h"
#include "core/twips.h"

namespace mainwindow {

int toPixels(double twips)
{
    return twipsToPx(twips);
}

double toTwips(int pixels)
{
    return pixels * twipsPerPixel();
}

QString settingBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool readSettingBool(const QString& text, bool defaultValue)
{
    const QString t = text.trimmed();
    // Matching is case-insensitive on the trimmed text, so " true " and "WAHR" both give true; any
    // text outside both lists, the empty one included, gives defaultValue.
    for (const char* yes : {"True", "Wahr", "-1", "1"})
        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
    for (const char* no : {"False", "Falsch", "0"})
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return false;
    return defaultValue;
}

int storedViewMode(const QString& text)
{
    const double v = readSettingNumber(text, 0);
    const int mode = int(v);
    // Only a whole number from 0 to 3 is kept: "2" gives 2, while "2.5", "-1" or "7" give 0.
    return (double(mode) == v && mode >= 0 && mode <= 3) ? mode : 0;
}

QString fieldOfColumn(int i)
{
    // A column with no chosen field reads as 0, and index 0 or an index past the end of the field
    // list gives "".
    const int k = intKopfIndex.value(i, 0);
    return (k >= 1 && k < strStammdatenFelder.size()) ? strStammdatenFelder[k] : QString();
}

QString columnCaption(const QString& field)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("Option1"), QStringLiteral("Laufweg")},
        {QStringLiteral("Option2"), QStringLiteral("Option")},
        {QStringLiteral("AnlagenVerantwortlicher"), QStringLiteral("WI-Steuerung")},
        {QStringLiteral("WIVerantwortlicher"), QStringLiteral("Inspekteur")},
        {QStringLiteral("KeineWartungWocheVon1"), QStringLiteral("VonWoche1")},
        {QStringLiteral("KeineWartungWocheBis1"), QStringLiteral("BisWoche1")},
        {QStringLiteral("KeineWartungWocheVon2"), QStringLiteral("VonWoche2")},
        {QStringLiteral("KeineWartungWocheBis2"), QStringLiteral("BisWoche2")},
    };
    return captions.value(field, field);
}

int storedColumnWidth(const QString& text, int defaultWidth)
{
    // Example: "10" gives 15, "300" gives 300, and a value above 100000 falls back to
    // defaultWidth.
    const double v = readSettingNumber(text, defaultWidth);
    if (v < kMinColumnWidth) return kMinColumnWidth;
    if (v > 100000) return defaultWidth;
    return int(v);
}

double clampSplitter(double x, double windowWidth)
{
    if (x < 1500) x = 1500;
    // The upper limit is applied last, so it wins in a window narrower than 3000 twips: a width of
    // 2000 gives 500 for any x.
    if (x > windowWidth - 1500) x = windowWidth - 1500;
    return x;
}

double clampDragBar(double x, double windowWidth)
{
    // The lower bound is checked first and returned at once, so a position below 500 stays 500
    // even in a window narrower than 1000 twips.
    if (x < 500) return 500;
    if (x > windowWidth - 500) return windowWidth - 500;
    return x;
}

double clampStoredSplitter(double x, double windowWidth)
{
    if (x < 50) x = 50;
    if (x > windowWidth - 50) x = windowWidth - 50;
    return x;
}

StructureLayout structureLayout(double x, double windowWidth, double titlesHeight, double paneHeight,
                                double gripWidth)
{
    StructureLayout l;
    l.x = clampSplitter(x, windowWidth);
    const double treeWidth = l.x;
    // The list starts 40 twips right of the splitter, and its width leaves 140 twips beside the
    // tree; splitter 3000 in a 10000-twip window gives a list from 3040, 6860 wide.
    const double listLeft = l.x + 40;
    const double listWidth = windowWidth - (treeWidth + 140);
    const double top = titlesHeight;
    l.tree = QRectF(0, top, treeWidth, paneHeight);
    l.grip = QRectF(l.x, top, gripWidth, paneHeight);
    l.list = QRectF(listLeft, top, listWidth, paneHeight);
    l.title0 = QRectF(0, 0, treeWidth, titlesHeight);
    // The list's title is inset 20 twips from each side of the list.
    l.title1 = QRectF(listLeft + 20, 0, listWidth - 40, titlesHeight);
    return l;
}

}  // namespace mainwindow
