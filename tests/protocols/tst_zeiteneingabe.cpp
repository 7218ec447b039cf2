// The maintenance-free periods editor typed into as a user does: a refused
// week, new rows on an empty table, Delete in a cell and on marked rows,
// and a row that cannot be written while another process holds the
// database. What is stored is read back from the database.
//
// Runs with a window manager (QOR_TEST_MIT_FENSTERMANAGER): a click moves
// the focus only in an active window, as on a desktop.
#include <QtTest>

#include "tests/protocols/rastereingabe.h"

using namespace raster;

class TestZeitenEingabe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wieDasProgramm(); }
    void init() { anmelden(); }

    // The periods editor as the user met it: a week of 53 in a stored row,
    // Enter; in the add row, 53, Tab, and typing on as if the cursor had
    // gone on. Every refusal keeps the cursor in "von Woche", whatever is
    // typed next goes there, and no row is stored shifted by a cell.
    void zeitenAbgewieseneWoche()
    {
        qortest::Fixture fx;
        Aufraeumen aufraeumen;
        fx.db()->execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES ('05','07','Urlaub')"));
        frmWartungsfreieZeit::zeig();
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        ProtokollGrid* g = w->DBGrid1;
        QVERIFY(aktiv(g));
        const QString ueber52 = QStringLiteral("Die Woche muß <= 52 sein");
        qortest::EchteMeldungen meldungen;
        klick(g, 0, 0);
        qortest::tippe(g, QStringLiteral("53"));
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QVERIFY(qortest::warteAufAktiv(g));
        QCOMPARE(meldungen.prompts, QStringList{ueber52});
        QVERIFY(g->isEditing());
        QCOMPARE(zellEditor()->text(), QStringLiteral("53"));
        QCOMPARE(g->currentIndex(), w->model->index(0, 0));
        esc();
        esc();
        QVERIFY(!w->model->hasPending());

        meldungen.prompts.clear();
        klick(g, 1, 0);
        const QStringList weiter{"53", "Tab", "6", "Tab", "4", "Tab", "Test", "Enter"};
        QString getippt;
        for (const QString& s : weiter) {
            if (s == QLatin1String("Tab") || s == QLatin1String("Enter")) {
                verlasse(g, s);
                QVERIFY(qortest::warteAufAktiv(g));
                QVERIFY(g->isEditing());
                QCOMPARE(zellEditor()->text(), getippt);
                QCOMPARE(g->currentIndex(), w->model->index(1, 0));
                QVERIFY(hervorgehobenWieDerCursor(g));
            } else {
                qortest::tippe(g, s);
                getippt += s;
            }
        }
        QCOMPARE(meldungen.prompts, (QStringList{ueber52, ueber52, ueber52, QStringLiteral("Es sind nur numerische Zeichen erlaubt")}));
        QCOMPARE(zeitenTabelle(fx), QStringList{"05-07-Urlaub"});
        // Typed anew over the refused text, the range is stored as typed.
        taste(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        tippeZeile(g, {"6", "8", "Test"});
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts.size(), 4);
        QCOMPARE(zeitenTabelle(fx), (QStringList{"05-07-Urlaub", "06-08-Test"}));
    }

    // An empty table of periods, typed as a user does: Enter on the add row
    // writes it, Down opens a fresh one; Down on the add row writes it too.
    void zeitenNeueZeilen()
    {
        qortest::Fixture fx;
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmWartungsfreieZeit::zeig();
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        QTableView* g = w->DBGrid1;
        QVERIFY(aktiv(g));
        QCOMPARE(w->model->rowCount(), 1);
        g->setCurrentIndex(w->model->index(0, 0));
        tippeZeile(g, {"05", "07", "Urlaub"});
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QCOMPARE(zeitenTabelle(fx), QStringList{"05-07-Urlaub"});
        taste(Qt::Key_Down);
        QCOMPARE(w->model->rowCount(), 2);
        QVERIFY(w->model->isAddRow(1));
        QCOMPARE(g->currentIndex().row(), 1);
        // The next range: Down straight from the comment's editor.
        g->setCurrentIndex(w->model->index(1, 0));
        tippeZeile(g, {"30", "31", "Inventur"});
        taste(Qt::Key_Down);
        QCOMPARE(zeitenTabelle(fx), (QStringList{"05-07-Urlaub", "30-31-Inventur"}));
        QCOMPARE(w->model->rowCount(), 3);
        QCOMPARE(g->currentIndex().row(), 2);
        QVERIFY(w->model->isAddRow(2));
        QCOMPARE(msgs.count(), 0);
        // Enter on a row the row check refuses: the message, and the row
        // stays as it was, its last cell in editing with the typed text.
        g->setCurrentIndex(w->model->index(2, 0));
        tippeZeile(g, {"12", "10"});
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Das Wochen-Intervall ist nicht plausibel")});
        QCOMPARE(zeitenTabelle(fx).size(), 2);
        QCOMPARE(g->currentIndex(), w->model->index(2, 1));
        QVERIFY(w->DBGrid1->isEditing());
        QCOMPARE(zellEditor()->text(), QStringLiteral("10"));
        QVERIFY(hervorgehobenWieDerCursor(g));
    }

    // The maintenance-free periods: Delete in a cell (its editor closed or
    // open) and Delete after Ctrl+A delete no row; rows marked by their row
    // header are deleted after the question, "Nein" keeps them.
    void zeitenLoeschen()
    {
        qortest::Fixture fx;
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, QStringLiteral("Wartungsfreie Zeiten"), false);
        ProtokollGrid* g = r.grid;
        const QStringList alle{"05-07-Urlaub", "30-31-Inventur", "40-41-Revision"};
        qortest::EchteMeldungen meldungen;
        klick(g, 1, 2);
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        taste(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        klick(g, 1, 2);
        qortest::tippe(g, QStringLiteral("Inventar"));
        taste(Qt::Key_Home);
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        QCOMPARE(zellEditor()->text(), QStringLiteral("nventar"));
        esc();
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(zeitenTabelle(fx), alle);

        // One row by its header: "Nein", then "Ja".
        QVERIFY(klick(g, 0, 2) || QApplication::focusWidget() == g);
        verlasse(g, QStringLiteral("Klick auf den Zeilenkopf"), 1);
        meldungen.antworte({vbNo});
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList{kFrageZeileLoeschen});
        QCOMPARE(zeitenTabelle(fx), alle);
        QVERIFY(qortest::wiederAktiv(g));
        meldungen.antworte({vbYes});
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, (QStringList{kFrageZeileLoeschen, kFrageZeileLoeschen}));
        QCOMPARE(zeitenTabelle(fx), (QStringList{"05-07-Urlaub", "40-41-Revision"}));

        // Two rows by their headers (a click, a Shift+click).
        QVERIFY(qortest::wiederAktiv(g));
        verlasse(g, QStringLiteral("Klick auf den Zeilenkopf"), 0);
        QHeaderView* kopf = g->verticalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(kopf->width() / 2, kopf->sectionViewportPosition(1) + kopf->sectionSize(1) / 2));
        QVERIFY(g->zeilenMarkiert());
        meldungen.antworte({vbYes});
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts.last(), kFrageZeilenLoeschen);
        QCOMPARE(zeitenTabelle(fx), QStringList());
    }

    // Another process holds the database, or the disk is full or failing:
    // a changed comment cannot be written when the row is left, and the
    // window says so; closing says it once more, with that cause alone
    // (nothing about weeks there twice), and keeps the window open. Once
    // the database can be written, the row is written as the window closes.
    void zeitenDatenbankGesperrt_data()
    {
        Augenblicksfehler::zeilen();
    }
    void zeitenDatenbankGesperrt()
    {
        QFETCH(int, fehler);
        qortest::Fixture fx;
        Aufraeumen aufraeumen;
        fx.db()->execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES "
                                        "('05','07','Urlaub'), ('30','31','Inventur')"));
        frmWartungsfreieZeit::zeig();
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        QTableView* g = w->DBGrid1;
        QVERIFY(aktiv(g));
        klick(g, 1, 2);
        auto augenblick = std::make_unique<Augenblicksfehler>(fehler, fx.dbPath());
        QVERIFY(augenblick->bereit());
        const QString gesagt = db::textWithNumber(fehler, db::errorDescription(fehler, QStringLiteral("QOR.mdb")));
        // Enter writes the row, Up leaves it: each says why it cannot be written.
        {
            qortest::EchteMeldungen meldungen;
            qortest::tippe(g, QStringLiteral("Stillstand"));
            taste(Qt::Key_Return, {}, QStringLiteral("\r"));
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{gesagt});
            QVERIFY(qortest::wiederAktiv(g));
            taste(Qt::Key_Up);
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, (QStringList{gesagt, gesagt}));
        }
        QVERIFY(qortest::wiederAktiv(g));
        QCOMPARE(g->currentIndex(), w->model->index(1, 2));
        QCOMPARE(markierteZeilen(g), QList<int>{1});
        QCOMPARE(w->model->data(w->model->index(1, 2)).toString(), QStringLiteral("Stillstand"));
        {
            qortest::EchteMeldungen meldungen;
            QVERIFY(!w->close());
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{gesagt});
        }
        QVERIFY(w->isVisible());
        augenblick.reset();
        qortest::EchteMeldungen meldungen;
        QVERIFY(w->close());
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(zeitenTabelle(fx), (QStringList{"05-07-Urlaub", "30-31-Stillstand"}));
    }
};

RASTER_TEST_MAIN(TestZeitenEingabe)

#include "tst_zeiteneingabe.moc"
