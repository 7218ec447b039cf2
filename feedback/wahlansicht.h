// The order list and the order tree of the feedback window: their highlight
// always marks the order or node whose values the window shows. It moves by
// a click (press and release on the same row or node) or by a key, and only
// when the window lets the shown order go (it asks first whether typed
// entries are stored); "Abbrechen" leaves it where it was. A press alone, a
// click into the empty area, Ctrl with a click or with the space bar never
// take the highlight away or put it on another row.
#pragma once

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>
#include <functional>

namespace rueckmeldung {

template <class Ansicht>
class Wahlansicht : public Ansicht {
public:
    using Ansicht::Ansicht;

    // Asked before a key moves the highlight to another row or node; false
    // keeps it where it is.
    std::function<bool()> darfWechseln;
    // A click on a row or node.
    std::function<void(const QModelIndex&)> geklickt;
    // A key has moved the highlight to another row or node.
    std::function<void(const QModelIndex&)> gewaehlt;

protected:
    // The rows of a list count, not their cells; in a tree, every node.
    static bool gleich(const QModelIndex& a, const QModelIndex& b)
    {
        return a.row() == b.row() && a.parent() == b.parent() && a.isValid() == b.isValid();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        const QPersistentModelIndex vorher = this->currentIndex();
        const int verweigert = verweigert_;
        Ansicht::keyPressEvent(e);
        // The window kept the highlight where it was, or put it where a
        // refused report left it after reading its rows anew.
        if (verweigert_ != verweigert) return;
        const QModelIndex jetzt = this->currentIndex();
        if (jetzt.isValid() && !gleich(jetzt, vorher) && gewaehlt) gewaehlt(jetzt);
    }

    QModelIndex moveCursor(QAbstractItemView::CursorAction wohin, Qt::KeyboardModifiers tasten) override
    {
        const QModelIndex ziel = Ansicht::moveCursor(wohin, tasten);
        const QModelIndex jetzt = this->currentIndex();
        if (!ziel.isValid() || gleich(ziel, jetzt) || !darfWechseln) return ziel;
        const QPersistentModelIndex z(ziel);
        // Asking may read the rows anew: an index from before is no row of them.
        if (!darfWechseln() || !z.isValid()) {
            ++verweigert_;
            return this->currentIndex();
        }
        return z;
    }

    // The search by typed letters moves the current row itself: it is put
    // back before anything shows it, and moved on once the window lets go.
    void keyboardSearch(const QString& text) override
    {
        const QPersistentModelIndex vorher = this->currentIndex();
        QItemSelectionModel* auswahl = this->selectionModel();
        {
            const QSignalBlocker still(auswahl);
            Ansicht::keyboardSearch(text);
        }
        const QPersistentModelIndex ziel = this->currentIndex();
        if (gleich(ziel, vorher)) return;
        {
            const QSignalBlocker still(auswahl);
            auswahl->setCurrentIndex(vorher, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        if ((!darfWechseln || darfWechseln()) && ziel.isValid()) this->setCurrentIndex(ziel);
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        const QItemSelectionModel::SelectionFlags f = Ansicht::selectionCommand(index, event);
        if (!index.isValid() || (f & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
            return QItemSelectionModel::NoUpdate;
        return f;
    }

    // A press chooses nothing yet: the release on the same row or node
    // makes the click.
    void mousePressEvent(QMouseEvent* e) override
    {
        gedrueckt_ = QPersistentModelIndex();
        basisDruck_ = false;
        e->accept();
        const QModelIndex index = this->indexAt(e->position().toPoint());
        if (e->button() != Qt::LeftButton || !index.isValid()) return;
        if (!aufSchalter(e->position().toPoint(), index)) {
            gedrueckt_ = index;
            return;
        }
        // The view's own press (the expand box): should it choose the node
        // after all, the node is put back and the release decides.
        const QPersistentModelIndex vorher = this->currentIndex();
        basisDruck_ = true;
        Ansicht::mousePressEvent(e);
        if (!gleich(this->currentIndex(), vorher)) {
            gedrueckt_ = this->currentIndex();
            const QSignalBlocker still(this);
            this->selectionModel()->setCurrentIndex(vorher, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Dragging selects nothing.
        if (e->buttons() != Qt::NoButton) {
            e->accept();
            return;
        }
        Ansicht::mouseMoveEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPersistentModelIndex gedrueckt = gedrueckt_;
        gedrueckt_ = QPersistentModelIndex();
        e->accept();
        if (basisDruck_) {
            basisDruck_ = false;
            Ansicht::mouseReleaseEvent(e);
        }
        if (e->button() != Qt::LeftButton || !gedrueckt.isValid()) return;
        const QModelIndex index = this->indexAt(e->position().toPoint());
        if (gleich(index, gedrueckt) && geklickt) geklickt(gedrueckt);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        const QModelIndex index = this->indexAt(e->position().toPoint());
        e->accept();
        doppelklick(index);
    }

    // A press the view handles itself (the tree's expand box).
    virtual bool aufSchalter(const QPoint&, const QModelIndex&) const { return false; }
    virtual void doppelklick(const QModelIndex&) {}

private:
    QPersistentModelIndex gedrueckt_;   // the row or node under the last press
    int verweigert_ = 0;                // counts the moves the window did not let happen
    bool basisDruck_ = false;           // the view handled that press itself
};

// The order list.
class Auftragsliste : public Wahlansicht<QTableView> {
public:
    using Wahlansicht::Wahlansicht;
};

// The order tree: the expand box opens and closes a node as usual, and a
// double click on a node does so too.
class Auftragsbaumansicht : public Wahlansicht<QTreeWidget> {
public:
    using Wahlansicht::Wahlansicht;

protected:
    bool aufSchalter(const QPoint& p, const QModelIndex& index) const override;
    void doppelklick(const QModelIndex& index) override;
};

// An option of the list's filter: a click, its access key or a cursor key
// does not check it by itself; the window checks it once the user has let
// the shown order go and the list of the option has been read.
class Filteroption : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

}  // namespace rueckmeldung
