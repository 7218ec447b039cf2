// What the protocol windows of this program did to rows: two protocol
// windows of one component each write their rows, and a row one of them
// changed or deleted is refused in the other (it read the row before). That
// refusal names this program's other window, not another program: only
// while the database still holds what that window left.
#pragma once

#include <QStringList>
#include <optional>

namespace db {
class Database;
class Recordset;
}

namespace protokoll {

// A number of its own for each protocol window.
int NaechsteFensterNummer();
// The current row of rs (a record set over ProtokollPositionen), every field as text.
QStringList ZeilenWerte(const db::Recordset& rs);
// Window fenster of component tag changed the row read as gelesen
// (geschrieben: as it wrote it, its key included) or deleted it (none).
void EigeneAenderungMerken(db::Database& db, int fenster, const QString& tag, const QStringList& gelesen,
                           const std::optional<QStringList>& geschrieben);
// Whether another window of this program changed or deleted the row that
// window fenster read as gelesen, and the database holds it so now. Reads;
// false when it cannot.
bool VonAnderemFenster(db::Database& db, int fenster, const QString& tag, const QStringList& gelesen);

}  // namespace protokoll
