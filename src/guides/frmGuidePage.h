#pragma once
// The guide page window: one orange guide page built from the database's sentences. The guide
// title and the product-class line go into the orange header; every other sentence becomes one
// stacked label on the white panel, which scrolls under the header. Opened only through
// General::Open_guide_page, which rebuilds it every time.
#include <QString>

#include "engine/Database.h"
#include "runtime/Controls.h"
#include "runtime/Form.h"

class frmGuidePage : public rt::Form {
public:
    frmGuidePage();

    // ---- controls (a container before what it holds) ----
    rt::Frame frmHeader{*this};
    rt::Label lblGuide{frmHeader};          // guide title
    rt::Label lblProduct{frmHeader};        // the guide's product-class line
    rt::CommandButton cmdPrint{frmHeader};  // Tag: extra text printed after the material line
    rt::CommandButton cmdIIPAD{frmHeader};  // the distances button, hidden until an opener shows it
    rt::Label lblNameProduct{frmHeader};    // the material line, shown when the page was opened for one
    // The printer dialog is not a control of its own here: the print command asks the runtime's
    // printer services for it.
    rt::VScrollBar vsGuide{*this};
    rt::Frame frmWhite{*this};
    rt::ControlArray<rt::Label> lblText{frmWhite};  // the sentences; Tag holds the role as text
    rt::ControlArray<rt::Line> lnLine{frmWhite};    // the rules above the sub-headings

    // The Green row query carried by the distances button (what the button's Tag holds): the
    // opener stores it together with making cmdIIPAD visible; the distances box and the printout
    // read it from here.
    engine::Query cmdIIPAD_query;

    // Index of the last lblText / lnLine element in use (-1: none). Both start at -1 on every load.
    short lastLabelIndex = -1;
    short lastLineIndex = -1;

    // ---- public procedures ----
    // Stacks the text labels on the panel and draws the rule above every sub-heading.
    void Change_guide_position();
    // Alignment (0 left, 2 centre), colours and weight of one text label.
    void Format_label(short Position, short Align, rt::Color back_color, rt::Color fore_color, bool bold_text);
    short max_two_nbr(short first_nbr, short second_nbr);
    // Printing (frmGuidePage_print.cpp).
    void Print_guide_page();
    // The Spanish texts of the buttons.
    void Insert_Text_Language();
    void print_IIPAD();
    void Print_section_IIPAD(bool is_small_spills, const QString& data1, const QString& data2,
                             const QString& data3, const QString& data4, const QString& data5,
                             const QString& data6);

    // ---- events ----
    void cmdIIPAD_Click();
    void cmdPrint_Click();                  // frmGuidePage_print.cpp
    void Form_Activate() override;
    void Form_Load() override;
    void Form_Resize() override;
    void vsGuide_Change();
    void vsGuide_Scroll();

private:
    // Takes the next text label for a sentence row (reusing a handed-back element or loading one).
    rt::Label& nextTextLabel(bool& pendingReuse);
    // Takes the next rule line for a sub-heading.
    rt::Line& nextRuleLine(bool& lineZeroPending);

    // The panel width the sentences were last stacked at (-1: not since the build) and the
    // panel height that stacking gave.
    double stackedWidth_ = -1;
    double stackedHeight_ = 0;
};
