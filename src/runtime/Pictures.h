#pragma once
// The pictures the program carries (SVG files, or bitmaps, compiled in as resources). They never
// change while the program runs, so each is read once and each size it is shown at is drawn
// once; a window painted again copies the drawn pixels.
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace rt::pictures {

// The picture's own size in pixels; empty for an empty name or a picture that cannot be read.
QSizeF naturalSize(const QString& resource);

// Paints the picture stretched over `target` (in the painter's pixels).
void draw(QPainter& p, const QString& resource, const QRectF& target);

// Draws the picture at `pixels` (at the device pixel ratio `ratio`) ahead of its first paint, so
// that paint only copies it. Start-up uses this to draw a window's pictures while the window
// manager is still putting the window on the screen.
void prepare(const QString& resource, const QSize& pixels, qreal ratio = 1.0);

}  // namespace rt::pictures
