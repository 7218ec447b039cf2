/*
 * A modal picker lists the tables of the file in strImportDatenbank, sorted by name, and lets the
 * user choose one, cancel, or drop the marked tables from that file. ZeigNeu resets the flags and
 * runs the dialog. The OK, cancel and Del paths hide the dialog before ending it, so closeEvent
 * marks only a title-bar close. The flags bolTabelleAbbruch and bolTabelleLoeschen tell the caller
 * which path ended it. The delete takes a fingerprint of each marked table before its question and
 * drops the tables only while they still match; on a mismatch it reads the list anew, with the
 * surviving names still marked.
 */
#include "exchange/frmProtokollTabelle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/errorreport.h"
#include "db/dberror.h"
#include "exchange/importdatei.h"

namespace exchange {

frmProtokollTabelle::frmProtokollTabelle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProtokollTabelle"));
    setWindowTitle(QStringLiteral("Import-Tabelle aussuchen"));
    lvListView = new QTreeWidget(this);
    lvListView->setObjectName(QStringLiteral("lvListView"));
    lvListView->setHeaderLabels({QStringLiteral("Tabellen")});
    lvListView->setRootIsDecorated(false);
    // Several tables can be marked for the delete, while ZeigNeu returns only one of them.
    lvListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvListView->setSortingEnabled(true);
    lvListView->sortByColumn(0, Qt::AscendingOrder);
    // The filter sees Return, Del and Ctrl+D on the list before the tree widget handles them
    // itself.
    lvListView->installEventFilter(this);
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdLoeschen = new QPushButton(QStringLiteral("&Löschen"), this);
    cmdCancle = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdLoeschen);
    buttons->addStretch();
    buttons->addWidget(cmdCancle);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvListView);
    layout->addLayout(buttons);
    resize(360, 300);
    connect(cmdOk, &QPushButton::clicked, this, &frmProtokollTabelle::cmdOk_Click);
    connect(cmdCancle, &QPushButton::clicked, this, &frmProtokollTabelle::cmdCancle_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &frmProtokollTabelle::ImportDBTabellenLoeschen);
    connect(lvListView, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });
}

void frmProtokollTabelle::setTabellen(const QStringList& tabellen)
{
    lvListView->clear();
    // Each item is created with the list as parent and freed by the next clear(). With sorting on,
    // the order of the input does not matter.
    for (const QString& t : tabellen) new QTreeWidgetItem(lvListView, {t});
    buttonsNachListe();
}

QStringList frmProtokollTabelle::tabellen() const
{
    QStringList r;
    for (int i = 0; i < lvListView->topLevelItemCount(); ++i) r << lvListView->topLevelItem(i)->text(0);
    return r;
}

void frmProtokollTabelle::buttonsNachListe()
{
    // With an empty list, OK and delete are both off, so nothing can be chosen or dropped.
    const bool any = lvListView->topLevelItemCount() > 0;
    cmdOk->setEnabled(any);
    cmdLoeschen->setEnabled(any);
}

QString frmProtokollTabelle::ZeigNeu()
{
    bolTabelleAbbruch = false;
    bolTabelleLoeschen = false;
    geschlossen_ = false;
    buttonsNachListe();
    exec();
    // A title-bar close yields an empty name even when an item is selected.
    if (geschlossen_) return QString();
    const QList<QTreeWidgetItem*> sel = lvListView->selectedItems();
    return sel.isEmpty() ? QString() : sel.first()->text(0);
}

void frmProtokollTabelle::cmdOk_Click()
{
    bolTabelleAbbruch = false;
    // Hidden first, so any close event from done() finds the dialog invisible and leaves
    // geschlossen_ false.
    hide();
    done(Accepted);
}

void frmProtokollTabelle::cmdCancle_Click()
{
    bolTabelleAbbruch = true;
    hide();
    done(Rejected);
}

void frmProtokollTabelle::ImportDBTabellenLoeschen()
{
    bolTabelleAbbruch = false;
    bolTabelleLoeschen = false;
    QList<QTreeWidgetItem*> sel = lvListView->selectedItems();
    // The delete button stays off until the list gets focus again or is filled anew; both call
    // buttonsNachListe.
    if (sel.isEmpty()) {
        cmdLoeschen->setEnabled(false);
        return;
    }
    QStringList namen;
    for (QTreeWidgetItem* it : sel) namen << it->text(0);
    // TabellenLoeschen overwrites this with the names the marked tables have now. If the
    // fingerprints already fail, it keeps all the marked names.
    QStringList verbleib = namen;
    try {
        // The tables as the question asks about them: the delete drops them
        // only while they are still these.
        const QList<Tabellenkennung> kennungen = TabellenKennungen(strImportDatenbank, namen);
        if (ShowMessage(QStringLiteral("Sollen die markierten Tabellen gelöscht werden?"), vbYesNo) != vbYes) return;
        TabellenLoeschen(strImportDatenbank, kennungen, &verbleib);
        // The items go only after the drop has committed. On any throw they stay in the list.
        qDeleteAll(sel);
    } catch (...) {
        const db::DbError e = currentDbError();
        if (e.number() == db::errTableNotFound || e.number() == db::errRecordChanged) {
            // Another program dropped, renamed or replaced a marked table
            // (while the question was open): said in the one frame, and the
            // list shows the file's tables as they are now, the others
            // still marked, a renamed one under its new name.
            ShowMessage(db::textWithNumber(e.number(), e.description()), vbCritical);
            // Example: A and B are marked and another program renamed B to C. verbleib becomes [A,
            // C], and the reread list shows A and C marked.
            listeNeuLesen(verbleib);
            return;
        }
        // A file the program cannot write (a Jet file, a write-protected
        // one): said before the question, in words.
        if (e.number() == db::errReadOnly) {
            ShowMessage(db::textWithNumber(e.number(), e.description() + QLatin1Char(' ') + db::textFolge(db::Vorhaben::Loeschen)),
                        vbExclamation);
            buttonsNachListe();
            return;
        }
        // When textRahmen has no wording for this number, the raw number and description are
        // shown.
        const QString moment = textRahmen(e.number(), e.description(), db::Vorhaben::Loeschen);
        ShowMessage(!moment.isEmpty() ? moment
                                      : QStringLiteral("Fehler Nummer: ") + QString::number(e.number()) +
                                            QStringLiteral("  Beschreibung: ") + e.description(),
                    vbCritical);
    }
    buttonsNachListe();
}

void frmProtokollTabelle::listeNeuLesen(const QStringList& markiert)
{
    QStringList jetzt;
    try {
        jetzt = Tabellen(strImportDatenbank);
    } catch (...) {
        // The file cannot be read just now (held, gone): the list stays as
        // it was, and the next command reads the file again.
        return;
    }
    setTabellen(jetzt);
    for (int i = 0; i < lvListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvListView->topLevelItem(i);
        // The match is case-sensitive, against the names as the file stores them now.
        it->setSelected(markiert.contains(it->text(0)));
    }
}

void frmProtokollTabelle::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Esc goes through the cancel path so that bolTabelleAbbruch is set as well.
        cmdCancle_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The buttons and keys hide the picker themselves; a close that reaches
// here came through the title bar and chooses nothing.
void frmProtokollTabelle::closeEvent(QCloseEvent* e)
{
    // A button or key has already hidden the dialog, so only a title-bar close finds it visible.
    if (isVisible()) geschlossen_ = true;
    QDialog::closeEvent(e);
}

bool frmProtokollTabelle::eventFilter(QObject* o, QEvent* e)
{
    if (o == lvListView && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            cmdOk_Click();
            return true;
        }
        if (k->key() == Qt::Key_Delete) {
            // Nothing is dropped here. The picker ends as rejected with this flag set, unlike
            // Ctrl+D, which deletes at once.
            bolTabelleLoeschen = true;
            hide();
            done(Rejected);
            return true;
        }
        // The modifiers must be Control alone, so Ctrl+Shift+D goes on to the list.
        if (k->key() == Qt::Key_D && k->modifiers() == Qt::ControlModifier) {
            ImportDBTabellenLoeschen();
            return true;
        }
    }
    // Focus on the list turns the buttons on again after an empty delete turned the delete button
    // off.
    if (o == lvListView && e->type() == QEvent::FocusIn) buttonsNachListe();
    return QDialog::eventFilter(o, e);
}

}  // namespace exchange
