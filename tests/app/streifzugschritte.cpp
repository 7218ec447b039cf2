// The kinds of steps of the walk through the windows (streifzug.h): a step
// in a window (a click, a key, typed text, a drag, a resize, the wheel), in
// a menu or a list that is open, an answer to a message, a file chosen, and
// the clean-up that closes the windows once the steps are done.
#include "tests/app/streifzug.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/hauptfenster.h"
#include "core/messages.h"
#include "tests/app/streifzuganlage.h"
#include "tests/app/streifzughand.h"

namespace streifzug {

namespace {

// After the last step the walk closes its windows in at most this many steps.
constexpr int kAufraeumSchritte = 80;
// With failures on, this share of the steps in the walk's own window closes
// it to open it again while the database is held (in percent).
constexpr int kWiederOeffnenProzent = 6;
// The same message this many times in a row: the user drops the edit in
// hand that brings it back, by Esc, Esc.
constexpr int kGleicheMeldungen = 3;

struct Taste {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mod;
    const char* text;
    int gewicht;
};

const Taste kTasten[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 10},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b", 6},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 8},
    {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, "", 4},
    {"Up", Qt::Key_Up, Qt::NoModifier, "", 4},
    {"Down", Qt::Key_Down, Qt::NoModifier, "", 6},
    {"Left", Qt::Key_Left, Qt::NoModifier, "", 2},
    {"Right", Qt::Key_Right, Qt::NoModifier, "", 3},
    {"Page Up", Qt::Key_PageUp, Qt::NoModifier, "", 2},
    {"Page Down", Qt::Key_PageDown, Qt::NoModifier, "", 3},
    {"Home", Qt::Key_Home, Qt::NoModifier, "", 2},
    {"End", Qt::Key_End, Qt::NoModifier, "", 2},
    {"Del", Qt::Key_Delete, Qt::NoModifier, "\x7f", 4},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 2},
    {"Space", Qt::Key_Space, Qt::NoModifier, " ", 3},
    {"F2", Qt::Key_F2, Qt::NoModifier, "", 3},
    {"F4", Qt::Key_F4, Qt::NoModifier, "", 1},
    {"F8", Qt::Key_F8, Qt::NoModifier, "", 2},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", 2},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "\x16", 2},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "\x18", 1},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", 2},
    {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, "\x06", 1},
    {"Ctrl+H", Qt::Key_H, Qt::ControlModifier, "\x08", 1},
    {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, "\x04", 1},
};

// The letters of the access keys a window shows ("&Planen" -> 'p').
QString kuerzel(QWidget* fenster)
{
    QString buchstaben;
    auto nimm = [&](const QString& t) {
        const qsizetype i = t.indexOf(QLatin1Char('&'));
        if (i >= 0 && i + 1 < t.size() && t[i + 1].isLetter() && !buchstaben.contains(t[i + 1].toLower()))
            buchstaben += t[i + 1].toLower();
    };
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != fenster) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) nimm(b->text());
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) nimm(l->text());
        if (auto* mb = qobject_cast<QMenuBar*>(w))
            for (QAction* a : mb->actions()) nimm(a->text());
    }
    if (buchstaben.isEmpty()) buchstaben = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    return buchstaben;
}

}  // namespace

// --- Steps ------------------------------------------------------------------

void Laeufer::schrittImFenster(QWidget* f)
{
    aktiviere(f);
    const QList<Kandidat> k = kandidaten(f);
    double summe = 0;
    for (const Kandidat& c : k) summe += c.gewicht;
    double wahl = double(zufall_.zahl(1000000)) / 1000000.0 * summe;
    for (const Kandidat& c : k) {
        wahl -= c.gewicht;
        if (wahl < 0) {
            c.tun();
            return;
        }
    }
    if (!k.isEmpty()) k.last().tun();
}

QList<Laeufer::Kandidat> Laeufer::kandidaten(QWidget* f)
{
    QList<Kandidat> k;
    const QString fn = fensterName(f);
    QList<QWidget*> alle{f};
    alle += f->findChildren<QWidget*>();
    for (QWidget* w : alle) {
        if (w->window() != f || !w->isVisible() || !w->isEnabled() || (w != f && w->visibleRegion().isEmpty())) continue;
        QPointer<QWidget> g(w);
        if (auto* mb = qobject_cast<QMenuBar*>(w)) {
            QList<QAction*> titel;
            for (QAction* a : mb->actions())
                if (a->isVisible() && a->isEnabled() && !a->isSeparator()) titel << a;
            if (!titel.isEmpty())
                k << Kandidat{14, [this, fn, g, titel] {
                                  QAction* a = zufall_.eines(titel);
                                  schritt(fn, QStringLiteral("menu '%1'").arg(ohneKuerzel(a->text())));
                                  if (auto* mb = qobject_cast<QMenuBar*>(g.data())) klicke(mb, mb->actionGeometry(a).center());
                              }};
        } else if (auto* tb = qobject_cast<QTabBar*>(w)) {
            if (tb->count() > 1)
                k << Kandidat{8, [this, fn, g] {
                                  auto* tb = qobject_cast<QTabBar*>(g.data());
                                  const int i = zufall_.zahl(tb->count());
                                  schritt(fn, QStringLiteral("click tab '%1'").arg(ohneKuerzel(tb->tabText(i))));
                                  klicke(tb, tb->tabRect(i).center());
                              }};
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            if (h->count() > 0)
                k << Kandidat{5, [this, fn, g] {
                                  auto* h = qobject_cast<QHeaderView*>(g.data());
                                  QList<int> sichtbar;
                                  for (int s = 0; s < h->count(); ++s) {
                                      const int l = h->logicalIndex(s);
                                      const int pos = h->sectionViewportPosition(l);
                                      if (!h->isSectionHidden(l) && pos >= 0 && pos < (h->orientation() == Qt::Horizontal ? h->width() : h->height()))
                                          sichtbar << l;
                                  }
                                  if (sichtbar.isEmpty()) return;
                                  const int l = zufall_.eines(sichtbar);
                                  const QString name = h->model() ? kurz(h->model()->headerData(l, h->orientation()).toString()) : QString();
                                  const int pos = h->sectionViewportPosition(l), groesse = h->sectionSize(l);
                                  const QPoint mittePunkt = h->orientation() == Qt::Horizontal ? QPoint(pos + groesse / 2, h->height() / 2)
                                                                                           : QPoint(h->width() / 2, pos + groesse / 2);
                                  const int art = zufall_.zahl(100);
                                  if (art < 70) {
                                      schritt(fn, QStringLiteral("click header '%1'").arg(name));
                                      klicke(h, mittePunkt);
                                  } else if (art < 80) {
                                      schritt(fn, QStringLiteral("double-click header '%1'").arg(name));
                                      klicke(h, mittePunkt, Qt::LeftButton, true);
                                  } else if (art < 88) {
                                      schritt(fn, QStringLiteral("right-click header '%1'").arg(name));
                                      klicke(h, mittePunkt, Qt::RightButton);
                                  } else {
                                      // The section's edge, dragged wider.
                                      const QPoint rand = h->orientation() == Qt::Horizontal ? QPoint(pos + groesse - 1, h->height() / 2)
                                                                                         : QPoint(h->width() / 2, pos + groesse - 1);
                                      const QPoint weiter = rand + (h->orientation() == Qt::Horizontal ? QPoint(40, 0) : QPoint(0, 20));
                                      schritt(fn, QStringLiteral("drag the edge of header '%1'").arg(name));
                                      zieheMaus(h, rand, h, weiter);
                                  }
                              }};
        } else if (qobject_cast<QAbstractItemView*>(w)) {
            k << Kandidat{60, [this, g] {
                              if (auto* v = qobject_cast<QAbstractItemView*>(g.data())) zeilenschritt(v);
                          }};
            k << Kandidat{3, [this, g] {
                              if (auto* v = qobject_cast<QAbstractItemView*>(g.data())) rad(v->viewport());
                          }};
        } else if (qobject_cast<QAbstractButton*>(w)) {
            // The scroll buttons of tab bars and the like go with their owner.
            if (w->parentWidget() && qobject_cast<QTabBar*>(w->parentWidget())) continue;
            k << Kandidat{10, [this, fn, g] {
                              if (!g) return;
                              schritt(fn, QStringLiteral("click '%1'").arg(benenne(g)));
                              klicke(g, g->rect().center());
                          }};
        } else if (qobject_cast<QComboBox*>(w)) {
            k << Kandidat{12, [this, fn, g] {
                              auto* c = qobject_cast<QComboBox*>(g.data());
                              if (!c) return;
                              // An editable box opens its list from the arrow at its right end.
                              const QPoint p = c->isEditable() ? QPoint(c->width() - 6, c->height() / 2) : c->rect().center();
                              schritt(fn, QStringLiteral("click combo box '%1'").arg(benenne(c)));
                              klicke(c, p);
                          }};
            k << Kandidat{2, [this, g] {
                              if (g) rad(g);
                          }};
        } else if (istTextfeld(w)) {
            k << Kandidat{25, [this, g] {
                              if (g) texteingabe(g);
                          }};
            if (qobject_cast<QAbstractSpinBox*>(w))
                k << Kandidat{2, [this, g] {
                                  if (g) rad(g);
                              }};
        } else if (qobject_cast<QScrollBar*>(w)) {
            k << Kandidat{2, [this, fn, g] {
                              if (!g) return;
                              const bool vorne = zufall_.prozent(50);
                              const QPoint p = qobject_cast<QScrollBar*>(g.data())->orientation() == Qt::Vertical
                                                   ? QPoint(g->width() / 2, vorne ? g->height() / 4 : g->height() * 3 / 4)
                                                   : QPoint(vorne ? g->width() / 4 : g->width() * 3 / 4, g->height() / 2);
                              schritt(fn, QStringLiteral("click scroll bar of '%1'").arg(benenne(g->parentWidget())));
                              klicke(g, p);
                          }};
        } else if (w != f && (w->testAttribute(Qt::WA_SetCursor) ||
                              (!QByteArray(w->metaObject()->className()).startsWith('Q') && w->findChildren<QWidget*>().isEmpty()))) {
            // The program's own widgets without children (a picture, a grip)
            // and whatever shows a cursor of its own (a splitter): clicked
            // and dragged.
            k << Kandidat{3, [this, fn, g] {
                              if (!g) return;
                              const QPoint p = g->rect().center();
                              const int art = zufall_.zahl(100);
                              if (art < 40) {
                                  schritt(fn, QStringLiteral("click '%1'").arg(benenne(g)));
                                  klicke(g, p);
                              } else if (art < 60) {
                                  schritt(fn, QStringLiteral("double-click '%1'").arg(benenne(g)));
                                  klicke(g, p, Qt::LeftButton, true);
                              } else if (art < 75) {
                                  schritt(fn, QStringLiteral("right-click '%1'").arg(benenne(g)));
                                  klicke(g, p, Qt::RightButton);
                              } else {
                                  const int dx = (zufall_.prozent(50) ? -1 : 1) * (40 + zufall_.zahl(200));
                                  schritt(fn, QStringLiteral("drag '%1' by %2 pixels").arg(benenne(g)).arg(dx));
                                  zieheMaus(g, p, g, p + QPoint(dx, 0));
                              }
                          }};
        }
    }
    k << Kandidat{40, [this, f] { taste(f); }};
    const bool istHaupt = f == hauptfenster::fenster();
    QPointer<QWidget> fp(f);
    // The window's size, or that of a window inside it, by its frame.
    if (f->minimumSize() != f->maximumSize())
        k << Kandidat{2, [this, fp] {
                          if (fp) groesse(fp);
                      }};
    for (QMdiSubWindow* sub : f->findChildren<QMdiSubWindow*>())
        if (sub->isVisible() && !sub->isMinimized() && !sub->isMaximized()) {
            QPointer<QWidget> sp(sub);
            k << Kandidat{1, [this, sp] {
                              if (sp) groesse(sp);
                          }};
        }
    // The commands whose effect the walk checks.
    for (const Kandidat& c : gepruefteBefehle(f)) k << Kandidat{c.gewicht / 2, c.tun};
    if (hatSchliessfeld(f))
        k << Kandidat{istHaupt ? 0.3 : 4.0, [this, fn, fp] {
                      if (!fp) return;
                      schritt(fn, QStringLiteral("close window"));
                      schliesse(fp);
                  }};
    // The walk's own window closed to be opened again at once, with the
    // database held (see takt): what it shows then is read anew or not at
    // all. A share of the steps in it, however many widgets it has.
    if (fehler_ && mitHeim_ && f == heimFenster_ && hatSchliessfeld(f)) {
        double summe = 0;
        for (const Kandidat& c : k) summe += c.gewicht;
        k << Kandidat{summe * kWiederOeffnenProzent / (100.0 - kWiederOeffnenProzent), [this, fn, fp] {
                      if (!fp) return;
                      schritt(fn, QStringLiteral("close window, to open it again"));
                      wiederOeffnen_ = true;
                      schliesse(fp);
                  }};
    }
    if (!QApplication::activeModalWidget()) {
        QList<QPointer<QWidget>> andere;
        for (const QPointer<QWidget>& o : fenster_)
            if (o && o != f && o->isVisible()) andere << o;
        if (!andere.isEmpty()) {
            // Back to the walk's own window more often than away from it.
            const bool zurueck = mitHeim_ && heimOffen() && heimFenster_ != f;
            k << Kandidat{zurueck ? 30.0 : 3.0, [this, andere, zurueck] {
                              QPointer<QWidget> o = zurueck && heimFenster_ ? heimFenster_ : zufall_.eines(andere);
                              if (!o) return;
                              schritt(QString(), QStringLiteral("switch to window '%1'").arg(fensterName(o)));
                              aktuell_ = o;
                              aktiviere(o);
                          }};
        }
    }
    return k;
}

void Laeufer::zeilenschritt(QAbstractItemView* v)
{
    const QString fn = fensterName(v->window());
    const QString name = benenne(v);
    QPointer<QAbstractItemView> g(v);
    const QList<QModelIndex> z = sichtbareZellen(v);
    // Empty space below the last row: a click there clears the selection.
    int unten = 0;
    for (const QModelIndex& i : z) unten = qMax(unten, v->visualRect(i).bottom());
    const bool leer = unten + 12 < v->viewport()->height();
    if (z.isEmpty() || (leer && zufall_.prozent(8))) {
        const QPoint p(v->viewport()->width() / 2, qMin(v->viewport()->height() - 3, unten + 8));
        const bool rechts = zufall_.prozent(40);
        schritt(fn, QStringLiteral("%1 empty space in '%2'").arg(rechts ? QStringLiteral("right-click") : QStringLiteral("click"), name));
        klicke(v->viewport(), p, rechts ? Qt::RightButton : Qt::LeftButton);
        return;
    }
    const QModelIndex i = z.at(zufall_.zahl(int(z.size())));
    if (!trifft(v, i)) return;
    const QString wo = zelle(v, i);
    const QPoint p = mitte(v, i);
    auto* baum = qobject_cast<QTreeView*>(v);
    const QModelIndex erste = i.siblingAtColumn(0);
    const int art = zufall_.zahl(100);
    if (art < 33) {
        schritt(fn, QStringLiteral("click %1").arg(wo));
        const auto k = klickMerken(v, i);
        klicke(v->viewport(), p);
        klickPruefen(k);
    } else if (art < 45) {
        // Rows added to the selection, or a range of them.
        const bool strg = art < 39;
        schritt(fn, QStringLiteral("%1 %2").arg(strg ? QStringLiteral("Ctrl+click") : QStringLiteral("Shift+click"), wo));
        klicke(v->viewport(), p, Qt::LeftButton, false, strg ? Qt::ControlModifier : Qt::ShiftModifier);
    } else if (art < 65) {
        schritt(fn, QStringLiteral("double-click %1").arg(wo));
        klicke(v->viewport(), p, Qt::LeftButton, true);
    } else if (art < 80) {
        schritt(fn, QStringLiteral("right-click %1").arg(wo));
        klicke(v->viewport(), p, Qt::RightButton);
    } else if (art < 90 && baum && i.model()->hasChildren(erste) && (baum->rootIsDecorated() || erste.parent().isValid())) {
        // The expand arrow left of the node.
        const QRect r = v->visualRect(erste);
        const QPoint pfeil(qMax(1, r.left() - baum->indentation() / 2), r.center().y());
        schritt(fn, QStringLiteral("click the expand arrow of %1").arg(wo));
        klicke(v->viewport(), pfeil);
    } else {
        // A drag to another row of this view, or to another view of the window.
        QList<QAbstractItemView*> ziele;
        for (QAbstractItemView* o : v->window()->findChildren<QAbstractItemView*>())
            if (o->isVisible() && o->isEnabled() && !qobject_cast<QHeaderView*>(o) && o->window() == v->window()) ziele << o;
        QAbstractItemView* nach = ziele.isEmpty() ? v : ziele.at(zufall_.zahl(int(ziele.size())));
        const QList<QModelIndex> zz = sichtbareZellen(nach);
        const QModelIndex j = zz.isEmpty() ? QModelIndex() : zz.at(zufall_.zahl(int(zz.size())));
        const QPoint q = j.isValid() ? mitte(nach, j) : nach->viewport()->rect().center();
        schritt(fn, QStringLiteral("drag %1 to %2 in '%3'").arg(wo, zelle(nach, j), benenne(nach)));
        std::unique_ptr<QMimeData> mime(v->model()->mimeData({i}));
        QPointer<QAbstractItemView> ziel(nach);
        zieheMaus(v->viewport(), p, nach->viewport(), q);
        // The window system's drag ends at once here; the drop comes as it would.
        if (mime && ziel && g) fallenLassen(ziel->viewport(), q, mime.get());
    }
}

void Laeufer::rad(QWidget* w)
{
    QPointer<QWidget> g(w);
    const QPoint p(w->width() / 2, w->height() / 2);
    const int rasten = (zufall_.prozent(50) ? 1 : -1) * (1 + zufall_.zahl(3));
    QWidget* benannt = w;
    if (auto* v = qobject_cast<QAbstractItemView*>(w->parentWidget()); v && v->viewport() == w) benannt = v;
    schritt(fensterName(w->window()), QStringLiteral("turn the mouse wheel %1 by %2 over '%3'")
                                          .arg(rasten > 0 ? QStringLiteral("up") : QStringLiteral("down"))
                                          .arg(qAbs(rasten))
                                          .arg(benenne(benannt)));
    if (g) drehe(g, p, rasten);
}

void Laeufer::groesse(QWidget* fenster)
{
    // Dragged by a corner of its frame: smaller or larger, within its limits.
    const QSize jetzt = fenster->size();
    const int prozentB = 40 + zufall_.zahl(120), prozentH = 40 + zufall_.zahl(120);
    const QSize neu = QSize(jetzt.width() * prozentB / 100, jetzt.height() * prozentH / 100)
                          .expandedTo(fenster->minimumSize())
                          .boundedTo(fenster->maximumSize())
                          .expandedTo(QSize(1, 1));
    const QString name = qobject_cast<QMdiSubWindow*>(fenster) ? QStringLiteral("window '%1' inside").arg(fensterName(fenster))
                                                               : QStringLiteral("the window");
    schritt(fensterName(fenster->window()),
            QStringLiteral("resize %1 to %2 x %3").arg(name).arg(neu.width()).arg(neu.height()));
    fenster->resize(neu);
}

void Laeufer::texteingabe(QWidget* box)
{
    QWidget* f = box->window();
    const QString fn = fensterName(f);
    const QString name = wo(box);
    const QString text = zufall_.eines(textvorrat());
    QPointer<QWidget> g(box);
    QWidget* klickziel = box;
    if (auto* t = qobject_cast<QAbstractScrollArea*>(box)) klickziel = t->viewport();
    auto fokussiere = [&] {
        // A click that moves the focus into the box, as a user does first.
        if (g && QApplication::focusWidget() != g.data() && !(g->focusProxy() && QApplication::focusWidget() == g->focusProxy()))
            klicke(klickziel, klickziel->rect().center());
    };
    const int art = zufall_.zahl(100);
    if (art < 12) {
        QList<QWidget*> andere;
        for (QWidget* w : f->findChildren<QWidget*>())
            if (w != box && w->isVisible() && w->isEnabled() && istTextfeld(w) && w->window() == f) andere << w;
        if (!andere.isEmpty()) {
            zieheText(box);
            return;
        }
    }
    if (art < 30) {
        schritt(fn, QStringLiteral("paste %1 in %2").arg(inWorten(text), name));
        fokussiere();
        QApplication::clipboard()->setText(text);
        if (g) sendeTaste(f, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    } else if (text.isEmpty()) {
        schritt(fn, QStringLiteral("empty %1").arg(name));
        fokussiere();
        sendeTaste(f, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        sendeTaste(f, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    } else {
        schritt(fn, QStringLiteral("type %1 in %2").arg(inWorten(text), name));
        fokussiere();
        tippe(f, name, text);
    }
    abschluss(f);
}

void Laeufer::zieheText(QWidget* quelle)
{
    QWidget* f = quelle->window();
    QList<QWidget*> andere;
    for (QWidget* w : f->findChildren<QWidget*>())
        if (w != quelle && w->isVisible() && w->isEnabled() && istTextfeld(w) && w->window() == f) andere << w;
    QWidget* ziel = andere.at(zufall_.zahl(int(andere.size())));
    schritt(fensterName(f), QStringLiteral("drag the text of %1 to %2").arg(wo(quelle), wo(ziel)));
    QWidget* a = quelle;
    if (auto* t = qobject_cast<QAbstractScrollArea*>(quelle)) a = t->viewport();
    QWidget* b = ziel;
    if (auto* t = qobject_cast<QAbstractScrollArea*>(ziel)) b = t->viewport();
    QPointer<QWidget> pa(a), pb(b);
    // Selected by a double click, then dragged.
    klicke(a, a->rect().center(), Qt::LeftButton, true);
    if (!pa || !pb) return;
    QString text;
    if (auto* e = qobject_cast<QLineEdit*>(quelle)) text = e->selectedText();
    if (auto* t = qobject_cast<QTextEdit*>(quelle)) text = t->textCursor().selectedText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(quelle)) text = t->textCursor().selectedText();
    zieheMaus(a, a->rect().center(), b, b->rect().center());
    if (!pb || text.isEmpty()) return;
    QMimeData mime;
    mime.setText(text);
    fallenLassen(pb, pb->rect().center(), &mime);
}

void Laeufer::tippe(QWidget* fenster, const QString&, const QString& text)
{
    QPointer<QWidget> f(fenster);
    QWidget* modal = QApplication::activeModalWidget();
    const int aufgegangen = aufgegangen_;
    for (const QChar c : text) {
        // A key that opened or closed a window ends the typing, also when
        // the window it opened (a blank on a button) has closed again by the
        // time the key returns: the rest would go elsewhere.
        if (!f || !f->isVisible() || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget() ||
            aufgegangen_ != aufgegangen)
            return;
        const Qt::Key key = c.unicode() < 0x100 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        const Qt::KeyboardModifiers mod = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        sendeTaste(f, key, mod, QString(c));
    }
}

// A typed text is often finished by a key, as users do.
void Laeufer::abschluss(QWidget* fenster)
{
    QPointer<QWidget> f(fenster);
    if (!f || !f->isVisible() || QApplication::activePopupWidget() || !zufall_.prozent(50)) return;
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != f) return;
    static const Taste abschluesse[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 0},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 0},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, "", 0},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b", 0},
    };
    const int i = zufall_.zahl(10);
    const Taste& t = abschluesse[i < 5 ? 0 : i < 8 ? 1 : i < 9 ? 2 : 3];
    schritt(fensterName(f), QString::fromLatin1(t.name));
    sendeTaste(f, t.key, t.mod, QString::fromLatin1(t.text));
}

void Laeufer::taste(QWidget* f)
{
    const QString fn = fensterName(f);
    if (zufall_.prozent(30)) {
        // Typed into whatever has the focus (a grid's cell takes the first key).
        const QString text = zufall_.eines(textvorrat());
        if (text.isEmpty()) return;
        const QString wohin = fokusName(f);
        schritt(fn, QStringLiteral("type %1 in %2").arg(inWorten(text), wohin));
        tippe(f, wohin, text);
        abschluss(f);
        return;
    }
    int summe = 0;
    for (const Taste& t : kTasten) summe += t.gewicht;
    summe += 5;   // Alt with a letter
    int wahl = zufall_.zahl(summe);
    for (const Taste& t : kTasten) {
        wahl -= t.gewicht;
        if (wahl < 0) {
            schritt(fn, QStringLiteral("%1 in %2").arg(QString::fromLatin1(t.name), fokusName(f)));
            sendeTaste(f, t.key, t.mod, QString::fromLatin1(t.text));
            return;
        }
    }
    const QString buchstaben = kuerzel(f);
    const QChar b = buchstaben.at(zufall_.zahl(int(buchstaben.size())));
    schritt(fn, QStringLiteral("Alt+%1").arg(b.toUpper()));
    sendeTaste(f, Qt::Key(b.toUpper().unicode()), Qt::AltModifier, QString(b));
}

void Laeufer::schrittImMenue(QMenu* m)
{
    const QString mn = fensterName(m);
    QList<QAction*> eintraege;
    for (QAction* a : m->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() && !m->actionGeometry(a).isEmpty()) eintraege << a;
    if (eintraege.isEmpty() || zufall_.prozent(10)) {
        schritt(mn, QStringLiteral("Esc"));
        sendeTaste(m, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        return;
    }
    QAction* a = zufall_.eines(eintraege);
    schritt(mn, QStringLiteral("choose '%1'").arg(ohneKuerzel(a->text())));
    klicke(m, m->actionGeometry(a).center());
}

void Laeufer::schrittImAufklapper(QWidget* p)
{
    QAbstractItemView* v = nullptr;
    for (QAbstractItemView* o : p->findChildren<QAbstractItemView*>())
        if (o->isVisible() && !qobject_cast<QHeaderView*>(o)) v = o;
    const QList<QModelIndex> z = v ? sichtbareZellen(v) : QList<QModelIndex>();
    const QString name = QStringLiteral("list of '%1'").arg(benenne(p->parentWidget() ? p->parentWidget() : p));
    if (z.isEmpty() || zufall_.prozent(12)) {
        schritt(name, QStringLiteral("Esc"));
        sendeTaste(p, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        return;
    }
    const QModelIndex i = z.at(zufall_.zahl(int(z.size())));
    schritt(name, QStringLiteral("choose '%1'").arg(kurz(i.data().toString())));
    QPoint punkt = mitte(v, i);
    // The hand comes from where it opened the list: a combo box's list
    // takes a click only after the double-click time, or once the mouse
    // has moved on from where it was pressed (by more than 9 pixels).
    // The hand always moves there first, at least that far.
    const QPoint weg = v->viewport()->mapToGlobal(punkt) - letzterDruck();
    if (weg.manhattanLength() <= 12) {
        const QRect r = v->visualRect(i).intersected(v->viewport()->rect());
        punkt.setX(qBound(r.left(), punkt.x() + (weg.x() >= 0 ? 16 : -16), r.right()));
    }
    maus(v->viewport(), punkt, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    klicke(v->viewport(), punkt);
}

// A question answered, for the list of questions and what met them: the
// other program's changes while it waited, its window, its text (numbers
// left out, so that the same question counts as one).
void Laeufer::frageNotieren(QWidget* meldung, const QString& antwort)
{
    const QStringList arten = frageFremd_.take(meldung);
    if (knoepfe(meldung).size() < 2) return;
    static const QRegularExpression zahl(QStringLiteral("[0-9]+"));
    QString text = meldungstext(meldung);
    text.replace(zahl, QStringLiteral("#"));
    QWidget* bezug = nullptr;
    for (auto it = fenster_.crbegin(); it != fenster_.crend() && !bezug; ++it)
        if (*it && *it != meldung && (*it)->isVisible() && !msg::istMeldungsfenster(*it)) bezug = *it;
    QStringList eindeutig;
    for (const QString& a : arten)
        if (!eindeutig.contains(a)) eindeutig << a;
    protokoll_.frage(QStringLiteral("%1 | %2 | %3 | %4")
                         .arg(eindeutig.isEmpty() ? QStringLiteral("-") : eindeutig.join(QLatin1Char(',')),
                              bezug ? QString::fromLatin1(bezug->metaObject()->className()) : QStringLiteral("?"), kurz(text, 90),
                              antwort));
}

void Laeufer::antworte(QWidget* w)
{
    aktiviere(w);
    ++antwortSchritte_;
    // The whole message: a finding after it quotes it with its words and number.
    const QString frage = meldungstext(w).simplified();
    if (auto* d = qobject_cast<QInputDialog*>(w); d && zufall_.prozent(50)) {
        const QString text = zufall_.eines(textvorrat());
        schritt(fensterName(w), QStringLiteral("type %1 in the input box '%2'").arg(inWorten(text), frage));
        frageFremd_.remove(w);
        frageBerichte_.remove(w);
        tippe(w, QString(), text);
        return;
    }
    const QList<QAbstractButton*> b = knoepfe(w);
    if (b.isEmpty()) {
        schritt(fensterName(w), QStringLiteral("Esc to '%1'").arg(frage));
        frageFremd_.remove(w);
        frageBerichte_.remove(w);
        sendeTaste(w, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        return;
    }
    // The same message again and again: the next step drops what brings it.
    gleicheMeldungen_ = meldungstext(w) == letzteMeldung_ ? gleicheMeldungen_ + 1 : 1;
    letzteMeldung_ = meldungstext(w);
    if (gleicheMeldungen_ >= kGleicheMeldungen) {
        abwerfen_ = true;
        gleicheMeldungen_ = 0;
    }
    QAbstractButton* k = zufall_.eines(b);
    // Inside a command the walk checks, the user means it: mostly yes.
    if (bejahen_ > 0 && zufall_.prozent(80))
        for (QAbstractButton* j : b)
            if (ohneKuerzel(j->text()) == QLatin1String("Ja") || ohneKuerzel(j->text()) == QLatin1String("OK")) k = j;
    schritt(fensterName(w), QStringLiteral("answer '%1' to '%2'").arg(benenne(k), frage));
    frageNotieren(w, benenne(k));
    berichteSchuetzen(w, benenne(k));
    klicke(k, k->rect().center());
}

void Laeufer::dateiWaehlen(QWidget* w)
{
    auto* d = qobject_cast<QFileDialog*>(w);
    const QString fn = QStringLiteral("file dialog '%1'").arg(fensterName(w));
    if (zufall_.prozent(25) || dateiordner_.isEmpty()) {
        schritt(fn, QStringLiteral("cancel"));
        d->reject();
        return;
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(d->selectedNameFilter() + d->nameFilters().join(QLatin1Char(' ')));
    const QString endung = m.hasMatch() ? m.captured(1).toLower() : QString();
    QString name;
    if (d->acceptMode() == QFileDialog::AcceptSave && zufall_.prozent(60))
        name = QStringLiteral("Neu%1.%2").arg(++neueDateien_).arg(endung.isEmpty() ? QStringLiteral("txt") : endung);
    else
        name = zufall_.eines(angeboteneDateien(endung));
    schritt(fn, QStringLiteral("choose '%1'").arg(name));
    // The name field has the focus, and a file chosen then is not put into
    // it: the path goes there as the user enters it, and the dialog is ended
    // as by Enter.
    const QString pfad = QDir(dateiordner_).filePath(name);
    if (d->acceptMode() == QFileDialog::AcceptOpen) dateiGewaehlt(pfad, endung);
    d->selectFile(pfad);
    if (auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) feld->setText(pfad);
    static_cast<QDialog*>(d)->accept();
}

void Laeufer::aufraeumen(QWidget* w)
{
    if (++aufgeraeumt_ > kAufraeumSchritte) {
        // Every answer given, every edit dropped, and still open: a window
        // the user cannot leave. Asked to end, the program would leave its
        // event loops and might run on in a loop of its own: the walk ends
        // the process.
        QStringList offen;
        for (const QPointer<QWidget>& o : fenster_)
            if (o && o->isVisible()) offen << QLatin1Char('\'') + fensterName(o) + QLatin1Char('\'');
        befund(QStringLiteral("Die Fenster ließen sich nicht schließen: %1").arg(offen.join(QStringLiteral(", "))));
        protokoll_.ende(gegangen_);
        std::fflush(nullptr);
        std::_Exit(0);
    }
    const QString fn = fensterName(w);
    if (qobject_cast<QMenu*>(w) || w == QApplication::activePopupWidget()) {
        schritt(fn, QStringLiteral("(end) Esc"));
        sendeTaste(w, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    } else if (auto* d = qobject_cast<QInputDialog*>(w); d && d->textValue().isEmpty()) {
        // An input box that takes no empty answer gets a text first.
        aktiviere(w);
        schritt(fn, QStringLiteral("(end) type 'Elektro' in the input box"));
        tippe(w, QString(), QStringLiteral("Elektro"));
    } else if (msg::istMeldungsfenster(w)) {
        aktiviere(w);
        const QList<QAbstractButton*> b = knoepfe(w);
        if (b.isEmpty()) return;
        // The same question again: another answer, until one lets the window go.
        const QString text = meldungstext(w);
        QAbstractButton* k = b.at(aufraeumAntworten_[text]++ % int(b.size()));
        schritt(fn, QStringLiteral("(end) answer '%1' to '%2'").arg(benenne(k), text.simplified()));
        klicke(k, k->rect().center());
    } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
        schritt(fn, QStringLiteral("(end) cancel"));
        d->reject();
    } else {
        // A window: its close box, or the button that cancels (else the one
        // that confirms) when it has none. Still open after that and the
        // answers, an edit in hand holds it (a refused cell, a refused
        // field): the user drops it by Esc, Esc, or empties the field.
        aktiviere(w);
        QPointer<QWidget> g(w);
        const int versuch = schliessversuche_[w]++;
        QWidget* fokus = w->focusWidget();
        if (versuch % 3 == 1) {
            schritt(fn, QStringLiteral("(end) Esc, Esc in %1").arg(fokusName(w)));
            QWidget* modal = QApplication::activeModalWidget();
            sendeTaste(w, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            if (g && g->isVisible() && QApplication::activeModalWidget() == modal)
                sendeTaste(w, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        } else if (versuch % 3 == 2 && fokus && istTextfeld(fokus)) {
            schritt(fn, QStringLiteral("(end) empty %1").arg(fokusName(w)));
            sendeTaste(w, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
            if (g) sendeTaste(w, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        } else if (hatSchliessfeld(w)) {
            schritt(fn, QStringLiteral("(end) close window"));
            schliesse(w);
        } else {
            QAbstractButton* knopf = nullptr;
            for (const char* text : {"Abbrechen", "Abbruch", "Schließen", "Beenden", "Ende", "OK"})
                for (QAbstractButton* b : knoepfe(w))
                    if (!knopf && ohneKuerzel(b->text()).compare(QString::fromUtf8(text), Qt::CaseInsensitive) == 0) knopf = b;
            if (knopf) {
                schritt(fn, QStringLiteral("(end) click '%1'").arg(benenne(knopf)));
                klicke(knopf, knopf->rect().center());
            } else {
                schritt(fn, QStringLiteral("(end) Esc"));
                sendeTaste(w, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            }
        }
    }
    fahreUhren();
}

}  // namespace streifzug
