#include "print/wordwrap.h"

#include <algorithm>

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

// The fewest characters a piece of a cut word keeps on a line of its own.
constexpr qsizetype kMindestStueck = 3;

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
    const bool unsichtbar = !separator.isEmpty() && separator.trimmed().isEmpty();
    qsizetype s = 0;
    while (s < paragraph.size()) {
        const QString rest = paragraph.mid(s);
        if (measure(rest) <= width) {
            lines << rest;
            break;
        }
        qsizetype n = std::max<qsizetype>(1, longestFit(rest, width, measure));
        if (!separator.isEmpty()) {
            if (unsichtbar && rest.mid(n).startsWith(separator, Qt::CaseInsensitive)) {
                // The word before the blank fits whole; the blank ends the line.
                n += separator.size();
            } else {
                // After the last separator of the piece; one at its very start
                // would leave an empty line, so the word is cut instead.
                const qsizetype j = rest.left(n).lastIndexOf(separator, -1, Qt::CaseInsensitive);
                if (j > 0) n = j + separator.size();
            }
        }
        if (n < rest.size() && !rest.left(n).endsWith(separator, Qt::CaseInsensitive)) {
            // A word cut at the edge: its last piece keeps a few characters,
            // taken from the end of this line, rather than stand alone as one
            // or two characters.
            const qsizetype ende = separator.isEmpty() ? -1 : rest.indexOf(separator, n, Qt::CaseInsensitive);
            const qsizetype stueck = (ende < 0 ? rest.size() : ende) - n;
            if (stueck < kMindestStueck && n - (kMindestStueck - stueck) >= kMindestStueck) n -= kMindestStueck - stueck;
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
