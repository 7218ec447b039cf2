// The walk's hands and words: events as the window system gives them
// (delivered at once, with a clock of their own) and widgets, cells and
// windows named as the user reads them, for the protocol.
#pragma once

#include <QEvent>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QMimeData;
class QWidget;
class QWindow;

namespace streifzug {

// Words.
QString ohneKuerzel(QString t);   // a caption without its access-key marks
QString kurz(const QString& t, int n = 40);
QString benenne(QWidget* w);      // a widget: its caption, its label's caption, its name
QString fensterName(QWidget* w);
QString zelle(QAbstractItemView* v, const QModelIndex& i);   // a tree's node by its path, a table's cell by column and row
QString wo(QWidget* w);           // a widget, quoted; a cell editor by the cell it edits
QString fokusName(QWidget* fenster);
QString meldungstext(QWidget* w);   // the text of a message or input box

// Windows.
bool istAufklapper(const QWidget* w);   // menus, lists of combo boxes, tool tips
bool hatSchliessfeld(const QWidget* w);
void schliesse(QWidget* w);             // the close box of the title bar
QWindow* fensterVon(QWidget* w);
QList<QAbstractButton*> knoepfe(QWidget* fenster);   // shown, enabled buttons
bool istTextfeld(QWidget* w);

// Hands.
void maus(QWidget* w, QPoint p, QEvent::Type typ, Qt::MouseButton knopf, Qt::MouseButtons gedrueckt,
          Qt::KeyboardModifiers mod = Qt::NoModifier);
// Where the last button went down, on the screen.
QPoint letzterDruck();
// A click: press and release at p; doppelt: twice within the double-click time.
void klicke(QWidget* w, QPoint p, Qt::MouseButton knopf = Qt::LeftButton, bool doppelt = false,
            Qt::KeyboardModifiers mod = Qt::NoModifier);
void zieheMaus(QWidget* von, QPoint p, QWidget* nach, QPoint q);
void fallenLassen(QWidget* ziel, QPoint p, const QMimeData* mime);
void sendeTaste(QWidget* fenster, Qt::Key key, Qt::KeyboardModifiers mod, const QString& text);
// The mouse wheel turned by rasten notches (up when positive) over p in w:
// the widget under the pointer gets it first, its parents when it declines.
void drehe(QWidget* w, QPoint p, int rasten);

// The cells of a view that can be seen, top to bottom, and a cell's middle
// (of its part on screen), where the walk's click on the cell goes.
QList<QModelIndex> sichtbareZellen(QAbstractItemView* v);
QPoint mitte(QAbstractItemView* v, const QModelIndex& i);
// Whether that click hits the cell: its middle lies on screen and no other
// cell lies there. A click is said in the protocol as the cell it hits.
bool trifft(QAbstractItemView* v, const QModelIndex& i);

}  // namespace streifzug
