/*
 * Builds the guide chooser. Open_guide_chooser stores the list query in g_SQL_Guide, opens it into
 * g_rsGuide, unloads any chooser and shows one again. The constructor creates all 62 buttons.
 * Form_Load captions and tags them from g_rsGuide and then closes it, so that result set must be
 * open before the window loads. Form_Resize stacks the heading, the description and the button
 * frame, and flows the buttons into rows. A click opens the guide page named by the button's tag.
 */
#include "guides/frmGuide.h"

#include <cmath>

#include "frame/General.h"

namespace {

// Only Code 2 sentences are listed, the role the guide page shows as the product-class line;
// Guide_page order sets the button order.
const char* const kGuideListSql =
    "SELECT DISTINCT Guides_pages.Key, Guides_pages.Guide_page, Sentences.Sentences FROM Guides_pages "
    "INNER JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE Sentences.Code = 2 "
    "ORDER BY Guides_pages.Guide_page";

// Twips between neighbouring buttons and between button rows.
constexpr double kGap = 120;

}  // namespace

engine::Query guideListQuery()
{
    return engine::Query(kGuideListSql);
}

namespace General {

void Open_guide_chooser()
{
    g_SQL_Guide = guideListQuery();
    g_rsGuide = g_db.OpenRecordset(g_SQL_Guide);
    // Unloading first lets the shown window run Form_Load again on the newly opened g_rsGuide.
    rt::Forms::Unload<frmGuide>();
    rt::Forms::get<frmGuide>().Show();
}

}  // namespace General

frmGuide::frmGuide() : rt::Form(rt::FormKind::MdiChild)
{
    // Inner size 10860 x 6735 twips; the outer size adds the child window's frame.
    Move(0, 0, 10860 + 120, 6735 + 405);

    lblRes.setFont({"MS Sans Serif", 18, true});
    lblRes.setAlignment(2);
    lblRes.setBackStyle(0);
    lblRes.setWordWrap(true);
    lblRes.setAutoSize(true);
    lblRes.Move(120, 120, 10620, lblRes.Height());

    lblTitle.setFont(rt::kBoldFont);
    lblTitle.setBackStyle(0);
    lblTitle.setWordWrap(true);
    lblTitle.setAutoSize(true);

    frmButton.setBorderStyle(0);
    frmButton.setVisible(false);

    cmdGuide[0].Move(0, 0, 735, 375);
    cmdGuide[0].setFont(rt::kBoldFont);
    // Element 0 exists from design; elements 1 to 61 are loaded here, so every index Form_Load and
    // Form_Resize touch exists.
    for (int i = 1; i < kGuideCount; ++i) {
        cmdGuide.Load(i).setVisible(true);
        cmdGuide[i].setTabIndex(i);
    }
    cmdGuide.Click = [this](int index) { cmdGuide_Click(index); };
}

void frmGuide::Form_Load()
{
    using namespace General;

    lblRes.setCaption("Guías de Respuesta de Emergencia");
    setCaption("Guías de Respuesta de Emergencia");
    lblTitle.setCaption(
        "Esta sección es la más importante de la guía, porque en ella se encuentran las recomendaciones "
        "de seguridad. Sus 62 guías contienen la información de respuesta a emergencias que sirve para "
        "protegerse a sí mismo.");

    // One button per guide of the list. A list with fewer guides leaves the remaining buttons out
    // of sight; a list with more fills the 62 buttons with its first rows.
    int filled = 0;
    // An empty list skips MoveFirst, and every button is then hidden below.
    if (g_rsGuide.RecordCount() > 0) {
        g_rsGuide.MoveFirst();
        for (; filled < kGuideCount && !g_rsGuide.EOF_(); ++filled) {
            rt::CommandButton& button = cmdGuide[filled];
            const QString number = g_rsGuide.Text("Guide_page");
            button.setCaption(number);
            button.setToolTipText(g_rsGuide.Text("Sentences"));
            button.setTag(number);
            g_rsGuide.MoveNext();
        }
    }
    // For example, a list of 60 rows hides buttons 60 and 61.
    for (int i = filled; i < kGuideCount; ++i)
        cmdGuide[i].setVisible(false);
    // Closed here, so showing the list again needs Open_guide_chooser to reopen it.
    g_rsGuide.Close();
}

void frmGuide::Form_Resize()
{
    rt::tryStep([&] {
        lblRes.setLeft(120);
        lblRes.setWidth(ScaleWidth() - lblRes.Left() - 120);
    });
    rt::tryStep([&] {
        lblTitle.setTop(lblRes.Top() + lblRes.Height() + 120);
        lblTitle.setLeft(120);
        lblTitle.setWidth(ScaleWidth() - lblTitle.Left() - 120);
    });
    // The frame stays hidden while its buttons move and is shown again once they are placed.
    rt::tryStep([&] { frmButton.setVisible(false); });
    rt::tryStep([&] {
        frmButton.setLeft(30);
        frmButton.setTop(lblTitle.Top() + lblTitle.Height() + 240);
        frmButton.setWidth(ScaleWidth() - frmButton.Left() - 30);
        frmButton.setHeight(ScaleHeight() - frmButton.Top() - 120);
    });
    // The buttons flow left to right in guide order, wrapping into rows as wide as the frame.
    double nextLeft = 0;
    double rowTop = 0;
    rt::tryStep([&] {
        cmdGuide[0].Move(0, 0);
        cmdGuide[0].setTabIndex(0);
        nextLeft = cmdGuide[0].Left() + cmdGuide[0].Width() + kGap;
        rowTop = cmdGuide[0].Top();
    });
    // Each button takes 735 + 120 = 855 twips. In a frame 10000 wide, the twelfth button gives
    // 9405 + 735 > 10000, so eleven buttons fit per row.
    rt::tryStep([&] {
        for (int i = 1; i < kGuideCount; ++i) {
            rt::CommandButton& button = cmdGuide[i];
            if (nextLeft + button.Width() > frmButton.Width()) {
                nextLeft = 0;
                // A new row starts one gap below the previous button. Out of the 16-bit range,
                // error 6 ends the placing loop.
                const double below = cmdGuide[i - 1].Top() + cmdGuide[i - 1].Height() + kGap;
                const double rounded = std::nearbyint(below);
                if (!(rounded >= -32768.0 && rounded <= 32767.0))
                    throw base::Error(6, "Overflow");
                rowTop = rounded;
            }
            // Tab order follows the placing order.
            button.setTabIndex(i);
            button.Move(nextLeft, rowTop);
            nextLeft = button.Left() + button.Width() + kGap;
        }
    });
    rt::tryStep([&] { frmButton.setVisible(true); });
}

void frmGuide::cmdGuide_Click(int Index)
{
    // A page opened from here names no material.
    General::g_GuidePage_nameProduct.clear();
    // Tag holds the guide number as text; Open_guide_page may shorten it to three characters.
    QString guide = cmdGuide[Index].Tag();
    General::Open_guide_page(guide);
}
