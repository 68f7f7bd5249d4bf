#pragma once
// The list of dangerous water-reactive materials: the materials that give off large amounts of
// toxic-by-inhalation gas when spilled in water, fifteen rows at a time, each with the gases it
// gives off. A row's guide button opens the material's guide page (asking first whether it was
// spilled in water) and records it in the history; its gases button opens the index on the
// gases themselves.
#include <QString>
#include <array>

#include "engine/Database.h"
#include "lookup/Paging.h"
#include "runtime/Controls.h"
#include "runtime/Form.h"

// The whole list, as the View menu, the toolbar, the welcome page and the contents open it.
engine::Query waterListQuery();
// The list narrowed to one identification number (the distances table's link to the list).
engine::Query Water_list_of_one(const QString& id);

class frmWater : public rt::Form {
public:
    frmWater();

    // ---- controls (a container before what it holds) ----
    rt::Label lblTitle1{*this};
    rt::Label lblTitle2{*this};
    rt::Frame frmData{*this};
    rt::Label lblIDText{frmData};
    rt::Label lblGuideText{frmData};
    rt::Label lblMatText{frmData};
    rt::Label lblPIHText{frmData};
    rt::ControlArray<rt::Label> lblID{frmData};            // Tag: "RIT" for a toxic-by-inhalation material
    rt::ControlArray<rt::CommandButton> cmdGuide{frmData};  // Tag: the guide number
    rt::ControlArray<rt::TextBox> txtMat{frmData};
    rt::ControlArray<rt::CommandButton> cmdProduct2{frmData};
    rt::VScrollBar vscData{frmData};
    rt::Label lblTitle4{*this};

    // What each gases button stands for: the condition that picks the index rows of the row's
    // gases by name, "Yellow.Name_of_material = ? OR ...", with the names as its values.
    std::array<engine::Query, lookup::Paging::kPageRows> cmdProduct2_condition;

    // ---- public procedures ----
    // Fills the fifteen rows from the current record of the list on.
    void Put_water_data();
    // Shows or hides the four cells of one row.
    void Change_visible_field(bool Visible_value, short Index);
    void Insert_Text_Language();
    // Records the opened material in the history (and after a spill in water the gases it gives
    // off, with the warning); true when the user then asked to see the history.
    bool call_see_summary(QString& ID_num, QString& name_mat, bool& respwater);
    // Places the guide page's print and distances buttons side by side.
    void align_TIIPad();

    // ---- events ----
    void cmdGuide_Click(int Index);
    void cmdProduct2_Click(int Index);
    void Form_Load() override;
    void Form_Resize() override;

private:
    lookup::Paging paging_;        // pages g_rsWater under vscData
    bool historyWritten_ = false;  // the last guide button's history rows reached the database
};
