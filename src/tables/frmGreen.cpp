#include "tables/frmGreen.h"

#include "frame/General.h"
#include "tables/frmWater.h"

namespace {

const rt::Color kBlue = 0xFF0000;   // RGB(0,0,255)
const double kRowHeight = 195;


}  // namespace

frmGreen::frmGreen()
    : rt::Form(rt::FormKind::MdiChild), DistancesHeader(static_cast<rt::Form&>(*this)),
      m_paging(General::g_rsGreen, m_firstRecord, vscData)
{
    setBackColor(0x008000);
    // In its normal state the window is as wide as its header's columns with the scroll bar
    // beside them, and as high as the header and the fifteen rows.
    setClientSize(12000 + 255 + 240, 2535 + lookup::Paging::kPageRows * kRowHeight + 120);
    setNormalSizeFitsArea(true);
    setWindowState(2);
    frmHeader.Move(0, 0, 12000, 2535);

    lblTitleIIPAD.setFont({"MS Sans Serif", 13.5, true});
    lblTitleIIPAD.setBackStyle(0);
    lblTitleIIPAD.setAlignment(2);
    lblTitleIIPAD.setWidth(12000);
    lblTitleIIPAD.setWordWrap(true);
    lblTitleIIPAD.setAutoSize(true);

    lblLarge.setToolTipText("From a large package or from many small packages");

    // Every heading here explains itself while the left button is held on it.
    for (rt::Label* heading : {&lblSIsolate, &lblLIsolate, &lblSProtect, &lblLProtect})
        heading->setMousePointer(rt::vbCustom);
    lblSIsolate.MouseDown = [this](int b, int s, double x, double y) { lblSIsolate_MouseDown(b, s, x, y); };
    lblSIsolate.MouseUp = [this](int b, int s, double x, double y) { lblSIsolate_MouseUp(b, s, x, y); };
    lblLIsolate.MouseDown = [this](int b, int s, double x, double y) { lblLIsolate_MouseDown(b, s, x, y); };
    lblLIsolate.MouseUp = [this](int b, int s, double x, double y) { lblLIsolate_MouseUp(b, s, x, y); };
    lblSProtect.MouseDown = [this](int b, int s, double x, double y) { lblSProtect_MouseDown(b, s, x, y); };
    lblSProtect.MouseUp = [this](int b, int s, double x, double y) { lblSProtect_MouseUp(b, s, x, y); };
    lblLProtect.MouseDown = [this](int b, int s, double x, double y) { lblLProtect_MouseDown(b, s, x, y); };
    lblLProtect.MouseUp = [this](int b, int s, double x, double y) { lblLProtect_MouseUp(b, s, x, y); };

    // Row 0 as designed; the other rows copy it.
    lblID[0].setBackStyle(0);
    lblID[0].setAlignment(2);
    lblID[0].Move(0, 0, 615, kRowHeight);
    lblMat[0].setBackStyle(0);
    lblMat[0].setAlignment(0);
    lblMat[0].Move(735, 0, 2000, kRowHeight);
    // The link row is opaque: the column rules and grey panels never cross its text.
    lblDanger[0].setBackStyle(1);
    lblDanger[0].setBackColor(rt::vbWhite);
    lblDanger[0].setAlignment(2);
    lblDanger[0].setForeColor(kBlue);
    lblDanger[0].setFont({"MS Sans Serif", 8.25, false, false, true});
    lblDanger[0].setMousePointer(rt::vbCustom);
    lblDanger[0].Move(3000, 0, 6000, kRowHeight);
    lblDanger.Click = [this](int i) { lblDanger_Click(i); };

    vscData.setValue(0);
    m_paging.showPageOnScroll([this] {
        // The data frame is hidden while the page is refilled, so the rows change at once.
        frmData.setVisible(false);
        Put_green_data();
        frmData.setVisible(true);
    });

    // The diagrams: white, a single-line border, the picture one pixel inside it.
    struct Diagram {
        rt::PictureBox& box;
        rt::Label& border;
        rt::Image& picture;
        double width, height;
        const char* resource;
    };
    for (const Diagram& d : {Diagram{picTooltip3, picTooltip3Border, picTooltip3Picture, 3075, 2100, ":/diagrams/isolation.svg"},
                             Diagram{picToolTip4, picToolTip4Border, picToolTip4Picture, 6420, 3345, ":/diagrams/protective.svg"}}) {
        d.box.setBackColor(rt::vbWhite);
        d.box.Move(0, 0, d.width, d.height);
        d.border.setBackStyle(0);
        d.border.setBorderStyle(1);
        d.border.Move(0, 0, d.width, d.height);
        d.picture.Move(rt::TwipsPerPixel, rt::TwipsPerPixel, d.width - 2 * rt::TwipsPerPixel,
                       d.height - 2 * rt::TwipsPerPixel);
        d.picture.setPicture(d.resource);
        d.box.setVisible(false);
    }
}

// ---- loading ----

void frmGreen::Form_Load()
{
    Insert_Text_Language();
    frmData.setVisible(false);
    m_rowsLast = lookup::Paging::kPageRows - 1;
    General::g_rsGreen = General::g_db.OpenRecordset(General::g_SQL_Green);
    General::g_rsGreen.MoveFirst();
    m_paging.keepFirstRecord();
    insert_data_in_field(0);
    lblDanger[0].setVisible(false);
    for (short i = 1; i <= m_rowsLast; ++i) {
        load_new_data(i);
        lblDanger.Load(i);
        lblDanger[i].ZOrder(0);
    }
    // The scroll value names the record shown in the top row. A list that fits on one page keeps
    // the range at 0 (the bar is hidden then).
    m_paging.setScrollRange();
    Put_green_data();
    Form_Resize();
}

void frmGreen::load_new_data(const short& Index)
{
    std::vector<rt::Label*> row;
    row.push_back(&lblID.Load(Index));
    row.push_back(&lblMat.Load(Index));
    for (int c = 0; c < kCellColumns; ++c)
        row.push_back(&cellColumn(c).Load(Index));
    // Row texts in front of the grey panels and the column rules.
    for (rt::Label* l : row)
        l->ZOrder(0);
    lblID[Index].setVisible(true);
    lblMat[Index].setVisible(true);
}

// ---- filling ----

void frmGreen::insert_data_in_field(const short& Index)
{
    const engine::Recordset& rs = General::g_rsGreen;
    auto bracketed = [&](const char* field) { return "(" + rs.Text(field) + ")"; };
    lblSIM[Index].setCaption(rs.Text("SP_Isolate_meters"));
    lblSIF[Index].setCaption(bracketed("SP_Isolate_feets"));
    lblSPDK[Index].setCaption(rs.Text("SP_Protect_Day_km"));
    lblSPDM[Index].setCaption(bracketed("SP_Protect_Day_miles"));
    lblSPNK[Index].setCaption(rs.Text("SP_Protect_Night_km"));
    lblSPNM[Index].setCaption(bracketed("SP_Protect_Night_miles"));
    lblLIM[Index].setCaption(rs.Text("LP_Isolate_meters"));
    lblLIF[Index].setCaption(bracketed("LP_Isolate_feets"));
    lblLPDK[Index].setCaption(rs.Text("LP_Protect_Day_km"));
    lblLPDM[Index].setCaption(bracketed("LP_Protect_Day_miles"));
    lblLPNK[Index].setCaption(rs.Text("LP_Protect_Night_km"));
    lblLPNM[Index].setCaption(bracketed("LP_Protect_Night_miles"));
}

void frmGreen::Put_green_data()
{
    engine::Recordset& rs = General::g_rsGreen;
    // A table of fifteen rows or fewer has nothing to scroll.
    vscData.setVisible(!m_paging.fitsOnePage());
    auto fillRow = [&](int row) {
        const auto i = static_cast<short>(row);
        lblID[i].setCaption(rs.Text("ID"));
        lblMat[i].setCaption(rs.Text("Name_of_material"));
        lblID[i].setLeft(lblIDText.Left());
        lblID[i].setWidth(lblIDText.Width());
        lblMat[i].setLeft(lblMatText.Left());
        lblMat[i].setWidth(lneVSmall.X1() - lblMat[i].Left());
        lblMat[i].setToolTipText(rs.Text("Name_of_material"));
        if (!rs.Text("SP_Isolate_meters").isEmpty()) {
            insert_data_in_field(i);
            change_reaction(true, i);
        } else {
            // No distances of its own: the link spans the whole data area right of the names.
            lblDanger[i].setLeft(lneData1.X1() + 10);
            lblDanger[i].setWidth(lblGrayPanel2.Left() + lblGrayPanel2.Width() - lblDanger[i].Left());
            change_reaction(false, i);
        }
    };
    // Rows below the last record are hidden whole.
    auto hideRow = [&](int row) {
        const auto i = static_cast<short>(row);
        lblID[i].setVisible(false);
        lblMat[i].setVisible(false);
        change_visible(i, false);
        lblDanger[i].setVisible(false);
    };
    lookup::Paging::fillPage(rs, fillRow, hideRow);
}

void frmGreen::change_reaction(const bool& lbl_visible, const short& Index)
{
    change_visible(Index, lbl_visible);
    lblDanger[Index].setVisible(!lbl_visible);
}

void frmGreen::change_visible(const short& Index, const bool& Visible_value)
{
    for (int c = 0; c < kCellColumns; ++c)
        cellColumn(c)[Index].setVisible(Visible_value);
}

// ---- the link to the water-reactive list ----

void frmGreen::lblDanger_Click(int Index)
{
    General::g_SQL_Water = Water_list_of_one(lblID[Index].Caption());
    rt::Forms::Unload<frmWater>();
    rt::Forms::get<frmWater>().Show();
}

// ---- layout ----

void frmGreen::Form_Resize()
{
    using rt::tryStep;
    tryStep([&] { frmData.setVisible(false); });
    tryStep([&] { frmHeader.setVisible(false); });
    tryStep([&] { frmHeader.setLeft(0); });
    tryStep([&] { frmHeader.setTop(0); });
    tryStep([&] { frmHeader.setWidth(ScaleWidth()); });
    tryStep([&] { vscData.setLeft(ScaleWidth() - vscData.Width()); });
    tryStep([&] { vscData.setTop(frmHeader.Top() + frmHeader.Height()); });
    tryStep([&] { lblTitleIIPAD.setLeft(0); });
    tryStep([&] { lblTitleIIPAD.setTop(0); });
    tryStep([&] { lblTitleIIPAD.setWidth(frmHeader.Width()); });
    tryStep([&] { frmTitle.setLeft(120); });
    tryStep([&] { frmTitle.setTop(lblTitleIIPAD.Top() + lblTitleIIPAD.Height() + 120); });
    tryStep([&] { frmTitle.setWidth(vscData.Left() - 120 - 120); });
    tryStep([&] { frmTitle.setHeight(frmHeader.Height() - frmTitle.Top()); });
    tryStep([&] { lblIDText.setLeft(0); });
    tryStep([&] { lblIDText.setTop(frmTitle.Height() - lblIDText.Height() - 60); });
    tryStep([&] { Place_large_spill(); });
    tryStep([&] { Place_small_spill(); });
    tryStep([&] { lblMatText.setLeft(lblIDText.Left() + lblIDText.Width() + 120); });
    tryStep([&] { lblMatText.setWidth(lneVSmall.X1() - lblMatText.Left() - 60); });
    tryStep([&] { lblMatText.setTop(frmTitle.Height() - lblMatText.Height() - 60); });
    tryStep([&] { frmData.setLeft(120); });
    tryStep([&] { frmData.setTop(frmHeader.Top() + frmHeader.Height()); });
    tryStep([&] { frmData.setWidth(frmTitle.Width()); });
    for (short i = 0; i <= m_rowsLast; ++i) {
        double rowTop = 0;
        if (i > 0)
            tryStep([&] { rowTop = lblMat[i - 1].Top() + lblMat[i - 1].Height(); });
        tryStep([&] { lblID[i].setLeft(lblIDText.Left()); });
        tryStep([&] { lblMat[i].setLeft(lblMatText.Left()); });
        tryStep([&] { lblMat[i].setWidth(lneVSmall.X1() - lblMat[i].Left()); });
        // The link spans from the small-spill metre column to the end of the night-miles header.
        tryStep([&] { lblDanger[i].setLeft(lblSIMeter.Left()); });
        tryStep([&] { lblDanger[i].setWidth(lblLPNMText.Left() + lblLPNMText.Width() - lblDanger[i].Left()); });
        tryStep([&] { lblDanger[i].setTop(rowTop); });
        tryStep([&] { lblID[i].setTop(rowTop); });
        tryStep([&] { lblMat[i].setTop(rowTop); });
        tryStep([&] { change_field_position(i, rowTop); });
    }
    tryStep([&] { frmData.setHeight(lblMat[m_rowsLast].Top() + lblMat[m_rowsLast].Height()); });
    tryStep([&] { vscData.setHeight(frmData.Height()); });
    tryStep([&] { Correct_frmData(); });
    tryStep([&] { frmData.setVisible(true); });
    tryStep([&] { frmHeader.setVisible(true); });
}

// ---- texts ----

void frmGreen::Insert_Text_Language()
{
    setCaption(QString::fromUtf8("Tabla de distancias de aislamiento inicial y acción protectora"));
    lblDanger[0].setCaption("PELIGROSO: Cuando se derrama en el agua, vea la lista al final de esta tabla");
    lblTitleIIPAD.setCaption("TABLA DE DISTANCIAS DE AISLAMIENTO INICIAL Y ACCION PROTECTORA");
    setHeaderTexts();
}

// ---- the diagrams: shown while the left button is held on an isolation or protection title ----

void frmGreen::lblSIsolate_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)Y;
    if (Button == 1)
        showDiagram(picTooltip3, lblSIsolate, X, 2, false);
}

void frmGreen::lblSIsolate_MouseUp(int, int, double, double) { picTooltip3.setVisible(false); }

void frmGreen::lblLIsolate_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)Y;
    if (Button == 1)
        showDiagram(picTooltip3, lblLIsolate, X, 2, false);
}

void frmGreen::lblLIsolate_MouseUp(int, int, double, double) { picTooltip3.setVisible(false); }

void frmGreen::lblSProtect_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)Y;
    if (Button == 1)
        showDiagram(picToolTip4, lblSProtect, X, 3, true);
}

void frmGreen::lblSProtect_MouseUp(int, int, double, double) { picToolTip4.setVisible(false); }

void frmGreen::lblLProtect_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)Y;
    if (Button == 1)
        showDiagram(picToolTip4, lblLProtect, X, 3, true);
}

void frmGreen::lblLProtect_MouseUp(int, int, double, double) { picToolTip4.setVisible(false); }

// ---- opening ----

engine::Query distancesTableQuery()
{
    return engine::Query("SELECT * FROM Green ORDER BY ID, Name_of_material");
}

namespace General {

// Opens the distances table (View menu, toolbar, welcome page, contents).
void Open_distances_table()
{
    // Every opening rebuilds the table from its first record.
    g_SQL_Green = distancesTableQuery();
    rt::Forms::Unload<frmGreen>();
    rt::Forms::get<frmGreen>().Show();
}

}  // namespace General
