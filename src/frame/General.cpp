/*
 * Defines the shared globals that General.h declares and the start-up, exit and fatal-error
 * routines. Initialize_globals clears the search window's kept state and sets the settings path
 * and the two colours. resetForTest puts every global back to the value it has at definition and
 * then calls Initialize_globals, so a new global needs a line in both places. Main shows the
 * splash, builds and loads the main window, unloads the splash and only then shows the main
 * window. Start wraps the whole start-up in rt::dispatch.
 */
#include "frame/General.h"

#include <QDir>

#include "frame/frmMain.h"
#include "frame/frmSplash.h"
#include "runtime/Form.h"

namespace General {

frmMain* g_MainForm = nullptr;
QString g_DatabasePath;
int g_Workspace = -1;
engine::Database g_db;

engine::Recordset g_rsPages;
engine::Recordset g_rsGreen;
engine::Recordset g_rsWater;
engine::Recordset g_rsGuide;
engine::Recordset g_rsGuidePage;
engine::Recordset g_rsSummary;

engine::Query g_SQL_Pages;
engine::Query g_SQL_Green;
engine::Query g_SQL_GreenBox;
engine::Query g_SQL_Water;
engine::Query g_SQL_Guide;
engine::Query g_SQL_Summary;
engine::Query g_SQL_GuidePage;

engine::Bookmark g_Pages_bookmark;
engine::Bookmark g_Water_bookmark;
engine::Bookmark g_Summary_bookmark;

short g_Pages_order = 0;
bool g_Pages_chem = false;

QString g_IniPath;
rt::Color g_Color_green = -1;
rt::Color g_Color_blue = -1;
rt::Color g_Pages_color = -1;
QString g_GuidePage_nameProduct;
bool g_Summary_empty = false;
bool g_Pages_inactive = false;

std::array<QString, 7> g_Find_ids;
short g_Find_matchIndex = 0;
QString g_Find_material;
short g_Find_orderIndex = 0;
QString g_Find_guide;

void Initialize_globals()
{
    g_Pages_inactive = false;
    for (QString& id : g_Find_ids)
        id.clear();
    g_Find_matchIndex = 0;
    g_Find_material.clear();
    g_Find_orderIndex = 0;
    g_Find_guide.clear();
    // The settings file always sits in the application's folder, whatever the current directory
    // is.
    g_IniPath = QDir(rt::App::Path()).filePath("torva.ini");
    g_Color_blue = rt::rgb(0, 255, 255);
    g_Color_green = rt::rgb(0, 255, 0);
}

void Show_error_and_end(int code, long long errNum)
{
    rt::MsgBox("Error desconocido " + QString::number(errNum) + "#" + QString::number(code) +
                   ". El programa finalizará su sesión.",
               48, "VELMORA TORVA");
    rt::End();
}

bool Confirm_exit()
{
    return rt::MsgBox("Está seguro que quiere salir de VELMORA TORVA?", 36, "VELMORA TORVA") == rt::vbYes;
}

void Save_main_placement()
{
    // Without a main window, or with a window state of 1, nothing is written, so the placement
    // stored last stays in the settings.
    if (!g_MainForm || g_MainForm->WindowState() == 1)
        return;
    const QString app = rt::App::Title();
    rt::SaveSetting(app, "Settings", "MainLeft", QString::number(g_MainForm->normalLeft()));
    rt::SaveSetting(app, "Settings", "MainTop", QString::number(g_MainForm->normalTop()));
    rt::SaveSetting(app, "Settings", "MainWidth", QString::number(g_MainForm->normalWidth()));
    rt::SaveSetting(app, "Settings", "MainHeight", QString::number(g_MainForm->normalHeight()));
}

void Main()
{
    frmSplash& splash = rt::Forms::get<frmSplash>();
    splash.Show();
    // The main window is built (not shown) while the window manager puts the splash on the screen.
    g_MainForm = new frmMain;
    splash.repaintNow();
    g_MainForm->runLoad();
    rt::Forms::Unload<frmSplash>();
    g_MainForm->Show();
}

void Start(const std::function<void()>& startUp)
{
    // started is set only after startUp returns, so an error that rt::dispatch reports leaves it
    // false and the program ends instead of running half started.
    bool started = false;
    rt::dispatch([&] {
        startUp();
        started = true;
    });
    if (!started)
        rt::End();
}

void resetForTest()
{
    g_MainForm = nullptr;
    g_DatabasePath.clear();
    g_Workspace = -1;
    g_db = {};
    g_rsPages = g_rsGreen = g_rsWater = g_rsGuide = g_rsGuidePage = g_rsSummary = {};
    g_SQL_Pages = g_SQL_Green = g_SQL_GreenBox = g_SQL_Water = g_SQL_Guide = g_SQL_Summary = g_SQL_GuidePage = {};
    g_Pages_bookmark = g_Water_bookmark = g_Summary_bookmark = {};
    g_Pages_order = 0;
    g_Pages_chem = false;
    g_IniPath.clear();
    g_Color_green = g_Color_blue = g_Pages_color = -1;
    g_GuidePage_nameProduct.clear();
    g_Summary_empty = false;
    g_Pages_inactive = false;
    // Runs last so the settings path and colours cleared above get their start values again, while
    // g_Pages_color stays -1.
    Initialize_globals();
}

}  // namespace General
