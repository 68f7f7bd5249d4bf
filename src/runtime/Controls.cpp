#include "runtime/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "runtime/ControlsInternal.h"

// The base of every control (its place, events and colours) and what the families share; each
// family of controls has its own source: Buttons, Labels (with frames and lines), TextBoxes, Lists,
// ScrollBars, PictureControls.

namespace rt {

// ---------------------------------------------------------------------------------------------
// Mouse events of any control reach its callbacks in twips, through rt::dispatch. The bridge is a
// child of the control's widget and the receiver of every signal connection that calls into the
// control, so deleting it (when the control goes, whatever remains of the widget) cuts the widget
// off from the control: no event of a half-destroyed window reaches a control that is gone.
class ControlEventBridge : public QObject {
public:
    ControlEventBridge(Control* c, bool clickOnRelease) : QObject(c->widget()), c_(c), clickOnRelease_(clickOnRelease) {}

    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            const int button = buttonCode(e->type() == QEvent::MouseMove ? me->buttons() : me->button());
            const int shift = shiftCode(me->modifiers());
            const double x = toTwips(qRound(me->position().x()));
            const double y = toTwips(qRound(me->position().y()));
            Control* c = c_;
            if (e->type() == QEvent::MouseButtonPress) {
                pressed_ = true;
                if (c->MouseDown) dispatch([&] { c->MouseDown(button, shift, x, y); });
            } else if (e->type() == QEvent::MouseButtonRelease) {
                // Copy what we need first: a handler may unload the window that owns the control.
                QPointer<QObject> alive(this);
                const bool wasPressed = pressed_;
                pressed_ = false;
                if (c->MouseUp) dispatch([&] { c->MouseUp(button, shift, x, y); });
                if (alive && clickOnRelease_ && wasPressed && me->button() == Qt::LeftButton && c->Click)
                    dispatch([&] { c->Click(); });
            } else if (c->MouseMove) {
                dispatch([&] { c->MouseMove(button, shift, x, y); });
            }
            return false;
        }
        case QEvent::FocusIn:
            if (c_->GotFocus) dispatch([&] { c_->GotFocus(); });
            return false;
        case QEvent::FocusOut:
            if (c_->LostFocus) dispatch([&] { c_->LostFocus(); });
            return false;
        default:
            return false;
        }
    }

    static int buttonCode(Qt::MouseButtons b)
    {
        int code = 0;
        if (b & Qt::LeftButton) code |= 1;
        if (b & Qt::RightButton) code |= 2;
        if (b & Qt::MiddleButton) code |= 4;
        return code;
    }
    static int shiftCode(Qt::KeyboardModifiers m)
    {
        int code = 0;
        if (m & Qt::ShiftModifier) code |= 1;
        if (m & Qt::ControlModifier) code |= 2;
        if (m & Qt::AltModifier) code |= 4;
        return code;
    }

private:
    Control* c_;
    bool clickOnRelease_;
    bool pressed_ = false;
};

// ---------------------------------------------------------------------------------------------
// Control

Control::~Control() { detach(); }

void Control::detach()
{
    delete bridge_.data();   // also its key filter and every connection that calls this control
    if (auto* w = dynamic_cast<detail::PaintsForControl*>(widget_.data()))
        w->forgetControl();
}

void Control::attach(QWidget* w)
{
    widget_ = w;
    const bool clickOnRelease = !qobject_cast<QAbstractButton*>(w);
    bridge_ = new ControlEventBridge(this, clickOnRelease);
    w->installEventFilter(bridge_);
    applyGeometry();
    w->show();
}

QWidget* Control::parentWidget() const { return widget_ ? widget_->parentWidget() : nullptr; }

void Control::Move(double left, double top, double width, double height)
{
    if (width < 0 || height < 0)
        throw Error(380, "Invalid property value");
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyGeometry();
}

void Control::applyGeometry()
{
    if (!widget_)
        return;
    // Edges are rounded, not sizes, so controls laid edge to edge in twips stay edge to edge.
    const int x = toPixels(left_);
    const int y = toPixels(top_);
    const int r = toPixels(left_ + width_);
    const int b = toPixels(top_ + height_);
    widget_->setGeometry(x, y, std::max(0, r - x), std::max(0, b - y));
}

void Control::setVisible(bool v)
{
    visible_ = v;
    if (widget_)
        widget_->setVisible(v);
}

void Control::setEnabled(bool v)
{
    enabled_ = v;
    if (widget_)
        widget_->setEnabled(v);
}

QString Control::ToolTipText() const { return widget_ ? widget_->toolTip() : QString(); }
void Control::setToolTipText(const QString& t)
{
    if (widget_)
        widget_->setToolTip(t);
}

void Control::setMousePointer(int p)
{
    pointer_ = p;
    applyPointer(widget_, p);
}

void Control::ZOrder(int position)
{
    if (!widget_)
        return;
    if (position == 0)
        widget_->raise();
    else
        widget_->lower();
}

void Control::SetFocus()
{
    if (!widget_ || !widget_->isVisible() || !widget_->isEnabled())
        throw Error(5, "Invalid procedure call or argument");
    widget_->setFocus(Qt::OtherFocusReason);
}

void Control::copyFrom(const Control& o)
{
    // What the new control has already (a new one is enabled, without a tip, with the default
    // pointer) is not set again: each setting costs its widget an event.
    tag_ = o.tag_;
    if (o.enabled_ != enabled_)
        setEnabled(o.enabled_);
    if (const QString tip = o.ToolTipText(); tip != ToolTipText())
        setToolTipText(tip);
    if (o.pointer_ != pointer_)
        setMousePointer(o.pointer_);
    tabIndex_ = o.tabIndex_;
    o.settle();
    Move(o.left_, o.top_, o.width_, o.height_);
}

// ---------------------------------------------------------------------------------------------
// StyledControl

void StyledControl::setFont(const FontSpec& f)
{
    font_ = f;
    if (widget_)
        widget_->setFont(makeFont(f));
    fontChanged();
}

void StyledControl::setBackColor(Color c)
{
    back_ = c;
    applyPalette();
}

void StyledControl::setForeColor(Color c)
{
    fore_ = c;
    applyPalette();
}

void StyledControl::applyPalette()
{
    if (!widget_)
        return;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, toQColor(back_));
    pal.setColor(QPalette::Button, toQColor(back_));
    pal.setColor(QPalette::WindowText, toQColor(fore_));
    pal.setColor(QPalette::ButtonText, toQColor(fore_));
    pal.setColor(QPalette::Text, toQColor(fore_));
    if (qobject_cast<QLineEdit*>(widget_.data()))
        pal.setColor(QPalette::Base, toQColor(back_));  // a text box's back colour fills its box
    widget_->setPalette(pal);
    widget_->update();
}

void StyledControl::copyFrom(const Control& other)
{
    Control::copyFrom(other);
    if (auto* o = dynamic_cast<const StyledControl*>(&other)) {
        back_ = o->back_;
        fore_ = o->fore_;
        applyPalette();
        setFont(o->font_);
    }
}

// ---------------------------------------------------------------------------------------------
// PanelStyle, shared by text boxes and command buttons

namespace {
// The style of the text boxes and command buttons: the program's style, except that the panel of
// a box or button (a rounded, antialiased frame; a button's shaded face) is drawn once for each
// look and size and then copied. The style draws them afresh at every paint (a button's face is
// kept by the style only for one widget's palette), and a window shows many alike.
class PanelStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if ((element != PE_PanelLineEdit && element != PE_PanelButtonCommand) ||
            !drawKeptPanel(element, option, painter, widget))
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // The panel is copied only where copying gives the very pixels drawing would: on an image of
    // the same format, without scaling, over one plain colour that nothing else covers.
    bool drawKeptPanel(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const QPaintEngine* engine = painter->paintEngine();
        const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
        if ((element == PE_PanelLineEdit ? !frame : !button) || !widget || !device ||
            device->devType() != QInternal::Image || device->devicePixelRatio() != 1 ||
            painter->transform().type() != QTransform::TxNone || painter->opacity() != 1 ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
            option->rect.topLeft() != QPoint(0, 0) || option->rect.isEmpty() || widget->autoFillBackground())
            return false;
        const std::optional<QColor> under = plainColourUnder(widget);
        if (!under || under->alpha() != 255)
            return false;
        QByteArray key;
        const auto add = [&key](qint64 v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
        const QImage::Format format = static_cast<const QImage*>(device)->format();
        for (qint64 v : {qint64(element), qint64(format), qint64(option->rect.width()), qint64(option->rect.height()),
                         qint64(option->state), qint64(option->direction), qint64(under->rgba64()),
                         qint64(painter->pen().color().rgba64()), qint64(painter->brush().style()),
                         qint64(painter->renderHints())})
            add(v);
        if (frame)
            for (qint64 v : {qint64(frame->lineWidth), qint64(frame->midLineWidth), qint64(frame->features),
                             qint64(frame->frameShape)})
                add(v);
        if (button)
            add(qint64(button->features));
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const QBrush& b = option->palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
                if (b.style() != Qt::SolidPattern && b.style() != Qt::NoBrush)
                    return false;
                add(qint64(b.style()));
                add(qint64(b.color().rgba64()));
            }
        const QImage& image = keptForRun(kept_, std::move(key), 256, [&] {
            QImage drawn(option->rect.size(), format);
            drawn.fill(*under);
            QPainter p(&drawn);
            p.setPen(painter->pen());
            p.setBrush(painter->brush());
            p.setBackground(painter->background());
            p.setFont(painter->font());
            p.setRenderHints(painter->renderHints());
            p.setLayoutDirection(painter->layoutDirection());
            QProxyStyle::drawPrimitive(element, option, &p, widget);
            p.end();
            return drawn;
        });
        painter->drawImage(QPoint(0, 0), image);
        return true;
    }

    // The colour under the whole box: its parent's plain colour, when no widget below the box
    // shows through the corners of its frame.
    static std::optional<QColor> plainColourUnder(const QWidget* box)
    {
        const QWidget* parent = box->parentWidget();
        const auto* plain = dynamic_cast<const PlainBackground*>(parent);
        if (!plain)
            return std::nullopt;
        for (const QObject* o : parent->children()) {
            if (o == box)
                break;
            const auto* sibling = qobject_cast<const QWidget*>(o);
            if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(box->geometry()))
                return std::nullopt;
        }
        return plain->plainColourUnder(box->geometry());
    }

    mutable QHash<QByteArray, QImage> kept_;
};
}  // namespace

namespace detail {
// One for every text box and command button of the run, made from the program's own style.
QStyle* panelStyle()
{
    static QStyle* style = [] () -> QStyle* {
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        return base ? new PanelStyle(base) : nullptr;
    }();
    return style;
}
}  // namespace detail

}  // namespace rt
