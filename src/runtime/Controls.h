#pragma once
// Controls of the window runtime. A control keeps its Left, Top, Width and Height in twips, exactly
// as they were set, and maps them to pixels only when it moves its widget. Events are plain
// callbacks (Click, MouseDown, Change, ...) run through rt::dispatch.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Runtime.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QScrollBar;

namespace rt {

class Form;

// Anything that holds controls: a form's client area, a frame, a picture box.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget* clientWidget() const = 0;
};

// A widget that paints one plain colour under its children, except where it draws something more
// (a border, a caption, a picture). A text box or command button on such a plain area can keep
// the picture of its panel and copy it, instead of having the style draw it at every paint.
class PlainBackground {
public:
    virtual ~PlainBackground() = default;
    // The colour painted under `area` (in this widget's coordinates), when nothing else is.
    virtual std::optional<QColor> plainColourUnder(const QRect& area) const = 0;
};

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { settle(); return width_; }
    double Height() const { settle(); return height_; }
    void setLeft(double v) { place(v, top_); }
    void setTop(double v) { place(left_, v); }
    virtual void setWidth(double v) { Move(left_, top_, v, height_); }
    virtual void setHeight(double v) { Move(left_, top_, width_, v); }
    virtual void Move(double left, double top, double width, double height);
    void Move(double left, double top) { place(left, top); }
    // A control whose size waits to be worked out (an auto-sized label out of sight measures its
    // caption only once its size is read or it is shown) works it out now.
    void settle() const
    {
        if (sizePending_)
            const_cast<Control*>(this)->settleSize();
    }

    bool Visible() const { return visible_; }
    void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    const QString& Tag() const { return tag_; }
    void setTag(const QString& t) { tag_ = t; }
    QString ToolTipText() const;
    void setToolTipText(const QString& t);
    int MousePointer() const { return pointer_; }
    void setMousePointer(int p);
    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int i) { tabIndex_ = i; }
    void ZOrder(int position = 0);     // 0: in front of its siblings
    void SetFocus();
    int Index() const { return index_; }

    QWidget* widget() const { return widget_; }
    QWidget* parentWidget() const;

    // Events (mouse coordinates in twips from the control's corner; button 1 left, 2 right, 4 middle).
    std::function<void()> Click;
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    std::function<void(int button, int shift, double x, double y)> MouseUp;
    std::function<void(int button, int shift, double x, double y)> MouseMove;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

    // Copies the common properties of another control (control arrays).
    virtual void copyFrom(const Control& other);

protected:
    Control() = default;
    void attach(QWidget* w);           // takes the widget; installs the event bridge
    void detach();                     // the widget no longer calls into this control
    void applyGeometry();
    virtual void settleSize() { sizePending_ = false; }
    // Moves the control and keeps its size (a size still to be worked out stays so).
    virtual void place(double left, double top) { Move(left, top, width_, height_); }
    friend class ControlEventBridge;
    template <class T> friend class ControlArray;

    QPointer<QWidget> widget_;
    QPointer<QObject> bridge_;         // receives the widget's events and signals for this control
    double left_ = 0, top_ = 0, width_ = 1200, height_ = 375;
    bool sizePending_ = false;         // width_ / height_ are to be worked out (see settle)
    bool visible_ = true;
    bool enabled_ = true;
    QString tag_;
    int pointer_ = 0;
    int tabIndex_ = 0;
    int index_ = 0;
};

// A control with a font and colours.
class StyledControl : public Control {
public:
    const FontSpec& Font() const { return font_; }
    void setFont(const FontSpec& f);
    void setFontName(const QString& n) { auto f = font_; f.name = n; setFont(f); }
    void setFontSize(double s) { auto f = font_; f.size = s; setFont(f); }
    void setFontBold(bool b) { auto f = font_; f.bold = b; setFont(f); }
    void setFontUnderline(bool u) { auto f = font_; f.underline = u; setFont(f); }
    Color BackColor() const { return back_; }
    virtual void setBackColor(Color c);
    Color ForeColor() const { return fore_; }
    virtual void setForeColor(Color c);
    void copyFrom(const Control& other) override;

protected:
    virtual void fontChanged() {}
    virtual void applyPalette();
    FontSpec font_;
    Color back_ = vbButtonFace;
    Color fore_ = vbButtonText;
};

// ---- Label ----
class Label : public StyledControl {
public:
    explicit Label(Container& parent);
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    int Alignment() const { return alignment_; }   // 0 left, 1 right, 2 centre
    void setAlignment(int a);
    int BackStyle() const { return backStyle_; }   // 0 transparent, 1 opaque
    void setBackStyle(int s);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    void setWidth(double v) override;
    void setHeight(double v) override;
    void Move(double left, double top, double width, double height) override;
    using Control::Move;
    void setBackColor(Color c) override;
    void setForeColor(Color c) override;
    void copyFrom(const Control& other) override;
    int textFlags() const;
    // The caption as a wrapping label shows it in `widthPx` pixels: a word wider than the whole
    // line is broken inside the word, so that no word is ever clipped at the label's edge.
    QString wrappedCaption(int widthPx) const;

private:
    void fontChanged() override;
    void applyPalette() override;
    void fit();                        // auto-size: fit the box to the caption (now, or once needed)
    void fitNow();
    void settleSize() override;
    void place(double left, double top) override;
    QString caption_;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int alignment_ = 0;
    int backStyle_ = 1;
    int borderStyle_ = 0;
};

// ---- Command button ----
class CommandButton : public StyledControl {
public:
    explicit CommandButton(Container& parent);
    QString Caption() const;
    void setCaption(const QString& c);
    bool Default() const { return default_; }
    void setDefault(bool v);
    bool Cancel() const { return cancel_; }
    void setCancel(bool v) { cancel_ = v; }
    void press();                      // as if the user pressed it (when enabled and visible)
    void copyFrom(const Control& other) override;
    QAbstractButton* button() const;

private:
    void fontChanged() override;
    bool default_ = false;
    bool cancel_ = false;
};

// ---- Check box and option button: setting Value in code runs Click, as a user's click does ----
class CheckBox : public StyledControl {
public:
    explicit CheckBox(Container& parent);
    int Value() const { return value_; }
    void setValue(int v);
    QString Caption() const;
    void setCaption(const QString& c);
    void copyFrom(const Control& other) override;

private:
    void fontChanged() override;
    int value_ = 0;
};

class OptionButton : public StyledControl {
public:
    explicit OptionButton(Container& parent);
    bool Value() const { return value_; }
    void setValue(bool v);
    QString Caption() const;
    void setCaption(const QString& c);
    void copyFrom(const Control& other) override;

private:
    friend class OptionGroupSync;
    void fontChanged() override;
    // Turns the button on or off, the others of its container off, without running its handler.
    void select(bool v);
    bool value_ = false;
};

// ---- Text box ----
class TextBox : public StyledControl {
public:
    explicit TextBox(Container& parent);
    QString Text() const;
    void setText(const QString& t);
    int SelStart() const;
    void setSelStart(int s);
    int SelLength() const;
    void setSelLength(int n);
    QString SelText() const;
    void setSelText(const QString& t);   // replaces the selection
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n);
    bool Locked() const;
    void setLocked(bool v);
    void copyFrom(const Control& other) override;
    QLineEdit* edit() const;

    std::function<void()> Change;
    // A change the user made to the text without typing a character (paste, cut, delete, undo);
    // never a text put in by the program.
    std::function<void()> Edited;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyCode, int shift)> KeyUp;

private:
    void fontChanged() override;
    int maxLength_ = 0;
};

// ---- Frame and picture box: containers ----
class Frame : public StyledControl, public Container {
public:
    explicit Frame(Container& parent);
    // A frame inside another frame (without it, `Frame inner{outer}` would pick the copy).
    explicit Frame(Frame& parent) : Frame(static_cast<Container&>(parent)) {}
    QWidget* clientWidget() const override { return widget_; }
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);
    int BorderStyle() const { return borderStyle_; }   // 0 none, 1 etched frame with caption
    void setBorderStyle(int s);
    void setBackColor(Color c) override;
    void copyFrom(const Control& other) override;

private:
    QString caption_;
    int borderStyle_ = 1;
};

class PictureBox : public Frame {
public:
    explicit PictureBox(Container& parent);
    explicit PictureBox(PictureBox& parent) : PictureBox(static_cast<Container&>(parent)) {}
    void setPicture(const QString& resource);   // ":/..." SVG or raster; empty clears
    const QString& Picture() const { return picture_; }

private:
    QString picture_;
};

// ---- Image: a picture, stretched to the control or at its natural size ----
class Image : public Control {
public:
    explicit Image(Container& parent);
    void setPicture(const QString& resource);   // ":/..." SVG or raster; empty clears
    const QString& Picture() const { return picture_; }
    bool Stretch() const { return stretch_; }
    void setStretch(bool s);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    // The picture's natural size in twips (its SVG width/height at 15 twips a pixel).
    double pictureWidth() const;
    double pictureHeight() const;
    void copyFrom(const Control& other) override;

private:
    QString picture_;
    bool stretch_ = false;
    int borderStyle_ = 0;
};

// ---- Line ----
class Line : public Control {
public:
    explicit Line(Container& parent);
    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void setX1(double v) { setEnds(v, y1_, x2_, y2_); }
    void setY1(double v) { setEnds(x1_, v, x2_, y2_); }
    void setX2(double v) { setEnds(x1_, y1_, v, y2_); }
    void setY2(double v) { setEnds(x1_, y1_, x2_, v); }
    void setEnds(double x1, double y1, double x2, double y2);
    Color BorderColor() const { return color_; }
    void setBorderColor(Color c);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);
    void copyFrom(const Control& other) override;

private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    Color color_ = vbBlack;
    int borderWidth_ = 1;
};

// ---- Scroll bars: Change when the value changes (in code too), Scroll while the thumb moves ----
class ScrollBar : public Control {
public:
    ScrollBar(Container& parent, Qt::Orientation orientation = Qt::Vertical);
    int Min() const;
    void setMin(int v);
    int Max() const;
    void setMax(int v);
    int Value() const;
    void setValue(int v);
    int SmallChange() const;
    void setSmallChange(int v);
    int LargeChange() const;
    void setLargeChange(int v);
    void copyFrom(const Control& other) override;
    QScrollBar* bar() const;

    // A scroll bar with a tab stop takes the keyboard focus, from the Tab key and from a click,
    // and then moves as its arrows do: Up and Down one step, Page Up and Page Down one page,
    // Home and End to its two ends.
    bool TabStop() const;
    void setTabStop(bool v);

    // A list's top row, for lists longer than a value can count. The scroll bar stands for a row
    // from 0 to lastRow: up to 32,767 the value is the row; past it, Max stays 32,767 and the
    // values are spread evenly over the rows, while the arrows still move SmallChange rows, the
    // trough LargeChange rows, and the ends are the first and the last row.
    void setRowRange(int lastRow);
    int Row() const;                   // the row the bar stands for (while dragged, the thumb's)

    std::function<void()> Change;
    std::function<void()> Scroll;

private:
    bool spread() const { return lastRow_ > Max(); }
    int rowOfValue(int value) const;
    int valueOfRow(int row) const;
    void valueChanged(int value);
    void thumbReleased();
    int lastRow_ = 0;                  // the last row setRowRange was given (0: values are rows)
    int row_ = 0;
    int action_ = 0;                   // the user's move that changes the value (QAbstractSlider::SliderAction)
    bool thumbMoved_ = false;          // the thumb held down has moved: the page follows it
};

class VScrollBar : public ScrollBar {
public:
    explicit VScrollBar(Container& parent) : ScrollBar(parent, Qt::Vertical) {}
};
class HScrollBar : public ScrollBar {
public:
    explicit HScrollBar(Container& parent) : ScrollBar(parent, Qt::Horizontal) {}
};

// ---- Combo box (drop-down list) ----
class ComboBox : public StyledControl {
public:
    explicit ComboBox(Container& parent);
    void AddItem(const QString& item);
    void Clear();
    int ListCount() const;
    QString List(int i) const;
    int ListIndex() const;
    void setListIndex(int i);          // runs Click when it changes
    QString Text() const;
    void copyFrom(const Control& other) override;
    QComboBox* combo() const;

private:
    void fontChanged() override;
};

// ---- Control arrays: element 0 exists from design; Load(i) copies it and starts hidden ----
template <class T>
class ControlArray {
public:
    explicit ControlArray(Container& parent) : parent_(&parent)
    {
        items_.push_back(std::make_unique<T>(parent));
        wire(0);
    }
    T& operator[](int i)
    {
        if (i < 0 || i >= static_cast<int>(items_.size()) || !items_[i])
            throw Error(340, "Control array element does not exist");
        return *items_[i];
    }
    bool exists(int i) const { return i >= 0 && i < static_cast<int>(items_.size()) && items_[i]; }
    int UBound() const
    {
        for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i)
            if (items_[i])
                return i;
        return -1;
    }
    int LBound() const { return 0; }
    // Creates element i with the properties of element 0, hidden.
    T& Load(int i)
    {
        if (exists(i))
            throw Error(360, "Object already loaded");
        if (i >= static_cast<int>(items_.size()))
            items_.resize(i + 1);
        items_[i] = std::make_unique<T>(*parent_);
        items_[i]->copyFrom(*items_[0]);
        items_[i]->setVisible(false);
        items_[i]->index_ = i;
        wire(i);
        return *items_[i];
    }
    void Unload(int i)
    {
        if (i == 0)
            throw Error(362, "Can't unload controls created at design time");
        if (!exists(i))
            throw Error(340, "Control array element does not exist");
        if (QWidget* w = items_[i]->widget())
            w->deleteLater();
        items_[i].reset();
    }

    // Array-level events: the element's index comes first.
    std::function<void(int)> Click;
    std::function<void(int, int, int, double, double)> MouseDown;
    std::function<void(int, int, int, double, double)> MouseUp;
    std::function<void(int, int, int, double, double)> MouseMove;
    // Runs for every element as it is created (element 0 included once set): per-element events
    // such as a text box's Change or KeyPress are connected here.
    void setup(std::function<void(int, T&)> s)
    {
        setup_ = std::move(s);
        for (int i = 0; i < static_cast<int>(items_.size()); ++i)
            if (items_[i])
                setup_(i, *items_[i]);
    }

private:
    void wire(int i)
    {
        T& c = *items_[i];
        c.index_ = i;
        c.Click = [this, i] { if (Click) Click(i); };
        c.MouseDown = [this, i](int b, int s, double x, double y) { if (MouseDown) MouseDown(i, b, s, x, y); };
        c.MouseUp = [this, i](int b, int s, double x, double y) { if (MouseUp) MouseUp(i, b, s, x, y); };
        c.MouseMove = [this, i](int b, int s, double x, double y) { if (MouseMove) MouseMove(i, b, s, x, y); };
        if (setup_)
            setup_(i, c);
    }
    Container* parent_;
    std::vector<std::unique_ptr<T>> items_;
    std::function<void(int, T&)> setup_;
};

}  // namespace rt
