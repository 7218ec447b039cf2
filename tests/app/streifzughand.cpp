#include "tests/app/streifzughand.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

#include "core/frmMsgBoxTEF.h"
#include "core/modGlobal.h"

namespace streifzug {

namespace {

// The clock of the walk's mouse and key events: it advances by the events,
// never by the wall clock, and far enough after a click that the next one
// is no double click.
ulong g_zeit = 100000;
// Where the last button went down, on the screen.
QPoint g_druck;

}  // namespace

QPoint letzterDruck()
{
    return g_druck;
}

QString ohneKuerzel(QString t)
{
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    t.remove(QChar(0x200b));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.simplified();
}

QString kurz(const QString& t, int n)
{
    const QString s = t.simplified();
    return s.size() <= n ? s : s.left(n) + QStringLiteral("…");
}

// A widget in the protocol's words: its caption, the caption of the label
// that leads to it, its name.
QString benenne(QWidget* w)
{
    if (!w) return QStringLiteral("?");
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QString t = ohneKuerzel(b->text());
        if (t.isEmpty()) t = ohneKuerzel(b->toolTip());
        if (t.isEmpty())
            if (auto* tb = qobject_cast<QToolButton*>(w); tb && tb->defaultAction())
                t = ohneKuerzel(tb->defaultAction()->text());
        if (!t.isEmpty()) return t;
    }
    // The line edit of a combo box or a spin box goes by its owner.
    if (w->parentWidget() && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
        w = w->parentWidget();
    for (QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w && !ohneKuerzel(l->text()).isEmpty()) return ohneKuerzel(l->text());
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->placeholderText().isEmpty()) return e->placeholderText();
    return QString::fromLatin1(w->metaObject()->className());
}

QString fensterName(QWidget* w)
{
    if (!w) return QStringLiteral("?");
    if (auto* m = qobject_cast<QMenu*>(w))
        return m->title().isEmpty() ? QStringLiteral("Kontextmenü") : QStringLiteral("Menü '%1'").arg(ohneKuerzel(m->title()));
    if (!w->windowTitle().isEmpty()) return w->windowTitle();
    if (!w->objectName().isEmpty()) return w->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

// A cell in words: a tree's node by its path, a table's cell by its column
// and row, a list's row by its text.
QString zelle(QAbstractItemView* v, const QModelIndex& i)
{
    if (!i.isValid()) return QStringLiteral("'%1' (no current cell)").arg(benenne(v));
    const QString text = kurz(i.data().toString());
    if (qobject_cast<QTreeView*>(v) && (i.model()->hasChildren(i.siblingAtColumn(0)) || i.parent().isValid())) {
        QStringList pfad;
        for (QModelIndex p = i.siblingAtColumn(0); p.isValid(); p = p.parent()) pfad.prepend(kurz(p.data().toString(), 24));
        QString s = QStringLiteral("node '%1'").arg(pfad.join(QLatin1Char('/')));
        if (i.column() > 0) s += QStringLiteral(" column '%1'").arg(kurz(i.model()->headerData(i.column(), Qt::Horizontal).toString()));
        return s;
    }
    if (i.model()->columnCount(i.parent()) > 1) {
        const QString kopf = kurz(i.model()->headerData(i.column(), Qt::Horizontal).toString());
        return QStringLiteral("cell '%1' of row %2 ('%3')").arg(kopf).arg(i.row() + 1).arg(text);
    }
    return QStringLiteral("row '%1'").arg(text);
}

// A widget in words, quoted; a grid's cell editor by the cell it edits.
QString wo(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (auto* v = qobject_cast<QAbstractItemView*>(p)) return zelle(v, v->currentIndex());
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) return zelle(v, v->currentIndex());
    return QLatin1Char('\'') + benenne(w) + QLatin1Char('\'');
}

// The widget that has the focus in a window, in words.
QString fokusName(QWidget* fenster)
{
    QWidget* f = fenster->focusWidget();
    return wo(f ? f : fenster);
}

// Menus, lists of combo boxes and tool tips: no windows of their own for the walk.
bool istAufklapper(const QWidget* w)
{
    const Qt::WindowType typ = w->windowType();
    return typ == Qt::Popup || typ == Qt::ToolTip;
}

// Whether the window's title bar has a close box (a dialog that must be
// left through its buttons has none).
bool hatSchliessfeld(const QWidget* w)
{
    const Qt::WindowFlags f = w->windowFlags();
    return !(f & Qt::CustomizeWindowHint) || (f & Qt::WindowCloseButtonHint);
}

// The close box of the window's title bar, as the window system reports it.
void schliesse(QWidget* w)
{
    QCloseEvent e;
    if (QWindow* win = w->windowHandle())
        QCoreApplication::sendEvent(win, &e);
    else
        w->close();
}

QWindow* fensterVon(QWidget* w)
{
    return w ? w->window()->windowHandle() : nullptr;
}

// Mouse events as the window system gives them, delivered at once.
void maus(QWidget* w, QPoint p, QEvent::Type typ, Qt::MouseButton knopf, Qt::MouseButtons gedrueckt,
          Qt::KeyboardModifiers mod)
{
    QPointer<QWindow> win = fensterVon(w);
    if (!win) return;
    const QPointF lokal = w->mapTo(w->window(), p);
    const QPointF global = win->mapToGlobal(lokal.toPoint());
    if (typ == QEvent::MouseButtonPress) g_druck = global.toPoint();
    qt_handleMouseEvent(win, lokal, global, gedrueckt, knopf, typ, mod, int(++g_zeit));
}

void klicke(QWidget* w, QPoint p, Qt::MouseButton knopf, bool doppelt, Qt::KeyboardModifiers mod)
{
    QPointer<QWidget> g(w);
    for (int n = 0; n < (doppelt ? 2 : 1) && g; ++n) {
        maus(g, p, QEvent::MouseButtonPress, knopf, knopf, mod);
        if (!g) return;
        maus(g, p, QEvent::MouseButtonRelease, knopf, Qt::NoButton, mod);
        --g_zeit;   // the second click counts as the first one's double
    }
    g_zeit += 2000;
}

// Presses at p in von, moves past the drag distance and on to q in nach
// (the same window), lets go there.
void zieheMaus(QWidget* von, QPoint p, QWidget* nach, QPoint q)
{
    QPointer<QWidget> a(von), b(nach);
    maus(a, p, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    if (!a) return;
    maus(a, p + QPoint(QApplication::startDragDistance() + 6, 2), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    if (!b || !a || b->window() != a->window()) {
        if (a) maus(a, p, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        return;
    }
    maus(b, q, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    if (b) maus(b, q, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    g_zeit += 2000;
}

// What a drop from another window brings: enter, move and drop at p.
void fallenLassen(QWidget* ziel, QPoint p, const QMimeData* mime)
{
    // The window system brings a drop only to a widget that takes drops.
    QWidget* nimmt = ziel;
    if (auto* v = qobject_cast<QAbstractScrollArea*>(ziel->parentWidget()); v && v->viewport() == ziel) nimmt = v;
    if (!nimmt->acceptDrops() && !ziel->acceptDrops()) return;
    QPointer<QWidget> z(ziel);
    QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(z, &enter);
    if (!z || !enter.isAccepted()) return;
    QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(z, &move);
    if (!z || !move.isAccepted()) return;
    QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(z, &drop);
}

// A key pressed and let go in the window, with the text X11 gives with it.
void sendeTaste(QWidget* fenster, Qt::Key key, Qt::KeyboardModifiers mod, const QString& text)
{
    QPointer<QWindow> win = fensterVon(fenster);
    if (!win) return;
    qt_handleKeyEvent(win, QEvent::KeyPress, key, mod, text);
    if (win) qt_handleKeyEvent(win, QEvent::KeyRelease, key, mod, text);
}

bool istTextfeld(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return !e->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    if (auto* t = qobject_cast<QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return !t->isReadOnly();
    return qobject_cast<QAbstractSpinBox*>(w) != nullptr;
}

// The cells of a view that can be seen, top to bottom: found by probing its
// viewport in every shown column.
QList<QModelIndex> sichtbareZellen(QAbstractItemView* v)
{
    QList<QModelIndex> z;
    if (!v->model()) return z;
    const QRect r = v->viewport()->rect();
    QList<int> xs;
    QHeaderView* kopf = nullptr;
    if (auto* tv = qobject_cast<QTreeView*>(v)) kopf = tv->header();
    if (auto* tb = qobject_cast<QTableView*>(v)) kopf = tb->horizontalHeader();
    if (kopf && kopf->count() > 0) {
        for (int s = 0; s < kopf->count(); ++s) {
            const int logisch = kopf->logicalIndex(s);
            if (kopf->isSectionHidden(logisch) || kopf->sectionSize(logisch) < 4) continue;
            // The middle of the part of the column that can be seen.
            const int links = qMax(0, kopf->sectionViewportPosition(logisch));
            const int rechts = qMin(r.width(), kopf->sectionViewportPosition(logisch) + kopf->sectionSize(logisch));
            if (rechts - links >= 4) xs << (links + rechts) / 2;
        }
    }
    if (xs.isEmpty()) xs << qMin(r.width() - 1, 30) << r.width() / 2;
    QSet<QModelIndex> gesehen;
    for (int y = 1; y < r.height(); y += 3)
        for (int x : xs) {
            const QModelIndex i = v->indexAt(QPoint(x, y));
            if (i.isValid() && !gesehen.contains(i)) {
                gesehen.insert(i);
                z << i;
            }
        }
    return z;
}

QPoint mitte(QAbstractItemView* v, const QModelIndex& i)
{
    return v->visualRect(i).intersected(v->viewport()->rect()).center();
}

bool trifft(QAbstractItemView* v, const QModelIndex& i)
{
    if (!i.isValid() || !v->visualRect(i).intersects(v->viewport()->rect())) return false;
    const QPoint p = mitte(v, i);
    return v->viewport()->rect().contains(p) && v->indexAt(p) == i;
}

QString meldungstext(QWidget* w)
{
    if (auto* b = qobject_cast<QMessageBox*>(w)) return b->text();
    if (auto* d = qobject_cast<QInputDialog*>(w)) return d->labelText();
    // The program's message window shows its prompt in its text label (the
    // shared prompt may already be the next message's).
    if (auto* m = qobject_cast<frmMsgBoxTEF*>(w)) return m->lblMessageText->text().remove(QChar(0x200b));
    return strMsgPrompt;
}

QList<QAbstractButton*> knoepfe(QWidget* fenster)
{
    QList<QAbstractButton*> l;
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>())
        if (b->window() == fenster && b->isVisible() && b->isEnabled()) l << b;
    return l;
}

void drehe(QWidget* w, QPoint p, int rasten)
{
    QPointer<QWidget> ziel(w->childAt(p) ? w->childAt(p) : w);
    const QPoint global = w->mapToGlobal(p);
    QWheelEvent e(QPointF(ziel->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, 120 * rasten), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the window system: declined, it goes on to the parent.
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(ziel, &e);
    g_zeit += 100;
}

}  // namespace streifzug
