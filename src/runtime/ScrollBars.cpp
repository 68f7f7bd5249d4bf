#include "runtime/Controls.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/ControlsInternal.h"

namespace rt {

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

}  // namespace rt
