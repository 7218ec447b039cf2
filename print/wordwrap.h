// Breaking a text into the lines of a box, as the print engine prints it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace print {

using TextMeasure = std::function<double(const QString&)>;

// The paragraphs of a text: it is cut at every line break, CR LF, CR or LF
// alike. Empty paragraphs between breaks are kept in the list; a break at the
// very end adds none.
QStringList splitParagraphs(const QString& text);

// The lines of one paragraph in a box `width` twips wide. Each line is the
// longest piece of the rest that is not wider than the box, ended after the
// last `separator` in it (compared without regard to case), so that a word
// that fits the line is never broken; only a word wider than the box is cut
// at the edge, and where its last piece would be one or two characters, a
// line earlier so that three go together. A blank separator right after the
// piece ends the line too: it takes no room on paper. A word wider than the
// box that holds hyphens breaks after the last hyphen on the line where the
// line keeps three characters at least: a code of hyphenated parts is cut
// inside a part only where that part is wider than the box, and its last
// piece (up to its hyphen) keeps three characters, so that the part after
// it begins a line of its own. A box too narrow for a single character
// takes one character a line.
QStringList breakParagraph(const QString& paragraph, double width, const QString& separator, const TextMeasure& measure);

// The width of the widest piece that breakParagraph keeps whole where the
// box holds it: a word up to its separator, a part of a word up to and with
// its hyphen.
double breitesterTeil(const QString& text, const QString& separator, const TextMeasure& measure);

// All lines of a text (empty paragraphs give no line).
QStringList wrapText(const QString& text, double width, const QString& separator, const TextMeasure& measure);

}  // namespace print
