// The guide chooser: its 62 buttons from the guide list, the flowing layout, reopening, and a click
// that opens a guide page without a material line.
#include <gtest/gtest.h>

#include <QTest>

#include "frame/General.h"
#include "guides/frmGuide.h"
#include "guides/frmGuidePage.h"
#include "runtime/Form.h"
#include "support/AppFixture.h"

namespace {

// Tests the guide chooser window that General::Open_guide_chooser opens. Each test starts from the
// sample database opened in SetUp and gets the window through openChooser. The tooltip each button
// should carry comes from productLine, which reads the Code 2 sentence of the guide's page rows.
// Because of that, edits made with exec before opening show up both in the chooser and in the
// expected value. setInnerWidth and rowsUsed drive and measure the flowing button layout; two
// tests change the database first and then open the chooser.
class GuideChooserTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        openSampleDatabase();
    }

    frmGuide& openChooser()
    {
        General::Open_guide_chooser();
        // Events are processed before the lookup so that whatever the open call queued has run by
        // the time the form is searched for.
        processEvents();
        return *rt::Forms::find<frmGuide>();
    }

    // Puts the chooser in a window of the given inner width (twips).
    static void setInnerWidth(frmGuide& chooser, double inner)
    {
        // State 0 is the state the chooser opens in (see the first test); the window is put back
        // in it before being moved.
        chooser.setWindowState(0);
        // The outer width is the wanted inner width plus the frame, measured as Width minus
        // ScaleWidth, so ScaleWidth comes out exactly at inner.
        chooser.Move(0, 0, inner + (chooser.Width() - chooser.ScaleWidth()), chooser.Height());
        processEvents();
        // A failed ASSERT here returns only from this helper; the calling test goes on with its
        // checks.
        ASSERT_EQ(chooser.ScaleWidth(), inner);
    }

    static int rowsUsed(frmGuide& chooser)
    {
        // Counts rows by counting each change of Top between neighbouring buttons, starting from 1
        // for the first row. With 62 buttons at 12 per row, Top changes at buttons 12, 24, 36, 48
        // and 60, giving 6 rows.
        int rows = 1;
        for (int i = 1; i < frmGuide::kGuideCount; ++i)
            if (chooser.cmdGuide[i].Top() != chooser.cmdGuide[i - 1].Top())
                ++rows;
        return rows;
    }
};

QString productLine(int guide)
{
    engine::Recordset rs = General::g_db.OpenRecordset(engine::Query(
        "SELECT Sentences.Sentences FROM Guides_pages INNER JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key "
        "WHERE Guides_pages.Guide_page = ? AND Sentences.Code = 2",
        {guide}));
    return rs.Text("Sentences");
}

TEST_F(GuideChooserTest, ButtonsNameTheGuidesInOrderWithTheirProductLines)
{
    frmGuide& chooser = openChooser();
    // The guide list (its rows are compared with the list's long form in ListQueriesTest).
    EXPECT_EQ(General::g_SQL_Guide, guideListQuery());
    // The guide recordset is expected to be closed again once the buttons are built.
    EXPECT_FALSE(General::g_rsGuide.isOpen());
    EXPECT_EQ(chooser.Caption(), "Guías de Respuesta de Emergencia");
    EXPECT_EQ(chooser.lblRes.Caption(), "Guías de Respuesta de Emergencia");
    EXPECT_FALSE(chooser.lblTitle.Caption().isEmpty());
    EXPECT_EQ(chooser.WindowState(), 0);
    for (int i = 0; i < frmGuide::kGuideCount; ++i) {
        SCOPED_TRACE(i);
        // Guides are numbered from 111, so button i stands for guide 111 + i and the last of the
        // 62 buttons is 172.
        const QString number = QString::number(111 + i);
        EXPECT_EQ(chooser.cmdGuide[i].Caption(), number);
        EXPECT_EQ(chooser.cmdGuide[i].Tag(), number);
        EXPECT_EQ(chooser.cmdGuide[i].ToolTipText(), productLine(111 + i));
        EXPECT_FALSE(chooser.cmdGuide[i].ToolTipText().isEmpty());
        EXPECT_TRUE(chooser.cmdGuide[i].Visible());
        EXPECT_EQ(chooser.cmdGuide[i].TabIndex(), i);
        EXPECT_EQ(chooser.cmdGuide[i].Width(), 735);
        EXPECT_EQ(chooser.cmdGuide[i].Height(), 375);
    }
}

TEST_F(GuideChooserTest, ButtonsFlowIntoRowsAsWideAsTheWindow)
{
    frmGuide& chooser = openChooser();
    EXPECT_EQ(chooser.lblRes.Left(), 120);
    EXPECT_EQ(chooser.lblRes.Width(), chooser.ScaleWidth() - 240);
    EXPECT_EQ(chooser.lblTitle.Top(), chooser.lblRes.Top() + chooser.lblRes.Height() + 120);
    EXPECT_EQ(chooser.frmButton.Left(), 30);
    EXPECT_EQ(chooser.frmButton.Top(), chooser.lblTitle.Top() + chooser.lblTitle.Height() + 240);
    EXPECT_TRUE(chooser.frmButton.Visible());

    // inner width -> buttons per full row (each button 735 wide plus a 120 gap)
    struct Case {
        double inner;
        int perRow;
    };
    // Each slot is 855 twips, a 735 button plus a 120 gap. At 6000 the frame is 5940 wide; seven
    // buttons end at 6*855+735 = 5865, and an eighth would end at 6720, so 7 fit per row and 62
    // buttons need 9 rows. At 600 the 540 frame is narrower than one button, yet each row still
    // holds one.
    for (const Case& c : {Case{10860, 12}, Case{6000, 7}, Case{3000, 3}, Case{600, 1}}) {
        SCOPED_TRACE(c.inner);
        setInnerWidth(chooser, c.inner);
        EXPECT_EQ(chooser.frmButton.Width(), c.inner - 60);
        // Rounds up: 62 buttons at 12 per row give (62+11)/12 = 6 rows.
        const int rows = (frmGuide::kGuideCount + c.perRow - 1) / c.perRow;
        EXPECT_EQ(rowsUsed(chooser), rows);
        for (int i = 0; i < frmGuide::kGuideCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(chooser.cmdGuide[i].Left(), (i % c.perRow) * 855);
            EXPECT_EQ(chooser.cmdGuide[i].Top(), (i / c.perRow) * 495);
        }
    }
}

TEST_F(GuideChooserTest, OpeningAgainRebuildsIt)
{
    frmGuide& first = openChooser();
    // A caption changed on the old window and a product line changed in the database show whether
    // the second opening builds everything afresh.
    first.cmdGuide[0].setCaption("x");
    exec("UPDATE Sentences SET Sentences = 'CLASE NUEVA' WHERE Code = 2 AND Key IN "
         "(SELECT Sentences_key FROM Guides_pages WHERE Guide_page = 111)");
    frmGuide& second = openChooser();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.cmdGuide[0].Caption(), "111");
    EXPECT_EQ(second.cmdGuide[0].ToolTipText(), "CLASE NUEVA");
}

TEST_F(GuideChooserTest, ClickOpensTheGuideWithoutMaterialLineOrWarning)
{
    frmGuide& chooser = openChooser();
    // A material line left behind by another window must not be carried into a page opened from
    // the chooser.
    General::g_GuidePage_nameProduct = "ACETONA, Número de identificación 1090";   // left by another window
    // Button 17 stands for guide 111 + 17 = 128.
    QTest::mouseClick(chooser.cmdGuide[17].widget(), Qt::LeftButton);
    processEvents();
    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblProduct.Caption(), productLine(128));
    EXPECT_FALSE(page->lblNameProduct.Visible());
    EXPECT_FALSE(page->cmdIIPAD.Visible());
    EXPECT_TRUE(rt::testing::messages().empty());
    EXPECT_TRUE(General::g_GuidePage_nameProduct.isEmpty());
    EXPECT_TRUE(chooser.Enabled());
}

TEST_F(GuideChooserTest, ShortGuideListLeavesTheRemainingButtonsOut)
{
    // Without their Code 2 sentences, guides 171 and 172 drop out of the guide list, leaving 60
    // entries for the 62 buttons.
    exec("DELETE FROM Sentences WHERE Code = 2 AND Key IN "
         "(SELECT Sentences_key FROM Guides_pages WHERE Guide_page IN (171, 172))");
    frmGuide& chooser = openChooser();
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(chooser.cmdGuide[i].Visible()) << i;
    EXPECT_EQ(chooser.cmdGuide[59].Caption(), "170");
    EXPECT_FALSE(chooser.cmdGuide[60].Visible());
    EXPECT_FALSE(chooser.cmdGuide[61].Visible());
    EXPECT_FALSE(General::g_rsGuide.isOpen());
}

}  // namespace
