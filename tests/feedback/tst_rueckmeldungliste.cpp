// The feedback window's order list acts on the order the user sees: typed
// entries are not dropped by a click on another order, nor by Esc or the
// close box, without a question; a reported order keeps its place, the
// order text shows its beginning.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "feedback/frmRueckmeldung.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/eingabe.h"

namespace {

void fill(qortest::Fixture& fx)
{
    fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"),
               QStringLiteral("0"), QStringLiteral("P-1"));
    fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Antrieb"));
    fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"),
                          QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                          {{QStringLiteral("Text"), QStringLiteral("Lager prüfen, ") + QString(60, QLatin1Char('x'))}}});
    fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("Antrieb"), QStringLiteral("2016"), QStringLiteral("05"),
                          QStringLiteral("000100"), QStringLiteral("0020"), QStringLiteral("Mechanik"),
                          {{QStringLiteral("Kostenstelle"), QStringLiteral("5000")}}});
}

int zeileVon(frmRueckmeldung& w, const QString& name)
{
    for (int n = 1; n <= w.listRowCount(); ++n)
        if (w.listText(n, 0) == name) return n;
    return -1;
}

void klick(frmRueckmeldung& w, int n)
{
    const QPoint p = w.lvListView->visualRect(w.lvListView->model()->index(n - 1, 0)).center();
    QTest::mousePress(w.lvListView->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(w.lvListView->viewport(), Qt::LeftButton, {}, p);
}

QString gespeichert(qortest::Fixture& fx, const char* feld, const QString& te)
{
    return fx.db()->scalar(QStringLiteral("SELECT [%1] FROM [Auftrag] WHERE [TeIndex] = ?").arg(QString::fromUtf8(feld)), {te}).toString();
}

}  // namespace

class TestRueckmeldungListe : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { frmRueckmeldung::setModalRunner({}); }

    void eingabenBleiben()
    {
        qortest::Fixture fx;
        fill(fx);
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmRueckmeldung::Unload();
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            w.resize(1200, 800);
            w.show();
            w.cmbAuftraege->setCurrentIndex(0);
            w.lvListView_ColumnClick(4);   // by cost centre: Pumpe (none) before Antrieb (5000)
            if (w.lvListView->horizontalHeader()->sortIndicatorOrder() != Qt::AscendingOrder) w.lvListView_ColumnClick(4);
            QCOMPARE(zeileVon(w, QStringLiteral("Pumpe")), 1);
            klick(w, 1);
            // A long order text shows its beginning, the whole as a tool tip.
            QCOMPARE(w.txtAuftragstext->cursorPosition(), 0);
            QVERIFY(w.txtAuftragstext->toolTip().startsWith(QStringLiteral("Lager prüfen, xxx")));

            w.txtZeit->setText(QStringLiteral("2,5"));
            w.dbcKostenstelle->setEditText(QStringLiteral("9000"));
            w.txtBemerkung->setPlainText(QStringLiteral("Lager läuft heiß"));
            // Abbrechen: the list goes back to the order, the entries stay.
            msgs.answer({vbCancel});
            klick(w, 2);
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Änderungen übernehmen?")});
            QCOMPARE(w.lvListView->currentIndex().row(), 0);
            QCOMPARE(w.txtZeit->text(), QStringLiteral("2,5"));
            QCOMPARE(gespeichert(fx, "Rückmeldung", QStringLiteral("0000000001")), QStringLiteral("N"));
            // Ja: stored as "zurückmelden" stores, then the other order is shown.
            msgs.clear();
            msgs.answer({vbYes});
            klick(w, 2);
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Änderungen übernehmen?")});
            QCOMPARE(gespeichert(fx, "PlanZeit", QStringLiteral("0000000001")), QStringLiteral("2,5"));
            QCOMPARE(gespeichert(fx, "Bemerkung", QStringLiteral("0000000001")), QStringLiteral("Lager läuft heiß"));
            QCOMPARE(w.txtIdentNr->text(), QString());   // Antrieb has no identification number
            // The reported order kept its place although its cost centre now sorts after the other.
            QCOMPARE(zeileVon(w, QStringLiteral("Pumpe")), 1);
            QCOMPARE(w.listText(1, 4), QStringLiteral("9000"));
            // Nein: the typed entries are dropped.
            msgs.clear();
            w.txtZeit->setText(QStringLiteral("7"));
            msgs.answer({vbNo});
            klick(w, 1);
            QCOMPARE(msgs.count(), 1);
            QCOMPARE(gespeichert(fx, "Rückmeldung", QStringLiteral("0000000002")), QStringLiteral("N"));
            QCOMPARE(w.txtZeit->text(), QStringLiteral("2,5"));
            // Nothing typed: no question.
            msgs.clear();
            klick(w, 2);
            QCOMPARE(msgs.count(), 0);
            // A header click sorts again.
            w.lvListView_ColumnClick(4);
            w.lvListView_ColumnClick(4);
            QCOMPARE(zeileVon(w, QStringLiteral("Pumpe")), 2);
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
    }

    // Esc and the close box leave the window as a click on another order
    // leaves the order: Abbrechen keeps the window open with the entries,
    // Nein closes without storing, Ja stores as "zurückmel&den" does; with
    // nothing typed the window closes without a question.
    void schliessenFragt()
    {
        qortest::Fixture fx;
        fill(fx);
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmRueckmeldung::Unload();
        const QString pumpe = QStringLiteral("0000000001");
        auto tippeBefund = [](frmRueckmeldung& w) {
            w.resize(1200, 800);
            klick(w, zeileVon(w, QStringLiteral("Pumpe")));
            qortest::fokus(w.txtZeit);
            qortest::tippe(w.txtZeit, QStringLiteral("309"));
            qortest::fokus(w.txtBemerkung);
            qortest::tippe(w.txtBemerkung, QStringLiteral("Lager heiss"));
            QCOMPARE(w.txtZeit->text(), QStringLiteral("309"));
            QCOMPARE(w.txtBemerkung->toPlainText(), QStringLiteral("Lager heiss"));
        };
        // Closes by Esc or the close box; the question comes with the given answer.
        auto schliesse = [&](frmRueckmeldung& w, bool perEsc, int antwort) {
            msgs.clear();
            msgs.answer({antwort});
            if (perEsc)
                qortest::esc(&w);
            else
                w.close();
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Änderungen übernehmen?")});
            QCOMPARE(w.isVisible(), antwort == vbCancel);
        };
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            tippeBefund(w);
            schliesse(w, true, vbCancel);
            QCOMPARE(w.txtZeit->text(), QStringLiteral("309"));
            QCOMPARE(w.txtBemerkung->toPlainText(), QStringLiteral("Lager heiss"));
            schliesse(w, false, vbCancel);
            schliesse(w, false, vbNo);   // nothing stored
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        QCOMPARE(gespeichert(fx, "Rückmeldung", pumpe), QStringLiteral("N"));
        QVERIFY(gespeichert(fx, "PlanZeit", pumpe) != QStringLiteral("309"));

        ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            tippeBefund(w);
            schliesse(w, true, vbYes);
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        QCOMPARE(gespeichert(fx, "Rückmeldung", pumpe), QStringLiteral("J"));
        QCOMPARE(gespeichert(fx, "PlanZeit", pumpe), QStringLiteral("309"));
        QCOMPARE(gespeichert(fx, "Bemerkung", pumpe), QStringLiteral("Lager heiss"));

        msgs.clear();
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            klick(w, zeileVon(w, QStringLiteral("Pumpe")));
            qortest::fokus(w.txtZeit);
            qortest::esc(&w);
            QVERIFY(!w.isVisible());
        });
        frmRueckmeldung::instance().zeig();
        QCOMPARE(msgs.count(), 0);
    }
};

QTEST_MAIN(TestRueckmeldungListe)
#include "tst_rueckmeldungliste.moc"
