#include "frame/frmWelcome.h"

#include <cmath>

#include "frame/General.h"

using namespace General;

namespace {

// The two sizes of the page: one for screens narrower than 800 pixels, one for 800 and wider.
struct LayoutSize {
    double fontSize;
    double buttonWidth, buttonHeight;
    double sectionWidth;
    double menuWidth;
    double coverWidth, coverHeight;
};

constexpr LayoutSize kNarrow{7, 1700, 350, 1950, 2175, 3675, 5000};
constexpr LayoutSize kWide{9, 2175, 495, 2415, 2655, 4305, 6195};

// The smallest outer size the page lets itself be given.
constexpr double kMinWidth = 9915;
constexpr double kMinHeight = 9750;

// The screen's width in pixels: its width in twips over the twips per pixel, each rounded first.
long screenWidthPixels()
{
    return std::lround(rt::Screen::Width()) / std::lround(rt::TwipsPerPixel);
}

double heightsOf(std::initializer_list<const rt::Control*> controls)
{
    double sum = 0;
    for (const rt::Control* c : controls)
        sum += c->Height();
    return sum;
}

// Stacks the buttons of one group 100 twips apart, from where the first one stands.
void stackButtons(std::initializer_list<rt::CommandButton*> buttons)
{
    const rt::CommandButton* previous = nullptr;
    for (rt::CommandButton* b : buttons) {
        if (previous)
            b->setTop(previous->Top() + previous->Height() + 100);
        previous = b;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Controls

frmWelcome::frmWelcome() : rt::Form(rt::FormKind::MdiChild)
{
    setCaption("Welcome");
    setBackColor(rt::vbWhite);
    setWindowState(2);

    picLogo.Move(0, 0, 1935, 2205);
    picLogo.setBackColor(rt::vbWhite);   // the logo sits on the page
    picLogo.setPicture(":/logo.svg");

    frmMenu.Move(0, 0, 2655, 7895);
    frmSection1.Move(120, 120, 2415, 2035);
    frmSection2.Move(120, 2230, 2415, 3870);
    frmSection3.Move(120, 6175, 2415, 1490);

    for (rt::CommandButton* b : {&cmdIDNumber, &cmdMaterial, &cmdGuide, &cmdPlacards, &cmdTrailer, &cmdTanks,
                                 &cmdDistances, &cmdWater, &cmdChemWeap, &cmdContents, &cmdSummary}) {
        b->Move(120, 240, 2175, 495);
        b->setFontBold(true);
    }

    imgAmerica.setStretch(true);
    imgAmerica.Move(0, 0, 4305, 6195);
    imgAmerica.setPicture(":/cover.svg");

    cmdIDNumber.Click = [this] { cmdIDNumber_Click(); };
    cmdMaterial.Click = [this] { cmdMaterial_Click(); };
    cmdGuide.Click = [this] { cmdGuide_Click(); };
    cmdPlacards.Click = [this] { cmdPlacards_Click(); };
    cmdTrailer.Click = [this] { cmdTrailer_Click(); };
    cmdTanks.Click = [this] { cmdTanks_Click(); };
    cmdDistances.Click = [this] { cmdDistances_Click(); };
    cmdWater.Click = [this] { cmdWater_Click(); };
    cmdChemWeap.Click = [this] { cmdChemWeap_Click(); };
    cmdContents.Click = [this] { cmdContents_Click(); };
    cmdSummary.Click = [this] { cmdSummary_Click(); };
}

// ---------------------------------------------------------------------------------------------
// Load and layout

void frmWelcome::Form_Load()
{
    const LayoutSize& size = screenWidthPixels() < 800 ? kNarrow : kWide;

    setCaption("Bienvenido");
    cmdIDNumber.setCaption("&Indice numérico");
    cmdMaterial.setCaption("Indice a&lfabético");
    cmdGuide.setCaption("Guías");
    cmdGuide.setToolTipText("Guias de Repuesta a Emergencias");
    cmdPlacards.setCaption("&Carteles");
    cmdTrailer.setCaption("Tabla de remolques");
    cmdTanks.setCaption("Tabla de carros tanque");
    cmdDistances.setCaption("TDAIAP");
    cmdDistances.setToolTipText("Tabla de distancias de aislamiento inicial y acción protectora");
    cmdWater.setCaption("LMPRA");
    cmdWater.setToolTipText("Lista de materiales peligrosos reactivos al agua que producen gases toxicos");
    cmdChemWeap.setCaption("Agentes Q/B");
    cmdChemWeap.setToolTipText("Agentes Químicos y/o biológicos");
    cmdContents.setCaption("T&abla de Contenido");
    cmdSummary.setCaption("&Resúmen");

    frmMenu.setWidth(size.menuWidth);
    for (rt::Frame* f : {&frmSection1, &frmSection2, &frmSection3})
        f->setWidth(size.sectionWidth);
    for (rt::CommandButton* b : {&cmdIDNumber, &cmdMaterial, &cmdGuide, &cmdPlacards, &cmdTrailer, &cmdTanks,
                                 &cmdDistances, &cmdWater, &cmdChemWeap, &cmdContents, &cmdSummary}) {
        b->setFontName("Arial");
        b->setFontSize(size.fontSize);
        b->setWidth(size.buttonWidth);
        b->setHeight(size.buttonHeight);
    }
    imgAmerica.setWidth(size.coverWidth);
    imgAmerica.setHeight(size.coverHeight);

    // Each group frame is as tall as its buttons plus their gaps and margins.
    frmSection1.setHeight(heightsOf({&cmdIDNumber, &cmdMaterial, &cmdGuide}) + 550);
    frmSection2.setHeight(
        heightsOf({&cmdPlacards, &cmdTrailer, &cmdTanks, &cmdDistances, &cmdWater, &cmdChemWeap}) + 900);
    frmSection3.setHeight(heightsOf({&cmdContents, &cmdSummary}) + 500);
    frmMenu.setHeight(heightsOf({&frmSection1, &frmSection2, &frmSection3}) + 500);

    Form_Resize();
}

void frmWelcome::Form_Resize()
{
    // The logo in the top left corner, the menu against the right edge and the cover centred in
    // the gap between them. A step that cannot be done (sizing a maximized window) is skipped.
    rt::tryStep([&] { picLogo.Move(0, 0); });
    rt::tryStep([&] {
        if (Width() < kMinWidth)
            setWidth(kMinWidth);
    });
    rt::tryStep([&] {
        if (Height() < kMinHeight)
            setHeight(kMinHeight);
    });
    rt::tryStep([&] { frmMenu.setLeft(ScaleWidth() - frmMenu.Width() - 120); });
    rt::tryStep([&] { frmMenu.setTop((ScaleHeight() - frmMenu.Height()) / 2); });
    rt::tryStep([&] { frmMenu.setHeight(heightsOf({&frmSection1, &frmSection2, &frmSection3}) + 500); });
    rt::tryStep([&] { frmSection2.setTop(frmSection1.Top() + frmSection1.Height() + 75); });
    rt::tryStep([&] { frmSection3.setTop(frmSection2.Top() + frmSection2.Height() + 75); });
    rt::tryStep([&] { stackButtons({&cmdIDNumber, &cmdMaterial, &cmdGuide}); });
    rt::tryStep([&] {
        stackButtons({&cmdPlacards, &cmdTrailer, &cmdTanks, &cmdDistances, &cmdWater, &cmdChemWeap});
    });
    rt::tryStep([&] { stackButtons({&cmdContents, &cmdSummary}); });
    rt::tryStep([&] { imgAmerica.setTop((ScaleHeight() - imgAmerica.Height()) / 2); });
    rt::tryStep([&] {
        imgAmerica.setLeft((picLogo.Left() + picLogo.Width() + frmMenu.Left() - imgAmerica.Width()) / 2);
    });
}

// ---------------------------------------------------------------------------------------------
// Activation and closing

void frmWelcome::Form_Activate()
{
    // The history button follows the history: usable only while it holds rows.
    cmdSummary.setEnabled(!g_Summary_empty);
}

void frmWelcome::Form_Unload(int& Cancel)
{
    // Closing the welcome page (or the main window, which closes it first) ends the program.
    if (!Confirm_exit()) {
        Cancel = 1;
        return;
    }
    Save_main_placement();
    rt::End();
}

// ---------------------------------------------------------------------------------------------
// Buttons: while a button opens its window the page shows the arrow and hourglass and is
// disabled, so that no second button can be pressed; the openers are asked for no pointer.

void frmWelcome::cmdIDNumber_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Open_index(0, false, false);
}

void frmWelcome::cmdMaterial_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Open_index(1, false, false);
}

void frmWelcome::cmdGuide_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Open_guide_chooser();
}

void frmWelcome::cmdPlacards_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Show_placards();
}

void frmWelcome::cmdTrailer_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Show_road_trailers();
}

void frmWelcome::cmdTanks_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Show_rail_cars();
}

void frmWelcome::cmdDistances_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Open_distances_table();
}

void frmWelcome::cmdWater_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Open_water_list();
}

void frmWelcome::cmdChemWeap_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Open_index(0, true, false);
}

void frmWelcome::cmdSummary_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Open_summary();
}

// The contents window opens without the busy state: the page stays enabled.
void frmWelcome::cmdContents_Click() { Open_contents(); }
