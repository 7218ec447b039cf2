// The picture windows: nine slots, each showing the file "QOR_B0n" (".JPG",
// ".BMP" or ".WMF", looked for in that order in the current directory) in a
// modeless window of its own, stretched to the window. A window keeps its
// position and size per user and slot. Pictures are read, and drawings
// made, away from the window's thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

template <typename T>
class QFutureWatcher;

namespace mainwindow {
struct Metafilebild;
struct Rasterbild;
struct Zeichnung;
}

// The image box: draws its picture stretched to its own size. A metafile's
// drawing is made away from the window's thread, for the box's size at the
// drawing's own proportions; until it is there the box says that it is
// drawing. When the box changes its size, the drawing it has is shown
// stretched until one for the new size has been made.
class BildBox : public QWidget {
public:
    explicit BildBox(QWidget* parent = nullptr);
    ~BildBox() override;
    void clear();
    void setImage(const QImage& image);
    // The box waits for its picture, saying so with the text.
    void setWartend(const QString& text);
    bool wartet() const { return wartet_; }
    // A metafile's drawing, with its SVG text for drawing it again for
    // another size within zeitMs.
    void setZeichnung(const QByteArray& svg, const QImage& bild, int zeitMs);
    bool hasPicture() const;
    // The picture as the box shows it now.
    QImage rendered() const;
    // The size of the image it has.
    QSize bildgroesse() const { return image_.size(); }
    // The size in pixels a drawing for the box is made for.
    QSize zeichengroesse() const;
    // The drawing it has serves its size: it covers the box at the
    // drawing's proportions, give or take a little (a frame the window
    // manager adds, a small pull at the window's edge is stretched, not
    // drawn anew).
    bool passt() const;
    // A drawing at a new size is due or being made.
    bool zeichnetNeu() const { return zeichnet_ || neuZeichnenTakt_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void neuZeichnen();
    QImage image_;
    QByteArray svg_;
    int zeitMs_ = 0;
    bool wartet_ = false;
    QString wartetext_;
    // A new size is drawn once the box has kept it for a moment.
    QTimer neuZeichnenTakt_;
    QFutureWatcher<mainwindow::Zeichnung>* zeichnet_ = nullptr;
    // A size the drawing could not be made at (it is not tried again).
    QSize misslungen_;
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
    // A file whose header names no picture, or a picture too large to be
    // read (the message says how large it may be), is reported (naming the
    // file), and the window closes without being shown: the result is then
    // false. A photo or bitmap is read away from the window's thread, at
    // the size the largest screen shows; a metafile is drawn there: the
    // window shows at once, waiting, and is closed again with the report
    // when the reading or drawing fails. A drawing not done in its time is
    // offered a longer one: the user is asked whether to wait.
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
    // Converts and draws the metafile for the box within zeitMs of the
    // reading helper's processor time.
    void metafileZeichnen(const QString& path, int zeitMs);
    void metafileDa(const mainwindow::Metafilebild& m, const QString& path);
    // Reads a photo or bitmap for the box, away from the window's thread.
    void rasterLesen(const QString& path);
    // Reports the file as not shown (no message when empty); the slot
    // stays closed, nothing of the window is stored.
    void nichtGezeigt(const QString& meldung);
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
