#include "tables/frmWater.h"

#include <QPointer>
#include <algorithm>

#include "frame/General.h"
#include "guides/frmGuidePage.h"
#include "lookup/MaterialRow.h"
#include "lookup/frmPages.h"
#include "lookup/frmSummary.h"

using namespace General;

namespace {

constexpr double kRowTop = 525;    // top of the first row inside the list frame
constexpr double kRowHeight = 285;
constexpr double kGap = 60;        // between neighbouring columns
// The smallest window still gives the name column room for its heading, and the title room for
// its two lines when it has to wrap.
constexpr double kMinWidth = 8580;
constexpr double kMinHeight = 6900;

// Every water-reactive material with its names, guide, toxic-by-inhalation mark and the guide's
// product-class line (the tooltip of the guide button), in number order. A material with
// several names gives one row per name. A row needs its material and the guide's line, so the
// joins are inner joins, which leave SQLite free to choose where it starts.
const QString kListSelect = QStringLiteral(
    "SELECT DISTINCT Water.*, Yellow.Name_of_material, Yellow.Guide_Number, Yellow.PIH, Sentences.Sentences "
    "FROM Water INNER JOIN Yellow ON Water.ID = Yellow.ID "
    "INNER JOIN Guides_pages ON Yellow.Guide_Number = Guides_pages.Guide_page "
    "INNER JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key "
    "WHERE Sentences.Code = 2 ");
const QString kFullListSql = kListSelect + "ORDER BY Water.ID";

const QString kGasesIndexCaption =
    QStringLiteral("Buscar materiales tóxicos por inhalación, que se liberan de MRA cuando se derrama en el agua");

// The condition that picks a row's gases in the material table by their names: the first gas
// always, the second and third when they are named.
engine::Query gasesCondition(const engine::Recordset& rs)
{
    QStringList alternatives{"Yellow.Name_of_material = ?"};
    QVector<QVariant> names{rs.Text("First_name_search")};
    if (!rs.Text("Second_product").isEmpty()) {
        alternatives << "Yellow.Name_of_material = ?";
        names << rs.Text("Second_name_search");
    }
    if (!rs.Text("Third_product").isEmpty()) {
        alternatives << "Yellow.Name_of_material = ?";
        names << rs.Text("Third_name_search");
    }
    return engine::Query(alternatives.join(" OR "), names);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Controls

frmWater::frmWater() : rt::Form(rt::FormKind::MdiChild), paging_(g_rsWater, g_Water_bookmark, vscData)
{
    setCaption("List of Dangerous Water-Reactive Materials");
    // Wide enough for the title on one line.
    Move(0, 0, 11640, 6690);
    setNormalSizeFitsArea(true);

    // The titles wrap within their width and are as tall as their lines.
    lblTitle1.setFont({"MS Sans Serif", 12, true});
    lblTitle1.setAlignment(2);
    lblTitle1.Move(120, 120, 8895, 330);
    lblTitle1.setWordWrap(true);
    lblTitle1.setAutoSize(true);
    lblTitle2.setFont(rt::kBoldFont);
    lblTitle2.setAlignment(2);
    lblTitle2.Move(1200, 450, 6735, 390);
    lblTitle2.setWordWrap(true);
    lblTitle2.setAutoSize(true);

    frmData.Move(120, 840, 8895, 4935);
    for (rt::Label* header : {&lblIDText, &lblGuideText, &lblMatText, &lblPIHText}) {
        header->setFont(rt::kBoldFont);
        header->setAlignment(2);
        header->setBackStyle(0);
    }
    lblIDText.Move(180, 105, 495, 390);  // two lines: "# de" over "Id"
    lblGuideText.Move(735, 240, 615, 255);
    lblMatText.Move(1410, 240, 3135, 255);
    lblPIHText.Move(4320, 240, 4500, 255);

    // Element 0 of each row array holds the design; all fifteen rows exist from the start.
    lblID[0].Move(180, kRowTop, 495, kRowHeight);
    lblID[0].setBackColor(rt::vbWindowBackground);
    lblID[0].setAlignment(2);
    cmdGuide[0].Move(735, kRowTop, 615, kRowHeight);
    txtMat[0].Move(1410, kRowTop, 3135, kRowHeight);
    cmdProduct2[0].Move(4065, kRowTop, 4500, kRowHeight);
    for (int i = 1; i < lookup::Paging::kPageRows; ++i) {
        const double top = kRowTop + kRowHeight * i;
        lblID.Load(i).setTop(top);
        cmdGuide.Load(i).setTop(top);
        txtMat.Load(i).setTop(top);
        cmdProduct2.Load(i).setTop(top);
        Change_visible_field(true, static_cast<short>(i));
    }
    vscData.Move(8520, kRowTop, 255, kRowHeight * lookup::Paging::kPageRows);
    vscData.setMax(0);

    lblTitle4.setFont(rt::kBoldFont);
    lblTitle4.setAlignment(2);
    lblTitle4.Move(120, 5880, 8895, 255);

    cmdGuide.Click = [this](int i) { cmdGuide_Click(i); };
    cmdProduct2.Click = [this](int i) { cmdProduct2_Click(i); };
    paging_.showPageOnScroll([this] { Put_water_data(); });
}

// ---------------------------------------------------------------------------------------------
// Load: the list the opener stored

void frmWater::Form_Load()
{
    Insert_Text_Language();
    g_rsWater = g_db.OpenRecordset(g_SQL_Water);
    // An empty list (a number without water-reactive rows) has no first record: it shows no row
    // and, without a scroll bar, is never paged.
    paging_.keepFirstRecord();
    if (paging_.fitsOnePage()) {
        vscData.setVisible(false);
    } else {
        paging_.setScrollRange();
        vscData.setVisible(true);
    }
    Put_water_data();
}

void frmWater::Insert_Text_Language()
{
    setCaption("Lista de materiales peligrosos reactivos al agua que producen gases toxicos");
    lblGuideText.setCaption("Guía");
    lblIDText.setCaption("# de Id");
    lblMatText.setCaption("Nombre del Material");
    lblPIHText.setCaption("Riesgo de Inhalación tóxica (RIT) producido");
    lblTitle1.setCaption("LISTA DE MATERIALES PELIGROSOS REACTIVOS AL AGUA QUE PRODUCEN GASES TOXICOS");
    lblTitle2.setCaption("Materiales Que Crean Grandes Cantidades de Vapor Tóxico Cuando Se Derraman En Agua");
    lblTitle4.setCaption("Use esta lista solamente cuando el material sea derramado en agua.");
}

// ---------------------------------------------------------------------------------------------
// Filling a page

void frmWater::Put_water_data()
{
    auto fillRow = [&](int i) {
        lblID[i].setCaption(g_rsWater.Text("ID"));
        lblID[i].setTag(lookup::isOne(g_rsWater.Field("PIH")) ? lookup::kToxicMark : QString());
        const QString guide = g_rsWater.Text("Guide_Number");
        cmdGuide[i].setCaption(guide);
        cmdGuide[i].setToolTipText(g_rsWater.Text("Sentences"));
        cmdGuide[i].setTag(guide);
        txtMat[i].setText(g_rsWater.Text("Name_of_material"));

        cmdProduct2[i].setCaption(lookup::gasesText(g_rsWater.Text("First_product"), g_rsWater.Text("Second_product"),
                                            g_rsWater.Text("Third_product")));
        cmdProduct2_condition[i] = gasesCondition(g_rsWater);
    };
    // Past the end of the list: only a list shorter than a page gets there, so a hidden row never
    // has to come back.
    auto hideRow = [&](int i) { Change_visible_field(false, static_cast<short>(i)); };
    const int lastFilled = std::max(lookup::Paging::fillPage(g_rsWater, fillRow, hideRow) - 1, 0);
    // The frame ends below the last filled row, and the note under it follows.
    frmData.setHeight(cmdProduct2[lastFilled].Top() + cmdProduct2[lastFilled].Height() - frmData.Top() + 975);
    lblTitle4.setTop(frmData.Top() + frmData.Height() + 105);
}

void frmWater::Change_visible_field(bool Visible_value, short Index)
{
    lblID[Index].setVisible(Visible_value);
    cmdGuide[Index].setVisible(Visible_value);
    txtMat[Index].setVisible(Visible_value);
    cmdProduct2[Index].setVisible(Visible_value);
}

// ---------------------------------------------------------------------------------------------
// Layout: the name column takes whatever width the window gives

void frmWater::Form_Resize()
{
    // Each step runs even when an earlier one fails (a minimized window cannot be sized).
    using rt::tryStep;
    tryStep([&] {
        if (Height() < kMinHeight)
            setHeight(kMinHeight);
    });
    tryStep([&] {
        if (Width() < kMinWidth)
            setWidth(kMinWidth);
    });
    tryStep([&] {
        lblTitle1.setLeft(120);
        lblTitle1.setTop(120);
        lblTitle1.setWidth(ScaleWidth() - 120 - 120);
    });
    tryStep([&] { lblTitle2.setLeft(lblTitle1.Width() / 2 - lblTitle2.Width() / 2); });
    tryStep([&] { lblTitle2.setTop(lblTitle1.Top() + lblTitle1.Height()); });
    tryStep([&] { frmData.setLeft(lblTitle1.Left()); });
    // A small gap keeps the title's last line off the frame's edge.
    tryStep([&] { frmData.setTop(lblTitle2.Top() + lblTitle2.Height() + kGap); });
    tryStep([&] { frmData.setWidth(ScaleWidth() - frmData.Left() - 120); });
    tryStep([&] { vscData.setLeft(frmData.Width() - vscData.Width() - 120); });
    for (int i = 0; i < lookup::Paging::kPageRows; ++i) {
        tryStep([&] { cmdProduct2[i].setLeft(vscData.Left() - cmdProduct2[i].Width() - kGap); });
        tryStep([&] { lblID[i].setLeft(frmData.Left() + kGap); });
        tryStep([&] { cmdGuide[i].setLeft(lblID[i].Left() + lblID[i].Width() + kGap); });
        tryStep([&] { txtMat[i].setLeft(cmdGuide[i].Left() + cmdGuide[i].Width() + kGap); });
        tryStep([&] { txtMat[i].setWidth(cmdProduct2[i].Left() - txtMat[i].Left() - kGap); });
    }
    tryStep([&] { lblIDText.Move(lblID[0].Left(), lblID[0].Top() - lblIDText.Height() - 30, lblID[0].Width(),
                                 lblIDText.Height()); });
    const double headerBottom = lblIDText.Top() + lblIDText.Height();
    tryStep([&] { lblGuideText.Move(cmdGuide[0].Left(), headerBottom - lblGuideText.Height(), cmdGuide[0].Width(),
                                    lblGuideText.Height()); });
    // The name heading stands centred over its column, as the gases heading does over its own.
    tryStep([&] { lblMatText.Move(txtMat[0].Left(), headerBottom - lblMatText.Height(), txtMat[0].Width(),
                                  lblMatText.Height()); });
    tryStep([&] {
        lblPIHText.Move(cmdProduct2[0].Left() + (cmdProduct2[0].Width() - lblPIHText.Width()) / 2, lblMatText.Top());
    });
    tryStep([&] { lblTitle4.setLeft(lblTitle1.Left()); });
    tryStep([&] { lblTitle4.setTop(frmData.Top() + frmData.Height()); });
    tryStep([&] { lblTitle4.setWidth(ScaleWidth() - lblTitle4.Left() - 120); });
}

// ---------------------------------------------------------------------------------------------
// A row's guide button: the guide page fitted to this material

void frmWater::cmdGuide_Click(int Index)
{
    // Every material of this list reacts with water: the question is asked for every row.
    const bool inWater =
        rt::MsgBox("El producto se derramó en el agua?", 36, "Material derramado") == rt::vbYes;

    // Everything is read from the row as it stands, the name as the user may have edited it.
    const QString id = lblID[Index].Caption();
    const QString name = txtMat[Index].Text();
    const bool toxic = lblID[Index].Tag() == lookup::kToxicMark;
    g_GuidePage_nameProduct = lookup::materialLine(name, id);
    QString guide = cmdGuide[Index].Tag();
    const QPointer<frmGuidePage> previousPage = rt::Forms::find<frmGuidePage>();
    Open_guide_page(guide);

    // Only a page built by this opening is fitted to the material; when the guide could not be
    // opened, the page on screen (if any) belongs to another material and is left alone.
    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    if (page == previousPage.data())
        page = nullptr;
    if (page) {
        page->cmdIIPAD.setVisible(false);
        if (inWater || toxic) {
            const QString& qualifier = inWater ? lookup::kSpilledInWater : lookup::kSpilledOnLand;
            // The printed header keeps the bare material line: the print button's text stays as
            // the fresh page has it.
            lookup::setDistancesRow(*page, id, name + " " + qualifier, page->cmdPrint.Tag());
            align_TIIPad();
        }
    }

    QString idArg = id;
    QString nameArg = name;
    bool waterArg = inWater;
    historyWritten_ = false;
    const bool showHistory = call_see_summary(idArg, nameArg, waterArg);
    lookup::afterHistoryRecorded(historyWritten_, showHistory);
}

bool frmWater::call_see_summary(QString& ID_num, QString& name_mat, bool& respwater)
{
    // The water list warns of all three gases a material gives off in water.
    const lookup::HistoryRecord r = lookup::recordInHistory(ID_num, name_mat, respwater, true);
    historyWritten_ = r.written;
    return r.openHistory;
}

void frmWater::align_TIIPad()
{
    if (frmGuidePage* page = rt::Forms::find<frmGuidePage>())
        lookup::placeHeaderButtons(*page);
}

// ---------------------------------------------------------------------------------------------
// A row's gases button: the index on the gases themselves

void frmWater::cmdProduct2_Click(int Index)
{
    const engine::Query& condition = cmdProduct2_condition[Index];
    // The index rows of the gases, in number order.
    g_SQL_Pages = lookup::indexQuery(condition, "Yellow.Yellow_Key, Yellow.Blue_Key");
    g_Pages_color = g_Color_blue;
    // A prepared list; the index keeps its chemical-agents choice for its next own view.
    Open_index(2, g_Pages_chem, false);
    if (frmPages* index = rt::Forms::find<frmPages>())
        index->setCaption(kGasesIndexCaption);
}

// ---------------------------------------------------------------------------------------------
// Opener

namespace General {

// Opens the full list anew (View menu, toolbar, welcome page, contents); the caller shows the
// busy pointer.
void Open_water_list()
{
    rt::Forms::Unload<frmWater>();
    g_SQL_Water = waterListQuery();
    rt::Forms::get<frmWater>().Show();
}

}  // namespace General

engine::Query waterListQuery()
{
    return engine::Query(kFullListSql);
}

engine::Query Water_list_of_one(const QString& id)
{
    return engine::Query(kListSelect + "AND Water.ID = ? ORDER BY Water.ID", {id});
}
