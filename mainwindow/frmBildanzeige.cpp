#include "mainwindow/frmBildanzeige.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include "core/fensterlage.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "core/twips.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/wmfbild.h"

using namespace mainwindow;

namespace {

const char* const kExtensions[4] = {"", ".JPG", ".BMP", ".WMF"};

bool validCode(int code)
{
    const int slot = code / 10;
    const int type = code % 10;
    return slot >= 1 && slot <= 9 && type >= 1 && type <= 3;
}

// A picture window keeps no state; without settings it stands 500 twips from
// the screen's corner, the screen less 1000 twips large. Its normal place and
// size are written whatever its state.
Fensterlage bildfensterLage()
{
    QSize screen(800, 600);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry().size();
    Fensterlage l;
    l.left = 500;
    l.top = 500;
    l.width = pxToTwips(screen.width()) - 1000;
    l.height = pxToTwips(screen.height()) - 1000;
    l.mitZustand = false;
    l.lageSchreiben = Fensterlage::Immer;
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------
// Image box

BildBox::BildBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgBildanzeige"));
}

BildBox::~BildBox() = default;

void BildBox::clear()
{
    image_ = QImage();
    svg_.reset();
    update();
}

void BildBox::setImage(const QImage& image)
{
    clear();
    image_ = image;
}

bool BildBox::setSvg(const QByteArray& svg)
{
    clear();
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    if (!renderer->isValid()) return false;
    svg_ = std::move(renderer);
    return true;
}

bool BildBox::hasPicture() const
{
    return svg_ || !image_.isNull();
}

QImage BildBox::rendered() const
{
    QImage out(size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    if (svg_)
        svg_->render(&p, QRectF(rect()));
    else if (!image_.isNull())
        p.drawImage(rect(), image_);
    return out;
}

void BildBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A metafile is drawn on white paper.
    p.fillRect(rect(), svg_ ? QBrush(Qt::white) : palette().window());
    if (svg_)
        svg_->render(&p, QRectF(rect()));
    else if (!image_.isNull())
        p.drawImage(rect(), image_);
}

// ---------------------------------------------------------------------------
// Picture window

frmBildanzeige::frmBildanzeige() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBildanzeige"));
    imgBildanzeige = new BildBox(this);
    Form_Load();
}

frmBildanzeige::~frmBildanzeige()
{
    if (!unloaded_) Form_Unload();
}

QString frmBildanzeige::settingsSection(int slot)
{
    return userSection(frmLogin::UserName, QStringLiteral("\\env\\Bildanzeige0%1").arg(slot));
}

QString frmBildanzeige::fileName() const
{
    if (!validCode(intBildTypLokal)) return QString();
    return PictureStem(slot()) + QLatin1String(kExtensions[intBildTypLokal % 10]);
}

// The window takes the code of the slot being opened, and the slot's stored
// position and size (in twips), at least 100 twips wide and high.
void frmBildanzeige::Form_Load()
{
    intBildTypLokal = intBildTyp;
    if (validCode(intBildTypLokal)) fensterlageLesen(this, settingsSection(slot()), bildfensterLage());
    Form_Resize();
}

// The picture always fills the window.
void frmBildanzeige::Form_Resize()
{
    imgBildanzeige->setGeometry(0, 0, width(), height());
}

void frmBildanzeige::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool frmBildanzeige::zeig()
{
    imgBildanzeige->clear();
    const QString name = fileName();
    const QString path = PictureFile(name);
    bool loaded = false;
    bool abgebrochen = false;
    QString grund;
    if (!path.isEmpty()) {
        if (intBildTypLokal % 10 == 3) {
            QFile f(path);
            // No drawing of a plant needs a metafile past 64 MB.
            if (f.size() <= 64 * 1024 * 1024 && f.open(QIODevice::ReadOnly)) {
                core::HilfsArt art = core::HilfsArt::Ok;
                QString hilfsGrund;
                const QByteArray svg = WmfToSvg(f.readAll(), &hilfsGrund, &art);
                loaded = !svg.isEmpty() && imgBildanzeige->setSvg(svg);
                // The message says why: the reading helper is missing, took
                // too long or crashed on the file, or the converter cannot
                // start at all. Cancelled by the user: no message.
                if (!loaded) grund = art == core::HilfsArt::Ok ? WmfWandlerFehlt() : hilfsGrund;
                abgebrochen = art == core::HilfsArt::Abgebrochen;
            }
        } else {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            if (!image.isNull()) {
                imgBildanzeige->setImage(image);
                loaded = true;
            }
        }
    }
    if (!loaded) {
        // The slot stays closed; nothing of the window is stored.
        unloaded_ = true;
        const int s = slot();
        if (s >= 1 && s <= 9) {
            bolBildOffen[s] = false;
            if (frmBildanzeigeSlot[s] == this) frmBildanzeigeSlot[s] = nullptr;
        }
        if (!abgebrochen)
            ShowMessage(QStringLiteral("Die Datei ") + (name.isEmpty() ? PictureStem(s) : name) +
                            QStringLiteral(" konnte nicht als Bild gelesen werden") +
                            (grund.isEmpty() ? QString() : QStringLiteral(": ") + grund),
                        vbExclamation);
        deleteLater();
        return false;
    }
    show();
    return true;
}

void frmBildanzeige::closeEvent(QCloseEvent* event)
{
    if (!unloaded_) Form_Unload();
    event->accept();
}

// Stores the window's position and size in its normal state (also when it is
// closed maximised or minimised) and marks the slot closed.
void frmBildanzeige::Form_Unload()
{
    unloaded_ = true;
    const int s = slot();
    if (!validCode(intBildTypLokal)) return;
    fensterlageSchreiben(this, settingsSection(s), bildfensterLage());
    bolBildOffen[s] = false;
    if (frmBildanzeigeSlot[s] == this) frmBildanzeigeSlot[s] = nullptr;
}

// ---------------------------------------------------------------------------
// Opening a slot

namespace mainwindow {

QString PictureStem(int slot)
{
    return QStringLiteral("QOR_B0%1").arg(slot);
}

QString PictureFile(const QString& name)
{
    if (name.isEmpty()) return QString();
    const QDir dir = QDir::current();
    const QFileInfo exact(dir, name);
    if (exact.isFile()) return exact.absoluteFilePath();
    // Name filters compare without regard to case.
    const QStringList found = dir.entryList(QStringList{name}, QDir::Files);
    return found.isEmpty() ? QString() : dir.absoluteFilePath(found.first());
}

int FindPicture(int slot)
{
    if (slot < 1 || slot > 9) return 0;
    for (int type = 1; type <= 3; ++type)
        if (!PictureFile(PictureStem(slot) + QLatin1String(kExtensions[type])).isEmpty()) return 10 * slot + type;
    return 0;
}

void ZeigBild(int slot)
{
    if (slot < 1 || slot > 9) return;
    if (bolBildOffen[slot] && frmBildanzeigeSlot[slot]) {
        frmBildanzeige* w = frmBildanzeigeSlot[slot];
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
        w->setFocus();
        return;
    }
    intBildTyp = FindPicture(slot);
    if (intBildTyp == 0) {
        ShowMessage(QStringLiteral("Die Datei ") + PictureStem(slot) +
                        QStringLiteral(" wurde im aktuellen Verzeichnis mit keinem der Dateitypen JPG, BMP oder WMF "
                                       "gefunden"),
                    vbExclamation);
        return;
    }
    bolBildOffen[slot] = true;
    auto* w = new frmBildanzeige;
    frmBildanzeigeSlot[slot] = w;
    w->setWindowTitle(QStringLiteral("Bild ") + QString::number(slot));
    w->zeig();
}

}  // namespace mainwindow
