// The data grid of the protocol window (and of the maintenance-free periods
// editor): a table view over a record set model that behaves as a
// data-bound grid. Cell changes stay with their row until the row is left
// (then the row is written, and a refused row keeps the grid on it); Enter
// writes the row, Enter or Down on the add row the new one. Leaving a
// changed cell runs the cell check (a cell passed over unchanged is not
// checked), and a refused entry keeps the cell in editing; so does a check
// that cannot run (the database cannot be read), with the database's
// message. Every way of moving (click, row header, keys, Tab) asks first,
// so a refusal is said once and cursor and highlight stay together on the
// refused place. Esc drops the current cell's change, a second Esc the
// row's. Some columns carry a button in the current cell. Mouse and key
// events go to the window's handlers first, the keys typed into a cell's
// editor too.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <optional>

#include "core/errorreport.h"
#include "core/gewaehlt.h"
#include "db/dberror.h"

namespace db {
class RecordsetModel;
}

class ProtokollGrid;

// Paints the button of the current cell in the button columns and reports
// a press on it.
class ZellknopfDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ZellknopfDelegate(ProtokollGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    static QRect knopfRect(const QRect& cell);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    ProtokollGrid* grid_;
};

class ProtokollGrid : public QTableView {
    Q_OBJECT
public:
    explicit ProtokollGrid(QWidget* parent = nullptr);

    db::RecordsetModel* recordsetModel() const;

    // Columns whose current cell shows a button.
    QSet<int> knopfSpalten;

    // Leaving a changed cell: the check gets the row, the column and the
    // typed text, may rewrite the text, and returns false (after its
    // message) to refuse it. It is the one place a window checks a cell.
    std::function<bool(int row, int column, QString& text)> zellPruefung;
    // A cell button was pressed (or Ctrl+K).
    std::function<void(int column)> knopfGedrueckt;
    // Cells Tab passes over (the cells a heading row does not use).
    std::function<bool(int row, int column)> zelleUeberspringen;
    // Mouse and key handlers of the window; true: the event is taken.
    std::function<bool(QMouseEvent*)> mausGedrueckt, mausLosgelassen, mausBewegt;
    std::function<bool(QKeyEvent*)> tasteGedrueckt, tasteLosgelassen;

    // Writes the pending row, an open editor's entry first; false when it
    // was refused (the grid stays on it, and an editor open before stays
    // open with its text).
    bool zeileSchreiben();
    // Drops what was typed into the current cell's editor (closing it) and
    // the pending row's changes, as Esc, Esc does.
    void zeileVerwerfen();

    // The database's refusals of the row writes (connected to the model's
    // writeFailed), reported as the grid windows report them: a row another
    // program deleted or changed is named (zeilenName, the row as stored)
    // and the user asked frageNeuLesen ("Wollen Sie Ihre Änderung verwerfen
    // und … neu lesen?"); Yes drops the change once the refused command is
    // done, then runs neuLesen. Any other refusal shows its description.
    std::function<QString(int row)> zeilenName;
    QString frageNeuLesen;
    // Whether the row as read (row of the model) was changed or deleted
    // by another window of this program since (two protocol windows of one
    // component): the refusal then names that window, not another program.
    std::function<bool(int row)> vonDiesemProgramm;
    // The refusal's words for a row that another window of this program changed.
    static QString inAnderemFenster(const QString& text);
    void schreibfehlerMelden(int number, const QString& description);

    // Where the user is: the records of the current row and of the marked
    // rows (core::Gewaehlt), with their names as shown, the column, and
    // whether the rows were marked by their header. Taken before a command
    // (or at its refusal, while the record set still holds the rows read).
    // Without key fields in the record set the rows are known by
    // zeilenSchluessel (else zeilenName) alone.
    std::function<QString(int row)> zeilenSchluessel;
    struct Platz {
        QString zeile;
        int spalte = 0;
        QStringList markiert;
        QStringList markiertNamen;        // the marked rows as the window names them (zeilenName)
        bool kopf = false;
        core::Gewaehlt aktuell;
        QList<core::Gewaehlt> gewaehlt;   // in the order of markiert
    };
    Platz platz() const;
    // The drop and the new read that Yes asks for, run once the refused
    // command is done: not while a cell's check is running (its message
    // open), which holds the editor that the drop would take; then once it
    // has ended.
    void verwerfenUndNeuLesen(const Platz& p);
    // The rows read anew (the model's query); the cursor on the record the
    // user had chosen, found again where it stands now (its key, or its new
    // key when another program changed only that), else on no row, never
    // on a neighbour; the marks on the marked records found again. Then
    // nachNeuLesen. False (the failure said, the grid as it was) when the
    // read failed. aufgehoben, when given, gets the names of marked rows
    // that are not found again (their mark is gone).
    std::function<void()> nachNeuLesen;
    // Before the rows are read anew (where the chosen records stand is
    // known): the window may put its model on other rows (its owner under
    // a new key). When the window closes instead (its owner is gone), it
    // hands back what the refusal's message says in place of "the window
    // shows what the database holds".
    std::function<QString()> vorNeuLesen;
    // Why the row about to be refused as changed was refused, when not its
    // own values but its owner changed (the component under a new key):
    // said by the refusal's question in place of the row's name. Set by
    // the window's write just before the refusal; taken by the refusal.
    QString weigerungsGrund;
    bool neuLesen(const Platz& p, QStringList* aufgehoben = nullptr);
    // Whether a record found again under a new key is the record chosen.
    // Not where the key is every value of the row (the periods' ranges):
    // a row with other values in the same place may be another range.
    bool neuerSchluesselGilt = true;
    // What the user does, once the database can be read again, to see what
    // it holds ("Wählen Sie in einem Moment Aktualisieren."): said when a
    // change was dropped to read the rows anew and the read failed.
    QString hinweisNeuLesen;
    // A delete or copy that met rows another program deleted or changed:
    // the rows read anew at p (or, when that fails, the rows as the record
    // set knows them), then one message naming them, with uebrige (what
    // became of the other rows) before the advice. With markierungNennen,
    // marks of several rows that could not be put back are named as dropped.
    // With eigen, another window of this program made the change (see vonDiesemProgramm).
    void veraltetGemeldet(int number, const QStringList& namen, Vorhaben vorhaben, const Platz& p,
                          const QString& uebrige = QString(), bool markierungNennen = false, bool eigen = false);
    // Writes the pending row as the window closes: a refusal is not said
    // but handed back (number 0 and no text when the row was written or
    // nothing was pending). True when written.
    struct Schreibfehler {
        int nummer = 0;
        QString text;
        QString zeile;   // the refused row as the window names it
        bool eigen = false;   // changed by another window of this program
    };
    bool zeileSchreibenBeimSchliessen(Schreibfehler& fehler);
    // A row another program deleted or changed, refused as the window
    // closes: named, and the user asked whether to drop the change and
    // close. True on Yes (the change is dropped).
    bool verwerfenUndSchliessen(const Schreibfehler& fehler);

    // The text selection in the current cell: the open editor's, else the one
    // the last search made.
    int selStart() const;
    int selLength() const;
    void setCellSelection(int start, int length);
    QString cellText() const;
    // Puts text into the current cell as if typed: into the open editor, or
    // through the cell check into the cell; false when the check refuses it.
    bool setCellText(const QString& text);
    bool isEditing() const;
    // Whole rows are selected, and by their row header (not by Ctrl+A, a
    // drag over cells or the keys).
    bool zeilenMarkiert() const;

    // What the grid shows of its rows: the cursor, the marked rows (and
    // whether by their header) and the first row in view. A command that
    // read the rows again after a failure, the same rows as before, puts
    // the view back with zurueck; nothing is written on the way.
    struct Ansicht {
        int zeile = -1, spalte = -1;
        QList<int> markiert;
        bool kopf = false;
        int oben = 0;
    };
    Ansicht ansicht() const;
    void zurueck(const Ansicht& a);

    // Rows the grid shows at once.
    int visibleRows() const;
    // The row under a point of the viewport; -1 when none.
    int rowUnder(const QPoint& p) const { return rowAt(p.y()); }

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class ZellknopfDelegate;
    // neuLesen without its message: the read's failure is handed back.
    bool neuGelesen(const Platz& p, QStringList* aufgehoben, std::optional<db::DbError>* fehler);
    // The read after a dropped change failed: the change is gone all the
    // same, the rows are as read before.
    QString textVerworfenNichtGelesen(const db::DbError& e) const;
    // Before the cursor goes to target: the open editor's entry is checked
    // and the pending row written when target lies in another row. False
    // when either is refused; the cursor then stays where it is.
    bool wechselErlaubt(const QModelIndex& target);
    // The open editor's entry checked and taken, the editor closed; false
    // when it is refused (the editor stays, with the focus).
    bool zelleUebernehmen();
    // The editor's entry checked and put into the row, the editor left
    // open; false when it is refused.
    bool zelleNehmen(QWidget* editor);
    // The window's cell check; false when it refuses the entry or cannot run.
    bool zelleGeprueft(int row, int column, QString& text);
    // Writes the pending row (no editor open).
    bool zeileSchreibenOhneEditor();
    // Where a key would take the cursor (Tab passing over skipped cells).
    QModelIndex zielDerTaste(CursorAction cursorAction, Qt::KeyboardModifiers modifiers);
    // The editor is the grid's open one (not one closed meanwhile).
    bool offenerEditor(QWidget* editor) const;
    // True (once) when the press now arriving took the focus from an editor
    // whose entry was refused: that press is answered already.
    bool druckBeantwortet();
    // The cursor and the highlight back on a refused place.
    void zurueckAuf(const QModelIndex& index);
    QPointer<QLineEdit> editor_;
    QPersistentModelIndex editIndex_;   // the cell the editor belongs to
    // The refusal of commitData, for the closeEditor that Qt calls next.
    bool refused_ = false;
    // A cell check is running (its message may be open); the cursor is
    // being put back on a refused place: both held by a guard.
    bool checking_ = false;
    bool reverting_ = false;
    // The press arriving now took the focus from a refused editor: it has
    // been answered. Cleared by that press, else in the next pass of the
    // event loop.
    bool druckAbgewiesen_ = false;
    // True after Esc dropped a cell's change (in its editor or, outside,
    // the current cell's pending change): the next Esc drops the row.
    bool zelleVerworfen = false;
    // The selection was last changed by the row header.
    bool kopfAuswahl_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
    // The cursor was put on no row on purpose (after a refusal): the focus
    // coming back leaves it there.
    bool ohneZeile_ = false;
    // While the window closes: the last refusal, kept instead of said.
    bool schliessend_ = false;
    Schreibfehler letzterFehler_;
    // Said by vorNeuLesen at the last read anew: the window closes.
    QString schliesstHinweis_;
};
