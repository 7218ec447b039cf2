#include "mainwindow/frmBildanzeige.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QPromise>
#include <QScreen>
#include <QThreadPool>
#include <memory>

#include "core/fensterlage.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "core/twips.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/rasterbild.h"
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

// Runs f on a thread of the program's pool; the result arrives through the
// future, an empty T (no picture) when f fails. A watcher of the future that
// is deleted before (its window was closed) lets the result go: f holds
// nothing of the window.
template <typename T>
QFuture<T> imHintergrund(std::function<T()> f)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, f]() {
        try {
            promise->addResult(f());
        } catch (...) {
            promise->addResult(T());
        }
        promise->finish();
    });
    return future;
}

// Why a slot's file is not shown, as the message says it: too large to be
// drawn in time or memory (a metafile) or read in memory (a photo or
// bitmap: alsBild), or not read as a picture (with the reason, when there
// is one: the reading helper is missing, took too long or crashed).
QString BildMeldung(const QString& name, const QString& grund, bool zuGross, bool alsBild = false)
{
    if (zuGross)
        return QStringLiteral("Die Datei ") + name +
               (alsBild ? QStringLiteral(" ist als Bild zu groß, um angezeigt zu werden (")
                        : QStringLiteral(" ist als Zeichnung zu groß, um angezeigt zu werden (")) +
               grund + QStringLiteral(")");
    return QStringLiteral("Die Datei ") + name + QStringLiteral(" konnte nicht als Bild gelesen werden") +
           (grund.isEmpty() ? QString() : QStringLiteral(": ") + grund);
}

// A metafile not converted or not drawn within its time, whichever step
// took it: "Die Datei QOR_B01.WMF ist als Zeichnung zu groß, um in 4 Sekunden
// gezeichnet zu werden".
QString ZeitMeldung(const QString& name, int zeitMs)
{
    return QStringLiteral("Die Datei %1 ist als Zeichnung zu groß, um in %2 Sekunden gezeichnet zu werden")
        .arg(name, QString::number(qMax(1, (zeitMs + 500) / 1000)));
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
    // A child of the box, as the timers of the windows are.
    neuZeichnenTakt_.setParent(this);
    neuZeichnenTakt_.setSingleShot(true);
    neuZeichnenTakt_.setInterval(150);
    connect(&neuZeichnenTakt_, &QTimer::timeout, this, [this] { neuZeichnen(); });
}

BildBox::~BildBox() = default;

void BildBox::clear()
{
    image_ = QImage();
    svg_.clear();
    wartet_ = false;
    misslungen_ = QSize();
    unsetCursor();
    update();
}

void BildBox::setImage(const QImage& image)
{
    clear();
    image_ = image;
}

void BildBox::setWartend(const QString& text)
{
    clear();
    wartet_ = true;
    wartetext_ = text;
    setCursor(Qt::BusyCursor);
}

void BildBox::setZeichnung(const QByteArray& svg, const QImage& bild, int zeitMs)
{
    clear();
    svg_ = svg;
    image_ = bild;
    zeitMs_ = zeitMs;
    // The box may have changed its size while the drawing was made.
    if (!passt()) neuZeichnenTakt_.start();
}

bool BildBox::hasPicture() const
{
    return !image_.isNull();
}

QSize BildBox::zeichengroesse() const
{
    return Zeichengroesse(size() * devicePixelRatioF());
}

bool BildBox::passt() const
{
    if (image_.isNull()) return false;
    const QSizeF noetig = Zeichenflaeche(QSizeF(image_.size()), zeichengroesse());
    const double breiter = image_.width() / noetig.width();
    const double hoeher = image_.height() / noetig.height();
    return qMin(breiter, hoeher) >= 0.98 && qMax(breiter, hoeher) <= 1.25;
}

QImage BildBox::rendered() const
{
    QImage out(size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    if (!image_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), image_);
    }
    return out;
}

void BildBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A metafile is drawn on white paper.
    p.fillRect(rect(), svg_.isEmpty() && !wartet_ ? palette().window() : QBrush(Qt::white));
    if (wartet_) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, wartetext_);
    } else if (!image_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), image_);
    }
}

void BildBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!svg_.isEmpty()) neuZeichnenTakt_.start();
}

// Draws the metafile again at the box's size, one drawing at a time; the
// old one is shown stretched meanwhile. A size it could not be drawn at
// keeps the old drawing.
void BildBox::neuZeichnen()
{
    const QSize groesse = zeichengroesse();
    if (svg_.isEmpty() || zeichnet_ || passt() || groesse == misslungen_) return;
    zeichnet_ = new QFutureWatcher<Zeichnung>(this);
    connect(zeichnet_, &QFutureWatcherBase::finished, this, [this, groesse] {
        const Zeichnung z = zeichnet_->result();
        zeichnet_->deleteLater();
        zeichnet_ = nullptr;
        if (svg_.isEmpty()) return;   // cleared meanwhile
        if (z.bild.isNull()) {
            misslungen_ = groesse;
        } else {
            image_ = z.bild;
            update();
        }
        neuZeichnen();   // the box may have changed its size again
    });
    const QByteArray svg = svg_;
    const int zeitMs = zeitMs_;
    zeichnet_->setFuture(imHintergrund<Zeichnung>([svg, groesse, zeitMs] { return SvgZeichnen(svg, groesse, zeitMs); }));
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
    if (!path.isEmpty() && intBildTypLokal % 10 == 3) {
        imgBildanzeige->setWartend(QStringLiteral("Die Zeichnung wird aufgebaut …"));
        metafileZeichnen(path, kZeichnenMs);
        show();
        return true;
    }
    // The header at once: a file that names no picture, or one too large
    // to be read, is said without a window.
    const Rasterbild kopf = path.isEmpty() ? Rasterbild() : RasterbildPruefen(path);
    if (!kopf.gelesen) {
        nichtGezeigt(BildMeldung(name.isEmpty() ? PictureStem(slot()) : name, kopf.grund, kopf.zuGross, true));
        return false;
    }
    imgBildanzeige->setWartend(QStringLiteral("Das Bild wird gelesen …"));
    rasterLesen(path);
    show();
    return true;
}

void frmBildanzeige::rasterLesen(const QString& path)
{
    // As large as the largest screen shows it: the window may be maximised there.
    const QSize bildschirm = GroessterBildschirm();
    auto* watcher = new QFutureWatcher<Rasterbild>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        const Rasterbild b = watcher->result();
        if (unloaded_) return;
        if (!b.bild.isNull()) {
            imgBildanzeige->setImage(b.bild);
            return;
        }
        // The message waits in its own event loop, which the watcher's
        // signal is not kept in.
        QTimer::singleShot(0, this, [this, b] {
            if (unloaded_) return;
            hide();
            nichtGezeigt(BildMeldung(fileName(), b.grund, b.zuGross, true));
        });
    });
    watcher->setFuture(imHintergrund<Rasterbild>([path, bildschirm] { return RasterbildLesen(path, bildschirm); }));
}

void frmBildanzeige::metafileZeichnen(const QString& path, int zeitMs)
{
    const QSize groesse = imgBildanzeige->zeichengroesse();
    auto* watcher = new QFutureWatcher<Metafilebild>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        const Metafilebild m = watcher->result();
        if (unloaded_) return;
        if (m.gelesen && !m.zeichnung.bild.isNull()) {
            imgBildanzeige->setZeichnung(m.svg, m.zeichnung.bild, m.zeitMs);
            return;
        }
        // The question and the message wait in their own event loop, which
        // the watcher's signal is not kept in.
        QTimer::singleShot(0, this, [this, m, path] { metafileDa(m, path); });
    });
    watcher->setFuture(imHintergrund<Metafilebild>([path, groesse, zeitMs] { return MetafileZeichnen(path, groesse, zeitMs); }));
}

// No drawing: a drawing that took its time may get a longer one, when the
// user wants to wait; otherwise the file is reported.
void frmBildanzeige::metafileDa(const Metafilebild& m, const QString& path)
{
    if (unloaded_) return;
    if (m.zeitUeberschritten && m.zeitMs < kLangZeichnenMs) {
        const QPointer<frmBildanzeige> fenster(this);
        const int antwort = ShowMessage(ZeitMeldung(fileName(), m.zeitMs) +
                                            QStringLiteral(". Soll QOR bis zu %1 Sekunden auf die Zeichnung warten?")
                                                .arg(kLangZeichnenMs / 1000),
                                        vbYesNo);
        // The user may have closed the window meanwhile.
        if (!fenster || unloaded_) return;
        if (antwort == vbYes) {
            metafileZeichnen(path, kLangZeichnenMs);
            return;
        }
        hide();
        nichtGezeigt(QString());
        return;
    }
    hide();
    nichtGezeigt(m.zeitUeberschritten ? ZeitMeldung(fileName(), m.zeitMs)
                                      : BildMeldung(fileName(), m.gelesen ? m.zeichnung.grund : m.grund, m.zeichnung.zuGross));
}

void frmBildanzeige::nichtGezeigt(const QString& meldung)
{
    unloaded_ = true;
    const int s = slot();
    if (s >= 1 && s <= 9) {
        bolBildOffen[s] = false;
        if (frmBildanzeigeSlot[s] == this) frmBildanzeigeSlot[s] = nullptr;
    }
    if (!meldung.isEmpty()) ShowMessage(meldung, vbExclamation);
    deleteLater();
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
