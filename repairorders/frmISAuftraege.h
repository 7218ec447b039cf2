// The repair-order overview "IS - Aufträge": a modeless window with the
// filter frame and a grid of the orders; sorting by a heading, marking,
// deleting, opening an order in the single-order dialog, and the statistics.
#pragma once

#include <QMainWindow>
#include <functional>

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
    // This program changed orders the window shows (their component's
    // Ident-Nr. in its master data): the rows read anew in their order, the
    // current row on the same order where it stands now, or on none; so that
    // the window's next command meets no change of the user's own.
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
    // that fails leaves the rows, the query and the order shown before.
    void zeigeAbfrage(const erfassung::UebersichtAbfrage& abfrage, const QString& order);
    // The shown query read again in its order (the current row lost, as a
    // refresh loses it); the rows shown stay when the read fails.
    void neuLesen();
    db::Recordset leseZeilen() const;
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
