// The window runtime: exact twips, labels measured with font metrics, control arrays, the order
// of window events, Cancel on unload, closing the main window, scripted message boxes and End.
#include <gtest/gtest.h>

#include <QTest>

#include "runtime/Form.h"

namespace {

std::vector<std::string> g_events;

class TestChild : public rt::Form {
public:
    TestChild() : rt::Form(rt::FormKind::MdiChild) {}
    rt::Label lbl{*this};
    rt::ControlArray<rt::Label> rows{*this};
    rt::CommandButton cmd{*this};
    int cancelNext = 0;
    void Form_Load() override { g_events.push_back("load"); }
    void Form_Resize() override { g_events.push_back("resize"); }
    void Form_Activate() override { g_events.push_back("activate"); }
    void Form_Deactivate() override { g_events.push_back("deactivate"); }
    void Form_Unload(int& Cancel) override
    {
        g_events.push_back("unload");
        Cancel = cancelNext;
    }
};

class OtherChild : public rt::Form {
public:
    OtherChild() : rt::Form(rt::FormKind::MdiChild) {}
    void Form_Activate() override { g_events.push_back("other-activate"); }
};

class Main : public rt::MdiForm {
public:
    int cancel = 0;
    void Form_Unload(int& Cancel) override
    {
        g_events.push_back("main-unload");
        Cancel = cancel;
    }
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::reset();
        g_events.clear();
    }
    void TearDown() override { rt::Forms::destroyAllForTest(); }
};

TEST_F(RuntimeTest, GeometryReadsBackExactlyInTwips)
{
    auto& f = rt::Forms::get<TestChild>();
    f.cmd.Move(100, 217, 975, 375);
    EXPECT_EQ(f.cmd.Left(), 100);
    EXPECT_EQ(f.cmd.Top(), 217);
    EXPECT_EQ(f.cmd.Width(), 975);
    // Pixels follow from the rounded edges: 100/15 -> 7, (100+975)/15 -> 72.
    EXPECT_EQ(f.cmd.widget()->geometry(), QRect(7, 14, 65, 25));
    EXPECT_THROW(f.cmd.setWidth(-1), base::Error);
}

TEST_F(RuntimeTest, AutoSizedLabelsFitTheirText)
{
    auto& f = rt::Forms::get<TestChild>();
    f.lbl.setFont({"MS Sans Serif", 9.75, false});
    f.lbl.setAutoSize(true);
    f.lbl.setCaption("RIESGOS POTENCIALES");
    EXPECT_DOUBLE_EQ(f.lbl.Width(), rt::textWidthTwips(f.lbl.Font(), "RIESGOS POTENCIALES"));
    const double oneLine = f.lbl.Height();
    // Word-wrapped: the width stays and the height grows with the lines.
    f.lbl.setWordWrap(true);
    f.lbl.setWidth(1500);
    f.lbl.setCaption("una frase bastante larga que no cabe en una sola línea del panel blanco");
    EXPECT_EQ(f.lbl.Width(), 1500);
    EXPECT_GE(f.lbl.Height(), 3 * oneLine);
}

TEST_F(RuntimeTest, ControlArrayElementsCopyElementZeroAndStartHidden)
{
    auto& f = rt::Forms::get<TestChild>();
    f.rows[0].setCaption("cero");
    f.rows[0].setBackColor(0xC0C0C0);
    f.rows[0].setTag("4");
    f.rows[0].Move(10, 20, 300, 200);
    int clicked = -1;
    f.rows.Click = [&](int i) { clicked = i; };
    rt::Label& one = f.rows.Load(1);
    EXPECT_FALSE(one.Visible());
    EXPECT_EQ(one.Caption(), "cero");
    EXPECT_EQ(one.BackColor(), 0xC0C0C0);
    EXPECT_EQ(one.Tag(), "4");
    EXPECT_EQ(one.Top(), 20);
    EXPECT_EQ(f.rows.UBound(), 1);
    EXPECT_THROW(f.rows.Load(1), base::Error);
    EXPECT_THROW(f.rows[5], base::Error);
    one.setVisible(true);
    f.window()->show();
    QTest::mouseClick(one.widget(), Qt::LeftButton);
    EXPECT_EQ(clicked, 1);
    f.rows.Unload(1);
    EXPECT_EQ(f.rows.UBound(), 0);
}

TEST_F(RuntimeTest, WindowEventsComeInTheRuntimesOrder)
{
    auto& f = rt::Forms::get<TestChild>();
    ASSERT_GE(g_events.size(), 3u);
    EXPECT_EQ(g_events[0], "load");
    EXPECT_EQ(g_events[1], "resize");
    EXPECT_EQ(g_events.back(), "activate");
    EXPECT_EQ(rt::Forms::active(), &f);
    g_events.clear();
    rt::Forms::get<OtherChild>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"deactivate", "other-activate"}));
    g_events.clear();
    f.SetFocus();
    EXPECT_EQ(g_events, (std::vector<std::string>{"activate"}));
    // The same instance until it is unloaded; a cancelled unload keeps it.
    EXPECT_EQ(&rt::Forms::get<TestChild>(), &f);
    f.cancelNext = 1;
    EXPECT_FALSE(rt::Forms::Unload(f));
    EXPECT_TRUE(rt::Forms::isLoaded<TestChild>());
    f.cancelNext = 0;
    EXPECT_TRUE(rt::Forms::Unload(f));
    EXPECT_FALSE(rt::Forms::isLoaded<TestChild>());
}

TEST_F(RuntimeTest, ClosingTheMainWindowUnloadsChildrenFirstAndStopsOnCancel)
{
    auto* main = new Main;
    main->runLoad();
    auto& child = rt::Forms::get<TestChild>();
    child.cancelNext = 1;
    g_events.clear();
    EXPECT_FALSE(main->close());
    EXPECT_EQ(g_events, (std::vector<std::string>{"unload"}));
    EXPECT_TRUE(rt::Forms::isLoaded<TestChild>());
    child.cancelNext = 0;
    g_events.clear();
    EXPECT_TRUE(main->close());
    EXPECT_EQ(g_events, (std::vector<std::string>{"unload", "main-unload"}));
}

TEST_F(RuntimeTest, MessageBoxesTakeScriptedAnswersAndAreLogged)
{
    rt::testing::answerNext(rt::vbNo);
    EXPECT_EQ(rt::MsgBox("¿Seguro?", 36), rt::vbNo);
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::testing::messages()[0].title, "VELMORA TORVA");
    EXPECT_EQ(rt::testing::messages()[0].style, 36);
    rt::Beep();
    EXPECT_EQ(rt::testing::beeps(), 1);
    rt::testing::chooseFileNext(std::nullopt);
    try {
        rt::ShowOpen("*.*|*.*");
        FAIL() << "a cancelled dialog must raise an error";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), base::err::DialogCancelled);
    }
}

TEST_F(RuntimeTest, EndStopsTheHandlerAndIgnoredErrorsSkipOneStep)
{
    int steps = 0;
    rt::tryStep([&] { throw base::Error(384, "can't size"); });
    rt::tryStep([&] { ++steps; });
    EXPECT_EQ(steps, 1);
    rt::dispatch([&] {
        rt::End();
        ++steps;  // never reached
    });
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(rt::testing::endCalled());
}

TEST_F(RuntimeTest, ScrollBarChangeRunsOnValueAndRangeIsSixteenBit)
{
    auto& f = rt::Forms::get<TestChild>();
    rt::VScrollBar vs{f};
    int changes = 0;
    vs.Change = [&] { ++changes; };
    vs.setMax(100);
    vs.setValue(40);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(vs.Value(), 40);
    EXPECT_THROW(vs.setMax(40000), base::Error);
    EXPECT_THROW(vs.setValue(101), base::Error);
}

}  // namespace
