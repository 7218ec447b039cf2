// The line of columns that every report layout prints its values in: where
// each value stands, and what of a text is cut or wrapped so that numbers
// stay whole, texts that are read (instructions, notes, codes) stay whole
// and no two values touch.
#include <cmath>
#include <limits>

#include "core/conv.h"
#include "print/PrinterF.h"
#include "print/wordwrap.h"

namespace {

using print::Druckstueck;
using print::Spaltenwert;

constexpr double kNichts = -std::numeric_limits<double>::infinity();

qsizetype fuehrendeBlanks(const QString& t)
{
    qsizetype n = 0;
    while (n < t.size() && t.at(n) == QLatin1Char(' ')) ++n;
    return n;
}

QString ohneEndBlanks(QString t)
{
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

// Puts the printer font's weight back however the layout is left.
struct FettZurueck {
    PrinterF& P;
    bool vorher;
    ~FettZurueck() { P.setFontBold(vorher); }
};

// One value while the line is laid out.
struct Wert {
    const Spaltenwert* w = nullptr;
    QString kern;          // the text without the blanks it begins with
    double vorlauf = 0;    // the width of those blanks
    double breite = 0;     // the width of kern, trailing blanks not counted
    double wunsch = 0;     // where kern begins when nothing presses
    double minBreite = 0;  // the least a value keeps when others need its room
    double minLinks = 0;   // the furthest left it can begin, the values before it at their least
    double links = 0;
    double rechts = 0;
    QStringList zeilen;
};

}  // namespace

double PrinterF::BreitesteZeile(const QStringList& zeilen) const
{
    double breitest = 0;
    for (const QString& z : zeilen) breitest = std::max(breitest, TextWidth(ohneEndBlanks(z)));
    return breitest;
}

print::Spaltenwert print::Spaltenwert::zahlOderText(const QString& text, double x, double xEnde)
{
    return IsNumeric(text) ? Spaltenwert{Zahl, text, x, xEnde} : umbrochen(text, x, xEnde);
}

QVector<Druckstueck> PrinterF::SpaltenSetzen(const QVector<Spaltenwert>& werte)
{
    FettZurueck zurueck{*this, FontBold()};
    const auto breiteIn = [this](const QString& t, bool fett) {
        setFontBold(fett);
        return TextWidth(ohneEndBlanks(t));
    };
    setFontBold(false);
    const double blank = TextWidth(QStringLiteral(" "));
    const QString zeichen = QStringLiteral("\u2026");
    // The least room a wrapped text keeps: a few characters a line, never
    // one or two.
    const auto wenigstens = [&](const Wert& e) {
        setFontBold(e.w->fett);
        return std::min(e.breite, TextWidth(QStringLiteral("MMMM")));
    };

    // Values of blanks only take no room; they are printed where they stand.
    QVector<Wert> v;
    for (const Spaltenwert& s : werte) {
        if (s.art != Spaltenwert::Belegt && s.text.trimmed().isEmpty()) continue;
        Wert e;
        e.w = &s;
        if (s.art == Spaltenwert::Belegt) {
            e.wunsch = s.x;
            e.breite = e.minBreite = std::max(0.0, s.xEnde - s.x);
            v << e;
            continue;
        }
        const qsizetype n = fuehrendeBlanks(s.text);
        e.kern = s.text.mid(n);
        setFontBold(s.fett);
        e.vorlauf = n > 0 ? TextWidth(s.text.left(n)) : 0;
        e.breite = breiteIn(e.kern, s.fett);
        e.wunsch = s.rechtsbuendig ? std::max(s.x, s.xEnde - blank - e.breite) : s.x + e.vorlauf;
        if (s.art != Spaltenwert::Text)
            e.minBreite = e.breite;
        else if (s.umbrechen && s.nieBreiter)
            e.minBreite = std::min(e.breite, std::max(1.0, s.xEnde - blank - s.x));
        else if (s.umbrechen)
            e.minBreite = wenigstens(e);
        else
            e.minBreite = std::min(e.breite, breiteIn(e.kern.left(1) + zeichen, s.fett));
        v << e;
    }

    // The furthest left each value can begin when all before it take their least room.
    double vorEnde = kNichts;
    for (Wert& e : v) {
        const Spaltenwert& s = *e.w;
        switch (s.art) {
        case Spaltenwert::Belegt: e.minLinks = s.x; break;
        case Spaltenwert::Zahl: e.minLinks = vorEnde == kNichts ? std::min(e.wunsch, s.x) : vorEnde + blank + s.luecke; break;
        case Spaltenwert::Fest: e.minLinks = std::max(e.wunsch, vorEnde + blank + s.luecke); break;
        case Spaltenwert::Text:
            // A wrapped text may begin left of its column, as a number does,
            // where its column is too narrow for it; a code under its head
            // does not.
            e.minLinks = !s.umbrechen || s.nieLinks ? std::max(s.x, vorEnde + blank + s.luecke)
                         : vorEnde == kNichts ? std::min(e.wunsch, s.x) : vorEnde + blank + s.luecke;
            break;
        }
        vorEnde = std::max(vorEnde, e.minLinks + e.minBreite);
    }

    // A text in the room from links to grenze: wrapped, or, a label, cut visibly.
    const auto textSetzen = [&](Wert& e, double grenze) {
        const Spaltenwert& s = *e.w;
        setFontBold(s.fett);
        const double platz = std::max(grenze - e.links, e.minBreite);
        if (s.umbrechen)
            e.zeilen = print::wrapText(e.kern, platz, QStringLiteral(" "), [this](const QString& t) { return TextWidth(t); });
        else
            e.zeilen = QStringList{TextBis(e.kern, platz)};
        const double breitest = BreitesteZeile(e.zeilen);
        // Right-aligned, a wrapped text's widest line ends where a short one ends.
        if (s.rechtsbuendig) e.links = std::max(e.links, grenze - breitest);
        e.rechts = e.links + breitest;
    };

    // From the right: each value ends a blank before its column's end and
    // before the value after it; a number moves left as far as it must.
    double naechste = std::numeric_limits<double>::infinity();
    for (qsizetype i = v.size() - 1; i >= 0; --i) {
        Wert& e = v[i];
        const Spaltenwert& s = *e.w;
        if (s.art == Spaltenwert::Belegt) {
            e.links = s.x;
            e.rechts = s.xEnde;
            naechste = s.x;
            continue;
        }
        const double grenze = std::min(s.xEnde, naechste - (i + 1 < v.size() ? v[i + 1].w->luecke : 0)) - blank;
        switch (s.art) {
        case Spaltenwert::Zahl:
            e.links = std::max(e.minLinks, std::min(e.wunsch, grenze - e.breite));
            e.rechts = e.links + e.breite;
            e.zeilen = QStringList{e.kern};
            break;
        case Spaltenwert::Fest:
            e.links = e.minLinks;
            e.rechts = e.links + e.breite;
            e.zeilen = QStringList{e.kern};
            break;
        default: {
            // A wrapped text pressed from the right moves left with its
            // column's width, as far as free room allows, and keeps at least
            // its least room; a label stays in its column.
            const double links = s.umbrechen ? std::min(s.x, grenze - std::max(e.minBreite, s.xEnde - blank - s.x)) : s.x;
            e.links = s.rechtsbuendig && s.umbrechen ? std::max(e.minLinks, links)
                      : s.rechtsbuendig ? std::max(e.minLinks, grenze - e.breite)
                                        : std::max(e.minLinks, std::min(e.wunsch, std::max(links, grenze - e.breite)));
            textSetzen(e, grenze);
            break;
        }
        }
        naechste = e.links;
    }

    // From the left, where numbers could not make room enough: what follows
    // them gives way to the right.
    vorEnde = kNichts;
    for (qsizetype i = 0; i < v.size(); ++i) {
        Wert& e = v[i];
        const Spaltenwert& s = *e.w;
        if (s.art != Spaltenwert::Belegt && vorEnde != kNichts && e.links < vorEnde + blank + s.luecke) {
            e.links = vorEnde + blank + s.luecke;
            if (s.art == Spaltenwert::Text) {
                const double danach =
                    i + 1 < v.size() ? v[i + 1].links - v[i + 1].w->luecke : std::numeric_limits<double>::infinity();
                Spaltenwert links = s;
                links.rechtsbuendig = false;
                e.w = &links;
                textSetzen(e, std::min(s.xEnde, danach) - blank);
                e.w = &s;
            } else {
                e.rechts = e.links + e.breite;
            }
        }
        vorEnde = std::max(vorEnde, e.rechts);
    }

    QVector<const Wert*> zuWert(werte.size(), nullptr);
    for (const Wert& e : std::as_const(v)) zuWert[e.w - werte.constData()] = &e;
    QVector<Druckstueck> out;
    for (int index = 0; index < werte.size(); ++index) {
        const Spaltenwert& s = werte[index];
        const Wert* e = zuWert[index];
        if (s.art == Spaltenwert::Belegt) continue;
        if (!e) {
            if (!s.text.isEmpty()) out << Druckstueck{index, 0, s.x, s.text, s.fett};
            continue;
        }
        for (int z = 0; z < e->zeilen.size(); ++z) {
            if (e->zeilen[z].isEmpty()) continue;
            // A value where it wished to be keeps the blanks it begins with.
            if (z == 0 && !s.rechtsbuendig && e->vorlauf > 0 && e->links == e->wunsch)
                out << Druckstueck{index, z, s.x, s.text.left(s.text.size() - e->kern.size()) + e->zeilen[z], s.fett};
            else
                out << Druckstueck{index, z, e->links, e->zeilen[z], s.fett};
        }
    }
    return out;
}

double PrinterF::SpaltenEnde(const QVector<Druckstueck>& stuecke)
{
    FettZurueck zurueck{*this, FontBold()};
    double ende = kNichts;
    for (const Druckstueck& d : stuecke) {
        setFontBold(d.fett);
        ende = std::max(ende, d.x + TextWidth(ohneEndBlanks(d.text)));
    }
    return ende;
}

QVector<Druckstueck> PrinterF::SpaltenSetzenMitCode(const QVector<Spaltenwert>& werte, int code, double rand, double ganzRand,
                                                   bool koepfeHalten)
{
    const QVector<Druckstueck> gesetzt = SpaltenSetzen(werte);
    if (code < 0 || code >= werte.size() || werte[code].text.trimmed().isEmpty()) return gesetzt;
    const Spaltenwert& c = werte[code];
    FettZurueck zurueck{*this, FontBold()};
    setFontBold(c.fett);
    const auto mass = [this](const QString& t) { return TextWidth(t); };
    const double blank = TextWidth(QStringLiteral(" "));
    // Where the code begins as laid out (a value before it may have pushed
    // it right), and the room its column leaves it.
    double x = c.x;
    for (const Druckstueck& d : gesetzt)
        if (d.wert == code) {
            x = d.x;
            break;
        }
    const double raum = c.xEnde - blank - x;
    // The column and the value after it moved right by weiter.
    const auto mitRaum = [&](double weiter) {
        QVector<Spaltenwert> w = werte;
        w[code].xEnde += weiter;
        if (code + 1 < w.size()) {
            w[code + 1].x += weiter;
            w[code + 1].xEnde += weiter;
        }
        return SpaltenSetzen(w);
    };
    // With heads after the code: each value after it where the line
    // without the code's extra room has it, the one right after the code
    // moved right at most within its own column.
    const auto unterKoepfen = [&](const QVector<Druckstueck>& s) {
        if (!koepfeHalten) return true;
        for (const Druckstueck& d : s) {
            if (d.wert <= code) continue;
            double vorher = d.x;
            double vorherEnde = d.x;
            for (const Druckstueck& g : gesetzt)
                if (g.wert == d.wert && g.zeile == d.zeile) {
                    vorher = g.x;
                    setFontBold(g.fett);
                    vorherEnde = g.x + TextWidth(ohneEndBlanks(g.text));
                }
            if (d.x <= vorher + 0.5) continue;
            setFontBold(d.fett);
            const double ende = d.x + TextWidth(ohneEndBlanks(d.text));
            if (d.wert != code + 1 || ende > std::max(vorherEnde, werte[d.wert].xEnde - blank) + 0.5) {
                setFontBold(c.fett);
                return false;
            }
        }
        setFontBold(c.fett);
        return true;
    };
    if (ganzRand > 0) {
        const double ganz = BreitesteZeile(print::splitParagraphs(c.text));
        if (ganz > raum) {
            const QVector<Druckstueck> s = mitRaum(std::ceil(ganz - raum));
            if (SpaltenEnde(s) <= ganzRand && unterKoepfen(s)) return s;
        }
    }
    const double teil = print::breitesterTeil(c.text, QStringLiteral(" "), mass);
    if (teil <= raum) return gesetzt;
    double weiter = std::ceil(teil - raum);
    if (!unterKoepfen(mitRaum(weiter))) {
        // As much room as the value after the code leaves in its column:
        // the most that keeps every value under its head.
        double geht = 0, zuViel = weiter;
        while (zuViel - geht > 1) {
            const double mitte = std::floor((geht + zuViel) / 2);
            (unterKoepfen(mitRaum(mitte)) ? geht : zuViel) = mitte;
        }
        if (geht <= 0) return gesetzt;
        weiter = geht;
    }
    // Moving right what follows may push it past the edge: then as far as
    // the line has room, and the code is broken inside its part.
    for (int versuch = 0; versuch < 3 && weiter > 0; ++versuch) {
        const QVector<Druckstueck> s = mitRaum(weiter);
        const double ueber = SpaltenEnde(s) - rand;
        if (ueber <= 0) return s;
        weiter = std::floor(weiter - ueber);
    }
    return gesetzt;
}

int PrinterF::SpaltenZeilen(const QVector<Druckstueck>& stuecke)
{
    int n = 0;
    for (const Druckstueck& d : stuecke) n = std::max(n, d.zeile + 1);
    return n;
}

int PrinterF::ZeilenAufSeite(int zeilen, bool mitText, double y, double unten, bool abschneiden) const
{
    if (!mitText && zeilen <= 1) return zeilen;
    const double h = TextHeight(QStringLiteral("O"));
    const double platz = double(long(RoundHalfEven(unten)) - long(RoundHalfEven(y)));
    if (zeilen < platz / h) return zeilen;
    if (!abschneiden) return 0;
    int passend = 1;
    while (passend + 1 < platz / h && passend < zeilen) ++passend;
    return passend;
}

int PrinterF::SpaltenDrucken(const QVector<Druckstueck>& stuecke, double y, int maxZeilen,
                             const std::function<void(int wert)>& vorher)
{
    const double h = TextHeight(QStringLiteral("O"));
    struct FettAus {
        PrinterF& P;
        ~FettAus() { P.setFontBold(false); }
    } aus{*this};
    int letzter = -1;
    for (const Druckstueck& d : stuecke) {
        if (d.zeile >= maxZeilen) continue;
        if (d.wert != letzter && vorher) vorher(d.wert);
        letzter = d.wert;
        // The lines below as PrintText steps them: each to the nearest twip.
        double yz = y;
        for (int k = 0; k < d.zeile; ++k) yz = RoundHalfEven(yz + h);
        setFontBold(d.fett);
        XPos(d.x);
        YPos(yz);
        PrintString(d.text);
    }
    setFontBold(false);
    return std::min(SpaltenZeilen(stuecke), maxZeilen);
}
