// The statistics windows as the user drives them: input checks, the key
// picker, the view menu of the selected-entries list, and the level check.
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QAction>
#include <QtTest>

#include "core/frmLogin.h"
#include "statistics/frmStatistik.h"
#include "statistics/frmStatistikAufwand.h"
#include "tests/support/eingabe.h"
#include "tests/support/gezeichnet.h"
#include "tests/support/testsupport.h"

class TestStatistikFenster : public QObject {
    Q_OBJECT

private slots:
    void init() { frmLogin::UserLevel = QStringLiteral("User"); }

    void eingabenGeprueft_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("jahrBis");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("week 0") << "0" << "52" << "2024" << "Nur Wochen von 1 bis 52 zulässig";
        QTest::newRow("week 53") << "1" << "53" << "2024" << "Nur Wochen von 1 bis 52 zulässig";
        QTest::newRow("end before start") << "10" << "09" << "2024"
                                          << "Das 'Bis-Datum' darf nicht kleiner als das 'Von-Datum' sein";
        QTest::newRow("one week") << "7" << "07" << "2024" << "Die Statistik wurde erstellt";
    }
    void eingabenGeprueft()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, jahrBis);
        QFETCH(QString, meldung);
        qortest::Fixture fx;
        qortest::MessageRecorder m;
        frmStatistikGeplant f;
        f.txtJahrVon->setText(QStringLiteral("2024"));
        f.txtJahrBis->setText(jahrBis);
        f.txtWocheVon->setText(von);
        f.txtWocheBis->setText(bis);
        f.cmdStatistik_Click();
        QCOMPARE(m.prompts(), QStringList{meldung});
        QCOMPARE(f.txtWocheVon->text().size(), 2);
    }

    // A refused week is selected where the focus lands, so typing replaces
    // it; the boxes take digits only, pasted as well as typed.
    void abgewieseneWocheWirdUeberschrieben()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder m;
        frmStatistikGeplant f;
        f.txtJahrVon->setText(QStringLiteral("2024"));
        f.txtJahrBis->setText(QStringLiteral("2024"));
        f.txtWocheVon->setText(QStringLiteral("1"));
        qortest::fokus(f.txtWocheBis);
        qortest::tippe(f.txtWocheBis, QStringLiteral("53"));
        f.cmdStatistik_Click();
        QCOMPARE(m.prompts(), QStringList{QStringLiteral("Nur Wochen von 1 bis 52 zulässig")});
        QVERIFY(f.txtWocheBis->hasFocus());
        qortest::tippe(f.txtWocheBis, QStringLiteral("09"));
        QCOMPARE(f.txtWocheBis->text(), QStringLiteral("09"));
        // Entering the box again selects it too.
        qortest::fokus(f.txtJahrVon);
        qortest::fokus(f.txtWocheBis);
        QTest::qWait(20);
        qortest::tippe(f.txtWocheBis, QStringLiteral("12"));
        QCOMPARE(f.txtWocheBis->text(), QStringLiteral("12"));
        for (QLineEdit* box : {f.txtJahrVon, f.txtWocheVon}) {
            box->clear();
            qortest::einfuegen(box, QStringLiteral("ab12"));
            QCOMPARE(box->text(), QString());
            qortest::einfuegen(box, QStringLiteral("12"));
            QCOMPARE(box->text(), QStringLiteral("12"));
        }
    }

    void komponenteBleibtVorn()
    {
        qortest::Fixture fx;
        frmStatistikRueckgemeldet f;
        f.lvQuelle->setCurrentRow(1);   // Gewerk
        f.cmdRight_Click();
        f.optAusgewaehlt->setChecked(true);
        f.optAusgewaehlt_Click();
        QCOMPARE(f.lvZiel->item(0)->text(), QStringLiteral("Komponente"));
        f.lvZiel->setCurrentRow(0);
        f.cmdLeft_Click();
        QCOMPARE(f.lvZiel->item(0)->text(), QStringLiteral("Komponente"));
        f.lvZiel->setCurrentRow(1);
        f.cmdUp_Click();
        QCOMPARE(f.lvZiel->item(0)->text(), QStringLiteral("Komponente"));
        QCOMPARE(f.modell.liste().kopf,
                 (QStringList{QStringLiteral("Komponente"), QStringLiteral("Gewerk"), QStringLiteral("Zeitaufwand")}));
    }

    // "<" on "Komponente" keeps it first and highlighted: a second "<" takes no other key.
    void komponenteBleibtMarkiert()
    {
        qortest::Fixture fx;
        frmStatistikRueckgemeldet f;
        f.show();
        f.lvQuelle->setCurrentRow(1);   // Gewerk
        QTest::mouseClick(f.cmdRight, Qt::LeftButton);
        QTest::mouseClick(f.optAusgewaehlt, Qt::LeftButton);
        QCOMPARE(f.lvZiel->count(), 2);
        QTest::mouseClick(f.lvZiel->viewport(), Qt::LeftButton, {}, f.lvZiel->visualItemRect(f.lvZiel->item(0)).center());
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(f.cmdLeft, Qt::LeftButton);
            QCOMPARE(f.lvZiel->count(), 2);
            QCOMPARE(f.lvZiel->item(0)->text(), QStringLiteral("Komponente"));
            QCOMPARE(f.lvZiel->currentItem()->text(), QStringLiteral("Komponente"));
            QVERIFY(f.lvZiel->currentItem()->isSelected());
        }
    }

    void ansichtBehaeltBreite()
    {
        qortest::Fixture fx;
        frmStatistik f;
        // Opening: the path hidden, the measures shown, the ratios hidden.
        QCOMPARE(f.lvStatistik->columnWidth(1), 0);
        QVERIFY(f.lvStatistik->columnWidth(2) > 0);
        QCOMPARE(f.lvStatistik->columnWidth(8), 0);
        QVERIFY(f.mnuAnsichtSummen->isChecked());
        f.lvStatistik->setColumnWidth(3, 177);
        f.ansicht(f.mnuAnsichtSummen);
        QCOMPARE(f.lvStatistik->columnWidth(3), 0);
        f.ansicht(f.mnuAnsichtSummen);
        QCOMPARE(f.lvStatistik->columnWidth(3), 177);
    }

    // Every heading of the result lists is drawn whole, also in the bold
    // face of a selected row (every column shown, every key chosen).
    void koepfeGanzMitMarkierterZeile()
    {
        qortest::Fixture fx;
        const auto eineZeile = [](statistik::StatistikModell& m) {
            statistik::Statistikliste l = m.liste();
            l.zeilen = {QStringList(l.kopf.size(), QStringLiteral("1"))};
            m.setListe(l);
        };
        frmStatistik f;
        for (QAction* a : {f.mnuAnsichtPfade, f.mnuAnsichtGeplant, f.mnuAnsichtRueck, f.mnuAnsichtZeit, f.mnuAnsichtSummen})
            if (!a->isChecked()) a->trigger();
        eineZeile(f.modell);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QStringList luecken = qortest::kopfLuecken(f.lvStatistik);
        for (int rueck = 0; rueck < 2; ++rueck) {
            std::unique_ptr<frmStatistikAufwand> a;
            if (rueck) a = std::make_unique<frmStatistikRueckgemeldet>();
            else a = std::make_unique<frmStatistikGeplant>();
            a->cmdRightAll_Click();
            a->StatistikSpalten();
            eineZeile(a->modell);
            a->show();
            QVERIFY(QTest::qWaitForWindowExposed(a.get()));
            luecken << qortest::kopfLuecken(a->lvStatistik);
        }
        QVERIFY2(luecken.isEmpty(), qPrintable(luecken.join(QStringLiteral("; "))));
    }

    void werkerDarfNicht()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder m;
        frmLogin::UserLevel = QStringLiteral("Werker");
        frmStatistikGeplant f;
        f.cmdStatistik_Click();
        QCOMPARE(m.count(), 0);
        frmStatistikGeplant::zeig();   // returns at once
    }
};

QTEST_MAIN(TestStatistikFenster)
#include "tst_statistikfenster.moc"
