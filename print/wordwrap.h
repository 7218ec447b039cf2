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
// longest piece of the rest that is not wider than the box; when the
// `separator` occurs in the last i characters of that piece for some i up to
// half its length (tried from i = 1 upwards), the line is cut right after it,
// so that it ends with the separator. Without one, the word is cut at the
// edge. A box too narrow for a single character takes one character a line.
// With ganzeWoerter the line ends after the last separator anywhere in the
// piece, so that only a word wider than the box is cut.
QStringList breakParagraph(const QString& paragraph, double width, const QString& separator, const TextMeasure& measure,
                           bool ganzeWoerter = false);

// All lines of a text (empty paragraphs give no line).
QStringList wrapText(const QString& text, double width, const QString& separator, const TextMeasure& measure,
                     bool ganzeWoerter = false);

}  // namespace print
