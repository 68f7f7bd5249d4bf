// A disk that cannot take what the history writes: a full disk and a failing device each raise
// their own number, and the history keeps exactly the rows it had.
#include "EngineTestSupport.h"

#include "support/DiskFaults.h"

using namespace enginetest;
using engine::Query;

namespace {

const char* const kTwoEntries =
    "INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1005', 'Amoníaco anhidro', 0, 1), "
    "('1017', 'Cloro', 1, 1);";

class DiskFailureTest : public EngineTest {
protected:
    void SetUp() override { openWith(kTwoEntries); }
    QStringList history() const { return column(Query("SELECT * FROM Summary ORDER BY Key"), "Name"); }
    const Query insert{"INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, 0, 1)",
                       {QString("1090"), QString("Acetona")}};
};

// The database may grow no further: SQLite's own full-database limit on a real file.
TEST_F(DiskFailureTest, AFileThatCannotGrowIsAFullDisk) {
    sqlite3_exec(db.handle(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);  // as small as it is now
    const QString bigName(8000, QChar('a'));  // more than the history's page can take
    EXPECT_EQ(errorNumber([&] {
                  db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1090', ?, 0, 1)",
                                   {bigName}));
              }),
              base::err::DiskFull);
    EXPECT_EQ(history(), QStringList({"Amoníaco anhidro", "Cloro"}));
}

// Writes refused by the system as a full disk or a failing device would refuse them.
TEST_F(DiskFailureTest, RefusedWritesRaiseTheirOwnNumbersAndChangeNothing) {
    const struct {
        int systemError;
        const char* statement;
        int number;
    } cases[] = {
        {ENOSPC, "insert", base::err::DiskFull},
        {ENOSPC, "DELETE * FROM Summary WHERE ID = '1017'", base::err::DiskFull},
        {ENOSPC, "DELETE * FROM Summary", base::err::DiskFull},
        {EIO, "insert", base::err::DeviceIO},
        {EIO, "DELETE * FROM Summary", base::err::DeviceIO},
    };
    for (const auto& c : cases) {
        const Query q = QString(c.statement) == "insert" ? insert : Query(c.statement);
        int number = 0;
        {
            RefusedWrites disk(c.systemError);
            number = errorNumber([&] { db.Execute(q); });
        }
        EXPECT_EQ(number, c.number) << c.statement;
        EXPECT_EQ(history(), QStringList({"Amoníaco anhidro", "Cloro"})) << c.statement;
    }
    // The disk has room again: the same change goes through.
    db.Execute(insert);
    EXPECT_EQ(history(), QStringList({"Amoníaco anhidro", "Cloro", "Acetona"}));
}

}  // namespace
