// The repair-order overview "IS - Aufträge": a modeless window with the
// filter frame and a grid of the orders; sorting by a heading, marking,
// deleting, opening an order in the single-order dialog, and the statistics.
#pragma once

#include <QMainWindow>
#include <functional>
#include <optional>

#include "db/recordsetmodel.h"
#include "repairorders/isauftraegeabfrage.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

class frmISAuftraege : public QMainWindow {
    Q_OBJECT
public:
    static frmISAuftraege& instance();
    static bool isLoaded();

    void zeig(const QString& strIndex);

    QGroupBox* Frame2;
    QRadioButton* optNichtZurueckgemeldet;
    QRadioButton* optZurueckgemeldet;
    QRadioButton* optAlleAuftraege;
    QLineEdit* txtName;
    QLineEdit* txtKostenstelle;
    QLineEdit* txtGewerk;
    QLineEdit* txtMeldedatumVon;
    QLineEdit* txtMeldedatumBis;
    QLineEdit* txtZuErledigenVon;
    QLineEdit* txtZuErledigenBis;
    QPushButton* cmdAktualisieren;
    QPushButton* cmdAbbruch;
    QPushButton* cmdStatistik[2];
    QTableView* DBGridAuftraege;
    QMenu* mnuPopUp;
    QAction* mnuSchliessen;
    QAction* mnuPopUpMarkieren;
    QAction* mnuPopUpDelete;
    QAction* mnuViewRefresh;

    db::RecordsetModel& model() { return model_; }
    const erfassung::UebersichtAbfrage& abfrage() const { return abfrage_; }
    bool readOnly() const { return readOnly_; }

    // Handlers.
    void mnuViewRefresh_Click();
    void optAlleAuftraege_Click();
    void optNichtZurueckgemeldet_Click();
    void optZurueckgemeldet_Click();
    void DBGridAuftraege_DblClick();
    void DBGridAuftraege_HeadClick(int colIndex);
    void mnuPopUpMarkieren_Click();
    void mnuPopUpDelete_Click();
    void cmdStatistik_Click(int Index);
    bool Datumsfeld_LostFocus(QLineEdit* box);   // False when refused
    void Form_Unload();
    QString AuswahlZeile() const;
    // Another window of this program changed orders the window shows (the
    // recording window stored, created or deleted one; the main window gave
    // their component another Ident-Nr. or deleted it): the rows read anew
    // in their order, the current row and the marks on the same orders
    // where they stand now (an order gone is neither); so that the window's
    // next command meets no change of the user's own. Called by the writing
    // window once it is done (every one of them is modal).
    void gespeichertesZeigen();

    // The grid's marking: rows pointed at (Shift from the anchor down, the
    // middle button dragged over rows), kept as the orders' identities.
    void markiereBis(int row);
    void markiereZeile(int row);

    static constexpr int kSpalten = 21;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit frmISAuftraege(QWidget* parent = nullptr);
    void Form_Load();
    void filterWaehlen(erfassung::Filter option);
    void abfrageAusfuehren(erfassung::Filter option);
    // Shows the rows of a query in an order: read first, so that a read
    // that fails leaves the rows, the query and the order shown before. The
    // grid stays on the order chosen, where it stands now, or on no row when
    // it is not listed; the marks go.
    void zeigeAbfrage(const erfassung::UebersichtAbfrage& abfrage, const QString& order);
    // The shown query read again in its order (the current row lost: the
    // caller puts it back); the rows shown stay when the read fails.
    void neuLesen();
    db::Recordset leseZeilen() const;
    // The key of the order of a row where it stands now: its new key when
    // only its key changed (another program, or this program's new
    // Ident-Nr.), else the key it was read with (another window may have
    // stored other values in it); none when it is gone. Reads.
    std::optional<QVariantList> schluesselJetzt(int row) const;
    // The key of a row as read, as texts (a Null told from an empty text).
    QStringList schluesselTexte(int row) const;
    // The key of a row of the grid.
    erfassung::Schluessel schluesselIn(int row) const;
    // Its values as read (a Null as Null), to find the order again.
    QVariantList schluesselWerte(int row) const;
    void speichereEinstellungen();
    QString section(const QString& suffix = QString()) const;

    db::RecordsetModel model_;
    erfassung::UebersichtAbfrage abfrage_;
    QString aktuelleOrder_;
    erfassung::Filter gezeigteOption_ = erfassung::FilterOffen;   // the option whose rows are shown
    bool zeilenGelesen_ = false;   // the last query read its rows
    bool readOnly_ = true;
    int anker_ = 0;
    // Sizes as read from the settings (twips) and as shown (pixels): a size
    // the user left alone is written back as it was read. Slots: the columns,
    // then the row height.
    static constexpr int kGemerkt = kSpalten + 1;
    int gelesenTwips_[kGemerkt] = {};
    int gezeigtPx_[kGemerkt] = {};
};
