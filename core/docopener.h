// Opening a document with the desktop's program for its type, and the
// desktop's "open with" choice when there is no such program.
#pragma once

#include <QString>
#include <functional>

class QWidget;

enum class OpenResult {
    Opened,      // a program was started for the document
    NoProgram,   // the desktop has no program for the document's type
    Failed,      // the file is missing or could not be opened
};

// owner: the window the desktop's dialogs belong to (may be nullptr).
using DocumentOpener = std::function<OpenResult(const QString& file, QWidget* owner)>;
// Brings up the desktop's choice of a program for the file; False when the
// desktop offers none.
using OpenWithChooser = std::function<bool(const QString& file, QWidget* owner)>;

OpenResult openDocument(const QString& file, QWidget* owner);
bool chooseProgramToOpen(const QString& file, QWidget* owner);

// Opens the file with the desktop's program for its type; when the desktop
// has none, offers its choice of a program. Opened when either took the
// file, else what stood in the way (NoProgram: the file is there, but no
// program for its type).
OpenResult openOrChoose(const QString& file, QWidget* owner);

// The documentation command (menu "?" and the welcome window's "&Hilfe"):
// opens "QOR.PDF" of the program folder through openOrChoose. Without a
// program for PDF files it names the file's path and says that none is set
// up; a missing file gives "Die Dokumentationsdatei QOR.PDF existiert nicht
// oder konnte nicht geöffnet werden" (style 48 both).
void OpenDocumentation(QWidget* owner);

// Tests replace both; an empty function restores the desktop's.
void setDocumentOpener(DocumentOpener opener, OpenWithChooser chooser);
DocumentOpener documentOpener();
OpenWithChooser openWithChooser();
