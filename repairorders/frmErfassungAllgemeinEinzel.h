// The single repair-order dialog "IS-Auftrag": one order opened by its key,
// saved with OK (also Enter), left with Abbruch, deleted with Löschen; Esc
// asks whether typed input is stored. The caller reads the result variables afterwards, bolUpdated first.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "db/recordset.h"
#include "repairorders/erfassung.h"
#include "repairorders/erfassungsblatt.h"

class QLineEdit;
class QPushButton;

namespace erfassung {
class Felder;
}

class frmErfassungAllgemeinEinzel : public QDialog {
    Q_OBJECT
public:
    // One instance for the program; its window is loaded on first use and
    // unloaded when it closes, its result variables stay.
    static frmErfassungAllgemeinEinzel& instance();
    static void setModalRunner(std::function<void(frmErfassungAllgemeinEinzel&)> runner);

    struct Ergebnis {
        bool bolUpdated = false;
        bool bolDeleted = false;   // the order is gone: deleted in this opening, or no longer stored under its key
        // A delete that met the order deleted or changed by another program:
        // that error, and what the caller says once it shows what is stored.
        int veraltet = 0;
        QString meldung;
        // After such a refusal: the key the order holds now (found again,
        // renumbered or not), or none when it is gone or is another order now.
        std::optional<QVariantList> jetzt;
        // No order holds the key given to zeig: the dialog did not open.
        bool nichtGefunden = false;
        int intPrioritaet = 0;
        QString strZuErledigenBis;
        QString strStunden;
        QString strMinuten;
        qint64 intLohnkosten = 0;
        qint64 intMaterialkosten = 0;
        qint64 intFremdkosten = 0;
        QString strBemerkung;
        QString strKostenstelle;
        QString strGewerk;
        bool bolErledigtJN = false;
        QString strErledigtAm;
    };
    static Ergebnis& ergebnis();

    // The order under the key given: its values as the caller read them,
    // a Null as Null (an order another program stored without a number
    // is found as the record set's key condition finds it).
    static void zeig(QWidget* frmCurr, const QVariant& strName1, const QVariant& strIdentNr1, const QVariant& strLfdNr1);

    erfassung::Felder* F = nullptr;
    QLineEdit* txtName;
    QLineEdit* txtIdentNr;
    QLineEdit* txtLaufendeNummer;
    QPushButton* cmdOk;
    QPushButton* cmdAbbruch;
    QPushButton* cmdDelete;
    QPushButton* cmdDruck;
    QPushButton* cmdDruckVorschau;
    bool bolZweitanzeige = false;

    void Form_Activate();
    void cmdOk_Click();
    void cmdAbbruch_Click();
    void cmdDelete_Click();
    void cmdDruck_Click();
    void cmdDruckVorschau_Click();
    bool SaveErfassung();
    void ShowErfassung();
    erfassung::AuftragsBlatt Blatt() const;
    db::Recordset& DataErfassung() { return rs_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    explicit frmErfassungAllgemeinEinzel(QWidget* parent = nullptr);
    void OpenErfassung();
    // The key the dialog was opened with, as the windows name it.
    erfassung::Schluessel geoeffnet() const;
    void schliessen();

    QVariant name_, identNr_, lfdNr_;
    db::Recordset rs_;
};
