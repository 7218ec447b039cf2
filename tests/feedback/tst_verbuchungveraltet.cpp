// Booking and deleting an order week from a list that is older than the
// week: another program (a process of its own) deleted, changed, moved or
// added orders of the week after the feedback window read its list, or while
// the question "Die Auftragswoche nach der Verbuchung löschen?" is open. The
// archive and the planned orders afterwards are what the week's rows at the
// time of the command give, computed here from those rows; a week without
// orders is not booked (its archive stays) nor deleted, and the user is told
// once. Driven as the user drives it: the week's node clicked, the button's
// access key, the real message windows answered by a click.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/database.h"
#include "feedback/frmRueckmeldung.h"
#include "feedback/verbuchung.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/warten.h"

using fbtest::Order;

namespace {

const QString kJahr = QStringLiteral("2024");
const QString kArchiv = QStringLiteral("Rückmeldungen2024");
const QString kLoeschFrage = QStringLiteral("Die Auftragswoche nach der Verbuchung löschen?");

QString te(int k) { return QStringLiteral("%1").arg(k, 10, 10, QLatin1Char('0')); }
QString objekt(int i) { return QStringLiteral("%1").arg(i * 100, 6, 10, QLatin1Char('0')); }

// Week 03 with nine orders of three components (one maintenance-free, some
// reported), week 04 with two, and four short-term orders of the year. Weeks
// 02 and 03 are booked already.
void fuelle(qortest::Fixture& fx)
{
    for (int k = 1; k <= 3; ++k)
        fx.addKopf(te(k), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Komponente %1").arg(k));
    auto auftrag = [&](int k, const QString& woche, int i, const QString& kw, const QString& rm) {
        Order o{te(k), QStringLiteral("Komponente %1").arg(k), kJahr, woche, objekt(i), QStringLiteral("0010")};
        o.more.insert(QStringLiteral("KeineWartung"), kw);
        o.more.insert(QStringLiteral("Rückmeldung"), rm);
        o.more.insert(QStringLiteral("PlanZeit"), QString::number(i));
        fbtest::addOrder(fx, o);
    };
    for (int i = 1; i <= 9; ++i)
        auftrag((i - 1) / 3 + 1, QStringLiteral("03"), i, i == 5 ? QStringLiteral("J") : QStringLiteral("N"),
                i % 2 ? QStringLiteral("J") : QStringLiteral("N"));
    auftrag(1, QStringLiteral("04"), 1, QStringLiteral("N"), QStringLiteral("N"));
    auftrag(2, QStringLiteral("04"), 2, QStringLiteral("N"), QStringLiteral("N"));
    for (int i = 1; i <= 4; ++i)
        auftrag((i - 1) % 3 + 1, QStringLiteral("00"), 90 + i, i == 4 ? QStringLiteral("J") : QStringLiteral("N"),
                QStringLiteral("N"));
    auftrag(3, QStringLiteral("02"), 1, QStringLiteral("N"), QStringLiteral("J"));
    rueckmeldung::WocheVerbuchen(*fx.db(), kJahr, QStringLiteral("02"), true);
    rueckmeldung::WocheVerbuchen(*fx.db(), kJahr, QStringLiteral("03"), false);
}

// What another program does to the week, in one transaction of its own.
QList<qortest::FremdeAnweisung> aenderung(const QString& was)
{
    const QString woche03 = QStringLiteral(" WHERE [Jahr] = '2024' AND [Woche] = '03'");
    if (was == QStringLiteral("entfernt")) return {{QStringLiteral("DELETE FROM [Auftrag]") + woche03, {}}};
    if (was == QStringLiteral("alle verschoben"))
        return {{QStringLiteral("UPDATE [Auftrag] SET [Woche] = '05'") + woche03, {}}};
    if (was == QStringLiteral("KeineWartung"))
        return {{QStringLiteral("UPDATE [Auftrag] SET [KeineWartung] = CASE [KeineWartung] WHEN 'J' THEN 'N' ELSE 'J' END") +
                     woche03 + QStringLiteral(" AND [Objekt] IN (?, ?, ?)"),
                 {objekt(1), objekt(5), objekt(8)}}};
    if (was == QStringLiteral("verschoben"))
        // One order leaves the week, one of week 04 comes into it.
        return {{QStringLiteral("UPDATE [Auftrag] SET [Woche] = '04'") + woche03 + QStringLiteral(" AND [Objekt] = ?"),
                 {objekt(2)}},
                {QStringLiteral("UPDATE [Auftrag] SET [Woche] = '03' WHERE [Jahr] = '2024' AND [Woche] = '04' AND [Objekt] = ?"),
                 {objekt(1)}}};
    if (was == QStringLiteral("hinzugefügt"))
        return {{QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[KompBezeichnung],[Jahr],[Woche],[Objekt],[Anweisung],"
                                "[Rückmeldung],[KeineWartung]) VALUES (?, 'Komponente 1', '2024', '03', ?, '0020', 'J', 'N')"),
                 {te(1), objekt(11)}},
                {QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[KompBezeichnung],[Jahr],[Woche],[Objekt],[Anweisung],"
                                "[Rückmeldung],[KeineWartung]) VALUES (?, 'Komponente 2', '2024', '03', ?, '0020', 'N', 'J')"),
                 {te(2), objekt(12)}}};
    qFatal("unknown change");
}

// The rows of a table, each in words, sorted: a multiset to compare.
using Zeilen = QStringList;
QString inWorten(const QVariantList& z)
{
    QStringList t;
    for (const QVariant& v : z) t << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
    return t.join(QLatin1Char('|'));
}
QList<QVariantList> zeilenVon(qortest::Fixture& fx, const QString& tabelle)
{
    if (!fx.db()->tableExists(tabelle)) return {};
    return fx.db()->query(QStringLiteral("SELECT * FROM %1").arg(db::Database::quoteName(tabelle)));
}
Zeilen sortiert(const QList<QVariantList>& zeilen)
{
    Zeilen z;
    for (const QVariantList& r : zeilen) z << inWorten(r);
    z.sort();
    return z;
}

struct Stand {
    Zeilen archiv, auftrag;
};

// The booking of week 03, computed from the rows as they are when it runs:
// the week's earlier archive rows go, its orders outside maintenance-free
// windows and every short-term order of the year (stamped with the week) come
// in; with deletion the week's orders leave Auftrag. A week without orders
// changes nothing.
Stand gebucht(qortest::Fixture& fx, bool loeschen)
{
    const db::TableDef def = fx.db()->tableDef(QStringLiteral("Auftrag"));
    int jahr = -1, woche = -1, kw = -1;
    for (int i = 0; i < def.fields.size(); ++i) {
        if (def.fields[i].name == QLatin1String("Jahr")) jahr = i;
        if (def.fields[i].name == QLatin1String("Woche")) woche = i;
        if (def.fields[i].name == QLatin1String("KeineWartung")) kw = i;
    }
    const auto inWoche = [&](const QVariantList& r, const char* w) {
        return r[jahr].toString() == kJahr && r[woche].toString() == QLatin1String(w);
    };
    const QList<QVariantList> auftrag = zeilenVon(fx, QStringLiteral("Auftrag"));
    const QList<QVariantList> archiv = zeilenVon(fx, kArchiv);
    const bool leer = std::none_of(auftrag.begin(), auftrag.end(), [&](const QVariantList& r) { return inWoche(r, "03"); });
    if (leer) return {sortiert(archiv), sortiert(auftrag)};
    QList<QVariantList> a, b;
    for (const QVariantList& r : archiv)
        if (!inWoche(r, "03")) a << r;
    for (const QVariantList& r : auftrag) {
        if (inWoche(r, "03") && r[kw].toString() == QLatin1String("N")) a << r;
        if (inWoche(r, "00")) {
            QVariantList k = r;
            k[woche] = QStringLiteral("03");
            a << k;
        }
        if (!(loeschen && inWoche(r, "03"))) b << r;
    }
    return {sortiert(a), sortiert(b)};
}

Stand jetzt(qortest::Fixture& fx)
{
    return {sortiert(zeilenVon(fx, kArchiv)), sortiert(zeilenVon(fx, QStringLiteral("Auftrag")))};
}

// The tree's nodes, and the same from the database.
QStringList knoten(const frmRueckmeldung& w)
{
    QStringList k;
    for (int i = 0; i < w.tvTreeView->topLevelItemCount(); ++i) k << w.tvTreeView->topLevelItem(i)->text(0);
    return k;
}
QStringList wochenDerDatenbank(qortest::Fixture& fx)
{
    QStringList k;
    for (const QVariantList& r :
         fx.db()->query(QStringLiteral("SELECT DISTINCT [Jahr], [Woche] FROM [Auftrag] ORDER BY [Jahr], [Woche]")))
        k << r[0].toString() + QLatin1Char('/') + r[1].toString();
    return k;
}

void klickeKnoten(frmRueckmeldung& w, const QString& text)
{
    const QList<QTreeWidgetItem*> items = w.tvTreeView->findItems(text, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    w.tvTreeView->scrollToItem(items.first());
    const QPoint p = w.tvTreeView->visualItemRect(items.first()).center();
    QTest::mouseClick(w.tvTreeView->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(w.txtWoche->text(), text.mid(5));
}

// A button's access key where the focus is: the command runs when the key
// comes up; the messages it shows are answered meanwhile.
void alt(frmRueckmeldung& w, Qt::Key key)
{
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    QTest::keyClick(f, key, Qt::AltModifier);
    QVERIFY(qortest::warteBis([&w] {
        const auto knoepfe = w.findChildren<QAbstractButton*>();
        return std::none_of(knoepfe.begin(), knoepfe.end(), [](QAbstractButton* b) { return b->isDown(); }) &&
               (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &w);
    }));
    QVERIFY(qortest::warteAufRuhe());
}

}  // namespace

class TestVerbuchungVeraltet : public QObject {
    Q_OBJECT

private slots:
    void init() { frmLogin::UserLevel = QStringLiteral("Administrator"); }
    void cleanup()
    {
        frmRueckmeldung::setModalRunner({});
        frmRueckmeldung::Unload();
    }

    // The window lists week 03; another program changes the week before
    // "Auftrags&woche verbuchen" (vor dem Klick) or while the question
    // whether the week is deleted afterwards is open (bei der Frage); the
    // user answers "Ja", then "Ja" or "Nein".
    void verbuchen_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<bool>("beiDerFrage");
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<bool>("nichts");   // nothing booked: said once
        for (const bool loeschen : {false, true}) {
            const char* jn = loeschen ? "Ja" : "Nein";
            QTest::addRow("unverändert, %s", jn) << "" << false << loeschen << false;
            for (const char* was : {"KeineWartung", "verschoben", "hinzugefügt"}) {
                QTest::addRow("%s vor dem Klick, %s", was, jn) << QString::fromUtf8(was) << false << loeschen << false;
                QTest::addRow("%s bei der Frage, %s", was, jn) << QString::fromUtf8(was) << true << loeschen << false;
            }
            QTest::addRow("entfernt bei der Frage, %s", jn) << "entfernt" << true << loeschen << true;
            QTest::addRow("alle verschoben bei der Frage, %s", jn) << "alle verschoben" << true << loeschen << true;
        }
        // Before the click, a week without orders is said before any question.
        QTest::addRow("entfernt vor dem Klick") << "entfernt" << false << false << true;
        QTest::addRow("alle verschoben vor dem Klick") << "alle verschoben" << false << false << true;
    }

    void verbuchen()
    {
        QFETCH(QString, was);
        QFETCH(bool, beiDerFrage);
        QFETCH(bool, loeschen);
        QFETCH(bool, nichts);
        qortest::Fixture fx;
        fuelle(fx);
        const Stand vorher = jetzt(fx);
        QVERIFY(!vorher.archiv.isEmpty());
        Stand erwartet;
        const auto aendern = [&] {
            if (!was.isEmpty()) QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), aenderung(was)));
            // What the booking will find.
            erwartet = gebucht(fx, loeschen);
        };
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes, loeschen ? vbYes : vbNo});
        qortest::BeiDerFrage frage(kLoeschFrage, [&] {
            if (beiDerFrage) aendern();
        });
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            klickeKnoten(w, QStringLiteral("2024/03"));
            QCOMPARE(w.listRowCount(), 8);   // the maintenance-free order is not listed
            if (!beiDerFrage) aendern();
            alt(w, Qt::Key_W);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(frage.getan(), !(nichts && !beiDerFrage));
            if (nichts) {
                QCOMPARE(meldungen.meldungen().size(), 1);
                const QString m = meldungen.meldungen().first();
                QVERIFY2(m.contains(QStringLiteral("2024/03")) && m.contains(QStringLiteral("Es wurde nichts verbucht")),
                         qPrintable(m));
                // Before the click: no question; at the question: the two.
                QCOMPARE(meldungen.prompts.size(), beiDerFrage ? 3 : 1);
            } else {
                QCOMPARE(meldungen.meldungen(), QStringList());
                QCOMPARE(meldungen.prompts.size(), 2);
            }
            // Read anew where the week was deleted or found empty: the tree
            // shows the weeks the database holds.
            if (nichts || loeschen) QCOMPARE(knoten(w), wochenDerDatenbank(fx));
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        const Stand danach = jetzt(fx);
        QCOMPARE(danach.archiv, erwartet.archiv);
        QCOMPARE(danach.auftrag, erwartet.auftrag);
        if (nichts) {
            QCOMPARE(danach.archiv, vorher.archiv);
        }
    }

    // "Auftragswoche l&öschen" from the same old list: it deletes the orders
    // the week holds when it runs and says how many; none left: nothing
    // deleted, said, and the window reads the weeks anew.
    void wocheLoeschen_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("unverändert") << "" << "Die 9 Aufträge der Woche 03/2024 wurden gelöscht.";
        QTest::newRow("verschoben") << "verschoben" << "Die 9 Aufträge der Woche 03/2024 wurden gelöscht.";
        QTest::newRow("hinzugefügt") << "hinzugefügt" << "Die 11 Aufträge der Woche 03/2024 wurden gelöscht.";
        QTest::newRow("entfernt") << "entfernt"
                                  << "Die Woche 03/2024 enthält keine Aufträge mehr: ein anderes Programm hat sie "
                                     "inzwischen gelöscht oder in eine andere Woche verschoben. Es wurde nichts gelöscht. "
                                     "Die Liste wird neu gelesen und zeigt, was die Datenbank jetzt enthält; wählen Sie "
                                     "dort die Woche, die Sie löschen wollen.";
    }

    void wocheLoeschen()
    {
        QFETCH(QString, was);
        QFETCH(QString, meldung);
        qortest::Fixture fx;
        fuelle(fx);
        const Zeilen archiv = jetzt(fx).archiv;
        Zeilen erwartet;
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            klickeKnoten(w, QStringLiteral("2024/03"));
            if (!was.isEmpty()) QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), aenderung(was)));
            QList<QVariantList> rest;
            for (const QVariantList& r : zeilenVon(fx, QStringLiteral("Auftrag")))
                if (!(r[1].toString() == kJahr && r[2].toString() == QLatin1String("03"))) rest << r;
            erwartet = sortiert(rest);
            alt(w, Qt::Key_Odiaeresis);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(meldungen.prompts,
                     (QStringList{QStringLiteral("Wirklich alle Aufträge der Woche 03/2024 löschen?"), meldung}));
            QCOMPARE(knoten(w), wochenDerDatenbank(fx));
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        QCOMPARE(jetzt(fx).auftrag, erwartet);
        QCOMPARE(jetzt(fx).archiv, archiv);
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestVerbuchungVeraltet)
#include "tst_verbuchungveraltet.moc"
