// The rules of the input boxes against drops: a box with a rule takes a
// dropped text whole or not at all, and a text it refuses stays where it
// was dragged from. The drags are the platform's own, which needs a desktop:
// QOR_TEST_MIT_FENSTERMANAGER.
#include <QtTest>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

#include "core/eingaberegel.h"
#include "core/laufmarke.h"
#include "db/dberror.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"

using eingabe::Art;

class TestEingaberegel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(qortest::fensterHabenRahmen()); }

    // "Lager heiss" dragged out of a remark onto a time box: refused, so the
    // drag ends as ignored and the remark keeps it. The same drag onto a
    // box that takes text moves it.
    void abgewiesenesZiehenLaesstDieQuelle()
    {
        QWidget w;
        auto* bemerkung = new QPlainTextEdit(&w);
        auto* zeit = new QLineEdit(&w);
        auto* text = new QLineEdit(&w);
        auto* l = new QHBoxLayout(&w);
        for (QWidget* k : {static_cast<QWidget*>(bemerkung), static_cast<QWidget*>(zeit), static_cast<QWidget*>(text)})
            l->addWidget(k);
        eingabe::setzeRegel(zeit, Art::Dezimal);
        eingabe::setzeRegel(text, Art::Text, 50);
        zeit->setText(QStringLiteral("3,5"));
        w.resize(600, 120);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QLineEdit* ziel : {zeit, text}) {
            bemerkung->setPlainText(QStringLiteral("Lager heiss"));
            bemerkung->selectAll();
            const QString vorher = ziel->text();
            qortest::ziehe(bemerkung, ziel);
            if (ziel == zeit) {
                QCOMPARE(bemerkung->toPlainText(), QStringLiteral("Lager heiss"));
                QCOMPARE(zeit->text(), vorher);
            } else {
                QCOMPARE(text->text(), QStringLiteral("Lager heiss"));
                QCOMPARE(bemerkung->toPlainText(), QString());
            }
        }
    }

    // A drop offered as a move: the box takes it (and the drop is accepted)
    // only when every character passes and the whole text fits.
    void abwurfGanzOderGarNicht_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("regelLaenge");
        QTest::addColumn<int>("maxLaenge");
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("abwurf");
        QTest::addColumn<bool>("genommen");
        QTest::newRow("digits into digits") << int(Art::Ziffern) << 0 << 6 << "12" << "34" << true;
        QTest::newRow("letters into digits") << int(Art::Ziffern) << 0 << 6 << "12" << "a" << false;
        QTest::newRow("comma into digits") << int(Art::Ziffern) << 0 << 6 << "" << "1,5" << false;
        QTest::newRow("amount into amount") << int(Art::Dezimal) << 0 << 10 << "" << "1,5" << true;
        QTest::newRow("words into amount") << int(Art::Dezimal) << 0 << 10 << "" << "Lager heiss" << false;
        QTest::newRow("week into week") << int(Art::Woche) << 0 << 2 << "" << "07" << true;
        QTest::newRow("past the box's length") << int(Art::Ziffern) << 0 << 4 << "123" << "45" << false;
        QTest::newRow("past the rule's length") << int(Art::Text) << 5 << 100 << "abc" << "def" << false;
        QTest::newRow("text that fits") << int(Art::Text) << 5 << 100 << "ab" << "cde" << true;
    }
    void abwurfGanzOderGarNicht()
    {
        QFETCH(int, art);
        QFETCH(int, regelLaenge);
        QFETCH(int, maxLaenge);
        QFETCH(QString, vorher);
        QFETCH(QString, abwurf);
        QFETCH(bool, genommen);
        QLineEdit box;
        box.setMaxLength(maxLaenge);
        eingabe::setzeRegel(&box, Art(art), regelLaenge);
        box.setText(vorher);
        box.show();
        QMimeData mime;
        mime.setText(abwurf);
        const QPoint p = box.rect().center();
        QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&box, &enter);
        QCOMPARE(enter.isAccepted(), genommen);
        QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&box, &drop);
        QCOMPARE(drop.isAccepted(), genommen);
        if (genommen) QCOMPARE(box.text().size(), vorher.size() + abwurf.size());
        else QCOMPARE(box.text(), vorher);
    }

    // A leave check that cannot run (its read of the database fails) ends
    // with the error: OK given again runs it again, and so does leaving the
    // box by Tab; no mark of a running check is left behind.
    void pruefungNachFehlerWieder()
    {
        QWidget w;
        auto* a = new QLineEdit(&w);
        auto* b = new QLineEdit(&w);
        auto* l = new QHBoxLayout(&w);
        l->addWidget(a);
        l->addWidget(b);
        int laeufe = 0;
        eingabe::beimVerlassen(a, [&] {
            if (++laeufe == 1) db::raise(db::errLocked);
            return true;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        qortest::fokus(a);
        qortest::tippe(a, QStringLiteral("12"));
        // The dialog's OK runs the check and reports the error it ends with.
        QVERIFY(qortest::errorOf([&] { eingabe::fokusPruefen(&w); }) == db::errLocked);
        QCOMPARE(core::Laufmarke::lebende(), 0);
        QVERIFY(eingabe::fokusPruefen(&w));
        QCOMPARE(laeufe, 2);
        qortest::tab(&w);
        QCOMPARE(QApplication::focusWidget(), b);
        QTRY_COMPARE(laeufe, 3);
        QCOMPARE(core::Laufmarke::lebende(), 0);
    }
};

QTEST_MAIN(TestEingaberegel)
#include "tst_eingaberegel.moc"
