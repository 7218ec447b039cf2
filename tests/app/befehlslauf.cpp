// The pieces the runs of the table of changing commands share
// (tests/app/befehlslauf.h).
#include "tests/app/befehlslauf.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "core/laufmarke.h"
#include "core/password.h"
#include "db/dberror.h"

namespace befehlslauf {

namespace {

// A text with its numbers left out: a question asked again with another
// count.
QString ohneZahlen(QString s)
{
    // Compiled once and shared by every call; each run of digits becomes "#", so "3 Zeilen
    // löschen?" and "12 Zeilen löschen?" both read "# Zeilen löschen?".
    static const QRegularExpression zahl(QStringLiteral("[0-9]+"));
    return s.replace(zahl, QStringLiteral("#"));
}

// The command on the unchanged plant, for the measure of its fourth run.
void referenzLauf(befehle::Befehl& b, qortest::Fixture& fx, int nr)
{
    const QString datenbank = b.datenbank(fx);
    // The rows before the run; compared with the rows after it, they give the change the reference
    // keeps.
    const auto zeilen = qortest::zeilenStand(datenbank);
    qortest::EchteMeldungen meldungen;
    meldungen.antworte(b.antworten(false));
    b.ausfuehren();
    if (QTest::currentTestFailed()) return;
    QVERIFY(keinFensterOffen(b));
    QCOMPARE(core::Laufmarke::lebende(), 0);
    KEINE_FALSCHE_WEIGERUNG(meldungen.prompts, QStringLiteral("Auf der unveränderten Anlage"));
    for (const QString& m : meldungen.meldungen()) QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
    // Kept under the command's number, so referenzSichern runs each command on the unchanged plant
    // at most once.
    referenzen().insert(nr, {ungesalzen(qortest::geaenderterInhalt(zeilen, qortest::zeilenStand(datenbank))), fragenVon(meldungen),
                             meldungen.meldungen()});
    b.gespeichert(fx);
}

}  // namespace

// Returns true at once when nothing was active before; otherwise waits for the earlier window to
// be active again, or for any active window if it has closed, and for a focus widget if one had
// the focus.
bool zurueckImFenster(const Aktiv& vorher)
{
    if (!vorher.da) return true;
    const auto zurueck = [&] {
        QWidget* aktiv = QApplication::activeWindow();
        if (vorher.fenster && vorher.fenster->isVisible() ? aktiv != vorher.fenster : !aktiv) return false;
        return !vorher.fokus || QApplication::focusWidget();
    };
    bool ok = qortest::warteBis(zurueck, 10000);
    // The second chance applies only when the earlier window is still shown and no window at all
    // is active.
    if (!ok && vorher.fenster && vorher.fenster->isVisible() && !QApplication::activeWindow()) {
        // A window manager on a busy machine may leave no window active
        // after the message: the user clicks on the window, which gets the
        // activation and gives the focus back to its own widget.
        vorher.fenster->activateWindow();
        // If the window still has not taken the activation after 5 seconds, it is made the active
        // window directly, and the wait is tried once more.
        if (!qortest::warteBis(zurueck, 5000)) QApplication::setActiveWindow(vorher.fenster);
        ok = qortest::warteBis(zurueck);
    }
    // Both window titles are logged, so a failed wait shows what was active instead.
    if (!ok) {
        const QWidget* aktiv = QApplication::activeWindow();
        qWarning().noquote() << "aktiv:" << (aktiv ? aktiv->windowTitle() : QStringLiteral("kein Fenster"))
                             << "vorher:" << (vorher.fenster ? vorher.fenster->windowTitle() : QStringLiteral("geschlossen"));
    }
    return ok;
}

bool imEinenRahmen(const QString& meldung, int nummer)
{
    // A message that does not name the number passes; one that does must end with " (Fehler N)."
    // and must not also say "Fehler Nummer", so the number is given once.
    if (!meldung.contains(QString::number(nummer))) return true;
    return meldung.endsWith(QStringLiteral(" (Fehler %1).").arg(nummer)) && !meldung.contains(QStringLiteral("Fehler Nummer"));
}

QString falscheWeigerungen(const QStringList& prompts, const QString& lauf)
{
    // The word boundaries keep the two codes from matching inside a longer number.
    static const QRegularExpression weigerung(QStringLiteral("\\b(%1|%2)\\b").arg(db::errRecordDeleted).arg(db::errRecordChanged));
    QStringList gefunden;
    for (const QString& p : prompts)
        if (weigerung.match(p).hasMatch()) gefunden << QStringLiteral("  \"") + p + QLatin1Char('"');
    if (gefunden.isEmpty()) return QString();
    return lauf + QStringLiteral(": eine Weigerung, obwohl kein anderes Programm seit dem Lesen des Fensters schrieb:\n") +
           gefunden.join(QLatin1Char('\n'));
}

bool imTeil(int i)
{
    const QStringList teil = qEnvironmentVariable("QOR_BEFEHLE_TEIL").split(QLatin1Char('/'));
    const int k = teil.value(0).toInt(), n = teil.value(1).toInt();
    // "2/3" selects the indices 1, 4, 7 and so on; an unset or unreadable variable gives k or n
    // below 1, and then every index is selected.
    return k < 1 || n < 1 || i % n == k - 1;
}

QMap<int, Referenz>& referenzen()
{
    // A function-local static, so the references outlive each test function that saved them.
    static QMap<int, Referenz> r;
    return r;
}

QList<qortest::Zeilenaenderung> ungesalzen(QList<qortest::Zeilenaenderung> a)
{
    // Password hashes are masked and the changes sorted, so that two runs compare equal even when
    // their hashes differ or their rows change in another order.
    for (qortest::Zeilenaenderung& z : a)
        for (QStringList* werte : {&z.vorher, &z.nachher})
            for (QString& w : *werte)
                if (isPasswordHash(w)) w = QStringLiteral("<Hash>");
    std::sort(a.begin(), a.end(), [](const qortest::Zeilenaenderung& x, const qortest::Zeilenaenderung& y) {
        return std::tie(x.tabelle, x.vorher, x.nachher) < std::tie(y.tabelle, y.vorher, y.nachher);
    });
    return a;
}

QStringList fragenVon(const qortest::EchteMeldungen& m)
{
    QStringList f;
    for (int i = 0; i < m.prompts.size(); ++i)
        if (m.fragen.value(i)) f << m.prompts.at(i);
    return f;
}

bool wiederGefragt(const QString& prompt, const QString& f)
{
    // Besides an equal text without numbers, a differing prompt counts as a repeat when it ends
    // with the question, for example a question with a text put in front of it.
    return ohneZahlen(prompt) == ohneZahlen(f) || (prompt != f && ohneZahlen(prompt).endsWith(ohneZahlen(f)));
}

qortest::EchteMeldungen::Wahl antwortwahl(const QStringList& fragen)
{
    // Shared between the copies of the returned function, so each reference question is matched
    // only once across all of them.
    auto offen = std::make_shared<QStringList>(fragen);
    return [fragen, offen](const QString& f) -> std::optional<int> {
        for (int i = 0; i < offen->size(); ++i)
            if (ohneZahlen(offen->at(i)) == ohneZahlen(f)) {
                offen->removeAt(i);
                return std::nullopt;
            }
        const bool wieder = std::any_of(fragen.cbegin(), fragen.cend(), [&f](const QString& q) { return wiederGefragt(f, q); });
        // A new prompt that repeats a reference question is answered No; any other new prompt is
        // answered Yes.
        return wieder ? vbNo : vbYes;
    };
}

void mitEchtenMeldungen(befehle::Befehl& b, const Referenz& referenz, Gegeben& g)
{
    qortest::EchteMeldungen meldungen;
    meldungen.antworte(b.antworten(false));
    meldungen.waehle(antwortwahl(referenz.fragen));
    b.ausfuehren();
    if (QTest::currentTestFailed()) return;
    QVERIFY(keinFensterOffen(b));
    // The check for open windows is repeated after the wait for quiet, which catches a window
    // opened later by queued events.
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(keinFensterOffen(b));
    g.prompts = meldungen.prompts;
    g.meldungen = meldungen.meldungen();
    g.gemeldet = g.meldungen;
    // Questions that the reference run did not ask are added to what was reported.
    for (const QString& f : fragenVon(meldungen))
        if (!referenz.fragen.contains(f)) g.gemeldet << f;
}

void referenzSichern(int nr)
{
    if (referenzen().contains(nr)) return;
    std::unique_ptr<befehle::Befehl> b = befehle::alle().at(nr).neu();
    qortest::Fixture fx(b->inhalt());
    // Cleans up the command even when vorbereiten fails and the function returns early.
    const Aufraeumen<befehle::Befehl> aufraeumen{b.get()};
    b->vorbereiten(fx);
    if (QTest::currentTestFailed()) return;
    b->laufen([&] { referenzLauf(*b, fx, nr); });
}

}  // namespace befehlslauf
