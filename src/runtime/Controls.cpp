#include "runtime/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEngine>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextLayout>
#include <QToolTip>
#include <cmath>
#include <utility>

#include "runtime/Pictures.h"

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

namespace {
// A widget that paints from its control's properties. A window's controls are destroyed before
// its widgets, and a control array's element before its widget's deferred deletion: once its
// control is gone the widget paints nothing.
class PaintsForControl {
public:
    virtual ~PaintsForControl() = default;
    virtual void forgetControl() = 0;
};
template <class C>
class ControlWidget : public QWidget, public PaintsForControl {
public:
    ControlWidget(C* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}
    void forgetControl() override { owner_ = nullptr; }

protected:
    C* owner_;
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// Control

Control::~Control() { detach(); }

void Control::detach()
{
    delete bridge_.data();   // also its key filter and every connection that calls this control
    if (auto* w = dynamic_cast<PaintsForControl*>(widget_.data()))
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
// Label: paints its caption with the same flags that measure it.

namespace {
class LabelWidget : public ControlWidget<Label> {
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
    constexpr qsizetype kKeptBoxes = 20000;
    constexpr qsizetype kKeptChars = 16 * 1024 * 1024;
    TextBoxKey key{text, font, flags, width};
    if (const auto it = measured.constFind(key); it != measured.cend())
        return *it;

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

    // A caption shares its text with the key; a broken one holds a copy of its own.
    const qsizetype chars = text.size() + (m.wrapped.isSharedWith(text) ? 0 : m.wrapped.size());
    if (measured.size() >= kKeptBoxes || keptChars + chars > kKeptChars) {
        measured.clear();
        keptChars = 0;
    }
    keptChars += chars;
    return *measured.insert(std::move(key), std::move(m));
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
// CommandButton

namespace {
QStyle* panelStyle();
}  // namespace

CommandButton::CommandButton(Container& parent)
{
    auto* b = new QPushButton(parent.clientWidget());
    if (QStyle* style = panelStyle())
        b->setStyle(style);
    b->setAutoDefault(false);
    attach(b);
    b->setFont(makeFont(font_));
    QObject::connect(b, &QPushButton::clicked, bridge_, [this] {
        if (Click) dispatch([this] { Click(); });
    });
}

QAbstractButton* CommandButton::button() const { return static_cast<QAbstractButton*>(widget_.data()); }
QString CommandButton::Caption() const { return widget_ ? button()->text() : QString(); }
void CommandButton::setCaption(const QString& c)
{
    if (widget_) button()->setText(c);
}
void CommandButton::setDefault(bool v)
{
    default_ = v;
    if (widget_) static_cast<QPushButton*>(button())->setDefault(v);
}
void CommandButton::press()
{
    if (widget_ && widget_->isEnabled())
        button()->click();
}
void CommandButton::fontChanged() {}
void CommandButton::copyFrom(const Control& other)
{
    StyledControl::copyFrom(other);
    if (auto* o = dynamic_cast<const CommandButton*>(&other)) {
        setCaption(o->Caption());
        default_ = false;
        cancel_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// CheckBox

CheckBox::CheckBox(Container& parent)
{
    auto* b = new QCheckBox(parent.clientWidget());
    attach(b);
    b->setFont(makeFont(font_));
    QObject::connect(b, &QCheckBox::clicked, bridge_, [this, b] {
        value_ = b->isChecked() ? 1 : 0;
        if (Click) dispatch([this] { Click(); });
    });
}
void CheckBox::setValue(int v)
{
    if (v == value_)
        return;
    value_ = v;
    if (auto* b = qobject_cast<QCheckBox*>(widget_.data())) {
        QSignalBlocker block(b);
        b->setChecked(v != 0);
    }
    if (Click) Click();
}
QString CheckBox::Caption() const { return widget_ ? static_cast<QCheckBox*>(widget_.data())->text() : QString(); }
void CheckBox::setCaption(const QString& c)
{
    if (widget_) static_cast<QCheckBox*>(widget_.data())->setText(c);
}
void CheckBox::fontChanged() {}
void CheckBox::copyFrom(const Control& other)
{
    StyledControl::copyFrom(other);
    if (auto* o = dynamic_cast<const CheckBox*>(&other))
        setCaption(o->Caption());
}

// ---------------------------------------------------------------------------------------------
// OptionButton: option buttons in one container exclude each other.

OptionButton::OptionButton(Container& parent)
{
    auto* b = new QRadioButton(parent.clientWidget());
    attach(b);
    b->setFont(makeFont(font_));
    b->setProperty("rtOption", QVariant::fromValue<void*>(this));
    // The user's click turns the button on and runs its handler, as every event, through
    // dispatch; a value set by the window's own code runs the handler directly (setValue), so
    // that its errors reach that code.
    QObject::connect(b, &QRadioButton::clicked, bridge_, [this] {
        select(true);
        if (Click)
            dispatch([this] { Click(); });
    });
}
void OptionButton::setValue(bool v)
{
    if (v == value_)
        return;
    select(v);
    if (v && Click) Click();
}
void OptionButton::select(bool v)
{
    if (v == value_)
        return;
    value_ = v;
    if (auto* b = qobject_cast<QRadioButton*>(widget_.data())) {
        b->setAutoExclusive(false);
        {
            QSignalBlocker block(b);
            b->setChecked(v);
        }
        b->setAutoExclusive(true);
        if (v && b->parentWidget()) {
            for (QRadioButton* other : b->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (other == b) continue;
                if (auto* o = static_cast<OptionButton*>(other->property("rtOption").value<void*>()))
                    o->select(false);
            }
        }
    }
}
QString OptionButton::Caption() const { return widget_ ? static_cast<QRadioButton*>(widget_.data())->text() : QString(); }
void OptionButton::setCaption(const QString& c)
{
    if (widget_) static_cast<QRadioButton*>(widget_.data())->setText(c);
}
void OptionButton::fontChanged() {}
void OptionButton::copyFrom(const Control& other)
{
    StyledControl::copyFrom(other);
    if (auto* o = dynamic_cast<const OptionButton*>(&other))
        setCaption(o->Caption());
}

// ---------------------------------------------------------------------------------------------
// TextBox

namespace {
// Keys typed into a text box reach its KeyDown, KeyPress and KeyUp. Owned by the text box's event
// bridge, so it goes with the widget or with the control, whichever goes first.
class KeyBridge : public QObject {
public:
    KeyBridge(TextBox* t, QObject* owner) : QObject(owner), t_(t) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        int shift = 0;
        if (ke->modifiers() & Qt::ShiftModifier) shift |= 1;
        if (ke->modifiers() & Qt::ControlModifier) shift |= 2;
        if (ke->modifiers() & Qt::AltModifier) shift |= 4;
        int code = vbKeyCode(ke->key());
        if (e->type() == QEvent::KeyRelease) {
            if (t_->KeyUp) dispatch([&] { t_->KeyUp(code, shift); });
            return code == 0;
        }
        if (t_->KeyDown) {
            dispatch([&] { t_->KeyDown(code, shift); });
            if (code == 0)
                return true;
        }
        int ascii = 0;
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) ascii = 13;
        else if (ke->key() == Qt::Key_Backspace) ascii = 8;
        else if (ke->key() == Qt::Key_Escape) ascii = 27;
        else if (!ke->text().isEmpty() && ke->text()[0].unicode() >= 32) ascii = ke->text()[0].unicode();
        if (ascii && t_->KeyPress) {
            const int before = ascii;
            dispatch([&] { t_->KeyPress(ascii); });
            if (ascii == 0)
                return true;  // the handler swallowed the key
            if (ascii != before && ascii >= 32) {
                t_->setSelText(QString(QChar(ascii)));
                return true;
            }
        }
        return false;
    }
    static int vbKeyCode(int qtKey)
    {
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // same codes as the letters
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
        switch (qtKey) {
        case Qt::Key_Return: case Qt::Key_Enter: return 13;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        default: return qtKey & 0xFFFF;
        }
    }

private:
    TextBox* t_;
};
}  // namespace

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

// One for every text box and command button of the run, made from the program's own style.
QStyle* panelStyle()
{
    static QStyle* style = [] () -> QStyle* {
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        return base ? new PanelStyle(base) : nullptr;
    }();
    return style;
}
}  // namespace

TextBox::TextBox(Container& parent)
{
    back_ = vbWindowBackground;
    fore_ = vbWindowText;
    auto* e = new QLineEdit(parent.clientWidget());
    if (QStyle* style = panelStyle())
        e->setStyle(style);
    attach(e);
    e->setFont(makeFont(font_));
    e->installEventFilter(new KeyBridge(this, bridge_));
    QObject::connect(e, &QLineEdit::textChanged, bridge_, [this] {
        if (Change) dispatch([this] { Change(); });
    });
}
QLineEdit* TextBox::edit() const { return static_cast<QLineEdit*>(widget_.data()); }
QString TextBox::Text() const { return widget_ ? edit()->text() : QString(); }
void TextBox::setText(const QString& t)
{
    if (!widget_)
        return;
    edit()->setText(maxLength_ > 0 ? t.left(maxLength_) : t);
    // A text put in by the program shows from its first character, also in a box too narrow
    // for all of it.
    edit()->setCursorPosition(0);
}
int TextBox::SelStart() const
{
    if (!widget_) return 0;
    return edit()->hasSelectedText() ? edit()->selectionStart() : edit()->cursorPosition();
}
void TextBox::setSelStart(int s)
{
    if (widget_) edit()->setCursorPosition(std::clamp(s, 0, static_cast<int>(Text().size())));
}
int TextBox::SelLength() const { return widget_ ? edit()->selectedText().size() : 0; }
void TextBox::setSelLength(int n)
{
    if (!widget_) return;
    const int start = SelStart();
    edit()->setSelection(start, std::clamp(n, 0, static_cast<int>(Text().size()) - start));
}
QString TextBox::SelText() const { return widget_ ? edit()->selectedText() : QString(); }
void TextBox::setSelText(const QString& t)
{
    if (widget_) edit()->insert(t);
}
void TextBox::setMaxLength(int n)
{
    maxLength_ = n;
    if (widget_) edit()->setMaxLength(n > 0 ? n : 32767);
}
bool TextBox::Locked() const { return widget_ && edit()->isReadOnly(); }
void TextBox::setLocked(bool v)
{
    if (widget_) edit()->setReadOnly(v);
}
void TextBox::fontChanged() {}
void TextBox::copyFrom(const Control& other)
{
    StyledControl::copyFrom(other);
    if (auto* o = dynamic_cast<const TextBox*>(&other)) {
        setMaxLength(o->maxLength_);
        setLocked(o->Locked());
        setText(o->Text());
    }
}

// ---------------------------------------------------------------------------------------------
// Frame and PictureBox

namespace {
class FrameWidget : public ControlWidget<Frame>, public PlainBackground {
public:
    FrameWidget(Frame* owner, QWidget* parent) : ControlWidget(owner, parent) { setAutoFillBackground(false); }
    QString picture;

    std::optional<QColor> plainColourUnder(const QRect& area) const override
    {
        if (!owner_ || !picture.isEmpty())
            return std::nullopt;
        if (owner_->BorderStyle() != 0) {
            // Inside the etched lines (see paintEvent), clear of the caption.
            QFontMetrics fm(font());
            const int half = owner_->Caption().isEmpty() ? 0 : fm.height() / 2;
            if (!rect().adjusted(2, half + 2, -3, -3).contains(area))
                return std::nullopt;
            if (!owner_->Caption().isEmpty()) {
                const int tw = fm.horizontalAdvance(QString(owner_->Caption()).remove('&')) + 4;
                if (QRect(6, 0, tw, fm.height()).intersects(area))
                    return std::nullopt;
            }
        }
        return toQColor(owner_->BackColor());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_)
            return;
        QPainter p(this);
        p.fillRect(rect(), toQColor(owner_->BackColor()));
        if (!picture.isEmpty())
            pictures::draw(p, picture, QRectF(QPointF(0, 0), pictures::naturalSize(picture)));
        if (owner_->BorderStyle() != 0) {
            // An etched frame with its caption cut into the top line.
            QFontMetrics fm(font());
            const int half = owner_->Caption().isEmpty() ? 0 : fm.height() / 2;
            QRect r = rect().adjusted(0, half, -2, -2);
            p.setPen(palette().color(QPalette::Dark));
            p.drawRect(r);
            p.setPen(palette().color(QPalette::Light));
            p.drawRect(r.translated(1, 1));
            if (!owner_->Caption().isEmpty()) {
                QString text = owner_->Caption();
                const int tw = fm.horizontalAdvance(QString(text).remove('&')) + 4;
                QRect tr(6, 0, tw, fm.height());
                p.fillRect(tr, toQColor(owner_->BackColor()));
                p.setPen(toQColor(owner_->ForeColor()));
                p.drawText(tr, Qt::AlignCenter | Qt::TextShowMnemonic, text);
            }
        }
    }
};
}  // namespace

Frame::Frame(Container& parent)
{
    auto* w = new FrameWidget(this, parent.clientWidget());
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

PictureBox::PictureBox(Container& parent) : Frame(parent) { setBorderStyle(0); }
void PictureBox::setPicture(const QString& resource)
{
    picture_ = resource;
    if (auto* w = dynamic_cast<FrameWidget*>(widget_.data())) {
        w->picture = resource;
        w->update();
    }
}

// ---------------------------------------------------------------------------------------------
// Image

namespace {
class ImageWidget : public ControlWidget<Image> {
public:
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
double Image::pictureWidth() const { return pictures::naturalSize(picture_).width() * TwipsPerPixel; }
double Image::pictureHeight() const { return pictures::naturalSize(picture_).height() * TwipsPerPixel; }
void Image::copyFrom(const Control& other)
{
    Control::copyFrom(other);
    if (auto* o = dynamic_cast<const Image*>(&other)) {
        stretch_ = o->stretch_;
        borderStyle_ = o->borderStyle_;
        picture_ = o->picture_;
        if (widget_) widget_->update();
    }
}

// ---------------------------------------------------------------------------------------------
// Line: a widget covering the line's box that draws it.

namespace {
class LineWidget : public ControlWidget<Line> {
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

// ---------------------------------------------------------------------------------------------
// ScrollBar: the thumb reports Scroll while dragged and Change once released.

ScrollBar::ScrollBar(Container& parent, Qt::Orientation orientation)
{
    auto* s = new QScrollBar(orientation, parent.clientWidget());
    s->setRange(0, 32767);
    s->setValue(0);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setTracking(false);
    attach(s);
    width_ = orientation == Qt::Vertical ? 255 : 1200;
    height_ = orientation == Qt::Vertical ? 1200 : 255;
    applyGeometry();
    QObject::connect(s, &QScrollBar::actionTriggered, bridge_, [this](int action) { action_ = action; });
    QObject::connect(s, &QScrollBar::valueChanged, bridge_, [this](int value) { valueChanged(value); });
    QObject::connect(s, &QScrollBar::sliderPressed, bridge_, [this] { thumbMoved_ = false; });
    QObject::connect(s, &QScrollBar::sliderMoved, bridge_, [this](int) {
        thumbMoved_ = true;
        if (Scroll) dispatch([this] { Scroll(); });
    });
    QObject::connect(s, &QScrollBar::sliderReleased, bridge_, [this] { thumbReleased(); });
}
QScrollBar* ScrollBar::bar() const { return static_cast<QScrollBar*>(widget_.data()); }
int ScrollBar::Min() const { return bar()->minimum(); }
int ScrollBar::Max() const { return bar()->maximum(); }
// While the thumb is dragged the value is where the thumb is, as the Scroll event expects.
int ScrollBar::Value() const { return bar()->sliderPosition(); }
int ScrollBar::SmallChange() const { return bar()->singleStep(); }
int ScrollBar::LargeChange() const { return bar()->pageStep(); }
namespace {
void checkRange(int v)
{
    if (v < -32768 || v > 32767)
        throw Error(380, "Invalid property value");
}
}  // namespace
void ScrollBar::setMin(int v) { checkRange(v); bar()->setMinimum(v); }
void ScrollBar::setMax(int v)
{
    checkRange(v);
    lastRow_ = 0;   // values are rows again
    bar()->setMaximum(v);
}
void ScrollBar::setValue(int v)
{
    checkRange(v);
    if (v < std::min(Min(), Max()) || v > std::max(Min(), Max()))
        throw Error(380, "Invalid property value");
    action_ = QAbstractSlider::SliderNoAction;   // set in code: the value names its row
    bar()->setValue(v);
}

// The keys come to QScrollBar's own key handling, which moves the bar by the same steps as its
// arrows, trough and ends: the same Change events, and the same rows on a long list.
bool ScrollBar::TabStop() const { return bar()->focusPolicy() & Qt::TabFocus; }
void ScrollBar::setTabStop(bool v) { bar()->setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus); }

void ScrollBar::setRowRange(int lastRow)
{
    lastRow = std::max(0, lastRow);
    const bool changed = lastRow != lastRow_;
    lastRow_ = lastRow;   // first, so that a value the new Max cuts back names its row
    action_ = QAbstractSlider::SliderNoAction;
    bar()->setRange(0, std::min(lastRow, 32767));
    if (changed)
        row_ = rowOfValue(bar()->value());
}

int ScrollBar::Row() const
{
    if (!spread())
        return Value();
    return bar()->isSliderDown() && thumbMoved_ ? rowOfValue(bar()->sliderPosition()) : row_;
}

int ScrollBar::rowOfValue(int value) const
{
    if (!spread())
        return value;
    if (value >= Max())
        return lastRow_;
    return std::clamp(int(std::lround(double(value) * lastRow_ / Max())), 0, lastRow_);
}

int ScrollBar::valueOfRow(int row) const
{
    if (!spread())
        return row;
    if (row <= 0)
        return 0;
    if (row >= lastRow_)
        return Max();
    // Only the first and the last row stand at the ends, so the arrows can always reach them.
    return std::clamp(int(std::lround(double(row) * Max() / lastRow_)), 1, Max() - 1);
}

void ScrollBar::valueChanged(int value)
{
    if (spread()) {
        // A step moves rows, not values: one value stands for more than one row here.
        switch (action_) {
        case QAbstractSlider::SliderSingleStepAdd: row_ = std::min(lastRow_, row_ + SmallChange()); break;
        case QAbstractSlider::SliderSingleStepSub: row_ = std::max(0, row_ - SmallChange()); break;
        case QAbstractSlider::SliderPageStepAdd: row_ = std::min(lastRow_, row_ + LargeChange()); break;
        case QAbstractSlider::SliderPageStepSub: row_ = std::max(0, row_ - LargeChange()); break;
        default: row_ = rowOfValue(value); break;
        }
        const int shown = valueOfRow(row_);
        if (shown != value) {
            QSignalBlocker block(bar());
            bar()->setValue(shown);
        }
    } else {
        row_ = value;
    }
    action_ = QAbstractSlider::SliderNoAction;
    if (Change) dispatch([this] { Change(); });
}
// A thumb let go where the bar already stood changes no value, yet on a long list the page that
// followed the thumb shows the value's row, which need not be the row the bar stood for (a step
// moves one row even where the value stays). The bar then stands for the page shown, so the next
// step starts from it. A thumb let go elsewhere changes the value, which names its row.
void ScrollBar::thumbReleased()
{
    const bool moved = std::exchange(thumbMoved_, false);
    if (!moved || !spread() || bar()->sliderPosition() != bar()->value())
        return;
    const int row = rowOfValue(bar()->value());
    if (row == row_)
        return;
    row_ = row;
    if (Change) dispatch([this] { Change(); });
}

void ScrollBar::setSmallChange(int v) { checkRange(v); bar()->setSingleStep(std::max(1, v)); }
void ScrollBar::setLargeChange(int v) { checkRange(v); bar()->setPageStep(std::max(1, v)); }
void ScrollBar::copyFrom(const Control& other)
{
    Control::copyFrom(other);
    if (auto* o = dynamic_cast<const ScrollBar*>(&other)) {
        QSignalBlocker block(bar());
        bar()->setRange(o->Min(), o->Max());
        bar()->setSingleStep(o->SmallChange());
        bar()->setPageStep(o->LargeChange());
        bar()->setValue(o->Value());
        bar()->setFocusPolicy(o->bar()->focusPolicy());
        lastRow_ = o->lastRow_;
        row_ = o->row_;
    }
}

// ---------------------------------------------------------------------------------------------
// ComboBox

ComboBox::ComboBox(Container& parent)
{
    back_ = vbWindowBackground;
    fore_ = vbWindowText;
    auto* c = new QComboBox(parent.clientWidget());
    attach(c);
    c->setFont(makeFont(font_));
    QObject::connect(c, &QComboBox::activated, bridge_, [this](int) {
        if (Click) dispatch([this] { Click(); });
    });
}
QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget_.data()); }
void ComboBox::AddItem(const QString& item) { combo()->addItem(item); if (combo()->count() == 1) { QSignalBlocker b(combo()); combo()->setCurrentIndex(-1); } }
void ComboBox::Clear() { combo()->clear(); }
int ComboBox::ListCount() const { return combo()->count(); }
QString ComboBox::List(int i) const { return combo()->itemText(i); }
int ComboBox::ListIndex() const { return combo()->currentIndex(); }
void ComboBox::setListIndex(int i)
{
    if (i < -1 || i >= ListCount())
        throw Error(380, "Invalid property value");
    if (i == ListIndex())
        return;
    combo()->setCurrentIndex(i);
    if (Click) Click();
}
QString ComboBox::Text() const { return combo()->currentText(); }
void ComboBox::fontChanged() {}
void ComboBox::copyFrom(const Control& other)
{
    StyledControl::copyFrom(other);
    if (auto* o = dynamic_cast<const ComboBox*>(&other))
        for (int i = 0; i < o->ListCount(); ++i)
            AddItem(o->List(i));
}

}  // namespace rt
