// A handler that fails never ends the program nor jams its window: whatever the user did, the
// error is told once, the program goes on, and the window has its pointer and its input back.
// A window whose load fails is gone, and the next reference loads it anew.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "runtime/Form.h"
#include "support/QtPrinters.h"

namespace {

const base::Error kFailure(3021, "No current record.");

// A window with one control of each kind; the case under test gives one of them a handler that
// makes the window busy and then fails, as a command whose database read fails.
class Busy : public rt::Form {
public:
    Busy() : rt::Form(rt::FormKind::MdiChild)
    {
        Move(0, 0, 9000, 6000);
        cmd.Move(120, 120, 1500, 400);
        chk.Move(120, 600, 1500, 300);
        optA.Move(120, 1000, 1500, 300);
        optB.Move(1800, 1000, 1500, 300);
        txt.Move(120, 1400, 1500, 300);
        vsc.Move(6000, 120, 255, 2000);
        vsc.setMax(20);
        cbo.Move(120, 1800, 1500, 300);
        cbo.AddItem("uno");
        cbo.AddItem("dos");
        lbl.Move(120, 2200, 1500, 300);
        lbl.setCaption("etiqueta");
        pic.Move(120, 2600, 1500, 900);
        optA.setValue(true);
    }
    // Runs as the failing handler's body: the window busy, then the failure.
    void fail()
    {
        ++calls;
        rt::BusyScope busy(*this, rt::vbHourglass, rt::BusyScope::IgnoresInput);
        throw kFailure;
    }
    rt::CommandButton cmd{*this};
    rt::CheckBox chk{*this};
    rt::OptionButton optA{*this};
    rt::OptionButton optB{*this};
    rt::TextBox txt{*this};
    rt::VScrollBar vsc{*this};
    rt::ComboBox cbo{*this};
    rt::Label lbl{*this};
    rt::PictureBox pic{*this};
    int calls = 0;
};

class FailingHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { rt::testing::reset(); }
    void TearDown() override { rt::Forms::destroyAllForTest(); }
};

struct Case {
    const char* what;
    std::function<void(Busy&)> giveFailingHandler;
    std::function<void(Busy&)> userAction;
};

void clickCentre(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
// A check box or an option button takes the click on its box.
void clickBox(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

TEST_F(FailingHandlerTest, EveryEventOfTheUserThatFailsIsToldOnceAndLeavesTheWindowAsItWas)
{
    const auto fails = [](Busy& f) { return [&f] { f.fail(); }; };
    const auto failsWithKey = [](Busy& f) { return [&f](int&, int) { f.fail(); }; };
    const auto failsWithMouse = [](Busy& f) { return [&f](int, int, double, double) { f.fail(); }; };
    const std::vector<Case> cases = {
        {"command button click", [&](Busy& f) { f.cmd.Click = fails(f); }, [](Busy& f) { clickCentre(f.cmd.widget()); }},
        {"check box click", [&](Busy& f) { f.chk.Click = fails(f); }, [](Busy& f) { clickBox(f.chk.widget()); }},
        {"option button click", [&](Busy& f) { f.optB.Click = fails(f); }, [](Busy& f) { clickBox(f.optB.widget()); }},
        {"text box change", [&](Busy& f) { f.txt.Change = fails(f); },
         [](Busy& f) { QTest::keyClick(f.txt.widget(), Qt::Key_A); }},
        {"text box key down", [&](Busy& f) { f.txt.KeyDown = failsWithKey(f); },
         [](Busy& f) { QTest::keyClick(f.txt.widget(), Qt::Key_Left); }},
        {"text box key press", [&](Busy& f) { f.txt.KeyPress = [&f](int&) { f.fail(); }; },
         [](Busy& f) { QTest::keyClick(f.txt.widget(), Qt::Key_B); }},
        {"text box key up", [&](Busy& f) { f.txt.KeyUp = failsWithKey(f); },
         [](Busy& f) { QTest::keyClick(f.txt.widget(), Qt::Key_Left); }},
        {"scroll bar change", [&](Busy& f) { f.vsc.Change = fails(f); },
         [](Busy& f) { QTest::keyClick(f.vsc.widget(), Qt::Key_Down); }},
        {"scroll bar scroll", [&](Busy& f) { f.vsc.Scroll = fails(f); },
         [](Busy& f) {
             QScrollBar* bar = f.vsc.bar();
             bar->setSliderDown(true);      // the thumb dragged by the mouse
             bar->setSliderPosition(5);
             bar->setSliderDown(false);
         }},
        {"combo box choice", [&](Busy& f) { f.cbo.Click = fails(f); },
         [](Busy& f) { QTest::keyClick(f.cbo.widget(), Qt::Key_Down); }},
        {"label mouse down", [&](Busy& f) { f.lbl.MouseDown = failsWithMouse(f); },
         [](Busy& f) { clickCentre(f.lbl.widget()); }},
        {"label mouse up", [&](Busy& f) { f.lbl.MouseUp = failsWithMouse(f); },
         [](Busy& f) { clickCentre(f.lbl.widget()); }},
        {"label click", [&](Busy& f) { f.lbl.Click = fails(f); }, [](Busy& f) { clickCentre(f.lbl.widget()); }},
        {"picture mouse down", [&](Busy& f) { f.pic.MouseDown = failsWithMouse(f); },
         [](Busy& f) { clickCentre(f.pic.widget()); }},
        {"picture mouse up", [&](Busy& f) { f.pic.MouseUp = failsWithMouse(f); },
         [](Busy& f) { clickCentre(f.pic.widget()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::reset();
        auto& f = rt::Forms::get<Busy>();
        c.giveFailingHandler(f);
        EXPECT_NO_THROW(c.userAction(f));
        EXPECT_EQ(f.calls, 1);
        ASSERT_EQ(rt::testing::messages().size(), 1u);
        EXPECT_EQ(rt::testing::messages()[0].text, rt::errorReport(kFailure));
        EXPECT_EQ(rt::testing::messages()[0].style, 16);
        EXPECT_EQ(f.MousePointer(), rt::vbDefault);
        EXPECT_TRUE(f.Enabled());
        EXPECT_FALSE(rt::testing::endCalled());
        rt::Forms::Unload(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FailingHandlerTest, AnOptionButtonChosenByTheUserIsOnAndTheOtherOffAfterItsHandlerFailed)
{
    auto& f = rt::Forms::get<Busy>();
    f.optB.Click = [&f] { f.fail(); };
    clickBox(f.optB.widget());
    EXPECT_TRUE(f.optB.Value());
    EXPECT_FALSE(f.optA.Value());
    // Clicked again, it runs its handler again; set by the window's own code, the error reaches
    // that code.
    clickBox(f.optB.widget());
    EXPECT_EQ(f.calls, 2);
    EXPECT_EQ(rt::testing::messages().size(), 2u);
    f.optA.Click = [&f] { f.fail(); };
    EXPECT_THROW(f.optA.setValue(true), base::Error);
    EXPECT_EQ(rt::testing::messages().size(), 2u);
    EXPECT_FALSE(f.optB.Value());
}

// Busy blocks inside each other on one window: each puts back what it found, also when the inner
// block fails and when the window was already disabled.
TEST_F(FailingHandlerTest, NestedBusyBlocksPutBackWhatEachFound)
{
    auto& f = rt::Forms::get<Busy>();
    {
        rt::BusyScope outer(f, rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
        try {
            rt::BusyScope inner(f, rt::vbHourglass, rt::BusyScope::IgnoresInput);
            EXPECT_EQ(f.MousePointer(), rt::vbHourglass);
            throw kFailure;
        } catch (const base::Error&) {
        }
        EXPECT_EQ(f.MousePointer(), rt::vbArrowHourglass);
        EXPECT_FALSE(f.Enabled());
        {
            rt::BusyScope pointerOnly(f, rt::vbHourglass);
        }
        EXPECT_FALSE(f.Enabled());
    }
    EXPECT_EQ(f.MousePointer(), rt::vbDefault);
    EXPECT_TRUE(f.Enabled());

    // No window, or a window gone meanwhile, is left alone.
    { rt::BusyScope none(nullptr, rt::vbHourglass, rt::BusyScope::IgnoresInput); }
    {
        rt::BusyScope goes(f, rt::vbHourglass, rt::BusyScope::IgnoresInput);
        rt::Forms::Unload(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(rt::Forms::isLoaded<Busy>());
}

int g_loads = 0;
bool g_loadFails = false;

class FailsToLoad : public rt::Form {
public:
    FailsToLoad() : rt::Form(rt::FormKind::MdiChild) {}
    void Form_Load() override
    {
        ++g_loads;
        Show();   // already on the screen when its reading fails
        if (g_loadFails)
            throw kFailure;
    }
};

TEST_F(FailingHandlerTest, AWindowWhoseLoadFailsIsGoneAndLoadsAnewOnTheNextReference)
{
    g_loads = 0;
    g_loadFails = true;
    auto& other = rt::Forms::get<Busy>();
    EXPECT_THROW(rt::Forms::get<FailsToLoad>(), base::Error);
    EXPECT_FALSE(rt::Forms::isLoaded<FailsToLoad>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QMdiSubWindow* s : rt::Forms::mdiArea()->subWindowList())
        EXPECT_EQ(s, other.window()) << "the failed window stays among the child windows";

    g_loadFails = false;
    auto& loaded = rt::Forms::get<FailsToLoad>();
    EXPECT_EQ(g_loads, 2);
    EXPECT_TRUE(loaded.isLoaded());
    EXPECT_TRUE(loaded.Visible());
}

}  // namespace
