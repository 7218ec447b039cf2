// The mass change "Stammdaten - Massenänderung": the same master data for every
// entry selected in the main window's list. An empty input keeps a field, an
// input of blanks only empties it, anything else is stored as typed; the
// maintenance-free flag and its four weeks are always written. Entries the
// user may not change are passed over. The checks and the writing are the
// plain functions of protocols/stammdaten.h.
#pragma once

#include <QHash>
#include <QStringList>
#include <functional>

#include "anlage/komponente.h"
#include "explorer/ExplorerGezeigt.h"
#include "protocols/stammdaten.h"
#include "protocols/stammdatendialog.h"

class ExplorerWindow;

class frmProtokollKopfMassen : public StammdatenDialog {
    Q_OBJECT
public:
    // Changes the entries selected in frmCurr's list (the main window when
    // none is given) through DataProtKopf; shown modally. False when it did
    // not open (the entries could not be read, or no longer stand as the
    // list shows them: said).
    static bool zeig(db::DataControl& DataProtKopf, ExplorerWindow* frmCurr = nullptr);

    // Replaces the modal loop: the runner gets the shown dialog and returns
    // when it is done with it. An empty function restores the loop.
    static void setRunner(std::function<void(frmProtokollKopfMassen&)> runner);

    // The inputs as they stand (the window flag as "J" or "N").
    kopf::Komponente Eingaben() const;

public slots:
    void cmdOk_Click();
    void cmdCancle_Click();

protected:
    bool event(QEvent* event) override;

private:
    frmProtokollKopfMassen(db::DataControl& DataProtKopf, ExplorerWindow* frmCurr);
    // The entries selected in the list, in list order, as it shows them;
    // what the list has chosen (its marks, its current entry).
    QList<explorer::Gezeigt> ausgewaehlt() const;
    explorer::Wahl wahl() const;
    // Entries chosen that no longer stand as shown: the list reads anew,
    // keeping wahl on the entries as they stand now, and weg is said (as
    // nothing stored, or nothing opened).
    void veraltetGesagt(const stammdaten::Veraltet& weg, explorer::Wahl wahl, db::Vorhaben vorhaben);

    db::DataControl& data_;
    ExplorerWindow* frm_;
    // A message window took the activation: its refusal places the focus.
    bool meldungDarueber_ = false;
};
