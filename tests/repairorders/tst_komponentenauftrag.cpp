// "IS-Auftrag erstellen" in the main window for the component the list
// shows, while another program changes that component. A change of its data
// (its name, its identification number) is no refusal: the new order takes
// the data as stored now. Only another record in its place is refused: the
// component deleted, renumbered, or another component under its key. Then no
// order is stored, the list shows what is stored, standing on the component
// where it is now (or on nothing), and the one message says so in the words
// of this command; given again, the command works on the component found.
#include <QApplication>
#include <QComboBox>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

const QString kHalle = QStringLiteral("0000000001");
const QString kPumpe = QStringLiteral("0000000002");

// "Pumpe P1" as another program sees it; feld is the column it changes.
qortest::Datensatz pumpe(const QString& feld)
{
    return {QStringLiteral("ProtokollKopf"), {{QStringLiteral("FileIndex"), kPumpe}}, QStringLiteral("Pumpe P1"),
            {QStringLiteral("IdentNr")}, feld, feld == QLatin1String("IdentNr") ? QStringLiteral("P-777") : QString()};
}

// Every repair order stored: name, number, running number.
QStringList auftraege(qortest::Fixture& fx)
{
    QStringList l;
    for (const QVariantList& z : fx.db()->query(QStringLiteral(
             "SELECT [Name],[IdentNr],[LaufendeNummer] FROM [Erfassung] ORDER BY [Name],[IdentNr],[LaufendeNummer]")))
        l << z.value(0).toString() + QLatin1Char('|') + z.value(1).toString() + QLatin1Char('|') + z.value(2).toString();
    return l;
}

// The key of the list's selected entry, "" for none.
QString gewaehlt(frmMain* m)
{
    const QTreeWidgetItem* item = m->lvListView->selectedItem();
    return item ? StoredKey(KeyedItemView::key(item)) : QString();
}

}  // namespace

class TestKomponentenauftrag : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        frmErfassungAllgemein::setModalRunner({});
        if (frmErfassungAllgemein::isLoaded()) frmErfassungAllgemein::unload();
        delete frmMain::instance();
    }

    void anderesProgrammAendertDieKomponente_data()
    {
        QTest::addColumn<int>("eingriff");
        QTest::addColumn<QString>("feld");
        for (const qortest::Eingriff e : qortest::kAlleEingriffe)
            QTest::newRow(qPrintable(qortest::inWorten(e))) << int(e) << QStringLiteral("Text");
        QTest::newRow("Ident-Nr geändert") << int(qortest::Eingriff::FeldGeaendert) << QStringLiteral("IdentNr");
    }

    void anderesProgrammAendertDieKomponente()
    {
        QFETCH(int, eingriff);
        QFETCH(QString, feld);
        const auto e = qortest::Eingriff(eingriff);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1")));
        QCOMPARE(gewaehlt(m), kPumpe);

        const qortest::Eingriffsplan plan = qortest::planeEingriff(fx.dbPath(), pumpe(feld), e);
        QVERIFY(!plan.anweisungen.isEmpty());
        QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), plan.anweisungen));
        // The component as stored now.
        const auto jetzt = [&](const QString& key) {
            const auto z = fx.db()->query(QStringLiteral("SELECT [Text],[IdentNr] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {key});
            return z.isEmpty() ? QString() : z.first().value(0).toString() + QLatin1Char('|') + z.first().value(1).toString();
        };
        const QString danach = plan.schluesselDanach.isEmpty() ? QString() : plan.schluesselDanach.first();

        QStringList geoeffnet;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            geoeffnet << w.strAktName + QLatin1Char('|') + w.strAktIdentNr + QLatin1Char('|') + w.strAktLaufendeNummer;
        });
        qortest::EchteMeldungen meldungen;
        qortest::waehle(m, m->mnuAuftrag, m->mnuAuftraegeISAuftragErstellen);
        QVERIFY(qortest::keineMeldungOffen());

        // A write by the component's key lands where the record set's would:
        // the component itself, renamed or not, or the table rebuilt.
        const bool schreibt = qortest::fehlerNach(e) == 0 || e == qortest::Eingriff::FeldGeaendert;
        if (schreibt) {
            const QString name = jetzt(kPumpe);
            QVERIFY2(meldungen.prompts.isEmpty(), qPrintable(meldungen.prompts.join(QLatin1Char('\n'))));
            QCOMPARE(geoeffnet, QStringList{name + QStringLiteral("|00001")});
            QCOMPARE(auftraege(fx), QStringList{name + QStringLiteral("|00001")});
            return;
        }
        QCOMPARE(geoeffnet, QStringList());
        QCOMPARE(auftraege(fx), QStringList());
        QCOMPARE(meldungen.prompts.size(), 1);
        const QString text = meldungen.prompts.first();
        const int fehler = e == qortest::Eingriff::Geloescht ? int(db::errRecordDeleted) : int(db::errRecordChanged);
        QVERIFY2(text.startsWith(QStringLiteral("'Pumpe P1' wurde inzwischen von einem anderen Programm ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(Fehler %1)").arg(fehler)), qPrintable(text));
        // Nothing was typed: no change to enter again; the list shows what is stored.
        QVERIFY2(!text.contains(QStringLiteral("Änderung")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält")), qPrintable(text));
        if (fehler == db::errRecordChanged)
            QVERIFY2(text.contains(QStringLiteral("erstellen Sie den IS-Auftrag dann noch einmal")), qPrintable(text));
        QCOMPARE(m->lvListView->item(QuotedKey(kPumpe)) != nullptr, !jetzt(kPumpe).isEmpty());
        // The list stands on the component where it is now, or on nothing.
        QCOMPARE(gewaehlt(m), danach);
        if (danach.isEmpty()) return;

        // Given again: the order for the component chosen, under its new key.
        meldungen.prompts.clear();
        qortest::waehle(m, m->mnuAuftrag, m->mnuAuftraegeISAuftragErstellen);
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(auftraege(fx), QStringList{QStringLiteral("Pumpe P1|P-001|00001")});
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestKomponentenauftrag)
#include "tst_komponentenauftrag.moc"
