// The start procedure and the program's immediate end.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What the program sets up before its first window: the style and the font,
// its icon, the names its settings go by, and German for the platform's own
// dialogs. Call once, right after the application object is made.
void ProgrammEinrichten();

// The program's entry point, run once: exclusive-open test of "QOR.mdb",
// the month's backup copy, login, options, main window, welcome window.
// Returns with the main window open, or with no window when the login did not
// succeed. An error ends the program (EndProgramNow) after its message.
void Main();

// Name of the backup copy of the month of date: "QOR_" + "yyyyMM" + ".mdb".
QString backupFileName(const QDate& date);

// Makes the month's backup copy of "QOR.mdb" in the program folder unless a
// usable file of that name is there; never overwrites. When the copy cannot be
// made, says so (style 48) and returns False; the start goes on.
bool ensureMonthlyBackup();

// The monthly copies beside the database (QOR_yyyyMM.mdb), newest first:
// the folder has been set up before.
QStringList Monatskopien(const QString& datenbank);

// Says why the start cannot go on (style 16, and on the terminal for a
// start from the command line) and ends the program.
[[noreturn]] void StartAbbrechen(const QString& text);

// Ends the process at once: no window's closing procedure runs, nothing is saved.
[[noreturn]] void EndProgramNow(int exitCode = 1);

// Thrown instead of ending the process while a test has asked for it.
struct ProgramEnded {
    int exitCode;
};
void setEndProgramThrowsForTests(bool throwInstead);
