// What the walk compares with the database through a connection of its
// own (streifzug.h): the rows a window's views show against a fresh read
// of their source. A window that says it has read anew, or that tells of
// no change to what it shows, must show what the database holds.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class ExplorerWindow;
class QAbstractItemView;
class QWidget;

namespace db {
class RecordsetModel;
}

namespace streifzug {

// The views of a window the walk acts on: shown, enabled, with a model, not
// a header, with some of it on screen.
QList<QAbstractItemView*> ansichten(QWidget* f);

// The record set model behind a view (through its sort and filter models), or nullptr.
db::RecordsetModel* datenmodell(QAbstractItemView* v);

// The stored rows of a record set model in words, in a fixed order: what a
// list shows, whatever it is sorted by.
QStringList listeInWorten(db::RecordsetModel* m);

// The same model's source read now, in the same words; false when it cannot
// be read now (held by another program). A row the view keeps listed by its
// window's own rule, though the source no longer gives it, counts as read
// while the database holds it as shown: the feedback window's list of open
// orders keeps an order reported since, showing its report, until the list
// is filled again (berichteteBehalten).
bool frischGelesen(QAbstractItemView* v, db::RecordsetModel* m, QStringList* frisch);
// The rows of a list of orders that show a report (Rückmeldung other than
// "N") and that the database holds as shown, in the words of listeInWorten.
QStringList berichteteBehalten(const db::RecordsetModel* m);

// The rows only shown, and the rows only read, at most three of each, in words.
std::pair<QString, QString> unterschied(const QStringList& gezeigt, const QStringList& gelesen);

// The table whose rows an explorer window lists by folder: a catalog's.
// Empty for other windows.
QString ordnerTabelle(QWidget* w);

// The rows of a folder as an explorer list names them, "key | name" by key:
// from the list, or read now from the table through a connection of its
// own. Rows without a name are not listed.
QStringList ordnerlisteGezeigt(const ExplorerWindow* f);
QStringList ordnerlisteGelesen(const QString& tabelle, const QString& ordner);

// Where a view of a window shows other rows than a fresh read gives: the
// view, how many rows it shows and a fresh read gives, and at most three
// rows only shown and only read.
struct Abweichung {
    QString ansicht;
    int gezeigt = 0;
    int gelesen = 0;
    QString nurGezeigt;
    QString nichtGezeigt;
};
// Every view of the window over the program's database: a grid over a
// record set against its source read anew; an explorer list in the
// structure view against the folder's rows, in a search view each entry
// against its row; an explorer tree's entries against their rows (name and
// folder); the user list against the users. A view with an edit in hand, a
// name editor open, or more than a few thousand rows is left out. nurIn:
// only the views inside it (one window of a frame of several).
QList<Abweichung> frischVergleichen(QWidget* fenster, QWidget* nurIn = nullptr);

}  // namespace streifzug
