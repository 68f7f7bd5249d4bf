// The water-reactive list: its pages, the gases captions, the guide button (water question,
// distances row, history and warning), the gases button opening the index, the layout, and its
// openers (View menu, the distances table's link).
#include <QAction>
#include <QTest>
#include <optional>

#include "frame/General.h"
#include "frame/frmMain.h"
#include "guides/frmGuidePage.h"
#include "lookup/LookupFixture.h"
#include "lookup/frmPages.h"
#include "lookup/frmSummary.h"
#include "tables/frmGreen.h"
#include "tables/frmWater.h"

using namespace General;

namespace {

const QString kQuestion = "El producto se derramó en el agua?";
const QString kQuestionTitle = "Material derramado";
const QString kWarningTitle = "MATERIAL PELIGROSO QUE REACCIONA CON EL AGUA";
const QString kInWater = "(cuando es derramado en el agua)";
const QString kOnLand = "(cuando es derramado sobre la tierra)";

struct Gas {
    QString product;  // as shown
    QString id;
    QString search;   // as it stands in the material table
};

const Gas kHcl{"Cloruro de hidrógeno (HCl)", "1050", "Cloruro de hidrógeno anhidro"};
const Gas kSo2{"Dióxido de azufre (SO2)", "1079", "Dióxido de azufre"};
const Gas kH2s{"Sulfuro de hidrógeno (H2S)", "1053", "Sulfuro de hidrógeno"};

QString warningText(const QString& name, const QString& id, const QString& gases)
{
    return "ADVERTENCIA: Substancia tóxica por inhalación!\r\r" + name + ", Número de identificación " + id +
           ", crea grandes cantidades de vapores tóxicos de " + gases +
           " cuando se derrama en agua.\r\rLa información pertinente para aquellos materiales está accesible en "
           "el resumen del informe. quiere abrir el informe?";
}

class WaterListTest : public LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        exec("DELETE FROM Water; DELETE FROM Green; DELETE FROM Summary");
    }

    void addWater(const QString& id, const Gas& first, const Gas& second = {}, const Gas& third = {})
    {
        exec(engine::Query("INSERT INTO Water VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {id, first.product, first.id, first.search, second.product, second.id, second.search,
                            third.product, third.id, third.search}));
    }

    // `n` water-reactive materials 1000, 1001, ... each giving off hydrogen chloride.
    void setWaterMaterials(int n)
    {
        std::vector<Material> rows;
        for (int i = 0; i < n; ++i) {
            const QString id = QString::number(1000 + i);
            rows.push_back({id, QString("Material %1").arg(i, 3, 10, QChar('0')), 138, 0, "W"});
            addWater(id, kHcl);
        }
        setMaterials(rows);
    }

    frmWater& openList()
    {
        Open_water_list();
        processEvents();
        frmWater* w = rt::Forms::find<frmWater>();
        if (!w)
            throw std::runtime_error("the water-reactive list did not open");
        return *w;
    }

    static QStringList shownIds(frmWater& w)
    {
        QStringList ids;
        for (int i = 0; i < 15; ++i)
            if (w.lblID[i].Visible())
                ids << w.lblID[i].Caption();
        return ids;
    }

    static QStringList range(int from, int count)
    {
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids << QString::number(from + i);
        return ids;
    }

    void addGreenRow(const QString& id, const QString& rowName, const QString& meters)
    {
        exec(engine::Query("INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) VALUES (?, ?, ?)",
                           {id.toInt(), rowName, meters}));
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pages

TEST_F(WaterListTest, ShortFullAndLongerListsShowTheirRowsAndScrollBar)
{
    struct Case {
        int rows;
        int scrollMax;  // -1: scroll bar hidden
    } cases[] = {{3, -1}, {15, -1}, {16, 1}};
    std::optional<double> fullFrameHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        exec("DELETE FROM Water");
        setWaterMaterials(c.rows);
        frmWater& w = openList();

        EXPECT_EQ(shownIds(w), range(1000, std::min(c.rows, 15)));
        for (int i = std::min(c.rows, 15); i < 15; ++i) {
            // Every cell of a row past the end is hidden.
            EXPECT_FALSE(w.cmdGuide[i].Visible()) << i;
            EXPECT_FALSE(w.txtMat[i].Visible()) << i;
            EXPECT_FALSE(w.cmdProduct2[i].Visible()) << i;
        }
        EXPECT_EQ(w.vscData.Visible(), c.scrollMax >= 0);
        if (c.scrollMax >= 0)
            EXPECT_EQ(w.vscData.Max(), c.scrollMax);
        EXPECT_EQ(w.vscData.LargeChange(), 15);

        // The frame ends below the last filled row: a short list has a shorter frame.
        if (c.rows == 15)
            fullFrameHeight = w.frmData.Height();
        if (c.rows == 16) {
            ASSERT_TRUE(fullFrameHeight);
            EXPECT_EQ(w.frmData.Height(), *fullFrameHeight);
        }
        // The note under the list touches the frame after the layout.
        EXPECT_EQ(w.lblTitle4.Top(), w.frmData.Top() + w.frmData.Height());
    }
}

TEST_F(WaterListTest, ShortListFrameEndsBelowItsLastRow)
{
    setWaterMaterials(15);
    const double full = openList().frmData.Height();
    exec("DELETE FROM Water");
    setWaterMaterials(3);
    EXPECT_EQ(openList().frmData.Height(), full - 12 * 285);
}

TEST_F(WaterListTest, ScrollBarPagesFromTheFirstRecord)
{
    setWaterMaterials(20);
    frmWater& w = openList();
    ASSERT_EQ(w.vscData.Max(), 5);

    w.vscData.setValue(5);
    EXPECT_EQ(shownIds(w), range(1005, 15));
    EXPECT_EQ(w.txtMat[14].Text(), "Material 019");
    w.vscData.setValue(2);
    EXPECT_EQ(shownIds(w), range(1002, 15));
    w.vscData.setValue(0);
    EXPECT_EQ(shownIds(w), range(1000, 15));

    // After a page fill the note stands 105 below the frame.
    EXPECT_EQ(w.lblTitle4.Top(), w.frmData.Top() + w.frmData.Height() + 105);
}

// ---------------------------------------------------------------------------------------------
// What a row shows

TEST_F(WaterListTest, RowShowsNumberGuideNameAndGasesCaption)
{
    setMaterials({{"2001", "Uno", 138, 1, "W"},
                  {"2002", "Dos", 139, 0, "W"},
                  {"2003", "Tres", 138, 0, "W"},
                  {"2004", "Cuatro", 138, 0, "W"},
                  {"2005", "Cinco", 138, 0, "W"}});
    addWater("2001", kHcl);
    addWater("2002", kHcl, kSo2);
    addWater("2003", kHcl, kSo2, kH2s);
    addWater("2004", kHcl, {}, kH2s);
    exec("INSERT INTO Water (ID, First_product, First_ID, First_name_search, Second_product, Second_ID, "
         "Second_name_search, Third_product, Third_ID, Third_name_search) VALUES ('2005', "
         "'Cloruro de hidrógeno (HCl)', '1050', 'Cloruro de hidrógeno anhidro', NULL, NULL, NULL, NULL, NULL, NULL)");
    struct Case {
        const char* what;
        QString caption;
        QVector<QVariant> names;  // the gases the button stands for
    };
    const Case cases[] = {
        {"one gas", kHcl.product, {kHcl.search}},
        {"two gases", kHcl.product + " y " + kSo2.product, {kHcl.search, kSo2.search}},
        {"three gases", kHcl.product + ", " + kSo2.product + " y " + kH2s.product,
         {kHcl.search, kSo2.search, kH2s.search}},
        {"third without second", kHcl.product + " y " + kH2s.product, {kHcl.search, kH2s.search}},
        {"null second and third", kHcl.product, {kHcl.search}},
    };

    frmWater& w = openList();
    ASSERT_EQ(shownIds(w), range(2001, 5));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(w.cmdProduct2[i].Caption(), cases[i].caption);
        EXPECT_EQ(w.cmdProduct2_condition[i].params, cases[i].names);
        // Names travel as values, never inside the text.
        EXPECT_FALSE(w.cmdProduct2_condition[i].sql.contains("hidrógeno"));
    }

    EXPECT_EQ(w.cmdGuide[0].Caption(), "138");
    EXPECT_EQ(w.cmdGuide[0].Tag(), "138");
    EXPECT_EQ(w.cmdGuide[0].ToolTipText(), productLine(138));
    EXPECT_EQ(w.cmdGuide[1].ToolTipText(), productLine(139));
    EXPECT_EQ(w.txtMat[0].Text(), "Uno");
    EXPECT_EQ(w.lblID[0].Tag(), "RIT");
    EXPECT_EQ(w.lblID[1].Tag(), "");
}

TEST_F(WaterListTest, PolymerizingMaterialShowsThePlainGuideNumber)
{
    setMaterials({{"2001", "Uno", 116, 0, "W", "", "P"}});
    addWater("2001", kHcl);
    frmWater& w = openList();
    EXPECT_EQ(w.cmdGuide[0].Caption(), "116");
    rt::testing::reset();
    rt::testing::answerNext(7);
    w.cmdGuide[0].press();
    processEvents();
    // Only the water question: no polymerization warning from this list.
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::testing::messages()[0].text, kQuestion);
}

// ---------------------------------------------------------------------------------------------
// The guide button

TEST_F(WaterListTest, GuideButtonFitsThePageAndRecordsTheHistory)
{
    struct Case {
        const char* what;
        Material m;
        Gas second, third;
        std::vector<int> answers;            // the water question's, then the warning's
        std::optional<QString> qualifier;    // the distances row; none: button hidden
        QString warnedGases;                 // empty: no warning
        std::vector<SummaryRow> history;
    };
    const std::vector<Case> cases = {
        {"not RIT, answered No", {"2001", "Uno", 138, 0, "W"}, kSo2, {}, {7}, std::nullopt, "",
         {{"2001", "Uno", 0, 1}}},
        {"RIT, answered No", {"2002", "Dos", 139, 1, "W"}, kSo2, {}, {7}, kOnLand, "", {{"2002", "Dos", 0, 1}}},
        {"answered Yes, one gas", {"2003", "Tres", 138, 0, "W"}, {}, {}, {6, 7}, kInWater, kHcl.product,
         {{"2003", "Tres", 1, 1}, {"1050", kHcl.search, 1, 0}}},
        {"RIT answered Yes, two gases", {"2004", "Cuatro", 139, 1, "W"}, kSo2, {}, {6, 7}, kInWater,
         kHcl.product + " y " + kSo2.product,
         {{"2004", "Cuatro", 1, 1}, {"1050", kHcl.search, 1, 0}, {"1079", kSo2.search, 1, 0}}},
        {"answered Yes, three gases", {"2005", "Cinco", 138, 0, "W"}, kSo2, kH2s, {6, 7}, kInWater,
         kHcl.product + ", " + kSo2.product + " y " + kH2s.product,
         {{"2005", "Cinco", 1, 1},
          {"1050", kHcl.search, 1, 0},
          {"1079", kSo2.search, 1, 0},
          {"1053", kH2s.search, 1, 0}}},
        {"answered Yes, third gas without a second", {"2006", "Seis", 138, 0, "W"}, {}, kH2s, {6, 7}, kInWater,
         kHcl.product + " y " + kH2s.product,
         {{"2006", "Seis", 1, 1}, {"1050", kHcl.search, 1, 0}, {"1053", kH2s.search, 1, 0}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Summary; DELETE FROM Green; DELETE FROM Water");
        rt::Forms::Unload<frmSummary>();
        setMaterials({c.m});
        addWater(c.m.id, kHcl, c.second, c.third);
        // The material's rows of the distances table: only the qualified one is the answer.
        for (const QString& q : {kInWater, kOnLand})
            addGreenRow(c.m.id, c.m.name + " " + q, q == c.qualifier ? "row" : "wrong row");
        addGreenRow(c.m.id, c.m.name, "wrong row");
        General::g_Summary_empty = true;
        frmWater& w = openList();
        rt::testing::reset();
        for (int a : c.answers)
            rt::testing::answerNext(a);
        w.cmdGuide[0].press();
        processEvents();

        const auto& messages = rt::testing::messages();
        ASSERT_EQ(messages.size(), c.warnedGases.isEmpty() ? 1u : 2u);
        EXPECT_EQ(messages[0].text, kQuestion);
        EXPECT_EQ(messages[0].style, 36);
        EXPECT_EQ(messages[0].title, kQuestionTitle);
        if (!c.warnedGases.isEmpty()) {
            EXPECT_EQ(messages[1].text, warningText(c.m.name, c.m.id, c.warnedGases));
            EXPECT_EQ(messages[1].style, 52);
            EXPECT_EQ(messages[1].title, kWarningTitle);
        }
        EXPECT_EQ(rt::testing::pendingAnswers(), 0);

        frmGuidePage* page = rt::Forms::find<frmGuidePage>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->lblGuide.Caption(), "GUIA " + QString::number(c.m.guide));
        EXPECT_EQ(page->lblNameProduct.Caption(), c.m.name + ", Número de identificación " + c.m.id);
        // The printed header carries the bare material line from this list.
        EXPECT_EQ(page->cmdPrint.Tag(), "");
        EXPECT_EQ(page->cmdIIPAD.Visible(), c.qualifier.has_value());
        if (c.qualifier) {
            EXPECT_EQ(page->cmdIIPAD_query.params, (QVector<QVariant>{c.m.id, c.m.name + " " + *c.qualifier}));
            engine::Recordset rs = g_db.OpenRecordset(page->cmdIIPAD_query);
            ASSERT_EQ(rs.RecordCount(), 1);
            EXPECT_EQ(rs.Text("SP_Isolate_meters"), "row");
            EXPECT_EQ(page->cmdPrint.Left(), page->lblGuide.Left());
            EXPECT_EQ(page->cmdIIPAD.Left(), page->cmdPrint.Left() + page->cmdPrint.Width() + 120);
            EXPECT_EQ(page->cmdIIPAD.Top(), page->cmdPrint.Top());
        }
        EXPECT_EQ(summary(), c.history);
        EXPECT_FALSE(General::g_Summary_empty);
        // The warning was answered No: the history stays closed.
        EXPECT_FALSE(rt::Forms::isLoaded<frmSummary>());
    }
}

TEST_F(WaterListTest, YesToTheWarningOpensTheHistoryWithTheNewRows)
{
    setMaterials({{"2001", "Uno", 138, 1, "W"}, {"1050", kHcl.search, 125, 1}, {"1079", kSo2.search, 125, 1}});
    addWater("2001", kHcl, kSo2);
    General::g_Summary_empty = true;  // the history was empty before
    frmWater& w = openList();
    rt::testing::answerNext(6);
    rt::testing::answerNext(6);
    w.cmdGuide[0].press();
    processEvents();

    frmSummary* history = rt::Forms::find<frmSummary>();
    ASSERT_NE(history, nullptr);
    QStringList listed;
    for (int i = 0; i < 15; ++i)
        if (history->lblID.exists(i) && history->lblID[i].Visible())
            listed << history->lblID[i].Caption();
    EXPECT_EQ(listed.size(), 3);
    EXPECT_TRUE(listed.contains("2001"));
    EXPECT_TRUE(listed.contains("1050"));
    EXPECT_TRUE(listed.contains("1079"));
}

TEST_F(WaterListTest, GuideButtonTakesTheNameAsEdited)
{
    setMaterials({{"2001", "Uno", 138, 0, "W"}});
    addWater("2001", kHcl);
    frmWater& w = openList();
    w.txtMat[0].setText("Uno diluido");
    rt::testing::answerNext(7);
    w.cmdGuide[0].press();
    processEvents();
    EXPECT_EQ(rt::Forms::find<frmGuidePage>()->lblNameProduct.Caption(),
              "Uno diluido, Número de identificación 2001");
    EXPECT_EQ(summary(), (std::vector<SummaryRow>{{"2001", "Uno diluido", 0, 1}}));
}

TEST_F(WaterListTest, SpillInWaterOfAMaterialWithoutListedGasesRecordsItAlone)
{
    // A material whose water row went away after the list was read, and one whose row names no
    // gas at all (every gas field Null, or empty).
    const struct {
        const char* what;
        const char* afterListing;
    } cases[] = {
        {"row deleted", "DELETE FROM Water"},
        {"gas fields Null",
         "UPDATE Water SET First_product = NULL, First_ID = NULL, First_name_search = NULL, "
         "Second_product = NULL, Second_ID = NULL, Second_name_search = NULL, Third_product = NULL, "
         "Third_ID = NULL, Third_name_search = NULL"},
        {"gas fields empty",
         "UPDATE Water SET First_product = '', First_ID = '', First_name_search = '', Second_product = '', "
         "Second_ID = '', Second_name_search = '', Third_product = '', Third_ID = '', Third_name_search = ''"},
    };
    setMaterials({{"2001", "Uno", 138, 0, "W"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Summary; DELETE FROM Water");
        addWater("2001", kHcl);
        frmWater& w = openList();
        exec(c.afterListing);
        General::g_Summary_empty = true;
        rt::testing::reset();
        rt::testing::answerNext(6);
        w.cmdGuide[0].press();
        processEvents();
        // No gases to name: the question alone, no warning, and the material is recorded for a
        // spill in water without a nameless gas after it.
        ASSERT_EQ(rt::testing::messages().size(), 1u);
        EXPECT_EQ(rt::testing::messages()[0].text, kQuestion);
        EXPECT_EQ(summary(), (std::vector<SummaryRow>{{"2001", "Uno", 1, 1}}));
        EXPECT_FALSE(rt::Forms::isLoaded<frmSummary>());
        EXPECT_FALSE(General::g_Summary_empty);
        EXPECT_TRUE(rt::Forms::find<frmGuidePage>()->cmdIIPAD.Visible());
    }
}

// ---------------------------------------------------------------------------------------------
// The gases button

TEST_F(WaterListTest, GasesButtonOpensTheIndexOnExactlyThoseGases)
{
    // Listed in number order; the decoys share words with the gases but not their names.
    setMaterials({{"1050", kHcl.search, 125, 1},
                  {"1053", kH2s.search, 117, 1},
                  {"1079", kSo2.search, 125, 1},
                  {"1789", "Ácido clorhídrico", 157},
                  {"1828", "Cloruros de azufre", 137, 0, "W"},
                  {"2186", "Cloruro de hidrógeno, líquido refrigerado", 125, 1},
                  {"3000", "Gas d'ensayo", 125}});
    addWater("1828", kHcl, kSo2, kH2s);
    addWater("1789", {"Gas de ensayo", "3000", "Gas d'ensayo"});
    General::g_Pages_chem = true;
    frmWater& w = openList();
    ASSERT_EQ(shownIds(w), (QStringList{"1789", "1828"}));

    w.cmdProduct2[1].press();
    processEvents();
    frmPages* index = rt::Forms::find<frmPages>();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->Caption(),
              "Buscar materiales tóxicos por inhalación, que se liberan de MRA cuando se derrama en el agua");
    EXPECT_EQ(General::g_Pages_order, 2);
    EXPECT_TRUE(General::g_Pages_chem);
    EXPECT_EQ(General::g_Pages_color, General::g_Color_blue);
    QStringList listed;
    for (int i = 0; i < 15; ++i)
        if (index->lblID[i].Visible())
            listed << index->lblID[i].Caption() + " " + index->txtMaterial[i].Text();
    EXPECT_EQ(listed, (QStringList{"1050 " + kHcl.search, "1053 " + kH2s.search, "1079 " + kSo2.search}));
    // Name-order columns in the name index's colour.
    EXPECT_LT(index->txtMaterial[0].Left(), index->cmdGuide[0].Left());
    EXPECT_LT(index->cmdGuide[0].Left(), index->lblID[0].Left());
    EXPECT_EQ(index->lblID[0].BackColor(), General::g_Color_blue);

    // A gas name with a quote in it is a value like any other.
    rt::Forms::find<frmWater>()->cmdProduct2[0].press();
    processEvents();
    index = rt::Forms::find<frmPages>();
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(index->lblID[0].Visible());
    EXPECT_EQ(index->txtMaterial[0].Text(), "Gas d'ensayo");
    EXPECT_FALSE(index->lblID[1].Visible());
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(WaterListTest, NameBoxesTakeTheWidthTheWindowGives)
{
    setWaterMaterials(3);
    frmWater& w = openList();
    w.setWindowState(0);
    w.Move(0, 0, 9000, 7000);
    processEvents();
    const double nameWidth = w.txtMat[0].Width();
    w.Move(0, 0, 10500, 7000);
    processEvents();
    EXPECT_EQ(w.Width(), 10500);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.txtMat[i].Width(), nameWidth + 1500);
        EXPECT_EQ(w.lblID[i].Width(), 495);
        EXPECT_EQ(w.cmdGuide[i].Width(), 615);
        EXPECT_EQ(w.cmdProduct2[i].Width(), 4500);
        // Columns in order with gaps of 60, the gases button 60 short of the scroll bar.
        EXPECT_EQ(w.cmdGuide[i].Left(), w.lblID[i].Left() + 495 + 60);
        EXPECT_EQ(w.txtMat[i].Left(), w.cmdGuide[i].Left() + 615 + 60);
        EXPECT_EQ(w.cmdProduct2[i].Left(), w.txtMat[i].Left() + w.txtMat[i].Width() + 60);
        EXPECT_EQ(w.vscData.Left(), w.cmdProduct2[i].Left() + 4500 + 60);
    }
    EXPECT_EQ(w.vscData.Left() + w.vscData.Width() + 120, w.frmData.Width());
    EXPECT_EQ(w.lblPIHText.Left() + w.lblPIHText.Width() / 2, w.cmdProduct2[0].Left() + 4500.0 / 2);
    EXPECT_EQ(w.lblIDText.Top() + w.lblIDText.Height(), w.lblID[0].Top() - 30);
    EXPECT_EQ(w.lblMatText.Top() + w.lblMatText.Height(), w.lblIDText.Top() + w.lblIDText.Height());

    // Below the minimum size the window grows back to it (wide enough for the name heading
    // over its column, high enough for a title wrapped on two lines).
    w.Move(0, 0, 3000, 2000);
    processEvents();
    EXPECT_EQ(w.Width(), 8580);
    EXPECT_EQ(w.Height(), 6900);
}

TEST_F(WaterListTest, AtTheSmallestSizeAndMaximizedNoTextOverlapsOrIsCut)
{
    setWaterMaterials(20);
    frmWater& w = openList();
    // A name longer than its box shows from its first letter (the box that has the focus
    // keeps the user's place).
    for (int i = 0; i < 15; ++i)
        if (!w.txtMat[i].widget()->hasFocus())
            EXPECT_EQ(w.txtMat[i].SelStart(), 0) << i;
    auto textWidth = [](const rt::Label& l) { return rt::textWidthTwips(l.Font(), l.Caption()); };
    for (int state : {0, 2}) {
        SCOPED_TRACE(state == 0 ? "smallest" : "maximized");
        w.setWindowState(0);
        if (state == 0)
            w.Move(0, 0, 3000, 2000);   // grows back to the smallest size
        w.setWindowState(state);
        processEvents();

        // The titles: each line whole, one under the other, the frame below them.
        EXPECT_EQ(w.lblTitle2.Top(), w.lblTitle1.Top() + w.lblTitle1.Height());
        const bool titleOnOneLine = textWidth(w.lblTitle1) <= w.lblTitle1.Width();
        EXPECT_EQ(w.lblTitle1.Height() > 400, !titleOnOneLine);   // 12 pt lines: two lines when it wraps
        EXPECT_GT(w.frmData.Top(), w.lblTitle2.Top() + w.lblTitle2.Height());
        EXPECT_LE(w.lblTitle4.Top() + w.lblTitle4.Height(), w.ScaleHeight());
        EXPECT_LE(textWidth(w.lblTitle4), w.lblTitle4.Width());

        // The column headings side by side, each over its own column and as wide as its text
        // needs (the two-line "# de Id" excepted).
        const rt::Label* headings[] = {&w.lblIDText, &w.lblGuideText, &w.lblMatText, &w.lblPIHText};
        for (int i = 0; i + 1 < 4; ++i)
            EXPECT_LE(headings[i]->Left() + headings[i]->Width(), headings[i + 1]->Left()) << i;
        for (const rt::Label* h : {&w.lblGuideText, &w.lblMatText, &w.lblPIHText})
            EXPECT_LE(textWidth(*h), h->Width()) << h->Caption().toStdString();
        EXPECT_GE(w.txtMat[0].Width(), textWidth(w.lblMatText));
        EXPECT_LE(w.lblMatText.Left() + w.lblMatText.Width(), w.cmdProduct2[0].Left());
        EXPECT_LE(w.lblPIHText.Left() + w.lblPIHText.Width(), w.vscData.Left());
        EXPECT_LE(w.vscData.Left() + w.vscData.Width(), w.frmData.Width());
    }
}

// ---------------------------------------------------------------------------------------------
// Openers

TEST_F(WaterListTest, DistancesTableLinkOpensTheListOfItsMaterial)
{
    setMaterials({{"1818", "Tetracloruro de silicio", 157, 0, "W"},
                  {"1828", "Cloruros de azufre", 137, 0, "W"},
                  {"1828", "Cloruro de azufre", 137, 0, "W"},
                  {"1829", "Trióxido de azufre", 137, 1, "W"}});
    addWater("1818", kHcl);
    addWater("1828", kHcl, kSo2, kH2s);
    exec("INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) VALUES "
         "(1818, 'Tetracloruro de silicio', ''), (1828, 'Cloruros de azufre', ''), "
         "(1829, 'Trióxido de azufre', '60')");
    Open_distances_table();
    processEvents();
    frmGreen& table = rt::Forms::get<frmGreen>();
    ASSERT_EQ(table.lblID[1].Caption(), "1828");
    ASSERT_TRUE(table.lblDanger[1].Visible());
    QTest::mouseClick(table.lblDanger[1].widget(), Qt::LeftButton, {}, QPoint(5, 5));
    processEvents();

    frmWater* w = rt::Forms::find<frmWater>();
    ASSERT_NE(w, nullptr);
    // Both names of the number, and nothing else.
    EXPECT_EQ(shownIds(*w), (QStringList{"1828", "1828"}));
    EXPECT_EQ(w->cmdProduct2[0].Caption(), kHcl.product + ", " + kSo2.product + " y " + kH2s.product);
    EXPECT_FALSE(w->vscData.Visible());
    EXPECT_EQ(g_SQL_Water.params, QVector<QVariant>{QString("1828")});

    // A number whose water-reactive row has gone: an empty list, no rows and no scroll bar.
    exec("DELETE FROM Water WHERE ID = '1818'");
    frmGreen& again = rt::Forms::get<frmGreen>();
    ASSERT_EQ(again.lblID[0].Caption(), "1818");
    QTest::mouseClick(again.lblDanger[0].widget(), Qt::LeftButton, {}, QPoint(5, 5));
    processEvents();
    w = rt::Forms::find<frmWater>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(shownIds(*w).isEmpty());
    EXPECT_FALSE(w->vscData.Visible());
}

// The program started on the sample database: the View menu opens the full list.
class WaterListProgramTest : public AppFixture {};

TEST_F(WaterListProgramTest, ViewMenuOpensTheFullListBusy)
{
    databasePath();
    Main();
    processEvents();
    ASSERT_NE(g_MainForm, nullptr);
    EXPECT_TRUE(g_MainForm->mnuViewLDWRM->text().endsWith("agua\""));

    // The link of the distances table left a one-number list; the menu rebuilds the full one.
    g_SQL_Water = engine::Query("SELECT * FROM Water WHERE ID = ?", {QString("1295")});
    g_MainForm->mnuViewLDWRM->trigger();
    processEvents();

    frmWater* w = rt::Forms::find<frmWater>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Lista de materiales peligrosos reactivos al agua que producen gases toxicos");
    // The full list (its rows are compared with the list's long form in ListQueriesTest).
    EXPECT_EQ(g_SQL_Water, waterListQuery());
    EXPECT_TRUE(g_SQL_Water.params.isEmpty());
    EXPECT_GT(g_rsWater.RecordCount(), 15);
    EXPECT_TRUE(w->vscData.Visible());
    EXPECT_EQ(w->vscData.Max(), g_rsWater.RecordCount() - 15);
    // Rows in number order.
    for (int i = 1; i < 15; ++i)
        EXPECT_LE(w->lblID[i - 1].Caption(), w->lblID[i].Caption());
    EXPECT_EQ(g_MainForm->MousePointer(), rt::vbDefault);
}
