#pragma once
// The window shown while the program starts: its picture with the platform and version at right.
#include "runtime/Form.h"

class frmSplash : public rt::Form {
    Q_OBJECT
public:
    frmSplash();

    rt::Image imgSplash{*this};
    rt::Label lblPlatform{*this};
    rt::Label lblVersion{*this};

    void Form_Load() override;
    void Form_Resize() override;
    void repaintNow();
};
