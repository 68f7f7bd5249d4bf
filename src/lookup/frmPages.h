#pragma once
// The material index: the materials of the guidebook fifteen rows at a time, in number order, in
// name order, only the chemical and biological agents, or a list another window prepared. Each
// row shows the identification number, a button with the guide number, the name and two hazard
// marks; the row's guide button opens the guide page fitted to that material.
#include <QString>

#include "engine/Database.h"
#include "lookup/Paging.h"
#include "runtime/Controls.h"
#include "runtime/Form.h"

namespace lookup {
// The index window's built-in views and the query each lists its materials with.
enum class IndexView { Number, Name, Chemical };
engine::Query indexViewQuery(IndexView view);
}  // namespace lookup

class frmPages : public rt::Form {
public:
    frmPages();

    // ---- controls (a container before what it holds) ----
    rt::Frame frmData{*this};
    rt::Label lblIDText{frmData};
    rt::Label lblGuideText{frmData};
    rt::Label lblMaterialText{frmData};
    rt::Label lblSpecHaz{frmData};
    rt::ControlArray<rt::Label> lblID{frmData};
    rt::ControlArray<rt::CommandButton> cmdGuide{frmData};
    rt::ControlArray<rt::TextBox> txtMaterial{frmData};  // Tag: the name qualifier of the row
    rt::ControlArray<rt::Label> lblReaction{frmData};
    rt::ControlArray<rt::Label> lblDWRM{frmData};
    rt::VScrollBar vscData{frmData};
    rt::Frame frmControl{*this};
    rt::CommandButton cmdFind{frmControl};
    rt::CommandButton cmdFirst{frmControl};
    rt::OptionButton optYellow{frmControl};
    rt::OptionButton optBlue{frmControl};
    rt::OptionButton optChem{frmControl};
    rt::CommandButton cmdReport{frmControl};
    rt::Label lblNbrMatch{*this};

    // Pages the list in g_rsPages under vscData (the search window hands its results over here).
    lookup::Paging paging;

    // ---- public procedures ----
    // True when the current record is the first one; the current record is left where it was.
    bool Begin_DB_group(engine::Recordset& The_RecordSet);
    // Fills the fifteen rows from the current record on and returns to the page's top row.
    void put_data(engine::Recordset& The_RecordSet);
    // The back-to-top button is enabled exactly when the page shown is not the first one.
    void Control_button();
    // Hazard marks and colours of one row, from the record it shows.
    void Change_color(short Indx, engine::Recordset& A_recordset);
    // Column orders: number, guide, name / name, guide, number.
    void Put_yellow_order();
    void Put_blue_order();
    void Change_visible_box(bool Visible_box, short Index);
    // Returns the result to the top row of the page just filled.
    void Position_Table(engine::Recordset& The_RecordSet, bool Less_than_15);
    // Records the opened material (and for a spill in water the gases it gives off) in the
    // history; true when the user then asked to see the history.
    bool call_see_summary(QString& ID_num, QString& name_mat, short& water_resp);
    void Insert_Text_Language();
    // Places the guide page's print and distances buttons side by side.
    void align_TIIPad();

    // ---- events ----
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(int& Cancel) override;
    void cmdFind_Click();
    void cmdFirst_Click();
    void cmdReport_Click();
    void optYellow_Click();
    void optBlue_Click();
    void optChem_Click();
    void cmdGuide_Click(int Index);

private:
    // Opens one of the built-in views and shows its first page.
    void openView(const engine::Query& query, rt::Color color, const QString& caption, bool numberOrder);
    // Opens g_SQL_Pages into g_rsPages and keeps the bookmark of its first record.
    void openList();
    // An empty result shows no list frame and cannot be paged.
    void hideIfEmpty();
    // Places the three columns from the left in the given order.
    void stackColumns(bool numberFirst);
    void centreHeaders();

    bool historyWritten_ = false;  // the last guide button's history rows reached the database
};

