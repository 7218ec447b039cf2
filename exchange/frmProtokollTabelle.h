// The import table picker "Import-Tabelle aussuchen": the tables of an
// "Access" file (never the engine's system tables), one to choose, OK, Cancel
// and the deletion of the selected tables from that file.
#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;

namespace exchange {

class frmProtokollTabelle : public QDialog {
    Q_OBJECT
public:
    explicit frmProtokollTabelle(QWidget* parent = nullptr);

    QTreeWidget* lvListView;
    QPushButton* cmdOk;
    QPushButton* cmdLoeschen;
    QPushButton* cmdCancle;

    // The file whose tables the list shows; the delete command works on it.
    QString strImportDatenbank;
    bool bolTabelleAbbruch = false;    // left by "&Abbrechen" or Esc
    bool bolTabelleLoeschen = false;   // left by the Del key

    void setTabellen(const QStringList& tabellen);
    QStringList tabellen() const;
    // Shows the picker modally; the selected table's name however the picker
    // was left (the flags tell a choice from a cancel), "" when none is
    // selected or the picker was closed by its title bar.
    QString ZeigNeu();

    void cmdOk_Click();
    void cmdCancle_Click();
    // Drops the selected tables from the file after one question; the list
    // keeps in step with the tables really dropped. A file the program
    // cannot write is said before the question.
    void ImportDBTabellenLoeschen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buttonsNachListe();
    // The file's tables read anew, those of markiert still there marked.
    void listeNeuLesen(const QStringList& markiert);
    bool geschlossen_ = false;   // closed by the title bar
};

}  // namespace exchange
