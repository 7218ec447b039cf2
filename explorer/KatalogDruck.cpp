/*
 * Composes the printed catalog listing on the shared PrinterF page: a header with title, page
 * number, date and rule, then path lines and entry lines placed line by line. DruckeEintrag walks
 * a folder's children depth first with the record set's search cursor. druckeBlock places each
 * text and starts a new page with a fresh header when the text does not fit. intDruckZeile and
 * bolPfadDrucken carry the line position and the path state from one call to the next, so a caller
 * resets both and prints the header before the first entry.
 */
#include "explorer/KatalogDruck.h"

#include "core/clock.h"
#include "core/conv.h"
#include "db/database.h"
#include "db/recordset.h"
#include "explorer/katalog.h"
#include "print/PrinterF.h"

namespace katalog {

namespace {

const QString kFileIndex = QStringLiteral("FileIndex");
const QString kByIndex = QStringLiteral("FileIndex = ?");
const QString kByParent = QStringLiteral("FileAbove = ?");

}  // namespace

QString druckQuelle(const QString& table)
{
    return QStringLiteral("SELECT * FROM ") + db::Database::quoteName(table)
           + QStringLiteral(" ORDER BY [FileTyp],[FileAbove],[Text]");
}

QString eintragZeile(const db::Recordset& rs)
{
    QString line = QStringLiteral("-") + rs.text(QStringLiteral("Text"));
    // Field 0 is skipped, and so is every column isTreeColumn names. For example, Text "Schraube"
    // with further values "M6", "  " and "Stahl" gives "-Schraube     ---     M6     ---
    // Stahl". A value is only trimmed to test whether it is blank; it is appended untrimmed.
    for (int i = 1; i < rs.fieldCount(); ++i) {
        if (isTreeColumn(rs.fieldName(i))) continue;
        const QString value = rs.text(i);
        if (value.trimmed().isEmpty()) continue;
        line += QStringLiteral("     ---     ") + value;
    }
    return line;
}

QString kopfTitel(const QString& titel)
{
    return QStringLiteral("Ausdruck aus dem ") + titel;
}

QString kopfSeite(int seite)
{
    // The number with a blank in the place of its sign.
    return QStringLiteral("               Blatt Nr. ") + QStringLiteral(" ") + QString::number(seite);
}

KatalogDruck::KatalogDruck(db::Recordset& rs, QString titel, std::function<QString(const QString&)> pfad)
    : rs_(rs), titel_(std::move(titel)), pfad_(std::move(pfad))
{
}

void KatalogDruck::DruckeKopf()
{
    PrinterF& P = PrinterF::instance();
    const double hO = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const QString titel = kopfTitel(titel_);
    P.XPos(W / 2 - P.TextWidth(titel) / 2);
    P.YPos(hO);
    P.PrintString(titel);
    P.XPos(W / 4 * 3);
    P.YPos(hO);
    P.PrintString(kopfSeite(P.Seite()));
    P.XPos(W / 4 * 3);
    P.YPos(2 * hO);
    P.PrintString(QStringLiteral("   Gedruckt : ") + dateDMY(Today()));
    P.PrintRule(3 * hO);
}

void KatalogDruck::druckeBlock(const std::function<QString()>& text, double left, double rightMargin,
                               const QString& trenner)
{
    PrinterF& P = PrinterF::instance();
    const double hL = P.TextHeight(QStringLiteral("O0TI"));
    const double W = P.ScaleWidth();
    const double bottom = P.ScaleHeight() - 300;
    for (;;) {
        // Lines are counted in units of the height of "O0TI". With intDruckZeile 5 and a line
        // height of 240, the text starts at 1200; the lowest usable point is 300 above the page's
        // bottom.
        const double top = RoundHalfEven(intDruckZeile * hL);
        const int lines = P.PrintText(text(), left, W - rightMargin, top, bottom, trenner);
        // PrintText returns 0 when the text does not fit between top and bottom, and otherwise the
        // number of lines it used, which moves the counter on.
        if (lines > 0) {
            intDruckZeile += lines;
            return;
        }
        if (intDruckZeile == 5) {
            // Not even a page of its own holds it.
            intDruckZeile += P.PrintTextClipped(text(), left, W - rightMargin, top, bottom, trenner);
            return;
        }
        intDruckZeile = 5;
        P.NewPage();
        DruckeKopf();
    }
}

void KatalogDruck::DruckeEintrag(const QString& strFileIndex)
{
    if (!rs_.findFirst(kByIndex, {strFileIndex})) return;

    if (rs_.text(QStringLiteral("FileTyp")) == QLatin1String("O")) {
        bolPfadDrucken = true;
        const db::Bookmark folder = rs_.bookmark();
        const QString fileIndex = rs_.text(kFileIndex);
        // Each recursive call leaves the cursor on the child it printed, so findNext resumes after
        // that child. This is why the record set must be in druckQuelle's order.
        bool found = rs_.findFirst(kByParent, {fileIndex});
        while (found) {
            DruckeEintrag(rs_.text(kFileIndex));
            found = rs_.findNext(kByParent, {fileIndex});
        }
        rs_.setBookmark(folder);
        // After a subfolder, the next entry of the enclosing folder is printed under a path line
        // of its own again.
        bolPfadDrucken = true;
        return;
    }

    if (bolPfadDrucken) {
        const QString above = rs_.text(QStringLiteral("FileAbove"));
        druckeBlock([&] { return pfad_(above); }, 300, 300, QStringLiteral("\\"));
        bolPfadDrucken = false;
    }
    druckeBlock([&] { return eintragZeile(rs_); }, 700, 700, QStringLiteral(" "));
}

}  // namespace katalog
