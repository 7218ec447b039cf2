// The feedback window over orders that changed behind it since its list was
// read (another program planned the week anew): a report and a repair order
// go to the order the user sees, found by its key, and never into another
// order that took its place in the table. An order that is no longer
// planned gets nothing written, and the user is told so once. Driven as a
// user drives it: the order clicked, the time typed, the button's access
// key, the real message window answered by a click, the program's style.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/programmstil.h"
#include "feedback/frmRueckmeldung.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/warten.h"

using fbtest::Order;

namespace {

QString te(int i) { return QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')); }

// Week 2024/01 with the orders of "Antrieb" (0020) and "Pumpe" (0010); the
// pump's order is the table's last row, so that a row added after its
// deletion takes its row number.
void fuelle(qortest::Fixture& fx)
{
    fx.addKopf(te(0), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"), QStringLiteral("0"),
               QStringLiteral("P-1"));
    fx.addKopf(te(1), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Antrieb"), QStringLiteral("0"),
               QStringLiteral("A-1"));
    fx.addKopf(te(2), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Lüfter"), QStringLiteral("0"),
               QStringLiteral("L-1"));
    auto order = [&](int k, const char* name, const char* anweisung, const char* zeit) {
        Order o{te(k), QLatin1String(name), QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("000100"),
                QLatin1String(anweisung)};
        o.more.insert(QStringLiteral("PlanZeit"), QLatin1String(zeit));
        o.more.insert(QStringLiteral("Text"), QStringLiteral("Lager prüfen"));
        fbtest::addOrder(fx, o);
    };
    order(1, "Antrieb", "0020", "2");
    order(0, "Pumpe", "0010", "1,5");
}

qint64 zeileVon(qortest::Fixture& fx, int k)
{
    return fx.db()->scalar(QStringLiteral("SELECT _rowid_ FROM [Auftrag] WHERE [TeIndex] = ?"), {te(k)}).toLongLong();
}

QString feld(qortest::Fixture& fx, int k, const char* name)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM [Auftrag] WHERE [TeIndex] = ?").arg(QString::fromUtf8(name)), {te(k)})
        .toString();
}

void klickeZeile(frmRueckmeldung& w, int n)
{
    const QModelIndex i = w.lvListView->model()->index(n - 1, 0);
    const QPoint p = w.lvListView->visualRect(i).center();
    QTest::mousePress(w.lvListView->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(w.lvListView->viewport(), Qt::LeftButton, {}, p);
}

int zeileMit(frmRueckmeldung& w, const QString& name)
{
    for (int n = 1; n <= w.listRowCount(); ++n)
        if (w.listText(n, 0) == name) return n;
    return 0;
}

// A button's access key where the focus is: the button is held down for a
// moment, as a click does, and its command runs when it comes up.
void alt(frmRueckmeldung& w, Qt::Key key)
{
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    QTest::keyClick(f, key, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor(
        [&w] {
            const auto knoepfe = w.findChildren<QAbstractButton*>();
            return std::none_of(knoepfe.begin(), knoepfe.end(), [](QAbstractButton* b) { return b->isDown(); });
        },
        5000));
}

}  // namespace

class TestRueckmeldungVeraltet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        programmstilEinrichten();
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }

    void cleanup()
    {
        frmRueckmeldung::setModalRunner({});
        frmRueckmeldung::Unload();
        frmErfassungAllgemein::setModalRunner({});
        if (frmErfassungAllgemein::isLoaded()) frmErfassungAllgemein::unload();
    }

    // The user clicks the pump's order, types 99 as the working time; then,
    // before "zurückmel&den" (Alt+D) or "IS-A&uftrag generieren" (Alt+U),
    // the rows change behind the window:
    // - "anderer Auftrag": the pump's order is deleted and another
    //   component's order 0020 takes its row number;
    // - "neu geplant": the pump's order is deleted and planned again (the
    //   same key in another row).
    void berichtNachAenderungImHintergrund_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<bool>("isAuftrag");
        QTest::newRow("anderer Auftrag, zurückmelden") << QStringLiteral("anderer Auftrag") << false;
        QTest::newRow("anderer Auftrag, IS-Auftrag") << QStringLiteral("anderer Auftrag") << true;
        QTest::newRow("neu geplant, zurückmelden") << QStringLiteral("neu geplant") << false;
        QTest::newRow("neu geplant, IS-Auftrag") << QStringLiteral("neu geplant") << true;
    }
    void berichtNachAenderungImHintergrund()
    {
        QFETCH(QString, aenderung);
        QFETCH(bool, isAuftrag);
        const bool andererAuftrag = aenderung == QLatin1String("anderer Auftrag");
        qortest::Fixture fx;
        fuelle(fx);
        int erfassungsfenster = 0;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein&) { ++erfassungsfenster; });
        qortest::EchteMeldungen meldungen;
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            w.resize(1200, 800);
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const int pumpe = zeileMit(w, QStringLiteral("Pumpe"));
            QVERIFY(pumpe > 0);
            klickeZeile(w, pumpe);
            QCOMPARE(w.txtIdentNr->text(), QStringLiteral("P-1"));
            qortest::fokus(w.txtZeit);
            qortest::tippe(w.txtZeit, QStringLiteral("99"));
            QCOMPARE(w.txtZeit->text(), QStringLiteral("99"));

            // Behind the window.
            const qint64 zeile = zeileVon(fx, 0);
            fx.db()->execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [TeIndex] = ?"), {te(0)});
            if (andererAuftrag) {
                Order o{te(2), QStringLiteral("Lüfter"), QStringLiteral("2024"), QStringLiteral("01"),
                        QStringLiteral("000100"), QStringLiteral("0020")};
                o.more.insert(QStringLiteral("PlanZeit"), QStringLiteral("3"));
                o.more.insert(QStringLiteral("Text"), QStringLiteral("Filter wechseln"));
                fbtest::addOrder(fx, o);
                QCOMPARE(zeileVon(fx, 2), zeile);
            } else {
                fbtest::addOrder(fx, {te(1), QStringLiteral("Antrieb"), QStringLiteral("2024"), QStringLiteral("02"),
                                      QStringLiteral("000100"), QStringLiteral("0020")});
                Order o{te(0), QStringLiteral("Pumpe"), QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("000100"),
                        QStringLiteral("0010")};
                o.more.insert(QStringLiteral("PlanZeit"), QStringLiteral("1,5"));
                o.more.insert(QStringLiteral("Text"), QStringLiteral("Lager und Dichtung prüfen"));
                fbtest::addOrder(fx, o);
                QVERIFY(zeileVon(fx, 0) != zeile);
            }

            alt(w, isAuftrag ? Qt::Key_U : Qt::Key_D);
            QVERIFY(qortest::warteBis([&w] {
                return !QApplication::activeModalWidget() || QApplication::activeModalWidget() == &w;
            }));
            QVERIFY(qortest::warteAufRuhe());
            if (andererAuftrag) {
                // Said once; nothing written, nothing shown as reported, the
                // typed time kept.
                QCOMPARE(meldungen.meldungen().size(), 1);
                QVERIFY2(meldungen.meldungen().first().contains(QStringLiteral("nicht mehr geplant")),
                         qPrintable(meldungen.meldungen().first()));
                QCOMPARE(w.listText(pumpe, 5), QStringLiteral("N"));
                QCOMPARE(w.lblStatus->text(), QStringLiteral(" nicht zurückgemeldet "));
                QCOMPARE(w.txtZeit->text(), QStringLiteral("99"));
            } else if (!isAuftrag) {
                // Stored in the order where it stands now; the list, read
                // anew, shows it as stored.
                QCOMPARE(meldungen.prompts, QStringList());
                const int n = zeileMit(w, QStringLiteral("Pumpe"));
                QVERIFY(n > 0);
                QCOMPARE(w.listText(n, 5), QStringLiteral("J"));
                QCOMPARE(w.txtZeit->text(), QStringLiteral("99"));
                QCOMPARE(w.lblStatus->text(), QStringLiteral(" zurückgemeldet "));
            } else {
                QCOMPARE(meldungen.prompts, QStringList());
            }
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);

        // The other component's order took nothing of the report.
        if (andererAuftrag) {
            QCOMPARE(feld(fx, 2, "PlanZeit"), QStringLiteral("3"));
            QCOMPARE(feld(fx, 2, "Rückmeldung"), QStringLiteral("N"));
            QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Rückmeldung] = 'J'")), 0);
            QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")), 0);
            QCOMPARE(erfassungsfenster, 0);
        } else if (!isAuftrag) {
            QCOMPARE(feld(fx, 0, "PlanZeit"), QStringLiteral("99"));
            QCOMPARE(feld(fx, 0, "Rückmeldung"), QStringLiteral("J"));
            QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Rückmeldung] = 'J'")), 1);
        } else {
            // The repair order takes the text of the order as planned now.
            QCOMPARE(erfassungsfenster, 1);
            QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Bemerkung] FROM [Erfassung]")).toString(),
                     QStringLiteral("Lager und Dichtung prüfen"));
        }
    }
};

QTEST_MAIN(TestRueckmeldungVeraltet)
#include "tst_rueckmeldungveraltet.moc"
