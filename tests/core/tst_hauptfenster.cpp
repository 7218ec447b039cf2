// The other windows reach the main window only through core/hauptfenster.h:
// a stand-in registered by a test takes its place, and without one every
// service answers "nothing".
#include <QtTest>

#include "core/datahelpers.h"
#include "core/frmLogin.h"
#include "core/hauptfenster.h"
#include "core/userlevel.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "statistics/statistikmodell.h"
#include "tests/support/testsupport.h"

namespace {

// A test double for the main window: each query returns whatever the test put into its fields, and
// the two notifications only count their calls, so a test can see how often the code under test
// told the main window.
class Stellvertreter : public hauptfenster::Hauptfenster {
public:
    QWidget widget;
    db::DataControl* referenz = nullptr;
    hauptfenster::Auswahl gewaehlt;
    QHash<QString, QString> pfade;
    int aufgefrischt = 0;
    int stufen = 0;

    QWidget* fenster() override { return &widget; }
    db::DataControl* protokollKopfReferenz() override { return referenz; }
    hauptfenster::Auswahl auswahl() override { return gewaehlt; }
    // Fills pfad and answers true only for a fileIndex the test inserted into pfade; for any other
    // index it leaves pfad as it was and answers false.
    bool baumPfad(const QString& fileIndex, QString& pfad) override
    {
        if (!pfade.contains(fileIndex)) return false;
        pfad = pfade.value(fileIndex);
        return true;
    }
    void auffrischen() override { ++aufgefrischt; }
    void stufeGeaendert() override { ++stufen; }
};

}  // namespace

class TestHauptfenster : public QObject {
    Q_OBJECT

private slots:
    // Runs with nothing registered: the queries give null or empty results and the two
    // notifications return without effect.
    void ohneHauptfensterGeschiehtNichts()
    {
        QVERIFY(!hauptfenster::aktuell());
        QVERIFY(!hauptfenster::fenster());
        hauptfenster::auffrischen();
        hauptfenster::stufeGeaendert();
        QVERIFY(statistik::AuswahlDesHauptfensters().eintraege.isEmpty());
        QCOMPARE(statistik::OrdnerPfadImBaum(QStringLiteral("0000000001")), QString());
    }

    void einStellvertreterBedientDieFenster()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Stellvertreter s;
        hauptfenster::anmelden(&s);
        QCOMPARE(hauptfenster::fenster(), &s.widget);

        // The level is applied and the menus are told at once.
        frmLogin::UserLevel = QStringLiteral("Master");
        // Applying the level must tell the registered window exactly once, so stufen goes from 0
        // to 1.
        ApplyUserLevel();
        QCOMPARE(s.stufen, 1);
        hauptfenster::auffrischen();
        QCOMPARE(s.aufgefrischt, 1);

        // The selection and tree paths the statistics take.
        s.gewaehlt.eintraege = QStringList{QStringLiteral("0000000003"), QStringLiteral("0000000004")};
        QCOMPARE(statistik::AuswahlDesHauptfensters().eintraege, s.gewaehlt.eintraege);
        s.pfade.insert(QStringLiteral("0000000002"), QStringLiteral("Anlage\\Halle"));
        QCOMPARE(statistik::OrdnerPfadImBaum(QStringLiteral("0000000002")), QStringLiteral("Anlage\\Halle"));
        // An index missing from pfade (baumPfad answers false) makes OrdnerPfadImBaum throw
        // DbError instead of returning an empty path.
        QVERIFY_THROWS_EXCEPTION(db::DbError, statistik::OrdnerPfadImBaum(QStringLiteral("0000000099")));

        // The name test reads through the main window's reference record set.
        db::DataControl referenz(QStringLiteral("ProtokollKopf"));
        s.referenz = &referenz;
        // The name test has to open the record set it gets through protokollKopfReferenz, which
        // the next line checks.
        QVERIFY(IsIdentNrUnique(QStringLiteral("gibt es nicht")));
        QVERIFY(referenz.recordset().isOpen());

        // Unregistered before s is destroyed, so that the next test finds no main window.
        hauptfenster::abmelden(&s);
        QVERIFY(!hauptfenster::aktuell());
    }

    void einAndererMeldetDenAngemeldetenNichtAb()
    {
        Stellvertreter a, b;
        hauptfenster::anmelden(&a);
        // Unregistering a window that is not the registered one leaves the registration unchanged.
        hauptfenster::abmelden(&b);
        QCOMPARE(hauptfenster::aktuell(), &a);
        hauptfenster::abmelden(&a);
        QVERIFY(!hauptfenster::aktuell());
    }
};

QTEST_MAIN(TestHauptfenster)
#include "tst_hauptfenster.moc"
