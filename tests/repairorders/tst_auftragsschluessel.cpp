// Saving and deleting find the order by its key. While the user thinks,
// another program deletes the order a window shows and stores a new order,
// which takes the deleted order's row. The save or delete the user then
// gives writes nothing (the new order stays as it is, the deleted one does
// not come back), the user is told once, and the overview shows what is
// stored.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "repairorders/frmISAuftraege.h"
#include "repairorders/isauftraegeabfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

// Five open orders in the grid's order; the last one was stored last, so
// that an order stored after its deletion takes its row.
const QStringList kAuftraege{QStringLiteral("Motor M1|M-001|00001"), QStringLiteral("Pumpe P1|P-001|00001"),
                             QStringLiteral("Pumpe P1|P-001|00002"), QStringLiteral("Pumpe P1|P-001|00003"),
                             QStringLiteral("Pumpe P1|P-001|00004")};

void anlegen(qortest::Fixture& fx)
{
    for (const QString& a : kAuftraege) {
        const QStringList k = a.split(QLatin1Char('|'));
        fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                        "[ZuErledigenBis],[Stunden],[Minuten],[Lohnkosten],[materialkosten],[Fremdkosten],"
                                        "[AuftragsHerkunft],[Auftragsart],[Schadensart],[SchadensUrsache],[Bemerkung],"
                                        "[Kostenstelle],[Gewerk],[ErledigtJN],[erledigtam]) "
                                        "VALUES (?,?,?,'2016.01.01','0','2030.06.01','1','30','10','0','0','0','0','0','0',"
                                        "'','','',0,'')"),
                         {k[0], k[1], k[2]});
    }
}

qint64 zeileVon(qortest::Fixture& fx, const QString& name)
{
    return fx.db()->scalar(QStringLiteral("SELECT _rowid_ FROM [Erfassung] WHERE [Name] = ?"), {name}).toLongLong();
}

// Another program deletes the last order and stores one of another
// component, which takes its row.
void andererNimmtDieZeile(qortest::Fixture& fx)
{
    const qint64 letzte = fx.db()->scalar(QStringLiteral("SELECT MAX(_rowid_) FROM [Erfassung]")).toLongLong();
    // A connection of its own, as another program has.
    const std::shared_ptr<db::Database> anderer = db::Database::open(fx.dbPath());
    anderer->execute(QStringLiteral("DELETE FROM [Erfassung] WHERE [IdentNr] = 'P-001' AND [LaufendeNummer] = '00004'"));
    anderer->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                    "[ZuErledigenBis],[Lohnkosten],[Bemerkung],[ErledigtJN],[erledigtam]) VALUES "
                                    "('Ventil V9','V-009','00001','2016.02.02','0','2030.07.01','77','fremd',0,'')"));
    anderer->close();
    // The precondition of the fault: the new order holds the old order's row.
    QCOMPARE(zeileVon(fx, QStringLiteral("Ventil V9")), letzte);
}

QStringList gespeichert(qortest::Fixture& fx)
{
    QStringList l;
    for (const QVariantList& z : fx.db()->query(QStringLiteral(
             "SELECT [Name],[IdentNr],[LaufendeNummer],[Lohnkosten],[Bemerkung],[ErledigtJN] FROM [Erfassung] "
             "ORDER BY [Name],[IdentNr],[LaufendeNummer]"))) {
        QStringList t;
        for (const QVariant& v : z) t << v.toString();
        l << t.join(QLatin1Char('|'));
    }
    return l;
}

// The grid's rows as keys.
QStringList zeilen(frmISAuftraege& w)
{
    QStringList l;
    for (int r = 0; r < w.model().rowCount(); ++r)
        l << w.model().text(r, QStringLiteral("Name")) + QLatin1Char('|') + w.model().text(r, QStringLiteral("IdentNr")) +
                 QLatin1Char('|') + w.model().text(r, QStringLiteral("LaufendeNummer"));
    return l;
}

QStringList offeneAuftraege(qortest::Fixture& fx)
{
    QStringList l;
    for (const QVariantList& z : fx.db()->query(QStringLiteral(
             "SELECT [Name] || '|' || [IdentNr] || '|' || [LaufendeNummer] FROM [Erfassung] WHERE [ErledigtJN] = 0 "
             "ORDER BY [Name],[IdentNr],[LaufendeNummer]")))
        l << z.value(0).toString();
    return l;
}

// A click as the desktop gives it: the press moves the focus.
void klicke(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void klickeZeile(frmISAuftraege& w, int row, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::mouseClick(w.DBGridAuftraege->viewport(), Qt::LeftButton, mod,
                      w.DBGridAuftraege->visualRect(w.model().index(row, 1)).center());
}

void ersetze(QWidget* box, const QString& text)
{
    qortest::fokus(box);
    qortest::markiere(box);
    qortest::tippe(box, text);
}

enum Weg { UebersichtEntf, UebersichtMarkierte, EinzelOk, EinzelLoeschen, ErfassungUebernehmen, ErfassungLoeschen };

}  // namespace

class TestAuftragsschluessel : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        strWerkerGewerk.clear();
        erfassung::SortierungZuruecksetzen();
    }

    void cleanup()
    {
        frmErfassungAllgemein::setModalRunner({});
        frmErfassungAllgemeinEinzel::setModalRunner({});
        if (frmISAuftraege::isLoaded()) frmISAuftraege::instance().close();
    }

    void dieZeileGehoertJetztEinemAnderen_data()
    {
        QTest::addColumn<int>("weg");
        QTest::addColumn<QString>("gesagt");
        const QString gespeichert = QStringLiteral("Es wurde nichts gespeichert.");
        const QString geloescht = QStringLiteral("Es wurde nichts gelöscht.");
        QTest::newRow("Übersicht, Entf") << int(UebersichtEntf) << geloescht;
        QTest::newRow("Übersicht, markierte mit Strg+D")
            << int(UebersichtMarkierte) << QStringLiteral("Die übrigen markierten Aufträge wurden gelöscht.");
        QTest::newRow("Einzelauftrag, OK") << int(EinzelOk) << gespeichert;
        QTest::newRow("Einzelauftrag, Löschen") << int(EinzelLoeschen) << geloescht;
        QTest::newRow("Erfassungsfenster, Übernehmen") << int(ErfassungUebernehmen) << gespeichert;
        QTest::newRow("Erfassungsfenster, Löschen") << int(ErfassungLoeschen) << geloescht;
    }

    void dieZeileGehoertJetztEinemAnderen()
    {
        QFETCH(int, weg);
        QFETCH(QString, gesagt);
        qortest::Fixture fx;
        anlegen(fx);
        QStringList nachher;   // what is stored once the other program is done
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        const QString fehlt = QStringLiteral("Den IS-Auftrag 'Pumpe P1 / P-001 / 00004' gibt es nicht mehr");
        // In an order window on the fourth order: "555" typed as its labour
        // cost, meanwhile another program takes the row, then the button.
        // Nothing is written: the other program's order stays as it stored
        // it; the message closes on the window.
        const auto aendernUndKlicken = [&](QDialog& fenster, erfassung::Felder& f, QPushButton* knopf) {
            ersetze(f.txtLohnkosten, QStringLiteral("555"));
            andererNimmtDieZeile(fx);
            nachher = gespeichert(fx);
            klicke(knopf);
            QCOMPARE(gespeichert(fx), nachher);
            QVERIFY(QTest::qWaitFor([&fenster] {
                return !qobject_cast<QDialog*>(QApplication::activeModalWidget()) || QApplication::activeModalWidget() == &fenster;
            }));
        };

        if (weg == ErfassungUebernehmen || weg == ErfassungLoeschen) {
            bool gelaufen = false;
            frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
                gelaufen = true;
                w.show();
                QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
                klicke(w.cmdMoveLast);
                QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00004"));
                aendernUndKlicken(w, *w.F, weg == ErfassungUebernehmen ? w.cmdUebernehmen : w.cmdDelete);
                // Kept, the typed value stays; deleted, the window shows a stored order.
                if (weg == ErfassungUebernehmen) QCOMPARE(w.F->txtLohnkosten->text(), QStringLiteral("555"));
                else QVERIFY(gespeichert(fx).join(QLatin1Char(' ')).contains(w.strAktName + QLatin1Char('|') + w.strAktIdentNr));
                w.hide();
            });
            frmErfassungAllgemein::instance().zeig(nullptr, QString());
            QVERIFY(gelaufen);
        } else {
            frmISAuftraege& w = frmISAuftraege::instance();
            w.zeig(QString());
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            QCOMPARE(w.model().rowCount(), kAuftraege.size());
            if (weg == UebersichtEntf) {
                klickeZeile(w, 4);
                andererNimmtDieZeile(fx);
                nachher = gespeichert(fx);
                qortest::entf(w.DBGridAuftraege);
            } else if (weg == UebersichtMarkierte) {
                klickeZeile(w, 3);
                klickeZeile(w, 4, Qt::ShiftModifier);
                QCOMPARE(w.DBGridAuftraege->selectionModel()->selectedRows().size(), 2);
                andererNimmtDieZeile(fx);
                // The order still stored is deleted.
                nachher = gespeichert(fx);
                nachher.removeAt(nachher.indexOf(QRegularExpression(QStringLiteral("^Pumpe P1\\|P-001\\|00003\\|.*"))));
                QTest::sendKeyEvent(QTest::Press, w.DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
                QTest::sendKeyEvent(QTest::Release, w.DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
            } else {
                klickeZeile(w, 4);
                bool gelaufen = false;
                frmErfassungAllgemeinEinzel::setModalRunner([&](frmErfassungAllgemeinEinzel& d) {
                    gelaufen = true;
                    d.show();
                    QVERIFY(QTest::qWaitForWindowActive(&d, qortest::kWarteGrenzeMs));
                    QCOMPARE(d.txtLaufendeNummer->text(), QStringLiteral("00004"));
                    aendernUndKlicken(d, *d.F, weg == EinzelOk ? d.cmdOk : d.cmdDelete);
                    // Refused, the dialog stays open with what was typed.
                    if (weg == EinzelOk) {
                        QVERIFY(d.isVisible());
                        QCOMPARE(d.F->txtLohnkosten->text(), QStringLiteral("555"));
                        klicke(d.cmdAbbruch);
                    }
                    QVERIFY(!d.isVisible());
                });
                qortest::enter(w.DBGridAuftraege);
                QVERIFY(gelaufen);
            }
            QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
            QCOMPARE(gespeichert(fx), nachher);
            // The grid shows what is stored.
            QCOMPARE(zeilen(w), offeneAuftraege(fx));
            w.close();
        }
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        QCOMPARE(meldungen.meldungen().size(), 1);
        QVERIFY2(meldungen.meldungen().first().startsWith(fehlt), qPrintable(meldungen.meldungen().first()));
        QVERIFY2(meldungen.meldungen().first().endsWith(gesagt), qPrintable(meldungen.meldungen().first()));
    }
};

QOR_TEST_MAIN(TestAuftragsschluessel)
#include "tst_auftragsschluessel.moc"
