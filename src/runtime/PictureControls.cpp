/*
 * Picture controls. PictureBox is a Frame with no border at first, whose frame widget is given the
 * resource to paint. Image paints its own picture through the pictures module, either at its
 * natural size or stretched over its box, with a one-pixel black border when BorderStyle is 1.
 */
#include "runtime/Controls.h"

#include "runtime/ControlsInternal.h"

namespace rt {

// ---------------------------------------------------------------------------------------------
// PictureBox: a frame that shows a picture.

PictureBox::PictureBox(Container& parent) : Frame(parent) { setBorderStyle(0); }
void PictureBox::setPicture(const QString& resource)
{
    picture_ = resource;
    // If the widget is not a frame widget, only the stored name changes.
    if (auto* w = dynamic_cast<detail::FrameWidget*>(widget_.data())) {
        w->picture = resource;
        w->update();
    }
}

// ---------------------------------------------------------------------------------------------
// Image

namespace {
class ImageWidget : public detail::ControlWidget<Image> {
public:
    // A translucent background lets the parent show wherever the picture leaves the box uncovered.
    ImageWidget(Image* owner, QWidget* parent) : ControlWidget(owner, parent) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_)
            return;
        QPainter p(this);
        const QString& pic = owner_->Picture();
        if (!pic.isEmpty())
            pictures::draw(p, pic, owner_->Stretch() ? QRectF(rect()) : QRectF(QPointF(0, 0), pictures::naturalSize(pic)));
        if (owner_->BorderStyle() == 1) {
            p.setPen(Qt::black);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
};

}  // namespace

Image::Image(Container& parent) { attach(new ImageWidget(this, parent.clientWidget())); }
void Image::setPicture(const QString& resource)
{
    picture_ = resource;
    // Without stretching, the control takes the picture's natural size; an empty name keeps the
    // current size.
    if (!stretch_ && !resource.isEmpty()) {
        width_ = pictureWidth();
        height_ = pictureHeight();
        applyGeometry();
    }
    if (widget_) widget_->update();
}
void Image::setStretch(bool s)
{
    stretch_ = s;
    if (widget_) widget_->update();
}
void Image::setBorderStyle(int s)
{
    borderStyle_ = s;
    if (widget_) widget_->update();
}
// The natural pixel size is converted to twips; it is zero for an empty or unreadable picture.
double Image::pictureWidth() const { return pictures::naturalSize(picture_).width() * TwipsPerPixel; }
double Image::pictureHeight() const { return pictures::naturalSize(picture_).height() * TwipsPerPixel; }
void Image::copyFrom(const Control& other)
{
    Control::copyFrom(other);
    if (auto* o = dynamic_cast<const Image*>(&other)) {
        stretch_ = o->stretch_;
        borderStyle_ = o->borderStyle_;
        // The name is copied directly, so unlike setPicture the size is not taken from the picture
        // again.
        picture_ = o->picture_;
        if (widget_) widget_->update();
    }
}

}  // namespace rt
