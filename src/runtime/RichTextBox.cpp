/*
 * Builds the rich-text box on a read-only QTextEdit, fills it through loadRtfFile and maps the
 * right margin in twips onto Qt's wrap modes.
 */
#include "runtime/RichTextBox.h"

#include <QTextEdit>
#include <algorithm>

#include "runtime/RtfReader.h"

namespace rt {

RichTextBox::RichTextBox(Container& parent)
{
    auto* e = new QTextEdit(parent.clientWidget());
    e->setReadOnly(true);
    e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    e->setFrameShape(QFrame::NoFrame);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    e->setLineWrapMode(QTextEdit::WidgetWidth);
    attach(e);
}

// The cast holds because the constructor attaches a QTextEdit.
QTextEdit* RichTextBox::edit() const { return static_cast<QTextEdit*>(widget_.data()); }

void RichTextBox::LoadFile(const QString& path)
{
    loadRtfFile(path, *edit()->document());
    // Reached only when the load succeeds; shows the document from its top.
    edit()->moveCursor(QTextCursor::Start);
}

QString RichTextBox::Text() const { return edit()->toPlainText(); }

void RichTextBox::setRightMargin(double twips)
{
    rightMargin_ = std::max(0.0, twips);
    const int px = toPixels(rightMargin_);
    // Margins under half a pixel round to 0: 7 twips is lround(7/15) = 0, so lines wrap at the
    // box's width.
    if (px <= 0) {
        edit()->setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        edit()->setLineWrapMode(QTextEdit::FixedPixelWidth);
        edit()->setLineWrapColumnOrWidth(px);
    }
}

}  // namespace rt
