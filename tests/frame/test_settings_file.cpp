// The settings file: how the database path is read back, whatever shape the file is in, and what
// the start does with a settings file it cannot read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "base/Error.h"
#include "frame/General.h"
#include "frame/IniFile.h"
#include "frame/frmMain.h"
#include "runtime/Form.h"
#include "support/AppFixture.h"

namespace {

// The error number a read raised, or 0 with the path it read.
struct ReadResult {
    int error = 0;
    QString path;
};

template <typename Read>
ReadResult readWith(Read read)
{
    try {
        return {0, read()};
    } catch (const base::Error& e) {
        return {e.number(), QString()};
    }
}

struct IniCase {
    const char* name;
    QByteArray content;
    QString expected;
    int error = 0;   // the number raised instead of a path
};

void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileCases : public ::testing::TestWithParam<IniCase> {};

TEST_P(SettingsFileCases, ReadsTheLastKeyLine)
{
    const ReadResult got = readWith([] { return IniFile::parseDatabasePath(GetParam().content); });
    EXPECT_EQ(got.error, GetParam().error);
    EXPECT_EQ(got.path, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SettingsFileCases,
    ::testing::Values(
        IniCase{"written", "[base de datos]\r\nVESKA=/opt/guia/duvoz2iz.mdb\r\n", "/opt/guia/duvoz2iz.mdb"},
        IniCase{"lower_case_key", "[base de datos]\r\nveska=/a/b.mdb\r\n", "/a/b.mdb"},
        IniCase{"other_char_for_equals", "VESKA /a/b.mdb\n", "/a/b.mdb"},
        IniCase{"two_key_lines", "VESKA=/first.mdb\r\nVESKA=/second.mdb\r\n", "/second.mdb"},
        IniCase{"no_key_line", "[base de datos]\r\n", ""},
        IniCase{"key_and_equals_alone", "VESKA=\r\n", ""},
        // A key with nothing at all after it cannot be read (error 5), wherever it stands.
        IniCase{"five_character_key_line", "[base de datos]\r\nVESKA\r\n", "", 5},
        IniCase{"five_character_key_at_the_end", "VESKA=/a.mdb\r\nveska", "", 5},
        IniCase{"five_character_key_before_a_good_one", "VESKA\r\nVESKA=/a.mdb\r\n", "", 5},
        IniCase{"five_character_quoted_key", "\"VESKA\",x\r\n", "", 5},
        IniCase{"key_with_one_blank", "VESKA \r\n", ""},
        IniCase{"comma_in_path", "VESKA=/datos/guía, 2024/duvoz2iz.mdb\r\n", "/datos/guía, 2024/duvoz2iz.mdb"},
        IniCase{"leading_blanks_and_quotes", "  \"VESKA=/q/x.mdb\"\r\n", "/q/x.mdb"},
        IniCase{"fields_before_key", "uno,dos, VESKA=/z.mdb\n", "/z.mdb"},
        IniCase{"single_byte_code_page", QByteArray("VESKA=/datos/gu\xed" "a.mdb\r\n"), QString::fromUtf8("/datos/guía.mdb")},
        IniCase{"utf8", QByteArray("VESKA=/datos/gu\xc3\xad" "a.mdb\r\n"), QString::fromUtf8("/datos/guía.mdb")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, WritesTwoLinesAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath("torva.ini");
    IniFile::writeDatabasePath(ini, "/ruta con, coma/guía.mdb");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[base de datos]\r\nVESKA=/ruta con, coma/gu\xc3\xad" "a.mdb\r\n"));
    EXPECT_EQ(IniFile::readDatabasePath(ini), "/ruta con, coma/guía.mdb");
}

TEST(SettingsFile, MissingAndUnwritableFilesRaiseTheirNumbers)
{
    QTemporaryDir dir;
    try {
        IniFile::readDatabasePath(QDir(dir.path()).filePath("torva.ini"));
        FAIL();
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 53);
    }
    try {
        IniFile::writeDatabasePath(QDir(dir.path()).filePath("no/such/folder/torva.ini"), "x");
        FAIL();
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 75);
    }
}

// Only a regular file is read. A folder, a pipe or a device in its place, or a file far beyond a
// settings file's size, cannot be read as a settings file: error 75, and a pipe or a device is
// never opened (a pipe would wait for its writer for ever, a device never ends). A long file is
// still read whole.
TEST(SettingsFile, WhatCanBeReadAsASettingsFile)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return QDir(dir.path()).filePath(name); };
    const auto write = [](const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const qint64 bound = 16 * 1024 * 1024;
    const QByteArray key = "[base de datos]\r\nVESKA=/datos/guia.mdb\r\n";
    // 70 KB: the key on line 2, then a long third line.
    write(path("long.ini"), key + QByteArray(70 * 1000, 'x'));
    write(path("atTheBound.ini"), key + QByteArray(bound - key.size(), ' '));
    write(path("tooLarge.ini"), key + QByteArray(bound - key.size() + 1, ' '));
    ASSERT_TRUE(QDir().mkdir(path("folder.ini")));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.ini")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.ini")));

    // Before the reads: a pipe opened for reading would wait for this writer's data, for ever.
    const int writer = ::open(QFile::encodeName(path("pipe.ini")).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const struct {
        const char* name;
        QString path;
        int error;
    } cases[] = {
        {"long.ini", "/datos/guia.mdb", 0},
        {"atTheBound.ini", "/datos/guia.mdb", 0},
        {"tooLarge.ini", "", 75},
        {"folder.ini", "", 75},
        {"pipe.ini", "", 75},
        {"zero.ini", "", 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult got = readWith([&] { return IniFile::readDatabasePath(path(c.name)); });
        EXPECT_EQ(got.error, c.error);
        EXPECT_EQ(got.path, c.path);
    }
    ::close(writer);
}

// At the start, a settings file that cannot be read ends the program at once with the report of
// the settings file's reading, its number first: no database message, no file dialog.
class UnreadableSettingsFileTest : public AppFixture {};

TEST_F(UnreadableSettingsFileTest, EndsTheProgramWithTheReadingReport)
{
    const QString ini = QDir(programDir.path()).filePath("torva.ini");
    databasePath();
    const struct {
        const char* what;
        std::function<void()> make;
        QString report;
    } cases[] = {
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(ini)); }, "Error desconocido 75#2. El programa finalizará su sesión."},
        {"a key with nothing after it",
         [&] {
             QFile f(ini);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[base de datos]\r\nVESKA\r\n");
         },
         "Error desconocido 5#2. El programa finalizará su sesión."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Forms::destroyAllForTest();
        General::resetForTest();
        rt::testing::reset();
        QDir().rmdir(ini);
        QFile::remove(ini);
        c.make();
        rt::testing::chooseFileNext(databasePath());   // a file dialog would get a good choice
        bool ended = false;
        try {
            General::Main();
        } catch (const rt::ProgramEnded&) {
            ended = true;
        }
        EXPECT_TRUE(ended);
        ASSERT_EQ(rt::testing::messages().size(), 1u);
        EXPECT_EQ(rt::testing::messages()[0].text, c.report);
        EXPECT_EQ(rt::testing::messages()[0].style, 48);
        EXPECT_EQ(rt::testing::messages()[0].title, "VELMORA TORVA");
        EXPECT_EQ(rt::testing::beeps(), 0);
        EXPECT_FALSE(General::g_db.isOpen());
        EXPECT_FALSE(General::g_MainForm->Visible());
    }
}

}  // namespace
