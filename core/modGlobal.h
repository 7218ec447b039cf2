// Program-wide state shared by all windows. Every value is empty, False or 0
// when the program starts; nothing survives a run.
//
// Lists that the program numbers from 1 keep an unused element 0, so that
// entry i stands at index i and the count is size() - 1.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class frmKatalog;
class frmBildanzeige;

// Message exchange of the program's message window.
extern QString strMsgPrompt;
extern int intMsgButtons;
extern int intMsgResult;

// The own trade of a logged-in "Werker"; empty for every other level.
extern QString strWerkerGewerk;

// Captions of the plant tree's two root nodes.
extern QString strRootWIRundgang;   // "WI-Rundgang"
extern QString strRootStandards;    // "Standards"

// The user's options (loaded after the login, changed by the options dialog).
extern QStringList strStammdatenFelder;          // [1..18] master-data field names
extern QVector<int> intKopfIndex;                // [1..n] chosen list columns (field numbers)
extern bool bolKopfFeld[15];                     // [1..14] field N chosen
inline bool& bolKopfFeld1 = bolKopfFeld[1];
inline bool& bolKopfFeld2 = bolKopfFeld[2];
inline bool& bolKopfFeld3 = bolKopfFeld[3];
inline bool& bolKopfFeld4 = bolKopfFeld[4];
inline bool& bolKopfFeld5 = bolKopfFeld[5];
inline bool& bolKopfFeld6 = bolKopfFeld[6];
inline bool& bolKopfFeld7 = bolKopfFeld[7];
inline bool& bolKopfFeld8 = bolKopfFeld[8];
inline bool& bolKopfFeld9 = bolKopfFeld[9];
inline bool& bolKopfFeld10 = bolKopfFeld[10];
inline bool& bolKopfFeld11 = bolKopfFeld[11];
inline bool& bolKopfFeld12 = bolKopfFeld[12];
inline bool& bolKopfFeld13 = bolKopfFeld[13];
inline bool& bolKopfFeld14 = bolKopfFeld[14];
extern QStringList strOptionKopfwechselListe;    // [1..6] group-change fields or ""
extern QStringList strOptionAuftragsortierung;   // [1..m] sort fields of the order print
extern int intOptionDruckFormat;                 // 1 portrait, 2 landscape

// The full tree path of the folder of the list row last clicked in a search
// view of the main window.
extern QString strKomponentenPfad;

// Flags passed between windows of the main window and the data exchange.
extern bool bolStrukturMitKomponenten;
extern QString strAktuellerPfad;
extern bool bolTabelleAbbruch;
extern bool bolTabelleLoeschen;
extern QString strImportDatenbank;

// The eleven catalog windows, created at the main window's start.
extern frmKatalog* frmKatalogAnweisung;
extern frmKatalog* frmKatalogMaterial;
extern frmKatalog* frmKatalogSicherheitshinweis;
extern frmKatalog* frmKatalogGewerk;
extern frmKatalog* frmKatalogKostenstelle;
extern frmKatalog* frmKatalogKlassifizierung;
extern frmKatalog* frmKatalogLokalisierung;
extern frmKatalog* frmKatalogHersteller;
extern frmKatalog* frmKatalogBenennung;
extern frmKatalog* frmKatalogLaufweg;
extern frmKatalog* frmKatalogOption;

// Picture windows, one per slot 1..9.
extern int intBildTyp;
extern bool bolBildOffen[10];
extern frmBildanzeige* frmBildanzeigeSlot[10];
