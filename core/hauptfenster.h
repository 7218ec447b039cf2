// What the other windows need from the main window, and nothing more: the
// owner of their windows, the structure's reference record set, what is
// selected in tree and list, the tree path of a folder, a refresh after a
// change and the menus after a change of the user's level.
//
// The main window registers itself while it exists; without one (the tools,
// tests of a single window) every call answers "nothing" and changes nothing.
// A test may register a stand-in of its own.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace db {
class DataControl;
}

namespace hauptfenster {

// The entries a command takes from the main window: the selected list rows
// in list order, or the tree's selected node.
struct Auswahl {
    bool baum = false;      // the tree had the focus
    QString knoten;         // FileIndex of the tree's selected node ("" = none)
    QStringList eintraege;  // FileIndex of the list's selected rows
};

class Hauptfenster {
public:
    virtual ~Hauptfenster() = default;
    // The window that owns the program's other windows.
    virtual QWidget* fenster() = 0;
    // The record set over all of ProtokollKopf that name tests read.
    virtual db::DataControl* protokollKopfReferenz() = 0;
    virtual Auswahl auswahl() = 0;
    // The tree path of a folder ("Anlage\Halle 1"); false when the tree has
    // no node for it.
    virtual bool baumPfad(const QString& fileIndex, QString& pfad) = 0;
    // Reads tree and list again after a change made elsewhere. A selected
    // folder that is gone gives way to the nearest one above it.
    virtual void auffrischen() = 0;
    // Menus and commands follow the logged-in user's level.
    virtual void stufeGeaendert() = 0;
};

// The registered main window, or none.
Hauptfenster* aktuell();
void anmelden(Hauptfenster* h);
// Unregisters h if it is the registered one.
void abmelden(Hauptfenster* h);

// The owner widget of the registered main window, or none.
QWidget* fenster();
void auffrischen();
void stufeGeaendert();

// Opening the main window after the login: the main window's code names how.
using Oeffner = void (*)();
void setzeOeffner(Oeffner oeffner);
// Opens the main window; false when no opener is named.
bool oeffnen();

}  // namespace hauptfenster
