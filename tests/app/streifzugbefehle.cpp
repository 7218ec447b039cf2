// The walk's failures and the commands whose effect it checks: a row chosen
// and deleted, a node renamed in place, a cell's entry. Each says in the
// protocol what it does; after a step that met a failure the same command
// is given again with the database free and must take effect or say why not.
#include "tests/app/streifzug.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTreeView>

#include "anlage/schluessel.h"
#include "db/database.h"
#include "explorer/ExplorerWindow.h"
#include "tests/app/streifzughand.h"
#include "tests/support/pruefsumme.h"

namespace streifzug {

namespace {

// Rows of a view compared at most: beyond it a delete is not checked.
constexpr int kZeilenGrenze = 6000;
// Of the steps that meet a failure, this share gives a checked command
// where the window has one (in percent); the others any step.
constexpr int kGeprueftProzent = 75;
// Of the failures, this share is a held database (in percent), the rest a
// full disk.
constexpr int kGehaltenProzent = 60;

// A text as the user compares it: without blanks around it, of any case,
// a number by its value.
QString vergleichbar(const QString& t)
{
    const QString s = t.simplified().toCaseFolded();
    bool zahl = false;
    const double d = QLocale(QLocale::German).toDouble(s, &zahl);
    return zahl ? QString::number(d, 'g', 15) : s;
}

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

QList<QAbstractItemView*> ansichten(QWidget* f)
{
    QList<QAbstractItemView*> l;
    for (QAbstractItemView* v : f->findChildren<QAbstractItemView*>())
        if (v->window() == f && v->isVisible() && v->isEnabled() && !qobject_cast<QHeaderView*>(v) && v->model() &&
            !v->visibleRegion().isEmpty())
            l << v;
    return l;
}

}  // namespace

Laeufer::Zeile Laeufer::zeileVon(const QModelIndex& i) const
{
    Zeile z;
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
            Zeile z = zeileVon(i);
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
    for (const QModelIndex& i : erste) l << zeileVon(i);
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
        }
    }
    return k;
}

// --- Failures ---------------------------------------------------------------

void Laeufer::fehlerschritt(QWidget* f)
{
    const Stoerung art = zufall_.prozent(kGehaltenProzent) ? Stoerung::Gehalten : Stoerung::Voll;
    const QList<Kandidat> befehle = gepruefteBefehle(f);
    const bool geprueft = !befehle.isEmpty() && zufall_.prozent(kGeprueftProzent);
    stoerungBeginnen(art);
    if (!geprueft) {
        schrittImFenster(f);
    } else {
        double summe = 0;
        for (const Kandidat& c : befehle) summe += c.gewicht;
        double wahl = double(zufall_.zahl(1000000)) / 1000000.0 * summe;
        for (const Kandidat& c : befehle) {
            wahl -= c.gewicht;
            if (wahl < 0 || &c == &befehle.last()) {
                c.tun();
                break;
            }
        }
    }
    stoerungBeenden();
}

void Laeufer::stoerungBeginnen(Stoerung art)
{
    stoerung_ = art;
    standVorher_ = qortest::tabellenStand(db::Database::programDatabasePath());
    meldungenVorher_ = int(gezeigteMeldungen_.size());
    stoerfall_ = std::make_unique<Stoerfall>(art);
    if (!stoerfall_->wirkt()) {
        protokoll_.notiz(QStringLiteral("Nicht hergestellt: %1").arg(inWorten(art)));
        stoerfall_.reset();
        return;
    }
    stoerTiefe_ = taktTiefe_;
    vorsatz_ = QStringLiteral("[%1] ").arg(inWorten(art));
}

void Laeufer::stoerungBeenden()
{
    if (!stoerfall_) return;
    stoerfall_.reset();
    vorsatz_.clear();
    protokoll_.notiz(QStringLiteral("Wieder frei: %1").arg(inWorten(stoerung_)));
    // A command that failed changes nothing: with the database held nothing
    // can be written; on a full disk what fitted may have been, but a
    // command that said it failed must have stored nothing of it.
    bool gescheitert = stoerung_ == Stoerung::Gehalten;
    for (int i = meldungenVorher_; i < gezeigteMeldungen_.size(); ++i)
        if (meldetVollePlatte(gezeigteMeldungen_[i])) gescheitert = true;
    if (!gescheitert) return;
    const auto nachher = qortest::tabellenStand(db::Database::programDatabasePath());
    if (standVorher_.isEmpty() || nachher.isEmpty()) return;
    const QStringList anders = qortest::geaenderteTabellen(standVorher_, nachher);
    if (!anders.isEmpty())
        befund(QStringLiteral("Ein Befehl, der an der Störung '%1' gescheitert ist, hat doch gespeichert: geändert sind %2")
                   .arg(inWorten(stoerung_), anders.join(QStringLiteral(", "))));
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
        const QModelIndex i = z.at(zufall_.zahl(int(z.size())));
        schritt(fn, QStringLiteral("%1 %2").arg(n ? QStringLiteral("Ctrl+click") : QStringLiteral("click"), zelle(g, i)));
        klicke(g->viewport(), mitte(g, i), Qt::LeftButton, false, n ? Qt::ControlModifier : Qt::NoModifier);
    }
    // A click may open a window or a question: the command is then another.
    if (!g || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) return;
    loeschtaste(g, gewaehlteZeilen(g), zufall_.zahl(2), false);
}

void Laeufer::loeschtaste(QAbstractItemView* v, const QList<Zeile>& gewaehlt, int taste, bool nochmals)
{
    QPointer<QAbstractItemView> g(v);
    QWidget* f = v->window();
    bool ganzVorher = true;
    const QList<Zeile> vorher = zeilen(v, &ganzVorher);
    const QString name = taste ? QStringLiteral("Ctrl+D") : QStringLiteral("Del");
    schritt(fensterName(f), QStringLiteral("%1%2 to delete the chosen %3")
                                .arg(nochmals ? QStringLiteral("again, the database free: ") : QString(), name,
                                     zeilenInWorten(gewaehlt)));
    const bool unter = stoerfall_ != nullptr;
    {
        const QScopedValueRollback<int> ja(bejahen_, bejahen_ + 1);
        if (taste)
            sendeTaste(f, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        else
            sendeTaste(f, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    }
    if (!g || !ganzVorher) return;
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
    QList<Zeile> falsch;
    for (const Zeile& z : vorher) {
        int& n = bleibt[z.pfad + QChar(0) + z.text];
        if (n > 0) {
            --n;
            continue;
        }
        // A node whose level is no longer read is not gone.
        const int schnitt = int(z.pfad.lastIndexOf(QLatin1Char('/')));
        if (schnitt > 0 && !offen.contains(z.pfad.left(schnitt))) continue;
        bool gemeint = false;
        for (const Zeile& c : gewaehlt)
            if (c == z || z.pfad.startsWith(c.pfad + QLatin1Char('/'))) gemeint = true;
        if (!gemeint) falsch << z;
    }
    if (!falsch.isEmpty())
        befund(QStringLiteral("%1 in '%2' sollte %3 löschen und hat %4 entfernt, das nicht gewählt war")
                   .arg(name, benenne(g), zeilenInWorten(gewaehlt), zeilenInWorten(falsch.mid(0, 5))));
    if (!unter || nochmals) return;
    // Not taken: given again at the next step, with the database free.
    for (const Zeile& c : gewaehlt)
        if (!nachher.contains(c)) return;
    nochmalTiefe_ = taktTiefe_;
    nochmal_ = [this, g, gewaehlt, taste] {
        if (g && g->isVisible()) loeschtaste(g, gewaehlt, taste, true);
    };
}

// --- Rename in place --------------------------------------------------------

void Laeufer::umbenennen(QAbstractItemView* v)
{
    const QList<QModelIndex> z = sichtbareZellen(v);
    if (z.isEmpty()) return;
    QPointer<QAbstractItemView> g(v);
    QWidget* modal = QApplication::activeModalWidget();
    // The entry in hand, or one clicked first.
    QModelIndex i = v->currentIndex().siblingAtColumn(0);
    if (!z.contains(v->currentIndex()) || zufall_.prozent(50)) {
        i = z.at(zufall_.zahl(int(z.size()))).siblingAtColumn(0);
        schritt(fensterName(v->window()), QStringLiteral("click %1").arg(zelle(v, i)));
        const QPersistentModelIndex geklickt(i);
        klicke(v->viewport(), mitte(v, i));
        if (!g || !geklickt.isValid() || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget())
            return;
        i = geklickt;
    }
    umbenennenMit(g, QPersistentModelIndex(i), QStringLiteral("Streifzug %1").arg(gegangen_ + 1), false);
}

void Laeufer::umbenennenMit(QAbstractItemView* v, const QPersistentModelIndex& i, const QString& name, bool nochmals)
{
    QPointer<QAbstractItemView> g(v);
    QWidget* f = v->window();
    QPointer<QWidget> fp(f);
    const QString alt = i.data().toString();
    schritt(fensterName(f), QStringLiteral("%1F2 on %2, type '%3', Enter")
                                .arg(nochmals ? QStringLiteral("again, the database free: ") : QString(), zelle(v, i), name));
    const bool unter = stoerfall_ != nullptr;
    const int meldungen = meldungen_;
    {
        const QScopedValueRollback<int> ja(bejahen_, bejahen_ + 1);
        sendeTaste(f, Qt::Key_F2, Qt::NoModifier, QString());
        // Only an open name editor makes this a rename.
        if (!g || !fp || !offenerEditor(g)) return;
        sendeTaste(f, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        tippe(f, QString(), name);
        if (!g || !fp || !offenerEditor(g)) return;
        sendeTaste(f, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }
    if (!g || !i.isValid()) return;
    const bool genommen = vergleichbar(i.data().toString()) == vergleichbar(name);
    const bool gesagt = meldungen_ != meldungen;
    if (!genommen && !gesagt && !offenerEditor(g) && vergleichbar(alt) != vergleichbar(name) && !istWurzel(g, i))
        befund(QStringLiteral("Die Umbenennung von '%1' in '%2' ist ohne ein Wort verworfen worden: der Eintrag heißt "
                              "weiter '%3'")
                   .arg(alt, name, i.data().toString()));
    if (!unter || nochmals || genommen) return;
    nochmalTiefe_ = taktTiefe_;
    nochmal_ = [this, g, i, name] {
        if (g && g->isVisible() && i.isValid()) umbenennenMit(g, i, name, true);
    };
}

// --- A cell's entry ---------------------------------------------------------

void Laeufer::zelleingabe(QAbstractItemView* v)
{
    QList<QModelIndex> z;
    for (const QModelIndex& i : sichtbareZellen(v))
        if (i.flags() & Qt::ItemIsEditable) z << i;
    if (z.isEmpty()) return;
    const QModelIndex i = z.at(zufall_.zahl(int(z.size())));
    QString text;
    while (text.isEmpty()) text = zufall_.eines(textvorrat());
    zelleingabeMit(v, QPersistentModelIndex(i), text, zufall_.prozent(60) ? 0 : 1, false);
}

void Laeufer::zelleingabeMit(QAbstractItemView* v, const QPersistentModelIndex& i, const QString& text, int abschluss,
                             bool nochmals)
{
    QPointer<QAbstractItemView> g(v);
    QWidget* f = v->window();
    QPointer<QWidget> fp(f);
    const QString taste = abschluss ? QStringLiteral("Enter") : QStringLiteral("Tab");
    // A cell scrolled away is not clicked again.
    if (!v->visualRect(i).intersects(v->viewport()->rect())) return;
    schritt(fensterName(f), QStringLiteral("%1click %2, type %3, %4")
                                .arg(nochmals ? QStringLiteral("again, the database free: ") : QString(), zelle(v, i),
                                     streifzug::inWorten(text), taste));
    const bool unter = stoerfall_ != nullptr;
    const QString alt = i.data().toString();
    const int meldungen = meldungen_;
    const int meldungenIndex = int(gezeigteMeldungen_.size());
    QString eingegeben;
    bool amZiel = true;
    {
        const QScopedValueRollback<int> ja(bejahen_, bejahen_ + 1);
        QWidget* modal = QApplication::activeModalWidget();
        klicke(v->viewport(), mitte(v, i));
        if (!g || !fp || !i.isValid() || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget())
            return;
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
    const QString neu = i.data().toString();
    const bool gesagt = meldungen_ != meldungen;
    // A refused entry may keep the cell in editing.
    const bool haelt = offenerEditor(g) && g->currentIndex() == QModelIndex(i);
    const bool genommen = neu != alt || vergleichbar(eingegeben) == vergleichbar(alt);
    // A cell may drop an entry by design (a heading line keeps none in its
    // work fields): a drop without a word counts when the same entry was
    // just refused with a message while the database failed, and now, with
    // the database free, neither takes nor says why not.
    if (amZiel && nochmals && !genommen && !gesagt && !haelt)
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
        if (g && g->isVisible() && i.isValid()) zelleingabeMit(g, i, text, abschluss, true);
    };
}

}  // namespace streifzug
