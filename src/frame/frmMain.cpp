#include "frame/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <cmath>
#include <QMenuBar>
#include <QStringDecoder>

#include "frame/General.h"
#include "frame/IniFile.h"
#include "frame/frmWelcome.h"

using namespace General;

namespace {
const QString kTitle = QStringLiteral("VELMORA TORVA");

// Window lengths beyond this many pixels are not a placement any screen can show.
constexpr int kLargestPixels = 32767;

// A stored placement value as a number; the default when it does not read as a finite number
// that a window can have.
double settingOr(const QString& key, double fallback, bool isSize)
{
    bool ok = false;
    const double v = rt::GetSetting(rt::App::Title(), "Settings", key, QString::number(fallback)).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > kLargestPixels * rt::TwipsPerPixel)
        return fallback;
    if (isSize && (v <= 0 || rt::toPixels(v) < 1))
        return fallback;
    return v;
}

// Whether the title bar of a window at this placement lies on a screen, where the user can reach it.
bool titleBarOnScreen(double left, double top, double width)
{
    const int titleHeight = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect title(rt::toPixels(left), rt::toPixels(top), std::max(1, rt::toPixels(width)), titleHeight);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect avail = screen->availableGeometry();
        const QRect shown = avail.intersected(title);
        if (title.top() >= avail.top() && title.bottom() <= avail.bottom() &&
            shown.width() >= std::min(title.width(), 100))
            return true;
    }
    return false;
}

// A sound database that another program holds locked, at opening or during the table check:
// the user may close the other program and choose the same file again in the file dialog.
QString inUseText(const QString& path)
{
    return "La base de datos '" + rt::pathInMessage(path) + "' está en uso por otro programa. Por favor intentar de nuevo más tarde.";
}
}  // namespace

frmMain::frmMain()
{
    setBackColor(0x8000000CLL);
    buildMenusAndToolbar();
}

// ---- start-up ----
void frmMain::MDIForm_Load()
{
    // 1. The window's normal placement, as the user left it; a value that cannot be used takes its
    // default, and a window whose title bar would be off every screen goes to the default place.
    double left = settingOr("MainLeft", 1000, false), top = settingOr("MainTop", 1000, false);
    const double width = settingOr("MainWidth", 6500, true), height = settingOr("MainHeight", 6500, true);
    if (!titleBarOnScreen(left, top, width)) {
        left = 1000;
        top = 1000;
    }
    Move(left, top, width, height);
    // 2-4.
    Initialize_globals();
    Insert_Text_Language();
    setCaption(kTitle);
    // 5-7. Find, open and check the database; without one the program cannot work.
    Load_from_ini_file();
    Load_database();
    while (!valid_database()) {
        if (!Open_database_manual())
            rt::End();
    }
    // 8. Small toolbar pictures at every start.
    mnuViewToolbar_Click();
    // 9. The welcome page stays loaded for the whole run.
    rt::Forms::get<frmWelcome>().Show();
    setWindowState(2);
}

void frmMain::MDIForm_Unload(int& Cancel)
{
    Save_main_placement();
    if (!Confirm_exit()) {
        Cancel = 1;
        return;
    }
    rt::End();
}


// ---- the database file ----
void frmMain::Load_database()
{
    try {
        if (g_DatabasePath.isEmpty())
            throw base::Error(base::err::DbFileNotFound, "empty path");
        g_Workspace = 0;
        g_db = engine::Database::open(g_DatabasePath);
    } catch (const base::Error& e) {
        const QString path = rt::pathInMessage(g_DatabasePath);
        QString text;
        switch (e.number()) {
        case base::err::DbFileNotFound:
            text = "La Base de datos no encuentró '" + path +
                   "'. Por favor buscar un producto válido en la base de datos.";
            break;
        case base::err::DbInvalidPath:
            text = "Unidad no válida. Por favor buscar un producto válido en la base de datos.";
            break;
        case base::err::DbUnrecognizedFormat:
            text = "Base de datos desconocida '" + path +
                   "'. Por favor buscar un producto válido en la base de datos.";
            break;
        case base::err::DbFileInUse:
            text = inUseText(g_DatabasePath);
            break;
        default:
            Show_error_and_end(1, e.number());
        }
        rt::Beep();
        rt::MsgBox(text, 48, kTitle);
        Open_database_manual();
    }
}

void frmMain::Load_from_ini_file()
{
    try {
        g_DatabasePath = IniFile::readDatabasePath(g_IniPath);
    } catch (const base::Error& e) {
        if (e.number() != base::err::FileNotFound)
            Show_error_and_end(2, e.number());
        g_DatabasePath = rt::App::Path() + "/duvoz2iz.mdb";
        Write_in_ini_file();
    }
}

void frmMain::Write_in_ini_file()
{
    try {
        IniFile::writeDatabasePath(g_IniPath, g_DatabasePath);
    } catch (const base::Error& e) {
        Show_error_and_end(3, e.number());
    }
}

bool frmMain::Open_database_manual()
{
    try {
        g_DatabasePath = rt::ShowOpen("Microsoft Access (*.mdb)|*.mdb|*.*|*.*");
        if (!g_DatabasePath.isEmpty()) {
            Write_in_ini_file();
            Load_database();
        }
        return true;
    } catch (const base::Error&) {
        rt::MsgBox("Este programa no podrá  funcionar sin una base de datos válida.", 16, kTitle);
        rt::End();
    }
}

bool frmMain::valid_database()
{
    struct TableCheck {
        const char* table;
        QStringList fields;
    };
    static const TableCheck checks[] = {
        {"Green", {"ID", "Name_of_material", "SP_Isolate_meters", "SP_Isolate_feets", "SP_Protect_Day_km",
                   "SP_Protect_Day_miles", "SP_Protect_Night_km", "SP_Protect_Night_miles", "LP_Isolate_meters",
                   "LP_Isolate_feets", "LP_Protect_Day_km", "LP_Protect_Day_miles", "LP_Protect_Night_km",
                   "LP_Protect_Night_miles"}},
        {"Water", {"ID", "First_product", "First_ID", "First_name_search", "Second_product", "Second_ID",
                   "Second_name_search"}},
        {"Yellow", {"ID", "Name_of_material", "Guide_Number", "Yellow_Key", "Blue_Key", "PIH", "Polymerization",
                    "Supp_text"}},
        {"Sentences", {"Key", "Sentences", "Code"}},
        {"Guides_pages", {"Key", "Guide_page", "Sentences_key"}},
    };
    // The check looks at each table's first record only: whether the table and its fields exist
    // and whether it has a record at all. Reading one row decides that as well as reading all
    // of them, and keeps the start quick on a guidebook of full size.
    const auto firstRecordOf = [](const char* table) {
        return g_db.OpenRecordset(engine::Query(QString("SELECT * FROM ") + table + " LIMIT 1"));
    };
    try {
        for (const TableCheck& check : checks) {
            engine::Recordset rs = firstRecordOf(check.table);
            for (const QString& field : check.fields)
                (void)rs.Text(field);  // an empty table has no first record: the check fails
            rs.Close();
        }
        engine::Recordset summary = firstRecordOf("Summary");
        if (summary.BOF() && summary.EOF_()) {
            g_Summary_empty = true;
        } else {
            g_Summary_empty = false;
            for (const char* field : {"Key", "ID", "Name", "High_green", "Bold"})
                (void)summary.Text(field);
        }
        return true;
    } catch (const base::Error& e) {
        // Another program took the file after it opened: that says nothing against the file.
        if (e.number() == base::err::DbFileInUse) {
            rt::Beep();
            rt::MsgBox(inUseText(g_DatabasePath), 48, kTitle);
            return false;
        }
        rt::MsgBox("Este no es un base de datos válida.  Por favor especificar una base de datos válida.", 16, kTitle);
        return false;
    }
}
