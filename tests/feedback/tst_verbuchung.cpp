// Week deletion and booking into the yearly archive.
#include <QtTest>
#include <QtWidgets>

#include "core/messages.h"

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "db/schema.h"
#include "feedback/frmRueckmeldung.h"
#include "feedback/verbuchung.h"
#include "print/PrinterF.h"
#include "tests/support/fakeprinter.h"
#include "tests/feedback/feedbackfixture.h"

using namespace rueckmeldung;
using fbtest::Order;

namespace {

// Seeds one header and six orders of 2016 that differ only in week, object number, KeineWartung
// and Rückmeldung. The expected results in the tests below are traced from these six rows.
void fillYear(qortest::Fixture& fx)
{
    fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"));
    // Every order gets the same header, "Pumpe", year "2016", "0010" and "Elektro", so only the
    // week and the two flags decide how an order is booked.
    auto o = [&](const char* woche, const char* objekt, const char* kw, const char* rm) {
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QLatin1String(woche),
                              QLatin1String(objekt), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("KeineWartung"), QLatin1String(kw)}, {QStringLiteral("Rückmeldung"), QLatin1String(rm)}}});
    };
    o("05", "000100", "N", "J");
    o("05", "000200", "N", "N");   // never reported: archived as "N"
    o("05", "000300", "J", "N");   // maintenance-free: not archived
    o("06", "000100", "N", "N");
    o("00", "000900", "N", "N");   // short-term orders of the year
    // This order is maintenance-free, yet firstBookingCreatesTheArchive expects it in the archive,
    // while 000300 of week 05 is left out.
    o("00", "000901", "J", "N");
}

// Lists archive rows as "Woche/Objekt/Rückmeldung", sorted, so that comparisons do not depend on
// insertion order. The table name goes through quoteName because it is built from the year.
QStringList archive(qortest::Fixture& fx, const QString& table = QStringLiteral("Rückmeldungen2016"))
{
    QStringList out;
    for (const QVariantList& r :
         fx.db()->query(QStringLiteral("SELECT [Woche],[Objekt],[Rückmeldung] FROM %1 ORDER BY [Woche],[Objekt]").arg(db::Database::quoteName(table))))
        out << r[0].toString() + QLatin1Char('/') + r[1].toString() + QLatin1Char('/') + r[2].toString();
    return out;
}

// Lists the orders still in Auftrag as "Woche/Objekt", sorted the same way, to show what a
// deletion removed.
QStringList orders(qortest::Fixture& fx)
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [Woche],[Objekt] FROM [Auftrag] ORDER BY [Woche],[Objekt]")))
        out << r[0].toString() + QLatin1Char('/') + r[1].toString();
    return out;
}

}  // namespace

class TestVerbuchung : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function. It drops the modal runner, unloads the window and restores
    // the Administrator role with an empty trade, so a role or window set by one test cannot leak
    // into the next.
    void cleanup()
    {
        frmRueckmeldung::setModalRunner({});
        frmRueckmeldung::Unload();
        frmLogin::UserLevel = QStringLiteral("Administrator");
        strWerkerGewerk.clear();
    }

    void firstBookingCreatesTheArchive()
    {
        qortest::Fixture fx;
        fillYear(fx);
        // Booking week 05 without deletion: the archive table did not exist, so it is created.
        // kopiert is 2 (000100 and 000200, with the maintenance-free 000300 left out) and
        // kurzfristig is 2 (000900 and 000901 of week "00").
        const VerbuchungsErgebnis r = WocheVerbuchen(*fx.db(), QStringLiteral("2016"), QStringLiteral("05"), false);
        QVERIFY(r.tabelleAngelegt);
        QCOMPARE(r.kopiert, 2);
        QCOMPARE(r.kurzfristig, 2);
        // Auftrag's fields in Auftrag's order with their sizes, and the two indexes.
        const db::TableDef a = fx.db()->tableDef(QStringLiteral("Auftrag"));
        const db::TableDef b = fx.db()->tableDef(QStringLiteral("Rückmeldungen2016"));
        QCOMPARE(b.fields.size(), a.fields.size());
        for (int i = 0; i < a.fields.size(); ++i) {
            QCOMPARE(b.fields[i].name, a.fields[i].name);
            QCOMPARE(b.fields[i].size, a.fields[i].size);
        }
        // The index count is read from sqlite_master, so the archive table gets exactly two
        // indexes of its own.
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"),
                               {QStringLiteral("Rückmeldungen2016")}),
                 2);
        // The week's orders outside maintenance-free windows, every short-term
        // order stamped with the week; Auftrag untouched.
        QCOMPARE(archive(fx), (QStringList{"05/000100/J", "05/000200/N", "05/000900/N", "05/000901/N"}));
        // Without deletion all six orders stay in Auftrag.
        QCOMPARE(orders(fx).size(), 6);

        // Booked again, and another week: one copy each; with deletion the
        // week's orders go (the maintenance-free one too), week "00" stays.
        WocheVerbuchen(*fx.db(), QStringLiteral("2016"), QStringLiteral("05"), true);
        // The table already exists from the first booking, so tabelleAngelegt is false this time.
        const VerbuchungsErgebnis r2 = WocheVerbuchen(*fx.db(), QStringLiteral("2016"), QStringLiteral("06"), false);
        QVERIFY(!r2.tabelleAngelegt);
        // Week 05 was booked twice but still has four rows, so booking again does not duplicate
        // them. Week 06 adds 06/000100 plus both short-term orders stamped "06", giving 7 rows.
        QCOMPARE(archive(fx), (QStringList{"05/000100/J", "05/000200/N", "05/000900/N", "05/000901/N", "06/000100/N",
                                           "06/000900/N", "06/000901/N"}));
        // The deleting booking of week 05 removed 000100, 000200 and 000300. The short-term rows
        // and week 06 remain.
        QCOMPARE(orders(fx), (QStringList{"00/000900", "00/000901", "06/000100"}));
    }

    void refusalsAndFailure()
    {
        qortest::Fixture fx;
        fillYear(fx);
        // Year and week are checked before they name a table or reach SQL.
        for (const auto& [j, w] : QList<QPair<QString, QString>>{{"2016'", "05"}, {"16", "05"}, {"2016", "5"},
                                                                 {"2016", "00"}, {"2016];DROP", "05"}})
            QCOMPARE(qortest::errorOf([&] { WocheVerbuchen(*fx.db(), j, w, true); }), int(db::errInvalidName));
        // None of the five refused pairs created the archive table. They are a quote in the year,
        // a two-digit year, a one-digit week, the short-term week "00" and a bracket with SQL.
        QVERIFY(!fx.db()->tableExists(QStringLiteral("Rückmeldungen2016")));
        // The reason in words, as the window says it before asking.
        QCOMPARE(VerbuchungsHindernis(QStringLiteral("24"), QStringLiteral("5")),
                 QStringLiteral("Das Jahr '24' ist keine vierstellige Jahreszahl"));
        // In the call above both year and week were malformed, yet only the year is named, so the
        // year is checked first and only the first reason is reported.
        QCOMPARE(VerbuchungsHindernis(QStringLiteral("2024"), QStringLiteral("5")),
                 QStringLiteral("Die Woche '5' ist keine zweistellige Wochenzahl"));
        // A valid year and week give an empty string, meaning nothing stands in the way.
        QCOMPARE(VerbuchungsHindernis(QStringLiteral("2024"), QStringLiteral("05")), QString());
        // Deleting binds its values: a text that is no year deletes nothing
        // and changes nothing else.
        QCOMPARE(WocheLoeschen(*fx.db(), QStringLiteral("2016' OR '1'='1"), QStringLiteral("05")), 0);
        // The quoted condition was bound as a plain value, so it matched no year and all six
        // orders remain.
        QCOMPARE(orders(fx).size(), 6);

        // A failure after the copies: nothing is left of the booking.
        WocheVerbuchen(*fx.db(), QStringLiteral("2016"), QStringLiteral("06"), false);
        // The trigger aborts every DELETE on Auftrag. A booking with deletion therefore fails only
        // after its copies have been made.
        fx.db()->execute(QStringLiteral("CREATE TRIGGER [nodelete] BEFORE DELETE ON [Auftrag] BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        // errorOf returns a nonzero error number, so the failure surfaces as an error rather than
        // a partial result.
        QVERIFY(qortest::errorOf([&] { WocheVerbuchen(*fx.db(), QStringLiteral("2016"), QStringLiteral("05"), true); }) != 0);
        // Only the week 06 rows of the earlier successful booking remain. The week 05 copies made
        // before the failed delete were undone with it.
        QCOMPARE(archive(fx), (QStringList{"06/000100/N", "06/000900/N", "06/000901/N"}));
        QCOMPARE(orders(fx).size(), 6);
        // The trigger is dropped so the deletion below can run.
        fx.db()->execute(QStringLiteral("DROP TRIGGER [nodelete]"));

        // Week "00" can be deleted: all short-term orders of the year.
        QCOMPARE(WocheLoeschen(*fx.db(), QStringLiteral("2016"), QStringLiteral("00")), 2);
        // Deleting week "00" removed both short-term orders of 2016 and returned 2. Weeks 05 and
        // 06 are untouched.
        QCOMPARE(orders(fx), (QStringList{"05/000100", "05/000200", "05/000300", "06/000100"}));
    }

    // The window's commands: questions first, messages, role checks.
    void windowCommands()
    {
        qortest::Fixture fx;
        fillYear(fx);
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        // The callback receives the window that zeig() at the end opens, and drives its commands
        // directly.
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            // Grouping 1, first node 2016/00: booking refused.
            QCOMPARE(w.txtWoche->text(), QStringLiteral("00"));
            // The first node is the short-term week "00", which cannot be booked alone, so only a
            // message appears.
            w.cmdVerbuchen_Click();
            QCOMPARE(msgs.last(), QStringLiteral("Kurzfristige Aufträge können nicht einzeln verbucht werden"));
            // Week 05: No to the booking changes nothing.
            w.tvTreeView->setCurrentItem(w.tvTreeView->topLevelItem(1));
            w.tvTreeView_NodeClick();
            QCOMPARE(w.txtWoche->text(), QStringLiteral("05"));
            // Answers are queued for the next questions in order. A single No ends the booking at
            // its first question.
            msgs.answer({vbNo});
            w.cmdVerbuchen_Click();
            QVERIFY(!fx.db()->tableExists(QStringLiteral("Rückmeldungen2016")));
            // A failure: the message, nothing booked.
            fx.db()->execute(QStringLiteral("CREATE TRIGGER [nodelete] BEFORE DELETE ON [Auftrag] BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
            msgs.clear();
            // Two Yes answers: one for the booking question and one for the deletion question.
            msgs.answer({vbYes, vbYes});
            w.cmdVerbuchen_Click();
            // The count in the first prompt comes from week 05: 000300 is maintenance-free and not
            // counted, leaving 2 orders, of which 000200 is open.
            QCOMPARE(msgs.prompts().mid(0, 2),
                     (QStringList{"Wollen Sie die Auftragswoche 2016/05 jetzt wirklich verbuchen?\n\nVon 2 Aufträgen ist 1 "
                                  "nicht zurückgemeldet; er wird mit seinen geplanten Werten verbucht.",
                                  "Die Auftragswoche nach der Verbuchung löschen?"}));
            // Because an order is open, the question warns and defaults to the second button,
            // matching bookingQuestionNamesOpenOrders.
            QCOMPARE(msgs.shown().first().style, int(vbYesNo + vbExclamation + vbDefaultButton2));
            // The trigger's abort is reported as a critical error message.
            QVERIFY(msgs.last().startsWith(QLatin1String("Fehler Nummer:")));
            QCOMPARE(msgs.shown().last().style, int(vbCritical));
            // Even the table creation was undone, so the table does not exist after the failed
            // booking.
            QVERIFY(!fx.db()->tableExists(QStringLiteral("Rückmeldungen2016")));
            fx.db()->execute(QStringLiteral("DROP TRIGGER [nodelete]"));
            // Yes, Yes: booked and deleted; the tree is rebuilt.
            msgs.answer({vbYes, vbYes});
            w.cmdVerbuchen_Click();
            // This successful booking copies 000100, 000200 and both short-term orders.
            QCOMPARE(archive(fx).size(), 4);
            // The tree now holds only week "00" and week 06 of 2016.
            QCOMPARE(w.tvTreeView->topLevelItemCount(), 2);   // 2016/00, 2016/06
            // Week deletion asks week first, then year.
            msgs.clear();
            msgs.answer({vbYes});
            w.tvTreeView->setCurrentItem(w.tvTreeView->topLevelItem(1));
            w.tvTreeView_NodeClick();
            w.cmdLoeschen_Click();
            // The first text is the question answered with the queued Yes. The second is the
            // confirmation, which asks nothing.
            QCOMPARE(msgs.prompts(), (QStringList{"Wirklich alle Aufträge der Woche 06/2016 löschen?",
                                                  "Der Auftrag der Woche 06/2016 wurde gelöscht."}));
            QCOMPARE(msgs.shown().last().style, int(vbOKOnly));
            // Only the short-term orders are left.
            QCOMPARE(orders(fx), (QStringList{"00/000900", "00/000901"}));
        });
        frmRueckmeldung::instance().zeig();
    }

    // The booking goes on only on "Ja": a question that the program ends
    // (its loops told to stop while the platform's box is open) books
    // nothing, and asks nothing more.
    void bookingQuestionEndedByTheProgram()
    {
        qortest::Fixture fx;
        fillYear(fx);
        frmLogin::UserLevel = QStringLiteral("Administrator");
        QStringList gefragt;
        // The timer polls until the real QMessageBox is the active modal widget. It then records
        // the box's text and calls exit, which ends the box's loop without a Ja answer.
        QTimer ende;
        connect(&ende, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks before the box is open do nothing, so polling goes on.
            if (!box) return;
            // The timer stops at the first box, so a second question would stay open and not be
            // recorded.
            ende.stop();
            gefragt << box->text();
            QCoreApplication::exit(0);
        });
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            w.tvTreeView->setCurrentItem(w.tvTreeView->topLevelItem(1));
            w.tvTreeView_NodeClick();
            QCOMPARE(w.txtWoche->text(), QStringLiteral("05"));
            // The timer starts before the click because the click does not return while the box's
            // own loop runs.
            ende.start(10);
            // A real mouse click goes through the button's signal rather than calling the slot
            // directly.
            QTest::mouseClick(w.cmdVerbuchen, Qt::LeftButton);
        });
        // Opened from the program's loop, as the main window opens it.
        QTimer::singleShot(0, this, [] { frmRueckmeldung::instance().zeig(); });
        QCoreApplication::exec();
        QVERIFY(ran);
        // Exactly one question was shown: ending it counted as not Ja, so the deletion question
        // never followed.
        QCOMPARE(gefragt, QStringList{QStringLiteral("Wollen Sie die Auftragswoche 2016/05 jetzt wirklich verbuchen?\n\nVon 2 "
                                                     "Aufträgen ist 1 nicht zurückgemeldet; er wird mit seinen geplanten "
                                                     "Werten verbucht.")});
        QVERIFY(!fx.db()->tableExists(QStringLiteral("Rückmeldungen2016")));
        QCOMPARE(orders(fx).size(), 6);
    }

    // The booking question tells how many of the orders it books were never
    // reported (they go into the archive with their planned values) and then
    // lets Enter answer "Nein"; maintenance-free orders are not booked and
    // not counted.
    void bookingQuestionNamesOpenOrders_data()
    {
        QTest::addColumn<QStringList>("rueckmeldungen");   // one order each; "-" maintenance-free
        QTest::addColumn<QString>("zusatz");
        QTest::newRow("alle gemeldet") << QStringList{"J", "J", "-"} << QString();
        QTest::newRow("einer offen") << QStringList{"J", "N", "-"}
                                     << "Von 2 Aufträgen ist 1 nicht zurückgemeldet; er wird mit seinen geplanten Werten verbucht.";
        // 4 reported plus 26 open gives "Von 30 … sind 26" with the plural wording.
        QTest::newRow("26 von 30") << (QStringList{"J", "J", "J", "J"} + QStringList(26, QStringLiteral("N")))
                                   << "Von 30 Aufträgen sind 26 nicht zurückgemeldet; sie werden mit ihren geplanten Werten "
                                      "verbucht.";
        // With every order open, the text switches to "Keiner der 3".
        QTest::newRow("keiner gemeldet") << QStringList{"N", "N", "N"}
                                         << "Keiner der 3 Aufträge ist zurückgemeldet; sie werden mit ihren geplanten Werten verbucht.";
        // With a single order, the text names the order itself and no counts.
        QTest::newRow("der einzige offen") << QStringList{"N"}
                                           << "Der Auftrag ist nicht zurückgemeldet; er wird mit seinen geplanten Werten verbucht.";
    }
    void bookingQuestionNamesOpenOrders()
    {
        QFETCH(QStringList, rueckmeldungen);
        QFETCH(QString, zusatz);
        qortest::Fixture fx;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        for (int i = 0; i < rueckmeldungen.size(); ++i) {
            // A maintenance-free order still has Rückmeldung "N". In the "alle gemeldet" row it
            // would therefore turn the plain question into a warning if it were counted.
            const bool frei = rueckmeldungen[i] == QLatin1String("-");
            // The object number is the 1-based index padded to six digits: i = 0 gives "000001".
            fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"),
                                  QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("0010"),
                                  QStringLiteral("Elektro"),
                                  {{QStringLiteral("KeineWartung"), frei ? QStringLiteral("J") : QStringLiteral("N")},
                                   {QStringLiteral("Rückmeldung"), frei ? QStringLiteral("N") : rueckmeldungen[i]}}});
        }
        // An open order of another week does not count.
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("06")});
        // Only the week 05 orders are counted. The open order of week 06 added above does not
        // change the text.
        const VerbuchungsFrage f = VerbuchungsFrageFuer(*fx.db(), QStringLiteral("2016"), QStringLiteral("05"));
        const QString frage = QStringLiteral("Wollen Sie die Auftragswoche 2016/05 jetzt wirklich verbuchen?");
        // With no note the style is plain Yes/No. With a note it adds the exclamation icon and the
        // second button as default.
        if (zusatz.isEmpty()) {
            QCOMPARE(f.text, frage);
            QCOMPARE(f.stil, int(vbYesNo));
        } else {
            QCOMPARE(f.text, frage + QStringLiteral("\n\n") + zusatz);
            QCOMPARE(f.stil, int(vbYesNo + vbExclamation + vbDefaultButton2));
        }
    }

    // A week of foreign data with the year "24" and the week "5": the
    // findings print finds its findings, booking names the reason before
    // asking, and the week deletion removes it.
    void malformedWeek()
    {
        qortest::Fixture fx;
        fillYear(fx);
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("24"), QStringLiteral("5"),
                              QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("Befund"), QStringLiteral("F")}, {QStringLiteral("Text"), QStringLiteral("Lager")}}});
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        qortest::UseFakePrinter fake;
        QList<int> seiten;
        // The preview runner records each preview's page count instead of showing it.
        PrinterF::setPreviewRunner([&](PrinterF& p) { seiten << int(p.DruckSeiten().size()); });
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            // Grouping 1: 2016/00, 2016/05, 2016/06, 24/5.
            QTreeWidgetItem* knoten = w.tvTreeView->topLevelItem(w.tvTreeView->topLevelItemCount() - 1);
            QCOMPARE(knoten->text(0), QStringLiteral("24/5"));
            w.tvTreeView->setCurrentItem(knoten);
            w.tvTreeView_NodeClick();
            QCOMPARE(w.txtJahr->text(), QStringLiteral("24"));
            w.cmdDrucken_Click(1);
            QCOMPARE(msgs.count(), 0);
            // The findings print of the malformed week produced one page without any message.
            QCOMPARE(seiten, QList<int>{1});
            // Booking states the year reason as a warning and asks no question.
            w.cmdVerbuchen_Click();
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Das Jahr '24' ist keine vierstellige Jahreszahl")});
            QCOMPARE(msgs.shown().last().style, int(vbExclamation));
            msgs.clear();
            msgs.answer({vbYes});
            // Deletion works even for the malformed year and week, because it binds its values.
            w.cmdLoeschen_Click();
            QCOMPARE(msgs.prompts(), (QStringList{QStringLiteral("Wirklich alle Aufträge der Woche 5/24 löschen?"),
                                                  QStringLiteral("Der Auftrag der Woche 5/24 wurde gelöscht.")}));
            // After the deletion the tree is back to the three 2016 nodes.
            QCOMPARE(w.tvTreeView->topLevelItemCount(), 3);
        });
        frmRueckmeldung::instance().zeig();
        // The preview runner is reset here because cleanup does not reset it.
        frmRueckmeldung::setModalRunner({});
        PrinterF::setPreviewRunner({});
        QCOMPARE(orders(fx).size(), 6);
        // The row with year '24' is gone and the six seeded orders remain.
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Jahr] = '24'")), 0);
    }

    void workerCannotBook()
    {
        qortest::Fixture fx;
        fillYear(fx);
        qortest::MessageRecorder msgs;
        // Each role is checked with a fresh window, since Unload forces the next zeig to build one
        // under the new role.
        for (const char* level : {"Werker", "Auswerter"}) {
            frmRueckmeldung::Unload();
            frmLogin::UserLevel = QLatin1String(level);
            strWerkerGewerk = QStringLiteral("Elektro");
            // Yes answers are queued so that any question reaching the recorder would be answered
            // and act. The zero count below shows none was asked.
            msgs.answer({vbYes, vbYes, vbYes});
            frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
                w.tvTreeView->setCurrentItem(w.tvTreeView->topLevelItem(1));
                w.tvTreeView_NodeClick();
                QVERIFY(!w.cmdVerbuchen->isEnabled());
                QVERIFY(!w.cmdLoeschen->isEnabled());
                // Calling the slots directly bypasses the disabled buttons, so this shows the
                // slots refuse on their own for these roles.
                w.cmdVerbuchen_Click();
                w.cmdLoeschen_Click();
            });
            frmRueckmeldung::instance().zeig();
            QCOMPARE(msgs.count(), 0);
            QCOMPARE(orders(fx).size(), 6);
            QVERIFY(!fx.db()->tableExists(QStringLiteral("Rückmeldungen2016")));
        }
    }
};

// QTEST_MAIN with QtWidgets included creates the QApplication that the window, message boxes and
// exec above need.
QTEST_MAIN(TestVerbuchung)
#include "tst_verbuchung.moc"
