// The delete of a folder with everything below it, in the main window and in
// a catalog window, chosen in the tree or marked in the list: besides the
// changes of the folder's own row (the fourth run), another program changes
// the rows below it, before the command and while its question waits. The
// delete takes only what the user was asked about: the rows below the
// folder as the window showed them, the rest as the database held it when
// the question came. Otherwise it deletes nothing and says that the
// folder's content changed.
#include <QtTest>
#include <functional>

#include "tests/app/befehle.h"
#include "tests/app/befehle_explorer.h"

namespace {

using namespace befehle::explorerfenster;

const QString kPumpe = QStringLiteral("0000000002");
const QString kVentil = QStringLiteral("0000000008");
const QString kNeu = QStringLiteral("0000000050");
const QString kUmnummeriert = QStringLiteral("0000000090");

// The message of a delete whose folder's content another program changed.
QString inhaltGeaendert(const QString& ordner)
{
    return QStringLiteral("Der Inhalt von '%1' wurde inzwischen von einem anderen Programm geändert. Es wurde nichts gelöscht.")
        .arg(ordner);
}

// Another program's change below the folder: what it writes, whether it
// moves a row the window shows outside the folder's content (into the
// folder), and what the delete leaves when it takes the folder as the
// database holds it (the change made where the window shows nothing of it).
struct Unterhalb {
    QString name;
    QList<qortest::FremdeAnweisung> anweisungen;
    bool gezeigtAusserhalb = false;
    std::function<void(qortest::Fixture&)> danach;
};

// The changes as rows of the table: while the question waits, each one
// refuses; before the command, each one the window shows refuses (the
// tree's folders, the folder's list when it is listed, a row it shows
// moved in), the others are what the user is asked about.
QList<befehle::Befehl::FremdeAenderung> alsAenderungen(const QList<Unterhalb>& u, const QString& ordner, bool inhaltGezeigt,
                                                       bool beiDerFrage, const std::function<void(qortest::Fixture&)>& gewaehlt)
{
    QList<befehle::Befehl::FremdeAenderung> out;
    for (const Unterhalb& c : u) {
        if (beiDerFrage || inhaltGezeigt || c.gezeigtAusserhalb)
            out.append({c.name, c.anweisungen, inhaltGeaendert(ordner), gewaehlt});
        else
            out.append({c.name, c.anweisungen, QString(), c.danach});
    }
    return out;
}

// After a refusal the window stands on the folder chosen: marked alone and
// current in the list (liste), or chosen in the tree and listed.
std::function<void(qortest::Fixture&)> aufDemOrdner(std::function<ExplorerWindow*()> fenster, bool liste, const QString& name,
                                                    const QString& key)
{
    return [fenster, liste, name, key](qortest::Fixture&) {
        const ExplorerWindow* w = fenster();
        if (liste) {
            QCOMPARE(qortest::selectedNames(w->lvListView), QStringList{name});
            QCOMPARE(befehle::aktuellerSchluessel(w->lvListView), key);
        } else {
            QCOMPARE(befehle::aktuellerSchluessel(w->tvTreeView), key);
            QCOMPARE(w->lvListView->Tag, QuotedKey(key));
        }
    };
}

int da(qortest::Fixture& fx, const QString& tabelle, const QString& index)
{
    return zeilen(fx, QStringLiteral("SELECT count(*) FROM %1 WHERE [FileIndex] = ?").arg(db::Database::quoteName(tabelle)),
                  {index});
}

// ---- main window -----------------------------------------------------------

// The folder "Ebene 1" (with "Ventil V1") clicked in the tree, or marked in
// the list of "Halle 1"; the toolbar's "Löschen", answered "Ja". "Pumpe
// P1" beside it in "Halle 1" has two positions and a repair order.
class OrdnerLoeschen : public Hauptfenster {
public:
    explicit OrdnerLoeschen(bool liste) : liste_(liste) {}
    void waehlen(qortest::Fixture& fx) override
    {
        fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer]) VALUES (?,?,?)"),
                         {QStringLiteral("Pumpe P1"), QStringLiteral("P-001"), QStringLiteral("00001")});
        // (The list's first row, current already: a click on another one
        // first, as a click on it would open its name for editing.)
        if (liste_) {
            QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Motor M1")));
            QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Ebene 1")));
        } else {
            QVERIFY(qortest::klickeOrdner(m, QuotedKey(kEbene)));
        }
    }
    qortest::Datensatz datensatz() const override { return anlage(kEbene, QStringLiteral("Ebene 1")); }
    bool imBaum() const override { return !liste_; }
    void ausfuehren() override { knopf(QString::fromUtf8("löschen")); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override
    {
        return QStringLiteral("Eintrag 'Ebene 1' konnte nicht gelöscht werden. ") + befehle::gehalten(db::Vorhaben::Loeschen);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        const QString t = QStringLiteral("ProtokollKopf");
        // The folder went with what lay in it, and nothing else.
        QCOMPARE(da(fx, t, kEbene), 0);
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = ?"), {kEbene}), 0);
        for (const QString& bleibt : {kHalle, kPumpe, kMotor, QStringLiteral("0000000004")}) QCOMPARE(da(fx, t, bleibt), 1);
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] = ?"), {kPumpe}), 2);
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [Erfassung] WHERE [IdentNr] = 'P-001'")), 1);
        QVERIFY(m->tvTreeView->node(QuotedKey(kHalle)));
        QVERIFY(!m->tvTreeView->node(QuotedKey(kEbene)));
    }
    QList<FremdeAenderung> aenderungenBeiDerFrage() const override { return aenderungen(true); }
    QList<FremdeAenderung> aenderungenVorDemBefehl() const override { return aenderungen(false); }

private:
    QList<FremdeAenderung> aenderungen(bool beiDerFrage) const
    {
        const QString t = QStringLiteral("ProtokollKopf");
        const auto weg = [t](const QString& index) {
            return [t, index](qortest::Fixture& fx) { QCOMPARE(da(fx, t, index), 0); };
        };
        const QList<Unterhalb> u{
            {QStringLiteral("eine Komponente mit Positionen hineinverschoben"),
             {{QStringLiteral("UPDATE [ProtokollKopf] SET [FileAbove] = ? WHERE [FileIndex] = ?"), {kEbene, kPumpe}}},
             true,
             {}},
            {QStringLiteral("eine Komponente darin angelegt"),
             {qortest::kopfZeile(kNeu, kEbene, QStringLiteral("F"), QStringLiteral("Lüfter L1"), QStringLiteral("0"),
                                 QStringLiteral("L-001"))},
             false,
             weg(kNeu)},
            {QStringLiteral("eine Komponente hinausverschoben"),
             {{QStringLiteral("UPDATE [ProtokollKopf] SET [FileAbove] = ? WHERE [FileIndex] = ?"), {kHalle, kVentil}}},
             false,
             [t](qortest::Fixture& fx) { QCOMPARE(da(fx, t, kVentil), 1); }},
            {QStringLiteral("eine Komponente umnummeriert"),
             {{QStringLiteral("UPDATE [ProtokollKopf] SET [FileIndex] = ? WHERE [FileIndex] = ?"), {kUmnummeriert, kVentil}}},
             false,
             weg(kUmnummeriert)},
            {QStringLiteral("eine Komponente durch eine andere unter ihrer Nummer ersetzt"),
             {{QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {kVentil}},
              qortest::kopfZeile(kVentil, kEbene, QStringLiteral("F"), QStringLiteral("Ventil V2"), QStringLiteral("0"),
                                 QStringLiteral("V-002"))},
             false,
             weg(kVentil)},
        };
        return alsAenderungen(u, QStringLiteral("Ebene 1"), !liste_, beiDerFrage,
                              aufDemOrdner([this] { return m; }, liste_, QStringLiteral("Ebene 1"), kEbene));
    }

    bool liste_;
};

// ---- a catalog window ------------------------------------------------------

// The folder "Werk" (with K-200 and K-210) clicked in the cost-centre
// catalog's tree, or marked in the list of "Kostenstellen" (beside K-100);
// "Datei > Löschen", answered "Ja".
class KatalogOrdnerLoeschen : public Katalog {
public:
    explicit KatalogOrdnerLoeschen(bool liste) : liste_(liste) {}
    void waehlen() override
    {
        if (!liste_) return;
        ExplorerTree* tv = frm->tvTreeView;
        QTreeWidgetItem* oben = tv->node(QuotedKey(QStringLiteral("0000000001")));
        QVERIFY(oben);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(oben).center());
        QCOMPARE(frm->lvListView->Tag, QuotedKey(QStringLiteral("0000000001")));
        // (Another row first, as in the main window.)
        zeile(QStringLiteral("K-100"));
        QVERIFY(qortest::warteAufVerzoegertenEditor(frm->lvListView));
        zeile(QStringLiteral("Werk"));
        QVERIFY(qortest::warteAufVerzoegertenEditor(frm->lvListView));
    }
    qortest::Datensatz datensatz() const override { return kostenstelle(QStringLiteral("0000000003"), QStringLiteral("Werk")); }
    bool imBaum() const override { return !liste_; }
    void ausfuehren() override { waehleImMenue(frm.get(), frm->mnuFile, frm->mnuFileDelete); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override
    {
        return QStringLiteral("Eintrag 'Werk' konnte nicht gelöscht werden. ") + befehle::gehalten(db::Vorhaben::Loeschen);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        const QString t = QStringLiteral("Kostenstellen");
        QCOMPARE(da(fx, t, QStringLiteral("0000000003")), 0);
        QCOMPARE(zeilen(fx, QStringLiteral("SELECT count(*) FROM [Kostenstellen] WHERE [FileAbove] = '0000000003'")), 0);
        for (const QString& bleibt : {QStringLiteral("0000000001"), QStringLiteral("0000000002"), QStringLiteral("0000000006")})
            QCOMPARE(da(fx, t, bleibt), 1);
        QVERIFY(!frm->tvTreeView->node(QuotedKey(QStringLiteral("0000000003"))));
    }
    QList<FremdeAenderung> aenderungenBeiDerFrage() const override { return aenderungen(true); }
    QList<FremdeAenderung> aenderungenVorDemBefehl() const override { return aenderungen(false); }

private:
    QList<FremdeAenderung> aenderungen(bool beiDerFrage) const
    {
        const QString t = QStringLiteral("Kostenstellen");
        const QString k210 = QStringLiteral("0000000005");
        const auto weg = [t](const QString& index) {
            return [t, index](qortest::Fixture& fx) { QCOMPARE(da(fx, t, index), 0); };
        };
        const QList<Unterhalb> u{
            {QStringLiteral("ein Eintrag hineinverschoben"),
             {{QStringLiteral("UPDATE [Kostenstellen] SET [FileAbove] = '0000000003' WHERE [FileIndex] = '0000000002'"), {}}},
             true,
             {}},
            {QStringLiteral("ein Eintrag darin angelegt"),
             {qortest::katalogZeile(t, kNeu, QStringLiteral("0000000003"), QStringLiteral("F"), QStringLiteral("K-220"))},
             false,
             weg(kNeu)},
            {QStringLiteral("ein Eintrag hinausverschoben"),
             {{QStringLiteral("UPDATE [Kostenstellen] SET [FileAbove] = '0000000006' WHERE [FileIndex] = ?"), {k210}}},
             false,
             [t, k210](qortest::Fixture& fx) { QCOMPARE(da(fx, t, k210), 1); }},
            {QStringLiteral("ein Eintrag umnummeriert"),
             {{QStringLiteral("UPDATE [Kostenstellen] SET [FileIndex] = ? WHERE [FileIndex] = ?"), {kUmnummeriert, k210}}},
             false,
             weg(kUmnummeriert)},
            {QStringLiteral("ein Eintrag durch einen anderen unter seiner Nummer ersetzt"),
             {{QStringLiteral("DELETE FROM [Kostenstellen] WHERE [FileIndex] = ?"), {k210}},
              qortest::katalogZeile(t, k210, QStringLiteral("0000000003"), QStringLiteral("F"), QStringLiteral("K-219"))},
             false,
             weg(k210)},
        };
        return alsAenderungen(u, QStringLiteral("Werk"), !liste_, beiDerFrage,
                              aufDemOrdner([this] { return frm.get(); }, liste_, QStringLiteral("Werk"),
                                           QStringLiteral("0000000003")));
    }

    bool liste_;
};

const befehle::Eintrag e1(QStringLiteral("Hauptfenster: Löschen eines Ordners im Baum"),
                          [] { return std::make_unique<OrdnerLoeschen>(false); });
const befehle::Eintrag e2(QStringLiteral("Hauptfenster: Löschen eines Ordners in der Liste"),
                          [] { return std::make_unique<OrdnerLoeschen>(true); });
const befehle::Eintrag e3(QStringLiteral("Katalog: Löschen eines Ordners im Baum"),
                          [] { return std::make_unique<KatalogOrdnerLoeschen>(false); });
const befehle::Eintrag e4(QStringLiteral("Katalog: Löschen eines Ordners in der Liste"),
                          [] { return std::make_unique<KatalogOrdnerLoeschen>(true); });

}  // namespace
