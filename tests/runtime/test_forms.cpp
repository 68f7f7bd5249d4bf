// The window runtime: exact twips, labels measured with font metrics, control arrays, the order
// of window events, Cancel on unload, closing the main window, scripted message boxes and End.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "runtime/Form.h"
#include "support/QtPrinters.h"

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

// A path of up to 80 characters is named whole; a longer one by its first and last 39
// characters, never cutting a character of two code units in half.
TEST(PathInMessage, LongPathsShowTheirStartAndTheirEnd)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two code units
    const QString ellipsis(QChar(0x2026));
    const struct {
        QString path, shown;
    } cases[] = {
        {"", ""},
        {QString(80, 'a'), QString(80, 'a')},
        {QString(40, 'a') + "b" + QString(40, 'c'), QString(39, 'a') + ellipsis + QString(39, 'c')},
        {QString(38, 'a') + face + QString(100, 'b') + face + QString(38, 'c'),
         QString(38, 'a') + ellipsis + QString(38, 'c')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::pathInMessage(c.path), c.shown) << c.path.size();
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

// ---- child windows inside the main window, as a window manager of the desktop would drive them ----

// Child windows with the design sizes and states the program's windows have (15 twips a pixel).
class Sized : public rt::Form {
public:
    Sized(double width, double height, int state) : rt::Form(rt::FormKind::MdiChild)
    {
        Move(0, 0, width, height);
        setWindowState(state);
    }
};
struct Wide : Sized { Wide() : Sized(6000, 4500, 0) {} };        // 400 x 300 pixels
struct Tall : Sized { Tall() : Sized(4500, 6000, 0) {} };        // 300 x 400 pixels
struct OpensMaximized : Sized { OpensMaximized() : Sized(7500, 3000, 2) {} };  // 500 x 200
struct Fixed : rt::Form {
    Fixed() : rt::Form(rt::FormKind::MdiChild)
    {
        setBorderStyle(1);
        setClientSize(3000, 2250);                                // 200 x 150 inside
    }
};
struct TallFixed : rt::Form {
    TallFixed() : rt::Form(rt::FormKind::MdiChild)
    {
        setBorderStyle(1);
        setClientSize(3000, 15000);                               // 200 x 1000 inside
    }
};

class MdiTest : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        main = new Main;
        main->runLoad();
        main->Move(0, 0, 15000, 11400);                            // 1000 x 760 pixels
        main->Show();
        settle();
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QRect inside() const { return main->mdiArea()->viewport()->rect(); }
    static QWidget* frame(rt::Form& f) { return f.window(); }
    Main* main = nullptr;
};

TEST_F(MdiTest, ChildWindowsShareTheMaximizedStateAndComeBackAtTheirDesignSize)
{
    auto& wide = rt::Forms::get<Wide>();
    EXPECT_EQ(frame(wide)->geometry(), QRect(0, 0, 400, 300));
    frame(wide)->showMaximized();                                  // the user maximizes it

    // A child opened while the active one is maximized is maximized too; the other one waits
    // behind it in its normal placement.
    auto& tall = rt::Forms::get<Tall>();
    EXPECT_TRUE(frame(tall)->isMaximized());
    EXPECT_EQ(tall.WindowState(), 2);
    EXPECT_FALSE(frame(wide)->isMaximized());
    EXPECT_EQ(frame(wide)->geometry(), QRect(0, 0, 400, 300));

    // Bringing the other one forward maximizes it in its place.
    wide.SetFocus();
    settle();
    EXPECT_TRUE(frame(wide)->isMaximized());
    EXPECT_EQ(frame(tall)->geometry(), QRect(0, 0, 300, 400));

    // Closing the maximized child through its close box: the one left in front is maximized.
    frame(wide)->close();
    settle();
    ASSERT_FALSE(rt::Forms::isLoaded<Wide>());
    EXPECT_TRUE(frame(tall)->isMaximized());

    // Restoring it applies to it: its design size again, inside the area.
    frame(tall)->showNormal();
    settle();
    EXPECT_EQ(tall.WindowState(), 0);
    EXPECT_EQ(frame(tall)->geometry(), QRect(0, 0, 300, 400));
}

TEST_F(MdiTest, ARestoredChildIsNeverASliverAndStaysInsideTheArea)
{
    // Opened maximized, never shown in its normal state: restored, it has its design size.
    auto& first = rt::Forms::get<OpensMaximized>();
    ASSERT_TRUE(frame(first)->isMaximized());
    frame(first)->showNormal();
    settle();
    EXPECT_EQ(frame(first)->size(), QSize(500, 200));
    EXPECT_DOUBLE_EQ(first.Width(), 7500);
    EXPECT_DOUBLE_EQ(first.Height(), 3000);

    // Placed by its code partly beyond the area's right and bottom edges, then maximized and
    // restored by the user: it comes back whole inside the area.
    first.Move(14000, 9000, 7500, 3000);
    frame(first)->showMaximized();
    frame(first)->showNormal();
    settle();
    EXPECT_EQ(frame(first)->size(), QSize(500, 200));
    EXPECT_TRUE(inside().contains(frame(first)->geometry())) << frame(first)->geometry().x();
    EXPECT_EQ(frame(first)->geometry().right(), inside().right());
}

TEST_F(MdiTest, AFixedBorderStandsInFrontOfTheMaximizedChildAtItsDesignInnerSize)
{
    auto& wide = rt::Forms::get<Wide>();
    frame(wide)->showMaximized();
    auto& fixed = rt::Forms::get<Fixed>();
    EXPECT_FALSE(frame(fixed)->isMaximized());
    EXPECT_TRUE(frame(wide)->isMaximized());
    EXPECT_EQ(fixed.clientWidget()->size(), QSize(200, 150));
    EXPECT_DOUBLE_EQ(fixed.ScaleWidth(), 3000);
    EXPECT_DOUBLE_EQ(fixed.ScaleHeight(), 2250);
    // A title bar with a close box, no maximize or minimize button, and no way to size it.
    const Qt::WindowFlags flags = frame(fixed)->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(frame(fixed)->minimumSize(), frame(fixed)->maximumSize());
    fixed.setWindowState(2);
    EXPECT_FALSE(frame(fixed)->isMaximized());
    // Closing it leaves the maximized child as it was.
    frame(fixed)->close();
    settle();
    EXPECT_TRUE(frame(wide)->isMaximized());
}

TEST_F(MdiTest, AWindowTallerThanTheAreaInFrontOfTheMaximizedOneCanBeScrolledToItsBottom)
{
    auto& wide = rt::Forms::get<Wide>();
    frame(wide)->showMaximized();
    settle();
    QScrollBar* bar = main->mdiArea()->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 0);

    // The new window is placed while the maximized one is still the active one; once it is active
    // in front of it, the area scrolls over the new window's whole height.
    auto& tall = rt::Forms::get<TallFixed>();
    settle();
    ASSERT_TRUE(frame(wide)->isMaximized());
    ASSERT_FALSE(frame(tall)->isMaximized());
    ASSERT_GT(frame(tall)->height(), inside().height());
    ASSERT_TRUE(bar->isVisible());
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(frame(tall)->geometry().bottom(), inside().bottom());
    bar->setValue(bar->minimum());
    settle();
    EXPECT_EQ(frame(tall)->geometry().top(), 0);
}

TEST_F(MdiTest, WindowArrangementsEachDoTheirOwnThing)
{
    auto& wide = rt::Forms::get<Wide>();
    auto& tall = rt::Forms::get<Tall>();
    auto& fixed = rt::Forms::get<Fixed>();
    frame(tall)->showMaximized();
    auto& icon1 = rt::Forms::get<OpensMaximized>();
    frame(icon1)->showMinimized();
    tall.SetFocus();                                               // the front window
    settle();
    const int iconHeight = frame(icon1)->height();
    const QRect room = inside().adjusted(0, 0, 0, -iconHeight);   // a row of icons stays clear

    // Cascade: every window in its normal state at its own size, each one step lower and to the
    // right of the one behind it, the front one on top.
    main->Arrange(0);
    settle();
    const QPoint step = frame(fixed)->pos() - frame(wide)->pos();
    EXPECT_GT(step.x(), 10);
    EXPECT_EQ(step.x(), step.y());
    EXPECT_EQ(frame(tall)->pos() - frame(fixed)->pos(), step);
    EXPECT_EQ(frame(wide)->pos(), QPoint(0, 0));
    EXPECT_FALSE(frame(tall)->isMaximized());
    EXPECT_EQ(frame(wide)->size(), QSize(400, 300));
    EXPECT_EQ(frame(tall)->size(), QSize(300, 400));
    EXPECT_EQ(fixed.clientWidget()->size(), QSize(200, 150));
    EXPECT_EQ(main->mdiArea()->subWindowList(QMdiArea::StackingOrder).back(), frame(tall));

    // Tile horizontally: one above the other, each across the whole width, the front one on top.
    main->Arrange(1);
    settle();
    int y = room.top();
    for (QWidget* w : {frame(tall), frame(fixed), frame(wide)}) {
        EXPECT_EQ(w->x(), 0);
        EXPECT_EQ(w->width(), room.width());
        EXPECT_EQ(w->y(), y);
        EXPECT_NEAR(w->height(), room.height() / 3, 1);
        y += w->height();
    }
    EXPECT_EQ(y, room.bottom() + 1);

    // Tile vertically: side by side, each the whole height.
    main->Arrange(2);
    settle();
    int x = room.left();
    for (QWidget* w : {frame(tall), frame(fixed), frame(wide)}) {
        EXPECT_EQ(w->y(), 0);
        EXPECT_EQ(w->height(), room.height());
        EXPECT_EQ(w->x(), x);
        EXPECT_NEAR(w->width(), room.width() / 3, 1);
        x += w->width();
    }
    EXPECT_EQ(x, room.right() + 1);

    // Arrange icons: the minimized windows, wherever the user dragged them, in a row along the
    // bottom from the left in the order they were opened; the other windows stay where they are.
    frame(wide)->showMinimized();
    settle();
    frame(icon1)->move(300, 40);
    frame(wide)->move(120, 200);
    const QRect tallBefore = frame(tall)->geometry();
    main->Arrange(3);
    settle();
    EXPECT_EQ(frame(wide)->pos(), QPoint(0, inside().bottom() + 1 - iconHeight));
    EXPECT_EQ(frame(icon1)->pos(), QPoint(frame(wide)->width(), inside().bottom() + 1 - iconHeight));
    EXPECT_EQ(frame(tall)->geometry(), tallBefore);
}

TEST_F(MdiTest, CtrlF4ClosesTheActiveChildThroughItsUnloadHandlerWhichMayKeepIt)
{
    auto& other = rt::Forms::get<Wide>();
    auto& child = rt::Forms::get<TestChild>();
    ASSERT_EQ(rt::Forms::active(), &child);
    // As on an X11 desktop, where Qt gives a child's own Close item Ctrl+W alone: the key must
    // not depend on what the platform puts there.
    for (rt::Form* f : {static_cast<rt::Form*>(&other), static_cast<rt::Form*>(&child)})
        for (QAction* item : static_cast<QMdiSubWindow*>(frame(*f))->systemMenu()->actions())
            if (item->shortcuts().contains(QKeySequence(QKeySequence::Close)) ||
                item->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
                item->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W)});
    main->window()->activateWindow();
    QApplication::setActiveWindow(main->window());
    settle();
    g_events.clear();
    child.cancelNext = 1;
    QTest::keyClick(main->window(), Qt::Key_F4, Qt::ControlModifier);
    settle();
    EXPECT_EQ(g_events, (std::vector<std::string>{"unload"}));
    ASSERT_TRUE(rt::Forms::isLoaded<TestChild>());
    EXPECT_TRUE(frame(child)->isVisible());

    child.cancelNext = 0;
    QTest::keyClick(main->window(), Qt::Key_F4, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(rt::Forms::isLoaded<TestChild>());
    EXPECT_EQ(rt::Forms::active(), &other);
}

TEST_F(MdiTest, ClosingTheMainWindowLetsTheLongestOpenChildAnswerBeforeAnyWindowCloses)
{
    auto& first = rt::Forms::get<TestChild>();                    // open for the whole run
    auto& wide = rt::Forms::get<Wide>();
    auto& tall = rt::Forms::get<Tall>();
    frame(tall)->showMaximized();
    settle();
    const QRect wideBefore = frame(wide)->geometry();
    first.cancelNext = 1;
    g_events.clear();
    main->window()->close();                                       // the main window's close box
    settle();
    EXPECT_EQ(g_events, (std::vector<std::string>{"unload"}));
    EXPECT_TRUE(rt::Forms::isLoaded<Wide>());
    EXPECT_TRUE(rt::Forms::isLoaded<Tall>());
    EXPECT_TRUE(frame(tall)->isMaximized());
    EXPECT_EQ(frame(wide)->geometry(), wideBefore);
    EXPECT_TRUE(main->window()->isVisible());
}

TEST_F(MdiTest, TheWindowInFrontTakesOverWhenTheMaximizedOneCloses)
{
    // The main window has the keyboard focus, as on a desktop: a child brought back to its
    // normal state takes the focus, which Qt turns into an activation.
    main->window()->activateWindow();
    QApplication::setActiveWindow(main->window());
    auto& first = rt::Forms::get<TestChild>();                    // holds a button that takes focus
    first.cmd.widget()->setFocus();
    frame(first)->showMaximized();
    auto& second = rt::Forms::get<OtherChild>();                  // opened over it, maximized
    settle();
    auto& third = rt::Forms::get<Wide>();
    settle();
    ASSERT_TRUE(frame(third)->isMaximized());
    const QList<QMdiSubWindow*> stack = main->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(stack, (QList<QMdiSubWindow*>{static_cast<QMdiSubWindow*>(frame(first)),
                                            static_cast<QMdiSubWindow*>(frame(second)),
                                            static_cast<QMdiSubWindow*>(frame(third))}));
    EXPECT_EQ(rt::Forms::active(), &third);

    frame(third)->close();
    settle();
    EXPECT_EQ(rt::Forms::active(), &second);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), frame(second));
    EXPECT_TRUE(frame(second)->isMaximized());
    EXPECT_FALSE(frame(first)->isMaximized());
}

// A child window that opens maximized and notes the inner size each run of its Resize handler sees.
struct NotesItsSizes : Sized {
    NotesItsSizes() : Sized(7500, 3000, 2) {}
    std::vector<QSize> seen;
    void Form_Resize() override { seen.emplace_back(rt::toPixels(ScaleWidth()), rt::toPixels(ScaleHeight())); }
};

TEST_F(MdiTest, AChildOpenedMaximizedIsLaidOutOnceAtItsMaximizedSize)
{
    // Alone, and while another child is maximized (which then goes back behind it).
    for (const bool anotherMaximized : {false, true}) {
        SCOPED_TRACE(anotherMaximized ? "another maximized" : "alone");
        if (anotherMaximized)
            frame(rt::Forms::get<Wide>())->showMaximized();
        auto& f = rt::Forms::get<NotesItsSizes>();
        settle();
        ASSERT_TRUE(frame(f)->isMaximized());
        EXPECT_EQ(f.clientWidget()->size(), frame(f)->contentsRect().size());
        // Its controls are laid out for the size the user sees, and only once: never first at
        // the normal size nor twice at the same size.
        EXPECT_EQ(f.seen, std::vector<QSize>{f.clientWidget()->size()});
        rt::Forms::Unload(f);
        rt::Forms::Unload<Wide>();
        settle();
    }
}

// A child window of 400 x 300 pixels in its normal state that notes the inner size (in pixels) its
// Load, Resize and Activate handlers each see, in the order they run.
struct NotesItsEvents : Sized {
    explicit NotesItsEvents(int state) : Sized(6000, 4500, state) {}
    std::vector<std::pair<std::string, QSize>> seen;
    void note(const char* what) { seen.emplace_back(what, QSize(rt::toPixels(ScaleWidth()), rt::toPixels(ScaleHeight()))); }
    void Form_Load() override { note("load"); }
    void Form_Resize() override { note("resize"); }
    void Form_Activate() override { note("activate"); }
};
struct OpensNormalNotesItsEvents : NotesItsEvents { OpensNormalNotesItsEvents() : NotesItsEvents(0) {} };
struct OpensMaximizedNotesItsEvents : NotesItsEvents { OpensMaximizedNotesItsEvents() : NotesItsEvents(2) {} };

TEST_F(MdiTest, AChildOpeningMaximizedIsActivatedOnceLaidOutAndLoadsAtItsShownSizeOverAnotherMaximizedOne)
{
    using Seen = std::vector<std::pair<std::string, QSize>>;
    // Over a maximized child the window loads at the inner size it is shown at (the other's), so
    // its controls are laid out, and its texts measured, once. Alone, that size is known only once
    // it is maximized: it loads at its normal inner size. Either way its Activate handler runs
    // after its controls are laid out at the maximized size, never at the normal size on the way.
    {
        SCOPED_TRACE("over a maximized child");
        frame(rt::Forms::get<Wide>())->showMaximized();           // the user maximizes it
        settle();
        const QSize other = rt::Forms::get<Wide>().clientWidget()->size();
        auto& f = rt::Forms::get<OpensNormalNotesItsEvents>();
        settle();
        ASSERT_TRUE(frame(f)->isMaximized());
        const QSize shown = f.clientWidget()->size();
        EXPECT_EQ(shown, other);
        EXPECT_EQ(f.seen, (Seen{{"load", shown}, {"resize", shown}, {"activate", shown}}));
        // Its normal placement is still the one its code gave it.
        EXPECT_DOUBLE_EQ(f.normalWidth(), 6000);
        EXPECT_DOUBLE_EQ(f.normalHeight(), 4500);
        frame(f)->showNormal();
        settle();
        EXPECT_EQ(frame(f)->geometry(), QRect(0, 0, 400, 300));
        rt::Forms::Unload(f);
        rt::Forms::Unload<Wide>();
        settle();
    }
    {
        SCOPED_TRACE("alone");
        auto& f = rt::Forms::get<OpensMaximizedNotesItsEvents>();
        settle();
        ASSERT_TRUE(frame(f)->isMaximized());
        const QSize shown = f.clientWidget()->size();
        ASSERT_EQ(f.seen.size(), 3u);
        EXPECT_EQ(f.seen[0].first, "load");
        EXPECT_LT(f.seen[0].second.width(), 400);                  // inside its normal frame
        EXPECT_EQ(Seen(f.seen.begin() + 1, f.seen.end()), (Seen{{"resize", shown}, {"activate", shown}}));
    }
}

// A child window that opens maximized and, like the tables, hides a frame while its Resize
// handler lays the frame's rows out and then shows it again; it notes each showing of a row.
struct HidesItsFrameToLayItOut : Sized {
    struct ShowCounter : QObject {
        int shown = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                ++shown;
            return false;
        }
    } rowShows;
    rt::Frame fraRows{*this};
    rt::Label lblRow{fraRows};
    HidesItsFrameToLayItOut() : Sized(7500, 3000, 2)
    {
        lblRow.Move(0, 0, 600, 195);
        lblRow.widget()->installEventFilter(&rowShows);
    }
    void Form_Resize() override
    {
        fraRows.setVisible(false);
        fraRows.Move(0, 0, ScaleWidth(), ScaleHeight());
        lblRow.setWidth(ScaleWidth());
        fraRows.setVisible(true);
    }
};

TEST_F(MdiTest, AChildOpenedMaximizedShowsItsControlsOnceTheyAreLaidOut)
{
    auto& f = rt::Forms::get<HidesItsFrameToLayItOut>();
    settle();
    ASSERT_TRUE(frame(f)->isMaximized());
    EXPECT_TRUE(f.lblRow.widget()->isVisible());
    EXPECT_EQ(f.lblRow.widget()->width(), f.clientWidget()->width());
    EXPECT_EQ(f.rowShows.shown, 1) << "the row was shown, then hidden and shown again by the window's own layout";
}

// A child window of 400 x 300 pixels in its normal state that notes the inner size each run of its
// Resize handler sees.
struct NotesItsNormalSizes : Sized {
    NotesItsNormalSizes() : Sized(6000, 4500, 0) {}
    std::vector<QSize> seen;
    void Form_Resize() override { seen.emplace_back(rt::toPixels(ScaleWidth()), rt::toPixels(ScaleHeight())); }
};

// A child window that opens maximized and counts how often its frame goes over to the maximized state.
struct CountsItsMaximizings : NotesItsSizes {
    struct Counter : QObject {
        int maximizings = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() != QEvent::WindowStateChange)
                return false;
            const auto* change = static_cast<QWindowStateChangeEvent*>(e);
            // Qt's own notes on the state it has reached inside one change are no change of their own.
            if (!change->isOverride() && (static_cast<QWidget*>(o)->windowState() & Qt::WindowMaximized) &&
                !(change->oldState() & Qt::WindowMaximized))
                ++maximizings;
            return false;
        }
    } counter;
    void Form_Load() override { window()->installEventFilter(&counter); }
};

TEST_F(MdiTest, TheMaximizedChildBehindANewOneGoesBackToItsNormalSizeInOneStep)
{
    main->mainWindow()->menuBar()->addMenu("&Archivo");          // the maximized child's buttons go there
    settle();
    auto& behind = rt::Forms::get<NotesItsNormalSizes>();
    frame(behind)->showMaximized();                                // the user maximizes it
    settle();
    const QRect normal(0, 0, 400, 300);
    behind.seen.clear();
    auto& front = rt::Forms::get<CountsItsMaximizings>();          // opens maximized over it
    settle();
    ASSERT_TRUE(frame(front)->isMaximized());
    // The new window is maximized once, not again when it becomes active on the way, and its
    // controls are laid out once, at the maximized size.
    EXPECT_EQ(front.counter.maximizings, 1);
    EXPECT_EQ(front.seen, std::vector<QSize>{front.clientWidget()->size()});
    ASSERT_FALSE(frame(behind)->isMaximized());
    EXPECT_EQ(frame(behind)->geometry(), normal);
    // Its controls are laid out once, for the normal size it now has behind the new window.
    ASSERT_FALSE(behind.seen.empty());
    EXPECT_EQ(behind.seen, std::vector<QSize>{behind.clientWidget()->size()});
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), frame(front));

    // Closed again, the new window gives the maximized state back to the one behind.
    rt::Forms::Unload(front);
    settle();
    EXPECT_TRUE(frame(behind)->isMaximized());
    EXPECT_EQ(behind.clientWidget()->size(), frame(behind)->contentsRect().size());
    EXPECT_EQ(behind.seen.back(), behind.clientWidget()->size());
}

// Counts the paint events a widget receives and the paint passes of the top-level window it lives in.
struct PaintCounter : QObject {
    int paints = 0;
    int passes = 0;
    QObject* topLevel = nullptr;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o != topLevel)
            ++paints;
        if (e->type() == QEvent::UpdateRequest && o == topLevel)
            ++passes;
        return false;
    }
};

// A child window that opens maximized and counts how often its inner area is painted.
struct CountsItsPaints : Sized {
    CountsItsPaints() : Sized(7500, 3000, 2) {}
    PaintCounter counter;
    void Form_Load() override { clientWidget()->installEventFilter(&counter); }
};

TEST_F(MdiTest, OpeningAChildMaximizedOverAnotherPaintsTheMainWindowOnce)
{
    // On an X display every paint pass of the main window hands the painted area to the display
    // server; a maximized child covers most of the screen.
    main->mainWindow()->menuBar()->addMenu("&Archivo");
    settle();
    frame(rt::Forms::get<Wide>())->showMaximized();
    settle();
    PaintCounter passes;
    passes.topLevel = main->window();
    main->window()->installEventFilter(&passes);
    auto& front = rt::Forms::get<CountsItsPaints>();
    settle();
    ASSERT_TRUE(frame(front)->isMaximized());
    EXPECT_EQ(front.counter.paints, 1);
    EXPECT_EQ(passes.passes, 1);
    main->window()->removeEventFilter(&passes);
}

// A tool window of its own that closes itself when another window of the program becomes active.
class ToolBox : public rt::Form {
public:
    ToolBox() : rt::Form(rt::FormKind::TopLevel) { window()->setWindowFlags(Qt::Tool); }
    void Form_Deactivate() override { rt::Forms::Unload(*this); }
};

TEST_F(MdiTest, AToolWindowReopenedOverTheOldOneStaysOpenWhenTheDesktopAnswersLate)
{
    main->window()->activateWindow();
    settle();
    rt::Forms::get<TestChild>();                                   // the page the box belongs to
    settle();
    const auto reopen = [] {
        rt::Forms::Unload<ToolBox>();
        rt::Forms::get<ToolBox>().Show();
    };
    reopen();
    settle();
    ASSERT_TRUE(rt::Forms::isLoaded<ToolBox>());

    // Pressed again: the old box closes and a new one opens in the same handler. A window manager
    // gives the activation back to the main window when the old box goes, and reports it only
    // after the new box has been shown, before the new box's own activation.
    QObject::connect(rt::Forms::find<ToolBox>(), &rt::Form::unloaded, main, [this] {
        QCoreApplication::postEvent(main->window(), new QEvent(QEvent::WindowActivate));
    });
    reopen();
    settle();
    EXPECT_TRUE(rt::Forms::isLoaded<ToolBox>());
    EXPECT_EQ(rt::Forms::active(), rt::Forms::find<ToolBox>());

    // The user turning to the main window afterwards still closes it.
    main->window()->activateWindow();
    settle();
    EXPECT_FALSE(rt::Forms::isLoaded<ToolBox>());
}

}  // namespace
