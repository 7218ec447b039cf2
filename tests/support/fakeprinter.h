// A printer for tests: simple, exact metrics and a record of every document.
//
//   qortest::UseFakePrinter fake;              // behind PrinterF::instance()
//   ... print ...
//   fake->documents().last().size()            // pages of the last document
//
// Metrics: a character is 12.5 twips per point wide (100 at 8 pt, 112.5 at
// 9 pt), bold ones 20 % wider; a line is 25 twips per point high (200 at
// 8 pt). The printable area is 11000 x 15000 twips (portrait) or 15000 x
// 11000 (landscape), with a border of 360 twips on every side.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "print/printdevice.h"

class PrinterF;

namespace qortest {

class FakePrinter : public print::PrintDevice {
public:
    struct Item {
        QString text;
        double x = 0;
        double y = 0;
        bool bold = false;
    };
    using Page = QList<Item>;
    using Document = QList<Page>;

    // No printer installed: the first access of a job fails with 484.
    bool noPrinter = false;

    void probe() override;
    void killDoc() override;
    void setup(bool landscape, int pointSize) override;
    void setBold(bool on) override { bold_ = on; }
    bool bold() const override { return bold_; }
    void setItalic(bool on) override { italic_ = on; }
    bool italic() const override { return italic_; }
    int pointSize() const override { return pointSize_; }
    bool landscape() const override { return landscape_; }
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    double ascent() const override { return pointSize_ * 20.0; }
    double scaleWidth() const override { return landscape_ ? 15000 : 11000; }
    double scaleHeight() const override { return landscape_ ? 11000 : 15000; }
    double sheetWidth() const override { return scaleWidth() + 720; }
    double sheetHeight() const override { return scaleHeight() + 720; }
    double marginLeft() const override { return 360; }
    double marginTop() const override { return 360; }
    QFont font() const override { return QFont(); }
    void print(double x, double y, const QString& text) override;
    void newPage() override;
    void endDoc() override;
    bool documentOpen() const override { return open_; }

    // Finished documents, in order; the document being printed; the number
    // of unfinished documents discarded.
    const QList<Document>& documents() const { return documents_; }
    const Document& current() const { return current_; }
    int killed() const { return killed_; }

private:
    bool bold_ = false;
    bool italic_ = false;
    bool landscape_ = false;
    int pointSize_ = 8;
    bool open_ = false;
    Document current_;
    QList<Document> documents_;
    int killed_ = 0;
};

// Puts a FakePrinter behind PrinterF::instance() for the test's lifetime.
class UseFakePrinter {
public:
    UseFakePrinter();
    ~UseFakePrinter();
    FakePrinter* operator->() { return fake_; }
    FakePrinter& printer() { return *fake_; }

private:
    FakePrinter* fake_;
    std::unique_ptr<print::PrintDevice> previous_;
};

}  // namespace qortest
