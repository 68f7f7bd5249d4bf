#pragma once
// The history: the materials whose guide pages were opened from the index or from the
// water-reactive list, with the gases they give off when spilled in water, fifteen rows at a
// time. The opened material shows in bold, rows recorded for a spill in water on green. From a
// row the user reopens its guide page with the distances already set up, deletes ticked rows or
// the whole history, or goes back to one of the three index views. The table is read again every
// time the window becomes active.
#include <QString>

#include "engine/Database.h"
#include "lookup/Paging.h"
#include "runtime/Controls.h"
#include "runtime/Form.h"

class frmSummary : public rt::Form {
public:
    frmSummary();

    // ---- controls (a container before what it holds) ----
    rt::Frame frmData{*this};
    rt::Label lblDelete{frmData};
    rt::Label lblIDText{frmData};
    rt::Label lblMatText{frmData};
    rt::Label lblGuideTxt{frmData};
    rt::Label lblSpecHaz{frmData};
    rt::ControlArray<rt::CheckBox> chkDelete{frmData};
    rt::ControlArray<rt::Label> lblID{frmData};           // Tag: the history row's key
    rt::ControlArray<rt::TextBox> txtMat{frmData};        // Tag: the material's extra name text
    rt::ControlArray<rt::CommandButton> cmdGuide{frmData};  // Tag: the guide number as shown
    rt::ControlArray<rt::Label> lblTIH{frmData};
    rt::ControlArray<rt::Label> lblDWRM{frmData};
    rt::VScrollBar vscData{frmData};
    rt::Frame frmDelete{*this};
    rt::CommandButton cmdDeleteItem{frmDelete};
    rt::CommandButton cmdClearSum{frmDelete};
    rt::CommandButton cmdIDNumber{frmDelete};
    rt::CommandButton cmdMaterial{frmDelete};
    rt::CommandButton cmdChemWeap{frmDelete};

    // ---- procedures ----
    void Insert_Text_Language();
    // Fills the fifteen rows from the current record of the history and returns to the page's
    // top row.
    void Put_summary_data();
    // True: back to the first record; False: fifteen records back, to the page's top row.
    void Pos_table(bool flag);
    void Change_bold_fields(bool bold_value, short row);
    // Green rows for a spill in water, white otherwise (from the current record).
    void Change_color(short row);
    void change_visible(bool visible, short row);
    void Clear_checked_delete();
    void Change_DWRM_IIPAD_width();
    // True when the result has no rows at all.
    bool No_record(engine::Recordset& rs);

    // ---- events ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void chkDelete_Click(int Index);
    void cmdDeleteItem_Click();
    void cmdClearSum_Click();
    void cmdGuide_Click(int Index);
    void cmdIDNumber_Click();
    void cmdMaterial_Click();
    void cmdChemWeap_Click();

private:
    // Reads the history again (unless told the rows are current) and shows its first page with
    // no row ticked; a history with nothing left to list closes the window.
    void showFromFirstRow(bool readAgain = true);
    // Nothing left to list: the history commands go grey and the window closes.
    void closeEmptied();
    void updateDeleteButton();
    void openIndex(short order, bool chem);
    // Runs a change of the history table; when the database refuses it, tells the user why
    // (`failure` says what was not done) and returns false, the table unchanged.
    bool changeHistory(const QString& failure, const engine::Query& change);

    lookup::Paging paging_;         // pages g_rsSummary under vscData
    bool resettingScroll_ = false;  // the scroll bar is put back to the top row in code
    bool readByLoad_ = false;       // the rows were read by the load that this activation follows
};

// The history's rows with what the list shows of each material, in the order they were added.
engine::Query historyQuery();

namespace General {
// Opens the history anew (unload, load, show) while it has rows; otherwise does nothing. The
// caller shows the busy pointer.
void Open_summary();
}  // namespace General
