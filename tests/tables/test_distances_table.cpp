// The distances table: its rows in order, fifteen at a time, paged by the scroll bar; link rows
// for materials without distances of their own; short tables without a scroll bar.
#include <QScrollBar>
#include <QTest>

#include "frame/General.h"
#include "support/AppFixture.h"
#include "tables/frmGreen.h"

namespace {

class DistancesTableTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        openSampleDatabase();
        exec("DELETE FROM Green;");
    }

    // Twenty rows, inserted out of order: 1010 twice (names decide), 1003 and 1295 without
    // distances of their own (link rows).
    void insertTwentyRows()
    {
        QStringList sql;
        for (int id = 1019; id >= 1001; --id) {
            const int shown = id == 1019 ? 1295 : id;
            const bool link = shown == 1003 || shown == 1295;
            sql << QString("INSERT INTO Green VALUES (%1, 'Material %1', '%2', '%3', '0.1', '0.1', '0.2', '',"
                           " '150', '500', '0.8', '0.5', '2.0', '1.2')")
                       .arg(shown)
                       .arg(link ? "" : QString::number(id % 100))
                       .arg(link ? "" : "500");
        }
        sql << "INSERT INTO Green VALUES (1010, 'Alfa 1010', '30', '100', '', '', '', '', '', '', '', '', '', '')";
        exec(sql.join(';'));
    }

    void insertRows(int count)
    {
        QStringList sql;
        for (int i = 0; i < count; ++i)
            sql << QString("INSERT INTO Green VALUES (%1, 'M', '30', '100', '', '', '', '', '', '', '', '', '', '')").arg(2001 + i);
        exec(sql.join(';'));
    }

    frmGreen& open()
    {
        General::Open_distances_table();
        processEvents();
        return rt::Forms::get<frmGreen>();
    }

    // What the fifteen rows show: "id name" per visible row.
    static QStringList page(frmGreen& g)
    {
        QStringList out;
        for (int i = 0; i <= g.m_rowsLast; ++i)
            if (g.lblID[i].Visible())
                out << g.lblID[i].Caption() + " " + g.lblMat[i].Caption();
        return out;
    }

    static QStringList expectedPage(const QStringList& all, int first)
    {
        return all.mid(first, 15);
    }

    static QStringList allRowsInOrder()
    {
        QStringList all;
        for (int id = 1001; id <= 1018; ++id) {
            if (id == 1010)
                all << "1010 Alfa 1010";
            all << QString("%1 Material %1").arg(id);
        }
        all << "1295 Material 1295";
        return all;
    }

    static bool isLinkRow(frmGreen& g, int i)
    {
        bool cellsHidden = true;
        for (int c = 0; c < DistancesHeader::kCellColumns; ++c)
            cellsHidden = cellsHidden && !g.cellColumn(c)[i].Visible();
        bool cellsShown = true;
        for (int c = 0; c < DistancesHeader::kCellColumns; ++c)
            cellsShown = cellsShown && g.cellColumn(c)[i].Visible();
        EXPECT_TRUE(cellsHidden || cellsShown) << "row " << i;
        EXPECT_EQ(g.lblDanger[i].Visible(), cellsHidden) << "row " << i;
        return cellsHidden;
    }
};

TEST_F(DistancesTableTest, OpensOnTheFirstFifteenRowsInNumberThenNameOrder)
{
    insertTwentyRows();
    frmGreen& g = open();
    EXPECT_EQ(g.Caption(), QString::fromUtf8("Tabla de distancias de aislamiento inicial y acción protectora"));
    EXPECT_EQ(g.WindowState(), 2);
    EXPECT_EQ(g.vscData.Value(), 0);
    EXPECT_EQ(g.vscData.Max(), 20 - 15);
    EXPECT_EQ(g.vscData.LargeChange(), 15);
    EXPECT_TRUE(g.vscData.Visible());
    EXPECT_EQ(page(g), expectedPage(allRowsInOrder(), 0));
    EXPECT_EQ(g.lblMat[0].ToolTipText(), "Material 1001");

    // Feet and miles in parentheses, "()" when empty; the other values as stored.
    EXPECT_EQ(g.lblSIM[0].Caption(), "1");
    EXPECT_EQ(g.lblSIF[0].Caption(), "(500)");
    EXPECT_EQ(g.lblSPDM[0].Caption(), "(0.1)");
    EXPECT_EQ(g.lblSPNM[0].Caption(), "()");
    EXPECT_EQ(g.lblLPNM[0].Caption(), "(1.2)");
    // 1010 "Alfa 1010" (row 9) has only its small-spill isolation.
    EXPECT_EQ(g.lblSPDK[9].Caption(), "");
    EXPECT_EQ(g.lblLIF[9].Caption(), "()");
}

TEST_F(DistancesTableTest, ScrollValueIsTheRecordInTheTopRow)
{
    insertTwentyRows();
    frmGreen& g = open();
    const QStringList all = allRowsInOrder();

    // Down arrow: one row.
    g.vscData.bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g.vscData.Value(), 1);
    EXPECT_EQ(page(g), expectedPage(all, 1));
    // The last page shows the last fifteen records.
    g.vscData.setValue(g.vscData.Max());
    EXPECT_EQ(page(g), expectedPage(all, 5));
    EXPECT_EQ(page(g).last(), "1295 Material 1295");
    // Back to the top through the trough.
    g.vscData.bar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(page(g), expectedPage(all, 0));

    // Dragging the thumb: the page follows the thumb before the value is taken.
    g.vscData.bar()->setSliderDown(true);
    g.vscData.bar()->setSliderPosition(3);
    EXPECT_EQ(g.vscData.Value(), 3);
    EXPECT_EQ(page(g), expectedPage(all, 3));
    g.vscData.bar()->setSliderDown(false);
    EXPECT_EQ(g.vscData.Value(), 3);
    EXPECT_EQ(page(g), expectedPage(all, 3));
    EXPECT_TRUE(g.frmData.Visible());
}

TEST_F(DistancesTableTest, LinkRowsTurnIntoDataRowsAndBack)
{
    insertTwentyRows();
    frmGreen& g = open();
    // 1003 is record 2.
    EXPECT_TRUE(isLinkRow(g, 2));
    EXPECT_EQ(g.lblDanger[2].Caption(), "PELIGROSO: Cuando se derrama en el agua, vea la lista al final de esta tabla");
    EXPECT_EQ(g.lblDanger[2].ForeColor(), rt::rgb(0, 0, 255));
    EXPECT_TRUE(g.lblDanger[2].Font().underline);
    EXPECT_EQ(g.lblDanger[2].MousePointer(), rt::vbCustom);
    // Opening ends with a layout: the link spans from the small-spill metre column to the end of
    // the night-miles header.
    EXPECT_EQ(g.lblDanger[2].Left(), g.lblSIMeter.Left());
    EXPECT_EQ(g.lblDanger[2].Left() + g.lblDanger[2].Width(), g.lblLPNMText.Left() + g.lblLPNMText.Width());

    g.vscData.setValue(1);
    EXPECT_TRUE(isLinkRow(g, 1));
    EXPECT_FALSE(isLinkRow(g, 2));
    EXPECT_EQ(g.lblSIM[2].Caption(), "4");
    // A page spans each link it fills from just right of the name column to the data area's
    // right edge.
    EXPECT_EQ(g.lblDanger[1].Left(), g.lneData1.X1() + 10);
    EXPECT_EQ(g.lblDanger[1].Left() + g.lblDanger[1].Width(), g.lblGrayPanel2.Left() + g.lblGrayPanel2.Width());
    g.vscData.setValue(0);
    EXPECT_TRUE(isLinkRow(g, 2));
    EXPECT_FALSE(isLinkRow(g, 1));
    for (int i : {0, 3, 14})
        EXPECT_FALSE(isLinkRow(g, i));
    EXPECT_EQ(g.lblDanger[2].Left(), g.lneData1.X1() + 10);

    // A layout spans the links from the small-spill metre column to the night-miles header's end.
    g.Form_Resize();
    EXPECT_EQ(g.lblDanger[2].Left(), g.lblSIMeter.Left());
    EXPECT_EQ(g.lblDanger[2].Left() + g.lblDanger[2].Width(), g.lblLPNMText.Left() + g.lblLPNMText.Width());
}

TEST_F(DistancesTableTest, TheLinkAsksForTheWaterListOfItsMaterial)
{
    insertTwentyRows();
    frmGreen& g = open();
    g.vscData.setValue(g.vscData.Max());
    ASSERT_EQ(g.lblID[14].Caption(), "1295");
    ASSERT_TRUE(g.lblDanger[14].Visible());
    QTest::mouseClick(g.lblDanger[14].widget(), Qt::LeftButton, {}, QPoint(5, 5));

    const engine::Query& q = General::g_SQL_Water;
    EXPECT_FALSE(q.sql.contains("1295"));
    EXPECT_EQ(q.params, QVector<QVariant>({QString("1295")}));
    engine::Recordset rs = General::g_db.OpenRecordset(q);
    ASSERT_GT(rs.RecordCount(), 0);
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        EXPECT_EQ(rs.Text("ID"), "1295");
        EXPECT_FALSE(rs.Text("Sentences").isEmpty());
        EXPECT_EQ(rs.Text("Name_of_material"), "Triclorosilano");
    }
}

TEST_F(DistancesTableTest, ShortTablesShowNoScrollBar)
{
    struct Case {
        int rows;
    } cases[] = {{1}, {3}, {15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        exec("DELETE FROM Green;");
        insertRows(c.rows);
        frmGreen& g = open();
        EXPECT_FALSE(g.vscData.Visible());
        EXPECT_EQ(g.vscData.Value(), 0);
        EXPECT_EQ(page(g).size(), c.rows);
        for (int i = c.rows; i <= g.m_rowsLast; ++i) {
            EXPECT_FALSE(g.lblMat[i].Visible());
            EXPECT_FALSE(g.lblDanger[i].Visible());
            EXPECT_FALSE(g.lblSIM[i].Visible());
        }
        EXPECT_TRUE(rt::testing::messages().empty());
    }
}

TEST_F(DistancesTableTest, SixteenRowsScrollOneRowToAFullLastPage)
{
    exec("DELETE FROM Green;");
    insertRows(16);
    frmGreen& g = open();
    EXPECT_TRUE(g.vscData.Visible());
    EXPECT_EQ(g.vscData.Max(), 1);
    EXPECT_EQ(page(g).size(), 15);
    EXPECT_EQ(g.lblID[0].Caption(), "2001");

    g.vscData.bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g.vscData.Value(), 1);
    EXPECT_EQ(page(g).size(), 15);
    EXPECT_EQ(g.lblID[0].Caption(), "2002");
    EXPECT_EQ(g.lblID[14].Caption(), "2016");
    // The bar stops there: the last row is on the last full page.
    g.vscData.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(g.vscData.Value(), 1);
    EXPECT_EQ(g.lblID[0].Caption(), "2002");
}

TEST_F(DistancesTableTest, OpeningAgainStartsFromTheFirstRecord)
{
    insertTwentyRows();
    frmGreen& first = open();
    first.vscData.setValue(4);
    frmGreen& again = open();
    EXPECT_EQ(again.vscData.Value(), 0);
    EXPECT_EQ(page(again), expectedPage(allRowsInOrder(), 0));
}

}  // namespace
