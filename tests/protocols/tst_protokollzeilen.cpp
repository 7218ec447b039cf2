// The protocol grid keeps the user's rows honest: writes of rows gone
// meanwhile (two windows over one component, a deleted component), the
// pending row before copying, Esc by cell then row, rows typed into an
// empty protocol, Tab over a heading line, clicks and selection, places
// after refused writes, the search dialog's owner and ending the program.
#include <QtTest>

#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollPosition.h"
#include "protocols/positionseditor.h"
#include "protocols/positionspuffer.h"
#include "protocols/protokollgrid.h"
#include "protocols/zellpruefung.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/support/testsupport.h"
#include "tests/support/pruefsumme.h"

using namespace protokoll;

namespace {
const QString kPumpe = QStringLiteral("0000000002");   // plant component: 000001/0000 "Pumpe", 000001/0010 "Lager prüfen"
const QString kMotor = QStringLiteral("0000000003");   // plant component without positions

frmProtokoll* oeffne(const QString& key)
{
    frmProtokoll* w = qortest::oeffneImRahmen(key);
    if (!w) return nullptr;
    QApplication::setActiveWindow(frmMDIProtokolle::instanceIfAny());
    w->dbGrid->setFocus();
    return w;
}

int zeilen(qortest::Fixture& fx, const QString& te)
{
    return fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE TeNummer = ?"), {te}).toInt();
}

QPoint mitte(frmProtokoll* w, int row, int col)
{
    return w->dbGrid->visualRect(w->gridModel->index(row, col)).center();
}

// A left click as the user makes it: press, then release.
void klick(frmProtokoll* w, int row, int col, Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(w->dbGrid->viewport(), Qt::LeftButton, mods, mitte(w, row, col));
    QTest::mouseRelease(w->dbGrid->viewport(), Qt::LeftButton, mods, mitte(w, row, col));
}

void taste(int key, Qt::KeyboardModifiers mods = {})
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
}

// Typed key by key: the first key opens the cell's editor, the next go into it.
void tippe(const QString& text)
{
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

QLineEdit* zellEditor()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

QList<int> markierteZeilen(frmProtokoll* w)
{
    QList<int> r;
    for (const QModelIndex& i : w->dbGrid->selectionModel()->selectedRows()) r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}
}  // namespace

class TestProtokollZeilen : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        frmLogin::UserName = QStringLiteral("Tester");
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }
    void cleanup()
    {
        frmProtokollPosition::setModalRunner({});
        delete frmMDIProtokolle::instanceIfAny();
    }

    // Two windows over "Pumpe P1": a row deleted in one is never reported as
    // saved in the other; the typed text stays until the user drops it.
    void zeileInAnderemFensterGeloescht()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* c = oeffne(kPumpe);
        frmProtokoll* b = oeffne(kPumpe);
        frmProtokoll* a = oeffne(kPumpe);
        QVERIFY(a && b && c);
        klick(a, 1, spText);
        msgs.answer({vbYes});
        taste(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(msgs.last(), QStringLiteral("Wollen Sie die Position wirklich löschen?"));
        QCOMPARE(zeilen(fx, kPumpe), 1);

        // The other window still shows the row; its edit is refused on leaving the row.
        oeffne(kPumpe)->parentWidget()->close();   // (a third window, opened and closed again, changes nothing)
        QApplication::setActiveWindow(frmMDIProtokolle::instanceIfAny());
        frmMDIProtokolle::instanceIfAny()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
        b->dbGrid->setFocus();
        QCOMPARE(b->gridModel->storedRowCount(), 2);
        klick(b, 1, spText);
        tippe(QStringLiteral("Welle"));
        QVERIFY(b->dbGrid->isEditing());
        taste(Qt::Key_Tab);
        msgs.clear();
        klick(b, 0, spText);
        // Named and offered to drop; not dropped (No), the row stays in hand.
        QCOMPARE(msgs.prompts(),
                 QStringList{QStringLiteral("'Objekt 000001 / Anweisung 0010' wurde inzwischen in einem anderen Fenster "
                                            "dieses Programms gelöscht. Es wurde nichts gespeichert (Fehler 3167). Wollen Sie "
                                            "Ihre Änderung verwerfen und das Protokoll neu lesen?")});
        QCOMPARE(msgs.shown().first().style, int(vbYesNo));
        QCOMPARE(b->dbGrid->currentIndex().row(), 1);
        QCOMPARE(markierteZeilen(b), QList<int>{1});
        QCOMPARE(b->gridModel->data(b->gridModel->index(1, spText)).toString(), QStringLiteral("Welle"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE Text = 'Welle'")).toInt(), 0);
        QCOMPARE(zeilen(fx, kPumpe), 1);

        // The position editor reports it too and stays open with the text,
        // which it cannot store; the protocol shows the stored rows.
        taste(Qt::Key_Escape);
        taste(Qt::Key_Escape);
        QVERIFY(!b->gridModel->hasPending());
        bool offen = false;
        QString text;
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) {
            d.txtText->setText(QStringLiteral("Welle neu"));
            d.cmdOk_Click();
            offen = d.isVisible();
            text = d.txtText->text();
            msgs.answer({vbYes});
            d.cmdCancel_Click();
        });
        msgs.clear();
        b->mnuPopUpEdit_Click();
        QVERIFY(offen);
        QCOMPARE(text, QStringLiteral("Welle neu"));
        // Refused, then closed once the user drops the entries.
        QCOMPARE(msgs.count(), 2);
        const QString abgelehnt = msgs.prompts().first();
        QVERIFY2(abgelehnt.startsWith(QStringLiteral("'Objekt 000001 / Anweisung 0010' wurde inzwischen in einem anderen "
                                                     "Fenster dieses Programms gelöscht")),
                 qPrintable(abgelehnt));
        QVERIFY2(abgelehnt.contains(QStringLiteral("(Fehler 3167)")), qPrintable(abgelehnt));
        QCOMPARE(msgs.last(), kFrageEingabenVerwerfen);
        QCOMPARE(zeilen(fx, kPumpe), 1);
        // Closed, the window shows the stored rows.
        QCOMPARE(b->gridModel->storedRowCount(), 1);

        // Deleting the row gone meanwhile tells so and shows the stored rows.
        b->mnuViewRefresh_Click();
        QCOMPARE(b->gridModel->storedRowCount(), 1);
        klick(a, 0, spText);
        msgs.clear();
        msgs.answer({vbYes});
        a->mnuPopUpDelete_Click();
        QCOMPARE(zeilen(fx, kPumpe), 0);
        msgs.clear();
        msgs.answer({vbYes});
        klick(b, 0, spText);
        b->mnuPopUpDelete_Click();
        QCOMPARE(msgs.last(), QStringLiteral("'Objekt 000001 / Anweisung 0000' wurde inzwischen in einem anderen Fenster "
                                             "dieses Programms gelöscht und ist nicht mehr vorhanden. Das Fenster zeigt "
                                             "jetzt, was die Datenbank enthält (Fehler 3167)."));
        QCOMPARE(b->gridModel->storedRowCount(), 0);
        QCOMPARE(zeilen(fx, kPumpe), 0);
    }

    // The component deleted while its protocol windows are open: nothing
    // more is stored for it, each said with its number; a paste closes its
    // window, the editor closes it with itself, a typed row that can never
    // be stored does not hold its window open.
    void komponenteGeloescht()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        w->mnuPopUpMarkieren_Click();
        w->mnuPopUpKopieren_Click();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kPufferTabelle).toInt(), 2);
        frmProtokoll* editor = oeffne(kPumpe);
        frmProtokoll* einfuegen = oeffne(kPumpe);
        QVERIFY(w && editor && einfuegen);
        const QPointer<QWidget> subEditor = editor->parentWidget(), subEinfuegen = einfuegen->parentWidget();
        // What the main window's delete does to the component.
        fx.db()->execute(QStringLiteral("DELETE FROM ProtokollPositionen WHERE TeNummer = ?"), {kPumpe});
        fx.db()->execute(QStringLiteral("DELETE FROM ProtokollKopf WHERE FileIndex = ?"), {kPumpe});
        // The user's click on the window's title: its grid takes the keys.
        const auto aktiv = [](frmProtokoll* f) {
            frmMDIProtokolle::instanceIfAny()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
            return qortest::aktiv(f->dbGrid);
        };

        klick(einfuegen, 0, spText);
        taste(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(msgs.prompts(),
                 QStringList{MeldungKomponenteFehlt(QStringLiteral("Pumpe P1"), db::errRecordDeleted, kProtokollSchliesst)});
        QVERIFY(msgs.prompts().first().endsWith(QStringLiteral("(Fehler 3167).")));
        QCOMPARE(zeilen(fx, kPumpe), 0);
        QTRY_VERIFY(!subEinfuegen);

        msgs.clear();
        QVERIFY(aktiv(editor));
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) {
            d.txtObjekt->setText(QStringLiteral("7"));
            d.txtAnweisung->setText(QStringLiteral("10"));
            d.cmdOk_Click();
            QVERIFY(d.isVisible());
            msgs.answer({vbYes});
            d.cmdCancel_Click();
        });
        editor->mnuPopUpInsertAfter_Click();
        frmProtokollPosition::setModalRunner({});
        QCOMPARE(msgs.prompts(), (QStringList{MeldungKomponenteFehlt(QStringLiteral("Pumpe P1"), db::errRecordDeleted,
                                                                     kEingabenBleibenProtokollSchliesst),
                                              kFrageEingabenVerwerfen}));
        QCOMPARE(zeilen(fx, kPumpe), 0);
        QTRY_VERIFY(!subEditor);

        msgs.clear();
        QVERIFY(aktiv(w));
        const int neu = w->gridModel->storedRowCount();
        klick(w, neu, spObjekt);
        tippe(QStringLiteral("5"));
        taste(Qt::Key_Tab);
        tippe(QStringLiteral("10"));
        taste(Qt::Key_Tab);
        tippe(QStringLiteral("Welle"));
        taste(Qt::Key_Return);
        QTRY_COMPARE(msgs.prompts(), QStringList{MeldungKomponenteFehlt(QStringLiteral("Pumpe P1"), db::errRecordDeleted,
                                                                         kKomponenteWegSchliessen)});
        QCOMPARE(zeilen(fx, kPumpe), 0);
        QVERIFY(w->gridModel->hasPending());

        // A typed row that can never be stored does not hold the window
        // open, once the user drops it.
        msgs.clear();
        QPointer<QWidget> sub = w->parentWidget();
        msgs.answer({vbYes});
        QVERIFY(sub->close());
        QCOMPARE(msgs.prompts(), QStringList{MeldungKomponenteFehlt(
                                     QStringLiteral("Pumpe P1"), 0,
                                     QStringLiteral("Wollen Sie Ihre Änderung verwerfen und das Fenster schließen?"))});
        QCOMPARE(zeilen(fx, kPumpe), 0);
    }

    // Another program renumbers the component with its positions: a delete
    // in its window is refused (3197), the window follows the component to
    // its new key with the row chosen current, and the same delete given
    // again deletes that row and no other.
    void komponenteUmnummeriert()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        klick(w, 1, spText);
        const QString neu = QStringLiteral("0000000099");
        QVERIFY(qortest::anderesProgrammSchreibt(
            fx.dbPath(), {{QStringLiteral("UPDATE ProtokollKopf SET FileIndex = ? WHERE FileIndex = ?"), {neu, kPumpe}},
                          {QStringLiteral("UPDATE ProtokollPositionen SET TeNummer = ? WHERE TeNummer = ?"), {neu, kPumpe}}}));
        msgs.answer({vbYes, vbOK});
        taste(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(msgs.prompts().size(), 2);
        QVERIFY2(msgs.prompts().last().startsWith(QStringLiteral("'Objekt 000001 / Anweisung 0010' wurde inzwischen von einem "
                                                                "anderen Programm geändert")),
                 qPrintable(msgs.prompts().last()));
        QVERIFY(msgs.prompts().last().contains(QStringLiteral("(Fehler 3197)")));
        QCOMPARE(zeilen(fx, neu), 2);
        QCOMPARE(w->Zustand.Tag, neu);
        QCOMPARE(w->gridModel->storedRowCount(), 2);
        QCOMPARE(w->dbGrid->currentIndex().row(), 1);
        QCOMPARE(w->gridModel->text(1, QStringLiteral("TeNummer")) + QLatin1Char('/') + w->gridModel->text(1, QStringLiteral("Anweisung")),
                 neu + QStringLiteral("/0010"));

        msgs.clear();
        msgs.answer({vbYes});
        taste(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Wollen Sie die Position wirklich löschen?")});
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT group_concat(Anweisung) FROM ProtokollPositionen WHERE TeNummer = ?"), {neu})
                     .toString(),
                 QStringLiteral("0000"));
    }

    // The component deleted, or replaced by another under its key, while
    // a row's delete waits: the refusal says that the window closes (not
    // that it shows what is stored), and it closes.
    void komponenteWegBeimLoeschen_data()
    {
        QTest::addColumn<bool>("ersetzt");
        QTest::newRow("gelöscht") << false;
        QTest::newRow("ersetzt") << true;
    }
    void komponenteWegBeimLoeschen()
    {
        QFETCH(bool, ersetzt);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        const QPointer<QWidget> sub = w->parentWidget();
        klick(w, 1, spText);
        QList<qortest::FremdeAnweisung> fremd{{QStringLiteral("DELETE FROM ProtokollPositionen WHERE TeNummer = ?"), {kPumpe}},
                                        {QStringLiteral("DELETE FROM ProtokollKopf WHERE FileIndex = ?"), {kPumpe}}};
        if (ersetzt)
            fremd << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO ProtokollKopf (FileIndex, FileAbove, FileTyp, Text) "
                                                       "VALUES (?, '0000000001', 'P', 'Fremd neu')"),
                                        {kPumpe}}
                  << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO ProtokollPositionen (TeNummer, Objekt, Anweisung, Text) "
                                                       "VALUES (?, '000001', '0010', 'Fremd neu')"),
                                        {kPumpe}};
        QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), fremd));
        const auto vorher = qortest::zeilenStand(fx.dbPath());
        msgs.answer({vbYes, vbOK});
        taste(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(msgs.prompts().size(), 2);
        const QString m = msgs.prompts().last();
        QVERIFY2(m.startsWith(QStringLiteral("'Objekt 000001 / Anweisung 0010' wurde inzwischen von einem anderen Programm ")), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("(Fehler %1)").arg(ersetzt ? db::errRecordChanged : db::errRecordDeleted)), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("Die Komponente 'Pumpe P1' wurde inzwischen gelöscht oder durch einen anderen "
                                           "Eintrag ersetzt; das Protokollfenster wird geschlossen.")),
                 qPrintable(m));
        QVERIFY2(!m.contains(QStringLiteral("Das Fenster zeigt jetzt")), qPrintable(m));
        QCOMPARE(qortest::geaenderteZeilen(vorher, qortest::zeilenStand(fx.dbPath())).size(), 0);
        QTRY_VERIFY(!sub);
    }

    // "Zeilen kopieren" copies what the grid shows: the pending row is written first.
    void kopierenSchreibtZeile()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        klick(w, 1, spText);
        tippe(QStringLiteral("Welle pruefen"));
        taste(Qt::Key_Tab);
        taste(Qt::Key_Escape);   // closes the next cell's editor; the row stays pending
        QVERIFY(w->gridModel->hasPending());
        taste(Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!w->gridModel->hasPending());
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Text FROM ProtokollPositionen WHERE Anweisung = '0010'")).toString(),
                 QStringLiteral("Welle pruefen"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Text FROM ") + kPufferTabelle).toString(), QStringLiteral("Welle pruefen"));
        QCOMPARE(msgs.count(), 0);
    }

    // The first Esc drops the cell, the second the row; an empty protocol
    // takes its first rows by keyboard: Enter and Down write the add row.
    void escUndNeueZeilen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kMotor);
        QCOMPARE(w->gridModel->rowCount(), 1);   // the add row
        QVERIFY(w->gridModel->isAddRow(0));
        klick(w, 0, spObjekt);
        QVERIFY(!w->dbGrid->isEditing());   // a click selects
        tippe(QStringLiteral("1"));
        taste(Qt::Key_Tab);
        tippe(QStringLiteral("10"));
        taste(Qt::Key_Tab);
        tippe(QStringLiteral("Lager"));
        taste(Qt::Key_Tab);
        tippe(QStringLiteral("S"));   // the trade, typed and dropped with Esc in its editor
        taste(Qt::Key_Escape);
        QVERIFY(!w->dbGrid->isEditing());
        QCOMPARE(w->gridModel->pendingCells().keys(), (QList<int>{spObjekt, spAnweisung, spText}));
        taste(Qt::Key_Escape);   // the second Esc: the row
        QVERIFY(!w->gridModel->hasPending());

        // Outside an editor the first Esc drops the current cell's change only.
        klick(w, 0, spObjekt);
        tippe(QStringLiteral("1"));
        taste(Qt::Key_Tab);
        tippe(QStringLiteral("10"));
        taste(Qt::Key_Tab);
        tippe(QStringLiteral("Lager"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // Enter in the cell writes the new row
        QTRY_COMPARE(zeilen(fx, kMotor), 1);
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(w->gridModel->storedRowCount(), 1);
        QVERIFY(w->gridModel->isAddRow(1));

        klick(w, 1, spText);
        tippe(QStringLiteral("Welle"));
        taste(Qt::Key_Tab);
        taste(Qt::Key_Escape);   // the open editor of the next cell
        klick(w, 1, spText);
        QCOMPARE(w->gridModel->pendingRow(), 1);
        taste(Qt::Key_Escape);
        QVERIFY(!w->gridModel->hasPending());   // the only change was that cell's

        tippe(QStringLiteral("Welle"));
        taste(Qt::Key_Down);   // Down on the add row writes it and goes on to the next add row
        QTRY_COMPARE(zeilen(fx, kMotor), 2);
        QCOMPARE(w->dbGrid->currentIndex().row(), 2);
        QVERIFY(w->gridModel->isAddRow(2));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Anweisung FROM ProtokollPositionen WHERE Text = 'Welle'")).toString(),
                 QStringLiteral("0020"));
        QCOMPARE(msgs.count(), 0);

        // "Aktualisieren" on an empty protocol shows rows stored meanwhile.
        frmProtokoll* leer = oeffne(QStringLiteral("0000000004"));
        fx.addPosition(QStringLiteral("0000000004"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("t"));
        QCOMPARE(leer->gridModel->storedRowCount(), 0);
        leer->mnuViewRefresh_Click();
        QCOMPARE(leer->gridModel->storedRowCount(), 1);
    }

    // Tab passes over every cell an object heading line does not use (its
    // work fields and its interval type), Shift+Tab as well.
    void tabUeberUeberschrift()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        klick(w, 0, spText);   // 000001/0000: a heading line
        tippe(QStringLiteral("Kontrollgang"));
        taste(Qt::Key_Tab);
        QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(1, spObjekt));
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Text FROM ProtokollPositionen WHERE Anweisung = '0000'")).toString(),
                 QStringLiteral("Kontrollgang"));
        taste(Qt::Key_Escape);
        taste(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(0, spText));
        taste(Qt::Key_Escape);
        // In an instruction line Tab goes from cell to cell, on to the
        // interval type, whose entry is held to its field's size.
        klick(w, 1, spText);
        tippe(QStringLiteral("Lager"));
        taste(Qt::Key_Tab);
        QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(1, spAusfuehrender));
        taste(Qt::Key_Escape);
        taste(Qt::Key_Escape);
        w->dbGrid->setCurrentIndex(w->gridModel->index(1, spIntervalltyp));
        tippe(QStringLiteral("ZZ"));
        taste(Qt::Key_Tab);
        QCOMPARE(msgs.prompts(), QStringList{MeldungZuLang(1)});
        QVERIFY(w->dbGrid->isEditing());
        taste(Qt::Key_Escape);
        taste(Qt::Key_Escape);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Intervalltyp FROM ProtokollPositionen WHERE Anweisung = '0010'"))
                     .toString(),
                 QStringLiteral("L"));
    }

    // Clicks select, and the selection is the rows the user sees: search and
    // replace with Ctrl still held, a click after "Alle Zeilen markieren",
    // Ctrl+D while a cell is edited, Ctrl+V in a cell's editor.
    void auswahl()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        for (const char* a : {"0020", "0030", "0040"})
            fx.addPosition(kPumpe, QStringLiteral("000001"), QLatin1String(a), QStringLiteral("Lager"));
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        klick(w, 0, spText);
        w->mnuAnweisungenSuchen_Click();
        frmDBGridSuchen* s = w->frmSuchen;
        QCOMPARE(s->parentWidget(), static_cast<QWidget*>(w));   // owned by its window
        QVERIFY(s->isWindow() && !s->isModal());
        s->txtSuchen->setText(QStringLiteral("Lager"));
        s->txtErsetzen->setText(QStringLiteral("Lager"));
        s->cmdSuchen_Click();
        QApplication::setActiveWindow(frmMDIProtokolle::instanceIfAny());
        w->dbGrid->setFocus();
        for (int i = 0; i < 3; ++i) {
            // Ctrl held down while the replace moves on to the next hit.
            QTest::keyPress(w->dbGrid, Qt::Key_H, Qt::ControlModifier);
            QTest::keyRelease(w->dbGrid, Qt::Key_H, Qt::ControlModifier);
        }
        QCOMPARE(markierteZeilen(w).size(), 1);
        QCOMPARE(markierteZeilen(w).first(), w->dbGrid->currentIndex().row());
        QVERIFY(w->zeileSchreiben());

        // "Alle Zeilen markieren", then one click: just that row.
        w->mnuPopUpMarkieren_Click();
        QCOMPARE(markierteZeilen(w).size(), 5);
        klick(w, 2, spText);
        QCOMPARE(markierteZeilen(w), QList<int>{2});
        QVERIFY(!w->dbGrid->isEditing());
        klick(w, 2, spText);   // a second click on the current cell still only selects
        QVERIFY(!w->dbGrid->isEditing());
        // A double click opens the editor; Ctrl+D does nothing then, Ctrl+V pastes into the cell.
        w->mnuPopUpMarkieren_Click();
        tippe(QStringLiteral("W"));   // typing too
        QVERIFY(w->dbGrid->isEditing());
        QCOMPARE(markierteZeilen(w), QList<int>{2});
        taste(Qt::Key_Escape);
        taste(Qt::Key_Escape);
        w->mnuPopUpMarkieren_Click();
        QTest::mouseDClick(w->dbGrid->viewport(), Qt::LeftButton, {}, mitte(w, 2, spText));
        QVERIFY(w->dbGrid->isEditing());
        QCOMPARE(markierteZeilen(w), QList<int>{2});
        msgs.clear();
        taste(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(zeilen(fx, kPumpe), 5);
        QApplication::clipboard()->setText(QStringLiteral("Welle"));
        zellEditor()->selectAll();
        taste(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(zellEditor()->text(), QStringLiteral("Welle"));
        QCOMPARE(msgs.count(), 0);
        taste(Qt::Key_Escape);
        taste(Qt::Key_Escape);
        QCOMPARE(zeilen(fx, kPumpe), 5);
    }

    // Refused entries keep cursor and highlight together on the refused place.
    void abgewieseneOrte()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        fx.addPosition(kPumpe, QStringLiteral("000001"), QStringLiteral("0020"), QStringLiteral("Welle"));
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        // A cell entry refused on a click elsewhere: the editor stays, the cursor too.
        klick(w, 1, spObjekt);
        tippe(QStringLiteral("abc"));
        klick(w, 2, spText);
        QCOMPARE(msgs.prompts(), QStringList{kMeldungNumerisch});
        QVERIFY(w->dbGrid->isEditing());
        QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(1, spObjekt));
        tippe(QStringLiteral("x"));   // the next key goes into the cell
        QCOMPARE(zellEditor()->text(), QStringLiteral("abcx"));
        QCOMPARE(msgs.count(), 1);
        taste(Qt::Key_Escape);
        taste(Qt::Key_Escape);

        // A row the database refuses (duplicate pair): cursor and highlight stay on it.
        msgs.clear();
        klick(w, 1, spAnweisung);
        tippe(QStringLiteral("20"));
        taste(Qt::Key_Tab);
        taste(Qt::Key_Escape);
        klick(w, 0, spText);
        QCOMPARE(msgs.count(), 1);
        QCOMPARE(w->dbGrid->currentIndex().row(), 1);
        QCOMPARE(markierteZeilen(w), QList<int>{1});
        taste(Qt::Key_Escape);
        taste(Qt::Key_Escape);
        klick(w, 0, spText);
        QCOMPARE(w->dbGrid->currentIndex().row(), 0);
        QCOMPARE(markierteZeilen(w), QList<int>{0});

        // A row inserted with "Danach einfügen" is shown in its place.
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) { d.cmdOk_Click(); });   // proposal 1/5
        klick(w, 0, spText);
        w->mnuPopUpInsertAfter_Click();
        QCOMPARE(w->gridModel->data(w->gridModel->index(1, spAnweisung)).toString(), QStringLiteral("0005"));
        QCOMPARE(w->dbGrid->currentIndex().row(), 0);
    }

    // The cell buttons only where they may act.
    void zellknoepfe()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmLogin::UserLevel = QStringLiteral("Werker");
        frmProtokoll* w = oeffne(kPumpe);
        QCOMPARE(w->dbGrid->knopfSpalten, (QSet<int>{spBetriebszustand, spIntervall}));
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmProtokoll* a = oeffne(kPumpe);
        QCOMPARE(a->dbGrid->knopfSpalten.size(), 6);
    }

    // Ending the program while a protocol row cannot be written: the main window stays.
    void programmEndeWartet()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::setExplorerGlobals();
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Tester"));
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        klick(w, 1, spAnweisung);
        tippe(QStringLiteral("0"));   // the pair of the heading line: refused by the database
        taste(Qt::Key_Tab);
        taste(Qt::Key_Escape);
        msgs.answer({vbYes});
        QVERIFY(!m->close());
        QVERIFY(m->isVisible());
        QVERIFY(frmMDIProtokolle::instanceIfAny());
        QVERIFY(w->gridModel->hasPending());
        taste(Qt::Key_Escape);
        taste(Qt::Key_Escape);
        msgs.answer({vbYes});
        QVERIFY(m->close());
        delete m;
    }
};

// (Also the other program of anderesProgrammSchreibt, a process of its own.)
int main(int argc, char* argv[])
{
    if (qortest::holdDatabaseIfAsked(argc, argv)) return 0;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestProtokollZeilen t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_protokollzeilen.moc"
