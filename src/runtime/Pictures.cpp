#include "runtime/Pictures.h"

#include <QDirIterator>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QResource>
#include <QSvgRenderer>
#include <memory>

namespace rt::pictures {
namespace {

// One parsed document per SVG resource, kept for the run; null for a name that is not an SVG.
QSvgRenderer* svgOf(const QString& resource)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> parsed;
    auto it = parsed.find(resource);
    if (it == parsed.end()) {
        auto svg = std::make_shared<QSvgRenderer>(resource);
        it = parsed.insert(resource, svg->isValid() ? svg : nullptr);
    }
    return it->get();
}

QPixmap bitmapOf(const QString& resource)
{
    const QString key = QStringLiteral("picture:") + resource;
    QPixmap pm;
    if (!QPixmapCache::find(key, &pm)) {
        pm = QPixmap(resource);
        QPixmapCache::insert(key, pm);
    }
    return pm;
}

}  // namespace

QSizeF naturalSize(const QString& resource)
{
    if (resource.isEmpty())
        return {};
    if (QSvgRenderer* svg = svgOf(resource))
        return svg->defaultSize();
    return bitmapOf(resource).size();
}

namespace {

int g_vectorDrawings = 0;

// The vector file drawn at `pixels` on a transparent ground: the only place a picture is drawn from
// its file, so the pictures drawn at build time and those drawn while the program runs are alike.
QPixmap drawVector(QSvgRenderer& svg, const QSize& pixels, qreal ratio, QPainter::RenderHints hints)
{
    ++g_vectorDrawings;
    QPixmap drawn(pixels);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHints(hints);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels) / ratio));
    painter.end();
    return drawn;
}

// The picture as the build drew it at `pixels`, if it did: the first windows (the splash, the
// welcome page) show their pictures at sizes known beforehand, and the pixels drawn when the
// program was built spare drawing the vector files while the user waits. They are kept
// uncompressed as premultiplied ARGB words, under ":/drawn/<picture>@<width>x<height>", and the
// image returned points at them where they lie in the program's read-only data: painting it copies
// them only once, onto the window. (A copy first would cost a fresh page of memory for every four
// kilobytes of picture.) Null where the build drew no such picture.
QImage drawnAtBuild(const QString& resource, const QSize& pixels)
{
    static const QHash<QString, QImage> built = [] {
        QHash<QString, QImage> found;
        static const QRegularExpression form(QStringLiteral("^:/drawn/(.+@([0-9]+)x([0-9]+))$"));
        QDirIterator it(QStringLiteral(":/drawn"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QRegularExpressionMatch m = form.match(path);
            const QResource raw(path);
            const int width = m.captured(2).toInt(), height = m.captured(3).toInt();
            if (m.hasMatch() && raw.compressionAlgorithm() == QResource::NoCompression &&
                raw.size() == qint64(width) * height * 4)
                found.insert(m.captured(1), QImage(raw.data(), width, height, width * 4,
                                                   QImage::Format_ARGB32_Premultiplied));
        }
        return found;
    }();
    if (!resource.startsWith(QLatin1String(":/")))
        return {};
    return built.value(QStringLiteral("%1@%2x%3").arg(resource.mid(2)).arg(pixels.width()).arg(pixels.height()));
}

// The picture drawn at `pixels`, from the cache when it was drawn at that size before, or from the
// build's drawing (which spares reading the vector file); null for a name that is not an SVG.
QPixmap drawnSvg(const QString& resource, const QSize& pixels, qreal ratio, QPainter::RenderHints hints)
{
    if (pixels.isEmpty())
        return {};
    // Drawn at the device's pixel size, once per size shown; the QPixmapCache bounds the memory.
    const QString key = QStringLiteral("picture:%1@%2x%3").arg(resource).arg(pixels.width()).arg(pixels.height());
    QPixmap drawn;
    if (!QPixmapCache::find(key, &drawn)) {
        if (ratio == 1.0)
            drawn = QPixmap::fromImage(drawnAtBuild(resource, pixels));
        if (drawn.isNull()) {
            QSvgRenderer* svg = svgOf(resource);
            if (!svg)
                return {};
            drawn = drawVector(*svg, pixels, ratio, hints);
        }
        QPixmapCache::insert(key, drawn);
    }
    return drawn;
}

}  // namespace

void draw(QPainter& p, const QString& resource, const QRectF& target)
{
    if (resource.isEmpty() || target.isEmpty())
        return;
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (ratio == 1.0) {
        const QImage built = drawnAtBuild(resource, target.size().toSize());
        if (!built.isNull()) {
            p.drawImage(target.topLeft(), built);
            return;
        }
    }
    const QPixmap drawn = drawnSvg(resource, (target.size() * ratio).toSize(), ratio, p.renderHints());
    if (!drawn.isNull())
        p.drawPixmap(target.topLeft(), drawn);
    else if (!svgOf(resource))
        p.drawPixmap(target, bitmapOf(resource), QRectF());
}

QPixmap pixmap(const QString& resource, const QSize& pixels)
{
    return drawnSvg(resource, pixels, 1.0, {});
}

QImage drawAfresh(const QString& resource, const QSize& pixels)
{
    QSvgRenderer* svg = svgOf(resource);
    if (!svg || pixels.isEmpty())
        return {};
    return drawVector(*svg, pixels, 1.0, {}).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int vectorDrawings() { return g_vectorDrawings; }

}  // namespace rt::pictures
