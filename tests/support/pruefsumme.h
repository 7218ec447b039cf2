// The stand of a database as a checksum per table, read through a connection
// of its own: every table's definition and every row with its values' types,
// in the table's order. Two stands that are equal mean that no table, row or
// value changed between them.
//   const auto vorher = qortest::tabellenStand(fx.dbPath());
//   …
//   QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace qortest {

// Table name → checksum; the entry "" holds the schema. Empty when the file
// cannot be read (held by another process, for instance).
QMap<QString, QByteArray> tabellenStand(const QString& pfad);
// The tables whose checksum differs between two stands, added and removed
// tables included ("" for the schema).
QStringList geaenderteTabellen(const QMap<QString, QByteArray>& vorher, const QMap<QString, QByteArray>& nachher);

}  // namespace qortest
