// The two effort windows: planned effort (frmStatistikGeplant) and reported
// effort (frmStatistikRueckgemeldet). They share the range boxes, the key
// picker (offered keys lvQuelle, chosen keys lvZiel in their order), the value
// choice, the result list and its two exports; the runs are
// statistik::GeplanterAufwand and statistik::RueckgemeldeterAufwand.
#pragma once

#include <QDialog>

#include "statistics/aufwand.h"
#include "statistics/statistikmodell.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

class frmStatistikAufwand : public QDialog {
    Q_OBJECT
public:
    QLineEdit *txtWocheVon, *txtWocheBis, *txtJahrVon, *txtJahrBis;   // reported: txtJahr = txtJahrVon
    QRadioButton *optAlle, *optAusgewaehlt;
    QListWidget *lvQuelle, *lvZiel;
    QPushButton *cmdRight, *cmdRightAll, *cmdLeft, *cmdLeftAll, *cmdUp, *cmdDown;
    QComboBox* cmbAuswertung;
    QPushButton *cmdStatistik, *cmdExportieren, *cmdExportierenExcel;
    QProgressBar* ProgressBar;
    QTableView* lvStatistik;
    statistik::StatistikModell modell;

    void cmdRight_Click();
    void cmdRightAll_Click();
    void cmdLeft_Click();
    void cmdLeftAll_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void optAusgewaehlt_Click();
    virtual void cmdStatistik_Click() = 0;
    void cmdExportieren_Click();
    void cmdExportierenExcel_Click();
    void StatistikSpalten();

    // The chosen keys, in order.
    QList<statistik::Schluessel> gewaehlt() const;
    statistik::Wert wert() const;

protected:
    frmStatistikAufwand(bool rueckgemeldet, QWidget* parent);
    void vorbelegen(const QList<statistik::Schluessel>& angebot);
    // Reported effort keeps the component key first while "a&usgewählte" is set.
    void komponenteZuerst();
    class QListWidgetItem* komponenteNehmen();
    // The week boxes padded and checked; false after the message.
    bool wochenPruefen(const QString& meldung);
    virtual QString komponentenFeld() const = 0;
    virtual QString tabellenName() const = 0;
    virtual int feldGroesse(const QString& feld) const = 0;
    // Columns at least as wide as their captions and a typical value; with
    // nachInhalt also as wide as the widest value shown.
    void spaltenEinpassen(bool nachInhalt);
    const bool rueckgemeldet_;
    QString vorgabeAccess_, vorgabeExcel_;
};

class frmStatistikGeplant : public frmStatistikAufwand {
    Q_OBJECT
public:
    explicit frmStatistikGeplant(QWidget* parent = nullptr);
    // Presets (current year, weeks "01" to "52", no keys chosen, "a&lle",
    // time) and shows the window modally.
    static void zeig();
    void cmdStatistik_Click() override;

protected:
    QString komponentenFeld() const override { return QStringLiteral("TeNummer"); }
    QString tabellenName() const override;
    int feldGroesse(const QString& feld) const override;
};

class frmStatistikRueckgemeldet : public frmStatistikAufwand {
    Q_OBJECT
public:
    explicit frmStatistikRueckgemeldet(QWidget* parent = nullptr);
    static void zeig();
    void cmdStatistik_Click() override;
    QLineEdit* txtJahr() const { return txtJahrVon; }

protected:
    QString komponentenFeld() const override { return QStringLiteral("TeIndex"); }
    QString tabellenName() const override;
    int feldGroesse(const QString& feld) const override;
};
