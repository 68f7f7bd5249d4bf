// The toolbar in a window too narrow for all its buttons: the buttons that do not fit are listed
// in its overflow menu by their Spanish names.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "frame/General.h"
#include "frame/frmMain.h"
#include "support/AppFixture.h"

namespace {

class ToolbarOverflowTest : public AppFixture {};

TEST_F(ToolbarOverflowTest, ButtonsThatDoNotFitAreListedByTheirSpanishTooltips)
{
    databasePath();
    General::Main();
    ASSERT_NE(General::g_MainForm, nullptr);
    frmMain& main = *General::g_MainForm;
    QMainWindow* window = main.mainWindow();
    // Large pictures in a small main window at the moment the toolbar shows: the buttons, unfolded,
    // would not fit in the window, so the toolbar lists the hidden ones in a menu.
    main.tbToolBar->hide();
    main.mnuViewToolbarL->trigger();
    window->showNormal();
    window->resize(200, 70);
    processEvents();
    main.tbToolBar->show();
    processEvents();

    QToolButton* more = main.tbToolBar->findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->isVisible()) << "every button fits: no overflow";
    ASSERT_NE(more->menu(), nullptr) << window->width() << "x" << window->height();
    QStringList listed;
    for (QAction* a : more->menu()->actions())
        if (!a->isSeparator())
            listed << a->text();
    ASSERT_FALSE(listed.isEmpty());
    for (const frmMain::ToolButton& b : main.tbButtons) {
        if (b.key.isEmpty())
            continue;
        EXPECT_FALSE(listed.contains(b.key)) << b.key.toStdString();
        EXPECT_EQ(b.action->text(), b.action->toolTip());
    }
    EXPECT_TRUE(listed.contains("Tabla de distancias de aislamiento inicial y acción protectora"))
        << listed.join(" | ").toStdString();
    EXPECT_TRUE(listed.contains("Página de Bienvenida"));
    // The main window's right-click menu names the toolbar in Spanish too.
    EXPECT_EQ(main.tbToolBar->toggleViewAction()->text(), "Barra de herramientas");
}

}  // namespace
