/*
 * Shows the material index: it opens one of three views (by number, by name, or chemical weapons
 * only) or a list another window prepared, and shows its result fifteen rows at a time. Opening a
 * view stores its query and colour in globals, opens g_rsPages, keeps the first record's bookmark
 * through paging, sets the column order, fills the first page, sets the scroll range and writes
 * the count. Each page is read from the open result by put_data, which hands the rows to
 * Paging::fillPage and then moves back to the page's top row. A row's guide button opens the guide
 * page fitted to that material and records it in the history.
 */
#include "lookup/frmPages.h"

#include <algorithm>
#include <optional>

#include "frame/General.h"
#include "guides/frmGuidePage.h"
#include "lookup/MaterialRow.h"

using namespace General;

namespace {

constexpr double kRowTop = 360;    // top of the first row inside the list frame
constexpr double kRowHeight = 285;
constexpr double kGap = 60;        // between neighbouring columns
// Form_Resize compares g_Pages_color with this value to choose the number-first layout; the
// chemical view uses it too, so it shares that layout.
constexpr rt::Color kYellow = 65535;

}  // namespace

// The three views; a material whose guide has no product-class line is not listed.
engine::Query lookup::indexViewQuery(IndexView view)
{
    // Each order names a second key that breaks ties within the first: by number, then by name, or
    // the reverse. The chemical view keeps the number order and keeps only rows whose
    // Chemical_Warfare is 'Z'.
    switch (view) {
    case IndexView::Number:
        return indexQuery({}, "Yellow.Yellow_Key, Yellow.Blue_Key");
    case IndexView::Name:
        return indexQuery({}, "Yellow.Blue_Key, Yellow.Yellow_Key");
    case IndexView::Chemical:
        return indexQuery(engine::Query("Yellow.Chemical_Warfare = 'Z'"), "Yellow.Yellow_Key, Yellow.Blue_Key");
    }
    // Reached only for a value outside the three enumerators; the query is then empty.
    return {};
}

// ---------------------------------------------------------------------------------------------
// Controls

frmPages::frmPages() : rt::Form(rt::FormKind::MdiChild), paging(g_rsPages, g_Pages_bookmark, vscData)
{
    setCaption("Index");
    Move(0, 0, 9615, 6495);
    setWindowState(2);

    frmData.Move(120, 0, 9255, 4815);
    for (rt::Label* header : {&lblIDText, &lblGuideText, &lblMaterialText, &lblSpecHaz}) {
        header->setFont(rt::kBoldFont);
        header->setAutoSize(true);
        header->setTop(120);
    }
    lblIDText.setLeft(120);
    lblGuideText.setLeft(735);
    lblMaterialText.setLeft(1710);
    lblSpecHaz.setLeft(7275);

    // Element 0 of each row array holds the design; the other fourteen copy it.
    lblID[0].Move(120, kRowTop, 615, kRowHeight);
    cmdGuide[0].Move(735, kRowTop, 960, kRowHeight);
    txtMaterial[0].Move(1710, kRowTop, 5535, kRowHeight);
    lblReaction[0].Move(7245, kRowTop, 795, kRowHeight);
    lblDWRM[0].Move(8040, kRowTop, 795, kRowHeight);
    for (rt::Label* cell : {&lblID[0], &lblReaction[0], &lblDWRM[0]}) {
        cell->setAlignment(2);
        cell->setBackColor(BackColor());
    }
    // Rows 1 to 14 are copies of row 0, each one row height lower: row 14 starts at 360 + 285 × 14
    // = 4350.
    for (int i = 1; i < lookup::Paging::kPageRows; ++i) {
        const double top = kRowTop + kRowHeight * i;
        lblID.Load(i).setTop(top);
        cmdGuide.Load(i).setTop(top);
        txtMaterial.Load(i).setTop(top);
        lblReaction.Load(i).setTop(top);
        lblDWRM.Load(i).setTop(top);
        lblID[i].setVisible(true);
        cmdGuide[i].setVisible(true);
        txtMaterial[i].setVisible(true);
        lblReaction[i].setVisible(true);
        lblDWRM[i].setVisible(true);
    }
    vscData.Move(8880, 360, 255, 4275);
    // The range stays 0 until a list is opened and setScrollRange sets it from the row count.
    vscData.setMax(0);

    frmControl.Move(120, 4920, 9135, 855);
    struct Place {
        rt::StyledControl* control;
        double left;
        double width;
    };
    // The option captions need more room than the buttons: the three options and the history
    // button sit a little to the right so that no caption is cut.
    for (const Place& p : {Place{&cmdFind, 120, 1095}, Place{&cmdFirst, 1320, 1380},
                           Place{&optYellow, 2760, 1590}, Place{&optBlue, 4395, 1620},
                           Place{&optChem, 6060, 1620}, Place{&cmdReport, 7725, 1095}}) {
        p.control->setFont(rt::kBoldFont);
        p.control->Move(p.left, 240, p.width, 495);
    }
    cmdFind.setCaption("Find");
    cmdFirst.setCaption("Top");
    optYellow.setCaption("Number");
    optBlue.setCaption("Name");
    optChem.setCaption("Chemical");
    cmdReport.setCaption("Summary");

    lblNbrMatch.Move(120, 5880, 2295, 255);
    lblNbrMatch.setBackStyle(0);

    cmdGuide.Click = [this](int i) { cmdGuide_Click(i); };
    cmdFind.Click = [this] { cmdFind_Click(); };
    cmdFirst.Click = [this] { cmdFirst_Click(); };
    cmdReport.Click = [this] { cmdReport_Click(); };
    optYellow.Click = [this] { optYellow_Click(); };
    optBlue.Click = [this] { optBlue_Click(); };
    optChem.Click = [this] { optChem_Click(); };
    // Moving the scroll bar moves the result to the named top row. put_data then fills the page
    // and moves back to that row, so Control_button can tell whether the page is the first.
    paging.showPageOnScroll([this] {
        put_data(g_rsPages);
        Control_button();
    });
}

// ---------------------------------------------------------------------------------------------
// Load: build the view the opener asked for

void frmPages::Form_Load()
{
    rt::BusyScope busy(*this, rt::vbHourglass);
    Insert_Text_Language();
    // g_Pages_order and g_Pages_chem are set by Open_index. Cases 0 and 1 only tick an option;
    // case 2 builds the list right here.
    switch (g_Pages_order) {
    case 0:
        if (g_Pages_chem)
            optChem.setValue(true);
        else
            optYellow.setValue(true);
        break;
    case 1:
        optBlue.setValue(true);
        break;
    // A prepared list: g_SQL_Pages is already set by its opener. The label reads "1 similar" for
    // one row and "5 similares" for five.
    case 2: {
        // A list another window prepared: name-order columns, the opener sets the caption.
        Put_blue_order();
        openList();
        cmdFirst_Click();
        const int count = g_rsPages.RecordCount();
        paging.setScrollRange();
        lblNbrMatch.setCaption(QString::number(count) + " similar" + (count >= 2 ? "es" : ""));
        hideIfEmpty();
        break;
    }
    default:
        break;
    }
}

void frmPages::Insert_Text_Language()
{
    lblIDText.setCaption("# de Id");
    lblMaterialText.setCaption("Nombre del Material");
    lblSpecHaz.setCaption("Riesgos Especiales");
    lblGuideText.setCaption("Guía");
    cmdFind.setCaption("&Buscar");
    cmdFirst.setCaption("Ini&cio del índice");
    cmdReport.setCaption("&Resúmen");
    optBlue.setCaption("Indice a&lfabético");
    optYellow.setCaption("&Indice numérico");
    optChem.setCaption("&Armas Quimicas");
}

// ---------------------------------------------------------------------------------------------
// The three views

void frmPages::optYellow_Click()
{
    openView(lookup::indexViewQuery(lookup::IndexView::Number), kYellow, "Indice numérico", true);
}

void frmPages::optBlue_Click()
{
    openView(lookup::indexViewQuery(lookup::IndexView::Name), g_Color_blue, "Indice alfabético", false);
}

void frmPages::optChem_Click()
{
    openView(lookup::indexViewQuery(lookup::IndexView::Chemical), kYellow, "Indice de Arma Quimica", true);
}

// With number order the columns are stacked before the first page is filled; with name order the
// page is filled first and the columns are stacked after. cmdFirst_Click fills nothing when the
// result is empty.
void frmPages::openView(const engine::Query& query, rt::Color color, const QString& caption, bool numberOrder)
{
    rt::BusyScope busy(*this, rt::vbHourglass);
    g_SQL_Pages = query;
    g_Pages_color = color;
    setCaption(caption);
    openList();
    if (numberOrder) {
        Put_yellow_order();
        cmdFirst_Click();
    } else {
        cmdFirst_Click();
        Put_blue_order();
    }
    paging.setScrollRange();
    lblNbrMatch.setCaption(QString::number(g_rsPages.RecordCount()) + " similares");
    hideIfEmpty();
}

// keepFirstRecord must run while the new result stands on its first record. Every later move
// counts from that bookmark, and without it moveToRow returns false and no page is shown.
void frmPages::openList()
{
    g_rsPages = g_db.OpenRecordset(g_SQL_Pages);
    paging.keepFirstRecord();
}

// When the result is empty, cmdFirst_Click has filled nothing, so the frame would still show the
// old rows.
void frmPages::hideIfEmpty()
{
    if (!paging.isEmpty())
        return;
    // Nothing to page through: no list frame and no page to go back to.
    frmData.setVisible(false);
    cmdFirst.setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Filling a page

void frmPages::put_data(engine::Recordset& The_RecordSet)
{
    // Shown again because hideIfEmpty or an empty search may have hidden the frame.
    frmData.setVisible(true);
    auto fillRow = [&](int i) {
        lblID[i].setCaption(The_RecordSet.Text("ID"));
        cmdGuide[i].setCaption(The_RecordSet.Text("Guide_Number"));
        cmdGuide[i].setToolTipText(The_RecordSet.Text("Sentences"));
        if (The_RecordSet.Text("Polymerization") == "P")
            cmdGuide[i].setCaption(cmdGuide[i].Caption() + "P");
        const QString name = The_RecordSet.Text("Name_of_material");
        txtMaterial[i].setText(name);
        txtMaterial[i].setToolTipText(name);
        const QString supp = The_RecordSet.Text("Supp_text");
        txtMaterial[i].setTag(The_RecordSet.Text("Chemical_Warfare") == "Z" ? supp + lookup::kUsedAsWeapon
                                                                             : supp);
        Change_color(i, The_RecordSet);
        Change_visible_box(true, i);
    };
    auto hideRow = [&](int i) {
        Change_visible_box(false, i);
        lblReaction[i].setVisible(false);
        lblDWRM[i].setVisible(false);
    };
    // A page runs short only when the whole list has fewer than fifteen rows, because the scroll
    // range stops at the top row of the last full page. With nine rows, nine are filled, the
    // scroll bar is hidden and the frame ends below row 8: 2640 + 285 + 210 − its top.
    const int filled = lookup::Paging::fillPage(The_RecordSet, fillRow, hideRow);
    const bool endReached = filled < lookup::Paging::kPageRows;
    const int lastFilled = filled - 1;
    vscData.setVisible(!endReached);
    // Puts the result back on the page's top row, or on the first record when the page ended the
    // list.
    Position_Table(The_RecordSet, endReached);
    // No row was filled when the result is empty; the frame then keeps its height.
    if (lastFilled >= 0)
        frmData.setHeight(txtMaterial[lastFilled].Top() + txtMaterial[lastFilled].Height() + 210 -
                          frmData.Top());
}

void frmPages::Change_color(short Indx, engine::Recordset& A_recordset)
{
    // Any hazard mark paints the four cells in the view's colour. Otherwise only the number and
    // name cells go white, and the reaction and water cells keep the back colour they had.
    const lookup::HazardMarks marks = lookup::hazardMarks(A_recordset);
    if (marks.any()) {
        lblID[Indx].setBackColor(g_Pages_color);
        txtMaterial[Indx].setBackColor(g_Pages_color);
        lblReaction[Indx].setBackColor(g_Pages_color);
        lblDWRM[Indx].setBackColor(g_Pages_color);
    } else {
        lblID[Indx].setBackColor(rt::vbWhite);
        txtMaterial[Indx].setBackColor(rt::vbWhite);
    }

    lookup::showHazardMarks(marks, lblReaction[Indx], lblDWRM[Indx]);
}

// The reaction and water cells are left out: showHazardMarks sets them for a filled row, and
// hideRow hides them for an empty one.
void frmPages::Change_visible_box(bool Visible_box, short Index)
{
    lblID[Index].setVisible(Visible_box);
    cmdGuide[Index].setVisible(Visible_box);
    txtMaterial[Index].setVisible(Visible_box);
}

void frmPages::Position_Table(engine::Recordset& The_RecordSet, bool Less_than_15)
{
    lookup::Paging::backToTopRow(The_RecordSet, Less_than_15);
}

// Steps back one record and forward again, so the position is kept. The result is on the first
// record exactly when the step back lands on BOF. This needs an open result, and on a non-empty
// result it must not stand at EOF.
bool frmPages::Begin_DB_group(engine::Recordset& The_RecordSet)
{
    if (The_RecordSet.RecordCount() == 0)
        return true;  // an empty list is all first page
    The_RecordSet.MovePrevious();
    const bool first = The_RecordSet.BOF();
    The_RecordSet.MoveNext();
    return first;
}

void frmPages::Control_button()
{
    // Called once the result stands on the page's top row, so Top is enabled only when a later
    // page is shown.
    cmdFirst.setEnabled(!Begin_DB_group(g_rsPages));
}

// ---------------------------------------------------------------------------------------------
// Paging: moves in the open result, never runs the query again

void frmPages::cmdFirst_Click()
{
    // Fills from the first record and puts the thumb back at 0, so the scroll bar and the page
    // agree.
    if (!paging.moveToRow(0))
        return;  // nothing to move to
    put_data(g_rsPages);
    vscData.setValue(0);
    Control_button();
}

// ---------------------------------------------------------------------------------------------
// Column orders and layout

void frmPages::stackColumns(bool numberFirst)
{
    // The frame is hidden while the fifteen rows move and shown again at the end. At design
    // widths, number first places the guide button at 120 + 615 + 60 = 795 and the name at 1815.
    // Name first places the guide button at 120 + 5535 + 60 = 5715 and the number at 6735.
    frmData.setVisible(false);
    for (int i = 0; i < lookup::Paging::kPageRows; ++i) {
        if (numberFirst) {
            lblID[i].setLeft(120);
            cmdGuide[i].setLeft(lblID[i].Left() + lblID[i].Width() + kGap);
            txtMaterial[i].setLeft(cmdGuide[i].Left() + cmdGuide[i].Width() + kGap);
        } else {
            txtMaterial[i].setLeft(120);
            cmdGuide[i].setLeft(txtMaterial[i].Left() + txtMaterial[i].Width() + kGap);
            lblID[i].setLeft(cmdGuide[i].Left() + cmdGuide[i].Width() + kGap);
        }
    }
    lblMaterialText.setLeft(txtMaterial[0].Left());
    lblIDText.setLeft(lblID[0].Left());
    // The guide header is centred over the button column.
    lblGuideText.setLeft(cmdGuide[0].Left() + (cmdGuide[0].Width() - lblGuideText.Width()) / 2);
    frmData.setVisible(true);
}

void frmPages::Put_yellow_order()
{
    stackColumns(true);
}

void frmPages::Put_blue_order()
{
    stackColumns(false);
}

void frmPages::centreHeaders()
{
    // Places the headers by row 0, whose cells Form_Resize has just moved.
    lblSpecHaz.setLeft(lblReaction[0].Left() + 30);
    lblMaterialText.setLeft(txtMaterial[0].Left());
    lblIDText.setLeft(lblID[0].Left() + (lblID[0].Width() - lblIDText.Width()) / 2);
    lblGuideText.setLeft(cmdGuide[0].Left() + (cmdGuide[0].Width() - lblGuideText.Width()) / 2);
}

void frmPages::Form_Resize()
{
    // Each step runs even when an earlier one fails (a maximized window cannot be sized).
    rt::tryStep([&] { frmData.setLeft(120); });
    rt::tryStep([&] {
        // The window is kept wide enough for the command frame: 120 + 9135 + 240 = 9495 at design
        // size.
        const double minWidth = frmControl.Left() + frmControl.Width() + 240;
        if (minWidth > ScaleWidth())
            setWidth(minWidth);
    });
    rt::tryStep([&] {
        // A window shorter than 6090 inside goes back to its design height of 6495.
        if (ScaleHeight() < 6090)
            setHeight(6495);
    });
    rt::tryStep([&] { frmData.setWidth(ScaleWidth() - frmData.Left() - 120); });
    rt::tryStep([&] { vscData.setLeft(frmData.Width() - frmData.Left() - vscData.Width()); });
    const bool numberLayout = g_Pages_color == kYellow;
    // The columns are laid out from the scroll bar leftwards: water, then reaction. In number
    // order the name stretches up to the reaction column. In name order the number and guide
    // columns move to the right, and the name stretches up to the guide button.
    for (int i = 0; i < lookup::Paging::kPageRows; ++i) {
        rt::tryStep([&] {
            lblDWRM[i].setLeft(vscData.Left() - lblDWRM[i].Width() - kGap);
            lblReaction[i].setLeft(lblDWRM[i].Left() - lblReaction[i].Width() - kGap);
            if (numberLayout) {
                txtMaterial[i].setWidth(lblReaction[i].Left() - txtMaterial[i].Left() - kGap);
            } else {
                lblID[i].setLeft(lblReaction[i].Left() - lblID[i].Width() - kGap);
                cmdGuide[i].setLeft(lblID[i].Left() - cmdGuide[i].Width() - kGap);
                txtMaterial[i].setWidth(cmdGuide[i].Left() - txtMaterial[i].Left() - kGap);
            }
        });
    }
    rt::tryStep([&] { centreHeaders(); });
}

// ---------------------------------------------------------------------------------------------
// Other commands

void frmPages::cmdFind_Click()
{
    Show_find();
}

void frmPages::cmdReport_Click()
{
    // The summary is opened with the busy pointer, and input is ignored until it is done.
    rt::BusyScope busy(*this, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
    Open_summary();
}

// ---------------------------------------------------------------------------------------------
// A row's guide button: the guide page fitted to this material

void frmPages::cmdGuide_Click(int Index)
{
    // The water question is asked only for a water-reactive row; any other row keeps answer 0,
    // which never equals vbYes.
    short waterAnswer = 0;
    if (lblDWRM[Index].Caption() == lookup::kWaterMark)
        waterAnswer = static_cast<short>(rt::MsgBox("El producto se derramó en el agua?", 36, "Material derramado"));

    // Everything is read from the row as it stands, the name as the user may have edited it.
    const QString id = lblID[Index].Caption();
    const QString name = txtMaterial[Index].Text();
    g_GuidePage_nameProduct = lookup::materialLine(name, id);
    QString guide = cmdGuide[Index].Caption();
    // The page on screen before opening; a page equal to it afterwards was not built by this
    // click.
    const frmGuidePage* previousPage = rt::Forms::find<frmGuidePage>();
    Open_guide_page(guide);

    // Only a page built by this opening is fitted to the material; when the guide could not be
    // opened, the page on screen (if any) belongs to another material and is left alone.
    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    if (page == previousPage)
        page = nullptr;
    if (page)
        page->cmdPrint.setTag(QString());

    const QString reaction = lblReaction[Index].Caption();
    const QString dwrm = lblDWRM[Index].Caption();
    std::optional<QString> qualifier;
    // Toxic only: the row's Tag, which is the supplementary text and the weapon note when there is
    // one. Water-reactive only: "spilled in water" after a Yes, and nothing after a No. Both:
    // water or land, by the answer.
    const bool toxic = reaction == lookup::kToxicMark;
    const bool waterReactive = dwrm == lookup::kWaterMark;
    if (!waterReactive && toxic)
        qualifier = txtMaterial[Index].Tag();
    else if (waterReactive && !toxic && waterAnswer == rt::vbYes)
        qualifier = lookup::kSpilledInWater;
    else if (waterReactive && toxic)
        qualifier = waterAnswer == rt::vbYes ? lookup::kSpilledInWater : lookup::kSpilledOnLand;
    if (page && qualifier)
        lookup::setDistancesRow(*page, id, name + " " + *qualifier, " " + *qualifier);
    if (page)
        align_TIIPad();
    // With neither mark the row has no distances to show, so that button is hidden.
    if (page && dwrm.isEmpty() && reaction.isEmpty())
        page->cmdIIPAD.setVisible(false);

    QString idArg = id;
    QString nameArg = name;
    // Cleared before the call so that call_see_summary alone decides it for this click.
    historyWritten_ = false;
    const bool showHistory = call_see_summary(idArg, nameArg, waterAnswer);
    lookup::afterHistoryRecorded(historyWritten_, showHistory);

    // The product line is shown only when the history step has left this same page on screen.
    if (page && page == rt::Forms::find<frmGuidePage>())
        page->lblNameProduct.setVisible(true);
}

bool frmPages::call_see_summary(QString& ID_num, QString& name_mat, short& water_resp)
{
    // The index warns of the first two gases a material gives off in water.
    const lookup::HistoryRecord r = lookup::recordInHistory(ID_num, name_mat, water_resp == rt::vbYes, false);
    // Read by cmdGuide_Click after the call, together with whether the history is to be opened.
    historyWritten_ = r.written;
    return r.openHistory;
}

void frmPages::align_TIIPad()
{
    if (frmGuidePage* page = rt::Forms::find<frmGuidePage>())
        lookup::placeHeaderButtons(*page);
}

// ---------------------------------------------------------------------------------------------
// Activation and unloading

void frmPages::Form_Activate()
{
    // Summary stays disabled while g_Summary_empty is set.
    cmdReport.setEnabled(!g_Summary_empty);
    g_Pages_inactive = false;
}

void frmPages::Form_Deactivate()
{
    g_Pages_inactive = true;
}

void frmPages::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Paging still refers to g_rsPages. Once it is closed, rowCount gives 0 and every move is
    // refused.
    if (g_rsPages.isOpen())
        g_rsPages.Close();
    g_Pages_inactive = false;
}

// ---------------------------------------------------------------------------------------------
// Openers

// Stores the view the index window is to build and opens it anew; with busyPointer the main
// window shows the busy pointer meanwhile.
void General::Open_index(short order, bool chem, bool busyPointer)
{
    // The order and the chemical flag are stored before the window is shown, because Form_Load
    // reads them to choose the view.
    rt::BusyScope busy(busyPointer ? rt::Forms::main() : nullptr, rt::vbHourglass);
    g_Pages_order = order;
    g_Pages_chem = chem;
    rt::Forms::Unload<frmPages>();
    rt::Forms::get<frmPages>().Show();
}
