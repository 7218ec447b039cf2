// Saving and deleting find the order by its key. While the user thinks,
// another program deletes the order a window shows; changes its key;
// rebuilds the table with new orders first (the order keeps its key, its
// row moves); or deletes it and stores a new order, which takes the deleted
// order's row. The save or delete the user then gives lands on the order
// by its key, or writes nothing (the other orders stay as they are, the
// deleted one does not come back) and the user is told once, naming the
// order; the overview shows what is stored.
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
#include "tests/support/eingriff.h"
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

// Another program changes the fourth order of "Pumpe P1" (the last one).
void anderesProgramm(qortest::Fixture& fx, qortest::Eingriff f)
{
    qortest::FremdeZeile z;
    z.tabelle = QStringLiteral("Erfassung");
    z.bedingung = QStringLiteral("[Name] = ? AND [IdentNr] = ? AND [LaufendeNummer] = ?");
    z.werte = {QStringLiteral("Pumpe P1"), QStringLiteral("P-001"), QStringLiteral("00004")};
    z.neuerSchluessel = QStringLiteral("[LaufendeNummer] = '00009'");
    // Another component's order in its row.
    z.andererInhalt = QStringLiteral("[Name] = 'Ventil V9', [IdentNr] = 'V-009', [Lohnkosten] = '77', [Bemerkung] = 'fremd'");
    z.davor << qortest::FremdeAnweisung{
        QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],[ZuErledigenBis],"
                       "[Lohnkosten],[Bemerkung],[ErledigtJN],[erledigtam]) VALUES ('Antrieb A1','A-001','00001',"
                       "'2016.02.02','0','2030.07.01','5','davor',0,'')"),
        {}};
    QVERIFY(qortest::eingreifen(*fx.db(), fx.dbPath(), z, f));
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
        QTest::addColumn<int>("fremd");
        const QList<QPair<const char*, Weg>> wege{{"Übersicht, Entf", UebersichtEntf},
                                                  {"Übersicht, markierte mit Strg+D", UebersichtMarkierte},
                                                  {"Einzelauftrag, OK", EinzelOk},
                                                  {"Einzelauftrag, Löschen", EinzelLoeschen},
                                                  {"Erfassungsfenster, Übernehmen", ErfassungUebernehmen},
                                                  {"Erfassungsfenster, Löschen", ErfassungLoeschen}};
        for (qortest::Eingriff f : {qortest::Eingriff::Geloescht, qortest::Eingriff::Umgeschluesselt, qortest::Eingriff::Verschoben,
                                 qortest::Eingriff::Ersetzt})
            for (const auto& [name, weg] : wege)
                QTest::newRow(qPrintable(QString::fromUtf8(name) + QStringLiteral(", ") + qortest::inWorten(f)))
                    << int(weg) << int(f);
    }

    void dieZeileGehoertJetztEinemAnderen()
    {
        QFETCH(int, weg);
        QFETCH(int, fremd);
        const auto f = qortest::Eingriff(fremd);
        const int fehler = qortest::fehlerNach(f);
        const bool loeschen = weg == UebersichtEntf || weg == UebersichtMarkierte || weg == EinzelLoeschen ||
                              weg == ErfassungLoeschen;
        qortest::Fixture fx;
        anlegen(fx);
        QStringList nachher;   // what is stored once the other program is done
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        const QString vierter = QStringLiteral("Pumpe P1|P-001|00004");
        const auto ohne = [](QStringList l, const QString& auftrag) {
            l.removeAt(l.indexOf(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(auftrag) + QStringLiteral("\\|.*"))));
            return l;
        };
        // In an order window on the fourth order: "555" typed as its labour
        // cost, meanwhile another program changes it, then the button. The
        // window keeps the message on top of it.
        const auto aendernUndKlicken = [&](QDialog& fenster, erfassung::Felder& ff, QPushButton* knopf) {
            ersetze(ff.txtLohnkosten, QStringLiteral("555"));
            anderesProgramm(fx, f);
            nachher = gespeichert(fx);
            klicke(knopf);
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
                anderesProgramm(fx, f);
                nachher = gespeichert(fx);
                qortest::entf(w.DBGridAuftraege);
            } else if (weg == UebersichtMarkierte) {
                klickeZeile(w, 3);
                klickeZeile(w, 4, Qt::ShiftModifier);
                QCOMPARE(w.DBGridAuftraege->selectionModel()->selectedRows().size(), 2);
                anderesProgramm(fx, f);
                nachher = gespeichert(fx);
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
                    if (weg == EinzelOk && fehler) {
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
            // The grid shows what is stored.
            QCOMPARE(zeilen(w), offeneAuftraege(fx));
            w.close();
        }
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));

        // What is stored: the order changed by its key, or nothing.
        QStringList erwartet = nachher;
        if (fehler == 0) {
            if (loeschen) {
                erwartet = ohne(erwartet, vierter);
                if (weg == UebersichtMarkierte) erwartet = ohne(erwartet, QStringLiteral("Pumpe P1|P-001|00003"));
            } else {
                const qsizetype i = erwartet.indexOf(QRegularExpression(QStringLiteral("^Pumpe P1\\|P-001\\|00004\\|.*")));
                QVERIFY(i >= 0);
                QStringList felder = erwartet[i].split(QLatin1Char('|'));
                felder[3] = QStringLiteral("555");
                erwartet[i] = felder.join(QLatin1Char('|'));
            }
        } else if (weg == UebersichtMarkierte && fehler == db::errRecordDeleted) {
            // The order gone; the other one marked is deleted.
            erwartet = ohne(erwartet, QStringLiteral("Pumpe P1|P-001|00003"));
        }
        QCOMPARE(gespeichert(fx), erwartet);

        // What is said: once, naming the order.
        if (fehler == 0) {
            QCOMPARE(meldungen.meldungen(), QStringList());
            return;
        }
        QCOMPARE(meldungen.meldungen().size(), 1);
        const QString m = meldungen.meldungen().first();
        QVERIFY2(m.startsWith(QStringLiteral("'Pumpe P1 / P-001 / 00004' wurde inzwischen von einem anderen Programm ") +
                              (fehler == db::errRecordDeleted ? QStringLiteral("gelöscht") : QStringLiteral("geändert"))),
                 qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("(Fehler %1)").arg(fehler)), qPrintable(m));
        if (!loeschen) QVERIFY2(m.contains(QStringLiteral("Es wurde nichts gespeichert.")), qPrintable(m));
        else if (fehler == db::errRecordChanged) QVERIFY2(m.contains(QStringLiteral("Es wurde nichts gelöscht.")), qPrintable(m));
        else QVERIFY2(m.contains(QStringLiteral("ist nicht mehr vorhanden.")), qPrintable(m));
        if (weg == UebersichtMarkierte && fehler == db::errRecordDeleted)
            QVERIFY2(m.contains(QStringLiteral("Die übrigen markierten Aufträge wurden gelöscht.")), qPrintable(m));
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestAuftragsschluessel)
#include "tst_auftragsschluessel.moc"
