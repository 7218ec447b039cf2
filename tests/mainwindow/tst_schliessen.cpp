// Closing the main window while a name editor in its tree or list holds a
// name that is refused: by the close box, as the window manager sends it,
// and by "Beenden". The edit ends first and its refusal is said on its own;
// the closing question follows it, never inside it. The close box needs the
// desktop's window manager: QOR_TEST_MIT_FENSTERMANAGER.
#include <QPointer>
#include <QtTest>

#include "core/messages.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"

namespace {

const QString kHalle = QStringLiteral("0000000001");

// Asks the window manager to close the window, as a click on its close box
// (or Alt+F4) does: the manager sends the window WM_DELETE_WINDOW.
bool schliessfeld(QWidget* w)
{
    return qortest::wunschAnFenstermanager(w, "_NET_CLOSE_WINDOW", {0 /* now */, 2 /* the user's */});
}

}  // namespace

class TestSchliessen : public QObject {
    Q_OBJECT

private slots:
    void init() { qortest::explorerRahmenEinrichten(); }
    void cleanup() { qortest::explorerRahmenAufraeumen(); }

    void refusedNameEndsBeforeTheQuestion_data()
    {
        QTest::addColumn<bool>("baum");
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("ja");
        QTest::newRow("Liste, Schließfeld, Nein") << false << "Schliessfeld" << false;
        QTest::newRow("Baum, Schließfeld, Nein") << true << "Schliessfeld" << false;
        QTest::newRow("Liste, Schließfeld, Ja") << false << "Schliessfeld" << true;
        QTest::newRow("Liste, Beenden, Nein") << false << "Beenden" << false;
    }

    void refusedNameEndsBeforeTheQuestion()
    {
        QFETCH(bool, baum);
        QFETCH(QString, weg);
        QFETCH(bool, ja);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbOK, ja ? vbYes : vbNo});
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        KeyedItemView* view = m->tvTreeView;
        if (!baum) {
            view = m->lvListView;
            qortest::fokus(m->lvListView);
        }
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(view->labelEditing());
        const QString vorher = view->currentItem()->text(0);
        const QString key = StoredKey(KeyedItemView::key(view->currentItem()));
        const QPointer<QLineEdit> box = qortest::leereNamen(view);
        QVERIFY(box && box->text().isEmpty());

        QPointer<frmMain> offen(m);
        const qortest::Gleichzeitig gleichzeitig;
        if (weg == QLatin1String("Schliessfeld"))
            QVERIFY(schliessfeld(m));
        else
            qortest::waehle(m, m->mnuFile, m->mnuFileQuit);
        QVERIFY(QTest::qWaitFor([&] { return meldungen.prompts.size() >= 2; }));
        QVERIFY(QTest::qWaitFor([] { return !msg::istMeldungsfenster(QApplication::activeModalWidget()); }));
        QCOMPARE(meldungen.prompts, (QStringList{QStringLiteral("Benennungen müssen mindestens 1 Zeichen lang sein"),
                                                 QStringLiteral("Wollen Sie QOR wirklich verlassen?")}));
        QCOMPARE(gleichzeitig.hoechstens, 1);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {key}).toString(),
                 vorher);
        if (ja) {
            QVERIFY(QTest::qWaitFor([&] { return offen.isNull(); }));
            return;
        }
        QVERIFY(!offen.isNull() && m->isVisible());
        QVERIFY(!view->labelEditing());
        QCOMPARE(view->currentItem()->text(0), vorher);
    }
};

QOR_TEST_MAIN(TestSchliessen)
#include "tst_schliessen.moc"
