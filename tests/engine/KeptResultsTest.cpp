// Rows kept from an earlier run of the same query: the guidebook's lists are read once per
// session, and every change that could make kept rows stale forgets them.
#include "EngineTestSupport.h"

#include <QStringList>

using namespace enginetest;
using engine::Query;

namespace {

const char* const kRows = R"sql(
INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH) VALUES
  ('1001', 'Acetileno', 116, 1, 2, 0), ('1005', 'Amoníaco anhidro', 125, 2, 1, 1);
INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1005', 'Amoníaco anhidro', 0, 1);
)sql";

const Query kIndex("SELECT * FROM Yellow ORDER BY Yellow_Key");
const Query kHistory("SELECT * FROM Summary ORDER BY Key");
const Query kBoth("SELECT Yellow.ID, Summary.Key FROM Yellow, Summary WHERE Yellow.ID = Summary.ID");

// Counts the statements SQLite runs on a connection, by their text.
class StatementLog {
public:
    explicit StatementLog(sqlite3* db) : db_(db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::note, this); }
    ~StatementLog() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;
    int runs(const Query& q) const { return int(texts_.count(engine::translateSql(q.sql))); }

private:
    static int note(unsigned, void* self, void*, void* text) {
        static_cast<StatementLog*>(self)->texts_ << QString::fromUtf8(static_cast<const char*>(text));
        return 0;
    }
    sqlite3* db_;
    QStringList texts_;
};

}  // namespace

class KeptResultsTest : public EngineTest {
protected:
    void SetUp() override { openWith(kRows); }

    // How many of the three lists run their query when opened again after `change`.
    std::vector<int> rerunsAfter(const std::function<void()>& change) {
        for (const Query& q : {kIndex, kHistory, kBoth}) db.OpenRecordset(q);
        StatementLog log(db.handle());
        change();
        for (const Query& q : {kIndex, kHistory, kBoth}) db.OpenRecordset(q);
        return {log.runs(kIndex), log.runs(kHistory), log.runs(kBoth)};
    }
    void onOtherConnection(const char* sql) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file("test.mdb").toUtf8().constData(), &other), SQLITE_OK);
        engine::registerExtensions(other);
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        sqlite3_close(other);
    }
};

// A guidebook list stays kept however many other queries run in between.
TEST_F(KeptResultsTest, GuidebookListsAreKeptForTheSession) {
    db.OpenRecordset(kIndex);
    StatementLog log(db.handle());
    for (int i = 0; i < 50; ++i) db.OpenRecordset(Query("SELECT * FROM Yellow WHERE Yellow_Key > ?", {i}));
    db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1001', 'Acetileno', 0, 1)"));
    engine::Recordset again = db.OpenRecordset(kIndex);
    EXPECT_EQ(log.runs(kIndex), 0);
    EXPECT_EQ(again.RecordCount(), 2);
    EXPECT_EQ(again.Text("Name_of_material"), "Acetileno");
    again.Requery();
    EXPECT_EQ(log.runs(kIndex), 0) << "a requery with nothing written gets the kept rows too";
}

TEST_F(KeptResultsTest, ChangesForgetTheRowsTheyCouldMakeStale) {
    struct Case {
        const char* change;
        std::function<void()> run;
        std::vector<int> reruns;  // the index, the history, the list reading both
    };
    const Case cases[] = {
        {"nothing", [] {}, {0, 0, 0}},
        {"a history row written by the program",
         [this] {
             db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, 0, 1)",
                                {QString("1001"), QString("Acetileno")}));
         },
         {0, 1, 1}},
        {"the history emptied by the program", [this] { db.Execute(Query("DELETE * FROM Summary")); },
         {0, 1, 1}},
        {"a history row written by another connection",
         [this] { onOtherConnection("INSERT INTO Summary (ID, Name) VALUES ('1001', 'Acetileno')"); },
         {1, 1, 1}},
        {"a guidebook row changed by another connection",
         [this] { onOtherConnection("UPDATE Yellow SET PIH = 1 WHERE ID = '1001'"); }, {1, 1, 1}},
        {"an index created by another connection",
         [this] { onOtherConnection("CREATE INDEX Yellow_by_id ON Yellow (ID)"); }, {1, 1, 1}},
        {"rows changed on the connection without the engine",
         [this] {
             sqlite3_exec(db.handle(), "UPDATE Summary SET Bold = 0", nullptr, nullptr, nullptr);
         },
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(rerunsAfter(c.run), c.reruns);
    }
    // What the lists show after all of it is what the tables hold now.
    EXPECT_EQ(column(kHistory, "ID"), QStringList({"1001"}));
    EXPECT_EQ(column(kIndex, "PIH"), QStringList({"1", "1"}));
}
