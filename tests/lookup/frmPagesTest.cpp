// The material index: views, marks, counts, paging and layout.
#include <QScrollBar>
#include <QTest>

#include "LookupFixture.h"
#include "support/HeldDatabase.h"

using General::g_rsPages;

namespace {

// Mark colour the number and chemical views are expected to set.
constexpr rt::Color kYellow = 65535;
// Mark colour of the name view; the prepared-list tests set it themselves before opening.
const rt::Color kCyan = rt::rgb(0, 255, 255);

// What one index row should show: number, guide button caption, name, name box tag, and the texts
// of the two mark cells; an empty mark text means that cell is hidden.
struct ShownRow {
    QString id;
    QString guide;
    QString name;
    QString tag;
    QString reaction;
    QString dwrm;
};

// Covers each mark: PIH 1 gives RIT, water W gives MRA, weapon Z gives Q/B and a tag suffix,
// polymer P adds P to the guide caption; two rows share 2810 and two carry extra text.
std::vector<Material> markedMaterials()
{
    // In number order; the names sort differently.
    return {
        {"1005", "Amoníaco anhidro", 125, 1},
        {"1017", "Cloro", 124, 1, "", "", "", "(gas)"},
        {"1090", "Acetona", 127},
        {"1741", "Tricloruro de boro", 125, 1, "W"},
        {"1754", "Ácido clorosulfónico", 137, 0, "W"},
        {"2810", "Sarín", 153, 1, "", "Z"},
        {"2810", "HD", 153, 1, "", "Z", "", "(mostaza destilada) "},
        {"1694", "CA", 159, 0, "W", "Z"},
        {"1086", "Cloruro de vinilo", 116, 0, "", "", "P"},
    };
}

// Checks row i against want; the number and name cells must take markColor when either mark is
// shown and white when neither is, and the mark cells' own colours are checked only on marked
// rows.
void expectRow(frmPages& f, int i, const ShownRow& want, rt::Color markColor)
{
    SCOPED_TRACE("row " + std::to_string(i) + " " + want.name.toStdString());
    EXPECT_EQ(f.lblID[i].Caption(), want.id);
    EXPECT_EQ(f.cmdGuide[i].Caption(), want.guide);
    EXPECT_EQ(f.txtMaterial[i].Text(), want.name);
    EXPECT_EQ(f.txtMaterial[i].ToolTipText(), want.name);
    EXPECT_EQ(f.txtMaterial[i].Tag(), want.tag);
    EXPECT_EQ(f.lblReaction[i].Caption(), want.reaction);
    EXPECT_EQ(f.lblReaction[i].Visible(), !want.reaction.isEmpty());
    EXPECT_EQ(f.lblReaction[i].ToolTipText(),
              want.reaction.isEmpty() ? QString() : QString("Substancia tóxica por inhalación"));
    EXPECT_EQ(f.lblDWRM[i].Caption(), want.dwrm);
    EXPECT_EQ(f.lblDWRM[i].Visible(), !want.dwrm.isEmpty());
    // The MRA and Q/B cells each have their own tooltip; any other text, including none, expects
    // an empty tooltip.
    const QString dwrmTip = want.dwrm == "MRA"   ? "Materiales peligrosos reactivos al agua que producen gases toxicos"
                            : want.dwrm == "Q/B" ? "Agente Químico y/o biológico"
                                                 : "";
    EXPECT_EQ(f.lblDWRM[i].ToolTipText(), dwrmTip);
    const bool marked = !want.reaction.isEmpty() || !want.dwrm.isEmpty();
    EXPECT_EQ(f.lblID[i].BackColor(), marked ? markColor : rt::vbWhite);
    EXPECT_EQ(f.txtMaterial[i].BackColor(), marked ? markColor : rt::vbWhite);
    if (marked) {
        EXPECT_EQ(f.lblReaction[i].BackColor(), markColor);
        EXPECT_EQ(f.lblDWRM[i].BackColor(), markColor);
    }
    EXPECT_TRUE(f.lblID[i].Visible());
    EXPECT_TRUE(f.cmdGuide[i].Visible());
    EXPECT_TRUE(f.txtMaterial[i].Visible());
}

// An empty MDI child whose only use is to take the focus away from the index.
class OtherWindow : public rt::Form {
public:
    OtherWindow() : rt::Form(rt::FormKind::MdiChild) {}
};

// The 0-based index in the list of the record the result stands on.
int currentIndex()
{
    // Subtracts the row of the saved first-record bookmark, so 0 means the result stands on its
    // first record.
    return int(g_rsPages.bookmark().row - General::g_Pages_bookmark.row);
}

}  // namespace

TEST_F(LookupFixture, NumberViewShowsMarksColoursQualifiersAndPolymerization)
{
    setMaterials(markedMaterials());
    frmPages& f = openIndex(0);

    EXPECT_EQ(f.Caption(), "Indice numérico");
    EXPECT_TRUE(f.optYellow.Value());
    EXPECT_EQ(General::g_Pages_color, kYellow);
    const QString weapon = "(cuando es utilizado como una arma)";
    const std::vector<ShownRow> want = {
        {"1005", "125", "Amoníaco anhidro", "", "RIT", ""},
        {"1017", "124", "Cloro", "(gas)", "RIT", ""},
        {"1090", "127", "Acetona", "", "", ""},
        {"1741", "125", "Tricloruro de boro", "", "RIT", "MRA"},
        {"1754", "137", "Ácido clorosulfónico", "", "", "MRA"},
        {"2810", "153", "Sarín", weapon, "RIT", "Q/B"},
        {"2810", "153", "HD", "(mostaza destilada) " + weapon, "RIT", "Q/B"},
        {"1694", "159", "CA", weapon, "", "Q/B"},
        {"1086", "116P", "Cloruro de vinilo", "", "", ""},
    };
    for (size_t i = 0; i < want.size(); ++i)
        expectRow(f, int(i), want[i], kYellow);
    // The guide tooltip is the guide's code-2 sentence; the next check makes sure it is not empty,
    // so the equality is not just between two empty strings.
    EXPECT_EQ(f.cmdGuide[0].ToolTipText(), productLine(125));
    EXPECT_FALSE(f.cmdGuide[0].ToolTipText().isEmpty());
    EXPECT_EQ(f.cmdGuide[8].ToolTipText(), productLine(116));
    EXPECT_EQ(f.lblNbrMatch.Caption(), "9 similares");
}

TEST_F(LookupFixture, NameViewUsesNameOrderCyanAndNameFirstColumns)
{
    setMaterials(markedMaterials());
    frmPages& f = openIndex(1);

    EXPECT_EQ(f.Caption(), "Indice alfabético");
    EXPECT_TRUE(f.optBlue.Value());
    EXPECT_EQ(General::g_Pages_color, kCyan);
    // Rows follow Blue_Key: Acetona, Amoníaco anhidro, then CA, because the capital A sorts before
    // the l of Cloro.
    expectRow(f, 0, {"1090", "127", "Acetona", "", "", ""}, kCyan);
    expectRow(f, 1, {"1005", "125", "Amoníaco anhidro", "", "RIT", ""}, kCyan);
    expectRow(f, 2, {"1694", "159", "CA", "(cuando es utilizado como una arma)", "", "Q/B"}, kCyan);

    // Name, guide, number from the left; all clear of the mark cells.
    EXPECT_EQ(f.txtMaterial[0].Left(), 120);
    EXPECT_LT(f.txtMaterial[0].Left() + f.txtMaterial[0].Width(), f.cmdGuide[0].Left());
    EXPECT_LT(f.cmdGuide[0].Left() + f.cmdGuide[0].Width(), f.lblID[0].Left());
    // At least 60 between the number cell and the first mark cell.
    EXPECT_LE(f.lblID[0].Left() + f.lblID[0].Width() + 60, f.lblReaction[0].Left());
}

TEST_F(LookupFixture, ChemicalViewListsOnlyAgents)
{
    setMaterials(markedMaterials());
    // Only the three Z rows are listed, in list order, and they keep the yellow marks.
    frmPages& f = openIndex(0, true);

    EXPECT_EQ(f.Caption(), "Indice de Arma Quimica");
    EXPECT_TRUE(f.optChem.Value());
    EXPECT_EQ(f.lblNbrMatch.Caption(), "3 similares");
    EXPECT_EQ(f.txtMaterial[0].Text(), "Sarín");
    EXPECT_EQ(f.txtMaterial[1].Text(), "HD");
    EXPECT_EQ(f.txtMaterial[2].Text(), "CA");
    EXPECT_FALSE(f.txtMaterial[3].Visible());
    EXPECT_EQ(f.lblID[0].BackColor(), kYellow);
}

TEST_F(LookupFixture, MaterialWithoutProductLineIsNotListed)
{
    // The 9999 row refers to guide 999; only 1005 is listed and counted.
    setMaterials({{"1005", "Amoníaco anhidro", 125, 1}, {"9999", "Sin guía", 999}});
    frmPages& f = openIndex(0);
    EXPECT_EQ(f.lblNbrMatch.Caption(), "1 similares");
    EXPECT_FALSE(f.txtMaterial[1].Visible());
}

TEST_F(LookupFixture, PageSizesAroundFifteenRows)
{
    struct Case {
        int count;
        bool scrollVisible;
        int scrollMax;
        int rowsShown;
    };
    // Fifteen rows fill a page: the scroll bar shows from 15 rows on, with a maximum of the count
    // minus 15, so 15 rows give 0 and 16 give 1.
    for (const Case& c : {Case{3, false, 0, 3}, Case{14, false, 0, 14}, Case{15, true, 0, 15}, Case{16, true, 1, 15}}) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        // Each case rewrites the table and opens the index again on the same fixture.
        setPlainMaterials(c.count);
        frmPages& f = openIndex(0);
        EXPECT_EQ(f.vscData.Visible(), c.scrollVisible);
        if (c.scrollVisible)
            EXPECT_EQ(f.vscData.Max(), c.scrollMax);
        for (int i = 0; i < 15; ++i) {
            const bool shown = i < c.rowsShown;
            EXPECT_EQ(f.lblID[i].Visible(), shown) << i;
            EXPECT_EQ(f.cmdGuide[i].Visible(), shown) << i;
            EXPECT_EQ(f.txtMaterial[i].Visible(), shown) << i;
            if (!shown) {
                EXPECT_FALSE(f.lblReaction[i].Visible()) << i;
                EXPECT_FALSE(f.lblDWRM[i].Visible()) << i;
            }
        }
        const int last = c.rowsShown - 1;
        // The data frame ends 210 below the last shown row, so with 3 rows its bottom follows row
        // 2.
        EXPECT_EQ(f.frmData.Height(), f.txtMaterial[last].Top() + f.txtMaterial[last].Height() + 210 - f.frmData.Top());
        EXPECT_FALSE(f.cmdFirst.Enabled());
        EXPECT_EQ(currentIndex(), 0);
        EXPECT_EQ(f.lblNbrMatch.Caption(), QString::number(c.count) + " similares");
    }
}

TEST_F(LookupFixture, PagingMovesInTheOpenResult)
{
    setPlainMaterials(40);
    frmPages& f = openIndex(0);
    // 40 rows less the 15 on one page leaves 25 positions below the top.
    EXPECT_EQ(f.vscData.Max(), 25);
    EXPECT_FALSE(f.cmdFirst.Enabled());

    // A row added after opening is not seen: paging does not run the query again.
    exec("INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key) "
         "VALUES ('0999', 'Nuevo', 128, 0, 0)");

    f.vscData.setValue(1);  // one row down
    EXPECT_EQ(f.lblID[0].Caption(), "1001");
    EXPECT_EQ(f.lblID[14].Caption(), "1015");
    EXPECT_EQ(currentIndex(), 1);
    EXPECT_TRUE(f.cmdFirst.Enabled());

    // From value 1 a page step lands on 16, so a page moves 15 rows.
    f.vscData.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);  // one page down
    EXPECT_EQ(f.vscData.Value(), 16);
    EXPECT_EQ(f.lblID[0].Caption(), "1016");

    f.vscData.setValue(25);  // the last position: the last 15 rows, the page full
    EXPECT_EQ(f.lblID[0].Caption(), "1025");
    EXPECT_EQ(f.lblID[14].Caption(), "1039");
    EXPECT_TRUE(f.txtMaterial[14].Visible());
    EXPECT_TRUE(f.vscData.Visible());
    EXPECT_EQ(currentIndex(), 25);

    f.cmdFirst.press();
    EXPECT_EQ(f.lblID[0].Caption(), "1000");
    EXPECT_EQ(f.vscData.Value(), 0);
    EXPECT_EQ(currentIndex(), 0);
    EXPECT_FALSE(f.cmdFirst.Enabled());
    // Still 40: the row inserted after opening never entered the result.
    EXPECT_EQ(g_rsPages.RecordCount(), 40);
    // No move raised a message box.
    EXPECT_TRUE(rt::testing::messages().empty());
}

TEST_F(LookupFixture, SwitchingViewsReusesTheWindowAndKeepsColumnsClear)
{
    setPlainMaterials(20);
    frmPages& f = openIndex(0);
    f.vscData.setValue(5);
    // The name width from the number view must survive the switch to the name view.
    const double nameWidth = f.txtMaterial[0].Width();
    EXPECT_EQ(f.txtMaterial[0].Left() + nameWidth + 60, f.lblReaction[0].Left());

    // Choosing the name option rebuilds the list in the same window and goes back to the top,
    // undoing the scroll to 5.
    f.optBlue.setValue(true);
    EXPECT_EQ(f.Caption(), "Indice alfabético");
    EXPECT_EQ(f.vscData.Value(), 0);
    EXPECT_EQ(f.lblID[0].Caption(), "1000");
    EXPECT_EQ(f.txtMaterial[0].Width(), nameWidth);
    EXPECT_EQ(f.txtMaterial[0].Left(), 120);
    EXPECT_EQ(f.lblID[0].Left() + f.lblID[0].Width() + 60, f.lblReaction[0].Left());
    EXPECT_EQ(f.lblNbrMatch.Caption(), "20 similares");
}

TEST_F(LookupFixture, ResizeKeepsMarkCellsAtTheRightOfTheList)
{
    setPlainMaterials(20);
    frmPages& f = openIndex(0);
    EXPECT_EQ(f.WindowState(), 2);
    EXPECT_EQ(f.frmData.Width(), f.ScaleWidth() - 240);
    EXPECT_EQ(f.vscData.Left(), f.frmData.Width() - 120 - 255);
    for (int i : {0, 14}) {
        // The mark cells are laid out leftward from the scroll bar, each 795 wide with 60 between
        // cells.
        EXPECT_EQ(f.lblDWRM[i].Left(), f.vscData.Left() - 795 - 60);
        EXPECT_EQ(f.lblReaction[i].Left(), f.lblDWRM[i].Left() - 795 - 60);
        // In the number view the name starts at 120 + 615 + 60 + 960 + 60 = 1815 and runs to 60
        // short of the RIT cell.
        EXPECT_EQ(f.txtMaterial[i].Left(), 120 + 615 + 60 + 960 + 60);
        EXPECT_EQ(f.txtMaterial[i].Width(), f.lblReaction[i].Left() - f.txtMaterial[i].Left() - 60);
    }
    EXPECT_EQ(f.lblSpecHaz.Left(), f.lblReaction[0].Left() + 30);
    // The guide header is centred over a 960-wide span starting at the guide button.
    EXPECT_EQ(f.lblGuideText.Left(), f.cmdGuide[0].Left() + (960 - f.lblGuideText.Width()) / 2);

    // A smaller window is widened to hold the command row and made high enough for the list.
    f.setWindowState(0);
    processEvents();
    // A 6000 by 4000 window is too small; after the resize it is as wide as the command frame's
    // right edge plus 240 and 6495 high.
    f.Move(0, 0, 6000, 4000);
    processEvents();
    EXPECT_EQ(f.Width(), f.frmControl.Left() + f.frmControl.Width() + 240);
    EXPECT_EQ(f.Height(), 6495);
}

TEST_F(LookupFixture, PreparedListKeepsCaptionToOpenerAndCountsSingular)
{
    setMaterials(markedMaterials());
    struct Case {
        QString where;
        QString count;
    };
    // One match shows the singular "1 similar"; three rows are water-reactive (1741, 1754, 1694),
    // so the plural.
    for (const Case& c : {Case{"Yellow.ID = '1090'", "1 similar"}, Case{"Yellow.Water_reactive = 'W'", "3 similares"}}) {
        General::g_SQL_Pages = engine::Query(
            "SELECT DISTINCT Yellow.*, Sentences.Sentences FROM (Yellow LEFT JOIN Guides_pages ON "
            "Yellow.Guide_Number = Guides_pages.Guide_page) LEFT JOIN Sentences ON Guides_pages.Sentences_key = "
            "Sentences.Key WHERE Sentences.Code = 2 AND " + c.where + " ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key");
        General::g_Pages_color = kCyan;
        frmPages& f = openIndex(2);
        EXPECT_EQ(f.lblNbrMatch.Caption(), c.count);
        // A prepared list selects no view option, is titled Index and puts the names at 120.
        EXPECT_FALSE(f.optYellow.Value() || f.optBlue.Value() || f.optChem.Value());
        EXPECT_EQ(f.txtMaterial[0].Left(), 120);
        EXPECT_EQ(f.Caption(), "Index");
    }
}

TEST_F(LookupFixture, EmptyListCannotBePaged)
{
    setPlainMaterials(30);
    // No row has this ID, so the prepared result is empty.
    const engine::Query nothing("SELECT DISTINCT Yellow.*, Sentences.Sentences FROM (Yellow LEFT JOIN "
                                         "Guides_pages ON Yellow.Guide_Number = Guides_pages.Guide_page) LEFT JOIN "
                                         "Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE "
                                         "Sentences.Code = 2 AND Yellow.ID = 'none'");
    General::g_SQL_Pages = nothing;
    General::g_Pages_color = kCyan;
    frmPages& f = openIndex(2);
    EXPECT_FALSE(f.frmData.Visible());
    EXPECT_FALSE(f.cmdFirst.Enabled());
    // The empty prepared list says "0 similar" while the empty chemical view below says "0
    // similares".
    EXPECT_EQ(f.lblNbrMatch.Caption(), "0 similar");
    EXPECT_TRUE(rt::testing::messages().empty());

    // A view that finds nothing.
    frmPages& chem = openIndex(0, true);
    EXPECT_FALSE(chem.frmData.Visible());
    EXPECT_FALSE(chem.cmdFirst.Enabled());
    EXPECT_EQ(chem.lblNbrMatch.Caption(), "0 similares");

    // A search without matches leaves an empty result behind a page that was not the first.
    frmPages& g = openIndex(0);
    g.vscData.setValue(10);
    ASSERT_TRUE(g.cmdFirst.Enabled());
    // Swaps an empty result in behind a window scrolled to 10, then tries both the top button and
    // the scroll bar.
    g_rsPages = General::g_db.OpenRecordset(nothing);
    g.frmData.setVisible(false);
    g.cmdFirst.press();
    g.vscData.setValue(0);
    EXPECT_FALSE(g.frmData.Visible());
    EXPECT_TRUE(rt::testing::messages().empty());
}

TEST_F(LookupFixture, ActivationTracksHistoryAndInactiveFlag)
{
    setPlainMaterials(5);
    // Set again so the report button starts disabled.
    General::g_Summary_empty = true;
    frmPages& f = openIndex(0);
    EXPECT_FALSE(f.cmdReport.Enabled());
    EXPECT_FALSE(General::g_Pages_inactive);

    // Another window becomes active, then the index again.
    rt::Forms::get<OtherWindow>().SetFocus();
    EXPECT_TRUE(General::g_Pages_inactive);
    General::g_Summary_empty = false;
    f.SetFocus();
    EXPECT_FALSE(General::g_Pages_inactive);
    EXPECT_TRUE(f.cmdReport.Enabled());

    // Unloading leaves the flag clear and closes the shared recordset.
    rt::Forms::Unload(f);
    EXPECT_FALSE(General::g_Pages_inactive);
    EXPECT_FALSE(g_rsPages.isOpen());
}

TEST_F(LookupFixture, OpeningAgainRebuildsTheWindow)
{
    setMaterials(markedMaterials());
    // Kept as a pointer only to compare its address with the window opened next.
    frmPages* first = &openIndex(0);
    first->vscData.setValue(0);
    frmPages& second = openIndex(1);
    // Opening again builds a new window instead of reusing the first, and General records the new
    // order and chemical flag.
    EXPECT_NE(first, &second);
    EXPECT_EQ(General::g_Pages_order, 1);
    EXPECT_FALSE(General::g_Pages_chem);
    EXPECT_EQ(second.Caption(), "Indice alfabético");
    EXPECT_EQ(rt::Forms::active(), &second);
}

TEST_F(LookupFixture, AViewChosenWhileAnotherProgramHoldsTheDatabaseIsToldAndTheIndexStaysUsable)
{
    setPlainMaterials(20);
    frmPages& f = openIndex(0);
    // The real widget is clicked so the choice goes through Qt's mouse handling, as a user's
    // would.
    QWidget* byName = f.optBlue.widget();
    {
        // While another program holds the file, choosing the name view must raise one message of
        // style 16 and leave the same window loaded, enabled and with the default pointer.
        HeldDatabase held(databasePath());
        QTest::mouseClick(byName, Qt::LeftButton, {}, byName->rect().center());
        processEvents();
    }
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::testing::messages()[0].style, 16);
    EXPECT_EQ(f.MousePointer(), rt::vbDefault);
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(rt::Forms::find<frmPages>(), &f);

    // Once the database is free again, the same choice builds the view.
    QTest::mouseClick(byName, Qt::LeftButton, {}, byName->rect().center());
    processEvents();
    EXPECT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(f.Caption(), "Indice alfabético");
    EXPECT_EQ(f.txtMaterial[0].Left(), 120);
    EXPECT_EQ(f.MousePointer(), rt::vbDefault);
}
