#include "mainwindow/wmfbild.h"

#include <QDir>
#include <QPainter>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <cstring>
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
    ddata->out = wmf_stream_create(api, nullptr);
    static char description[] = "QOR";
    ddata->Description = description;
    ddata->bbox = bbox;
    ddata->width = width;
    ddata->height = height;
    const wmf_error_t played = wmf_play(api, 0, &bbox);
    char* buffer = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, ddata->out, &buffer, &length);
    ddata->out = nullptr;
    if (played != wmf_E_None || !buffer || length == 0) return fail(error, errorText(played));
    // The buffer belongs to the API, which frees it with itself.
    return QByteArray(buffer, qsizetype(length));
}

QImage RenderWmf(const QByteArray& wmf, const QSize& size, QString* error)
{
    const QByteArray svg = WmfToSvg(wmf, error);
    if (svg.isEmpty()) return QImage();
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        if (error) *error = QStringLiteral("kein darstellbares Bild");
        return QImage();
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

}  // namespace mainwindow
