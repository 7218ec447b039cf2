#include "protocols/frmWartungsfreieZeit.h"

#include <algorithm>

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "anlage/explorerrights.h"
#include "core/errorreport.h"
#include "core/fensterlage.h"
#include "core/frmLogin.h"
#include "core/laufmarke.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/twips.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "protocols/stammdaten.h"

namespace {

frmWartungsfreieZeit* g_zeitenEditor = nullptr;

constexpr int kSpalte1Twips = 1100;   // the first column keeps this width
const QString kVon = QStringLiteral("WocheVon");
const QString kBis = QStringLiteral("WocheBis");
// The table has no key: a row is the row shown while it holds what was read.
const QStringList kZeilenFelder{kVon, kBis, QStringLiteral("Kommentar")};

const QString kZeitenUebrigeGeloescht = QStringLiteral("Die übrigen markierten Zeilen wurden gelöscht.");

int px(int twips)
{
    return twipsToPx(twips);
}

// A stored width or height in twips, at least 15.
int gelesen(const QString& section, const QString& key, int defaultTwips)
{
    bool ok = false;
    int v = GetSetting(section, key, QString::number(defaultTwips)).toInt(&ok);
    if (!ok) v = defaultTwips;
    return qMax(15, v);
}

}  // namespace

QString frmWartungsfreieZeit::section(const QString& suffix)
{
    return userSection(frmLogin::UserName, QStringLiteral("\\env\\WartungsfreieZeiten") + suffix);
}

frmWartungsfreieZeit* frmWartungsfreieZeit::instance()
{
    return g_zeitenEditor;
}

frmWartungsfreieZeit::frmWartungsfreieZeit()
    : QWidget(nullptr, Qt::Window),
      DataWartungsfreieZeiten(QStringLiteral("WartungsfreieZeit"), db::RecordsetType::Dynaset)
{
    setObjectName(QStringLiteral("frmWartungsfreieZeit"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lblCaption = new QLabel(this);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setFrameShape(QFrame::Panel);
    lblCaption->setFrameShadow(QFrame::Raised);
    lblCaption->setMargin(3);
    layout->addWidget(lblCaption);
    // The data grid of the protocol window: a row is written as it is
    // left, and Enter or Down on the add row writes the new range.
    DBGrid1 = new ProtokollGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    // Captions as measured for the columns: not drawn bold for a selected row.
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->verticalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setMinimumSectionSize(1);
    DBGrid1->verticalHeader()->setMinimumSectionSize(1);
    DBGrid1->verticalHeader()->setFixedWidth(14);   // the record selectors
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1);
    model = new db::RecordsetModel(this);
    model->setColumns({{kVon, QString(), Qt::AlignLeft | Qt::AlignVCenter, true, {}},
                       {kBis, QString(), Qt::AlignLeft | Qt::AlignVCenter, true, {}},
                       {QStringLiteral("Kommentar"), QString(), Qt::AlignLeft | Qt::AlignVCenter, true, {}}});
    // A changed cell is checked as it is left, by the grid's own cell check
    // (a refusal keeps it in editing), the row when it is left or written:
    // a range can be moved by editing either week first.
    DBGrid1->zellPruefung = [this](int, int column, QString& value) { return DBGrid1_BeforeColUpdate(column, value); };
    model->setRowBuffered(true);
    model->setRowWriter([this](int row, const QMap<int, QVariant>& cells) { return zeileSchreiben(row, cells); });
    model->setAddRow(true);
    DBGrid1->setModel(model);
    // A range another program changed meanwhile: the user may drop the
    // change and read the ranges anew, at the same place.
    DBGrid1->zeilenName = [this](int row) { return zeilenName(row); };
    DBGrid1->frageNeuLesen = QStringLiteral("Wollen Sie Ihre Änderung verwerfen und die wartungsfreien Zeiten neu lesen?");
    // (The editor reads its rows anew when it is opened again.)
    DBGrid1->hinweisNeuLesen = QStringLiteral("Öffnen Sie die wartungsfreien Zeiten in einem Moment noch einmal.");
    DBGrid1->zeilenSchluessel = [this](int row) { return zeilenSchluessel(row); };
    DBGrid1->neuerSchluesselGilt = false;
    connect(model, &db::RecordsetModel::writeFailed, DBGrid1, &ProtokollGrid::schreibfehlerMelden);
    resize(px(kSpalte1Twips + 660 + 930 + 600), 300);
    Form_Load();
}

frmWartungsfreieZeit::~frmWartungsfreieZeit()
{
    if (g_zeitenEditor == this) g_zeitenEditor = nullptr;
}

void frmWartungsfreieZeit::Form_Load()
{
    setWindowTitle(QStringLiteral("Wartungsfreie Zeiten"));
    lblCaption->setText(QStringLiteral("Intervalle werden erst bei einer Neuplanung berücksichtigt"));
    model->setColumns({{kVon, QStringLiteral("von Woche"), Qt::AlignLeft | Qt::AlignVCenter, true, {}},
                       {kBis, QStringLiteral("bis Woche"), Qt::AlignLeft | Qt::AlignVCenter, true, {}},
                       {QStringLiteral("Kommentar"), QStringLiteral("Kommentar"), Qt::AlignLeft | Qt::AlignVCenter,
                        true, {}}});
    // Every column at least as wide as its caption and a week number or a
    // short comment.
    QHeaderView* kopf = DBGrid1->horizontalHeader();
    fitHeaderSection(kopf, 0, kSpalte1Twips, QStringLiteral("52"));
    gelesenTwips_[0] = gelesen(section(QStringLiteral("\\Spalte01")), QStringLiteral("Width"), 660);
    gelesenTwips_[1] = gelesen(section(QStringLiteral("\\Spalte02")), QStringLiteral("Width"), 930);
    gelesenTwips_[2] = gelesen(section(QStringLiteral("\\Zeile")), QStringLiteral("Height"), 420);
    // The narrowest stored width (15 twips) keeps a column closed.
    auto spalte = [&](int c, int twips, const QString& typisch) {
        if (twips > 15) return fitHeaderSection(kopf, c, twips, typisch);
        kopf->resizeSection(c, px(twips));
        return px(twips);
    };
    gezeigtPx_[0] = spalte(1, gelesenTwips_[0], QStringLiteral("52"));
    gezeigtPx_[1] = spalte(2, gelesenTwips_[1], QStringLiteral("Betriebsurlaub"));
    gezeigtPx_[2] = std::max(px(gelesenTwips_[2]), DBGrid1->fontMetrics().height() + 4);
    DBGrid1->verticalHeader()->setDefaultSectionSize(gezeigtPx_[2]);
    // The window as wide as the grid's columns, its record selectors and
    // the scroll bar; the caption above them whole.
    int breite = DBGrid1->verticalHeader()->width() + 2 * DBGrid1->frameWidth() +
                 DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DBGrid1) + 2;
    for (int c = 0; c < 3; ++c) breite += kopf->sectionSize(c);
    breite = std::max(breite, lblCaption->sizeHint().width());
    if (width() < breite) resize(breite, height());
}

void frmWartungsfreieZeit::zeig()
{
    const bool neu = !g_zeitenEditor;
    if (neu) g_zeitenEditor = new frmWartungsfreieZeit;
    frmWartungsfreieZeit* w = g_zeitenEditor;
    // Opened again, the row in hand is written before the rows are read
    // again; a row that cannot be written says so and stays as it is.
    if (!neu && !w->DBGrid1->zeileSchreiben()) {
        w->raise();
        w->activateWindow();
        return;
    }
    // The rows are read before anything changes: a read that fails is said
    // once, and the window stays as it was (a new one is not shown).
    try {
        w->DataWartungsfreieZeiten.setRecordSource(QStringLiteral("Select * from WartungsfreieZeit"));
        w->DataWartungsfreieZeiten.refresh();
        w->DataWartungsfreieZeiten.recordset().setKeyFields(kZeilenFelder);
    } catch (const db::DbError& e) {
        if (neu) delete w;
        ShowMessage(db::descriptionText(e.number(), e.description(), db::Vorhaben::Lesen), vbExclamation);
        return;
    }
    // Only users who may change master data change the ranges.
    w->model->setEditable(explorer::editRightFor(frmLogin::UserLevel) != explorer::EditRight::None);
    w->model->setRecordset(w->DataWartungsfreieZeiten.recordset());
    w->show();
    w->raise();
    w->activateWindow();
}

bool frmWartungsfreieZeit::DBGrid1_BeforeColUpdate(int column, QString& value)
{
    if (column != 0 && column != 1) return true;
    const QString refusal = stammdaten::PruefeWochenZelle(value);
    if (refusal.isEmpty()) return true;
    ShowMessage(refusal, vbExclamation);
    return false;
}

bool frmWartungsfreieZeit::DBGrid1_BeforeUpdate(const QString& von, const QString& bis)
{
    if (stammdaten::WochenIntervallPlausibel(von, bis)) return true;
    ShowMessage(QStringLiteral("Das Wochen-Intervall ist nicht plausibel"), vbExclamation);
    return false;
}

bool frmWartungsfreieZeit::zeileSchreiben(int row, const QMap<int, QVariant>& cells)
{
    if (!model->isEditable()) return false;
    const bool neu = row < 0;
    auto zelle = [&](int column, const QString& field) {
        if (cells.contains(column)) return cells.value(column).toString();
        return neu ? QString() : model->text(row, field);
    };
    const QString von = stammdaten::WocheFormatiert(zelle(0, kVon));
    const QString bis = stammdaten::WocheFormatiert(zelle(1, kBis));
    if (!DBGrid1_BeforeUpdate(von, bis)) return false;

    db::Recordset& rs = model->recordset();
    if (neu) {
        rs.addNew();
    } else {
        rs.setAbsolutePosition(row);
        rs.edit();
    }
    try {
        if (cells.contains(2)) rs.setValue(QStringLiteral("Kommentar"), cells.value(2).toString());
        if (!neu || !von.isEmpty()) rs.setValue(kVon, von);
        if (!neu || !bis.isEmpty()) rs.setValue(kBis, bis);
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    return true;
}

QString frmWartungsfreieZeit::zeilenName(int row) const
{
    const QString von = model->text(row, kVon), bis = model->text(row, kBis);
    if (!von.isEmpty() || !bis.isEmpty()) return QStringLiteral("Woche %1 bis %2").arg(von, bis);
    const QString kommentar = model->text(row, QStringLiteral("Kommentar"));
    return kommentar.isEmpty() ? QStringLiteral("Zeile ohne Wochen") : kommentar;
}

QString frmWartungsfreieZeit::zeilenSchluessel(int row) const
{
    QStringList k;
    for (const QString& f : kZeilenFelder) k << model->text(row, f);
    return k.join(QLatin1Char('\n'));
}

void frmWartungsfreieZeit::zeilenLoeschen()
{
    if (!model->isEditable() || !DBGrid1->zeilenMarkiert()) return;
    QList<int> rows;
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        if (!model->isAddRow(i.row())) rows << i.row();
    if (rows.isEmpty()) return;
    if (ShowMessage(rows.size() == 1 ? kFrageZeileLoeschen : kFrageZeilenLoeschen, vbYesNo) != vbYes) return;
    // A change not yet written goes with its row; one in another row is
    // written first.
    if (model->hasPending()) {
        if (rows.contains(model->pendingRow()))
            model->cancelPending();
        else if (!DBGrid1->zeileSchreiben())
            return;
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    const ProtokollGrid::Ansicht ansicht = DBGrid1->ansicht();
    const ProtokollGrid::Platz vorher = DBGrid1->platz();
    db::Recordset& rs = model->recordset();
    int geloescht = 0;   // rows the record set has let go (back again on a failure)
    QStringList weg;     // rows another program deleted already
    QString name;
    // The rows found by what they hold: one that another program changed
    // stops the delete of all of them; one it deleted is gone already.
    try {
        db::Transaction tx(rs.database());
        for (int r : std::as_const(rows)) {
            name = zeilenName(r);
            rs.setAbsolutePosition(r);
            try {
                rs.deleteRow();
                ++geloescht;
            } catch (const db::DbError& e) {
                if (e.number() != db::errRecordDeleted) throw;
                weg.prepend(name);
            }
        }
        tx.commit();
    } catch (const db::DbError& e) {
        // Nothing was deleted, and the record set holds its rows again.
        if (e.number() == db::errRecordChanged) {
            DBGrid1->veraltetGemeldet(e.number(), {name}, Vorhaben::Loeschen, vorher, QString(), true);
            return;
        }
        // The grid shows them as it did, with the rows still marked.
        if (geloescht > 0 || !weg.isEmpty()) {
            model->reload();
            DBGrid1->zurueck(ansicht);
        }
        ShowMessage(db::descriptionText(e.number(), e.description(), db::Vorhaben::Loeschen), vbCritical);
        return;
    }
    if (!weg.isEmpty()) {
        DBGrid1->veraltetGemeldet(db::errRecordDeleted, weg, Vorhaben::Loeschen, vorher,
                                  geloescht > 0 ? kZeitenUebrigeGeloescht : QString());
        return;
    }
    model->reload();
}

bool frmWartungsfreieZeit::eventFilter(QObject* watched, QEvent* event)
{
    // Delete deletes rows only when whole rows are marked by their row
    // header; in a cell it does what it does there.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        !DBGrid1->isEditing() && DBGrid1->zeilenMarkiert()) {
        zeilenLoeschen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmWartungsfreieZeit::Form_Unload()
{
    // Written, never read back: the window opens with its design size
    // where the system places it.
    fensterlageSchreiben(this, section(), Fensterlage{});
    if (!isMinimized() && !isMaximized()) {
        SaveSetting(section(QStringLiteral("\\Spalte01")), QStringLiteral("Width"),
                    QString::number(twipsToStore(gelesenTwips_[0], gezeigtPx_[0], DBGrid1->columnWidth(1))));
        SaveSetting(section(QStringLiteral("\\Spalte02")), QStringLiteral("Width"),
                    QString::number(twipsToStore(gelesenTwips_[1], gezeigtPx_[1], DBGrid1->columnWidth(2))));
    }
    SaveSetting(section(QStringLiteral("\\Zeile")), QStringLiteral("Height"),
                QString::number(twipsToStore(gelesenTwips_[2], gezeigtPx_[2],
                                             DBGrid1->verticalHeader()->defaultSectionSize())));
    model->setRecordset(db::Recordset());
    DataWartungsfreieZeiten.recordset().close();
}

void frmWartungsfreieZeit::closeEvent(QCloseEvent* event)
{
    // The row in hand is written first; a row that cannot be written keeps
    // the window open for the user to correct it. One that another program
    // deleted or changed meanwhile can never be written: the user may drop
    // the change.
    ProtokollGrid::Schreibfehler fehler;
    const bool geschrieben = DBGrid1->zeileSchreibenBeimSchliessen(fehler);
    if (!geschrieben && istZeileVeraltet(fehler.nummer)) {
        if (!DBGrid1->verwerfenUndSchliessen(fehler)) {
            event->ignore();
            return;
        }
    } else if (!geschrieben) {
        // A database that cannot be written is said by its own error alone;
        // a row refused for what it holds (its check's message is out) gets
        // the advice on its weeks.
        if (fehler.nummer != 0)
            ShowMessage(fehler.text, vbExclamation);
        else
            ShowMessage(kMeldungZeitenNichtGeschrieben, vbCritical);
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}
