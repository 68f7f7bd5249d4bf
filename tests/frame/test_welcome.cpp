// The welcome page: its two layout sizes, its layout, its eleven buttons with the busy state
// around them, the history button and the exit question.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <optional>

#include "support/AppFixture.h"
#include "frame/General.h"
#include "frame/frmContent.h"
#include "frame/frmMain.h"
#include "frame/frmWelcome.h"
#include "guides/frmGuide.h"
#include "guides/frmGuidePage.h"
#include "lookup/frmPages.h"
#include "lookup/frmSummary.h"
#include "runtime/Form.h"
#include "tables/frmGreen.h"
#include "tables/frmPlacard.h"
#include "tables/frmWater.h"

using namespace General;

namespace {

using Button = rt::CommandButton frmWelcome::*;

// True when a window of kind F is loaded and the program's active window.
template <class F>
bool active()
{
    return rt::Forms::active() && rt::Forms::active() == rt::Forms::find<F>();
}

// The three button groups in their top-to-bottom order inside frmSection1, frmSection2 and
// frmSection3. The layout test walks each list and expects the tops to step down in this order, so
// the order here must match the page's.
const Button kSection1[] = {&frmWelcome::cmdIDNumber, &frmWelcome::cmdMaterial, &frmWelcome::cmdGuide};
const Button kSection2[] = {&frmWelcome::cmdPlacards, &frmWelcome::cmdTrailer,  &frmWelcome::cmdTanks,
                            &frmWelcome::cmdDistances, &frmWelcome::cmdWater, &frmWelcome::cmdChemWeap};
const Button kSection3[] = {&frmWelcome::cmdContents, &frmWelcome::cmdSummary};

// Remembers, each time another window shows itself, whether the welcome page was enabled and
// which pointer it had at that moment.
class ShowWatcher : public QObject {
public:
    // An application-wide filter sees Show events for every object, including windows created
    // after the watcher exists. The destructor removes the filter so that nothing shown after the
    // watcher's lifetime is recorded.
    explicit ShowWatcher(frmWelcome& page) : page_(page) { qApp->installEventFilter(this); }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

    // Both values are read from the page at the moment of the Show event, while the button's
    // handler is still running, not after it returns.
    struct Seen {
        bool enabled;
        int pointer;
    };
    std::vector<Seen> seen;

protected:
    // Only top-level windows and MDI child frames are counted, because the child widgets inside a
    // window get Show events too. The page's own window is excluded. Returning false lets every
    // event reach its target unchanged.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched != page_.window()) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)))
                seen.push_back({page_.Enabled(), page_.MousePointer()});
        }
        return false;
    }

private:
    frmWelcome& page_;
};

class WelcomeTest : public AppFixture {
protected:
    // Starts the program on the sample database; returns its welcome page.
    frmWelcome& start()
    {
        databasePath();
        Main();
        processEvents();
        return rt::Forms::get<frmWelcome>();
    }
    // Unloads every form, then resets the runtime's and General's test state, so that the next
    // start() behaves like a first launch; the looping tests call it before each case.
    void restart()
    {
        rt::Forms::destroyAllForTest();
        rt::testing::reset();
        General::resetForTest();
    }
    // Closes the main window as its close box does; false when the program ended.
    bool closeMain()
    {
        // Closing can end the program, and the runtime reports that by throwing rt::ProgramEnded
        // out of close(); catching it turns the ending into the false result.
        try {
            g_MainForm->close();
        } catch (const rt::ProgramEnded&) {
            return false;
        }
        return true;
    }
};

TEST_F(WelcomeTest, TheScreenWidthPicksTheLayoutSize)
{
    // Widths and heights are in twips and the font in points. The 640 and 799 rows share one set
    // of values and the 800 and 1280 rows another, so the cases pin the switch between 799 and 800
    // pixels.
    struct Case {
        int screen;
        double font, buttonWidth, buttonHeight, sectionWidth, menuWidth, coverWidth, coverHeight;
        double section1, section2, section3, menu;   // heights
    };
    const Case cases[] = {
        {640, 7, 1700, 350, 1950, 2175, 3675, 5000, 1600, 3000, 1200, 6300},
        {799, 7, 1700, 350, 1950, 2175, 3675, 5000, 1600, 3000, 1200, 6300},
        {800, 9, 2175, 495, 2415, 2655, 4305, 6195, 2035, 3870, 1490, 7895},
        {1280, 9, 2175, 495, 2415, 2655, 4305, 6195, 2035, 3870, 1490, 7895},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The layout size is chosen when the program starts, so each screen width needs a fresh
        // program: restart, set the width, then start.
        restart();
        rt::Screen::setWidthPixelsForTest(c.screen);
        frmWelcome& w = start();
        EXPECT_EQ(w.Caption(), "Bienvenido");
        // All eleven buttons, section by section, are checked against the same font, size and
        // margin.
        std::vector<Button> all(std::begin(kSection1), std::end(kSection1));
        all.insert(all.end(), std::begin(kSection2), std::end(kSection2));
        all.insert(all.end(), std::begin(kSection3), std::end(kSection3));
        for (Button b : all) {
            const rt::CommandButton& btn = w.*b;
            EXPECT_EQ(btn.Font().name, "Arial");
            EXPECT_EQ(btn.Font().size, c.font);
            EXPECT_TRUE(btn.Font().bold);
            EXPECT_EQ(btn.Width(), c.buttonWidth);
            EXPECT_EQ(btn.Height(), c.buttonHeight);
            EXPECT_EQ(btn.Left(), 120);
        }
        for (const rt::Frame* f : {&w.frmSection1, &w.frmSection2, &w.frmSection3}) {
            EXPECT_EQ(f->Width(), c.sectionWidth);
            EXPECT_EQ(f->Left(), 120);
        }
        EXPECT_EQ(w.frmMenu.Width(), c.menuWidth);
        EXPECT_EQ(w.imgAmerica.Width(), c.coverWidth);
        EXPECT_EQ(w.imgAmerica.Height(), c.coverHeight);
        EXPECT_EQ(w.frmSection1.Height(), c.section1);
        EXPECT_EQ(w.frmSection2.Height(), c.section2);
        EXPECT_EQ(w.frmSection3.Height(), c.section3);
        EXPECT_EQ(w.frmMenu.Height(), c.menu);
    }
}

TEST_F(WelcomeTest, MenuHugsTheRightEdgeAndTheCoverSitsCentredInTheGap)
{
    for (int screen : {799, 1024}) {
        SCOPED_TRACE(screen);
        restart();
        rt::Screen::setWidthPixelsForTest(screen);
        frmWelcome& w = start();
        // WindowState 2 is the maximized page; the edge and centring checks below depend on it
        // filling the client area.
        ASSERT_EQ(w.WindowState(), 2);
        // Guards against measuring before the page has been given a size.
        ASSERT_GT(w.ScaleWidth(), 0);
        EXPECT_EQ(w.picLogo.Left(), 0);
        EXPECT_EQ(w.picLogo.Top(), 0);
        EXPECT_EQ(w.picLogo.Width(), 1935);
        EXPECT_EQ(w.picLogo.Height(), 2205);

        // 120 twips from the right edge, as much room above as below.
        EXPECT_EQ(w.ScaleWidth() - (w.frmMenu.Left() + w.frmMenu.Width()), 120);
        EXPECT_DOUBLE_EQ(w.frmMenu.Top(), w.ScaleHeight() - (w.frmMenu.Top() + w.frmMenu.Height()));

        // The cover: as far from the logo as from the menu, and centred vertically.
        const double gapLeft = w.imgAmerica.Left() - (w.picLogo.Left() + w.picLogo.Width());
        const double gapRight = w.frmMenu.Left() - (w.imgAmerica.Left() + w.imgAmerica.Width());
        EXPECT_DOUBLE_EQ(gapLeft, gapRight);
        EXPECT_DOUBLE_EQ(w.imgAmerica.Top(), w.ScaleHeight() - (w.imgAmerica.Top() + w.imgAmerica.Height()));

        // Groups stacked 75 apart from the top of the menu, buttons 100 apart inside each group,
        // every button inside its frame.
        EXPECT_EQ(w.frmSection1.Top(), 120);
        EXPECT_EQ(w.frmSection2.Top(), w.frmSection1.Top() + w.frmSection1.Height() + 75);
        EXPECT_EQ(w.frmSection3.Top(), w.frmSection2.Top() + w.frmSection2.Height() + 75);
        // The last group must end above the menu frame's bottom edge.
        EXPECT_LT(w.frmSection3.Top() + w.frmSection3.Height(), w.frmMenu.Height());
        const std::pair<const rt::Frame*, std::vector<Button>> groups[] = {
            {&w.frmSection1, {std::begin(kSection1), std::end(kSection1)}},
            {&w.frmSection2, {std::begin(kSection2), std::end(kSection2)}},
            {&w.frmSection3, {std::begin(kSection3), std::end(kSection3)}},
        };
        for (const auto& [frame, buttons] : groups) {
            // The first button in each group sits 240 twips below its frame's top, and each later
            // one sits its predecessor's height plus 100 lower. Example at 800 pixels, section 1
            // with 495-high buttons: the tops are 240, 835 and 1430, and the last bottom is 1925,
            // under the frame height of 2035.
            double top = 240;
            for (Button b : buttons) {
                EXPECT_EQ((w.*b).Top(), top);
                top += (w.*b).Height() + 100;
            }
            // After the loop top holds one spacing too many, so subtracting 100 gives the last
            // button's bottom edge.
            EXPECT_LT(top - 100, frame->Height());
        }
    }
}

TEST_F(WelcomeTest, AMaximizedPageFillsASmallMainWindowExactly)
{
    // The minimum size is for a normal window only: maximized, the page takes the main window's
    // client area as it is, however small, with no scroll bars.
    rt::Screen::setWidthPixelsForTest(640);
    frmWelcome& w = start();
    // The main window is made normal so that the resize to 640 x 480 takes effect; the page inside
    // the MDI area stays maximized.
    g_MainForm->setWindowState(0);
    g_MainForm->window()->resize(640, 480);
    processEvents();
    ASSERT_EQ(w.WindowState(), 2);
    const QWidget* viewport = rt::Forms::mdiArea()->viewport();
    // 9915 twips is the page's minimum normal width (see the next test); a narrower viewport shows
    // that the minimum is not applied while the page is maximized.
    EXPECT_LT(viewport->width(), rt::toPixels(9915));
    EXPECT_EQ(w.window()->size(), viewport->size());
}

TEST_F(WelcomeTest, ANormalWindowKeepsItsMinimumSizeAndItsLayout)
{
    rt::Screen::setWidthPixelsForTest(1024);
    frmWelcome& w = start();
    // Only a normal page is bound by Move and its minimum size.
    w.setWindowState(0);
    processEvents();
    // A 6000 x 5000 request is smaller than the minimum, so the page is held at 9915 x 9750.
    w.Move(0, 0, 6000, 5000);
    processEvents();
    EXPECT_EQ(w.Width(), 9915);
    EXPECT_EQ(w.Height(), 9750);

    // A size above the minimum is honoured, and the menu and cover are laid out again for the new
    // width.
    w.Move(0, 0, 14000, 11000);
    processEvents();
    EXPECT_EQ(w.Width(), 14000);
    EXPECT_NEAR(w.ScaleWidth() - (w.frmMenu.Left() + w.frmMenu.Width()), 120, 0.001);
    const double gapLeft = w.imgAmerica.Left() - (w.picLogo.Left() + w.picLogo.Width());
    const double gapRight = w.frmMenu.Left() - (w.imgAmerica.Left() + w.imgAmerica.Width());
    EXPECT_DOUBLE_EQ(gapLeft, gapRight);
}

TEST_F(WelcomeTest, EachButtonOpensItsWindowWhileThePageIsBusy)
{
    struct Case {
        Button button;
        QString caption;
        QString toolTip;
        bool busy;                          // the page is disabled while the window opens
        std::function<bool()> opened;
    };
    // One frmPages window serves three lists, told apart by g_Pages_order and g_Pages_chem: (0,
    // false) for the number index, (1, false) for the alphabetical one and (0, true) for the
    // chemical agents.
    auto index = [](short order, bool chem) {
        return [=] {
            return active<frmPages>() && g_Pages_order == order && g_Pages_chem == chem;
        };
    };
    // The three charts share the frmPlacard window and differ only in caption, so the caption
    // identifies which chart opened.
    auto chart = [](const char* caption) {
        return [=] {
            frmPlacard* p = rt::Forms::find<frmPlacard>();
            return p && p->Visible() && p->Caption() == caption;
        };
    };
    // The contents button is the only case with busy false: the page stays enabled, with the
    // default pointer, while the contents window shows.
    const Case cases[] = {
        {&frmWelcome::cmdIDNumber, "&Indice numérico", "", true, index(0, false)},
        {&frmWelcome::cmdMaterial, "Indice a&lfabético", "", true, index(1, false)},
        {&frmWelcome::cmdGuide, "Guías", "Guias de Repuesta a Emergencias", true, active<frmGuide>},
        {&frmWelcome::cmdPlacards, "&Carteles", "", true, chart("Placards")},
        {&frmWelcome::cmdTrailer, "Tabla de remolques", "", true, chart("Tabla de identificación de remolques")},
        {&frmWelcome::cmdTanks, "Tabla de carros tanque", "", true, chart("Tabla de identificación de carros tanque")},
        {&frmWelcome::cmdDistances, "TDAIAP", "Tabla de distancias de aislamiento inicial y acción protectora", true,
         active<frmGreen>},
        {&frmWelcome::cmdWater, "LMPRA", "Lista de materiales peligrosos reactivos al agua que producen gases toxicos",
         true, active<frmWater>},
        {&frmWelcome::cmdChemWeap, "Agentes Q/B", "Agentes Químicos y/o biológicos", true, index(0, true)},
        {&frmWelcome::cmdContents, "T&abla de Contenido", "", false, active<frmContent>},
        {&frmWelcome::cmdSummary, "&Resúmen", "", true, active<frmSummary>},
    };
    // A history row, so that the history button can be pressed and the history lists it.
    exec("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('0004', 'Picrato de amonio seco', 0, 0)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // A fresh program for each case, so that a window left open by an earlier case cannot
        // satisfy this case's opened check.
        restart();
        frmWelcome& w = start();
        rt::CommandButton& button = w.*c.button;
        EXPECT_EQ(button.Caption(), c.caption);
        EXPECT_EQ(button.ToolTipText(), c.toolTip);
        ASSERT_TRUE(button.Enabled());

        // The watcher is built just before the press and destroyed right after it, which removes
        // its filter. seen is copied out first because reset() destroys the watcher that holds it.
        std::optional<ShowWatcher> watcher(std::in_place, w);
        button.press();
        processEvents();
        const std::vector<ShowWatcher::Seen> seen = watcher->seen;
        watcher.reset();

        EXPECT_TRUE(c.opened());
        // At least one window must show during the press; otherwise the busy checks below would
        // pass on an empty list.
        ASSERT_FALSE(seen.empty());
        for (const ShowWatcher::Seen& s : seen) {
            EXPECT_EQ(s.enabled, !c.busy);
            EXPECT_EQ(s.pointer, c.busy ? rt::vbArrowHourglass : rt::vbDefault);
        }
        // Afterwards the page is usable again.
        EXPECT_TRUE(w.Enabled());
        EXPECT_EQ(w.MousePointer(), rt::vbDefault);
        // No message box was raised by any of the buttons.
        EXPECT_TRUE(rt::testing::messages().empty());
    }
}

TEST_F(WelcomeTest, TheHistoryButtonFollowsTheHistoryOnEveryActivation)
{
    frmWelcome& w = start();
    // The sample database starts with an empty history, so the history button starts disabled.
    ASSERT_TRUE(g_Summary_empty);
    EXPECT_FALSE(w.cmdSummary.Enabled());

    // A guide page opened from the number index records the material.
    w.cmdIDNumber.press();
    processEvents();
    frmPages* pages = rt::Forms::find<frmPages>();
    ASSERT_NE(pages, nullptr);
    // Opening a guide page from the index records the material in the history and clears
    // g_Summary_empty.
    pages->cmdGuide[0].press();
    processEvents();
    ASSERT_NE(rt::Forms::find<frmGuidePage>(), nullptr);
    ASSERT_FALSE(g_Summary_empty);
    EXPECT_FALSE(w.cmdSummary.Enabled());   // not yet: the page has not been active since

    // The button's state is refreshed when the page is activated, so it turns enabled only once
    // the menu brings the page back.
    g_MainForm->mnuViewWelcome_Click();
    processEvents();
    ASSERT_EQ(rt::Forms::active(), &w);
    EXPECT_TRUE(w.cmdSummary.Enabled());

    // The history opened from the page and cleared there.
    w.cmdSummary.press();
    processEvents();
    frmSummary* summary = rt::Forms::find<frmSummary>();
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(rt::Forms::active(), summary);
    // Clearing asks for confirmation; answerNext queues Yes as the reply to that question.
    rt::testing::answerNext(rt::vbYes);
    summary->cmdClearSum.press();
    processEvents();
    ASSERT_TRUE(g_Summary_empty);
    // After the history is cleared, activating the page again disables the button.
    g_MainForm->mnuViewWelcome_Click();
    processEvents();
    ASSERT_EQ(rt::Forms::active(), &w);
    EXPECT_FALSE(w.cmdSummary.Enabled());
}

TEST_F(WelcomeTest, ClosingAsksTheExitQuestionOnce)
{
    const QString question = "Está seguro que quiere salir de VELMORA TORVA?";
    frmWelcome& w = start();
    // The main window is made normal and placed at a known spot, so that the saved MainLeft 900
    // and MainHeight 9000 can be checked at the end.
    g_MainForm->setWindowState(0);
    g_MainForm->Move(900, 800, 10000, 9000);
    processEvents();

    // No, from the main window's close and from the welcome page's own: everything stays.
    rt::testing::answerNext(rt::vbNo);
    EXPECT_TRUE(closeMain());
    rt::testing::answerNext(rt::vbNo);
    // Unload returns false when the exit question is refused and the page stays loaded.
    EXPECT_FALSE(rt::Forms::Unload(w));
    ASSERT_EQ(rt::testing::messages().size(), 2u);
    for (const auto& m : rt::testing::messages()) {
        EXPECT_EQ(m.text, question);
        EXPECT_EQ(m.style, 36);
        EXPECT_EQ(m.title, "VELMORA TORVA");
    }
    EXPECT_TRUE(rt::Forms::isLoaded<frmWelcome>());
    EXPECT_TRUE(g_MainForm->isLoaded());
    EXPECT_TRUE(g_MainForm->Visible());
    EXPECT_FALSE(rt::testing::endCalled());
    // The refusals save no placement: MainLeft is still empty.
    EXPECT_EQ(rt::GetSetting("VELMORA TORVA", "Settings", "MainLeft"), "");

    // Yes to the main window's close: asked once more, the placement saved, the program ended.
    rt::testing::answerNext(rt::vbYes);
    // false here means that close threw rt::ProgramEnded.
    EXPECT_FALSE(closeMain());
    // One more question only: each close attempt asks exactly once.
    EXPECT_EQ(rt::testing::messages().size(), 3u);
    EXPECT_TRUE(rt::testing::endCalled());
    EXPECT_EQ(rt::GetSetting("VELMORA TORVA", "Settings", "MainLeft"), "900");
    EXPECT_EQ(rt::GetSetting("VELMORA TORVA", "Settings", "MainHeight"), "9000");
}

}  // namespace
