#include "print/wordwrap.h"

#include "core/conv.h"

namespace print {

QStringList splitParagraphs(const QString& text)
{
    QStringList out;
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        if (cr < 0) {
            out << text.mid(start);
            break;
        }
        out << text.mid(start, cr - start);
        if (cr + 1 >= text.size()) break;   // a CR at the very end ends the text
        start = cr + 2;                     // the character after the CR goes too
        if (start > text.size()) break;
    }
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

QStringList breakParagraph(const QString& paragraph, double width, const QString& separator, const TextMeasure& measure)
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
        const qsizetype k = qsizetype(RoundHalfEven(double(n) / 2.0));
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

QStringList wrapText(const QString& text, double width, const QString& separator, const TextMeasure& measure)
{
    QStringList lines;
    for (const QString& p : splitParagraphs(text)) lines << breakParagraph(p, width, separator, measure);
    return lines;
}

}  // namespace print
