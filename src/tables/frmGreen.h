#pragma once
// The table of initial isolation and protective action distances: every row of the Green table,
// fifteen at a time under the two-level column header, paged by the scroll bar. A row without
// distances of its own shows a blue link to the water-reactive list on that material instead.
// Holding the left button on a spill title shows its definition; on an isolation or protection
// title, the diagram of that zone.
#include "engine/Database.h"
#include "lookup/Paging.h"
#include "runtime/Controls.h"
#include "runtime/Form.h"
#include "tables/DistancesHeader.h"

// Every row of the distances table, as the table lists them.
engine::Query distancesTableQuery();

class frmGreen : public rt::Form, public DistancesHeader {
public:
    frmGreen();

    // ---- controls (those of the column header come with DistancesHeader) ----
    rt::Label lblTitleIIPAD{frmHeader};
    rt::ControlArray<rt::Label> lblID{frmData};
    rt::ControlArray<rt::Label> lblMat{frmData};
    rt::ControlArray<rt::Label> lblDanger{frmData};   // the link to the water-reactive list
    rt::VScrollBar vscData{*this};
    // The diagrams, on the window in front of the header and data frames.
    rt::PictureBox picTooltip3{*this};
    rt::PictureBox picToolTip4{*this};

    // Number of the last row.
    short m_rowsLast = lookup::Paging::kPageRows - 1;

    // ---- public procedures ----
    // Fills the twelve value cells of row Index from the current record of g_rsGreen.
    void insert_data_in_field(const short& Index);
    // Creates row Index.
    void load_new_data(const short& Index);
    // Shows or hides the twelve value cells of row Index.
    void change_visible(const short& Index, const bool& Visible_value);
    // Fills the fifteen rows from the current record on.
    void Put_green_data();
    // Makes row Index a data row (true) or a link row (false).
    void change_reaction(const bool& lbl_visible, const short& Index);
    // Sets the window's Spanish texts.
    void Insert_Text_Language();

    // ---- events ----
    void Form_Load() override;
    void Form_Resize() override;
    void lblDanger_Click(int Index);
    void lblSIsolate_MouseDown(int Button, int Shift, double X, double Y);
    void lblSIsolate_MouseUp(int Button, int Shift, double X, double Y);
    void lblLIsolate_MouseDown(int Button, int Shift, double X, double Y);
    void lblLIsolate_MouseUp(int Button, int Shift, double X, double Y);
    void lblSProtect_MouseDown(int Button, int Shift, double X, double Y);
    void lblSProtect_MouseUp(int Button, int Shift, double X, double Y);
    void lblLProtect_MouseDown(int Button, int Shift, double X, double Y);
    void lblLProtect_MouseUp(int Button, int Shift, double X, double Y);

private:
    engine::Bookmark m_firstRecord;  // the first record of g_rsGreen, where paging counts from
    lookup::Paging m_paging;
    // The pictures inside the diagram boxes, one pixel in from their single-line border.
    rt::Label picTooltip3Border{picTooltip3};
    rt::Image picTooltip3Picture{picTooltip3};
    rt::Label picToolTip4Border{picToolTip4};
    rt::Image picToolTip4Picture{picToolTip4};
};
