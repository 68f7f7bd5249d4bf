// The history window: its rows, marks and colours, paging, re-reading on activation, deleting,
// clearing, the index buttons, a row's guide button with its distances, and the layout.
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <optional>

#include "LookupFixture.h"
#include "frame/frmMain.h"
#include "guides/frmGuidePage.h"
#include "lookup/MaterialRow.h"
#include "lookup/frmSummary.h"
#include "support/DiskFaults.h"
#include "support/HeldDatabase.h"

using General::g_rsSummary;


namespace {

const QString kTitle = "VELMORA TORVA";
const QString kClearQuestion = "Estas seguro que quieres borrar todos los productos del Resúmen?";
const QString kWater = "(cuando es derramado en el agua)";
const QString kLand = "(cuando es derramado sobre la tierra)";
const QString kWeapon = "(cuando es utilizado como una arma)";
const rt::Color kGreen = 0x00FF00;

// An empty MDI child form. The tests focus it to take activation away from the history window, so
// that focusing the history again makes it re-read the Summary table.
class HistoryWindow : public rt::Form {
public:
    HistoryWindow() : rt::Form(rt::FormKind::MdiChild) {}
};

class SummaryTest : public LookupFixture {
protected:
    // Each test starts with an empty Summary table and a known green colour. This lets back
    // colours be compared with kGreen rather than with whatever the program would otherwise set.
    void SetUp() override
    {
        LookupFixture::SetUp();
        exec("DELETE FROM Summary");
        General::g_Color_green = kGreen;
    }

    // Inserts one Summary row through placeholders. Key is left to the table, and later reads take
    // it from lblID's Tag. The defaults give a plain bold row with a white background.
    void addHistory(const QString& id, const QString& name, int green = 0, int bold = 1)
    {
        exec(engine::Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, ?, ?)",
                           {id, name, green, bold}));
    }

    // `n` plain materials, each once in the history, in number order.
    void plainHistory(int n)
    {
        // Material i gets ID 1000+i and a name padded to three digits. For example, i = 7 gives
        // "1007" and "Material 007", so history rows, materials and ID order all agree.
        setPlainMaterials(n);
        for (int i = 0; i < n; ++i)
            addHistory(QString::number(1000 + i), QString("Material %1").arg(i, 3, 10, QChar('0')));
    }

    frmSummary* openHistory()
    {
        // Open_summary does nothing while g_Summary_empty is set, so the flag is cleared first.
        // find returns null when the window did not stay loaded, as when there is nothing to list.
        General::g_Summary_empty = false;
        General::Open_summary();
        processEvents();
        return rt::Forms::find<frmSummary>();
    }

    // Counts the row slots whose name box is visible, out of the window's fifteen.
    static int shownRows(frmSummary& f)
    {
        int n = 0;
        for (int i = 0; i < 15; ++i)
            n += f.txtMat[i].Visible() ? 1 : 0;
        return n;
    }

    // Finds a row by what it shows.
    static int rowOf(frmSummary& f, const QString& id, int from = 0)
    {
        // Hidden slots may still hold old captions, so only visible rows count. Passing `from` as
        // a first match plus one finds a second row for the same ID. Returns -1 when there is
        // none.
        for (int i = from; i < 15; ++i)
            if (f.txtMat[i].Visible() && f.lblID[i].Caption() == id)
                return i;
        return -1;
    }

    static void tick(frmSummary& f, int row)
    {
        // Clicks the real widget so the form's click handler runs and can enable the delete
        // button. The assertion catches a slot that was already ticked, since the click would then
        // untick it.
        QTest::mouseClick(f.chkDelete[row].widget(), Qt::LeftButton);
        ASSERT_EQ(f.chkDelete[row].Value(), 1) << "row " << row;
    }

    // The IDs left in the Summary table, in the order summary() returns them. Deletion tests
    // compare this with the expected survivors.
    std::vector<QString> historyIds()
    {
        std::vector<QString> out;
        for (const SummaryRow& r : summary())
            out.push_back(r.id);
        return out;
    }
};

TEST_F(SummaryTest, RowsStandInTheOrderTheyWereRecorded)
{
    // Recorded out of number order: a material, the gas it gives off, then a lower number.
    addHistory("1017", "Cloro", 1, 1);
    // Green but not bold. Only the order is checked here.
    addHistory("1005", "Amoníaco anhidro", 1, 0);
    addHistory("1001", "Acetileno disuelto");
    frmSummary* f = openHistory();
    ASSERT_NE(f, nullptr);
    // The rows come out in insertion order (1017, 1005, 1001), not sorted by ID.
    EXPECT_EQ(f->lblID[0].Caption(), "1017");
    EXPECT_EQ(f->lblID[1].Caption(), "1005");
    EXPECT_EQ(f->lblID[2].Caption(), "1001");
}

TEST_F(SummaryTest, ShortAndLongListsSizeTheFramesAndTheScrollBar)
{
    struct Case {
        int rows;
        bool scroll;
    };
    // 15 rows is the most that fits without scrolling; 16 is the first count that needs the scroll
    // bar.
    for (const Case& c : {Case{1, false}, Case{15, false}, Case{16, true}, Case{40, true}}) {
        SCOPED_TRACE(c.rows);
        // plainHistory appends rows, so each case empties the table first.
        exec("DELETE FROM Summary");
        plainHistory(c.rows);
        frmSummary* f = openHistory();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), "Resumen");
        EXPECT_TRUE(f->frmData.Visible());
        EXPECT_EQ(shownRows(*f), std::min(c.rows, 15));
        EXPECT_EQ(f->vscData.Visible(), c.scroll);
        if (c.scroll) {
            // With 40 rows, Max is 25. Scrolling to 25 puts row 25 in the top slot and row 39 in
            // the last, which is the whole last page.
            EXPECT_EQ(f->vscData.Max(), c.rows - 15);
            // A full page is 720 + 15 × 285 + 180 = 5175 high. frmDelete sits 120 + 5175 − 15
            // below the form's top.
            EXPECT_EQ(f->frmData.Height(), 5175);
            EXPECT_EQ(f->frmDelete.Top(), 5280);
        } else {
            // As far below the last row as a full list's frame is below its fifteenth.
            EXPECT_EQ(f->frmData.Height(), 720 + c.rows * 285 + 180);
            EXPECT_EQ(f->frmDelete.Top(), 120 + f->frmData.Height() + 15);
            // The last row stays inside the list frame.
            EXPECT_LE(f->txtMat[c.rows - 1].Top() + 285, f->frmData.Height());
        }
        // The first row, and the result standing on it.
        EXPECT_EQ(f->lblID[0].Caption(), "1000");
        EXPECT_EQ(f->txtMat[0].Text(), "Material 000");
        EXPECT_EQ(f->cmdGuide[0].Caption(), "128");
        // The shared recordset is left on the first listed row. Its Key equals the ID label's Tag,
        // which is how each row slot carries its Summary Key.
        EXPECT_EQ(g_rsSummary.Text("Key"), f->lblID[0].Tag());
        // Nothing is ticked yet, so the delete button starts disabled.
        EXPECT_FALSE(f->cmdDeleteItem.Enabled());
    }
}

TEST_F(SummaryTest, PagingMovesFromTheFirstRowAndClearsTheTicks)
{
    // Materials and history rows both in number order: the list shows them in that order.
    plainHistory(40);
    frmSummary* f = openHistory();
    ASSERT_NE(f, nullptr);

    // One tick is enough to enable deletion.
    tick(*f, 2);
    EXPECT_TRUE(f->cmdDeleteItem.Enabled());
    // Setting the value runs the scroll handler, which refills all fifteen slots from that row on.
    f->vscData.setValue(25);  // the last page: rows 25 to 39
    EXPECT_EQ(f->lblID[0].Caption(), "1025");
    EXPECT_EQ(f->lblID[14].Caption(), "1039");
    EXPECT_EQ(shownRows(*f), 15);
    // The shared recordset follows the top row of the page.
    EXPECT_EQ(g_rsSummary.Text("ID"), "1025");
    // After paging, a tick would point at a different row, so all ticks are cleared and deletion
    // is disabled again.
    EXPECT_EQ(f->chkDelete[2].Value(), 0);
    EXPECT_FALSE(f->cmdDeleteItem.Enabled());

    f->vscData.setValue(1);
    EXPECT_EQ(f->lblID[0].Caption(), "1001");
    EXPECT_EQ(g_rsSummary.Text("ID"), "1001");
}

TEST_F(SummaryTest, ActivationReadsTheHistoryAgainFromItsFirstRow)
{
    // 31 materials but only 3 history rows, so the window opens as a single short page.
    setPlainMaterials(31);
    for (int i = 0; i < 3; ++i)
        addHistory(QString::number(1000 + i), QString("Material %1").arg(i, 3, 10, QChar('0')));
    frmSummary* f = openHistory();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->vscData.Visible());
    ASSERT_LT(f->frmDelete.Top(), 5280);

    // The history grows past a page while another window is active.
    rt::Forms::get<HistoryWindow>().SetFocus();
    for (int i = 3; i < 30; ++i)
        addHistory(QString::number(1000 + i), QString("Material %1").arg(i, 3, 10, QChar('0')));
    // Activation re-reads the table. With 30 rows the window shows a full page and Max is 30 − 15
    // = 15.
    f->SetFocus();
    EXPECT_EQ(shownRows(*f), 15);
    EXPECT_TRUE(f->vscData.Visible());
    EXPECT_EQ(f->vscData.Max(), 15);
    EXPECT_EQ(f->frmData.Height(), 5175);
    EXPECT_EQ(f->frmDelete.Top(), 5280);

    // Away from a later page and back: the list and its scroll bar start at the first row.
    f->vscData.setValue(7);
    tick(*f, 0);
    rt::Forms::get<HistoryWindow>().SetFocus();
    addHistory("1030", "Material 030");
    f->SetFocus();
    // Reactivation starts again at row 0 and clears the tick. The new Max is 31 − 15 = 16.
    EXPECT_EQ(f->vscData.Value(), 0);
    EXPECT_EQ(f->vscData.Max(), 16);
    EXPECT_EQ(f->lblID[0].Caption(), "1000");
    EXPECT_EQ(f->chkDelete[0].Value(), 0);
    EXPECT_FALSE(f->cmdDeleteItem.Enabled());
    // The last page puts row 30 (ID 1030) in slot 14.
    f->vscData.setValue(16);
    EXPECT_EQ(f->lblID[14].Caption(), "1030");
}

TEST_F(SummaryTest, RowsShowMarksTooltipsBoldAndGreen)
{
    // Going by the expectations below: a 1 after the guide gives the RIT mark, "W" gives MRA, "Z"
    // gives Q/B, "P" is appended to the guide number, and the last text ends up in the name box's
    // Tag. Sarín has both "W" and "Z" yet shows Q/B, so Q/B takes the DWRM label over MRA.
    setMaterials({{"1005", "Amoníaco anhidro", 125, 1},
                  {"1086", "Cloruro de vinilo", 116, 0, "", "", "P"},
                  {"1741", "Tricloruro de boro", 125, 1, "W", "", "", "(seco)"},
                  {"1050", "Cloruro de hidrógeno anhidro", 125, 1},
                  {"2810", "Sarín", 153, 1, "W", "Z"},
                  {"1090", "Acetona", 127}});
    addHistory("1005", "Amoníaco anhidro");
    addHistory("1086", "Cloruro de vinilo");
    addHistory("1741", "Tricloruro de boro", 1, 1);
    addHistory("1050", "Cloruro de hidrógeno anhidro", 1, 0);
    addHistory("2810", "Sarín");
    addHistory("1090", "Acetona");
    frmSummary* f = openHistory();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(shownRows(*f), 6);

    struct Row {
        QString guide, tih, dwrm, dwrmTip, supp;
        bool bold, green;
    };
    const QString tihTip = "Substancia tóxica por inhalación";
    const QString mraTip = "Materiales peligrosos reactivos al agua que producen gases toxicos";
    const QString qbTip = "Agente Químico y/o biológico";
    const std::vector<Row> rows = {
        {"125", "RIT", "", "", "", true, false},
        {"116P", "", "", "", "", true, false},
        {"125", "RIT", "MRA", mraTip, "(seco)", true, true},
        {"125", "RIT", "", "", "", false, true},
        {"153", "RIT", "Q/B", qbTip, "", true, false},
        {"127", "", "", "", "", true, false},
    };
    for (int i = 0; i < int(rows.size()); ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        EXPECT_EQ(f->cmdGuide[i].Caption(), r.guide);
        EXPECT_EQ(f->cmdGuide[i].Tag(), r.guide);
        EXPECT_EQ(f->cmdGuide[i].ToolTipText(), productLine(r.guide.left(3).toInt()));
        EXPECT_EQ(f->txtMat[i].ToolTipText(), f->txtMat[i].Text());
        EXPECT_EQ(f->txtMat[i].Tag(), r.supp);
        EXPECT_EQ(f->lblTIH[i].Caption(), r.tih);
        EXPECT_EQ(f->lblTIH[i].Visible(), !r.tih.isEmpty());
        EXPECT_EQ(f->lblTIH[i].ToolTipText(), r.tih.isEmpty() ? "" : tihTip);
        EXPECT_EQ(f->lblDWRM[i].Caption(), r.dwrm);
        EXPECT_EQ(f->lblDWRM[i].Visible(), !r.dwrm.isEmpty());
        EXPECT_EQ(f->lblDWRM[i].ToolTipText(), r.dwrmTip);
        // Summary.Bold applies to the ID label, the name box and the guide button together.
        for (const rt::StyledControl* c : {static_cast<rt::StyledControl*>(&f->lblID[i]),
                                           static_cast<rt::StyledControl*>(&f->txtMat[i]),
                                           static_cast<rt::StyledControl*>(&f->cmdGuide[i])})
            EXPECT_EQ(c->Font().bold, r.bold);
        // High_green colours the four label and name cells of the row. Otherwise they stay white.
        const rt::Color back = r.green ? kGreen : rt::vbWhite;
        EXPECT_EQ(f->lblID[i].BackColor(), back);
        EXPECT_EQ(f->txtMat[i].BackColor(), back);
        EXPECT_EQ(f->lblDWRM[i].BackColor(), back);
        EXPECT_EQ(f->lblTIH[i].BackColor(), back);
    }
}

TEST_F(SummaryTest, AMaterialSpilledInWaterReopensItsGuideWithTheWaterRowUnasked)
{
    // The first entry of the history, opened from the index: spilled in water, the warning
    // answered Yes opens the history.
    exec("DELETE FROM Water; DELETE FROM Green;"
         "INSERT INTO Water (ID, First_product, First_ID, First_name_search, Second_product, Second_ID, "
         "Second_name_search) VALUES ('1754', 'Cloruro de hidrógeno (HCl)', '1050', 'Cloruro de hidrógeno anhidro', "
         "'Dióxido de azufre (SO2)', '1079', 'Dióxido de azufre');"
         "INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) VALUES "
         "(1754, 'Ácido clorosulfónico (cuando es derramado en el agua)', 'water row')");
    setMaterials({{"1050", "Cloruro de hidrógeno anhidro", 125, 1},
                  {"1079", "Dióxido de azufre", 125, 1},
                  {"1754", "Ácido clorosulfónico", 137, 0, "W"}});
    // The history starts empty, so any window that opens here was produced by the index path
    // alone.
    ASSERT_TRUE(General::g_Summary_empty);
    frmPages& index = openIndex(0);
    // Two Yes answers are queued, one for each question the index's guide button asks before it
    // opens the history.
    rt::testing::answerNext(rt::vbYes);
    rt::testing::answerNext(rt::vbYes);
    index.cmdGuide[2].press();
    processEvents();

    frmSummary* f = rt::Forms::find<frmSummary>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(rt::Forms::active(), f);
    ASSERT_EQ(shownRows(*f), 3);
    struct Row {
        QString id;
        bool bold, green;
    };
    // The spilled material is bold and green. The two gases are listed green but not bold,
    // matching how addHistory would store them with green 1 and bold 0.
    const std::vector<Row> rows = {{"1754", true, true}, {"1050", false, true}, {"1079", false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id.toStdString());
        const int i = rowOf(*f, r.id);
        ASSERT_GE(i, 0);
        EXPECT_EQ(f->txtMat[i].Font().bold, r.bold);
        EXPECT_EQ(f->lblID[i].Font().bold, r.bold);
        EXPECT_EQ(f->cmdGuide[i].Font().bold, r.bold);
        EXPECT_EQ(f->txtMat[i].BackColor(), r.green ? kGreen : rt::vbWhite);
        EXPECT_EQ(f->lblDWRM[i].BackColor(), r.green ? kGreen : rt::vbWhite);
    }

    // Messages are counted before the press so that a new question would show up as a size change.
    const size_t before = rt::testing::messages().size();
    f->cmdGuide[rowOf(*f, "1754")].press();
    processEvents();
    EXPECT_EQ(rt::testing::messages().size(), before);  // no question this time
    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblNameProduct.Caption(), "Ácido clorosulfónico, Número de identificación 1754");
    ASSERT_TRUE(page->cmdIIPAD.Visible());
    // The page's stored query is run to prove it selects the water row and not some other row for
    // 1754.
    engine::Recordset rs = General::g_db.OpenRecordset(page->cmdIIPAD_query);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text("SP_Isolate_meters"), "water row");
    EXPECT_EQ(page->cmdPrint.Tag(), " " + kWater);
    // Reopening a guide adds nothing to the history.
    EXPECT_EQ(summary().size(), 3u);
}

TEST_F(SummaryTest, GuideButtonSetsTheDistancesRowByTheRowsMarks)
{
    struct Case {
        const char* what;
        Material m;
        int green;
        std::optional<QString> rowName;  // none: distances button hidden
        QString printTag;
        QString edited;                  // typed over the name before pressing
    };
    // Each Material lists ID, name, guide, RIT flag and mark letters, with supplementary text
    // last. The expected print Tag is a space plus a suffix, chosen by marks, green flag and
    // Supp_text. For example, MRA on a green row gives the water suffix, while MRA with RIT on a
    // row that is not green gives the land suffix.
    const std::vector<Case> cases = {
        {"no marks", {"1090", "Acetona", 127}, 0, std::nullopt, ""},
        {"RIT, empty Supp_text", {"1005", "Amoníaco anhidro", 125, 1}, 0, "Amoníaco anhidro ", " "},
        {"RIT with Supp_text", {"1017", "Cloro", 124, 1, "", "", "", "(gas)"}, 0, "Cloro (gas)", " (gas)"},
        // Values a helper that pasted them into SQL text would have broken: a quote, a placeholder.
        {"RIT, a name with a quote and a per cent sign",
         {"2685", "N,N'-Dietiletilendiamina %1", 132, 1, "", "", "", "(líquido)"}, 0,
         "N,N'-Dietiletilendiamina %1 (líquido)", " (líquido)"},
        {"RIT, edited name", {"1017", "Cloro", 124, 1, "", "", "", "(gas)"}, 0, "Cloro líquido (gas)", " (gas)",
         "Cloro líquido"},
        {"Q/B and RIT: the weapon row without Supp_text", {"2810", "HD", 153, 1, "", "Z", "", "(destilada)"}, 0,
         "HD " + kWeapon, " " + kWeapon},
        {"Q/B only", {"1694", "CA", 159, 0, "", "Z"}, 0, std::nullopt, ""},
        {"MRA on green", {"1754", "Ácido clorosulfónico", 137, 0, "W"}, 1, "Ácido clorosulfónico " + kWater,
         " " + kWater},
        {"MRA on green with Supp_text", {"1754", "Ácido X", 137, 0, "W", "", "", "(sol)"}, 1,
         "Ácido X " + kWater + "(sol)", " " + kWater},
        {"MRA not green", {"1754", "Ácido clorosulfónico", 137, 0, "W"}, 0, std::nullopt, ""},
        {"MRA and RIT on green", {"1741", "Tricloruro de boro", 125, 1, "W", "", "", "(seco)"}, 1,
         "Tricloruro de boro " + kWater + "(seco)", " " + kWater},
        {"MRA and RIT not green", {"1741", "Tricloruro de boro", 125, 1, "W", "", "", "(seco)"}, 0,
         "Tricloruro de boro " + kLand + "(seco)", " " + kLand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds its material, its single history row and any Green row from nothing.
        exec("DELETE FROM Summary; DELETE FROM Green");
        // Clears recorded messages so that the check for no messages sees only this case's
        // messages.
        rt::testing::reset();
        setMaterials({c.m});
        addHistory(c.m.id, c.m.name, c.green, 1);
        // The Green row is named exactly as the page must look it up. A lookup built from a
        // different name returns no row, and the count check below fails.
        if (c.rowName)
            exec(engine::Query("INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) VALUES (?, ?, 'row')",
                               {c.m.id.toInt(), *c.rowName}));
        frmSummary* f = openHistory();
        ASSERT_NE(f, nullptr);
        // An edited name replaces the stored one on the page and in the lookup. For example,
        // "Cloro líquido" gives "Cloro líquido (gas)" as the Green row name.
        const QString name = c.edited.isEmpty() ? c.m.name : c.edited;
        if (!c.edited.isEmpty())
            f->txtMat[0].setText(c.edited);
        f->cmdGuide[0].press();
        processEvents();

        EXPECT_TRUE(rt::testing::messages().empty());
        frmGuidePage* page = rt::Forms::find<frmGuidePage>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->lblGuide.Caption(), "GUIA " + QString::number(c.m.guide));
        EXPECT_EQ(page->lblNameProduct.Caption(), name + ", Número de identificación " + c.m.id);
        EXPECT_EQ(page->cmdPrint.Tag(), c.printTag);
        ASSERT_EQ(page->cmdIIPAD.Visible(), c.rowName.has_value());
        if (c.rowName) {
            // The page's query must be the one greenRowQuery builds from the ID and the row name.
            EXPECT_EQ(page->cmdIIPAD_query, lookup::greenRowQuery(c.m.id, *c.rowName));
            engine::Recordset rs = General::g_db.OpenRecordset(page->cmdIIPAD_query);
            EXPECT_EQ(rs.RecordCount(), 1);
            EXPECT_EQ(page->cmdPrint.Left(), page->lblGuide.Left());
            // The distances button stands 120 to the right of the print button, on the same line.
            EXPECT_EQ(page->cmdIIPAD.Left(), page->cmdPrint.Left() + page->cmdPrint.Width() + 120);
            EXPECT_EQ(page->cmdIIPAD.Top(), page->cmdPrint.Top());
        }
        // Opening a guide from the history does not record it again.
        EXPECT_EQ(summary().size(), 1u);
    }
}

TEST_F(SummaryTest, DeletingTickedRowsRemovesExactlyThose)
{
    setPlainMaterials(4);
    // Material 1001 is listed twice: deleting one of its rows leaves the other.
    for (const QString& id : {"1000", "1001", "1002", "1001", "1003"})
        addHistory(id, "Material 00" + id.right(1));
    frmSummary* f = openHistory();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(shownRows(*f), 5);

    const int first1001 = rowOf(*f, "1001");
    ASSERT_GE(rowOf(*f, "1001", first1001 + 1), 0);
    const int row1002 = rowOf(*f, "1002");
    tick(*f, first1001);
    EXPECT_TRUE(f->cmdDeleteItem.Enabled());
    // Delete stays enabled while any row is ticked, and goes disabled only when the last tick is
    // removed.
    tick(*f, row1002);
    QTest::mouseClick(f->chkDelete[row1002].widget(), Qt::LeftButton);  // untick one again
    EXPECT_TRUE(f->cmdDeleteItem.Enabled());
    QTest::mouseClick(f->chkDelete[first1001].widget(), Qt::LeftButton);
    EXPECT_FALSE(f->cmdDeleteItem.Enabled());
    tick(*f, first1001);
    tick(*f, row1002);
    // Keeps the Key of the first 1001 row, so the check can show that exactly that row went and
    // not its twin.
    const QString deletedKey = f->lblID[first1001].Tag();
    f->cmdDeleteItem.press();
    processEvents();

    EXPECT_EQ(historyIds(), (std::vector<QString>{"1000", "1001", "1003"}));
    engine::Recordset left = General::g_db.OpenRecordset(
        engine::Query("SELECT Key FROM Summary WHERE Key = ?", {deletedKey.toLongLong()}));
    EXPECT_EQ(left.RecordCount(), 0);
    ASSERT_TRUE(rt::Forms::isLoaded<frmSummary>());
    EXPECT_EQ(shownRows(*f), 3);
    EXPECT_GE(rowOf(*f, "1001"), 0);
    EXPECT_EQ(rowOf(*f, "1002"), -1);
    // The frame shrinks to three rows: 720 + 855 + 180 = 1755.
    EXPECT_EQ(f->frmData.Height(), 720 + 3 * 285 + 180);
    // After the reload, slot 1 holds a different row, and its tick is cleared with the rest.
    EXPECT_EQ(f->chkDelete[1].Value(), 0);
    EXPECT_FALSE(f->cmdDeleteItem.Enabled());
    EXPECT_EQ(f->MousePointer(), rt::vbDefault);
    EXPECT_FALSE(General::g_Summary_empty);
}

TEST_F(SummaryTest, DeletingTheLastRowsClosesTheHistoryAndGreysItsMenuItem)
{
    setPlainMaterials(2);
    addHistory("1000", "Material 000");
    addHistory("1001", "Material 001");
    databasePath();
    General::Main();  // the main window with its menus, on the same database
    processEvents();
    ASSERT_NE(General::g_MainForm, nullptr);
    frmMain& main = *General::g_MainForm;
    ASSERT_FALSE(General::g_Summary_empty);
    // The View menu's items update their enabled state when the menu is about to show, so the
    // signal is emitted by hand.
    emit main.mnuView->aboutToShow();
    ASSERT_TRUE(main.mnuViewSummary->isEnabled());

    main.mnuViewSummary->trigger();
    processEvents();
    frmSummary* f = rt::Forms::find<frmSummary>();
    ASSERT_NE(f, nullptr);
    tick(*f, 0);
    tick(*f, 1);
    f->cmdDeleteItem.press();
    processEvents();

    EXPECT_TRUE(summary().empty());
    EXPECT_FALSE(rt::Forms::isLoaded<frmSummary>());
    // Removing every row closes the window and marks the history empty. The menu then greys its
    // item.
    EXPECT_TRUE(General::g_Summary_empty);
    emit main.mnuView->aboutToShow();
    EXPECT_FALSE(main.mnuViewSummary->isEnabled());
    // The click handler is called directly because the toolbar button reaches it without going
    // through the greyed menu item.
    main.mnuViewSummary_Click();  // the toolbar's history button does nothing either
    processEvents();
    EXPECT_FALSE(rt::Forms::isLoaded<frmSummary>());
}

TEST_F(SummaryTest, ClearAllAsksFirst)
{
    plainHistory(3);
    frmSummary* f = openHistory();
    ASSERT_NE(f, nullptr);

    // No leaves the rows, the window and the flag as they were.
    rt::testing::answerNext(rt::vbNo);
    f->cmdClearSum.press();
    processEvents();
    EXPECT_EQ(summary().size(), 3u);
    EXPECT_TRUE(rt::Forms::isLoaded<frmSummary>());
    EXPECT_FALSE(General::g_Summary_empty);

    rt::testing::answerNext(rt::vbYes);
    f->cmdClearSum.press();
    processEvents();
    EXPECT_TRUE(summary().empty());
    EXPECT_FALSE(rt::Forms::isLoaded<frmSummary>());
    EXPECT_TRUE(General::g_Summary_empty);

    const auto& got = rt::testing::messages();
    ASSERT_EQ(got.size(), 2u);
    for (const auto& m : got) {
        EXPECT_EQ(m.text, kClearQuestion);
        // Both questions carry the same text, style and title.
        EXPECT_EQ(m.style, 36);
        EXPECT_EQ(m.title, kTitle);
    }
}

// A database that refuses the change (a read-only file, a full disk, a failing disk): the user
// learns why, and the window, its ticks and the history stay as they were.
TEST_F(SummaryTest, AHistoryThatCannotBeChangedStaysAndSaysWhy)
{
    const QString readOnly = ": la base de datos no admite cambios (archivo o carpeta de sólo lectura).";
    const QString full = ": el disco está lleno. No se perdió nada de lo que ya estaba en el resumen; libere "
                         "espacio en el disco y vuelva a intentarlo.";
    const QString failing = ": no se pudo leer o escribir en el disco (error de entrada/salida). Revise el disco "
                            "y vuelva a intentarlo.";
    // 0 is not a system error value, so it can mark the read-only case.
    constexpr int kReadOnly = 0;  // in place of a system error: every write refused as by a read-only file
    struct Case {
        rt::CommandButton frmSummary::*button;
        int systemError;
        // The clear button takes Yes for its question first. Every case then answers 1 to the
        // error box.
        std::vector<int> answers;
        std::vector<QString> texts;
    };
    const Case cases[] = {
        {&frmSummary::cmdDeleteItem, kReadOnly, {1}, {"No se pudo borrar la selección del resumen" + readOnly}},
        {&frmSummary::cmdClearSum, kReadOnly, {rt::vbYes, 1}, {kClearQuestion, "No se pudo borrar el resumen" + readOnly}},
        {&frmSummary::cmdDeleteItem, ENOSPC, {1}, {"No se pudo borrar la selección del resumen" + full}},
        {&frmSummary::cmdClearSum, ENOSPC, {rt::vbYes, 1}, {kClearQuestion, "No se pudo borrar el resumen" + full}},
        {&frmSummary::cmdClearSum, EIO, {rt::vbYes, 1}, {kClearQuestion, "No se pudo borrar el resumen" + failing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.back().toStdString());
        rt::testing::reset();
        // A previous case may have left the database read-only. Without this the DELETE and the
        // inserts below would fail.
        exec("PRAGMA query_only = OFF");
        exec("DELETE FROM Summary");
        plainHistory(3);
        frmSummary* f = openHistory();
        ASSERT_NE(f, nullptr);
        tick(*f, 0);
        tick(*f, 2);
        // The disk fault lasts only while this holds a value. It is released after the press so
        // the checks below can read the table.
        std::optional<RefusedWrites> disk;
        if (c.systemError == kReadOnly)
            exec("PRAGMA query_only = ON");
        else
            disk.emplace(c.systemError);

        for (int a : c.answers)
            rt::testing::answerNext(a);
        (f->*c.button).press();
        processEvents();
        disk.reset();

        const auto& got = rt::testing::messages();
        // Delete shows only the error; clear shows its question and then the error.
        ASSERT_EQ(got.size(), c.texts.size());
        EXPECT_EQ(got.back().text, c.texts.back());
        EXPECT_EQ(got.back().style, 48);
        EXPECT_EQ(got.back().title, kTitle);
        // The window, its ticks and the history as they were.
        ASSERT_EQ(rt::Forms::find<frmSummary>(), f);
        EXPECT_EQ(shownRows(*f), 3);
        // The ticks on rows 0 and 2 survive the failed change.
        EXPECT_EQ(f->chkDelete[0].Value(), 1);
        EXPECT_EQ(f->chkDelete[1].Value(), 0);
        EXPECT_EQ(f->chkDelete[2].Value(), 1);
        EXPECT_TRUE(f->cmdDeleteItem.Enabled());
        EXPECT_EQ(f->MousePointer(), rt::vbDefault);
        EXPECT_FALSE(General::g_Summary_empty);
        EXPECT_EQ(historyIds(), (std::vector<QString>{"1000", "1001", "1002"}));
    }
    // Turns the read-only switch off again so later tests can write.
    exec("PRAGMA query_only = OFF");
}

TEST_F(SummaryTest, AHistoryWithNothingToListClosesAtOnce)
{
    // Rows whose material is not in the index are never listed.
    plainHistory(2);
    // The materials stay, but the only history row names ID 9999, which is not among them.
    exec("DELETE FROM Summary");
    addHistory("9999", "No listado");
    // The window closes on its own without a message, and the history is marked empty.
    EXPECT_EQ(openHistory(), nullptr);
    EXPECT_TRUE(General::g_Summary_empty);
    EXPECT_TRUE(rt::testing::messages().empty());

    // With nothing recorded the opener does nothing at all.
    General::g_Summary_empty = true;
    General::Open_summary();
    processEvents();
    EXPECT_FALSE(rt::Forms::isLoaded<frmSummary>());
}

TEST_F(SummaryTest, IndexButtonsOpenTheirViewAndKeepTheHistoryOpen)
{
    setMaterials({{"1005", "Amoníaco anhidro", 125, 1}, {"2810", "Sarín", 153, 1, "", "Z"}});
    addHistory("1005", "Amoníaco anhidro");
    struct Case {
        rt::CommandButton frmSummary::*button;
        QString caption;
        short order;
        bool chem;
    };
    // Each index button opens the index with its own caption, sort order and chemical-weapon flag.
    // Alphabetical is the only one with order 1.
    for (const Case& c : {Case{&frmSummary::cmdIDNumber, "Indice numérico", 0, false},
                          Case{&frmSummary::cmdMaterial, "Indice alfabético", 1, false},
                          Case{&frmSummary::cmdChemWeap, "Indice de Arma Quimica", 0, true}}) {
        SCOPED_TRACE(c.caption.toStdString());
        frmSummary* f = openHistory();
        ASSERT_NE(f, nullptr);
        (f->*c.button).press();
        processEvents();
        frmPages* index = rt::Forms::find<frmPages>();
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->Caption(), c.caption);
        EXPECT_EQ(General::g_Pages_order, c.order);
        EXPECT_EQ(General::g_Pages_chem, c.chem);
        // The history window stays loaded behind the index it opened.
        EXPECT_EQ(rt::Forms::find<frmSummary>(), f);
        EXPECT_EQ(f->MousePointer(), rt::vbDefault);
    }
}

TEST_F(SummaryTest, TheIndexHistoryButtonOpensTheHistory)
{
    plainHistory(2);
    General::g_Summary_empty = false;
    frmPages& index = openIndex(0);
    index.cmdReport.press();
    processEvents();
    frmSummary* f = rt::Forms::find<frmSummary>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(shownRows(*f), 2);
    EXPECT_EQ(rt::Forms::active(), f);
}

TEST_F(SummaryTest, AHistoryThatCannotBeReadLeavesTheIndexReadyAndIsNotKept)
{
    plainHistory(2);
    General::g_Summary_empty = false;
    frmPages& index = openIndex(0);
    {
        // The database stays held only inside this block. It is released before the retry below.
        HeldDatabase held(databasePath());
        index.cmdReport.press();
        processEvents();
    }
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    // Exactly one message, with the style this test expects for the read error.
    EXPECT_EQ(rt::testing::messages()[0].style, 16);
    EXPECT_TRUE(index.Enabled());
    EXPECT_EQ(index.MousePointer(), rt::vbDefault);
    EXPECT_FALSE(rt::Forms::isLoaded<frmSummary>());
    // The failed window must not linger as an MDI child. Only the index's window may remain.
    for (QMdiSubWindow* s : rt::Forms::mdiArea()->subWindowList())
        EXPECT_EQ(s, index.window()) << "a window left among the child windows";

    // The next opening reads the history anew.
    index.cmdReport.press();
    processEvents();
    frmSummary* f = rt::Forms::find<frmSummary>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(shownRows(*f), 2);
    EXPECT_TRUE(f->Visible());
}

TEST_F(SummaryTest, TheLastRowAndTheButtonTextsStandClearOfTheirEdges)
{
    for (int rows : {1, 7, 15}) {
        SCOPED_TRACE(rows);
        exec("DELETE FROM Summary");
        plainHistory(rows);
        frmSummary* f = openHistory();
        ASSERT_NE(f, nullptr);
        // The frame's edge stays at least 120 below the last row.
        EXPECT_GE(f->frmData.Height() - (f->txtMat[rows - 1].Top() + f->txtMat[rows - 1].Height()), 120);
        EXPECT_GE(f->frmDelete.Top(), f->frmData.Top() + f->frmData.Height());
    }

    // Every button holds its text with room to spare on both sides, in a row inside its frame.
    frmSummary* f = rt::Forms::find<frmSummary>();
    ASSERT_NE(f, nullptr);
    // The buttons are listed left to right. Each must start past the right edge of the one before.
    const rt::CommandButton* buttons[] = {&f->cmdDeleteItem, &f->cmdClearSum, &f->cmdIDNumber, &f->cmdMaterial,
                                          &f->cmdChemWeap};
    double right = 0;
    for (const rt::CommandButton* b : buttons) {
        QString text = b->Caption();
        text.remove('&');
        SCOPED_TRACE(text.toStdString());
        // The accelerator '&' is removed before measuring. The text plus 120 twips on each side
        // must fit in the button.
        EXPECT_LE(rt::textWidthTwips(b->Font(), text) + 2 * 120, b->Width());
        EXPECT_GT(b->Left(), right);
        right = b->Left() + b->Width();
    }
    // The last button ends at least 60 twips inside frmDelete.
    EXPECT_LE(right, f->frmDelete.Width() - 60);
}

TEST_F(SummaryTest, LayoutKeepsAMinimumSizeAndWidensTheNameColumnOnly)
{
    plainHistory(3);
    frmSummary* f = openHistory();
    ASSERT_NE(f, nullptr);

    // A size below the minimum is clamped back to 9480 × 6585.
    f->Move(0, 0, 6000, 4000);
    processEvents();
    EXPECT_EQ(f->Width(), 9480);
    EXPECT_EQ(f->Height(), 6585);

    auto checkRow = [&](int i) {
        // The scroll bar is 255 wide and 120 in from the frame's right edge, and the row's columns
        // are laid out leftward from it. DWRM, TIH and the guide button each keep a 60 twip gap.
        EXPECT_EQ(f->vscData.Left(), f->frmData.Width() - 120 - 255);
        EXPECT_EQ(f->lblDWRM[i].Width(), 735);
        EXPECT_EQ(f->lblTIH[i].Width(), 735);
        EXPECT_EQ(f->lblDWRM[i].Left() + 735, f->vscData.Left() - 60);
        EXPECT_EQ(f->lblTIH[i].Left() + 735, f->lblDWRM[i].Left() - 60);
        EXPECT_EQ(f->cmdGuide[i].Left() + 1215, f->lblTIH[i].Left() - 60);
        EXPECT_EQ(f->chkDelete[i].Left(), 320);
        // On the left, the check box is at 320. The ID label is 255 + 240 further right, at 815,
        // and the name box follows 720 + 60 after it.
        EXPECT_EQ(f->lblID[i].Left(), 320 + 255 + 240);
        EXPECT_EQ(f->txtMat[i].Left(), f->lblID[i].Left() + 720 + 60);
        EXPECT_EQ(f->txtMat[i].Left() + f->txtMat[i].Width(), f->cmdGuide[i].Left() - 60);
    };
    const double nameWidth = f->txtMat[0].Width();
    const double frameWidth = f->frmData.Width();
    checkRow(0);

    // The form is 12480 − 9480 = 3000 twips wider than the minimum. The frame grows by that much
    // and only the name column takes it.
    f->Move(0, 0, 12480, 7000);
    processEvents();
    EXPECT_EQ(f->frmData.Width(), f->ScaleWidth() - 240);
    EXPECT_EQ(f->txtMat[0].Width() - nameWidth, f->frmData.Width() - frameWidth);
    EXPECT_EQ(f->txtMat[0].Width() - nameWidth, 3000);
    EXPECT_EQ(f->cmdGuide[2].Width(), 1215);
    EXPECT_EQ(f->lblID[2].Width(), 720);
    checkRow(2);
    EXPECT_EQ(f->lblSpecHaz.Left(), f->lblTIH[0].Left() + 30);
    EXPECT_EQ(f->lblMatText.Left(), f->txtMat[0].Left());
    // Header labels follow their columns. The guide and ID headers are centred over the 1215 and
    // 720 widths.
    EXPECT_EQ(f->lblGuideTxt.Left(), f->cmdGuide[0].Left() + (1215 - f->lblGuideTxt.Width()) / 2);
    EXPECT_EQ(f->lblIDText.Left(), f->lblID[0].Left() + (720 - f->lblIDText.Width()) / 2);
    EXPECT_TRUE(f->frmData.Visible());
}

}  // namespace
