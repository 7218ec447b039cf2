// The catalog listing: page header, and for every folder that holds entries
// a path line followed by one line per entry with the values of its further
// fields, depth first. Pages are composed through PrinterF::instance().
//
// The record set must be ordered as druckQuelle orders it (entries before
// folders, each by parent and name), so that a forward search for a folder's
// children meets its entries by name first and then its subfolders by name.
#pragma once

#include <QString>
#include <functional>

namespace db {
class Recordset;
}

namespace katalog {

// The record source of a print: the table ordered by [FileTyp], [FileAbove], [Text].
QString druckQuelle(const QString& table);

// The entry line of the record set's current row: "-" and the Text, then for
// each further field (from the table's second field on) whose value is not
// blank the separator "     ---     " and the value as stored.
QString eintragZeile(const db::Recordset& rs);

// The page header's texts.
QString kopfTitel(const QString& titel);   // "Ausdruck aus dem " + title
QString kopfSeite(int seite);              // "               Blatt Nr.  2"

class KatalogDruck {
public:
    // pfad gives the path line of a folder by its FileIndex: the folder names
    // from the top level down, joined by "\"; empty for "ROOT" or a folder
    // the window does not show.
    KatalogDruck(db::Recordset& rs, QString titel, std::function<QString(const QString& fileAbove)> pfad);

    // The page line on which the next text starts, and whether a path line is
    // due before the next entry.
    int intDruckZeile = 5;
    bool bolPfadDrucken = true;

    // The page header on the current page: title, page number, date, rule.
    void DruckeKopf();
    // Prints the row with that FileIndex; a folder with everything below it.
    // Afterwards the record set stands on that row again.
    void DruckeEintrag(const QString& strFileIndex);

private:
    // Prints a path or entry line whole on the rest of this page or on a new
    // one; one that cannot fit even on a new page is printed clipped there.
    void druckeBlock(const std::function<QString()>& text, double left, double rightMargin, const QString& trenner);

    db::Recordset& rs_;
    QString titel_;
    std::function<QString(const QString&)> pfad_;
};

}  // namespace katalog
