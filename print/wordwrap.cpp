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

// A part wider than the line, cut at the edge after n characters of the
// line: the rest of the part (up to and with its hyphen, or to its
// separator or the end) goes on on the lines below, each as much as fits.
// Where its last piece would keep fewer than three characters, the lines
// before it each give some of their end to the next, so that every piece
// keeps three. Returns the characters of the first line.
qsizetype schnittImTeil(const QString& rest, qsizetype n, double width, const QString& separator,
                        const TextMeasure& measure)
{
    const qsizetype ende = n + teilLaenge(rest, n, separator);
    QList<qsizetype> stuecke{n};
    for (qsizetype von = n; von < ende;) {
        const QString r = rest.mid(von, ende - von);
        const qsizetype k = measure(r) <= width ? r.size() : std::max<qsizetype>(1, longestFit(r, width, measure));
        stuecke << k;
        von += k;
    }
    qsizetype bis = ende;   // where the piece looked at ends
    for (qsizetype i = stuecke.size() - 1; i > 0; --i) {
        const qsizetype fehlt = kMindestStueck - stuecke[i];
        const qsizetype von = bis - stuecke[i];
        bis = von;
        if (fehlt <= 0) continue;
        if (measure(rest.mid(von - fehlt, stuecke[i] + fehlt)) > width) break;
        stuecke[i - 1] -= fehlt;
        stuecke[i] += fehlt;
        bis -= fehlt;
    }
    return stuecke.first() >= kMindestStueck ? stuecke.first() : n;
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
            // compound) breaks after its last hyphen on the line: a word is
            // cut inside a part only where that part is wider than the line.
            const qsizetype j = rest.left(n).lastIndexOf(kBindestrich);
            if (j + 1 >= kMindestStueck && j + 1 < n) {
                n = j + 1;
                getrennt = true;
            }
        }
        if (!getrennt && n < rest.size() && !rest.left(n).endsWith(separator, Qt::CaseInsensitive) &&
            !rest.left(n).endsWith(kBindestrich)) {
            // A part cut at the edge: no piece of it stands alone as one or
            // two characters.
            n = schnittImTeil(rest, n, width, separator, measure);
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
