// The chapters of the handbook and the few marks their Markdown text uses
// beyond plain Markdown, so that the test can hold every name and message the
// handbook quotes against the program:
//
//   [[Auftragsplanung]]      the caption of a window, as its title bar shows it
//   **Aufträge → Planung**   menu items, buttons, boxes and other labels of a
//                            window, as the program writes them (without the
//                            "&" of the access key); " → " leads through menus
//   "Bitte Jahr eingeben"    a message or question of the program, word for
//                            word; "…" stands for a part the program fills in
//   ![Unterschrift](bild:hauptfenster)
//                            a picture that the handbook tool makes itself
//
// Straight double quotes are kept for messages; other quotations use „ “.
// Chapter files are named NN-name.md and come in the order of their numbers;
// each begins with its heading "# Title".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace handbuch {

struct Kapitel {
    QString datei;    // file name, e.g. "03-anlage.md"
    QString titel;    // the text of its first "# " heading
    QString text;     // the Markdown text
};

// The chapters of a folder in the order of their file names; an empty list
// when the folder has none.
QList<Kapitel> LeseKapitel(const QString& ordner);

// The marks of a text, in order of appearance (with repeats).
QStringList Fenstertitel(const QString& markdown);
QStringList Meldungen(const QString& markdown);
QStringList Bedienelemente(const QString& markdown);   // each item of a " → " path on its own
QStringList Bilder(const QString& markdown);           // the names after "bild:"
// The headings of level 1 and 2 as written (without the "#").
QStringList Ueberschriften(const QString& markdown, int ebene);

// The text as the Markdown reader gets it: window captions and labels set
// in bold, messages in German quotation marks, pictures under the resource
// name "bild:NAME".
QString FuerSatz(const QString& markdown);

// The parts of a quoted message between its "…" marks (the parts the
// program writes itself), blanks evened out.
QStringList FesteTeile(const QString& meldung);

}  // namespace handbuch
