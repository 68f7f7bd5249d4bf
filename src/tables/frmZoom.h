#pragma once
// The enlarged copies of the chart pictures, one per picture index (0..25, 27..39; there is no 26).
// The chart window takes them from here while the right mouse button is held on a picture; this
// window itself is loaded on first use and never shown.
#include <QString>

#include "runtime/Controls.h"
#include "runtime/Form.h"

class frmZoom : public rt::Form {
public:
    frmZoom();

    rt::ControlArray<rt::Image> imgPlacard{*this};

    // The resource of chart picture `index`: placards 0..25, vehicles 27..39.
    static QString picturePath(int index);
    // How much larger than the chart picture its enlarged copy is drawn.
    static constexpr double Enlargement = 2.0;
};
