// The repair-order overview: the right button keeps current cell and marks
// and opens the row menu on release; a delete of an order gone meanwhile is
// told and the grid shows the stored orders.
#include <QtTest>
#include <QMenu>
#include <QTableView>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/recordsetmodel.h"
#include "repairorders/frmISAuftraege.h"
#include "tests/support/testsupport.h"

namespace {

void add(db::Database& d, const QString& name)
{
    d.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                             "[ZuErledigenBis],[ErledigtJN]) VALUES (?,?,?,?,?,?,?)"),
              {name, QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("2016.01.01"), QStringLiteral("0"),
               QStringLiteral("2016.01.01"), false});
}

}  // namespace

class TestIsAuftraegeMaus : public QObject {
    Q_OBJECT

private slots:
    void rechteTaste()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        for (const char* n : {"A", "B", "C", "D", "E"}) add(*fx.db(), QLatin1String(n));
        frmISAuftraege& w = frmISAuftraege::instance();
        w.resize(900, 500);
        w.zeig(QString());
        QTableView* g = w.DBGridAuftraege;
        auto mitte = [&](int row, int col) { return g->visualRect(w.model().index(row, col)).center(); };
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, mitte(1, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, mitte(3, 1));
        QCOMPARE(g->selectionModel()->selectedRows().size(), 3);
        const QModelIndex cur = g->currentIndex();
        // Right press on another row: nothing moves; the release opens the menu.
        QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, mitte(4, 2));
        QCOMPARE(g->currentIndex(), cur);
        QCOMPARE(g->selectionModel()->selectedRows().size(), 3);
        QVERIFY(!w.mnuPopUp->isVisible());
        QTest::mouseRelease(g->viewport(), Qt::RightButton, Qt::NoModifier, mitte(4, 2));
        QVERIFY(w.mnuPopUp->isVisible());
        w.mnuPopUp->hide();
        QCOMPARE(g->selectionModel()->selectedRows().size(), 3);
        // Over the current cell: no menu.
        QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, g->visualRect(cur).center());
        QTest::mouseRelease(g->viewport(), Qt::RightButton, Qt::NoModifier, g->visualRect(cur).center());
        QVERIFY(!w.mnuPopUp->isVisible());

        // Deleting an order that another window deleted meanwhile is told.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, mitte(0, 1));
        const QString name = w.model().text(0, QStringLiteral("Name"));
        fx.db()->execute(QStringLiteral("DELETE FROM [Erfassung] WHERE [Name] = ?"), {name});
        msgs.answer({vbYes});
        w.mnuPopUpDelete_Click();
        QCOMPARE(msgs.count(), 2);
        QCOMPARE(msgs.last(), QStringLiteral("'A / 1 / 00001' wurde inzwischen von einem anderen Programm gelöscht und "
                                             "ist nicht mehr vorhanden. Das Fenster zeigt jetzt, was die Datenbank "
                                             "enthält. In der Liste ist kein Auftrag ausgewählt (Fehler 3167)."));
        QCOMPARE(w.model().rowCount(), 4);
        // Several marked, one of them gone meanwhile: the others are deleted,
        // and the one gone is named.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, mitte(0, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, mitte(2, 1));
        const QString weg = w.model().text(1, QStringLiteral("Name"));
        fx.db()->execute(QStringLiteral("DELETE FROM [Erfassung] WHERE [Name] = ?"), {weg});
        msgs.clear();
        msgs.answer({vbYes});
        w.mnuPopUpDelete_Click();
        QCOMPARE(msgs.count(), 2);
        QVERIFY2(msgs.last().contains(QStringLiteral("'%1 / 1 / 00001'").arg(weg)), qPrintable(msgs.last()));
        QVERIFY2(msgs.last().contains(QStringLiteral("Die übrigen markierten Aufträge wurden gelöscht.")), qPrintable(msgs.last()));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")).toInt(), 1);
        QCOMPARE(w.model().rowCount(), 1);
        w.close();
    }
};

QTEST_MAIN(TestIsAuftraegeMaus)
#include "tst_isauftraegemaus.moc"
