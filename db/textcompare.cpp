#include "db/textcompare.h"

#include <QChar>
#include <QList>
#include <QPair>
#include <vector>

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

}  // namespace

// One element of a compiled pattern; each but Star stands for one character.
// (Outside the unnamed namespace: LikePattern::Impl holds a list of them.)
struct LikeToken {
    enum Kind { Star, Any, Digit, Literal, Class } kind = Literal;
    char32_t ch = 0;                 // Literal: the folded character
    bool negate = false;             // Class: "[!...]"
    QList<QPair<QString, QString>> ranges;   // Class: members as (low, high), a single one as (c, c)
};

namespace {

using Token = LikeToken;

char32_t foldChar(char32_t c)
{
    return QChar::toCaseFolded(c);
}

QString charText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Splits a pattern into its elements; a malformed pattern throws.
QList<Token> compilePattern(const QString& pattern)
{
    const QList<uint> p = pattern.toUcs4();
    QList<Token> tokens;
    for (int i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        Token t;
        if (c == U'*') {
            if (!tokens.isEmpty() && tokens.last().kind == Token::Star) continue;
            t.kind = Token::Star;
        } else if (c == U'?') {
            t.kind = Token::Any;
        } else if (c == U'#') {
            t.kind = Token::Digit;
        } else if (c == U'[') {
            t.kind = Token::Class;
            int j = i + 1;
            if (j < p.size() && p[j] == U'!') {
                t.negate = true;
                ++j;
            }
            if (j >= p.size() || p[j] == U']') throw PatternError{pattern};
            while (j < p.size() && p[j] != U']') {
                const QString lo = charText(p[j]);
                if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
                    const QString hi = charText(p[j + 2]);
                    // A range runs upwards in the text order of the database.
                    if (compareText(lo, hi) > 0) throw PatternError{pattern};
                    t.ranges.append({lo, hi});
                    j += 3;
                } else {
                    t.ranges.append({lo, lo});
                    j += 1;
                }
            }
            if (j >= p.size()) throw PatternError{pattern};
            i = j;
        } else if (foldChar(c) == U'\u00DF') {
            // "ß" stands for "ss", as in comparisons with "=".
            t.ch = U's';
            tokens.append(t);
        } else {
            t.ch = foldChar(c);
        }
        tokens.append(t);
    }
    return tokens;
}

bool classMatches(const Token& t, char32_t c)
{
    const QString s = charText(c);
    bool found = false;
    for (const auto& r : t.ranges) {
        if (compareText(r.first, s) <= 0 && compareText(s, r.second) <= 0) {
            found = true;
            break;
        }
    }
    return found != t.negate;
}

// Whether element k takes the single character c.
bool takes(const Token& t, char32_t c, char32_t folded)
{
    switch (t.kind) {
    case Token::Any: return true;
    case Token::Digit: return c >= U'0' && c <= U'9';
    case Token::Literal: return t.ch == folded;
    case Token::Class: return classMatches(t, c);
    case Token::Star: break;
    }
    return false;
}

// Which pattern prefixes match which text prefixes, one text character at a
// time: time in proportion to text length times pattern length, whatever
// the pattern. A "ß" of the text is also taken as "ss" by literal "s" and by
// "*", one half each, as "=" compares it.
bool matchTokens(const QList<Token>& tokens, const QString& text)
{
    const QList<uint> t = text.toUcs4();
    const int m = int(tokens.size());
    std::vector<char> cur(size_t(m) + 1, 0), next(size_t(m) + 1, 0), half(size_t(m) + 1, 0);
    auto closeStars = [&](std::vector<char>& row) {
        for (int i = 0; i < m; ++i)
            if (row[size_t(i)] && tokens[i].kind == Token::Star) row[size_t(i) + 1] = 1;
    };
    auto isS = [&](int i) { return tokens[i].kind == Token::Literal && tokens[i].ch == U's'; };
    cur[0] = 1;
    closeStars(cur);
    for (int j = 0; j < t.size(); ++j) {
        const char32_t c = t[j];
        const char32_t f = foldChar(c);
        const bool sharpS = f == U'\u00DF';
        std::fill(next.begin(), next.end(), 0);
        if (sharpS) std::fill(half.begin(), half.end(), 0);
        bool any = false;
        for (int i = 0; i < m; ++i) {
            if (!cur[size_t(i)]) continue;
            const Token& k = tokens[i];
            if (k.kind == Token::Star) {
                next[size_t(i)] = 1;
                if (sharpS) half[size_t(i)] = 1;
                any = true;
            } else if (takes(k, c, f)) {
                next[size_t(i) + 1] = 1;
                any = true;
            } else if (sharpS && isS(i)) {
                half[size_t(i) + 1] = 1;
                any = true;
            }
        }
        if (sharpS) {
            // The second half of the "ß".
            closeStars(half);
            for (int i = 0; i < m; ++i) {
                if (!half[size_t(i)]) continue;
                if (tokens[i].kind == Token::Star) {
                    next[size_t(i)] = 1;
                } else if (isS(i)) {
                    next[size_t(i) + 1] = 1;
                }
            }
        }
        if (!any) return false;
        closeStars(next);
        std::swap(cur, next);
    }
    return cur[size_t(m)] != 0;
}

}  // namespace

QString foldKey(const QString& s)
{
    // Keys are mostly ASCII digits and lower-case letters: those fold to
    // themselves, and the text is shared rather than copied.
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && p[i].unicode() < 0x80 && !(p[i].unicode() >= 'A' && p[i].unicode() <= 'Z')) ++i;
    if (i == n) return s;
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

// A pattern of fewer than 64 elements keeps the same prefix states as bits
// of one word, so that a text character costs a few word operations; which
// elements take an ASCII character is worked out on its first use.
struct LikePattern::Impl {
    QList<LikeToken> tokens;
    bool bits = false;
    quint64 stars = 0;    // the "*" elements
    quint64 esses = 0;    // the literal "s" elements
    mutable quint64 asciiTakes[128] = {};
    mutable quint64 asciiKnown[2] = {};

    explicit Impl(QList<LikeToken> t) : tokens(std::move(t)), bits(tokens.size() < 64)
    {
        if (!bits) return;
        for (int i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind == Token::Star) stars |= quint64(1) << i;
            if (tokens[i].kind == Token::Literal && tokens[i].ch == U's') esses |= quint64(1) << i;
        }
    }

    quint64 takesMask(char32_t c, char32_t folded) const
    {
        quint64 m = 0;
        for (int i = 0; i < tokens.size(); ++i)
            if (tokens[i].kind != Token::Star && takes(tokens[i], c, folded)) m |= quint64(1) << i;
        return m;
    }

    quint64 closeStars(quint64 s) const { return s | ((s & stars) << 1); }

    bool matchBits(const QString& text) const
    {
        quint64 cur = closeStars(1);
        const int n = int(text.size());
        const QChar* p = text.constData();
        for (int j = 0; j < n; ++j) {
            char32_t c = p[j].unicode();
            if (QChar::isHighSurrogate(c) && j + 1 < n && p[j + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(p[j].unicode(), p[j + 1].unicode());
                ++j;
            }
            quint64 mask;
            char32_t f;
            if (c < 128) {
                f = (c >= U'A' && c <= U'Z') ? c + 32 : c;
                if (!(asciiKnown[c >> 6] & (quint64(1) << (c & 63)))) {
                    asciiTakes[c] = takesMask(c, f);
                    asciiKnown[c >> 6] |= quint64(1) << (c & 63);
                }
                mask = asciiTakes[c];
            } else {
                f = foldChar(c);
                mask = takesMask(c, f);
            }
            quint64 next = ((cur & mask) << 1) | (cur & stars);
            if (f == U'\u00DF') {
                // "ß" as "ss": literal "s" and "*" take one half each.
                const quint64 half = closeStars(((cur & esses) << 1) | (cur & stars));
                next |= ((half & esses) << 1) | (half & stars);
            }
            cur = closeStars(next);
            if (!cur) return false;
        }
        return (cur >> tokens.size()) & 1;
    }
};

LikePattern::LikePattern(const QString& pattern) : d_(new Impl(compilePattern(pattern))) {}

LikePattern::~LikePattern() = default;

bool LikePattern::matches(const QString& text) const
{
    return d_->bits ? d_->matchBits(text) : matchTokens(d_->tokens, text);
}

bool likeMatch(const QString& text, const QString& pattern)
{
    return LikePattern(pattern).matches(text);
}

int textLength(const QString& s)
{
    int n = 0;
    for (const QChar c : s)
        if (!c.isLowSurrogate()) ++n;
    return n;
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
