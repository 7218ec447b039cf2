// The pictures of the handbook, made by the program's own windows over the
// demo plant (handbuch/werkzeug/demoanlage.h): each window is opened as a
// user would open it, filled as the demo plant fills it, and grabbed; the
// order sheet is printed by the print engine into a PDF file whose first page
// becomes the picture (pdftoppm of poppler-utils).
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

namespace handbuch {

// The pictures by the names the chapters use after "bild:". Fills fehler and
// leaves a picture out when it cannot be made.
QHash<QString, QImage> MacheBilder(QString& fehler);

}  // namespace handbuch
