// The plants the walk through the windows runs on, made once per run in
// folders of their own and copied for every window's walk:
//   - the empty plant as qor-newdb makes it (the program itself runs);
//   - the handbook's demo plant, grown by the program's own code: folders and
//     components several levels deep, a component with thousands of
//     positions, planned weeks of 1, 3, 70 and several thousand orders (and
//     a week that plans none), booked weeks in the archive, repair orders,
//     filled catalogs, maintenance-free periods and a user of every level.
// Both folders also hold the files the walk chooses in file dialogs.
#pragma once

#include <QList>
#include <QString>

namespace streifzug {

// Every user of the walk logs in with this password.
inline const QString kPasswort = QStringLiteral("geheim");

struct Benutzer {
    QString name;
    QString stufe;   // the level after the login: "Administrator", "Master", "User", "Auswerter", "Werker"
};
// The users of the full plant, one of each level; the empty plant has the
// administrator only.
const QList<Benutzer>& benutzer();
QString benutzerDerStufe(const QString& stufe);

// The empty plant in ordner (which must exist and be empty): qor-newdb
// (newdb, the program's path) creates the database and the old-format file.
// Returns "" or what went wrong.
QString LegeLeereAnlageAn(const QString& ordner, const QString& newdb);

// The full plant in ordner (which must exist and be empty). Returns "" or
// what went wrong. Leaves the program's folder, settings and clock as the
// demo plant sets them: the caller resets them.
QString LegeVolleAnlageAn(const QString& ordner);

// The files the file dialogs of the walk offer, into ordner: an export of
// the program (Objekte.mdb, Auftraege.mdb), the positions of two components
// (Positionen.mdb), a foreign Access file (Fremd.mdb, from fremdJet), a
// damaged one (Kaputt.mdb), the first three cut short (…_abgeschnitten.mdb),
// text files of the old format (a sound one per table, some with a line
// missing, one with a block of zero bytes, one cut inside a record) and
// pictures QOR_B01 to QOR_B03.
void LegeDateienAn(const QString& ordner, const QString& fremdJet, const QString& wmf);

// The files a file dialog offers for opening, by suffix ("" every file).
QStringList angeboteneDateien(const QString& endung);

// Why a file a dialog offers cannot be read whole, in words; "" for a sound
// one. tabelle: the old-format table the file is read into as text (its
// records are that many lines each, and it holds no zero byte); empty when
// it is read as an Access file.
QString schadenDer(const QString& pfad, const QString& tabelle);

}  // namespace streifzug
