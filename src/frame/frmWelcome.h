#pragma once
// The welcome page: the program's home page and the first child window. It is loaded at start-up,
// stays loaded for the whole run and is only brought forward afterwards. Eleven buttons in three
// framed groups open the program's windows; closing the page asks the exit question.

#include "runtime/Controls.h"
#include "runtime/Form.h"

class frmWelcome : public rt::Form {
public:
    frmWelcome();

    // ---- controls (a container before what it holds) ----
    rt::PictureBox picLogo{*this};
    rt::Frame frmMenu{*this};
    rt::Frame frmSection1{inMenu()};
    rt::CommandButton cmdIDNumber{frmSection1};
    rt::CommandButton cmdMaterial{frmSection1};
    rt::CommandButton cmdGuide{frmSection1};
    rt::Frame frmSection2{inMenu()};
    rt::CommandButton cmdPlacards{frmSection2};
    rt::CommandButton cmdTrailer{frmSection2};
    rt::CommandButton cmdTanks{frmSection2};
    rt::CommandButton cmdDistances{frmSection2};
    rt::CommandButton cmdWater{frmSection2};
    rt::CommandButton cmdChemWeap{frmSection2};
    rt::Frame frmSection3{inMenu()};
    rt::CommandButton cmdContents{frmSection3};
    rt::CommandButton cmdSummary{frmSection3};
    rt::Image imgAmerica{*this};

    // ---- events ----
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

    void cmdIDNumber_Click();
    void cmdMaterial_Click();
    void cmdGuide_Click();
    void cmdPlacards_Click();
    void cmdTrailer_Click();
    void cmdTanks_Click();
    void cmdDistances_Click();
    void cmdWater_Click();
    void cmdChemWeap_Click();
    void cmdContents_Click();
    void cmdSummary_Click();

private:
    // The menu frame as the container of the group frames (a bare Frame would be copied).
    rt::Container& inMenu() { return frmMenu; }
};
