// Excel workbooks written by the program (.xlsx through libxlsxwriter): one
// sheet, written under a temporary name beside the target and put into place
// only when complete, with the permissions the user's umask gives a new file.
// An existing file is never written into. Failures are db::DbError with a
// German description that names the file.
//
// Shared by the component exports and the statistics exports.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QWidget;

namespace exchange {

class Arbeitsmappe {
public:
    // Refuses (3204) when ziel exists; sheet names are cut to 31 characters.
    Arbeitsmappe(const QString& ziel, const QString& blatt);
    ~Arbeitsmappe();   // unfinished: nothing is left behind
    Arbeitsmappe(const Arbeitsmappe&) = delete;
    Arbeitsmappe& operator=(const Arbeitsmappe&) = delete;

    // Rows must come in ascending order (the sheet is written as it goes).
    // A text cell; empty text leaves the cell empty.
    void text(int zeile, int spalte, const QString& wert);
    void zahl(int zeile, int spalte, double wert);
    // Null leaves the cell empty, a QString is text, any other value a number.
    void zelle(int zeile, int spalte, const QVariant& wert);
    // Writes the file and puts it into place.
    void fertig();

    const QString& ziel() const { return ziel_; }

private:
    [[noreturn]] void fehler(int code);
    struct Impl;
    std::unique_ptr<Impl> d_;
    QString ziel_;
};

// A cell value for a column that holds numbers by meaning (sums, times,
// amounts, quantities, costs, counts): a plain decimal number as the program
// stores and shows it ("4620", "-3", "2,07") as a number, anything else as
// it is (empty text stays empty).
QVariant ZahlOderText(const QString& wert);

// "Ja" to "Excel-Tabelle jetzt aufrufen?": opens the workbook with the
// desktop's program for it, or the desktop's choice of a program; says so
// when neither opens it.
void ArbeitsmappeOeffnen(const QString& datei, QWidget* owner);

// The permissions a new file gets from the user's umask (rw for whom the
// umask allows); for files created private first and handed on afterwards.
void NormaleRechte(const QString& datei);

}  // namespace exchange
