// What the walk through the windows checks besides a living process and a
// silent sanitizer: the Qt messages that name a broken state, and the
// stored values of the database after each window's walk.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace streifzug {

// A message of Qt that names a broken state ("commitData called with an
// editor that does not belong to this view", "QSortFilterProxyModel: invalid
// inserted rows", "QObject::… different thread", …); any critical or fatal
// message too.
bool kaputterZustand(QtMsgType typ, const QString& text);

// One rule of the stored values: a SELECT that gives one text per row that
// breaks it.
struct Regel {
    QString name;
    QString sql;
};
// The rules for the tables of a database with these tables (the yearly
// archives come and go).
QList<Regel> gespeicherteWerte(const QStringList& tabellen);

// PRAGMA integrity_check and every rule on the database file: one line per
// broken rule with up to five rows; empty when all hold.
QStringList pruefeDatenbank(const QString& pfad);

}  // namespace streifzug
