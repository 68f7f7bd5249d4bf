#pragma once
// The two-level column header of the distances: identification number and name columns on the
// left, then one block per spill size (small, large), each with an isolate group (metres, feet)
// and a protect group split into day and night (kilometres, miles). The distances table and the
// distances box both carry it, with the same controls, and lay it out with the same procedures:
// built right to left from the right edge of the header frame, the name column taking whatever
// width remains. Every value cell takes the left edge and width of its unit header, so the data
// columns follow the header.
//
// It also holds the explanations of the headings: while the left button is held on a spill title
// its definition pops up; the distances table adds the isolation and protective action diagrams.
#include <QString>

#include "runtime/Controls.h"

class DistancesHeader {
public:
    // `window`: the window the header and data frames stand on.
    explicit DistancesHeader(rt::Container& window);
    virtual ~DistancesHeader() = default;

    // ---- the green header band and the header frame ----
    rt::Frame frmHeader;
    rt::Frame frmTitle;
    // Grey bands behind the night columns (behind the night headings, so made first).
    rt::Label lblSmallGray{frmTitle};
    rt::Label lblLargeGray{frmTitle};
    // Rules.
    rt::Line lneBigLine{frmTitle};
    rt::Line lneSProtect{frmTitle};
    rt::Line lneLProtect{frmTitle};
    rt::Line lneVSmall{frmTitle};
    rt::Line lneVSProtect{frmTitle};
    rt::Line lneVLProtect{frmTitle};
    rt::Line lneVLarge{frmTitle};
    // Block titles and group titles.
    rt::Label lblSmall{frmTitle};
    rt::Label lblLarge{frmTitle};
    rt::Label lblSIsolate{frmTitle};
    rt::Label lblLIsolate{frmTitle};
    rt::Label lblSProtect{frmTitle};
    rt::Label lblLProtect{frmTitle};
    rt::Label lblSPDay{frmTitle};
    rt::Label lblLPDay{frmTitle};
    rt::Label lblSPNight{frmTitle};
    rt::Label lblLPNight{frmTitle};
    // Unit headers.
    rt::Label lblSIMeter{frmTitle};
    rt::Label lblSIFeet{frmTitle};
    rt::Label lblSPDKText{frmTitle};
    rt::Label lblSPDMText{frmTitle};
    rt::Label lblSPNKText{frmTitle};
    rt::Label lblSPNMText{frmTitle};
    rt::Label lblLIMeter{frmTitle};
    rt::Label lblLIFeet{frmTitle};
    rt::Label lblLPDKText{frmTitle};
    rt::Label lblLPDMText{frmTitle};
    rt::Label lblLPNKText{frmTitle};
    rt::Label lblLPNMText{frmTitle};
    // Headers of the identification-number and name columns.
    rt::Label lblIDText{frmTitle};
    rt::Label lblMatText{frmTitle};
    // The spill definitions, in front of everything else of the header.
    rt::Label lblToolTip1{frmTitle};
    rt::Label lblToolTip2{frmTitle};

    // ---- the data frame: grey night panels, column rules and the twelve value-cell columns ----
    rt::Frame frmData;
    rt::Label lblGrayPanel1{frmData};
    rt::Label lblGrayPanel2{frmData};
    rt::Line lneData1{frmData};
    rt::Line lneData2{frmData};
    rt::Line lneData3{frmData};
    rt::Line lneData4{frmData};
    rt::ControlArray<rt::Label> lblSIM{frmData};
    rt::ControlArray<rt::Label> lblSIF{frmData};
    rt::ControlArray<rt::Label> lblSPDK{frmData};
    rt::ControlArray<rt::Label> lblSPDM{frmData};
    rt::ControlArray<rt::Label> lblSPNK{frmData};
    rt::ControlArray<rt::Label> lblSPNM{frmData};
    rt::ControlArray<rt::Label> lblLIM{frmData};
    rt::ControlArray<rt::Label> lblLIF{frmData};
    rt::ControlArray<rt::Label> lblLPDK{frmData};
    rt::ControlArray<rt::Label> lblLPDM{frmData};
    rt::ControlArray<rt::Label> lblLPNK{frmData};
    rt::ControlArray<rt::Label> lblLPNM{frmData};

    // ---- layout ----
    // Lays out the large-spill block against the right edge of frmTitle.
    void Place_large_spill();
    // Lays out the small-spill block left of the large one; runs after Place_large_spill.
    void Place_small_spill();
    // Carries the grey bands and the block rules down through frmData; runs once frmData's
    // height is final.
    void Correct_frmData();
    // Puts the twelve cells of row Index under their unit headers, at the given top.
    void change_field_position(const short& Index, const double& top_position);

    // ---- the spill definitions: shown while the left button is held on the title ----
    void lblSmall_MouseDown(int Button, int Shift, double X, double Y);
    void lblSmall_MouseUp(int Button, int Shift, double X, double Y);
    void lblLarge_MouseDown(int Button, int Shift, double X, double Y);
    void lblLarge_MouseUp(int Button, int Shift, double X, double Y);

    // The spill definitions as the pop-ups show them.
    static QString smallSpillText();
    static QString largeSpillText();

    // The twelve cell columns in header order (small spill: isolation metres, feet; day km, miles;
    // night km, miles; then the large spill in the same order) and their unit headers.
    rt::ControlArray<rt::Label>& cellColumn(int column);
    rt::Label& unitHeader(int column);
    static constexpr int kCellColumns = 12;

protected:
    // Sets the header's Spanish texts (both windows show the same ones).
    void setHeaderTexts();
    // Places a diagram pop-up that stands on the window next to the pressed heading and shows it.
    // heightFactor: how many heading heights below the window's top it starts. The isolation
    // diagram's right limit is frmData's width, the protective action diagram's frmData's right
    // edge (rightLimitFromDataLeft).
    void showDiagram(rt::Control& popup, const rt::Label& heading, double X, double heightFactor,
                     bool rightLimitFromDataLeft);

private:
    void showSpillText(rt::Label& popup, const rt::Label& heading, double X);
};
