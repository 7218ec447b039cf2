// The property dialog of a catalog entry: rows built for the entry's table,
// their geometry, and writing the values back.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/messages.h"
#include "explorer/modExplorerStd.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/support/eingabe.h"

using qortest::Fixture;

namespace {

using Fields = QList<QPair<QString, int>>;

QStringList captions(const frmKatalogEigenschaften& d)
{
    QStringList out;
    // The caption texts are returned in lblProp order, one per dialog row.
    for (const QLabel* l : d.lblProp) out << l->text();
    return out;
}

// Twips of a widget's top, as the dialog places it.
int topTwips(const QWidget* w)
{
    // Multiplying by 15 turns the pixel top into twips, the unit of all expected numbers in these
    // tests.
    return w->y() * 15;
}

QVariant stored(Fixture& fx, const QString& table, const QString& field, const QString& index)
{
    // Table and field names are quoted with quoteName, and the key is bound as a parameter.
    const auto rows = fx.db()->query(QStringLiteral("SELECT %1 FROM %2 WHERE [FileIndex] = ?")
                                         .arg(db::Database::quoteName(field), db::Database::quoteName(table)),
                                     {index});
    // A missing row also gives a null QVariant. The isNull checks therefore hold only while the
    // row exists.
    return rows.isEmpty() ? QVariant() : rows.first().first();
}

}  // namespace

class TestKatalogEigenschaften : public QObject {
    Q_OBJECT

    // Binds a catalog window to table, stands its data control on the row
    // and opens the dialog with runner.
    void open(const QString& table, const QString& index, const std::function<void(frmKatalogEigenschaften&)>& runner)
    {
        frmKatalog frm;
        frm.Init(table + "-Katalog", table, "Bezeichnung");
        // The dialog reads the row the data control stands on, so the control is moved there
        // before zeig.
        QVERIFY(frm.DataKatalog.recordset().findFirst("FileIndex = ?", {index}));
        // The runner replaces the dialog's normal run with the test body. It is reset after zeig,
        // so later tests and other dialogs are not affected.
        frmKatalogEigenschaften::setRunner(runner);
        frmKatalogEigenschaften::zeig(frm.DataKatalog, frm);
        frmKatalogEigenschaften::setRunner({});
    }

private slots:
    // Every test starts as a user with the Administrator role, who may edit catalogs.
    // okChecksTheRight switches away from this user mid-dialog.
    void init() { qortest::loginAs("Admin", "Administrator"); }

    void geometry_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("labelTops");
        QTest::addColumn<int>("height");
        // With only tree columns, a single Bezeichnung row appears. The caption comes from the
        // third Init argument, not from a field name.
        QTest::newRow("tree columns only") << Fields{} << QStringList{"Bezeichnung"}
                                           << QList<int>{240} << 1635;
        // Each row is 510 twips below the one before (240, 750, 1260). The height grows by the
        // same step: 1635 + 2 × 510 = 2655. HINWEIS is captioned "Hinweis": capital first letter,
        // the rest lower case.
        QTest::newRow("two further fields") << Fields{{"HINWEIS", 20}, {"Hinweis2", 0}}
                                            << QStringList{"Bezeichnung", "Hinweis", "Hinweis2"}
                                            << QList<int>{240, 750, 1260} << 2655;
    }

    void geometry()
    {
        QFETCH(Fields, fields);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, labelTops);
        QFETCH(int, height);
        Fixture fx;
        qortest::redefineKatalog(fx, "Gewerke", fields);
        qortest::addKatalogRow(fx, "Gewerke", "0000000001", "ROOT", "F", "Schlosser");
        bool ran = false;
        open("Gewerke", "0000000001", [&](frmKatalogEigenschaften& d) {
            ran = true;
            QCOMPARE(d.windowTitle(), QStringLiteral("Eigenschaften"));
            QCOMPARE(::captions(d), captions);
            QCOMPARE(d.heightTwips(), height);
            for (int k = 0; k < labelTops.size(); ++k) {
                QCOMPARE(topTwips(d.lblProp[k]), labelTops[k]);
                // Each text box stands 90 twips higher than its label.
                QCOMPARE(topTwips(d.txtProp[k]), labelTops[k] - 90);
                QCOMPARE(d.lblProp[k]->x() * 15, 120);
                QCOMPARE(d.txtProp[k]->x() * 15, 1680);
                QCOMPARE(d.txtProp[k]->width() * 15, 4095);
            }
            QCOMPARE(d.width() * 15, 5865);
            // The buttons stand below the last row.
            QVERIFY(d.Picture1->y() > d.txtProp.last()->geometry().bottom());
            QCOMPARE(d.cmdOK->text(), QStringLiteral("&OK"));
            QCOMPARE(d.cmdCancel->text(), QStringLiteral("&Abbrechen"));
            QVERIFY(d.cmdOK->isDefault());
        });
        QVERIFY(ran);
    }

    // Captions wider than the design's column widen the dialog by the font's
    // measures; the first box has the focus, Tab runs through the boxes.
    void longCaptionsFitAndFirstBoxHasTheFocus()
    {
        Fixture fx;
        qortest::redefineKatalog(fx, "Texte", {{"Standardintervall", 5}, {"Ausführungsverantwortlicher", 20}});
        qortest::addKatalogRow(fx, "Texte", "0000000001", "ROOT", "F", "Sichtprüfung");
        bool ran = false;
        open("Texte", "0000000001", [&](frmKatalogEigenschaften& d) {
            ran = true;
            QCOMPARE(::captions(d), (QStringList{"Bezeichnung", "Standardintervall", "Ausführungsverantwortlicher"}));
            for (int k = 0; k < d.lblProp.size(); ++k) {
                const QLabel* l = d.lblProp[k];
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
                QVERIFY(l->geometry().right() < d.txtProp[k]->x());
                QVERIFY(d.txtProp[k]->geometry().right() < d.width());
                QVERIFY(d.txtProp[k]->height() >= d.txtProp[k]->minimumSizeHint().height());
            }
            for (const QPushButton* b : {d.cmdOK, d.cmdCancel})
                QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < b->width());
            QVERIFY(d.cmdOK->geometry().right() < d.cmdCancel->x());
            QVERIFY(d.Picture1->y() > d.txtProp.last()->geometry().bottom());
            // heightTwips is 465 twips more than the widget's own height, the same relation as in
            // the geometry numbers.
            QCOMPARE(d.heightTwips(), d.height() * 15 + 465);
            QCOMPARE(d.focusWidget(), d.txtProp[0]);
            // The walk follows the focus chain and skips widgets that are hidden or take no Tab
            // focus, which is how Tab itself moves.
            const auto nextTab = [](QWidget* w) {
                do w = w->nextInFocusChain();
                while (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden());
                return w;
            };
            QCOMPARE(nextTab(d.txtProp[0]), d.txtProp[1]);
            // After the last box, Tab goes to OK and not to Cancel.
            QCOMPARE(nextTab(d.txtProp[2]), d.cmdOK);
        });
        QVERIFY(ran);
    }

    // Neither the record set's first field nor a tree column, in any case,
    // gets a row.
    void firstFieldNeverShown()
    {
        Fixture fx;
        // The first column is Nummer, and the key columns are spelt in mixed case, to show that
        // matching them ignores case.
        db::TableDef def{"Hersteller", {}, {}};
        for (const char* c : {"Nummer", "FILEINDEX", "fileabove", "FileTyp", "text", "Land"})
            def.fields << db::FieldDef{QLatin1String(c), db::FieldType::Text, 20, true};
        fx.db()->dropTable(def.name);
        fx.db()->createTable(def);
        fx.db()->execute("INSERT INTO [Hersteller] VALUES (?,?,?,?,?,?)",
                         {"7", "0000000001", "ROOT", "F", "Siemens", "DE"});
        open("Hersteller", "0000000001", [](frmKatalogEigenschaften& d) {
            // Nummer, the first field, gets no row. FILEINDEX, fileabove and FileTyp get none
            // either. text appears only as the Bezeichnung row, which shows Siemens, and Land is
            // the single further row.
            QCOMPARE(captions(d), (QStringList{"Bezeichnung", "Land"}));
            QCOMPARE(d.txtProp[0]->text(), QStringLiteral("Siemens"));
            QCOMPARE(d.txtProp[1]->text(), QStringLiteral("DE"));
        });
    }

    // OK writes every box as text: an empty box an empty text, a memo any
    // length. Cancel writes nothing.
    void writesValues_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Abbrechen") << false;
    }

    void writesValues()
    {
        QFETCH(bool, ok);
        Fixture fx;
        // Standardintervall starts as "1W" and BESCHREIBUNG starts as null.
        qortest::addKatalogRow(fx, "Texte", "0000000001", "ROOT", "F", "Sichtpruefung", {"1W", QVariant()},
                               {"Standardintervall", "BESCHREIBUNG"});
        const QString memo = QString("lang ").repeated(300);
        open("Texte", "0000000001", [&](frmKatalogEigenschaften& d) {
            QCOMPARE(captions(d), (QStringList{"Bezeichnung", "Standardintervall", "Beschreibung"}));
            // The box's maxLength comes from the field length, 5 here.
            QCOMPARE(d.txtProp[1]->maxLength(), 5);
            // A null value shows as an empty box.
            QCOMPARE(d.txtProp[2]->text(), QString());
            d.txtProp[0]->setText("Sichtprüfung");
            d.txtProp[1]->setText("");
            d.txtProp[2]->setText(memo);
            (ok ? d.cmdOK : d.cmdCancel)->click();
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(stored(fx, "Texte", "Text", "0000000001").toString(), ok ? "Sichtprüfung" : "Sichtpruefung");
        const QVariant intervall = stored(fx, "Texte", "Standardintervall", "0000000001");
        // An emptied box is stored as an empty text, not as null, so isNull stays false.
        QCOMPARE(intervall.toString(), ok ? "" : "1W");
        QVERIFY(!intervall.isNull());
        const QVariant beschreibung = stored(fx, "Texte", "BESCHREIBUNG", "0000000001");
        // After Cancel, BESCHREIBUNG keeps its null. After OK it holds the whole 1500-character
        // memo.
        QCOMPARE(beschreibung.isNull(), !ok);
        if (ok) QCOMPARE(beschreibung.toString(), memo);
    }

    // The default interval takes only the codes of Intervalle, as the
    // protocol grid does: typed and OK clicked, the row read back.
    void defaultIntervalIsADefinedCode()
    {
        Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addKatalogRow(fx, "Texte", "0000000001", "ROOT", "F", "Sichtpruefung", {"1W"}, {"Standardintervall"});
        struct Fall {
            QString eingabe;
            bool gespeichert;
            QString wert;
        };
        // "1M" and "x" are not defined codes: the message appears, the dialog stays open and "1W"
        // remains. "2w" is stored upper-cased as "2W". An empty entry is accepted and stored
        // empty.
        const QList<Fall> faelle{{"1M", false, "1W"}, {"x", false, "1W"}, {"2w", true, "2W"}, {"", true, ""}};
        for (const Fall& c : faelle) {
            rec.clear();
            open("Texte", "0000000001", [&](frmKatalogEigenschaften& d) {
                // These steps act like a user: focus the box, select all, delete with backspace,
                // type the case's text.
                qortest::fokus(d.txtProp[1]);
                d.txtProp[1]->selectAll();
                qortest::rueck(d.txtProp[1]);
                qortest::tippe(d.txtProp[1], c.eingabe);
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
                QCOMPARE(d.isVisible(), !c.gespeichert);
            });
            QCOMPARE(rec.prompts(), c.gespeichert ? QStringList{} : QStringList{"Dieses Intervall ist nicht definiert"});
            QCOMPARE(stored(fx, "Texte", "Standardintervall", "0000000001").toString(), c.wert);
        }
    }

    // A value longer than its field is refused with a message; the dialog
    // stays open and nothing is written until it fits.
    void tooLongIsRefused()
    {
        Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addKatalogRow(fx, "Texte", "0000000001", "ROOT", "F", "Sichtpruefung", {"1W"}, {"Standardintervall"});
        open("Texte", "0000000001", [&](frmKatalogEigenschaften& d) {
            // Lifting maxLength lets the eight characters reach OK's own length check instead of
            // being cut off by the box.
            d.txtProp[1]->setMaxLength(32767);
            d.txtProp[1]->setText("12345678");
            d.txtProp[0]->setText("Neu");
            d.cmdOK->click();
            QVERIFY(d.isVisible());
            QCOMPARE(rec.prompts(), QStringList{"'Standardintervall' kann höchstens 5 Zeichen lang sein"});
            QCOMPARE(rec.shown().last().style, int(vbExclamation));
            // The refused OK writes no field at all, not even the valid new Text.
            QCOMPARE(stored(fx, "Texte", "Text", "0000000001").toString(), QStringLiteral("Sichtpruefung"));
            d.txtProp[1]->setText("2W");
            d.cmdOK->click();
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(stored(fx, "Texte", "Text", "0000000001").toString(), QStringLiteral("Neu"));
        QCOMPARE(stored(fx, "Texte", "Standardintervall", "0000000001").toString(), QStringLiteral("2W"));
    }

    // OK writes to the entry shown, found by its key: also when the window's
    // data control stands on another row by then; when the entry has gone
    // meanwhile, nothing is written, the user is told so and the catalog
    // shows what is stored.
    void okWritesTheEntryShownByKey_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::newRow("control moved to another row") << false;
        QTest::newRow("entry gone") << true;
    }

    void okWritesTheEntryShownByKey()
    {
        QFETCH(bool, gone);
        Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addKatalogRow(fx, "Gewerke", "0000000001", "ROOT", "F", "Schlosser");
        qortest::addKatalogRow(fx, "Gewerke", "0000000002", "ROOT", "F", "Maurer");
        frmKatalog frm;
        frm.Init("Gewerke-Katalog", "Gewerke", "Bezeichnung");
        // The window's data control stands on Schlosser when the dialog opens.
        QVERIFY(frm.DataKatalog.recordset().findFirst("FileIndex = ?", {"0000000001"}));
        frmKatalogEigenschaften::setRunner([&](frmKatalogEigenschaften& d) {
            // While the dialog is open, the runner either deletes Schlosser or moves the data
            // control to Maurer.
            if (gone)
                fx.db()->execute("DELETE FROM [Gewerke] WHERE [FileIndex] = ?", {"0000000001"});
            else
                QVERIFY(frm.DataKatalog.recordset().findFirst("FileIndex = ?", {"0000000002"}));
            d.txtProp[0]->setText("Elektriker");
            d.cmdOK->click();
            QVERIFY(!d.isVisible());
        });
        // zeig returns whether anything was written.
        const bool written = frmKatalogEigenschaften::zeig(frm.DataKatalog, frm);
        frmKatalogEigenschaften::setRunner({});
        QCOMPARE(written, !gone);
        QCOMPARE(rec.prompts(), gone ? QStringList{"'Schlosser' wurde inzwischen von einem anderen Programm gelöscht. Es "
                                                   "wurde nichts gespeichert. Das Fenster zeigt jetzt, was die Datenbank "
                                                   "enthält (Fehler 3167)."}
                                     : QStringList{});
        // The catalog lists what is stored.
        if (gone) QVERIFY(!frm.lvListView->item(QStringLiteral("\"0000000001\"")));
        QCOMPARE(fx.db()->scalar("SELECT COUNT(*) FROM [Gewerke] WHERE [Text] = ?", {"Elektriker"}).toInt(), gone ? 0 : 1);
        if (!gone) QCOMPARE(stored(fx, "Gewerke", "Text", "0000000001").toString(), QStringLiteral("Elektriker"));
        // Maurer, where the control stood during OK, keeps its text in both cases.
        QCOMPARE(stored(fx, "Gewerke", "Text", "0000000002").toString(), QStringLiteral("Maurer"));
    }

    // The dialog's OK checks the right itself: a restricted user who reaches
    // it all the same writes nothing.
    void okChecksTheRight()
    {
        Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addKatalogRow(fx, "Gewerke", "0000000001", "ROOT", "F", "Schlosser");
        open("Gewerke", "0000000001", [&](frmKatalogEigenschaften& d) {
            // The user is switched to a restricted role only after the dialog has opened. OK then
            // writes nothing, shows the message and still closes the dialog.
            qortest::loginAs("Werker1", "Werker");
            d.txtProp[0]->setText("Elektriker");
            d.cmdOK->click();
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(rec.prompts(), QStringList{"Sie sind nicht berechtigt, Kataloge zu editieren"});
        QCOMPARE(fx.db()->scalar("SELECT COUNT(*) FROM [Gewerke] WHERE [Text] = ?", {"Schlosser"}).toInt(), 1);
    }
};

QTEST_MAIN(TestKatalogEigenschaften)
#include "tst_katalogeigenschaften.moc"
