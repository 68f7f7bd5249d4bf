#pragma once
// The guide chooser: all 62 guides as a grid of buttons, each captioned with its guide number and
// showing the guide's product-class line as its tooltip. A click opens that guide page.
#include "engine/Database.h"
#include "runtime/Controls.h"
#include "runtime/Form.h"

// The guides the chooser offers: one row per guide with its product-class line, in guide-number
// order.
engine::Query guideListQuery();

class frmGuide : public rt::Form {
public:
    frmGuide();

    // ---- controls ----
    rt::Label lblRes{*this};
    rt::Label lblTitle{*this};
    rt::Frame frmButton{*this};
    rt::ControlArray<rt::CommandButton> cmdGuide{frmButton};  // 62 buttons; Tag: the guide number

    static constexpr int kGuideCount = 62;

    // ---- events ----
    void Form_Load() override;
    void Form_Resize() override;
    void cmdGuide_Click(int Index);
};

namespace General {
// Opens (or reopens) the guide chooser: stores the guide-list query, opens it into g_rsGuide and
// reloads the window, which reads and closes that result set. The busy pointer is the caller's.
void Open_guide_chooser();
}  // namespace General
