#pragma once
// The pictures the program carries (SVG files, or bitmaps, compiled in as resources). They never
// change while the program runs, so each is read once and each size it is shown at is drawn
// once; a window painted again copies the drawn pixels. The pictures of the first windows come
// drawn by the build at the sizes those windows show them.
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace rt::pictures {

// The picture's own size in pixels; empty for an empty name or a picture that cannot be read.
QSizeF naturalSize(const QString& resource);

// Paints the picture stretched over `target` (in the painter's pixels).
void draw(QPainter& p, const QString& resource, const QRectF& target);

// The SVG picture drawn at `pixels` (at a device pixel ratio of 1), for icons: from the cache or
// from the build's drawings when either has it; null for a name that is not an SVG.
QPixmap pixmap(const QString& resource, const QSize& pixels);

// The SVG picture drawn from its file at `pixels` (at a device pixel ratio of 1), as a window would
// show it, never taken from a drawing kept or made at build time; null for a name that is not an
// SVG. The build draws the start-up's pictures with it.
QImage drawAfresh(const QString& resource, const QSize& pixels);

// How many times this run has drawn a picture from its vector file.
int vectorDrawings();

}  // namespace rt::pictures
