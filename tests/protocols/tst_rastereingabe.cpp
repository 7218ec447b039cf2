// Cell entry in the protocol grid and the maintenance-free periods grid by
// the ways a user takes: a click that moves the focus out of a cell's
// editor, arrow keys, Tab, Enter, Esc, the row header, Ctrl+K in an open
// cell, a replacement, a picker, the position buffer. Each refusal is said
// once and leaves cursor and highlight on the refused place; what is stored
// is read back from the database.
//
// Runs with a window manager (QOR_TEST_MIT_FENSTERMANAGER): a click moves
// the focus only in an active window, as on a desktop.
#include <QtTest>

#include "tests/protocols/rastereingabe.h"

using namespace raster;

class TestRasterEingabe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wieDasProgramm(); }
    void init() { anmelden(); }

    // A text the cell check refuses, typed into a stored row and into the
    // add row of each window on the grid, and the cell left by every way
    // there is: the real message window says the refusal once (closing adds
    // that the row could not be written, and the window stays), the editor
    // stays with the text and the focus, cursor and highlight stay on the
    // refused cell, nothing is stored. Corrected, Enter stores just that.
    // Another window taking the focus (another program; a message of the
    // program) does not leave the cell: nothing is checked or said then, also
    // not after a refusal once the window has had the focus back (else the
    // next message, e.g. closing's, would refuse the entry again).
    void abgewieseneZelleEinmal_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<bool>("neueZeile");
        QTest::addColumn<QString>("weg");
        for (const char* f : {"Protokoll", "Wartungsfreie Zeiten"})
            for (const bool neu : {false, true})
                for (const char* w : {"Klick auf eine andere Zeile", "Klick auf eine andere Zelle der Zeile",
                                      "Klick auf den Zeilenkopf", "Tab", "Umschalt+Tab", "Pfeil hoch", "Pfeil runter",
                                      "Bild hoch", "Enter", "Schließen", "Anderes Fenster"})
                    QTest::addRow("%s, %s, %s", f, neu ? "neue Zeile" : "gespeicherte Zeile", w)
                        << QString::fromUtf8(f) << neu << QString::fromUtf8(w);
    }
    void abgewieseneZelleEinmal()
    {
        QFETCH(QString, fenster);
        QFETCH(bool, neueZeile);
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, neueZeile);
        QVERIFY(r.grid);
        ProtokollGrid* g = r.grid;
        const QStringList vorher = r.gespeichert();
        QVERIFY(klick(g, r.andereZeile, r.andereSpalte) || QApplication::focusWidget() == g);
        QVERIFY(klick(g, r.zeile, r.spalte) || QApplication::focusWidget() == g);
        qortest::tippe(g, r.falsch);
        QPointer<QLineEdit> ed = zellEditor();
        QVERIFY(ed && g->isEditing());
        QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData|closeEditor")));
        {
            qortest::EchteMeldungen meldungen;
            if (weg == QLatin1String("Klick auf eine andere Zeile"))
                QVERIFY2(klick(g, r.andereZeile, r.andereSpalte), "the click did not move the focus out of the editor");
            else if (weg == QLatin1String("Klick auf eine andere Zelle der Zeile"))
                QVERIFY2(klick(g, r.zeile, r.andereSpalte), "the click did not move the focus out of the editor");
            else if (weg == QStringLiteral("Schließen"))
                r.schliessen();
            else if (weg == QLatin1String("Anderes Fenster")) {
                QVERIFY(zumAnderenFensterUndZurueck(ed));
                QCOMPARE(meldungen.prompts, QStringList{});
                QCOMPARE(ed->text(), r.falsch);
                verlasse(g, QStringLiteral("Tab"));
                QVERIFY(qortest::warteAufAktiv(g));
                QVERIFY(zumAnderenFensterUndZurueck(ed));
            } else
                verlasse(g, weg, r.andereZeile);
            QVERIFY(qortest::warteAufRuhe());
            if (weg == QStringLiteral("Schließen")) {
                QVERIFY2(meldungen.prompts.size() == 2, qPrintable(meldungen.prompts.join(" / ")));
                QCOMPARE(meldungen.prompts.first(), r.meldung);
                QVERIFY(g->window()->isVisible());
            } else {
                QCOMPARE(meldungen.prompts, QStringList{r.meldung});
            }
        }
        QVERIFY(g->isEditing());
        // The message answered, the window manager gives the grid's window
        // the focus back when it gets round to it (on a busy computer, later
        // than the wait above): the editor has the focus once it does.
        QVERIFY(qortest::warteAufAktiv(g));
        QVERIFY(ed && zellEditor() == ed);
        QCOMPARE(ed->text(), r.falsch);
        QCOMPARE(g->currentIndex(), r.model->index(r.zeile, r.spalte));
        QVERIFY(hervorgehobenWieDerCursor(g));
        QCOMPARE(r.gespeichert(), vorher);
        // The typed text corrected in its editor, Enter stores it.
        taste(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        qortest::tippe(g, r.richtig);
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(!g->isEditing());
        QVERIFY(!r.model->hasPending());
        QCOMPARE(r.gespeichert(), r.danach);
    }

    // Rows typed as users do, with Tab and Shift+Tab over cells nobody typed
    // into (their editors open as the cursor passes): an untouched cell is
    // never checked, so no message comes, and Enter writes the row with the
    // defaults the row rules give. In each window on the grid, in the add
    // row and in a stored row whose cells hold what the check would refuse.
    void unberuehrteZellen_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("vorher");   // SQL run before the window opens
        QTest::addColumn<QStringList>("eingabe");
        QTest::addColumn<QStringList>("gespeichert");
        const QString pumpe = QStringLiteral("000001/0000 Pumpe|Elektro|X|1||10,0|0,0");
        const QString lager = QStringLiteral("000001/0010 Lager prüfen|Elektro|X|1|1W|10,0|0,0");
        const QString neu = QStringLiteral("000001/0020 Neu|Mechanik|X|1|1W|0,0|0,0");
        const QString text = QStringLiteral("klick 2 ") + QString::number(spText);
        QTest::newRow("Protokoll: Text, dreimal Tab")
            << "Protokoll" << QString() << QStringList{text, "tippe Neu", "Tab", "Tab", "Tab", "Enter"}
            << QStringList{pumpe, lager, neu};
        QTest::newRow("Protokoll: Text, zweimal Umschalt+Tab")
            << "Protokoll" << QString() << QStringList{text, "tippe Neu", "Umschalt+Tab", "Umschalt+Tab", "Enter"}
            << QStringList{pumpe, lager, neu};
        QTest::newRow("Protokoll: neues Objekt ohne Anweisung ist eine Überschrift")
            << "Protokoll" << QString()
            << QStringList{QStringLiteral("klick 2 ") + QString::number(spObjekt), "tippe 40", "Tab", "Tab", "tippe Kupplung", "Enter"}
            << QStringList{pumpe, lager, "000040/0000 Kupplung|||0||0,0|0,0"};
        QTest::newRow("Protokoll: gespeicherte Zeile mit leeren Zellen")
            << "Protokoll"
            << "UPDATE ProtokollPositionen SET Betriebszustand = '', AnzahlPersonen = '' WHERE Anweisung = '0010'"
            << QStringList{QStringLiteral("klick 1 ") + QString::number(spText), "tippe Lager fetten", "Tab", "Tab", "Tab", "Tab", "Enter"}
            << QStringList{pumpe, "000001/0010 Lager fetten|Elektro|X|1|1W|10,0|0,0"};
        QTest::newRow("Zeiten: Kommentar, zweimal Umschalt+Tab")
            << "Wartungsfreie Zeiten" << QString()
            << QStringList{"klick 1 2", "tippe Nur Kommentar", "Umschalt+Tab", "Umschalt+Tab", "Enter"}
            << QStringList{"05-07-Urlaub", "--Nur Kommentar"};
        QTest::newRow("Zeiten: von Woche, zweimal Tab")
            << "Wartungsfreie Zeiten" << QString() << QStringList{"klick 1 0", "tippe 9", "Tab", "Tab", "Enter"}
            << QStringList{"05-07-Urlaub", "09--"};
        QTest::newRow("Zeiten: gespeicherte Zeile mit einer alten Woche")
            << "Wartungsfreie Zeiten" << "UPDATE WartungsfreieZeit SET WocheBis = '60'"
            << QStringList{"klick 0 0", "tippe 3", "Tab", "Tab", "Enter"} << QStringList{"03-60-Urlaub"};
    }
    void unberuehrteZellen()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, vorher);
        QFETCH(QStringList, eingabe);
        QFETCH(QStringList, gespeichert);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const bool protokoll = fenster == QLatin1String("Protokoll");
        if (protokoll)
            fx.db()->execute(QStringLiteral("UPDATE ProtokollKopf SET WIVerantwortlicher = 'Mechanik' WHERE FileIndex = ?"), {kPumpe});
        else
            fx.db()->execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES ('05','07','Urlaub')"));
        if (!vorher.isEmpty()) fx.db()->execute(vorher);
        QTableView* g = nullptr;
        db::RecordsetModel* m = nullptr;
        if (protokoll) {
            frmProtokoll* w = oeffne(kPumpe);
            QVERIFY(w);
            g = w->dbGrid;
            m = w->gridModel;
        } else {
            frmWartungsfreieZeit::zeig();
            g = frmWartungsfreieZeit::instance()->DBGrid1;
            m = frmWartungsfreieZeit::instance()->model;
            QVERIFY(aktiv(g));
        }
        qortest::EchteMeldungen meldungen;
        schritte(g, eingabe);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList());
        QVERIFY(!m->hasPending());
        QCOMPARE(protokoll ? protokollZeilen(fx) : zeitenTabelle(fx), gespeichert);
    }

    // Enter in a cell's editor writes the row once: the editor is taken
    // and closed once, nothing is passed on twice (no warning of Qt's).
    void enterImEditor()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        ProtokollGrid* g = w->dbGrid;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData|closeEditor")));
        klick(g, 4, spAnweisung);
        qortest::tippe(g, QStringLiteral("12"));
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(!g->isEditing());
        QVERIFY(!w->gridModel->hasPending());
        QCOMPARE(g->currentIndex(), w->gridModel->index(4, spAnweisung));
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000020/0000", "000020/0010", "000020/0012"}));
    }

    // Every way into a cell takes the cell's check: a replacement that makes
    // a text too long, a picked value too long for its field, a buffered row
    // whose text is too long (a buffer table wider than the protocol's).
    void jederWegPrueftDieZelle()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::setExplorerGlobals();
        CreateKatalogForms();
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        ProtokollGrid* g = w->dbGrid;

        // Search and replace: "Schrauben" by 250 x "X" in "Schrauben nachziehen" (261 characters).
        klick(g, 0, spObjekt);
        w->mnuAnweisungenSuchen_Click();
        frmDBGridSuchen* s = w->frmSuchen;
        qortest::fokus(s->txtSuchen);
        qortest::tippe(s->txtSuchen, QStringLiteral("Schrauben"));
        qortest::fokus(s->txtErsetzen);
        qortest::einfuegen(s->txtErsetzen, QString(250, QLatin1Char('X')));
        QTest::keyClick(s->txtErsetzen, Qt::Key_X, Qt::NoModifier);   // a key release enables the buttons
        qortest::rueck(s->txtErsetzen);
        QCOMPARE(s->txtErsetzen->text().size(), 250);
        QTest::mouseClick(s->cmdSuchen, Qt::LeftButton);
        QCOMPARE(g->currentIndex(), w->gridModel->index(3, spText));
        QVERIFY(aktiv(g));
        taste(Qt::Key_H, Qt::ControlModifier);   // "Ersetzen" with the texts of the dialog
        QCOMPARE(msgs.prompts(), QStringList{MeldungZuLang(255)});
        QCOMPARE(w->gridModel->data(w->gridModel->index(3, spText)).toString(), QStringLiteral("Schrauben nachziehen"));
        QVERIFY(w->zeileSchreiben());
        QCOMPARE(gespeichert(fx, QStringLiteral("000020"), QStringLiteral("0010"), QStringLiteral("Text")),
                 QStringLiteral("Schrauben nachziehen"));
        s->hide();

        // A trade picked from the catalog that is longer than the field (30).
        msgs.clear();
        const QString langesGewerk = QString(40, QLatin1Char('G'));
        frmKatalog::setModalRunner([&](frmKatalog& k) {
            k.Tag = langesGewerk;
            k.close();
        });
        QVERIFY(aktiv(g));
        klick(g, 4, spAusfuehrender);
        QTest::keyClick(g, Qt::Key_K, Qt::ControlModifier);
        frmKatalog::setModalRunner({});
        // The catalog window gone (closed before the window manager has
        // shown it), the user is back in the grid.
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(aktiv(g));
        taste(Qt::Key_Up);
        QCOMPARE(msgs.prompts(), QStringList{MeldungZuLang(30)});
        QCOMPARE(g->currentIndex().row(), 4);
        QCOMPARE(gespeichert(fx, QStringLiteral("000020"), QStringLiteral("0011"), QStringLiteral("Ausfuehrender")),
                 QStringLiteral("Elektro"));
        QVERIFY(aktiv(g));
        esc();
        esc();
        QVERIFY(!w->gridModel->hasPending());

        // A buffered row with a text longer than the protocol's field is turned away with the others.
        msgs.clear();
        fx.db()->execute(QStringLiteral("DROP TABLE ") + kPufferTabelle);
        fx.db()->execute(QStringLiteral("CREATE TABLE %1 (TeNummer VARCHAR(10), Objekt VARCHAR(6), Anweisung VARCHAR(4), "
                                        "Text VARCHAR(300), Ausfuehrender VARCHAR(30), Betriebszustand VARCHAR(1), "
                                        "AnzahlPersonen VARCHAR(3), Sicherheitshinweis VARCHAR(100), Intervall VARCHAR(5), "
                                        "Planzeit VARCHAR(10), MaterialCode VARCHAR(30), MaterialMenge VARCHAR(10), "
                                        "Intervalltyp VARCHAR(1))")
                             .arg(kPufferTabelle));
        fx.db()->execute(QStringLiteral("INSERT INTO %1 (TeNummer, Objekt, Anweisung, Text) VALUES ('x', '000030', '0010', ?), "
                                        "('x', '000030', '0020', 'kurz')")
                             .arg(kPufferTabelle),
                         {QString(260, QLatin1Char('T'))});
        QVERIFY(aktiv(g));
        klick(g, 0, spText);
        taste(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(msgs.prompts(), (QStringList{MeldungZuLang(255), QStringLiteral("1 von 2 Positionen wurden aufgrund falscher "
                                                                                 "oder doppelter Objekt/Anweisungs Nummern "
                                                                                 "nicht übernommen")}));
        QVERIFY(paare(fx).contains(QStringLiteral("000030/0020")));
        QVERIFY(!paare(fx).contains(QStringLiteral("000030/0010")));
        UnloadKatalogForms();
    }

    // Ctrl+K in a cell's open editor, the cursor at the start of the typed
    // text: the column's picker or help comes, as with the editor closed,
    // and the typed text stays in the editor, which keeps the focus; a
    // picked value takes the typed text's place.
    void strgKImEditor_data()
    {
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("kommt");   // the picker's table, or the help message's start
        struct Fall {
            const char* name;
            int spalte;
            const char* getippt;
            const char* kommt;
        };
        for (const Fall& f : {Fall{"Text", spText, "Welle", "Anweisung"}, Fall{"Gewerk", spAusfuehrender, "Schlosser", "Gewerk"},
                              Fall{"Betriebszustand", spBetriebszustand, "L", "Zulässige Werte"},
                              Fall{"Sicherheitshinweis", spSicherheitshinweis, "Helm", "Sicherheitshinweis"},
                              Fall{"Intervall", spIntervall, "4M", "KURZFRISTIGE INTERVALLE"},
                              Fall{"Materialcode", spMaterialCode, "M-17", "Material"}})
            QTest::newRow(f.name) << f.spalte << QString::fromUtf8(f.getippt) << QString::fromUtf8(f.kommt);
    }
    void strgKImEditor()
    {
        QFETCH(int, spalte);
        QFETCH(QString, getippt);
        QFETCH(QString, kommt);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::setExplorerGlobals();
        CreateKatalogForms();
        const QHash<frmKatalog*, QString> kataloge{{frmKatalogAnweisung, QStringLiteral("Anweisung")},
                                                   {frmKatalogGewerk, QStringLiteral("Gewerk")},
                                                   {frmKatalogSicherheitshinweis, QStringLiteral("Sicherheitshinweis")},
                                                   {frmKatalogMaterial, QStringLiteral("Material")}};
        QStringList gezeigt;
        QString waehle;
        frmKatalog::setModalRunner([&](frmKatalog& k) {
            gezeigt << kataloge.value(&k, QStringLiteral("?"));
            k.Tag = waehle;
            k.strIntervall.clear();
            k.close();
        });
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        ProtokollGrid* g = w->dbGrid;
        klick(g, 1, spalte);
        qortest::tippe(g, getippt);
        QPointer<QLineEdit> ed = zellEditor();
        QVERIFY(ed && g->isEditing());
        taste(Qt::Key_Home);
        qortest::EchteMeldungen meldungen;
        taste(Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"));
        // (The catalog window gone, closed before the window manager has
        // shown it: the user is back in the cell, aktiv below.)
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(gezeigt.size() + meldungen.prompts.size(), 1);
        QVERIFY2((gezeigt + meldungen.prompts).first().startsWith(kommt), qPrintable((gezeigt + meldungen.prompts).first()));
        QVERIFY(ed && aktiv(ed));
        QVERIFY(g->isEditing());
        QVERIFY(zellEditor() == ed);
        QCOMPARE(ed->text(), getippt);
        if (!gezeigt.isEmpty()) {
            // Picked this time: the picked value in the editor.
            waehle = QStringLiteral("Gewählt");
            taste(Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"));
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY(ed && aktiv(ed));
            QCOMPARE(gezeigt.size(), 2);
            QVERIFY(g->isEditing());
            QCOMPARE(zellEditor()->text(), waehle);
        }
        frmKatalog::setModalRunner({});
        UnloadKatalogForms();
    }

    // A refused write's "verwerfen?" answered Yes just before the cell's
    // check refuses its text: the drop and the new read come due while the
    // check's message is open. They wait for the check to end (the editor
    // in Qt's hands meanwhile; taken away then, the program used it after it
    // had gone), then drop the input and read the rows anew: nothing is
    // stored, and the grid takes input again.
    void editorWegWaehrendDerMeldung_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("weg");
        for (const char* f : {"Protokoll", "Wartungsfreie Zeiten"})
            for (const char* w : {"Enter", "Tab", "Klick auf eine andere Zeile"})
                QTest::addRow("%s, %s", f, w) << QString::fromUtf8(f) << QString::fromUtf8(w);
    }
    void editorWegWaehrendDerMeldung()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, false);
        QVERIFY(r.grid);
        ProtokollGrid* g = r.grid;
        const QStringList vorher = r.gespeichert();
        QVERIFY(klick(g, r.zeile, r.spalte) || QApplication::focusWidget() == g);
        qortest::tippe(g, r.falsch);
        QPointer<QLineEdit> ed = zellEditor();
        QVERIFY(ed && g->isEditing());
        {
            qortest::EchteMeldungen meldungen;
            bool verworfen = false;
            const qortest::BeiDerFrage neuGelesen(r.meldung, [&] {
                // In the message's loop, as the program's own timer runs it.
                QTimer::singleShot(0, g, [&] {
                    g->verwerfenUndNeuLesen(g->platz());
                    verworfen = true;
                });
            });
            if (weg == QLatin1String("Klick auf eine andere Zeile"))
                klick(g, r.andereZeile, r.andereSpalte);
            else
                verlasse(g, weg, r.andereZeile);
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{r.meldung});
            QVERIFY(neuGelesen.getan() && verworfen);
        }
        QVERIFY(qortest::warteBis([&] { return !ed; }));
        QVERIFY(!g->isEditing());
        QCOMPARE(r.gespeichert(), vorher);
        // Input goes on: the right text typed into the cell is stored.
        QVERIFY(qortest::warteAufAktiv(g));
        QVERIFY(klick(g, r.zeile, r.spalte) || QApplication::focusWidget() == g);
        qortest::tippe(g, r.richtig);
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(!r.model->hasPending());
        QCOMPARE(r.gespeichert(), r.danach);
    }
};

RASTER_TEST_MAIN(TestRasterEingabe)

#include "tst_rastereingabe.moc"
