// The planning window's week field and its own list, as the user opens the
// list in a fresh window: a click on the field's arrow, Alt+Down or F4, with
// the program's style. Opening the list, choosing from it or closing it is
// no leaving of the field: the week stays as typed and a filter typed into
// the cost-centre box stays; leaving the field for another control is. Run
// under a window manager (QOR_TEST_MIT_FENSTERMANAGER), where the list is a
// popup window of its own, as on a desktop.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>

#include "core/frmLogin.h"
#include "db/database.h"
#include "planning/frmAuftragsplanung.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/warten.h"

namespace {

// Planned orders of the current year in weeks 03 and 04, with cost centres.
void wochen(qortest::Fixture& fx, const QString& jahr)
{
    int n = 0;
    for (const char* woche : {"03", "04"})
        for (const char* kst : {"K1", "K2"})
            fx.db()->execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],"
                                            "[Ausfuehrender],[Kostenstelle]) VALUES (?,?,?,'000001','0010','Elektro',?)"),
                             {QStringLiteral("00000000%1").arg(++n, 2, 10, QLatin1Char('0')), jahr, QLatin1String(woche),
                              QLatin1String(kst)});
}

// A click as the user's hand gives it: the press moves the focus.
void klick(QWidget* w, const QPoint& p)
{
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

// The arrow of a combo box, where the style draws it.
QPoint pfeil(QComboBox* box)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    return box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box).center();
}

}  // namespace

class TestWochenliste : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { frmLogin::UserLevel = QStringLiteral("Administrator"); }

    // A fresh window each time; the week typed ("4"), the cost centre "K1"
    // typed, back into the week field, then its list opened by the way of
    // the row, and closed by Esc: the week stays "4", the cost centre "K1".
    // Leaving the field for the year afterwards pads the week and empties
    // the cost centre, as always.
    void listeOeffnenIstKeinVerlassen_data()
    {
        QTest::addColumn<QString>("weg");
        for (int i = 1; i <= 3; ++i) {
            QTest::newRow(qPrintable(QStringLiteral("Klick auf den Pfeil, Fenster %1").arg(i))) << "Pfeil";
            QTest::newRow(qPrintable(QStringLiteral("Alt+Unten, Fenster %1").arg(i))) << "AltUnten";
            QTest::newRow(qPrintable(QStringLiteral("F4, Fenster %1").arg(i))) << "F4";
        }
    }

    void listeOeffnenIstKeinVerlassen()
    {
        QFETCH(QString, weg);
        qortest::Fixture fx;
        frmAuftragsplanung w;
        w.Vorbereiten();   // the current year
        wochen(fx, w.txtJahr->text());
        w.Vorbereiten();
        QVERIFY(w.dbcWoche->count() == 2);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));

        qortest::fokus(w.dbcWoche);
        qortest::tippe(w.dbcWoche, QStringLiteral("4"));
        qortest::fokus(w.dbcKostenstelle);   // leaves the week: "04", the lists of week 04
        QCOMPARE(w.dbcWoche->currentText(), QStringLiteral("04"));
        qortest::tippe(w.dbcKostenstelle, QStringLiteral("K1"));
        QCOMPARE(w.dbcKostenstelle->currentText(), QStringLiteral("K1"));
        // Back into the week field, the week typed anew.
        klick(w.dbcWoche, w.dbcWoche->lineEdit()->geometry().center());
        QCOMPARE(QApplication::focusWidget(), w.dbcWoche);
        qortest::markiere(w.dbcWoche);
        qortest::tippe(w.dbcWoche, QStringLiteral("3"));
        QVERIFY(qortest::warteAufRuhe());

        if (weg == QLatin1String("Pfeil"))
            klick(w.dbcWoche, pfeil(w.dbcWoche));
        else if (weg == QLatin1String("AltUnten"))
            QTest::keyClick(w.dbcWoche, Qt::Key_Down, Qt::AltModifier);
        else
            QTest::keyClick(w.dbcWoche, Qt::Key_F4);
        QAbstractItemView* liste = w.dbcWoche->view();
        QVERIFY(QTest::qWaitFor([&] { return liste->isVisible(); }, qortest::kWarteGrenzeMs));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(w.dbcWoche->currentText(), QStringLiteral("3"));
        QCOMPARE(w.dbcKostenstelle->currentText(), QStringLiteral("K1"));
        QTest::keyClick(liste, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !liste->isVisible(); }, qortest::kWarteGrenzeMs));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(QApplication::focusWidget(), w.dbcWoche);
        QCOMPARE(w.dbcWoche->currentText(), QStringLiteral("3"));
        QCOMPARE(w.dbcKostenstelle->currentText(), QStringLiteral("K1"));

        // Leaving it for the year: the week padded, the filters of week 03.
        klick(w.txtJahr, w.txtJahr->rect().center());
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(w.dbcWoche->currentText(), QStringLiteral("03"));
        QCOMPARE(w.dbcKostenstelle->currentText(), QString());
        QCOMPARE(w.dbcKostenstelle->count(), 2);
    }
};

QOR_TEST_MAIN(TestWochenliste)
#include "tst_wochenliste.moc"
