/*
 * Wraps a Qt combo box as the ComboBox control: the widget itself holds the items and the current
 * choice, and every read goes to it. A choice the user makes raises Click through dispatch, while
 * a ListIndex set by code raises Click directly.
 */
#include "runtime/Controls.h"

#include <QComboBox>

#include "runtime/ControlsInternal.h"

namespace rt {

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
// The first item added becomes current in the combo box; the index is reset to -1 so that nothing
// is chosen, with the blocker keeping the reset from emitting change signals.
void ComboBox::AddItem(const QString& item) { combo()->addItem(item); if (combo()->count() == 1) { QSignalBlocker b(combo()); combo()->setCurrentIndex(-1); } }
void ComboBox::Clear() { combo()->clear(); }
int ComboBox::ListCount() const { return combo()->count(); }
QString ComboBox::List(int i) const { return combo()->itemText(i); }
int ComboBox::ListIndex() const { return combo()->currentIndex(); }
void ComboBox::setListIndex(int i)
{
    // The valid range is -1 (nothing chosen) through count-1; with three items, 3 raises error
    // 380.
    if (i < -1 || i >= ListCount())
        throw Error(380, "Invalid property value");
    // Choosing the index already current raises no Click.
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
    // The other combo's items are appended after any items this one already holds.
    if (auto* o = dynamic_cast<const ComboBox*>(&other))
        for (int i = 0; i < o->ListCount(); ++i)
            AddItem(o->List(i));
}

}  // namespace rt
