// Start-up on a database that another program holds locked: the user is told the file is in
// use (not that it is an unknown database) and is asked for a file, where choosing the same
// one again tries again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sqlite3.h>

#include "support/AppFixture.h"
#include "frame/General.h"
#include "frame/IniFile.h"
#include "frame/frmMain.h"

using namespace General;

namespace {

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

}  // namespace
