// The walk's failures and the commands whose effect it checks: a row chosen
// and deleted, a node renamed in place, a cell's entry. Each says in the
// protocol what it does; after a step that met a failure the same command
// is given again with the database free and must take effect or say why not.
#include "tests/app/streifzug.h"
#include "tests/app/streifzugabgleich.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTreeView>
#include <optional>

#include "anlage/schluessel.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/recordsetmodel.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/frmKatalog.h"
#include "protocols/protokollgrid.h"
#include "tests/app/streifzughand.h"
#include "tests/support/pruefsumme.h"
#include "tests/app/streifzugquellen.h"

namespace streifzug {

namespace {

// Rows of a view compared at most: beyond it a delete is not checked.
constexpr int kZeilenGrenze = 6000;
// Of the steps that meet a failure, this share gives a checked command
// where the window has one (in percent); the others any step.
constexpr int kGeprueftProzent = 75;
// Of the failures, this share is a held database (in percent), this a full
// disk, the rest a failing disk; a disk fails from one of the first writes
// of the step on.
constexpr int kGehaltenProzent = 50;
constexpr int kVollProzent = 30;
constexpr int kSchreibvorgaenge = 12;
// Of the cell entries in a grid with a new row on screen, this share goes
// into that row (in percent).
constexpr int kNeueZeileProzent = 25;

// The editor open in a view (the focus in a child of its viewport), or nullptr.
QWidget* offenerEditor(QAbstractItemView* v)
{
    if (!v) return nullptr;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->parentWidget() == v->viewport()) return w;
    return nullptr;
}

// The plant's two roots keep their names: a rename of one ends without a
// word, as the explorer's rename says.
bool istWurzel(QAbstractItemView* v, const QModelIndex& i)
{
    auto* baum = qobject_cast<KeyedItemView*>(v);
    const QString k = baum ? KeyedItemView::key(baum->itemFromIndex(i)) : QString();
    return k.contains(kRootProtok) || k.contains(kRootKatalo);
}

// The line editor of an open cell editor (a combo box's own one included).
QLineEdit* zeileDes(QWidget* editor)
{
    if (auto* e = qobject_cast<QLineEdit*>(editor)) return e;
    return editor ? editor->findChild<QLineEdit*>() : nullptr;
}

QString zeilenInWorten(const QList<Laeufer::Zeile>& zeilen)
{
    QStringList w;
    for (const auto& z : zeilen) w << QLatin1Char('\'') + kurz(z.text, 70) + QLatin1Char('\'');
    return w.isEmpty() ? QStringLiteral("keine Zeile") : w.join(QStringLiteral(", "));
}

}  // namespace

Laeufer::Zeile Laeufer::zeileVon(const QModelIndex& i, const QAbstractItemView* v) const
{
    Zeile z;
    if (v) {
        z.schluessel = schluesselVon(v, i.siblingAtColumn(0));
        z.schluesselInHand = schluesselInHand(v, i.siblingAtColumn(0));
    }
    QStringList pfad;
    for (QModelIndex p = i.siblingAtColumn(0); p.isValid(); p = p.parent()) pfad.prepend(p.data().toString());
    z.pfad = pfad.join(QLatin1Char('/'));
    QStringList zellen;
    for (int c = 0; c < i.model()->columnCount(i.parent()); ++c) zellen << i.siblingAtColumn(c).data().toString();
    z.text = zellen.join(QStringLiteral(" | "));
    return z;
}

QList<Laeufer::Zeile> Laeufer::zeilen(QAbstractItemView* v, bool* vollstaendig) const
{
    QList<Zeile> l;
    const QAbstractItemModel* m = v->model();
    auto* baum = qobject_cast<QTreeView*>(v);
    bool ganz = true;
    // The rows the view holds; a tree's unread levels stay unread.
    std::function<void(const QModelIndex&)> sammle = [&](const QModelIndex& oben) {
        for (int r = 0; r < m->rowCount(oben) && ganz; ++r) {
            if (l.size() >= kZeilenGrenze) {
                ganz = false;
                return;
            }
            const QModelIndex i = m->index(r, 0, oben);
            Zeile z = zeileVon(i, v);
            z.aufgeklappt = baum && baum->isExpanded(i);
            l << z;
            if (baum) sammle(i);
        }
    };
    sammle(v->rootIndex());
    if (vollstaendig) *vollstaendig = ganz;
    return l;
}

QList<Laeufer::Zeile> Laeufer::gewaehlteZeilen(QAbstractItemView* v) const
{
    QList<QModelIndex> erste;
    if (v->selectionModel())
        for (const QModelIndex& i : v->selectionModel()->selectedIndexes())
            if (!erste.contains(i.siblingAtColumn(0))) erste << i.siblingAtColumn(0);
    if (v->currentIndex().isValid() && !erste.contains(v->currentIndex().siblingAtColumn(0)))
        erste << v->currentIndex().siblingAtColumn(0);
    QList<Zeile> l;
    for (const QModelIndex& i : erste) {
        l << zeileVon(i, v);
        l.last().werte = gezeigteWerte(v, i);
    }
    return l;
}

QList<Laeufer::Kandidat> Laeufer::gepruefteBefehle(QWidget* f)
{
    QList<Kandidat> k;
    for (QAbstractItemView* v : ansichten(f)) {
        const QList<QModelIndex> z = sichtbareZellen(v);
        if (z.isEmpty()) continue;
        QPointer<QAbstractItemView> g(v);
        k << Kandidat{6, [this, g] {
                          if (g) loeschen(g);
                      }};
        if (qobject_cast<QTableView*>(v)) {
            for (const QModelIndex& i : z)
                if (i.flags() & Qt::ItemIsEditable) {
                    k << Kandidat{6, [this, g] {
                                      if (g) zelleingabe(g);
                                  }};
                    break;
                }
        } else {
            k << Kandidat{6, [this, g] {
                              if (g) umbenennen(g);
                          }};
            k << Kandidat{6, [this, g] {
                              if (g) zweiterKlick(g);
                          }};
            // An explorer's list: entries cut and pasted into a folder.
            if (qobject_cast<ExplorerList*>(v) && !explorerTabelle(f).isEmpty())
                k << Kandidat{4, [this, g] {
                                  if (g) ausschneidenEinfuegen(g);
                              }};
        }
    }
    return k;
}

// --- Failures ---------------------------------------------------------------

Stoerung Laeufer::waehleStoerung(int* n)
{
    const int wahl = zufall_.zahl(100);
    *n = 1 + zufall_.zahl(kSchreibvorgaenge);
    return wahl < kGehaltenProzent ? Stoerung::Gehalten : wahl < kGehaltenProzent + kVollProzent ? Stoerung::Voll : Stoerung::EinAusgabe;
}

void Laeufer::fehlerschritt(QWidget* f)
{
    int n = 1;
    const Stoerung art = waehleStoerung(&n);
    const QList<Kandidat> befehle = gepruefteBefehle(f);
    const bool geprueft = !befehle.isEmpty() && zufall_.prozent(kGeprueftProzent);
    stoerungBeginnen(art, n);
    if (!geprueft)
        schrittImFenster(f);
    else
        befehlGeben(befehle);
    stoerungBeenden();
}

void Laeufer::befehlGeben(const QList<Kandidat>& befehle)
{
    double summe = 0;
    for (const Kandidat& c : befehle) summe += c.gewicht;
    double wahl = double(zufall_.zahl(1000000)) / 1000000.0 * summe;
    for (const Kandidat& c : befehle) {
        wahl -= c.gewicht;
        if (wahl < 0 || &c == &befehle.last()) {
            c.tun();
            return;
        }
    }
}

void Laeufer::stoerungBeginnen(Stoerung art, int n)
{
    stoerung_ = art;
    stoerungAb_ = art == Stoerung::Gehalten ? 0 : n;
    standVorher_ = qortest::tabellenStand(db::Database::programDatabasePath());
    meldungenVorher_ = int(gezeigteMeldungen_.size());
    fensterVorher_.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) fensterVorher_ << w;
    listenVorher_.clear();
    editorVorher_ = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (QAbstractItemView* v : ansichten(w)) {
                if (datenmodell(v)) listenVorher_.insert(v, listeInWorten(datenmodell(v)));
                if (offenerEditor(v)) editorVorher_ = true;
            }
    stoerfall_ = std::make_unique<Stoerfall>(art, n);
    if (!stoerfall_->wirkt()) {
        protokoll_.notiz(QStringLiteral("Nicht hergestellt: %1").arg(inWorten(art, stoerungAb_)));
        stoerfall_.reset();
        return;
    }
    stoerTiefe_ = taktTiefe_;
    vorsatz_ = QStringLiteral("[%1] ").arg(inWorten(art, stoerungAb_));
}

void Laeufer::stoerungBeenden()
{
    if (!stoerfall_) return;
    const bool getroffen = stoerfall_->getroffen();
    stoerfall_.reset();
    vorsatz_.clear();
    protokoll_.notiz(QStringLiteral("Wieder frei: %1%2")
                         .arg(inWorten(stoerung_, stoerungAb_), getroffen ? QString() : QStringLiteral(" (nicht eingetreten)")));
    if (!getroffen) return;
    // A step the failure struck changes nothing, whatever it said: with the
    // database held nothing can be written; on a full or failing disk what
    // came before the failed write may have been, but a command whose write
    // failed must leave the database as it was.
    const auto nachher = qortest::tabellenStand(db::Database::programDatabasePath());
    if (!standVorher_.isEmpty() && !nachher.isEmpty()) {
        const QStringList anders = qortest::geaenderteTabellen(standVorher_, nachher);
        if (!anders.isEmpty())
            befund(QStringLiteral("Ein Schritt, in dem die Störung '%1' eintrat, hat doch gespeichert: geändert sind %2")
                       .arg(inWorten(stoerung_, stoerungAb_), anders.join(QStringLiteral(", "))));
    }
    // A read the failure made fail shows no window: a window that came up in
    // the step after the failure was said shows what it could not read.
    // A name editor open at the step's start is ended first by the command
    // the step gives, and its rename may be what the failure struck, said
    // with its own message: the command then goes on, as the user chose.
    // Only a further message of the failure tells of a read that failed.
    QString gesagt;
    int stoermeldungen = 0;
    for (int i = meldungenVorher_; i < gezeigteMeldungen_.size(); ++i)
        if (meldetStoerung(gezeigteMeldungen_[i]) && ++stoermeldungen == 1) gesagt = gezeigteMeldungen_[i];
    if (stoermeldungen > (editorVorher_ ? 1 : 0))
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !fensterVorher_.contains(w) && !istAufklapper(w) && !msg::istMeldungsfenster(w) &&
                !qobject_cast<QFileDialog*>(w) && w->objectName() != QLatin1String("hilfsprozessWarten"))
                befund(QStringLiteral("Das Fenster '%1' ist nach der Meldung '%2' doch aufgegangen: es zeigt, was es nicht "
                                      "lesen konnte")
                           .arg(fensterName(w), kurz(gesagt, 90)),
                       QStringLiteral("Fenster trotz Störung: ") + QString::fromLatin1(w->metaObject()->className()));
    listenNachStoerungPruefen();
}

// After a failure, a list over a record set that the step changed or
// brought shows what the database holds: a fresh query of its source
// gives the same rows.
void Laeufer::listenNachStoerungPruefen()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        for (QAbstractItemView* v : ansichten(w)) {
            db::RecordsetModel* m = datenmodell(v);
            if (!m || m->hasPending()) continue;
            const QStringList gezeigt = listeInWorten(m);
            if (listenVorher_.contains(v) && listenVorher_.value(v) == gezeigt) continue;
            QStringList frisch;
            if (!frischGelesen(v, m, &frisch) || frisch == gezeigt) continue;
            const auto [nur, fehlt] = unterschied(gezeigt, frisch);
            befund(QStringLiteral("Nach der Störung '%1' zeigt '%2' in '%3' nicht, was die Datenbank hält: %4 Zeilen gezeigt, "
                                  "%5 gelesen; nur gezeigt: %6; nicht gezeigt: %7")
                       .arg(inWorten(stoerung_, stoerungAb_), benenne(v), fensterName(w))
                       .arg(gezeigt.size())
                       .arg(frisch.size())
                       .arg(nur, fehlt),
                   QStringLiteral("Liste nach Störung: ") + fensterName(w) + QLatin1Char('/') + benenne(v));
        }
    }
    ordnerlistenPruefen();
    listenVorher_.clear();
    fensterVorher_.clear();
}

// Another program changes a row that the window listed when it was last
// shown (a name, its last character) before it holds the database: a
// reopening that cannot read then has nothing to show but rows the
// database no longer holds. Nothing when the window lists no rows.
void Laeufer::andererAendert(QWidget* fenster)
{
    auto* f = qobject_cast<ExplorerWindow*>(fenster);
    const QString tabelle = ordnerTabelle(fenster);
    if (!f || tabelle.isEmpty() || f->lvListView->Tag.isEmpty() || f->lvListView->itemCount() == 0) return;
    const QTreeWidgetItem* item = f->lvListView->itemAt(zufall_.zahl(f->lvListView->itemCount()));
    const QString alt = item->text(0);
    if (alt.isEmpty()) return;
    const QString neu = alt.left(alt.size() - 1) + (alt.endsWith(QLatin1Char('#')) ? QLatin1Char('+') : QLatin1Char('#'));
    const qint64 zeilen = qortest::anderesProgrammAendert(
        db::Database::programDatabasePath(),
        {{QStringLiteral("UPDATE %1 SET [Text] = ? WHERE [FileIndex] = ?").arg(db::Database::quoteName(tabelle)),
          {neu, StoredKey(KeyedItemView::key(item))}}});
    // The row the window listed may be gone: a statement that met no row is
    // no write.
    if (zeilen <= 0) {
        protokoll_.notiz(QStringLiteral("Ein anderes Programm benannte '%1' in %2 nicht um (%3)")
                             .arg(alt, tabelle, zeilen == 0 ? QStringLiteral("keine Zeile") : QStringLiteral("Fehler")));
        return;
    }
    protokoll_.notiz(QStringLiteral("Ein anderes Programm benennt '%1' in %2 um in '%3'").arg(alt, tabelle, neu));
    ++fremdZaehler_;
    fremdUebernehmen();
}

// A window that came up in the step shows the rows of the folder it lists
// as the database holds them now, not those it listed before: whether its
// read failed with a message or without one.
void Laeufer::ordnerlistenPruefen()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* f = qobject_cast<ExplorerWindow*>(w);
        const QString tabelle = ordnerTabelle(w);
        if (!f || tabelle.isEmpty() || !w->isVisible() || fensterVorher_.contains(w) || f->lvListView->Tag.isEmpty() ||
            f->lvListView->labelEditing())
            continue;
        const QStringList gezeigt = ordnerlisteGezeigt(f);
        QStringList gelesen;
        try {
            gelesen = ordnerlisteGelesen(tabelle, StoredKey(f->lvListView->Tag));
        } catch (const db::DbError&) {
            continue;   // the table cannot be read now: nothing to compare with
        }
        if (gezeigt == gelesen) continue;
        const auto [nur, fehlt] = unterschied(gezeigt, gelesen);
        befund(QStringLiteral("Nach der Störung '%1' ist '%2' aufgegangen und zeigt nicht, was die Datenbank hält: nur "
                              "gezeigt: %3; nicht gezeigt: %4")
                   .arg(inWorten(stoerung_, stoerungAb_), fensterName(w), nur, fehlt),
               QStringLiteral("Alte Liste nach Störung: ") + fensterName(w));
    }
}

// --- Delete the chosen rows -------------------------------------------------

void Laeufer::loeschen(QAbstractItemView* v)
{
    const QString fn = fensterName(v->window());
    QPointer<QAbstractItemView> g(v);
    QWidget* modal = QApplication::activeModalWidget();
    // One row chosen by a click, sometimes more with Ctrl.
    const int mehr = zufall_.prozent(25) ? 1 + zufall_.zahl(2) : 0;
    for (int n = 0; n <= mehr && g; ++n) {
        const QList<QModelIndex> z = sichtbareZellen(g);
        if (z.isEmpty()) return;
        const QModelIndex i = zeileWaehlen(g, z);
        if (!trifft(g, i)) return;
        schritt(fn, QStringLiteral("%1 %2").arg(n ? QStringLiteral("Ctrl+click") : QStringLiteral("click"), zelle(g, i)));
        klicke(g->viewport(), mitte(g, i), Qt::LeftButton, false, n ? Qt::ControlModifier : Qt::NoModifier);
    }
    // A click may open a window or a question: the command is then another.
    if (!g || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) return;
    fremdVorBefehl(g, g->currentIndex());
    if (!g || QApplication::activeModalWidget() != modal) return;
    loeschtaste(g, gewaehlteZeilen(g), zufall_.zahl(2), false);
}

void Laeufer::loeschtaste(QAbstractItemView* v, const QList<Zeile>& gewaehlt, int taste, bool nochmals)
{
    // While it runs, no other program writes but while its question waits:
    // its check compares the database with what it was just before.
    const QScopedValueRollback<int> geprueft(gepruefterBefehl_, gepruefterBefehl_ + 1);
    QPointer<QAbstractItemView> g(v);
    QWidget* f = v->window();
    bool ganzVorher = true;
    const QList<Zeile> vorher = zeilen(v, &ganzVorher);
    const QString name = taste ? QStringLiteral("Ctrl+D") : QStringLiteral("Del");
    schritt(fensterName(f), QStringLiteral("%1%2 to delete the chosen %3")
                                .arg(nochmals ? QStringLiteral("again, the database free: ") : QString(), name,
                                     zeilenInWorten(gewaehlt)));
    const bool unter = stoerfall_ != nullptr;
    const int meldungenVorher = int(gezeigteMeldungen_.size());
    // The rows of the view's table as the database holds them, when the
    // walk knows its key (under a failure the database is compared whole).
    QString tabelle;
    QStringList schluessel;
    for (const Zeile& c : gewaehlt)
        if (c.schluessel.gueltig()) {
            tabelle = c.schluessel.tabelle;
            schluessel << c.schluessel.schluessel;
        }
    const auto nurTabelle = [tabelle](const QString& t) { return t.compare(tabelle, Qt::CaseInsensitive) == 0; };
    QMap<QString, qortest::Tabelleninhalt> standVorher;
    if (!unter && !tabelle.isEmpty()) standVorher = qortest::zeilenStand(db::Database::programDatabasePath(), nurTabelle);
    const QString inhaltVorher = ansichtsInhalt(v);
    // When the view reads its rows anew during the command: the other
    // program's writes it has met then.
    const auto gelesen = std::make_shared<int>(-1);
    QList<QMetaObject::Connection> lesen;
    if (const QAbstractItemModel* m = v->model()) {
        const auto neu = [this, gelesen] { *gelesen = fremdZaehler_; };
        lesen << connect(m, &QAbstractItemModel::modelReset, this, neu) << connect(m, &QAbstractItemModel::rowsInserted, this, neu)
              << connect(m, &QAbstractItemModel::rowsRemoved, this, neu) << connect(m, &QAbstractItemModel::layoutChanged, this, neu);
    }
    const QAbstractItemModel* modellVorher = v->model();
    {
        const Befehlsrahmen rahmen(*this, standVorher.isEmpty() ? nullptr : &standVorher, nurTabelle, tabelle, schluessel);
        const QScopedValueRollback<int> ja(bejahen_, bejahen_ + 1);
        if (taste)
            sendeTaste(f, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        else
            sendeTaste(f, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    }
    for (const QMetaObject::Connection& c : lesen) disconnect(c);
    if (!g || !ganzVorher) return;
    // Refused because another program changed a chosen row: the cursor
    // stays on the user's choice, and the same command again touches
    // nothing the user did not choose. A view given another model read it
    // at a time the walk does not know: judged as one that kept its rows.
    const bool abgelehnt = !unter && abgelehntSeit(meldungenVorher);
    if (abgelehnt) cursorNachAblehnungPruefen(g, name, gewaehlt, g->model() == modellVorher ? *gelesen : -1);
    // A window that said it closes (its record gone) lists nothing any more:
    // what is gone from its view is judged by the database alone.
    bool schliesst = false;
    for (int i = meldungenVorher; i < gezeigteMeldungen_.size(); ++i)
        schliesst = schliesst || gezeigteMeldungen_[i].contains(QStringLiteral("wird geschlossen"));
    if (schliesst) {
        if (!standVorher.isEmpty()) loeschungPruefen(g, name, gewaehlt, {}, standVorher, {});
        return;
    }
    bool ganzNachher = true;
    const QList<Zeile> nachher = zeilen(g, &ganzNachher);
    if (!ganzNachher) return;
    // The rows gone from the view: each must be a chosen one or below one.
    QMap<QString, int> bleibt;
    QSet<QString> offen;
    for (const Zeile& z : nachher) {
        ++bleibt[z.pfad + QChar(0) + z.text];
        if (z.aufgeklappt) offen.insert(z.pfad);
    }
    // A row with a key is judged by the database: the view may have read
    // its rows anew, and rows another program changed are gone then.
    const bool mitSchluessel = !standVorher.isEmpty() && ansichtsInhalt(g) == inhaltVorher;
    QList<Zeile> falsch, weg;
    QSet<QString> gezeigtNachher;
    for (const Zeile& z : nachher)
        if (z.schluessel.gueltig()) gezeigtNachher.insert(z.schluessel.schluessel);
    for (const Zeile& z : vorher) {
        int& n = bleibt[z.pfad + QChar(0) + z.text];
        if (n > 0) {
            --n;
            continue;
        }
        // A node whose level is no longer read is not gone.
        const int schnitt = int(z.pfad.lastIndexOf(QLatin1Char('/')));
        if (schnitt > 0 && !offen.contains(z.pfad.left(schnitt))) continue;
        // Under a failure the database is compared whole (stoerungBeenden):
        // a row with a key gone from the view read anew went by another
        // program's hand, or the comparison says so.
        if (z.schluessel.gueltig() && (unter || !standVorher.isEmpty())) {
            if (!unter && mitSchluessel && !gezeigtNachher.contains(z.schluessel.schluessel)) weg << z;
            continue;
        }
        bool gemeint = false;
        for (const Zeile& c : gewaehlt)
            if (c == z || z.pfad.startsWith(c.pfad + QLatin1Char('/'))) gemeint = true;
        if (!gemeint) falsch << z;
    }
    if (!falsch.isEmpty())
        befund(QStringLiteral("%1 in '%2' sollte %3 löschen und hat %4 entfernt, das nicht gewählt war")
                   .arg(name, benenne(g), zeilenInWorten(gewaehlt), zeilenInWorten(falsch.mid(0, 5))));
    if (!standVorher.isEmpty()) loeschungPruefen(g, name, gewaehlt, weg, standVorher, gezeigtNachher);
    if ((!unter && !abgelehnt) || nochmals) return;
    // Not taken: given again at the next step, with the database free; after
    // a refusal on what the window shows now, the chosen rows as they were.
    if (unter)
        for (const Zeile& c : gewaehlt)
            if (!nachher.contains(c)) return;
    nochmalTiefe_ = taktTiefe_;
    // Meanwhile another program may change what it is about to delete.
    nochmal_ = [this, g, gewaehlt, taste] {
        if (g && g->isVisible()) fremdVorBefehl(g, g->currentIndex());
        if (g && g->isVisible()) loeschtaste(g, gewaehlt, taste, true);
    };
}

void Laeufer::loeschungPruefen(QAbstractItemView* v, const QString& taste, const QList<Zeile>& gewaehlt, const QList<Zeile>& weg,
                               const QMap<QString, qortest::Tabelleninhalt>& vorher, const QSet<QString>& gezeigtNachher)
{
    const QString tabelle = vorher.firstKey();
    const auto nachherStand = qortest::zeilenStand(db::Database::programDatabasePath(), [tabelle](const QString& t) {
        return t.compare(tabelle, Qt::CaseInsensitive) == 0;
    });
    if (nachherStand.isEmpty()) return;
    const qortest::Tabelleninhalt& davor = vorher.first();
    const QSet<QString> waren = schluesselDer(davor, tabelle), sind = schluesselDer(nachherStand.first(), tabelle);
    // The chosen rows by the keys they stand under now, with what they showed.
    QHash<QString, const Zeile*> gewaehlteSchluessel;
    // A row with its key field typed over is stored under the key typed
    // before it goes (the command saves the input in hand first).
    for (const Zeile& c : gewaehlt)
        if (c.schluessel.gueltig()) {
            for (const QString& k : schluesselJetzt(tabelle, c.schluessel.schluessel)) gewaehlteSchluessel.insert(k, &c);
            if (!c.schluesselInHand.isEmpty())
                for (const QString& k : schluesselJetzt(tabelle, c.schluesselInHand)) gewaehlteSchluessel.insert(k, &c);
        }
    // A tree's entries below a chosen one go with it.
    QHash<QString, QString> ueber;
    const int index = int(davor.spalten.indexOf(QStringLiteral("FileIndex"))), oben = int(davor.spalten.indexOf(QStringLiteral("FileAbove")));
    if (index >= 0 && oben >= 0)
        for (const QStringList& z : davor.zeilen) ueber.insert(schluessel({z.value(index)}), schluessel({z.value(oben)}));
    auto gemeint = [&](QString k) {
        for (int tiefe = 0; tiefe < 1000 && !k.isEmpty(); ++tiefe) {
            if (gewaehlteSchluessel.contains(k)) return true;
            k = ueber.value(k);
        }
        return false;
    };
    QStringList anders;
    for (const QString& k : waren)
        if (!sind.contains(k) && !gemeint(k)) anders << schluesselInWorten(k);
    anders.sort();
    if (!anders.isEmpty())
        befund(QStringLiteral("%1 in '%2' sollte %3 löschen und hat in %4 %5 gelöscht, das nicht gewählt war")
                   .arg(taste, benenne(v), zeilenInWorten(gewaehlt), tabelle, anders.mid(0, 5).join(QStringLiteral(", "))),
               QStringLiteral("Andere Zeile gelöscht: ") + benenne(v));
    // A chosen row deleted under its key only while it held what the view
    // showed of it: another record under that key, or the record with a
    // field another program changed, is not the one chosen.
    QStringList andererDatensatz;
    for (const qortest::Zeilenaenderung& a : qortest::geaenderterInhalt(vorher, nachherStand)) {
        if (!a.nachher.isEmpty() || a.vorher.isEmpty()) continue;
        QStringList w;
        for (const QString& s : schluesselSpalten(tabelle)) w << a.wert(s);
        const Zeile* c = gewaehlteSchluessel.value(schluessel(w));
        if (!c || c->werte.isEmpty()) continue;
        Werte ohneSchluessel = c->werte;
        for (const QString& s : schluesselSpalten(tabelle)) ohneSchluessel.remove(s);
        if (!haeltWerte(a.spalten, a.vorher, ohneSchluessel) || andererAlsGelesen(a, c->werte, nachherStand.first()))
            andererDatensatz << QStringLiteral("%1 (gezeigt: %2; gelöscht: %3)")
                                    .arg(schluesselInWorten(schluessel(w)), werteInWorten(ohneSchluessel), kurz(a.vorher.join(QLatin1Char('|')), 80));
    }
    if (!andererDatensatz.isEmpty())
        befund(QStringLiteral("%1 in '%2' sollte %3 löschen und hat unter dem Schlüssel einen Datensatz gelöscht, der nicht mehr hielt, "
                              "was die Ansicht zeigte: %4")
                   .arg(taste, benenne(v), zeilenInWorten(gewaehlt), andererDatensatz.mid(0, 3).join(QStringLiteral("; "))),
               QStringLiteral("Anderen Datensatz gelöscht: ") + benenne(v));
    // A row the view no longer shows is gone: the database holds it under
    // no key, neither as shown nor as another program renumbered it.
    QStringList noch;
    for (const Zeile& z : weg) {
        const QString k = z.schluessel.schluessel;
        const QString neu = umnummeriert(tabelle, k);
        // Shown under a key another program renumbered it to: the key it
        // left may hold another record now, which the view need not list.
        bool gezeigtUmnummeriert = false;
        for (const QString& n : umnummerierungen(tabelle, k)) gezeigtUmnummeriert = gezeigtUmnummeriert || gezeigtNachher.contains(n);
        if (gezeigtUmnummeriert) continue;
        if (sind.contains(k))
            noch << QLatin1Char('\'') + kurz(z.text, 70) + QLatin1Char('\'');
        else if (!neu.isEmpty() && sind.contains(neu) && !gezeigtNachher.contains(neu))
            noch << QStringLiteral("'%1' (von einem anderen Programm umnummeriert in %2)").arg(kurz(z.text, 70), schluesselInWorten(neu));
    }
    if (!noch.isEmpty())
        befund(QStringLiteral("%1 in '%2' zeigt %3 nicht mehr, als sei es gelöscht, doch die Datenbank hält es noch")
                   .arg(taste, benenne(v), noch.mid(0, 5).join(QStringLiteral(", "))),
               QStringLiteral("Gelöscht gezeigt, noch da: ") + benenne(v));
}

// --- Writes on a chosen row -------------------------------------------------

struct Laeufer::Schreibziel {
    QPointer<QAbstractItemView> v;
    QPersistentModelIndex i;
    QString zelle;                      // the cell in words
    QString alt;                        // its text before
    QString schluessel;                 // an explorer entry's key, unquoted
    QString baumTabelle;                // and its table
    Werte gezeigt;                      // what it showed of the entry: its name and folder
    QString tabelle;                    // a grid's table
    QMap<QString, QString> felder;      // a grid row's values by field, before
    QMap<QString, QString> inHand;      // another row's in hand, by the fields it keeps: written as the cursor leaves it
    bool neuInHand = false;             // a new row in hand elsewhere: stored as the cursor leaves it
    QString anderswo;                   // an entry's key, unquoted, whose name editor was open elsewhere: ended by the click
    int spalte = -1;                    // the grid's column written
    QMap<QString, qortest::Tabelleninhalt> stand;
    int meldungen = 0;
};

std::shared_ptr<Laeufer::Schreibziel> Laeufer::schreibzielMerken(QAbstractItemView* v, const QModelIndex& i)
{
    // Under a failure the database is compared whole (stoerungBeenden).
    if (stoerfall_ || !i.isValid()) return nullptr;
    auto z = std::make_shared<Schreibziel>();
    z->v = v;
    z->i = i;
    z->zelle = zelle(v, i);
    z->alt = i.data().toString();
    z->meldungen = meldungen_;
    if (auto* baum = qobject_cast<KeyedItemView*>(v)) {
        z->schluessel = KeyedItemView::key(baum->itemFromIndex(i.siblingAtColumn(0)));
        z->schluessel.remove(QLatin1Char('"'));
        z->baumTabelle = explorerTabelle(v->window());
        z->gezeigt = gezeigteWerte(v, i);
        // The name editor of another view of the window, open at the start:
        // the click ends it, and its rename is the user's too.
        for (KeyedItemView* anderer : v->window()->findChildren<KeyedItemView*>())
            if (anderer != v && anderer->labelEditing()) {
                z->anderswo = KeyedItemView::key(anderer->itemFromIndex(anderer->currentIndex().siblingAtColumn(0)));
                z->anderswo.remove(QLatin1Char('"'));
            }
    }
    if (db::RecordsetModel* m = datenmodell(v)) {
        QModelIndex q = i;
        while (auto* p = qobject_cast<const QAbstractProxyModel*>(q.model())) q = p->mapToSource(q);
        z->tabelle = m->recordset().tableName();
        z->spalte = q.column();
        if (q.row() < m->storedRowCount())
            for (int c = 0; c < m->columns().size(); ++c)
                if (!m->columns()[c].field.isEmpty() && c != q.column())
                    z->felder.insert(m->columns()[c].field, m->value(q.row(), m->columns()[c].field).toString());
        const int hand = m->pendingRow();
        z->neuInHand = hand >= m->storedRowCount() && hand != q.row();
        if (hand >= 0 && hand != q.row() && hand < m->storedRowCount())
            for (int c = 0; c < m->columns().size(); ++c)
                if (!m->columns()[c].field.isEmpty() && !m->pendingCells().contains(c))
                    z->inHand.insert(m->columns()[c].field, m->value(hand, m->columns()[c].field).toString());
    }
    z->stand = qortest::zeilenStand(db::Database::programDatabasePath());
    if (z->stand.isEmpty()) return nullptr;
    return z;
}

void Laeufer::schreibzielPruefen(const std::shared_ptr<Schreibziel>& z, const QString& eingegeben)
{
    if (!z || stoerfall_) return;
    const auto nachher = qortest::zeilenStand(db::Database::programDatabasePath());
    if (nachher.isEmpty()) return;
    const QList<qortest::Zeilenaenderung> aenderungen = qortest::geaenderteZeilen(z->stand, nachher);
    const bool gesagt = meldungen_ != z->meldungen;
    // A grid's row in hand is written when the cursor leaves it.
    db::RecordsetModel* m = z->v ? datenmodell(z->v) : nullptr;
    // Shown as changed, and stored nowhere.
    if (z->i.isValid() && !eingegeben.trimmed().isEmpty() && !(m && m->hasPending())) {
        const QString gezeigt = z->i.data().toString();
        if (vergleichbar(gezeigt) == vergleichbar(eingegeben) && vergleichbar(gezeigt) != vergleichbar(z->alt) &&
            aenderungen.isEmpty() && !gesagt && !offenerEditor(z->v))
            befund(QStringLiteral("Die Eingabe '%1' in %2 wird gezeigt, ist aber nirgends gespeichert (vorher '%3')")
                       .arg(kurz(eingegeben, 60), z->zelle, kurz(z->alt, 60)),
                   QStringLiteral("Gezeigt, nicht gespeichert: ") + benenne(z->v) + QLatin1Char('/') +
                       QString::number(z->i.column()));
    }
    if (aenderungen.isEmpty()) return;
    // What changed is the row chosen: an explorer entry by its key; a
    // grid's row in its table, by the values the row shows.
    QStringList fremd;
    auto inWorten = [](const qortest::Zeilenaenderung& a) {
        const QStringList& w = a.vorher.isEmpty() ? a.nachher : a.vorher;
        return QStringLiteral("%1 #%2 (%3)").arg(a.tabelle).arg(a.rowid).arg(kurz(w.join(QLatin1Char('|')), 80));
    };
    if (!z->schluessel.isEmpty()) {
        QSet<QString> tabellen;
        for (const auto& a : aenderungen)
            if (a.vorher.contains(z->schluessel) || a.nachher.contains(z->schluessel)) tabellen.insert(a.tabelle);
        auto anderswo = [&](const qortest::Zeilenaenderung& a) {
            return !z->anderswo.isEmpty() && (a.vorher.contains(z->anderswo) || a.nachher.contains(z->anderswo));
        };
        // The entry under its key only while it held what the view showed:
        // not another record another program put under the key, nor the
        // entry after another program changed its name or moved it.
        for (const auto& a : aenderungen) {
            if (a.tabelle.compare(z->baumTabelle, Qt::CaseInsensitive) != 0 || a.vorher.isEmpty() ||
                a.wert(QStringLiteral("FileIndex")) != z->schluessel)
                continue;
            if (!haeltWerte(a.spalten, a.vorher, z->gezeigt))
                fremd << inWorten(a) + QStringLiteral(": hielt nicht mehr, was gezeigt war (%1)").arg(werteInWorten(z->gezeigt));
            else if (!neuAngeordnet(a.tabelle) && andererAlsGelesen(a, z->gezeigt, nachher.value(a.tabelle)))
                fremd << inWorten(a) + QStringLiteral(": ein anderer Datensatz als der gelesene, der umnummeriert in Zeile %1 steht (%2)")
                                           .arg(z->gezeigt.value(kGelesenAus), werteInWorten(z->gezeigt));
        }
        if (tabellen.isEmpty())
            for (const auto& a : aenderungen) {
                if (!anderswo(a)) fremd << inWorten(a);
            }
        else
            for (const auto& a : aenderungen)
                if (tabellen.contains(a.tabelle) && !a.vorher.contains(z->schluessel) && !a.nachher.contains(z->schluessel) &&
                    !anderswo(a))
                    fremd << inWorten(a);
    } else if (!z->tabelle.isEmpty() && !z->felder.isEmpty()) {
        QStringList angelegt;
        for (const auto& a : aenderungen) {
            if (a.tabelle.compare(z->tabelle, Qt::CaseInsensitive) != 0) continue;
            // A row stored while the user changed a stored row: only that
            // row again, under the values it showed, would be the one chosen.
            if (a.vorher.isEmpty()) {
                for (auto it = z->felder.cbegin(); it != z->felder.cend(); ++it)
                    if (a.spalten.contains(it.key(), Qt::CaseInsensitive) &&
                        vergleichbar(a.wert(it.key(), true)) != vergleichbar(it.value())) {
                        angelegt << inWorten(a);
                        break;
                    }
                continue;
            }
            // The row in hand elsewhere, written as the click left it.
            bool inHand = !z->inHand.isEmpty();
            for (auto it = z->inHand.cbegin(); inHand && it != z->inHand.cend(); ++it)
                if (a.spalten.contains(it.key(), Qt::CaseInsensitive) && vergleichbar(a.wert(it.key())) != vergleichbar(it.value()))
                    inHand = false;
            if (inHand) continue;
            for (auto it = z->felder.cbegin(); it != z->felder.cend(); ++it)
                if (a.spalten.contains(it.key(), Qt::CaseInsensitive) && vergleichbar(a.wert(it.key())) != vergleichbar(it.value())) {
                    fremd << inWorten(a) + QStringLiteral(": %1 '%2' statt '%3'").arg(it.key(), a.wert(it.key()), it.value());
                    break;
                }
        }
        if (!angelegt.isEmpty())
            befund(QStringLiteral("Die Eingabe '%1' in %2 hat eine Zeile gespeichert, die niemand eingegeben hat: %3")
                       .arg(kurz(eingegeben, 60), z->zelle, angelegt.mid(0, 3).join(QStringLiteral("; "))),
                   QStringLiteral("Zeile angelegt: ") + benenne(z->v));
    }
    if (!fremd.isEmpty())
        befund(QStringLiteral("Die Eingabe '%1' in %2 hat eine andere Zeile geändert als die gewählte: %3")
                   .arg(kurz(eingegeben, 60), z->zelle, fremd.mid(0, 3).join(QStringLiteral("; "))),
               QStringLiteral("Andere Zeile: ") + benenne(z->v));
}

void Laeufer::verlasseneZeilePruefen(const std::shared_ptr<Schreibziel>& z, int fremdVorher)
{
    const bool inHand = !z->inHand.isEmpty() || z->neuInHand;
    z->meldungen = meldungen_;
    z->inHand.clear();
    z->neuInHand = false;
    if (stoerfall_) return;
    const auto nachher = qortest::zeilenStand(db::Database::programDatabasePath());
    if (nachher.isEmpty()) return;
    const auto vorher = std::exchange(z->stand, nachher);
    // Another program wrote while a question of the save waited.
    if (z->tabelle.isEmpty() || fremdVorher != fremdZaehler_) return;
    // The row left is one row of the view's table: stored, changed, or
    // (a new row in hand) added. Rows of other tables may follow it (what
    // refers to it).
    QStringList geaendert;
    for (const auto& a : qortest::geaenderteZeilen(vorher, nachher))
        if (a.tabelle.compare(z->tabelle, Qt::CaseInsensitive) == 0)
            geaendert << QStringLiteral("%1 #%2 (%3)").arg(a.tabelle).arg(a.rowid).arg(kurz((a.vorher.isEmpty() ? a.nachher : a.vorher).join(QLatin1Char('|')), 80));
    // (A click alone may write its cell: a check box.)
    if (!inHand || geaendert.size() <= 1) return;
    befund(QStringLiteral("Der Klick auf %1 hat beim Verlassen der Zeile in Arbeit mehr als sie geändert: %2")
               .arg(z->zelle, geaendert.mid(0, 3).join(QStringLiteral("; "))),
           QStringLiteral("Verlassene Zeile: ") + benenne(z->v));
}

// --- A second, slow click ---------------------------------------------------

void Laeufer::zweiterKlick(QAbstractItemView* v)
{
    const QScopedValueRollback<int> geprueft(gepruefterBefehl_, gepruefterBefehl_ + 1);
    QPointer<QAbstractItemView> g(v);
    QWidget* modal = QApplication::activeModalWidget();
    const QString fn = fensterName(v->window());
    // The row in hand, or one clicked first.
    QModelIndex reihe = v->currentIndex();
    const QList<QModelIndex> z = sichtbareZellen(v);
    if (z.isEmpty()) return;
    if (!reihe.isValid() || !v->selectionModel() || !v->selectionModel()->isSelected(reihe) || !z.contains(reihe) ||
        zufall_.prozent(30)) {
        reihe = zeileWaehlen(v, z);
        if (!trifft(v, reihe)) return;
        schritt(fn, QStringLiteral("click %1").arg(zelle(v, reihe)));
        const QPersistentModelIndex geklickt(reihe);
        klicke(v->viewport(), mitte(v, reihe));
        if (!g || !geklickt.isValid() || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) return;
        reihe = geklickt;
    }
    fremdVorBefehl(g, reihe);
    if (!g || !reihe.isValid() || QApplication::activeModalWidget() != modal) return;
    // A cell of that row, in any column shown; an entry's name where the
    // view edits only names.
    QList<QModelIndex> zellen;
    for (const QModelIndex& i : sichtbareZellen(g))
        if (i.row() == reihe.row() && i.parent() == reihe.parent() && (!qobject_cast<KeyedItemView*>(g.data()) || i.column() == 0))
            zellen << i;
    if (zellen.isEmpty()) return;
    const QPersistentModelIndex i(zellen.at(zufall_.zahl(int(zellen.size()))));
    if (!trifft(g, i)) return;
    const QString name = QStringLiteral("Streifzug %1").arg(gegangen_ + 1);
    schritt(fn, QStringLiteral("slow second click on %1, then type '%2', Enter").arg(zelle(g, i), name));
    const auto ziel = schreibzielMerken(g, i);
    std::optional<Befehlsrahmen> rahmen;
    if (ziel) rahmen.emplace(*this, &ziel->stand);
    const QScopedValueRollback<int> ja(bejahen_, bejahen_ + 1);
    klicke(g->viewport(), mitte(g, i));
    // The hand rests: what the view opens after a while opens now.
    verzoegerungenAblaufen();
    QCoreApplication::sendPostedEvents();
    if (!g || !i.isValid() || !offenerEditor(g) || QApplication::activeModalWidget() != modal) return;
    QWidget* f = g->window();
    sendeTaste(f, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    tippe(f, QString(), name);
    if (!g || !offenerEditor(g)) return;
    sendeTaste(f, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendPostedEvents();
    if (g) schreibzielPruefen(ziel, name);
}

// --- Rename in place --------------------------------------------------------

void Laeufer::umbenennen(QAbstractItemView* v)
{
    const QList<QModelIndex> z = sichtbareZellen(v);
    if (z.isEmpty()) return;
    QPointer<QAbstractItemView> g(v);
    QWidget* modal = QApplication::activeModalWidget();
    // The entry in hand, or one clicked first: a cell of its row that can be
    // seen (its name may be scrolled out of sight).
    QModelIndex i = v->currentIndex().siblingAtColumn(0);
    if (!z.contains(v->currentIndex()) || zufall_.prozent(50)) {
        const QModelIndex zelleGeklickt = zeileWaehlen(v, z);
        if (!trifft(v, zelleGeklickt)) return;
        schritt(fensterName(v->window()), QStringLiteral("click %1").arg(zelle(v, zelleGeklickt)));
        const QPersistentModelIndex geklickt(zelleGeklickt.siblingAtColumn(0));
        const auto k = klickMerken(v, zelleGeklickt);
        klicke(v->viewport(), mitte(v, zelleGeklickt));
        klickPruefen(k);
        if (!g || !geklickt.isValid() || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget())
            return;
        // F2 names the entry the view stands on: the user gives it only
        // once the click has taken the view there.
        if (g->currentIndex().siblingAtColumn(0) != QModelIndex(geklickt)) {
            protokoll_.notiz(QStringLiteral("Der Klick ließ die Ansicht auf %1: kein F2").arg(zelle(g, g->currentIndex())));
            return;
        }
        i = geklickt;
    }
    const QPersistentModelIndex eintrag(i);
    fremdVorBefehl(g, eintrag);
    if (!g || !eintrag.isValid() || QApplication::activeModalWidget() != modal) return;
    umbenennenMit(g, eintrag, QStringLiteral("Streifzug %1").arg(gegangen_ + 1), false);
}

void Laeufer::umbenennenMit(QAbstractItemView* v, const QPersistentModelIndex& i, const QString& name, bool nochmals)
{
    const QScopedValueRollback<int> geprueft(gepruefterBefehl_, gepruefterBefehl_ + 1);
    QPointer<QAbstractItemView> g(v);
    QWidget* f = v->window();
    QPointer<QWidget> fp(f);
    const QString alt = i.data().toString();
    // F2 names the entry the view stands on: given only while that is the
    // one the walk means (since the failed try, another may be current).
    if (v->currentIndex().siblingAtColumn(0) != QModelIndex(i).siblingAtColumn(0)) {
        if (nochmals) protokoll_.notiz(QStringLiteral("Nicht noch einmal: die Ansicht steht nicht mehr auf %1").arg(zelle(v, i)));
        return;
    }
    schritt(fensterName(f), QStringLiteral("%1F2 on %2, type '%3', Enter")
                                .arg(nochmals ? QStringLiteral("again, the database free: ") : QString(), zelle(v, i), name));
    const bool unter = stoerfall_ != nullptr;
    const int meldungen = meldungen_;
    const auto ziel = schreibzielMerken(g, i);
    {
        std::optional<Befehlsrahmen> rahmen;
        if (ziel) rahmen.emplace(*this, &ziel->stand);
        const QScopedValueRollback<int> ja(bejahen_, bejahen_ + 1);
        sendeTaste(f, Qt::Key_F2, Qt::NoModifier, QString());
        // Only an open name editor makes this a rename; the name typed is
        // the entry's whose editor is open.
        if (!g || !fp || !offenerEditor(g)) return;
        if (g->currentIndex().siblingAtColumn(0) != QModelIndex(i).siblingAtColumn(0)) {
            schritt(fensterName(f), QStringLiteral("Esc: the name editor opened on %1").arg(zelle(g, g->currentIndex())));
            sendeTaste(f, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            return;
        }
        sendeTaste(f, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        tippe(f, QString(), name);
        if (!g || !fp || !offenerEditor(g)) return;
        sendeTaste(f, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }
    if (!g || !i.isValid()) return;
    schreibzielPruefen(ziel, name);
    const bool genommen = vergleichbar(i.data().toString()) == vergleichbar(name);
    const bool gesagt = meldungen_ != meldungen;
    if (!genommen && !gesagt && !offenerEditor(g) && vergleichbar(alt) != vergleichbar(name) && !istWurzel(g, i))
        befund(QStringLiteral("Die Umbenennung von '%1' in '%2' ist ohne ein Wort verworfen worden: der Eintrag heißt "
                              "weiter '%3'")
                   .arg(alt, name, i.data().toString()));
    if (!unter || nochmals || genommen) return;
    nochmalTiefe_ = taktTiefe_;
    nochmal_ = [this, g, i, name] {
        if (g && g->isVisible() && i.isValid()) fremdVorBefehl(g, i);
        if (g && g->isVisible() && i.isValid()) umbenennenMit(g, i, name, true);
    };
}

// --- A cell's entry ---------------------------------------------------------

void Laeufer::zelleingabe(QAbstractItemView* v)
{
    QList<QModelIndex> z, neu;
    const db::RecordsetModel* m = datenmodell(v);
    for (const QModelIndex& i : sichtbareZellen(v))
        if (i.flags() & Qt::ItemIsEditable) {
            z << i;
            QModelIndex q = i;
            while (auto* p = qobject_cast<const QAbstractProxyModel*>(q.model())) q = p->mapToSource(q);
            if (m && q.row() >= m->storedRowCount()) neu << i;
        }
    if (z.isEmpty()) return;
    // Now and then the grid's new row: an entry that adds a row.
    const QPersistentModelIndex i(!neu.isEmpty() && zufall_.prozent(kNeueZeileProzent) ? zufall_.eines(neu) : zeileWaehlen(v, z));
    QString text;
    while (text.isEmpty()) text = zufall_.eines(textvorrat());
    const int abschluss = zufall_.prozent(60) ? 0 : 1;
    QPointer<QAbstractItemView> g(v);
    fremdVorBefehl(v, i);
    if (!g || !i.isValid()) return;
    zelleingabeMit(g, i, text, abschluss, false);
}

void Laeufer::zelleingabeMit(QAbstractItemView* v, const QPersistentModelIndex& i, const QString& text, int abschluss,
                             bool nochmals)
{
    const QScopedValueRollback<int> geprueft(gepruefterBefehl_, gepruefterBefehl_ + 1);
    QPointer<QAbstractItemView> g(v);
    QWidget* f = v->window();
    QPointer<QWidget> fp(f);
    const QString taste = abschluss ? QStringLiteral("Enter") : QStringLiteral("Tab");
    // A cell scrolled away is not clicked again.
    if (!trifft(v, i)) return;
    schritt(fensterName(f), QStringLiteral("%1click %2, type %3, %4")
                                .arg(nochmals ? QStringLiteral("again, the database free: ") : QString(), zelle(v, i),
                                     streifzug::inWorten(text), taste));
    const bool unter = stoerfall_ != nullptr;
    const QString alt = i.data().toString();
    int meldungen = meldungen_;
    int meldungenIndex = int(gezeigteMeldungen_.size());
    QString eingegeben;
    bool amZiel = true;
    const auto ziel = schreibzielMerken(v, i);
    {
        std::optional<Befehlsrahmen> rahmen;
        if (ziel) rahmen.emplace(*this, &ziel->stand);
        const QScopedValueRollback<int> ja(bejahen_, bejahen_ + 1);
        QWidget* modal = QApplication::activeModalWidget();
        const int fremdVorher = fremdZaehler_;
        klicke(v->viewport(), mitte(v, i));
        if (!g || !fp || !i.isValid() || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget())
            return;
        // The click left another row in hand: its save, and what was said
        // of it, is that row's input, not this cell's.
        if (ziel) verlasseneZeilePruefen(ziel, fremdVorher);
        meldungen = meldungen_;
        meldungenIndex = int(gezeigteMeldungen_.size());
        tippe(f, QString(), text);
        if (!g || !fp) return;
        // What the cell's editor holds is what the user entered. A cell left
        // with a refused entry keeps the cursor: the keys then went to that
        // cell, and what is said afterwards is said of it.
        amZiel = g->currentIndex() == QModelIndex(i);
        if (QLineEdit* e = zeileDes(offenerEditor(g))) eingegeben = e->text();
        if (abschluss)
            sendeTaste(f, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else
            sendeTaste(f, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    }
    if (!g || !i.isValid() || eingegeben.trimmed().isEmpty()) return;
    if (amZiel) schreibzielPruefen(ziel, eingegeben);
    const QString neu = i.data().toString();
    const bool gesagt = meldungen_ != meldungen;
    // A refused entry may keep the cell in editing.
    const bool haelt = offenerEditor(g) && g->currentIndex() == QModelIndex(i);
    const bool genommen = neu != alt || vergleichbar(eingegeben) == vergleichbar(alt);
    // A drop without a word counts when the same entry was just refused
    // with a message while the database failed, and now, with the database
    // free, neither takes nor says why not. A field the row does not use (a
    // heading line's work fields, which Tab passes over) is emptied when the
    // row is written, by design: its entry may go then, as the failed write
    // of the row said nothing of that field.
    auto* raster = qobject_cast<ProtokollGrid*>(g.data());
    const bool unbenutzt = raster && raster->zelleUeberspringen && raster->zelleUeberspringen(i.row(), i.column());
    if (amZiel && nochmals && !genommen && !gesagt && !haelt && !unbenutzt)
        befund(QStringLiteral("Die Eingabe '%1' in %2 ist ohne ein Wort verworfen worden: die Zelle zeigt weiter '%3'")
                   .arg(kurz(eingegeben, 60), zelle(g, i), kurz(neu, 60)));
    // The program's data grid keeps a refused entry in its cell: after a
    // message to a Tab that stays in the row, the cursor is still there.
    const bool bleibtInZeile = abschluss == 0 && i.column() + 1 < i.model()->columnCount(i.parent());
    if (amZiel && gesagt && bleibtInZeile && g->inherits("ProtokollGrid") && g->currentIndex() != QModelIndex(i))
        befund(QStringLiteral("Nach der Meldung '%1' zur Eingabe '%2' in %3 steht der Cursor auf %4: die abgelehnte "
                              "Eingabe hält ihre Zelle nicht")
                   .arg(kurz(gezeigteMeldungen_.value(meldungenIndex), 70), kurz(eingegeben, 40), zelle(g, i),
                        zelle(g, g->currentIndex())));
    if (!unter || nochmals || genommen || !gesagt) return;
    nochmalTiefe_ = taktTiefe_;
    nochmal_ = [this, g, i, text, abschluss] {
        if (g && g->isVisible() && i.isValid()) fremdVorBefehl(g, i);
        if (g && g->isVisible() && i.isValid()) zelleingabeMit(g, i, text, abschluss, true);
    };
}

}  // namespace streifzug
