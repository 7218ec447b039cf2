// The planning run: a small plant planned for one week and for the year's
// short-term work, re-planning a planned week, failures, the input checks,
// and the planning window's role rules.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/clock.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "planning/frmAuftragsplanung.h"
#include "planning/planungslauf.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"

using namespace planung;

namespace {

// Halle 1 with the components P1 (no windows), M1 (window "45" to "05") and
// N1 (reference year 2026), a template with a position, positions of both
// interval types and a heading line.
struct Anlage {
    // Every test builds its own Anlage, so each starts from the same plant rows; db() and the
    // helpers below all reach the database through this fixture.
    qortest::Fixture fx;
    // Pins "now" to Monday 3 March 2025: the window's default year (2025 in werkerWindow) and the
    // order date "03.03.2025" checked in weekRunWritesExactlyTheDueRows both come from this clock.
    qortest::FixedClock clock{QDateTime(QDate(2025, 3, 3), QTime(9, 0))};

    // Sets up Halle 1 under ROOTProtok, with the children P1, M1 and N1, and a template under
    // ROOTKatalo; the tests expect the template never to be planned.
    Anlage()
    {
        auto& db = *fx.db();
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle 1"));
        fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Pumpe P1"));
        fx.addKopf(QStringLiteral("0000000003"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Motor M1"));
        fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Neu N1"));
        fx.addKopf(QStringLiteral("0000000004"), QStringLiteral("ROOTKatalo"), QStringLiteral("F"), QStringLiteral("Vorlage"),
                   QStringLiteral("1"));
        // M1 gets reference week 10, KeineWartung 'J', a window from week 45 to week 05 that wraps
        // over the year's end, and cost centre K7. Both week 03 and week 00 fall inside that
        // window, so M1's orders carry 'J'.
        db.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [BezugsWoche] = '10', [KeineWartung] = 'J', "
                                  "[KeineWartungWocheVon1] = '45', [KeineWartungWocheBis1] = '05', [Kostenstelle] = 'K7' "
                                  "WHERE [FileIndex] = '0000000003'"));
        // A reference year after the planned year keeps N1 out of every 2025 run.
        db.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [BezugsJahr] = '2026' WHERE [FileIndex] = '0000000005'"));

        fx.addPosition(QStringLiteral("0000000002"), QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("Pumpe"),
                       QString(), QStringLiteral("L"));
        // Added without an interval argument. The week-03 run plans this P1 row as due.
        fx.addPosition(QStringLiteral("0000000002"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Lager prüfen"));
        // A 4W position that is not due in week 03, so it shows that the interval is checked per
        // position and not per component.
        fx.addPosition(QStringLiteral("0000000002"), QStringLiteral("000001"), QStringLiteral("0020"), QStringLiteral("Öl wechseln"),
                       QStringLiteral("4W"));
        // With "K", these positions are planned only by the short-term run (week "00"). The
        // week-03 run leaves them out.
        fx.addPosition(QStringLiteral("0000000002"), QStringLiteral("000002"), QStringLiteral("0010"), QStringLiteral("Sichtprüfung"),
                       QStringLiteral("WT"), QStringLiteral("K"));
        fx.addPosition(QStringLiteral("0000000003"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Motor prüfen"));
        fx.addPosition(QStringLiteral("0000000003"), QStringLiteral("000001"), QStringLiteral("0020"), QStringLiteral("Motor hören"),
                       QStringLiteral("1T"), QStringLiteral("K"));
        fx.addPosition(QStringLiteral("0000000005"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Neu prüfen"));
        fx.addPosition(QStringLiteral("0000000004"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Vorlage"));
        // Betriebszustand 'R' on M1's long-term position; the order copies it into
        // BetriebszustandXL.
        db.execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Betriebszustand] = 'R' WHERE [Text] = 'Motor prüfen'"));
    }

    db::Database& db() { return *fx.db(); }

    // TeIndex|Objekt|Anweisung|Woche|KeineWartung of the year's rows, sorted.
    QStringList zeilen(const QString& jahr = QStringLiteral("2025"))
    {
        // Joins each row's columns with '|'. The ORDER BY makes the list stable, so tests can
        // compare it whole.
        QStringList l;
        for (const QVariantList& r :
             db().query(QStringLiteral("SELECT [TeIndex],[Objekt],[Anweisung],[Woche],[KeineWartung] FROM [Auftrag] "
                                       "WHERE [Jahr] = ? ORDER BY [Woche],[TeIndex],[Objekt],[Anweisung]"),
                        {jahr})) {
            QStringList t;
            for (const QVariant& v : r) t << v.toString();
            l << t.join(QLatin1Char('|'));
        }
        return l;
    }

    // Inserts an already planned P1 order whose object 000009 and instruction 0090 exist in no
    // position, so it can never be mistaken for a newly planned row. rueckmeldung 'J' marks it as
    // reported, and KeineWartung is always 'N'.
    void alteZeile(const QString& woche, const QString& rueckmeldung)
    {
        db().execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Rückmeldung],"
                                    "[KeineWartung]) VALUES ('0000000002','2025',?,'000009','0090',?,'N')"),
                     {woche, rueckmeldung});
    }
};

// Level defaults to Administrator; the fourth field is always left empty.
PlanungsEingabe eingabe(const QString& jahr, const QString& woche, const QString& level = QStringLiteral("Administrator"))
{
    return PlanungsEingabe{jahr, woche, level, QString()};
}

// A run answered Yes, with the status texts it showed.
PlanungsErgebnis planeJa(Anlage& a, const QString& woche, QStringList& status, qortest::MessageRecorder& msg)
{
    // Only one answer is queued, enough for the single confirmation question of a week with no
    // orders yet.
    msg.answer({vbYes});
    PlanungsAnzeige anzeige;
    // Only the status callback is set; each status text is collected in order.
    anzeige.status = [&](const QString& s) { status << s; };
    return Planen(a.db(), eingabe(QStringLiteral("2025"), woche), anzeige);
}

}  // namespace

// Drives Planen directly and through frmAuftragsplanung, with questions answered by
// MessageRecorder; tests that set frmLogin::UserLevel or strWerkerGewerk clear them again at the
// end.
class TestPlanungslauf : public QObject {
    Q_OBJECT

private slots:
    void weekRunWritesExactlyTheDueRows()
    {
        Anlage a;
        qortest::MessageRecorder msg;
        QStringList status;
        // The week is passed unpadded as "3"; the result and the question both show it padded as
        // "03".
        const PlanungsErgebnis r = planeJa(a, QStringLiteral("3"), status, msg);

        QCOMPARE(r.ende, PlanungsErgebnis::Geplant);
        QCOMPARE(r.woche, QStringLiteral("03"));
        // The whole prompt is compared exactly, including the doubled space before "im".
        QCOMPARE(msg.prompts(), QStringList{QStringLiteral(
                                    "Wollen Sie die Planung der langfristigen Aufträge für die Woche 03  im Jahr 2025 jetzt wirklich durchführen?")});
        // P1: 1W due, 4W not (54 weeks after week 01 of 2024); M1 in its window;
        // neither the template, nor N1 (reference year 2026), nor short-term rows.
        QCOMPARE(a.zeilen(), (QStringList{QStringLiteral("0000000002|000001|0010|03|N"),
                                          QStringLiteral("0000000003|000001|0010|03|J")}));
        // The last status counts the orders written and then returns to the waiting text; an
        // earlier status names week and year.
        QCOMPARE(status.last(), QStringLiteral("2 langfristige Aufträge geplant. Warte auf Eingaben"));
        QVERIFY(status.contains(QStringLiteral("Woche 03/2025 wird geplant")));

        // M1's single order takes the component name from the header, K7 from the header, 'R' from
        // the position, the date from the fixed clock, 'N' as not yet reported and IntervallTyp
        // 'L'.
        const QList<QVariantList> m = a.db().query(
            QStringLiteral("SELECT [KompBezeichnung],[Kostenstelle],[BetriebszustandXL],[Datum],[Rückmeldung],[IntervallTyp] "
                           "FROM [Auftrag] WHERE [TeIndex] = '0000000003'"));
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0], (QVariantList{QStringLiteral("Motor M1"), QStringLiteral("K7"), QStringLiteral("R"),
                                     QStringLiteral("03.03.2025"), QStringLiteral("N"), QStringLiteral("L")}));
    }

    // The progress runs over every position of the query (due or not); an
    // order keeps a position's Null as Null; a key written in other case
    // still finds its component.
    void progressValuesAndKeys()
    {
        Anlage a;
        // The header key uses upper case "AB" while the position below uses "ab": the position
        // still finds its component, because K1's order gets the name "Klein K1".
        a.fx.addKopf(QStringLiteral("000000AB06"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Klein K1"));
        a.fx.addPosition(QStringLiteral("000000ab06"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Klein prüfen"));
        // This Null must reach K1's order as SQL Null, while P1's copy of the same column is text.
        a.db().execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Sicherheitshinweis] = NULL WHERE [TeNummer] = '000000ab06'"));
        qortest::MessageRecorder msg;
        msg.answer({vbYes});
        QList<int> maxima, werte;
        PlanungsAnzeige anzeige;
        anzeige.fortschrittMaximum = [&](int m) { maxima << m; };
        anzeige.fortschritt = [&](int v) { werte << v; };
        const PlanungsErgebnis r = Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("03")), anzeige);
        // P1's 1W position, M1 and K1 are written; P1's 4W position is read but not due.
        QCOMPARE(r.geschrieben, 3);
        // P1 1W and 4W, M1, K1: four long-term positions.
        QCOMPARE(maxima, (QList<int>{0, 4}));
        // The value starts at 0, rises by one per position read, due or not, up to the maximum of
        // 4, and is reset to 0 at the end.
        QCOMPARE(werte, (QList<int>{0, 0, 1, 2, 3, 4, 0}));
        // SQLite's typeof shows whether a stored value is Null or text, which a QVariant
        // comparison would blur.
        const QList<QVariantList> z = a.db().query(
            QStringLiteral("SELECT [TeIndex], [KompBezeichnung], typeof([SicherheitsHinweis]), typeof([Option1]) FROM [Auftrag] "
                           "WHERE [TeIndex] IN ('0000000002', '000000ab06') ORDER BY [TeIndex]"));
        QCOMPARE(z, (QList<QVariantList>{
                        {QStringLiteral("0000000002"), QStringLiteral("Pumpe P1"), QStringLiteral("text"), QStringLiteral("null")},
                        {QStringLiteral("000000ab06"), QStringLiteral("Klein K1"), QStringLiteral("null"), QStringLiteral("null")}}));
    }

    void shortTermRunPlansTheYear()
    {
        Anlage a;
        qortest::MessageRecorder msg;
        QStringList status;
        // Week "00" switches to the short-term run for the whole year, so the question names only
        // the year.
        const PlanungsErgebnis r = planeJa(a, QStringLiteral("00"), status, msg);
        QCOMPARE(r.ende, PlanungsErgebnis::Geplant);
        QCOMPARE(msg.last(),
                 QStringLiteral("Wollen Sie die Planung der kurzfristigen Aufträge für das Jahr 2025 jetzt wirklich durchführen?"));
        // "00" lies in the window "45" to "05".
        QCOMPARE(a.zeilen(), (QStringList{QStringLiteral("0000000002|000002|0010|00|N"),
                                          QStringLiteral("0000000003|000001|0020|00|J")}));
        QCOMPARE(status.last(), QStringLiteral("2 kurzfristige Aufträge geplant. Warte auf Eingaben"));
    }

    // Each row gives a user level, the queued answers, the last message expected, whether the old
    // unreported week-03 row survives, and how many new week-03 rows appear.
    void replanning_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<QString>("letzteMeldung");
        QTest::addColumn<bool>("alteZeilenDa");
        QTest::addColumn<int>("neueZeilen");
        // A Werker gets the refusal as the last message, and nothing in the week changes.
        QTest::newRow("Werker refused") << "Werker" << QList<int>{vbYes}
                                        << "Als Werker dürfen Sie nicht eine bereits geplante Woche noch einmal planen" << true << 0;
        // The week holds a reported order: the question says it will be lost.
        const QString frage = QStringLiteral(
            "Wollen Sie die Planung der Woche 03 im Jahr 2025  neu durchführen und die alte Planung überschreiben?\n\n"
            "Die Woche hat 2 Aufträge, davon 1 bereits zurückgemeldet; diese Rückmeldungen gehen verloren.");
        // Yes to the first question but No to overwriting: the old rows stay and nothing is added.
        QTest::newRow("Administrator, No") << "Administrator" << QList<int>{vbYes, vbNo} << frage << true << 0;
        // A Master who answers Yes twice: both old week-03 rows are replaced by the two due
        // orders.
        QTest::newRow("Master, Yes") << "Master" << QList<int>{vbYes, vbYes} << frage << false << 2;
    }

    void replanning()
    {
        QFETCH(QString, level);
        QFETCH(QList<int>, antworten);
        Anlage a;
        // With one unreported and one reported row in week 03, the question adds the count
        // sentence; week 04 is a control row.
        a.alteZeile(QStringLiteral("03"), QStringLiteral("N"));
        a.alteZeile(QStringLiteral("03"), QStringLiteral("J"));   // already reported
        a.alteZeile(QStringLiteral("04"), QStringLiteral("N"));   // another week stays
        qortest::MessageRecorder msg;
        // Each answer is queued on its own, in the order the questions come.
        for (int x : antworten) msg.answer({x});
        Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("03"), level));
        QTEST(msg.last(), "letzteMeldung");
        // "Nein" is the default of the question that loses findings.
        if (level != QLatin1String("Werker")) QCOMPARE(msg.shown().last().style, int(vbYesNo + vbExclamation + vbDefaultButton2));
        const QStringList z = a.zeilen();
        // The unreported old row identifies whether the old planning survived.
        QTEST(z.contains(QStringLiteral("0000000002|000009|0090|03|N")), "alteZeilenDa");
        QFETCH(int, neueZeilen);
        // If nothing new was written, the two old rows remain, so 0 + 2 = 2. If planning ran, old
        // rows are gone and only new ones count, so 2 + 0 = 2.
        QCOMPARE(z.filter(QStringLiteral("|03|")).size(), neueZeilen + (neueZeilen == 0 ? 2 : 0));
        // Re-planning week 03 never touches week 04.
        QVERIFY(z.contains(QStringLiteral("0000000002|000009|0090|04|N")));
    }

    // A week without reported orders keeps the plain question.
    void replanningWithoutFindingsAsksPlainly()
    {
        // One unreported old row gives the plain question with plain Yes/No: no warning icon and
        // no second default button.
        Anlage a;
        a.alteZeile(QStringLiteral("03"), QStringLiteral("N"));
        qortest::MessageRecorder msg;
        msg.answer({vbYes, vbNo});
        Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("03"), QStringLiteral("Administrator")));
        QCOMPARE(msg.last(), QStringLiteral("Wollen Sie die Planung der Woche 03 im Jahr 2025  neu durchführen und die alte Planung überschreiben?"));
        // Compared with the reported case, vbExclamation and vbDefaultButton2 are both absent
        // here.
        QCOMPARE(msg.shown().last().style, int(vbYesNo));
    }

    void emptyQueryKeepsThePlannedWeek()
    {
        Anlage a;
        // Year 2020 has a planned week 03 but no due positions at all.
        a.db().execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung]) "
                                      "VALUES ('0000000002','2020','03','000009','0090')"));
        qortest::MessageRecorder msg;
        msg.answer({vbYes, vbYes});
        // Even with both questions answered Yes, the run ends as NichtsZuPlanen and the old 2020
        // row is still there.
        const PlanungsErgebnis r = Planen(a.db(), eingabe(QStringLiteral("2020"), QStringLiteral("03")));
        QCOMPARE(r.ende, PlanungsErgebnis::NichtsZuPlanen);
        QCOMPARE(msg.last(), QStringLiteral("Es gibt keine Aufträge zu planen"));
        QCOMPARE(a.zeilen(QStringLiteral("2020")).size(), 1);
    }

    void databaseErrorLeavesTheWeekAsItWas()
    {
        Anlage a;
        // Uses 'J' so the replacing run has to ask the findings question before it deletes.
        a.alteZeile(QStringLiteral("03"), QStringLiteral("J"));
        // The second order written fails.
        a.db().execute(QStringLiteral("CREATE TRIGGER fehler BEFORE INSERT ON [Auftrag] WHEN NEW.TeIndex = '0000000003' "
                                      "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));
        qortest::MessageRecorder msg;
        // Yes to the run and Yes to overwriting, so the failure happens while the new orders are
        // being written.
        msg.answer({vbYes, vbYes});
        QStringList status;
        PlanungsAnzeige anzeige;
        anzeige.status = [&](const QString& s) { status << s; };
        const PlanungsErgebnis r = Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("03")), anzeige);
        // The error ends the run as Fehler, with a critical box that quotes the database text and
        // says the week was not planned.
        QCOMPARE(r.ende, PlanungsErgebnis::Fehler);
        QCOMPARE(msg.shown().last().style, int(vbCritical));
        QVERIFY(msg.last().contains(QStringLiteral("Platte voll")));
        QVERIFY(msg.last().contains(QStringLiteral("Die Planung der Woche 03/2025 wurde nicht durchgeführt")));
        // The deleted old row is back and P1's new row is gone: the delete and the inserts are
        // undone together.
        QCOMPARE(a.zeilen(), QStringList{QStringLiteral("0000000002|000009|0090|03|N")});
        // No transaction is left open after the failure.
        QCOMPARE(a.db().transactionLevel(), 0);
        QCOMPARE(status.last(), QStringLiteral("Warte auf Eingaben"));
    }

    void positionWithoutSpacingIsPassedOverAndCounted()
    {
        Anlage a;
        // An interval spacing of 0 and an empty reference week each make a due date impossible to
        // compute.
        a.db().execute(QStringLiteral("UPDATE [Intervalle] SET [Abstand] = 0 WHERE [Intervall] = '4W'"));
        a.db().execute(QStringLiteral("UPDATE [ProtokollKopf] SET [BezugsWoche] = '' WHERE [FileIndex] = '0000000003'"));
        qortest::MessageRecorder msg;
        msg.answer({vbYes});
        const PlanungsErgebnis r = Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("03")));
        QCOMPARE(r.ende, PlanungsErgebnis::Geplant);
        // Only P1's 1W order is written, and the run still ends as Geplant.
        QCOMPARE(r.geschrieben, 1);
        QCOMPARE(r.uebergangen, 2);   // 4W with spacing 0; M1 without reference week
        // The skipped positions are reported after the run with a warning icon, in the plural
        // form.
        QCOMPARE(msg.shown().last().style, int(vbExclamation));
        QVERIFY(msg.last().startsWith(QStringLiteral("2 Positionen wurden übergangen")));
        QVERIFY(msg.last().endsWith(QStringLiteral("(Bezugsjahr, Bezugswoche oder Abstand fehlt oder ist keine Zahl)")));
    }

    // One position passed over, for a reference year that is present but no number.
    void onePositionPassedOverIsSingular()
    {
        Anlage a;
        // The reference year is present but not a number; it is treated like a missing one and
        // counted once.
        a.db().execute(QStringLiteral("UPDATE [ProtokollKopf] SET [BezugsJahr] = '1x' WHERE [FileIndex] = '0000000003'"));
        qortest::MessageRecorder msg;
        msg.answer({vbYes});
        const PlanungsErgebnis r = Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("03")));
        QCOMPARE(r.uebergangen, 1);
        QCOMPARE(msg.last(), QStringLiteral("1 Position wurde übergangen, weil sich ihre Fälligkeit nicht bestimmen ließ "
                                            "(Bezugsjahr, Bezugswoche oder Abstand fehlt oder ist keine Zahl)"));
    }

    // PruefeJahrWoche is checked alone, without a database: each row gives the raw year and week,
    // the values after the check, the message and the field to focus.
    void inputChecks_data()
    {
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QString>("woche");
        QTest::addColumn<QString>("jahrDanach");
        QTest::addColumn<QString>("wocheDanach");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("fokus");
        // A one-digit week is padded to two digits with no message.
        QTest::newRow("week 5") << "2025" << "5" << "2025" << "05" << "" << int(Eingabefeld::Keines);
        // 53 is over the range and puts focus on the week.
        QTest::newRow("week 53") << "2025" << "53" << "2025" << "53" << kMeldungWochenbereich << int(Eingabefeld::Woche);
        // A short year is padded to four digits; "00" is a valid week.
        QTest::newRow("year 16") << "16" << "00" << "0016" << "00" << "" << int(Eingabefeld::Keines);
        // A blank year stays as entered and gets the year message.
        QTest::newRow("no year") << " " << "03" << " " << "03" << kMeldungJahr << int(Eingabefeld::Jahr);
        QTest::newRow("no week") << "2025" << "" << "2025" << "" << kMeldungWoche << int(Eingabefeld::Woche);
        // Letters in the week give the range message, not the missing-week message.
        QTest::newRow("week no number") << "2025" << "x1" << "2025" << "x1" << kMeldungWochenbereich << int(Eingabefeld::Woche);
        QTest::newRow("year no number") << "20a5" << "03" << "20a5" << "03" << kMeldungJahr << int(Eingabefeld::Jahr);
    }

    void inputChecks()
    {
        QFETCH(QString, jahr);
        QFETCH(QString, woche);
        // Returns the padded values together with the message and the field, so the window can
        // show the message and move focus in one step.
        const JahrWoche jw = PruefeJahrWoche(jahr, woche);
        QTEST(jw.jahr, "jahrDanach");
        QTEST(jw.woche, "wocheDanach");
        QTEST(jw.meldung, "meldung");
        QTEST(int(jw.fokus), "fokus");
    }

    void refusedInputWritesNothing()
    {
        Anlage a;
        qortest::MessageRecorder msg;
        // Week 53 stops the run before any question: no answer is queued, and the only prompt is
        // the range message.
        const PlanungsErgebnis r = Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("53")));
        QCOMPARE(r.ende, PlanungsErgebnis::Eingabe);
        QCOMPARE(msg.prompts(), QStringList{kMeldungWochenbereich});
        QVERIFY(a.zeilen().isEmpty());
    }

    // The run goes on only on "Ja": a question left without that answer
    // (closed, or ended by the program) plans nothing.
    void onlyYesPlans_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::newRow("Nein") << int(vbNo);
        QTest::newRow("Abbrechen") << int(vbCancel);
        // 0 stands for a question closed without any button.
        QTest::newRow("keine Antwort") << 0;
    }
    void onlyYesPlans()
    {
        QFETCH(int, antwort);
        Anlage a;
        qortest::MessageRecorder msg;
        msg.answer({antwort});
        const PlanungsErgebnis r = Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("03")));
        QCOMPARE(r.ende, PlanungsErgebnis::Abgebrochen);
        // Any answer other than Yes ends the run with no further message.
        QCOMPARE(msg.count(), 1);
        QVERIFY(a.zeilen().isEmpty());
    }

    void auswerterMayNotPlan()
    {
        Anlage a;
        qortest::MessageRecorder msg;
        // An Auswerter is refused silently: the result is NichtErlaubt and no box is shown.
        const PlanungsErgebnis r = Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("03"), QStringLiteral("Auswerter")));
        QCOMPARE(r.ende, PlanungsErgebnis::NichtErlaubt);
        QCOMPARE(msg.count(), 0);

        // In the window: "&Planen" is disabled and Enter in the week field does nothing.
        frmLogin::UserLevel = QStringLiteral("Auswerter");
        // The window reads frmLogin::UserLevel in Vorbereiten, so the level must be set before
        // that call.
        frmAuftragsplanung w;
        w.Vorbereiten();
        QVERIFY(!w.cmdPlanen->isEnabled());
        w.dbcWoche->setEditText(QStringLiteral("03"));
        w.dbcWoche->setFocus();
        QTest::keyClick(w.dbcWoche, Qt::Key_Return);
        // Enter in the week field would start a run for other levels. For an Auswerter no message
        // and no row appear.
        QCOMPARE(msg.count(), 0);
        QVERIFY(a.zeilen().isEmpty());
    }

    void leavingTheWeekFieldFillsTheFilterLists()
    {
        Anlage a;
        qortest::MessageRecorder msg;
        msg.answer({vbYes});
        // Plans week 03 first, so the window has orders from which to fill its filter lists.
        Planen(a.db(), eingabe(QStringLiteral("2025"), QStringLiteral("03")));
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmAuftragsplanung w;
        w.Vorbereiten();
        w.dbcKostenstelle->setEditText(QStringLiteral("K*"));
        w.dbcWoche->setEditText(QString());
        // Leaving an empty week clears the cost-centre filter typed before and leaves the lists
        // unread.
        w.dbcWoche_LostFocus();
        QCOMPARE(w.dbcKostenstelle->currentText(), QString());   // reset, lists not read
        QCOMPARE(w.dbcKostenstelle->count(), 0);
        w.dbcWoche->setEditText(QStringLiteral("3"));
        // Leaving "3" pads it to "03" and reads the trades and cost centres of week 03's orders.
        w.dbcWoche_LostFocus();
        QCOMPARE(w.dbcWoche->currentText(), QStringLiteral("03"));
        QCOMPARE(w.dbcGewerk->count(), 1);
        // The list holds the empty cost centre of P1 first and then K7 of M1.
        QCOMPARE(w.dbcKostenstelle->count(), 2);   // "" of P1 and "K7" of M1
        QCOMPARE(w.dbcKostenstelle->itemText(1), QStringLiteral("K7"));
        QCOMPARE(w.dbcGewerk->currentText(), QString());
        // The level is global and would leak into later tests.
        frmLogin::UserLevel.clear();
    }

    // Year and week take digits by every way of input; Delete (X11 text
    // "\x7f") works; a typed week stays as typed (no completion from the list).
    void yearAndWeekByEveryWay()
    {
        Anlage a;
        qortest::MessageRecorder msg;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmAuftragsplanung w;
        w.Vorbereiten();
        struct Fall {
            QWidget* box;
            const char* weg;
            QString vorher, eingabe, nachher;
        };
        // Each case gives the box, the way of input passed to gibEin, the text before, the input
        // and the text expected. Pasting or dropping text with any non-digit is refused whole;
        // typing drops only the letters; Delete on "2025" leaves "025".
        const QList<Fall> faelle{
            {w.txtJahr, "einfuegen", "", "abcd", ""},   {w.txtJahr, "einfuegen", "", "2025", "2025"},
            {w.txtJahr, "fallen", "", "20x5", ""},       {w.txtJahr, "tippe", "", "2a0b25", "2025"},
            {w.txtJahr, "entf", "2025", "", "025"},     {w.dbcWoche, "einfuegen", "", "x3", ""},
            {w.dbcWoche, "tippe", "", "0", "0"},         {w.dbcWoche, "einfuegen", "", "03", "03"},
        };
        for (const Fall& c : faelle) {
            const QString weg = QLatin1String(c.weg);
            const QString ist = qortest::gibEin(c.box, weg, c.vorher, c.eingabe);
            // On failure the message names the box, the way of input and the text actually found.
            QVERIFY2(ist == c.nachher, qPrintable(c.box->objectName() + QLatin1Char(' ') + weg + QLatin1String(": ") + ist));
        }
        frmLogin::UserLevel.clear();
    }

    // The question names year and week as the boxes show them at that moment.
    void boxesShowThePaddedValuesBeforeTheQuestion()
    {
        Anlage a;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmAuftragsplanung w;
        w.Vorbereiten();
        QStringList gesehen;
        // The handler records each prompt together with both boxes' texts at the moment of asking.
        // It answers No, so neither planning nor printing runs.
        msg::setHandler([&](const QString& prompt, int) {
            gesehen << prompt + QStringLiteral(" | ") + w.txtJahr->text() + QLatin1Char('/') + w.dbcWoche->currentText();
            return int(vbNo);
        });
        // Both the Planen and Drucken buttons must pad "24" and "5" into the boxes before their
        // question.
        for (auto* knopf : {w.cmdPlanen, w.cmdDrucken}) {
            w.txtJahr->setText(QStringLiteral("24"));
            w.dbcWoche->setEditText(QStringLiteral("5"));
            QTest::mouseClick(knopf, Qt::LeftButton);
        }
        // An empty handler removes the recorder, so later tests get the default handling back.
        msg::setHandler({});
        frmLogin::UserLevel.clear();
        // Both prompts keep their own doubled spaces, so they are compared exactly.
        QCOMPARE(gesehen, (QStringList{
                              "Wollen Sie die Planung der langfristigen Aufträge für die Woche 05  im Jahr 0024 jetzt wirklich "
                              "durchführen? | 0024/05",
                              "Aufträge für die Woche 05 im Jahr 0024  jetzt wirklich drucken? | 0024/05"}));
    }

    void werkerWindow()
    {
        Anlage a;
        qortest::MessageRecorder msg;
        msg.answer({vbYes});
        frmLogin::UserLevel = QStringLiteral("Werker");
        // A Werker's trade comes from the global strWerkerGewerk, which the window reads in
        // Vorbereiten.
        strWerkerGewerk = QStringLiteral("Elektro");
        frmAuftragsplanung w;
        w.Vorbereiten();
        // The year defaults to the fixed clock's year.
        QCOMPARE(w.txtJahr->text(), QStringLiteral("2025"));
        QCOMPARE(w.dbcGewerk->currentText(), QStringLiteral("Elektro"));
        // For a Werker, both the trade box and its button are locked to that trade, while planning
        // stays allowed.
        QVERIFY(!w.dbcGewerk->isEnabled());
        QVERIFY(!w.cmdGewerk->isEnabled());
        QVERIFY(w.cmdPlanen->isEnabled());

        w.dbcWoche->setEditText(QStringLiteral("3"));
        w.dbcWoche->setFocus();
        // Enter in the week field pads "3" and runs the planning, answered by the single queued
        // Yes.
        QTest::keyClick(w.dbcWoche, Qt::Key_Return);
        QCOMPARE(w.dbcWoche->currentText(), QStringLiteral("03"));
        // The run's final status text appears in lblTitel.
        QCOMPARE(w.lblTitel->text(), QStringLiteral("2 langfristige Aufträge geplant. Warte auf Eingaben"));
        QCOMPARE(w.dbcGewerk->currentText(), QStringLiteral("Elektro"));
        QCOMPARE(w.dbcGewerk->count(), 1);   // the trades of the week's orders
        // Letters are dropped with a beep.
        QTest::keyClick(w.txtJahr, Qt::Key_A);
        // A letter in the year is refused, with one beep counted by the window.
        QCOMPARE(w.beepCount(), 1);
        // A new year of four digits empties the week and reads its planned weeks.
        w.txtJahr->setText(QStringLiteral("2024"));
        QCOMPARE(w.dbcWoche->currentText(), QString());
        w.txtJahr->setText(QStringLiteral("2025"));
        // Returning to 2025 lists only week 03, the one week planned above.
        QCOMPARE(w.dbcWoche->count(), 1);
        QCOMPARE(w.dbcWoche->itemText(0), QStringLiteral("03"));
        frmLogin::UserLevel.clear();
        // Both globals are cleared so later tests see no Werker trade.
        strWerkerGewerk.clear();
    }
};

QTEST_MAIN(TestPlanungslauf)
#include "tst_planungslauf.moc"
