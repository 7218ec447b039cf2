// The print job, the page store and the output operations of the engine.
#include "print/PrinterF.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <cmath>
#include <exception>

#include "core/conv.h"
#include "core/errorreport.h"
#include "core/modGlobal.h"
#include "db/dberror.h"
#include "print/printerrors.h"
#include "print/wordwrap.h"

namespace {

// The engine that instance() hands out; the destructor and deleteInstance both reset it, so a
// deleted engine is never returned and the next instance() call builds a new one.
PrinterF* g_druckerF = nullptr;

// Registered through qAddPostRoutine on the first instance() call, so the engine is deleted when
// the QCoreApplication goes down.
void deleteInstance()
{
    delete g_druckerF;
    g_druckerF = nullptr;
}

// A value out of range fails as db::DbError 6, "Überlauf", so print commands handle it through
// printerErrors like any other engine error.
[[noreturn]] void overflow()
{
    throw db::DbError(6, QStringLiteral("Überlauf"));
}

// A 16-bit whole number of twips, as the engine's box arguments are.
int wholeTwips(double value)
{
    return CInt(value);
}

// Keeps a distance in the 16-bit range of the box arguments, e.g. xMax 40000 and x 100 give 39900,
// which throws.
int checked16(long value)
{
    if (value < -32768 || value > 32767) overflow();
    return int(value);
}

// A number as text: whole numbers without decimals, others with the
// decimal comma.
QString numberText(double v)
{
    // 5.0 gives "5" and 2.5 gives "2,5"; the 1e15 limit keeps the qint64 cast in range, and NaN or
    // infinity takes the 'g' path.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    QString t = QString::number(v, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// How the printer prints a number: sign position and a trailing blank.
QString printedNumber(double v)
{
    const QString t = numberText(v);
    // Negative numbers start with their sign, others with a blank in its place: -3 prints "-3 ", 5
    // prints " 5 ".
    return (v < 0 ? t : QStringLiteral(" ") + t) + QStringLiteral(" ");
}

// Only numeric variant types count, so a string of digits is printed as text, without the sign
// position or trailing blank.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

QString valueText(const QVariant& v)
{
    // A null or invalid value yields empty text, which is still recorded or printed at the current
    // position.
    if (v.isNull() || !v.isValid()) return QString();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at midnight prints as a date alone.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    default: return v.toString();
    }
}

}  // namespace

PrinterF& PrinterF::instance()
{
    if (!g_druckerF) {
        g_druckerF = new PrinterF;
        qAddPostRoutine(&deleteInstance);
    }
    return *g_druckerF;
}

PrinterF::PrinterF(std::unique_ptr<print::PrintDevice> device, QWidget* parent)
    : QDialog(parent), device_(std::move(device))
{
    // Without a device the engine prints through QtPrinterDevice; device_ is never left null.
    if (!device_) device_ = std::make_unique<print::QtPrinterDevice>();
    buildWindow();
}

PrinterF::~PrinterF()
{
    if (this == g_druckerF) g_druckerF = nullptr;
}

std::unique_ptr<print::PrintDevice> PrinterF::setPrinterDevice(std::unique_ptr<print::PrintDevice> device)
{
    // The old device goes back to the caller, and an empty replacement falls back to a
    // QtPrinterDevice.
    std::swap(device, device_);
    if (!device_) device_ = std::make_unique<print::QtPrinterDevice>();
    return device;
}

void PrinterF::fault(const QString& operation) const
{
    // A hook that throws stops the operation before it reaches the device.
    if (faultHook_) faultHook_(operation);
}

void PrinterF::InitPrinter()
{
    // The first access fails when no printer can be reached; then nothing
    // of the engine has changed.
    fault(QStringLiteral("InitPrinter"));
    // probe comes before any state change, so a failure leaves page count, fonts and page store
    // untouched.
    device_->probe();

    intSeite_ = 1;
    device_->killDoc();
    // Landscape is used only when intOptionDruckFormat is 2; the orientation also selects setup's
    // second argument.
    const bool landscape = intOptionDruckFormat == 2;
    device_->setup(landscape, landscape ? 9 : 8);
    device_->setBold(false);
    device_->setItalic(false);
    loadWindow();

    // The store restarts with one empty page in both modes; printValue records into its last page.
    DruckSeiten_.clear();
    DruckSeiten_.append(DruckSeite{});
}

void PrinterF::XPos(double value)
{
    fault(QStringLiteral("XPos"));
    // Only the position is stored, as float; the device is not told until something is printed.
    currentX_ = float(value);
}

void PrinterF::YPos(double value)
{
    fault(QStringLiteral("YPos"));
    currentY_ = float(value);
}

void PrinterF::printValue(const QString& recorded, const QString& printed)
{
    fault(QStringLiteral("PrintString"));
    if (PreviewMode) {
        // Recorded as the printer will print it: cut where the paper ends.
        if (DruckSeiten_.isEmpty()) DruckSeiten_.append(DruckSeite{});
        DruckSeiten_.last().DruckTexte.append(
            DruckText{device_->gedruckterTeil(currentX_, recorded), currentX_, currentY_, device_->bold()});
        return;
    }
    device_->print(currentX_, currentY_, printed);
    // The advance includes the blanks a number is printed with, so " 5 " moves further than "5".
    currentX_ = float(currentX_ + device_->textWidth(printed));
}

void PrinterF::PrintString(const QString& strText)
{
    printValue(strText, strText);
}

void PrinterF::PrintString(double number)
{
    // The preview records "5" while the printer gets " 5 ".
    printValue(numberText(number), printedNumber(number));
}

void PrinterF::PrintString(const QVariant& value)
{
    if (isNumber(value)) {
        PrintString(value.toDouble());
        return;
    }
    const QString t = valueText(value);
    printValue(t, t);
}

void PrinterF::NewPage()
{
    fault(QStringLiteral("NewPage"));
    // With no open job (page 0 at start or after zeig) NewPage opens one through InitPrinter
    // instead of adding a page.
    if (intSeite_ == 0) {
        InitPrinter();
        return;
    }
    // Keeps the page count within 16 bits.
    if (intSeite_ >= 32767) overflow();
    // The printer first, so that a failed new page leaves the count as it was.
    if (PreviewMode)
        DruckSeiten_.append(DruckSeite{});
    else
        device_->newPage();
    ++intSeite_;
}

void PrinterF::zeig()
{
    fault(QStringLiteral("zeig"));
    if (!PreviewMode) {
        device_->endDoc();
    } else {
        // The preview opens on page 1; after its modal loop returns, the recorded pages are
        // dropped.
        intAnzeigeSeite_ = 1;
        ZeigeSeite();
        setWindowTitle(QStringLiteral("Druck-Vorschau"));
        showPreviewModal();
        DruckSeiten_.clear();
    }
    // Page 0 marks the job as closed, so the next NewPage starts a new one.
    intSeite_ = 0;
    intAnzeigeSeite_ = 0;
}

int PrinterF::PrintText(const QString& strText, double xPos, double xMax, double yPos, double yMax,
                        const QString& Trennzeichen)
{
    const int x = wholeTwips(xPos);
    const int y0 = wholeTwips(yPos);
    const int width = checked16(long(wholeTwips(xMax)) - x);
    const int space = checked16(long(wholeTwips(yMax)) - y0);
    // A line is as high as the letter "O" in the current font.
    const float h = float(TextHeight(QStringLiteral("O")));

    const QStringList lines = TextLines(strText, x, x + width, Trennzeichen);
    // An empty text still takes one line of room.
    const int count = lines.isEmpty() ? 1 : int(lines.size());
    // The block fits only when its line count is less than space/h: with space 1000 and h 240 the
    // room is 4.17, so 4 lines print and 5 do not; with h 250 the room is 4.0 and even 4 lines are
    // refused.
    if (count >= double(space) / h) return 0;

    double y = y0;
    for (const QString& line : lines) {
        XPos(x);
        YPos(y);
        PrintString(line);
        y = RoundHalfEven(y + h);
    }
    return count;
}

int PrinterF::PrintTextClipped(const QString& strText, double xPos, double xMax, double yPos, double yMax,
                               const QString& Trennzeichen)
{
    const int x = wholeTwips(xPos);
    const int y0 = wholeTwips(yPos);
    const int space = checked16(long(wholeTwips(yMax)) - y0);
    const float h = float(TextHeight(QStringLiteral("O")));

    const QStringList lines = TextLines(strText, x, xMax, Trennzeichen);
    int printed = 0;
    double y = y0;
    for (const QString& line : lines) {
        // The PrintText rule line by line: a further line prints only while the lines so far plus
        // one stay below space/h.
        if (printed + 1 >= double(space) / h) break;
        XPos(x);
        YPos(y);
        PrintString(line);
        y = RoundHalfEven(y + h);
        ++printed;
    }
    return printed;
}

QStringList PrinterF::TextLines(const QString& strText, double xPos, double xMax, const QString& Trennzeichen) const
{
    // The wrap width is the whole-twip distance, checked to 16 bits; the device measures each
    // candidate line.
    const int width = checked16(long(wholeTwips(xMax)) - wholeTwips(xPos));
    return print::wrapText(strText, width, Trennzeichen, [this](const QString& t) { return TextWidth(t); });
}

QString PrinterF::TextBis(const QString& strText, double breite) const
{
    if (TextWidth(strText) <= breite) return strText;
    // Cut visibly: the mark stands where the rest would go.
    const QString zeichen = QStringLiteral("\u2026");
    // The piece must leave room for the mark, and blanks at its end are removed so the mark
    // follows the last visible character.
    QString teil = print::passendesStueck(strText, breite - TextWidth(zeichen),
                                          [this](const QString& t) { return TextWidth(t); });
    while (teil.endsWith(QLatin1Char(' '))) teil.chop(1);
    // When even the mark is wider than breite, the piece is returned without it.
    if (TextWidth(zeichen) > breite) return teil;
    return teil + zeichen;
}

int PrinterF::Print_UnterenRand(int Zeile, double xPos, double /*xMax*/, double yPos, double yMax)
{
    // With bottom 1000, y 500 and h 240, blanks go to y 500 and 740, 980 no longer fits, and the
    // result is Zeile + 1; with no fitting line it stays 0.
    const double h = RoundHalfEven(TextHeight(QStringLiteral("O")));
    const int x = wholeTwips(xPos);
    const int bottom = wholeTwips(yMax);
    double y = wholeTwips(yPos);
    int line = Zeile;
    int result = 0;
    while (bottom - y >= h) {
        XPos(x);
        YPos(y);
        PrintString(QStringLiteral(" "));
        result = line;
        y += h;
        ++line;
    }
    return result;
}

void PrinterF::PrintRule(double y)
{
    // Starts at X 100 and tiles "---" by its measured width until X reaches ScaleWidth - 100.
    double x = 100;
    while (x < ScaleWidth() - 100) {
        XPos(x);
        YPos(y);
        PrintString(QStringLiteral("---"));
        x += TextWidth(QStringLiteral("---"));
    }
}

int PrinterF::printerErrors() const
{
    // Outside a catch block there is no current exception, so the answer is pePassOn.
    if (!std::current_exception()) return print::pePassOn;
    const CurrentError e = currentError();
    return print::printerErrors(e.number, e.description);
}

double PrinterF::TextWidth(const QString& text) const
{
    return device_->textWidth(text);
}

double PrinterF::TextHeight(const QString& text) const
{
    return device_->textHeight(text);
}

double PrinterF::ScaleWidth() const
{
    return device_->scaleWidth();
}

double PrinterF::ScaleHeight() const
{
    return device_->scaleHeight();
}

bool PrinterF::FontBold() const
{
    return device_->bold();
}

void PrinterF::setFontBold(bool on)
{
    device_->setBold(on);
}

bool PrinterF::FontItalic() const
{
    return device_->italic();
}

void PrinterF::setFontItalic(bool on)
{
    device_->setItalic(on);
}

// ---- column grids -------------------------------------------------------------

double PrinterF::XPos_Anweisung_Spalte0() const { return 100; }
// Each column starts after the one before by the width of a sample text in the current font.
double PrinterF::XPos_Anweisung_Spalte1() const { return XPos_Anweisung_Spalte0() + TextWidth(QStringLiteral("0000/00000")); }
// Computed in float: ScaleWidth 11000 gives 11000 / 11 * 5 - 150 = 4850.
double PrinterF::XPos_Anweisung_Spalte2() const { return double(float(ScaleWidth()) / 11.0f * 5.0f - 150.0f); }
double PrinterF::XPos_Anweisung_Spalte3() const { return XPos_Anweisung_Spalte2() + TextWidth(QStringLiteral("mmmmmmmmmmn")); }
double PrinterF::XPos_Anweisung_Spalte4() const { return XPos_Anweisung_Spalte3() + TextWidth(QStringLiteral("XX")); }
double PrinterF::XPos_Anweisung_Spalte5() const { return XPos_Anweisung_Spalte4() + TextWidth(QStringLiteral("OO")); }
double PrinterF::XPos_Anweisung_Spalte6() const { return XPos_Anweisung_Spalte5() + TextWidth(QStringLiteral("OOO")); }
double PrinterF::XPos_Anweisung_Spalte7() const { return XPos_Anweisung_Spalte6() + TextWidth(QStringLiteral("mmmmmmmmmmn")); }
double PrinterF::XPos_Anweisung_Spalte8() const { return XPos_Anweisung_Spalte7() + TextWidth(QStringLiteral("00000000")); }
double PrinterF::XPos_Anweisung_Spalte9() const { return XPos_Anweisung_Spalte8() + TextWidth(QStringLiteral("00000")); }

double PrinterF::XPos_Rueckmeldung_Spalte0() const { return 200; }
double PrinterF::XPos_Rueckmeldung_Spalte1() const { return XPos_Rueckmeldung_Spalte0() + TextWidth(QStringLiteral("0000/0000")); }
// Three fifths of the printable width, e.g. 6000 for ScaleWidth 10000.
double PrinterF::XPos_Rueckmeldung_Spalte2() const { return double(float(ScaleWidth()) / 5.0f * 3.0f); }
double PrinterF::XPos_Rueckmeldung_Spalte3() const { return XPos_Rueckmeldung_Spalte2() + TextWidth(QStringLiteral("Intervall ")); }
double PrinterF::XPos_Rueckmeldung_Spalte4() const { return XPos_Rueckmeldung_Spalte3() + TextWidth(QStringLiteral("OOOOOOOOOOO")); }
double PrinterF::XPos_Rueckmeldung_Spalte5() const { return XPos_Rueckmeldung_Spalte4() + TextWidth(QStringLiteral("00000000")); }
double PrinterF::XPos_Rueckmeldung_Spalte6() const { return XPos_Rueckmeldung_Spalte5() + TextWidth(QStringLiteral("000000000")); }
double PrinterF::XPos_Rueckmeldung_Spalte7() const { return XPos_Rueckmeldung_Spalte6() + TextWidth(QStringLiteral("Befund ")); }
