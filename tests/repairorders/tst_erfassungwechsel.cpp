// The recording window never drops changed boxes without a question, by
// whatever way it leaves the order (the move buttons, the key lists, the
// filter options, Esc and the close box): "Änderungen übernehmen?" stores
// (Ja), drops (Nein) or stays (Abbrechen); and nothing stores what the boxes
// refuse; and a catalog button whose lists cannot be read again after the
// catalog closed says so once and keeps them.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/frmMsgBoxTEF.h"
#include "core/laufmarke.h"
#include "core/messages.h"
#include "core/programmstil.h"
#include "core/twips.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

void addOrder(db::Database& d, const QString& name, const QString& identNr, const QString& lfd, bool erledigt = false)
{
    d.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                             "[ZuErledigenBis],[Gewerk],[ErledigtJN],[erledigtam]) VALUES (?,?,?,?,?,?,?,?,?)"),
              {name, identNr, lfd, QStringLiteral("2016.12.01"), QStringLiteral("0"), QStringLiteral("2016.12.01"),
               QString(QLatin1String("")), erledigt, QString(QLatin1String(""))});
}

QString lohn(qortest::Fixture& fx, const QString& lfd)
{
    return fx.db()->scalar(QStringLiteral("SELECT [Lohnkosten] FROM [Erfassung] WHERE [LaufendeNummer] = ?"), {lfd}).toString();
}

QString feld(qortest::Fixture& fx, const char* name, const QString& identNr, const QString& lfd)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM [Erfassung] WHERE [IdentNr] = ? AND [LaufendeNummer] = ?")
                     .arg(QLatin1String(name)),
                 {identNr, lfd})
        .toString();
}

// A box emptied and filled by typed keys, as a user replaces its value.
void ersetze(QWidget* box, const QString& text)
{
    qortest::fokus(box);
    qortest::markiere(box);
    qortest::tippe(box, text);
    QCOMPARE(qortest::text(box), text);
}

// A mouse click on a button: its press takes the focus out of the box being
// edited, as on the desktop, before the release clicks it.
void klick(QWidget* button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::mouseRelease(button, Qt::LeftButton);
}

}  // namespace

class TestErfassungWechsel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        programmstilEinrichten();   // as the program starts
        programmschriftEinrichten();
    }

    void cleanup() { frmErfassungAllgemein::setModalRunner({}); }

    // A name typed into the key box, and then another program holds the
    // database: the window cannot move to it and says so once, not at every
    // tick of its poll; it stays on its order and its key boxes show that
    // order's keys again. Free again, the same keys move the window.
    void schluesselBeiGehaltenerDatenbank()
    {
        qortest::Fixture fx;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        addOrder(*fx.db(), QStringLiteral("Anlage"), QStringLiteral("1"), QStringLiteral("00001"));
        addOrder(*fx.db(), QStringLiteral("Bagger"), QStringLiteral("2"), QStringLiteral("00001"));
        bool ran = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            ran = true;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.strAktName, QStringLiteral("Anlage"));
            {
                qortest::EchteMeldungen meldungen;
                // Typed without a tick in between; the poll meets the held database.
                ersetze(w.dbcName, QStringLiteral("Bagger"));
                qortest::DatabaseHolder halter(fx.dbPath());
                QVERIFY(halter.holding());
                QVERIFY(qortest::warteAufTakte(&w.Timer1, 6));   // six ticks of the poll
                QVERIFY(QTest::qWaitFor([] { return !qobject_cast<frmMsgBoxTEF*>(QApplication::activeModalWidget()); }));
                QCOMPARE(meldungen.prompts.size(), 1);
                QVERIFY2(meldungen.prompts.first().contains(QStringLiteral("3260")), qPrintable(meldungen.prompts.first()));
                QCOMPARE(w.strAktName, QStringLiteral("Anlage"));
                QCOMPARE(w.dbcName->currentText(), QStringLiteral("Anlage"));
                QCOMPARE(w.dbcIdentNr->currentText(), QStringLiteral("1"));
                QCOMPARE(core::Laufmarke::lebende(), 0);
            }
            qortest::EchteMeldungen meldungen;
            ersetze(w.dbcName, QStringLiteral("Bagger"));
            QTRY_COMPARE(w.strAktName, QStringLiteral("Bagger"));
            QCOMPARE(w.dbcIdentNr->currentText(), QStringLiteral("2"));
            QCOMPARE(meldungen.prompts, QStringList());
            w.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(ran);
    }

    // A filter choice that fails half-way (the trade list cannot be read
    // after the orders of the new filter were): the window stays on the
    // order it shows, with the option of its filter, and a later
    // "Übernehmen" stores into that order, not into one of the other filter.
    void filterDerScheitertBleibtAufDemAuftrag()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00001"));
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00002"));
        addOrder(*fx.db(), QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("00001"), true);
        bool ran = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            ran = true;
            w.show();
            QTest::mouseClick(w.cmdMoveNext, Qt::LeftButton);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));
            fx.db()->execute(QStringLiteral("ALTER TABLE [Gewerke] RENAME TO [GewerkeWeg]"));
            QTest::mouseClick(w.optZurueckgemeldet, Qt::LeftButton);
            QCOMPARE(msgs.count(), 1);
            QVERIFY(msgs.last().startsWith(QStringLiteral("Fehler Nummer:")));
            QVERIFY(w.optAlleAuftraege->isChecked());
            QCOMPARE(w.strAktName, QStringLiteral("A"));
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));
            QCOMPARE(w.dbcLaufendeNummer->currentText(), QStringLiteral("00002"));
            QCOMPARE(w.DataErfassung().text(QStringLiteral("LaufendeNummer")), QStringLiteral("00002"));
            fx.db()->execute(QStringLiteral("ALTER TABLE [GewerkeWeg] RENAME TO [Gewerke]"));
            ersetze(w.F->txtLohnkosten, QStringLiteral("77"));
            QTest::mouseClick(w.cmdUebernehmen, Qt::LeftButton);
            QCOMPARE(msgs.count(), 1);
            QCOMPARE(feld(fx, "Lohnkosten", QStringLiteral("1"), QStringLiteral("00002")), QStringLiteral("77"));
            QVERIFY(feld(fx, "Lohnkosten", QStringLiteral("2"), QStringLiteral("00001")) != QStringLiteral("77"));
            w.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(ran);
    }

    // Another program takes the database while the user looks at the
    // cost-centre catalog opened by its button "K". Once the catalog is
    // closed, the lists beside the buttons cannot be read again: said once,
    // and both boxes keep their lists and texts.
    void katalogKnopfOhneNeueListen()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00001"));
        for (const char* t : {"Kostenstellen", "Gewerke"})
            fx.db()->execute(QStringLiteral("INSERT INTO [%1] ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES "
                                            "('0000000001','ROOT','F','Eintrag')")
                                 .arg(QLatin1String(t)));
        CreateKatalogForms();
        std::unique_ptr<qortest::DatabaseHolder> halter;
        frmKatalog::setModalRunner([&](frmKatalog&) {
            halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
            QVERIFY(halter->holding());
        });
        bool ran = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            ran = true;
            w.show();
            ersetze(w.F->dbcKostenstelle, QStringLiteral("K-9"));
            const QStringList vorher = w.F->stand();
            QCOMPARE(w.F->dbcKostenstelle->count(), 1);
            QCOMPARE(w.F->dbcGewerk->count(), 1);
            fx.db()->execute(QStringLiteral("UPDATE [Kostenstellen] SET [Text] = 'Neu'"));
            QTest::mouseClick(w.F->cmdKostenstelle, Qt::LeftButton);
            QVERIFY(halter);
            QCOMPARE(msgs.count(), 1);
            QVERIFY2(msgs.last().contains(QStringLiteral("3260")), qPrintable(msgs.last()));
            QCOMPARE(w.F->stand(), vorher);
            QCOMPARE(w.F->dbcKostenstelle->itemText(0), QStringLiteral("Eintrag"));
            QCOMPARE(w.F->dbcGewerk->itemText(0), QStringLiteral("Eintrag"));
            w.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        frmKatalog::setModalRunner({});
        halter.reset();
        UnloadKatalogForms();
        QVERIFY(ran);
    }

    void bewegenFragt()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00001"));
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00002"));
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00003"));
        bool ran = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            ran = true;
            w.show();
            w.cmdMoveFirst_Click();
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00001"));
            // Nothing changed: no question.
            QTest::mouseClick(w.cmdMoveNext, Qt::LeftButton);
            QCOMPARE(msgs.count(), 0);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));

            w.F->txtLohnkosten->setText(QStringLiteral("120"));
            w.F->setDone(true);
            // Abbrechen: the window stays on the order with the changes.
            msgs.answer({vbCancel});
            QTest::mouseClick(w.cmdMoveNext, Qt::LeftButton);
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Änderungen übernehmen?")});
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));
            QCOMPARE(w.F->txtLohnkosten->text(), QStringLiteral("120"));
            QVERIFY(w.F->chkErledigtJN->isChecked());
            QVERIFY(lohn(fx, QStringLiteral("00002")) != QStringLiteral("120"));
            // Ja: stored as "Übernehmen" stores, then the move.
            msgs.clear();
            msgs.answer({vbYes});
            QTest::mouseClick(w.cmdMoveLast, Qt::LeftButton);
            QCOMPARE(msgs.count(), 1);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00003"));
            QCOMPARE(lohn(fx, QStringLiteral("00002")), QStringLiteral("120"));
            QVERIFY(fx.db()->scalar(QStringLiteral("SELECT [ErledigtJN] FROM [Erfassung] WHERE [LaufendeNummer] = '00002'")).toBool());
            // Nein: dropped.
            msgs.clear();
            w.F->txtLohnkosten->setText(QStringLiteral("77"));
            msgs.answer({vbNo});
            QTest::mouseClick(w.cmdMovePrevious, Qt::LeftButton);
            QCOMPARE(msgs.count(), 1);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));
            QVERIFY(lohn(fx, QStringLiteral("00003")) != QStringLiteral("77"));
            // A refused entry on Ja keeps the order.
            msgs.clear();
            w.F->txtLohnkosten->setText(QStringLiteral("x"));
            msgs.answer({vbYes});
            QTest::mouseClick(w.cmdMoveFirst, Qt::LeftButton);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));
            QCOMPARE(msgs.count(), 2);   // the question, then the refusal
            QCOMPARE(lohn(fx, QStringLiteral("00002")), QStringLiteral("120"));
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(ran);
    }

    // Minutes above 59 typed and left by a move: the box's check runs first
    // and refuses, no question follows, nothing moves or is stored.
    void bewegenPrueftDieBoxZuerst()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        const QString kran = QStringLiteral("Kran K1"), k001 = QStringLiteral("K-001");
        addOrder(*fx.db(), kran, k001, QStringLiteral("00001"));
        addOrder(*fx.db(), kran, k001, QStringLiteral("00002"));
        bool ran = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            ran = true;
            w.show();
            w.cmdMoveFirst_Click();
            ersetze(w.F->txtMinuten, QStringLiteral("75"));
            // Were the question asked, Ja would store.
            msgs.answer({vbYes, vbOK});
            klick(w.cmdMoveNext);
            QCoreApplication::processEvents();
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Maximal 59 Minuten eingeben")});
            QCOMPARE(QApplication::focusWidget(), w.F->txtMinuten);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00001"));
            // The other move buttons alike.
            for (QPushButton* b : {w.cmdMoveLast, w.cmdMovePrevious, w.cmdMoveFirst}) {
                msgs.clear();
                msgs.answer({vbYes, vbOK});
                klick(b);
                QCoreApplication::processEvents();
                QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Maximal 59 Minuten eingeben")});
                QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00001"));
            }
            w.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(ran);
        QVERIFY(feld(fx, "Minuten", k001, QStringLiteral("00001")) != QStringLiteral("75"));
    }

    // Minutes above 59 that came from elsewhere (a stored order) are refused
    // by the store step itself, in the recording window and in the
    // single-order dialog, which sets the box to "0" as its minutes rule does.
    void speichernPrueftDieMinuten()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        const QString k001 = QStringLiteral("K-001"), eins = QStringLiteral("00001");
        addOrder(*fx.db(), QStringLiteral("Kran K1"), k001, eins);
        fx.db()->execute(QStringLiteral("UPDATE [Erfassung] SET [Minuten] = '75', [Lohnkosten] = '10'"));
        bool ran = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            ran = true;
            w.show();
            QCOMPARE(w.F->txtMinuten->text(), QStringLiteral("75"));
            ersetze(w.F->txtLohnkosten, QStringLiteral("120"));
            klick(w.cmdUebernehmen);
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Maximal 59 Minuten eingeben")});
            QCOMPARE(QApplication::focusWidget(), w.F->txtMinuten);
            w.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(ran);
        QCOMPARE(feld(fx, "Lohnkosten", k001, eins), QStringLiteral("10"));

        using E = frmErfassungAllgemeinEinzel;
        msgs.clear();
        bool offen = false;
        E::setModalRunner([&](E& w) {
            w.show();
            QCOMPARE(w.F->txtMinuten->text(), QStringLiteral("75"));
            ersetze(w.F->txtLohnkosten, QStringLiteral("120"));
            msgs.clear();
            qortest::enter(&w);
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Maximal 59 Minuten eingeben")});
            QCOMPARE(w.F->txtMinuten->text(), QStringLiteral("0"));
            offen = w.isVisible();
            QCOMPARE(feld(fx, "Lohnkosten", k001, eins), QStringLiteral("10"));
            qortest::enter(&w);   // now it passes
        });
        E::zeig(nullptr, QStringLiteral("Kran K1"), k001, eins);
        E::setModalRunner({});
        QVERIFY(offen);
        QVERIFY(E::ergebnis().bolUpdated);
        QCOMPARE(feld(fx, "Minuten", k001, eins), QStringLiteral("0"));
        QCOMPARE(feld(fx, "Lohnkosten", k001, eins), QStringLiteral("120"));
    }

    // A name picked in the key list and a filter option clicked leave the
    // order as the move buttons do: with the question; Abbrechen puts the
    // list or the option back and keeps what was typed.
    void schluessellisteUndOptionenFragen()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        const QString kran = QStringLiteral("Kran K1"), pumpe = QStringLiteral("Pumpe P2");
        addOrder(*fx.db(), kran, QStringLiteral("K-001"), QStringLiteral("00001"));
        addOrder(*fx.db(), kran, QStringLiteral("K-001"), QStringLiteral("00002"), true);
        addOrder(*fx.db(), pumpe, QStringLiteral("P-002"), QStringLiteral("00001"));
        bool ran = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            ran = true;
            w.show();
            QVERIFY(w.Timer1.isActive());
            QCOMPARE(w.strAktName, kran);
            ersetze(w.F->txtLohnkosten, QStringLiteral("777"));
            // A name of the list, by the arrow keys in the list.
            auto waehleName = [&](const QString& name) {
                qortest::fokus(w.dbcName);
                for (int i = 0; i < 4 && w.dbcName->currentText() != name; ++i) {
                    const bool runter = w.dbcName->currentIndex() < w.dbcName->findText(name);
                    QTest::keyClick(QApplication::focusWidget(), runter ? Qt::Key_Down : Qt::Key_Up);
                }
                QCOMPARE(w.dbcName->currentText(), name);
            };
            msgs.answer({vbCancel});
            waehleName(pumpe);
            QTRY_COMPARE(msgs.count(), 1);   // the poll asks at its next tick
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Änderungen übernehmen?")});
            QCOMPARE(w.dbcName->currentText(), kran);
            QCOMPARE(w.strAktName, kran);
            QCOMPARE(w.F->txtLohnkosten->text(), QStringLiteral("777"));
            QVERIFY(qortest::warteAufTakte(&w.Timer1, 2));   // later ticks leave it so
            QCOMPARE(msgs.count(), 1);
            QCOMPARE(w.strAktName, kran);
            // Ja: stored, then the window moves to the name picked.
            msgs.clear();
            msgs.answer({vbYes});
            waehleName(pumpe);
            QTRY_COMPARE(w.strAktName, pumpe);
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Änderungen übernehmen?")});
            QCOMPARE(feld(fx, "Lohnkosten", QStringLiteral("K-001"), QStringLiteral("00001")), QStringLiteral("777"));

            // A filter option: Abbrechen selects the option of the shown set again.
            ersetze(w.F->txtLohnkosten, QStringLiteral("55"));
            msgs.clear();
            msgs.answer({vbCancel});
            QTest::mouseClick(w.optNichtZurueckgemeldet, Qt::LeftButton);
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Änderungen übernehmen?")});
            QVERIFY(w.optAlleAuftraege->isChecked());
            QVERIFY(!w.optNichtZurueckgemeldet->isChecked());
            QCOMPARE(w.DataErfassung().recordCount(), 3);
            QCOMPARE(w.strAktName, pumpe);
            QCOMPARE(w.F->txtLohnkosten->text(), QStringLiteral("55"));
            // Nein: the filter applies and the entry is dropped.
            msgs.clear();
            msgs.answer({vbNo});
            QTest::mouseClick(w.optNichtZurueckgemeldet, Qt::LeftButton);
            QCOMPARE(msgs.count(), 1);
            QVERIFY(w.optNichtZurueckgemeldet->isChecked());
            QCOMPARE(w.DataErfassung().recordCount(), 2);
            w.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(ran);
        QVERIFY(feld(fx, "Lohnkosten", QStringLiteral("P-002"), QStringLiteral("00001")) != QStringLiteral("55"));
    }

    // Esc and the close box leave the window as the move buttons leave the
    // order: with the question when typed input is not stored, at once when
    // nothing changed. "&Abbruch" is the explicit cancel: no question.
    void escUndSchliessfeldFragen_data()
    {
        QTest::addColumn<bool>("perEsc");
        QTest::newRow("Esc") << true;
        QTest::newRow("Schliessfeld") << false;
    }

    void escUndSchliessfeldFragen()
    {
        QFETCH(bool, perEsc);
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        const QString k001 = QStringLiteral("K-001"), eins = QStringLiteral("00001");
        addOrder(*fx.db(), QStringLiteral("Kran K1"), k001, eins);
        const QString frage = QStringLiteral("Änderungen übernehmen?");
        auto verlassen = [&](frmErfassungAllgemein& w, std::initializer_list<int> antworten) {
            msgs.clear();
            msgs.answer(antworten);
            if (perEsc)
                qortest::esc(&w);
            else
                w.close();
        };
        auto oeffne = [&](std::function<void(frmErfassungAllgemein&)> f) {
            bool ran = false;
            frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
                ran = true;
                w.show();
                QCOMPARE(w.strAktLaufendeNummer, eins);
                f(w);
                QVERIFY(!w.isVisible());
            });
            frmErfassungAllgemein::instance().zeig(nullptr, QString());
            QVERIFY(ran);
            QVERIFY(!frmErfassungAllgemein::isLoaded());
        };

        // Nothing typed: closes at once, also with the focus in a date box.
        oeffne([&](frmErfassungAllgemein& w) {
            qortest::fokus(w.F->txtZuErledigenBis);
            verlassen(w, {});
            QCOMPARE(msgs.count(), 0);
        });
        // Abbrechen keeps the window and the input; Nein closes and drops it.
        oeffne([&](frmErfassungAllgemein& w) {
            ersetze(w.F->txtLohnkosten, QStringLiteral("777"));
            verlassen(w, {vbCancel});
            QCOMPARE(msgs.prompts(), QStringList{frage});
            QVERIFY(w.isVisible());
            QCOMPARE(w.F->txtLohnkosten->text(), QStringLiteral("777"));
            QCOMPARE(w.strAktLaufendeNummer, eins);
            verlassen(w, {vbNo});
            QCOMPARE(msgs.prompts(), QStringList{frage});
        });
        QVERIFY(feld(fx, "Lohnkosten", k001, eins) != QStringLiteral("777"));
        // Ja stores as "&Übernehmen" does: a refused entry keeps the window
        // open with the input and the message naming it.
        oeffne([&](frmErfassungAllgemein& w) {
            ersetze(w.F->txtLohnkosten, QStringLiteral("777"));
            qortest::fokus(w.F->txtZuErledigenBis);
            qortest::markiere(w.F->txtZuErledigenBis);
            qortest::entf(w.F->txtZuErledigenBis);
            QCOMPARE(w.F->txtZuErledigenBis->text(), QString());
            verlassen(w, {vbYes, vbOK});
            QCOMPARE(msgs.prompts(), (QStringList{frage, QStringLiteral("Bitte Datum 'zu erledigen bis' eingeben")}));
            QVERIFY(w.isVisible());
            QCOMPARE(QApplication::focusWidget(), w.F->txtZuErledigenBis);
            QCOMPARE(w.F->txtLohnkosten->text(), QStringLiteral("777"));
            QVERIFY(feld(fx, "Lohnkosten", k001, eins) != QStringLiteral("777"));
            qortest::tippe(w.F->txtZuErledigenBis, QStringLiteral("01.02.2027"));
            verlassen(w, {vbYes});
            QCOMPARE(msgs.prompts(), QStringList{frage});
        });
        QCOMPARE(feld(fx, "Lohnkosten", k001, eins), QStringLiteral("777"));
        QCOMPARE(feld(fx, "ZuErledigenBis", k001, eins), QStringLiteral("2027.02.01"));
        // What "&Übernehmen" stored is no longer unstored input.
        oeffne([&](frmErfassungAllgemein& w) {
            ersetze(w.F->txtMaterialkosten, QStringLiteral("12"));
            klick(w.cmdUebernehmen);
            verlassen(w, {});
            QCOMPARE(msgs.count(), 0);
        });
        QCOMPARE(feld(fx, "materialkosten", k001, eins), QStringLiteral("12"));
        // "&Abbruch" drops without a question.
        oeffne([&](frmErfassungAllgemein& w) {
            ersetze(w.F->txtLohnkosten, QStringLiteral("555"));
            msgs.clear();
            klick(w.cmdAbbruch);
            QCOMPARE(msgs.count(), 0);
        });
        QCOMPARE(feld(fx, "Lohnkosten", k001, eins), QStringLiteral("777"));
    }

    // The single-order dialog: Esc (and a close by the window system) asks
    // when typed input is not stored; Ja stores as "&OK" does and tells the
    // caller, Nein closes as "&Abbruch" does, Abbrechen keeps the dialog.
    void einzelEscFragt()
    {
        using E = frmErfassungAllgemeinEinzel;
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        const QString kran = QStringLiteral("Kran K1"), k001 = QStringLiteral("K-001"), eins = QStringLiteral("00001");
        addOrder(*fx.db(), kran, k001, eins);
        const QString frage = QStringLiteral("Änderungen übernehmen?");
        auto oeffne = [&](std::function<void(E&)> f) {
            bool ran = false;
            E::setModalRunner([&](E& w) {
                ran = true;
                w.show();
                f(w);
                QVERIFY(!w.isVisible());
            });
            E::zeig(nullptr, kran, k001, eins);
            E::setModalRunner({});
            QVERIFY(ran);
        };
        auto esc = [&](E& w, std::initializer_list<int> antworten) {
            msgs.clear();
            msgs.answer(antworten);
            qortest::esc(&w);
        };

        oeffne([&](E& w) {
            esc(w, {});
            QCOMPARE(msgs.count(), 0);
        });
        QVERIFY(!E::ergebnis().bolUpdated);
        oeffne([&](E& w) {
            ersetze(w.F->txtLohnkosten, QStringLiteral("777"));
            esc(w, {vbCancel});
            QCOMPARE(msgs.prompts(), QStringList{frage});
            QVERIFY(w.isVisible());
            QCOMPARE(w.F->txtLohnkosten->text(), QStringLiteral("777"));
            // The window system's close goes the same way.
            msgs.clear();
            msgs.answer({vbCancel});
            w.close();
            QCOMPARE(msgs.prompts(), QStringList{frage});
            QVERIFY(w.isVisible());
            esc(w, {vbNo});
            QCOMPARE(msgs.prompts(), QStringList{frage});
        });
        QVERIFY(!E::ergebnis().bolUpdated);
        QVERIFY(feld(fx, "Lohnkosten", k001, eins) != QStringLiteral("777"));
        oeffne([&](E& w) {
            ersetze(w.F->txtLohnkosten, QStringLiteral("777"));
            esc(w, {vbYes});
            QCOMPARE(msgs.prompts(), QStringList{frage});
        });
        QVERIFY(E::ergebnis().bolUpdated);
        QCOMPARE(E::ergebnis().intLohnkosten, 777);
        QCOMPARE(feld(fx, "Lohnkosten", k001, eins), QStringLiteral("777"));
        // "&Abbruch" drops without a question.
        oeffne([&](E& w) {
            ersetze(w.F->txtLohnkosten, QStringLiteral("555"));
            msgs.clear();
            klick(w.cmdAbbruch);
            QCOMPARE(msgs.count(), 0);
        });
        QVERIFY(!E::ergebnis().bolUpdated);
        QCOMPARE(feld(fx, "Lohnkosten", k001, eins), QStringLiteral("777"));
    }

    // "Zu erledigen bis" clicked into and left by Tab: the date rule writes
    // 02.02.2012 as 02.02.12, the same date, so that leaving the order (a
    // move, Esc) asks nothing; the same date typed in another form neither.
    // Another date typed asks. Both windows that share the boxes, with the
    // program's style and the real message window.
    void datumNurUmgeschriebenFragtNicht_data()
    {
        QTest::addColumn<bool>("einzel");
        QTest::addColumn<bool>("perEsc");
        QTest::addColumn<QString>("getippt");   // empty: only clicked and left
        QTest::addColumn<QString>("danach");
        QTest::addColumn<bool>("frage");
        QTest::newRow("Erfassung, Weiter") << false << false << "" << "02.02.12" << false;
        QTest::newRow("Erfassung, Esc") << false << true << "" << "02.02.12" << false;
        QTest::newRow("Erfassung, gleiches Datum getippt") << false << false << "2.2.2012" << "02.02.12" << false;
        QTest::newRow("Erfassung, anderes Datum") << false << false << "03.02.2012" << "03.02.12" << true;
        QTest::newRow("Einzelauftrag, Esc") << true << true << "" << "02.02.12" << false;
        QTest::newRow("Einzelauftrag, anderes Datum") << true << true << "3.2.12" << "03.02.12" << true;
    }

    void datumNurUmgeschriebenFragtNicht()
    {
        QFETCH(bool, einzel);
        QFETCH(bool, perEsc);
        QFETCH(QString, getippt);
        QFETCH(QString, danach);
        QFETCH(bool, frage);
        qortest::Fixture fx;
        qortest::EchteMeldungen meldungen;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        const QString kran = QStringLiteral("Kran K1"), k001 = QStringLiteral("K-001");
        for (const QString& lfd : {QStringLiteral("00001"), QStringLiteral("00002")}) {
            addOrder(*fx.db(), kran, k001, lfd);
            fx.db()->execute(QStringLiteral("UPDATE [Erfassung] SET [ZuErledigenBis] = '2012.02.02' WHERE [LaufendeNummer] = ?"),
                             {lfd});
        }
        // Clicked into, typed (or not), left by Tab; then the order is left.
        auto bearbeite = [&](QDialog& w, erfassung::Felder& F, QPushButton* weiter) {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            QLineEdit* box = F.txtZuErledigenBis;
            QCOMPARE(box->text(), QStringLiteral("02.02.2012"));
            QTest::mouseClick(box, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), box);
            if (!getippt.isEmpty()) {
                qortest::markiere(box);
                qortest::tippe(box, getippt);
            }
            qortest::tab(box);
            QVERIFY(QApplication::focusWidget() != box);
            QCOMPARE(box->text(), danach);
            if (perEsc)
                qortest::esc(&w);
            else
                klick(weiter);
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget() ||
                                                 !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
            QCOMPARE(meldungen.prompts, frage ? QStringList{QStringLiteral("Änderungen übernehmen?")} : QStringList());
            // Asked, the answer was "Abbrechen": the window stays on the order.
            QCOMPARE(w.isVisible(), frage || !perEsc);
            w.hide();
        };
        bool ran = false;
        if (einzel) {
            frmErfassungAllgemeinEinzel::setModalRunner([&](frmErfassungAllgemeinEinzel& w) {
                ran = true;
                bearbeite(w, *w.F, nullptr);
            });
            frmErfassungAllgemeinEinzel::zeig(nullptr, kran, k001, QStringLiteral("00001"));
            frmErfassungAllgemeinEinzel::setModalRunner({});
        } else {
            frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
                ran = true;
                QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00001"));
                bearbeite(w, *w.F, w.cmdMoveNext);
                if (!perEsc) QCOMPARE(w.strAktLaufendeNummer, frage ? QStringLiteral("00001") : QStringLiteral("00002"));
            });
            frmErfassungAllgemein::instance().zeig(nullptr, QString());
        }
        QVERIFY(ran);
        QCOMPARE(feld(fx, "ZuErledigenBis", k001, QStringLiteral("00001")), QStringLiteral("2012.02.02"));
    }
};

QOR_QTEST_MAIN_MIT_HALTER(TestErfassungWechsel)
#include "tst_erfassungwechsel.moc"
