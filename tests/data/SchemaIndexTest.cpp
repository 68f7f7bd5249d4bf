// The indexes of the schema the builder writes serve the history list: reading it builds no
// temporary index.
#include <gtest/gtest.h>

#include "DatabaseBuilder.h"
#include "engine/Database.h"
#include "support/SampleDatabase.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// The history list's query: each history row is matched to its material by both number and name,
// then to the product-class line of that material's guide.
const QString kHistoryQuery = QStringLiteral(
    "SELECT DISTINCT Summary.*, Yellow.Guide_Number, Sentences.Sentences, Yellow.PIH, Yellow.Water_reactive, "
    "Yellow.Chemical_Warfare, Yellow.Polymerization, Yellow.Supp_text FROM Summary LEFT JOIN (Yellow LEFT "
    "JOIN(Guides_pages LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key) ON Yellow.Guide_Number "
    "= Guides_pages.Guide_page) ON (Summary.ID = Yellow.ID) AND (Summary.Name = Yellow.Name_of_material) WHERE "
    "Sentences.Code = 2 ORDER BY Summary.Key");

// The steps of SQLite's plan for the query as the engine runs it.
QString planOf(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Registered before preparing, so the translated statement prepares as it does in the engine.
    engine::registerExtensions(db);
    sqlite3_stmt* st = nullptr;
    // The plan is taken for the SQL the engine would actually hand to SQLite, not for the query as
    // written.
    const QByteArray text = ("EXPLAIN QUERY PLAN " + engine::translateSql(sql)).toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    QStringList steps;
    while (sqlite3_step(st) == SQLITE_ROW) steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return steps.join('\n');
}

}  // namespace

TEST(SchemaIndexes, HistoryListBuildsNoTemporaryIndex) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string sample = makeSampleDatabase(dir.path());
    // The sample's history is empty, so it is filled with one entry per material to plan against a
    // populated Summary.
    addRows(sample, "INSERT INTO Summary (ID, Name, High_green, Bold) SELECT ID, Name_of_material, 0, 1 FROM Yellow");
    const QString fullSize = dir.filePath("full.mdb");
    databuilder::buildFullSizeDatabase(fullSize.toStdString(), 1);
    for (const QString& path : {QString::fromStdString(sample), fullSize}) {
        const QString plan = planOf(path, kHistoryQuery);
        // SQLite marks a step "AUTOMATIC" when it builds a temporary index because no schema index
        // fits.
        EXPECT_FALSE(plan.contains("AUTOMATIC")) << path.toStdString() << ":\n" << plan.toStdString();
    }
}
