// The recording window "Allgemeine Erfassung (IS-Aufträge)": one repair order
// at a time, with the filter options, the three key boxes and their lists,
// the move buttons, saving, cancelling, deleting, and the start of a new
// order for a component.
//
//   frmErfassungAllgemein::instance().zeig(this, QString());      // browse
//   auto& w = frmErfassungAllgemein::instance();                   // new order:
//   w.VorbelegenNeu(...);  w.zeig(this, fileIndex);                // fill, then zeig
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

#include "db/recordset.h"
#include "repairorders/auftragsfolge.h"
#include "repairorders/erfassung.h"
#include "repairorders/erfassungsblatt.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace erfassung {
class Felder;
}

class frmErfassungAllgemein : public QDialog {
    Q_OBJECT
public:
    // The window is loaded on first use and unloaded whenever it closes.
    static frmErfassungAllgemein& instance();
    static bool isLoaded();
    static void unload();

    // Tests drive the modal window through a runner instead of its own event loop.
    static void setModalRunner(std::function<void(frmErfassungAllgemein&)> runner);

    // With a component key, a new order for it is stored first; pruefen,
    // run inside that write, refuses it when the component is no longer
    // what the caller showed (see erfassung::NeuerAuftrag). With veraltet
    // given, such a refusal (3167/3197) is not said but handed back there:
    // the caller says it as it reads its window anew.
    void zeig(QWidget* frmCurr, const QString& strTeNummer, const std::function<void(db::Database&)>& pruefen = {},
              int* veraltet = nullptr);

    // The starting values a caller puts into the boxes before zeig with a
    // component key: the main window's (ausRueckmeldung false) or the
    // feedback window's (true; with the instruction text as description).
    void VorbelegenNeu(const QString& name, const QString& identNr, bool ausRueckmeldung,
                       const QString& beschreibung = QString());

    erfassung::Felder* F = nullptr;
    QComboBox* dbcName;
    QComboBox* dbcIdentNr;
    QComboBox* dbcLaufendeNummer;
    QPushButton* cmdUebernehmen;
    QPushButton* cmdOk;
    QPushButton* cmdAbbruch;
    QPushButton* cmdDelete;
    QPushButton* cmdMoveFirst;
    QPushButton* cmdMovePrevious;
    QPushButton* cmdMoveNext;
    QPushButton* cmdMoveLast;
    QRadioButton* optAlleAuftraege;
    QRadioButton* optNichtZurueckgemeldet;
    QRadioButton* optZurueckgemeldet;
    QPushButton* cmdDruck;
    QPushButton* cmdDruckVorschau;
    QPushButton* cmdStatistik[2];
    QTimer Timer1;

    // State.
    bool bolNeueErfassung = false;
    QString strAktName;
    QString strAktIdentNr;
    QString strAktLaufendeNummer;
    int intFilterModus = 0;
    // The order set, read as needed: only the current order is held.
    erfassung::AuftragsFolge& DataErfassung() { return folge_; }

    // Handlers.
    void Form_Activate();
    void cmdUebernehmen_Click();
    void cmdOk_Click();
    void cmdAbbruch_Click();
    void cmdDelete_Click();
    void optAlleAuftraege_Click();
    void optNichtZurueckgemeldet_Click();
    void optZurueckgemeldet_Click();
    void Timer1_Timer();
    void cmdMoveFirst_Click();
    void cmdMovePrevious_Click();
    void cmdMoveNext_Click();
    void cmdMoveLast_Click();
    void cmdDruck_Click();
    void cmdDruckVorschau_Click();
    void cmdStatistik_Click(int Index);

    void ShowErfassung();
    bool SaveErfassung();
    // Before the window leaves the shown order: asks whether changed boxes
    // are stored; false when the window stays on the order.
    bool aenderungenUebernehmen();
    // Every way away from the shown order (the move buttons, the key lists'
    // poll, the filter options, Esc and the close box): with changed boxes
    // the check of the box being left, then the question; false when the
    // window stays on the order.
    bool verlassenErlaubt();
    void SetErfassungFilter();
    void RefreshKeyLists();
    // Reads the name list of the current filter into dbcName, once; the box
    // does so itself when the user opens it.
    void NamenListeLesen();
    erfassung::AuftragsBlatt Blatt() const;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    explicit frmErfassungAllgemein(QWidget* parent = nullptr);
    void Form_Load();
    void NeueErfassung(const QString& name, const QString& identNr, const QString& kostenstelle,
                       const std::function<void(db::Database&)>& pruefen);
    erfassung::Filter filter() const;
    // To the order of the key (its values as stored, a Null as Null).
    bool findeSchluessel(const QVariantList& schluessel);
    // The current order's key: the key variables (its texts) and its
    // values, by which the window finds the order again; none for none.
    void setzeAktuell(const std::optional<QVariantList>& schluessel);
    // The same for the order the set stands on, or none.
    void aktuellerAuftrag();
    void oeffneAuftraege();
    void fuelleListe(QComboBox* c, const erfassung::Abfrage& a);
    void setzeNamenListe(const erfassung::Abfrage& a);
    void setzeSchluesselBoxen();
    void schliessen();
    void selectOption(QRadioButton* b);
    void filterWaehlen(int filter);
    // After a refused delete or cancel: the set read anew, standing on the
    // order under the key it holds now (jetzt), or on none.
    void nachDerWeigerungZeigen(const std::optional<QVariantList>& jetzt);

    // What a move among the orders changes in the window besides the boxes
    // of the order (which ShowErfassung fills last): the set and where it
    // stands, the current keys, the filter, and the three key boxes with
    // their lists.
    struct Stand {
        erfassung::AuftragsFolge folge;
        QVariantList schluessel;
        QString name, identNr, lfdNr;
        int filterModus = 0;
        erfassung::Abfrage namenAbfrage;
        bool namenGelesen = false;
        QStringList listen[3];
        QString texte[3];
    };
    Stand stand() const;
    void zurueck(const Stand& s);
    // Runs a move among the orders. When it fails (the database held by
    // another program) the window stays on the order it shows, as it was,
    // and the error is reported; false then.
    bool bewegen(const std::function<void()>& schritt);
    // Reports the error being handled for a read the user started by no
    // command of its own (the poll of the key boxes, the name list read as
    // the user types): once for what the user typed, not again by the ticks
    // that follow, until the poll finds the key boxes at rest or such a
    // read has worked.
    void stillGescheitert();

    erfassung::AuftragsFolge folge_;
    QVariantList aktSchluessel_;        // the key of strAkt*, as stored (see setzeAktuell)
    erfassung::Abfrage namenAbfrage_;   // the name list's query, read when needed
    bool namenGelesen_ = false;
    bool werker_ = false;
    bool gemeldet_ = false;       // see stillGescheitert
    // Command marks (core::Laufmarke).
    bool inActivate_ = false;
    bool liest_ = false;          // a read for the key boxes runs, or its message is open: the poll waits
    bool fragt_ = false;          // verlassenErlaubt is asking
    bool optionZurueck_ = false;  // an option is being selected again
};
