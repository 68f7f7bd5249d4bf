/*
 * Builds the three button-like controls on Qt widgets and turns their user clicks into the
 * control's Click, always through dispatch. Each constructor creates the widget inside the
 * parent's client area, attaches it and connects its clicked signal with bridge_ as receiver, so
 * no click reaches a control whose bridge is gone. Setting Value in code changes the widget with
 * its signals blocked and then runs Click directly. Option buttons switch off the other option
 * buttons that share their parent widget.
 */
#include "runtime/Controls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "runtime/ControlsInternal.h"

namespace rt {

// ---------------------------------------------------------------------------------------------
// CommandButton

CommandButton::CommandButton(Container& parent)
{
    auto* b = new QPushButton(parent.clientWidget());
    // When no style could be made, the button keeps the program's style and its panel is drawn
    // afresh at each paint.
    if (QStyle* style = detail::panelStyle())
        b->setStyle(style);
    // Keeps a focused button from acting as the window's default; only setDefault makes one.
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
    // click() emits clicked, so Click runs through the connection above, as for a user's click.
    if (widget_ && widget_->isEnabled())
        button()->click();
}
void CommandButton::fontChanged() {}
void CommandButton::copyFrom(const Control& other)
{
    StyledControl::copyFrom(other);
    if (auto* o = dynamic_cast<const CommandButton*>(&other)) {
        setCaption(o->Caption());
        // An array element copies element 0's caption but never its Default or Cancel role.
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
        // The value is taken from the widget before Click runs, so the handler reads the new
        // Value.
        value_ = b->isChecked() ? 1 : 0;
        if (Click) dispatch([this] { Click(); });
    });
}
void CheckBox::setValue(int v)
{
    // Setting the value it already has runs no Click: setValue(1) twice runs Click once.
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
    // Lets select find the OptionButton behind a sibling radio widget.
    b->setProperty("rtOption", QVariant::fromValue<void*>(this));
    // The user's click turns the button on and runs its handler, as every event, through
    // dispatch; a value set by the window's own code runs the handler directly (setValue), so
    // that its errors reach that code.
    QObject::connect(b, &QRadioButton::clicked, bridge_, [this] {
        // Sets the value before Click runs; clicking a button already on changes nothing.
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
        // An auto-exclusive button that is checked cannot be unchecked with setChecked(false), so
        // exclusivity is off while the state is set.
        b->setAutoExclusive(false);
        {
            QSignalBlocker block(b);
            b->setChecked(v);
        }
        b->setAutoExclusive(true);
        if (v && b->parentWidget()) {
            // Only direct children of the same parent count; a widget without the property gives
            // null and is skipped.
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

}  // namespace rt
