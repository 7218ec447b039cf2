// The user administration (administrators only): lists the users, creates,
// changes and deletes them. Passwords are never shown: there is no password
// column, and the masked password box starts empty; an empty box keeps the
// stored password. A change or delete finds its user by the row and name
// read, and only while he still holds what was read (core/benutzer.h): a
// user that another program deleted, renamed or changed since, or put
// another user in his row or under his name, gets nothing written, and the
// list is read anew, on the user chosen where he still is, else on none.
#pragma once

#include <QDialog>
#include <QString>
#include <QVector>
#include <optional>

#include "core/benutzer.h"
#include "db/datacontrol.h"
#include "db/dberror.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// How a stored level text is listed and which status entry it chooses.
struct StoredLevelView {
    QString shown;    // the list's column "Status"
    int choice = -1;  // index into the status list; -1: leave the choice as it is
};
StoredLevelView storedLevelView(const QString& storedLevel);

// The status list's entries, in order.
QStringList userLevelChoices();

// True when the two user names are the same name to the database (and so to
// the login): compared without regard to case.
bool sameUserName(const QString& a, const QString& b);

// The worker level for a trade as typed: "Werker(" + trimmed trade + ")".
QString werkerLevel(const QString& trade);

class frmUser : public QDialog {
    Q_OBJECT

public:
    explicit frmUser(QWidget* parent = nullptr);

    // Opens the user administration modally once its users have been read;
    // when the database cannot give them, that is said once and it does not
    // open.
    static void zeig(QWidget* owner);

    QTreeWidget* lvListView;
    QLabel* lblName;
    QLineEdit* txtName;
    QLabel* lblPasswort;
    QLineEdit* txtPasswort;
    QLabel* lblLevel;
    QComboBox* cmbLevel;
    QPushButton* cmdNeu;
    QPushButton* cmdUpdate;
    QPushButton* cmdLoeschen;
    QLabel* lblLegende;
    db::DataControl DataUser;

    void LadeBenutzerliste();
    void ZeigeBenutzer(int index);   // list index counted from 1

public slots:
    void cmdNeu_Click();
    void cmdUpdate_Click();
    void cmdLoeschen_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    // Reads the field sizes and the users; false when that failed (said once,
    // in the words of what was under way).
    bool Form_Activate(db::Vorhaben vorhaben = db::Vorhaben::Lesen);
    bool gelesen_ = false;   // read just before it was shown
    bool eventFilter(QObject* watched, QEvent* event) override;
    void lvListView_ItemClick();

    bool loggedInAsAdministrator();
    int selectedIndex() const;                      // 1-based; 0 when none is selected
    const benutzer::Gelesen* entry(int index) const;   // the user of an entry as read; null when none
    // Fills the list from the table, nothing selected.
    void fuelleListe();
    // The entry of the user read from that row selected and shown; none
    // when the list holds no such entry.
    void zeigeZeile(qint64 rowid);
    // The list read anew after another program's change met a command: the
    // user chosen selected again where he stands now (renamed, perhaps),
    // else no entry, never a neighbour; the boxes keep what the user typed
    // (behalten), or show the selected user.
    void listeNeuLesen(const std::optional<benutzer::Gelesen>& gewaehlt, bool behalten);
    // Says why a write was refused (nothing written) and reads the list anew.
    void abgelehnt(benutzer::Ergebnis e, const std::optional<benutzer::Gelesen>& gewaehlt, bool loeschen);
    // False when the question ended without a trade: the user cancelled
    // it, the program is ending or this window was closed meanwhile.
    bool askTrade(QString& level);
    // The level chosen (a worker's with his trade); none when no entry is
    // chosen (the stored level stays). False when the trade was not given:
    // the command then writes nothing, and the boxes stay as they are.
    bool levelToWrite(std::optional<QString>& level);
    // Whether the user read is the logged-in user: his row.
    bool eigeneZeile(const benutzer::Gelesen& g);
    void runCommand(void (frmUser::*command)());
    void neu();
    void aktualisieren();
    void loeschen();

    QVector<benutzer::Gelesen> rows_;   // the user of each list entry as read, entry i at i-1
};
