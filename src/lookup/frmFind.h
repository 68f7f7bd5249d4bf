#pragma once
// The search window: finds materials by up to seven identification numbers, by name (contains,
// is, begins with) or by guide number, and shows what it finds in the material index window,
// whose list, column order, scroll range and count it replaces. It keeps no list of its own and
// stays open beside the other windows until the user closes it; what was typed comes back the
// next time it opens.
#include <QString>

#include "runtime/Controls.h"
#include "runtime/Form.h"

class frmFind : public rt::Form {
public:
    frmFind();

    // ---- controls (a container before what it holds) ----
    rt::CheckBox chkID{*this};
    rt::CheckBox chkMaterial{*this};
    rt::CheckBox chkGuide{*this};
    rt::Frame frmFindID{*this};
    rt::ControlArray<rt::TextBox> txtFindID{frmFindID};
    rt::Frame frmFindMat{*this};
    rt::Label lblFindMat{frmFindMat};
    rt::ComboBox cboMatch{frmFindMat};
    rt::TextBox txtFindMat{frmFindMat};
    rt::Frame frmFindGuide{*this};
    rt::Label lblGuide{frmFindGuide};
    rt::TextBox txtFindGuide{frmFindGuide};
    rt::Frame frmOrder{*this};
    rt::ComboBox cboOrder{frmOrder};
    rt::Frame frmClose{*this};
    rt::CommandButton cmdFindIt{frmClose};
    rt::CommandButton cmdClear{frmClose};
    rt::CommandButton cmdClose{frmClose};
    rt::Label lblNbrMatch{*this};

    // ---- procedures ----
    void Insert_Text_Language();
    // Builds the search from the ticked modes and, when one is still ticked, runs it.
    void Find_Guide_with_sql();
    // Hands a result with rows to the index window: columns, scroll range, first page.
    void Initialize_data(bool& is_yellow_order);
    // The count of the last search, here and in the index window.
    void Find_number_match();

    // ---- events ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(int& Cancel) override;
    void cmdFindIt_Click();
    void cmdClear_Click();
    void cmdClose_Click();
    void txtFindID_KeyPress(int Index, int& KeyAscii);
    void txtFindMat_KeyPress(int& KeyAscii);
    void txtFindGuide_KeyPress(int& KeyAscii);
    void chkGuide_MouseUp(int Button, int Shift, double X, double Y);
    void chkID_MouseUp(int Button, int Shift, double X, double Y);
    void chkMaterial_MouseUp(int Button, int Shift, double X, double Y);

private:
    // The mode a change of a box's text ticks, the other modes as the rule for that box says.
    void tickNumberMode();
    void tickNameMode();
    void tickGuideMode();
    // The order list follows the index window when it shows the number or the name index.
    void orderFromIndex();
    // A search shows its result in the index window: reopen it when the user has closed it.
    void ensureIndexOpen();
};

namespace General {
// Loads the search window when it is not loaded and shows it (not modal).
void Show_find();
}  // namespace General
