#include "mainwindow/wmfbild.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cstring>
#include <vector>

#include <libwmf/api.h>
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

}  // namespace

QByteArray WmfToSvg(const QByteArray& wmf, QString* error)
{
    if (wmf.size() < 18) return fail(error, errorText(wmf_E_BadFormat));
    WmfApi w;
    if (!w.api()) return fail(error, errorText(w.error()));
    wmfAPI* api = w.api();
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
