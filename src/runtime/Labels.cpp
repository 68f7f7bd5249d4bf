#include "runtime/Controls.h"

#include <QHash>
#include <QTextLayout>
#include <cmath>

#include "runtime/ControlsInternal.h"

namespace rt {

// ---------------------------------------------------------------------------------------------
// Label: paints its caption with the same flags that measure it.

namespace {
class LabelWidget : public detail::ControlWidget<Label> {
public:
    using ControlWidget::ControlWidget;
    // The colour of the caption while the label is disabled, once the label has taken the colours
    // of another (a control array's new element); until then the one its parent gives.
    std::optional<QColor> disabledText;

protected:
    void showEvent(QShowEvent* e) override
    {
        // Shown: its box must be measured before it is painted.
        if (owner_)
            owner_->settle();
        QWidget::showEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_)
            return;
        QPainter p(this);
        if (owner_->BackStyle() == 1)
            p.fillRect(rect(), toQColor(owner_->BackColor()));
        p.setFont(font());
        p.setPen(isEnabled() ? toQColor(owner_->ForeColor())
                             : disabledText.value_or(palette().color(QPalette::Disabled, QPalette::WindowText)));
        p.drawText(rect(), owner_->textFlags(), owner_->wrappedCaption(width()));
        if (owner_->BorderStyle() == 1) {
            p.setPen(Qt::black);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
};
}  // namespace

Label::Label(Container& parent)
{
    back_ = vbButtonFace;
    fore_ = vbButtonText;
    auto* w = new LabelWidget(this, parent.clientWidget());
    attach(w);
    w->setFont(makeFont(font_));
}

int Label::textFlags() const
{
    int flags = Qt::AlignTop | Qt::TextShowMnemonic;
    flags |= alignment_ == 1 ? Qt::AlignRight : (alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    if (wordWrap_ || !autoSize_)
        flags |= Qt::TextWordWrap;
    return flags;
}

namespace {
// A wrapped text breaks only at blanks, so a word wider than the whole line would be clipped at
// its edge. Such a word is broken where it reaches the edge, into lines of their own; every other
// word wraps at its blanks as it would. Each character is measured a bounded number of times, so
// a text of any length (a damaged database's megabyte without a blank) is broken in time linear
// in its length.
QString breakWideWords(const QFont& font, const QString& text, int widthPx)
{
    const QFontMetrics fm(font);
    // A word this short fits whatever its characters (twice the widest of the font, for a
    // character drawn from another font): it need not be measured.
    const qsizetype surelyFits = std::max(0, widthPx) / std::max(1, 2 * fm.maxWidth());
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const QStringView all(text);
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = pos;
        while (end < all.size() && all[end].isSpace())
            ++end;
        out += all.sliced(pos, end - pos);
        pos = end;
        while (end < all.size() && !all[end].isSpace())
            ++end;
        if (end == pos)
            break;
        const QString word = all.sliced(pos, end - pos).toString();
        pos = end;
        if (word.size() <= surelyFits || fm.horizontalAdvance(word) <= widthPx) {
            out += word;
            continue;
        }
        // Laid out on its own, breaking anywhere: each line holds as much of the word as fits
        // (at least one character), and the last one goes on as the rest of the text does.
        QTextLayout layout(word, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool first = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPx);
            if (!first)
                out += '\n';
            out += QStringView(word).sliced(line.textStart(), line.textLength());
            first = false;
        }
        layout.endLayout();
    }
    return out;
}

const QString& wrappedText(const FontSpec& font, int flags, int width, const QString& text);
}  // namespace

QString Label::wrappedCaption(int widthPx) const
{
    if (!(textFlags() & Qt::TextWordWrap) || widthPx <= 0)
        return caption_;
    return wrappedText(font_, textFlags(), widthPx, caption_);
}

void Label::setCaption(const QString& c)
{
    caption_ = c;
    fit();
    if (widget_)
        widget_->update();
}

void Label::setAutoSize(bool v)
{
    if (!v)
        settle();   // the size measured so far stays
    autoSize_ = v;
    fit();
}

void Label::setWordWrap(bool v)
{
    wordWrap_ = v;
    fit();
}

void Label::setAlignment(int a)
{
    alignment_ = a;
    if (widget_) widget_->update();
}

void Label::setBackStyle(int s)
{
    backStyle_ = s;
    if (widget_) widget_->update();
}

void Label::setBorderStyle(int s)
{
    borderStyle_ = s;
    if (widget_) widget_->update();
}

void Label::setBackColor(Color c)
{
    back_ = c;
    if (widget_) widget_->update();
}

void Label::setForeColor(Color c)
{
    fore_ = c;
    if (widget_) widget_->update();
}

// A label paints from its own colours; of the colours a palette would hold, only the disabled
// caption's is used, so that one is all a label keeps.
void Label::applyPalette()
{
    if (auto* w = static_cast<LabelWidget*>(widget_.data())) {
        w->disabledText = toQColor(fore_);
        w->update();
    }
}

void Label::setWidth(double v)
{
    // A wrapped caption is measured again at the new width; an unwrapped one keeps the height it
    // was measured at.
    if (!(autoSize_ && wordWrap_))
        settle();
    Control::setWidth(v);
    if (autoSize_ && wordWrap_)
        fit();
}

void Label::setHeight(double v)
{
    settle();
    Control::setHeight(v);
}

void Label::Move(double left, double top, double width, double height)
{
    // The size given replaces whatever measuring was still to come.
    Control::Move(left, top, width, height);
    sizePending_ = false;
}

void Label::place(double left, double top)
{
    if (!sizePending_) {
        Control::place(left, top);
        return;
    }
    left_ = left;
    top_ = top;
    applyGeometry();
}

void Label::fontChanged()
{
    fit();
    if (widget_) widget_->update();
}

namespace {
// What measuring a caption depends on: the text, the font, the text flags and the width it wraps
// in (in pixels).
struct TextBoxKey {
    QString text;
    FontSpec font;
    int flags;
    int width;
    bool operator==(const TextBoxKey&) const = default;
};

size_t qHash(const TextBoxKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.font, k.flags, k.width);
}

// The box (in pixels) a caption takes: as wide as its text, or wrapped within `width`; at least one
// line high. The same caption in the same font and width always takes the same box, and windows
// opened again show the same texts, so every box measured is kept for the run (within a bound on
// their number and on the characters they hold).
struct Measured {
    QSize box;
    QString wrapped;  // the caption as it is drawn: words wider than the width broken
};

const Measured& measure(const FontSpec& font, int flags, int width, const QString& text)
{
    static QHash<TextBoxKey, Measured> measured;
    static qsizetype keptChars = 0;
    // A caption shares its text with the key; a broken one holds a copy of its own.
    const auto charsHeld = [](const TextBoxKey& key, const Measured& m) {
        return key.text.size() + (m.wrapped.isSharedWith(key.text) ? 0 : m.wrapped.size());
    };
    return keptForRun(measured, keptChars, TextBoxKey{text, font, flags, width}, 20000, 16 * 1024 * 1024, [&] {
        const QFont qfont = makeFont(font);
        const QFontMetrics fm(qfont);
        const QRect area(0, 0, width, 1 << 20);
        Measured m;
        m.wrapped = text;
        QRect r = fm.boundingRect(area, flags, text);
        // Wrapped at its blanks, the text comes out wider than the line only when a word is;
        // measuring each word on its own costs far more than this one layout, so it is done only then.
        if ((flags & Qt::TextWordWrap) && r.width() > width) {
            m.wrapped = breakWideWords(qfont, text, width);
            r = fm.boundingRect(area, flags, m.wrapped);
        }
        m.box = QSize(r.width(), std::max(r.height(), fm.height()));
        return m;
    }, charsHeld);
}

QSize textBox(const FontSpec& font, int flags, int width, const QString& text)
{
    return measure(font, flags, width, text).box;
}

const QString& wrappedText(const FontSpec& font, int flags, int width, const QString& text)
{
    return measure(font, flags, width, text).wrapped;
}
}  // namespace

void Label::fit()
{
    if (!autoSize_)
        return;
    // Out of sight, a label is often given its caption, font and width one after the other (a
    // window builds itself hidden): measuring waits until its size is read or it is shown, and
    // is done once, for the caption as it is then.
    if (!widget_ || !widget_->isVisible()) {
        sizePending_ = true;
        return;
    }
    fitNow();
}

void Label::settleSize()
{
    sizePending_ = false;
    if (autoSize_)
        fitNow();
}

void Label::fitNow()
{
    // The caption is measured as it is drawn: the text flags hide access-key ampersands, and a
    // word wider than a wrapped line is broken (see textBox).
    if (wordWrap_) {
        // The width stays; the height grows or shrinks to the wrapped text.
        const int wpx = std::max(1, toPixels(width_));
        testing::wrappedFit(caption_, wpx);
        height_ = toTwips(textBox(font_, textFlags(), wpx, caption_.isEmpty() ? QStringLiteral(" ") : caption_).height());
    } else {
        const QSize box = textBox(font_, textFlags() & ~Qt::TextWordWrap, 1 << 20, caption_);
        width_ = toTwips(box.width());
        height_ = toTwips(box.height());
    }
    applyGeometry();
}

void Label::copyFrom(const Control& other)
{
    StyledControl::copyFrom(other);
    if (auto* o = dynamic_cast<const Label*>(&other)) {
        alignment_ = o->alignment_;
        backStyle_ = o->backStyle_;
        borderStyle_ = o->borderStyle_;
        wordWrap_ = o->wordWrap_;
        autoSize_ = o->autoSize_;
        setCaption(o->caption_);
    }
}

// ---------------------------------------------------------------------------------------------
// Frame: a container with an etched border and its caption (the widget, shared with the
// picture box, is in ControlsInternal.h).

Frame::Frame(Container& parent)
{
    auto* w = new detail::FrameWidget(this, parent.clientWidget());
    attach(w);
    w->setFont(makeFont(font_));
}
void Frame::setCaption(const QString& c)
{
    caption_ = c;
    if (widget_) widget_->update();
}
void Frame::setBorderStyle(int s)
{
    borderStyle_ = s;
    if (widget_) widget_->update();
}
void Frame::setBackColor(Color c)
{
    StyledControl::setBackColor(c);
    if (widget_) widget_->update();
}
void Frame::copyFrom(const Control& other)
{
    StyledControl::copyFrom(other);
    if (auto* o = dynamic_cast<const Frame*>(&other)) {
        caption_ = o->caption_;
        borderStyle_ = o->borderStyle_;
    }
}

// ---------------------------------------------------------------------------------------------
// Line: a widget covering the line's box that draws it.

namespace {
class LineWidget : public detail::ControlWidget<Line> {
public:
    LineWidget(Line* owner, QWidget* parent) : ControlWidget(owner, parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_)
            return;
        QPainter p(this);
        p.setPen(QPen(toQColor(owner_->BorderColor()), owner_->BorderWidth()));
        const QPoint origin = geometry().topLeft();
        const QPoint a(toPixels(owner_->X1()), toPixels(owner_->Y1()));
        const QPoint b(toPixels(owner_->X2()), toPixels(owner_->Y2()));
        p.drawLine(a - origin, b - origin);
    }
};
}  // namespace

Line::Line(Container& parent) { attach(new LineWidget(this, parent.clientWidget())); setEnds(0, 0, 0, 0); }
void Line::setEnds(double x1, double y1, double x2, double y2)
{
    x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2;
    const double l = std::min(x1, x2), t = std::min(y1, y2);
    const double pad = TwipsPerPixel * borderWidth_;
    Control::Move(l, t, std::abs(x2 - x1) + pad, std::abs(y2 - y1) + pad);
    if (widget_) widget_->update();
}
void Line::setBorderColor(Color c)
{
    color_ = c;
    if (widget_) widget_->update();
}
void Line::setBorderWidth(int w)
{
    borderWidth_ = std::max(1, w);
    setEnds(x1_, y1_, x2_, y2_);
}
void Line::copyFrom(const Control& other)
{
    Control::copyFrom(other);
    if (auto* o = dynamic_cast<const Line*>(&other)) {
        color_ = o->color_;
        borderWidth_ = o->borderWidth_;
        setEnds(o->x1_, o->y1_, o->x2_, o->y2_);
    }
}

}  // namespace rt
