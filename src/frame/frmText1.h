#pragma once
// The document viewer: one of the guidebook's chapters, read from its rich-text file and shown
// read-only in a box that fills the window.
#include <QString>

#include "runtime/Controls.h"
#include "runtime/Form.h"

class QTextEdit;

// A read-only box that shows a rich-text document. The user can select and scroll the text;
// nothing in it can be changed.
class RichTextBox : public rt::Control {
public:
    explicit RichTextBox(rt::Container& parent);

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

class frmText1 : public rt::Form {
public:
    frmText1();

    // ---- controls ----
    RichTextBox RichTextBox1{*this};

    // ---- events ----
    void Form_Load() override;
    void Form_Resize() override;
};
