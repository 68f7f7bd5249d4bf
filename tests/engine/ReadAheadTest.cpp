// Lists read ahead on a worker connection: their rows are those the query gives, in its order,
// and they are taken only while nothing could have changed them since the reading was asked for.
#include "EngineTestSupport.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

using namespace enginetest;
using engine::Query;

namespace {

const char* const kRows = R"sql(
INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH, Supp_text) VALUES
  ('1001', 'Acetileno', 116, 1, 3, 0, NULL), ('1005', 'Amoníaco anhidro', 125, 2, 1, 1, 'Ñandú'),
  ('1017', 'cloro', 124.5, 3, 2, NULL, x'00ff');
INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1005', 'Amoníaco anhidro', 0, 1);
)sql";

const Query kIndex("SELECT * FROM Yellow ORDER BY Yellow_Key");
const Query kByName("SELECT ID, Name_of_material FROM Yellow WHERE Name_of_material LIKE ? ORDER BY Name_of_material",
                    {QString("*A*")});
const Query kHistory("SELECT * FROM Summary ORDER BY Key");

// Every value of every row, with its kind, in the order of the result.
QList<QVariant> everything(engine::Recordset rs) {
    QList<QVariant> out;
    out << QVariant(rs.fieldNames());
    for (; !rs.EOF_(); rs.MoveNext())
        for (const QString& name : rs.fieldNames()) out << rs.Field(name);
    return out;
}

}  // namespace

class ReadAheadTest : public EngineTest {
protected:
    void SetUp() override { openWith(kRows); }

    // Lets the hand-overs of the worker arrive, as the program's event loop does.
    void waitForReadAhead() {
        for (int i = 0; i < 10000 && db.readingAhead(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        ASSERT_FALSE(db.readingAhead());
    }
    // How many of `queries` ran their query when opened now (the others had kept rows).
    int ran(const QVector<Query>& queries) {
        const long long before = db.readCounts().ran;
        for (const Query& q : queries) db.OpenRecordset(q);
        return int(db.readCounts().ran - before);
    }
    void onOtherConnection(const char* sql) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file("test.mdb").toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 5000);
        engine::registerExtensions(other);
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        sqlite3_close(other);
    }
};

TEST_F(ReadAheadTest, RowsReadAheadAreTheQuerysOwnInItsOrder) {
    const QVector<Query> lists = {kIndex, Query("SELECT * FROM No_such_table"), kByName, kHistory};
    db.readAhead(lists);
    EXPECT_TRUE(db.readingAhead());
    waitForReadAhead();

    // Read by the main connection of another database object, which keeps nothing of ours.
    engine::Database fresh = engine::Database::open(file("test.mdb"));
    for (const Query& q : {kIndex, kByName, kHistory}) {
        SCOPED_TRACE(q.sql.toStdString());
        const long long before = db.readCounts().ran;
        const QList<QVariant> ahead = everything(db.OpenRecordset(q));
        EXPECT_EQ(db.readCounts().ran, before) << "the rows read ahead were not kept";
        const QList<QVariant> own = everything(fresh.OpenRecordset(q));
        ASSERT_EQ(ahead.size(), own.size());
        for (qsizetype i = 0; i < own.size(); ++i) {
            EXPECT_EQ(ahead[i].metaType(), own[i].metaType()) << "value " << i;
            EXPECT_EQ(ahead[i], own[i]) << "value " << i;
        }
    }
    // The query that cannot run is left to the window, which reports it as before.
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset(Query("SELECT * FROM No_such_table")); }),
              base::err::DbTableNotFound);
}

TEST_F(ReadAheadTest, AChangeAfterTheAskMeansTheRowsAreNotUsed) {
    struct Case {
        const char* change;
        std::function<void()> run;
        int ran;  // of the index and the history, opened afterwards
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"a history row written by the program",
         [this] {
             db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, 0, 1)",
                              {QString("1001"), QString("Acetileno")}));
         },
         1},
        {"a history row written by another connection",
         [this] { onOtherConnection("INSERT INTO Summary (ID, Name) VALUES ('1017', 'cloro')"); }, 2},
        {"an index created by another connection",
         [this] { onOtherConnection("CREATE INDEX Yellow_by_id ON Yellow (ID)"); }, 2},
        {"rows changed on the connection without the engine",
         [this] { sqlite3_exec(db.handle(), "UPDATE Yellow SET PIH = 1", nullptr, nullptr, nullptr); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new database object each time: nothing kept from the case before.
        db = engine::Database::open(file("test.mdb"));
        db.readAhead({kIndex, kHistory});
        c.run();
        waitForReadAhead();
        const QStringList historyNow = column(Query("SELECT ID FROM Summary ORDER BY Key"), "ID");
        EXPECT_EQ(ran({kIndex, kHistory}), c.ran);
        // What the lists show is what the tables hold now.
        EXPECT_EQ(column(kHistory, "ID"), historyNow);
    }
    EXPECT_EQ(column(kHistory, "ID"), QStringList({"1005", "1001", "1017"}));
    EXPECT_EQ(column(kIndex, "PIH"), QStringList({"1", "1", "1"}));
}

// A write of the program's own while the worker reads does not wait for the whole list: the
// worker steps aside; the rows of tables the write left alone are still taken.
TEST_F(ReadAheadTest, AWriteWhileTheWorkerReadsGoesThroughAndSparesOtherTables) {
    const Query slow(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300000) "
        "SELECT count(*) AS c FROM n, Yellow WHERE Yellow.ID > ''");
    db.readAhead({slow, kIndex, kHistory});
    for (int i = 0; i < 20; ++i)
        db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1001', 'Acetileno', 0, 1)"));
    waitForReadAhead();
    EXPECT_EQ(ran({slow, kIndex}), 0);
    EXPECT_EQ(ran({kHistory}), 1);
    EXPECT_EQ(db.OpenRecordset(kHistory).RecordCount(), 21);
    EXPECT_EQ(db.OpenRecordset(slow).Field("c"), QVariant(qlonglong(900000)));
}

// The worker holds the file's read lock while a statement runs; a write of the program's own
// must not wait for it to end (here it would take longer than the writer's patience).
TEST_F(ReadAheadTest, AWriteDoesNotWaitForTheStatementTheWorkerRuns) {
    const Query endless(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000000) "
        "SELECT count(*) FROM n, Yellow");
    db.readAhead({endless});
    // Another connection that cannot lock the file for itself shows the worker is reading.
    sqlite3* probe = nullptr;
    ASSERT_EQ(sqlite3_open(file("test.mdb").toUtf8().constData(), &probe), SQLITE_OK);
    bool reading = false;
    for (int i = 0; i < 5000 && !reading; ++i) {
        reading = sqlite3_exec(probe, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
        if (!reading) {
            sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
            QThread::msleep(1);
        }
    }
    sqlite3_close(probe);
    ASSERT_TRUE(reading);
    EXPECT_EQ(errorNumber([&] {
                  db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1001', 'Acetileno', 0, 1)"));
              }),
              0);
    EXPECT_EQ(column(kHistory, "ID"), QStringList({"1005", "1001"}));
}

// Letting the database go, or opening another one, while the worker reads stops it; nothing of
// the first file reaches the second.
TEST_F(ReadAheadTest, ClosingOrReplacingTheDatabaseWhileItReadsIsSafe) {
    const Query slow(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000000) "
        "SELECT count(*) FROM n");
    db.readAhead({kIndex, slow, kHistory});
    db = {};
    QCoreApplication::processEvents();
    EXPECT_FALSE(db.readingAhead());

    createDatabase(file("other.mdb"),
                   "INSERT INTO Yellow (ID, Name_of_material, Yellow_Key) VALUES ('2000', 'Otro', 1);");
    db = engine::Database::open(file("test.mdb"));
    db.readAhead({slow, kIndex});
    QThread::msleep(20);
    db = engine::Database::open(file("other.mdb"));
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(ran({kIndex}), 1);
    EXPECT_EQ(column(kIndex, "ID"), QStringList({"2000"}));
}

// A window opened while its list is being read ahead takes the worker's rows rather than reading
// them a second time; a list the worker has not started yet is read by the window itself. What
// the window shows is still what the tables hold, and an error is still the window's to report.
TEST_F(ReadAheadTest, AListOpenedWhileItIsReadAheadWaitsForTheWorkersRows) {
    const Query slow(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300000) "
        "SELECT count(*) AS c FROM n, Yellow WHERE Yellow.ID > ''");
    db.readAhead({slow, kIndex});
    EXPECT_EQ(ran({slow}), 0);
    EXPECT_EQ(db.OpenRecordset(slow).Field("c"), QVariant(qlonglong(900000)));
    waitForReadAhead();

    const Query endless(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000000) "
        "SELECT count(*) FROM n, Yellow");
    db = engine::Database::open(file("test.mdb"));
    db.readAhead({endless, kIndex});
    EXPECT_EQ(ran({kIndex}), 1);
    EXPECT_EQ(column(kIndex, "ID"), QStringList({"1001", "1005", "1017"}));

    // A history row written while the worker reads the history: the rows it gives are older
    // than the write, so the window reads the history again.
    db = engine::Database::open(file("test.mdb"));
    db.readAhead({kHistory});
    db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1017', 'cloro', 0, 1)"));
    EXPECT_EQ(column(kHistory, "ID"), QStringList({"1005", "1017"}));

    db = engine::Database::open(file("test.mdb"));
    const Query missing("SELECT * FROM No_such_table");
    db.readAhead({missing});
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset(missing); }), base::err::DbTableNotFound);
}

// A list asked for by a window's opener is read on another connection while the window is
// built; the window takes those rows instead of running the query itself. Nothing is read when
// the rows are kept or a reading ahead may still give them, and rows a change may have made
// stale are not used.
TEST_F(ReadAheadTest, AListReadBesideItsOpeningIsTakenByTheWindow) {
    // The statements run on the window's own connection.
    QStringList onMain;
    auto traceMain = [&] {
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, [](unsigned, void* context, void* statement, void*) {
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            if (sql.startsWith("SELECT") && !sql.contains("pragma_")) static_cast<QStringList*>(context)->append(sql);
            return 0;
        }, &onMain);
    };
    traceMain();
    db.readBeside(kIndex);
    EXPECT_TRUE(db.readingAhead());
    const engine::Database::ReadCounts before = db.readCounts();
    const QList<QVariant> beside = everything(db.OpenRecordset(kIndex));
    EXPECT_EQ(db.readCounts().ran, before.ran + 1) << "rows read for the opening count as its query";
    EXPECT_EQ(db.readCounts().kept, before.kept);
    EXPECT_TRUE(onMain.isEmpty()) << onMain.join('\n').toStdString();
    engine::Database fresh = engine::Database::open(file("test.mdb"));
    EXPECT_EQ(beside, everything(fresh.OpenRecordset(kIndex)));
    waitForReadAhead();

    // Kept: nothing to read.
    db.readBeside(kIndex);
    EXPECT_FALSE(db.readingAhead());
    EXPECT_EQ(ran({kIndex}), 0);

    // Queued behind a long list of a reading ahead: the window reads it itself, once.
    const Query endless(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000000) "
        "SELECT count(*) FROM n, Yellow");
    db = engine::Database::open(file("test.mdb"));
    onMain.clear();
    traceMain();
    db.readAhead({endless, kIndex});
    db.readBeside(kIndex);
    EXPECT_EQ(ran({kIndex}), 1);
    EXPECT_EQ(onMain.join('\n').toStdString(), kIndex.sql.toStdString());

    // Another connection writes after the ask: the list shows the table as it is now.
    db = engine::Database::open(file("test.mdb"));
    db.readBeside(kHistory);
    onOtherConnection("INSERT INTO Summary (ID, Name) VALUES ('1017', 'cloro')");
    EXPECT_EQ(column(kHistory, "ID"), QStringList({"1005", "1017"}));
}
