#include "runtime/Pictures.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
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

// The picture drawn at `pixels`, from the cache when it was drawn at that size before; null for a
// name that is not an SVG.
QPixmap drawnSvg(const QString& resource, const QSize& pixels, qreal ratio, QPainter::RenderHints hints)
{
    QSvgRenderer* svg = svgOf(resource);
    if (!svg || pixels.isEmpty())
        return {};
    // Drawn at the device's pixel size, once per size shown; the QPixmapCache bounds the memory.
    const QString key = QStringLiteral("picture:%1@%2x%3").arg(resource).arg(pixels.width()).arg(pixels.height());
    QPixmap drawn;
    if (!QPixmapCache::find(key, &drawn)) {
        drawn = QPixmap(pixels);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHints(hints);
        svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels) / ratio));
        painter.end();
        QPixmapCache::insert(key, drawn);
    }
    return drawn;
}

}  // namespace

void draw(QPainter& p, const QString& resource, const QRectF& target)
{
    if (resource.isEmpty() || target.isEmpty())
        return;
    if (!svgOf(resource)) {
        p.drawPixmap(target, bitmapOf(resource), QRectF());
        return;
    }
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap drawn = drawnSvg(resource, (target.size() * ratio).toSize(), ratio, p.renderHints());
    if (!drawn.isNull())
        p.drawPixmap(target.topLeft(), drawn);
}

void prepare(const QString& resource, const QSize& pixels, qreal ratio)
{
    // The pictures' widgets paint with a painter's default hints; no hint is added here either.
    if (!resource.isEmpty())
        drawnSvg(resource, pixels * ratio, ratio, {});
}

}  // namespace rt::pictures
