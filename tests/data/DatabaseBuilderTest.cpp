// The database builder: sentences shared by several pages, index keys, malformed sources, and
// the synthetic full-size database.
#include <gtest/gtest.h>

#include "DatabaseBuilder.h"
#include "engine/Database.h"
#include "support/SampleDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

// Each case appends data rows to this header, one tab-separated line of eight cells per material.
// A row with seven cells, or a header cut to two columns, must be rejected.
const char* const kYellowHeader =
    "ID\tName_of_material\tSupp_text\tGuide_Number\tPIH\tWater_reactive\tChemical_Warfare\tPolymerization\n";
// The SetUp row's name cell is "Cloro " with a trailing space, which a later case expects to find
// stored unchanged.
const char* const kGreenHeader =
    "ID\tName_of_material\tSP_Isolate_meters\tSP_Isolate_feets\tSP_Protect_Day_km\tSP_Protect_Day_miles\t"
    "SP_Protect_Night_km\tSP_Protect_Night_miles\tLP_Isolate_meters\tLP_Isolate_feets\tLP_Protect_Day_km\t"
    "LP_Protect_Day_miles\tLP_Protect_Night_km\tLP_Protect_Night_miles\n";
// SetUp writes only this header, so the water list stays empty unless a case writes rows of its
// own.
const char* const kWaterHeader =
    "ID\tFirst_product\tFirst_ID\tFirst_name_search\tSecond_product\tSecond_ID\tSecond_name_search\t"
    "Third_product\tThird_ID\tThird_name_search\n";

// A small source folder: the real schema plus tables and pages written by each case.
class SourceFolder : public ::testing::Test {
protected:
    // Runs before each test and again inside the malformed-sources loop. It rewrites every source
    // file, so each pass starts from the same valid folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir("guides");
        // On a second call, from the malformed-sources loop, the guides folder and schema copy are
        // already present, and no case changes the schema, so each pass still starts from the same
        // schema.
        QFile::copy(QString::fromStdString(sampleSourceDir() + "/schema.sql"), path("schema.sql"));
        write("Yellow.tsv", std::string(kYellowHeader) + "1017\tCloro\t\t124\t1\t\t\t\n");
        write("Green.tsv", std::string(kGreenHeader) +
                               "1017\tCloro \t60\t200\t0.3\t0.2\t1.1\t0.7\t500\t1500\t3.0\t1.9\t7.9\t4.9\n");
        write("Water.tsv", std::string(kWaterHeader));
        write("guides/124.txt", "5\tGUIA 124\n2\tGASES TOXICOS\n0\tTexto.\n");
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void write(const QString& name, const std::string& text) const {
        // Binary mode keeps "\r\n" in a case's text as written, so the builder sees the carriage
        // returns.
        std::ofstream(path(name).toStdString(), std::ios::binary) << text;
    }
    std::string out() const { return path("out.mdb").toStdString(); }
    void build() const { databuilder::buildDatabase(dir.path().toStdString(), out()); }

    // Reads every field of every row as text, in the query's column order. An empty result is
    // caught by the RecordCount check, giving no rows.
    std::vector<std::vector<QString>> rows(const QString& sql) const {
        const auto db = engine::Database::open(QString::fromStdString(out()));
        auto rs = db.OpenRecordset(engine::Query(sql));
        std::vector<std::vector<QString>> result;
        const QStringList names = rs.fieldNames();
        for (; rs.RecordCount() > 0 && !rs.EOF_(); rs.MoveNext()) {
            std::vector<QString> row;
            for (const QString& n : names) row.push_back(rs.Text(n));
            result.push_back(row);
        }
        return result;
    }

    QTemporaryDir dir;
};

// Guide 124 is rewritten here with two more lines and a trailing blank line, which the builder
// must accept.
TEST_F(SourceFolder, SharedSentencesAreStoredOnceAndPlacedInPageOrder) {
    write("guides/125.txt", "5\tGUIA 125\n2\tGASES CORROSIVOS\n3\tSEGURIDAD PUBLICA\n0\tTexto.\n");
    write("guides/124.txt", "5\tGUIA 124\n2\tGASES TOXICOS\n3\tSEGURIDAD PUBLICA\n0\tTexto.\n1\tTexto.\n\n");
    build();

    // Same code and text: one sentence. Same text with another code: a sentence of its own.
    EXPECT_EQ(rows("SELECT Key FROM Sentences WHERE Sentences = 'SEGURIDAD PUBLICA'").size(), 1u);
    // "Texto." appears under code 0 and code 1, so it is stored twice.
    EXPECT_EQ(rows("SELECT Key FROM Sentences WHERE Sentences = 'Texto.'").size(), 2u);
    // Seven sentences: two titles, two class lines, the one shared public-safety line, and
    // "Texto." under codes 0 and 1.
    EXPECT_EQ(rows("SELECT Key FROM Sentences").size(), 7u);

    const auto placed = rows("SELECT Guides_pages.Guide_page, Sentences.Code, Sentences.Sentences FROM Guides_pages "
                             "LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key "
                             "ORDER BY Guides_pages.Key");
    // Guides_pages keys run through all of 124's lines in file order, then 125's.
    const std::vector<std::vector<QString>> expected = {
        {"124", "5", "GUIA 124"}, {"124", "2", "GASES TOXICOS"}, {"124", "3", "SEGURIDAD PUBLICA"},
        {"124", "0", "Texto."},   {"124", "1", "Texto."},        {"125", "5", "GUIA 125"},
        {"125", "2", "GASES CORROSIVOS"}, {"125", "3", "SEGURIDAD PUBLICA"}, {"125", "0", "Texto."}};
    EXPECT_EQ(placed, expected);
}

// Yellow_Key numbers the rows by ID, with equal IDs ordered by name. Blue_Key numbers them by
// name, ignoring accents and case, with equal names ordered by ID.
TEST_F(SourceFolder, IndexKeysFollowNumberOrderAndSpanishNameOrder) {
    write("Yellow.tsv", std::string(kYellowHeader) +
                            "1830\tácido sulfúrico\t\t137\t\t\t\t\n"
                            "1090\tAcetona\t\t127\t\t\t\t\n"
                            "1090\tÁcido de prueba\t\t127\t\t\t\t\n"
                            "0191\tSeñales de mano\t\t114\t\t\t\t\n"
                            "1017\tÑu de prueba\t\t124\t1\t\t\t\n"
                            "1075\tPropano\t\t115\t\t\t\t\n"
                            "1978\tPropano\t\t115\t\t\t\t\n"
                            "1001\tnitrógeno de prueba\t\t121\t\t\t\t\n"
                            "1002\tSEÑAL\t\t114\t\t\t\t\n");
    build();
    std::vector<std::vector<QString>> byNumber, byName;
    for (const auto& r : rows("SELECT ID, Name_of_material FROM Yellow ORDER BY Yellow_Key")) byNumber.push_back(r);
    for (const auto& r : rows("SELECT ID, Name_of_material FROM Yellow ORDER BY Blue_Key")) byName.push_back(r);

    const std::vector<std::vector<QString>> numberOrder = {
        {"0191", "Señales de mano"}, {"1001", "nitrógeno de prueba"}, {"1002", "SEÑAL"},
        {"1017", "Ñu de prueba"},    {"1075", "Propano"},              {"1090", "Acetona"},
        {"1090", "Ácido de prueba"}, {"1830", "ácido sulfúrico"},      {"1978", "Propano"}};
    // Accents and case do not separate "Ácido" from "Acetona"; "Ñ" follows "N"; equal names
    // follow the number.
    const std::vector<std::vector<QString>> nameOrder = {
        {"1090", "Acetona"}, {"1090", "Ácido de prueba"}, {"1830", "ácido sulfúrico"},
        {"1001", "nitrógeno de prueba"}, {"1017", "Ñu de prueba"}, {"1075", "Propano"},
        {"1978", "Propano"}, {"1002", "SEÑAL"}, {"0191", "Señales de mano"}};
    EXPECT_EQ(byNumber, numberOrder);
    EXPECT_EQ(byName, nameOrder);
    // Every row gets its own key, even the two 1090 rows and the two rows named Propano.
    EXPECT_EQ(rows("SELECT DISTINCT Yellow_Key FROM Yellow").size(), 9u);
    EXPECT_EQ(rows("SELECT DISTINCT Blue_Key FROM Yellow").size(), 9u);
}

// No cell is trimmed or converted: the trailing space and the leading-zero-free ID text survive,
// and empty cells become empty text.
TEST_F(SourceFolder, KeepsCellsAsWrittenAndEmptyCellsAsEmptyText) {
    write("Water.tsv", std::string(kWaterHeader) + "1836\tCloruro de hidrógeno (HCl)\t1050\tCloruro de hidrógeno\t\t\t\t\t\t\n");
    build();
    EXPECT_EQ(rows("SELECT Name_of_material FROM Green"), (std::vector<std::vector<QString>>{{"Cloro "}}));
    EXPECT_EQ(rows("SELECT ID FROM Green WHERE ID = '1017'").size(), 1u);
    // Empty cells compare equal to '', which would fail if they had been stored as Null.
    EXPECT_EQ(rows("SELECT ID FROM Water WHERE Second_product = '' AND Third_ID = ''").size(), 1u);
    // PIH written as "1" still matches the number 1.
    EXPECT_EQ(rows("SELECT ID FROM Yellow WHERE Supp_text = '' AND Water_reactive = '' AND PIH = 1").size(), 1u);
    // A fresh build has an empty history.
    EXPECT_EQ(rows("SELECT Key FROM Summary").size(), 0u);
}

TEST_F(SourceFolder, MalformedSourcesNameTheFileAndLine) {
    struct Case {
        const char* file;
        std::string text;
        const char* where;  // expected "file:line" in the message
        const char* what;
    };
    const std::string y(kYellowHeader), w(kWaterHeader);
    const std::vector<Case> cases = {
        {"Yellow.tsv", y + "1017\tCloro\t\t124\t1\t\t\t\n1005\tAmoníaco\t\t125\t1\t\t\n", "Yellow.tsv:3", "cells"},
        {"Yellow.tsv", y + "\n101\tCloro\t\t124\t1\t\t\t\n", "Yellow.tsv:3", "four-digit"},
        {"Yellow.tsv", y + "1017\tCloro\t\t110\t1\t\t\t\n", "Yellow.tsv:2", "Guide_Number"},
        {"Yellow.tsv", y + "1017\tCloro\t\t124\ts\t\t\t\n", "Yellow.tsv:2", "PIH"},
        {"Yellow.tsv", y + "1017\tCloro\t\t124\t1\tX\t\t\n", "Yellow.tsv:2", "Water_reactive"},
        {"Yellow.tsv", y + "1017\tCloro\t\t124\t1\t\t\t\n1017\tCLORO\t\t124\t1\t\t\t\n", "Yellow.tsv:3", "twice"},
        {"Yellow.tsv", "ID\tName_of_material\n1017\tCloro\n", "Yellow.tsv:1", "Supp_text"},
        {"Water.tsv", w + "1836\tHCl\t1050\tCloruro\tSO2\t\t\t\t\t\n", "Water.tsv:2", "Second_ID"},
        {"guides/124.txt", "5\tGUIA 124\n2 GASES TOXICOS\n", "guides/124.txt:2", "tab"},
        {"guides/124.txt", "5\tGUIA 124\n7\tTexto\n", "guides/124.txt:2", "code"},
        {"guides/124.txt", "5\tGUIA 124\r\n\r\n0\t  \r\n", "guides/124.txt:3", "empty"},
        {"guides/124.txt", "5\tGUIA 124\n0\t\xC3(\n", "guides/124.txt", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (": " + c.text));
        // Restores valid sources, undoing the previous case's file.
        SetUp();  // fresh, valid sources
        write(c.file, c.text);
        // Puts a file at the output path, so the check below proves a failed build removes it
        // instead of leaving it.
        write("out.mdb", "an older database");
        try {
            build();
            // Reached only if build returned normally.
            ADD_FAILURE() << "the build accepted a malformed source";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
            EXPECT_NE(message.find(c.what), std::string::npos) << message;
        }
        // No database is left that could pass for a good one, and no half-written file.
        EXPECT_FALSE(std::filesystem::exists(out()));
        // The builder must also leave no partly written file beside the output.
        EXPECT_FALSE(std::filesystem::exists(out() + ".part"));
    }
}

// Rebuilding over an existing database starts from scratch: the history row added in between is
// gone, and the materials table holds only the source's one row.
TEST_F(SourceFolder, ReplacesAnOlderFileWithAFreshDatabase) {
    build();
    engine::Database::open(QString::fromStdString(out())).Execute(
        engine::Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1017', 'Cloro', 0, 1)"));
    ASSERT_EQ(rows("SELECT Key FROM Summary").size(), 1u);
    build();
    EXPECT_EQ(rows("SELECT Key FROM Summary").size(), 0u);
    EXPECT_EQ(rows("SELECT ID FROM Yellow").size(), 1u);
}

// SQLite given less and less memory: whichever step runs out of it (opening the file, taking the
// text rules, building the tables), the build fails with a message, removes its part file and
// leaves nothing of SQLite's held. The limits are walked up from what is held before the build,
// so that some build fails while it gives the connection the text rules.
TEST_F(SourceFolder, BuildThatRunsOutOfMemoryReleasesTheConnection) {
    build();  // SQLite's one-time set-up, outside the counting
    const sqlite3_int64 held = sqlite3_memory_used();
    bool failedAtTheTextRules = false;
    bool pastTheConnection = false;
    // Raises the limit 16 bytes at a time, up to 1 MiB above the baseline. The loop stops at the
    // first build that fails somewhere other than opening the file or taking the text rules, or
    // that succeeds.
    for (sqlite3_int64 limit = held + 16; !pastTheConnection && limit < held + (1 << 20); limit += 16) {
        // With a hard heap limit, any SQLite allocation beyond it fails, which is what makes the
        // build run out.
        sqlite3_hard_heap_limit64(limit);
        std::string failure;
        try {
            build();
        } catch (const std::runtime_error& e) {
            failure = e.what();
        }
        // Both limits are cleared before the checks, because setting a hard limit can also lower
        // the soft limit, and later iterations and tests must run unlimited.
        sqlite3_hard_heap_limit64(0);
        sqlite3_soft_heap_limit64(0);
        failedAtTheTextRules |= failure.find("text rules") != std::string::npos;
        // An empty failure text, meaning a successful build, also counts as past the connection
        // and ends the loop.
        pastTheConnection = failure.find("cannot create the database") == std::string::npos &&
                            failure.find("text rules") == std::string::npos;
        // Memory back at the baseline shows the failed build released its connection and
        // everything SQLite allocated for it.
        ASSERT_EQ(sqlite3_memory_used(), held) << "limit " << limit - held << ": " << failure;
        ASSERT_FALSE(std::filesystem::exists(out() + ".part"));
    }
    // At least one limit must have stopped the build while it registered the text rules, so that
    // failure path was really exercised.
    EXPECT_TRUE(failedAtTheTextRules);
    EXPECT_TRUE(pastTheConnection);
}

TEST(FullSizeDatabase, IsDeterministicForASeedAndOfAGuidebooksSize) {
    QTemporaryDir dir;
    const std::string a = QDir(dir.path()).filePath("a.mdb").toStdString();
    const std::string b = QDir(dir.path()).filePath("b.mdb").toStdString();
    const std::string c = QDir(dir.path()).filePath("c.mdb").toStdString();
    databuilder::buildFullSizeDatabase(a, 3);
    databuilder::buildFullSizeDatabase(b, 3);
    databuilder::buildFullSizeDatabase(c, 4);
    // Reads the whole file as bytes, so two builds can be compared exactly.
    auto bytes = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The same seed gives byte-identical files; a different seed gives different ones.
    EXPECT_EQ(bytes(a), bytes(b));
    EXPECT_NE(bytes(a), bytes(c));

    const auto db = engine::Database::open(QString::fromStdString(a));
    auto count = [&](const char* table) {
        return db.OpenRecordset(engine::Query(QString("SELECT * FROM ") + table)).RecordCount();
    };
    EXPECT_EQ(count("Yellow"), 4000);
    // The Green count varies with the seed, so only a range around 2000 is required.
    EXPECT_NEAR(count("Green"), 2000, 200);
    EXPECT_EQ(count("Water"), 100);
    EXPECT_EQ(count("Summary"), 1000);
    EXPECT_EQ(count("Guides_pages"), 62 * 50);
    // Advice shared between pages is stored once.
    EXPECT_LT(count("Sentences"), 62 * 50);
}

}  // namespace
