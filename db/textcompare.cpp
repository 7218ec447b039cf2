#include "db/textcompare.h"

#include <QChar>
#include <QVector>

namespace db {

namespace {

bool isAscii(const char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

inline char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// Base letters: the folded text with its diacritics removed.
QString baseKey(const QString& folded)
{
    QString out;
    out.reserve(folded.size());
    for (const QChar c : folded) {
        if (c.unicode() < 0x80) {
            out.append(c);
            continue;
        }
        const QString d = c.decomposition();
        if (!d.isEmpty() && c.decompositionTag() == QChar::Canonical) {
            for (const QChar dc : d)
                if (dc.category() != QChar::Mark_NonSpacing) out.append(dc);
        } else {
            out.append(c);
        }
    }
    return out;
}

int compareStrings(const QString& a, const QString& b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool charEqualNoCase(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Matches one bracket class starting at pattern[pi] == '['. Sets pi past
// ']' and returns whether c is in the class.
bool matchClass(const QString& pattern, int& pi, QChar c)
{
    int i = pi + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    bool found = false;
    const QChar fc = c.toCaseFolded();
    while (i < pattern.size() && pattern[i] != QLatin1Char(']')) {
        const QChar lo = pattern[i];
        if (i + 2 < pattern.size() && pattern[i + 1] == QLatin1Char('-') && pattern[i + 2] != QLatin1Char(']')) {
            const QChar flo = lo.toCaseFolded();
            const QChar fhi = pattern[i + 2].toCaseFolded();
            if (flo > fhi) throw PatternError{pattern};
            if (fc >= flo && fc <= fhi) found = true;
            i += 3;
        } else {
            if (charEqualNoCase(lo, c)) found = true;
            i += 1;
        }
    }
    if (i >= pattern.size()) throw PatternError{pattern};
    pi = i + 1;
    return found != negate;
}

// Checks the pattern's brackets before matching, so that a malformed pattern
// is an error whatever the text.
void validatePattern(const QString& p)
{
    for (int i = 0; i < p.size(); ++i) {
        if (p[i] == QLatin1Char('[')) {
            int j = i + 1;
            if (j < p.size() && p[j] == QLatin1Char('!')) ++j;
            if (j < p.size() && p[j] == QLatin1Char(']')) throw PatternError{p};
            while (j < p.size() && p[j] != QLatin1Char(']')) ++j;
            if (j >= p.size()) throw PatternError{p};
            i = j;
        }
    }
}

bool likeAt(const QString& t, int ti, const QString& p, int pi)
{
    while (pi < p.size()) {
        const QChar pc = p[pi];
        if (pc == QLatin1Char('*')) {
            while (pi < p.size() && p[pi] == QLatin1Char('*')) ++pi;
            if (pi == p.size()) return true;
            for (int k = ti; k <= t.size(); ++k)
                if (likeAt(t, k, p, pi)) return true;
            return false;
        }
        if (ti >= t.size()) return false;
        if (pc == QLatin1Char('?')) {
            ++ti;
            ++pi;
        } else if (pc == QLatin1Char('#')) {
            if (!t[ti].isDigit()) return false;
            ++ti;
            ++pi;
        } else if (pc == QLatin1Char('[')) {
            if (!matchClass(p, pi, t[ti])) return false;
            ++ti;
        } else {
            if (!charEqualNoCase(pc, t[ti])) return false;
            ++ti;
            ++pi;
        }
    }
    return ti == t.size();
}

}  // namespace

QString foldKey(const QString& s)
{
    QString f = s.toCaseFolded();
    if (f.contains(QChar(0x00DF))) f.replace(QChar(0x00DF), QLatin1String("ss"));
    return f;
}

int compareText(const QString& a, const QString& b)
{
    // Texts of ASCII characters only compare by their lower-case letters.
    const int na = int(a.size());
    const int nb = int(b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    bool ascii = true;
    for (int i = 0; i < na && ascii; ++i) ascii = pa[i].unicode() < 0x80;
    for (int i = 0; i < nb && ascii; ++i) ascii = pb[i].unicode() < 0x80;
    if (ascii) {
        const int n = na < nb ? na : nb;
        for (int i = 0; i < n; ++i) {
            const unsigned char ca = static_cast<unsigned char>(lowerAscii(char(pa[i].unicode())));
            const unsigned char cb = static_cast<unsigned char>(lowerAscii(char(pb[i].unicode())));
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        return na == nb ? 0 : (na < nb ? -1 : 1);
    }
    const QString fa = foldKey(a);
    const QString fb = foldKey(b);
    const int c = compareStrings(baseKey(fa), baseKey(fb));
    if (c != 0) return c;
    return compareStrings(fa, fb);
}

int compareUtf8(const char* a, int na, const char* b, int nb)
{
    // One pass over the common start: up to the first difference both texts
    // hold only ASCII characters, and the order of their lower-case letters
    // there is the order compareText gives (folding and the base letters
    // leave an ASCII start alone). A non-ASCII character before the
    // difference needs the whole comparison.
    const int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) >= 0x80) return compareText(QString::fromUtf8(a, na), QString::fromUtf8(b, nb));
        const unsigned char la = static_cast<unsigned char>(lowerAscii(char(ca)));
        const unsigned char lb = static_cast<unsigned char>(lowerAscii(char(cb)));
        if (la != lb) return la < lb ? -1 : 1;
    }
    if (na == nb) return 0;
    if (na < nb ? isAscii(b + n, nb - n) : isAscii(a + n, na - n)) return na < nb ? -1 : 1;
    return compareText(QString::fromUtf8(a, na), QString::fromUtf8(b, nb));
}

bool likeMatch(const QString& text, const QString& pattern)
{
    validatePattern(pattern);
    return likeAt(text, 0, pattern, 0);
}

QString upperText(const QString& s)
{
    QString u = s.toUpper();
    // Upper-casing "ß" gives "SS" in Qt; the engine keeps it as it is.
    if (s.contains(QChar(0x00DF)) && u.size() != s.size()) {
        QString out;
        out.reserve(s.size());
        for (const QChar c : s) out.append(c == QChar(0x00DF) ? c : c.toUpper());
        return out;
    }
    return u;
}

}  // namespace db
