// The about window: the program's name and version, and the start of the
// system-information program named in the settings store.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// Root of a key, as given to GetKeyValue.
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* Label2;
    QLabel* lblVersion;
    QLabel* Image1;
    QPushButton* cmdOk;
    QPushButton* cmdSysInfo;

    // Reads the value SubKeyRef of the key KeyName below KeyRoot from the
    // settings store (section "HKEY_LOCAL_MACHINE\<KeyName>") into KeyVal.
    // False, with KeyVal "", when there is no such value or it is longer than
    // 1024 characters.
    static bool GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);
    // Starts the system-information program, or says that there is none.
    void StartSysInfo();

public slots:
    void cmdOk_Click();
    void cmdSysInfo_Click();

private:
    void Form_Load();
};
