// The rules of the position editor "Auftrags-Position" without its window:
// the number proposal for a new row, the persons spin and the save of the
// dialog's inputs into the protocol's record set.
#pragma once

#include <QString>
#include <optional>

namespace db {
class Recordset;
}
namespace planung {
class Intervalltabellen;
}

namespace protokoll {

struct ProtokollZustand;

enum class Editormodus { Bearbeiten = 0, DavorEinfuegen = 1, DanachEinfuegen = 2 };

// Object and instruction number of a row as stored.
struct Nummern {
    QString Objekt, Anweisung;
};

// The rows around the selected row C: P before it, N after it.
struct Nachbarn {
    std::optional<Nummern> aktuelle, vorige, naechste;
};

// (a + b) / 2 rounded to the nearest whole number, a half to the even neighbour.
int Halbieren(int a, int b);

// The proposed object and instruction numbers for an insertion before or
// after the selected row.
Nummern Nummernvorschlag(Editormodus modus, const Nachbarn& n);
// The neighbours of rs's current row (rs stands on it again afterwards).
Nachbarn NachbarnVon(db::Recordset& rs);

// The persons spin: ">" counts up to 999 and starts again at 1, "<" counts
// down to 1 and starts again at 999; a box without a number becomes "1".
QString PersonenSpin(const QString& text, bool hoch);

// The dialog's inputs as typed.
struct Eingaben {
    QString Objekt, Anweisung, Text, Ausfuehrender, Betriebszustand, AnzahlPersonen, Sicherheitshinweis, Intervall,
        Planzeit, MaterialCode, MaterialMenge;
};

// Which input a refusal puts the focus into.
enum class Eingabefeld { Keins, Objekt, Anweisung, Text, Ausfuehrender, AnzahlPersonen, Sicherheitshinweis, Planzeit,
                         MaterialCode, MaterialMenge };

struct Speicherergebnis {
    bool gespeichert = false;
    QString meldung;              // "" when saved
    int stil = 48;                // style of the message
    Eingabefeld fokus = Eingabefeld::Keins;
    // Another program deleted (errRecordDeleted) or changed
    // (errRecordChanged) the row being edited, or renumbered the component
    // with its rows: nothing written; 0 otherwise.
    int veraltet = 0;
    // The pair is not in the window's rows, but the database holds it now
    // (MeldungPaarVergeben): nothing written.
    bool paarVergeben = false;
    // The protocol's component deleted or replaced (errRecordDeleted,
    // errRecordChanged): nothing written; the protocol window closes
    // with the editor. 0 otherwise.
    int komponenteWeg = 0;
};

// What the editor says besides when the protocol's component has gone.
inline const QString kEingabenBleibenProtokollSchliesst = QStringLiteral(
    "Ihre Eingaben stehen noch im Fenster; wenn Sie es schließen, wird auch das Protokollfenster geschlossen.");

// What the editor says besides when the protocol's component was renumbered.
inline const QString kEingabenBleibenProtokollFolgt = QStringLiteral(
    "Es wurde nichts gespeichert. Ihre Eingaben stehen noch im Fenster; wenn Sie es schließen, zeigt das Protokollfenster "
    "die Komponente unter ihrer neuen Nummer.");
// Closing the editor after such a refusal: the entries are the user's.
inline const QString kFrageEingabenVerwerfen =
    QStringLiteral("Wollen Sie Ihre Eingaben verwerfen und das Fenster schließen?");

// A pair taken meanwhile elsewhere, in the editor's words (errDuplicateKey):
// what happened, that the entries stay, and what to do.
QString MeldungPaarVergeben(const QString& objekt, const QString& anweisung);

// "&OK": checks the inputs (amounts that are no number become "0,0" in e),
// refuses a pair the component already holds and what its fields cannot
// take, and writes the row: the current row of rs when editing, a new row
// of the protocol's component otherwise; the pair is checked against the
// database inside the write's transaction. rs stays on its current row. A
// database error is returned as the message (style 16) and nothing is
// written; a row another program deleted or changed meanwhile, or a
// component gone, is named (style 48).
Speicherergebnis PositionSpeichern(db::Recordset& rs, const ProtokollZustand& zustand, Editormodus modus, Eingaben& e,
                                   const planung::Intervalltabellen& tabellen);

}  // namespace protokoll
