#include "print/wordwrap.h"

#include "core/conv.h"

namespace print {

QStringList splitParagraphs(const QString& text)
{
    // A line break is CR LF, CR or LF alone: texts typed into a box on this
    // system carry LF, imported ones often CR LF.
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        out << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // A break at the very end ends the text.
    if (start < text.size() || out.isEmpty()) out << text.mid(start);
    return out;
}

namespace {

// Length of the longest start of `rest` that is not wider than `width`.
qsizetype longestFit(const QString& rest, double width, const TextMeasure& measure)
{
    qsizetype lo = 0, hi = rest.size();   // measure(rest.left(hi)) > width is known
    while (hi - lo > 1) {
        const qsizetype mid = (lo + hi) / 2;
        if (measure(rest.left(mid)) <= width)
            lo = mid;
        else
            hi = mid;
    }
    while (lo + 1 < rest.size() && measure(rest.left(lo + 1)) <= width) ++lo;
    return lo;
}

}  // namespace

QStringList breakParagraph(const QString& paragraph, double width, const QString& separator, const TextMeasure& measure,
                           bool ganzeWoerter)
{
    QStringList lines;
    qsizetype s = 0;
    while (s < paragraph.size()) {
        const QString rest = paragraph.mid(s);
        if (measure(rest) <= width) {
            lines << rest;
            break;
        }
        qsizetype n = longestFit(rest, width, measure);
        if (n < 1) n = 1;
        const QString piece = rest.left(n);
        const qsizetype k = ganzeWoerter ? n - 1 : qsizetype(RoundHalfEven(double(n) / 2.0));
        if (!separator.isEmpty()) {
            for (qsizetype i = 1; i <= k; ++i) {
                if (piece.right(i).contains(separator, Qt::CaseInsensitive)) {
                    n = n - i + 1;
                    break;
                }
            }
        }
        lines << rest.left(n);
        s += n;
    }
    return lines;
}

QStringList wrapText(const QString& text, double width, const QString& separator, const TextMeasure& measure,
                     bool ganzeWoerter)
{
    QStringList lines;
    for (const QString& p : splitParagraphs(text)) lines << breakParagraph(p, width, separator, measure, ganzeWoerter);
    return lines;
}

}  // namespace print
