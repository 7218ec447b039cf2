// The protocol window while another process holds the database or a check
// cannot read: a cell check that cannot run, the interval check of a window
// just opened, opening, closing with an edited row, the position editor's
// OK. Each failure is said once; what was typed stays, nothing is stored.
//
// Runs with a window manager (QOR_TEST_MIT_FENSTERMANAGER): a click moves
// the focus only in an active window, as on a desktop.
#include <QtTest>

#include "tests/protocols/rastereingabe.h"

using namespace raster;

class TestRasterGehalten : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wieDasProgramm(); }
    void init() { anmelden(); }

    // A cell check that cannot run (the database cannot be read) refuses
    // the entry with the database's message, once; the editor keeps the
    // text, and the next entry is taken. In each window on the grid.
    void pruefungOhneDatenbank_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::newRow("Protokoll") << "Protokoll";
        QTest::newRow("Wartungsfreie Zeiten") << "Wartungsfreie Zeiten";
    }
    void pruefungOhneDatenbank()
    {
        QFETCH(QString, fenster);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, false);
        QVERIFY(r.grid);
        ProtokollGrid* g = r.grid;
        const auto pruefung = g->zellPruefung;
        g->zellPruefung = [](int, int, QString&) -> bool { db::raise(db::errLocked, QStringLiteral("QOR.mdb")); };
        klick(g, r.zeile, r.spalte);
        qortest::tippe(g, r.richtig);
        {
            qortest::EchteMeldungen meldungen;
            verlasse(g, QStringLiteral("Tab"));
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts,
                     QStringList{db::textWithNumber(db::errLocked, db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb")))});
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        QVERIFY(qortest::wiederAktiv(g));
        QVERIFY(g->isEditing());
        QCOMPARE(zellEditor()->text(), r.richtig);
        QCOMPARE(g->currentIndex(), r.model->index(r.zeile, r.spalte));
        // The check can run again: Enter takes the entry and writes the row.
        g->zellPruefung = pruefung;
        qortest::EchteMeldungen meldungen;
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList());
        QVERIFY(!g->isEditing());
        QVERIFY(!r.model->hasPending());
        QCOMPARE(r.gespeichert(), r.danach);
    }

    // The tables the cell checks read are read as the window is filled: a
    // window just opened checks an interval while another process holds
    // the database, without a word.
    void intervallPruefungOhneLesen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        auto halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
        QVERIFY(halter->holding());
        qortest::EchteMeldungen meldungen;
        klick(w->dbGrid, 1, spIntervall);
        qortest::tippe(w->dbGrid, QStringLiteral("4m"));
        taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(w->gridModel->pendingCells().value(spIntervall).toString(), QStringLiteral("4M"));
        QCOMPARE(w->gridModel->pendingCells().value(spIntervalltyp).toString(), QStringLiteral("L"));
        esc();
        esc();
        QVERIFY(!w->gridModel->hasPending());
    }

    // A protocol window that cannot be filled (another process holds the
    // database) is not left behind: the error is said once, no window (and
    // no frame of its own) stays; the windows open before stay as they are.
    void oeffnenOhneDatenbank()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const QString pumpe = QLatin1Char('"') + kPumpe + QLatin1Char('"');
        for (const bool rahmenOffen : {false, true}) {
            if (rahmenOffen) QVERIFY(oeffne(kPumpe));
            auto halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
            QVERIFY(halter->holding());
            {
                qortest::EchteMeldungen meldungen;
                QVERIFY(!frmProtokoll::Oeffnen(pumpe, QStringLiteral("Komponente 'Pumpe P1'")));
                QVERIFY(qortest::warteAufRuhe());
                QCOMPARE(meldungen.prompts,
                         QStringList{db::textWithNumber(
                             db::errLocked, db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb"), db::Vorhaben::Lesen))});
            }
            QCOMPARE(frmMDIProtokolle::instanceIfAny() ? frmMDIProtokolle::instanceIfAny()->children().size() : 0,
                     rahmenOffen ? 1 : 0);
            halter.reset();
        }
        QVERIFY(oeffne(kPumpe));
        QCOMPARE(frmMDIProtokolle::instanceIfAny()->children().size(), 2);
    }

    // Closed with a row edited while another process holds the database,
    // or while the disk is full or failing: the row cannot be written, and
    // whether its component is still there cannot be read either. The real
    // error is said once (nothing about a pair that is there twice); the row
    // is kept and the window stays open; no error leaves the close. Closed
    // again once the database can be written, the row is stored and the
    // window closes.
    void schliessenGehalten_data()
    {
        Augenblicksfehler::zeilen();
    }
    void schliessenGehalten()
    {
        QFETCH(int, fehler);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        klick(w->dbGrid, 1, spText);
        qortest::tippe(w->dbGrid, QStringLiteral("Welle"));
        taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        const QPointer<QWidget> sub = w->parentWidget();
        {
            const Augenblicksfehler augenblick(fehler, fx.dbPath());
            QVERIFY(augenblick.bereit());
            qortest::EchteMeldungen meldungen;
            taste(Qt::Key_Q, Qt::ControlModifier);
            QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
            QCOMPARE(meldungen.prompts,
                     QStringList{db::textWithNumber(fehler, db::errorDescription(fehler, QStringLiteral("QOR.mdb")))});
        }
        QVERIFY(sub && sub->isVisible());
        QCOMPARE(w->gridModel->data(w->gridModel->index(1, spText)).toString(), QStringLiteral("Welle"));
        QVERIFY(aktiv(w->dbGrid));
        taste(Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!sub || !sub->isVisible());
        QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")), QVariant(QStringLiteral("Welle")));
    }

    // "E&rsetzen" (Ctrl+H) on a hit while another process holds the
    // database, or while the disk is full or failing: the row cannot be
    // written, and the message says what was typed stays. So it does: the
    // replacement stands in the cell, marked, as typed text would, and
    // nothing is stored; Ctrl+H again once the database can be written
    // stores the row and searches on.
    void ersetzenGehalten_data()
    {
        Augenblicksfehler::zeilen();
    }
    void ersetzenGehalten()
    {
        QFETCH(int, fehler);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        klick(w->dbGrid, 0, spObjekt);
        taste(Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06"));
        frmDBGridSuchen* s = w->frmSuchen;
        QVERIFY(s->isVisible() && aktiv(s->txtSuchen));
        qortest::tippe(s->txtSuchen, QStringLiteral("Lager"));
        qortest::tab(s->txtSuchen);
        qortest::tippe(s->txtErsetzen, QStringLiteral("Welle"));
        QTest::mouseClick(s->cmdSuchen, Qt::LeftButton);
        QVERIFY(aktiv(w->dbGrid));
        QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(1, spText));
        QCOMPARE(w->dbGrid->selLength(), 5);
        {
            const Augenblicksfehler augenblick(fehler, fx.dbPath());
            QVERIFY(augenblick.bereit());
            qortest::EchteMeldungen meldungen;
            taste(Qt::Key_H, Qt::ControlModifier, QStringLiteral("\x08"));
            QVERIFY(qortest::warteAufRuhe());
            const QString gesagt = db::textWithNumber(fehler, db::errorDescription(fehler, QStringLiteral("QOR.mdb")));
            QCOMPARE(meldungen.prompts, QStringList{gesagt});
            QVERIFY(gesagt.contains(QStringLiteral("was Sie eingegeben haben, bleibt erhalten")));
        }
        QVERIFY(qortest::wiederAktiv(w->dbGrid));
        QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(1, spText));
        QCOMPARE(w->gridModel->data(w->gridModel->index(1, spText)).toString(), QStringLiteral("Welle prüfen"));
        QVERIFY(w->gridModel->hasPending());
        QCOMPARE(std::make_pair(w->dbGrid->selStart(), w->dbGrid->selLength()), std::make_pair(0, 5));
        QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")),
                 QStringLiteral("Lager prüfen"));
        // Free again: the same key stores the row and searches on.
        qortest::EchteMeldungen meldungen;
        taste(Qt::Key_H, Qt::ControlModifier, QStringLiteral("\x08"));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("'Lager nicht gefunden")});
        QVERIFY(!w->gridModel->hasPending());
        QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")),
                 QStringLiteral("Welle prüfen"));
    }

    // OK of the position editor while another process holds the database:
    // its checks cannot read, which is said once; the dialog stays open with
    // its inputs and nothing is stored; OK again with the database free
    // stores the row.
    void positionseditorGehalten()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        w->dbGrid->setCurrentIndex(w->gridModel->index(1, spText));
        QStringList gesagt;
        bool offenNachFehler = false;
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) {
            d.txtText->setText(QStringLiteral("Lager fetten"));
            {
                qortest::DatabaseHolder halter(fx.dbPath());
                QVERIFY(halter.holding());
                qortest::EchteMeldungen meldungen;
                d.cmdOk_Click();
                QVERIFY(qortest::warteAufRuhe());
                gesagt = meldungen.prompts;
            }
            offenNachFehler = d.isVisible() && d.txtText->text() == QLatin1String("Lager fetten");
            d.cmdOk_Click();
        });
        const auto ohneLaeufer = qScopeGuard([] { frmProtokollPosition::setModalRunner({}); });
        w->mnuPopUpEdit_Click();
        QCOMPARE(gesagt.size(), 1);
        QVERIFY2(gesagt.first().contains(QString::number(db::errLocked)), qPrintable(gesagt.first()));
        QVERIFY(offenNachFehler);
        QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")),
                 QStringLiteral("Lager fetten"));
    }
};

RASTER_TEST_MAIN(TestRasterGehalten)

#include "tst_rastergehalten.moc"
