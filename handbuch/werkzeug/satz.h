// Sets the chapters of the handbook as a PDF: a title page, the table of
// contents with page numbers, then every chapter from a new page, with its
// pictures, a running head and the page number at the foot. The Markdown
// reader and the PDF writer are Qt's own; the faces are the program's
// (Liberation Sans for the text, as in its windows, Liberation Sans Narrow
// for headings and page furniture, as in its prints).
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include "handbuch/werkzeug/markierung.h"

namespace handbuch {

struct Satzergebnis {
    bool ok = false;
    QString fehler;    // why not, when not ok
    int seiten = 0;
};

// Writes the PDF to ziel (under a temporary name first, so that a failed run
// leaves no half file). bilder maps the picture names of "bild:NAME" to the
// pictures; a chapter that names a missing picture fails the run.
Satzergebnis SetzePdf(const QList<Kapitel>& kapitel, const QHash<QString, QImage>& bilder, const QString& ziel);

}  // namespace handbuch
