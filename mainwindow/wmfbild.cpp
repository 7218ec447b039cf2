#include "mainwindow/wmfbild.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/hilfsprozess.h"

#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

namespace mainwindow {

namespace {

// The metafile API for the duration of one conversion.
class WmfApi {
public:
    WmfApi()
    {
        wmfAPI_Options options;
        std::memset(&options, 0, sizeof options);
        options.function = wmf_svg_function;
        err_ = wmf_api_create(&api_, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG,
                               &options);
        if (err_ != wmf_E_None) api_ = nullptr;
    }
    ~WmfApi()
    {
        if (!api_) return;
        if (opened_) wmf_mem_close(api_);
        wmf_api_destroy(api_);
    }
    WmfApi(const WmfApi&) = delete;
    WmfApi& operator=(const WmfApi&) = delete;

    wmfAPI* api() const { return api_; }
    wmf_error_t error() const { return api_ ? api_->err : err_; }
    void setOpened() { opened_ = true; }

private:
    wmfAPI* api_ = nullptr;
    wmf_error_t err_ = wmf_E_None;
    bool opened_ = false;
};

QString errorText(wmf_error_t e)
{
    switch (e) {
    case wmf_E_InsMem: return QStringLiteral("zu wenig Speicher");
    case wmf_E_BadFile: return QStringLiteral("Datei nicht lesbar");
    case wmf_E_BadFormat: return QStringLiteral("kein gültiges Metafile");
    case wmf_E_EOF: return QStringLiteral("unerwartetes Dateiende");
    default: return QStringLiteral("Fehler %1 beim Lesen des Metafiles").arg(int(e));
    }
}

QByteArray fail(QString* error, const QString& text)
{
    if (error) *error = text;
    return QByteArray();
}

// The folder of the Type 1 fonts libwmf measures and names text with.
const char kSchriftordner[] = "/usr/share/fonts/type1/urw-base35";

// A metafile's text is in the Windows code page; the SVG device writes it
// unchanged into the XML. The text device is wrapped: each text reaches it
// as UTF-8 with the XML's special characters escaped.
void (*svgDrawText)(wmfAPI*, wmfDrawText_t*) = nullptr;

void drawTextEscaped(wmfAPI* api, wmfDrawText_t* draw)
{
    if (!svgDrawText) return;
    if (!draw || !draw->str) return svgDrawText(api, draw);
    const QByteArray raw(draw->str);
    QString text = QStringDecoder("windows-1252").decode(raw);
    if (text.isEmpty() && !raw.isEmpty()) text = QString::fromLatin1(raw);
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t')) clean += c;   // XML has no other controls
    QByteArray escaped = clean.toHtmlEscaped().toUtf8();
    char* original = draw->str;
    draw->str = escaped.data();
    svgDrawText(api, draw);
    draw->str = original;
}

// The SVG text as libwmf writes it. libwmf's own memory stream grows by 256
// bytes at a time, each time a copy of all it holds (megabytes for a large
// drawing); its stream interface takes one of the program's own, which
// gathers the text in a QByteArray.
struct SvgText {
    QByteArray text;
    bool voll = false;   // out of memory: the text is incomplete
};

int svgAnhaengen(char* teil, void* kontext)
{
    auto* svg = static_cast<SvgText*>(kontext);
    if (svg->voll) return EOF;
    try {
        svg->text.append(teil);
    } catch (const std::bad_alloc&) {
        svg->voll = true;
        return EOF;
    }
    return 0;
}

int svgVonVorn(void* kontext)
{
    static_cast<SvgText*>(kontext)->text.clear();
    return 0;
}

constexpr qint64 kWmfSpeicher = 512LL * 1024 * 1024;
constexpr int kWmfZeitMs = 3000;

}  // namespace

QString WmfWandlerFehlt(const QString& schriftordner)
{
    const QString ordner = schriftordner.isEmpty() ? QString::fromLatin1(kSchriftordner) : schriftordner;
    if (!QDir(ordner).entryList({QStringLiteral("*.t1"), QStringLiteral("*.pfb")}, QDir::Files).isEmpty())
        return QString();
    return QStringLiteral("die Schriften für Metafiles fehlen (%1, Paket fonts-urw-base35)").arg(ordner);
}

QByteArray WmfToSvg(const QByteArray& wmf, QString* error, core::HilfsArt* art)
{
    if (art) *art = core::HilfsArt::Ok;
    if (wmf.size() < 18) return fail(error, errorText(wmf_E_BadFormat));
    const core::HilfsErgebnis h =
        core::HilfsprogrammAusfuehren({QStringLiteral("wmf")}, wmf, kWmfZeitMs, QStringLiteral("Lese das Metafile"));
    if (art) *art = h.art;
    if (!h.ok()) return fail(error, h.grund);
    if (h.ausgabe.startsWith('1')) return fail(error, QString::fromUtf8(h.ausgabe.mid(1)));
    if (!h.ausgabe.startsWith('0') || h.ausgabe.size() < 2) return fail(error, errorText(wmf_E_BadFormat));
    return h.ausgabe.mid(1);
}

QByteArray WmfHilfsantwort(const QByteArray& wmf)
{
    QString error;
    const QByteArray svg = WmfToSvgDirekt(wmf, &error);
    if (svg.isEmpty()) return '1' + error.toUtf8();
    return '0' + svg;
}

void WmfHilfsprozessBegrenzen()
{
    core::HilfsprozessBegrenzen(kWmfSpeicher, kWmfZeitMs / 1000 + 1);
}

QByteArray WmfToSvgDirekt(const QByteArray& wmf, QString* error)
{
    if (wmf.size() < 18) return fail(error, errorText(wmf_E_BadFormat));
    WmfApi w;
    if (!w.api()) return fail(error, errorText(w.error()));
    wmfAPI* api = w.api();
    auto* device = static_cast<wmfFunctionReference*>(api->function_reference);
    if (device && device->draw_text && device->draw_text != drawTextEscaped) {
        svgDrawText = device->draw_text;
        device->draw_text = drawTextEscaped;
    }
    // libwmf reads from memory it does not own; it never writes to it.
    std::vector<unsigned char> bytes(wmf.begin(), wmf.end());
    if (wmf_mem_open(api, bytes.data(), long(bytes.size())) != wmf_E_None) return fail(error, errorText(w.error()));
    w.setOpened();

    wmfD_Rect bbox;
    if (wmf_scan(api, 0, &bbox) != wmf_E_None) return fail(error, errorText(w.error()));
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_display_size(api, &width, &height, 72, 72) != wmf_E_None || width == 0 || height == 0)
        return fail(error, errorText(wmf_E_BadFormat));

    wmf_svg_t* ddata = WMF_SVG_GetData(api);
    SvgText svg;
    wmfStream strom{&svg, svgAnhaengen, svgVonVorn};
    ddata->out = &strom;
    static char description[] = "QOR";
    ddata->Description = description;
    ddata->bbox = bbox;
    ddata->width = width;
    ddata->height = height;
    const wmf_error_t played = wmf_play(api, 0, &bbox);
    ddata->out = nullptr;
    if (svg.voll) return fail(error, errorText(wmf_E_InsMem));
    if (played != wmf_E_None || svg.text.isEmpty()) return fail(error, errorText(played));
    return svg.text;
}

QSize Zeichengroesse(const QSize& groesse)
{
    QSize s = groesse.expandedTo(QSize(1, 1));
    const qint64 punkte = qint64(s.width()) * s.height();
    if (punkte > kBildpunkteGrenze) {
        const double f = std::sqrt(double(kBildpunkteGrenze) / double(punkte));
        s = QSize(qMax(1, int(s.width() * f)), qMax(1, int(s.height() * f)));
    }
    return s;
}

namespace {

// An image's side: the raster engine's coordinates end at 32767.
constexpr double kSeiteGrenze = 16384;

QSize bildgroesse(const QSizeF& flaeche)
{
    return QSize(qMax(1, int(std::ceil(flaeche.width()))), qMax(1, int(std::ceil(flaeche.height()))));
}

}  // namespace

QSizeF Zeichenflaeche(const QSizeF& ansicht, const QSize& box)
{
    const QSize b = Zeichengroesse(box);
    const double w = ansicht.width();
    const double h = ansicht.height();
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return QSizeF(b);
    // Covering the box; a drawing of other proportions than the box's gets
    // at most four times the box's pixels, and no side past the raster's.
    double f = qMax(b.width() / w, b.height() / h);
    f = qMin(f, qMin(kSeiteGrenze / w, kSeiteGrenze / h));
    const double grenze = qMin(double(kBildpunkteGrenze), 4.0 * b.width() * b.height());
    if (w * f * h * f > grenze) f *= std::sqrt(grenze / (w * f * h * f));
    // The whole pixels at the edges stay within the limit too.
    for (int i = 0; i < 200; ++i) {
        const QSize s = bildgroesse(QSizeF(w * f, h * f));
        if (qint64(s.width()) * s.height() <= kBildpunkteGrenze) break;
        f *= 0.99;
    }
    return QSizeF(w * f, h * f);
}

namespace {

// "4 Sekunden", "einer Sekunde"
QString sekundenText(int ms)
{
    const int s = qMax(1, (ms + 500) / 1000);
    return s == 1 ? QStringLiteral("einer Sekunde") : QStringLiteral("%1 Sekunden").arg(s);
}

Zeichnung zuGross(const QString& grund)
{
    Zeichnung z;
    z.zuGross = true;
    z.grund = grund;
    return z;
}

Zeichnung zeitUeberschritten(int zeitMs)
{
    Zeichnung z = zuGross(QStringLiteral("sie ließ sich nicht in %1 zeichnen").arg(sekundenText(zeitMs)));
    z.zeitUeberschritten = true;
    return z;
}

const QString kZuWenigSpeicher = QStringLiteral("sie braucht mehr Speicher, als zum Zeichnen erlaubt ist");
const QString kSvgZuGross = QStringLiteral("ihre Beschreibung ist größer als 64 MB");

// The helper's arguments for drawing for a box of groesse within zeitMs.
QStringList zeichnenArgumente(const char* art, const QSize& groesse, int zeitMs)
{
    return {QLatin1String(art), QString::number(groesse.width()), QString::number(groesse.height()),
            QString::number(zeitMs)};
}

// The helper's answer for a drawing ('0' with the image, '1' or '2' with a
// reason) as the drawing.
Zeichnung zeichnungAusAntwort(QByteArrayView a)
{
    if (a.startsWith('2')) return zuGross(QString::fromUtf8(a.sliced(1)));
    Zeichnung z;
    if (a.startsWith('1')) return z;   // Qt cannot read the SVG text: nothing to add
    const quint32 breite = a.size() >= 9 ? qFromLittleEndian<quint32>(a.data() + 1) : 0;
    const quint32 hoehe = a.size() >= 9 ? qFromLittleEndian<quint32>(a.data() + 5) : 0;
    const qint64 zeile = qint64(breite) * 4;
    if (!a.startsWith('0') || breite == 0 || hoehe == 0 || qint64(breite) * hoehe > kBildpunkteGrenze ||
        a.size() != 9 + zeile * hoehe) {
        z.grund = QStringLiteral("unvollständige Antwort des Hilfsprogramms");
        return z;
    }
    QImage bild(int(breite), int(hoehe), QImage::Format_RGB32);
    if (bild.isNull()) return zuGross(kZuWenigSpeicher);
    for (int y = 0; y < bild.height(); ++y) std::memcpy(bild.scanLine(y), a.data() + 9 + zeile * y, size_t(zeile));
    z.bild = bild;
    return z;
}

}  // namespace

Zeichnung SvgZeichnen(const QByteArray& svg, const QSize& groesse, int zeitMs)
{
    if (svg.size() > kSvgGrenze) return zuGross(kSvgZuGross);
    const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren(zeichnenArgumente("svg-bild", Zeichengroesse(groesse), zeitMs),
                                                                svg, zeitMs, QStringLiteral("Zeichne das Metafile"));
    if (h.art == core::HilfsArt::Zeitgrenze) return zeitUeberschritten(zeitMs);
    if (!h.ok()) {
        Zeichnung z;
        z.grund = h.grund;
        return z;
    }
    return zeichnungAusAntwort(h.ausgabe);
}

Metafilebild MetafileZeichnen(const QString& pfad, const QSize& groesse, int zeitMs)
{
    Metafilebild m;
    m.zeitMs = zeitMs;
    QFile f(pfad);
    // No drawing of a plant needs a metafile past 64 MB.
    if (f.size() > 64 * 1024 * 1024) {
        m.gelesen = true;
        m.zeichnung = zuGross(QStringLiteral("die Datei ist größer als 64 MB"));
        return m;
    }
    if (!f.open(QIODevice::ReadOnly)) return m;
    const QByteArray wmf = f.readAll();
    if (wmf.size() < 18) return m;
    // Converted and drawn in one run of the helper: one start, and the SVG
    // text crosses between the processes once.
    const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren(zeichnenArgumente("wmf-bild", Zeichengroesse(groesse), zeitMs),
                                                                wmf, zeitMs, QStringLiteral("Zeichne das Metafile"));
    if (h.art == core::HilfsArt::Zeitgrenze) {
        m.zeitUeberschritten = true;
        m.zeichnung = zeitUeberschritten(zeitMs);
        return m;
    }
    // The reason says why: the reading helper is missing or crashed on the
    // file, or the converter cannot start at all.
    if (!h.ok()) {
        m.grund = h.grund;
        return m;
    }
    const QByteArray& a = h.ausgabe;
    if (!a.startsWith('0') || a.size() < 5) {
        m.grund = WmfWandlerFehlt();
        return m;
    }
    const quint32 laenge = qFromLittleEndian<quint32>(a.constData() + 1);
    if (a.size() < 5 + qint64(laenge)) {
        m.grund = QStringLiteral("unvollständige Antwort des Hilfsprogramms");
        return m;
    }
    m.gelesen = true;
    m.svg = a.mid(5, laenge);
    m.zeichnung = zeichnungAusAntwort(QByteArrayView(a).sliced(5 + laenge));
    return m;
}

void ZeichnenHilfsprozessBegrenzen(const QStringList& args)
{
    // The program ends the helper at its time; this is the helper's own
    // limit should the program be gone.
    const int zeitMs = args.value(3).toInt();
    core::HilfsprozessBegrenzen(kWmfSpeicher, (zeitMs > 0 ? zeitMs : kZeichnenMs) / 1000 + 2);
}

namespace {

void zahlAnhaengen(QByteArray& out, quint32 zahl)
{
    char bytes[4];
    qToLittleEndian<quint32>(zahl, bytes);
    out.append(bytes, 4);
}

// The answer for the SVG text drawn, after what out holds (the image is a
// few megabytes: it is copied once).
void svgHilfsantwort(int w, int h, const QByteArray& svg, QByteArray& out)
{
    const qsizetype anfang = out.size();
    try {
        if (svg.size() > kSvgGrenze) {
            out += '2' + kSvgZuGross.toUtf8();
            return;
        }
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
            out += '1' + QStringLiteral("kein darstellbares Bild").toUtf8();
            return;
        }
        const QSizeF flaeche = Zeichenflaeche(renderer.viewBoxF().size(), QSize(w, h));
        const QSize s = bildgroesse(flaeche);
        QImage bild(s, QImage::Format_RGB32);
        if (bild.isNull()) {
            out += '2' + kZuWenigSpeicher.toUtf8();
            return;
        }
        bild.fill(Qt::white);
        {
            QPainter p(&bild);
            renderer.render(&p, QRectF(QPointF(0, 0), flaeche));
        }
        out.reserve(out.size() + 9 + qsizetype(s.width()) * s.height() * 4);
        out += '0';
        zahlAnhaengen(out, quint32(s.width()));
        zahlAnhaengen(out, quint32(s.height()));
        for (int y = 0; y < s.height(); ++y)
            out.append(reinterpret_cast<const char*>(bild.constScanLine(y)), qsizetype(s.width()) * 4);
    } catch (const std::bad_alloc&) {
        out.truncate(anfang);
        out += '2' + kZuWenigSpeicher.toUtf8();
    }
}

}  // namespace

QByteArray ZeichnenHilfsantwort(const QStringList& args, const QByteArray& eingabe)
{
    const int w = args.value(1).toInt();
    const int h = args.value(2).toInt();
    if (w <= 0 || h <= 0 || qint64(w) * h > kBildpunkteGrenze) return QByteArray("1Größe des Bildes ungültig");
    QByteArray out;
    if (args.value(0) != QLatin1String("wmf-bild")) {
        svgHilfsantwort(w, h, eingabe, out);
        return out;
    }
    QString error;
    const QByteArray svg = WmfToSvgDirekt(eingabe, &error);
    if (svg.isEmpty()) return '1' + error.toUtf8();
    const bool mitText = svg.size() <= kSvgGrenze;
    out += '0';
    zahlAnhaengen(out, mitText ? quint32(svg.size()) : 0);
    if (mitText) out += svg;
    svgHilfsantwort(w, h, svg, out);
    return out;
}

QImage RenderWmf(const QByteArray& wmf, const QSize& size, QString* error)
{
    const QByteArray svg = WmfToSvg(wmf, error);
    if (svg.isEmpty()) return QImage();
    const Zeichnung z = SvgZeichnen(svg, size);
    if (z.bild.isNull() && error) *error = z.grund;
    return z.bild;
}

}  // namespace mainwindow
