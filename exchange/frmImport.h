// The old-format import window "Import": a grid over the chosen old table of
// "OldQor.mdb", a grid over the live protocol positions, the button that reads a text file into it, "&Verarbeiten"
// (the conversion into the plant structure) and "&NeuProt". Administrator only.
#pragma once

#include <QMainWindow>
#include <memory>

#include "db/recordsetmodel.h"

class QLabel;
class QPushButton;
class QTableView;

namespace db {
class Database;
}

namespace exchange {

class frmImport : public QMainWindow {
    Q_OBJECT
public:
    explicit frmImport(QWidget* parent = nullptr);

    // Opens the window for an administrator; others get a refusal message.
    static frmImport* zeig();

    QLabel* lblGrid1;
    QTableView* DBGrid1;
    QTableView* DBGrid2;   // the live protocol positions
    QPushButton* cmdDo;
    db::RecordsetModel* modell;
    db::RecordsetModel* modellPositionen;
    QString tabelle;   // the chosen old table; empty until one is chosen

    void waehleTabelle(const QString& table);
    void cmdDo_Click();
    void mnuVerarbeiten_Click();
    void mnuClearNeuProt_Click();
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // "OldQor.mdb" for one command, opened anew from the file that lies in
    // the program folder now and checked whole (error 3343 in the words of
    // altformat::AltdateiFehler at the catch). The window's first command
    // creates a missing file; once the window has read one, a file gone
    // since is said (3024, altformat::TextAltdateiFehlt), not made anew.
    std::shared_ptr<db::Database> alt();
    QString datei_;      // device and inode of the file read last
    QString geprueft_;   // the same with size and last change, of the file last found whole
    // Reads the rows first; caption, button and headings change only then.
    void zeigeTabelle(const QString& table);
    void zeigePositionen();
    // After a change of the plant: the main window and both grids read again.
    void fensterAuffrischen();
};

}  // namespace exchange
