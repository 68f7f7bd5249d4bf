// The main window: its menus, toolbar and commands, the window keys, and its area on a small screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include "frame/General.h"
#include "frame/frmContent.h"
#include "frame/frmMain.h"
#include "frame/frmWelcome.h"
#include "guides/frmGuide.h"
#include "lookup/frmFind.h"
#include "lookup/frmPages.h"
#include "runtime/Form.h"
#include "support/AppFixture.h"
#include "tables/frmGreen.h"
#include "tables/frmPlacard.h"
#include "tables/frmWater.h"

using namespace General;

namespace {

// Notes the main window's pointer at the moment a child window appears.
class PointerSpy : public QObject {
public:
    std::vector<int> pointers;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<QMdiSubWindow*>(o) && g_MainForm)
            pointers.push_back(g_MainForm->MousePointer());
        return false;
    }
};

class MainWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        databasePath();
        Main();
        ASSERT_NE(g_MainForm, nullptr);
        main = g_MainForm;
    }
    frmMain* main = nullptr;

    const frmMain::ToolButton& button(int number) const { return main->tbButtons.at(number - 1); }
    void pressToolbar(const QString& key)
    {
        for (const auto& b : main->tbButtons)
            if (b.key == key)
                b.action->trigger();
        processEvents();
    }
};

TEST_F(MainWindowTest, MenusShowTheirSpanishCaptionsAndKeepTheFourEnglishOnes)
{
    const std::pair<QAction*, QString> items[] = {
        {main->mnuFile->menuAction(), "&Archivo"},
        {main->mnuFileExit, "&Salir"},
        {main->mnuEdit->menuAction(), "&Editar"},
        {main->mnuEditCut, "&Cortar"},
        {main->mnuEditCopy, "C&opiar"},
        {main->mnuEditPaste, "&Pegar"},
        {main->mnuEditFind, "&Buscar"},
        {main->mnuView->menuAction(), "&Ver"},
        {main->mnuViewToolbar, "&Barra de herramientas"},
        {main->mnuViewToolbarL, "Toolbar (&large)"},
        {main->mnuViewID, "&Indice numérico"},
        {main->mnuViewMaterial, "Indice a&lfabético"},
        {main->mnuViewGuide, "&Guías"},
        {main->mnuViewPlacard, "&Carteles"},
        {main->mnuViewTrailer, "R&oad Trailer ID Chart"},
        {main->mnuViewTanks, "&Rail Car ID Chart"},
        {main->mnuViewTIIPAD, "&Tabla de distancias de aislamiento inicial y acción protectora"},
        {main->mnuViewLDWRM, "&Lista de materiales peligrosos reactivos al agua\""},
        {main->mnuViewChemWeap, "Chemical and/or &Biological Agents"},
        {main->mnuViewContent, "T&abla de Contenido"},
        {main->mnuViewSummary, "&Resúmen"},
        {main->mnuViewWelcome, "&Página de Bienvenida"},
        {main->mnuWindow->menuAction(), "Ve&ntana"},
        {main->mnuWindowCascade, "Cascada"},
        {main->mnuWindowTileHorizontal, "Mosaico &horizontal"},
        {main->mnuWindowTileVertical, "Mosaico &vertical"},
        {main->mnuWindowArrangeIcons, "Arreglar &iconos"},
        {main->mnuHelp->menuAction(), "A&yuda"},
        {main->mnuHelpAbout, "A&cerca de VELMORA TORVA"},
    };
    for (const auto& [action, caption] : items)
        EXPECT_EQ(action->text(), caption);
    EXPECT_EQ(main->mnuEditCut->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(main->mnuEditCopy->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(main->mnuEditPaste->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(main->mnuEditFind->shortcut(), QKeySequence("Ctrl+F"));
}

TEST_F(MainWindowTest, ToolbarHasItsButtonsAndSwitchesPictureSizesKeepingTheirNumbers)
{
    ASSERT_EQ(main->tbButtons.size(), 22u);
    for (int separator : {1, 5, 7, 11, 18, 21})
        EXPECT_TRUE(button(separator).action->isSeparator()) << separator;
    const struct {
        int number;
        const char* key;
        int picture;
        QString tip;
    } expected[] = {
        {2, "Cut", 3, "Cortar (Ctrl-X)"},
        {6, "Find", 6, "Buscar (Ctrl-F)"},
        {10, "Guide", 9, "Guias de Repuesta a Emergencias"},
        {13, "Road", 19, "Tabla de remolques"},
        {16, "LDWRM", 11, "Lista de materiales peligrosos reactivos al agua que producen gases toxicos"},
        {17, "Chemical", 18, "Agentes Q/B"},
        {22, "Welcome", 16, "Página de Bienvenida"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(button(e.number).key, e.key);
        EXPECT_EQ(button(e.number).picture, e.picture);
        EXPECT_EQ(button(e.number).action->toolTip(), e.tip);
    }
    // Small pictures at start-up, marked in the View menu.
    EXPECT_TRUE(main->mnuViewToolbar->isChecked());
    EXPECT_FALSE(main->mnuViewToolbarL->isChecked());
    EXPECT_EQ(main->tbToolBar->iconSize(), QSize(16, 16));
    std::vector<int> before;
    for (const auto& b : main->tbButtons)
        before.push_back(b.picture);
    main->mnuViewToolbarL->trigger();
    EXPECT_TRUE(main->mnuViewToolbarL->isChecked());
    EXPECT_FALSE(main->mnuViewToolbar->isChecked());
    EXPECT_EQ(main->tbToolBar->iconSize(), QSize(32, 32));
    EXPECT_FALSE(button(2).action->icon().pixmap(32, 32).isNull());
    main->mnuViewToolbar->trigger();
    EXPECT_EQ(main->tbToolBar->iconSize(), QSize(16, 16));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(main->tbButtons[i].picture, before[i]);
}

TEST_F(MainWindowTest, RoadRailAndChemicalButtonsOpenWithoutTheBusyPointerTheirMenuItemsWithIt)
{
    PointerSpy spy;
    qApp->installEventFilter(&spy);
    struct Case {
        std::function<void()> action;
        int pointer;
    };
    const Case cases[] = {
        {[&] { pressToolbar("Road"); }, rt::vbDefault},
        {[&] { main->mnuViewTrailer->trigger(); }, rt::vbArrowHourglass},
        {[&] { pressToolbar("Rail"); }, rt::vbDefault},
        {[&] { main->mnuViewTanks->trigger(); }, rt::vbArrowHourglass},
        {[&] { pressToolbar("Chemical"); }, rt::vbDefault},
        {[&] { main->mnuViewChemWeap->trigger(); }, rt::vbArrowHourglass},
        {[&] { pressToolbar("TIIPAD"); }, rt::vbArrowHourglass},
    };
    for (const Case& c : cases) {
        // Close the chart so that opening it shows a window again.
        rt::Forms::Unload<frmPlacard>();
        rt::Forms::Unload<frmPages>();
        rt::Forms::Unload<frmGreen>();
        processEvents();
        spy.pointers.clear();
        c.action();
        ASSERT_FALSE(spy.pointers.empty());
        EXPECT_EQ(spy.pointers.front(), c.pointer);
        EXPECT_EQ(main->MousePointer(), rt::vbDefault);
    }
    qApp->removeEventFilter(&spy);
    EXPECT_TRUE(rt::Forms::isLoaded<frmGreen>());
}

TEST_F(MainWindowTest, AnEmptyHistoryDisablesItsMenuItemAndItsButtonDoesNothing)
{
    ASSERT_TRUE(g_Summary_empty);
    emit main->mnuView->aboutToShow();
    EXPECT_FALSE(main->mnuViewSummary->isEnabled());
    const size_t windows = rt::Forms::loaded().size();
    pressToolbar("Summary");
    EXPECT_EQ(rt::Forms::loaded().size(), windows);
    EXPECT_EQ(main->MousePointer(), rt::vbDefault);
    g_Summary_empty = false;
    emit main->mnuView->aboutToShow();
    EXPECT_TRUE(main->mnuViewSummary->isEnabled());
}

TEST_F(MainWindowTest, FindMakesTheIndexTheActiveWindowBeforeShowingTheSearch)
{
    // Index closed: the number index opens, then the search window.
    main->mnuEditFind->trigger();
    processEvents();
    ASSERT_TRUE(rt::Forms::isLoaded<frmPages>());
    EXPECT_TRUE(rt::Forms::isLoaded<frmFind>());
    frmPages* index = rt::Forms::find<frmPages>();
    EXPECT_EQ(g_Pages_order, 0);
    EXPECT_FALSE(g_Pages_chem);

    // Index behind another window: brought forward, not reopened.
    rt::Forms::Unload<frmFind>();
    rt::Forms::get<frmWelcome>().SetFocus();
    ASSERT_TRUE(g_Pages_inactive);
    main->mnuEditFind->trigger();
    processEvents();
    EXPECT_EQ(rt::Forms::find<frmPages>(), index);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), index->window());
    EXPECT_TRUE(rt::Forms::isLoaded<frmFind>());

    // Index active: only the search window shows.
    rt::Forms::Unload<frmFind>();
    index->SetFocus();
    main->mnuEditFind->trigger();
    processEvents();
    EXPECT_EQ(rt::Forms::find<frmPages>(), index);
    EXPECT_TRUE(rt::Forms::isLoaded<frmFind>());
}

TEST_F(MainWindowTest, ClipboardCommandsActOnTheFocusedTextBoxOfTheActiveWindow)
{
    General::Show_find();
    frmFind& find = rt::Forms::get<frmFind>();
    find.SetFocus();
    rt::TextBox& box = find.txtFindMat;
    box.setText("ácido sulfúrico");
    box.edit()->setFocus();
    ASSERT_EQ(rt::Forms::active(), &find);

    // Copy with nothing selected leaves the clipboard as it was.
    rt::Clipboard::SetText("antes");
    box.edit()->setSelection(0, 0);
    main->mnuEditCopy->trigger();
    EXPECT_EQ(rt::Clipboard::GetText(), "antes");

    // Cut puts the selection on the clipboard and removes it.
    box.edit()->setSelection(0, 5);
    main->mnuEditCut->trigger();
    EXPECT_EQ(rt::Clipboard::GetText(), "ácido");
    EXPECT_EQ(box.Text(), " sulfúrico");

    // Paste replaces the selection; with an empty clipboard it deletes it.
    box.edit()->setSelection(0, 1);
    main->mnuEditPaste->trigger();
    EXPECT_EQ(box.Text(), "ácidosulfúrico");
    rt::Clipboard::Clear();
    box.edit()->setSelection(5, 9);
    main->mnuEditPaste->trigger();
    EXPECT_EQ(box.Text(), "ácido");
}

TEST_F(MainWindowTest, WindowMenuListsTheChildWindowsWithTheActiveOneMarked)
{
    General::Open_distances_table();
    processEvents();
    emit main->mnuWindow->aboutToShow();
    QStringList listed;
    QString marked;
    bool pastItems = false;
    for (QAction* a : main->mnuWindow->actions()) {
        if (a->isSeparator()) {
            pastItems = true;
            continue;
        }
        if (!pastItems)
            continue;
        listed << a->text();
        if (a->isChecked())
            marked = a->text();
    }
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(marked.endsWith(rt::Forms::get<frmGreen>().Caption())) << marked.toStdString();
}

TEST_F(MainWindowTest, WindowMenuCommandsEachArrangeTheChildWindowsTheirOwnWay)
{
    QWidget* welcome = rt::Forms::get<frmWelcome>().window();
    welcome->showMinimized();                           // its icon stays in a row along the bottom
    Open_guide_chooser();
    General::Open_distances_table();                    // the front window, maximized
    processEvents();
    QWidget* chooser = rt::Forms::get<frmGuide>().window();
    QWidget* table = rt::Forms::get<frmGreen>().window();
    ASSERT_TRUE(table->isMaximized());
    const auto designSize = [](rt::Form& f) {
        return QSize(rt::toPixels(f.normalWidth()), rt::toPixels(f.normalHeight()));
    };

    // Cascade: in their normal state at their own sizes, one step apart, the front one on top.
    main->mnuWindowCascade->trigger();
    processEvents();
    // The area without a maximized window, less the row of icons.
    const QRect inside = main->mdiArea()->viewport()->rect();
    const QRect room = inside.adjusted(0, 0, 0, -welcome->height());
    EXPECT_FALSE(table->isMaximized());
    EXPECT_EQ(chooser->pos(), QPoint(0, 0));
    EXPECT_GT(table->x(), 10);
    EXPECT_EQ(table->x(), table->y());
    EXPECT_EQ(chooser->size(), designSize(rt::Forms::get<frmGuide>()).boundedTo(room.size()));
    EXPECT_EQ(table->size(), designSize(rt::Forms::get<frmGreen>()));
    EXPECT_EQ(main->mdiArea()->subWindowList(QMdiArea::StackingOrder).back(), table);

    // Tile horizontally: one above the other, across the whole width, the front one on top.
    main->mnuWindowTileHorizontal->trigger();
    processEvents();
    EXPECT_EQ(table->geometry(), QRect(0, 0, room.width(), room.height() / 2));
    EXPECT_EQ(chooser->geometry(), QRect(0, room.height() / 2, room.width(), room.height() - room.height() / 2));

    // Tile vertically: side by side, each the whole height.
    main->mnuWindowTileVertical->trigger();
    processEvents();
    EXPECT_EQ(table->geometry(), QRect(0, 0, room.width() / 2, room.height()));
    EXPECT_EQ(chooser->geometry(), QRect(room.width() / 2, 0, room.width() - room.width() / 2, room.height()));

    // Arrange icons: the minimized ones, wherever they were dragged, in a row along the bottom.
    chooser->showMinimized();
    processEvents();
    chooser->move(200, 30);
    welcome->move(40, 120);
    main->mnuWindowArrangeIcons->trigger();
    processEvents();
    EXPECT_EQ(welcome->pos(), QPoint(0, inside.bottom() + 1 - welcome->height()));
    EXPECT_EQ(chooser->pos(), QPoint(welcome->width(), inside.bottom() + 1 - chooser->height()));
    EXPECT_EQ(table->geometry(), QRect(0, 0, room.width() / 2, room.height()));
}

// The window keys, pressed with the keyboard focus in the main window.
class WindowKeysTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main->window()->activateWindow();
        QApplication::setActiveWindow(main->window());
        processEvents();
    }
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(main->window(), static_cast<Qt::Key>(key), modifiers);
        processEvents();
    }
};

TEST_F(WindowKeysTest, NextAndPreviousKeysGoThroughEveryChildWindowInTurn)
{
    rt::Form& welcome = rt::Forms::get<frmWelcome>();
    Open_guide_chooser();
    General::Open_distances_table();                  // in front, maximized
    processEvents();
    rt::Form& chooser = rt::Forms::get<frmGuide>();
    rt::Form& table = rt::Forms::get<frmGreen>();
    ASSERT_EQ(rt::Forms::active(), &table);

    // The next window is the one just behind the active one, which goes to the back; the previous
    // one is the one at the back. Three presses come back to the first window.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<rt::Form*> visited;
    } cases[] = {
        {Qt::Key_F6, Qt::ControlModifier, {&chooser, &welcome, &table}},
        {Qt::Key_Tab, Qt::ControlModifier, {&chooser, &welcome, &table}},
        {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, {&welcome, &chooser, &table}},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, {&welcome, &chooser, &table}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        for (rt::Form* expected : c.visited) {
            press(c.key, c.modifiers);
            EXPECT_EQ(rt::Forms::active(), expected) << (rt::Forms::active() ? rt::Forms::active()->Caption().toStdString() : "");
            EXPECT_EQ(main->mdiArea()->activeSubWindow(), expected->window());
            EXPECT_EQ(main->mdiArea()->subWindowList(QMdiArea::StackingOrder).back(), expected->window());
        }
    }
    // Only the active window stays maximized as the keys go from one to the other.
    EXPECT_TRUE(table.window()->isMaximized());
    EXPECT_FALSE(chooser.window()->isMaximized());
}

TEST_F(WindowKeysTest, CtrlF4ClosesTheActiveChildAndOnTheWelcomePageAsksTheExitQuestion)
{
    Open_guide_chooser();
    processEvents();
    ASSERT_EQ(rt::Forms::active(), &rt::Forms::get<frmGuide>());
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(rt::Forms::isLoaded<frmGuide>());
    EXPECT_TRUE(rt::testing::messages().empty());

    // The welcome page, now the active window, asks before it closes: No keeps everything open.
    const QString question = "Está seguro que quiere salir de VELMORA TORVA?";
    ASSERT_EQ(rt::Forms::active(), &rt::Forms::get<frmWelcome>());
    rt::testing::answerNext(rt::vbNo);
    press(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::testing::messages()[0].text, question);
    EXPECT_EQ(rt::testing::messages()[0].style, 36);
    EXPECT_TRUE(rt::Forms::isLoaded<frmWelcome>());
    EXPECT_FALSE(rt::testing::endCalled());

    // Yes ends the program.
    rt::testing::answerNext(rt::vbYes);
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(rt::testing::messages().size(), 2u);
    EXPECT_TRUE(rt::testing::endCalled());
}

TEST_F(WindowKeysTest, ARestoredChildsOwnMenuShowsTheKeyThatClosesItFromItsControls)
{
    Open_guide_chooser();
    processEvents();
    frmGuide& chooser = rt::Forms::get<frmGuide>();
    auto* frame = static_cast<QMdiSubWindow*>(chooser.window());
    frame->showNormal();
    processEvents();
    ASSERT_EQ(chooser.WindowState(), 0);

    // The menu's items, without a "stay on top" a child window has no use for; its Close item
    // shows a key.
    QStringList items;
    QAction* close = nullptr;
    for (QAction* a : frame->systemMenu()->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        items << a->text().section('\t', 0, 0).remove('&');
        EXPECT_FALSE(a->isCheckable()) << a->text().toStdString();
        close = a;
    }
    EXPECT_EQ(items, QStringList({"Restaurar", "Mover", "Redimensionar", "Minimizar", "Maximizar", "Cerrar"}));
    ASSERT_NE(close, nullptr);
    const QString shown = close->text().contains('\t') ? close->text().section('\t', 1)
                                                         : close->shortcut().toString(QKeySequence::NativeText);
    const QKeySequence key = QKeySequence::fromString(shown, QKeySequence::NativeText);
    ASSERT_EQ(key.count(), 1) << shown.toStdString();

    // That key, pressed with the focus on one of the window's buttons, closes the window.
    QWidget* button = chooser.cmdGuide[0].widget();
    button->setFocus();
    processEvents();
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, key[0].key(), key[0].keyboardModifiers());
    processEvents();
    EXPECT_FALSE(rt::Forms::isLoaded<frmGuide>()) << shown.toStdString();
}

// The program on a small screen: a main window of 800 x 600 pixels, whose area is smaller than
// some of the windows it holds. Every part of a window can be scrolled into view, a restored window
// keeps its title bar in view, no title is cut, and the window arrangements leave the minimized
// windows' icons in sight.
class SmallScreenTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The main window as large as a screen of 800 x 600 pixels lets it be.
        main->setWindowState(0);
        main->Move(0, 0, rt::toTwips(800), rt::toTwips(600));
        processEvents();
        area = main->mdiArea();
    }
    QRect view() const { return area->viewport()->rect(); }
    // Where a control stands in the area's view.
    QRect inView(const rt::Control& c) const
    {
        const QWidget* w = c.widget();
        return QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    }
    // Whether a window stacked in front of this one covers part of it.
    bool coveredFromTheFront(const QMdiSubWindow* s) const
    {
        const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
        for (qsizetype i = stack.indexOf(s) + 1; i < stack.size(); ++i)
            if (stack[i]->isVisible() && stack[i]->geometry().intersects(s->geometry()))
                return true;
        return false;
    }
    QMdiArea* area = nullptr;
};

TEST_F(SmallScreenTest, TheRailCarChartInFrontOfTheMaximizedWelcomePageScrollsToItsLastLines)
{
    ASSERT_TRUE(rt::Forms::get<frmWelcome>().window()->isMaximized());
    Show_rail_cars();
    processEvents();
    frmPlacard& chart = rt::Forms::get<frmPlacard>();
    ASSERT_GT(chart.window()->height(), view().height());

    // The area shows a scroll bar, and at its end the chart's last lines are in view.
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->setValue(bar->maximum());
    processEvents();
    for (const rt::Label* line : {&chart.lblTank3, &chart.lblStar, &chart.lblWarning}) {
        ASSERT_TRUE(line->Visible());
        EXPECT_TRUE(view().contains(inView(*line))) << line->Caption().toStdString();
    }
    // Back at the top, the chart's title bar is in view again.
    bar->setValue(bar->minimum());
    processEvents();
    EXPECT_TRUE(view().contains(chart.window()->geometry().topLeft()));
}

TEST_F(SmallScreenTest, TheDistancesTableRestoredFitsTheAreaWithItsTitleBar)
{
    Open_distances_table();
    processEvents();
    frmGreen& green = rt::Forms::get<frmGreen>();
    static_cast<QMdiSubWindow*>(green.window())->showNormal();
    processEvents();
    ASSERT_EQ(green.WindowState(), 0);
    // The whole frame, with the buttons at the right of its title bar, stands inside the area.
    EXPECT_TRUE(view().contains(green.window()->geometry())) << green.window()->width();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    // The runtime knows the size the window shows.
    EXPECT_EQ(rt::toPixels(green.Width()), green.window()->width());
}

TEST_F(SmallScreenTest, TheContentsTitlesLieWhollyInsideTheFrameThatShowsThem)
{
    Open_contents();
    processEvents();
    frmContent& contents = rt::Forms::get<frmContent>();
    ASSERT_TRUE(contents.window()->isMaximized());
    // A label reaching past the edge of its frame is cut there: the guidebook's title, centred on
    // one line across nearly the whole width, lost its last letter.
    const QRect frame = contents.frmData.widget()->rect();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(frame.contains(contents.lblTitle[i].widget()->geometry())) << i;
}

TEST_F(SmallScreenTest, TilesLeaveTheRowOfIconsFreeAndArrangedIconsStayInSight)
{
    Open_guide_chooser();
    Open_distances_table();
    processEvents();
    QMdiSubWindow* chooser = static_cast<QMdiSubWindow*>(rt::Forms::get<frmGuide>().window());
    QMdiSubWindow* icon = static_cast<QMdiSubWindow*>(rt::Forms::get<frmGreen>().window());
    icon->showMinimized();
    processEvents();

    // The welcome page makes itself larger than its tile (the area scrolls to it); the chooser
    // takes its tile. The icon stays in view, uncovered, and the chooser's tile ends above it.
    for (QAction* tiles : {main->mnuWindowTileVertical, main->mnuWindowTileHorizontal}) {
        tiles->trigger();
        processEvents();
        EXPECT_TRUE(view().contains(icon->geometry())) << tiles->text().toStdString();
        EXPECT_LE(chooser->geometry().bottom(), icon->geometry().top() - 1) << tiles->text().toStdString();
        EXPECT_FALSE(coveredFromTheFront(icon)) << tiles->text().toStdString();
    }

    // The user drags the icon up and works in another window, which comes in front of it;
    // arranging the icons puts it back in the row along the bottom, in sight.
    icon->move(40, 60);
    icon->lower();
    rt::Forms::get<frmWelcome>().SetFocus();
    processEvents();
    main->mnuWindowArrangeIcons->trigger();
    processEvents();
    EXPECT_EQ(icon->geometry().bottom(), view().bottom());
    EXPECT_EQ(icon->x(), 0);
    EXPECT_FALSE(coveredFromTheFront(icon));
}

TEST_F(SmallScreenTest, EachMinimizedWindowTakesItsOwnPlaceInTheRow)
{
    // The welcome page restored is larger than the area; the water list and then the index are
    // minimized with their frames' buttons.
    QMdiSubWindow* welcome = static_cast<QMdiSubWindow*>(rt::Forms::get<frmWelcome>().window());
    welcome->showNormal();
    processEvents();
    ASSERT_GT(welcome->height(), view().height());
    std::vector<QMdiSubWindow*> icons;
    for (auto open : {&Open_water_list, +[] { Open_index(0, false, true); }}) {
        open();
        processEvents();
        auto* s = static_cast<QMdiSubWindow*>(area->activeSubWindow());
        ASSERT_NE(s, welcome);
        s->showMinimized();
        processEvents();
        icons.push_back(s);
    }
    ASSERT_EQ(icons.size(), 2u);
    ASSERT_EQ(icons[0], rt::Forms::get<frmWater>().window());
    ASSERT_EQ(icons[1], rt::Forms::get<frmPages>().window());

    // Both icons stand in view along the bottom, side by side, and no window hides either.
    for (QMdiSubWindow* icon : icons) {
        SCOPED_TRACE(icon->windowTitle().toStdString());
        EXPECT_TRUE(icon->isMinimized());
        EXPECT_TRUE(view().contains(icon->geometry())) << icon->x() << "," << icon->y();
        EXPECT_EQ(icon->geometry().bottom(), view().bottom());
        EXPECT_FALSE(coveredFromTheFront(icon));
    }
    EXPECT_FALSE(icons[0]->geometry().intersects(icons[1]->geometry()))
        << icons[0]->x() << " / " << icons[1]->x();
}

}  // namespace
