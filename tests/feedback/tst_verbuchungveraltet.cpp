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
#include "db/dberror.h"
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

// The orders of week 03 the list shows (those outside maintenance-free
// windows), and the same from the database, each by its object and
// instruction.
QStringList listeDerWoche(const frmRueckmeldung& w)
{
    QStringList l;
    for (int n = 1; n <= w.listRowCount(); ++n) l << w.listText(n, 2) + QLatin1Char('/') + w.listText(n, 3);
    l.sort();
    return l;
}
QStringList wocheDerDatenbank(qortest::Fixture& fx)
{
    QStringList l;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [Objekt] || '/' || [Anweisung] FROM [Auftrag] WHERE [Jahr] = '2024' AND "
                                                               "[Woche] = '03' AND [KeineWartung] = 'N'")))
        l << r[0].toString();
    l.sort();
    return l;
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
    // "Auftrags&woche verbuchen" (vor dem Klick), while the question whether
    // the week is booked is open (bei der ersten Frage) or while the question
    // whether it is deleted afterwards is (bei der Löschfrage). The user
    // answers "Ja", then "Ja" or "Nein". Where orders the list shows changed
    // or went, nothing is booked and that is said once with its number
    // (before the click, before any question); the window reads anew and
    // stands on no week. Where only orders it does not show changed (added,
    // or maintenance-free ones), a change at a question books nothing: both
    // questions come again, the first saying what changed and what the week
    // holds now, and the second answers book that.
    void verbuchen_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("wann");   // "" before the click, else the question
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<bool>("nochmalJa");   // the questions asked again answered "Ja"
        QTest::addColumn<int>("verweigert");   // nothing booked, said once with this number
        const QString erste = QStringLiteral("erste");
        for (const bool loeschen : {false, true}) {
            const char* jn = loeschen ? "Ja" : "Nein";
            QTest::addRow("unverändert, %s", jn) << "" << "" << loeschen << true << 0;
            for (const char* was : {"KeineWartung", "verschoben", "hinzugefügt"}) {
                // (Orders the list shows change in the first two.)
                const int n = QByteArray(was) == "hinzugefügt" ? 0 : int(db::errRecordChanged);
                QTest::addRow("%s vor dem Klick, %s", was, jn) << QString::fromUtf8(was) << "" << loeschen << true << n;
                QTest::addRow("%s bei der Löschfrage, %s", was, jn)
                    << QString::fromUtf8(was) << kLoeschFrage << loeschen << true << n;
            }
            QTest::addRow("hinzugefügt bei der ersten Frage, %s", jn) << "hinzugefügt" << erste << loeschen << true << 0;
            QTest::addRow("entfernt bei der Löschfrage, %s", jn)
                << "entfernt" << kLoeschFrage << loeschen << true << int(db::errRecordDeleted);
            QTest::addRow("alle verschoben bei der ersten Frage, %s", jn)
                << "alle verschoben" << erste << loeschen << true << int(db::errRecordChanged);
        }
        // Asked again, "Nein": nothing booked, nothing deleted.
        QTest::addRow("hinzugefügt bei der Löschfrage, nochmal Nein") << "hinzugefügt" << kLoeschFrage << true << false << 0;
        QTest::addRow("entfernt vor dem Klick") << "entfernt" << "" << false << true << int(db::errRecordDeleted);
        QTest::addRow("alle verschoben vor dem Klick") << "alle verschoben" << "" << false << true << int(db::errRecordChanged);
    }

    void verbuchen()
    {
        QFETCH(QString, was);
        QFETCH(QString, wann);
        QFETCH(bool, loeschen);
        QFETCH(bool, nochmalJa);
        QFETCH(int, verweigert);
        const bool nichts = verweigert != 0;
        qortest::Fixture fx;
        fuelle(fx);
        // The first question as the week gives it (with the count of its open orders).
        if (wann == QLatin1String("erste")) wann = rueckmeldung::VerbuchungsFrageFuer(*fx.db(), kJahr, QStringLiteral("03")).text;
        const Stand vorher = jetzt(fx);
        QVERIFY(!vorher.archiv.isEmpty());
        Stand erwartet;
        Stand nachDerAenderung;
        const auto aendern = [&] {
            if (!was.isEmpty()) QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), aenderung(was)));
            // What the booking will find.
            erwartet = gebucht(fx, loeschen);
            nachDerAenderung = jetzt(fx);
        };
        const bool beiDerFrage = !wann.isEmpty();
        const bool nochmal = beiDerFrage && !nichts;   // the questions come again
        qortest::EchteMeldungen meldungen;
        const int jn = loeschen ? vbYes : vbNo;
        meldungen.antworte(QList<int>{vbYes, jn, nochmalJa ? vbYes : vbNo, jn});
        std::unique_ptr<qortest::BeiDerFrage> frage;
        if (beiDerFrage) frage = std::make_unique<qortest::BeiDerFrage>(wann, aendern);
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            klickeKnoten(w, QStringLiteral("2024/03"));
            QCOMPARE(w.listRowCount(), 8);   // the maintenance-free order is not listed
            const QString gewaehlt = w.txtObjekt->text();
            if (!beiDerFrage) aendern();
            alt(w, Qt::Key_W);
            if (QTest::currentTestFailed()) return;
            if (frage) QVERIFY(frage->getan());
            QStringList p = meldungen.prompts;
            if (nichts) {
                QCOMPARE(meldungen.meldungen().size(), 1);
                const QString m = meldungen.meldungen().first();
                QVERIFY2(m.contains(QStringLiteral("2024/03")) && m.contains(QStringLiteral("Es wurde nichts verbucht")) &&
                             m.contains(QStringLiteral("(Fehler %1)").arg(verweigert)),
                         qPrintable(m));
                // Read anew, on no week: the same command given again
                // would take no other week.
                QVERIFY(!w.tvTreeView->currentItem());
                QCOMPARE(w.listRowCount(), 0);
                // No order, no component named above the detail fields.
                QCOMPARE(w.lblTitel->text(), QString());
                QCOMPARE(w.txtIdentNr->text(), QString());
                // Before the click: no question; at a question: both, then
                // the message.
                QCOMPARE(p.size(), beiDerFrage ? 3 : 1);
            } else {
                QCOMPARE(meldungen.meldungen(), QStringList());
                QCOMPARE(p.size(), nochmal ? (nochmalJa ? 4 : 3) : 2);
                QVERIFY2(p[0].startsWith(QStringLiteral("Wollen Sie die Auftragswoche 2024/03 jetzt wirklich verbuchen?")),
                         qPrintable(p[0]));
                QCOMPARE(p[1], kLoeschFrage);
                if (nochmal) {
                    // What changed, what the week holds now, then the question.
                    QVERIFY2(p[2].startsWith(QStringLiteral("Die Woche 2024/03 wurde inzwischen von einem anderen Programm "
                                                            "geändert; es wurde nichts verbucht. Sie hat jetzt ")),
                             qPrintable(p[2]));
                    QVERIFY2(p[2].contains(QStringLiteral("\n\nWollen Sie die Auftragswoche 2024/03 jetzt wirklich verbuchen?")),
                             qPrintable(p[2]));
                    if (nochmalJa) QCOMPARE(p[3], kLoeschFrage);
                }
                if (nochmal && !nochmalJa) {
                    // Declined once the week had changed: the list shows the
                    // week as it is now, on the order chosen.
                    QCOMPARE(listeDerWoche(w), wocheDerDatenbank(fx));
                    QCOMPARE(w.txtObjekt->text(), gewaehlt);
                    QCOMPARE(w.txtWoche->text(), QStringLiteral("03"));
                }
            }
            // Read anew where the week was deleted or found empty: the tree
            // shows the weeks the database holds.
            if (nichts || (loeschen && nochmalJa)) QCOMPARE(knoten(w), wochenDerDatenbank(fx));
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        const Stand danach = jetzt(fx);
        if (nichts) {
            QCOMPARE(danach.archiv, vorher.archiv);
            QCOMPARE(danach.auftrag, nachDerAenderung.auftrag);
            return;
        }
        if (!nochmalJa) {
            // Nothing booked: the rows as the other program left them.
            QCOMPARE(danach.archiv, nachDerAenderung.archiv);
            QCOMPARE(danach.auftrag, nachDerAenderung.auftrag);
            return;
        }
        QCOMPARE(danach.archiv, erwartet.archiv);
        QCOMPARE(danach.auftrag, erwartet.auftrag);
    }

    // "Auftragswoche l&öschen" from the same old list. The question names
    // the week as the database holds it at the click (its reported orders
    // too); the deletion takes place only while the week still holds that.
    // Where orders the list shows changed or went (before the click or while
    // the question waits), nothing is deleted and that is said with its
    // number, the window on no week; where only others changed while the
    // question waits, nothing is deleted and the question comes again with
    // what changed.
    void wocheLoeschen_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<bool>("beiDerFrage");
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<QStringList>("prompts");
        const auto frage = [](int n, int gemeldet) {
            return QStringLiteral("Wirklich alle Aufträge der Woche 03/2024 löschen?\n\nDie Woche hat %1 Aufträge, davon %2 "
                                  "bereits zurückgemeldet; diese Rückmeldungen gehen verloren.")
                .arg(n)
                .arg(gemeldet);
        };
        const auto nochmal = [&](int n, int gemeldet) {
            return QStringLiteral("Die Woche 03/2024 wurde inzwischen von einem anderen Programm geändert; es wurde nichts "
                                  "gelöscht. Sie hat jetzt %1 Aufträge, davon %2 zurückgemeldet.\n\n")
                       .arg(n)
                       .arg(gemeldet) +
                   frage(n, gemeldet);
        };
        const auto geloescht = [](int n) { return QStringLiteral("Die %1 Aufträge der Woche 03/2024 wurden gelöscht.").arg(n); };
        const QString leer = QStringLiteral(
            "Die Woche 03/2024 enthält keine Aufträge mehr: ein anderes Programm hat sie inzwischen gelöscht oder in eine "
            "andere Woche verschoben. Es wurde nichts gelöscht. Die Liste zeigt jetzt, was die Datenbank enthält; wählen Sie "
            "dort die Woche, die Sie löschen wollen, und löschen Sie sie dann noch einmal (Fehler 3167).");
        const QString geaendert = QStringLiteral(
            "Die Aufträge der Woche 03/2024 wurden inzwischen von einem anderen Programm geändert. Es wurde nichts gelöscht. "
            "Die Liste zeigt jetzt, was die Datenbank enthält; wählen Sie dort die Woche, die Sie löschen wollen, und löschen "
            "Sie sie dann noch einmal (Fehler 3197).");
        const QList<int> ja{vbYes}, jaJa{vbYes, vbYes}, jaNein{vbYes, vbNo};
        QTest::newRow("unverändert") << "" << false << ja << QStringList{frage(9, 5), geloescht(9)};
        QTest::newRow("verschoben vor dem Klick") << "verschoben" << false << ja << QStringList{geaendert};
        QTest::newRow("hinzugefügt vor dem Klick") << "hinzugefügt" << false << ja << QStringList{frage(11, 6), geloescht(11)};
        QTest::newRow("entfernt vor dem Klick") << "entfernt" << false << ja << QStringList{leer};
        QTest::newRow("hinzugefügt bei der Frage") << "hinzugefügt" << true << jaJa
                                                   << QStringList{frage(9, 5), nochmal(11, 6), geloescht(11)};
        QTest::newRow("verschoben bei der Frage") << "verschoben" << true << ja << QStringList{frage(9, 5), geaendert};
        QTest::newRow("KeineWartung bei der Frage") << "KeineWartung" << true << ja << QStringList{frage(9, 5), geaendert};
        QTest::newRow("hinzugefügt bei der Frage, nochmal Nein") << "hinzugefügt" << true << jaNein
                                                                 << QStringList{frage(9, 5), nochmal(11, 6)};
        QTest::newRow("entfernt bei der Frage") << "entfernt" << true << ja << QStringList{frage(9, 5), leer};
    }

    void wocheLoeschen()
    {
        QFETCH(QString, was);
        QFETCH(bool, beiDerFrage);
        QFETCH(QList<int>, antworten);
        QFETCH(QStringList, prompts);
        qortest::Fixture fx;
        fuelle(fx);
        const Zeilen archiv = jetzt(fx).archiv;
        Zeilen erwartet;
        const bool geloescht = prompts.last().endsWith(QStringLiteral("gelöscht."));
        // The rows the deletion leaves: the other weeks, or everything when
        // it deletes nothing.
        const auto aendern = [&] {
            if (!was.isEmpty()) QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), aenderung(was)));
            QList<QVariantList> rest;
            for (const QVariantList& r : zeilenVon(fx, QStringLiteral("Auftrag")))
                if (!geloescht || !(r[1].toString() == kJahr && r[2].toString() == QLatin1String("03"))) rest << r;
            erwartet = sortiert(rest);
        };
        qortest::EchteMeldungen meldungen;
        meldungen.antworte(antworten);
        qortest::BeiDerFrage frage(prompts.first(), [&] {
            if (beiDerFrage) aendern();
        });
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            klickeKnoten(w, QStringLiteral("2024/03"));
            const QString gewaehlt = w.txtObjekt->text();
            if (!beiDerFrage) aendern();
            alt(w, Qt::Key_Odiaeresis);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(meldungen.prompts, prompts);
            if (prompts.size() > 1 && !prompts.last().contains(QStringLiteral("(Fehler ")) && !geloescht) {
                // Asked again with what the week holds now, and declined:
                // the list shows the week as it is now, on the order chosen.
                QCOMPARE(listeDerWoche(w), wocheDerDatenbank(fx));
                QCOMPARE(w.txtObjekt->text(), gewaehlt);
                QCOMPARE(w.txtWoche->text(), QStringLiteral("03"));
            }
            // Deleted or found empty: read anew, the tree shows the weeks the
            // database holds.
            if (!meldungen.meldungen().isEmpty()) QCOMPARE(knoten(w), wochenDerDatenbank(fx));
            // Refused: on no week.
            if (prompts.last().contains(QStringLiteral("(Fehler "))) {
                QVERIFY(!w.tvTreeView->currentItem());
                QCOMPARE(w.lblTitel->text(), QString());
            }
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
