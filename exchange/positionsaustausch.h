// Position exchange of one component: the protocol window's hidden commands
// "&Exportieren" and "&Importieren" of its menu "&Komponente" write the
// component's positions into a table of an "Access" file named after the
// component, and append the positions of such a table to the component.
//
// Entry points for the protocol window (frmProtokoll):
//   mnuAnweisungenExport_Click  -> exchange::PositionenExportBefehl(owner, zustand)
//   mnuAnweisungenImport_Click  -> exchange::PositionenImportBefehl(owner, zustand)
//                                  then refresh the grid (mnuViewRefresh_Click)
// The commands choose the file, ask and report themselves; the plain
// functions below do the work and are what the tests call.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "db/dberror.h"
#include "exchange/importdatei.h"

class QWidget;

namespace db {
class Database;
}
namespace planung {
class Intervalltabellen;
}
namespace protokoll {
struct ProtokollZustand;
}

namespace exchange {

inline const QString kMeldungFormPositionen =
    QStringLiteral("Diese Tabelle hat nicht die geforderte Form! Um eine Tabelle der richtigen From zu erhalten, "
                   "exportieren Sie Auftragspositionen einer Komponente und benutzen Sie diese Tabelle");

// The exchange table's name: the component's name (empty when blank), " - "
// when it has no IdentNr, "  -  " and its key. The name part is shortened so
// that the whole stays a valid table name.
QString PositionsTabellenname(const QString& text, const QString& identNr, const QString& fileIndex);

enum class PositionsExport { Exportiert, KeinePositionen, NichtUeberschrieben, KeineKomponente };

// Whether the component of a protocol window is still the one it read, as
// the protocol window's own writes ask it (protokoll::KomponenteVeraltet):
// 0; db::errRecordChanged when another record holds its key or the row it
// was read from still stands (under another key, or another record in it);
// else db::errRecordDeleted.
int KomponenteAbweichung(db::Database& db, const protokoll::ProtokollZustand& zustand);
// What becomes of the protocol window after such a command: it follows a
// component another program renumbered (shows it under its new key), it
// closes when the component is gone or another record took its place, and
// it stays as it is while the database cannot be read.
enum class Fensterfolge { Folgt, Schliesst, Bleibt };
// Said when a command of the protocol window met its component gone or
// changed: named, with the number, what was not done (vorhaben
// Exportieren: no orders exported; else no positions stored), and what
// becomes of the window.
QString MeldungKomponenteWeg(const QString& name, int nummer, db::Vorhaben vorhaben,
                             Fensterfolge folge = Fensterfolge::Schliesst);
// What the protocol window does about its component as it stands now.
Fensterfolge FensterfolgeJetzt(db::Database& db, const protokoll::ProtokollZustand& zustand);

// Writes the positions of component fileIndex into the file ziel: a new file,
// or a table added to an existing "Access" file of the program (a real Jet
// file is read-only: 3027). When the component's table exists,
// ueberschreiben() decides: true replaces it, false leaves the file as it was.
// The live database and its copies are refused (3051). Errors as db::DbError.
// gelesen: the component as the window read it; when it no longer is
// (KomponenteAbweichung), nothing is written: KeineKomponente.
PositionsExport PositionenExportieren(db::Database& db, const QString& fileIndex, const QString& ziel,
                                      const std::function<bool()>& ueberschreiben,
                                      const protokoll::ProtokollZustand* gelesen = nullptr);

// The form check of an exchange table: the twelve position fields with the
// sizes of ProtokollPositionen (further columns are ignored); 3265 otherwise.
void PruefePositionsForm(db::Database& db, const ImportTabelle& t);

struct PositionsImport {
    bool komponenteFehlt = false;   // the component's row is gone: nothing was stored
    int komponenteFehler = 0;       // then why (KomponenteAbweichung)
    int zeilen = 0;
    int abgelehnt = 0;   // duplicates of Objekt/Anweisung (or refused by the row rules)
    // Per refused row (its number in the table): its object and instruction
    // numbers as the row rules completed them, and why.
    QStringList nichtUebernommen;
    QStringList angepasst;   // per row: a number that did not fit its field, a text cut to it
};

// Appends rows of an exchange table as positions of the component
// zustand.Tag: cleans each, completes it through the protocol grid's row
// rules and stores it; a duplicate is counted and passed over. A number that
// does not fit its field counts as no number, a text longer than its field is
// cut to it; both are named in angepasst. When the component's row is gone
// (the grid's rule), nothing is stored and komponenteFehlt is set. The rows
// come in pieces, inside the caller's transaction; form gives the columns.
class PositionenImport {
public:
    PositionenImport(db::Database& db, const protokoll::ProtokollZustand& zustand,
                     const planung::Intervalltabellen& tabellen, const ImportTabelle& form);
    ~PositionenImport();
    PositionenImport(const PositionenImport&) = delete;
    PositionenImport& operator=(const PositionenImport&) = delete;
    // The next rows; false when no more are wanted (the component is gone).
    bool zeilen(const QList<QVariantList>& stueck);
    const PositionsImport& ergebnis() const;
    // The window's state advanced as the grid advances it.
    const protokoll::ProtokollZustand& zustand() const;

private:
    struct Lauf;
    std::unique_ptr<Lauf> lauf_;
};

// The rows of t in one transaction of its own; an unexpected error changes
// nothing and is thrown. zustand is advanced as the grid does.
PositionsImport PositionenImportieren(db::Database& db, protokoll::ProtokollZustand& zustand,
                                      const planung::Intervalltabellen& tabellen, const ImportTabelle& t);

// The rows of the file's table (form: its checked form) read on a worker
// thread and stored piece by piece under the waiting window, in one
// transaction; cancelled (3059) or failed: nothing is stored.
PositionsImport PositionenEinlesen(db::Database& db, protokoll::ProtokollZustand& zustand,
                                   const planung::Intervalltabellen& tabellen, const QString& datei, const ImportTabelle& form);

// The closing message of an import run, with its style.
QString PositionsImportMeldung(const PositionsImport& r, int& style);

// The two commands as the protocol window runs them (file dialog, table
// picker, questions and messages). PositionenImportBefehl returns true when
// positions were added (the window then refreshes its grid). A component
// gone meanwhile (another program deleted it, changed its key or put
// another record under it) is named with its number (MeldungKomponenteWeg),
// nothing is exported or imported, and komponenteWeg is set: the window
// then follows the component to its new key, or closes when it shows no
// component any more (FensterfolgeJetzt), as the message says.
void PositionenExportBefehl(QWidget* owner, const protokoll::ProtokollZustand& zustand, bool* komponenteWeg = nullptr);
bool PositionenImportBefehl(QWidget* owner, protokoll::ProtokollZustand& zustand, bool* komponenteWeg = nullptr);

}  // namespace exchange
