#pragma once
// The distances box: the initial isolation and protective action distances of one material (one
// row of the distances table under the same column header) in a small tool window beside the
// guide page. The guide page's distances button stores its Green row query in
// General::g_SQL_GreenBox, then unloads, loads and shows this window. The box closes itself as
// soon as another window of the program becomes active.
#include "engine/Database.h"
#include "runtime/Form.h"
#include "tables/DistancesHeader.h"

class frmGreenBox : public rt::Form, public DistancesHeader {
public:
    frmGreenBox();

    // ---- the row (element 0 only) ----
    rt::ControlArray<rt::Label> lblID{frmData};
    rt::ControlArray<rt::Label> lblMat{frmData};

    // ---- public procedures ----
    // Fills the twelve value cells of row Index from the current record, values as stored.
    void insert_data_in_field(const short& Index);
    // Sets the Spanish texts.
    void Insert_Data_Language();

    // ---- events ----
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Deactivate() override;
    void Form_Unload(int& Cancel) override;

private:
    engine::Recordset m_rsGreenBox;
    bool centred_ = false;   // placed in the middle of the screen once, when first shown
};
