/*
 * Wraps a QLineEdit as a text box whose properties and events follow the control's own
 * conventions. KeyBridge filters the widget's key events and passes them to KeyDown, KeyPress and
 * KeyUp, which may swallow or replace a key. The widget's textChanged and textEdited signals reach
 * Change and Edited. Every accessor first checks widget_ and returns an empty or zero value once
 * the widget is gone.
 */
#include "runtime/Controls.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "runtime/ControlsInternal.h"

namespace rt {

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
        // Modifier mask: Shift 1, Ctrl 2, Alt 4, so Ctrl+Shift gives 3.
        int shift = 0;
        if (ke->modifiers() & Qt::ShiftModifier) shift |= 1;
        if (ke->modifiers() & Qt::ControlModifier) shift |= 2;
        if (ke->modifiers() & Qt::AltModifier) shift |= 4;
        int code = vbKeyCode(ke->key());
        if (e->type() == QEvent::KeyRelease) {
            if (t_->KeyUp) dispatch([&] { t_->KeyUp(code, shift); });
            // If code is 0 once the handler has run, the release is consumed.
            return code == 0;
        }
        if (t_->KeyDown) {
            dispatch([&] { t_->KeyDown(code, shift); });
            // A code of 0 after KeyDown consumes the press and skips KeyPress.
            if (code == 0)
                return true;
        }
        // Only Return/Enter (13), Backspace (8), Escape (27) and printable characters (32 and up)
        // raise KeyPress; other keys leave ascii at 0.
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
            // A different printable character from the handler is typed in place of the selection,
            // and the original key is consumed; any other value lets the original key through.
            if (ascii != before && ascii >= 32) {
                t_->setSelText(QString(QChar(ascii)));
                return true;
            }
        }
        return false;
    }
    static int vbKeyCode(int qtKey)
    {
        // Qt's letter and digit codes are their uppercase ASCII values, e.g. Qt::Key_A is 65.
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
        // Other keys keep only the low 16 bits of their Qt code.
        default: return qtKey & 0xFFFF;
        }
    }

private:
    TextBox* t_;
};
}  // namespace
TextBox::TextBox(Container& parent)
{
    back_ = vbWindowBackground;
    fore_ = vbWindowText;
    auto* e = new QLineEdit(parent.clientWidget());
    if (QStyle* style = detail::panelStyle())
        e->setStyle(style);
    attach(e);
    e->setFont(makeFont(font_));
    e->installEventFilter(new KeyBridge(this, bridge_));
    QObject::connect(e, &QLineEdit::textChanged, bridge_, [this] {
        if (Change) dispatch([this] { Change(); });
    });
    QObject::connect(e, &QLineEdit::textEdited, bridge_, [this] {
        if (Edited) dispatch([this] { Edited(); });
    });
}
QLineEdit* TextBox::edit() const { return static_cast<QLineEdit*>(widget_.data()); }
QString TextBox::Text() const { return widget_ ? edit()->text() : QString(); }
void TextBox::setText(const QString& t)
{
    if (!widget_)
        return;
    // The program's text is cut to maxLength_, e.g. a limit of 5 turns "abcdefgh" into "abcde".
    edit()->setText(maxLength_ > 0 ? t.left(maxLength_) : t);
    // A text put in by the program shows from its first character, also in a box too narrow
    // for all of it.
    edit()->setCursorPosition(0);
}
int TextBox::SelStart() const
{
    if (!widget_) return 0;
    // With a selection this is its start; without one, the cursor position.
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
    // The length is clamped to the characters after the start: 10 characters, start 7 and n 5 give
    // 3.
    edit()->setSelection(start, std::clamp(n, 0, static_cast<int>(Text().size()) - start));
}
QString TextBox::SelText() const { return widget_ ? edit()->selectedText() : QString(); }
void TextBox::setSelText(const QString& t)
{
    // insert replaces the selection, or inserts at the cursor when nothing is selected.
    if (widget_) edit()->insert(t);
}
void TextBox::setMaxLength(int n)
{
    maxLength_ = n;
    // A limit of 0 or less sets the widget to 32767, while maxLength_ keeps n, so setText does not
    // truncate.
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
        // The limit is copied before the text so the copied text is cut to it.
        setMaxLength(o->maxLength_);
        setLocked(o->Locked());
        setText(o->Text());
    }
}

}  // namespace rt
