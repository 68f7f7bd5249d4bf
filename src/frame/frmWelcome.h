#pragma once
// The welcome page: the first child window, loaded at start-up and kept for the whole run.
#include "runtime/Form.h"

class frmWelcome : public rt::Form {
    Q_OBJECT
public:
    frmWelcome();
    void Form_Unload(int& Cancel) override;
};
