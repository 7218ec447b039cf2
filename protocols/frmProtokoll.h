// The protocol window: the positions of one component in a grid, a child
// window of the protocol frame. A new window each time a component is
// opened. Its row commands (buffer, editor, delete) and its search dialog
// live in their own files; this window wires them to its menus, keys and
// mouse and holds the locks by user level and template status.
#pragma once

#include <QWidget>
#include <optional>

#include "anlage/intervalle.h"
#include "anlage/positionsregeln.h"
#include "core/errorreport.h"
#include "db/datacontrol.h"
#include "protocols/protokollgrid.h"

// What the user does with a row of a component that is gone: the window's
// own way out, which asks to drop the row.
inline const QString kKomponenteWegSchliessen =
    QStringLiteral("Schließen Sie das Protokollfenster mit Strg+Q (Komponente → Schließen); dabei können Sie Ihre "
                   "Eingabe verwerfen.");

class QAction;
class QMenu;
class frmDBGridSuchen;
namespace db {
class RecordsetModel;
}

class frmProtokoll : public QWidget {
    Q_OBJECT
public:
    explicit frmProtokoll(QWidget* parent = nullptr);   // loads the window (Form_Load)
    ~frmProtokoll() override;

    // What the main window does on a component: a new window in the frame
    // with the caption "Komponente '" + name + "'", filled for the quoted key.
    // nullptr when the component does not exist.
    static frmProtokoll* Oeffnen(const QString& strIndex, const QString& caption);

    // Fills the window for the component (key in double quotes) and shows it.
    // False when the component has no row: the window is neither filled nor shown.
    bool zeig(const QString& strIndex);

    // The one rule: may this window change its protocol? Every changing
    // command asks it first.
    bool darfAendern() const { return bolAenderbar; }
    // The menus the frame shows while this window is active.
    QList<QMenu*> menus() const;

    // The component key (Zustand.Tag), the numbers of the last row written and the default trade.
    protokoll::ProtokollZustand Zustand;
    int intAnkerZeile = 0;
    int intEndZeile = 0;

    ProtokollGrid* dbGrid = nullptr;
    db::RecordsetModel* gridModel = nullptr;
    db::DataControl DataProtokollPosition;
    // The interval tables, read when the window is filled.
    const planung::Intervalltabellen& dataIntervalle() const;
    // The window's search dialog, built the first time it is used: a window
    // that is only looked at never needs it. frmSuchen reads as a pointer to it.
    frmDBGridSuchen* suchDialog();
    class SuchDialogZeiger {
    public:
        explicit SuchDialogZeiger(frmProtokoll* w) : w_(w) {}
        frmDBGridSuchen* operator->() const { return w_->suchDialog(); }
        operator frmDBGridSuchen*() const { return w_->suchDialog(); }

    private:
        frmProtokoll* w_;
    };
    const SuchDialogZeiger frmSuchen{this};

    QMenu *mnuAnweisungen, *mnuPopUp, *mnuView, *mnuWindows;
    QAction *mnuAnweisungenImport, *mnuAnweisungenExport, *mnuAnweisungenAb, *mnuAnweisungenSuchen,
        *mnuAnweisungenWeitersuchen, *mnuAnweisungenErsetzen, *mnuAnweisungenAb2, *mnuAnweisungenBeenden;
    QAction *mnuPopUpEdit, *mnuPopUpAb0, *mnuPopUpInsertBefore, *mnuPopUpInsertAfter, *mnuPopUpAb1, *mnuPopUpMarkieren,
        *mnuPopUpKopieren, *mnuPopUpEinfuegen, *mnuPopUpAb2, *mnuPopUpDelete;
    QAction *mnuViewRefresh, *mnuCascade, *mnuTile1, *mnuTile2;
    QAction* actWeitersuchenAufwaerts = nullptr;   // Shift+F3

    // The grid's current row as a record-set row (-1 for none or the add row),
    // and the record set put on it.
    int aktuelleZeile() const;
    void syncRecordset();
    // Writes the row being edited; false when it was refused.
    bool zeileSchreiben();
    // Whether the grid's row as read was changed or deleted by another
    // protocol window of this program since, and the database holds it so.
    bool vonDiesemProgramm(int row);
    // A row this window (or its position editor) changed (gespeichert: its
    // fields as written) or deleted, remembered for the other protocol
    // windows of the component.
    void aenderungMerken(const QStringList& gelesen, const std::optional<QStringList>& gespeichert);
    // The same for one of the marked rows (else the current one).
    bool markierteVonDiesemProgramm();
    // Selected rows of the grid (the add row left out), as bookmarks.
    QList<db::Bookmark> selectedBookmarks() const;

public slots:
    void mnuAnweisungenImport_Click();
    void mnuAnweisungenExport_Click();
    void mnuAnweisungenSuchen_Click();
    void mnuAnweisungenWeitersuchen_Click();
    void mnuAnweisungenErsetzen_Click();
    void mnuAnweisungenBeenden_Click();
    void mnuPopUpEdit_Click();
    void mnuPopUpInsertBefore_Click();
    void mnuPopUpInsertAfter_Click();
    void mnuPopUpMarkieren_Click();
    void mnuPopUpKopieren_Click();
    void mnuPopUpEinfuegen_Click();
    void mnuPopUpDelete_Click();
    void mnuViewRefresh_Click();
    void mnuCascade_Click();
    void mnuTile1_Click();
    void mnuTile2_Click();
    void dbGrid_ButtonClick(int ColIndex);

    // Closing steps; false when the closing is cancelled.
    bool Form_Unload();
    // Closes the window once no message is open over it (its component gone).
    void schliessenOhneMeldung();
    // Before the rows are read anew: the component's data as stored now
    // shown (caption), the component followed to its new key (said in the
    // text handed back), or the window closed when it has gone (said too).
    QString komponenteNachfuehren();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Coming back to the window: the component's data as stored now (a
    // new name in the caption), read quietly; a read that fails changes nothing.
    bool event(QEvent* event) override;

private:
    void Form_Load();
    void buildMenus();
    void applyLocks();
    void positionEditor(int insert);
    void showPopup();
    bool dbGrid_BeforeColUpdate(int row, int ColIndex, QString& text);
    bool dbGrid_BeforeUpdate(int row, const QMap<int, QVariant>& cells);
    bool dbGrid_MouseDown(class QMouseEvent* e);
    bool dbGrid_MouseUp(QMouseEvent* e);
    bool dbGrid_MouseMove(QMouseEvent* e);
    bool dbGrid_KeyDown(class QKeyEvent* e);
    bool dbGrid_KeyUp(QKeyEvent* e);
    void restoreCurrent(int row, int column);
    // The component's data as read now: its name in the caption, its
    // number and default trade for the rows to come.
    void komponenteZeigen(const protokoll::KomponenteJetzt& k);
    // One of its positions as read now, by its row (Zustand.positionRowid).
    void positionMerken();
    // A command refused for the component not as read: the protocol
    // follows it to its new key, or closes when it has gone.
    void komponenteFolgen(const ProtokollGrid::Platz& p);
    // A cell of an object heading line that the row rules clear.
    bool ueberschriftsfeld(int row, int col) const;

    // The row as the user knows it: "Objekt 000010 / Anweisung 0010" as stored.
    QString zeilenName(int row) const;

    const int fensterNummer_;   // tells this window's own changes from the others'
    bool bolAenderbar = false;
    bool bolNurLesend = false;
    bool rechtsUeberAktueller_ = false;
    // While the window closes: a row refused because its component has
    // gone (2) or was renumbered (1) is asked about once, not said first.
    bool schliessend_ = false;
    int komponenteFehlte_ = 0;
    // The component has gone: the window closes once no message is open.
    bool schliesst_ = false;
    // A refusal's question said that the component has a new number: the
    // read anew that follows it says it no more.
    bool folgenGesagt_ = false;
    std::optional<planung::Intervalltabellen> intervalle_;
    frmDBGridSuchen* suchDialog_ = nullptr;
    QString suchTitel_;   // the dialog's caption, given when the window is filled
};
