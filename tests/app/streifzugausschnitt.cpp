// The walk's cut and paste of explorer entries (streifzug.h): entries of a
// list clicked and cut, now and then changed by another program while they
// wait in the clipboard (deleted, renamed, renumbered, another entry written
// under a key), a folder of the tree clicked and the clipboard pasted into
// it. What the paste moves must be what the list showed at the cut: an
// entry under its key only while it holds the name and folder shown then.
#include "tests/app/streifzug.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScopedValueRollback>

#include "anlage/schluessel.h"
#include "db/database.h"
#include "explorer/ExplorerWindow.h"
#include "tests/app/streifzughand.h"
#include "tests/app/streifzugquellen.h"

namespace streifzug {

namespace {

// Of the cuts, this share meets another program's change of a cut entry
// before the paste (in percent).
constexpr int kFremdProzent = 60;

}  // namespace

void Laeufer::ausschneidenEinfuegen(QAbstractItemView* v)
{
    auto* liste = qobject_cast<ExplorerList*>(v);
    auto* f = liste ? qobject_cast<ExplorerWindow*>(liste->window()) : nullptr;
    const QString tabelle = f ? explorerTabelle(f) : QString();
    if (!f || tabelle.isEmpty()) return;
    const QString fn = fensterName(f);
    QPointer<ExplorerList> g(liste);
    QPointer<ExplorerWindow> fp(f);
    QWidget* modal = QApplication::activeModalWidget();
    // One entry clicked, sometimes a second with Ctrl.
    const int mehr = zufall_.prozent(30) ? 1 : 0;
    for (int n = 0; n <= mehr && g; ++n) {
        const QList<QModelIndex> z = sichtbareZellen(g);
        if (z.isEmpty()) return;
        const QModelIndex i = zeileWaehlen(g, z);
        if (!trifft(g, i)) return;
        schritt(fn, QStringLiteral("%1 %2").arg(n ? QStringLiteral("Ctrl+click") : QStringLiteral("click"), zelle(g, i)));
        klicke(g->viewport(), mitte(g, i), Qt::LeftButton, false, n ? Qt::ControlModifier : Qt::NoModifier);
    }
    if (!g || !fp || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) return;
    // A slow second click on a chosen entry opens its name for editing, and
    // Ctrl+X would cut the name's text: the user closes the editor first.
    if (QWidget* fokus = QApplication::focusWidget(); fokus && istTextfeld(fokus) && fokus->window() == fp) {
        schritt(fn, QStringLiteral("Esc to close the name's editor the second click opened"));
        sendeTaste(fp, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        if (!g || !fp || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) return;
        if (QWidget* w = QApplication::focusWidget(); w && istTextfeld(w)) return;
    }
    // What the list shows of the entries cut.
    struct Eintrag {
        QString schluessel;
        Werte werte;
        QString text;
    };
    QList<Eintrag> ausgeschnitten;
    for (QTreeWidgetItem* item : g->selectedItems()) {
        const Zeilenschluessel k = schluesselVon(g, g->indexFromItem(item));
        if (!k.gueltig()) continue;
        ausgeschnitten << Eintrag{k.schluessel, gezeigteWerte(g, g->indexFromItem(item)), item->text(0)};
    }
    if (ausgeschnitten.isEmpty()) return;
    QStringList namen;
    for (const Eintrag& e : ausgeschnitten) namen << QLatin1Char('\'') + kurz(e.text, 50) + QLatin1Char('\'');
    schritt(fn, QStringLiteral("Ctrl+X to cut %1").arg(namen.join(QStringLiteral(", "))));
    sendeTaste(f, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
    if (!g || !fp || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) return;
    // The entries cut are shown dimmed; where the command is closed to the
    // user's level nothing was cut, and the paste is not this cut's.
    for (QTreeWidgetItem* item : g->selectedItems())
        if (!ExplorerList::isGhosted(item)) return;
    // Another program changes a cut entry meanwhile.
    if (fremdAn_ && fremdJetzt(kFremdProzent)) {
        static const qortest::Eingriff arten[] = {qortest::Eingriff::NeuGeschrieben, qortest::Eingriff::FeldGeaendert,
                                                  qortest::Eingriff::AlterSchluesselBelegt, qortest::Eingriff::Zwilling,
                                                  qortest::Eingriff::Umgeschluesselt, qortest::Eingriff::Geloescht};
        const Eintrag& e = ausgeschnitten.at(zufall_.zahl(int(ausgeschnitten.size())));
        fremdAusfuehren(tabelle, e.schluessel, arten[zufall_.zahl(int(std::size(arten)))], fn, g, nullptr);
    }
    if (!fp) return;
    // A folder of the tree, where the clipboard goes.
    ExplorerTree* baum = fp->tvTreeView;
    const QList<QModelIndex> knoten = sichtbareZellen(baum);
    if (knoten.isEmpty()) return;
    const QModelIndex ziel = knoten.at(zufall_.zahl(int(knoten.size())));
    if (!trifft(baum, ziel)) return;
    schritt(fn, QStringLiteral("click %1").arg(zelle(baum, ziel)));
    klicke(baum->viewport(), mitte(baum, ziel));
    if (!fp || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) return;
    // The paste, checked: no other program writes but while its question waits.
    const QScopedValueRollback<int> geprueft(gepruefterBefehl_, gepruefterBefehl_ + 1);
    const auto nur = [tabelle](const QString& t) { return t.compare(tabelle, Qt::CaseInsensitive) == 0; };
    const QString pfad = db::Database::programDatabasePath();
    QMap<QString, qortest::Tabelleninhalt> vorher = qortest::zeilenStand(pfad, nur);
    if (vorher.isEmpty()) return;
    QStringList keys;
    for (const Eintrag& e : ausgeschnitten) keys << e.schluessel;
    schritt(fn, QStringLiteral("Ctrl+V to paste the clipboard into %1").arg(zelle(fp->tvTreeView, ziel)));
    {
        const Befehlsrahmen rahmen(*this, &vorher, nur, tabelle, keys);
        const QScopedValueRollback<int> ja(bejahen_, bejahen_ + 1);
        sendeTaste(fp, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    }
    const auto nachher = qortest::zeilenStand(pfad, nur);
    if (nachher.isEmpty() || stoerfall_) return;
    // The entries cut, by the keys they may stand under now.
    QHash<QString, const Eintrag*> nachSchluessel;
    for (const Eintrag& e : ausgeschnitten)
        for (const QString& k : schluesselJetzt(tabelle, e.schluessel)) nachSchluessel.insert(k, &e);
    QStringList falsch;
    for (const qortest::Zeilenaenderung& a : qortest::geaenderteZeilen(vorher, nachher)) {
        const QString k = schluessel({a.wert(QStringLiteral("FileIndex"), a.vorher.isEmpty())});
        if (a.vorher.isEmpty() || a.nachher.isEmpty()) {
            // A move adds and removes no entry; the counter of new keys is no entry.
            if (!k.contains(QLatin1String("LastIndex")))
                falsch << QStringLiteral("%1 %2").arg(a.vorher.isEmpty() ? QStringLiteral("angelegt") : QStringLiteral("gelöscht"),
                                                      kurz((a.vorher.isEmpty() ? a.nachher : a.vorher).join(QLatin1Char('|')), 80));
            continue;
        }
        // A cut entry is moved (and renamed where its name is taken) only
        // while it holds what was shown; no other entry moves.
        const Eintrag* e = nachSchluessel.value(k);
        const bool verschoben = a.wert(QStringLiteral("FileAbove")) != a.wert(QStringLiteral("FileAbove"), true);
        if (!e && verschoben)
            falsch << QStringLiteral("%1 verschoben, nicht ausgeschnitten").arg(kurz(a.vorher.join(QLatin1Char('|')), 80));
        else if (e && (!haeltWerte(a.spalten, a.vorher, e->werte) || andererAlsGelesen(a, e->werte, nachher.value(a.tabelle))))
            falsch << QStringLiteral("%1 %2 in %3, gezeigt beim Ausschneiden: %4")
                          .arg(kurz(a.vorher.join(QLatin1Char('|')), 80), verschoben ? QStringLiteral("verschoben") : QStringLiteral("geändert"),
                               kurz(a.nachher.join(QLatin1Char('|')), 80), werteInWorten(e->werte));
    }
    if (!falsch.isEmpty())
        befund(QStringLiteral("Einfügen in '%1' nach dem Ausschneiden von %2 hat eine Zeile geändert, die beim Ausschneiden nicht so "
                              "gezeigt war: %3")
                   .arg(fn, namen.join(QStringLiteral(", ")), falsch.mid(0, 3).join(QStringLiteral("; "))),
               QStringLiteral("Einfügen: ") + fn);
}

}  // namespace streifzug
