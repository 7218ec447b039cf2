// The statistics windows as the user drives them: input checks, the key
// picker, the view menu of the selected-entries list, and the level check.
#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QAction>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "core/programmstil.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "print/PrinterF.h"
#include "statistics/frmAufwandsverteilung.h"
#include "statistics/frmStatistik.h"
#include "statistics/frmStatistikAufwand.h"
#include "tests/support/aufwaende.h"
#include "tests/support/eingabe.h"
#include "tests/support/gezeichnet.h"
#include "tests/support/pdfsheet.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

// A click on an item of a key list, then on a key button.
void schluesselWaehlen(frmStatistikAufwand& f, const QString& text)
{
    // Exactly one item must carry the text; on failure QVERIFY records it and returns from this
    // helper only, not from the calling test.
    const QList<QListWidgetItem*> items = f.lvQuelle->findItems(text, Qt::MatchExactly);
    QVERIFY(items.size() == 1);
    // Clicking the centre of the item's visual rectangle selects it as a user would; the key
    // button then moves that selected key to the chosen list.
    QTest::mouseClick(f.lvQuelle->viewport(), Qt::LeftButton, {}, f.lvQuelle->visualItemRect(items.first()).center());
    QTest::mouseClick(f.cmdRight, Qt::LeftButton);
}

// A click into a box: the focus leaves the button that had it.
void klickInsFeld(QLineEdit* box)
{
    // If the click does not give the box focus, for example because the window is not active, it
    // is set by hand with a mouse reason, so the focus-in handling runs as it would after a real
    // click.
    QTest::mouseClick(box, Qt::LeftButton);
    if (QApplication::focusWidget() != box) box->setFocus(Qt::MouseFocusReason);
    // The box selects its text once it has the focus.
    QTRY_VERIFY(box->hasFocus() && box->selectedText() == box->text());
}

// Collects the texts of the chosen keys in the order f.gewaehlt() returns them, so they can be
// compared with a plain QStringList.
QStringList gewaehlt(const frmStatistikAufwand& f)
{
    QStringList l;
    for (const statistik::Schluessel& k : f.gewaehlt()) l << k.text;
    return l;
}

}  // namespace

// Qt Test runs each private slot as a test; init runs before every test and initTestCase once
// before all of them.
class TestStatistikFenster : public QObject {
    Q_OBJECT

private slots:
    // Sets up the program style once, before any window is built.
    void initTestCase() { programmstilEinrichten(); }
    // Resets the user level before every test, so that one test switching to "Werker" does not
    // change what the tests after it see.
    void init() { frmLogin::UserLevel = QStringLiteral("User"); }

    // Each row gives the start week, end week and end year, together with the one prompt expected
    // after a click; the start year is always 2024.
    void eingabenGeprueft_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("jahrBis");
        QTest::addColumn<QString>("meldung");
        // Weeks 0 and 53 both fall outside 1 to 52; "10" to "09" ends before it starts; "7" to
        // "07" is a valid single week.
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
        // A fresh fixture per row, and a recorder that collects the prompts the window shows.
        qortest::Fixture fx;
        qortest::MessageRecorder m;
        frmStatistikGeplant f;
        f.txtJahrVon->setText(QStringLiteral("2024"));
        f.txtJahrBis->setText(jahrBis);
        f.txtWocheVon->setText(von);
        f.txtWocheBis->setText(bis);
        f.cmdStatistik_Click();
        // Exactly one prompt is expected, not only that the right one appears among others.
        QCOMPARE(m.prompts(), QStringList{meldung});
        // Every row, the refused ones included, expects a two-character start week: for example
        // "7" and "0" must both come back two characters long.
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
        // The focus goes to the end-week box before typing, so the refusal has a focus to return
        // to.
        qortest::fokus(f.txtWocheBis);
        qortest::tippe(f.txtWocheBis, QStringLiteral("53"));
        f.cmdStatistik_Click();
        QCOMPARE(m.prompts(), QStringList{QStringLiteral("Nur Wochen von 1 bis 52 zulässig")});
        // After the refusal the focus is back on the refused box.
        QVERIFY(f.txtWocheBis->hasFocus());
        qortest::tippe(f.txtWocheBis, QStringLiteral("09"));
        // "09" replaces the refused "53" whole instead of being appended to it, which shows the
        // old text was selected.
        QCOMPARE(f.txtWocheBis->text(), QStringLiteral("09"));
        // Entering the box again selects it too.
        qortest::fokus(f.txtJahrVon);
        qortest::fokus(f.txtWocheBis);
        // Waits until pending events are handled, so the selection made on focus-in is in place
        // before the next keystrokes.
        QVERIFY(qortest::warteAufRuhe());
        qortest::tippe(f.txtWocheBis, QStringLiteral("12"));
        QCOMPARE(f.txtWocheBis->text(), QStringLiteral("12"));
        for (QLineEdit* box : {f.txtJahrVon, f.txtWocheVon}) {
            box->clear();
            // A paste that mixes letters and digits is refused as a whole: "ab12" leaves the box
            // empty rather than keeping "12".
            qortest::einfuegen(box, QStringLiteral("ab12"));
            QCOMPARE(box->text(), QString());
            qortest::einfuegen(box, QStringLiteral("12"));
            QCOMPARE(box->text(), QStringLiteral("12"));
        }
    }

    // "Komponente" stays at the top of the chosen list: adding "Gewerk" and switching to the
    // selected entries puts it first, removing it with "<" leaves it there, and moving row 1 up
    // does not pass it. The model's heading then reads Komponente, Gewerk, Zeitaufwand.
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
        // The window is shown so the mouse clicks reach real widgets.
        f.show();
        f.lvQuelle->setCurrentRow(1);   // Gewerk
        QTest::mouseClick(f.cmdRight, Qt::LeftButton);
        QTest::mouseClick(f.optAusgewaehlt, Qt::LeftButton);
        // Two entries: "Komponente" plus the added "Gewerk".
        QCOMPARE(f.lvZiel->count(), 2);
        QTest::mouseClick(f.lvZiel->viewport(), Qt::LeftButton, {}, f.lvZiel->visualItemRect(f.lvZiel->item(0)).center());
        // Two rounds of "<": if the first one moved the highlight to "Gewerk", the second would
        // remove it and the count would fall to 1.
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(f.cmdLeft, Qt::LeftButton);
            QCOMPARE(f.lvZiel->count(), 2);
            QCOMPARE(f.lvZiel->item(0)->text(), QStringLiteral("Komponente"));
            QCOMPARE(f.lvZiel->currentItem()->text(), QStringLiteral("Komponente"));
            QVERIFY(f.lvZiel->currentItem()->isSelected());
        }
    }

    // Switching a column group off and on again brings back the width the user set, not a default
    // one; the test treats column 3 as one the "Summen" entry hides.
    void ansichtBehaeltBreite()
    {
        qortest::Fixture fx;
        frmStatistik f;
        // Opening: the path hidden, the measures shown, the ratios hidden.
        QCOMPARE(f.lvStatistik->columnWidth(1), 0);
        QVERIFY(f.lvStatistik->columnWidth(2) > 0);
        QCOMPARE(f.lvStatistik->columnWidth(8), 0);
        QVERIFY(f.mnuAnsichtSummen->isChecked());
        // 177 is an arbitrary width, only there to be recognised when it comes back.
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
        // Keeps the model's heading and replaces its rows with one row of "1", one cell per
        // heading column, so every column has content to draw.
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
        // Collects a description of every heading not drawn whole; the test passes only when no
        // window adds any.
        QStringList luecken = qortest::kopfLuecken(f.lvStatistik);
        for (int rueck = 0; rueck < 2; ++rueck) {
            std::unique_ptr<frmStatistikAufwand> a;
            if (rueck) a = std::make_unique<frmStatistikRueckgemeldet>();
            else a = std::make_unique<frmStatistikGeplant>();
            // Chooses every offered key and builds the result columns for them before filling the
            // single row.
            a->cmdRightAll_Click();
            a->StatistikSpalten();
            eineZeile(a->modell);
            a->show();
            QVERIFY(QTest::qWaitForWindowExposed(a.get()));
            luecken << qortest::kopfLuecken(a->lvStatistik);
        }
        // On failure the message lists every gap found, joined by "; ".
        QVERIFY2(luecken.isEmpty(), qPrintable(luecken.join(QStringLiteral("; "))));
    }

    // Enter in a box of the effort windows runs the statistics: it neither
    // moves the highlighted offered key nor empties the result.
    void enterImFeldErstelltDieStatistik()
    {
        // Sample rows plus the efforts added by the helper give both windows data to count.
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::aufwaende(fx);
        qortest::MessageRecorder m;
        {
            frmStatistikGeplant f;
            f.show();
            qortest::fokus(f.lvQuelle);
            schluesselWaehlen(f, QStringLiteral("Gewerk"));
            schluesselWaehlen(f, QStringLiteral("Komponente"));
            QTest::mouseClick(f.cmdStatistik, Qt::LeftButton);
            QCOMPARE(f.modell.rowCount(), 2);
            // After the two keys are chosen, the highlight in the offered list rests on
            // "Intervalltyp".
            QCOMPARE(f.lvQuelle->currentItem()->text(), QStringLiteral("Intervalltyp"));
            klickInsFeld(f.txtWocheVon);
            qortest::tippe(f.txtWocheVon, QStringLiteral("05"));
            // Enter in the week box must leave both the chosen keys and their order untouched.
            qortest::enter(f.txtWocheVon);
            QCOMPARE(gewaehlt(f), (QStringList{QStringLiteral("Gewerk"), QStringLiteral("Komponente")}));
            QCOMPARE(f.modell.rowCount(), 2);
            // Two prompts: one for the button click and one for the Enter, so Enter ran the
            // statistics a second time.
            QCOMPARE(m.prompts(), QStringList(2, QStringLiteral("Die Statistik wurde erstellt")));
        }
        // Clears the recorded prompts so the second window is counted on its own.
        m.clear();
        {
            frmStatistikRueckgemeldet f;
            f.show();
            qortest::fokus(f.lvQuelle);
            klickInsFeld(f.txtJahr());
            qortest::tippe(f.txtJahr(), QStringLiteral("2025"));
            // "optAlle" is selected so the run covers all entries.
            QTest::mouseClick(f.optAlle, Qt::LeftButton);
            QTest::mouseClick(f.cmdStatistik, Qt::LeftButton);
            QCOMPARE(f.modell.rowCount(), 1);
            klickInsFeld(f.txtJahr());
            qortest::enter(f.txtJahr());
            QCOMPARE(f.modell.rowCount(), 1);
            // The first cell of the single row stays "60" after the Enter run, so the result was
            // rebuilt rather than emptied.
            QCOMPARE(f.modell.liste().zeilen.value(0).value(0), QStringLiteral("60"));
            // This window's prompt text differs from the planned window's.
            QCOMPARE(m.prompts(), QStringList(2, QStringLiteral("Statistik wurde erstellt")));
        }
    }

    // A run over all components ends with the progress bar full, as one
    // over the selected entries does.
    void fortschrittAmEndeVoll()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::aufwaende(fx);
        qortest::MessageRecorder m;
        frmStatistikGeplant g;
        frmStatistikRueckgemeldet r;
        // The year is set before the loop, so the returned window's run has a year to work with.
        r.txtJahr()->setText(QStringLiteral("2025"));
        for (frmStatistikAufwand* f : {static_cast<frmStatistikAufwand*>(&g), static_cast<frmStatistikAufwand*>(&r)}) {
            f->show();
            // "optAlle" is expected to be the initial choice in both windows.
            QVERIFY(f->optAlle->isChecked());
            QTest::mouseClick(f->cmdStatistik, Qt::LeftButton);
            QVERIFY(f->ProgressBar->maximum() > 0);
            QCOMPARE(f->ProgressBar->value(), f->ProgressBar->maximum());
        }
        // Also a run that finds nothing ends full.
        r.txtWocheVon->setText(QStringLiteral("40"));
        QTest::mouseClick(r.cmdStatistik, Qt::LeftButton);
        QCOMPARE(r.modell.rowCount(), 0);
        QCOMPARE(r.ProgressBar->value(), r.ProgressBar->maximum());
    }

    // Enter in the trade box shows the distribution; it never opens the
    // trades catalog.
    void enterImGewerkZeigtDieVerteilung()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::aufwaende(fx);
        qortest::MessageRecorder m;
        CreateKatalogForms();
        bool katalog = false;
        int vorschau = 0;
        // Both runners replace the real modal catalog and print preview: one records whether a
        // catalog would open, the other counts previews.
        frmKatalog::setModalRunner([&](frmKatalog&) { katalog = true; });
        PrinterF::setPreviewRunner([&](PrinterF&) { ++vorschau; });
        {
            frmAufwandsverteilung f;
            f.show();
            klickInsFeld(f.dbcAusfuehrender->lineEdit());
            // The typed text must stay exactly as typed in the combo box, without being completed
            // or replaced.
            qortest::tippe(f.dbcAusfuehrender, QStringLiteral("?chlosser"));
            QCOMPARE(f.dbcAusfuehrender->currentText(), QStringLiteral("?chlosser"));
            qortest::enter(f.dbcAusfuehrender);
        }
        // The window's scope has ended by now; the runners are reset so later tests get the normal
        // behaviour, and the catalog forms are unloaded to match CreateKatalogForms.
        frmKatalog::setModalRunner({});
        PrinterF::setPreviewRunner({});
        UnloadKatalogForms();
        QVERIFY(!katalog);
        QCOMPARE(vorschau, 1);
        // The only prompt is the export question, which shows that no other dialog came up.
        QCOMPARE(m.prompts(), QStringList{QStringLiteral("Daten im Excel-Format exportieren?")});
    }

    // The distribution in landscape, shown and printed as the user does:
    // "Anzeigen", then the preview's "Drucken" as it opens. The 52 weeks
    // stand on the one page of the preview and all of them reach the paper.
    void verteilungQuerAufEinerSeite()
    {
        // The check of the printed text needs pdftotext, so the test is skipped when it is not on
        // the path.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::aufwaende(fx);
        qortest::MessageRecorder m;
        const int format = intOptionDruckFormat;
        intOptionDruckFormat = 2;
        // The scope guard restores the print format option on every exit, failed comparisons
        // included.
        const auto zurueck = qScopeGuard([format] { intOptionDruckFormat = format; });
        qortest::PdfSheet pdf(QStringLiteral("verteilung-quer"));
        int seiten = 0;
        // The preview records how many pages it holds and then clicks its own print button, as the
        // user would.
        PrinterF::setPreviewRunner([&](PrinterF& p) {
            seiten = int(p.DruckSeiten().size());
            QTest::mouseClick(p.cmdDruckenVonBis, Qt::LeftButton);
        });
        {
            frmAufwandsverteilung f;
            f.show();
            klickInsFeld(f.dbcAusfuehrender->lineEdit());
            qortest::tippe(f.dbcAusfuehrender, QStringLiteral("*"));
            QTest::mouseClick(f.cmdAnzeigen, Qt::LeftButton);
        }
        QCOMPARE(m.prompts(), QStringList{QStringLiteral("Daten im Excel-Format exportieren?")});
        // One page in the preview and one page in the PDF.
        QCOMPARE(seiten, 1);
        QCOMPARE(pdf.pages(), 1);
        // Every week's line: its number, its share and its hours.
        static const QRegularExpression zeile(QStringLiteral("^\\s*(\\d+)\\s+\\d+,\\d\\d %\\s+\\d+,\\d\\d h"));
        QList<int> wochen;
        for (const QString& z : pdf.text().split(QLatin1Char('\n'))) {
            const auto t = zeile.match(z);
            if (t.hasMatch()) wochen << t.captured(1).toInt();
        }
        QList<int> alle;
        for (int w = 1; w <= 52; ++w) alle << w;
        // The weeks read from the PDF must be exactly 1 to 52 in order, with no gap and no repeat.
        QCOMPARE(wochen, alle);
    }

    void werkerDarfNicht()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder m;
        // The level is lowered after the fixture is built; init sets it back to "User" for the
        // next test.
        frmLogin::UserLevel = QStringLiteral("Werker");
        frmStatistikGeplant f;
        f.cmdStatistik_Click();
        // At this level the click shows no prompt at all.
        QCOMPARE(m.count(), 0);
        frmStatistikGeplant::zeig();   // returns at once
    }
};

// Creates the application and runs the slots; the moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestStatistikFenster)
#include "tst_statistikfenster.moc"
