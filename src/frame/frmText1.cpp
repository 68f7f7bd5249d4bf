#include "frame/frmText1.h"

#include <algorithm>

frmText1::frmText1() : rt::Form(rt::FormKind::MdiChild)
{
    setCaption("Text");
    setBackColor(rt::vbWhite);
    // In its normal state the viewer stands beside the contents window, from which documents are
    // opened, rather than on top of it.
    Move(9000, 0, 9600, 7500);
    setNormalSizeFitsArea(true);
    setWindowState(2);
    RichTextBox1.Move(60, 0, 4695, 3105);
}

void frmText1::Form_Load()
{
    Form_Resize();
}

void frmText1::Form_Resize()
{
    // The box fills the window but for a thin white strip on the left; lines wrap a little short
    // of its right edge. A window too small to hold the box leaves it empty rather than failing.
    RichTextBox1.Move(60, 0, std::max(0.0, ScaleWidth() - 60), std::max(0.0, ScaleHeight()));
    RichTextBox1.setRightMargin(RichTextBox1.Width() - 480);
}
