/*
 * Converts between twips and device-independent pixels through the primary screen's logical DPI,
 * and widens design widths so that measured text fits. fitWidth does the common work: it turns the
 * design width into pixels, then raises it to the widest non-empty text plus padding.
 * fitHeaderSection feeds it the section caption in headerCaptionFont, with headerPadding plus the
 * sort arrow's room, then also measures the typical value with the view's font and cellPadding,
 * and applies the result to the header. twipsToStore keeps a stored twip value unchanged while its
 * shown pixel size is unchanged, so repeated saves do not drift through rounding.
 */
#include "core/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

void programmschriftEinrichten()
{
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setStyleHint(QFont::SansSerif);
    schrift.setPointSize(8);
    QApplication::setFont(schrift);
}

double twipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // The guard keeps a zero or negative DPI from dividing by zero, and 15 is the 96-dpi value; at
    // 120 dpi the result is 1440 / 120 = 12 twips per pixel.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int twipsToPx(double twips)
{
    // Rounds to the nearest pixel: 1000 twips at 15 twips per pixel are 66.67, giving 67.
    return int(std::lround(twips / twipsPerPixel()));
}

int pxToTwips(int px)
{
    return int(std::lround(px * twipsPerPixel()));
}

int fitWidth(double designTwips, const QFontMetrics& fm, const QStringList& texts, int padding)
{
    int w = twipsToPx(designTwips);
    // A design width that rounds to 0 or less marks a hidden column, and no text may widen it.
    if (w <= 0) return 0;
    for (const QString& t : texts)
        if (!t.isEmpty()) w = std::max(w, fm.horizontalAdvance(t) + padding);
    return w;
}

int headerPadding(const QWidget* header)
{
    const QStyle* s = header->style();
    // margins on both sides, the section's divider lines and room for the sort arrow
    return 2 * s->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
}

int cellPadding(const QWidget* view)
{
    const QStyle* s = view->style();
    // The focus-frame margin plus one pixel on each side, plus two: a margin of 3 gives 2 * (3 +
    // 1) + 2 = 10 pixels.
    return 2 * (s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
}

QFont headerCaptionFont(const QHeaderView* header, int section)
{
    QFont f = header->font();
    if (header->model()) {
        const QVariant v = header->model()->headerData(section, header->orientation(), Qt::FontRole);
        // The model's font is used only when it is valid and converts to QFont; otherwise the
        // header's own font stays.
        if (v.isValid() && v.canConvert<QFont>()) f = v.value<QFont>();
    }
    // A header that highlights sections draws their captions bold while a
    // row or column is selected.
    if (header->highlightSections()) f.setBold(true);
    return f;
}

int fitHeaderSection(QHeaderView* header, int section, double designTwips, const QString& typicalValue)
{
    const QString caption = header->model()
                                ? header->model()->headerData(section, header->orientation()).toString()
                                : QString();
    int padding = headerPadding(header);
    // A header that shows the sort arrow draws it beside the caption of the sorted section.
    if (header->isSortIndicatorShown())
        padding += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
                   header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int w = fitWidth(designTwips, QFontMetrics(headerCaptionFont(header, section)), {caption}, padding);
    // The typical value is measured only for a visible section and only when the header has a
    // parent view whose font and style measure the cell text.
    if (w > 0 && !typicalValue.isEmpty() && header->parentWidget()) {
        const QWidget* view = header->parentWidget();
        w = std::max(w, view->fontMetrics().horizontalAdvance(typicalValue) + cellPadding(view));
    }
    header->resizeSection(section, w);
    return w;
}

int twipsToStore(int storedTwips, int shownPx, int currentPx)
{
    // Example at 15 twips per pixel: stored 1510 shown as 101 px is written back as 1510 while the
    // widget still shows 101 px; after a resize to 120 px it becomes 1800.
    return currentPx == shownPx ? storedTwips : pxToTwips(currentPx);
}

double twipsToStore(double storedTwips, int shownPx, int currentPx)
{
    return currentPx == shownPx ? storedTwips : double(pxToTwips(currentPx));
}

int captionButtonWidth(const QAbstractButton* button)
{
    const QStyle* s = button->style();
    QString text = button->text();
    // An ampersand marks a mnemonic letter and is not drawn, so it is left out of the measured
    // text.
    text.remove(QLatin1Char('&'));
    return button->fontMetrics().horizontalAdvance(text) + 2 * s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 4;
}
