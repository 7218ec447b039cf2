// The repair-order overview's statistics print, started as the user starts
// it: the filter typed into the boxes, Enter or not, a click on
// "Druck-&Vorschau". The sheet's selection line names the filter of the rows
// it lists, also when the boxes were changed since the rows were read.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "print/PrinterF.h"
#include "repairorders/frmISAuftraege.h"
#include "repairorders/isauftraegeabfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/programmtest.h"
#include "tests/support/warten.h"

namespace {

void add(db::Database& d, const QString& name, const QString& ident, const QString& datum)
{
    d.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                             "[ZuErledigenBis],[Kostenstelle],[Gewerk],[ErledigtJN],[Stunden],[Minuten],[Lohnkosten],"
                             "[materialkosten],[Fremdkosten],[AuftragsHerkunft],[Auftragsart],[Schadensart],"
                             "[SchadensUrsache]) VALUES (?,?,'00001',?,'0',?,'K1','Elektro',0,'1','0','0','0','0','0','0',"
                             "'0','0')"),
              {name, ident, datum, datum});
}

// A click as the user's hand gives it: the press moves the focus.
void klick(QWidget* w, const QPoint& p = QPoint())
{
    const QPoint an = p.isNull() ? w->rect().center() : p;
    QTest::mousePress(w, Qt::LeftButton, {}, an);
    QTest::mouseRelease(w, Qt::LeftButton, {}, an);
}

}  // namespace

class TestIsAuftraegeDruck : public QObject {
    Q_OBJECT

    struct Blatt {
        QString auswahl;        // the second line of the page head, "" when none
        QStringList komponenten;   // the component headings, by their names
    };

    // The preview of "Druck-&Vorschau" clicked: page 1's selection line and
    // the component headings of every page but the frequency page.
    static Blatt vorschau(frmISAuftraege& w)
    {
        Blatt b;
        bool gezeigt = false;
        PrinterF::setPreviewRunner([&](PrinterF& p) {
            gezeigt = true;
            const QList<DruckSeite>& seiten = p.DruckSeiten();
            for (int s = 0; s + 1 < seiten.size(); ++s)
                for (const DruckText& t : seiten[s].DruckTexte) {
                    if (t.Text.startsWith(QLatin1String("(Auswahl:"))) b.auswahl = t.Text;
                    if (t.Text.contains(QLatin1String("       -    IdentNr.:   ")))
                        b.komponenten << t.Text.section(QStringLiteral("       -    IdentNr.:   "), 0, 0);
                }
        });
        klick(w.cmdStatistik[0]);
        PrinterF::setPreviewRunner({});
        // The preview closed, the desktop gives the window its activation back.
        qortest::aktiviere(&w);
        if (!gezeigt) qWarning("no preview");
        return b;
    }

    static QStringList zeilen(frmISAuftraege& w)
    {
        QStringList l;
        for (int r = 0; r < w.model().rowCount(); ++r) l << w.model().text(r, QStringLiteral("Name"));
        l.removeDuplicates();
        return l;
    }

    // The name box given a new text as the user types it: clicked, its
    // text selected, the new one typed over it (none: Delete).
    static void name(frmISAuftraege& w, const QString& text)
    {
        klick(w.txtName);
        QVERIFY(qortest::warteAufRuhe());
        qortest::markiere(w.txtName);
        if (text.isEmpty()) qortest::entf(w.txtName);
        else qortest::tippe(w.txtName, text);
        QCOMPARE(w.txtName->text(), text);
    }

private slots:
    void initTestCase()
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmLogin::UserName = QStringLiteral("Meier");
    }

    // Each step: the name box changed (Enter or not, or a heading clicked),
    // then the preview: the selection line and the components listed are
    // those of the rows the grid shows.
    void auswahlDerGelistetenZeilen()
    {
        qortest::Fixture fx;
        qortest::UseFakePrinter drucker;
        add(*fx.db(), QStringLiteral("Pumpe 1"), QStringLiteral("P-1"), QStringLiteral("2016.01.10"));
        add(*fx.db(), QStringLiteral("Pumpe 2"), QStringLiteral("P-2"), QStringLiteral("2016.03.10"));
        add(*fx.db(), QStringLiteral("Kran 1"), QStringLiteral("K-1"), QStringLiteral("2016.02.10"));
        add(*fx.db(), QStringLiteral("Lüfter"), QStringLiteral("L-1"), QStringLiteral("2016.04.10"));
        frmISAuftraege& w = frmISAuftraege::instance();
        w.resize(1000, 500);
        w.zeig(QString());
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));

        const auto zeile = [](const QString& name) {
            return erfassung::AuswahlZeile({name, QString(), QString(), QString(), QString(), QString(), QString()});
        };
        QCOMPARE(zeile(QStringLiteral("Pumpe*")), QStringLiteral("(Auswahl: Pumpe*  /    /     /    -    /    - )"));
        const QStringList pumpen{QStringLiteral("Pumpe 1"), QStringLiteral("Pumpe 2")};
        const QStringList alle{QStringLiteral("Kran 1"), QStringLiteral("Lüfter"), QStringLiteral("Pumpe 1"),
                               QStringLiteral("Pumpe 2")};
        struct Schritt {
            const char* was;
            QString name;
            bool enter;
            bool kopf;   // the heading "Meldedatum" clicked afterwards
            QString auswahl;
            QStringList gelistet;   // in the grid, and on the sheet by name
        };
        const QList<Schritt> schritte{
            {"Pumpe* und Enter", QStringLiteral("Pumpe*"), true, false, zeile(QStringLiteral("Pumpe*")), pumpen},
            {"Kran* ohne Enter", QStringLiteral("Kran*"), false, false, zeile(QStringLiteral("Pumpe*")), pumpen},
            {"Kran* ohne Enter, nach Meldedatum sortiert", QStringLiteral("Kran*"), false, true,
             zeile(QStringLiteral("Pumpe*")), pumpen},
            {"Kran* mit Enter", QStringLiteral("Kran*"), true, false, zeile(QStringLiteral("Kran*")),
             {QStringLiteral("Kran 1")}},
            {"geleert ohne Enter", QString(), false, false, zeile(QStringLiteral("Kran*")), {QStringLiteral("Kran 1")}},
            {"geleert mit Enter", QString(), true, false, QString(), alle},
            {"Blanks mit Enter", QStringLiteral(" "), true, false, zeile(QStringLiteral(" ")), {}},
        };
        for (const Schritt& s : schritte) {
            name(w, s.name);
            if (s.enter) qortest::enter(w.txtName);
            if (s.kopf) {
                QHeaderView* kopf = w.DBGridAuftraege->horizontalHeader();
                klick(kopf->viewport(), QPoint(kopf->sectionViewportPosition(3) + kopf->sectionSize(3) / 2,
                                               kopf->height() / 2));
            }
            QVERIFY(qortest::warteAufRuhe());
            QStringList grid = zeilen(w);
            grid.sort();
            QVERIFY2(grid == s.gelistet, qPrintable(QLatin1String(s.was) + QStringLiteral(": ") + grid.join(QLatin1Char(','))));
            const Blatt b = vorschau(w);
            QVERIFY2(b.auswahl == s.auswahl, qPrintable(QLatin1String(s.was) + QStringLiteral(": ") + b.auswahl));
            QStringList gedruckt = b.komponenten;
            gedruckt.sort();
            QVERIFY2(gedruckt == s.gelistet,
                     qPrintable(QLatin1String(s.was) + QStringLiteral(": ") + gedruckt.join(QLatin1Char(','))));
            // The box keeps what the user typed.
            QCOMPARE(w.txtName->text(), s.name.trimmed());
        }
        QVERIFY(drucker->documents().isEmpty());
        w.close();
    }
};

QOR_TEST_MAIN(TestIsAuftraegeDruck)
#include "tst_isauftraegedruck.moc"
