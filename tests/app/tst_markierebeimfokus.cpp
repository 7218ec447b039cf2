// Every box that selects its whole text when the user enters it
// (eingabe::markiereBeimFokus), in its real window: entered by a click that
// moves the focus, or by Tab from the control before it, the box takes what
// the user then types in place of its old value. Only the click that brings
// the focus selects: a second click into the box that has it puts the
// cursor where it lands. One row per place of the program that gives a box
// the rule, more where one place serves boxes of different kinds (a line
// edit, the line edit of a combo box, a text box of several lines).
#include <QtTest>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <functional>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "db/recordsetmodel.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "explorer/katalog.h"
#include "feedback/frmRueckmeldung.h"
#include "planning/frmAuftragsplanung.h"
#include "print/PrinterF.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/frmProtokollPosition.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmISAuftraege.h"
#include "statistics/frmStatistik.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/programmtest.h"
#include "tests/support/warten.h"

namespace {

// Runs with the box while its window is shown.
using Koerper = std::function<void(QWidget* box)>;

struct Box {
    QString name;       // the window and the box
    QString alt, neu;   // the value the box holds, the value the user types
    // Opens the window as its callers do, runs the body with the box while
    // the window is shown, and closes it.
    std::function<void(qortest::Fixture&, const Koerper&)> lauf;
    // The box gets the row of the second click too (one box of each kind).
    bool zweiterKlick = false;
};

// Where a click into the box lands: a combo box's line edit, a text box's
// viewport.
QWidget* klickziel(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->lineEdit();
    if (auto* t = qobject_cast<QAbstractScrollArea*>(box)) return t->viewport();
    return box;
}

QString inhalt(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(box)) return t->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(box)) return t->toPlainText();
    return QString();
}

// The value the box holds as the window shows a record.
void belege(QWidget* box, const QString& text)
{
    if (auto* c = qobject_cast<QComboBox*>(box)) c->setEditText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(box)) e->setText(text);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(box)) t->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(box)) t->setPlainText(text);
}

QString gewaehlt(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(klickziel(box))) return e->selectedText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(box)) return t->textCursor().selectedText();
    if (auto* t = qobject_cast<QTextEdit*>(box)) return t->textCursor().selectedText();
    return QString();
}

int schreibmarke(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(klickziel(box))) return e->cursorPosition();
    if (auto* t = qobject_cast<QPlainTextEdit*>(box)) return t->textCursor().position();
    if (auto* t = qobject_cast<QTextEdit*>(box)) return t->textCursor().position();
    return -1;
}

// The point of the click target where the box shows the place before the
// character pos of its text.
QPoint stelle(QWidget* box, int pos)
{
    if (auto* e = qobject_cast<QLineEdit*>(klickziel(box))) {
        const int vorher = e->cursorPosition();
        e->setCursorPosition(pos);
        const QPoint p = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        e->setCursorPosition(vorher);
        return p;
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(box)) {
        QTextCursor c(t->document());
        c.setPosition(pos);
        return t->cursorRect(c).center();
    }
    if (auto* t = qobject_cast<QTextEdit*>(box)) {
        QTextCursor c(t->document());
        c.setPosition(pos);
        return t->cursorRect(c).center();
    }
    return QPoint();
}

// The control before the box in its window's Tab order: the one from which
// Tab leads into the box.
QWidget* davor(QWidget* box)
{
    QWidget* fenster = box->window();
    QWidget* w = box;
    for (int i = 0; i < 1000; ++i) {
        w = w->previousInFocusChain();
        if (!w || w == box) return nullptr;
        if (w->window() == fenster && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
            w->isVisible() && w->isEnabled())
            return w;
    }
    return nullptr;
}

// The focus on the control before the box, its window the active one.
bool fokusDavor(QWidget* box)
{
    QWidget* vor = davor(box);
    if (!vor) {
        qWarning("no control before %s", qPrintable(box->objectName()));
        return false;
    }
    qortest::fokus(vor);
    if (!qortest::warteAufAktiv(vor)) return false;
    return QApplication::focusWidget() == vor;
}

void klick(QWidget* box, const QPoint& p)
{
    QTest::mouseClick(klickziel(box), Qt::LeftButton, {}, p);
}

// The plant's data control standing on a component, as the explorer holds it.
struct Anlage {
    db::DataControl data{QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]"), db::RecordsetType::Snapshot};
    Anlage()
    {
        data.refresh();
        data.recordset().findFirst(QStringLiteral("[FileIndex] = ?"), {QStringLiteral("0000000002")});
    }
};

void reparaturauftrag(qortest::Fixture& fx)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                    "[ZuErledigenBis],[ErledigtJN]) VALUES ('Pumpe P1','P-001','00001','2016.12.01','0',"
                                    "'2016.12.01',0)"));
}

void rueckmeldeauftrag(qortest::Fixture& fx)
{
    fx.addKopf(QStringLiteral("0000000101"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"),
               QStringLiteral("0"), QStringLiteral("P-1"));
    fbtest::addOrder(fx, {QStringLiteral("0000000101"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"),
                          QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                          {{QStringLiteral("Text"), QStringLiteral("Lager")}}});
}

void planung(const std::function<QWidget*(frmAuftragsplanung&)>& box, const Koerper& k)
{
    frmAuftragsplanung::setModalRunner([&](frmAuftragsplanung& d) { k(box(d)); });
    frmAuftragsplanung::zeig();
    frmAuftragsplanung::setModalRunner({});
}

// The feedback window on its one order.
void rueckmeldung(const std::function<QWidget*(frmRueckmeldung&)>& box, const Koerper& k)
{
    frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
        w.ShowAuftrag(1);
        k(box(w));
    });
    frmRueckmeldung::instance().zeig();
    frmRueckmeldung::setModalRunner({});
    frmRueckmeldung::Unload();
}

void erfassung(const std::function<QWidget*(frmErfassungAllgemein&)>& box, qortest::Fixture& fx, const Koerper& k)
{
    reparaturauftrag(fx);
    frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
        w.show();
        k(box(w));
        w.hide();
    });
    frmErfassungAllgemein::instance().zeig(nullptr, QString());
    frmErfassungAllgemein::setModalRunner({});
    frmErfassungAllgemein::unload();
}

void stammdaten(const std::function<QWidget*(frmProtokollKopf&)>& box, const Koerper& k)
{
    Anlage anlage;
    frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
        k(box(d));
        d.cmdCancle_Click();
    });
    frmProtokollKopf::zeig(anlage.data, true, nullptr);
    frmProtokollKopf::setRunner({});
}

QList<Box> boxen()
{
    QList<Box> l;
    l << Box{QStringLiteral("Katalog-Eigenschaften: Name"), QStringLiteral("Schlosser"), QStringLiteral("Dreher"),
             [](qortest::Fixture& fx, const Koerper& k) {
                 qortest::addKatalogRow(fx, QStringLiteral("Gewerke"), QStringLiteral("0000000001"), QStringLiteral("ROOT"),
                                        QStringLiteral("F"), QStringLiteral("Schlosser"));
                 frmKatalog katalog;
                 katalog.Init(QStringLiteral("Gewerke-Katalog"), QStringLiteral("Gewerke"), QStringLiteral("Bezeichnung"));
                 katalog.DataKatalog.recordset().findFirst(QStringLiteral("FileIndex = ?"), {QStringLiteral("0000000001")});
                 frmKatalogEigenschaften::setRunner([&](frmKatalogEigenschaften& d) { k(d.txtProp.first()); });
                 frmKatalogEigenschaften::zeig(katalog.DataKatalog, katalog);
                 frmKatalogEigenschaften::setRunner({});
             }};
    l << Box{QStringLiteral("Auftragsplanung: Jahr"), QStringLiteral("2016"), QStringLiteral("2019"),
             [](qortest::Fixture&, const Koerper& k) { planung([](frmAuftragsplanung& d) { return d.txtJahr; }, k); },
             true};
    l << Box{QStringLiteral("Auftragsplanung: Woche"), QStringLiteral("05"), QStringLiteral("12"),
             [](qortest::Fixture&, const Koerper& k) { planung([](frmAuftragsplanung& d) { return d.dbcWoche; }, k); },
             true};
    l << Box{QStringLiteral("IS-Aufträge: Filter Name"), QStringLiteral("Pumpe"), QStringLiteral("Motor"),
             [](qortest::Fixture& fx, const Koerper& k) {
                 reparaturauftrag(fx);
                 frmISAuftraege& w = frmISAuftraege::instance();
                 w.zeig(QString());
                 k(w.txtName);
                 w.close();
             }};
    l << Box{QStringLiteral("Reparaturauftrag: Stunden"), QStringLiteral("2"), QStringLiteral("13"),
             [](qortest::Fixture& fx, const Koerper& k) {
                 erfassung([](frmErfassungAllgemein& w) { return w.F->txtStunden; }, fx, k);
             }};
    l << Box{QStringLiteral("Reparaturauftrag: Beschreibung"), QStringLiteral("Lager laut"), QStringLiteral("Dichtung"),
             [](qortest::Fixture& fx, const Koerper& k) {
                 erfassung([](frmErfassungAllgemein& w) { return w.F->txtBeschreibung; }, fx, k);
             }};
    l << Box{QStringLiteral("Rückmeldung: Arbeitszeit"), QStringLiteral("1,5"), QStringLiteral("2,25"),
             [](qortest::Fixture& fx, const Koerper& k) {
                 rueckmeldeauftrag(fx);
                 rueckmeldung([](frmRueckmeldung& w) { return w.txtZeit; }, k);
             }};
    l << Box{QStringLiteral("Rückmeldung: Material-Code"), QStringLiteral("Schraube"), QStringLiteral("Mutter"),
             [](qortest::Fixture& fx, const Koerper& k) {
                 rueckmeldeauftrag(fx);
                 rueckmeldung([](frmRueckmeldung& w) { return w.dbcMaterial; }, k);
             }};
    l << Box{QStringLiteral("Rückmeldung: Bemerkung"), QStringLiteral("Lager laut"), QStringLiteral("Riemen neu"),
             [](qortest::Fixture& fx, const Koerper& k) {
                 rueckmeldeauftrag(fx);
                 rueckmeldung([](frmRueckmeldung& w) { return w.txtBemerkung; }, k);
             },
             true};
    l << Box{QStringLiteral("Statistik: Jahr"), QStringLiteral("2016"), QStringLiteral("2019"),
             [](qortest::Fixture&, const Koerper& k) {
                 frmStatistik d;
                 d.show();
                 k(d.txtJahr);
             }};
    l << Box{QStringLiteral("Stammdaten: Name"), QStringLiteral("Pumpe"), QStringLiteral("Motor"),
             [](qortest::Fixture&, const Koerper& k) {
                 stammdaten([](frmProtokollKopf& d) { return d.dbcBenennung; }, k);
             }};
    l << Box{QStringLiteral("Stammdaten: Ident.-Nr."), QStringLiteral("P-001"), QStringLiteral("M-7"),
             [](qortest::Fixture&, const Koerper& k) {
                 stammdaten([](frmProtokollKopf& d) { return d.txtIdentNr; }, k);
             }};
    l << Box{QStringLiteral("Stammdaten: Keine Wartung von"), QStringLiteral("12"), QStringLiteral("7"),
             [](qortest::Fixture&, const Koerper& k) {
                 stammdaten([](frmProtokollKopf& d) { return d.txtWocheVon1; }, k);
             }};
    l << Box{QStringLiteral("Massenänderung: Kostenstelle"), QStringLiteral("K-100"), QStringLiteral("K-7"),
             [](qortest::Fixture&, const Koerper& k) {
                 Anlage anlage;
                 frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
                     k(d.dbcKostenstelle);
                     d.cmdCancle_Click();
                 });
                 frmProtokollKopfMassen::zeig(anlage.data, nullptr);
                 frmProtokollKopfMassen::setRunner({});
             }};
    l << Box{QStringLiteral("Position: Text"), QStringLiteral("Filter wechseln"), QStringLiteral("Riemen spannen"),
             [](qortest::Fixture&, const Koerper& k) {
                 frmProtokoll* w = frmProtokoll::Oeffnen(QStringLiteral("\"0000000002\""), QStringLiteral("Komponente 'x'"));
                 w->dbGrid->setCurrentIndex(w->gridModel->index(1, 3));
                 frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) { k(d.txtText); });
                 w->mnuPopUpEdit_Click();
                 frmProtokollPosition::setModalRunner({});
                 delete frmMDIProtokolle::instanceIfAny();
             }};
    l << Box{QStringLiteral("Vorschau: Drucken von Seite"), QStringLiteral("1"), QStringLiteral("3"),
             [](qortest::Fixture&, const Koerper& k) {
                 PrinterF p(std::make_unique<qortest::FakePrinter>());
                 p.PreviewMode = true;
                 p.InitPrinter();
                 for (int n = 1; n <= 3; ++n) {
                     if (n > 1) p.NewPage();
                     p.XPos(100);
                     p.YPos(200);
                     p.PrintString(QStringLiteral("Seite %1").arg(n));
                 }
                 PrinterF::setPreviewRunner([&](PrinterF& v) { k(v.txtSeiteVon); });
                 p.zeig();
                 PrinterF::setPreviewRunner({});
             }};
    return l;
}

}  // namespace

class TestMarkiereBeimFokus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { frmLogin::UserName = QStringLiteral("meier"); }
    void init()
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        strWerkerGewerk.clear();
    }

    void eintreten_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("weg");
        const QList<Box> l = boxen();
        for (int i = 0; i < l.size(); ++i)
            for (const char* weg : {"Klick", "Tab"})
                QTest::newRow(qPrintable(l[i].name + QLatin1String(" | ") + QLatin1String(weg))) << i << QString::fromLatin1(weg);
        for (int i = 0; i < l.size(); ++i)
            if (l[i].zweiterKlick)
                QTest::newRow(qPrintable(l[i].name + QLatin1String(" | zweiter Klick"))) << i << QStringLiteral("zweiter Klick");
    }

    // Entered by a click or by Tab, the box holds just what is typed next;
    // a second click puts the cursor where it lands, and a key given then
    // works there.
    void eintreten()
    {
        QFETCH(int, nr);
        QFETCH(QString, weg);
        const Box b = boxen().at(nr);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder meldungen;
        qortest::UseFakePrinter drucker;
        CreateKatalogForms();
        bool gelaufen = false;
        b.lauf(fx, [&](QWidget* box) {
            gelaufen = true;
            QVERIFY(box);
            belege(box, b.alt);
            QCOMPARE(inhalt(box), b.alt);
            // Where a second click presses: before the second character,
            // found while the box has no focus yet (finding it moves the
            // cursor).
            const QPoint innen = stelle(box, 1);
            QVERIFY(fokusDavor(box));
            if (weg == QLatin1String("Tab"))
                qortest::tab(box->window());
            else
                klick(box, klickziel(box)->rect().center());
            QCOMPARE(QApplication::focusWidget(), box);
            const QString markiert = gewaehlt(box);
            if (weg == QLatin1String("zweiter Klick")) {
                QCOMPARE(markiert, b.alt);
                klick(box, innen);
                QCOMPARE(QApplication::focusWidget(), box);
                QCOMPARE(gewaehlt(box), QString());
                QCOMPARE(schreibmarke(box), 1);
                // Backspace takes the character before the cursor, as a
                // full box (a year of four digits) takes no more.
                qortest::rueck(box);
                QCOMPARE(inhalt(box), b.alt.mid(1));
            } else {
                qortest::tippe(box, b.neu);
                QCOMPARE(inhalt(box), b.neu);
                QCOMPARE(markiert, b.alt);
            }
            QCOMPARE(meldungen.prompts(), QStringList());
        });
        UnloadKatalogForms();
        QVERIFY2(gelaufen, "the window was not shown");
    }
};

QOR_TEST_MAIN(TestMarkiereBeimFokus)
#include "tst_markierebeimfokus.moc"
