// Planning a week that has orders, while another program (a process of its
// own) changes the week between the question and the answer: stores
// reports in it, deletes it, or plans it while the first question waits.
// What the overwrite question said must still hold when the run writes:
// otherwise nothing is deleted or planned, and the question comes again
// with what the week holds now. Driven as the user drives it: year and week
// typed, Enter in the week field, the real message windows answered by a
// click, with the program's style.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "planning/frmAuftragsplanung.h"
#include "planning/wochenstand.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/warten.h"

namespace {

const QString kPumpe = QStringLiteral("0000000002");
const QString kErsteFrage =
    QStringLiteral("Wollen Sie die Planung der langfristigen Aufträge für die Woche 03  im Jahr 2025 jetzt wirklich durchführen?");
const QString kNeuFrage =
    QStringLiteral("Wollen Sie die Planung der Woche 03 im Jahr 2025  neu durchführen und die alte Planung überschreiben?");

// An order of the pump in a week of 2025, as another program writes it.
qortest::FremdeAnweisung auftrag(const QString& woche, const QString& anweisung, const QString& rueckmeldung)
{
    return {QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Rückmeldung],"
                           "[KeineWartung]) VALUES (?,'2025',?,'000009',?,?,'N')"),
            {kPumpe, woche, anweisung, rueckmeldung}};
}

// What another program does.
QList<qortest::FremdeAnweisung> aenderung(const QString& was)
{
    if (was == QLatin1String("zurueckgemeldet"))
        // The week's two orders reported, and a third one, reported too.
        return {{QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J', [Befund] = 'F' WHERE [Woche] = '03'"), {}},
                auftrag(QStringLiteral("03"), QStringLiteral("0092"), QStringLiteral("J"))};
    if (was == QLatin1String("geloescht")) return {{QStringLiteral("DELETE FROM [Auftrag] WHERE [Woche] = '03'"), {}}};
    if (was == QLatin1String("geplant"))
        return {auftrag(QStringLiteral("03"), QStringLiteral("0090"), QStringLiteral("N")),
                auftrag(QStringLiteral("03"), QStringLiteral("0091"), QStringLiteral("J"))};
    qFatal("unknown change");
}

// The rows of 2025: TeIndex|Anweisung|Woche|Rückmeldung, sorted.
QStringList zeilen(qortest::Fixture& fx)
{
    QStringList l;
    for (const QVariantList& r : fx.db()->query(QStringLiteral(
             "SELECT [TeIndex],[Anweisung],[Woche],[Rückmeldung] FROM [Auftrag] WHERE [Jahr] = '2025'")))
        l << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString() + QLatin1Char('|') +
                 r[3].toString();
    l.sort();
    return l;
}

}  // namespace

class TestNeuplanung : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { frmLogin::UserLevel = QStringLiteral("Administrator"); }

    // The week as a question shows it: equal after a change that leaves the
    // week's orders as they were (the table rebuilt with its rows in another
    // order, a row of another week changed), different after any change of
    // a value of the week (Null is not empty text).
    void wochenstand_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<bool>("gleich");
        QTest::addColumn<int>("auftraege");
        QTest::addColumn<int>("zurueckgemeldet");
        QTest::newRow("umgebaut") << QStringList{QStringLiteral("CREATE TABLE k AS SELECT * FROM [Auftrag] ORDER BY [Anweisung] DESC"),
                                                 QStringLiteral("DELETE FROM [Auftrag]"),
                                                 QStringLiteral("INSERT INTO [Auftrag] SELECT * FROM k"),
                                                 QStringLiteral("DROP TABLE k")}
                                  << true << 2 << 1;
        const auto eine = [](const char* sql) { return QStringList{QString::fromUtf8(sql)}; };
        QTest::newRow("andere Woche") << eine("UPDATE [Auftrag] SET [Text] = 'neu' WHERE [Woche] = '04'") << true << 2 << 1;
        QTest::newRow("Feld") << eine("UPDATE [Auftrag] SET [Text] = 'neu' WHERE [Anweisung] = '0090' AND [Woche] = '03'")
                              << false << 2 << 1;
        QTest::newRow("Null statt leer") << eine("UPDATE [Auftrag] SET [Bemerkung] = NULL WHERE [Woche] = '03'") << false << 2 << 1;
        QTest::newRow("zurückgemeldet") << eine("UPDATE [Auftrag] SET [Rückmeldung] = 'J' WHERE [Woche] = '03'") << false << 2 << 2;
        QTest::newRow("verschoben") << eine("UPDATE [Auftrag] SET [Woche] = '03' WHERE [Woche] = '04'") << false << 3 << 1;
    }
    void wochenstand()
    {
        QFETCH(QStringList, sql);
        qortest::Fixture fx;
        for (const qortest::FremdeAnweisung& a : {auftrag(QStringLiteral("03"), QStringLiteral("0090"), QStringLiteral("N")),
                                                  auftrag(QStringLiteral("03"), QStringLiteral("0091"), QStringLiteral("J")),
                                                  auftrag(QStringLiteral("04"), QStringLiteral("0090"), QStringLiteral("N"))})
            fx.db()->execute(a.sql, a.werte);
        fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [Bemerkung] = '', [Text] = 'alt'"));
        const planung::Wochenstand vorher = planung::WochenstandLesen(*fx.db(), QStringLiteral("2025"), QStringLiteral("03"));
        QCOMPARE(vorher.auftraege, qint64(2));
        QList<qortest::FremdeAnweisung> anweisungen;
        for (const QString& a : sql) anweisungen.append({a, {}});
        QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), anweisungen));
        const planung::Wochenstand jetzt = planung::WochenstandLesen(*fx.db(), QStringLiteral("2025"), QStringLiteral("03"));
        QTEST(jetzt == vorher, "gleich");
        QTEST(int(jetzt.auftraege), "auftraege");
        QTEST(int(jetzt.zurueckgemeldet), "zurueckgemeldet");
    }

    // vorher: the week planned before (two open orders) or not; the change at
    // the first question (erste) or at the overwrite question (neu); the
    // answers; the questions and messages expected; whether the run plans.
    // Week 04 is planned too and stays whatever happens.
    void neuplanen_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("vorher");
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("wann");
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<bool>("geplant");
        const QString admin = QStringLiteral("Administrator");
        const QString nochmal = QStringLiteral("Die Woche 03/2025 wurde inzwischen von einem anderen Programm geändert; es "
                                               "wurde nichts geplant. Sie hat jetzt 3 Aufträge, davon 3 zurückgemeldet.\n\n") +
                                kNeuFrage + QStringLiteral("\n\nDie Rückmeldungen gehen mit der alten Planung verloren.");
        const QString mitRueckmeldung =
            kNeuFrage + QStringLiteral("\n\nDie Woche hat 2 Aufträge, davon 1 bereits zurückgemeldet; diese Rückmeldungen gehen "
                                       "verloren.");
        const QList<int> ja{vbYes, vbYes}, jaJaJa{vbYes, vbYes, vbYes}, jaJaNein{vbYes, vbYes, vbNo};
        QTest::newRow("unverändert") << admin << true << "" << "" << ja << QStringList{kErsteFrage, kNeuFrage} << true;
        QTest::newRow("zurückgemeldet bei der Frage, Ja")
            << admin << true << "zurueckgemeldet" << "neu" << jaJaJa << QStringList{kErsteFrage, kNeuFrage, nochmal} << true;
        QTest::newRow("zurückgemeldet bei der Frage, Nein")
            << admin << true << "zurueckgemeldet" << "neu" << jaJaNein << QStringList{kErsteFrage, kNeuFrage, nochmal} << false;
        // Nothing left to lose: planned without a second question.
        QTest::newRow("gelöscht bei der Frage") << admin << true << "geloescht" << "neu" << ja
                                                << QStringList{kErsteFrage, kNeuFrage} << true;
        // Planned by another program while the first question waited: the
        // overwrite question comes, with the reported order.
        QTest::newRow("geplant bei der ersten Frage")
            << admin << false << "geplant" << "erste" << ja << QStringList{kErsteFrage, mitRueckmeldung} << true;
        QTest::newRow("geplant bei der ersten Frage, Werker")
            << QStringLiteral("Werker") << false << "geplant" << "erste" << ja
            << QStringList{kErsteFrage, QStringLiteral("Als Werker dürfen Sie nicht eine bereits geplante Woche noch einmal planen")}
            << false;
    }

    void neuplanen()
    {
        QFETCH(QString, level);
        QFETCH(bool, vorher);
        QFETCH(QString, was);
        QFETCH(QString, wann);
        QFETCH(QList<int>, antworten);
        QFETCH(QStringList, prompts);
        QFETCH(bool, geplant);
        qortest::Fixture fx;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle 1"));
        fx.addKopf(kPumpe, QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Pumpe P1"));
        fx.addPosition(kPumpe, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Lager prüfen"));
        QList<qortest::FremdeAnweisung> alt{auftrag(QStringLiteral("04"), QStringLiteral("0090"), QStringLiteral("N"))};
        if (vorher)
            alt << auftrag(QStringLiteral("03"), QStringLiteral("0090"), QStringLiteral("N"))
                << auftrag(QStringLiteral("03"), QStringLiteral("0091"), QStringLiteral("N"));
        for (const qortest::FremdeAnweisung& a : alt) fx.db()->execute(a.sql, a.werte);

        QStringList nachDerAenderung = zeilen(fx);
        const auto aendern = [&] {
            QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), aenderung(was)));
            nachDerAenderung = zeilen(fx);
        };
        qortest::BeiDerFrage ersteFrage(kErsteFrage, [&] {
            if (wann == QLatin1String("erste")) aendern();
        });
        qortest::BeiDerFrage neuFrage(kNeuFrage, [&] {
            if (wann == QLatin1String("neu")) aendern();
        });
        qortest::EchteMeldungen meldungen;
        meldungen.antworte(antworten);

        frmLogin::UserLevel = level;
        strWerkerGewerk = QString();
        frmAuftragsplanung w;
        w.Vorbereiten();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
        qortest::fokus(w.txtJahr);
        qortest::markiere(w.txtJahr);
        qortest::tippe(w.txtJahr, QStringLiteral("2025"));
        qortest::fokus(w.dbcWoche);
        qortest::tippe(w.dbcWoche, QStringLiteral("03"));
        QTest::keyClick(w.dbcWoche, Qt::Key_Return);
        QVERIFY(qortest::warteBis([&w] { return !QApplication::activeModalWidget() || QApplication::activeModalWidget() == &w; }));
        QVERIFY(qortest::warteAufRuhe());

        QCOMPARE(meldungen.prompts, prompts);
        const QStringList z = zeilen(fx);
        if (geplant) {
            // Week 03 is the pump's one weekly order; week 04 as it was.
            QCOMPARE(z, (QStringList{kPumpe + QStringLiteral("|0010|03|N"), kPumpe + QStringLiteral("|0090|04|N")}));
            QCOMPARE(w.lblTitel->text(), QStringLiteral("1 langfristige Aufträge geplant. Warte auf Eingaben"));
        } else {
            // Nothing written: the rows as the other program left them.
            QCOMPARE(z, nachDerAenderung);
        }
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestNeuplanung)
#include "tst_neuplanung.moc"
