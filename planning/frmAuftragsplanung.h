// The planning window "Auftragsplanung": year and week, the planning run,
// the list of weeks already planned, and the order print with its three
// filters (trade, cost centre, location) and their catalog pickers. The run
// and the print are plain functions (planning/planungslauf.h,
// planning/auftragsdruck.h); the window passes its inputs and shows their
// progress and status.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/hourglass.h"
#include "planning/planungslauf.h"
#include "print/anweisungsdruck.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class frmKatalog;

namespace db {
class Database;
}

class frmAuftragsplanung : public QDialog {
    Q_OBJECT

public:
    explicit frmAuftragsplanung(QWidget* parent = nullptr);

    // Loads a new window (captions, role rules, the current year and its
    // planned weeks) and shows it modally; returns when it is closed.
    static void zeig();
    // Tests: replaces the modal loop; the runner gets the prepared window.
    static void setModalRunner(std::function<void(frmAuftragsplanung&)> runner);

    // What zeig does before showing: hourglass, current year, week list.
    // Reads before it shows anything; a read that fails throws.
    void Vorbereiten();

    // The group-change fields of the last order print, and the comment that
    // the list of components without maintenance prints in its header.
    print::KopfwechselFelder Kopfwechsel;

    QGroupBox* fraPlanung;
    QLabel* lblJahr;
    QLineEdit* txtJahr;
    QLabel* lblWoche;
    QComboBox* dbcWoche;
    QPushButton* cmdPlanen;
    QProgressBar* ProgressBar;
    QLabel* lblTitel;
    QGroupBox* fraDruck;
    QLabel* lblGewerk;
    QComboBox* dbcGewerk;
    QPushButton* cmdGewerk;
    QLabel* lblKostenstelle;
    QComboBox* dbcKostenstelle;
    QPushButton* cmdKostenstelle;
    QLabel* lblLokalisierung;
    QComboBox* dbcLokalisierung;
    QPushButton* cmdLokalisierung;
    QPushButton* cmdDrucken;
    QPushButton* cmdDruckVorschau;

    // Event handlers.
    void Form_Load();
    void cmdPlanen_Click();
    void cmdDrucken_Click();
    void cmdDruckVorschau_Click();
    void txtJahr_Change();
    // Key filters: return true when the key is dropped.
    bool txtJahr_KeyPress(int key);
    bool dbcWoche_KeyPress(int key);
    void dbcWoche_LostFocus();
    void cmdGewerk_Click();
    void cmdKostenstelle_Click();
    void cmdLokalisierung_Click();

    // The filter lists for the current year and week, after resetting the
    // filters (the trade shows a Werker's own trade, the rest is emptied).
    void FillFilterCombos();

    int beepCount() const { return beeps_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    db::Database& database() const;
    void Print_Auftraege(bool vorschau);
    void filterZuruecksetzen();
    void filterListenLesen();
    void wochenListeLesen();
    QStringList wochenLesen(const QString& jahr) const;
    // The run's and the print's way to show the hourglass: held in warten,
    // which the command holds, so that it goes with the command.
    static std::function<void(bool)> sanduhr(std::optional<core::WaitPointer>& warten);
    void fortschritt(int wert);
    void status(const QString& text);
    void picker(frmKatalog* katalog, QComboBox* feld);
    void eingabenZeigen(const QString& jahr, const QString& woche, planung::Eingabefeld fokus);
    void eingabenFormatieren();
    bool werker() const;
    void beep();

    std::shared_ptr<db::Database> db_;
    int fortschrittSchritt_ = 1;
    int beeps_ = 0;
};
