// The fourth run of the table of changing commands: another program (a
// process of its own) changes the command's record after the window read it,
// or the moment its question shows; and the changes of the command's own
// kind (befehle::Befehl::aenderungenBeiDerFrage, aenderungenVorDemBefehl).
#include <QRegularExpression>
#include <algorithm>
#include <memory>

#include "core/laufmarke.h"
#include "tests/app/befehlslauf.h"
#include "tests/support/beiderfrage.h"

namespace befehlslauf {

// What a row of the fourth run knows of its change.
struct Lauf {
    QString datenbank;
    qortest::Datensatz satz;
    qortest::Eingriff eingriff = qortest::Eingriff::Geloescht;
    qortest::Eingriffsplan plan;
    // The copies of the record put before it (Verschoben), by their keys.
    QStringList kopien;
    // The database right after the change, before the command's write.
    QMap<QString, QByteArray> stand;
    QMap<QString, qortest::Tabelleninhalt> zeilen;
    bool geschrieben = false;
    // The record the window's current row showed as the command began.
    QString aktuellVorher;
    // The command's dialog, and whether the command closed it.
    QPointer<QWidget> dialog;
    bool dialogZu = false;
};

namespace {

// Whether a command asks before it writes: its answers hold one to a
// question.
bool fragt(const befehle::Befehl& b)
{
    const QList<int> a = b.antworten(false);
    return a.contains(vbYes) || a.contains(vbNo) || a.contains(vbCancel);
}

// Rows put before the record, or its table rebuilt: the command does what
// it does on the unchanged plant.
bool wieAufDerUnveraenderten(qortest::Eingriff e)
{
    return e == qortest::Eingriff::Verschoben || e == qortest::Eingriff::Umgebaut;
}

// Whether a prompt is one of the command's questions on the unchanged
// plant, asked again.
bool istWiederholt(const QString& prompt, const QStringList& fragen)
{
    return !prompt.isEmpty() && !fragen.contains(prompt) &&
           std::any_of(fragen.cbegin(), fragen.cend(), [&](const QString& f) { return wiederGefragt(prompt, f); });
}

// What a command stores with the value of the record's changed column as
// it is now where it stores the value it read (a name taken over).
QList<qortest::Zeilenaenderung> mitFeldwert(QList<qortest::Zeilenaenderung> aenderung, const QString& alt, const QString& neu)
{
    for (qortest::Zeilenaenderung& z : aenderung)
        for (QString& w : z.nachher)
            if (w == alt) w = neu;
    return ungesalzen(aenderung);
}

// The rows the command may change when given again: those it changes or
// deletes on the unchanged plant, the record's rows where they stand now
// (under its new key, with the column another program changed as it is
// now); none of the record's when it has gone.
QList<qortest::Zeilenaenderung> erlaubteZeilen(const QList<qortest::Zeilenaenderung>& referenz, const Lauf& lauf)
{
    QList<qortest::Zeilenaenderung> erlaubt;
    for (qortest::Zeilenaenderung z : referenz) {
        if (z.vorher.isEmpty()) continue;
        const auto spalte = [&z](const QString& name) {
            for (int i = 0; i < z.spalten.size(); ++i)
                if (z.spalten.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
            return -1;
        };
        // (Every row of a component renumbered under its new key.)
        if (!lauf.plan.komponenteVorher.isEmpty())
            for (const QString& name : {QStringLiteral("FileIndex"), QStringLiteral("FileAbove"), QStringLiteral("TeNummer")})
                if (spalte(name) >= 0 && z.vorher.value(spalte(name)) == lauf.plan.komponenteVorher)
                    z.vorher[spalte(name)] = lauf.plan.komponenteDanach;
        bool desSatzes = z.tabelle.compare(lauf.satz.tabelle, Qt::CaseInsensitive) == 0;
        for (const auto& [name, wert] : lauf.satz.schluessel)
            desSatzes = desSatzes && spalte(name) >= 0 && z.vorher.value(spalte(name)) == wert.toString();
        if (desSatzes) {
            if (lauf.plan.schluesselDanach.isEmpty()) continue;
            for (int k = 0; k < lauf.satz.schluessel.size(); ++k)
                z.vorher[spalte(lauf.satz.schluessel.at(k).first)] = lauf.plan.schluesselDanach.value(k);
            if (!lauf.plan.feld.isEmpty() && spalte(lauf.plan.feld) >= 0) z.vorher[spalte(lauf.plan.feld)] = lauf.plan.feldwertDanach;
        }
        erlaubt << z;
    }
    return erlaubt;
}

}  // namespace

void VierterLauf::vierteLaeufe(bool beiDerFrage)
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<int>("eingriff");
    const QList<befehle::Fall> alle = befehle::alle();
    for (int i = 0; i < alle.size(); ++i) {
        if (!imTeil(i)) continue;
        const std::unique_ptr<befehle::Befehl> b = alle.at(i).neu();
        const qortest::Datensatz satz = b->datensatz();
        if (beiDerFrage && !fragt(*b)) continue;
        // (A change of the command's own kind: a negative number.)
        const QList<befehle::Befehl::FremdeAenderung> eigene = fremdeAenderungen(*b, beiDerFrage);
        for (int j = 0; j < eigene.size(); ++j)
            QTest::newRow(qPrintable(alle.at(i).name + QStringLiteral(" | ") + eigene.at(j).name)) << i << -1 - j;
        if (satz.leer()) continue;
        for (const qortest::Eingriff e : qortest::kAlleEingriffe) {
            if (!qortest::moeglich(satz, e) || !b->mitEingriff(e, beiDerFrage)) continue;
            QTest::newRow(qPrintable(alle.at(i).name + QStringLiteral(" | ") + qortest::inWorten(e))) << i << int(e);
        }
    }
}

void VierterLauf::vierterLaufDerZeile(bool beiDerFrage)
{
    if (!QTest::currentDataTag()) QSKIP("Keine Befehle auf einem Datensatz in diesem Teil");
    QFETCH(int, nr);
    QFETCH(int, eingriff);
    const befehle::Fall fall = befehle::alle().at(nr);
    referenzSichern(nr);
    if (QTest::currentTestFailed()) return;
    const Referenz referenz = referenzen().value(nr);
    if (beiDerFrage && referenz.fragen.isEmpty()) QSKIP("Der Befehl fragt auf der unveränderten Anlage nichts");
    std::unique_ptr<befehle::Befehl> b = fall.neu();
    qortest::Fixture fx(b->inhalt());
    const Aufraeumen<befehle::Befehl> aufraeumen{b.get()};
    b->vorbereiten(fx);
    if (QTest::currentTestFailed()) return;
    nachDemDialog_ = nullptr;
    nachDemSchliessen_ = nullptr;
    befunde_.clear();
    if (eingriff < 0) {
        b->laufen([&] { fremdeAenderung(*b, fx, fremdeAenderungen(*b, beiDerFrage).value(-1 - eingriff), referenz, beiDerFrage); });
        return;
    }
    b->laufen([&] { vierterLauf(*b, fx, qortest::Eingriff(eingriff), referenz, beiDerFrage); });
    if (QTest::currentTestFailed()) return;
    QVERIFY(qortest::warteAufRuhe());
    if (nachDemSchliessen_) {
        nachDemSchliessen_();
        if (QTest::currentTestFailed()) return;
    }
    meldungen_.reset();
    if (nachDemDialog_) nachDemDialog_();
    if (QTest::currentTestFailed()) return;
    QVERIFY2(befunde_.isEmpty(), qPrintable(befunde_.join(QStringLiteral("\n"))));
}

// The changes of the command's own kind, at its question or before it.
QList<befehle::Befehl::FremdeAenderung> VierterLauf::fremdeAenderungen(const befehle::Befehl& b, bool beiDerFrage)
{
    return beiDerFrage ? b.aenderungenBeiDerFrage() : b.aenderungenVorDemBefehl();
}

// A change of the command's own kind (Befehl::aenderungenBeiDerFrage),
// made the moment its question shows (beiDerFrage), or before the
// command (Befehl::aenderungenVorDemBefehl). Where the question's
// premise no longer holds: one message that names what changed, in the
// one frame, nothing stored, the window showing what the database holds;
// given again, the command works. Otherwise it stores what the user
// chose and says what it says on the unchanged plant.
void VierterLauf::fremdeAenderung(befehle::Befehl& b, qortest::Fixture& fx, const befehle::Befehl::FremdeAenderung& a,
                                  const Referenz& referenz, bool beiDerFrage)
{
    QCOMPARE(core::Laufmarke::lebende(), 0);
    const QString datenbank = b.datenbank(fx);
    bool geschrieben = false;
    QMap<QString, QByteArray> stand;
    const auto schreiben = [&] {
        geschrieben = qortest::anderesProgrammSchreibt(datenbank, a.anweisungen);
        stand = qortest::tabellenStand(datenbank);
    };
    Gegeben g;
    if (beiDerFrage) {
        qortest::BeiDerFrage frage(b.frageDesEingriffs(), schreiben);
        mitEchtenMeldungen(b, referenz, g);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(frage.getan(), "Der Befehl stellte seine Frage nicht");
        QVERIFY2(geschrieben, "Das andere Programm konnte nicht schreiben, während die Frage wartete");
    } else {
        schreiben();
        QVERIFY2(geschrieben, "Das andere Programm konnte nicht schreiben");
        mitEchtenMeldungen(b, referenz, g);
        if (QTest::currentTestFailed()) return;
    }
    const QStringList& prompts = g.prompts;
    const QStringList& gemeldet = g.gemeldet;
    QCOMPARE(core::Laufmarke::lebende(), 0);
    const QString alles = QStringLiteral("\nMeldungen: ") + prompts.join(QStringLiteral(" | "));
    if (a.meldung.isEmpty()) {
        KEINE_FALSCHE_WEIGERUNG(prompts, a.name);
        QVERIFY2(gemeldet == referenz.meldungen, qPrintable(QStringLiteral("nicht die Meldungen der unveränderten Anlage (") +
                                                            referenz.meldungen.join(QStringLiteral(" | ")) + QLatin1Char(')') + alles));
        b.gespeichert(fx);
        if (QTest::currentTestFailed()) return;
        if (a.pruefen) a.pruefen(fx);
        return;
    }
    QCOMPARE(qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank)), QStringList());
    QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("nicht eine Meldung") + alles));
    QVERIFY2(gemeldet.first().contains(a.meldung), qPrintable(QStringLiteral("die Meldung sagt nicht '") + a.meldung +
                                                              QLatin1Char('\'') + alles));
    QVERIFY2(!gemeldet.first().contains(QStringLiteral("Fehler Nummer")), qPrintable(QStringLiteral("nicht im einen Rahmen") + alles));
    QCOMPARE(b.gezeigt(), b.abfrage(fx));
    if (a.pruefen) a.pruefen(fx);
    if (QTest::currentTestFailed()) return;
    // Given again, with nothing changed meanwhile: it works.
    const auto vorher = qortest::tabellenStand(datenbank);
    Gegeben nochmals;
    mitEchtenMeldungen(b, referenz, nochmals);
    if (QTest::currentTestFailed()) return;
    KEINE_FALSCHE_WEIGERUNG(nochmals.prompts, QStringLiteral("Noch einmal"));
    for (const QString& m : std::as_const(nochmals.meldungen)) QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
    QVERIFY2(!qortest::geaenderteTabellen(vorher, qortest::tabellenStand(datenbank)).isEmpty(),
             qPrintable(QStringLiteral("Noch einmal gegeben, speicherte der Befehl nichts; Meldungen: ") +
                        nochmals.prompts.join(QStringLiteral(" | "))));
}

// Another program changes the command's record after the window read
// it (beiDerFrage: the moment the command's first question shows); the
// command, by the same keys.
void VierterLauf::vierterLauf(befehle::Befehl& b, qortest::Fixture& fx, qortest::Eingriff eingriff, const Referenz& referenz,
                              bool beiDerFrage)
{
    QCOMPARE(core::Laufmarke::lebende(), 0);
    auto lauf = std::make_shared<Lauf>();
    lauf->datenbank = b.datenbank(fx);
    lauf->satz = b.datensatz();
    lauf->eingriff = eingriff;
    // (The same new keys the copies get.)
    if (eingriff == qortest::Eingriff::Verschoben) lauf->kopien = qortest::freieSchluessel(lauf->datenbank, lauf->satz, 2);
    lauf->plan = qortest::planeEingriff(lauf->datenbank, lauf->satz, eingriff);
    if (lauf->plan.anweisungen.isEmpty() && eingriff == qortest::Eingriff::LeerGefuellt)
        QSKIP("Der Datensatz des Befehls hat kein leeres Textfeld");
    QVERIFY2(!lauf->plan.anweisungen.isEmpty(), "Der Datensatz des Befehls ist nicht in der Datenbank");
    lauf->aktuellVorher = b.aktuelleZeile();
    const auto aendern = [lauf] {
        lauf->geschrieben = qortest::anderesProgrammSchreibt(lauf->datenbank, lauf->plan.anweisungen);
        lauf->stand = qortest::tabellenStand(lauf->datenbank);
        lauf->zeilen = qortest::zeilenStand(lauf->datenbank);
    };
    std::unique_ptr<qortest::BeiDerFrage> frage;
    if (beiDerFrage) {
        frage = std::make_unique<qortest::BeiDerFrage>(b.frageDesEingriffs(), aendern);
    } else {
        aendern();
        QVERIFY(lauf->geschrieben);
        QVERIFY(!lauf->stand.isEmpty());
    }

    // The answers stay on until the checks: a window the command closes
    // may say what it met once it has gone (after its caller read anew).
    meldungen_ = std::make_unique<qortest::EchteMeldungen>();
    meldungen_->antworte(b.antworten(false));
    meldungen_->waehle(antwortwahl(referenz.fragen));
    lauf->dialog = b.modalesFenster();
    const bool dialogOffen = lauf->dialog && lauf->dialog->isVisible();
    b.ausfuehren();
    if (QTest::currentTestFailed()) return;
    QVERIFY(keinFensterOffen(b));
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(keinFensterOffen(b));
    if (frage) {
        QVERIFY2(frage->getan(), "Der Befehl stellte seine Frage nicht");
        frage.reset();
        QVERIFY2(lauf->geschrieben, "Das andere Programm konnte nicht schreiben, während die Frage wartete");
        QVERIFY(!lauf->stand.isEmpty());
    }
    const auto pruefen = [this, &b, &fx, lauf, referenz] { vierterLaufPruefen(b, fx, lauf, referenz); };
    // (Where it lands as on the unchanged plant, what it stored is
    // checked with the window as the command left it.)
    if (!wieAufDerUnveraenderten(eingriff) && dialogOffen && !(lauf->dialog && lauf->dialog->isVisible())) {
        lauf->dialogZu = true;
        nachDemSchliessen_ = pruefen;
    } else {
        pruefen();
    }
}

void VierterLauf::vierterLaufPruefen(befehle::Befehl& b, qortest::Fixture& fx, const std::shared_ptr<const Lauf>& laufZeiger,
                                     const Referenz& referenz)
{
    const Lauf& lauf = *laufZeiger;
    const qortest::Eingriff eingriff = lauf.eingriff;
    const qortest::Datensatz& satz = lauf.satz;
    QStringList prompts = meldungen_->prompts, gemeldet = meldungen_->meldungen();
    // A question the command does not ask on the unchanged plant is its
    // report too (an offer to read the rows anew, its question asked
    // again with what changed).
    for (const QString& f : fragenVon(*meldungen_))
        if (!referenz.fragen.contains(f)) gemeldet << f;
    meldungen_.reset();
    QCOMPARE(core::Laufmarke::lebende(), 0);
    if (qEnvironmentVariableIsSet("QOR_BEFEHLE_ZEIGEN")) qInfo().noquote() << "Meldungen:" << prompts.join(QStringLiteral(" | "));
    const QList<qortest::Zeilenaenderung> aenderung =
        ungesalzen(qortest::geaenderterInhalt(lauf.zeilen, qortest::zeilenStand(lauf.datenbank)));
    const QString alles = QStringLiteral("\nMeldungen: ") + prompts.join(QStringLiteral(" | ")) +
                          QStringLiteral("\nGeändert:\n") + qortest::inWorten(aenderung).join(QLatin1Char('\n')) +
                          QStringLiteral("\nAuf der unveränderten Anlage:\n") +
                          qortest::inWorten(referenz.aenderung).join(QLatin1Char('\n'));
    const auto ohneFehler = [&gemeldet] {
        return std::none_of(gemeldet.cbegin(), gemeldet.cend(), [](const QString& m) { return m.contains(QStringLiteral("Fehler")); });
    };
    if (wieAufDerUnveraenderten(eingriff)) {
        // The record itself untouched: a refusal of it is false.
        KEINE_FALSCHE_WEIGERUNG(prompts, qortest::inWorten(eingriff) + alles);
        // The rows before it untouched, the record's change the same.
        QVERIFY2(aenderung == referenz.aenderung, qPrintable(QStringLiteral("nicht wie auf der unveränderten Anlage") + alles));
        for (const QString& m : gemeldet) QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m + alles));
        b.setzeKopienDavor(lauf.kopien);
        b.gespeichert(fx);
        if (QTest::currentTestFailed()) qWarning().noquote() << alles;
        // (The window may show the rows it read, and the record as
        // written.)
        return;
    }
    // The report: the one message, or the question asked again.
    const QString bericht = gemeldet.value(0);
    const bool wiederGefragt = istWiederholt(bericht, referenz.fragen);
    // (With its component renumbered every row of it moved alike: the
    // record may be named by its component, or by the first of its
    // rows the command met.)
    const bool nenntIhn = wiederGefragt || bericht.contains(satz.name) ||
                          (eingriff == qortest::Eingriff::KomponenteUmgeschluesselt &&
                           (bericht.contains(lauf.plan.komponenteName) ||
                            bericht.contains(QStringLiteral("(Fehler %1)").arg(qortest::fehlerNach(eingriff)))));
    // Where it may, the command stores what it stores on the unchanged
    // plant (a new entry in the folder still shown, an export of the
    // record as it is now), with the changed column's value as it is now
    // where it takes it from the record.
    const qortest::Eingriff art = qortest::wieBeurteilt(eingriff);
    const bool ganz = b.landet(art) && ohneFehler() &&
                      (aenderung == referenz.aenderung ||
                       (eingriff == qortest::Eingriff::FeldGeaendert &&
                        aenderung == b.nachFeldaenderung(
                                         mitFeldwert(referenz.aenderung, lauf.plan.feldwertVorher, lauf.plan.feldwertDanach))));
    if (ganz) {
    } else if (b.landet(art) && !aenderung.isEmpty()) {
        // What it stores is a part of what it stores on the unchanged
        // plant; what it leaves out (the record) it names once, in the
        // frame of a stale row, with its number; no unexpected error.
        QVERIFY2(qortest::enthaelt(referenz.aenderung, aenderung),
                 qPrintable(QStringLiteral("nicht auf den Zeilen des gezeigten Schlüssels") + alles));
        for (const QString& m : gemeldet)
            QVERIFY2(!m.contains(QStringLiteral("Es ist ein Fehler aufgetreten")), qPrintable(m + alles));
        QVERIFY2(gemeldet.size() == 1 && nenntIhn,
                 qPrintable(QStringLiteral("nicht eine Meldung, die '") + satz.name + QStringLiteral("' nennt") + alles));
    } else {
        // Nothing stored, and said once, naming the record.
        const QStringList geaendert = qortest::geaenderteTabellen(lauf.stand, qortest::tabellenStand(lauf.datenbank));
        QVERIFY2(geaendert.isEmpty(),
                 qPrintable(QStringLiteral("gespeichert in ") + geaendert.join(QStringLiteral(", ")) + alles));
        QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("nicht eine Meldung") + alles));
        QVERIFY2(nenntIhn, qPrintable(QStringLiteral("die Meldung nennt nicht '") + satz.name + QStringLiteral("'") + alles));
    }
    if (ganz) return;
    // The error a write by the record's key meets.
    const QString nummer = QStringLiteral("(Fehler %1)").arg(qortest::fehlerNach(eingriff));
    if (!wiederGefragt && !bericht.contains(nummer))
        befunde_ << QStringLiteral("Die Meldung nennt nicht ") + nummer + QStringLiteral(": ") + bericht;
    // The user logged in is another row now: his session's commands
    // are refused with words that say to log in again.
    static const QRegularExpression neuAnmelden(QStringLiteral("anmelden|melden Sie sich[^.]* an|Anmeldung"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (eingriff == qortest::Eingriff::AngemeldeterNeu && !neuAnmelden.match(bericht).hasMatch())
        befunde_ << QStringLiteral("Die Meldung sagt nicht, sich neu anzumelden: ") + bericht;
    // After a refused write, or one that left the record out, the window
    // shows what the database holds, its current row on the record
    // chosen or on none. A dialog that stays open with what was typed
    // leaves the window behind as it is until it is closed.
    const auto fenster = [this, &b, &fx, laufZeiger] {
        const QStringList gezeigt = b.gezeigt(), abgefragt = b.abfrage(fx);
        if (gezeigt != abgefragt)
            befunde_ << QStringLiteral("Das Fenster zeigt nicht, was die Datenbank enthält:\n  gezeigt:   ") +
                            gezeigt.join(QStringLiteral(" | ")) + QStringLiteral("\n  abgefragt: ") +
                            abgefragt.join(QStringLiteral(" | "));
        befunde_ << aktuelleZeilePruefen(b, *laufZeiger);
        befunde_.removeAll(QString());
    };
    if (b.zeigtNachDemDialog() && b.modalesFenster() && b.modalesFenster()->isVisible())
        nachDemDialog_ = fenster;
    else
        fenster();
    if (!lauf.dialogZu) nochEinmal(b, lauf, referenz);
}

// After a refusal the window's current row is the record that was
// current, where it stands now, or no row; never a neighbour, never
// another record under the old key.
// "" when it is.
QString VierterLauf::aktuelleZeilePruefen(const befehle::Befehl& b, const Lauf& lauf)
{
    const QString jetzt = b.aktuelleZeile();
    if (jetzt == befehle::Befehl::kKeineAktuelleZeile) return QString();
    if (jetzt == befehle::Befehl::kNichtGesagt || lauf.aktuellVorher == befehle::Befehl::kNichtGesagt)
        return QStringLiteral("Die Zeile der Tabelle sagt nicht, welchen Datensatz die aktuelle Zeile ihres Fensters zeigt "
                              "(aktuelleZeile)");
    const QString satz = qortest::schluesselworte(lauf.satz);
    const QString danach = qortest::schluesselworte(lauf.plan.schluesselDanach);
    const QString vorherJetzt = lauf.aktuellVorher == satz ? danach : lauf.aktuellVorher;
    QStringList erlaubt{QString(), vorherJetzt, danach};
    erlaubt.removeDuplicates();
    if (erlaubt.contains(jetzt)) return QString();
    return QStringLiteral("Die aktuelle Zeile zeigt nach der Weigerung '%1' (vorher '%2'); erlaubt: '%3'")
        .arg(jetzt, lauf.aktuellVorher, erlaubt.join(QStringLiteral("', '")));
}

// The same command given again by the same keys and answers ("Ja" to
// an offer to read anew): every row it changes or deletes is one it
// changes on the unchanged plant, the record taken where it stands now.
void VierterLauf::nochEinmal(befehle::Befehl& b, const Lauf& lauf, const Referenz& referenz)
{
    const auto vorher = qortest::zeilenStand(lauf.datenbank);
    Gegeben g;
    mitEchtenMeldungen(b, referenz, g);
    if (QTest::currentTestFailed()) {
        qWarning("beim zweiten Mal");
        return;
    }
    const QStringList& prompts = g.prompts;
    const QList<qortest::Zeilenaenderung> zweite =
        ungesalzen(qortest::geaenderterInhalt(vorher, qortest::zeilenStand(lauf.datenbank)));
    QList<qortest::Zeilenaenderung> erlaubt = erlaubteZeilen(referenz.aenderung, lauf);
    QList<qortest::Zeilenaenderung> fremd;
    for (const qortest::Zeilenaenderung& z : zweite) {
        if (z.vorher.isEmpty()) continue;
        const auto it = std::find_if(erlaubt.begin(), erlaubt.end(), [&z](const qortest::Zeilenaenderung& e) {
            return e.tabelle.compare(z.tabelle, Qt::CaseInsensitive) == 0 && e.vorher == z.vorher;
        });
        if (it == erlaubt.end())
            fremd << z;
        else
            erlaubt.erase(it);
    }
    if (!fremd.isEmpty())
        befunde_ << QStringLiteral("Noch einmal gegeben, änderte der Befehl Zeilen, die er auf der unveränderten Anlage nicht "
                                   "ändert:\n") +
                        qortest::inWorten(fremd).join(QLatin1Char('\n')) + QStringLiteral("\nMeldungen beim zweiten Mal: ") +
                        prompts.join(QStringLiteral(" | ")) + QStringLiteral("\nAuf der unveränderten Anlage:\n") +
                        qortest::inWorten(referenz.aenderung).join(QLatin1Char('\n'));
}

}  // namespace befehlslauf
