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

// The hyphen after which a word wider than its line breaks.
constexpr QChar kBindestrich = QLatin1Char('-');

// The length of the part of `rest` that begins at `von`: up to the next
// separator, or up to and with the next hyphen, or to the end.
qsizetype teilLaenge(const QString& rest, qsizetype von, const QString& separator)
{
    qsizetype ende = rest.size();
    if (!separator.isEmpty()) {
        const qsizetype s = rest.indexOf(separator, von, Qt::CaseInsensitive);
        if (s >= 0) ende = s;
    }
    const qsizetype b = rest.indexOf(kBindestrich, von);
    if (b >= 0 && b + 1 < ende) ende = b + 1;
    return ende - von;
}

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
        bool getrennt = false;
        if (!separator.isEmpty()) {
            if (unsichtbar && rest.mid(n).startsWith(separator, Qt::CaseInsensitive)) {
                // The word before the blank fits whole; the blank ends the line.
                n += separator.size();
                getrennt = true;
            } else {
                // After the last separator of the piece; one at its very start
                // would leave an empty line, so the word is cut instead.
                const qsizetype j = rest.left(n).lastIndexOf(separator, -1, Qt::CaseInsensitive);
                if (j > 0) {
                    n = j + separator.size();
                    getrennt = true;
                }
            }
        }
        if (!getrennt && n < rest.size()) {
            // A word wider than the line (a code of hyphenated parts, a long
            // compound) breaks after its last hyphen on the line, when the
            // part that would be cut at the edge then stands whole on the
            // next line.
            const qsizetype j = rest.left(n).lastIndexOf(kBindestrich);
            if (j + 1 >= kMindestStueck && j + 1 < n && measure(rest.mid(j + 1, teilLaenge(rest, j + 1, separator))) <= width) {
                n = j + 1;
                getrennt = true;
            }
        }
        if (!getrennt && n < rest.size() && !rest.left(n).endsWith(separator, Qt::CaseInsensitive) &&
            !rest.left(n).endsWith(kBindestrich)) {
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

double breitesterTeil(const QString& text, const QString& separator, const TextMeasure& measure)
{
    double breitest = 0;
    for (const QString& p : splitParagraphs(text)) {
        qsizetype s = 0;
        while (s < p.size()) {
            const qsizetype n = std::max<qsizetype>(1, teilLaenge(p, s, separator));
            breitest = std::max(breitest, measure(p.mid(s, n)));
            s += n;
            // The separator ends its word and takes no part of the next.
            if (!separator.isEmpty() && p.mid(s).startsWith(separator, Qt::CaseInsensitive)) s += separator.size();
        }
    }
    return breitest;
}

QStringList wrapText(const QString& text, double width, const QString& separator, const TextMeasure& measure)
{
    QStringList lines;
    for (const QString& p : splitParagraphs(text)) lines << breakParagraph(p, width, separator, measure);
    return lines;
}

}  // namespace print
