#pragma once
// The chart window: the placard chart, the road-trailer chart or the rail-car chart, one at a time.
// The launchers General::Show_placards, Show_road_trailers and Show_rail_cars configure it in place
// and show it. A left click on a picture that names a guide opens that guide page; holding the
// right button on a picture shows its enlarged copy at the pointer until the button is released.
#include <QString>

#include "runtime/Controls.h"
#include "runtime/Form.h"

class frmPlacard : public rt::Form {
public:
    frmPlacard();

    // ---- controls ----
    // The chart pictures, indices 0..25 (placards), 27..34 (road trailers), 35..39 (rail cars);
    // Tag: the guide number a click opens, or empty.
    rt::ControlArray<rt::Image> imgSmall{*this};
    rt::Label lblCaution{*this};
    rt::Label lblTank1{*this};
    rt::Label lblTank2{*this};
    rt::Label lblTank3{*this};
    rt::Label lblStar{*this};
    rt::Label lblWarning{*this};
    rt::Image imgZoom{*this};           // the enlarged picture under the right button

    // ---- public procedures ----
    // Shows or hides imgSmall(picstart..picend).
    void change_placards_visible(bool visible_placard, short picstart, short picend);
    // Places imgSmall(picstart..picend): "Placards" flows them in rows across the window, any other
    // keyword ("Road", "Rail") sets them in two columns.
    void draw_pics(short picstart, short picend, const QString& labels);
    // Stacks the text labels under the pictures of the "Road" and "Rail" charts.
    void pos_labels(short picstart, short picend, const QString& labels);

    // ---- events ----
    void Form_Load() override;
    void imgSmall_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void imgSmall_MouseUp(int Index, int Button, int Shift, double X, double Y);
};
