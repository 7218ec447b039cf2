// The protocol window beside the program's other windows on its component.
// The master data (a new Ident-Nr), the name or the mass change written in
// the main window, or a row written in a second protocol window of the same
// component, never make the protocol refuse its own next write: every
// command writes, says nothing it would not say otherwise, and the window
// shows the component's data as stored. Only the component's deletion or
// replacement refuses; typed input is then kept until the user drops it. A
// component another program renumbered with its rows is followed to its
// new key, and said so, by a cell edit and by "Aktualisieren".
//
// Runs with a window manager (QOR_TEST_MIT_FENSTERMANAGER): a click moves
// the focus only in an active window, as on a desktop.
#include <QtTest>

#include <QComboBox>
#include <QMenu>

#include "protocols/frmProtokollKopfMassen.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/protocols/rastereingabe.h"
#include "tests/support/dateidialog.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/schreibfehler.h"

using namespace raster;

namespace {

const QString kMotor = QStringLiteral("0000000003");   // "Motor M1", no positions
const QString kLoeschFrage = QStringLiteral("Wollen Sie die Position wirklich löschen?");

// The component's data changed in the main window, as the user changes it.
enum class Aenderung { IdentNr, Name, Massen };

// The main window's list on "Halle 1", active, with the named rows selected by clicks.
bool listeAuf(frmMain* m, const QStringList& namen)
{
    if (!aktiv(m->lvListView)) return false;
    for (int i = 0; i < namen.size(); ++i) {
        QTreeWidgetItem* hit = nullptr;
        for (int r = 0; r < m->lvListView->itemCount(); ++r)
            if (m->lvListView->itemAt(r)->text(0) == namen[i]) hit = m->lvListView->itemAt(r);
        if (!hit) return false;
        QTest::mouseClick(m->lvListView->viewport(), Qt::LeftButton, i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier,
                          qortest::namensfeld(m->lvListView, hit));
        if (!qortest::warteAufVerzoegertenEditor(m->lvListView)) return false;
    }
    return true;
}

void aendern(frmMain* m, Aenderung a)
{
    qortest::EchteMeldungen meldungen;
    meldungen.antworte({vbYes});
    switch (a) {
    case Aenderung::IdentNr:
        QVERIFY(listeAuf(m, {QStringLiteral("Pumpe P1")}));
        qortest::inModalemFenster([m] { qortest::waehle(m, m->mnuFile, m->mnuFileEigenschaften); },
                                  QStringLiteral("frmProtokollKopf"), [] {
                                      auto* d = qobject_cast<frmProtokollKopf*>(QApplication::activeModalWidget());
                                      qortest::fokus(d->txtIdentNr);
                                      qortest::markiere(d->txtIdentNr);
                                      qortest::tippe(d->txtIdentNr, QStringLiteral("ID-P1-neu"));
                                      QTest::mouseClick(d->cmdOk, Qt::LeftButton);
                                  });
        break;
    case Aenderung::Name:
        QVERIFY(listeAuf(m, {QStringLiteral("Pumpe P1")}));
        qortest::waehle(m, m->mnuFile, m->mnuFileEdit);
        QVERIFY(QApplication::focusWidget() && qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        qortest::markiere(QApplication::focusWidget());
        qortest::tippe(QApplication::focusWidget(), QStringLiteral("Pumpe P9"));
        qortest::enter(QApplication::focusWidget());
        break;
    case Aenderung::Massen:
        QVERIFY(listeAuf(m, {QStringLiteral("Pumpe P1"), QStringLiteral("Motor M1")}));
        qortest::inModalemFenster([m] { qortest::waehle(m, m->mnuFile, m->mnuFileEigenschaften); },
                                  QStringLiteral("frmProtokollKopfMassen"), [] {
                                      auto* d = qobject_cast<frmProtokollKopfMassen*>(QApplication::activeModalWidget());
                                      qortest::fokus(d->dbcTyp);
                                      qortest::tippe(d->dbcTyp, QStringLiteral("T-100"));
                                      QTest::mouseClick(d->cmdOk, Qt::LeftButton);
                                  });
        break;
    }
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY2(!meldungen.prompts.join(QLatin1Char('|')).contains(QStringLiteral("Fehler")),
             qPrintable(meldungen.prompts.join(QLatin1Char('|'))));
    // The desktop has given the main window the activation back after the
    // dialog before the user turns to another window.
    QVERIFY(qortest::warteAufAktiv(m));
}

// Declared after the fixture: the main window goes first, then the protocol windows.
struct MitHauptfenster : Aufraeumen {
    ~MitHauptfenster()
    {
        qortest::MessageRecorder still;
        delete frmMain::instance();
    }
};

// What the main window stored.
QString kopfFeld(qortest::Fixture& fx, const QString& feld)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM ProtokollKopf WHERE FileIndex = ?").arg(feld), {kPumpe})
        .toString();
}

// The protocol window's menu command, chosen with the mouse in the frame's menu bar.
void menue(frmProtokoll* w, QMenu* m, QAction* a)
{
    qortest::waehleImRahmen(m, a);
}

// Opens the position editor by its menu and, inside it, replaces the text
// by typing and clicks the button.
void imEditor(frmProtokoll* w, QAction* befehl, const QString& text, bool ok)
{
    qortest::inModalemFenster([w, befehl] { menue(w, w->mnuPopUp, befehl); }, QStringLiteral("frmProtokollPosition"),
                              [text, ok] {
                                  auto* d = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                                  qortest::fokus(d->txtText);
                                  qortest::markiere(d->txtText);
                                  qortest::tippe(d->txtText, text);
                                  QTest::mouseClick(ok ? d->cmdOk : d->cmdCancel, Qt::LeftButton);
                              });
}

}  // namespace

class TestEigeneAenderung : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wieDasProgramm(); }
    void init() { anmelden(); }

    // "Pumpe P1" open in its protocol window; in the main window the user
    // gives it a new Ident-Nr, a new name or (with "Motor M1") a new type;
    // back in the protocol window each command writes as without the
    // change, with no word but its own, and the caption names the
    // component as it is now called.
    void befehlNachEigenerAenderung_data()
    {
        QTest::addColumn<int>("aenderung");
        QTest::addColumn<QString>("befehl");
        const QList<QPair<const char*, Aenderung>> aenderungen{
            {"Ident-Nr", Aenderung::IdentNr}, {"Name", Aenderung::Name}, {"Massenänderung", Aenderung::Massen}};
        const QStringList befehle{"Zelle, Pfeil hoch", "Strg+D", "Strg+V", "Editor OK", "Editor Abbruch",
                                  "Strg+Q mit Eingabe", "Aktualisieren", "Export"};
        for (const auto& a : aenderungen)
            for (const QString& b : befehle)
                QTest::newRow(qPrintable(QString::fromUtf8(a.first) + QStringLiteral(": ") + b)) << int(a.second) << b;
    }
    void befehlNachEigenerAenderung()
    {
        QFETCH(int, aenderung);
        QFETCH(QString, befehl);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        MitHauptfenster aufraeumen;
        frmMain* m = nullptr;
        frmProtokoll* w = qortest::protokollfensterOeffnen(m, QStringLiteral("Pumpe P1"));
        QVERIFY(w);
        const QPointer<QWidget> sub = w->parentWidget();
        // The buffer holds a row of "Motor M1"'s kind: a pair the pump does not have.
        fx.db()->execute(QStringLiteral("DELETE FROM ") + protokoll::kPufferTabelle);
        fx.db()->execute(QStringLiteral("INSERT INTO %1 (TeNummer, Objekt, Anweisung, Text) VALUES ('x', '000005', '0010', "
                                        "'Kupplung')")
                             .arg(protokoll::kPufferTabelle));

        aendern(m, Aenderung(aenderung));
        if (QTest::currentTestFailed()) return;
        const QString name = Aenderung(aenderung) == Aenderung::Name ? QStringLiteral("Pumpe P9") : QStringLiteral("Pumpe P1");
        QCOMPARE(kopfFeld(fx, QStringLiteral("Text")), name);
        if (Aenderung(aenderung) == Aenderung::IdentNr) QCOMPARE(kopfFeld(fx, QStringLiteral("IdentNr")), QStringLiteral("ID-P1-neu"));

        QVERIFY(aktiv(w->dbGrid));
        klick(w->dbGrid, 1, spText);
        // The keys go to the grid: its window active, the focus in it.
        QVERIFY(qortest::warteAufAktiv(w->dbGrid));
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        QStringList erwartet;
        if (befehl == QLatin1String("Zelle, Pfeil hoch")) {
            qortest::tippe(w->dbGrid, QStringLiteral("Welle"));
            taste(Qt::Key_Up);
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")),
                     QStringLiteral("Welle"));
        } else if (befehl == QLatin1String("Strg+D")) {
            taste(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
            QVERIFY(qortest::warteAufRuhe());
            erwartet << kLoeschFrage;
            QCOMPARE(paare(fx), QStringList{QStringLiteral("000001/0000")});
        } else if (befehl == QLatin1String("Strg+V")) {
            taste(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            QVERIFY(qortest::warteAufRuhe());
            erwartet << QStringLiteral("1 Positionen wurden eingefügt");
            QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000005/0010"}));
        } else if (befehl == QLatin1String("Editor OK") || befehl == QLatin1String("Editor Abbruch")) {
            const bool ok = befehl == QLatin1String("Editor OK");
            imEditor(w, w->mnuPopUpEdit, QStringLiteral("Lager fetten"), ok);
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")),
                     ok ? QStringLiteral("Lager fetten") : QStringLiteral("Lager prüfen"));
        } else if (befehl == QLatin1String("Strg+Q mit Eingabe")) {
            qortest::tippe(w->dbGrid, QStringLiteral("Welle"));
            taste(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
            QTRY_VERIFY(!sub || !sub->isVisible());
            QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")),
                     QStringLiteral("Welle"));
        } else if (befehl == QLatin1String("Aktualisieren")) {
            menue(w, w->mnuView, w->mnuViewRefresh);
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(w->gridModel->storedRowCount(), 2);
        } else if (befehl == QLatin1String("Export")) {
            const QString datei = QDir(fx.folder()).filePath(QStringLiteral("pumpe.txt"));
            qortest::EchterDateidialog dialog(datei);
            w->mnuAnweisungenExport_Click();
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(dialog.beantwortet, 1);
            QVERIFY(QFileInfo::exists(datei));
            QVERIFY2(meldungen.prompts.size() <= 1 &&
                         !meldungen.prompts.join(QString()).contains(QStringLiteral("Fehler")),
                     qPrintable(meldungen.prompts.join(QLatin1Char('|'))));
            erwartet = meldungen.prompts;   // the export's own report
        }
        QCOMPARE(meldungen.prompts, erwartet);
        if (befehl != QLatin1String("Strg+Q mit Eingabe")) {
            QVERIFY(sub && sub->isVisible());
            QCOMPARE(sub->windowTitle(), QStringLiteral("Komponente '%1'").arg(name));
            QCOMPARE(w->Zustand.strName, name);
        }
    }

    // "Pumpe P1" open, a cell edit pending; another program renumbers the
    // component with its positions (0000000002 -> 0000000009). Leaving the
    // row asks whether to drop the edit (the row is not where it was read);
    // Yes: the window follows its component to the new key and says so,
    // with its two rows, the cursor on the row chosen. Or the user keeps the
    // edit (No), drops it by Esc, Esc and chooses "Aktualisieren": the same.
    // Never an empty protocol, and a row typed after it is stored under the
    // new key without a word.
    void umnummeriertMitPositionen_data()
    {
        QTest::addColumn<bool>("aktualisieren");
        QTest::newRow("Pfeil runter, Ja") << false;
        QTest::newRow("Pfeil runter, Nein, Esc Esc, Aktualisieren") << true;
    }
    void umnummeriertMitPositionen()
    {
        QFETCH(bool, aktualisieren);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        klick(w->dbGrid, 0, spText);
        qortest::tippe(w->dbGrid, QStringLiteral("Welle"));
        const QString neu = QStringLiteral("0000000009");
        QVERIFY(qortest::anderesProgrammSchreibt(
            fx.dbPath(), {{QStringLiteral("UPDATE ProtokollKopf SET FileIndex = ? WHERE FileIndex = ?"), {neu, kPumpe}},
                          {QStringLiteral("UPDATE ProtokollPositionen SET TeNummer = ? WHERE TeNummer = ?"), {neu, kPumpe}}}));
        const QString gefolgt = QStringLiteral("Die Komponente 'Pumpe P1' hat inzwischen von einem anderen Programm eine neue "
                                               "Nummer erhalten. Das Protokollfenster zeigt sie jetzt unter dieser Nummer, so "
                                               "wie die Datenbank sie enthält.");
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte({aktualisieren ? vbNo : vbYes});
            taste(Qt::Key_Down);
            QVERIFY(qortest::warteAufRuhe());
            // The question itself says what became of the component; the
            // window follows it without saying so again.
            QCOMPARE(meldungen.prompts.size(), 1);
            QVERIFY2(meldungen.prompts.first().startsWith(QStringLiteral(
                         "Die Komponente 'Pumpe P1' hat inzwischen von einem anderen Programm eine neue Nummer erhalten.")),
                     qPrintable(meldungen.prompts.first()));
            QVERIFY2(meldungen.prompts.first().contains(QStringLiteral("(Fehler 3197)")), qPrintable(meldungen.prompts.first()));
            QVERIFY(meldungen.fragen.first());
        }
        if (aktualisieren) {
            QVERIFY(aktiv(w->dbGrid));
            QVERIFY(w->gridModel->hasPending());
            QCOMPARE(w->Zustand.Tag, kPumpe);
            esc();
            esc();
            QVERIFY(!w->gridModel->hasPending());
            qortest::EchteMeldungen meldungen;
            qortest::waehleImRahmen(w->mnuView, w->mnuViewRefresh);
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{gefolgt});
        }
        QCOMPARE(w->Zustand.Tag, neu);
        QCOMPARE(w->gridModel->storedRowCount(), 2);
        QCOMPARE(w->dbGrid->currentIndex().row(), 0);
        QCOMPARE(qortest::positionsPaare(fx, neu), (QStringList{"000001/0000", "000001/0010"}));

        QVERIFY(aktiv(w->dbGrid));
        klick(w->dbGrid, 1, spText);
        // The keys go to the grid: its window active, the focus in it.
        QVERIFY(qortest::warteAufAktiv(w->dbGrid));
        qortest::EchteMeldungen meldungen;
        qortest::tippe(w->dbGrid, QStringLiteral("Welle"));
        taste(Qt::Key_Up);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Text FROM ProtokollPositionen WHERE TeNummer = ? AND Anweisung = '0010'"),
                                 {neu})
                     .toString(),
                 QStringLiteral("Welle"));
    }

    // The component deleted while a cell edit is pending, or while the
    // position editor holds a typed row: the refusal says so, with the way
    // out, and keeps the input; closing the window (Ctrl+Q) or the editor
    // (Abbruch) asks whether to drop it, No keeps it, Yes closes.
    void geloeschtEingabeBleibtBisVerworfen_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::newRow("Zelle, Strg+Q") << false;
        QTest::newRow("Editor, Abbruch") << true;
    }
    void geloeschtEingabeBleibtBisVerworfen()
    {
        QFETCH(bool, editor);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        const QPointer<QWidget> sub = w->parentWidget();
        klick(w->dbGrid, 1, spText);
        const QList<qortest::FremdeAnweisung> loeschen{
            {QStringLiteral("DELETE FROM ProtokollPositionen WHERE TeNummer = ?"), {kPumpe}},
            {QStringLiteral("DELETE FROM ProtokollKopf WHERE FileIndex = ?"), {kPumpe}}};
        const QString weg = MeldungKomponenteFehlt(QStringLiteral("Pumpe P1"), db::errRecordDeleted, kKomponenteWegSchliessen);
        if (!editor) {
            qortest::tippe(w->dbGrid, QStringLiteral("Welle"));
            QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), loeschen));
            {
                qortest::EchteMeldungen meldungen;
                taste(Qt::Key_Down);
                QVERIFY(qortest::warteAufRuhe());
                QCOMPARE(meldungen.prompts, QStringList{weg});
            }
            const QString frage = MeldungKomponenteFehlt(
                QStringLiteral("Pumpe P1"), 0, QStringLiteral("Wollen Sie Ihre Änderung verwerfen und das Fenster schließen?"));
            for (const int antwort : {int(vbNo), int(vbYes)}) {
                QVERIFY(aktiv(w->dbGrid));
                qortest::EchteMeldungen meldungen;
                meldungen.antworte({antwort});
                taste(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
                QVERIFY(qortest::warteAufRuhe());
                QCOMPARE(meldungen.prompts, QStringList{frage});
                if (antwort == vbNo) {
                    QVERIFY(sub && sub->isVisible());
                    QCOMPARE(w->gridModel->data(w->gridModel->index(1, spText)).toString(), QStringLiteral("Welle"));
                }
            }
            QTRY_VERIFY(!sub || !sub->isVisible());
            return;
        }
        QStringList gesagt;
        bool offenNachNein = false;
        qortest::inModalemFenster([w] { qortest::waehleImRahmen(w->mnuPopUp, w->mnuPopUpInsertAfter); },
                                  QStringLiteral("frmProtokollPosition"), [&] {
                                      auto* d = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                                      qortest::fokus(d->txtText);
                                      qortest::tippe(d->txtText, QStringLiteral("Welle"));
                                      QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), loeschen));
                                      qortest::EchteMeldungen meldungen;
                                      meldungen.antworte({vbOK, vbNo, vbYes});
                                      QTest::mouseClick(d->cmdOk, Qt::LeftButton);
                                      QVERIFY(qortest::warteAufRuhe());
                                      QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
                                      QVERIFY(qortest::warteAufRuhe());
                                      offenNachNein = d->isVisible() && d->txtText->text() == QLatin1String("Welle");
                                      QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
                                      QVERIFY(qortest::warteAufRuhe());
                                      gesagt = meldungen.prompts;
                                  });
        const QString frage = QStringLiteral("Wollen Sie Ihre Eingaben verwerfen und das Fenster schließen?");
        QCOMPARE(gesagt, (QStringList{MeldungKomponenteFehlt(QStringLiteral("Pumpe P1"), db::errRecordDeleted,
                                                             kEingabenBleibenProtokollSchliesst),
                                      frage, frage}));
        QVERIFY(offenNachNein);
        QTRY_VERIFY(!sub || !sub->isVisible());
    }

    // Two protocol windows of "Pumpe P1": a row written in one is no
    // reason for the other to refuse its next write of another row, nor of
    // a row it has not read changed; the row the first one changed is
    // refused in the second without blaming another program.
    void zweiProtokollfenster()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* a = oeffne(kPumpe);
        frmProtokoll* b = oeffne(kPumpe);
        QVERIFY(a && b);
        qortest::EchteMeldungen meldungen;
        klick(b->dbGrid, 0, spText);
        qortest::tippe(b->dbGrid, QStringLiteral("Pumpe neu"));
        taste(Qt::Key_Down);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("Text")),
                 QStringLiteral("Pumpe neu"));

        frmMDIProtokolle::instanceIfAny()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
        QVERIFY(aktiv(a->dbGrid));
        klick(a->dbGrid, 1, spText);
        qortest::tippe(a->dbGrid, QStringLiteral("Welle"));
        taste(Qt::Key_Up);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")),
                 QStringLiteral("Welle"));

        // Row 0, changed in b: refused, named, without "another program".
        meldungen.antworte({vbYes});
        qortest::tippe(a->dbGrid, QStringLiteral("Pumpe alt"));
        taste(Qt::Key_Down);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts.size(), 1);
        QVERIFY2(meldungen.prompts.first().contains(QStringLiteral("(Fehler 3197)")), qPrintable(meldungen.prompts.first()));
        QVERIFY2(!meldungen.prompts.first().contains(QStringLiteral("anderen Programm")), qPrintable(meldungen.prompts.first()));
        QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("Text")),
                 QStringLiteral("Pumpe neu"));
        QCOMPARE(a->gridModel->data(a->gridModel->index(0, spText)).toString(), QStringLiteral("Pumpe neu"));
    }

    // The commands that now read the component, after this program gave it
    // a new Ident-Nr, and once after another program renumbered it: while
    // another process holds the database, or with its first write failing,
    // one message, nothing stored, the window as before (its rows, its
    // key, the typed text); given again once the database is free, the
    // command works.
    void fehlerDannFrei_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<bool>("umnummeriert");
        for (const char* b : {"Zelle, Pfeil hoch", "Strg+V", "Editor OK", "Aktualisieren"})
            for (const int f : {int(db::errLocked), 3026}) {
                if (f == 3026 && QByteArray(b) == "Aktualisieren") continue;   // (reads only)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(b)).arg(f))) << b << f << false;
            }
        QTest::newRow("Aktualisieren, umnummeriert, gehalten") << "Aktualisieren" << int(db::errLocked) << true;
    }
    void fehlerDannFrei()
    {
        QFETCH(QString, befehl);
        QFETCH(int, fehler);
        QFETCH(bool, umnummeriert);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        fx.db()->execute(QStringLiteral("INSERT INTO %1 (TeNummer, Objekt, Anweisung, Text) VALUES ('x', '000005', '0010', "
                                        "'Kupplung')")
                             .arg(protokoll::kPufferTabelle));
        // This program's change of the master data, as the dialog stores it.
        fx.db()->execute(QStringLiteral("UPDATE ProtokollKopf SET IdentNr = 'ID-P1-neu' WHERE FileIndex = ?"), {kPumpe});
        const QString neu = QStringLiteral("0000000009");
        if (umnummeriert)
            QVERIFY(qortest::anderesProgrammSchreibt(
                fx.dbPath(), {{QStringLiteral("UPDATE ProtokollKopf SET FileIndex = ? WHERE FileIndex = ?"), {neu, kPumpe}},
                              {QStringLiteral("UPDATE ProtokollPositionen SET TeNummer = ? WHERE TeNummer = ?"), {neu, kPumpe}}}));
        klick(w->dbGrid, 1, spText);
        if (befehl == QLatin1String("Zelle, Pfeil hoch")) qortest::tippe(w->dbGrid, QStringLiteral("Welle"));
        const auto vorher = qortest::zeilenStand(fx.dbPath());

        // The command as the user gives it; inside the editor, run geben.
        const auto geben = [&](const std::function<void()>& imEditor) {
            if (befehl == QLatin1String("Zelle, Pfeil hoch")) taste(Qt::Key_Up);
            else if (befehl == QLatin1String("Strg+V")) taste(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            else if (befehl == QLatin1String("Aktualisieren")) qortest::waehleImRahmen(w->mnuView, w->mnuViewRefresh);
            else imEditor();
        };
        bool editorOffen = false;
        const auto imEditor = [&] {
            qortest::inModalemFenster([w] { qortest::waehleImRahmen(w->mnuPopUp, w->mnuPopUpEdit); },
                                      QStringLiteral("frmProtokollPosition"), [&] {
                                          auto* d = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                                          qortest::fokus(d->txtText);
                                          qortest::markiere(d->txtText);
                                          qortest::tippe(d->txtText, QStringLiteral("Welle"));
                                          {
                                              std::unique_ptr<qortest::DatabaseHolder> halter;
                                              std::unique_ptr<qortest::Schreibfehler> platte;
                                              if (fehler == db::errLocked)
                                                  halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
                                              else
                                                  platte = std::make_unique<qortest::Schreibfehler>(1, qortest::Schreibfehler::Voll);
                                              qortest::EchteMeldungen meldungen;
                                              QTest::mouseClick(d->cmdOk, Qt::LeftButton);
                                              QVERIFY(qortest::warteAufRuhe());
                                              QCOMPARE(meldungen.prompts.size(), 1);
                                              QVERIFY2(meldungen.prompts.first().contains(QString::number(fehler)),
                                                       qPrintable(meldungen.prompts.first()));
                                          }
                                          editorOffen = d->isVisible() && d->txtText->text() == QLatin1String("Welle");
                                          qortest::EchteMeldungen meldungen;
                                          QTest::mouseClick(d->cmdOk, Qt::LeftButton);
                                          QVERIFY(qortest::warteAufRuhe());
                                          QCOMPARE(meldungen.prompts, QStringList());
                                      });
        };
        if (befehl == QLatin1String("Editor OK")) {
            imEditor();
            QVERIFY(editorOffen);
        } else {
            {
                std::unique_ptr<qortest::DatabaseHolder> halter;
                std::unique_ptr<qortest::Schreibfehler> platte;
                if (fehler == db::errLocked) {
                    halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
                    QVERIFY(halter->holding());
                } else {
                    platte = std::make_unique<qortest::Schreibfehler>(1, qortest::Schreibfehler::Voll);
                }
                qortest::EchteMeldungen meldungen;
                geben({});
                QVERIFY(qortest::warteAufRuhe());
                QCOMPARE(meldungen.prompts.size(), 1);
                QVERIFY2(meldungen.prompts.first().contains(QString::number(fehler)), qPrintable(meldungen.prompts.first()));
            }
            QCOMPARE(qortest::geaenderteZeilen(vorher, qortest::zeilenStand(fx.dbPath())).size(), 0);
            QCOMPARE(w->Zustand.Tag, kPumpe);
            QCOMPARE(w->gridModel->storedRowCount(), 2);
            if (befehl == QLatin1String("Zelle, Pfeil hoch"))
                QCOMPARE(w->gridModel->data(w->gridModel->index(1, spText)).toString(), QStringLiteral("Welle"));
            QVERIFY(aktiv(w->dbGrid));
            qortest::EchteMeldungen meldungen;
            geben({});
            QVERIFY(qortest::warteAufRuhe());
            QStringList erwartet;
            if (befehl == QLatin1String("Strg+V")) erwartet << QStringLiteral("1 Positionen wurden eingefügt");
            if (umnummeriert)
                erwartet << QStringLiteral("Die Komponente 'Pumpe P1' hat inzwischen von einem anderen Programm eine neue "
                                           "Nummer erhalten. Das Protokollfenster zeigt sie jetzt unter dieser Nummer, so "
                                           "wie die Datenbank sie enthält.");
            QCOMPARE(meldungen.prompts, erwartet);
        }
        QCOMPARE(w->Zustand.Tag, umnummeriert ? neu : kPumpe);
        QCOMPARE(w->gridModel->storedRowCount(), befehl == QLatin1String("Strg+V") ? 3 : 2);
        if (befehl == QLatin1String("Zelle, Pfeil hoch") || befehl == QLatin1String("Editor OK"))
            QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")),
                     QStringLiteral("Welle"));
    }
};

RASTER_TEST_MAIN(TestEigeneAenderung)

#include "tst_eigeneaenderung.moc"
