#pragma once
// The rich-text box: a read-only box that shows a rich-text (RTF) document, read by the runtime's
// own reader (RtfReader.h). The user can select and scroll the text; nothing in it can be changed.
#include <QString>

#include "runtime/Controls.h"

class QTextEdit;

namespace rt {

class RichTextBox : public Control {
public:
    explicit RichTextBox(Container& parent);

    // Replaces the content with the document at `path`. A file that is missing or cannot be read
    // raises error 75 and leaves the content as it was.
    void LoadFile(const QString& path);
    // The plain text shown.
    QString Text() const;

    // Where lines wrap, in twips from the box's left edge; 0 wraps at the box's own width.
    double RightMargin() const { return rightMargin_; }
    void setRightMargin(double twips);

    QTextEdit* edit() const;

private:
    double rightMargin_ = 0;
};

}  // namespace rt
