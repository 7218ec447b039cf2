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

// Tests replace both; an empty function restores the desktop's.
void setDocumentOpener(DocumentOpener opener, OpenWithChooser chooser);
DocumentOpener documentOpener();
OpenWithChooser openWithChooser();
