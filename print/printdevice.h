// The system printer as the print engine sees it: a measuring device and a
// page printer in twips (1440 to the inch), with the origin at the top left
// corner of the printable area.
//
// QtPrinterDevice prints through Qt PrintSupport. When no printer is
// installed, a job goes to a PDF file that the user names when the first
// page is about to be printed. The file is written beside that name and put
// in its place only when it is whole: a job that fails (a full disk says
// 3026, a failing one 3043, naming the file) leaves no file, and an older
// file of that name as it was.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <memory>

class QFontMetricsF;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace print {

// Printer error numbers of the print engine.
enum PrinterErrorNumber : int {
    errPrinterPropertyInPage = 396,   // a setting changed while a page is printed
    errPrinter = 482,                 // general printer error
    errPrinterProperty = 483,         // the driver does not support a property
    errPrinterUnavailable = 484,      // no usable printer or driver
};

// The description of a printer error, as the error carries it.
QString printerErrorDescription(int number);
// Throws db::DbError with the number and its description.
[[noreturn]] void raisePrinterError(int number);

// Thrown when the user declines to name the file of a PDF print job; the
// print command then ends quietly.
struct PrintCancelled {};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // The first access of a job: fails (484) when no printer can be reached.
    virtual void probe() = 0;
    // Discards whatever the printer holds of an unfinished document.
    virtual void killDoc() = 0;
    // Orientation and font size of the next document.
    virtual void setup(bool landscape, int pointSize) = 0;

    virtual void setBold(bool on) = 0;
    virtual bool bold() const = 0;
    virtual void setItalic(bool on) = 0;
    virtual bool italic() const = 0;
    virtual int pointSize() const = 0;
    virtual bool landscape() const = 0;

    // Measures in twips with the current font.
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight(const QString& text) const = 0;
    virtual double ascent() const = 0;

    // Printable area, the whole sheet and the printable area's offset on it.
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    virtual double sheetWidth() const = 0;
    virtual double sheetHeight() const = 0;
    virtual double marginLeft() const = 0;
    virtual double marginTop() const = 0;

    // The typeface, without size: the preview draws with it.
    virtual QFont font() const = 0;

    // The part of a text that this printer puts on paper at x: all of it,
    // unless the printer cuts what would pass its printable width. The
    // preview records the same part, so that it shows what the paper shows.
    virtual QString gedruckterTeil(double x, const QString& text) const
    {
        Q_UNUSED(x);
        return text;
    }

    // Output; the first output of a document begins it.
    virtual void print(double x, double y, const QString& text) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    virtual bool documentOpen() const = 0;
};

// The longest beginning of text that is not wider than width, as measure
// measures it (a character pair of UTF-16 is never split).
QString passendesStueck(const QString& text, double width, const std::function<double(const QString&)>& measure);

// Asks for the name of the PDF file of a job; returns "" when the user
// declines. Tests set their own; an empty function restores the dialog.
using PdfFileChooser = std::function<QString()>;
void setPdfFileChooser(PdfFileChooser chooser);

class QtPrinterDevice : public PrintDevice {
public:
    // forcePdf: write PDF files even when a printer is installed.
    explicit QtPrinterDevice(bool forcePdf = false);
    ~QtPrinterDevice() override;

    void probe() override;
    void killDoc() override;
    void setup(bool landscape, int pointSize) override;
    void setBold(bool on) override;
    bool bold() const override { return font_.bold(); }
    void setItalic(bool on) override;
    bool italic() const override { return font_.italic(); }
    int pointSize() const override { return pointSize_; }
    bool landscape() const override { return landscape_; }
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    double ascent() const override;
    double scaleWidth() const override;
    double scaleHeight() const override;
    double sheetWidth() const override;
    double sheetHeight() const override;
    double marginLeft() const override;
    double marginTop() const override;
    QFont font() const override { return font_; }
    // Nothing is printed past the printable width: the text is cut at the
    // last character that fits.
    QString gedruckterTeil(double x, const QString& text) const override;
    void print(double x, double y, const QString& text) override;
    void newPage() override;
    void endDoc() override;
    bool documentOpen() const override { return painter_ != nullptr; }

    bool printsToPdf() const { return pdf_; }

private:
    class PdfDatei;
    void makePrinter();
    void beginDocument();
    void applyFont();
    const QFontMetricsF& metrics() const;
    // Drops the PDF file of the job (nothing of it is left) and its writer.
    void pdfVerwerfen();

    bool forcePdf_;
    bool pdf_ = true;
    bool landscape_ = false;
    int pointSize_ = 8;
    QFont font_;
    // The printer measures, and prints where one is installed; a PDF job
    // is painted by the writer into its file.
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PdfDatei> pdfDatei_;
    std::unique_ptr<QPdfWriter> pdfWriter_;
    std::unique_ptr<QPainter> painter_;
    mutable std::unique_ptr<QFontMetricsF> metrics_;
};

}  // namespace print
