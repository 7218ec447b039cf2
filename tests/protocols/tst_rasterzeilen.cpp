// Rows of the protocol grid as a user leaves them: a row the database
// refuses (a pair that exists) left by every key, Esc twice after it, a
// row deleted in another window meanwhile (closed over; its place taken by
// another component's row), and what a paste and a replacement leave in
// view.
//
// Runs with a window manager (QOR_TEST_MIT_FENSTERMANAGER): a click moves
// the focus only in an active window, as on a desktop.
#include <QtTest>

#include "tests/protocols/rastereingabe.h"

using namespace raster;

class TestRasterZeilen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wieDasProgramm(); }
    void init() { anmelden(); }

    // 20/11 changed to 20/10, a pair that exists: every key that leaves the
    // row is refused once by the database, and cursor and highlight stay
    // together on the row; nothing is stored.
    void abgewieseneZeileTastatur_data()
    {
        QTest::addColumn<QString>("weg");
        for (const char* w : {"Pfeil hoch im Editor", "Pfeil hoch", "Pfeil runter", "Bild hoch", "Umschalt+Tab",
                              "Tab am Zeilenende", "Klick auf den Zeilenkopf"})
            QTest::newRow(w) << QString::fromUtf8(w);
    }
    void abgewieseneZeileTastatur()
    {
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        ProtokollGrid* g = w->dbGrid;
        klick(g, 4, spAnweisung);
        qortest::tippe(g, QStringLiteral("10"));
        if (weg != QLatin1String("Pfeil hoch im Editor")) {
            taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
            esc();   // the next cell's editor; the row keeps its change
            QVERIFY(!g->isEditing());
            QCOMPARE(w->gridModel->pendingRow(), 4);
        }
        const int spalte = weg == QLatin1String("Umschalt+Tab") ? int(spObjekt)
                           : weg == QLatin1String("Tab am Zeilenende") ? int(spIntervalltyp)
                                                                       : g->currentIndex().column();
        if (spalte != g->currentIndex().column()) g->setCurrentIndex(w->gridModel->index(4, spalte));
        verlasse(g, weg);
        QCOMPARE(msgs.prompts(), QStringList{db::errorDescription(db::errDuplicateKey)});
        QCOMPARE(g->currentIndex().row(), 4);
        QCOMPARE(markierteZeilen(g), QList<int>{4});
        QVERIFY(!g->isEditing() || g->currentIndex().row() == 4);
        QCOMPARE(w->gridModel->pendingRow(), 4);
        QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000020/0000", "000020/0010", "000020/0011"}));
        // Once mended the move goes on.
        msgs.clear();
        g->setCurrentIndex(w->gridModel->index(4, spAnweisung));
        qortest::tippe(g, QStringLiteral("12"));
        taste(Qt::Key_Up);
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(g->currentIndex().row(), 3);
        QCOMPARE(markierteZeilen(g), QList<int>{3});
        QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000020/0000", "000020/0010", "000020/0012"}));
    }

    // A row the row check refuses on Enter (the protocol: a pair that
    // exists; the periods editor: a range that ends before it begins), then
    // Esc, Esc: the first drops the open cell's entry, the second the row's
    // changes; nothing is stored, and the cursor goes on without a word.
    void escEscNachAbgewiesenerZeile_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QStringList>("eingabe");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("imEditor");
        QTest::newRow("Protokoll") << "Protokoll"
                                   << QStringList{QStringLiteral("klick 1 ") + QString::number(spAnweisung), "tippe 0", "Tab",
                                                  "tippe Kopf", "Enter"}
                                   << db::errorDescription(db::errDuplicateKey) << "Kopf";
        QTest::newRow("Wartungsfreie Zeiten") << "Wartungsfreie Zeiten" << QStringList{"klick 1 0", "tippe 12", "Tab", "tippe 10", "Enter"}
                                              << QStringLiteral("Das Wochen-Intervall ist nicht plausibel") << "10";
    }
    void escEscNachAbgewiesenerZeile()
    {
        QFETCH(QString, fenster);
        QFETCH(QStringList, eingabe);
        QFETCH(QString, meldung);
        QFETCH(QString, imEditor);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, false);
        QVERIFY(r.grid);
        const QStringList vorher = r.gespeichert();
        qortest::EchteMeldungen meldungen;
        schritte(r.grid, eingabe);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList{meldung});
        QVERIFY(qortest::wiederAktiv(r.grid));
        // The row as before Enter: its first cell changed, the last typed in its editor.
        QVERIFY(r.model->hasPending());
        QVERIFY(r.grid->isEditing());
        QCOMPARE(zellEditor()->text(), imEditor);
        esc();
        esc();
        QVERIFY(!r.grid->isEditing());
        QVERIFY(!r.model->hasPending());
        taste(Qt::Key_Down);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(r.grid->currentIndex().row(), 2);
        QCOMPARE(meldungen.prompts, QStringList{meldung});
        QCOMPARE(r.gespeichert(), vorher);
    }

    // The row being edited was deleted in another window: closing names the
    // row, says that it is gone and offers to drop the edit; No keeps the
    // window and the typed text, Yes closes it. Nothing is stored.
    void schliessenNachGeloeschterZeile()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmProtokoll* b = oeffne(kPumpe);
        frmProtokoll* a = oeffne(kPumpe);
        // In a: the row is deleted.
        klick(a->dbGrid, 1, spText);
        msgs.answer({vbYes});
        taste(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(paare(fx), QStringList{"000001/0000"});
        // In b: the same row edited.
        frmMDIProtokolle::instanceIfAny()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
        QVERIFY(aktiv(b->dbGrid));
        klick(b->dbGrid, 1, spText);
        qortest::tippe(b->dbGrid, QStringLiteral("Welle"));
        taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        QPointer<QWidget> sub = b->parentWidget();
        msgs.clear();
        msgs.answer({vbNo});
        taste(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(qortest::warteAufRuhe());
        // (Deleted in this program's other window: not blamed on another program.)
        const QString frage = QStringLiteral("'Objekt 000001 / Anweisung 0010' wurde inzwischen in einem anderen Fenster "
                                             "dieses Programms gelöscht. Es wurde nichts gespeichert (Fehler 3167). Wollen Sie "
                                             "Ihre Änderung verwerfen und das Fenster schließen?");
        QCOMPARE(msgs.prompts(), QStringList{frage});
        QCOMPARE(msgs.shown().first().style, int(vbYesNo));
        QVERIFY(sub && sub->isVisible());
        QCOMPARE(b->gridModel->data(b->gridModel->index(1, spText)).toString(), QStringLiteral("Welle"));
        msgs.clear();
        msgs.answer({vbYes});
        QVERIFY(aktiv(b->dbGrid));
        taste(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(msgs.prompts(), QStringList{frage});
        QTRY_VERIFY(!sub || !sub->isVisible());
        QCOMPARE(paare(fx), QStringList{"000001/0000"});
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE Text = 'Welle'")).toInt(), 0);
    }

    // A row shown in one window is deleted in another, and its place in the
    // table goes to a new row of another component ("Motor M1"). Changed in
    // the first window (a cell, the position editor's "&OK"), deleted there
    // or copied into the buffer, the old row reaches no row: it is said
    // once, as a row another window of this program changed, and nothing is stored,
    // deleted or copied (the change of the cell is kept: the user says No
    // to dropping it).
    void alteZeileTrifftKeineAndere_data()
    {
        QTest::addColumn<QString>("weg");
        for (const char* w : {"Zelle", "Bearbeiten", "Löschen", "Kopieren"}) QTest::newRow(w) << QString::fromUtf8(w);
    }
    void alteZeileTrifftKeineAndere()
    {
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const QString motor = QStringLiteral("0000000003");
        const QString platz = QStringLiteral("SELECT _rowid_ FROM ProtokollPositionen WHERE TeNummer = ? AND Anweisung = ?");
        const QVariant alterPlatz = fx.db()->scalar(platz, {kPumpe, QStringLiteral("0010")});
        frmProtokoll* alt = oeffne(kPumpe);
        frmProtokoll* a = oeffne(kPumpe);
        QVERIFY(alt && a);
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte({vbYes});
            klick(a->dbGrid, 1, spText);
            taste(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
            QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        }
        frmProtokoll* m = oeffne(motor);
        QVERIFY(m);
        klick(m->dbGrid, 0, spText);
        qortest::tippe(m->dbGrid, QStringLiteral("Welle prüfen"));
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        const QStringList motorZeilen{QStringLiteral("000000/0010 Welle prüfen")};
        const auto motorStand = [&fx, &motor] {
            QStringList z;
            for (const QVariantList& r : fx.db()->query(
                     QStringLiteral("SELECT Objekt, Anweisung, Text FROM ProtokollPositionen WHERE TeNummer = ?"), {motor}))
                z << r.value(0).toString() + QLatin1Char('/') + r.value(1).toString() + QLatin1Char(' ') + r.value(2).toString();
            return z;
        };
        QCOMPARE(motorStand(), motorZeilen);
        // (The new row has the deleted row's place.)
        QCOMPARE(fx.db()->scalar(platz, {motor, QStringLiteral("0010")}), alterPlatz);

        frmMDIProtokolle::instanceIfAny()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(alt->parentWidget()));
        QVERIFY(aktiv(alt->dbGrid));
        klick(alt->dbGrid, 1, spText);
        QCOMPARE(alt->gridModel->data(alt->gridModel->index(1, spText)).toString(), QStringLiteral("Lager prüfen"));
        qortest::EchteMeldungen meldungen;
        if (weg == QLatin1String("Zelle")) {
            meldungen.antworte({vbNo});
            qortest::tippe(alt->dbGrid, QStringLiteral("Lager fetten"));
            taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        } else if (weg == QStringLiteral("Löschen")) {
            meldungen.antworte({vbYes});
            taste(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        } else if (weg == QLatin1String("Kopieren")) {
            taste(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        } else {
            meldungen.antworte({vbYes});
            qortest::inModalemFenster([alt] { qortest::waehleImRahmen(alt->mnuPopUp, alt->mnuPopUpEdit); },
                                      QStringLiteral("frmProtokollPosition"), [] {
                                          auto* d = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                                          QVERIFY(d && aktiv(d->txtText));
                                          qortest::markiere(d->txtText);
                                          qortest::tippe(d->txtText, QStringLiteral("Lager fetten"));
                                          QTest::mouseClick(d->cmdOk, Qt::LeftButton);
                                          QVERIFY(QTest::qWaitFor([d] { return QApplication::activeModalWidget() == d; }));
                                          QVERIFY(d->isVisible());
                                          // Closed after the refusal: the entries are dropped on Yes.
                                          QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
                                      });
        }
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        QStringList gesagt = meldungen.prompts;
        if (weg == QStringLiteral("Löschen")) gesagt.removeFirst();   // the question before the delete
        if (weg == QLatin1String("Bearbeiten")) {
            QCOMPARE(gesagt.value(1), QStringLiteral("Wollen Sie Ihre Eingaben verwerfen und das Fenster schließen?"));
            gesagt.removeLast();
        }
        QVERIFY2(gesagt.size() == 1, qPrintable(gesagt.join(QLatin1Char('|'))));
        // Deleted and its place taken, both in this program's other windows.
        QVERIFY2(gesagt.first().startsWith(QStringLiteral("'Objekt 000001 / Anweisung 0010' wurde inzwischen in einem "
                                                          "anderen Fenster dieses Programms geändert.")),
                 qPrintable(gesagt.first()));
        QVERIFY2(gesagt.first().contains(QStringLiteral("(Fehler 3197)")), qPrintable(gesagt.first()));
        if (weg == QLatin1String("Zelle")) QCOMPARE(alt->dbGrid->cellText(), QStringLiteral("Lager fetten"));
        QCOMPARE(motorStand(), motorZeilen);
        QCOMPARE(paare(fx), QStringList{"000001/0000"});
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE Text = 'Lager fetten'")).toInt(), 0);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kPufferTabelle).toInt(), 0);
    }

    // A paste says its count with the pasted rows in the grid; after a
    // replacement a continued search that finds nothing leaves no mark.
    void einfuegenUndErsetzenZeigen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const QString motor = QStringLiteral("0000000003");
        frmProtokoll* a = oeffne(kPumpe);
        klick(a->dbGrid, 0, spText);
        QTest::mouseClick(a->dbGrid->viewport(), Qt::LeftButton, Qt::ControlModifier, mitte(a->dbGrid, 1, spText));
        taste(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        frmProtokoll* b = oeffne(motor);
        klick(b->dbGrid, 0, spText);
        QStringList gesehen;
        QTimer blick;
        blick.setInterval(2);
        QObject::connect(&blick, &QTimer::timeout, [&] {
            if (qobject_cast<frmMsgBoxTEF*>(QApplication::activeModalWidget()) && gesehen.isEmpty())
                gesehen << strMsgPrompt << QString::number(b->dbGrid->verticalHeader()->count())
                        << b->gridModel->index(1, spText).data().toString();
        });
        blick.start();
        {
            qortest::EchteMeldungen meldungen;
            taste(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("2 Positionen wurden eingefügt")});
        }
        blick.stop();
        // (The rows the grid shows: the two pasted and the add row.)
        QCOMPARE(gesehen, (QStringList{"2 Positionen wurden eingefügt", "3", "Lager prüfen"}));

        // "Lager" found, replaced by "Welle"; the search goes on, finds nothing.
        QVERIFY(qortest::wiederAktiv(b));
        QVERIFY(aktiv(b->dbGrid));
        b->mnuAnweisungenSuchen_Click();
        frmDBGridSuchen* s = b->frmSuchen;
        qortest::fokus(s->txtSuchen);
        qortest::tippe(s->txtSuchen, QStringLiteral("Lager"));
        qortest::fokus(s->txtErsetzen);
        qortest::tippe(s->txtErsetzen, QStringLiteral("Welle"));
        QTest::mouseClick(s->cmdSuchen, Qt::LeftButton);
        QCOMPARE(b->dbGrid->currentIndex(), b->gridModel->index(1, spText));
        QCOMPARE(b->dbGrid->selLength(), 5);
        QVERIFY(aktiv(b->dbGrid));
        {
            qortest::EchteMeldungen meldungen;
            taste(Qt::Key_H, Qt::ControlModifier, QStringLiteral("\x08"));
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("'Lager nicht gefunden")});
        }
        QCOMPARE(b->gridModel->index(1, spText).data().toString(), QStringLiteral("Welle prüfen"));
        QCOMPARE(b->dbGrid->currentIndex(), b->gridModel->index(1, spText));
        QCOMPARE(b->dbGrid->selLength(), 0);
        // Nothing yellow is drawn.
        const QImage bild = b->dbGrid->viewport()->grab().toImage();
        int gelb = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                if (c.red() > 230 && c.green() > 200 && c.blue() < 170) ++gelb;
            }
        QCOMPARE(gelb, 0);
    }
};

RASTER_TEST_MAIN(TestRasterZeilen)

#include "tst_rasterzeilen.moc"
