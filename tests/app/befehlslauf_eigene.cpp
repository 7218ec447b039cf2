// The run of the table of own changes (befehle::EigeneAenderung): another
// window of this program changes the command's record first, then the
// command is given.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <algorithm>

#include "core/laufmarke.h"
#include "tests/app/befehlslauf.h"

namespace befehlslauf {

namespace {

// The captions of a window and of the windows in it (its frame's
// sub-windows), and the texts of its labels.
QStringList titel(QWidget* fenster)
{
    QStringList t;
    if (!fenster) return t;
    t << fenster->windowTitle();
    // Children count when visible and either a window, an MDI sub-window or a widget with a
    // caption of its own; hidden widgets add nothing.
    for (const QWidget* w : fenster->findChildren<QWidget*>())
        if (w->isVisible() && (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) || !w->windowTitle().isEmpty()))
            t << w->windowTitle();
    for (const QLabel* l : fenster->findChildren<QLabel*>())
        if (l->isVisible()) t << l->text();
    // Untitled widgets and empty labels add empty strings, which are dropped here.
    t.removeAll(QString());
    return t;
}
// True when any caption or label text contains text as a substring, e.g. text "Kunde" matches a
// title "Kunde 7 bearbeiten".
bool zeigtText(QWidget* fenster, const QString& text)
{
    const QStringList t = titel(fenster);
    return std::any_of(t.cbegin(), t.cend(), [&text](const QString& s) { return s.contains(text); });
}

}  // namespace

// Shared by eigeneAendern, which records the command's window there, and nachDerEigenenAenderung,
// which reads it; QPointer becomes null once that window is destroyed.
QPointer<QWidget>& befehlsfenster()
{
    static QPointer<QWidget> f;
    return f;
}

// Records the active window, the focus widget and the MDI sub-window around it, lets a change the
// command's record, then restores activation, sub-window and focus in that order.
void eigeneAendern(befehle::Befehl& b, befehle::EigeneAenderung& a, qortest::Fixture& fx)
{
    const QPointer<QWidget> fenster = QApplication::activeWindow();
    befehlsfenster() = fenster;
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    QPointer<QMdiSubWindow> unterfenster;
    // Walks up the focus widget's parents to the first QMdiSubWindow; stays null when focus is
    // outside an MDI area or no widget had focus.
    for (QWidget* w = fokus; w && !unterfenster; w = w->parentWidget()) unterfenster = qobject_cast<QMdiSubWindow*>(w);
    a.aendern(fx, b.datensatz());
    // A check that failed inside the change ends the run here, leaving the windows as the change
    // left them.
    if (QTest::currentTestFailed()) return;
    QVERIFY(qortest::warteAufRuhe());
    // With the command's window gone or hidden, nothing is restored.
    if (!fenster || !fenster->isVisible()) return;
    fenster->activateWindow();
    QVERIFY2(befehle::imVordergrund(fenster), "Das Fenster des Befehls wurde nach der eigenen Änderung nicht wieder aktiv");
    // The sub-window is activated before focus is set, so the focus lands in the sub-window the
    // command was given in.
    if (unterfenster && unterfenster->mdiArea()) unterfenster->mdiArea()->setActiveSubWindow(unterfenster);
    if (fokus) fokus->setFocus(Qt::MouseFocusReason);
    QVERIFY(qortest::warteAufRuhe());
    // The window behind the own change's modal window may still be given
    // the activation it asked for as that window closed: a user would click
    // the command's window again, as the test does here.
    QVERIFY2(befehle::imVordergrund(fenster), "Das Fenster des Befehls verlor die Aktivierung nach der eigenen Änderung wieder");
    // Focus is set again only when the activation during the wait moved it away.
    if (fokus && QApplication::focusWidget() != fokus) fokus->setFocus(Qt::MouseFocusReason);
    QVERIFY(qortest::warteAufRuhe());
}

// Gives the command after the own change and compares messages, stored rows and shown rows with
// referenz, the run on the unchanged setup.
void nachDerEigenenAenderung(befehle::Befehl& b, befehle::EigeneAenderung& a, qortest::Fixture& fx, const Referenz& referenz)
{
    // No Laufmarke may live before the command, and none after it.
    QCOMPARE(core::Laufmarke::lebende(), 0);
    const QString datenbank = b.datenbank(fx);
    // Row and table snapshots taken before the command, diffed against the database afterwards.
    const auto zeilen = qortest::zeilenStand(datenbank);
    const auto stand = qortest::tabellenStand(datenbank);
    // Falls back to the active window when eigeneAendern recorded none.
    if (!befehlsfenster()) befehlsfenster() = QApplication::activeWindow();
    const QPointer<QWidget> fenster = befehlsfenster();
    Gegeben g;
    mitEchtenMeldungen(b, referenz, g);
    if (QTest::currentTestFailed()) return;
    const QStringList& prompts = g.prompts;
    const QStringList& gemeldet = g.gemeldet;
    QCOMPARE(core::Laufmarke::lebende(), 0);
    if (a.dieselbeZeile()) {
        // The very row changed in the other window: refused once,
        // nothing stored, no other program blamed.
        QCOMPARE(qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank)), QStringList());
        QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("nicht eine Meldung: ") + prompts.join(QStringLiteral(" | "))));
        // Matches "andere Programm", "anderen Programm" and "anderes Programm".
        static const QRegularExpression anderes(QStringLiteral("andere[ns]? Programm"));
        QVERIFY2(!anderes.match(gemeldet.first()).hasMatch(),
                 qPrintable(QStringLiteral("Die Weigerung nennt ein anderes Programm, obwohl ein Fenster dieses Programms die Zeile "
                                           "änderte: ") +
                            gemeldet.first()));
        return;
    }
    KEINE_FALSCHE_WEIGERUNG(prompts, QStringLiteral("Nach einer Änderung in einem eigenen Fenster"));
    // Observed and expected row changes both pass through ungesalzen, so they are compared in the
    // same form.
    const QList<qortest::Zeilenaenderung> aenderung =
        ungesalzen(qortest::geaenderterInhalt(zeilen, qortest::zeilenStand(datenbank)));
    const QList<qortest::Zeilenaenderung> erwartet = ungesalzen(a.mitGespeichertem(referenz.aenderung));
    // One text with the messages, the observed and the expected changes, appended to both failure
    // messages below.
    const QString alles = QStringLiteral("\nMeldungen: ") + prompts.join(QStringLiteral(" | ")) + QStringLiteral("\nGeändert:\n") +
                          qortest::inWorten(aenderung).join(QLatin1Char('\n')) + QStringLiteral("\nAuf der unveränderten Anlage:\n") +
                          qortest::inWorten(erwartet).join(QLatin1Char('\n'));
    QVERIFY2(gemeldet == referenz.meldungen,
             qPrintable(QStringLiteral("nicht die Meldungen der unveränderten Anlage (") + referenz.meldungen.join(QStringLiteral(" | ")) +
                        QLatin1Char(')') + alles));
    QVERIFY2(aenderung == erwartet, qPrintable(QStringLiteral("nicht wie auf der unveränderten Anlage") + alles));
    // b.gespeichert may fail a check itself; the remaining checks are skipped then.
    b.gespeichert(fx);
    if (QTest::currentTestFailed()) return;
    QStringList gezeigt = b.gezeigt(), abgefragt = b.abfrage(fx);
    // Both lists are sorted so the display order does not matter; the comparison only applies when
    // a.zeigtAlleZeilen() holds.
    gezeigt.sort();
    abgefragt.sort();
    QVERIFY2(!a.zeigtAlleZeilen() || gezeigt == abgefragt, qPrintable(QStringLiteral("Das Fenster zeigt nicht, was die Datenbank enthält:\n  gezeigt:   ") +
                                              gezeigt.join(QStringLiteral(" | ")) + QStringLiteral("\n  abgefragt: ") +
                                              abgefragt.join(QStringLiteral(" | "))));
    // Checked only when the change names a text to see; the failure message lists every caption
    // and label found.
    if (!a.zuSehen().isEmpty())
        QVERIFY2(zeigtText(fenster, a.zuSehen()),
                 qPrintable(QStringLiteral("Das Fenster des Befehls zeigt nicht '%1' (Titel: %2)")
                                .arg(a.zuSehen(), titel(fenster).join(QStringLiteral(" | ")))));
}

}  // namespace befehlslauf
