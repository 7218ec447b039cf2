// What the statistics windows share: the result list they show and export,
// the entries of the main window's selection, the plant structure read once
// per run, the checks of the week and year boxes and the number texts.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "anlage/komponente.h"
#include "core/hauptfenster.h"
#include "db/dberror.h"

namespace db {
class Database;
}

namespace statistik {

// A result list as the window shows it: the column headers and one text per
// cell. `felder` names the database field behind each column where there is
// one (the grouping keys of the effort lists), empty otherwise.
struct Statistikliste {
    QStringList kopf;
    QStringList felder;
    QList<QStringList> zeilen;
    // The first column of numbers by meaning (sums, counts, times), which an
    // export writes as numbers; the columns before it hold names and keys.
    // -1: every column is text.
    int zahlenAb = -1;
};

// The entries a run takes from the main window: the selected list rows in
// list order, or the entries directly under the tree's selected node.
using Auswahl = hauptfenster::Auswahl;

// A Null where the interval table needs a number: the database's error 94.
[[noreturn]] void NullFehler();

// The plant structure, read once: every entry by key and the children of a
// folder in table order.
class Struktur {
public:
    explicit Struktur(db::Database& db);
    const kopf::Komponente* eintrag(const QString& fileIndex) const;
    QStringList kinder(const QString& fileAbove) const;
    // The components at or below the entries of the selection, in the order a
    // walk reaches them (folders to any depth, the folders themselves not).
    QStringList komponenten(const Auswahl& a) const;
    void komponentenUnter(const QString& fileIndex, QStringList& out, int tiefe = 0) const;

private:
    QHash<QString, kopf::Komponente> eintraege_;
    QHash<QString, QStringList> kinder_;
};

// Progress of a long run: called with (done, total).
using Fortschritt = std::function<void(int, int)>;

// A week box: padded to two digits; true when its whole-number part lies in 1..52.
QString WocheZweistellig(const QString& text);
bool WocheGueltig(const QString& zweistellig);
// A year box padded to four digits; "" when it is no whole number.
QString JahrVierstellig(const QString& text);

// The name of a year's feedback archive; "" when the year is none.
QString ArchivTabelle(const QString& jahrVierstellig);

// A sum as the general decimal text of the lists (decimal comma, up to 15
// significant digits, no thousands grouping); a list text read back as a number
// (0 when it is none).
QString ZahlText(double v);
double TextZahl(const QString& text);
// A decimal text of the database (comma) as a number: empty or Null as 0 when
// leerIstNull, otherwise throws error 13 for anything that is no number.
double Betrag(const QString& text);

// Shows "Es ist ein Fehler aufgetreten. Fehler Nummer: n  Beschreibung: d" (style 16);
// a failure of the moment in the one frame, without the introduction, for
// what the command was about (a statistics run reads).
void FehlerMelden(int nummer, const QString& beschreibung,
                  const QString& einleitung = QStringLiteral("Es ist ein Fehler aufgetreten. "),
                  db::Vorhaben vorhaben = db::Vorhaben::Lesen);

}  // namespace statistik
