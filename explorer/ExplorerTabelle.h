// The tree table behind the editing operations of an explorer window, and
// what they compare of a folder's content: used by ExplorerEditing.cpp and
// ExplorerLoeschen.cpp alone.
//
// A command that deletes, copies or moves into the other branch a folder
// with everything below it works on rows the user did not choose one by
// one. It takes them as they were when the user chose the command: what the
// window shows of them (the tree's folders below it, the list where it shows
// one of them) as shown, the rest as the database held it then. A command
// that asks reads them when it asks and compares them again inside its
// transaction:
//
//   const QList<Entry> unter = t.below(ordner);
//   if (!wieGezeigt(frm, kind, t, ordner, unter)) … refused: the window showed them otherwise
//   const QList<Gezeigt> inhalt = alsGelesen(t, unter, t.db().stand().schema);
//   … the question …
//   … inside the transaction: if (!unveraendert(t, ordner, inhalt, unter)) … refused, nothing written
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "anlage/schluessel.h"
#include "core/conv.h"
#include "core/datahelpers.h"
#include "core/errorreport.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/ExplorerGezeigt.h"

class ExplorerWindow;
class QTreeWidgetItem;

namespace explorer::editing {

inline const QString kEmpty = QString(QLatin1String(""));
inline const QString kFolder = QStringLiteral("O");
inline const QString kFile = QStringLiteral("F");
inline const QString kNoRightKatalog = QStringLiteral("Sie sind nicht berechtigt, Kataloge zu editieren");

inline bool isPlantRootKey(const QString& quoted)
{
    return quoted == QuotedKey(kRootProtok) || quoted == QuotedKey(kRootKatalo);
}

inline bool isRootKey(const QString& stored)
{
    return stored == kRootProtok || stored == kRootKatalo || stored == kRootKatalog;
}

inline QString foldedKey(const QString& k)
{
    return k.toUpper();
}

// Inside a catch block: the error being handled reported with the action
// that was given up. The command's data control is back as it was before
// by then (its DataControlKeeper went with the try block).
inline void reportAborted(const QString& strAktion, Vorhaben vorhaben = Vorhaben::Aendern)
{
    const CurrentError e = currentError();
    ShowErrorAborted(strAktion, e.number, e.description, vorhaben);
}

// A row of a tree table as an operation reads it.
struct Entry {
    bool found = false;
    QString index, above, typ, text, katalog, identNr;
    qint64 rowid = -1;   // the row it was read from
};

// The tree table behind a window's data control, read and changed through
// bound statements on its base table.
class TreeTable {
public:
    // DataCurr holds an editable record set over the table.
    TreeTable(db::DataControl& DataCurr, TreeKind kind) : db_(DataCurr.database()), kind_(kind)
    {
        db::Recordset& rs = DataCurr.recordset();
        name_ = rs.tableName();
        if (name_.isEmpty()) db::raise(db::errReadOnly);
        quoted_ = db::Database::quoteName(name_);
        textSize_ = rs.fieldSize(QStringLiteral("Text"));
    }

    // Reads (and changes) the table by name; the size of Text is not known.
    TreeTable(std::shared_ptr<db::Database> db, const QString& table, TreeKind kind)
        : db_(std::move(db)), kind_(kind), name_(table), quoted_(db::Database::quoteName(table))
    {
    }

    db::Database& db() const { return *db_; }
    const QString& name() const { return name_; }
    bool plant() const { return kind_ == TreeKind::Plant; }

    Entry row(const QString& fileIndex) const
    {
        const auto rows = db_->query(select() + QStringLiteral(" WHERE [FileIndex] = ?"), {fileIndex});
        return rows.isEmpty() ? Entry() : entry(rows.first());
    }

    QList<Entry> children(const QString& parent) const
    {
        QList<Entry> out;
        for (const QVariantList& r : db_->query(select() + QStringLiteral(" WHERE [FileAbove] = ?"), {parent}))
            out << entry(r);
        return out;
    }

    // Every row below fileIndex, depth first, each row after the rows below it.
    QList<Entry> below(const QString& fileIndex) const
    {
        QList<Entry> out;
        QSet<QString> seen{foldedKey(fileIndex)};
        collectBelow(fileIndex, out, seen);
        return out;
    }

    // The root key above key (key itself when it is one); empty when the chain
    // of parents breaks off or runs in a circle.
    QString rootOf(QString key) const
    {
        QSet<QString> seen;
        while (!key.isEmpty() && !isRootKey(key)) {
            if (seen.contains(foldedKey(key))) return QString();
            seen.insert(foldedKey(key));
            key = row(key).above;
        }
        return key;
    }

    // True when key is ancestor itself or lies somewhere below it.
    bool liesWithin(QString key, const QString& ancestor) const
    {
        QSet<QString> seen;
        while (!key.isEmpty() && !isRootKey(key) && !seen.contains(foldedKey(key))) {
            if (foldedKey(key) == foldedKey(ancestor)) return true;
            seen.insert(foldedKey(key));
            key = row(key).above;
        }
        return false;
    }

    bool nameTaken(const QString& parent, const QString& text) const
    {
        return nameTakenIn(*db_, quoted_, parent, text);
    }

    // Whether another entry of the folder than the one with the key carries
    // the text (compared without regard to case); only another folder when
    // folders: the name test of the tree, whose nodes are the folders.
    bool nameTakenBesides(const QString& parent, const QString& text, const QString& fileIndex, bool folders) const
    {
        return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [FileAbove] = ? AND [Text] = ? AND [FileIndex] <> ?%2")
                               .arg(quoted_, folders ? QStringLiteral(" AND [FileTyp] = 'O'") : QString()),
                           {parent, text, fileIndex})
                   .toInt() > 0;
    }

    static bool nameTakenIn(db::Database& d, const QString& quotedTable, const QString& parent, const QString& text)
    {
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [FileAbove] = ? AND [Text] = ?").arg(quotedTable),
                        {parent, text})
                   .toInt() > 0;
    }

    QString newName(const QString& parent, const QString& base) const
    {
        QString name = base;
        for (int n = 2; nameTaken(parent, name); ++n) name = NewEntryName(base, n);
        return name;
    }

    QString freeName(const QString& parent, const QString& text) const
    {
        return FreeName(*db_, name_, parent, text, textSize_);
    }

    int textSize() const { return textSize_; }

    void execute(const QString& sqlWithTable, const QVariantList& values) const
    {
        db_->execute(sqlWithTable.arg(quoted_), values);
    }

private:
    QString select() const
    {
        return (plant() ? QStringLiteral("SELECT [FileIndex],[FileAbove],[FileTyp],[Text],_rowid_,[Katalog],[IdentNr] FROM ")
                        : QStringLiteral("SELECT [FileIndex],[FileAbove],[FileTyp],[Text],_rowid_ FROM ")) +
               quoted_;
    }

    Entry entry(const QVariantList& r) const
    {
        Entry e;
        e.found = true;
        e.index = Nz(r.value(0));
        e.above = Nz(r.value(1));
        e.typ = Nz(r.value(2));
        e.text = Nz(r.value(3));
        e.rowid = r.value(4).toLongLong();
        if (plant()) {
            e.katalog = Nz(r.value(5));
            e.identNr = Nz(r.value(6));
        }
        return e;
    }

    void collectBelow(const QString& parent, QList<Entry>& out, QSet<QString>& seen) const
    {
        for (const Entry& c : children(parent)) {
            if (seen.contains(foldedKey(c.index))) continue;
            seen.insert(foldedKey(c.index));
            collectBelow(c.index, out, seen);
            out << c;
        }
    }

    std::shared_ptr<db::Database> db_;
    TreeKind kind_;
    QString name_;
    QString quoted_;
    int textSize_ = 0;
};

// Whether the window shows a plant entry (a tree node, or a list item) as a
// template: in the template branch of the tree, or with the template
// picture. Reads nothing: what a user who may change nothing of the plant
// is told.
bool zeigtVorlage(ExplorerWindow& frm, const QTreeWidgetItem* item, bool tree);

// The rows below a folder as read from t (TreeTable::below), each as a
// window would show it, in the plant with its identification number, with
// the row it was read from and the schema version then.
QList<Gezeigt> alsGelesen(const TreeTable& t, const QList<Entry>& unter, qint64 schema);

// The items of the window's list by the folder each lies in as shown (its
// folded key): taken once for a command, before it writes.
using Listenordner = QHash<QString, QList<const QTreeWidgetItem*>>;
Listenordner listenordner(ExplorerWindow& frm, TreeKind kind);

// Whether the window shows the rows below the folder key as unter holds
// them (the rows below it in the database now): every node of the tree
// below the folder's node, and every list item that shows one of these
// rows or lies in the folder or one of its folders (a search view's hit by
// the folder it read; liste: the window's list as taken), holds what the
// window shows of it (abweichung); the tree has a node for each of the
// folders below; the list, where it shows the content of the folder or of
// one of its folders, an item for each of its rows. Rows the window shows
// nothing of are taken as they are. Reads the rows shown.
bool wieGezeigt(ExplorerWindow& frm, TreeKind kind, const TreeTable& t, const QString& key, const QList<Entry>& unter,
                const Listenordner& liste);

// Whether the rows below the folder key are still those of inhalt: each
// where it was and as it was read (abweichung), and no other; unter gets
// the rows below it now.
bool unveraendert(const TreeTable& t, const QString& key, const QList<Gezeigt>& inhalt, QList<Entry>& unter);

// Said when the content of the folders named (as the window showed them)
// changed since it was read, and nothing was deleted; then what to do, the
// window read anew (gelesen) or not.
QString textInhaltGeaendert(const QStringList& ordner, bool gelesen);

}  // namespace explorer::editing
