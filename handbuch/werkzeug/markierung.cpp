/*
 * Reads the handbook chapters and finds the marks their Markdown uses: window titles in double
 * brackets, messages in double quotes, bold control paths joined by arrows, picture references of
 * the form bild:name, and headings of a given level. FuerSatz rewrites the same marks for
 * typesetting. Inline code spans are first blanked to spaces of equal length, so the matches found
 * on the blanked text keep their offsets in the original text.
 */
#include "handbuch/werkzeug/markierung.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace handbuch {

namespace {

// Code spans are shown as written: marks inside them do not count.
QString ohneCode(const QString& markdown)
{
    // Matches only spans on one line. Each span is replaced by the same number of spaces, so a
    // quote inside `"x"` is never taken as a message.
    static const QRegularExpression code(QStringLiteral("`[^`\n]*`"));
    QString t = markdown;
    QRegularExpressionMatchIterator it = code.globalMatch(markdown);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        t.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
    }
    return t;
}

QString einfacheLeerzeichen(QString s)
{
    // Collapses every run of whitespace, line breaks included, to one space and trims the ends.
    // "Datei\n   öffnen" becomes "Datei öffnen".
    return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

QStringList alle(const QString& markdown, const QRegularExpression& re)
{
    QStringList out;
    QRegularExpressionMatchIterator it = re.globalMatch(ohneCode(markdown));
    while (it.hasNext()) out << einfacheLeerzeichen(it.next().captured(1));
    return out;
}

const QRegularExpression& fensterMuster()
{
    static const QRegularExpression re(QStringLiteral("\\[\\[([^\\]\n]+)\\]\\]"));
    return re;
}
const QRegularExpression& meldungsMuster()
{
    // The quoted text may run over line breaks, because only the quote character is excluded. alle
    // then joins it onto one line.
    static const QRegularExpression re(QStringLiteral("\"([^\"]+)\""));
    return re;
}
const QRegularExpression& fettMuster()
{
    static const QRegularExpression re(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    return re;
}
const QRegularExpression& bildMuster()
{
    static const QRegularExpression re(QStringLiteral("!\\[([^\\]]*)\\]\\(bild:([A-Za-z0-9_-]+)\\)"));
    return re;
}

}  // namespace

QList<Kapitel> LeseKapitel(const QString& ordner)
{
    QList<Kapitel> kapitel;
    const QDir dir(ordner);
    // Only names like "03-planung.md" count: two digits, a hyphen, then lowercase letters, digits
    // or hyphens. Sorting by name puts the chapters in the order of their numbers. Files that
    // cannot be opened are skipped without a message.
    static const QRegularExpression name(QStringLiteral("^\\d\\d-[a-z0-9-]+\\.md$"));
    QStringList dateien = dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    for (const QString& d : dateien) {
        if (!name.match(d).hasMatch()) continue;
        QFile f(dir.filePath(d));
        if (!f.open(QIODevice::ReadOnly)) continue;
        Kapitel k;
        k.datei = d;
        k.text = QString::fromUtf8(f.readAll());
        const QStringList titel = Ueberschriften(k.text, 1);
        // The title is the first level-1 heading, or empty when the chapter has none.
        k.titel = titel.isEmpty() ? QString() : titel.first();
        kapitel << k;
    }
    return kapitel;
}

QStringList Fenstertitel(const QString& markdown)
{
    return alle(markdown, fensterMuster());
}

QStringList Meldungen(const QString& markdown)
{
    return alle(markdown, meldungsMuster());
}

QStringList Bedienelemente(const QString& markdown)
{
    QStringList out;
    // "**Datei → Öffnen**" gives the two entries "Datei" and "Öffnen".
    for (const QString& fett : alle(markdown, fettMuster()))
        for (const QString& teil : fett.split(QStringLiteral(" → "))) out << teil.trimmed();
    return out;
}

QStringList Bilder(const QString& markdown)
{
    QStringList out;
    QRegularExpressionMatchIterator it = bildMuster().globalMatch(markdown);
    while (it.hasNext()) out << it.next().captured(2);
    return out;
}

QStringList Ueberschriften(const QString& markdown, int ebene)
{
    QStringList out;
    // The marker ends in a space, so level 2 matches "## Titel" but not "### Titel".
    const QString zeichen = QString(ebene, QLatin1Char('#')) + QLatin1Char(' ');
    bool imCode = false;
    for (const QString& zeile : markdown.split(QLatin1Char('\n'))) {
        // A fence line toggles the code state before the heading test, so "# " lines between an
        // opening and a closing fence are never taken as headings.
        if (zeile.startsWith(QLatin1String("```"))) imCode = !imCode;
        if (!imCode && zeile.startsWith(zeichen)) out << zeile.mid(zeichen.size()).trimmed();
    }
    return out;
}

QString FuerSatz(const QString& markdown)
{
    QString t = markdown;
    t.replace(fensterMuster(), QStringLiteral("**\\1**"));
    // A picture on a line of its own gets its text as the caption below it.
    static const QRegularExpression bildZeile(QStringLiteral("^(!\\[([^\\]]+)\\]\\(bild:[A-Za-z0-9_-]+\\))[ \\t]*$"),
                                              QRegularExpression::MultilineOption);
    t.replace(bildZeile, QStringLiteral("\\1\n\n*\\2*"));
    // Quotation marks only outside code spans.
    const QString ohne = ohneCode(t);
    QRegularExpressionMatchIterator it = meldungsMuster().globalMatch(ohne);
    QList<QRegularExpressionMatch> treffer;
    while (it.hasNext()) treffer << it.next();
    // Each straight quote becomes a single German quotation mark of one character, so the string's
    // length does not change. Working backwards, closing quote before opening quote, keeps every
    // offset valid.
    for (auto m = treffer.crbegin(); m != treffer.crend(); ++m) {
        t.replace(m->capturedEnd() - 1, 1, QStringLiteral("“"));
        t.replace(m->capturedStart(), 1, QStringLiteral("„"));
    }
    return t;
}

QStringList FesteTeile(const QString& meldung)
{
    QStringList teile;
    // "Datei … nicht gefunden" gives "Datei" and "nicht gefunden". A message that is only an
    // ellipsis gives an empty list.
    for (const QString& t : meldung.split(QStringLiteral("…"))) {
        const QString s = einfacheLeerzeichen(t);
        if (!s.isEmpty()) teile << s;
    }
    return teile;
}

}  // namespace handbuch
