// The maintenance-free periods editor "Wartungsfreie Zeiten": a modeless
// window with one grid row per week range of table WartungsfreieZeit (first
// week, last week, comment). Weeks are checked per cell (a number from 1 to
// 52, stored with two digits) and per row when the row is left or written
// (the first week not later than the last). Column widths and the row height
// are kept per user.
#pragma once

#include <QMap>
#include <QModelIndex>
#include <QVariant>
#include <QWidget>

#include "db/datacontrol.h"
#include "protocols/protokollgrid.h"

class QLabel;

namespace db {
class RecordsetModel;
}

// Closing while the row being edited cannot be written (style 16).
inline const QString kMeldungZeitenNichtGeschrieben =
    QStringLiteral("Die gerade bearbeitete Zeile konnte nicht aktualisiert werden. Bitte überprüfen Sie, ob "
                   "WocheVon/WocheBis doppelt vorhanden sind und ändern Sie dieses gegebenenfalls");

// Delete on rows marked by their row header asks first (style 4).
inline const QString kFrageZeileLoeschen = QStringLiteral("Wollen Sie die Zeile wirklich löschen?");
inline const QString kFrageZeilenLoeschen = QStringLiteral("Wollen Sie die Zeilen wirklich löschen?");

class frmWartungsfreieZeit : public QWidget {
    Q_OBJECT
public:
    // Opens the editor (or brings it up) with its rows read anew; returns at
    // once. Users who may not change master data get a read-only grid.
    static void zeig();
    // The open editor, or nullptr.
    static frmWartungsfreieZeit* instance();

    QLabel* lblCaption = nullptr;   // the grid's caption bar
    ProtokollGrid* DBGrid1 = nullptr;
    db::RecordsetModel* model = nullptr;
    db::DataControl DataWartungsfreieZeiten;

    // The grid's checks. A week cell: formats the value and returns False
    // (after the message) when it is refused. A row: False (after the
    // message) when its first week would be later than its last.
    bool DBGrid1_BeforeColUpdate(int column, QString& value);
    bool DBGrid1_BeforeUpdate(const QString& von, const QString& bis);

    // Writes the changed cells of a row (row -1: a new range) after the row
    // check. False when refused.
    bool zeileSchreiben(int row, const QMap<int, QVariant>& cells);
    // Deletes the rows marked by their row header, after the question.
    void zeilenLoeschen();

    // The settings sections of this window.
    static QString section(const QString& suffix = QString());

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    ~frmWartungsfreieZeit() override;

private:
    frmWartungsfreieZeit();
    void Form_Load();
    void Form_Unload();
    // Column 1 and 2 widths and the row height as read (twips) and as shown
    // (pixels): left alone, they are written back as read.
    int gelesenTwips_[3] = {};
    int gezeigtPx_[3] = {};

    // A row as the user knows it: "Woche 05 bis 07" as stored (its comment
    // when it has no weeks).
    QString zeilenName(int row) const;
    // A row's key for the grid to keep the user's place: its three values.
    QString zeilenSchluessel(int row) const;
};
