// The placard, road-trailer and rail-car charts: their layouts, switching between them in one
// window, the enlarged picture under the right button and the guide page a left click opens.
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <set>
#include <vector>

#include "support/AppFixture.h"
#include "frame/General.h"
#include "frame/frmWelcome.h"
#include "guides/frmGuidePage.h"
#include "runtime/Form.h"
#include "tables/frmPlacard.h"
#include "tables/frmZoom.h"

namespace {

// Indices 0 to 39 with 26 left out, 39 pictures in all; this is the index set the picture checks
// walk.
std::vector<int> allPictures()
{
    std::vector<int> v;
    for (int i = 0; i <= 39; ++i)
        if (i != 26)
            v.push_back(i);
    return v;
}

// Only pictures whose Visible() is true are collected, so the result is exactly the set a chart
// shows.
std::set<int> visiblePictures(frmPlacard& f)
{
    std::set<int> shown;
    for (int i : allPictures())
        if (f.imgSmall[i].Visible())
            shown.insert(i);
    return shown;
}

// Both ends are included: range(0, 25) holds 26 indices.
std::set<int> range(int from, int to)
{
    std::set<int> s;
    for (int i = from; i <= to; ++i)
        s.insert(i);
    return s;
}

// QTest mouse events take widget pixels, so twips offsets inside a picture are converted through
// the runtime's own conversion.
QPoint pixelsOf(double xTwips, double yTwips) { return {rt::toPixels(xTwips), rt::toPixels(yTwips)}; }

class ChartsTest : public AppFixture {};

TEST_F(ChartsTest, PlacardChartOpensInRowsWithoutTextLabels)
{
    // Checked first so the launcher is seen loading the window, not reusing one left by another
    // test.
    EXPECT_FALSE(rt::Forms::isLoaded<frmPlacard>());
    General::Show_placards();

    frmPlacard* f = rt::Forms::find<frmPlacard>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Placards");
    EXPECT_TRUE(f->Visible());
    EXPECT_DOUBLE_EQ(f->ScaleWidth(), 10125);
    EXPECT_DOUBLE_EQ(f->ScaleHeight(), 10845);
    EXPECT_EQ(visiblePictures(*f), range(0, 25));
    for (rt::Label* l : {&f->lblCaution, &f->lblTank1, &f->lblTank2, &f->lblTank3, &f->lblStar, &f->lblWarning})
        EXPECT_FALSE(l->Visible());
    EXPECT_FALSE(f->imgZoom.Visible());

    // Pictures flow from (120, 120) with 120 between neighbours and the rows inside the window.
    EXPECT_DOUBLE_EQ(f->imgSmall[0].Left(), 120);
    EXPECT_DOUBLE_EQ(f->imgSmall[0].Top(), 120);
    // Each picture either continues the row 120 right of its neighbour or starts a new row at the
    // left margin; either way its right edge stays within the 10125 inner width.
    for (int i = 1; i <= 25; ++i) {
        const rt::Image& prev = f->imgSmall[i - 1];
        const rt::Image& pic = f->imgSmall[i];
        EXPECT_LE(pic.Left() + pic.Width(), 10125) << i;
        if (pic.Top() == prev.Top())
            EXPECT_DOUBLE_EQ(pic.Left(), prev.Left() + prev.Width() + 120) << i;
        else
            EXPECT_DOUBLE_EQ(pic.Left(), 120) << i;
    }

    // The enlarged copies are loaded with the window and never shown.
    frmZoom* zoom = rt::Forms::find<frmZoom>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->Visible());
}

TEST_F(ChartsTest, EveryPictureHasItsTooltipPointerAndGuide)
{
    General::Show_placards();
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    // Every picture of the three charts: its guide (empty: a click opens nothing) and tooltip.
    struct Case {
        int index;
        const char* guide;
        const char* tooltip;
    };
    // Picture 26 is absent here as in allPictures; entries with an empty guide are the pictures
    // that open nothing on a left click.
    const Case cases[] = {
        {0, "111", "Cargas mixtas"},
        {1, "112", "Clase 1 - Explosivos, División 1.1 (riesgo de explosión masiva), 1.2 (riesgo de proyección) o 1.3 (riesgo de incendio); Typo A o B"},
        {2, "112", "Clase 1 - Explosivos, División 1.5 (explosivos muy insensibles)"},
        {3, "112", "Clase 1 - Explosivos, División 1.6 (explosivos extremadamente insensibles)"},
        {4, "114", "Clase 1 - Explosivos - División 1.4 (no presentan ningún riesgo considerable; Typo C"},
        {5, "118", "Clase 2.1 - Gases Inflamables"},
        {6, "121", "Clase 2.2 - Canada: Gases no Inflamables, no Tóxicos, no Corrosivos; E.U.: Gases no Inflamables, no Tóxicos"},
        {7, "122", "Oxígeno"},
        {8, "123", "Clase 2.3 - Gases Tóxicos"},
        {9, "125", "Clase 2.4 - Gases Corrosivos (Solo en Canada)"},
        {10, "127", "Clase 3 - Canada: Líquidos inflamables; E.U.: Líquidos inflamables y Combustibles"},
        {11, "128", "Clase 3 - Combustible diesel (Solo E.U.)"},
        {12, "134", "Clase 4.1 - Sólidos Inflamables"},
        {13, "136", "Clase 4.2 - Substancias con riesgo de Combustión Espontánea"},
        {14, "139", "Clase 4.3 - Substancias Reactivas con el Agua"},
        {15, "143", "Clase 5.1 - Oxidantes"},
        {16, "148", "Clase 5.2 - Peróxidos Orgánicos"},
        {17, "153", "Clase 6.1, G E/E I y II - Substancias Tóxicas"},
        {18, "151", "Clase 6.1, G E/E III - Substancias Dañinas"},
        {19, "158", "Clase 6.2 (solo etiquetas) - Substancias Infecciosas"},
        {20, "163", "Clase 7 - Materiales Radiactivos"},
        {21, "153", "Clase 8 - Substancias Corrosivas"},
        {22, "171", "Canada: Clase 9.1- Materiales Peligrosos varios, 9.3 - Residuos Peligrosos; E.U.: Clase 9 - Materiales Peligrosos varios"},
        {23, "", "Contaminante marino"},
        {24, "", "Peligro de Inhalación"},
        {25, "", "Fumigado"},
        {27, "131", "SCT306 Autotanques para líquidos no presurizados"},
        {28, "117", "SCT338 Autotanque para líquidos criogénicos"},
        {29, "137", "SCT307 Autotaque para químicos de baja presión"},
        {30, "117", "Remolques para cilindros de Gas comprimido"},
        {31, "137", "SCT312 Autotanque para líquidos corrosivos"},
        {32, "134", "Autotanque para cargas secas a granel"},
        {33, "117", "SCT331 Autotanque para alta presión"},
        {34, "111", "Cargas Mixtas"},
        {35, "140", "Carrotanque tolva a granel para cargas secas"},
        {36, "111", "Carrotanque cerrado para cargas mixtas"},
        {37, "117", "Carrotanque presurizado.  Gases licuados comprimidos"},
        {38, "131", "Carrotanque de baja presión.  Líquidos"},
        {39, "", "Marcas"},
    };
    std::set<int> listed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        listed.insert(c.index);
        EXPECT_EQ(f.imgSmall[c.index].Tag(), QString::fromUtf8(c.guide));
        EXPECT_EQ(f.imgSmall[c.index].ToolTipText(), QString::fromUtf8(c.tooltip));
        // Every picture carries the custom pointer, not only those with a guide.
        EXPECT_EQ(f.imgSmall[c.index].MousePointer(), rt::vbCustom);
    }
    // The table names each picture of the window once.
    const std::vector<int> all = allPictures();
    EXPECT_EQ(listed, std::set<int>(all.begin(), all.end()));
}

TEST_F(ChartsTest, FlowLayoutWrapsBelowTheTallestPictureOfTheRow)
{
    General::Show_placards();
    frmPlacard& f = rt::Forms::get<frmPlacard>();

    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> sizes;   // width, height of pictures 0..n
        std::vector<std::pair<double, double>> places;  // expected left, top
    };
    // First case traced: lefts go 120, 120+1215+120=1455, 3780, 5640, 7020; the sixth would end at
    // 8880+1260=10140, past 10125, so it wraps to 120+1710+120=1950. Third case: 5205+4920 ends
    // exactly at 10125 and stays in the row, while the third picture would end past the width and
    // wraps to 120+900+120=1140.
    const Case cases[] = {
        {"five pictures fit the first row; the sixth goes 120 below picture 1, the tallest",
         {{1215, 1215}, {2205, 1710}, {1740, 1260}, {1260, 1230}, {1740, 1260}, {1260, 1230}},
         {{120, 120}, {1455, 120}, {3780, 120}, {5640, 120}, {7020, 120}, {120, 1950}}},
        {"the first picture is the tallest of its row",
         {{4000, 3000}, {4000, 1000}, {4000, 1000}, {4000, 500}},
         {{120, 120}, {4240, 120}, {120, 3240}, {4240, 3240}}},
        {"a picture that ends exactly at the inner width stays in the row",
         {{4965, 900}, {4920, 600}, {1000, 600}},
         {{120, 120}, {5205, 120}, {120, 1140}}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            // Only the size changes; draw_pics then recomputes every position from these sizes.
            rt::Image& img = f.imgSmall[static_cast<int>(i)];
            img.Move(img.Left(), img.Top(), c.sizes[i].first, c.sizes[i].second);
        }
        // The last argument is the last index, so a case with six sizes lays out pictures 0 to 5.
        f.draw_pics(0, static_cast<short>(c.sizes.size() - 1), "Placards");
        for (size_t i = 0; i < c.places.size(); ++i) {
            EXPECT_DOUBLE_EQ(f.imgSmall[static_cast<int>(i)].Left(), c.places[i].first) << c.name << ", picture " << i;
            EXPECT_DOUBLE_EQ(f.imgSmall[static_cast<int>(i)].Top(), c.places[i].second) << c.name << ", picture " << i;
        }
    }
}

TEST_F(ChartsTest, TrailerChartInTwoColumnsWithCautionAndWarningBelow)
{
    General::Show_road_trailers();
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    EXPECT_EQ(f.Caption(), "Tabla de identificación de remolques");
    EXPECT_EQ(visiblePictures(f), range(27, 34));

    EXPECT_DOUBLE_EQ(f.imgSmall[27].Left(), 120);
    EXPECT_DOUBLE_EQ(f.imgSmall[27].Top(), 120);
    double tallest = 0;
    // Pictures pair up by row, odd index on the left and even on the right; the picture above a
    // left picture is the right picture of the row before it.
    for (int left = 27; left <= 33; left += 2) {
        const rt::Image& l = f.imgSmall[left];
        const rt::Image& r = f.imgSmall[left + 1];
        EXPECT_DOUBLE_EQ(l.Left(), 120) << left;
        EXPECT_DOUBLE_EQ(r.Left(), 3000) << left + 1;
        // The right picture of each row sits 25 higher than its left partner.
        EXPECT_DOUBLE_EQ(r.Top(), l.Top() - 25) << left + 1;
        if (left > 27) {
            const rt::Image& above = f.imgSmall[left - 1];
            // Each new row starts 200 below the bottom of the previous row's right picture.
            EXPECT_DOUBLE_EQ(l.Top(), above.Top() + above.Height() + 200) << left;
        }
        tallest = std::max({tallest, l.Height(), r.Height()});
    }

    EXPECT_TRUE(f.lblCaution.Visible());
    EXPECT_TRUE(f.lblCaution.Caption().startsWith("PRECAUCION:"));
    EXPECT_GT(f.lblCaution.Caption().size(), 400);
    EXPECT_TRUE(f.lblStar.Visible());
    EXPECT_TRUE(f.lblWarning.Visible());
    for (rt::Label* l : {&f.lblTank1, &f.lblTank2, &f.lblTank3})
        EXPECT_FALSE(l->Visible());
    // The caution text starts 40 below the last row's top plus the tallest picture of the whole
    // chart, not just the tallest of that row.
    EXPECT_DOUBLE_EQ(f.lblCaution.Top(), f.imgSmall[34].Top() + tallest + 40);
    // The warning follows the caution text directly, and the star shares its row.
    EXPECT_DOUBLE_EQ(f.lblWarning.Top(), f.lblCaution.Top() + f.lblCaution.Height());
    EXPECT_DOUBLE_EQ(f.lblStar.Top(), f.lblWarning.Top());
}

TEST_F(ChartsTest, TwoColumnLayoutLiftsOnlyPicturesTallerThanASliver)
{
    General::Show_road_trailers();
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    // Traced: picture 27 is at 120. Picture 28, only 60 high, is not lifted and stays at 120.
    // Picture 29 starts 200 below it at 380, and picture 30 is lifted 25 to 355.
    const double heights[] = {1200, 60, 1200, 1200};
    for (int i = 0; i < 4; ++i)
        f.imgSmall[27 + i].setHeight(heights[i]);
    f.draw_pics(27, 30, "Road");
    EXPECT_DOUBLE_EQ(f.imgSmall[28].Top(), 120);            // 60 high: not lifted
    EXPECT_DOUBLE_EQ(f.imgSmall[29].Top(), 120 + 60 + 200);
    EXPECT_DOUBLE_EQ(f.imgSmall[30].Top(), 120 + 60 + 200 - 25);
}

TEST_F(ChartsTest, RailCarChartStacksItsLabels)
{
    General::Show_rail_cars();
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    EXPECT_EQ(f.Caption(), "Tabla de identificación de carros tanque");
    EXPECT_EQ(visiblePictures(f), range(35, 39));
    // The markings figure begins its own row at the margin even though pictures 35 to 38 are in
    // two columns.
    EXPECT_DOUBLE_EQ(f.imgSmall[39].Left(), 120);   // the figure of the markings starts a row
    EXPECT_DOUBLE_EQ(f.imgSmall[39].Top(), f.imgSmall[38].Top() + f.imgSmall[38].Height() + 200);

    double tallest = 0;
    for (int i = 35; i <= 39; ++i)
        tallest = std::max(tallest, f.imgSmall[i].Height());
    EXPECT_DOUBLE_EQ(f.lblCaution.Top(), f.imgSmall[39].Top() + tallest + 40);
    EXPECT_TRUE(f.lblCaution.Caption().startsWith("PRECAUCION:"));
    EXPECT_GT(f.lblCaution.Caption().size(), 400);
    const rt::Label* stack[] = {&f.lblCaution, &f.lblTank1, &f.lblTank2, &f.lblTank3, &f.lblWarning};
    // Caution, the three tank notes and the warning are stacked with a gap of 20 between each one
    // and the next.
    for (int i = 1; i < 5; ++i)
        EXPECT_DOUBLE_EQ(stack[i]->Top(), stack[i - 1]->Top() + stack[i - 1]->Height() + 20) << i;
    EXPECT_DOUBLE_EQ(f.lblStar.Top(), f.lblWarning.Top());
    for (rt::Label* l : {&f.lblCaution, &f.lblTank1, &f.lblTank2, &f.lblTank3, &f.lblStar, &f.lblWarning})
        EXPECT_TRUE(l->Visible());
    // The whole stack has to end inside the window's inner height.
    EXPECT_LE(f.lblWarning.Top() + f.lblWarning.Height(), f.ScaleHeight());
}

TEST_F(ChartsTest, LaunchersReconfigureTheOneOpenWindow)
{
    struct Step {
        const char* name;
        void (*launch)();
        QString caption;
        std::set<int> pictures;
        bool caution, tanks, warning;
    };
    // The order moves between all three charts and repeats two of them, so each launcher is
    // checked both on a fresh window and on one another launcher has configured.
    const Step steps[] = {
        {"rail cars", General::Show_rail_cars, "Tabla de identificación de carros tanque", range(35, 39), true, true, true},
        {"placards", General::Show_placards, "Placards", range(0, 25), false, false, false},
        {"trailers", General::Show_road_trailers, "Tabla de identificación de remolques", range(27, 34), true, false, true},
        {"rail cars again", General::Show_rail_cars, "Tabla de identificación de carros tanque", range(35, 39), true, true, true},
        {"trailers again", General::Show_road_trailers, "Tabla de identificación de remolques", range(27, 34), true, false, true},
    };
    frmPlacard* first = nullptr;
    for (const Step& s : steps) {
        s.launch();
        frmPlacard* f = rt::Forms::find<frmPlacard>();
        ASSERT_NE(f, nullptr) << s.name;
        if (!first)
            first = f;
        // Every launcher reuses the first window object; none of them loads a second one.
        EXPECT_EQ(f, first) << s.name;
        EXPECT_EQ(f->Caption(), s.caption) << s.name;
        EXPECT_EQ(visiblePictures(*f), s.pictures) << s.name;
        EXPECT_EQ(f->lblCaution.Visible(), s.caution) << s.name;
        for (rt::Label* l : {&f->lblTank1, &f->lblTank2, &f->lblTank3})
            EXPECT_EQ(l->Visible(), s.tanks) << s.name;
        EXPECT_EQ(f->lblStar.Visible(), s.warning) << s.name;
        EXPECT_EQ(f->lblWarning.Visible(), s.warning) << s.name;
    }
    // The MDI area has to hold exactly one sub-window for the chart.
    int chartWindows = 0;
    for (QMdiSubWindow* w : rt::Forms::mdiArea()->subWindowList())
        if (w == first->window())
            ++chartWindows;
    EXPECT_EQ(chartWindows, 1);
    EXPECT_EQ(rt::Forms::active(), first);

    // Closed by the user, the window loads again on the next launcher call.
    ASSERT_TRUE(rt::Forms::Unload<frmPlacard>());
    processEvents();
    General::Show_placards();
    frmPlacard* again = rt::Forms::find<frmPlacard>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Caption(), "Placards");
    EXPECT_EQ(visiblePictures(*again), range(0, 25));
}

TEST_F(ChartsTest, RightButtonShowsTheEnlargedPictureUntilReleased)
{
    General::Show_placards();
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    const double sw = f.ScaleWidth();
    const double sh = f.ScaleHeight();

    struct Case {
        const char* name;
        int index;
        double left, top;               // where the small picture is put
        double x, y;                    // press position inside it, in twips
        bool pulledRight, pulledDown;
    };
    // Press points are in twips inside the picture, and each left or top edge is set relative to
    // the inner size. The second and third cases press close enough to the right edge, and the
    // second also to the bottom, that a double-size copy placed at the pointer would spill over.
    const Case cases[] = {
        {"top left: at the pointer", 17, 600, 600, 300, 150, false, false},
        {"near the lower right corner: pulled back inside", 17, sw - 1300, sh - 1300, 900, 900, true, true},
        {"near the right edge only", 5, sw - 1300, 600, 900, 300, true, false},
    };
    for (const Case& c : cases) {
        rt::Image& pic = f.imgSmall[c.index];
        // Only the position changes, so the zoom size still follows the picture's own size.
        pic.Move(c.left, c.top);
        QTest::mousePress(pic.widget(), Qt::RightButton, {}, pixelsOf(c.x, c.y));

        ASSERT_TRUE(f.imgZoom.Visible()) << c.name;
        EXPECT_EQ(f.imgZoom.Picture(), pic.Picture()) << c.name;
        // The enlarged copy is exactly twice the picture in each dimension.
        EXPECT_DOUBLE_EQ(f.imgZoom.Width(), 2 * pic.Width()) << c.name;
        EXPECT_DOUBLE_EQ(f.imgZoom.Height(), 2 * pic.Height()) << c.name;
        // Unpulled, the copy's corner is at the pointer, which is the picture's left edge plus the
        // press offset; pulled, its right edge meets the window's right edge.
        EXPECT_DOUBLE_EQ(f.imgZoom.Left(), c.pulledRight ? sw - f.imgZoom.Width() : c.left + c.x) << c.name;
        EXPECT_DOUBLE_EQ(f.imgZoom.Top(), c.pulledDown ? sh - f.imgZoom.Height() : c.top + c.y) << c.name;
        // The window pointer is the default while the enlarged copy shows.
        EXPECT_EQ(f.MousePointer(), rt::vbDefault) << c.name;

        QTest::mouseRelease(pic.widget(), Qt::RightButton, {}, pixelsOf(c.x, c.y));
        EXPECT_FALSE(f.imgZoom.Visible()) << c.name;
        // A right click only zooms and never opens a guide page.
        EXPECT_EQ(rt::Forms::find<frmGuidePage>(), nullptr) << c.name;
    }

    // A left press shows nothing enlarged.
    QTest::mousePress(f.imgSmall[3].widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(f.imgZoom.Visible());
}

TEST_F(ChartsTest, EnlargedPictureWiderThanTheWindowKeepsItsLeftEdgeInView)
{
    General::Show_rail_cars();
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    rt::Image& marks = f.imgSmall[39];
    // The markings figure is wide enough that twice its width is wider than the window.
    QTest::mousePress(marks.widget(), Qt::RightButton, {}, QPoint(200, 100));
    ASSERT_TRUE(f.imgZoom.Visible());
    ASSERT_GT(f.imgZoom.Width(), f.ScaleWidth());
    // When no placement fits, the copy starts at the left edge, so its own left side stays in
    // view.
    EXPECT_DOUBLE_EQ(f.imgZoom.Left(), 0);
    // The top still follows the press point, converted from pixels back to twips.
    EXPECT_DOUBLE_EQ(f.imgZoom.Top(), marks.Top() + rt::toTwips(100));
    QTest::mouseRelease(marks.widget(), Qt::RightButton, {}, QPoint(200, 100));
    EXPECT_FALSE(f.imgZoom.Visible());
}

TEST_F(ChartsTest, LeftClickOpensThePicturesGuideWithoutAMaterialLine)
{
    // A left click reads the guide from the database, so the shared connection must be open before
    // any click.
    openSampleDatabase();

    // Pictures that name no guide open nothing.
    using Launcher = void (*)();
    // These four pictures carry an empty guide in the table above.
    const std::pair<Launcher, int> withoutGuide[] = {
        {General::Show_placards, 23}, {General::Show_placards, 24}, {General::Show_placards, 25}, {General::Show_rail_cars, 39}};
    for (auto [launch, index] : withoutGuide) {
        launch();
        QTest::mouseClick(rt::Forms::get<frmPlacard>().imgSmall[index].widget(), Qt::LeftButton);
        EXPECT_EQ(rt::Forms::find<frmGuidePage>(), nullptr) << index;
    }
    // An empty guide opens nothing and also produces no message box.
    EXPECT_TRUE(rt::testing::messages().empty());

    General::Show_placards();
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    QTest::mouseClick(f.imgSmall[17].widget(), Qt::LeftButton);

    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Caption(), "GUIA 153");
    EXPECT_FALSE(page->lblNameProduct.Visible());
    // The guide number is bound as a query value, not pasted into the SQL.
    EXPECT_EQ(General::g_SQL_GuidePage.params, QVector<QVariant>{153});
    EXPECT_TRUE(rt::testing::messages().empty());
    EXPECT_EQ(f.imgSmall[17].Tag(), "153");          // the picture's own guide is left as it was
    // The chart window stays enabled after the guide page opens from it.
    EXPECT_TRUE(f.Enabled());
}

TEST_F(ChartsTest, ChartWindowHasItsFixedBorderInFrontOfTheMaximizedWelcomePage)
{
    // The database file has to exist before General::Main starts the program.
    databasePath();
    General::Main();
    QWidget* welcome = rt::Forms::get<frmWelcome>().window();
    ASSERT_TRUE(welcome->isMaximized());

    General::Show_placards();
    processEvents();
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    QWidget* chart = f.window();
    // In its normal state with its title bar, at its design inner size, like the other children
    // placed from the area's corner; the welcome page stays maximized behind it.
    EXPECT_FALSE(chart->isMaximized());
    EXPECT_TRUE(welcome->isMaximized());
    // Placed at the MDI area's corner, like the other child windows that are not maximized.
    EXPECT_EQ(chart->pos(), QPoint(0, 0));
    EXPECT_TRUE(chart->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(chart->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_GT(chart->contentsMargins().top(), 0);         // the title bar
    // Both ratios, 10125 to 675 and 10845 to 723, give 15 twips per pixel.
    EXPECT_EQ(f.clientWidget()->size(), QSize(675, 723));
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), 10125);
    EXPECT_DOUBLE_EQ(f.ScaleHeight(), 10845);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(chart->minimumSize(), chart->maximumSize()); // the user cannot size it
    EXPECT_EQ(rt::Forms::main()->mdiArea()->activeSubWindow(), chart);

    // Another chart reconfigures the same window, still in front and still not maximized.
    General::Show_rail_cars();
    processEvents();
    EXPECT_EQ(rt::Forms::find<frmPlacard>(), &f);
    EXPECT_FALSE(chart->isMaximized());
    EXPECT_TRUE(welcome->isMaximized());
}

TEST_F(ChartsTest, EnlargedPictureCoversThePicturesUnderItOnWhite)
{
    General::Show_rail_cars();
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    // A capture taken before the press shows which pixels under the copy held chart content.
    const QImage before = f.clientWidget()->grab().toImage();
    rt::Image& car = f.imgSmall[35];                     // top left: its enlarged copy covers others
    QTest::mousePress(car.widget(), Qt::RightButton, {}, QPoint(10, 10));
    ASSERT_TRUE(f.imgZoom.Visible());
    const QRect zoom = f.imgZoom.widget()->geometry();
    const QImage after = f.clientWidget()->grab().toImage();

    // Where the enlarged picture itself has nothing drawn, the chart under it must not show.
    QImage alone(zoom.size(), QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::transparent);
    {
        QPainter p(&alone);
        QSvgRenderer(f.imgZoom.Picture()).render(&p, QRectF(QPointF(0, 0), QSizeF(zoom.size())));
    }
    int checked = 0;
    // Every third pixel in each direction is sampled, to keep the scan short.
    for (int y = 0; y < zoom.height(); y += 3)
        for (int x = 0; x < zoom.width(); x += 3) {
            const QPoint at = zoom.topLeft() + QPoint(x, y);
            // Skipped are pixels the picture draws itself, pixels outside the window, and pixels
            // already white before the press, since none of these can reveal the chart through the
            // copy.
            if (qAlpha(alone.pixel(x, y)) != 0 || !before.rect().contains(at) || before.pixelColor(at) == Qt::white)
                continue;
            ++checked;
            // A transparent spot of the picture has to show white, so the copy has an opaque white
            // background.
            ASSERT_EQ(after.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
        }
    // Requiring more than 100 checked pixels keeps the test from passing on an empty sample.
    EXPECT_GT(checked, 100);
    QTest::mouseRelease(car.widget(), Qt::RightButton, {}, QPoint(10, 10));
}

}  // namespace
