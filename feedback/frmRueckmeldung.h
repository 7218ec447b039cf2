// The feedback window "Rückmeldung": the planned orders as a tree of groups
// and a list of orders, the detail fields of the current order with the
// report of a finding, the findings print, the repair order from a finding,
// and the deletion and booking of an order week.
//
// One instance for the program's run, shown modally over the main window by
// zeig; closing only hides it, so grouping, list mode, filter and detail
// fields are kept until the next opening, which builds tree and list anew.
// The work is done by plain functions (feedback/auftragsbaum.h,
// befundeingabe.h, verbuchung.h, befunddruck.h); the window only shows.
#pragma once

#include <QDialog>
#include <QVector>
#include <functional>
#include <optional>

#include "db/datacontrol.h"
#include "db/dberror.h"
#include "feedback/auftragsbaum.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class RecordsetModel;
}
namespace rueckmeldung {
struct Eingabe;
class UebersichtModel;
enum class Auftragsbefehl;
enum class Wochenbefehl;
}

class frmRueckmeldung : public QDialog {
    Q_OBJECT

public:
    static frmRueckmeldung& instance();
    // Program end (and tests): the instance goes.
    static void Unload();

    // Builds tree and list for the kept settings and shows the window
    // modally over the main window; returns when it has been closed.
    void zeig();

    // Replaces the modal loop of zeig (tests): the runner gets the shown
    // window; a window still shown afterwards is closed.
    static void setModalRunner(std::function<void(frmRueckmeldung&)> runner);

    // ---- state -----------------------------------------------------------
    // False until the window has first been filled; from then on the detail
    // fields follow the current order.
    bool bolRepositionAktiv = false;
    int intFilterModus = 0;

    db::DataControl DataAuftraege;

    // ---- controls --------------------------------------------------------
    QFrame* fraLeft = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optOption[3] = {};
    QGroupBox* Frame2 = nullptr;
    QLabel* lblTitel = nullptr;
    QLineEdit *txtIdentNr = nullptr, *txtJahr = nullptr, *txtWoche = nullptr, *txtObjekt = nullptr,
              *txtAnweisung = nullptr, *txtZeit = nullptr, *txtMaterialMenge = nullptr, *txtAuftragstext = nullptr;
    QPlainTextEdit* txtBemerkung = nullptr;
    QLabel *lblIntervall = nullptr, *lblStatus = nullptr;
    QComboBox *cmbMeldungsCode = nullptr, *cmbVerbal = nullptr, *dbcMaterial = nullptr, *dbcKostenstelle = nullptr;
    QPushButton *cmdMaterialCode = nullptr, *cmdKostenstelle = nullptr, *cmdRueckmeldung = nullptr,
                *cmdISAuftrag = nullptr, *cmdVerbuchen = nullptr, *cmdLoeschen = nullptr, *cmdDrucken[2] = {};
    QCheckBox* CheckStorno = nullptr;
    QLabel *LabelStorno = nullptr, *LabelStorno2 = nullptr;
    QLabel *lblTreeView = nullptr, *lblListView = nullptr;
    QComboBox *cmbView = nullptr, *cmbAuftraege = nullptr;
    QTreeWidget* tvTreeView = nullptr;
    QTableView *lvListView = nullptr, *lvListView2 = nullptr;

    // The nodes of the last tree build (the tree's items carry their index).
    const QVector<rueckmeldung::BaumKnoten>& knoten() const { return knoten_; }
    // Row n (from 1) of the order list in its shown order; the number of rows.
    int listRowCount() const;
    QString listText(int n, int column) const;
    int overviewRowCount() const;
    QString overviewText(int n, int column) const;

    // ---- handlers ----------------------------------------------------------
    void cmbView_Click();
    void cmbAuftraege_Click();
    void optOption_Click(int Index);
    // A node chosen (clicked, or reached by a key); the current node when none is given.
    void tvTreeView_NodeClick(QTreeWidgetItem* Node = nullptr);
    void lvListView_ColumnClick(int column);
    void lvListView2_ColumnClick(int column);
    void lvListView_ItemClick(int n);
    void lvListView2_ItemClick(int n);
    void DataAuftraege_Reposition();
    void cmdRueckmeldung_Click();
    void cmdKostenstelle_Click();
    void cmdMaterialCode_Click();
    void cmdISAuftrag_Click();
    void cmdLoeschen_Click();
    void cmdVerbuchen_Click();
    void cmdDrucken_Click(int Index);
    void ShowAuftrag(int n);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void fitStornoTexts();
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    frmRueckmeldung();
    ~frmRueckmeldung() override;
    void buildControls();
    void Form_Load();
    void applyRoles();
    // For lesen: the new tree on no node, its list empty.
    static constexpr int kKeinKnoten = -2;
    // What a read brings before anything the window shows changes: at an
    // opening the value lists of the two catalog boxes, with a tree its
    // nodes and the components, and always the orders of the node the list
    // is to show. A read that fails changes nothing.
    struct Gelesen {
        bool oeffnung = false;
        std::optional<rueckmeldung::Komponenten> komponenten;
        QStringList material, kostenstellen;
        std::optional<QVector<rueckmeldung::BaumKnoten>> knoten;
        int gruppierung = -1;
        int knotenNr = -1;        // the node whose orders were read; -1 none
        db::DataControl::State auftraege;
    };
    // oeffnung: components and value lists too; baum: the tree of the
    // grouping chosen, and the orders of its first node; otherwise the orders
    // of node knotenNr of the tree shown, with the filter mode given.
    // With knotenFilter (and baum), the new tree's node of that filter, or
    // none when the tree has no such node any more; with baum and knotenNr
    // kKeinKnoten, no node.
    Gelesen lesen(bool oeffnung, bool baum, int knotenNr, int filterModus,
                  const rueckmeldung::AuftragsFilter* knotenFilter = nullptr) const;
    // Shows what was read: tree, list and detail fields. Reads nothing.
    void anwenden(const Gelesen& g);
    // Tree and list of the node shown, read anew (after a change of the orders).
    void listeNeuLesen();
    // The tree of the nodes; node auswahl selected (-1: none).
    void BuildAuftragsTree(const QVector<rueckmeldung::BaumKnoten>& knoten, int gruppierung, int auswahl);
    // The tree's node whose orders a read takes: the selected one; -1 none.
    int gewaehlterKnoten() const;
    void FillListAuftraege();
    void FillListUebersicht();
    void leereDetails();
    void setTitel(const QString& teIndex);
    void pickKatalog(bool kostenstelle);
    void sortiere(int liste, int column);
    void neuAufbauen();
    // The orders of week jahr/woche that the list shows: 0 while each still
    // holds what the list read for it, else db::errRecordChanged when one
    // exists with other values, under another key or replaced, or else
    // db::errRecordDeleted. Reads; writes nothing.
    int wocheVeraltet(const QString& jahr, const QString& woche);
    // A week command that another program's change refused: tree and list
    // read anew on no week (never a neighbour, which the same command would
    // then take), and said with the number.
    void wocheVerweigert(rueckmeldung::Wochenbefehl befehl, const QString& jahr, const QString& woche, int number,
                         bool leer);
    bool darf(bool auswerterNein, bool werkerNein) const;
    void reportError(db::Vorhaben vorhaben = db::Vorhaben::Lesen);
    rueckmeldung::Eingabe eingabe() const;
    // Before the shown order is left (another order, node, filter or list
    // mode, a week command, closing the window): asks whether typed changes
    // are stored; "Nein" shows the stored order again; false when the user
    // stays.
    bool aenderungenUebernehmen();
    // The same for the list's and the tree's highlight: an error counts as "stay".
    bool darfWeiter();
    // The tree back on the node whose orders are listed, without a refresh.
    void zeigeListenKnoten();
    // The row of the order list (from 1) holding the order of that key
    // (TeIndex, Woche, Jahr, Objekt, Anweisung), row zuerst asked first; 0
    // when none does.
    int zeileMitSchluessel(const QVariantList& schluessel, int zuerst = 0) const;

    // A command on the shown order that another program's change refused:
    // the window reads tree and list anew (the node shown kept), stands on
    // the order where it is now (its key or new key) with the entries typed
    // for it, or on no order, and says so.
    void auftragVeraltet(int number, rueckmeldung::Auftragsbefehl befehl, const rueckmeldung::Eingabe& eingaben);
    // Tree and list read anew, the node whose orders are listed kept where
    // the new tree has it. A read that fails changes nothing and reaches
    // the caller.
    void baumUndListeNeuLesen();
    // The same, and the list on the order it showed, where it is listed
    // now, or on none; a read that fails is said and changes nothing. After
    // a week command the user declined once the week had changed.
    void gespeichertesZeigen();
    void keinAuftrag();
    // The report of the shown order: by the button (its entries), or by the
    // click that reports the order clicked "Storniert" at once.
    void melden(rueckmeldung::Auftragsbefehl befehl);
    void setzeEingabe(const rueckmeldung::Eingabe& e);

    QVector<rueckmeldung::BaumKnoten> knoten_;
    rueckmeldung::Komponenten komponenten_;
    db::RecordsetModel* listModel_ = nullptr;
    QSortFilterProxyModel* listProxy_ = nullptr;
    rueckmeldung::UebersichtModel* overviewModel_ = nullptr;
    QSortFilterProxyModel* overviewProxy_ = nullptr;
    int sortColumn_[2] = {0, 0};
    Qt::SortOrder sortOrder_[2] = {Qt::AscendingOrder, Qt::AscendingOrder};
    // While the window is shown by zeig: the selection handlers build.
    bool visibleForHandlers_ = false;
    // While a command moves or refills the order record set itself, the
    // detail fields do not follow each move (it shows the result at its end).
    int eigeneBewegung_ = 0;
    QVector<QTreeWidgetItem*> knotenItems_;   // the tree's item of each node
    int listenKnoten_ = -1;       // the node whose orders are listed
    int listenModus_ = 0;         // the list mode shown (cmbAuftraege)
    int gruppierung_ = -1;        // the grouping the tree shows (cmbView)
    int bemerkungLaenge_ = 0;     // the size of the field behind txtBemerkung
    int lesung_ = 0;              // counts the reads the window has shown
};
