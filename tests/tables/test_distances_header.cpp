// The distances header as the table lays it out, and the explanations of its headings.
#include <QMdiArea>
#include <QTest>
#include <map>

#include "frame/General.h"
#include "guides/frmGreenBox.h"
#include "support/AppFixture.h"
#include "tables/frmGreen.h"

namespace {

QPoint atTwips(double x) { return QPoint(rt::toPixels(x), 2); }

class DistancesHeaderTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        openSampleDatabase();
        rt::Forms::mdiArea()->resize(1024, 700);
    }
    void TearDown() override
    {
        rt::Forms::mdiArea()->resize(1024, 700);
        AppFixture::TearDown();
    }

    frmGreen& open()
    {
        General::Open_distances_table();
        processEvents();
        return rt::Forms::get<frmGreen>();
    }

    // The table fills the main window's client area; widening it widens the table.
    void setAreaWidth(int px)
    {
        rt::Forms::mdiArea()->resize(px, 700);
        processEvents();
    }

    // Distance of every block control from the header's right edge, and its width.
    static std::map<std::string, std::pair<double, double>> blockPlaces(frmGreen& g)
    {
        const double W = g.frmTitle.Width();
        std::map<std::string, std::pair<double, double>> out;
        const std::pair<const char*, rt::Label*> labels[] = {
            {"lblSmall", &g.lblSmall}, {"lblLarge", &g.lblLarge}, {"lblSIsolate", &g.lblSIsolate},
            {"lblLIsolate", &g.lblLIsolate}, {"lblSProtect", &g.lblSProtect}, {"lblLProtect", &g.lblLProtect},
            {"lblSPDay", &g.lblSPDay}, {"lblLPNight", &g.lblLPNight}, {"lblSmallGray", &g.lblSmallGray},
            {"lblLargeGray", &g.lblLargeGray}};
        for (const auto& [name, l] : labels)
            out[name] = {W - l->Left(), l->Width()};
        for (int c = 0; c < DistancesHeader::kCellColumns; ++c)
            out["unit" + std::to_string(c)] = {W - g.unitHeader(c).Left(), g.unitHeader(c).Width()};
        const std::pair<const char*, rt::Line*> lines[] = {{"lneVSmall", &g.lneVSmall}, {"lneVSProtect", &g.lneVSProtect},
                                                           {"lneVLarge", &g.lneVLarge}, {"lneVLProtect", &g.lneVLProtect}};
        for (const auto& [name, l] : lines)
            out[name] = {W - l->X1(), 0};
        return out;
    }

    // The rules every layout keeps, whatever the width.
    static void expectHeaderRules(frmGreen& g)
    {
        const double W = g.frmTitle.Width();
        const double H = g.frmTitle.Height();
        EXPECT_EQ(g.frmData.Left(), g.frmTitle.Left());
        EXPECT_EQ(g.frmData.Width(), W);
        // The large block's night miles stand 60 from the right edge, 60 above the bottom.
        EXPECT_EQ(g.lblLPNMText.Left() + g.lblLPNMText.Width(), W - 60);
        EXPECT_EQ(g.lblLPNMText.Top() + g.lblLPNMText.Height(), H - 60);
        // Isolate groups: metres 120 left of feet; the block rule 60 left of the metres; the
        // isolate title as wide as both unit headers and the gap between them.
        EXPECT_EQ(g.lblLIMeter.Left() + g.lblLIMeter.Width() + 120, g.lblLIFeet.Left());
        EXPECT_EQ(g.lblSIMeter.Left() + g.lblSIMeter.Width() + 120, g.lblSIFeet.Left());
        EXPECT_EQ(g.lneVLarge.X1(), g.lblLIMeter.Left() - 60);
        EXPECT_EQ(g.lneVSmall.X1(), g.lblSIMeter.Left() - 60);
        EXPECT_EQ(g.lblLIsolate.Width(), g.lblLIFeet.Width() + g.lblLIMeter.Width() + 120);
        EXPECT_EQ(g.lblSIsolate.Width(), g.lblSIFeet.Width() + g.lblSIMeter.Width() + 120);
        // The small block ends 120 short of the large block's rule.
        EXPECT_EQ(g.lblSPNMText.Left() + g.lblSPNMText.Width(), g.lneVLarge.X1() - 120);
        // The name column runs to 60 short of the small block; its cells to the block's rule.
        EXPECT_EQ(g.lblMatText.Left(), g.lblIDText.Left() + g.lblIDText.Width() + 120);
        EXPECT_EQ(g.lblMatText.Left() + g.lblMatText.Width(), g.lneVSmall.X1() - 60);
        // The night bands go down through the data as the grey panels; the rules as data lines.
        EXPECT_EQ(g.lblGrayPanel1.Left(), g.lblSmallGray.Left());
        EXPECT_EQ(g.lblGrayPanel1.Width(), g.lblSmallGray.Width());
        EXPECT_EQ(g.lblGrayPanel2.Left(), g.lblLargeGray.Left());
        EXPECT_EQ(g.lblGrayPanel2.Width(), g.lblLargeGray.Width());
        EXPECT_EQ(g.lblGrayPanel2.Height(), g.frmData.Height());
        EXPECT_EQ(g.lneData1.X1(), g.lneVSmall.X1());
        EXPECT_EQ(g.lneData2.X1(), g.lneVSProtect.X1());
        EXPECT_EQ(g.lneData3.X1(), g.lneVLarge.X1());
        EXPECT_EQ(g.lneData4.X1(), g.lneVLProtect.X1());
        EXPECT_EQ(g.lneData4.Y2(), g.frmData.Height());
        // Every cell under its unit header, rows stacked from the top.
        double top = 0;
        for (int i = 0; i <= g.m_rowsLast; ++i) {
            for (int c = 0; c < DistancesHeader::kCellColumns; ++c) {
                const rt::Label& cell = g.cellColumn(c)[i];
                EXPECT_EQ(cell.Left(), g.unitHeader(c).Left()) << "row " << i << " column " << c;
                EXPECT_EQ(cell.Width(), g.unitHeader(c).Width()) << "row " << i << " column " << c;
                EXPECT_EQ(cell.Top(), top) << "row " << i << " column " << c;
            }
            EXPECT_EQ(g.lblMat[i].Left() + g.lblMat[i].Width(), g.lneVSmall.X1());
            top += g.lblMat[i].Height();
        }
        EXPECT_EQ(g.frmData.Height(), top);
    }
};

TEST_F(DistancesHeaderTest, BlocksFollowTheRightEdgeAndKeepTheirWidths)
{
    frmGreen& g = open();
    expectHeaderRules(g);
    const double narrowW = g.frmTitle.Width();
    const double narrowName = g.lblMatText.Width();
    const auto narrow = blockPlaces(g);

    setAreaWidth(1400);
    ASSERT_EQ(g.WindowState(), 2);
    const double grown = g.frmTitle.Width() - narrowW;
    ASSERT_GT(grown, 3000);
    expectHeaderRules(g);
    EXPECT_EQ(blockPlaces(g), narrow);
    // Only the name column takes the extra width.
    EXPECT_EQ(g.lblMatText.Width(), narrowName + grown);
}

TEST_F(DistancesHeaderTest, LongerTextsTakeEffectAtTheNextLayout)
{
    frmGreen& g = open();
    const double isolate = g.lblLIsolate.Width();
    g.lblLIMeter.setCaption("Metros de distancia");
    g.Form_Resize();
    expectHeaderRules(g);
    EXPECT_GT(g.lblLIsolate.Width(), isolate);
}

TEST_F(DistancesHeaderTest, HeadingsShowTheirExplanationOnlyWhileTheLeftButtonIsHeld)
{
    frmGreen& g = open();
    struct Case {
        const char* heading;
        rt::Label* label;
        rt::Control* popup;
    } cases[] = {{"lblSmall", &g.lblSmall, &g.lblToolTip1},      {"lblLarge", &g.lblLarge, &g.lblToolTip2},
                 {"lblSIsolate", &g.lblSIsolate, &g.picTooltip3}, {"lblLIsolate", &g.lblLIsolate, &g.picTooltip3},
                 {"lblSProtect", &g.lblSProtect, &g.picToolTip4}, {"lblLProtect", &g.lblLProtect, &g.picToolTip4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        QWidget* w = c.label->widget();
        EXPECT_EQ(c.label->MousePointer(), rt::vbCustom);
        EXPECT_EQ(w->cursor().hotSpot(), QPoint(12, 8));
        for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(w, other, {}, QPoint(4, 4));
            EXPECT_FALSE(c.popup->Visible());
            QTest::mouseRelease(w, other, {}, QPoint(4, 4));
        }
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(c.popup->Visible());
        EXPECT_TRUE(c.popup->widget()->isVisible());
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_FALSE(c.popup->Visible());
        // A release of another button hides it too.
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(4, 4));
        EXPECT_FALSE(c.popup->Visible());
    }
    EXPECT_EQ(g.lblLarge.ToolTipText(), "From a large package or from many small packages");
    EXPECT_EQ(g.lblToolTip1.Width(), 5610);
    EXPECT_EQ(g.lblToolTip2.Width(), 4815);
    EXPECT_EQ(g.lblToolTip2.Caption().size(), 192);
    EXPECT_EQ(g.picTooltip3.Width(), 3075);
    EXPECT_EQ(g.picTooltip3.Height(), 2100);
    EXPECT_EQ(g.picToolTip4.Width(), 6420);
    EXPECT_EQ(g.picToolTip4.Height(), 3345);
}

TEST_F(DistancesHeaderTest, TextExplanationsArePlacedFromThePressAndKeptInsideTheHeader)
{
    frmGreen& g = open();
    // At the heading's left edge the pop-up starts at the heading; further right, half the offset.
    QTest::mousePress(g.lblSmall.widget(), Qt::LeftButton, {}, atTwips(0));
    EXPECT_EQ(g.lblToolTip1.Left(), g.lblSmall.Left());
    EXPECT_EQ(g.lblToolTip1.Top(), 2 * (g.lblSmall.Top() + g.lblSmall.Height()));
    QTest::mouseRelease(g.lblSmall.widget(), Qt::LeftButton, {}, atTwips(0));
    QTest::mousePress(g.lblSmall.widget(), Qt::LeftButton, {}, atTwips(600));
    EXPECT_EQ(g.lblToolTip1.Left(), g.lblSmall.Left() + 300);
    QTest::mouseRelease(g.lblSmall.widget(), Qt::LeftButton, {}, atTwips(600));

    // The large-spill title is near the right edge: its definition ends exactly on that edge.
    QTest::mousePress(g.lblLarge.widget(), Qt::LeftButton, {}, atTwips(300));
    EXPECT_EQ(g.lblToolTip2.Left(), g.frmTitle.Width() - g.lblToolTip2.Width());
    QTest::mouseRelease(g.lblLarge.widget(), Qt::LeftButton, {}, atTwips(300));

    // A definition taller than the room below the title is pulled up to the header's bottom.
    g.lblToolTip1.setCaption(DistancesHeader::smallSpillText().repeated(3));
    ASSERT_GT(2 * g.lblSmall.Height() + g.lblToolTip1.Height(), g.frmTitle.Height());
    QTest::mousePress(g.lblSmall.widget(), Qt::LeftButton, {}, atTwips(0));
    EXPECT_EQ(g.lblToolTip1.Top() + g.lblToolTip1.Height(), g.frmTitle.Height());
    QTest::mouseRelease(g.lblSmall.widget(), Qt::LeftButton, {}, atTwips(0));
}

TEST_F(DistancesHeaderTest, DiagramsArePlacedOnTheWindowAndKeptAboveTheDataBottom)
{
    frmGreen& g = open();
    // The same isolation diagram at two places, one per block.
    QTest::mousePress(g.lblSIsolate.widget(), Qt::LeftButton, {}, atTwips(0));
    EXPECT_EQ(g.picTooltip3.Left(), g.lblSIsolate.Left());
    EXPECT_EQ(g.picTooltip3.Top(), 2 * g.lblSIsolate.Height());
    const double smallPlace = g.picTooltip3.Left();
    QTest::mouseRelease(g.lblSIsolate.widget(), Qt::LeftButton, {}, atTwips(0));
    QTest::mousePress(g.lblLIsolate.widget(), Qt::LeftButton, {}, atTwips(300));
    EXPECT_EQ(g.picTooltip3.Left(), g.lblLIsolate.Left() + 150);
    EXPECT_NE(g.picTooltip3.Left(), smallPlace);
    QTest::mouseRelease(g.lblLIsolate.widget(), Qt::LeftButton, {}, atTwips(300));

    // The protective action diagram three heading heights down, pulled left to the data frame's
    // right edge.
    QTest::mousePress(g.lblLProtect.widget(), Qt::LeftButton, {}, atTwips(0));
    EXPECT_EQ(g.picToolTip4.Top(), 3 * g.lblLProtect.Height());
    EXPECT_EQ(g.picToolTip4.Left() + g.picToolTip4.Width(), g.frmData.Left() + g.frmData.Width());
    QTest::mouseRelease(g.lblLProtect.widget(), Qt::LeftButton, {}, atTwips(0));

    // Taller headings push the diagrams down until their bottoms rest on the data frame's bottom.
    const double dataBottom = g.frmData.Top() + g.frmData.Height();
    const QString longTitle = QString("Luego, PROTEJA a las Personas ").repeated(6);
    for (auto [heading, popup] : {std::pair<rt::Label*, rt::Control*>{&g.lblSProtect, &g.picToolTip4},
                                  std::pair<rt::Label*, rt::Control*>{&g.lblSIsolate, &g.picTooltip3}}) {
        heading->setCaption(longTitle);
        QTest::mousePress(heading->widget(), Qt::LeftButton, {}, atTwips(0));
        EXPECT_EQ(popup->Top() + popup->Height(), dataBottom);
        QTest::mouseRelease(heading->widget(), Qt::LeftButton, {}, atTwips(0));
    }
}

// ---------------------------------------------------------------------------------------------
// The distances box: its narrow name column never clips a word

TEST_F(DistancesHeaderTest, TheBoxBreaksANameWordWiderThanItsColumnInsteadOfClippingIt)
{
    exec("INSERT INTO Green (ID, Name_of_material) VALUES (9001, "
         "'Clorodifluorometanotriclorofluorometano mezcla')");
    struct Case {
        QString id;
        QString name;
    };
    const Case cases[] = {{"1749", "Trifluoruro de cloro (cuando es derramado en el agua)"},
                          {"1749", "Trifluoruro de cloro (cuando es derramado sobre la tierra)"},
                          {"9001", "Clorodifluorometanotriclorofluorometano mezcla"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        rt::Forms::Unload<frmGreenBox>();
        General::g_SQL_GreenBox = engine::Query(
            "SELECT Green.* FROM Green WHERE Green.ID = ? AND Green.Name_of_material = ?", {c.id, c.name});
        frmGreenBox& box = rt::Forms::get<frmGreenBox>();
        box.Show();
        processEvents();
        ASSERT_EQ(box.lblMat[0].Caption(), c.name);
        // The column keeps the width it had beside headings as wide as their own texts.
        EXPECT_GE(box.lblMat[0].Width(), 720);
        // The column keeps its width, up to the small block's rule.
        EXPECT_EQ(box.lblMat[0].Left() + box.lblMat[0].Width(), box.lneVSmall.X1());

        // A clipped word leaves its letters cut at the cell's right edge: no ink may stand in
        // the cell's last pixel column, and the whole cell lies inside the data frame.
        const QImage data = box.frmData.widget()->grab().toImage();
        const QRect cell = box.lblMat[0].widget()->geometry();
        ASSERT_LE(cell.bottom(), data.height() - 1);
        int ink = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            ink += qGray(data.pixel(cell.right(), y)) < 160 ? 1 : 0;
        EXPECT_EQ(ink, 0);
    }
}

TEST_F(DistancesHeaderTest, ColumnRulesNeverCrossALinkRowsText)
{
    exec("DELETE FROM Green;"
         "INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) VALUES (1001, 'Con distancias', '30');"
         "INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) VALUES (1002, 'Sin distancias', '')");
    frmGreen& g = open();
    ASSERT_TRUE(g.lblDanger[1].Visible());
    ASSERT_FALSE(g.lblDanger[0].Visible());
    const QImage data = g.frmData.widget()->grab().toImage();
    const QRect link = g.lblDanger[1].widget()->geometry();
    const QRect plain = g.lblSIM[0].widget()->geometry();
    // Down each rule inside the link: no black rule pixel on the link's row, while the same
    // rule does show on the data row above it.
    for (const rt::Line* rule : {&g.lneData2, &g.lneData3, &g.lneData4}) {
        const int x = rt::toPixels(rule->X1());
        ASSERT_GT(x, link.left());
        ASSERT_LT(x, link.right());
        auto blackOn = [&](int top, int bottom) {
            int n = 0;
            for (int y = top; y <= bottom; ++y) {
                const QColor c = data.pixelColor(x, y);
                n += c.red() < 90 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
            return n;
        };
        EXPECT_GT(blackOn(plain.top(), plain.bottom()), 0) << rule->X1();
        EXPECT_EQ(blackOn(link.top(), link.bottom()), 0) << rule->X1();
    }
}

TEST_F(DistancesHeaderTest, EveryValueFitsItsColumn)
{
    // The sample's distances, four-digit feet in parentheses among them, page by page.
    frmGreen& g = open();
    bool wideFeet = false;
    for (int top = 0; top <= g.vscData.Max(); top += 15) {
        g.vscData.setValue(top);
        processEvents();
        for (int i = 0; i <= g.m_rowsLast; ++i) {
            for (int c = 0; c < DistancesHeader::kCellColumns; ++c) {
                const rt::Label& cell = g.cellColumn(c)[i];
                if (!cell.Visible())
                    continue;
                wideFeet = wideFeet || cell.Caption().size() >= 6;
                EXPECT_LE(rt::textWidthTwips(cell.Font(), cell.Caption()), cell.Width())
                    << "row " << i << " column " << c << ": " << cell.Caption().toStdString();
            }
        }
    }
    EXPECT_TRUE(wideFeet);
    expectHeaderRules(g);
}

}  // namespace

