// Enter in every dialog of the program. In each box of a dialog (line edit or
// editable combo box) Enter presses the button the dialog names its default
// (its main command) or none at all, never another button; where a dialog's
// own rule gives Enter another meaning in a box (moving on to the next box,
// searching, checking a page number), it presses no button there either.
// The walk records, box by box, which button Enter pressed, with the
// dialog's named default; the table below holds what each dialog must
// record. Every dialog class and every modal window of the sources has a row.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

#include "core/frmAbout.h"
#include "core/frmLogin.h"
#include "core/frmMsgBoxTEF.h"
#include "core/frmOptions.h"
#include "core/frmPasswort.h"
#include "core/frmUser.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/programmstil.h"
#include "db/datacontrol.h"
#include "db/recordsetmodel.h"
#include "exchange/frmProtokollTabelle.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "explorer/katalog.h"
#include "feedback/frmRueckmeldung.h"
#include "planning/frmAuftragsplanung.h"
#include "print/PrinterF.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/frmProtokollPosition.h"
#include "protocols/protokollgrid.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "statistics/frmAufwandsverteilung.h"
#include "statistics/frmRohdatenexport.h"
#include "statistics/frmStatistik.h"
#include "statistics/frmStatistikAufwand.h"
#include "statistics/frmTabellenName.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/testsupport.h"

namespace {

// Removes every '&' mnemonic marker and every line break from a caption, then trims it, so " &Ja "
// becomes "Ja" and "Statistik\nerstellen" becomes "Statistikerstellen".
QString ohneKuerzel(QString t)
{
    return t.remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QString()).trimmed();
}

// Prefers the object name, so named buttons appear as "cmdOk"; buttons without one, such as those
// a QMessageBox or QInputDialog builds, are named by their cleaned caption, which is why the table
// mixes "cmdOk" with "Ja" or "OK".
QString knopfName(const QPushButton* b)
{
    return b->objectName().isEmpty() ? ohneKuerzel(b->text()) : b->objectName();
}

// A box by its object name, else by the caption of the label that leads to it.
QString boxName(QWidget* fenster, QWidget* box, int nr)
{
    // The index nr is the box's position in the list from boxen, so the fallback name "QLineEdit
    // 2" shifts when a box is added before it.
    if (!box->objectName().isEmpty()) return box->objectName();
    for (QLabel* l : fenster->findChildren<QLabel*>())
        if (l->buddy() == box && !ohneKuerzel(l->text()).isEmpty()) return ohneKuerzel(l->text());
    return QStringLiteral("%1 %2").arg(QLatin1String(box->metaObject()->className()), QString::number(nr));
}

// The boxes a user can type into: line edits (not those inside a combo box)
// and editable combo boxes, shown, enabled and writable.
QList<QWidget*> boxen(QWidget* fenster)
{
    QList<QWidget*> out;
    // findChildren searches the whole widget tree, so widgets whose window() is another top-level
    // window (popups, nested dialogs) are dropped here; isVisible is only true once the window
    // itself is shown.
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (w->window() != fenster || !w->isVisible() || !w->isEnabled()) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The line edit inside an editable combo box is skipped because the combo box itself
            // is taken below, so one visible box yields one entry, not two.
            if (!e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget())) out << e;
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->isEditable()) out << c;
        }
    }
    return out;
}

// The button the dialog names its default, with the focus on no button.
QString standardKnopf(QWidget* fenster)
{
    // A focused auto-default QPushButton in a QDialog acts as the default while it has the focus;
    // clearing the focus keeps such a button from being counted as the named default.
    if (QWidget* f = fenster->focusWidget(); f && qobject_cast<QPushButton*>(f)) f->clearFocus();
    QStringList l;
    for (QPushButton* b : fenster->findChildren<QPushButton*>())
        if (b->window() == fenster && b->isDefault()) l << knopfName(b);
    // Several defaults give "a,b"; no default gives the empty string, which matches keins in the
    // table.
    return l.join(QLatin1Char(','));
}

// The record of one walk: the named default read before any Enter, and per box the buttons Enter
// pressed.
struct Aufnahme {
    QString standard;
    QMap<QString, QString> enter;   // box -> button Enter pressed ("" none)
    // Stays false unless gehe ran, so a dialog whose opening call never reached gehe is told apart
    // from a dialog without boxes.
    bool gelaufen = false;
};

// Enter in each box of the shown window; a button that Enter presses is
// recorded and stopped before its command runs.
Aufnahme gehe(QWidget* fenster)
{
    Aufnahme a;
    a.gelaufen = true;
    // Showing first is required: boxen and standardKnopf both depend on isVisible.
    fenster->show();
    qortest::fokus(fenster);
    // Read before any Enter so that no focus change made by the walk affects it.
    a.standard = standardKnopf(fenster);
    // The boxes are collected once; a box that only appears after some Enter is not walked.
    const QList<QWidget*> liste = boxen(fenster);
    for (int i = 0; i < liste.size(); ++i) {
        QWidget* box = liste[i];
        if (!fenster->isVisible()) fenster->show();   // Enter of an own rule may have hidden it
        // A previous Enter may have hidden or disabled a later box; such a box gets no entry at
        // all.
        if (!box->isVisible() || !box->isEnabled()) continue;
        qortest::fokus(box);
        QStringList gedrueckt;
        QList<QMetaObject::Connection> haken;
        // The buttons are collected again for each box, so buttons created by an earlier Enter are
        // hooked too.
        const QList<QPushButton*> knoepfe = fenster->findChildren<QPushButton*>();
        for (QPushButton* b : knoepfe)
            haken << QObject::connect(b, &QAbstractButton::pressed, b, [b, &gedrueckt] {
                gedrueckt << knopfName(b);
                b->blockSignals(true);   // the press is seen; its command does not run
            });
        qortest::enter(box);
        // Delivers events posted by the Enter, so a press triggered through a queued call is still
        // seen while the hooks are connected.
        QCoreApplication::processEvents();
        // The hooks capture gedrueckt by reference and must be gone before this loop iteration
        // ends.
        for (const auto& h : haken) QObject::disconnect(h);
        // Unblocks every button so that the next box and the closing call can click them again.
        for (QPushButton* b : fenster->findChildren<QPushButton*>()) b->blockSignals(false);
        // The key comes from boxName; two boxes with the same name share one entry, and the later
        // box's record replaces the earlier one. An empty value means Enter pressed nothing.
        a.enter.insert(boxName(fenster, box, i), gedrueckt.join(QLatin1Char(',')));
    }
    return a;
}

// Runs gehe on the modal window that the blocking call opens, then closes it.
Aufnahme geheModal(const std::function<void()>& oeffnen, const std::function<void(QWidget*)>& schliessen)
{
    // The zero timer fires inside the event loop that the blocking call oeffnen starts, when the
    // modal window is already active. If no modal widget is active at that moment, nothing is
    // recorded and gelaufen stays false.
    Aufnahme a;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        a = gehe(w);
        // schliessen must end the modal loop, otherwise oeffnen would not return.
        schliessen(w);
    });
    oeffnen();
    return a;
}

// One table row: the dialog class, what it must record, and how to open it.
struct Dialog {
    QString klasse;
    // Also the expected record for every box not listed in eigen.
    QString standard;                // the named default, "" none
    // Keyed by the same names boxName produces; each key must be found in the walk.
    QMap<QString, QString> eigen;    // boxes with a rule of their own: what Enter presses there
    // Opens the dialog on the fixture's data, walks it, and returns the record.
    std::function<Aufnahme(qortest::Fixture&)> lauf;
};

// The plant's data control standing on a component.
struct Anlage {
    // A snapshot of the ProtokollKopf table ordered by Text; the constructor positions the current
    // record on the row with FileIndex 0000000002 for the header dialogs that take this control.
    db::DataControl data{QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]"), db::RecordsetType::Snapshot};
    Anlage()
    {
        data.refresh();
        data.recordset().findFirst(QStringLiteral("[FileIndex] = ?"), {QStringLiteral("0000000002")});
    }
};

// Adds one Erfassung row for "Pumpe P1", P-001, 00001, the same values with which the single-entry
// row below opens its dialog.
void erfassung(qortest::Fixture& fx)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                    "[ZuErledigenBis],[ErledigtJN]) VALUES ('Pumpe P1','P-001','00001','2016.12.01','0',"
                                    "'2016.12.01',0)"));
}

// Builds a fresh list on each call; the data rows store indices into it, so its order must stay
// the same between enterInJederBox_data and enterInJederBox.
QList<Dialog> dialoge()
{
    // The empty string, used both for "no named default" and for "Enter presses nothing".
    const QString keins;
    return {
        {QStringLiteral("frmLogin"), keins,
         // the name moves on to the password; the password logs in
         {{QStringLiteral("txtUserName"), keins}, {QStringLiteral("txtPassword"), keins}},
         [](qortest::Fixture&) {
             frmLogin d;
             return gehe(&d);
         }},
        {QStringLiteral("frmPasswort"), keins,
         // the first box moves on to the confirmation; the confirmation acts as OK
         {{QStringLiteral("txtPasswort"), keins}, {QStringLiteral("txtConfirm"), keins}},
         [](qortest::Fixture&) {
             frmPasswort d;
             return gehe(&d);
         }},
        {QStringLiteral("frmUser"), keins, {},
         [](qortest::Fixture&) {
             frmUser d;
             return gehe(&d);
         }},
        {QStringLiteral("frmOptions"), keins, {},
         [](qortest::Fixture&) {
             // OptionsUpdated opens the options window modally; it is closed through the
             // instance's cancel button so the blocking call returns.
             return geheModal([] { frmOptions::OptionsUpdated(); },
                              [](QWidget*) { frmOptions::instance()->cmdCancel->click(); });
         }},
        {QStringLiteral("frmAbout"), QStringLiteral("cmdOk"), {},
         [](qortest::Fixture&) {
             frmAbout d;
             return gehe(&d);
         }},
        {QStringLiteral("frmMsgBoxTEF"), keins, {},
         [](qortest::Fixture&) {
             return geheModal([] { msg::showMessageWindow(QStringLiteral("Frage"), vbYesNo); },
                              [](QWidget* w) { static_cast<frmMsgBoxTEF*>(w)->close(); });
         }},
        {QStringLiteral("QMessageBox"), QStringLiteral("Ja"), {},
         [](qortest::Fixture&) {
             // The buttons of this message box have no object names, so its default is recorded by
             // the caption "Ja".
             return geheModal([] { msg::showMessageWindow(QStringLiteral("Frage"), vbYesNoCancel); },
                              [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
         }},
        {QStringLiteral("QInputDialog"), QStringLiteral("OK"), {},
         [](qortest::Fixture&) {
             return geheModal([] { msg::showInputWindow(QStringLiteral("Name"), QString(), QString()); },
                              [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
         }},
        {QStringLiteral("frmKatalog"), keins, {},
         [](qortest::Fixture&) {
             Aufnahme a;
             // The runner hook hands the dialog that the opening call shows to gehe; it is cleared
             // right after, so no later row runs through it.
             frmKatalog::setModalRunner([&](frmKatalog& k) { a = gehe(&k); });
             frmKatalogGewerk->zeig(nullptr, true);
             frmKatalog::setModalRunner({});
             return a;
         }},
        {QStringLiteral("frmKatalogEigenschaften"), QStringLiteral("cmdOK"), {},
         [](qortest::Fixture& fx) {
             // The catalog needs a row with FileIndex 0000000001 so that findFirst below has a
             // current record for the properties dialog.
             qortest::addKatalogRow(fx, QStringLiteral("Gewerke"), QStringLiteral("0000000001"), QStringLiteral("ROOT"),
                                    QStringLiteral("F"), QStringLiteral("Schlosser"));
             Aufnahme a;
             frmKatalog k;
             k.Init(QStringLiteral("Gewerke-Katalog"), QStringLiteral("Gewerke"), QStringLiteral("Bezeichnung"));
             k.DataKatalog.recordset().findFirst(QStringLiteral("FileIndex = ?"), {QStringLiteral("0000000001")});
             frmKatalogEigenschaften::setRunner([&](frmKatalogEigenschaften& d) { a = gehe(&d); });
             frmKatalogEigenschaften::zeig(k.DataKatalog, k);
             frmKatalogEigenschaften::setRunner({});
             return a;
         }},
        {QStringLiteral("PrinterF"), keins,
         // the page boxes check their number on Enter and beep
         {},
         [](qortest::Fixture&) {
             // The fake printer is handed over to PrinterF by move; the three printed pages give
             // the preview's page boxes a range.
             auto drucker = std::make_unique<qortest::FakePrinter>();
             PrinterF P(std::move(drucker));
             // With no named default and no eigen entries, each page box must record an empty
             // press, which also covers the beep rule noted above.
             P.PreviewMode = true;
             P.InitPrinter();
             for (int n = 1; n <= 3; ++n) {
                 if (n > 1) P.NewPage();
                 P.XPos(100);
                 P.YPos(200);
                 P.PrintString(QStringLiteral("Seite %1").arg(n));
             }
             Aufnahme a;
             PrinterF::setPreviewRunner([&](PrinterF& p) { a = gehe(&p); });
             P.zeig();
             PrinterF::setPreviewRunner({});
             return a;
         }},
        {QStringLiteral("frmProtokollKopf"), QStringLiteral("cmdOk"), {},
         [](qortest::Fixture&) {
             Anlage anlage;
             Aufnahme a;
             frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
                 a = gehe(&d);
                 // Cancelling after the walk closes the dialog so zeig can return.
                 d.cmdCancle_Click();
             });
             frmProtokollKopf::zeig(anlage.data, true, nullptr);
             frmProtokollKopf::setRunner({});
             return a;
         }},
        {QStringLiteral("frmProtokollKopfMassen"), QStringLiteral("cmdOk"), {},
         [](qortest::Fixture&) {
             Anlage anlage;
             Aufnahme a;
             frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
                 a = gehe(&d);
                 d.cmdCancle_Click();
             });
             frmProtokollKopfMassen::zeig(anlage.data, nullptr);
             frmProtokollKopfMassen::setRunner({});
             return a;
         }},
        {QStringLiteral("frmProtokollPosition"), QStringLiteral("OK"), {},
         [](qortest::Fixture&) {
             Aufnahme a;
             frmProtokoll* w = frmProtokoll::Oeffnen(QStringLiteral("\"0000000002\""), QStringLiteral("Komponente 'x'"));
             // Selects row 1, column 3 of the grid, the position the edit popup command then opens
             // the position dialog on.
             w->dbGrid->setCurrentIndex(w->gridModel->index(1, 3));
             frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) { a = gehe(&d); });
             w->mnuPopUpEdit_Click();
             frmProtokollPosition::setModalRunner({});
             // Removes the protocol container if one was created, so the next row starts without
             // it.
             delete frmMDIProtokolle::instanceIfAny();
             return a;
         }},
        {QStringLiteral("frmDBGridSuchen"), QStringLiteral("Suchen"),
         // both boxes search by their own rule
         {{QStringLiteral("Suchen nach"), keins}, {QStringLiteral("Ersetzen durch"), keins}},
         [](qortest::Fixture&) {
             frmDBGridSuchen d;
             d.zeig(nullptr, nullptr);
             return gehe(&d);
         }},
        {QStringLiteral("frmAuftragsplanung"), keins,
         // the year moves on to the week; the week plans
         {{QStringLiteral("txtJahr"), keins}, {QStringLiteral("dbcWoche"), keins}},
         [](qortest::Fixture&) {
             Aufnahme a;
             frmAuftragsplanung::setModalRunner([&](frmAuftragsplanung& d) { a = gehe(&d); });
             frmAuftragsplanung::zeig();
             frmAuftragsplanung::setModalRunner({});
             return a;
         }},
        {QStringLiteral("frmRueckmeldung"), keins, {},
         [](qortest::Fixture&) {
             Aufnahme a;
             frmRueckmeldung::setModalRunner([&](frmRueckmeldung& d) { a = gehe(&d); });
             frmRueckmeldung::instance().zeig();
             frmRueckmeldung::setModalRunner({});
             frmRueckmeldung::Unload();
             return a;
         }},
        {QStringLiteral("frmErfassungAllgemein"), keins, {},
         [](qortest::Fixture& fx) {
             erfassung(fx);
             Aufnahme a;
             frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& d) { a = gehe(&d); });
             frmErfassungAllgemein::instance().zeig(nullptr, QString());
             frmErfassungAllgemein::setModalRunner({});
             frmErfassungAllgemein::unload();
             return a;
         }},
        {QStringLiteral("frmErfassungAllgemeinEinzel"), QStringLiteral("cmdOk"), {},
         [](qortest::Fixture& fx) {
             erfassung(fx);
             Aufnahme a;
             frmErfassungAllgemeinEinzel::setModalRunner([&](frmErfassungAllgemeinEinzel& d) { a = gehe(&d); });
             frmErfassungAllgemeinEinzel::zeig(nullptr, QStringLiteral("Pumpe P1"), QStringLiteral("P-001"),
                                               QStringLiteral("00001"));
             frmErfassungAllgemeinEinzel::setModalRunner({});
             return a;
         }},
        {QStringLiteral("frmStatistik"), QStringLiteral("Statistik erstellen"), {},
         [](qortest::Fixture&) {
             frmStatistik d;
             return gehe(&d);
         }},
        {QStringLiteral("frmStatistikGeplant"), QStringLiteral("Statistik erstellen"), {},
         [](qortest::Fixture&) {
             frmStatistikGeplant d;
             return gehe(&d);
         }},
        {QStringLiteral("frmStatistikRueckgemeldet"), QStringLiteral("Statistik erstellen"), {},
         [](qortest::Fixture&) {
             frmStatistikRueckgemeldet d;
             return gehe(&d);
         }},
        {QStringLiteral("frmAufwandsverteilung"), QStringLiteral("Anzeigen"), {},
         [](qortest::Fixture&) {
             frmAufwandsverteilung d;
             return gehe(&d);
         }},
        {QStringLiteral("frmTabellenName"), QStringLiteral("OK"), {},
         [](qortest::Fixture&) {
             Aufnahme a;
             frmTabellenName::setRunner([&](frmTabellenName& d) { a = gehe(&d); });
             // NameValid opens the table-name dialog, which reaches gehe through the runner.
             frmTabellenName::NameValid();
             frmTabellenName::setRunner({});
             return a;
         }},
        {QStringLiteral("frmRohdatenexport"), QStringLiteral("Exportieren (Excel)"), {},
         [](qortest::Fixture&) {
             frmRohdatenexport d;
             return gehe(&d);
         }},
        {QStringLiteral("frmProtokollTabelle"), QStringLiteral("OK"), {},
         [](qortest::Fixture&) {
             exchange::frmProtokollTabelle d;
             d.setTabellen({QStringLiteral("Pumpe")});
             return gehe(&d);
         }},
    };
}

// The dialog classes of the sources: every class that derives from QDialog,
// directly or through a class of the program, and is no base of another;
// and every window that makes itself application-modal.
QStringList dialogKlassenDerQuellen()
{
    const QString wurzel = qortest::quellordner();
    QMap<QString, QString> basis;   // class -> base
    QStringList modal;
    // Captures only the first public base of "class X : public Y" or "class X final : public Y"; a
    // class matched twice keeps the base of its last match.
    const QRegularExpression klasse(QStringLiteral("class\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+(\\w+)"));
    for (const QString& ordner : qortest::ordnerReihenfolge()) {
        QDirIterator it(wurzel + QLatin1Char('/') + ordner, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = klasse.globalMatch(text); m.hasNext();) {
                const auto t = m.next();
                basis.insert(t.captured(1), t.captured(2));
            }
            // The window is named by its file's base name and kept below only if a class of that
            // name was found.
            if (text.contains(QLatin1String("setWindowModality(Qt::ApplicationModal)")))
                modal << QFileInfo(f.fileName()).completeBaseName();
        }
    }
    auto istDialog = [&](QString k) {
        // At most ten steps upwards, so a cycle of bases cannot loop forever. Example:
        // frmStatistikGeplant -> frmStatistik -> QDialog returns true at the second step.
        for (int tiefe = 0; tiefe < 10 && basis.contains(k); ++tiefe) {
            k = basis.value(k);
            if (k == QLatin1String("QDialog")) return true;
        }
        return false;
    };
    QStringList out;
    for (auto it = basis.cbegin(); it != basis.cend(); ++it) {
        if (!istDialog(it.key())) continue;
        // A class that is the base of another class is left out; the table may still list it,
        // since the test only checks that each found class has a row.
        if (std::any_of(basis.cbegin(), basis.cend(), [&](const QString& b) { return b == it.key(); })) continue;
        out << it.key();
    }
    // An application-modal window counts even if it is a base of another class or no dialog at
    // all.
    for (const QString& m : modal)
        if (basis.contains(m) && !out.contains(m)) out << m;
    // Sorted so the list of missing classes reads the same on every run.
    out.sort();
    return out;
}

}  // namespace

class TestEnterTaste : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sets up the program's style the same way the program does at start, so dialogs look and
        // behave as in use.
        programmstilEinrichten();   // as the program starts
        frmLogin::UserName = QStringLiteral("meier");
    }

    // Runs before each test function and data row, so every dialog starts with the administrator
    // level.
    void init() { frmLogin::UserLevel = QStringLiteral("Administrator"); }

    // Every dialog class of the sources is walked below.
    void jederDialogHatEineZeile()
    {
        QStringList tabelle;
        for (const Dialog& d : dialoge()) tabelle << d.klasse;
        QStringList fehlt;
        for (const QString& k : dialogKlassenDerQuellen())
            if (!tabelle.contains(k)) fehlt << k;
        // Comparing lists, not a count, makes a failure name the classes that have no row.
        QCOMPARE(fehlt, QStringList());
    }

    void enterInJederBox_data()
    {
        QTest::addColumn<int>("nr");
        const QList<Dialog> d = dialoge();
        // Each row is named after the dialog class and carries the index into dialoge().
        for (int i = 0; i < d.size(); ++i) QTest::newRow(qPrintable(d[i].klasse)) << i;
    }

    void enterInJederBox()
    {
        QFETCH(int, nr);
        const Dialog d = dialoge().at(nr);
        // The fixture, the message recorder and the fake printer live until the end of this row.
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder meldungen;
        qortest::UseFakePrinter drucker;
        CreateKatalogForms();
        const Aufnahme a = d.lauf(fx);
        UnloadKatalogForms();
        // False when the opening call never reached gehe.
        QVERIFY2(a.gelaufen, "the dialog was not shown");
        QCOMPARE(a.standard, d.standard);
        QStringList abweichend;
        for (auto it = a.enter.cbegin(); it != a.enter.cend(); ++it) {
            qInfo("%s | %s -> %s", qPrintable(d.klasse), qPrintable(it.key()), it.value().isEmpty() ? "nichts" : qPrintable(it.value()));
            // Expected is the box's own rule if listed, else the named default: for frmLogin,
            // txtUserName expects "" (nothing), and any box of frmStatistik expects "Statistik
            // erstellen".
            const QString soll = d.eigen.value(it.key(), d.standard);
            if (it.value() != soll) abweichend << it.key() + QLatin1String(": ") + it.value() + QLatin1String(" statt ") + soll;
        }
        // A listed box that the walk did not find is a mismatch too, so a renamed box cannot pass
        // unnoticed.
        for (auto it = d.eigen.cbegin(); it != d.eigen.cend(); ++it)
            if (!a.enter.contains(it.key())) abweichend << it.key() + QLatin1String(" nicht gefunden");
        // All mismatches of the dialog are collected first, so one failure shows every wrong box.
        QCOMPARE(abweichend, QStringList());
    }
};

QTEST_MAIN(TestEnterTaste)
#include "tst_entertaste.moc"
