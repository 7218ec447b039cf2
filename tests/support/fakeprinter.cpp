/*
 * FakePrinter collects printed text into pages of an open document. The first print or newPage
 * opens it, endDoc files it under documents() and killDoc discards it and counts it.
 * UseFakePrinter installs the device in PrinterF and puts the previous one back on destruction.
 */
#include "tests/support/fakeprinter.h"

#include "print/PrinterF.h"

namespace qortest {

void FakePrinter::probe()
{
    if (noPrinter) print::raisePrinterError(print::errPrinterUnavailable);
}

void FakePrinter::killDoc()
{
    if (!open_) return;
    open_ = false;
    current_.clear();
    ++killed_;
}

void FakePrinter::setup(bool landscape, int pointSize)
{
    if (open_) print::raisePrinterError(print::errPrinterPropertyInPage);
    landscape_ = landscape;
    pointSize_ = pointSize;
}

double FakePrinter::textWidth(const QString& text) const
{
    // "Hello" at 8 pt is 5 * 8 * 12.5 = 500 twips wide, or 600 in bold.
    return text.size() * pointSize_ * 12.5 * (bold_ ? 1.2 : 1.0);
}

double FakePrinter::textHeight(const QString& text) const
{
    return (text.count(QLatin1Char('\n')) + 1) * pointSize_ * 25.0;
}

void FakePrinter::print(double x, double y, const QString& text)
{
    if (!open_) {
        open_ = true;
        current_ = {Page{}};
    }
    current_.last().append(Item{text, x, y, bold_});
}

void FakePrinter::newPage()
{
    if (!open_) {
        open_ = true;
        current_ = {Page{}};
    }
    // On a closed document this leaves two pages, the first of them empty.
    current_.append(Page{});
}

void FakePrinter::endDoc()
{
    if (!open_) return;
    open_ = false;
    documents_.append(current_);
    current_.clear();
}

UseFakePrinter::UseFakePrinter()
{
    auto fake = std::make_unique<FakePrinter>();
    // Kept before the move, because PrinterF then owns the device.
    fake_ = fake.get();
    previous_ = PrinterF::instance().setPrinterDevice(std::move(fake));
}

UseFakePrinter::~UseFakePrinter()
{
    PrinterF::instance().setPrinterDevice(std::move(previous_));
}

}  // namespace qortest
