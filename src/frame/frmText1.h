#pragma once
// The document viewer: one of the guidebook's chapters, read from its rich-text file and shown
// read-only in a box that fills the window.
#include "runtime/Form.h"
#include "runtime/RichTextBox.h"

class frmText1 : public rt::Form {
public:
    frmText1();

    // ---- controls ----
    rt::RichTextBox RichTextBox1{*this};

    // ---- events ----
    void Form_Load() override;
    void Form_Resize() override;
};
