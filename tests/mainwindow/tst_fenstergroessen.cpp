// Windows sized for their texts: opened at their default sizes, every window
// shows its captions, headings and typical values whole, in the program's UI
// face and in the platform's wider default face; twips and pixels convert
// without drift.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "core/programpicture.h"
#include "core/settings.h"
#include "core/twips.h"
#include "feedback/frmRueckmeldung.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmWartungsfreieZeit.h"
#include "repairorders/frmISAuftraege.h"
#include "statistics/frmStatistik.h"
#include "statistics/frmStatistikAufwand.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/support/testsupport.h"

namespace {

// One text that must show whole in a room of `breite` pixels, of which the
// widget's own margins take `rand`.
struct Passt {
    // `wo` names the window and text in the failure report; `fm` is the font the widget draws this
    // text in, so headings and cell values can be measured in different faces.
    QString wo;
    QString text;
    QFontMetrics fm;
    int breite;
    int rand;
};

// Takes the caption by value and drops every '&'. The mnemonic marker is not drawn, so it must not
// count towards the width: "&Drucken" is measured as "Drucken".
QString ohneKuerzel(QString t)
{
    return t.remove(QLatin1Char('&'));
}

// Every shown column's heading (in the face the header draws it in) and, where
// given, a typical value.
void spalten(QList<Passt>& l, const QString& wo, QTableView* v, const QHash<int, QString>& typisch = {})
{
    // Iterates logical section indices, so the keys of `typisch` are model columns, not visual
    // positions.
    QHeaderView* h = v->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        // Hidden sections and those collapsed to one pixel or less are not meant to be seen, so
        // none of their texts is required to fit.
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 1) continue;
        const QString kopf = v->model()->headerData(c, Qt::Horizontal).toString();
        // A heading is measured in the face its own section draws it in, with the header's padding
        // as margin. A typical value shares the section width but uses the table's font and cell
        // padding.
        l << Passt{wo + QStringLiteral(" Kopf ") + kopf, kopf, QFontMetrics(headerCaptionFont(h, c)), h->sectionSize(c),
                   headerPadding(h)};
        if (typisch.contains(c))
            l << Passt{wo + QStringLiteral(" Wert ") + kopf, typisch[c], v->fontMetrics(), h->sectionSize(c), cellPadding(v)};
    }
}

// Each item must fit the viewport's width, which already excludes the frame and any vertical
// scroll bar. The item text doubles as the row label.
void liste(QList<Passt>& l, const QString& wo, QListWidget* w)
{
    for (int i = 0; i < w->count(); ++i)
        l << Passt{wo + QLatin1Char(' ') + w->item(i)->text(), w->item(i)->text(), w->fontMetrics(),
                   w->viewport()->width(), cellPadding(w)};
}

// Does nothing unless QOR_SHOTS is set. Otherwise the widget's own grab is written as `<name>.png`
// into that folder, and a failed save is not reported.
void schnappschuss(QWidget* w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("QOR_SHOTS");
    if (!ordner.isEmpty()) w->grab().save(ordner + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The QVERIFY only ends this helper, but its failure is still recorded against the running row.
// The final processEvents lets pending layout and resize events settle before any widths are read.
void warteGezeigt(QWidget* w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
}

}  // namespace

class TestFenstergroessen : public QObject {
    Q_OBJECT

private slots:
    // Kept so cleanup can put the platform face back after a row switched to the program face.
    void initTestCase() { plattformschrift_ = QApplication::font(); }

    // Runs before every row: an administrator login, the explorer globals, and `intKopfIndex`
    // rebuilt as 0 through 18, nineteen entries.
    void init()
    {
        frmLogin::UserName = QStringLiteral("Meier");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
        for (int i = 1; i <= 18; ++i) intKopfIndex.append(i);
    }

    // Deleting the main window and any protocol frame, clearing the modal runner and restoring the
    // font make each row start from the same state.
    void cleanup()
    {
        delete frmMain::instance();
        delete frmMDIProtokolle::instanceIfAny();
        frmRueckmeldung::setModalRunner({});
        QApplication::setFont(plattformschrift_);
    }

    void conversion()
    {
        // Twips per logical pixel: at 96 dpi this is 1440 / 96 = 15.
        QCOMPARE(twipsPerPixel(), 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX());
        QCOMPARE(twipsToPx(0), 0);
        // At 15 twips per pixel, -15 twips is exactly -1 pixel.
        QCOMPARE(twipsToPx(-15), -1);
        QCOMPARE(pxToTwips(0), 0);
        // Pixels to twips and back are the same pixels; a stored size left
        // alone is written back as read, whatever it was.
        for (int p = 0; p < 2000; ++p) QCOMPARE(twipsToPx(pxToTwips(p)), p);
        for (int t : {0, 15, 420, 1000, 1007, 14000}) {
            const int shown = twipsToPx(t);
            // The first argument is the value read, the others two pixel widths. When the two
            // pixel widths agree, the value read comes back unchanged even if it is not a whole
            // pixel: 1007 twips at 96 dpi is about 67.1 px and is still stored as 1007.
            QCOMPARE(twipsToStore(t, shown, shown), t);
            QCOMPARE(twipsToStore(t, shown + 10, shown + 10), t);   // widened for its caption, left alone
            // Only a changed width is converted afresh: three extra pixels store pxToTwips(shown +
            // 3).
            QCOMPARE(twipsToStore(t, shown, shown + 3), pxToTwips(shown + 3));
        }
        // A design width is a minimum; a hidden column stays hidden.
        const QFontMetrics fm(QApplication::font());
        // A design width of 0 marks a hidden column; no text widens it.
        QCOMPARE(fitWidth(0, fm, {QStringLiteral("Breit")}, 4), 0);
        // When the design width is wider than the text, it is kept, converted to pixels.
        QCOMPARE(fitWidth(3000, fm, {QStringLiteral("x")}, 4), twipsToPx(3000));
        // Too narrow a design width (150 twips, 10 px at 96 dpi) grows to the text's advance plus
        // the given margin.
        QCOMPARE(fitWidth(150, fm, {QStringLiteral("Materialverbrauch")}, 6),
                 fm.horizontalAdvance(QStringLiteral("Materialverbrauch")) + 6);
    }

    // Each window appears twice: once in the program's UI face, once in the platform default,
    // which is usually wider.
    void textsFit_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<bool>("programmschrift");
        for (const char* f : {"IS-Aufträge", "Statistik ausgewählt", "Geplanter Aufwand", "Zurückgemeldeter Aufwand",
                              "Rückmeldung", "Suchansicht", "Wartungsfreie Zeiten"}) {
            QTest::newRow(qPrintable(QString::fromUtf8(f) + QStringLiteral(", Liberation Sans 8")))
                << QString::fromUtf8(f) << true;
            QTest::newRow(qPrintable(QString::fromUtf8(f) + QStringLiteral(", Plattformschrift")))
                << QString::fromUtf8(f) << false;
        }
    }

    void textsFit()
    {
        QFETCH(QString, fenster);
        QFETCH(bool, programmschrift);
        // The program face is set only for its rows; cleanup restores the platform face
        // afterwards.
        if (programmschrift) programmschriftEinrichten();
        qortest::Fixture fx;
        // The search view needs a plant in the fixture to build its controls.
        if (fenster == QLatin1String("Suchansicht")) qortest::addSmallPlant(fx);
        QList<Passt> l;
        // The shot's name drops spaces and marks platform rows, e.g. "Rückmeldung" becomes
        // "Rückmeldung_plattform".
        const QString schuss = QString(fenster).remove(QLatin1Char(' ')) + (programmschrift ? QString() : QStringLiteral("_plattform"));

        if (fenster == QStringLiteral("IS-Aufträge")) {
            // A shared instance; it is deleted at the end so the next row builds a fresh window in
            // its own face.
            frmISAuftraege& w = frmISAuftraege::instance();
            w.zeig(QString());
            w.showNormal();
            warteGezeigt(&w);
            // One date string serves as the typical value for the three date columns.
            const QString datum = QStringLiteral("2026.12.31");
            spalten(l, fenster, w.DBGridAuftraege,
                    {{3, datum}, {5, datum}, {20, datum}, {6, QStringLiteral("100")}, {8, QStringLiteral("9999,99")},
                     {9, QStringLiteral("9999,99")}, {10, QStringLiteral("9999,99")}, {19, QStringLiteral("Falsch")}});
            schnappschuss(&w, schuss);
            w.close();
            // Deleting through the reference is valid only because the instance is heap-allocated.
            delete &w;
        } else if (fenster == QStringLiteral("Statistik ausgewählt")) {
            frmStatistik w;
            w.resize(1400, 500);   // room for every column; the widths are the columns' own
            warteGezeigt(&w);
            QHash<int, QString> typisch;
            // Columns 2 to 7 get "1234,5" and 8 to 19 get "100,00" as typical values.
            for (int c = 2; c < 8; ++c) typisch[c] = QStringLiteral("1234,5");
            for (int c = 8; c < 20; ++c) typisch[c] = QStringLiteral("100,00");
            // Only unchecked views are triggered; triggering a checked one would hide its columns
            // again.
            for (QAction* a : {w.mnuAnsichtPfade, w.mnuAnsichtGeplant, w.mnuAnsichtRueck, w.mnuAnsichtZeit, w.mnuAnsichtSummen})
                if (!a->isChecked()) a->trigger();
            spalten(l, fenster, w.lvStatistik, typisch);
            // More than thirty texts shows that the optional columns really appeared.
            QVERIFY(l.size() > 30);
            schnappschuss(&w, schuss);
        } else if (fenster.endsWith(QLatin1String("Aufwand"))) {
            // The concrete dialog is chosen by the row name, "Geplant…" or otherwise the reported
            // one.
            std::unique_ptr<frmStatistikAufwand> w;
            if (fenster.startsWith(QLatin1String("Geplant"))) w = std::make_unique<frmStatistikGeplant>();
            else w = std::make_unique<frmStatistikRueckgemeldet>();
            warteGezeigt(w.get());
            liste(l, fenster + QStringLiteral(" angeboten"), w->lvQuelle);
            QVERIFY(w->lvQuelle->count() > 3);
            // every key chosen: the chosen list and the result's columns
            w->cmdRightAll_Click();
            liste(l, fenster + QStringLiteral(" gewählt"), w->lvZiel);
            // Both evaluation modes rebuild the result columns. Each mode's headings, and a long
            // sum in its last column, are checked.
            for (int i : {0, 1}) {
                w->cmbAuswertung->setCurrentIndex(i);
                w->StatistikSpalten();
                spalten(l, fenster, w->lvStatistik, {{w->lvStatistik->model()->columnCount() - 1, QStringLiteral("12345,67")}});
            }
            schnappschuss(w.get(), schuss);
        } else if (fenster == QStringLiteral("Rückmeldung")) {
            // The runner stands in for the modal loop. The flag proves it actually ran, since a
            // dialog that never opened would otherwise leave `l` empty only by accident.
            bool gezeigt = false;
            frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
                gezeigt = true;
                w.show();
                QVERIFY(QTest::qWaitForWindowExposed(&w));
                const QComboBox* c = w.cmbView;
                QStyleOptionComboBox opt;
                opt.initFrom(c);
                // Combo texts are measured against the inner edit field, which excludes the frame
                // and arrow, so no extra margin is added.
                const int innen = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
                for (int i = 0; i < c->count(); ++i)
                    l << Passt{fenster + QStringLiteral(" cmbView ") + c->itemText(i), c->itemText(i), c->fontMetrics(), innen, 0};
                // The combo keeps at least its design width: 2895 twips, 193 px at 96 dpi.
                QVERIFY(c->width() >= twipsToPx(2895));
                schnappschuss(&w, schuss);
                w.hide();
            });
            frmRueckmeldung::instance().zeig();
            frmRueckmeldung::Unload();
            QVERIFY(gezeigt);
        } else if (fenster == QLatin1String("Suchansicht")) {
            // The stored mode and a normal window state are set before Show, which reads them.
            SaveSetting(frmMain::settingsSection(), QStringLiteral("MainMode"), QStringLiteral("2"));
            SaveSetting(frmMain::settingsSection(), QStringLiteral("MainWindowState"), QStringLiteral("0"));
            frmLogin::UserName = QStringLiteral("meier");
            frmMain::setStartPauseForTests(false);
            frmMain* m = frmMain::Show();
            QVERIFY(QTest::qWaitForWindowExposed(m));
            // The timer handler is called directly so its work is done before measuring.
            m->Timer1_Timer();
            QComboBox* name = m->dbcParameter[0];
            // The name box beside the two buttons has room for a plant name.
            l << Passt{fenster + QStringLiteral(" Namensfilter"), QStringLiteral("Kreiselpumpe P-101"), name->fontMetrics(),
                       name->width(), 2 * name->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth) +
                                          name->style()->pixelMetric(QStyle::PM_ScrollBarExtent)};
            for (QPushButton* b : {m->cmdSucheDrucken, m->cmdAlleOptionenLoeschen})
                l << Passt{fenster + QLatin1Char(' ') + b->text(), ohneKuerzel(b->text()), b->fontMetrics(), b->width(), 4};
            schnappschuss(m, schuss);
        } else if (fenster == QLatin1String("Wartungsfreie Zeiten")) {
            frmWartungsfreieZeit::zeig();
            frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            spalten(l, fenster, w->DBGrid1, {{0, QStringLiteral("52")}, {1, QStringLiteral("52")}});
            l << Passt{fenster + QStringLiteral(" Titel"), w->lblCaption->text(), w->lblCaption->fontMetrics(),
                       w->lblCaption->width(), 2 * (w->lblCaption->margin() + w->lblCaption->frameWidth())};
            // the grid's columns lie within the window
            int summe = w->DBGrid1->verticalHeader()->width();
            for (int c = 0; c < 3; ++c) summe += w->DBGrid1->columnWidth(c);
            QVERIFY2(summe <= w->DBGrid1->viewport()->width() + w->DBGrid1->verticalHeader()->width(),
                     qPrintable(QString::number(summe)));
            schnappschuss(w, schuss);
            w->close();
        }
        // An empty list means no branch matched the row name, and it would pass unchecked.
        QVERIFY(!l.isEmpty());
        QStringList zuEng;
        for (const Passt& p : l) {
            // The needed width is the text's advance plus the margin. Every text that is too
            // narrow is gathered, e.g. "…: 120 px nötig, 110 px da", so one failure lists them
            // all.
            const int noetig = p.fm.horizontalAdvance(p.text) + p.rand;
            if (noetig > p.breite)
                zuEng << QStringLiteral("%1: %2 px nötig, %3 px da").arg(p.wo, QString::number(noetig), QString::number(p.breite));
        }
        QVERIFY2(zuEng.isEmpty(), qPrintable(zuEng.join(QStringLiteral("\n"))));
    }

    void storedSizesKeepTheirValue()
    {
        programmschriftEinrichten();
        qortest::Fixture fx;
        // The seeded values 12007 and 1507 are not whole pixels at 96 dpi. Three open/close cycles
        // must write them back exactly as read.
        const QString s = userSection(QStringLiteral("Meier"), QStringLiteral("\\env\\ISAufträge"));
        SaveSetting(s, QStringLiteral("Left"), QStringLiteral("0"));
        SaveSetting(s, QStringLiteral("Top"), QStringLiteral("0"));
        SaveSetting(s, QStringLiteral("Width"), QStringLiteral("12007"));
        SaveSetting(s, QStringLiteral("Height"), QStringLiteral("9000"));
        SaveSetting(s, QStringLiteral("WindowState"), QStringLiteral("0"));
        SaveSetting(s + QStringLiteral("\\Spalte05"), QStringLiteral("Width"), QStringLiteral("1000"));
        SaveSetting(s + QStringLiteral("\\Spalte01"), QStringLiteral("Width"), QStringLiteral("1507"));
        frmISAuftraege& w = frmISAuftraege::instance();
        for (int i = 0; i < 3; ++i) {
            w.zeig(QString());
            QCOMPARE(w.pos(), QPoint(0, 0));   // 0 stays 0
            w.close();
            QCOMPARE(GetSetting(s, QStringLiteral("Left")), QStringLiteral("0"));
            QCOMPARE(GetSetting(s, QStringLiteral("Top")), QStringLiteral("0"));
            QCOMPARE(GetSetting(s, QStringLiteral("Width")), QStringLiteral("12007"));
            QCOMPARE(GetSetting(s, QStringLiteral("Height")), QStringLiteral("9000"));
            QCOMPARE(GetSetting(s + QStringLiteral("\\Spalte05"), QStringLiteral("Width")), QStringLiteral("1000"));
            QCOMPARE(GetSetting(s + QStringLiteral("\\Spalte01"), QStringLiteral("Width")), QStringLiteral("1507"));
            // The row height is written even though it was not seeded, and it stays 420 through
            // each cycle.
            QCOMPARE(GetSetting(s + QStringLiteral("\\Zeile"), QStringLiteral("Height")), QStringLiteral("420"));
        }
        // A column the user widened is stored at its new width, and stays so.
        w.zeig(QString());
        // A user resize to 150 px is stored as pxToTwips(150), 2250 at 96 dpi. Reopening restores
        // 150 px and writes the same value again.
        w.DBGridAuftraege->horizontalHeader()->resizeSection(1, 150);
        w.close();
        QCOMPARE(GetSetting(s + QStringLiteral("\\Spalte01"), QStringLiteral("Width")), QString::number(pxToTwips(150)));
        w.zeig(QString());
        QCOMPARE(w.DBGridAuftraege->horizontalHeader()->sectionSize(1), 150);
        w.close();
        QCOMPARE(GetSetting(s + QStringLiteral("\\Spalte01"), QStringLiteral("Width")), QString::number(pxToTwips(150)));

        // The maintenance-free periods editor keeps its widths the same way.
        const QString z = userSection(QStringLiteral("Meier"), QStringLiteral("\\env\\WartungsfreieZeiten"));
        SaveSetting(z + QStringLiteral("\\Spalte02"), QStringLiteral("Width"), QStringLiteral("2003"));
        for (int i = 0; i < 2; ++i) {
            frmWartungsfreieZeit::zeig();
            frmWartungsfreieZeit::instance()->close();
            // Spalte01 is written as 660 without being seeded, while the seeded 2003 in Spalte02
            // survives both rounds.
            QCOMPARE(GetSetting(z + QStringLiteral("\\Spalte01"), QStringLiteral("Width")), QStringLiteral("660"));
            QCOMPARE(GetSetting(z + QStringLiteral("\\Spalte02"), QStringLiteral("Width")), QStringLiteral("2003"));
            QCOMPARE(GetSetting(z + QStringLiteral("\\Zeile"), QStringLiteral("Height")), QStringLiteral("420"));
        }
    }

    void protocolFrameCascadesAndShowsTheProgramIcon()
    {
        programmschriftEinrichten();
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        QList<frmProtokoll*> fenster;
        // The same protocol is opened three times; the window list below expects three document
        // windows in the frame.
        for (int i = 0; i < 3; ++i)
            fenster << frmProtokoll::Oeffnen(QStringLiteral("\"0000000002\""), QStringLiteral("Komponente 'x'"));
        frmMDIProtokolle* rahmen = frmMDIProtokolle::instanceIfAny();
        QVERIFY(rahmen);
        rahmen->showNormal();
        rahmen->resize(1200, 800);
        QVERIFY(QTest::qWaitForWindowExposed(rahmen));
        // Cascading is triggered from a document window's menu, not from the frame.
        fenster.last()->mnuCascade->trigger();
        const QSize raum = rahmen->mdiArea()->viewport()->size();
        const QList<QMdiSubWindow*> subs = rahmen->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(subs.size(), 3);
        // The cascade step is one title bar height, as the style reports it for a subwindow.
        const int schritt = subs[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs[0]);
        QVERIFY(schritt > 0);
        const QImage icon = programIcon().pixmap(16).toImage();
        for (int i = 0; i < subs.size(); ++i) {
            // In stacking order, each window is three quarters of the viewport and offset i × step
            // diagonally, with the last one active.
            QCOMPARE(subs[i]->size(), raum * 3 / 4);
            QCOMPARE(subs[i]->pos(), QPoint(i * schritt, i * schritt));
            // Icons are compared as 16 px images, since QIcon objects cannot be compared directly.
            QCOMPARE(subs[i]->windowIcon().pixmap(16).toImage(), icon);
        }
        QCOMPARE(rahmen->mdiArea()->activeSubWindow(), subs.last());
        schnappschuss(rahmen, QStringLiteral("Protokollrahmen"));
        // Many windows: the steps begin again at the top left, all inside the area.
        for (int i = 0; i < 12; ++i)
            frmProtokoll::Oeffnen(QStringLiteral("\"0000000002\""), QStringLiteral("Komponente 'x'"));
        // With fifteen windows the offsets would run past the area; after Arrange(0) every
        // geometry must lie within the viewport's rectangle.
        rahmen->Arrange(0);
        for (QMdiSubWindow* sub : rahmen->mdiArea()->subWindowList())
            QVERIFY(QRect(QPoint(0, 0), raum).contains(sub->geometry()));
    }

private:
    // The application font at startup, restored by cleanup.
    QFont plattformschrift_;
};

QTEST_MAIN(TestFenstergroessen)
#include "tst_fenstergroessen.moc"
