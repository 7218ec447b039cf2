// The position editor "Auftrags-Position": edits the selected position of a
// protocol window or inserts a new one before or after it, with a proposal
// for the numbers (protocols/positionseditor.h holds its rules). Shown
// modally over the protocol frame; one instance serves every protocol window.
#pragma once

#include <QDialog>
#include <functional>

#include "protocols/positionseditor.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class frmProtokoll;
namespace db {
class DataControl;
}

class frmProtokollPosition : public QDialog {
    Q_OBJECT
public:
    static frmProtokollPosition* instance();

    // Insert: 0 edit the current row, 1 insert before it, 2 insert after it.
    // Returns when the dialog is closed; the row is written by then.
    void zeig(db::DataControl* DataPos, frmProtokoll* currProt, int Insert);

    // Replaces the modal loop of zeig: the runner gets the shown dialog and
    // returns when done (a dialog still shown then is cancelled).
    static void setModalRunner(std::function<void(frmProtokollPosition&)> runner);

    QLineEdit *txtObjekt, *txtAnweisung, *txtText, *txtAnzahlPersonen, *txtPlanzeit, *txtMaterialMenge;
    QComboBox *dbcGewerk, *cmbBetriebszustand, *dbcSicherheitshinweis, *dbcIntervall, *dbcMaterialCode;
    QPushButton *cmdOk, *cmdCancel, *cmdUp, *cmdDown, *cmdText, *cmdAusfuehrender, *cmdSicherheitshinweis,
        *cmdMaterialCode;
    // An "&OK" met a row another program had deleted or changed, or a pair
    // taken meanwhile: the protocol window reads its rows anew once the
    // editor is closed.
    bool zeileVeraltet = false;
    // An "&OK" met the protocol's component deleted or replaced: the
    // protocol window closes once the editor is closed.
    bool komponenteWeg = false;

    // Closing (Abbruch, Esc, the title bar): after such a refusal the
    // entries are still the user's, and the user is asked first.
    void reject() override;

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdText_Click();
    void cmdAusfuehrender_Click();
    void cmdSicherheitshinweis_Click();
    void cmdMaterialCode_Click();
    void Form_Activate();

private:
    frmProtokollPosition();
    bool abgewiesen_ = false;   // an "&OK" was refused for the row or the component
    void fillList(QComboBox* box, const QString& table);
    QWidget* inputOf(protokoll::Eingabefeld f) const;

    db::DataControl* DataPos = nullptr;
    frmProtokoll* currProt = nullptr;
    protokoll::Editormodus modus_ = protokoll::Editormodus::Bearbeiten;
};
