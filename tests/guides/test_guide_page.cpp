// The guide page: opening by guide number (with the polymerization warning), the page built from
// its sentences by role, the header layout, scrolling and the material line.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <utility>
#include <vector>

#include "frame/General.h"
#include "guides/frmGreenBox.h"
#include "guides/frmGuidePage.h"
#include "runtime/Form.h"
#include "support/AppFixture.h"

namespace {

// Tests the guide page window that General::Open_guide_page opens from a guide number. Pages come
// from the sample database or from guides that addGuide writes into Sentences and Guides_pages
// with keys above 900000. Each page row links to a sentence whose Code gives its role: 5 the
// title, 2 the product line, 4 a sub-heading with a rule above it, and 0, 1, 3 and 6 body text,
// each with its own look. open calls the opener, processes events and returns the loaded page, and
// each opening builds a new window. Tests read the labels, header and scroll bar vsGuide, or drive
// resizing, activation and scrolling and check the layout that results.
constexpr int kNoSentence = -99;   // a page row whose sentence is missing from Sentences

// One page row: the sentence's Code and text. A code of kNoSentence writes only the page row.
struct Row {
    int code;
    QString text;
};

class GuidePageTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        openSampleDatabase();
    }

    // Adds a guide of our own with the given sentences, in page order.
    void addGuide(int guide, const std::vector<Row>& rows)
    {
        QString sql;
        for (const Row& r : rows) {
            ++key_;
            if (r.code == kNoSentence) {
                sql += QString("INSERT INTO Guides_pages (Key, Guide_page, Sentences_key) VALUES (%1, %2, %3);")
                           .arg(key_).arg(guide).arg(key_ + 500000);
                continue;
            }
            QString text = r.text;
            text.replace("'", "''");
            sql += QString("INSERT INTO Sentences (Key, Code, Sentences) VALUES (%1, %2, '%3');").arg(key_).arg(r.code).arg(text);
            sql += QString("INSERT INTO Guides_pages (Key, Guide_page, Sentences_key) VALUES (%1, %2, %1);").arg(key_).arg(guide);
        }
        exec(sql);
    }

    frmGuidePage& open(const QString& number)
    {
        // Open_guide_page may rewrite its argument (see the 128P case), so it gets a copy rather
        // than the caller's string.
        QString guide = number;
        General::Open_guide_page(guide);
        processEvents();
        frmGuidePage* page = rt::Forms::find<frmGuidePage>();
        // Throws instead of asserting, because a failed ASSERT cannot leave a function that
        // returns a reference.
        if (!page)
            throw std::runtime_error("the guide page is not loaded");
        return *page;
    }

    // Sentence and page-row keys for addGuide; each test gets a new fixture, so it starts again at
    // 900000.
    int key_ = 900000;
};

// The Code 5 sentence of a guide, the text expected in lblGuide and in the window caption.
QString sampleTitle(int guide)
{
    engine::Recordset rs = General::g_db.OpenRecordset(engine::Query(
        "SELECT Sentences.Sentences FROM Guides_pages INNER JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key "
        "WHERE Guides_pages.Guide_page = ? AND Sentences.Code = 5",
        {guide}));
    return rs.Text("Sentences");
}

// ---- opening ----

TEST_F(GuidePageTest, SuffixPWarnsThenOpensThePageOfTheFirstThreeDigits)
{
    struct Case {
        const char* number;
        bool warns;
    };
    // 128P gives one warning and is cut down to its first three digits; plain 128 opens the same
    // page with no message.
    for (const Case& c : {Case{"128P", true}, Case{"128", false}}) {
        SCOPED_TRACE(c.number);
        // Clears the messages recorded in the previous case.
        rt::testing::reset();
        QString guide = c.number;
        General::Open_guide_page(guide);
        processEvents();
        EXPECT_EQ(guide, "128");
        const auto& shown = rt::testing::messages();
        if (c.warns) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "ADVERTENCIA: Este material tiende a presentar peligro de polimerización.");
            EXPECT_EQ(shown[0].style, 48);
            EXPECT_EQ(shown[0].title, "Peligro de polimerización");
        } else {
            EXPECT_TRUE(shown.empty());
        }
        frmGuidePage* page = rt::Forms::find<frmGuidePage>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->lblGuide.Caption(), sampleTitle(128));
        EXPECT_EQ(page->Caption(), sampleTitle(128));
        EXPECT_EQ(page->WindowState(), 2);
        EXPECT_FALSE(General::g_rsGuidePage.isOpen());
        // The page query is run with the guide number as its one parameter, an integer.
        EXPECT_EQ(General::g_SQL_GuidePage.params, QVector<QVariant>{128});
    }
}

TEST_F(GuidePageTest, OpeningAgainRebuildsTheWindowFromScratch)
{
    frmGuidePage& first = open("111");
    // State changed by hand on the first window must not reach the second.
    first.cmdIIPAD.setVisible(true);
    first.cmdPrint.setTag(" extra");
    frmGuidePage& second = open("112");
    EXPECT_NE(&first, &second);
    EXPECT_FALSE(second.cmdIIPAD.Visible());
    EXPECT_TRUE(second.cmdPrint.Tag().isEmpty());
    EXPECT_EQ(second.lblGuide.Caption(), sampleTitle(112));
    EXPECT_EQ(second.cmdPrint.Caption(), "&Imprimir");
    EXPECT_EQ(second.cmdPrint.ToolTipText(), "Imprimir esta página de la guía");
    EXPECT_EQ(second.cmdIIPAD.Caption(), "DAIAP");
    EXPECT_EQ(second.cmdIIPAD.ToolTipText(), "Distancias de aislamiento inicial y acción protectora");
}

// The calling window is busy and disabled only while the page opens, whatever the outcome.
class CallerWindow : public rt::Form {
public:
    CallerWindow() : rt::Form(rt::FormKind::MdiChild) {}
};

TEST_F(GuidePageTest, CallerIsEnabledAgainAfterEveryOutcome)
{
    struct Case {
        const char* name;
        const char* number;
        const char* breakSql;   // SQL run before opening
        bool throws;
    };
    const Case cases[] = {
        {"page shown", "115", "", false},
        {"no such guide", "999", "", false},
        {"database error", "115", "DROP TABLE Guides_pages", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with no forms loaded, so a fresh caller window is made and focused.
        rt::Forms::destroyAllForTest();
        rt::testing::reset();
        auto& caller = rt::Forms::get<CallerWindow>();
        caller.SetFocus();
        // The caller has to be the active form, because that is the window the opener is checked
        // for.
        ASSERT_EQ(rt::Forms::active(), &caller);
        // An empty breakSql means there is nothing to run.
        if (*c.breakSql)
            exec(c.breakSql);
        QString guide = c.number;
        if (c.throws)
            EXPECT_ANY_THROW(General::Open_guide_page(guide));
        else
            EXPECT_NO_THROW(General::Open_guide_page(guide));
        EXPECT_TRUE(caller.Enabled());
        EXPECT_EQ(caller.MousePointer(), 0);
    }
}

TEST_F(GuidePageTest, GuideWithoutBodyTextIsReportedAndThePageOnScreenStays)
{
    // Guide 901 has a title and a product line but no body sentence, and it is reported in the
    // same way as 999, which has no rows at all.
    addGuide(901, {{5, "GUIA 901"}, {2, "SOLO ENCABEZADO"}});
    open("111");
    // A material line that is pending when an opening fails.
    General::g_GuidePage_nameProduct = "Material, Número de identificación 1234";
    for (const char* number : {"999", "901"}) {
        SCOPED_TRACE(number);
        rt::testing::reset();
        QString guide = number;
        General::Open_guide_page(guide);
        processEvents();
        ASSERT_EQ(rt::testing::messages().size(), 1u);
        EXPECT_EQ(rt::testing::messages()[0].text, QString("No se encontró la guía %1 en la base de datos.").arg(number));
        EXPECT_EQ(rt::testing::messages()[0].title, "VELMORA TORVA");
        ASSERT_NE(rt::Forms::find<frmGuidePage>(), nullptr);
        EXPECT_EQ(rt::Forms::find<frmGuidePage>()->lblGuide.Caption(), sampleTitle(111));
        EXPECT_FALSE(General::g_rsGuidePage.isOpen());
    }
    // The material line meant for the missing page does not reach the next one.
    EXPECT_FALSE(open("112").lblNameProduct.Visible());
}

// ---- the build ----

TEST_F(GuidePageTest, EachRoleGetsItsLabelTagAndLook)
{
    // Seven body rows (codes 3, 4, 0, 1, 6, 4, 0) fill labels 0 to 6. The 5 and 2 rows go to the
    // header. The two code 4 rows give rules 0 and 1, so lastLineIndex is 1.
    addGuide(900, {{5, "GUIA 900"},
                   {2, "CLASE DE PRUEBA"},
                   {3, "RIESGOS"},
                   {4, "FUEGO"},
                   {0, "Texto normal que es bastante largo para ocupar varias lineas cuando el panel es estrecho, "
                       "y sigue todavia un poco mas para estar seguros de que se parte en varias lineas."},
                   {1, "Texto en negrita"},
                   {6, "Negrita solo al imprimir"},
                   {4, "SALUD"},
                   {0, "Fin"}});
    frmGuidePage& page = open("900");

    EXPECT_EQ(page.lblGuide.Caption(), "GUIA 900");
    EXPECT_EQ(page.Caption(), "GUIA 900");
    EXPECT_EQ(page.lblProduct.Caption(), "CLASE DE PRUEBA");
    ASSERT_EQ(page.lastLabelIndex, 6);
    EXPECT_EQ(page.lastLineIndex, 1);

    struct Expect {
        const char* caption;
        const char* tag;
        int align;
        rt::Color back;
        rt::Color fore;
        bool bold;
        bool wrap;
    };
    // One entry per body label, in page order. A null caption marks the long paragraph, whose text
    // is not compared.
    const Expect expected[] = {
        {"RIESGOS", "3", 2, 0x000000, 0xFFFFFF, true, true},
        {"FUEGO", "4", 0, 0xC0C0C0, 0x000000, true, false},
        {nullptr, "0", 0, 0xFFFFFF, 0x000000, false, true},
        {"Texto en negrita", "1", 0, 0xFFFFFF, 0x000000, true, true},
        {"Negrita solo al imprimir", "6", 0, 0xFFFFFF, 0x000000, false, true},
        {"SALUD", "4", 0, 0xC0C0C0, 0x000000, true, false},
        {"Fin", "0", 0, 0xFFFFFF, 0x000000, false, true},
    };
    for (int i = 0; i <= page.lastLabelIndex; ++i) {
        SCOPED_TRACE(i);
        const Expect& e = expected[i];
        rt::Label& label = page.lblText[i];
        if (e.caption)
            EXPECT_EQ(label.Caption(), e.caption);
        EXPECT_EQ(label.Tag(), e.tag);
        EXPECT_EQ(label.Alignment(), e.align);
        EXPECT_EQ(label.BackColor(), e.back);
        EXPECT_EQ(label.ForeColor(), e.fore);
        EXPECT_EQ(label.Font().bold, e.bold);
        EXPECT_EQ(label.WordWrap(), e.wrap);
        EXPECT_TRUE(label.Visible());
        EXPECT_EQ(label.Left(), 0);
        // Stacked without gaps.
        if (i > 0)
            EXPECT_DOUBLE_EQ(label.Top(), page.lblText[i - 1].Top() + page.lblText[i - 1].Height());
        else
            EXPECT_EQ(label.Top(), 0);
        // Sub-headings are as wide as their text, every other label as wide as the panel.
        if (QString(e.tag) == "4")
            EXPECT_LT(label.Width(), page.frmWhite.Width() / 2);
        else
            EXPECT_EQ(label.Width(), page.frmWhite.Width());
    }
    // The long paragraph wraps onto several lines.
    EXPECT_GE(page.lblText[2].Height(), 2 * page.lblText[3].Height());

    // A rule across the panel at the top of each sub-heading.
    for (auto [line, label] : {std::pair{0, 1}, std::pair{1, 5}}) {
        SCOPED_TRACE(line);
        const rt::Line& rule = page.lnLine[line];
        EXPECT_TRUE(rule.Visible());
        EXPECT_EQ(rule.X1(), 0);
        EXPECT_EQ(rule.X2(), page.frmWhite.Width());
        EXPECT_EQ(rule.Y1(), page.lblText[label].Top());
        EXPECT_EQ(rule.Y2(), page.lblText[label].Top());
    }

    // The panel is as high as its stacked labels.
    double total = 0;
    for (int i = 0; i <= page.lastLabelIndex; ++i)
        total += page.lblText[i].Height();
    EXPECT_DOUBLE_EQ(page.frmWhite.Height(), total);
    EXPECT_TRUE(page.frmWhite.Visible());
}

TEST_F(GuidePageTest, HeaderRowsHandTheirLabelToTheNextSentence)
{
    // Header rows in the middle and at the end of the page: neither leaves a label in use.
    addGuide(902, {{0, "uno"}, {5, "GUIA 902"}, {0, "dos"}, {2, "CLASE"}});
    frmGuidePage& page = open("902");
    ASSERT_EQ(page.lastLabelIndex, 1);
    EXPECT_EQ(page.lblText[0].Caption(), "uno");
    EXPECT_EQ(page.lblText[1].Caption(), "dos");
    EXPECT_EQ(page.lblGuide.Caption(), "GUIA 902");
    EXPECT_EQ(page.lblProduct.Caption(), "CLASE");
    // The label that the last header row handed back is not left on show.
    ASSERT_TRUE(page.lblText.exists(2));
    EXPECT_FALSE(page.lblText[2].Visible());
    // No sub-heading: the rule line from design is not shown.
    EXPECT_EQ(page.lastLineIndex, -1);
    EXPECT_FALSE(page.lnLine[0].Visible());
}

TEST_F(GuidePageTest, RowsWithNothingToShowTakeNoPlace)
{
    // An empty sentence, a row whose sentence is missing, an unknown code 9 and an empty code 3
    // each take no label, so only "visible" ends up in label 0.
    addGuide(903, {{5, "GUIA 903"}, {0, ""}, {kNoSentence, ""}, {9, "rol desconocido"}, {3, ""}, {0, "visible"}});
    frmGuidePage& page = open("903");
    ASSERT_EQ(page.lastLabelIndex, 0);
    EXPECT_EQ(page.lblText[0].Caption(), "visible");
    EXPECT_EQ(page.lblText[0].Tag(), "0");
    EXPECT_EQ(page.lblText[0].BackColor(), rt::vbWhite);
}

// ---- the material line ----

TEST_F(GuidePageTest, MaterialLineShowsOnceUnderTheHeader)
{
    const QString line = "ACETONA, Número de identificación 1090";
    General::g_GuidePage_nameProduct = line;
    frmGuidePage& page = open("127");
    EXPECT_TRUE(page.lblNameProduct.Visible());
    EXPECT_EQ(page.lblNameProduct.Caption(), line);
    EXPECT_TRUE(General::g_GuidePage_nameProduct.isEmpty());
    const double productBottom = page.lblProduct.Top() + page.lblProduct.Height();
    const double buttonBottom = page.cmdPrint.Top() + page.cmdPrint.Height();
    EXPECT_EQ(page.lblNameProduct.Left(), 240);
    // The material line starts 360 below whichever is lower, the product label or the print
    // button, with that bottom rounded.
    EXPECT_EQ(page.lblNameProduct.Top(), std::nearbyint(std::max(productBottom, buttonBottom)) + 360);
    EXPECT_EQ(page.lblNameProduct.Width(), page.frmHeader.Width() - 240 - 360);
    // The header grows to end at the bottom of the material line.
    EXPECT_DOUBLE_EQ(page.frmHeader.Height(), page.lblNameProduct.Top() + page.lblNameProduct.Height());

    // The next page opened without a material line shows none.
    frmGuidePage& next = open("128");
    EXPECT_FALSE(next.lblNameProduct.Visible());
    const double b = std::max(next.lblProduct.Top() + next.lblProduct.Height(), next.cmdPrint.Top() + next.cmdPrint.Height());
    // Without a material line the header ends 120 below the lower of the product label and the
    // print button.
    EXPECT_EQ(next.frmHeader.Height(), std::nearbyint(b) + 120);
}

// ---- layout ----

TEST_F(GuidePageTest, HeaderButtonsWithAndWithoutTheDistancesButton)
{
    frmGuidePage& page = open("124");
    EXPECT_EQ(page.frmHeader.Left(), 0);
    EXPECT_EQ(page.frmHeader.Width(), page.ScaleWidth());
    EXPECT_EQ(page.lblGuide.Left(), 120);
    EXPECT_EQ(page.lblGuide.Top(), 120);
    EXPECT_EQ(page.lblProduct.Left(), page.lblGuide.Left() + page.lblGuide.Width() + 120);
    EXPECT_EQ(page.lblProduct.Top(), 180);
    EXPECT_EQ(page.lblProduct.Width(), page.frmHeader.Width() - 120 - page.lblProduct.Left());
    EXPECT_EQ(page.cmdPrint.Top(), page.lblGuide.Top() + page.lblGuide.Height());
    // With only the print button, its Left is offset from lblGuide by half the sum of the two
    // heights.
    EXPECT_EQ(page.cmdPrint.Left(), page.lblGuide.Left() + (page.lblGuide.Height() + page.cmdPrint.Height()) / 2);
    EXPECT_FALSE(page.cmdIIPAD.Visible());

    // An opener shows the distances button; the next layout puts the buttons side by side.
    page.cmdIIPAD.setVisible(true);
    // Form_Resize is called directly to run the layout again after the visibility change.
    page.Form_Resize();
    EXPECT_EQ(page.cmdPrint.Left(), page.lblGuide.Left());
    // The distances button sits 975 plus the 120 gap to the right of the print button.
    EXPECT_EQ(page.cmdIIPAD.Left(), page.cmdPrint.Left() + 975 + 120);
    EXPECT_EQ(page.cmdIIPAD.Top(), page.cmdPrint.Top());
}

TEST_F(GuidePageTest, LongPageScrollsToItsBottomAndShortPageDoesNot)
{
    frmGuidePage& page = open("132");   // the longest sample page
    ASSERT_GT(page.lastLabelIndex, 10);
    const double headerBottom = page.frmHeader.Top() + page.frmHeader.Height();
    ASSERT_TRUE(page.vsGuide.Visible());
    EXPECT_EQ(page.vsGuide.Left(), page.ScaleWidth() - 255);
    EXPECT_EQ(page.vsGuide.Top(), headerBottom);
    EXPECT_EQ(page.vsGuide.Height(), page.ScaleHeight() - headerBottom);
    EXPECT_EQ(page.frmWhite.Left(), 240);
    EXPECT_EQ(page.frmWhite.Width(), page.vsGuide.Left() - 480);
    EXPECT_EQ(page.frmWhite.Top(), headerBottom + 120);

    // The scroll range is spread over lastLabelIndex steps. For example, with a 20000 panel,
    // ScaleHeight 9000, header bottom 2000 and 40 labels, (20000-9000+2000+360)/40 = 334, so Max
    // is 334 and LargeChange is round(334/3) = 111.
    const double range = (page.frmWhite.Height() - page.ScaleHeight() + headerBottom + 360) / page.lastLabelIndex;
    const int maximum = int(std::nearbyint(range));
    EXPECT_EQ(page.vsGuide.Max(), maximum);
    EXPECT_EQ(page.vsGuide.LargeChange(), int(std::nearbyint(maximum / 3.0)));
    EXPECT_EQ(page.vsGuide.SmallChange(), 1);

    // At the bottom of the range the text ends about 240 twips above the window's inner bottom.
    page.vsGuide.setValue(maximum);
    processEvents();
    // Each scroll unit moves the panel up by lastLabelIndex twips. In the example above, Top =
    // 2120 - 40*334 = -11240.
    EXPECT_EQ(page.frmWhite.Top(), headerBottom + 120 - double(page.lastLabelIndex) * maximum);
    const double textBottom = page.frmWhite.Top() + page.frmWhite.Height();
    // The panel's bottom then lands at -11240 + 20000 = 8760 = 9000 - 240. Rounding the range can
    // shift this by up to lastLabelIndex, hence the tolerance.
    EXPECT_NEAR(textBottom, page.ScaleHeight() - 240, page.lastLabelIndex);
    // The text scrolls under the header, which stays on top of it.
    QWidget* atHeader = page.clientWidget()->childAt(rt::toPixels(600), rt::toPixels(headerBottom) - 2);
    ASSERT_NE(atHeader, nullptr);
    EXPECT_TRUE(atHeader == page.frmHeader.widget() || page.frmHeader.widget()->isAncestorOf(atHeader));

    // Becoming active again lays the page out from the same scroll position.
    page.Form_Activate();
    EXPECT_EQ(page.frmWhite.Top(), headerBottom + 120 - double(page.lastLabelIndex) * maximum);

    // A page that fits: no scroll bar, the panel keeps the bar's place free and the text stays put.
    addGuide(904, {{5, "GUIA 904"}, {2, "CORTA"}, {0, "uno"}, {0, "dos"}});
    frmGuidePage& short_ = open("904");
    EXPECT_FALSE(short_.vsGuide.Visible());
    // The panel width still leaves the hidden bar's place free, 480 in from vsGuide.Left.
    EXPECT_EQ(short_.frmWhite.Width(), short_.vsGuide.Left() - 480);
    EXPECT_EQ(short_.vsGuide.Value(), 0);
    EXPECT_EQ(short_.frmWhite.Top(), short_.frmHeader.Top() + short_.frmHeader.Height() + 120);
}

TEST_F(GuidePageTest, ResizingStacksTheSentencesAgainAtTheNewWidth)
{
    frmGuidePage& page = open("132");
    ASSERT_GT(page.lastLabelIndex, 10);
    // Every sentence but a sub-heading spans the panel, each one under the one before.
    const auto expectStacked = [&](const char* step) {
        for (int i = 0; i <= page.lastLabelIndex; ++i) {
            const rt::Label& l = page.lblText[i];
            EXPECT_EQ(l.Top(), i == 0 ? 0 : page.lblText[i - 1].Top() + page.lblText[i - 1].Height()) << step << i;
            if (l.Tag() != "4")
                EXPECT_EQ(l.Width(), page.frmWhite.Width()) << step << i;
        }
        const rt::Label& last = page.lblText[page.lastLabelIndex];
        EXPECT_EQ(page.frmWhite.Height(), last.Top() + last.Height()) << step;
    };
    expectStacked("maximized ");
    const double wideWidth = page.frmWhite.Width();
    const double wideHeight = page.frmWhite.Height();

    // Through the window itself, as a user's window manager would.
    page.setWindowState(0);
    processEvents();
    // The window is resized in pixels through the widget itself rather than through Move, so the
    // resize comes in as an outside event.
    page.window()->resize(rt::toPixels(6000), rt::toPixels(5000));
    processEvents();
    ASSERT_LT(page.frmWhite.Width(), wideWidth);
    expectStacked("narrow ");
    EXPECT_GT(page.frmWhite.Height(), wideHeight);   // narrower lines wrap onto more lines

    // Only the height changes: the same stacking, and the text still fills the panel.
    page.window()->resize(rt::toPixels(6000), rt::toPixels(7000));
    processEvents();
    expectStacked("taller ");

    page.setWindowState(2);
    processEvents();
    EXPECT_EQ(page.frmWhite.Width(), wideWidth);
    expectStacked("maximized again ");
    // Going back to state 2 has to give exactly the first width and height, so nothing is left
    // over from the narrow layout.
    EXPECT_EQ(page.frmWhite.Height(), wideHeight);
}

TEST_F(GuidePageTest, SingleLabelPageKeepsTheRangeAndDoesNotMove)
{
    addGuide(905, {{5, "GUIA 905"}, {2, "UNA"}, {0, "solo una frase"}});
    frmGuidePage& page = open("905");
    ASSERT_EQ(page.lastLabelIndex, 0);
    // With a single label the range is not recomputed on resize, and scrolling does not move the
    // panel.
    page.vsGuide.setMax(1234);
    page.Form_Resize();
    EXPECT_EQ(page.vsGuide.Max(), 1234);   // left as it was
    const double top = page.frmWhite.Top();
    page.vsGuide.setValue(500);
    processEvents();
    EXPECT_EQ(page.frmWhite.Top(), top);
}

TEST_F(GuidePageTest, WindowNeverSmallerThanItsMinimum)
{
    frmGuidePage& page = open("111");
    page.setWindowState(0);
    processEvents();
    // Both sizes are below the minimum, so the window is held at 5000 by 2085.
    page.Move(0, 0, 3000, 1000);
    processEvents();
    EXPECT_EQ(page.Width(), 5000);
    EXPECT_EQ(page.Height(), 2085);
    // A larger width is kept as given, while the height stays held at 2085.
    page.Move(0, 0, 7000, 1000);
    processEvents();
    EXPECT_EQ(page.Width(), 7000);
    EXPECT_EQ(page.Height(), 2085);
}

// ---- the distances button ----

TEST_F(GuidePageTest, DistancesButtonHandsItsQueryToTheDistancesBox)
{
    frmGuidePage& page = open("124");
    // A query object is compared by value after the press with what the distances box was handed
    // in g_SQL_GreenBox.
    const engine::Query query("SELECT * FROM Green WHERE ID = ? AND Name_of_material = ?", {1005, "Amoníaco anhidro "});
    page.cmdIIPAD_query = query;
    page.cmdIIPAD.setVisible(true);
    page.cmdIIPAD.press();
    processEvents();
    EXPECT_EQ(General::g_SQL_GreenBox, query);
    EXPECT_TRUE(rt::Forms::isLoaded<frmGreenBox>());
}

}  // namespace
