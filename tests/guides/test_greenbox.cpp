// The distances box: one Green row under the distances header, opened from the guide page's
// distances button, sized to its row, and gone as soon as another window becomes active.
#include <QCursor>
#include <QTest>

#include "frame/General.h"
#include "guides/frmGreenBox.h"
#include "guides/frmGuidePage.h"
#include "support/AppFixture.h"

namespace {

// The query has the same shape as the one the guide page's button stores: the ID is bound first
// and the material name second.
const char* const kGreenRow =
    "SELECT Green.* FROM Green WHERE Green.ID = ? AND Green.Name_of_material = ? "
    "ORDER BY Green.ID, Green.Name_of_material";

engine::Query greenRow(const QString& id, const QString& name) { return engine::Query(kGreenRow, {id, name}); }

// Turns a horizontal offset in twips inside a label into a click point in pixels, 2 pixels below
// the label's top.
QPoint atTwips(double x) { return QPoint(rt::toPixels(x), 2); }

class GreenBoxTest : public AppFixture {
protected:
    // Green is replaced by three known rows, each with twelve value columns after the ID and the
    // name: one fully filled, one of empty strings, and one with only its first value, the rest
    // NULL.
    void SetUp() override
    {
        AppFixture::SetUp();
        openSampleDatabase();
        exec("DELETE FROM Green;"
             "INSERT INTO Green VALUES (9001, 'Gas de prueba', '60', '200', '0.3', '0.2', '1.0', '0.6',"
             " '300', '1000', '1.8', '1.1', '4.0', '2.5');"
             "INSERT INTO Green VALUES (9002, 'Vacio', '', '', '', '', '', '', '', '', '', '', '', '');"
             "INSERT INTO Green VALUES (9003, 'Sin valores', '30', NULL, NULL, NULL, NULL, NULL,"
             " NULL, NULL, NULL, NULL, NULL, NULL);");
    }

    // Opens the box the way the guide page's distances button does.
    frmGreenBox& openBox(const engine::Query& q)
    {
        // The box reads its query from this global. Unloading any earlier box first makes get
        // build a new one, which reads the query just set.
        General::g_SQL_GreenBox = q;
        rt::Forms::Unload<frmGreenBox>();
        frmGreenBox& box = rt::Forms::get<frmGreenBox>();
        box.Show();
        processEvents();
        return box;
    }

    // Collects the first-row caption of every value column, in header order, so that a whole row
    // compares in one expectation.
    static QStringList cells(frmGreenBox& box)
    {
        QStringList out;
        for (int c = 0; c < DistancesHeader::kCellColumns; ++c)
            out << box.cellColumn(c)[0].Caption();
        return out;
    }
};

TEST_F(GreenBoxTest, ShowsTheRowOfItsQueryWithValuesAsStored)
{
    frmGreenBox& box = openBox(greenRow("9001", "Gas de prueba"));
    EXPECT_EQ(box.Caption(), QString::fromUtf8("Tabla de distancias de aislamiento inicial y acción protectora"));
    EXPECT_EQ(box.lblID[0].Caption(), "9001");
    EXPECT_EQ(box.lblMat[0].Caption(), "Gas de prueba");
    EXPECT_EQ(box.lblMat[0].ToolTipText(), "Gas de prueba");
    // Feet and miles stand bare, without the table's parentheses.
    EXPECT_EQ(cells(box), QStringList({"60", "200", "0.3", "0.2", "1.0", "0.6", "300", "1000", "1.8", "1.1", "4.0", "2.5"}));
    // The unit labels in the header keep their parentheses, unlike the cell values.
    EXPECT_EQ(box.lblSIFeet.Caption(), "(Pies)");
    EXPECT_TRUE(box.frmData.Visible());
}

TEST_F(GreenBoxTest, EmptyNullAndMissingValuesShowEmptyCells)
{
    // Twelve empty strings, one for each value column.
    const QStringList empty(12, QString());
    EXPECT_EQ(cells(openBox(greenRow("9002", "Vacio"))), empty);

    QStringList onlyMetres = empty;
    onlyMetres[0] = "30";
    // NULL values show as empty cells, just as empty strings do.
    EXPECT_EQ(cells(openBox(greenRow("9003", "Sin valores"))), onlyMetres);

    // No Green row for the material: the box opens with an empty row under its header.
    frmGreenBox& none = openBox(greenRow("9999", "Nada"));
    EXPECT_EQ(none.lblID[0].Caption(), "");
    EXPECT_EQ(none.lblMat[0].Caption(), "");
    EXPECT_EQ(cells(none), empty);
    // A missing row raises no message box.
    EXPECT_TRUE(rt::testing::messages().empty());
}

TEST_F(GreenBoxTest, OuterSizeFollowsTheNameRow)
{
    // The name is repeated twice so that it must wrap in the name column.
    exec(QString("INSERT INTO Green VALUES (9004, '%1', '60', '200', '0.3', '0.2', '1.0', '0.6',"
                 " '300', '1000', '1.8', '1.1', '4.0', '2.5');")
             .arg(QString("Nombre muy largo de un material que no cabe en la columna de nombres ").repeated(2)));
    exec("INSERT INTO Green VALUES (9005, 'Gas', '60', '200', '0.3', '0.2', '1.0', '0.6',"
         " '300', '1000', '1.8', '1.1', '4.0', '2.5');");
    struct Case {
        const char* name;
        bool wraps;
    } cases[] = {{"Gas", false},
                 {"Nombre muy largo de un material que no cabe en la columna de nombres Nombre muy largo "
                  "de un material que no cabe en la columna de nombres ",
                  true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own ID, so the query finds exactly the row whose name is given.
        frmGreenBox& box = openBox(greenRow(c.wraps ? "9004" : "9005", c.name));
        const double rowHeight = box.lblMat[0].Height();
        // A wrapped name makes the row taller than one line of its text; a short name does not.
        EXPECT_EQ(rowHeight > rt::textHeightTwips(box.lblMat[0].Font(), c.name), c.wraps);
        // The width stays fixed whatever the name's length; only the height follows the row.
        EXPECT_EQ(box.Width(), 9180);
        EXPECT_EQ(box.frmHeader.Height(), 1935);
        EXPECT_EQ(box.frmData.Height(), rowHeight);
        // The outer height is the header's 1935 plus the row plus 420. For example, a 300-twip row
        // gives 2655.
        EXPECT_EQ(box.Height(), 1935 + rowHeight + 420);
        // The name column ends at the small-spill block's rule.
        EXPECT_EQ(box.lblMat[0].Left() + box.lblMat[0].Width(), box.lneVSmall.X1());
        // Centred on the screen (the window frame may shift it by a few pixels).
        const QRectF frame = box.window()->frameGeometry();
        EXPECT_NEAR(frame.center().x(), rt::toPixels(rt::Screen::Width()) / 2.0, 6);
        EXPECT_NEAR(frame.center().y(), rt::toPixels(rt::Screen::Height()) / 2.0, 6);
    }
}

TEST_F(GreenBoxTest, TheHeaderLaysOutAsInTheTable)
{
    frmGreenBox& box = openBox(greenRow("9001", "Gas de prueba"));
    // The title frame is 240 twips narrower than the header it sits in.
    EXPECT_EQ(box.frmTitle.Width(), box.frmHeader.Width() - 240);
    EXPECT_EQ(box.frmTitle.Height(), 1815);
    EXPECT_EQ(box.lblMatText.Left(), box.lblIDText.Left() + box.lblIDText.Width() + 90);
    EXPECT_EQ(box.lblID[0].Width(), 375);
    for (int c = 0; c < DistancesHeader::kCellColumns; ++c) {
        // Each value cell lines up exactly under its unit heading.
        EXPECT_EQ(box.cellColumn(c)[0].Left(), box.unitHeader(c).Left());
        EXPECT_EQ(box.cellColumn(c)[0].Width(), box.unitHeader(c).Width());
    }
    EXPECT_EQ(box.lblGrayPanel2.Height(), box.frmData.Height());
}

TEST_F(GreenBoxTest, OnlyTheSpillTitlesExplainThemselves)
{
    frmGreenBox& box = openBox(greenRow("9001", "Gas de prueba"));
    // Pressing one of the four isolate or protect headings shows neither definition, and the
    // heading keeps the default pointer with no custom bitmap cursor.
    for (rt::Label* heading : {&box.lblSIsolate, &box.lblLIsolate, &box.lblSProtect, &box.lblLProtect}) {
        QTest::mousePress(heading->widget(), Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_FALSE(box.lblToolTip1.Visible());
        EXPECT_FALSE(box.lblToolTip2.Visible());
        QTest::mouseRelease(heading->widget(), Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(heading->MousePointer(), rt::vbDefault);
        EXPECT_NE(heading->widget()->cursor().shape(), Qt::BitmapCursor);
    }
    // Only the two spill titles carry the custom pointer that marks them as clickable.
    EXPECT_EQ(box.lblSmall.MousePointer(), rt::vbCustom);
    EXPECT_EQ(box.lblLarge.MousePointer(), rt::vbCustom);
    EXPECT_EQ(box.lblLarge.ToolTipText(), "");

    QTest::mousePress(box.lblSmall.widget(), Qt::LeftButton, {}, QPoint(0, 3));
    EXPECT_TRUE(box.lblToolTip1.Visible());
    EXPECT_EQ(box.lblToolTip1.Left(), box.lblSmall.Left());
    // The definition appears at twice the title's bottom edge. For example, a title with top 100
    // and height 200 puts it at 600.
    EXPECT_EQ(box.lblToolTip1.Top(), 2 * (box.lblSmall.Top() + box.lblSmall.Height()));
    QTest::mouseRelease(box.lblSmall.widget(), Qt::LeftButton, {}, QPoint(0, 3));
    EXPECT_FALSE(box.lblToolTip1.Visible());

    // The large-spill title lies near the right edge: its definition is pulled back inside.
    QTest::mousePress(box.lblLarge.widget(), Qt::LeftButton, {}, atTwips(box.lblLarge.Width() - 30));
    EXPECT_TRUE(box.lblToolTip2.Visible());
    // The definition's right edge is aligned with the title frame's right edge.
    EXPECT_EQ(box.lblToolTip2.Left(), box.frmTitle.Width() - box.lblToolTip2.Width());
    QTest::mouseRelease(box.lblLarge.widget(), Qt::LeftButton, {}, atTwips(box.lblLarge.Width() - 30));
    EXPECT_FALSE(box.lblToolTip2.Visible());
}

TEST_F(GreenBoxTest, ClosesWhenTheGuidePageBecomesActiveAndReopensFromItsButton)
{
    QString guide = "124";
    General::Open_guide_page(guide);
    processEvents();
    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    ASSERT_NE(page, nullptr);
    // The button's query and visibility are set directly, so that the press opens the box for the
    // test row.
    page->cmdIIPAD_query = greenRow("9001", "Gas de prueba");
    page->cmdIIPAD.setVisible(true);

    page->cmdIIPAD.press();
    processEvents();
    frmGreenBox* box = rt::Forms::find<frmGreenBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rt::Forms::active(), box);
    EXPECT_EQ(box->lblID[0].Caption(), "9001");

    // Activating the guide page unloads the box, so find then returns null.
    page->SetFocus();
    processEvents();
    EXPECT_EQ(rt::Forms::find<frmGreenBox>(), nullptr);

    // The next press builds a new box from the button's current query.
    page->cmdIIPAD_query = greenRow("9003", "Sin valores");
    page->cmdIIPAD.press();
    processEvents();
    box = rt::Forms::find<frmGreenBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lblID[0].Caption(), "9003");
    EXPECT_EQ(box->lblSIM[0].Caption(), "30");
}

}  // namespace
