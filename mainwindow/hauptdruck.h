// The main window's prints: the protocols of the selected entries, the
// structure of the selected entries and the search result. Each command
// builds one job through the print engine, straight to the printer or into
// the preview, and takes its selection from the tree when the tree is the
// window's active control (the entries directly under its selected node),
// otherwise from the selected rows of the list, in list order.
//
// The walks are plain classes over the window's record sets, so that they
// can be run without a window: the entries under one folder are visited in
// the order of the record source (components first, then sub-folders, each
// by name).
#pragma once

#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class frmMain;

namespace db {
class DataControl;
}

// The answer to "Auch Komponenten auflisten?" of the last structure print.
extern bool bolKomponentenAuflisten;

namespace hauptdruck {

// The record sources of the prints over ProtokollKopf.
extern const QString kDruckQuelle;              // every entry, by [FileTyp],[FileAbove],[Text]
extern const QString kDruckQuelleOrdner;        // the folders only, in the same order

// The protocol listing: for every component a block and its positions.
class ProtokollDruck {
public:
    // kopf stands on kDruckQuelle; ordnerPfad gives the full tree path of a
    // folder by its FileIndex (it raises an error when the tree has none).
    ProtokollDruck(db::DataControl& kopf, db::DataControl& positionen,
                   std::function<QString(const QString& fileAbove)> ordnerPfad);

    bool bolEinzeln = false;            // every component on a page of its own
    bool bolErsteKomponente = false;    // true until the first of an "einzeln" job
    int intDruckZeile = 1;              // where the next block starts

    // The page header of a job's first page (not "einzeln").
    void ErsterKopf();
    // Prints the entry with that FileIndex: a folder with every component
    // below it, at any depth.
    void PrintEntryProtocols(const QString& strFileIndex);
    // Prints the component that is the current row of kopf.
    void PrintComponentProtocol(const QString& strOrdner);
    // Fills the rest of the last page.
    void Abschluss();

private:
    void Seitenumbruch();

    db::DataControl& kopf_;
    db::DataControl& positionen_;
    std::function<QString(const QString&)> ordnerPfad_;
    QSet<QString> pfad_;   // the entries being walked, against loops in the data
};

// The structure listing: one indented line per entry.
class StrukturDruck {
public:
    explicit StrukturDruck(db::DataControl& kopf);

    int intDruckZeile = 5;

    // The deeper indent below an entry with indent p.
    static QString tieferEinzug(const QString& p);
    // The root's caption on the current line (X 300).
    void Wurzel(const QString& caption);
    // Prints the entry's line and then its children, one level deeper.
    void PrintStructureEntry(const QString& strFileIndex, const QString& strEinzug);
    void Abschluss();

private:
    double zeilenHoehe() const;

    db::DataControl& kopf_;
    QSet<QString> pfad_;
};

// The search result: the filters set, "Ergebnis:" and one line per hit.
struct Treffer {
    QString pfad;   // the full tree path of the hit's folder ("" when it has none: the print shows the notice)
    QString name;
};

// Prints the search result from line 5 of the job that is open: lines
// TextHeight("O0TI") high; a line that would pass the page's printable
// height starts a new page on line 5. A box counts as set when its text,
// trimmed, is not empty; it is printed as typed. Each line is printed through
// step (the print command's statement runner; by default run directly).
// Returns the line after the last one printed.
int DruckeSuchergebnis(const QStringList& filterTexte, const QList<Treffer>& treffer,
                       const std::function<void(const std::function<void()>&)>& step = {});

// The commands, run on the main window.
void mnuFileDruckenAusgewaehlt(frmMain& m, int Index, bool einzeln);
void mnuTEStrukturDruck(frmMain& m, int Index);
void cmdSucheDrucken(frmMain& m);

}  // namespace hauptdruck
