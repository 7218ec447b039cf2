// The user administration and the password change while another program
// (an administrator's tool, a script) changes the users: between the
// window's read and a command (vor dem Klick), or while the command's
// question is open (bei der Frage: the confirmation, or the trade of a new
// worker). A command writes only onto the user as the window read him
// (his name, level and password hash) or writes nothing, says so once,
// naming him with the number of the change, and the list then stands on
// the user chosen where he still is, else on no entry; the same command
// given again touches no other user. One's own name held by several users
// names none of them.
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest>

#include "core/benutzer.h"
#include "core/frmLogin.h"
#include "core/frmPasswort.h"
#include "core/frmUser.h"
#include "core/messages.h"
#include "core/password.h"
#include "db/schema.h"
#include "tests/core/benutzerfixture.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using namespace benutzertest;

namespace {

const QString kWeg = QStringLiteral("Den Benutzer 'Meier' gibt es nicht mehr: ein anderes Programm hat ihn inzwischen "
                                    "gelöscht oder umbenannt.");
const QString kGeaendert = QStringLiteral("Der Benutzer 'Meier' wurde inzwischen von einem anderen Programm geändert.");
const QString kUmbenannt = kGeaendert + QStringLiteral(" Er heißt jetzt 'Meier2'.");
const QString kGeschrieben = QStringLiteral("geschrieben");

// What another program does to the users, in one transaction of its own.
// Meier (level "User", password "m") is the user the commands are about.
QList<qortest::FremdeAnweisung> fremdeAenderung(qortest::Fixture& fx, const QString& was)
{
    const qint64 meier = fx.db()->scalar(QStringLiteral("SELECT _rowid_ FROM [User] WHERE [Name] = 'Meier'")).toLongLong();
    const QString einfuegen = QStringLiteral("INSERT INTO [User] (_rowid_, [Name], [Paßwort], [Level]) VALUES (?, ?, ?, ?)");
    const QString anhaengen = QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES (?, ?, ?)");
    const qortest::FremdeAnweisung loeschen{QStringLiteral("DELETE FROM [User] WHERE [Name] = 'Meier'"), {}};
    const qortest::FremdeAnweisung umbenennen{QStringLiteral("UPDATE [User] SET [Name] = 'Meier2' WHERE [Name] = 'Meier'"), {}};
    if (was == QStringLiteral("gelöscht")) return {loeschen};
    if (was == QLatin1String("umbenannt")) return {umbenennen};
    // Renamed, and another user under his old name.
    if (was == QLatin1String("umbenannt, Name neu vergeben"))
        return {umbenennen, {anhaengen, {QStringLiteral("Meier"), hashOf(QStringLiteral("n")), QStringLiteral("Benutzer")}}};
    // Deleted, and a user of his name and level written anew.
    if (was == QLatin1String("neu angelegt"))
        return {loeschen, {anhaengen, {QStringLiteral("Meier"), hashOf(QStringLiteral("n")), QStringLiteral("User")}}};
    if (was == QStringLiteral("Stufe geändert"))
        return {{QStringLiteral("UPDATE [User] SET [Level] = 'Administrator' WHERE [Name] = 'Meier'"), {}}};
    if (was == QStringLiteral("Passwort geändert"))
        return {{QStringLiteral("UPDATE [User] SET [Paßwort] = ? WHERE [Name] = 'Meier'"), {hashOf(QStringLiteral("p"))}}};
    // Meier deleted, an administrator in his row.
    if (was == QLatin1String("ersetzt"))
        return {loeschen,
                {einfuegen, {meier, QStringLiteral("Chef2"), hashOf(QStringLiteral("c2")), QStringLiteral("Administrator")}}};
    // Rows before all others: every entry of the list moves down.
    if (was == QStringLiteral("davor eingefügt"))
        return {{einfuegen, {-1, QStringLiteral("Anton"), hashOf(QStringLiteral("1")), QStringLiteral("Benutzer")}},
                {einfuegen, {0, QStringLiteral("Berta"), hashOf(QStringLiteral("2")), QStringLiteral("Master")}}};
    // The table rebuilt: no user keeps his row.
    if (was == QLatin1String("umgebaut"))
        return qortest::eingriff(fx.dbPath(),
                                 qortest::Datensatz{QStringLiteral("User"), {{QStringLiteral("Name"), QStringLiteral("Meier")}},
                                                    QStringLiteral("Meier")},
                                 qortest::Eingriff::Umgebaut);
    // His name in other case, for an administrator.
    if (was == QLatin1String("Schreibweise"))
        return {{anhaengen, {QStringLiteral("MEIER"), hashOf(QStringLiteral("M")), QStringLiteral("Administrator")}}};
    if (was == QLatin1String("Doppel angelegt"))
        return {{anhaengen, {QStringLiteral("DOPPEL"), hashOf(QStringLiteral("d")), QStringLiteral("Benutzer")}}};
    qFatal("unknown change");
}

// The login dialog, name and password typed, Enter: whether it let him in.
bool anmelden(const QString& name, const QString& passwort)
{
    frmLogin::LoginSucceeded = false;
    frmLogin login;
    login.show();
    if (!QTest::qWaitForWindowActive(&login, qortest::kWarteGrenzeMs)) return false;
    qortest::tippe(login.txtUserName, name);
    qortest::enter(&login);
    qortest::tippe(login.txtPassword, passwort);
    qortest::enter(&login);
    qortest::warteAufRuhe();
    return frmLogin::LoginSucceeded;
}

// "Passwort ändern": the new password typed twice, Enter in each box; the
// messages go to the real message window, answered by a click.
bool passwortAendern(const QString& neu)
{
    frmPasswort dlg;
    dlg.show();
    if (!QTest::qWaitForWindowActive(&dlg, qortest::kWarteGrenzeMs)) return false;
    qortest::tippe(dlg.txtPasswort, neu);
    qortest::enter(&dlg);
    qortest::tippe(dlg.txtConfirm, neu);
    qortest::enter(&dlg);
    return qortest::warteAufRuhe();
}

QString hashVon(qortest::Fixture& fx, qint64 zeile)
{
    return fx.db()->scalar(QStringLiteral("SELECT [Paßwort] FROM [User] WHERE _rowid_ = ?"), {zeile}).toString();
}

// The table without the row of that name (exactly), for "every other row
// as it was".
QList<QVariantList> ohne(const QList<QVariantList>& tabelle, const QString& name)
{
    QList<QVariantList> l;
    for (const QVariantList& r : tabelle)
        if (name.isEmpty() || r[1].toString() != name) l << r;
    return l;
}

}  // namespace

class TestBenutzerFremd : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        frmLogin::UserName.clear();
        frmLogin::UserLevel.clear();
        frmLogin::Angemeldet = {};
    }

    void andererSchreibtDazwischen_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("was");
        QTest::addColumn<bool>("beiDerFrage");
        QTest::addColumn<QString>("ergebnis");   // kGeschrieben, or the message (a part of it)
        QTest::addColumn<int>("nummer");         // the message's number; 0: none
        QTest::addColumn<QString>("auswahl");    // the entry current after a refusal; "": none
        struct Fall {
            const char* was;
            QString ergebnis;
            int nummer;
            const char* auswahl;
        };
        const Fall weg{"gelöscht", kWeg, 3167, ""};
        const QList<Fall> aufMeier{
            weg,
            {"umbenannt", kUmbenannt, 3197, "Meier2"},
            {"umbenannt, Name neu vergeben", kUmbenannt, 3197, "Meier2"},
            {"neu angelegt", kGeaendert, 3197, ""},
            {"Stufe geändert", kGeaendert, 3197, ""},
            {"Passwort geändert", kGeaendert, 3197, ""},
            {"ersetzt", kGeaendert, 3197, ""},
            {"davor eingefügt", kGeschrieben, 0, ""},
            {"umgebaut", kGeschrieben, 0, ""},
        };
        QList<std::pair<const char*, QList<Fall>>> befehle{
            // Keeping "Meier" beside MEIER: a name two users would hold.
            {"Aktualisieren", aufMeier + QList<Fall>{{"Schreibweise", kDuplicate, 0, "Meier"}}},
            {"Umbenennen", aufMeier + QList<Fall>{{"Schreibweise", kGeschrieben, 0, ""},
                                                  {"Doppel angelegt", kDuplicate, 0, "Meier"}}},
            {"Löschen", aufMeier + QList<Fall>{{"Schreibweise", kGeschrieben, 0, ""}}},
            {"Neu",
             {{"gelöscht", kGeschrieben, 0, ""},
              {"ersetzt", kGeschrieben, 0, ""},
              {"umgebaut", kGeschrieben, 0, ""},
              {"Schreibweise", kGeschrieben, 0, ""},
              {"Doppel angelegt", kDuplicate, 0, "Administrator"}}},
        };
        for (const auto& [befehl, faelle] : befehle)
            for (const Fall& f : faelle)
                for (const bool frage : {false, true})
                    QTest::addRow("%s, %s %s", befehl, f.was, frage ? "bei der Frage" : "vor dem Klick")
                        << QString::fromUtf8(befehl) << QString::fromUtf8(f.was) << frage << f.ergebnis << f.nummer
                        << QString::fromUtf8(f.auswahl);
        // The own password: the dialog read Meier when it opened; no
        // question between the click and the write.
        const QString vorne = QStringLiteral("Fehler beim Ändern Ihres Passwortes. ");
        const QList<Fall> passwort{
            {"gelöscht", vorne + kWeg, 3167, ""},
            {"umbenannt", vorne + kGeaendert, 3197, ""},
            {"umbenannt, Name neu vergeben", vorne + kGeaendert, 3197, ""},
            {"neu angelegt", vorne + kGeaendert, 3197, ""},
            {"Stufe geändert", vorne + kGeaendert, 3197, ""},
            {"Passwort geändert", vorne + kGeaendert, 3197, ""},
            {"ersetzt", vorne + kGeaendert, 3197, ""},
            {"davor eingefügt", kGeschrieben, 0, ""},
            {"umgebaut", kGeschrieben, 0, ""},
            {"Schreibweise",
             vorne + QStringLiteral("Den Namen 'Meier', mit dem Sie angemeldet sind, tragen mehrere Benutzer: 'Meier' und "
                                    "'MEIER'."),
             3197, ""},
        };
        for (const Fall& f : passwort)
            QTest::addRow("Passwort, %s", f.was) << "Passwort" << QString::fromUtf8(f.was) << false << f.ergebnis << f.nummer
                                                 << QString();
    }

    void andererSchreibtDazwischen()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, was);
        QFETCH(bool, beiDerFrage);
        QFETCH(QString, ergebnis);
        QFETCH(int, nummer);
        QFETCH(QString, auswahl);
        Users u;
        QList<QVariantList> vorher;   // the table as the command finds it
        const auto aendern = [&] {
            QVERIFY(qortest::anderesProgrammSchreibt(u.fx.dbPath(), fremdeAenderung(u.fx, was)));
            vorher = userTable(u.fx);
        };
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        const QString frage = befehl == QStringLiteral("Löschen") ? kAskDelete : kAskChange;
        bool erstesMal = true;
        qortest::BeiDerFrage dazwischen(frage, [&] {
            if (beiDerFrage && erstesMal) aendern();
        });
        // A new user is a worker: the question of his trade is open while
        // the other program writes.
        int gewerkGefragt = 0;
        msg::setInputHandler([&](const QString&, const QString&, const QString&) {
            ++gewerkGefragt;
            if (beiDerFrage && erstesMal) aendern();
            return QStringLiteral("Elektro");
        });
        const auto ohneEingabe = qScopeGuard([] { msg::setInputHandler({}); });
        const bool neu = befehl == QLatin1String("Neu");
        const bool geschrieben = ergebnis == kGeschrieben;

        if (befehl == QLatin1String("Passwort")) {
            frmLogin::UserName = QStringLiteral("Meier");
            frmLogin::UserLevel = QStringLiteral("User");
            frmPasswort dlg;
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg, qortest::kWarteGrenzeMs));
            qortest::tippe(dlg.txtPasswort, QStringLiteral("neu!"));
            qortest::enter(&dlg);
            qortest::tippe(dlg.txtConfirm, QStringLiteral("neu!"));
            aendern();
            qortest::enter(&dlg);
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY(!dlg.isVisible());
        } else {
            frmUser w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            QPushButton* knopf = w.cmdUpdate;
            if (neu) {
                qortest::fokus(w.txtName);
                qortest::markiere(w.txtName);
                qortest::tippe(w.txtName, QStringLiteral("Doppel"));
                qortest::tab(&w);
                qortest::tippe(w.txtPasswort, QStringLiteral("neu!"));
                qortest::tab(&w);
                QCOMPARE(QApplication::focusWidget(), w.cmbLevel);
                qortest::tippe(w.cmbLevel, QStringLiteral("W"));
                QCOMPARE(w.cmbLevel->currentText(), QStringLiteral("Werker"));
                knopf = w.cmdNeu;
            } else {
                klickeEintrag(w, QStringLiteral("Meier"));
                if (befehl == QStringLiteral("Löschen")) knopf = w.cmdLoeschen;
                if (befehl == QLatin1String("Umbenennen")) {
                    qortest::fokus(w.txtName);
                    qortest::markiere(w.txtName);
                    qortest::tippe(w.txtName, QStringLiteral("Doppel"));
                }
                if (befehl == QLatin1String("Aktualisieren")) {
                    qortest::fokus(w.txtPasswort);
                    qortest::tippe(w.txtPasswort, QStringLiteral("neu!"));
                    qortest::tab(&w);
                    qortest::tippe(w.cmbLevel, QStringLiteral("M"));
                    QCOMPARE(w.cmbLevel->currentText(), QStringLiteral("Master"));
                }
            }
            if (!beiDerFrage) aendern();
            klicke(knopf);
            QVERIFY(qortest::warteAufRuhe());
            // The other program wrote while the question was open.
            if (beiDerFrage) QVERIFY(dazwischen.getan() || gewerkGefragt > 0);
            // The list shows the table as it is now.
            QCOMPARE(listed(w, 0), listedNames(u.fx));
            if (!geschrieben) {
                // On the user chosen where he still is, else on none: never a
                // neighbour.
                const QTreeWidgetItem* jetzt = w.lvListView->currentItem();
                QCOMPARE(jetzt ? jetzt->text(0) : QString(), auswahl);
                QCOMPARE(w.lvListView->selectedItems().size(), auswahl.isEmpty() ? 0 : 1);
                if (!auswahl.isEmpty()) QCOMPARE(w.lvListView->selectedItems().first(), jetzt);
                // The same command again touches no user but the one chosen.
                QVERIFY(userTable(u.fx) == vorher);
                erstesMal = false;
                meldungen.antworte({vbYes});
                klicke(knopf);
                QVERIFY(qortest::warteAufRuhe());
                QCOMPARE(ohne(userTable(u.fx), auswahl), ohne(vorher, auswahl));
                if (auswahl.isEmpty()) QCOMPARE(meldungen.meldungen().size(), 1);
                QCOMPARE(listed(w, 0), listedNames(u.fx));
            }
        }
        if (QTest::currentTestFailed()) return;

        const QList<QVariantList> nachher = userTable(u.fx);
        if (!geschrieben) {
            // Nothing written, said once, naming him, with its number.
            if (auswahl.isEmpty()) QCOMPARE(nachher, vorher);
            QVERIFY(!meldungen.meldungen().isEmpty());
            const QString m = meldungen.meldungen().first();
            QVERIFY2(m.contains(ergebnis), qPrintable(m));
            if (nummer) QVERIFY2(m.endsWith(QStringLiteral("(Fehler %1).").arg(nummer)), qPrintable(m));
            return;
        }
        // Written onto the user shown; every other row as it was.
        const QString ziel = neu ? QStringLiteral("Doppel") : QStringLiteral("Meier");
        QList<QVariantList> andere, davor;
        QVariantList geschriebeneZeile;
        for (const QVariantList& r : nachher) {
            if (r[1].toString() == ziel || (befehl == QLatin1String("Umbenennen") && r[1].toString() == QLatin1String("Doppel")))
                geschriebeneZeile = r;
            else
                andere << r;
        }
        for (const QVariantList& r : vorher)
            if (r[1].toString() != QLatin1String("Meier") || neu) davor << r;
        QCOMPARE(andere, davor);
        QStringList erwartet = befehl == QLatin1String("Passwort") ? QStringList{"Ihr Passwort wurde geändert"} : QStringList();
        QCOMPARE(meldungen.meldungen(), erwartet);
        if (befehl == QStringLiteral("Löschen")) {
            QVERIFY(geschriebeneZeile.isEmpty());
            return;
        }
        QVERIFY(!geschriebeneZeile.isEmpty());
        if (befehl == QLatin1String("Umbenennen")) {
            QCOMPARE(geschriebeneZeile[1].toString(), QStringLiteral("Doppel"));
            QCOMPARE(geschriebeneZeile[3].toString(), QStringLiteral("Benutzer"));
            QVERIFY(verifyPassword(QStringLiteral("m"), geschriebeneZeile[2].toString()));
        } else {
            QVERIFY(verifyPassword(QStringLiteral("neu!"), geschriebeneZeile[2].toString()));
            const QString stufe = befehl == QLatin1String("Aktualisieren") ? QStringLiteral("Master")
                                  : neu                                    ? QStringLiteral("Werker(Elektro)")
                                                                           : QStringLiteral("User");
            QCOMPARE(geschriebeneZeile[3].toString(), stufe);
        }
    }

    // The refusals that are no other program's doing, the last
    // administrator and a name already taken, met after another program
    // changed other users (Chef no longer an administrator, Schulz added):
    // said once, nothing written, and the list then shows the users as
    // stored, on the user chosen, with the boxes as the user typed them.
    void weigerungZeigtDieTabelle_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("eintrag");   // the entry clicked; "" none
        QTest::addColumn<QString>("name");      // typed into "Name"; "" left as shown
        QTest::addColumn<QString>("meldung");
        const QString einziger = QStringLiteral("Sie sind der einzige Administrator. ");
        QTest::newRow("eigene Stufe als letzter Administrator") << "Aktualisieren" << "Administrator" << ""
                                                                << einziger + "Sie können Ihren Status nicht ändern.";
        QTest::newRow("sich selbst löschen als letzter Administrator")
            << "Löschen" << "Administrator" << "" << einziger + "Sie können Ihre Berechtigung nicht löschen.";
        QTest::newRow("neuer Benutzer, Name vergeben") << "Neu" << "Alt" << "MEIER" << kDuplicate;
        QTest::newRow("umbenannt, Name vergeben") << "Aktualisieren" << "Alt" << "Meier" << kDuplicate;
    }

    void weigerungZeigtDieTabelle()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, eintrag);
        QFETCH(QString, name);
        QFETCH(QString, meldung);
        Users u;
        frmUser w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
        klickeEintrag(w, eintrag);
        if (!name.isEmpty()) {
            qortest::fokus(w.txtName);
            qortest::markiere(w.txtName);
            qortest::tippe(w.txtName, name);
        }
        qortest::fokus(w.txtPasswort);
        qortest::tippe(w.txtPasswort, QStringLiteral("neu!"));
        qortest::tab(&w);
        qortest::tippe(w.cmbLevel, QStringLiteral("M"));
        QCOMPARE(w.cmbLevel->currentText(), QStringLiteral("Master"));
        const QString getippt = w.txtName->text();
        QVERIFY(qortest::anderesProgrammSchreibt(
            u.fx.dbPath(), {{QStringLiteral("UPDATE [User] SET [Level] = 'Master' WHERE [Name] = 'Chef'"), {}},
                            {QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES ('Schulz', ?, 'Benutzer')"),
                             {hashOf(QStringLiteral("s"))}}}));
        const QList<QVariantList> vorher = userTable(u.fx);
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        klicke(befehl == QLatin1String("Neu") ? w.cmdNeu : befehl == QStringLiteral("Löschen") ? w.cmdLoeschen : w.cmdUpdate);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.meldungen().size(), 1);
        QVERIFY2(meldungen.meldungen().first().startsWith(meldung), qPrintable(meldungen.meldungen().first()));
        QCOMPARE(userTable(u.fx), vorher);
        QCOMPARE(listed(w, 0), listedNames(u.fx));
        QVERIFY(listed(w, 1).contains(QStringLiteral("Master")));
        QCOMPARE(w.lvListView->currentItem() ? w.lvListView->currentItem()->text(0) : QString(), eintrag);
        QCOMPARE(w.lvListView->selectedItems().size(), 1);
        QCOMPARE(w.txtName->text(), getippt);
        QCOMPARE(w.txtPasswort->text(), QStringLiteral("neu!"));
        QCOMPARE(w.cmbLevel->currentText(), QStringLiteral("Master"));
    }

    // Another user under one's own name in other case, written by another
    // program: whether a command is about one's own row cannot be told any
    // more, so none is given; the list stays on the user chosen and the
    // boxes keep what was typed. Another administrator can delete him.
    void eigenerNameMehrdeutig_data()
    {
        QTest::addColumn<QString>("angemeldet");
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<bool>("beiDerFrage");
        QTest::addColumn<bool>("geschrieben");
        QTest::newRow("eigenes Passwort, vor dem Öffnen")
            << "Administrator" << "Administrator" << "Aktualisieren" << false << false;
        QTest::newRow("eigenes Passwort, bei der Frage")
            << "Administrator" << "Administrator" << "Aktualisieren" << true << false;
        QTest::newRow("der andere gelöscht") << "Administrator" << "ADMINISTRATOR" << "Löschen" << false << false;
        QTest::newRow("der andere gelöscht von einem anderen Administrator")
            << "Chef" << "ADMINISTRATOR" << "Löschen" << false << true;
    }

    void eigenerNameMehrdeutig()
    {
        QFETCH(QString, angemeldet);
        QFETCH(QString, eintrag);
        QFETCH(QString, befehl);
        QFETCH(bool, beiDerFrage);
        QFETCH(bool, geschrieben);
        Users u;
        frmLogin::UserName = angemeldet;
        const qortest::FremdeAnweisung anderer{
            QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES ('ADMINISTRATOR', ?, 'Benutzer')"),
            {hashOf(QStringLiteral("x"))}};
        const bool loeschen = befehl == QStringLiteral("Löschen");
        if (!beiDerFrage) QVERIFY(qortest::anderesProgrammSchreibt(u.fx.dbPath(), {anderer}));
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        qortest::BeiDerFrage dazwischen(loeschen ? kAskDelete : kAskOwnChange, [&] {
            if (beiDerFrage) QVERIFY(qortest::anderesProgrammSchreibt(u.fx.dbPath(), {anderer}));
        });
        frmUser w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
        klickeEintrag(w, eintrag);
        if (!loeschen) {
            qortest::fokus(w.txtPasswort);
            qortest::tippe(w.txtPasswort, QStringLiteral("neu!"));
        }
        const QList<QVariantList> vorher = userTable(u.fx);
        klicke(loeschen ? w.cmdLoeschen : w.cmdUpdate);
        QVERIFY(qortest::warteAufRuhe());
        if (beiDerFrage) QVERIFY(dazwischen.getan());
        QCOMPARE(listed(w, 0), listedNames(u.fx));
        if (geschrieben) {
            QCOMPARE(meldungen.meldungen(), QStringList());
            QVERIFY(!listedNames(u.fx).contains(QStringLiteral("ADMINISTRATOR")));
            QVERIFY(listedNames(u.fx).contains(QStringLiteral("Administrator")));
            return;
        }
        QCOMPARE(meldungen.meldungen().size(), 1);
        const QString m = meldungen.meldungen().first();
        QVERIFY2(m.startsWith(QStringLiteral("Den Namen '%1', mit dem Sie angemeldet sind, tragen jetzt mehrere Benutzer: "
                                             "'Administrator' und 'ADMINISTRATOR'.")
                                  .arg(angemeldet)),
                 qPrintable(m));
        QVERIFY2(m.contains(loeschen ? QStringLiteral("Es wurde nichts gelöscht.") : QStringLiteral("Es wurde nichts gespeichert.")),
                 qPrintable(m));
        QVERIFY2(m.endsWith(QStringLiteral("(Fehler 3197).")), qPrintable(m));
        // Nothing written: the table as the command found it, besides the
        // user the other program wrote while the question was open.
        QCOMPARE(ohne(userTable(u.fx), beiDerFrage ? QStringLiteral("ADMINISTRATOR") : QString()), vorher);
        QCOMPARE(userTable(u.fx).size(), initialRows().size() + 1);
        QCOMPARE(w.lvListView->currentItem() ? w.lvListView->currentItem()->text(0) : QString(), eintrag);
        if (!loeschen) QCOMPARE(w.txtPasswort->text(), QStringLiteral("neu!"));
    }

    // Another program puts an administrator under the name of the logged-in
    // "Werker1" (before the password dialog opens, or while it is open):
    // "WERKER1" beside him, "WERKER1" in his place, or "Werker1" deleted and
    // written anew as an administrator. The password change writes into
    // none of them and says why; "Werker1" with the new password then opens
    // no session: nobody gets into an administrator's session through it.
    void einNameZweierBenutzer_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<bool>("offen");
        for (const char* was : {"WERKER1 davor", "WERKER1 an seiner Stelle", "als Administrator neu angelegt"})
            for (const bool offen : {false, true})
                QTest::addRow("%s, %s", was, offen ? "bei offenem Fenster" : "vor dem Öffnen") << QString::fromUtf8(was) << offen;
    }

    void einNameZweierBenutzer()
    {
        QFETCH(QString, was);
        QFETCH(bool, offen);
        qortest::Fixture fx;
        db::schema::addUser(*fx.db(), QStringLiteral("Werker1"), hashOf(QStringLiteral("alt1")), QStringLiteral("Werker(Elektro)"));
        qortest::EchteMeldungen meldungen;
        QVERIFY(anmelden(QStringLiteral("Werker1"), QStringLiteral("alt1")));
        QCOMPARE(frmLogin::UserName, QStringLiteral("Werker1"));
        frmLogin::UserLevel = QStringLiteral("Werker");
        const QString einfuegen = QStringLiteral("INSERT INTO [User] (_rowid_, [Name], [Paßwort], [Level]) VALUES (?, ?, ?, 'Administrator')");
        const qortest::FremdeAnweisung weg{QStringLiteral("DELETE FROM [User] WHERE [Name] = 'Werker1' COLLATE BINARY"), {}};
        QList<qortest::FremdeAnweisung> fremd{{einfuegen, {0, QStringLiteral("WERKER1"), hashOf(QStringLiteral("chef"))}}};
        if (was == QLatin1String("WERKER1 an seiner Stelle")) fremd.prepend(weg);
        if (was == QLatin1String("als Administrator neu angelegt"))
            fremd = {weg, {einfuegen, {0, QStringLiteral("Werker1"), hashOf(QStringLiteral("chef"))}}};
        const bool mehrdeutig = was == QLatin1String("WERKER1 davor");
        if (!offen) QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), fremd));
        {
            frmPasswort dlg;
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg, qortest::kWarteGrenzeMs));
            qortest::tippe(dlg.txtPasswort, QStringLiteral("neu1"));
            qortest::enter(&dlg);
            qortest::tippe(dlg.txtConfirm, QStringLiteral("neu1"));
            if (offen) QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), fremd));
            const QList<QVariantList> vorher = userTable(fx);
            qortest::enter(&dlg);
            QVERIFY(qortest::warteAufRuhe());
            const QString erwartet =
                mehrdeutig ? textPasswortNichtGeaendert(benutzer::Ergebnis::Mehrdeutig, QStringLiteral("Werker1"),
                                                        QStringLiteral("'WERKER1' und 'Werker1'"))
                           : textPasswortNichtGeaendert(benutzer::Ergebnis::Geaendert, QStringLiteral("Werker1"));
            QCOMPARE(meldungen.meldungen(), QStringList{erwartet});
            QVERIFY(meldungen.meldungen().first().endsWith(QStringLiteral("(Fehler 3197).")));
            QCOMPARE(userTable(fx), vorher);
        }
        if (mehrdeutig) {
            for (const auto& [name, passwort] : QList<std::pair<QString, QString>>{{QStringLiteral("Werker1"), QStringLiteral("neu1")},
                                                                                    {QStringLiteral("Werker1"), QStringLiteral("alt1")},
                                                                                    {QStringLiteral("WERKER1"), QStringLiteral("chef")}}) {
                meldungen.prompts.clear();
                meldungen.fragen.clear();
                QVERIFY(!anmelden(name, passwort));
                QCOMPARE(meldungen.meldungen(), QStringList{textAnmeldungMehrdeutig(name)});
            }
            return;
        }
        meldungen.prompts.clear();
        meldungen.fragen.clear();
        QVERIFY(!anmelden(QStringLiteral("Werker1"), QStringLiteral("neu1")));
        QCOMPARE(meldungen.meldungen(), QStringList{QStringLiteral("Falsches Passwort")});
    }

    // The login names its user by his row as it read him. Logged in as
    // "werker1", another program deletes him and writes another "werker1" of
    // his level into his row, renames him and writes a new "werker1", gives
    // him another level or sets another password: "Passwort ändern" writes
    // nothing, every time, and says to log in again. Nothing changed: his
    // password changes, and again (his own change is no other program's).
    void anmeldungNenntDieZeile_data()
    {
        QTest::addColumn<QString>("was");
        QTest::newRow("nichts geändert") << "";
        // Stored as plain text: the login stores its hash, and reads him so.
        QTest::newRow("nichts geändert, Klartext-Passwort") << "Klartext";
        QTest::newRow("gelöscht, ein neuer in seiner Zeile") << "neu in seiner Zeile";
        QTest::newRow("umbenannt, ein neuer unter seinem Namen") << "umbenannt";
        // A copy of him, his very hash and level, filed under his name
        // beside him renamed: not he.
        QTest::newRow("umbenannt, eine gleiche Kopie unter seinem Namen") << "Zwilling";
        QTest::newRow("Stufe geändert") << "Stufe";
        QTest::newRow("Passwort anderswo gesetzt") << "Passwort";
    }

    void anmeldungNenntDieZeile()
    {
        QFETCH(QString, was);
        qortest::Fixture fx;
        db::schema::addUser(*fx.db(), QStringLiteral("Chef"), hashOf(QStringLiteral("c")), QStringLiteral("Administrator"));
        db::schema::addUser(*fx.db(), QStringLiteral("werker1"),
                            was == QLatin1String("Klartext") ? QStringLiteral("alt1") : hashOf(QStringLiteral("alt1")),
                            QStringLiteral("Werker(Elektro)"));
        const bool geaendert = !was.isEmpty() && was != QLatin1String("Klartext");
        const qint64 zeile =
            fx.db()->scalar(QStringLiteral("SELECT _rowid_ FROM [User] WHERE [Name] = 'werker1'")).toLongLong();
        qortest::EchteMeldungen meldungen;
        QVERIFY(anmelden(QStringLiteral("werker1"), QStringLiteral("alt1")));
        frmLogin::UserLevel = QStringLiteral("Werker");
        const QString fremd = hashOf(QStringLiteral("fremd"));
        QList<qortest::FremdeAnweisung> aenderung;
        if (was == QLatin1String("neu in seiner Zeile"))
            aenderung = {{QStringLiteral("DELETE FROM [User] WHERE [Name] = 'werker1'"), {}},
                         {QStringLiteral("INSERT INTO [User] (_rowid_, [Name], [Paßwort], [Level]) VALUES (?, 'werker1', ?, "
                                         "'Werker(Elektro)')"),
                          {zeile, fremd}}};
        if (was == QLatin1String("umbenannt"))
            aenderung = {{QStringLiteral("UPDATE [User] SET [Name] = 'werker1alt' WHERE [Name] = 'werker1'"), {}},
                         {QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES ('werker1', ?, "
                                         "'Werker(Elektro)')"),
                          {fremd}}};
        if (was == QLatin1String("Zwilling"))
            aenderung = {{QStringLiteral("UPDATE [User] SET [Name] = 'werker1alt' WHERE [Name] = 'werker1'"), {}},
                         {QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) SELECT 'werker1', [Paßwort], [Level] "
                                         "FROM [User] WHERE [Name] = 'werker1alt'"),
                          {}}};
        if (was == QLatin1String("Stufe"))
            aenderung = {{QStringLiteral("UPDATE [User] SET [Level] = 'Werker(Mechanik)' WHERE [Name] = 'werker1'"), {}}};
        if (was == QLatin1String("Passwort"))
            aenderung = {{QStringLiteral("UPDATE [User] SET [Paßwort] = ? WHERE [Name] = 'werker1'"), {fremd}}};
        if (!aenderung.isEmpty()) QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), aenderung));
        for (const QString& neu : {QStringLiteral("neu1"), QStringLiteral("neu2")}) {
            meldungen.prompts.clear();
            meldungen.fragen.clear();
            const QList<QVariantList> vorher = userTable(fx);
            QVERIFY(passwortAendern(neu));
            if (!geaendert) {
                QCOMPARE(meldungen.meldungen(), QStringList{QStringLiteral("Ihr Passwort wurde geändert")});
                QVERIFY(verifyPassword(neu, hashVon(fx, zeile)));
                continue;
            }
            // Refused, each time with the advice to log in again; nothing written.
            QCOMPARE(meldungen.meldungen().size(), 1);
            const QString m = meldungen.meldungen().first();
            QVERIFY2(m.startsWith(QStringLiteral("Fehler beim Ändern Ihres Passwortes.")), qPrintable(m));
            QVERIFY2(m.contains(QStringLiteral("melden Sie sich neu an")), qPrintable(m));
            QVERIFY2(!m.contains(QStringLiteral("noch einmal")), qPrintable(m));
            QVERIFY2(m.endsWith(QStringLiteral("(Fehler 3197).")), qPrintable(m));
            QCOMPARE(userTable(fx), vorher);
        }
    }

    // The user administration and "Passwort ändern" of one program, on the
    // logged-in administrator's own row: a write in one is his own work and
    // never makes the other refuse its next write. The user administration
    // read him before "Passwort ändern" changed his password; it then gives
    // him another password without a refusal, and "Passwort ändern" after it
    // too.
    void eigeneFensterAufDemAngemeldeten()
    {
        Users u;
        const qint64 chef = u.fx.db()->scalar(QStringLiteral("SELECT _rowid_ FROM [User] WHERE [Name] = 'Chef'")).toLongLong();
        qortest::EchteMeldungen meldungen;
        QVERIFY(anmelden(QStringLiteral("Chef"), QStringLiteral("c")));
        frmUser w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
        klickeEintrag(w, QStringLiteral("Chef"));

        QVERIFY(passwortAendern(QStringLiteral("p2")));
        QCOMPARE(meldungen.meldungen(), QStringList{QStringLiteral("Ihr Passwort wurde geändert")});
        QVERIFY(verifyPassword(QStringLiteral("p2"), hashVon(u.fx, chef)));

        meldungen.prompts.clear();
        meldungen.fragen.clear();
        meldungen.antworte({vbYes});
        // Back in the user administration.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
        qortest::fokus(w.txtPasswort);
        qortest::tippe(w.txtPasswort, QStringLiteral("p3"));
        klicke(w.cmdUpdate);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList{kAskOwnChange});
        QVERIFY(verifyPassword(QStringLiteral("p3"), hashVon(u.fx, chef)));
        QCOMPARE(w.lvListView->currentItem() ? w.lvListView->currentItem()->text(0) : QString(), QStringLiteral("Chef"));

        meldungen.prompts.clear();
        meldungen.fragen.clear();
        QVERIFY(passwortAendern(QStringLiteral("p4")));
        QCOMPARE(meldungen.meldungen(), QStringList{QStringLiteral("Ihr Passwort wurde geändert")});
        QVERIFY(verifyPassword(QStringLiteral("p4"), hashVon(u.fx, chef)));
    }

    // A level the status list does not hold (unknown, or left empty by
    // another program) shows no entry, never the level of the user shown
    // before; "&Aktualisieren" then writes no level, and the list stays on
    // the user chosen.
    void stufeOhneEintrag_data()
    {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QVariant>("stufe");   // invalid: as the fixture has it
        QTest::addColumn<int>("gezeigt");      // the status entry shown
        QTest::newRow("unbekannt") << "Fremd" << QVariant() << -1;
        QTest::newRow("leer") << "Meier" << QVariant(QString(QLatin1String(""))) << -1;
        QTest::newRow("ohne Wert") << "Meier" << QVariant(QMetaType::fromType<QString>()) << -1;
        QTest::newRow("bekannt") << "Meier" << QVariant(QStringLiteral("Master")) << 1;
    }

    void stufeOhneEintrag()
    {
        QFETCH(QString, eintrag);
        QFETCH(QVariant, stufe);
        QFETCH(int, gezeigt);
        Users u;
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        if (stufe.isValid())
            QVERIFY(qortest::anderesProgrammSchreibt(
                u.fx.dbPath(), {{QStringLiteral("UPDATE [User] SET [Level] = ? WHERE [Name] = ?"), {stufe, eintrag}}}));
        const QVariant gespeichert =
            u.fx.db()->scalar(QStringLiteral("SELECT [Level] FROM [User] WHERE [Name] = ?"), {eintrag});
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        frmUser w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
        // First a worker, then the user.
        klickeEintrag(w, QStringLiteral("Alt"));
        QCOMPARE(w.cmbLevel->currentText(), QStringLiteral("Werker"));
        klickeEintrag(w, eintrag);
        QCOMPARE(w.cmbLevel->currentIndex(), gezeigt);
        qortest::fokus(w.txtPasswort);
        qortest::tippe(w.txtPasswort, QStringLiteral("neu!"));
        klicke(w.cmdUpdate);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList{kAskChange});
        const QVariant jetzt = u.fx.db()->scalar(QStringLiteral("SELECT [Level] FROM [User] WHERE [Name] = ?"), {eintrag});
        QCOMPARE(jetzt.isNull(), gespeichert.isNull());
        QCOMPARE(jetzt.toString(), gespeichert.toString());
        QVERIFY(verifyPassword(QStringLiteral("neu!"), u.hash(eintrag)));
        QCOMPARE(w.lvListView->currentItem() ? w.lvListView->currentItem()->text(0) : QString(), eintrag);
        QCOMPARE(w.lvListView->selectedItems().size(), 1);
        QCOMPARE(w.txtName->text(), eintrag);
    }

    // Where a window finds a user again after a refused write: the row read
    // while it holds his password and level (under his name, or a new one),
    // after a rebuild the one row of his name that holds them; else none.
    void wiederfinden_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("gefunden");   // his name now; "": none
        QTest::newRow("unverändert") << "" << "Meier";
        QTest::newRow("gelöscht") << "gelöscht" << "";
        QTest::newRow("umbenannt") << "umbenannt" << "Meier2";
        QTest::newRow("umbenannt, Name neu vergeben") << "umbenannt, Name neu vergeben" << "Meier2";
        QTest::newRow("neu angelegt") << "neu angelegt" << "";
        QTest::newRow("Stufe geändert") << "Stufe geändert" << "";
        QTest::newRow("ersetzt") << "ersetzt" << "";
        QTest::newRow("davor eingefügt") << "davor eingefügt" << "Meier";
        QTest::newRow("umgebaut") << "umgebaut" << "Meier";
        QTest::newRow("Schreibweise") << "Schreibweise" << "Meier";
    }

    void wiederfinden()
    {
        QFETCH(QString, was);
        QFETCH(QString, gefunden);
        Users u;
        benutzer::Gelesen meier;
        QCOMPARE(benutzer::einziger(*u.fx.db(), QStringLiteral("meier"), meier), benutzer::Ergebnis::Geschrieben);
        QCOMPARE(meier.name, QStringLiteral("Meier"));
        if (!was.isEmpty()) QVERIFY(qortest::anderesProgrammSchreibt(u.fx.dbPath(), fremdeAenderung(u.fx, was)));
        const std::optional<benutzer::Gelesen> jetzt = benutzer::wiederfinden(*u.fx.db(), meier);
        QCOMPARE(jetzt ? jetzt->name : QString(), gefunden);
        if (jetzt) {
            QCOMPARE(u.fx.db()->scalar(QStringLiteral("SELECT [Name] FROM [User] WHERE _rowid_ = ?"), {jetzt->rowid}).toString(),
                     gefunden);
            QVERIFY(verifyPassword(QStringLiteral("m"), jetzt->passwort.toString()));
        }
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestBenutzerFremd)
#include "tst_benutzerfremd.moc"
