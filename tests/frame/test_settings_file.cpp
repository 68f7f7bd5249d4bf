// The settings file: how the database path is read back, whatever shape the file is in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/Error.h"
#include "frame/IniFile.h"

namespace {

struct IniCase {
    const char* name;
    QByteArray content;
    QString expected;
};

class SettingsFileCases : public ::testing::TestWithParam<IniCase> {};

TEST_P(SettingsFileCases, ReadsTheLastKeyLine)
{
    EXPECT_EQ(IniFile::parseDatabasePath(GetParam().content), GetParam().expected);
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
        IniCase{"five_character_key_line", "[base de datos]\r\nVESKA\r\n", ""},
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

// The settings file is two short lines. A file larger than 64 KiB, a pipe or a device is a
// damaged file: it names no database (the user is asked for one) and is never waited on or
// read without end.
TEST(SettingsFile, OnlyARegularFileOfASettingsFilesSizeIsRead)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return QDir(dir.path()).filePath(name); };
    const auto write = [](const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray key = "[base de datos]\r\nVESKA=/datos/guia.mdb\r\n";
    write(path("justUnder.ini"), key + QByteArray(64 * 1024 - key.size(), ' '));
    EXPECT_EQ(IniFile::readDatabasePath(path("justUnder.ini")), "/datos/guia.mdb");
    write(path("tooLarge.ini"), key + QByteArray(64 * 1024 - key.size() + 1, ' '));
    EXPECT_EQ(IniFile::readDatabasePath(path("tooLarge.ini")), "");

    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.ini")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.ini")));
    for (const char* name : {"pipe.ini", "zero.ini"}) {
        SCOPED_TRACE(name);
        // Before the read: a pipe opened for reading would wait for this writer's data, for ever.
        const int writer = ::open(QFile::encodeName(path(name)).constData(), O_RDWR | O_NONBLOCK);
        EXPECT_EQ(IniFile::readDatabasePath(path(name)), "");
        if (writer >= 0)
            ::close(writer);
    }
}

}  // namespace
