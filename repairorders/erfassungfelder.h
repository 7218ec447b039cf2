// The input controls that the recording window and the single-order dialog
// share, built once, with the input rules of both: select-all on focus, key
// filters, length limits, the minutes rule, the date rule, the priority rule,
// the done rule and the catalog buttons; and the shared steps of showing,
// checking and storing an order.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class frmKatalog;

namespace erfassung {
struct AuftragsBlatt;
}

namespace db {
class Recordset;
}

namespace erfassung {

class Felder : public QObject {
    Q_OBJECT
public:
    // einzel: the single-order dialog (its minutes rule sets "0").
    Felder(QWidget* window, bool einzel);

    QLineEdit* txtMeldeDatum;
    QLineEdit* txtStunden;
    QLineEdit* txtMinuten;
    QLineEdit* txtLohnkosten;
    QLineEdit* txtMaterialkosten;
    QLineEdit* txtFrendaufwand;
    QPlainTextEdit* txtBeschreibung;
    QComboBox* cmbPrioritaet;
    QLineEdit* txtZuErledigenBis;
    QCheckBox* chkErledigtJN;
    QLineEdit* txtErledigtAm;
    QComboBox* dbcGewerk;
    QPushButton* cmdGewerk;
    QComboBox* dbcKostenstelle;
    QPushButton* cmdKostenstelle;
    QComboBox* cmbAuftragsherkunft;
    QComboBox* cmbAuftragsart;
    QComboBox* cmbSchadenart;
    QComboBox* cmbSchadensursache;

    QLabel* lblMeldeDatum;
    QLabel* lblPrioritaet;
    QLabel* lblZuErledigenBis;
    QLabel* lblZeit;
    QLabel* lblStdMin;
    QLabel* lblLohnkosten;
    QLabel* lblMaterialkosten;
    QLabel* lblFremdaufwand;
    QLabel* lblHerkunft;
    QLabel* lblAuftragsart;
    QLabel* lblSchadensart;
    QLabel* lblUrsache;
    QLabel* lblBeschreibung;
    QLabel* lblKostenstelle;
    QLabel* lblGewerk;
    QLabel* lblErledigtAm;

    // Places the controls in rows from `row` on; returns the next free row.
    int layout(QGridLayout* grid, int row);

    // The length limits from the field sizes of the order record set.
    void applyLengthLimits(const db::Recordset& rs);
    // Fills the trade and cost-centre lists from the catalogs; the texts stay.
    void reloadCatalogLists();
    // The four code lists at entry 0; the trade fixed to the own trade for a "Werker".
    void resetCodeLists();
    void applyWerkerTrade();
    // Input only while the window shows an order: without one every box and
    // catalog button is disabled, so that nothing is typed that no command
    // could store; with one they are enabled, but for the locks of a
    // "Werker" and of a done order.
    void eingabeFrei(bool frei);

    // The done lock: a done order keeps its done box, completion date, due date and priority.
    void setDoneLock(bool done);
    // Ticks or clears the done box as code does: the done rule runs when the tick changes.
    void setDone(bool done);

    // The shared steps of saving (texts as the user typed them):
    // empty amounts and times become "0"; hours or minutes that are not
    // digits, or the first cost that is no number, are refused ("Der Wert muß
    // numerisch sein", focus there), and minutes above 59 by the minutes
    // rule. True when all pass; the windows' save runs it too, so that no
    // way of storing takes what the boxes refuse.
    bool CheckNumericFields();
    // The priority and due-date checks of the OK and take-over commands.
    bool CheckPrioritaetUndDatum();
    // Writes the edited fields into the current row of rs (in edit mode),
    // in the order the windows write them, up to the done state and the
    // completion date. The priority is checked afterwards by the caller.
    void writeFields(db::Recordset& rs);
    // True when the priority text is one of "0".."3"; otherwise the message, focus, False.
    bool CheckPrioritaetWert();
    // The order sheet of what the boxes hold now (unsaved edits included).
    AuftragsBlatt blatt(const QString& titel, const QString& identNr, const QString& laufendeNummer) const;
    // Shows the fields of the current row that are neither Null nor empty.
    void showFields(const db::Recordset& rs);
    // What the boxes hold now, to tell later whether the user changed any.
    QStringList stand() const;
    // Remembers what the boxes hold as shown or stored; geaendert() is true
    // while they hold something else (false before anything was shown).
    void merkeStand() { gezeigt_ = stand(); }
    bool geaendert() const { return !gezeigt_.isEmpty() && stand() != gezeigt_; }
    // Before a window leaves an order: with changed boxes "Änderungen
    // übernehmen?" and its answer (vbYes, vbNo, vbCancel); vbNo at once,
    // without a question, when nothing changed.
    int frageUebernehmen();

    // Input rules, also called by tests.
    // The checks on leaving; False when they refused the text.
    bool txtMinuten_LostFocus();
    bool txtZuErledigenBis_LostFocus();
    bool txtErledigtAm_LostFocus();
    void cmbPrioritaet_Click();
    void chkErledigtJN_Click();
    void cmdGewerk_Click();
    void cmdKostenstelle_Click();

private:
    // The date rule; a due date keeps its two-digit year only where that reads back the same.
    bool datumsRegel(QLineEdit* box, bool faelligkeit);
    // A "Werker" keeps the own trade: its box and catalog button disabled.
    void werkerSperre();
    void katalogRegel(QComboBox* combo, frmKatalog* katalog, bool gewerk);
    QWidget* window_;
    bool einzel_;
    int beschreibungMax_ = 0;
    QStringList gezeigt_;
};

}  // namespace erfassung
