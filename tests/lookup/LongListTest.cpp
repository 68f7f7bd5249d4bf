// Lists longer than the scroll bar can count (its values stop at 32,767): a history of 40,000
// rows, and an index, a search result, a water-reactive list and a distances table as long, page
// and show every row, the last ones included, and deleting still removes the ticked row.
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

#include "LookupFixture.h"
#include "lookup/frmFind.h"
#include "lookup/frmSummary.h"
#include "tables/frmGreen.h"
#include "tables/frmWater.h"

namespace {

constexpr int kLong = 40000;

class LongListTest : public LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        // Materials "00000" ... "39999", named "Material 00000" ..., listed in that order in
        // both index orders, each once in the history, recorded in the same order.
        exec("DELETE FROM Summary; DELETE FROM Yellow;"
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39999) "
             "INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH, "
             "Water_reactive, Chemical_Warfare, Polymerization, Supp_text) "
             "SELECT printf('%05d', i), printf('Material %05d', i), 128, i + 1, i + 1, 0, '', '', '', '' FROM n;"
             "INSERT INTO Summary (ID, Name, High_green, Bold) "
             "SELECT ID, Name_of_material, 0, 1 FROM Yellow ORDER BY Yellow_Key;");
    }

    // The page shows fifteen consecutive rows from `top` on (numbers as the list shows them:
    // "00042" in the material lists, 42 in the distances table).
    template <class Window, class Names>
    static void expectPageAt(Window& f, Names& names, int top)
    {
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(names[i].Visible());
            EXPECT_EQ(f.lblID[i].Caption().toInt(), top + i);
        }
    }

    static void step(rt::ScrollBar& bar, QAbstractSlider::SliderAction action)
    {
        bar.bar()->triggerAction(action);
    }

    // Drags the thumb to `value` and lets it go.
    static void drag(rt::ScrollBar& bar, int value)
    {
        bar.bar()->setSliderDown(true);
        bar.bar()->setSliderPosition(value);
        bar.bar()->setSliderDown(false);
    }

    // Arrows, trough and thumb on a list of kLong rows whose page shows `topRow()`.
    template <class Window, class Names>
    void pageThrough(Window& f, Names& names, const std::function<int()>& topRow)
    {
        rt::ScrollBar& bar = f.vscData;
        ASSERT_TRUE(bar.Visible());
        EXPECT_EQ(bar.Max(), 32767);
        expectPageAt(f, names, 0);

        // Arrows move one row and the trough one page, from the top...
        step(bar, QAbstractSlider::SliderSingleStepAdd);
        expectPageAt(f, names, 1);
        step(bar, QAbstractSlider::SliderPageStepAdd);
        expectPageAt(f, names, 16);
        step(bar, QAbstractSlider::SliderPageStepSub);
        step(bar, QAbstractSlider::SliderSingleStepSub);
        expectPageAt(f, names, 0);
        EXPECT_EQ(bar.Value(), 0);

        // ...and from the end, which shows the last fifteen rows.
        bar.setValue(bar.Max());
        expectPageAt(f, names, kLong - 15);
        EXPECT_EQ(topRow(), kLong - 15);
        step(bar, QAbstractSlider::SliderSingleStepSub);
        expectPageAt(f, names, kLong - 16);
        EXPECT_LT(bar.Value(), bar.Max());
        step(bar, QAbstractSlider::SliderPageStepSub);
        expectPageAt(f, names, kLong - 31);
        step(bar, QAbstractSlider::SliderPageStepAdd);
        step(bar, QAbstractSlider::SliderSingleStepAdd);
        expectPageAt(f, names, kLong - 15);
        EXPECT_EQ(bar.Value(), bar.Max());

        // The thumb halfway down shows the rows halfway down.
        drag(bar, bar.Max() / 2);
        const int middle = topRow();
        EXPECT_NEAR(middle, (kLong - 15) / 2, 2);
        expectPageAt(f, names, middle);
    }
};

// A thumb let go where the bar already stood, after an arrow moved one row without moving the
// value (one value stands for more than one row here): the trough then shows the next fifteen
// rows after the page on screen, with none left out.
TEST_F(LongListTest, AThumbLetGoWhereItStoodLeavesNoRowOutOfTheNextPage)
{
    frmPages& pages = openIndex(0);
    rt::ScrollBar& bar = pages.vscData;
    drag(bar, 11242);
    expectPageAt(pages, pages.txtMaterial, 13718);
    step(bar, QAbstractSlider::SliderSingleStepAdd);
    expectPageAt(pages, pages.txtMaterial, 13719);
    ASSERT_EQ(bar.Value(), 11242);   // the arrow moved the row, not the value

    // The thumb is held, moved and brought back: the page follows it back to the value's row.
    bar.bar()->setSliderDown(true);
    bar.bar()->setSliderPosition(11243);
    bar.bar()->setSliderPosition(11242);
    bar.bar()->setSliderDown(false);
    expectPageAt(pages, pages.txtMaterial, 13718);
    EXPECT_EQ(General::g_rsPages.Text("ID").toInt(), 13718);

    step(bar, QAbstractSlider::SliderPageStepAdd);
    expectPageAt(pages, pages.txtMaterial, 13733);
    step(bar, QAbstractSlider::SliderSingleStepSub);
    expectPageAt(pages, pages.txtMaterial, 13732);
}

// Every paged list's scroll bar is a stop of the Tab key and takes the focus from a click too;
// with the focus the keys page the list as the arrows, the trough and the ends do.
TEST_F(LongListTest, EachListsScrollBarTakesTheFocusAndPagesWithTheKeys)
{
    exec("INSERT INTO Water (ID, First_product, First_ID, First_name_search) SELECT ID, 'Gas', '', '' FROM Yellow;"
         "DELETE FROM Green;"
         "INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) SELECT CAST(ID AS INTEGER), "
         "Name_of_material, '30' FROM Yellow");
    General::g_Summary_empty = false;

    struct PagedList {
        rt::Form* form;
        rt::ScrollBar* bar;
        std::function<void(int)> expectPage;   // the page shows the rows from this one on
    };
    auto listOf = [](auto& f, auto& names) {
        return PagedList{&f, &f.vscData, [&f, &names](int top) { expectPageAt(f, names, top); }};
    };
    const std::vector<std::pair<const char*, std::function<PagedList()>>> lists = {
        {"index", [&] {
             frmPages& pages = openIndex(1);
             return listOf(pages, pages.txtMaterial);
         }},
        {"search result", [&] {
             frmPages& pages = openIndex(0);
             General::Show_find();
             processEvents();
             frmFind* find = rt::Forms::find<frmFind>();
             find->txtFindMat.setText("Material");
             QTest::keyClick(find->txtFindMat.edit(), Qt::Key_Return);
             EXPECT_EQ(General::g_rsPages.RecordCount(), kLong);
             return listOf(pages, pages.txtMaterial);
         }},
        {"history", [&] {
             General::Open_summary();
             processEvents();
             frmSummary* f = rt::Forms::find<frmSummary>();
             return listOf(*f, f->txtMat);
         }},
        {"water list", [&] {
             General::Open_water_list();
             processEvents();
             frmWater* f = rt::Forms::find<frmWater>();
             return listOf(*f, f->txtMat);
         }},
        {"distances table", [&] {
             General::Open_distances_table();
             processEvents();
             frmGreen* f = rt::Forms::find<frmGreen>();
             return listOf(*f, f->lblMat);
         }},
    };
    // Each key, and the top row of the page it shows.
    const std::vector<std::pair<Qt::Key, int>> keys = {
        {Qt::Key_Down, 1},
        {Qt::Key_PageDown, 16},
        {Qt::Key_Up, 15},
        {Qt::Key_PageUp, 0},
        {Qt::Key_Up, 0},
        {Qt::Key_End, kLong - 15},
        {Qt::Key_Up, kLong - 16},
        {Qt::Key_PageUp, kLong - 31},
        {Qt::Key_PageDown, kLong - 16},
        {Qt::Key_Down, kLong - 15},
        {Qt::Key_Down, kLong - 15},
        {Qt::Key_Home, 0},
    };

    for (const auto& [name, open] : lists) {
        SCOPED_TRACE(name);
        const PagedList list = open();
        QWidget* bar = list.bar->widget();
        list.form->SetFocus();
        list.form->window()->window()->activateWindow();
        processEvents();
        ASSERT_TRUE(bar->isVisible());

        // Tab goes round the window's stops to the scroll bar.
        for (int tabs = 0; tabs < 60 && QApplication::focusWidget() != bar; ++tabs) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), bar);
        for (const auto& [key, top] : keys) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            QTest::keyClick(QApplication::focusWidget(), key);
            list.expectPage(top);
            ASSERT_EQ(QApplication::focusWidget(), bar);
        }

        // A click in the trough below the thumb gives the focus back to the scroll bar, and pages.
        bar->clearFocus();
        ASSERT_NE(QApplication::focusWidget(), bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
        list.expectPage(15);
        EXPECT_EQ(QApplication::focusWidget(), bar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        list.expectPage(16);
    }
}

TEST_F(LongListTest, AHistoryOf40000RowsPagesToItsLastRowAndDeletesTheTickedOne)
{
    General::g_Summary_empty = false;
    General::Open_summary();
    processEvents();
    frmSummary* f = rt::Forms::find<frmSummary>();
    ASSERT_NE(f, nullptr);
    pageThrough(*f, f->txtMat, [&] { return General::g_rsSummary.Text("ID").toInt(); });

    // Ticking the very last row and deleting removes exactly that row.
    f->vscData.setValue(f->vscData.Max());
    QTest::mouseClick(f->chkDelete[14].widget(), Qt::LeftButton);
    ASSERT_EQ(f->chkDelete[14].Value(), 1);
    f->cmdDeleteItem.press();
    engine::Recordset rs = General::g_db.OpenRecordset(
        engine::Query("SELECT COUNT(*) AS n, MAX(ID) AS last FROM Summary"));
    EXPECT_EQ(rs.Field("n").toInt(), kLong - 1);
    EXPECT_EQ(rs.Text("last"), "39998");
}

TEST_F(LongListTest, AnIndexOf40000RowsPagesToItsLastRow)
{
    for (short order : {0, 1}) {
        SCOPED_TRACE(order);
        frmPages& pages = openIndex(order);
        EXPECT_EQ(pages.lblNbrMatch.Caption(), "40000 similares");
        pageThrough(pages, pages.txtMaterial, [] { return General::g_rsPages.Text("ID").toInt(); });
        // Back to the top of the index.
        pages.cmdFirst.press();
        expectPageAt(pages, pages.txtMaterial, 0);
        EXPECT_EQ(pages.vscData.Value(), 0);
        EXPECT_FALSE(pages.cmdFirst.Enabled());
    }
}

TEST_F(LongListTest, ASearchFinding40000RowsPagesToItsLastRow)
{
    frmPages& pages = openIndex(0);
    General::Show_find();
    processEvents();
    frmFind* find = rt::Forms::find<frmFind>();
    ASSERT_NE(find, nullptr);
    find->txtFindMat.setText("Material");
    QTest::keyClick(find->txtFindMat.edit(), Qt::Key_Return);
    ASSERT_EQ(General::g_rsPages.RecordCount(), kLong);
    pageThrough(pages, pages.txtMaterial, [] { return General::g_rsPages.Text("ID").toInt(); });
}

// The two lists that page from their first record without standing on the page's top row: the
// page itself tells where they stand.
TEST_F(LongListTest, AWaterReactiveListOf40000RowsPagesToItsLastRow)
{
    exec("INSERT INTO Water (ID, First_product, First_ID, First_name_search) "
         "SELECT ID, 'Gas', '', '' FROM Yellow");
    General::Open_water_list();
    processEvents();
    frmWater* w = rt::Forms::find<frmWater>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(General::g_rsWater.RecordCount(), kLong);
    pageThrough(*w, w->txtMat, [&] { return w->lblID[0].Caption().toInt(); });
}

TEST_F(LongListTest, ADistancesTableOf40000RowsPagesToItsLastRow)
{
    exec("DELETE FROM Green;"
         "INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) SELECT CAST(ID AS INTEGER), Name_of_material, "
         "'30' FROM Yellow");
    General::Open_distances_table();
    processEvents();
    frmGreen* g = rt::Forms::find<frmGreen>();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(General::g_rsGreen.RecordCount(), kLong);
    pageThrough(*g, g->lblMat, [&] { return g->lblID[0].Caption().toInt(); });
}

}  // namespace
