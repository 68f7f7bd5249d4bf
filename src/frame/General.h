#pragma once
// The program's shared state and the routines several windows call. Each window reads what its
// opener stored here when it loads.
#include <QString>
#include <array>
#include <functional>

#include "engine/Database.h"
#include "runtime/Runtime.h"

class frmMain;

namespace General {

// ---- the main window and the database ----
extern frmMain* g_MainForm;
extern QString g_DatabasePath;
extern int g_Workspace;                  // the engine's default workspace, number 0
extern engine::Database g_db;

// ---- result sets of the list windows ----
extern engine::Recordset g_rsPages;
extern engine::Recordset g_rsGreen;
extern engine::Recordset g_rsWater;
extern engine::Recordset g_rsGuide;
extern engine::Recordset g_rsGuidePage;
extern engine::Recordset g_rsSummary;

// ---- the queries of the list windows (text and parameter values) ----
extern engine::Query g_SQL_Pages;
extern engine::Query g_SQL_Green;
extern engine::Query g_SQL_GreenBox;
extern engine::Query g_SQL_Water;
extern engine::Query g_SQL_Guide;
extern engine::Query g_SQL_Summary;
extern engine::Query g_SQL_GuidePage;

// ---- bookmarks of the first record of a paged list ----
extern engine::Bookmark g_Pages_bookmark;
extern engine::Bookmark g_Water_bookmark;
extern engine::Bookmark g_Summary_bookmark;

// ---- the index window's mode ----
extern short g_Pages_order;             // 0 number order, 1 name order, 2 the query in g_SQL_Pages
extern bool g_Pages_chem;               // with order 0: the chemical and biological agents only

// ---- settings file, colours, one-shot texts and flags ----
extern QString g_IniPath;
extern rt::Color g_Color_green;
extern rt::Color g_Color_blue;
extern rt::Color g_Pages_color;
extern QString g_GuidePage_nameProduct;
extern bool g_Summary_empty;
extern bool g_Pages_inactive;

// ---- what the search window keeps between openings ----
extern std::array<QString, 7> g_Find_ids;
extern short g_Find_matchIndex;
extern QString g_Find_material;
extern short g_Find_orderIndex;
extern QString g_Find_guide;

// ---- routines ----
// The program's entry: splash, main window (which opens the database), welcome page.
void Main();
// Runs the start-up steps (Main by default) as the runtime runs an event handler: an error that
// escapes them is reported to the user like an error in any handler, and then the program, which
// cannot work half started, ends.
void Start(const std::function<void()>& startUp = Main);
// Gives the shared state its start values.
void Initialize_globals();
// The fatal-error report: "Error desconocido <errNum>#<code>. ..." and the program ends.
[[noreturn]] void Show_error_and_end(int code, long long errNum);
// The exit question; true for Yes.
bool Confirm_exit();
// Writes the main window's placement to the per-user settings (not when it is minimized).
void Save_main_placement();

// Opens the guide page of a guide number ("128" or "128P"); leaves the first three characters
// in `guide`.
void Open_guide_page(QString& guide);
// Appends one row to the history.
void Add_to_summary(QString& Name, QString& ID, short High_green, short Bold);
// The picture charts.
void Show_placards();
void Show_road_trailers();
void Show_rail_cars();

// Openers of the windows that several places open (menu, toolbar, welcome page, contents); each
// is defined in its window's own file.
void Open_index(short order, bool chem, bool busyPointer);
void Open_guide_chooser();
void Open_distances_table();
void Open_water_list();
void Open_contents();
void Open_summary();
void Show_find();

// Resets every global to the value it has when the program starts (tests).
void resetForTest();

}  // namespace General
