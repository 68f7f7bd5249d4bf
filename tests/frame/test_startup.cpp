// Start-up and exit: finding the database, asking for one, the window placement, the exit question.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <QScreen>
#include <sqlite3.h>

#include "support/AppFixture.h"
#include "frame/General.h"
#include "frame/IniFile.h"
#include "frame/frmMain.h"
#include "frame/frmWelcome.h"
#include "guides/frmGuide.h"
#include "runtime/Form.h"
#include "runtime/Pictures.h"
#include "tables/frmGreen.h"

using namespace General;

namespace {

class StartupTest : public AppFixture {
protected:
    // The settings file Main reads and writes: the first-run test reads the database path back
    // from this file in the program folder.
    QString iniPath() const { return QDir(programDir.path()).filePath("torva.ini"); }
    // Runs the program's start; returns whether it got to the end of it.
    bool start()
    {
        // Main signals the program's end by throwing rt::ProgramEnded. This flag is set only when
        // Main returns normally, so a start that ends the program gives false. Any other exception
        // still reaches the test.
        bool finished = false;
        try {
            Main();
            finished = true;
        } catch (const rt::ProgramEnded&) {
        }
        return finished;
    }
    // Copies the text of every recorded message in the order shown, so tests can compare messages
    // by index.
    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const auto& m : rt::testing::messages())
            out.push_back(m.text);
        return out;
    }
    // Answering Yes to the exit question makes close throw rt::ProgramEnded. Catching it here lets
    // the test go on to check endCalled and the stored settings.
    void close()
    {
        try {
            g_MainForm->close();
        } catch (const rt::ProgramEnded&) {
        }
    }
    // A placement in twips as the pixels it stands for.
    static QRect pixels(double left, double top, double width, double height)
    {
        // Converts each of the four values on its own, so a placement given in twips can be
        // compared directly with a window's frameGeometry in pixels.
        return {rt::toPixels(left), rt::toPixels(top), rt::toPixels(width), rt::toPixels(height)};
    }
    static QRect storedPlacement()
    {
        // Reads the four placement keys the program saves at exit and returns them as pixels, to
        // compare with the geometry the user gave the real window.
        const auto key = [](const char* k) { return rt::GetSetting("VELMORA TORVA", "Settings", k).toDouble(); };
        return pixels(key("MainLeft"), key("MainTop"), key("MainWidth"), key("MainHeight"));
    }
};

TEST_F(StartupTest, FirstRunUsesTheDatabaseBesideTheProgramAndWritesTheSettingsFileSilently)
{
    databasePath();
    ASSERT_TRUE(start());
    EXPECT_TRUE(rt::testing::messages().empty());
    EXPECT_EQ(IniFile::readDatabasePath(iniPath()), QDir(programDir.path()).filePath("duvoz2iz.mdb"));
    EXPECT_TRUE(g_db.isOpen());
    EXPECT_TRUE(g_Summary_empty);
    EXPECT_TRUE(rt::Forms::isLoaded<frmWelcome>());
    EXPECT_TRUE(g_MainForm->Visible());
    EXPECT_EQ(g_MainForm->Caption(), "VELMORA TORVA");
    // Normal placement of a first run.
    EXPECT_EQ(g_MainForm->normalLeft(), 1000);
    EXPECT_EQ(g_MainForm->normalWidth(), 6500);
}

// The splash, the welcome page and the toolbar show the pictures the build drew for them: while the
// user waits for the first windows, no picture is drawn from its vector file.
TEST_F(StartupTest, TheFirstWindowsDrawNoPictureFromItsFile)
{
    databasePath();
    // Clears the cache first so a pixmap left by an earlier test cannot hide a drawing. The
    // counter is sampled just before the start.
    QPixmapCache::clear();
    const int before = rt::pictures::vectorDrawings();
    ASSERT_TRUE(start());
    // Grabbing the main window forces it and its children to paint now, so any drawing from a
    // vector file would be counted before the check.
    g_MainForm->window()->grab();
    EXPECT_EQ(rt::pictures::vectorDrawings(), before);
}

TEST_F(StartupTest, AMissingDatabaseAsksForAFileAndRemembersTheChoice)
{
    const QString chosen = QDir(programDir.path()).filePath("otra.mdb");
    buildSampleDatabase(chosen);
    // Names a file in a folder that does not exist. The answer and the file choice are queued
    // before the start, for the message box and the file dialog it opens.
    IniFile::writeDatabasePath(iniPath(), "/no/existe/guia.mdb");
    rt::testing::answerNext(rt::vbOK);
    rt::testing::chooseFileNext(chosen);
    ASSERT_TRUE(start());
    EXPECT_EQ(rt::testing::beeps(), 1);
    ASSERT_EQ(texts().size(), 1u);
    // The folder does not exist: an invalid path.
    EXPECT_EQ(texts()[0], "Unidad no válida. Por favor buscar un producto válido en la base de datos.");
    EXPECT_EQ(rt::testing::messages()[0].style, 48);
    // The file chosen in the dialog replaces the bad path in the settings file and becomes the
    // open database.
    EXPECT_EQ(IniFile::readDatabasePath(iniPath()), chosen);
    EXPECT_EQ(g_db.path(), chosen);
}

TEST_F(StartupTest, EachOpeningFailureHasItsMessage)
{
    struct Case {
        QByteArray ini;
        QString message;
    };
    const QString missing = QDir(programDir.path()).filePath("falta.mdb");
    const QString text = QDir(programDir.path()).filePath("texto.mdb");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("esto no es una base de datos\n");
    t.close();
    const Case cases[] = {
        {"VESKA=" + missing.toUtf8(), "La Base de datos no encuentró '" + missing +
                                          "'. Por favor buscar un producto válido en la base de datos."},
        {"[base de datos]\r\n", "La Base de datos no encuentró ''. Por favor buscar un producto válido en la base de datos."},
        {"VESKA=" + text.toUtf8(), "Base de datos desconocida '" + text +
                                       "'. Por favor buscar un producto válido en la base de datos."},
    };
    for (const Case& c : cases) {
        // Forms and recorded messages are reset for each case. Opening with WriteOnly truncates
        // torva.ini, so each case's content stands alone.
        rt::Forms::destroyAllForTest();
        rt::testing::reset();
        QFile ini(iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(c.ini);
        ini.close();
        // Cancelling the dialog brings the second message, style 16, and ends the program. The
        // main window is therefore never shown and start returns false.
        rt::testing::chooseFileNext(std::nullopt);  // then cancel
        EXPECT_FALSE(start());
        ASSERT_EQ(texts().size(), 2u) << c.ini.toStdString();
        EXPECT_EQ(texts()[0], c.message);
        EXPECT_EQ(texts()[1], "Este programa no podrá  funcionar sin una base de datos válida.");
        EXPECT_EQ(rt::testing::messages()[1].style, 16);
        EXPECT_EQ(rt::testing::beeps(), 1);
        EXPECT_TRUE(rt::testing::endCalled());
        // The main window is never shown.
        EXPECT_FALSE(g_MainForm->Visible());
    }
}

// A settings line gone wrong names a path no system lets a file have (a million commas after the
// file name, a name of 100,000 characters): the message names it by its start and its end, and
// shows at once within the screen.
TEST_F(StartupTest, APathTooLongForAFileIsShownShortenedAtOnce)
{
    const QString folder = programDir.path() + "/";
    // Both ends shown come to 39 characters. The commas case keeps the last 39 commas. The other
    // path has a name of 99,996 'x' plus ".mdb", so 100,000 characters, and it keeps 35 'x' plus
    // ".mdb".
    const struct {
        const char* what;
        QString path;
        QString shownEnd;  // the last characters the message shows
    } cases[] = {
        {"a million commas", folder + "duvoz2iz.mdb" + QString(1'000'000, ','), QString(39, ',')},
        {"a name of 100,000 characters", folder + QString(99'996, 'x') + ".mdb", QString(35, 'x') + ".mdb"},
    };
    const QString ending = "'. Por favor buscar un producto válido en la base de datos.";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Forms::destroyAllForTest();
        rt::testing::reset();
        QFile ini(iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[base de datos]\r\nVESKA=" + c.path.toUtf8() + "\r\n");
        ini.close();
        rt::testing::chooseFileNext(std::nullopt);  // then cancel
        EXPECT_FALSE(start());

        ASSERT_EQ(texts().size(), 2u);
        // The message keeps the path's first 39 characters, then U+2026 (the ellipsis character),
        // then the shownEnd characters.
        EXPECT_EQ(texts()[0], "La Base de datos no encuentró '" + c.path.left(39) + QChar(0x2026) + c.shownEnd + ending);
        // As the user sees it: laid out at once, and within the screen.
        QElapsedTimer shown;
        shown.start();
        // Lays out the box the message would get, timed. It must take under a second and fit
        // within the screen's available area.
        const QSize box = rt::testing::messageBoxSize(texts()[0], 48, "VELMORA TORVA");
        EXPECT_LT(shown.elapsed(), 1000);
        EXPECT_LE(box.width(), screen.width());
        EXPECT_LE(box.height(), screen.height());
    }
}

TEST_F(StartupTest, TheTableCheckRejectsIncompleteDatabases)
{
    struct Case {
        const char* sql;
        bool valid;
        bool summaryEmpty;
    };
    const Case cases[] = {
        {"", true, true},
        {"INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1005', 'x', 0, 1)", true, false},
        {"DELETE FROM Green", false, false},
        {"DROP TABLE Water", false, false},
        // (the index that holds the column goes first: SQLite drops no indexed column)
        {"DROP INDEX Yellow_by_guide; ALTER TABLE Yellow DROP COLUMN Supp_text", false, false},
        {"ALTER TABLE Sentences RENAME COLUMN Code TO Codigo", false, false},
        // Only the first record is read, yet every field of the check still counts, in every table.
        {"ALTER TABLE Green DROP COLUMN LP_Protect_Night_miles", false, false},
        {"DELETE FROM Guides_pages", false, false},
        {"INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1005', 'x', 0, 1);"
         "ALTER TABLE Summary DROP COLUMN Bold", false, false},
        // An empty history is not read, so its fields are not looked at; fields outside the check
        // do not matter.
        {"ALTER TABLE Summary DROP COLUMN Bold", true, true},
        {"ALTER TABLE Water DROP COLUMN Third_product", true, true},
    };
    for (const Case& c : cases) {
        // Every case rebuilds the same sample file, then changes it through its own raw SQLite
        // connection. The engine's extensions are registered on that connection before the case's
        // SQL runs.
        const QString path = QDir(programDir.path()).filePath("check.mdb");
        buildSampleDatabase(path);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
            engine::registerExtensions(db);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
            sqlite3_close(db);
        }
        rt::testing::reset();
        // The check runs on a fresh frmMain against the changed database, without going through
        // Main.
        g_db = engine::Database::open(path);
        frmMain m;
        EXPECT_EQ(m.valid_database(), c.valid) << c.sql;
        // On a valid database, g_Summary_empty must match the case and no message may be shown. An
        // invalid one gets exactly one message.
        if (c.valid) {
            EXPECT_EQ(g_Summary_empty, c.summaryEmpty) << c.sql;
            EXPECT_TRUE(rt::testing::messages().empty());
        } else {
            ASSERT_EQ(rt::testing::messages().size(), 1u);
            EXPECT_EQ(rt::testing::messages()[0].text,
                      "Este no es un base de datos válida.  Por favor especificar una base de datos válida.");
        }
        // Drops the handle to check.mdb before the next case rebuilds that same file.
        g_db = {};
    }
}

TEST_F(StartupTest, PlacementIsSavedOnExitAndRestoredAtTheNextStart)
{
    databasePath();
    ASSERT_TRUE(start());
    // The window is put into the normal state first, so that Move, in twips, sets the placement
    // the exit saves.
    g_MainForm->setWindowState(0);
    g_MainForm->Move(1500, 1200, 9000, 7000);
    // Closing asks the exit question once; Yes ends the program and stores the placement.
    rt::testing::answerNext(rt::vbYes);  // the welcome page asks
    close();
    EXPECT_TRUE(rt::testing::endCalled());
    EXPECT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::GetSetting("VELMORA TORVA", "Settings", "MainWidth"), "9000");

    rt::Forms::destroyAllForTest();
    rt::testing::reset();
    // The second start must take its normal placement from the four stored values.
    ASSERT_TRUE(start());
    EXPECT_EQ(g_MainForm->normalLeft(), 1500);
    EXPECT_EQ(g_MainForm->normalTop(), 1200);
    EXPECT_EQ(g_MainForm->normalWidth(), 9000);
    EXPECT_EQ(g_MainForm->normalHeight(), 7000);
}

TEST_F(StartupTest, AMinimizedWindowLeavesTheStoredPlacementAlone)
{
    databasePath();
    // A stored left is planted first. Closing while minimized (state 1) must leave it as it was.
    rt::SaveSetting("VELMORA TORVA", "Settings", "MainLeft", "2222");
    ASSERT_TRUE(start());
    g_MainForm->setWindowState(1);
    rt::testing::answerNext(rt::vbYes);
    close();
    EXPECT_TRUE(rt::testing::endCalled());
    EXPECT_EQ(rt::GetSetting("VELMORA TORVA", "Settings", "MainLeft"), "2222");
}

TEST_F(StartupTest, NoToTheExitQuestionKeepsEverythingOpen)
{
    databasePath();
    ASSERT_TRUE(start());
    // With No queued, the exit question (style 36) is the only message. The welcome page and the
    // main form stay loaded.
    rt::testing::answerNext(rt::vbNo);
    close();
    EXPECT_FALSE(rt::testing::endCalled());
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::testing::messages()[0].text, "Está seguro que quiere salir de VELMORA TORVA?");
    EXPECT_EQ(rt::testing::messages()[0].style, 36);
    EXPECT_TRUE(rt::Forms::isLoaded<frmWelcome>());
    EXPECT_TRUE(g_MainForm->isLoaded());
}

TEST_F(StartupTest, FatalErrorReportNamesTheNumberAndTheCode)
{
    try {
        // The report shows the second argument first: (2, 75) gives "75#2".
        Show_error_and_end(2, 75);
    } catch (const rt::ProgramEnded&) {
    }
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::testing::messages()[0].text, "Error desconocido 75#2. El programa finalizará su sesión.");
    EXPECT_EQ(rt::testing::messages()[0].style, 48);
    EXPECT_TRUE(rt::testing::endCalled());
}

TEST_F(StartupTest, ThePlacementSavedAtExitIsTheOneTheUserGaveTheRealWindow)
{
    databasePath();
    ASSERT_TRUE(start());
    // Works on the real QMainWindow in pixels, as the user would, rather than through the form's
    // twips properties.
    QMainWindow* window = g_MainForm->mainWindow();
    ASSERT_TRUE(window->isMaximized());

    // First run: restored by the user, the window has the default placement, title bar on screen.
    window->showNormal();
    processEvents();
    // The first run's default placement, 1000, 1000, 6500 and 6500 twips, gives the restored frame
    // geometry.
    EXPECT_EQ(window->frameGeometry(), pixels(1000, 1000, 6500, 6500));

    // The user moves and sizes it, then maximizes it again and exits.
    window->move(90, 70);
    window->resize(520, 410);
    processEvents();
    const QRect given = window->frameGeometry();
    ASSERT_EQ(given.topLeft(), QPoint(90, 70));
    // The window is maximized again before exit. What is stored must still be the normal geometry
    // the user gave it, not the maximized one.
    window->showMaximized();
    processEvents();
    rt::testing::answerNext(rt::vbYes);
    window->close();                                   // the main window's close box
    processEvents();
    ASSERT_TRUE(rt::testing::endCalled());
    EXPECT_EQ(storedPlacement(), given);

    // Next start: maximized again; restored, it is where the user left it.
    rt::Forms::destroyAllForTest();
    rt::testing::reset();
    ASSERT_TRUE(start());
    window = g_MainForm->mainWindow();
    EXPECT_TRUE(window->isMaximized());
    window->showNormal();
    processEvents();
    EXPECT_EQ(window->frameGeometry(), given);
}

TEST_F(StartupTest, AStoredPlacementThatCannotBeUsedTakesTheDefaults)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> keys;
        QRect placement;                               // twips
    };
    // The screen's right edge plus 50 pixels, times 15, is a left value in twips that lies beyond
    // the right edge.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string beyondRight = std::to_string((screen.right() + 50) * 15);
    // Size values are checked one by one: a bad height falls back to 6500 while a good width of
    // 9000 is kept. As the rows show, a left beyond the right edge or a negative top resets both
    // coordinates. A left of 9e99 resets only the left. A left of -90000 resets both coordinates
    // but keeps a width of 7000.
    const Case cases[] = {
        {{{"MainWidth", "-5"}}, {1000, 1000, 6500, 6500}},
        {{{"MainHeight", "0"}, {"MainWidth", "9000"}}, {1000, 1000, 9000, 6500}},
        {{{"MainWidth", "ancho"}, {"MainHeight", "nan"}}, {1000, 1000, 6500, 6500}},
        {{{"MainLeft", "9e99"}, {"MainTop", "2000"}}, {1000, 2000, 6500, 6500}},
        {{{"MainLeft", beyondRight.c_str()}, {"MainTop", "2000"}}, {1000, 1000, 6500, 6500}},
        {{{"MainLeft", "1500"}, {"MainTop", "-3000"}}, {1000, 1000, 6500, 6500}},
        {{{"MainLeft", "-90000"}, {"MainTop", "1500"}, {"MainWidth", "7000"}}, {1000, 1000, 7000, 6500}},
        // A window partly off the left edge keeps its place: its title bar is in reach.
        {{{"MainLeft", "-2000"}, {"MainTop", "1500"}}, {-2000, 1500, 6500, 6500}},
    };
    for (const Case& c : cases) {
        rt::Forms::destroyAllForTest();
        rt::testing::reset();
        // Settings are cleared for each case, so keys from an earlier case cannot carry over.
        rt::testing::clearSettings();
        for (const auto& [key, value] : c.keys)
            rt::SaveSetting("VELMORA TORVA", "Settings", key, value);
        databasePath();
        ASSERT_TRUE(start()) << c.keys.front().first << "=" << c.keys.front().second;
        EXPECT_TRUE(rt::testing::messages().empty());
        EXPECT_TRUE(g_MainForm->Visible());
        EXPECT_EQ(g_MainForm->normalLeft(), c.placement.x()) << c.keys.front().second;
        EXPECT_EQ(g_MainForm->normalTop(), c.placement.y()) << c.keys.front().second;
        EXPECT_EQ(g_MainForm->normalWidth(), c.placement.width()) << c.keys.front().second;
        EXPECT_EQ(g_MainForm->normalHeight(), c.placement.height()) << c.keys.front().second;
    }
}

TEST_F(StartupTest, AnErrorEscapingTheStartUpGetsTheErrorReportAndEndsTheProgram)
{
    // The report an event handler's untrapped error gets.
    rt::dispatch([] { throw base::Error(380, "Invalid property value"); });
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    const rt::testing::Message handlerReport = rt::testing::messages()[0];
    rt::testing::reset();

    bool ended = false;
    try {
        Start([] { throw base::Error(380, "Invalid property value"); });
    } catch (const rt::ProgramEnded&) {
        ended = true;
    }
    EXPECT_TRUE(ended);
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::testing::messages()[0].text, handlerReport.text);
    EXPECT_EQ(rt::testing::messages()[0].style, handlerReport.style);
    EXPECT_EQ(rt::testing::messages()[0].title, handlerReport.title);

    // A start-up that goes well runs on.
    rt::testing::reset();
    databasePath();
    // Start with no function and with a database in place must run on: no end, and the main window
    // shown.
    EXPECT_NO_THROW(Start());
    EXPECT_FALSE(rt::testing::endCalled());
    EXPECT_TRUE(g_MainForm->Visible());
}

TEST_F(StartupTest, NoToTheExitQuestionLeavesEveryWindowAsItWas)
{
    // Closing the main window or the welcome page, each through its own close box.
    const std::function<void()> closes[] = {
        [] { g_MainForm->mainWindow()->close(); },
        [] { rt::Forms::get<frmWelcome>().window()->close(); },
    };
    for (const auto& closeBox : closes) {
        rt::Forms::destroyAllForTest();
        rt::testing::reset();
        databasePath();
        ASSERT_TRUE(start());
        Open_guide_chooser();
        // The welcome page, the guide chooser and the distances table give the three MDI children
        // that are counted.
        Open_distances_table();                        // maximized, as the welcome page was
        processEvents();
        struct Seen {
            rt::Form* form;
            bool maximized;
            QRect geometry;
        };
        std::vector<Seen> before;
        for (rt::Form* f : rt::Forms::loaded())
            if (f->kind() == rt::FormKind::MdiChild)
                before.push_back({f, f->window()->isMaximized(), f->window()->geometry()});
        ASSERT_EQ(before.size(), 3u);

        rt::testing::answerNext(rt::vbNo);
        closeBox();
        processEvents();
        EXPECT_FALSE(rt::testing::endCalled());
        ASSERT_EQ(rt::testing::messages().size(), 1u);
        EXPECT_EQ(rt::testing::messages()[0].text, "Está seguro que quiere salir de VELMORA TORVA?");
        EXPECT_TRUE(g_MainForm->Visible());
        std::vector<rt::Form*> after;
        for (rt::Form* f : rt::Forms::loaded())
            if (f->kind() == rt::FormKind::MdiChild)
                after.push_back(f);
        ASSERT_EQ(after.size(), before.size());
        // Compares by index, so loaded() must list the same forms in the same order after the No
        // answer. Each form's maximized state and geometry must be unchanged.
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i], before[i].form) << i;
            EXPECT_EQ(after[i]->window()->isMaximized(), before[i].maximized) << after[i]->Caption().toStdString();
            EXPECT_EQ(after[i]->window()->geometry(), before[i].geometry) << after[i]->Caption().toStdString();
        }
        EXPECT_TRUE(rt::Forms::find<frmGreen>()->window()->isMaximized());
    }
}

}  // namespace
