// The picture windows: nine slots, each showing the file "QOR_B0n" (".JPG",
// ".BMP" or ".WMF", looked for in that order in the current directory) in a
// modeless window of its own, stretched to the window. A window keeps its
// position and size per user and slot.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

class QSvgRenderer;

// The image box: draws its picture stretched to its own size.
class BildBox : public QWidget {
public:
    explicit BildBox(QWidget* parent = nullptr);
    ~BildBox() override;
    void clear();
    void setImage(const QImage& image);
    // SVG text, drawn as vectors at any size; false when it cannot be read.
    bool setSvg(const QByteArray& svg);
    bool hasPicture() const;
    // The picture as the box shows it now.
    QImage rendered() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    std::unique_ptr<QSvgRenderer> svg_;
};

class frmBildanzeige : public QWidget {
    Q_OBJECT

public:
    // Takes intBildTyp as its own code: tens digit the slot, last digit the
    // file type (1 ".JPG", 2 ".BMP", 3 ".WMF"); reads the slot's position and size.
    frmBildanzeige();
    ~frmBildanzeige() override;

    int intBildTypLokal = 0;
    BildBox* imgBildanzeige = nullptr;

    // Loads the slot's picture and shows the window modeless, without owner.
    // A file that cannot be read as a picture is reported (naming the file),
    // and the window closes without being shown: the result is then false.
    bool zeig();

    int slot() const { return intBildTypLokal / 10; }
    // The file of the window's code: "QOR_B01.JPG" for 11.
    QString fileName() const;
    // "<user>\env\Bildanzeige0n".
    static QString settingsSection(int slot);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    bool unloaded_ = false;
};

namespace mainwindow {

// The file stem of a slot: "QOR_B01" .. "QOR_B09".
QString PictureStem(int slot);
// The code of the slot's first existing file in the current directory,
// 10 × slot + 1 (".JPG"), 2 (".BMP") or 3 (".WMF"); 0 when there is none.
// The names are compared without regard to case.
int FindPicture(int slot);
// The path of a name in the current directory, as it is written there
// (without regard to case); empty when there is no such file.
QString PictureFile(const QString& name);

// The command of "Bild &n" (n 1..9) and the toolbar's "Bild0n": brings an
// open slot's window forward, else looks for the slot's file and opens a new
// window, or says that there is none (style 48).
void ZeigBild(int slot);

}  // namespace mainwindow
