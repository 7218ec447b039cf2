// The commands of the foundation: users, the own password and the options
// (they write the user's settings; the main window's list then reads the
// database for its new columns).
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/modGlobal.h"
#include "core/options.h"
#include "core/frmPasswort.h"
#include "core/frmUser.h"
#include "core/messages.h"
#include "core/password.h"
#include "core/settings.h"
#include "mainwindow/frmMain.h"
#include "tests/app/befehle.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/eingabe.h"

namespace {

// A new user in the user administration: name and password typed, "Neu".
class BenutzerNeu : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture&) override
    {
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        fenster_ = std::make_unique<frmUser>();
        fenster_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster_.get()));
        qortest::fokus(fenster_->txtName);
        qortest::tippe(fenster_->txtName, QStringLiteral("Huber"));
        qortest::fokus(fenster_->txtPasswort);
        qortest::tippe(fenster_->txtPasswort, QStringLiteral("kennwort"));
    }
    void ausfuehren() override { QTest::mouseClick(fenster_->cmdNeu, Qt::LeftButton); }
    QStringList fensterstand() const override
    {
        return {befehle::auswahl(fenster_->lvListView), fenster_->txtName->text(), fenster_->txtPasswort->text(),
                fenster_->cmbLevel->currentText()};
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [User] WHERE [Name] = 'Huber'")).toInt(), 1);
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    std::unique_ptr<frmUser> fenster_;
};

const befehle::Eintrag benutzerNeu(QStringLiteral("Benutzer: Neu"), [] { return std::make_unique<BenutzerNeu>(); });

// The user Huber, as the administration lists him.
qortest::Datensatz huber()
{
    return {QStringLiteral("User"), {{QStringLiteral("Name"), QStringLiteral("Huber")}}, QStringLiteral("Huber"), {},
            QStringLiteral("Level"), QStringLiteral("Auswerter")};
}

// A second user beside the administrator, as the administration lists him.
void huberAnlegen(qortest::Fixture& fx)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES ('Huber', ?, 'Benutzer')"),
                     {hashPassword(QStringLiteral("alt"))});
}

// After a message over the window has closed, the desktop makes the window
// the active one again and gives its focus back; the window's stand counts
// from then on (a window that closed has nothing to wait for).
void wiederAktiv(QWidget* fenster)
{
    const QPointer<QWidget> w(fenster);
    QVERIFY(QTest::qWaitFor(
        [w] { return !w || !w->isVisible() || (w->isActiveWindow() && w->isAncestorOf(QApplication::focusWidget())); },
        5000));
}

// A window of the menu "Ansicht" of the main window, opened through its menu
// item as the logged-in user does; the table runs inside its modal loop once
// the user has filled it (fuellen).
class AusDemMenue : public befehle::Befehl {
public:
    AusDemMenue(QString stufe, QString benutzer, const char* menue, const char* fenster)
        : stufe_(std::move(stufe)), benutzer_(std::move(benutzer)), menue_(menue), fenster_(QLatin1String(fenster))
    {
    }
    void vorbereiten(qortest::Fixture& fx) override
    {
        huberAnlegen(fx);
        haupt_ = qortest::openMainWindow(stufe_, benutzer_);
        QVERIFY(haupt_);
    }
    void laufen(const std::function<void()>& tabelle) override
    {
        auto* eintrag = haupt_->findChild<QAction*>(QLatin1String(menue_));
        QVERIFY(eintrag && eintrag->isVisible() && eintrag->isEnabled());
        befehle::inModalemFenster([eintrag] { eintrag->trigger(); }, fenster_, [&] {
            w_ = QApplication::activeModalWidget();
            // The desktop makes the new window the active one, with the
            // focus in it.
            QTRY_VERIFY(w_->isActiveWindow() && w_->isAncestorOf(QApplication::focusWidget()));
            fuellen();
            if (QTest::currentTestFailed()) return;
            tabelle();
        });
    }
    QWidget* modalesFenster() const override { return w_; }
    void aufraeumen() override { delete frmMain::instance(); }

protected:
    virtual void fuellen() = 0;

    QString stufe_, benutzer_;
    const char* menue_;
    QString fenster_;
    QPointer<frmMain> haupt_;
    QPointer<QWidget> w_;
};

// The user administration of the administrator, the user "Huber" chosen by
// a click on his row.
class Benutzerverwaltung : public AusDemMenue {
public:
    Benutzerverwaltung() : AusDemMenue(QStringLiteral("Administrator"), QStringLiteral("Administrator"), "mnuViewUser", "frmUser") {}
    QStringList fensterstand() const override
    {
        const frmUser* f = fenster();
        if (!f) return {QStringLiteral("zu")};
        QStringList liste;
        for (int i = 0; i < f->lvListView->topLevelItemCount(); ++i)
            liste << f->lvListView->topLevelItem(i)->text(0) + QLatin1Char('/') + f->lvListView->topLevelItem(i)->text(1);
        return {befehle::auswahl(f->lvListView), befehle::fokus(), liste.join(QLatin1Char(' ')), f->txtName->text(),
                f->txtPasswort->text(), f->cmbLevel->currentText()};
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    qortest::Datensatz datensatz() const override { return huber(); }
    // The user of the list's current row.
    QString aktuelleZeile() const override
    {
        const frmUser* f = fenster();
        const QTreeWidgetItem* i = f && f->isVisible() ? f->lvListView->currentItem() : nullptr;
        return i ? i->text(0) : QString();
    }
    // The users listed.
    QStringList gezeigt() const override
    {
        const frmUser* f = fenster();
        QStringList liste;
        for (int i = 0; f && i < f->lvListView->topLevelItemCount(); ++i) liste << f->lvListView->topLevelItem(i)->text(0);
        liste.sort();
        return liste;
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList liste;
        for (const QVariantList& z : fx.db()->query(QStringLiteral("SELECT [Name] FROM [User]")))
            liste << z.value(0).toString();
        liste.sort();
        return liste;
    }

protected:
    frmUser* fenster() const { return qobject_cast<frmUser*>(w_.data()); }
    void fuellen() override
    {
        frmUser* f = fenster();
        QVERIFY(f);
        const QList<QTreeWidgetItem*> huber = f->lvListView->findItems(QStringLiteral("Huber"), Qt::MatchExactly);
        QCOMPARE(huber.size(), 1);
        f->lvListView->scrollToItem(huber.first());
        QTest::mouseClick(f->lvListView->viewport(), Qt::LeftButton, {}, f->lvListView->visualItemRect(huber.first()).center());
        QCOMPARE(f->txtName->text(), QStringLiteral("Huber"));
    }
    // The names of the copies of Huber that another program put before him
    // in the fourth run, for an SQL list ('' when there are none).
    QString kopienListe() const
    {
        QStringList k{QStringLiteral("''")};
        for (const QString& n : kopienDavor()) k << QLatin1Char('\'') + n + QLatin1Char('\'');
        return k.join(QLatin1Char(','));
    }
    // Tab until the button has the focus, as the keyboard gets there.
    void tabBis(QPushButton* knopf)
    {
        for (int i = 0; i < 12 && QApplication::focusWidget() != knopf; ++i) qortest::tab(w_);
        QCOMPARE(QApplication::focusWidget(), knopf);
    }
};

// "Aktualisieren": Huber gets a new name, a password and the level
// "Master", after "Ja" to the question.
class BenutzerAktualisieren : public Benutzerverwaltung {
public:
    void fuellen() override
    {
        Benutzerverwaltung::fuellen();
        if (QTest::currentTestFailed()) return;
        frmUser* f = fenster();
        qortest::fokus(f->txtName);
        qortest::markiere(f->txtName);
        qortest::tippe(f->txtName, QStringLiteral("Hubert"));
        qortest::tab(f);
        QCOMPARE(QApplication::focusWidget(), f->txtPasswort);
        qortest::tippe(f->txtPasswort, QStringLiteral("neu123"));
        qortest::tab(f);
        QCOMPARE(QApplication::focusWidget(), f->cmbLevel);
        qortest::tippe(f->cmbLevel, QStringLiteral("M"));
        QCOMPARE(f->cmbLevel->currentText(), QStringLiteral("Master"));
        tabBis(f->cmdUpdate);
    }
    void ausfuehren() override
    {
        QTest::mouseClick(fenster()->cmdUpdate, Qt::LeftButton);
        wiederAktiv(w_);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        // (Besides the copies of Huber that another program put before him.)
        const QList<QVariantList> zeilen = fx.db()->query(
            QStringLiteral("SELECT [Name], [Level], [Paßwort] FROM [User] WHERE [Name] NOT IN (%1) ORDER BY [Name]")
                .arg(kopienListe()));
        QCOMPARE(zeilen.size(), 2);
        QCOMPARE(zeilen.at(0).at(0).toString(), QStringLiteral("Administrator"));
        QCOMPARE(zeilen.at(0).at(1).toString(), QStringLiteral("Administrator"));
        QCOMPARE(zeilen.at(1).at(0).toString(), QStringLiteral("Hubert"));
        QCOMPARE(zeilen.at(1).at(1).toString(), QStringLiteral("Master"));
        QVERIFY(verifyPassword(QStringLiteral("neu123"), zeilen.at(1).at(2).toString()));
    }
};

// "Löschen": Huber, after "Ja" to the question.
class BenutzerLoeschen : public Benutzerverwaltung {
public:
    void fuellen() override
    {
        Benutzerverwaltung::fuellen();
        if (QTest::currentTestFailed()) return;
        tabBis(fenster()->cmdLoeschen);
    }
    void ausfuehren() override
    {
        QTest::mouseClick(fenster()->cmdLoeschen, Qt::LeftButton);
        wiederAktiv(w_);
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
    void gespeichert(qortest::Fixture& fx) override
    {
        // (Besides the copies of Huber that another program put before him.)
        QCOMPARE(fx.db()->query(QStringLiteral("SELECT [Name] FROM [User] WHERE [Name] NOT IN (%1)").arg(kopienListe())),
                 (QList<QVariantList>{{QStringLiteral("Administrator")}}));
        QCOMPARE(fenster()->lvListView->topLevelItemCount(), 1 + kopienDavor().size());
    }
};

// The own password changed by Huber: typed twice, Enter in the
// confirmation. Held, the dialog stays open with both texts for another try.
class PasswortAendern : public AusDemMenue {
public:
    PasswortAendern() : AusDemMenue(QStringLiteral("User"), QStringLiteral("Huber"), "mnuViewPasswort", "frmPasswort") {}
    // The user logged in.
    qortest::Datensatz datensatz() const override
    {
        qortest::Datensatz d = huber();
        d.angemeldet = true;
        return d;
    }
    QString aktuelleZeile() const override { return kKeineAktuelleZeile; }
    void fuellen() override
    {
        frmPasswort* f = fenster();
        QVERIFY(f);
        QCOMPARE(QApplication::focusWidget(), f->txtPasswort);
        qortest::tippe(f->txtPasswort, QStringLiteral("neu123"));
        qortest::enter(f);
        QCOMPARE(QApplication::focusWidget(), f->txtConfirm);
        qortest::tippe(f->txtConfirm, QStringLiteral("neu123"));
    }
    void ausfuehren() override
    {
        qortest::enter(w_);
        wiederAktiv(w_);
    }
    QStringList fensterstand() const override
    {
        const frmPasswort* f = fenster();
        if (!f || !f->isVisible()) return {QStringLiteral("zu")};
        return {befehle::fokus(), f->txtPasswort->text(), f->txtConfirm->text()};
    }
    QString meldung() const override
    {
        return QStringLiteral("Fehler beim Ändern Ihres Passwortes. ") + befehle::gehalten(db::Vorhaben::Speichern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY(verifyPassword(QStringLiteral("neu123"),
                               fx.db()->scalar(QStringLiteral("SELECT [Paßwort] FROM [User] WHERE [Name] = 'Huber'")).toString()));
        QCOMPARE(fensterstand(), QStringList{QStringLiteral("zu")});
    }

private:
    frmPasswort* fenster() const { return qobject_cast<frmPasswort*>(w_.data()); }
};

// "Ansicht → Optionen..." chosen in the main window, the column
// "Hersteller" cleared by a click on its box, "&OK".
void herstellerAbwaehlen(frmMain* haupt)
{
    befehle::inModalemFenster([haupt] { qortest::waehle(haupt, haupt->mnuView, haupt->mnuViewOptions); },
                              QStringLiteral("frmOptions"), [] {
                                  frmOptions* f = frmOptions::instance();
                                  QTRY_VERIFY(f->isActiveWindow());
                                  QCOMPARE(f->tbsOptions->currentIndex(), 0);
                                  QVERIFY(f->chkSpalten[8]->isChecked());
                                  QTest::mouseClick(f->chkSpalten[8], Qt::LeftButton, {}, f->chkSpalten[8]->rect().center());
                                  QVERIFY(!f->chkSpalten[8]->isChecked());
                                  QTest::mouseClick(f->cmdOK, Qt::LeftButton);
                              });
}

// The main window's list after the options: selection, headings, rows with
// their cells, and the options as the program holds and stores them.
QStringList listeUndOptionen(frmMain* haupt)
{
    const ExplorerList* lv = haupt->lvListView;
    QStringList kopf;
    for (int c = 0; c < lv->columnCount(); ++c) kopf << lv->headerItem()->text(c);
    QStringList spalten;
    for (int i = 1; i < intKopfIndex.size(); ++i) spalten << QString::number(intKopfIndex[i]);
    return QStringList{befehle::auswahl(lv), kopf.join(QLatin1Char('|'))} + qortest::listRows(lv) +
           QStringList{QStringLiteral("Optionen ") + spalten.join(QLatin1Char(',')),
                       QStringLiteral("gespeichert ") + GetSetting(options::section(), QStringLiteral("KopfIndexAnzahl"), QString())};
}

// "Optionen": the column "Hersteller" cleared by a click on its box, "&OK".
// The main window's list then shows the columns chosen; held, the options
// stay as they were, in the program and in the user's settings.
class OptionenSpeichern : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture&) override
    {
        frmLogin::UserName = QStringLiteral("Administrator");
        frmOptions::LadeOptionen();
        haupt_ = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Administrator"));
        QVERIFY(haupt_);
        QVERIFY(intKopfIndex.contains(8));
        QVERIFY(haupt_->lvListView->topLevelItemCount() > 0);
    }
    void ausfuehren() override
    {
        QVERIFY(haupt_->mnuViewOptions->isVisible() && haupt_->mnuViewOptions->isEnabled());
        herstellerAbwaehlen(haupt_);
    }
    QStringList fensterstand() const override
    {
        return listeUndOptionen(haupt_) << befehle::auswahl(haupt_->tvTreeView) << befehle::fokus();
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Optionen); }
    void gespeichert(qortest::Fixture&) override
    {
        QVERIFY(!intKopfIndex.contains(8));
        QCOMPARE(intKopfIndex.size(), 18);
        QCOMPARE(GetSetting(options::section(), QStringLiteral("KopfIndexAnzahl"), QString()), QStringLiteral("17"));
        QCOMPARE(haupt_->lvListView->columnCount(), 18);
        for (int c = 0; c < haupt_->lvListView->columnCount(); ++c)
            QVERIFY(haupt_->lvListView->headerItem()->text(c) != QLatin1String("Hersteller"));
    }
    void aufraeumen() override { delete frmMain::instance(); }

private:
    QPointer<frmMain> haupt_;
};

// The login of a user whose password is still stored as plain text (a
// database taken over from elsewhere): name typed, Enter, password typed,
// Enter. The login replaces the password by its hash. While the users
// cannot be read or the hash not be stored, the dialog says so once and
// stays with what was typed.
class AnmeldungKlartext : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::LoginSucceeded = false;
        frmLogin::UserName.clear();
        fx.db()->execute(QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES ('Alt', 'Klartext', 'Benutzer')"));
    }
    void laufen(const std::function<void()>& tabelle) override
    {
        befehle::inModalemFenster(
            [] {
                // As the start procedure shows it.
                frmLogin login;
                login.exec();
                login.rethrowError();
            },
            QStringLiteral("frmLogin"), [&] {
                w_ = qobject_cast<frmLogin*>(QApplication::activeModalWidget());
                QVERIFY(w_);
                QTRY_VERIFY(w_->isActiveWindow());
                QCOMPARE(QApplication::focusWidget(), w_->txtUserName);
                qortest::tippe(w_->txtUserName, QStringLiteral("Alt"));
                qortest::enter(w_);
                QCOMPARE(QApplication::focusWidget(), w_->txtPassword);
                qortest::tippe(w_->txtPassword, QStringLiteral("Klartext"));
                tabelle();
            });
    }
    QWidget* modalesFenster() const override { return w_; }
    void ausfuehren() override
    {
        ++laeufe_;
        qortest::enter(w_);
        wiederAktiv(w_);
    }
    QStringList fensterstand() const override
    {
        if (!w_ || !w_->isVisible()) return {QStringLiteral("zu")};
        return {befehle::fokus(), w_->txtUserName->text(), w_->txtPassword->text(),
                QStringLiteral("angemeldet %1").arg(frmLogin::LoginSucceeded), QStringLiteral("Fehlversuche %1").arg(w_->intFehlversuche)};
    }
    // Held, the users are not read; failing, the hash is not stored.
    QString meldung() const override
    {
        return befehle::gehalten(laeufe_ == 1 ? db::Vorhaben::Lesen : db::Vorhaben::Aendern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY(frmLogin::LoginSucceeded);
        QCOMPARE(frmLogin::UserName, QStringLiteral("Alt"));
        const QString gespeichert =
            fx.db()->scalar(QStringLiteral("SELECT [Paßwort] FROM [User] WHERE [Name] = 'Alt'")).toString();
        QVERIFY(isPasswordHash(gespeichert));
        QVERIFY(verifyPassword(QStringLiteral("Klartext"), gespeichert));
        QCOMPARE(fensterstand(), QStringList{QStringLiteral("zu")});
    }

protected:
    QPointer<frmLogin> w_;
    int laeufe_ = 0;
};

// The same login while another user holds the name in other case ("ALT"
// beside "Alt", both with the password typed, as another program may leave
// them): the name names neither of them. The dialog refuses the login,
// stays with the name to be typed again, and stores nothing.
class AnmeldungMehrdeutig : public AnmeldungKlartext {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        AnmeldungKlartext::vorbereiten(fx);
        fx.db()->execute(QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES ('ALT', 'Klartext', 'Benutzer')"));
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY2(!frmLogin::LoginSucceeded, "angemeldet, obwohl zwei Benutzer den Namen in anderer Schreibweise tragen");
        QVERIFY(w_ && w_->isVisible());
        QCOMPARE(QApplication::focusWidget(), w_->txtUserName);
        const QList<QVariantList> gespeichert =
            fx.db()->query(QStringLiteral("SELECT [Paßwort] FROM [User] WHERE [Name] IN ('Alt', 'ALT') COLLATE BINARY"));
        QCOMPARE(gespeichert.size(), 2);
        for (const QVariantList& z : gespeichert) QCOMPARE(z.value(0).toString(), QStringLiteral("Klartext"));
    }
};

// "Optionen" in the search view: the column "Hersteller" cleared, "&OK".
// The hits for the new columns are read before anything changes: while the
// database is held, the options are taken back, and the columns, the hits
// and the filters stay as they were; the status bar names the filters of
// the hits listed.
class OptionenInDerSuchansicht : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::UserName = QStringLiteral("Administrator");
        frmOptions::LadeOptionen();
        fx.addKopf(QStringLiteral("0000000009"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Pumpe P2"));
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Hersteller] = 'KSB' WHERE [FileIndex] = '0000000002'"));
        haupt_ = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Administrator"));
        QVERIFY(haupt_);
        QVERIFY(intKopfIndex.contains(8));
        qortest::klickeSymbol(haupt_, QStringLiteral("AnsichtSuchOhne"));
        QComboBox* name = haupt_->dbcParameter[0];
        qortest::fokus(name);
        qortest::tippe(name, QStringLiteral("Pumpe*"));
        QComboBox* hersteller = haupt_->dbcParameter[8];
        qortest::fokus(hersteller);
        qortest::tippe(hersteller, QStringLiteral("KSB"));
        qortest::enter(hersteller);
        QCOMPARE(qortest::names(haupt_->lvListView), QStringList{QStringLiteral("Pumpe P1")});
    }
    bool schreibt() const override { return false; }
    void ausfuehren() override { herstellerAbwaehlen(haupt_); }
    QStringList fensterstand() const override
    {
        return listeUndOptionen(haupt_) << qortest::suchStatus(haupt_)
                                        << haupt_->filterTexts().join(QLatin1Char('|')) << haupt_->windowTitle();
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Optionen); }
    void gespeichert(qortest::Fixture&) override
    {
        QVERIFY(!intKopfIndex.contains(8));
        QCOMPARE(GetSetting(options::section(), QStringLiteral("KopfIndexAnzahl"), QString()), QStringLiteral("17"));
        const ExplorerList* lv = haupt_->lvListView;
        QCOMPARE(lv->columnCount(), 18);
        for (int c = 0; c < lv->columnCount(); ++c) QVERIFY(lv->headerItem()->text(c) != QLatin1String("Hersteller"));
        // The field filters are emptied, the name filter kept: both pumps.
        QCOMPARE(haupt_->dbcParameter[8]->currentText(), QString());
        QCOMPARE(haupt_->dbcParameter[0]->currentText(), QStringLiteral("Pumpe*"));
        QCOMPARE(qortest::names(lv), (QStringList{QStringLiteral("Pumpe P1"), QStringLiteral("Pumpe P2")}));
        QCOMPARE(haupt_->statusText(), QStringLiteral("2 Einträge gefunden."));
    }
    void aufraeumen() override { delete frmMain::instance(); }

private:
    QPointer<frmMain> haupt_;
};

const befehle::Eintrag anmeldungKlartext(QStringLiteral("Anmeldung: Klartext-Passwort durch Hash ersetzt"),
                                         [] { return std::make_unique<AnmeldungKlartext>(); });
const befehle::Eintrag anmeldungMehrdeutig(QStringLiteral("Anmeldung: Name zweier Benutzer in anderer Schreibweise"),
                                           [] { return std::make_unique<AnmeldungMehrdeutig>(); });
const befehle::Eintrag optionenSuchansicht(QStringLiteral("Optionen in der Suchansicht"),
                                           [] { return std::make_unique<OptionenInDerSuchansicht>(); });
const befehle::Eintrag optionenSpeichern(QStringLiteral("Optionen speichern"), [] { return std::make_unique<OptionenSpeichern>(); });
const befehle::Eintrag benutzerAktualisieren(QStringLiteral("Benutzer: Aktualisieren"),
                                             [] { return std::make_unique<BenutzerAktualisieren>(); });
const befehle::Eintrag benutzerLoeschen(QStringLiteral("Benutzer: Löschen"), [] { return std::make_unique<BenutzerLoeschen>(); });
const befehle::Eintrag passwortAendern(QStringLiteral("Passwort ändern"), [] { return std::make_unique<PasswortAendern>(); });

}  // namespace
