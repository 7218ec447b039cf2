#include "protocols/protokollgrid.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <utility>

#include "core/errorreport.h"
#include "core/laufmarke.h"
#include "core/messages.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"

namespace {

// The grid's headers. The table asks for a header's size hint whenever its
// geometry changes, and a header measures up to 200 sections for it, every
// time. The row header's sections carry no caption and all have one size;
// the column captions never change. So each header measures a caption once
// and gives that size again until its font or style changes. Sections with
// an icon, a font or a size of their own, and a shown sort indicator, are
// measured as usual.
class Kopf : public QHeaderView {
public:
    Kopf(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
    {
        // as the table's own headers
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    // A press on a row's header moves the cursor to that row: asked first.
    std::function<bool(int row)> zeileWaehlen;
    // True while the header handles a mouse event: what is selected then,
    // the header selected (whole rows).
    bool inMaus = false;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (zeileWaehlen && e->button() == Qt::LeftButton) {
            const QPoint p = e->position().toPoint();
            const int row = logicalIndexAt(p);
            if (row >= 0 && !anGriff(row, orientation() == Qt::Vertical ? p.y() : p.x()) && !zeileWaehlen(row)) return;
        }
        const QScopedValueRollback<bool> maus(inMaus, true);
        QHeaderView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QScopedValueRollback<bool> maus(inMaus, true);
        QHeaderView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QScopedValueRollback<bool> maus(inMaus, true);
        QHeaderView::mouseReleaseEvent(e);
    }

private:
    // The press is on the edge by which a resizable section is sized.
    bool anGriff(int section, int pos) const
    {
        if (sectionResizeMode(section) != QHeaderView::Interactive) return false;
        const int rand = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
        const int anfang = sectionViewportPosition(section);
        return pos - anfang < rand || anfang + sectionSize(section) - pos <= rand;
    }

protected:

    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const QAbstractItemModel* m = model();
        if (!m || isSortIndicatorShown() || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        ensurePolished();   // as the measuring does: polishing may change the font
        const QString text = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        // A caption that is null is measured without the text margin, an empty one with it.
        QSize& size = text.isNull() ? ohneText_ : gemessen_[text];
        if (!size.isValid()) size = QHeaderView::sectionSizeFromContents(logicalIndex);
        return size;
    }

    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
            ohneText_ = QSize();
            gemessen_.clear();
        }
        QHeaderView::changeEvent(e);
    }

private:
    mutable QSize ohneText_;                  // invalid until measured
    mutable QHash<QString, QSize> gemessen_;  // by caption
};

}  // namespace


ZellknopfDelegate::ZellknopfDelegate(ProtokollGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* ZellknopfDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    grid_->editor_ = qobject_cast<QLineEdit*>(w);
    grid_->editIndex_ = index;
    return w;
}

bool ZellknopfDelegate::eventFilter(QObject* editor, QEvent* event)
{
    // The keys typed into a cell's editor reach the window's key handler
    // first, as those pressed on the grid do (Ctrl+K opens the column's
    // picker or help over the typed text): what it takes, the editor does
    // not get.
    if (event->type() == QEvent::KeyPress && grid_->tasteGedrueckt && editor == grid_->editor_.data() &&
        grid_->tasteGedrueckt(static_cast<QKeyEvent*>(event)))
        return true;
    // Enter in a cell's editor goes on to the grid, which takes the cell and
    // writes the row at once; the cell is not taken a second time later
    // (that would check a refused entry again once its message is answered).
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
            (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return false;
    }
    // The window losing the focus to another window (a message of the
    // program, another program) is not the user leaving the cell: the entry
    // stays in its editor unchecked until the cell is left. (Otherwise a
    // refused entry would be checked and refused again as the next message
    // opens, whenever the window manager has given the grid's window the
    // focus back in between.)
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    return QStyledItemDelegate::eventFilter(editor, event);
}

QRect ZellknopfDelegate::knopfRect(const QRect& cell)
{
    const int w = qMin(cell.height(), 18);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void ZellknopfDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (index != grid_->currentIndex()) return;
    // The text a search found in the current cell is marked.
    if (grid_->selLength_ > 0 && !grid_->isEditing()) {
        const QString text = index.data().toString();
        const int start = qBound(0, grid_->selStart_, int(text.size()));
        const QFontMetrics fm(option.font);
        const int margin = grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
        const QRect mark(option.rect.left() + margin + fm.horizontalAdvance(text.left(start)), option.rect.top() + 2,
                         fm.horizontalAdvance(text.mid(start, grid_->selLength_)), option.rect.height() - 4);
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 230, 120, 200));
        painter->drawRect(mark.intersected(option.rect));
        painter->setPen(Qt::black);
        painter->drawText(mark, Qt::AlignLeft | Qt::AlignVCenter, text.mid(start, grid_->selLength_));
        painter->restore();
    }
    if (!grid_->knopfSpalten.contains(index.column())) return;
    QStyleOptionButton b;
    b.rect = knopfRect(option.rect);
    b.text = QStringLiteral("…");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    grid_->style()->drawControl(QStyle::CE_PushButton, &b, painter, grid_);
}

bool ZellknopfDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonPress && index == grid_->currentIndex() &&
        grid_->knopfSpalten.contains(index.column())) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && knopfRect(option.rect).contains(me->position().toPoint())) {
            if (grid_->knopfGedrueckt) grid_->knopfGedrueckt(index.column());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

ProtokollGrid::ProtokollGrid(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new ZellknopfDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A click selects; typing, F2 or a double click opens the cell's editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setHorizontalHeader(new Kopf(Qt::Horizontal, this));
    auto* zeilenKopf = new Kopf(Qt::Vertical, this);
    zeilenKopf->zeileWaehlen = [this](int row) {
        if (druckBeantwortet()) return false;
        const QModelIndex cur = currentIndex();
        return !model() || wechselErlaubt(model()->index(row, cur.isValid() ? cur.column() : 0));
    };
    setVerticalHeader(zeilenKopf);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

db::RecordsetModel* ProtokollGrid::recordsetModel() const
{
    return qobject_cast<db::RecordsetModel*>(model());
}

bool ProtokollGrid::isEditing() const
{
    return state() == QAbstractItemView::EditingState && editor_;
}

bool ProtokollGrid::zeileSchreiben()
{
    if (checking_) return false;
    db::RecordsetModel* m = recordsetModel();
    if (!isEditing()) return !m || !m->hasPending() || zeileSchreibenOhneEditor();
    // The open editor's entry is checked and taken, then the row written.
    // A row that cannot be written leaves the cell as it was before: in
    // editing with the typed text, and the row's changes as they were.
    QLineEdit* ed = editor_.data();
    const QPersistentModelIndex zelle = editIndex_;
    const QString getippt = ed->text();
    const int cursor = ed->cursorPosition();
    const int auswahlStart = ed->selectionStart();
    const int auswahlLaenge = int(ed->selectedText().size());
    const int zeileVorher = m ? m->pendingRow() : -1;
    const QMap<int, QVariant> vorher = m ? m->pendingCells() : QMap<int, QVariant>();
    if (!zelleUebernehmen()) return false;
    if (!m || !m->hasPending() || zeileSchreibenOhneEditor()) return true;
    if (!zelle.isValid() || m->pendingRow() != zelle.row()) return false;
    m->cancelPending();
    if (zeileVorher == zelle.row())
        for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) m->setPendingCell(zeileVorher, it.key(), it.value());
    if (currentIndex() == QModelIndex(zelle) && edit(zelle, AllEditTriggers, nullptr) && isEditing()) {
        editor_->setText(getippt);
        if (auswahlLaenge > 0)
            editor_->setSelection(auswahlStart, auswahlLaenge);
        else
            editor_->setCursorPosition(cursor);
    }
    return false;
}

void ProtokollGrid::zeileVerwerfen()
{
    if (isEditing()) {
        QLineEdit* ed = editor_.data();
        // The editor held the window's focus (also while another window is
        // active, a message): the grid takes it over, so that the window
        // comes back with the focus in the grid.
        const bool fokus = ed && window()->focusWidget() == ed;
        QTableView::closeEditor(ed, QAbstractItemDelegate::RevertModelCache);
        if (fokus) setFocus();
    }
    if (db::RecordsetModel* m = recordsetModel()) m->cancelPending();
    zelleVerworfen = false;
    refused_ = false;
}

void ProtokollGrid::schreibfehlerMelden(int number, const QString& description)
{
    db::RecordsetModel* m = recordsetModel();
    // The refused row by its numbers as stored, named now: a cell's editor
    // closed meanwhile may leave no row in hand when it is said later.
    const int zeile = m ? m->pendingRow() : -1;
    const QString name = zeilenName && m && zeile >= 0 && !m->isAddRow(zeile) ? zeilenName(zeile) : QString();
    const bool eigen = istZeileVeraltet(number) && vonDiesemProgramm && m && zeile >= 0 && !m->isAddRow(zeile) &&
                       vonDiesemProgramm(zeile);
    letzterFehler_ = {number, db::descriptionText(number, description, Vorhaben::Speichern), name, eigen};
    if (schliessend_) return;
    if (!istZeileVeraltet(number)) {
        ShowMessage(db::descriptionText(number, description, Vorhaben::Speichern), vbExclamation);
        return;
    }
    // The record the user changed: after the drop the cursor goes to it
    // where it stands now, or to no row.
    Platz p = platz();
    if (m && zeile >= 0 && !m->isAddRow(zeile)) {
        p.zeile = (zeilenSchluessel ? zeilenSchluessel : zeilenName)(zeile);
        p.aktuell = core::Gewaehlt::vonZeile(*m, zeile);
    }
    const QString grund = std::exchange(weigerungsGrund, QString());
    const QString text = grund.isEmpty() ? textZeilenVeraltet(number, {name}, Vorhaben::Speichern, frageNeuLesen)
                                         : db::textWithNumber(number, grund + QStringLiteral(" Es wurde nichts gespeichert.")) +
                                               QLatin1Char(' ') + frageNeuLesen;
    if (ShowMessage(eigen ? inAnderemFenster(text) : text, vbYesNo) != vbYes) return;
    // Dropped and read anew once the command that wrote the row is done
    // (it puts the row and its editor back as they were).
    QTimer::singleShot(0, this, [this, p] { verwerfenUndNeuLesen(p); });
}

void ProtokollGrid::verwerfenUndNeuLesen(const Platz& p)
{
    if (checking_) {
        QTimer::singleShot(50, this, [this, p] { verwerfenUndNeuLesen(p); });
        return;
    }
    zeileVerwerfen();
    std::optional<db::DbError> fehler;
    if (!neuGelesen(p, nullptr, &fehler)) {
        if (fehler) ShowMessage(textVerworfenNichtGelesen(*fehler), vbExclamation);
    } else if (!schliesstHinweis_.isEmpty()) {
        ShowMessage(schliesstHinweis_, vbExclamation);
    }
}

QString ProtokollGrid::textVerworfenNichtGelesen(const db::DbError& e) const
{
    // What happened comes first in the error's description; what it says
    // of the input does not hold here: the input has been dropped.
    QString grund = e.description().trimmed();
    if (const qsizetype ende = grund.indexOf(QStringLiteral(". ")); ende >= 0) grund = grund.left(ende + 1);
    if (!grund.endsWith(QLatin1Char('.'))) grund += QLatin1Char('.');
    return db::textWithNumber(e.number(), QStringLiteral("Ihre Änderung wurde verworfen, aber das Fenster konnte nicht neu "
                                                         "gelesen werden: ") +
                                              grund + QStringLiteral(" Es zeigt die Zeilen, wie es sie zuletzt gelesen hat. ") +
                                              hinweisNeuLesen);
}

ProtokollGrid::Platz ProtokollGrid::platz() const
{
    Platz p;
    db::RecordsetModel* m = recordsetModel();
    const auto& schluessel = zeilenSchluessel ? zeilenSchluessel : zeilenName;
    if (!m || !schluessel) return p;
    const int gespeichert = m->storedRowCount();
    const QModelIndex cur = currentIndex();
    if (cur.isValid()) {
        p.spalte = cur.column();
        if (cur.row() < gespeichert) {
            p.zeile = schluessel(cur.row());
            p.aktuell = core::Gewaehlt::vonZeile(*m, cur.row());
        }
    }
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (i.row() < gespeichert) {
            p.markiert << schluessel(i.row());
            p.markiertNamen << (zeilenName ? zeilenName(i.row()) : p.markiert.last());
            p.gewaehlt << core::Gewaehlt::vonZeile(*m, i.row());
        }
    p.kopf = zeilenMarkiert();
    return p;
}

namespace {

// "'A'", "'A' und 'B'", "'A', 'B' und 'C'".
QString namensListe(const QStringList& namen)
{
    QStringList n;
    for (const QString& s : namen) n << QLatin1Char('\'') + s + QLatin1Char('\'');
    if (n.size() < 2) return n.value(0);
    const QString letzte = n.takeLast();
    return n.join(QStringLiteral(", ")) + QStringLiteral(" und ") + letzte;
}

}  // namespace

bool ProtokollGrid::neuLesen(const Platz& p, QStringList* aufgehoben)
{
    std::optional<db::DbError> fehler;
    if (neuGelesen(p, aufgehoben, &fehler)) return true;
    if (fehler) ShowMessage(db::descriptionText(fehler->number(), fehler->description(), Vorhaben::Lesen), vbExclamation);
    return false;
}

bool ProtokollGrid::neuGelesen(const Platz& p, QStringList* aufgehoben, std::optional<db::DbError>* fehler)
{
    db::RecordsetModel* m = recordsetModel();
    if (!m) return false;
    // Where the chosen records stand now, asked while the record set still
    // holds the rows as read.
    Platz q = p;
    const bool mitSchluessel = !m->recordset().keyFields().isEmpty();
    try {
        if (mitSchluessel) {
            const auto wiederfinden = [this](core::Gewaehlt& g) {
                const std::optional<QVariantList> gelesen = g.schluessel();
                g.nachDerWeigerung();
                // A row known by all its values is not taken for the record
                // once they have changed.
                if (!neuerSchluesselGilt && g.schluessel() != gelesen) g = core::Gewaehlt();
            };
            wiederfinden(q.aktuell);
            for (core::Gewaehlt& g : q.gewaehlt) wiederfinden(g);
        }
        schliesstHinweis_ = vorNeuLesen ? vorNeuLesen() : QString();
        m->requery();
    } catch (const db::DbError& e) {
        // (Where the records stand is read from the database too.)
        *fehler = e;
        return false;
    }
    const auto& schluessel = zeilenSchluessel ? zeilenSchluessel : zeilenName;
    QHash<QString, int> zeileVon;
    if (!mitSchluessel)
        for (int r = 0; schluessel && r < m->storedRowCount(); ++r) zeileVon.insert(schluessel(r), r);
    // The row of a record as read anew; -1 when it is not found again.
    const auto zeileVonSatz = [&](const core::Gewaehlt& g, const QString& name) {
        if (!mitSchluessel) return name.isEmpty() ? -1 : zeileVon.value(name, -1);
        return g.schluessel() ? m->rowWith(g.felder(), *g.schluessel()) : -1;
    };
    Ansicht a;
    a.zeile = zeileVonSatz(q.aktuell, q.zeile);
    a.spalte = isColumnHidden(p.spalte) ? 1 : p.spalte;
    QStringList weg;
    for (int i = 0; i < q.markiert.size(); ++i) {
        const int r = zeileVonSatz(q.gewaehlt.value(i), q.markiert.at(i));
        if (r >= 0)
            a.markiert << r;
        else
            weg << q.markiertNamen.value(i, q.markiert.at(i));
    }
    a.kopf = p.kopf && !a.markiert.isEmpty();
    if (a.markiert.isEmpty() && a.zeile >= 0) a.markiert << a.zeile;
    a.oben = verticalScrollBar()->value();
    zurueck(a);
    if (a.zeile >= 0) scrollTo(m->index(a.zeile, qMax(0, a.spalte)));
    if (aufgehoben) *aufgehoben = weg;
    if (nachNeuLesen) nachNeuLesen();
    return true;
}

QString ProtokollGrid::inAnderemFenster(const QString& text)
{
    // (What happened to the row is said first; the advice after it stays.)
    static const QString programm = QStringLiteral("von einem anderen Programm");
    QString t = text;
    const qsizetype i = t.indexOf(programm);
    return i < 0 ? t : t.replace(i, programm.size(), QStringLiteral("in einem anderen Fenster dieses Programms"));
}

void ProtokollGrid::veraltetGemeldet(int number, const QStringList& namen, Vorhaben vorhaben, const Platz& p,
                                     const QString& uebrige, bool markierungNennen, bool eigen)
{
    // The window shows what the database holds, or, when it cannot be read
    // now, what its record set knows; the advice says which.
    QStringList aufgehoben;
    const bool gelesen = neuLesen(p, &aufgehoben);
    if (!gelesen)
        if (db::RecordsetModel* m = recordsetModel()) m->reload();
    QString wasTun = gelesen && !schliesstHinweis_.isEmpty()
                         ? schliesstHinweis_
                         : textWasTun(number, vorhaben, gelesen ? Danach::Neugelesen : Danach::Aktualisieren);
    if (!uebrige.isEmpty()) wasTun = uebrige + QLatin1Char(' ') + wasTun;
    // Marks on several rows that no longer stand where they stood: said,
    // so that the next command acts on the marks the user sees.
    if (gelesen && markierungNennen && p.markiert.size() > 1 && !aufgehoben.isEmpty())
        wasTun += QLatin1Char(' ') + QStringLiteral("Die Markierung von %1 wurde aufgehoben.").arg(namensListe(aufgehoben));
    const QString text = textZeilenVeraltet(number, namen, vorhaben, wasTun);
    ShowMessage(eigen ? inAnderemFenster(text) : text, vbExclamation);
}

bool ProtokollGrid::zeileSchreibenBeimSchliessen(Schreibfehler& fehler)
{
    letzterFehler_ = {};
    bool geschrieben = false;
    {
        const core::Laufmarke schliessen(schliessend_);
        geschrieben = zeileSchreiben();
    }
    fehler = letzterFehler_;
    return geschrieben;
}

bool ProtokollGrid::verwerfenUndSchliessen(const Schreibfehler& fehler)
{
    // (Named as the refusal met it: the cell's change may have left the row
    // in hand since.)
    db::RecordsetModel* m = recordsetModel();
    const QString name = !fehler.zeile.isEmpty() ? fehler.zeile
                         : zeilenName && m && m->pendingRow() >= 0 ? zeilenName(m->pendingRow())
                                                                   : QString();
    const QString text = textZeilenVeraltet(fehler.nummer, {name}, Vorhaben::Speichern,
                                            QStringLiteral("Wollen Sie Ihre Änderung verwerfen und das Fenster schließen?"));
    if (ShowMessage(fehler.eigen ? inAnderemFenster(text) : text, vbYesNo) != vbYes)
        return false;
    zeileVerwerfen();
    return true;
}

bool ProtokollGrid::zeileSchreibenOhneEditor()
{
    db::RecordsetModel* m = recordsetModel();
    const QModelIndex cur = currentIndex();
    const bool neu = m->isAddRow(m->pendingRow());
    if (!m->writePending()) {
        // The refused row is highlighted, as when a move out of it is refused.
        if (cur.isValid() && cur.row() == m->pendingRow()) zurueckAuf(cur);
        return false;
    }
    if (neu && cur.isValid()) {
        const core::Laufmarke zurueck(reverting_);
        setCurrentIndex(m->index(qMin(cur.row(), m->rowCount() - 1), cur.column()));
    }
    return true;
}

QModelIndex ProtokollGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex from = currentIndex();
    const QModelIndex next = zielDerTaste(cursorAction, modifiers);
    // The cursor moves only when the cell entry and the row it leaves are
    // taken; otherwise it stays where it is, and so does the highlight.
    if (!next.isValid() || next == from) return next;
    if (!wechselErlaubt(next)) return currentIndex();
    // (A new row written meanwhile has reset the model: the same place anew.)
    return model()->index(next.row(), next.column());
}

QModelIndex ProtokollGrid::zielDerTaste(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if ((cursorAction != MoveNext && cursorAction != MovePrevious) || !zelleUeberspringen || !next.isValid()) return next;
    const QModelIndex from = currentIndex();
    if (!from.isValid()) return next;
    const int columns = model()->columnCount();
    const int rows = model()->rowCount();
    const int step = cursorAction == MoveNext ? 1 : -1;
    // Tab and Shift+Tab go from cell to cell in reading order and pass over
    // the hidden cells and those the rows do not use, into the next row at
    // most; past its end the cursor stays.
    int row = from.row();
    int col = from.column();
    for (int n = 0; n < 2 * columns; ++n) {
        col += step;
        if (col < 0 || col >= columns) {
            row += step;
            if (row < 0 || row >= rows) return from;
            col = step > 0 ? 0 : columns - 1;
        }
        if (!isColumnHidden(col) && !zelleUeberspringen(row, col)) return model()->index(row, col);
    }
    return from;
}

bool ProtokollGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event)) return false;
    // Editing a cell makes its row (in a grid that marks cells: the cell)
    // the selection: no command acts on rows marked before while a cell is
    // being changed, and the highlight is where the typing goes.
    if (!isEditing()) return true;
    QItemSelectionModel* auswahl = selectionModel();
    if (selectionBehavior() != SelectRows) {
        if (auswahl->selectedIndexes() != QModelIndexList{index})
            auswahl->select(index, QItemSelectionModel::ClearAndSelect);
    } else if (auswahl->selectedRows().size() != 1 || !auswahl->isRowSelected(index.row(), QModelIndex())) {
        auswahl->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    return true;
}

bool ProtokollGrid::zelleUebernehmen()
{
    if (!isEditing()) return true;
    if (!zelleNehmen(editor_.data())) {
        // The check's message may have outlasted the editor (the window
        // read its rows anew meanwhile).
        if (editor_) editor_->setFocus();
        return false;
    }
    // (A check running meanwhile, its message open: the editor stays.)
    if (checking_) return false;
    if (editor_) QTableView::closeEditor(editor_.data(), QAbstractItemDelegate::NoHint);
    return true;
}

bool ProtokollGrid::wechselErlaubt(const QModelIndex& target)
{
    if (isEditing() && target != QModelIndex(editIndex_) && !zelleUebernehmen()) return false;
    db::RecordsetModel* m = recordsetModel();
    if (!m || !m->hasPending() || !target.isValid() || target.row() == m->pendingRow()) return true;
    const QModelIndex cur = currentIndex();
    const int column = cur.isValid() && cur.row() == m->pendingRow() ? cur.column() : 1;
    if (m->writePending()) return true;
    // (A row the window dropped meanwhile leaves the cursor where the window put it.)
    if (m->hasPending()) zurueckAuf(m->index(m->pendingRow(), column));
    return false;
}

bool ProtokollGrid::druckBeantwortet()
{
    const bool ja = druckAbgewiesen_;
    druckAbgewiesen_ = false;
    return ja;
}

void ProtokollGrid::zurueckAuf(const QModelIndex& index)
{
    const core::Laufmarke zurueck(reverting_);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool ProtokollGrid::offenerEditor(QWidget* editor) const
{
    return editor && editor == editor_.data() && state() == QAbstractItemView::EditingState;
}

void ProtokollGrid::commitData(QWidget* editor)
{
    // Qt's way: the editor left (Tab, the focus gone); closeEditor follows
    // at once and keeps a refused entry in its editor.
    refused_ = !zelleNehmen(editor);
}

bool ProtokollGrid::zelleNehmen(QWidget* editor)
{
    // An editor closed already (a commit its delegate queued arrives late,
    // the row has been written since), or a commit arriving while the
    // check's message is open: nothing more to take.
    if (checking_ || !offenerEditor(editor)) return true;
    zelleVerworfen = false;
    auto* le = qobject_cast<QLineEdit*>(editor);
    const QModelIndex idx = le == editor_ && editIndex_.isValid() ? QModelIndex(editIndex_) : currentIndex();
    // A cell left as it was (its editor opened as the cursor passed over it)
    // is neither checked nor taken: only what the user changed is.
    if (le && idx.isValid() && le->text() == idx.data(Qt::EditRole).toString()) return true;
    if (le && idx.isValid() && zellPruefung) {
        const QPointer<QLineEdit> noch(le);
        QString text = le->text();
        if (!zelleGeprueft(idx.row(), idx.column(), text)) return false;
        // An editor gone while a question of the check was open: nothing
        // more to take.
        if (!noch || !offenerEditor(le)) return true;
        le->setText(text);
    }
    QTableView::commitData(editor);
    return true;
}

bool ProtokollGrid::zelleGeprueft(int row, int column, QString& text)
{
    const core::Laufmarke pruefung(checking_);
    // A check that cannot run (the database cannot be read) refuses the
    // entry with the database's message, as a refused write of the row
    // does; the entry stays for the next try.
    try {
        return zellPruefung(row, column, text);
    } catch (const db::DbError& e) {
        ShowMessage(db::descriptionText(e.number(), e.description(), db::Vorhaben::Speichern), vbExclamation);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromLocal8Bit(e.what()), vbExclamation);
    }
    return false;
}

void ProtokollGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (checking_ || !offenerEditor(editor)) return;
    if (std::exchange(refused_, false)) {
        // Refused as the editor lost the focus, e.g. to a mouse press on the
        // grid: that press reaches the grid right after this, has been
        // answered by the message and must not move the cursor nor check
        // the entry again. (The user has let go of the button meanwhile, to
        // answer the message.) A focus change without a press here leaves
        // no mark beyond this pass of the event loop.
        druckAbgewiesen_ = true;
        QTimer::singleShot(0, this, [this] { druckAbgewiesen_ = false; });
        editor->setFocus();
        return;
    }
    const QPersistentModelIndex edited = editIndex_;
    QTableView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::RevertModelCache) zelleVerworfen = true;
    // Enter in a cell of the add row writes the new row.
    db::RecordsetModel* m = recordsetModel();
    if (hint == QAbstractItemDelegate::SubmitModelCache && m && edited.isValid() && m->isAddRow(edited.row()) &&
        m->hasPending() && m->pendingRow() == edited.row())
        zeileSchreiben();
}

void ProtokollGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A move that did not ask first (a command, a selection): the open
    // editor's entry is checked now, and a refusal takes the cursor back.
    if (!reverting_ && isEditing() && current != QModelIndex(editIndex_)) {
        const QModelIndex zelle = editIndex_;
        if (!zelleUebernehmen()) {
            zurueckAuf(zelle);
            return;
        }
    }
    QTableView::currentChanged(current, previous);
    if (current.isValid()) ohneZeile_ = false;
    selStart_ = selLength_ = 0;
    zelleVerworfen = false;
    viewport()->update();
    if (reverting_) return;
    db::RecordsetModel* m = recordsetModel();
    if (!m || !m->hasPending() || current.row() == m->pendingRow()) return;
    const int pending = m->pendingRow();
    const bool neu = m->isAddRow(pending);
    const core::Laufmarke zurueck(reverting_);
    if (m->writePending()) {
        if (neu && current.isValid()) setCurrentIndex(m->index(qMin(current.row(), m->rowCount() - 1), current.column()));
    } else {
        selectionModel()->setCurrentIndex(m->index(pending, previous.isValid() ? previous.column() : 1),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void ProtokollGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The last change of the selection came from the row header, or not.
    const auto* kopf = dynamic_cast<const Kopf*>(verticalHeader());
    kopfAuswahl_ = kopf && kopf->inMaus;
    QTableView::selectionChanged(selected, deselected);
}

bool ProtokollGrid::zeilenMarkiert() const
{
    return kopfAuswahl_ && selectionModel() && !selectionModel()->selectedRows().isEmpty();
}

ProtokollGrid::Ansicht ProtokollGrid::ansicht() const
{
    Ansicht a;
    const QModelIndex cur = currentIndex();
    a.zeile = cur.row();
    a.spalte = cur.column();
    if (selectionModel())
        for (const QModelIndex& i : selectionModel()->selectedRows()) a.markiert << i.row();
    a.kopf = kopfAuswahl_;
    a.oben = verticalScrollBar()->value();
    return a;
}

void ProtokollGrid::zurueck(const Ansicht& a)
{
    QAbstractItemModel* m = model();
    if (!m || !selectionModel()) return;
    const core::Laufmarke zurueck(reverting_);
    ohneZeile_ = !(a.zeile >= 0 && a.zeile < m->rowCount());
    if (!ohneZeile_)
        selectionModel()->setCurrentIndex(m->index(a.zeile, qMax(0, a.spalte)), QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QItemSelection auswahl;
    for (int r : a.markiert)
        if (r < m->rowCount()) auswahl.select(m->index(r, 0), m->index(r, m->columnCount() - 1));
    selectionModel()->select(auswahl, QItemSelectionModel::ClearAndSelect);
    kopfAuswahl_ = a.kopf;
    verticalScrollBar()->setValue(a.oben);
}

int ProtokollGrid::selStart() const
{
    if (isEditing()) {
        QLineEdit* le = editor_.data();
        return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    }
    return selStart_;
}

int ProtokollGrid::selLength() const
{
    if (isEditing()) return int(editor_->selectedText().size());
    return selLength_;
}

void ProtokollGrid::setCellSelection(int start, int length)
{
    selStart_ = start;
    selLength_ = length;
    if (isEditing()) editor_->setSelection(start, length);
    viewport()->update();
}

QString ProtokollGrid::cellText() const
{
    if (isEditing()) return editor_->text();
    return currentIndex().data(Qt::EditRole).toString();
}

bool ProtokollGrid::setCellText(const QString& text)
{
    // The cell's text changes: a search's mark in it goes.
    if (isEditing()) {
        editor_->setText(text);   // checked as the editor is left, as typed text is
        selStart_ = selLength_ = 0;
        return true;
    }
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) return false;
    QString t = text;
    if (zellPruefung && !zelleGeprueft(cur.row(), cur.column(), t)) return false;
    if (!model()->setData(cur, t, Qt::EditRole)) return false;
    selStart_ = selLength_ = 0;
    viewport()->update();
    return true;
}

int ProtokollGrid::visibleRows() const
{
    const int h = qMax(1, verticalHeader()->defaultSectionSize());
    return qMax(1, viewport()->height() / h);
}

void ProtokollGrid::focusInEvent(QFocusEvent* event)
{
    // A grid left on no row (the record chosen not found again) stays so
    // when it gets the focus back: the view would put its cursor on the
    // first row, a row the user never chose.
    const bool keine = ohneZeile_ && !currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (keine && currentIndex().isValid()) {
        const core::Laufmarke zurueck(reverting_);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        ohneZeile_ = true;
    }
}

void ProtokollGrid::mousePressEvent(QMouseEvent* event)
{
    if (mausGedrueckt && mausGedrueckt(event)) return;
    // The cursor moves only when the cell entry and the row it leaves are
    // taken; otherwise the click does nothing and the cursor stays put.
    if (druckBeantwortet()) return;
    const QModelIndex target = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && target.isValid() && !wechselErlaubt(target)) return;
    QTableView::mousePressEvent(event);
}

void ProtokollGrid::mouseReleaseEvent(QMouseEvent* event)
{
    druckAbgewiesen_ = false;
    QTableView::mouseReleaseEvent(event);
    if (mausLosgelassen) mausLosgelassen(event);
}

void ProtokollGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (mausBewegt && mausBewegt(event)) return;
    QTableView::mouseMoveEvent(event);
}

void ProtokollGrid::keyPressEvent(QKeyEvent* event)
{
    if (tasteGedrueckt && tasteGedrueckt(event)) return;
    db::RecordsetModel* m = recordsetModel();
    const QModelIndex cur = currentIndex();
    const bool ohne = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (m && ohne && cur.isValid() && (m->hasPending() || isEditing())) {
        // Enter writes the row; Down on the add row, where the cursor cannot
        // go further down, writes the new row.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            (event->key() == Qt::Key_Down && m->isAddRow(cur.row()))) {
            const bool neu = m->isAddRow(cur.row());
            // A new row written, the cursor goes on to the add row for the next one.
            if (zeileSchreiben() && neu && m->hasAddRow())
                setCurrentIndex(m->index(m->storedRowCount(), cur.column()));
            return;
        }
    }
    // Esc outside a cell's editor: the first drops the current cell's
    // change, the next one the changes of the row not yet written. (In the
    // editor, Esc drops the typed text and closes it: the first stage.)
    if (m && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m->hasPending()) {
        if (!zelleVerworfen && cur.isValid() && cur.row() == m->pendingRow() && m->pendingCells().contains(cur.column())) {
            m->cancelPendingCell(cur.column());
            zelleVerworfen = true;
        } else if (!zelleVerworfen) {
            zelleVerworfen = true;
        } else {
            m->cancelPending();
            zelleVerworfen = false;
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

void ProtokollGrid::keyReleaseEvent(QKeyEvent* event)
{
    if (tasteLosgelassen && tasteLosgelassen(event)) return;
    QTableView::keyReleaseEvent(event);
}
