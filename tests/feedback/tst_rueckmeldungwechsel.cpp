// The feedback window as the week changes under it: both sorted lists (the
// order list and the overview) stay whole and sorted when a week with more
// orders follows one with fewer and back; and every way away from the shown
// order (another week in the tree, a filter option, the list mode, booking,
// deleting and printing the week) asks before typed entries go, keeps
// everything as it was on "Abbrechen" and books and prints what was typed on
// "Ja". Driven as a user drives it: real clicks that move the focus, typed
// keys, the real message windows answered by a click, the program's style.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/programmstil.h"
#include "feedback/frmRueckmeldung.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/warten.h"

using fbtest::Order;

namespace {

const QString kFrage = QStringLiteral("Änderungen übernehmen?");

QString te(int i) { return QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')); }

// A press and release on a node of the tree, as the mouse gives them.
void klickeKnoten(QTreeWidget* tv, QTreeWidgetItem* item)
{
    tv->scrollToItem(item);
    const QPoint p = tv->visualItemRect(item).center();
    QTest::mousePress(tv->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(tv->viewport(), Qt::LeftButton, {}, p);
}

QTreeWidgetItem* knoten(frmRueckmeldung& w, const QString& caption)
{
    const auto gefunden = w.tvTreeView->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return gefunden.isEmpty() ? nullptr : gefunden.first();
}

void klickeKopf(QTableView* v, int spalte)
{
    QHeaderView* h = v->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(spalte) + h->sectionSize(spalte) / 2, h->height() / 2);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, p);
}

void klickeZeile(frmRueckmeldung& w, int n)
{
    const QModelIndex i = w.lvListView->model()->index(n - 1, 0);
    w.lvListView->scrollTo(i);
    const QPoint p = w.lvListView->visualRect(i).center();
    QTest::mousePress(w.lvListView->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(w.lvListView->viewport(), Qt::LeftButton, {}, p);
}

// An Alt+letter shortcut of the window, sent where the focus is.
void alt(frmRueckmeldung& w, Qt::Key key)
{
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : static_cast<QWidget*>(&w), key, Qt::AltModifier);
}

// The list mode chosen with the keyboard: Alt+F to its box, then a cursor key.
void waehleListenart(frmRueckmeldung& w, int index)
{
    alt(w, Qt::Key_F);
    QCOMPARE(QApplication::focusWidget(), w.cmbAuftraege);
    if (w.cmbAuftraege->currentIndex() != index)
        QTest::keyClick(w.cmbAuftraege, index > w.cmbAuftraege->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
}

// ---------------------------------------------------------------------------
// Weeks of different lengths

// The weeks of the list test and their number of orders: n, then more,
// then fewer, then n again.
struct Woche {
    const char* caption;
    const char* woche;
    int anzahl;
};
const Woche kWochen[] = {{"2024/01", "01", 15}, {"2024/02", "02", 600}, {"2024/03", "03", 5}, {"2024/01", "01", 15}};

void fuelleWochen(qortest::Fixture& fx)
{
    // A pool of components whose names sort in another order than their
    // keys and the stored names, in mixed case.
    const int komponenten = 400;
    for (int k = 0; k < komponenten; ++k) {
        const int r = (k * 157) % komponenten;
        fx.addKopf(te(k), QStringLiteral("ROOTProtok"), QStringLiteral("F"),
                   (r % 2 ? QStringLiteral("komp %1") : QStringLiteral("Komp %1")).arg(r, 3, 10, QLatin1Char('0')));
    }
    fx.db()->execute(QStringLiteral("BEGIN"));
    for (const char* woche : {"01", "02", "03"}) {
        int anzahl = 0;
        for (const Woche& w : kWochen)
            if (QLatin1String(w.woche) == QLatin1String(woche)) anzahl = w.anzahl;
        for (int i = 0; i < anzahl; ++i) {
            // Runs of one to four orders per component, so the overview's counts differ.
            const int k = (i / (1 + i % 4) * 31 + QByteArray(woche).toInt()) % komponenten;
            // The stored name keeps a component's orders together, in another order than the shown names.
            Order o{te(k), QStringLiteral("gespeichert %1").arg(komponenten - k, 3, 10, QLatin1Char('0')), QStringLiteral("2024"),
                    QLatin1String(woche),
                    QStringLiteral("%1").arg((i * 7919) % 1000000, 6, 10, QLatin1Char('0')), QStringLiteral("0010")};
            o.more.insert(QStringLiteral("PlanZeit"), QString::number(i % 9));
            fbtest::addOrder(fx, o);
        }
    }
    fx.db()->execute(QStringLiteral("COMMIT"));
}

// What a list must hold for a week: its rows' texts in the first column.
QStringList erwartet(qortest::Fixture& fx, const QString& woche, bool uebersicht)
{
    QStringList namen;
    const auto rows = fx.db()->query(
        QStringLiteral("SELECT K.[Text] FROM [Auftrag] AS A JOIN [ProtokollKopf] AS K ON K.[FileIndex] = A.[TeIndex] "
                       "WHERE A.[Jahr] = '2024' AND A.[Woche] = ? ORDER BY A.[KompBezeichnung],A.[Objekt]"),
        {woche});
    QString vorher;
    for (const QVariantList& r : rows) {
        const QString name = r[0].toString();
        if (!uebersicht)
            namen << name;
        else if (name != vorher)
            namen << name + QStringLiteral(" - 2024--") + woche;
        vorher = name;
    }
    if (uebersicht && !namen.isEmpty()) namen << QStringLiteral("  GESAMT:");
    namen.sort();
    return namen;
}

// The rows of the list in view as shown: complete and in the order of its
// sort column; "" when they are, else what is wrong.
QString pruefeListe(frmRueckmeldung& w, bool uebersicht, const QStringList& soll)
{
    const int n = uebersicht ? w.overviewRowCount() : w.listRowCount();
    auto text = [&](int row, int col) { return uebersicht ? w.overviewText(row, col) : w.listText(row, col); };
    QTableView* v = uebersicht ? w.lvListView2 : w.lvListView;
    const int spalte = v->horizontalHeader()->sortIndicatorSection();
    const bool ab = v->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
    QStringList ist;
    for (int r = 1; r <= n; ++r) ist << text(r, 0);
    ist.sort();
    if (ist != soll) return QStringLiteral("%1 rows instead of %2").arg(n).arg(soll.size());
    for (int r = 1; r < n; ++r) {
        const int c = QString::compare(text(r, spalte), text(r + 1, spalte), Qt::CaseInsensitive);
        if (ab ? c < 0 : c > 0)
            return QStringLiteral("row %1 \"%2\" before \"%3\"").arg(r).arg(text(r, spalte), text(r + 1, spalte));
    }
    // What the view draws is what the list holds.
    if (v->model()->rowCount() != n) return QStringLiteral("the view has %1 rows").arg(v->model()->rowCount());
    return QString();
}

// ---------------------------------------------------------------------------
// Typed findings on the ways away from the shown order

void fuelleZweiWochen(qortest::Fixture& fx)
{
    fx.addKopf(te(0), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"), QStringLiteral("0"),
               QStringLiteral("P-1"));
    fx.addKopf(te(1), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Antrieb"));
    fx.addKopf(te(2), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Lüfter"));
    auto order = [&](int k, const char* name, const char* woche, const char* anweisung, const char* zeit) {
        Order o{te(k), QLatin1String(name), QStringLiteral("2024"), QLatin1String(woche), QStringLiteral("000100"),
                QLatin1String(anweisung)};
        o.more.insert(QStringLiteral("PlanZeit"), QLatin1String(zeit));
        o.more.insert(QStringLiteral("Text"), QStringLiteral("Lager prüfen"));
        fbtest::addOrder(fx, o);
    };
    order(0, "Pumpe", "01", "0010", "1,5");
    order(1, "Antrieb", "01", "0020", "2");
    order(2, "Lüfter", "05", "0010", "3");
}

// Opens the window over the two weeks as the user starts: week 2024/01
// chosen in the tree, the order of "Pumpe" clicked in the list; then runs
// pruefung with the week's node and the order's row (from 1).
void mitPumpe(const std::function<void(frmRueckmeldung& w, QTreeWidgetItem* erste, int pumpe)>& pruefung)
{
    bool ran = false;
    frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
        ran = true;
        w.resize(1200, 800);
        qortest::fokus(w.tvTreeView);
        QTreeWidgetItem* erste = knoten(w, QStringLiteral("2024/01"));
        QVERIFY(erste);
        QCOMPARE(w.tvTreeView->currentItem(), erste);
        QCOMPARE(w.listRowCount(), 2);
        const int pumpe = w.listText(1, 0) == QLatin1String("Pumpe") ? 1 : 2;
        klickeZeile(w, pumpe);
        QCOMPARE(w.txtIdentNr->text(), QStringLiteral("P-1"));
        pruefung(w, erste, pumpe);
    });
    frmRueckmeldung::instance().zeig();
    QVERIFY(ran);
}

QString gespeichert(qortest::Fixture& fx, const char* feld)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM [Auftrag] WHERE [TeIndex] = ? AND [Woche] = '01'").arg(QString::fromUtf8(feld)),
                 {te(0)})
        .toString();
}

QString archiviert(qortest::Fixture& fx, const char* feld)
{
    if (!fx.db()->tableExists(QStringLiteral("Rückmeldungen2024"))) return QStringLiteral("(kein Archiv)");
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM [Rückmeldungen2024] WHERE [TeIndex] = ? AND [Woche] = '01'")
                     .arg(QString::fromUtf8(feld)),
                 {te(0)})
        .toString();
}

// The highlight of tree and list and the checked filter option at the
// moment the first message opens.
class MarkierungBeiFrage : public QObject {
public:
    explicit MarkierungBeiFrage(frmRueckmeldung& w) : w_(w)
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            // The message over the window (the window itself is modal too).
            QWidget* m = QApplication::activeModalWidget();
            if (gesehen || !m || m == &w_) return;
            gesehen = true;
            knoten = w_.tvTreeView->currentItem();
            knotenMarkiert = w_.tvTreeView->selectedItems();
            zeile = w_.lvListView->currentIndex().row();
            for (const QModelIndex& i : w_.lvListView->selectionModel()->selectedRows()) zeilenMarkiert << i.row();
            for (int i = 0; i < 3; ++i)
                if (w_.optOption[i]->isChecked()) optionen << i;
        });
        timer_.start(1);
    }
    bool gesehen = false;
    QTreeWidgetItem* knoten = nullptr;
    QList<QTreeWidgetItem*> knotenMarkiert;
    int zeile = -1;
    QList<int> zeilenMarkiert;
    QList<int> optionen;

private:
    frmRueckmeldung& w_;
    QTimer timer_;
};

// Answers "Änderungen übernehmen?" with Alt+A, as the user does by key.
class AltA : public QObject {
public:
    AltA()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("altA").toBool() || !box->isActiveWindow()) return;
            box->setProperty("altA", true);
            prompts << box->text();
            QTimer::singleShot(10, box, [box] { QTest::keyClick(box, Qt::Key_A, Qt::AltModifier); });
        });
        timer_.start(5);
    }
    QStringList prompts;

private:
    QTimer timer_;
};

QStringList gedruckt(const qortest::FakePrinter& drucker)
{
    QStringList t;
    for (const auto& doc : drucker.documents())
        for (const auto& seite : doc)
            for (const auto& item : seite) t << item.text.trimmed();
    return t;
}

}  // namespace

class TestRueckmeldungWechsel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        programmstilEinrichten();   // as the program starts
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }

    void cleanup()
    {
        frmRueckmeldung::setModalRunner({});
        frmRueckmeldung::Unload();
    }

    // Each list shows a week of 15 orders, then one of 600, one of 5 and the
    // first again, chosen by clicks on the week's node; after each click it
    // holds exactly the week's rows in the order of its sort column.
    void listenWachsenUndSchrumpfen_data()
    {
        QTest::addColumn<bool>("uebersicht");
        QTest::addColumn<QList<int>>("kopfKlicks");   // headers clicked before the weeks
        QTest::newRow("Aufträge nach Name") << false << QList<int>{};
        QTest::newRow("Aufträge nach Name absteigend") << false << QList<int>{0};
        QTest::newRow("Aufträge nach Objekt") << false << QList<int>{2};
        QTest::newRow("Übersicht nach Name") << true << QList<int>{};
        QTest::newRow("Übersicht nach Anzahl absteigend") << true << QList<int>{1, 1};
        QTest::newRow("Übersicht nach Arbeitszeit") << true << QList<int>{4};
    }
    void listenWachsenUndSchrumpfen()
    {
        QFETCH(bool, uebersicht);
        QFETCH(QList<int>, kopfKlicks);
        qortest::Fixture fx;
        fuelleWochen(fx);
        QHash<QString, QStringList> soll;
        for (const Woche& wo : kWochen) soll.insert(QLatin1String(wo.woche), erwartet(fx, QLatin1String(wo.woche), uebersicht));
        QStringList fehler;
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            qortest::fokus(w.tvTreeView);
            if (uebersicht) waehleListenart(w, 1);
            QTableView* v = uebersicht ? w.lvListView2 : w.lvListView;
            QVERIFY(v->isVisible());
            for (int spalte : kopfKlicks) klickeKopf(v, spalte);
            for (const Woche& wo : kWochen) {
                QTreeWidgetItem* k = knoten(w, QLatin1String(wo.caption));
                QVERIFY(k);
                klickeKnoten(w.tvTreeView, k);
                QCOMPARE(w.tvTreeView->currentItem(), k);
                const QString f = pruefeListe(w, uebersicht, soll.value(QLatin1String(wo.woche)));
                if (!f.isEmpty()) fehler << QLatin1String(wo.caption) + QStringLiteral(": ") + f;
                // The rows are drawn, the last one too.
                v->scrollToBottom();
                v->viewport()->repaint();
            }
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QStringLiteral("; "))));
    }

    // In week 2024/01 the user clicks the order of "Pumpe", chooses "Fehler"
    // and types 88 as the working time, then leaves by one of the ways:
    // "Abbrechen" (by a click or by Alt+A) keeps node, option, list mode,
    // list and the typed entries; "Nein" drops them and goes; "Ja" stores
    // them as "zurückmel&den" does and goes on with what is stored (booked,
    // printed); "Ja" to a time that is no number ("1,2,3") is refused and
    // keeps everything as "Abbrechen" does. While the question is open, tree
    // and list still highlight the node and the order whose values are shown,
    // and the option of the list shown is the one checked.
    void eingabenVorDemWeg_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("abgelehnt");   // "Ja" to a refused time
        QTest::addColumn<bool>("perTaste");    // "Abbrechen" by Alt+A
        const char* wege[] = {"Knoten",    "Knoten Pfeiltaste", "Liste Klick",       "Liste Pfeiltaste",
                              "Option",    "Option Alt+O",      "Listenart",         "Verbuchen",
                              "Verbuchen löschen", "Löschen",   "Drucken"};
        const struct {
            const char* name;
            int code;
            bool abgelehnt;
        } antworten[] = {{"Abbrechen", vbCancel, false}, {"Nein", vbNo, false}, {"Ja", vbYes, false}, {"Ja abgelehnt", vbYes, true}};
        for (const char* weg : wege) {
            for (const auto& a : antworten)
                QTest::newRow(qPrintable(QString::fromUtf8(weg) + QLatin1Char(' ') + QLatin1String(a.name)))
                    << QString::fromUtf8(weg) << a.code << a.abgelehnt << false;
            QTest::newRow(qPrintable(QString::fromUtf8(weg) + QStringLiteral(" Alt+A"))) << QString::fromUtf8(weg) << int(vbCancel)
                                                                                       << false << true;
        }
    }
    void eingabenVorDemWeg()
    {
        QFETCH(QString, weg);
        QFETCH(int, antwort);
        QFETCH(bool, abgelehnt);
        QFETCH(bool, perTaste);
        const QString zeit = abgelehnt ? QStringLiteral("1,2,3") : QStringLiteral("88");
        qortest::Fixture fx;
        fuelleZweiWochen(fx);
        qortest::UseFakePrinter drucker;
        mitPumpe([&](frmRueckmeldung& w, QTreeWidgetItem* erste, int pumpe) {
            QCOMPARE(w.txtZeit->text(), QStringLiteral("1,5"));
            // "Fehler" by its first letter, 88 typed over the selected time.
            alt(w, Qt::Key_L);
            QCOMPARE(QApplication::focusWidget(), w.cmbMeldungsCode);
            qortest::tippe(w.cmbMeldungsCode, QStringLiteral("F"));
            QCOMPARE(w.cmbMeldungsCode->currentText(), QStringLiteral("Fehler"));
            qortest::fokus(w.txtZeit);
            qortest::tippe(w.txtZeit, zeit);
            QCOMPARE(w.txtZeit->text(), zeit);

            MarkierungBeiFrage markierung(w);
            // The question answered by Alt+A, or every message by a click.
            std::optional<AltA> altA;
            std::optional<qortest::EchteMeldungen> meldungen;
            if (perTaste)
                altA.emplace();
            else
                meldungen.emplace();
            auto antworte = [&](const QList<int>& a) {
                if (meldungen) meldungen->antworte(a);
            };
            QStringList folgeFragen;   // the way's own questions after the first
            QTreeWidgetItem* ziel = weg == QLatin1String("Knoten") ? knoten(w, QStringLiteral("2024/05"))
                                                                   : w.tvTreeView->itemBelow(erste);
            const int andereZeile = pumpe == 1 ? 2 : 1;
            if (weg == QLatin1String("Knoten")) {
                antworte({antwort});
                klickeKnoten(w.tvTreeView, ziel);
            } else if (weg == QLatin1String("Knoten Pfeiltaste")) {
                // Alt+E to the grouping, Tab on to the tree, the cursor key down.
                alt(w, Qt::Key_E);
                for (int i = 0; i < 5 && QApplication::focusWidget() != w.tvTreeView; ++i) qortest::tab(&w);
                QCOMPARE(QApplication::focusWidget(), w.tvTreeView);
                QCOMPARE(w.tvTreeView->currentItem(), erste);
                antworte({antwort});
                QTest::keyClick(w.tvTreeView, Qt::Key_Down);
            } else if (weg == QLatin1String("Liste Klick")) {
                antworte({antwort});
                klickeZeile(w, andereZeile);
            } else if (weg == QLatin1String("Liste Pfeiltaste")) {
                // Alt+F to the list mode, Tab on to the list, the cursor key to the other order.
                alt(w, Qt::Key_F);
                for (int i = 0; i < 5 && QApplication::focusWidget() != w.lvListView; ++i) qortest::tab(&w);
                QCOMPARE(QApplication::focusWidget(), w.lvListView);
                QCOMPARE(w.lvListView->currentIndex().row(), pumpe - 1);
                antworte({antwort});
                QTest::keyClick(w.lvListView, andereZeile < pumpe ? Qt::Key_Up : Qt::Key_Down);
            } else if (weg == QLatin1String("Option")) {
                antworte({antwort});
                QTest::mouseClick(w.optOption[1], Qt::LeftButton);
            } else if (weg == QLatin1String("Option Alt+O")) {
                antworte({antwort});
                alt(w, Qt::Key_O);
            } else if (weg == QLatin1String("Listenart")) {
                antworte({antwort});
                waehleListenart(w, 1);
            } else if (weg.startsWith(QLatin1String("Verbuchen"))) {
                antworte({antwort, vbYes, weg.endsWith(QStringLiteral("löschen")) ? vbYes : vbNo});
                // The question counts the orders not reported: the typed finding is stored by then.
                folgeFragen << QStringLiteral("Wollen Sie die Auftragswoche 2024/01 jetzt wirklich verbuchen?\n\n") +
                                   (antwort == vbYes ? QStringLiteral("Von 2 Aufträgen ist 1 nicht zurückgemeldet; er wird "
                                                                      "mit seinen geplanten Werten verbucht.")
                                                     : QStringLiteral("Keiner der 2 Aufträge ist zurückgemeldet; sie werden "
                                                                      "mit ihren geplanten Werten verbucht."))
                            << QStringLiteral("Die Auftragswoche nach der Verbuchung löschen?");
                QTest::mouseClick(w.cmdVerbuchen, Qt::LeftButton);
            } else if (weg == QStringLiteral("Löschen")) {
                antworte({antwort, vbYes});
                // The question counts the reported orders: the typed finding is stored by then.
                folgeFragen << QStringLiteral("Wirklich alle Aufträge der Woche 01/2024 löschen?") +
                                   (antwort == vbYes ? QStringLiteral("\n\nDie Woche hat 2 Aufträge, davon 1 bereits "
                                                                      "zurückgemeldet; diese Rückmeldungen gehen verloren.")
                                                     : QString())
                            << QStringLiteral("Die 2 Aufträge der Woche 01/2024 wurden gelöscht.");
                QTest::mouseClick(w.cmdLoeschen, Qt::LeftButton);
            } else if (weg == QLatin1String("Drucken")) {
                antworte({antwort});
                if (antwort == vbNo) folgeFragen << QStringLiteral("Keine Befunde für diese Planugswoche vorhanden");
                QTest::mouseClick(w.cmdDrucken[0], Qt::LeftButton);
            }
            const QStringList fragen = antwort == vbCancel ? QStringList{kFrage}
                                       : abgelehnt        ? QStringList{kFrage, QStringLiteral("Die 'Arbeitszeit' muß numerisch sein")}
                                                          : QStringList{kFrage} + folgeFragen;
            const QStringList& gefragt = altA ? altA->prompts : meldungen->prompts;
            QTRY_COMPARE_WITH_TIMEOUT(gefragt.size(), fragen.size(), qortest::kWarteGrenzeMs);
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(gefragt, fragen);
            // While the question was open, the highlight stayed on what the fields showed.
            QVERIFY(markierung.gesehen);
            QCOMPARE(markierung.knoten, erste);
            QCOMPARE(markierung.knotenMarkiert, QList<QTreeWidgetItem*>{erste});
            QCOMPARE(markierung.zeile, pumpe - 1);
            QCOMPARE(markierung.zeilenMarkiert, QList<int>{pumpe - 1});
            // The option of the list shown, not the one chosen, is checked.
            QCOMPARE(markierung.optionen, QList<int>{0});
            altA.reset();
            meldungen.emplace();

            // Where the window stands now.
            const bool gegangen = antwort != vbCancel && !abgelehnt;
            if (weg.startsWith(QLatin1String("Knoten"))) {
                QCOMPARE(w.tvTreeView->currentItem(), gegangen ? ziel : erste);
                QCOMPARE(w.tvTreeView->selectedItems(), QList<QTreeWidgetItem*>{w.tvTreeView->currentItem()});
                QCOMPARE(w.listRowCount(), gegangen ? 1 : 2);
            } else if (weg.startsWith(QLatin1String("Liste "))) {
                // The highlight marks the order whose values are shown.
                const int zeile = gegangen ? andereZeile : pumpe;
                QCOMPARE(w.lvListView->currentIndex().row(), zeile - 1);
                QCOMPARE(w.lvListView->selectionModel()->selectedRows().size(), 1);
                QCOMPARE(w.lvListView->selectionModel()->selectedRows().first().row(), zeile - 1);
                QCOMPARE(w.txtIdentNr->text(), gegangen ? QString() : QStringLiteral("P-1"));
                QCOMPARE(w.txtZeit->text(), gegangen ? QStringLiteral("2") : zeit);
            } else if (weg.startsWith(QLatin1String("Option"))) {
                QCOMPARE(w.optOption[1]->isChecked(), gegangen);
                QCOMPARE(w.optOption[0]->isChecked(), !gegangen);
                QCOMPARE(w.intFilterModus, gegangen ? 1 : 0);
                // Only open orders: the stored order has gone from the list.
                QCOMPARE(w.listRowCount(), gegangen && antwort == vbYes ? 1 : 2);
            } else if (weg == QLatin1String("Listenart")) {
                QCOMPARE(w.cmbAuftraege->currentIndex(), gegangen ? 1 : 0);
                QCOMPARE(w.lvListView2->isVisible(), gegangen);
                QCOMPARE(w.fraLeft->isVisible(), !gegangen);
            } else if (weg.startsWith(QLatin1String("Verbuchen"))) {
                // The archive holds what the user typed, or what was stored.
                QCOMPARE(archiviert(fx, "Befund"), !gegangen         ? QStringLiteral("(kein Archiv)")
                                                   : antwort == vbYes ? QStringLiteral("F")
                                                                      : QString());
                QCOMPARE(archiviert(fx, "PlanZeit"), !gegangen         ? QStringLiteral("(kein Archiv)")
                                                     : antwort == vbYes ? QStringLiteral("88")
                                                                        : QStringLiteral("1,5"));
                if (!weg.endsWith(QStringLiteral("löschen")) && gegangen) {
                    // The screen shows what was booked.
                    QCOMPARE(w.txtZeit->text(), archiviert(fx, "PlanZeit"));
                    QCOMPARE(w.cmbMeldungsCode->currentText(), archiviert(fx, "Befund").isEmpty() ? QString() : QStringLiteral("Fehler"));
                }
            } else if (weg == QLatin1String("Drucken")) {
                const QStringList t = gedruckt(drucker.printer());
                QCOMPARE(drucker->documents().size(), gegangen && antwort == vbYes ? 1 : 0);
                if (gegangen && antwort == vbYes) QVERIFY2(t.contains(QStringLiteral("88,0")), qPrintable(t.join(QLatin1Char('|'))));
            }
            if (!gegangen) {
                // Everything as it was: the order, its typed entries, the list.
                QCOMPARE(w.tvTreeView->currentItem(), erste);
                QCOMPARE(w.cmbAuftraege->currentIndex(), 0);
                QVERIFY(w.optOption[0]->isChecked());
                QCOMPARE(w.listRowCount(), 2);
                QCOMPARE(w.txtIdentNr->text(), QStringLiteral("P-1"));
                QCOMPARE(w.txtZeit->text(), zeit);
                QCOMPARE(w.cmbMeldungsCode->currentText(), QStringLiteral("Fehler"));
                QCOMPARE(w.lvListView->currentIndex().row(), pumpe - 1);
                QCOMPARE(w.lvListView->selectionModel()->selectedRows().size(), 1);
                QCOMPARE(w.lvListView->selectionModel()->selectedRows().first().row(), pumpe - 1);
                QCOMPARE(w.tvTreeView->selectedItems(), QList<QTreeWidgetItem*>{erste});
                // A refused time keeps the focus in its box.
                if (abgelehnt) QCOMPARE(w.focusWidget(), w.txtZeit);
            }
            // Leaving the window asks nothing more: the typed entries are stored or gone.
            meldungen->prompts.clear();
            meldungen->antworte({vbNo});
            w.close();
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen->prompts, gegangen ? QStringList{} : QStringList{kFrage});
            QVERIFY(!w.isVisible());
        });
        const bool gespeichertJa = antwort == vbYes && !abgelehnt;
        const bool woche01Weg = antwort != vbCancel && !abgelehnt &&
                                (weg == QStringLiteral("Löschen") || weg == QStringLiteral("Verbuchen löschen"));
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Woche] = '01'")), woche01Weg ? 0 : 2);
        if (!woche01Weg) {
            QCOMPARE(gespeichert(fx, "PlanZeit"), gespeichertJa ? QStringLiteral("88") : QStringLiteral("1,5"));
            QCOMPARE(gespeichert(fx, "Befund"), gespeichertJa ? QStringLiteral("F") : QString());
            QCOMPARE(gespeichert(fx, "Rückmeldung"), gespeichertJa ? QStringLiteral("J") : QStringLiteral("N"));
        }
    }

    // The highlight goes only where the window shows: a click into the empty
    // area of the tree or of the list, Ctrl with a click or with the space
    // bar on the highlighted row or node, and a press on another row that is
    // let go elsewhere leave tree and list highlighting what they did.
    void markierungBleibtOhneWechsel()
    {
        qortest::Fixture fx;
        fuelleZweiWochen(fx);
        mitPumpe([&](frmRueckmeldung& w, QTreeWidgetItem*, int pumpe) {
            const auto stand = [&] {
                QStringList s;
                for (QTreeWidgetItem* i : w.tvTreeView->selectedItems()) s << QStringLiteral("Knoten ") + i->text(0);
                s << QStringLiteral("aktuell ") + (w.tvTreeView->currentItem() ? w.tvTreeView->currentItem()->text(0) : QString());
                for (const QModelIndex& i : w.lvListView->selectionModel()->selectedRows()) s << QStringLiteral("Zeile %1").arg(i.row());
                s << QStringLiteral("aktuelle Zeile %1").arg(w.lvListView->currentIndex().row()) << w.txtIdentNr->text()
                  << QString::number(w.listRowCount());
                return s;
            };
            const QStringList vorher = stand();
            QCOMPARE(vorher, (QStringList{QStringLiteral("Knoten 2024/01"), QStringLiteral("aktuell 2024/01"),
                                          QStringLiteral("Zeile %1").arg(pumpe - 1), QStringLiteral("aktuelle Zeile %1").arg(pumpe - 1),
                                          QStringLiteral("P-1"), QStringLiteral("2")}));
            const QPoint leerImBaum(10, w.tvTreeView->viewport()->height() - 5);
            const QPoint leerInListe(10, w.lvListView->viewport()->height() - 5);
            QVERIFY(!w.tvTreeView->itemAt(leerImBaum));
            QVERIFY(!w.lvListView->indexAt(leerInListe).isValid());
            const QPoint pumpeZeile = w.lvListView->visualRect(w.lvListView->model()->index(pumpe - 1, 0)).center();
            const QPoint andereZeile = w.lvListView->visualRect(w.lvListView->model()->index(pumpe == 1 ? 1 : 0, 0)).center();

            QTest::mouseClick(w.tvTreeView->viewport(), Qt::LeftButton, {}, leerImBaum);
            QCOMPARE(stand(), vorher);
            QCOMPARE(QApplication::focusWidget(), w.tvTreeView);
            QTest::mouseClick(w.lvListView->viewport(), Qt::LeftButton, {}, leerInListe);
            QCOMPARE(stand(), vorher);
            QTest::mouseClick(w.lvListView->viewport(), Qt::LeftButton, Qt::ControlModifier, pumpeZeile);
            QCOMPARE(stand(), vorher);
            QTest::keyClick(w.lvListView, Qt::Key_Space, Qt::ControlModifier);
            QCOMPARE(stand(), vorher);
            QTest::keyClick(w.tvTreeView, Qt::Key_Space, Qt::ControlModifier);
            QCOMPARE(stand(), vorher);
            // Pressed on the other order, let go below the rows.
            QTest::mousePress(w.lvListView->viewport(), Qt::LeftButton, {}, andereZeile);
            QTest::mouseMove(w.lvListView->viewport(), leerInListe);
            QTest::mouseRelease(w.lvListView->viewport(), Qt::LeftButton, {}, leerInListe);
            QCOMPARE(stand(), vorher);
            w.close();
        });
    }
};

QTEST_MAIN(TestRueckmeldungWechsel)
#include "tst_rueckmeldungwechsel.moc"
