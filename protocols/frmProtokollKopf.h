// The master-data dialog "Stammdaten": the master data of one entry of the
// plant structure, an existing one or one the main window has just made. It
// presets a new entry from its parent, checks the input on OK in a fixed
// order and writes every master-data field of the row at once (with the
// repair orders following the identification number). A new entry is shown
// in the window only until then: OK stores it together with its master data,
// in one transaction, and Cancel takes it from the window again, so that no
// entry is ever stored without them. The checks and the writing are the
// plain functions of protocols/stammdaten.h.
#pragma once

#include <functional>

#include "anlage/komponente.h"
#include "protocols/stammdaten.h"
#include "protocols/stammdatendialog.h"

class ExplorerWindow;

class frmProtokollKopf : public StammdatenDialog {
    Q_OBJECT
public:
    // Edits the current row of DataProtKopf (bolEdt True) or the new entry
    // frmCurr shows and has not stored (False, its unsavedEntry); frmCurr is
    // the explorer window whose list shows the entry (the main window when
    // none is given). Returns "OK" after a save, "Cancel" otherwise; after
    // "OK" DataProtKopf stands on the row.
    static QString zeig(db::DataControl& DataProtKopf, bool bolEdt, ExplorerWindow* frmCurr = nullptr);

    // Replaces the modal loop: the runner gets the shown dialog and returns
    // when it is done with it (a dialog still open then counts as cancelled
    // through its button). An empty function restores the loop.
    static void setRunner(std::function<void(frmProtokollKopf&)> runner);

    QString Tag;

    // Besides the inputs both master-data dialogs have: the name and the
    // identification number.
    QComboBox* dbcBenennung = nullptr;
    QLineEdit* txtIdentNr = nullptr;

    // The inputs as they stand, with the entry's tree columns.
    kopf::Komponente Eingaben() const;
    // Shows the values in the controls (all fields, the check box by "J").
    void ZeigeWerte(const kopf::Komponente& e);

public slots:
    void cmdOk_Click();
    void cmdCancle_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    frmProtokollKopf(db::DataControl& DataProtKopf, bool bolEdt, ExplorerWindow* frmCurr);
    void Form_Load();
    void Form_Activate();
    void fokus(const QString& controlName);
    // Whether the entry counts as a template for the user's right.
    bool istVorlage() const;
    void beenden(const QString& tag);

    db::DataControl& data_;
    bool bolEdt_;
    ExplorerWindow* frm_;
    kopf::Komponente eintrag_;   // the row as it was when the dialog opened
    stammdaten::Eintrag gelesen_;   // the same, with the row it was read from
    QString identNrAlt_;
    // OK met an entry (or, for a new one, a folder) another program deleted
    // or gave another key: the window behind is read anew when the dialog
    // closes.
    int veraltet_ = 0;
    bool beendet_ = false;
};
