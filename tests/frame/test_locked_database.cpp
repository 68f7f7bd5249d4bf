// A database that another program holds locked. At start-up, from the start or from the moment
// the program checks its tables, the user is told the file is in use (not that it is an unknown
// or invalid database) and is asked for a file, where choosing the same one again tries again.
// Later, a window that cannot be read is told once and does not open, and the window the
// command came from is ready for the next one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <functional>
#include <sqlite3.h>

#include "support/AppFixture.h"
#include "frame/General.h"
#include "frame/IniFile.h"
#include "frame/frmMain.h"
#include "frame/frmWelcome.h"
#include "lookup/frmPages.h"
#include "support/HeldDatabase.h"

using namespace General;

namespace {

// Another program that takes the database for itself as soon as this program's connection starts
// the first statement of its table check, when the file has already opened as a sound database.
class TakenDuringTheCheck {
public:
    explicit TakenDuringTheCheck(const QString& path) : path_(QFile::encodeName(path))
    {
        current() = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watch));
    }
    ~TakenDuringTheCheck()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watch));
        if (other_) {
            sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other_);
        }
        current() = nullptr;
    }
    bool taken() const { return taken_; }

private:
    static TakenDuringTheCheck*& current()
    {
        static TakenDuringTheCheck* instance = nullptr;
        return instance;
    }
    // Every connection opened meanwhile: the program's is watched for the check's first statement.
    static int watch(sqlite3* db, char**, const sqlite3_api_routines*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &onStatement, nullptr);
        return SQLITE_OK;
    }
    // Runs as a statement starts, before it takes the file for reading.
    static int onStatement(unsigned, void*, void*, void* sql)
    {
        TakenDuringTheCheck* self = current();
        if (!self || self->other_ || !std::strstr(static_cast<const char*>(sql), "FROM Green"))
            return 0;
        sqlite3_open(self->path_.constData(), &self->other_);
        self->taken_ = sqlite3_exec(self->other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        return 0;
    }

    QByteArray path_;
    sqlite3* other_ = nullptr;
    bool taken_ = false;
};

class LockedDatabaseTest : public AppFixture {
protected:
    bool start()
    {
        try {
            Main();
            return true;
        } catch (const rt::ProgramEnded&) {
            return false;
        }
    }
};

TEST_F(LockedDatabaseTest, ALockedDatabaseIsInUseThenTheFileDialog)
{
    const QString path = databasePath();
    IniFile::writeDatabasePath(QDir(programDir.path()).filePath("torva.ini"), path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    rt::testing::chooseFileNext(std::nullopt);   // the user cancels the file dialog
    EXPECT_FALSE(start());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const auto& shown = rt::testing::messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "La base de datos '" + path +
                                 "' está en uso por otro programa. Por favor intentar de nuevo más tarde.");
    EXPECT_EQ(shown[0].style, 48);
    EXPECT_EQ(shown[0].title, "VELMORA TORVA");
    EXPECT_EQ(rt::testing::beeps(), 1);
    EXPECT_EQ(shown[1].text, "Este programa no podrá  funcionar sin una base de datos válida.");
}

TEST_F(LockedDatabaseTest, ADatabaseTakenDuringTheTableCheckIsInUseNotInvalid)
{
    const QString path = databasePath();
    IniFile::writeDatabasePath(QDir(programDir.path()).filePath("torva.ini"), path);
    rt::testing::chooseFileNext(std::nullopt);   // the user cancels the file dialog
    {
        TakenDuringTheCheck other(path);
        EXPECT_FALSE(start());
        EXPECT_TRUE(other.taken());
    }

    const auto& shown = rt::testing::messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "La base de datos '" + path +
                                 "' está en uso por otro programa. Por favor intentar de nuevo más tarde.");
    EXPECT_EQ(shown[0].style, 48);
    EXPECT_EQ(rt::testing::beeps(), 1);
    EXPECT_EQ(shown[1].text, "Este programa no podrá  funcionar sin una base de datos válida.");
}

TEST_F(LockedDatabaseTest, AnIndexThatCannotBeReadIsToldOnceAndLeavesItsOpenerReady)
{
    databasePath();
    ASSERT_TRUE(start());
    frmWelcome& welcome = rt::Forms::get<frmWelcome>();
    struct Case {
        const char* what;
        std::function<void()> command;
        rt::Form* opener;
    };
    const Case cases[] = {
        {"menu item", [] { g_MainForm->mnuViewID->trigger(); }, g_MainForm},
        {"welcome page button", [&] { welcome.cmdIDNumber.press(); }, &welcome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::reset();
        {
            HeldDatabase held(databasePath());
            c.command();
            processEvents();
        }
        ASSERT_EQ(rt::testing::messages().size(), 1u);
        EXPECT_EQ(rt::testing::messages()[0].style, 16);
        EXPECT_FALSE(rt::Forms::isLoaded<frmPages>());
        EXPECT_EQ(c.opener->MousePointer(), rt::vbDefault);
        EXPECT_TRUE(c.opener->Enabled());
        EXPECT_FALSE(rt::testing::endCalled());
    }
    // Free again: the index opens.
    g_MainForm->mnuViewID->trigger();
    processEvents();
    ASSERT_TRUE(rt::Forms::isLoaded<frmPages>());
    EXPECT_TRUE(rt::Forms::find<frmPages>()->Visible());
}

}  // namespace
