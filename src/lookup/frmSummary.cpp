#include "lookup/frmSummary.h"

#include <QPointer>

#include "frame/General.h"
#include "guides/frmGuidePage.h"
#include "lookup/MaterialRow.h"
#include "lookup/frmPages.h"

using namespace General;

namespace {

constexpr double kRowTop = 720;      // top of the first row inside the list frame
constexpr double kRowHeight = 285;
constexpr double kHeadingTop = 480;
constexpr double kHeadingHeight = 255;
constexpr double kMarkWidth = 735;   // the two hazard-mark cells
constexpr double kFullListHeight = 5175;
constexpr double kButtonsTop = 5280;  // the buttons' frame below a full list

// Every history row that still matches a listed material whose guide has its product-class line
// (the tooltip of the guide button), in the order the rows were recorded, so that the gases a
// material gives off stand right after it. A row needs its material and the guide's line, so the
// joins are inner joins, which leave SQLite free to choose where it starts.
const QString kHistorySql = QStringLiteral(
    "SELECT DISTINCT Summary.*, Yellow.Guide_Number, Sentences.Sentences, Yellow.PIH, "
    "Yellow.Water_reactive, Yellow.Chemical_Warfare, Yellow.Polymerization, Yellow.Supp_text FROM "
    "Summary INNER JOIN Yellow ON Summary.ID = Yellow.ID AND Summary.Name = Yellow.Name_of_material "
    "INNER JOIN Guides_pages ON Yellow.Guide_Number = Guides_pages.Guide_page "
    "INNER JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE Sentences.Code = 2 "
    "ORDER BY Summary.Key");

// A column heading as wide as its text and one row of marks high, so that a short list's frame
// (its rows, the heading and a margin) still holds the last row whole.
void setHeading(rt::Label& heading, const QString& text)
{
    heading.setCaption(text);
    heading.setWidth(rt::textWidthTwips(heading.Font(), text));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Controls

frmSummary::frmSummary() : rt::Form(rt::FormKind::MdiChild), paging_(g_rsSummary, g_Summary_bookmark, vscData)
{
    setCaption("Summary");
    Move(0, 0, 9480, 6585);

    frmData.setCaption(QString());
    frmData.Move(120, 120, 9255, kFullListHeight);
    frmData.setVisible(false);

    struct Heading {
        rt::Label* label;
        QString design;
    };
    for (const Heading& h : {Heading{&lblDelete, "Select"}, Heading{&lblIDText, "ID #"},
                             Heading{&lblMatText, "Material name"}, Heading{&lblGuideTxt, "Guide"},
                             Heading{&lblSpecHaz, "Special hazards"}}) {
        h.label->setFont(rt::kBoldFont);
        h.label->Move(0, kHeadingTop, 0, kHeadingHeight);
        setHeading(*h.label, h.design);
    }

    // Element 0 of each row array holds the design; the other fourteen copy it. The places
    // across are those the layout gives a window of the design width.
    chkDelete[0].Move(320, kRowTop + 15, 255, 255);
    chkDelete[0].setCaption(QString());
    lblID[0].Move(815, kRowTop, 720, kRowHeight);
    txtMat[0].Move(1595, kRowTop, 4360, kRowHeight);
    cmdGuide[0].Move(6015, kRowTop, 1215, kRowHeight);
    cmdGuide[0].setFont(rt::kBoldFont);
    lblTIH[0].Move(7290, kRowTop + 15, kMarkWidth, 255);
    lblDWRM[0].Move(8085, kRowTop + 15, kMarkWidth, 255);
    for (rt::Label* cell : {&lblID[0], &lblTIH[0], &lblDWRM[0]}) {
        cell->setBorderStyle(1);
        cell->setAlignment(2);
    }
    for (int i = 1; i < lookup::Paging::kPageRows; ++i) {
        const double top = kRowTop + kRowHeight * i;
        chkDelete.Load(i).setTop(top + 15);
        lblID.Load(i).setTop(top);
        txtMat.Load(i).setTop(top);
        cmdGuide.Load(i).setTop(top);
        lblTIH.Load(i).setTop(top + 15);
        lblDWRM.Load(i).setTop(top + 15);
        change_visible(true, i);
        lblTIH[i].setVisible(true);
        lblDWRM[i].setVisible(true);
    }

    vscData.Move(8880, kRowTop, 255, 4275);
    vscData.setMax(0);

    frmDelete.setCaption(QString());
    frmDelete.Move(120, kButtonsTop, 9135, 855);
    struct Place {
        rt::CommandButton* button;
        double left;
        double width;
        QString design;
    };
    // "Indice numérico" needs the room of the wider buttons; "Borrar Todo" does with less.
    for (const Place& p : {Place{&cmdDeleteItem, 120, 2055, "Delete selected"},
                           Place{&cmdClearSum, 2280, 1335, "Clear all"},
                           Place{&cmdIDNumber, 3720, 1695, "By number"},
                           Place{&cmdMaterial, 5520, 1695, "By name"},
                           Place{&cmdChemWeap, 7320, 1695, "Chemical"}}) {
        p.button->setFont(rt::kBoldFont);
        p.button->Move(p.left, 240, p.width, 495);
        p.button->setCaption(p.design);
    }
    cmdDeleteItem.setEnabled(false);

    chkDelete.Click = [this](int i) { chkDelete_Click(i); };
    cmdGuide.Click = [this](int i) { cmdGuide_Click(i); };
    paging_.showPageOnScroll([this] {
        if (resettingScroll_)
            return;
        Put_summary_data();
        Clear_checked_delete();
    });
    cmdDeleteItem.Click = [this] { cmdDeleteItem_Click(); };
    cmdClearSum.Click = [this] { cmdClearSum_Click(); };
    cmdIDNumber.Click = [this] { cmdIDNumber_Click(); };
    cmdMaterial.Click = [this] { cmdMaterial_Click(); };
    cmdChemWeap.Click = [this] { cmdChemWeap_Click(); };
}

void frmSummary::Insert_Text_Language()
{
    setCaption("Resumen");
    cmdDeleteItem.setCaption("Borrar la &selección");
    cmdClearSum.setCaption("Borrar &Todo");
    cmdIDNumber.setCaption("&Indice numérico");
    cmdMaterial.setCaption("Indice a&lfabético");
    cmdChemWeap.setCaption("&Armas Quimicas");
    setHeading(lblDelete, "Selección");
    setHeading(lblIDText, "# de Id");
    setHeading(lblMatText, "Nombre del Material");
    setHeading(lblGuideTxt, "Guía");
    setHeading(lblSpecHaz, "Riesgos Especiales");
}

// ---------------------------------------------------------------------------------------------
// Opening and activation: the table is read again every time the user comes back

void frmSummary::Form_Load()
{
    Insert_Text_Language();
    g_SQL_Summary = historyQuery();
    g_rsSummary = g_db.OpenRecordset(g_SQL_Summary);
    // An empty result has no first record; the activation that follows closes the window.
    if (!No_record(g_rsSummary))
        g_rsSummary.MoveFirst();
    paging_.keepFirstRecord();
    readByLoad_ = true;
}

void frmSummary::Form_Activate()
{
    // The first activation follows the load at once: the rows just read are still current.
    const bool current = readByLoad_;
    readByLoad_ = false;
    showFromFirstRow(!current);
}

void frmSummary::showFromFirstRow(bool readAgain)
{
    if (!g_rsSummary.isOpen())
        return;
    if (readAgain)
        g_rsSummary.Requery();
    if (No_record(g_rsSummary)) {
        closeEmptied();
        return;
    }
    g_rsSummary.MoveFirst();
    paging_.keepFirstRecord();
    // The list starts at its first row, so does the scroll bar.
    resettingScroll_ = true;
    vscData.setValue(0);
    resettingScroll_ = false;
    Put_summary_data();
    Clear_checked_delete();
}

void frmSummary::closeEmptied()
{
    g_Summary_empty = true;
    rt::Forms::Unload(*this);
}

bool frmSummary::No_record(engine::Recordset& rs)
{
    return rs.BOF() && rs.EOF_();
}

// ---------------------------------------------------------------------------------------------
// Filling a page

void frmSummary::Put_summary_data()
{
    frmData.setVisible(true);
    const int count = paging_.rowCount();
    const bool shortList = paging_.fitsOnePage();
    if (shortList) {
        vscData.setVisible(false);
    } else {
        paging_.setScrollRange();
        vscData.setVisible(true);
    }

    auto fillRow = [&](int i) {
        lblID[i].setCaption(g_rsSummary.Text("ID"));
        lblID[i].setTag(g_rsSummary.Text("Key"));

        const QString name = g_rsSummary.Text("Name");
        txtMat[i].setText(name);
        txtMat[i].setToolTipText(name);
        txtMat[i].setTag(g_rsSummary.Text("Supp_text"));

        QString guide = g_rsSummary.Text("Guide_Number");
        if (g_rsSummary.Text("Polymerization") == "P")
            guide += "P";
        cmdGuide[i].setCaption(guide);
        cmdGuide[i].setTag(guide);
        cmdGuide[i].setToolTipText(g_rsSummary.Text("Sentences"));

        lookup::showHazardMarks(lookup::hazardMarks(g_rsSummary), lblTIH[i], lblDWRM[i]);

        Change_bold_fields(lookup::isOne(g_rsSummary.Field("Bold")), i);
        Change_color(i);
        change_visible(true, i);
    };
    auto hideRow = [&](int i) {
        lblDWRM[i].setVisible(false);
        lblTIH[i].setVisible(false);
        change_visible(false, i);
    };
    lookup::Paging::fillPage(g_rsSummary, fillRow, hideRow);

    Pos_table(shortList);

    if (shortList) {
        // The frame ends as far below its last row as a full list's does, clear of the row.
        frmData.setHeight(kRowTop + count * txtMat[0].Height() + kFullListHeight - kRowTop -
                          lookup::Paging::kPageRows * kRowHeight);
        frmDelete.setTop(frmData.Top() + frmData.Height() + 15);
    } else {
        frmData.setHeight(kFullListHeight);
        // A list that grew past one page while the window stayed open gives the buttons back
        // their place below the full list.
        frmDelete.setTop(kButtonsTop);
    }
}

void frmSummary::Pos_table(bool flag)
{
    lookup::Paging::backToTopRow(g_rsSummary, flag);
}

void frmSummary::Change_bold_fields(bool bold_value, short row)
{
    lblID[row].setFontBold(bold_value);
    txtMat[row].setFontBold(bold_value);
    cmdGuide[row].setFontBold(bold_value);
    lblDWRM[row].setFontBold(bold_value);
    lblTIH[row].setFontBold(bold_value);
}

void frmSummary::Change_color(short row)
{
    const rt::Color color = lookup::isOne(g_rsSummary.Field("High_green")) ? g_Color_green : rt::vbWhite;
    lblID[row].setBackColor(color);
    txtMat[row].setBackColor(color);
    lblDWRM[row].setBackColor(color);
    lblTIH[row].setBackColor(color);
}

void frmSummary::change_visible(bool visible, short row)
{
    chkDelete[row].setVisible(visible);
    lblID[row].setVisible(visible);
    txtMat[row].setVisible(visible);
    cmdGuide[row].setVisible(visible);
}

void frmSummary::Change_DWRM_IIPAD_width()
{
    for (int i = 0; i < lookup::Paging::kPageRows; ++i) {
        lblDWRM[i].setWidth(kMarkWidth);
        lblTIH[i].setWidth(kMarkWidth);
    }
}

// ---------------------------------------------------------------------------------------------
// Ticking and deleting

void frmSummary::chkDelete_Click(int Index)
{
    (void)Index;
    updateDeleteButton();
}

void frmSummary::updateDeleteButton()
{
    bool anyTicked = false;
    for (int i = 0; i < lookup::Paging::kPageRows; ++i)
        anyTicked = anyTicked || chkDelete[i].Value() == 1;
    cmdDeleteItem.setEnabled(anyTicked);
}

void frmSummary::Clear_checked_delete()
{
    for (int i = 0; i < lookup::Paging::kPageRows; ++i)
        chkDelete[i].setValue(0);
    updateDeleteButton();
}

void frmSummary::cmdDeleteItem_Click()
{
    // The rows' keys name exactly the history entries shown on them. One statement deletes
    // them all, so a database that refuses the change deletes none: the user is told, and the
    // list and its ticks stay as they were.
    QStringList conditions;
    QVector<QVariant> keys;
    for (int i = 0; i < lookup::Paging::kPageRows; ++i) {
        if (chkDelete[i].Value() != 1)
            continue;
        conditions << "Summary.Key = ?";
        keys << lblID[i].Tag().toLongLong();
    }
    rt::BusyScope busy(*this, rt::vbHourglass);
    if (!keys.isEmpty() &&
        !changeHistory("No se pudo borrar la selección del resumen",
                       engine::Query("DELETE FROM Summary WHERE " + conditions.join(" OR "), keys)))
        return;
    Clear_checked_delete();
    showFromFirstRow();
}

void frmSummary::cmdClearSum_Click()
{
    if (rt::MsgBox("Estas seguro que quieres borrar todos los productos del Resúmen?", 36, "VELMORA TORVA") !=
        rt::vbYes)
        return;
    // The history commands go grey only once the table really is empty.
    if (!changeHistory("No se pudo borrar el resumen", engine::Query("DELETE * FROM Summary")))
        return;
    g_Summary_empty = true;
    rt::Forms::Unload(*this);
}

bool frmSummary::changeHistory(const QString& failure, const engine::Query& change)
{
    try {
        g_db.Execute(change);
    } catch (const base::Error& e) {
        lookup::tellHistoryNotChanged(failure, e);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The index views: the history stays open behind the index

void frmSummary::cmdIDNumber_Click()
{
    openIndex(0, false);
}

void frmSummary::cmdMaterial_Click()
{
    openIndex(1, false);
}

void frmSummary::cmdChemWeap_Click()
{
    openIndex(0, true);
}

void frmSummary::openIndex(short order, bool chem)
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Open_index(order, chem, false);
}

// ---------------------------------------------------------------------------------------------
// A row's guide button: the guide page with the distances of this history entry

void frmSummary::cmdGuide_Click(int Index)
{
    // Everything is read from the row as it stands, the name as the user may have edited it.
    // A row on green was recorded for a spill in water: no need to ask again.
    const QString id = lblID[Index].Caption();
    const QString name = txtMat[Index].Text();
    const QString supp = txtMat[Index].Tag();
    const QString toxic = lblTIH[Index].Caption();
    const QString dwrm = lblDWRM[Index].Caption();
    const bool inWater = lblDWRM[Index].BackColor() == g_Color_green;
    QString guide = cmdGuide[Index].Tag();

    g_GuidePage_nameProduct = lookup::materialLine(name, id);
    const QPointer<frmGuidePage> previousPage = rt::Forms::find<frmGuidePage>();
    Open_guide_page(guide);

    // Only a page built by this opening is fitted to the material; when the guide could not be
    // opened, the page on screen (if any) belongs to another material and is left alone.
    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    if (!page || page == previousPage.data())
        return;

    // The checks run in turn and a later one that applies replaces what an earlier one set.
    auto distances = [&](const QString& rowNameTail, const QString& qualifier) {
        lookup::setDistancesRow(*page, id, name + " " + rowNameTail, " " + qualifier);
    };
    if (toxic.isEmpty() && dwrm.isEmpty()) {
        page->cmdIIPAD.setVisible(false);
        page->cmdPrint.setTag(QString());
    }
    const bool isToxic = toxic == lookup::kToxicMark;
    if (isToxic && dwrm != lookup::kWaterMark)
        distances(supp, supp);
    if (dwrm == lookup::kWeaponMark && isToxic)
        distances(lookup::kUsedAsWeapon, lookup::kUsedAsWeapon);
    if (dwrm == lookup::kWaterMark && !isToxic && inWater)
        distances(lookup::kSpilledInWater + supp, lookup::kSpilledInWater);
    if (dwrm == lookup::kWaterMark && isToxic) {
        const QString& qualifier = inWater ? lookup::kSpilledInWater : lookup::kSpilledOnLand;
        distances(qualifier + supp, qualifier);
    }

    // The page laid itself out while the distances button was still hidden.
    if (page->cmdIIPAD.Visible())
        lookup::placeHeaderButtons(*page);
}

// ---------------------------------------------------------------------------------------------
// Layout: the name column takes whatever width the window gives

void frmSummary::Form_Resize()
{
    // Each step runs even when an earlier one fails (a maximized window cannot be sized).
    rt::tryStep([&] {
        if (Width() < 9480)
            setWidth(9480);
    });
    rt::tryStep([&] {
        if (Height() < 6585)
            setHeight(6585);
    });
    rt::tryStep([&] { frmData.setVisible(false); });
    rt::tryStep([&] { frmData.setLeft(120); });
    rt::tryStep([&] { frmData.setWidth(ScaleWidth() - 120 - 120); });
    rt::tryStep([&] { vscData.setLeft(frmData.Width() - 120 - vscData.Width()); });
    rt::tryStep([&] { Change_DWRM_IIPAD_width(); });
    for (int i = 0; i < lookup::Paging::kPageRows; ++i) {
        rt::tryStep([&] {
            lblDWRM[i].setLeft(vscData.Left() - 60 - lblDWRM[i].Width());
            lblTIH[i].setLeft(lblDWRM[i].Left() - 60 - lblTIH[i].Width());
            cmdGuide[i].setLeft(lblTIH[i].Left() - 60 - cmdGuide[i].Width());
            chkDelete[i].setLeft(320);
            lblID[i].setLeft(chkDelete[i].Left() + chkDelete[i].Width() + 240);
            txtMat[i].setLeft(lblID[i].Left() + lblID[i].Width() + 60);
            txtMat[i].setWidth(cmdGuide[i].Left() - 60 - txtMat[i].Left());
        });
    }
    rt::tryStep([&] {
        auto centreOver = [](rt::Label& heading, const rt::Control& column) {
            heading.setLeft(column.Left() + (column.Width() - heading.Width()) / 2);
        };
        lblSpecHaz.setLeft(lblTIH[0].Left() + 30);
        centreOver(lblGuideTxt, cmdGuide[0]);
        centreOver(lblDelete, chkDelete[0]);
        centreOver(lblIDText, lblID[0]);
        lblMatText.setLeft(txtMat[0].Left());
    });
    rt::tryStep([&] { frmData.setVisible(true); });
}

// ---------------------------------------------------------------------------------------------
// Opener

engine::Query historyQuery()
{
    return engine::Query(kHistorySql);
}

void General::Open_summary()
{
    if (g_Summary_empty)
        return;
    rt::Forms::Unload<frmSummary>();
    // A history with nothing left to list closes itself as soon as it is shown.
    frmSummary& summary = rt::Forms::get<frmSummary>();
    if (summary.isLoaded())
        summary.Show();
}
