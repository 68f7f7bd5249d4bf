// The engine gives the rows SQLite itself gives for the same text on the same file: the same
// values of the same kinds, in the same order, and as the file is at the moment of each opening.
#include <QTemporaryDir>
#include <sqlite3.h>

#include <bit>
#include <cmath>

#include "EngineTestSupport.h"
#include "support/QtPrinters.h"
#include "support/SampleDatabase.h"

using engine::Query;
using engine::Recordset;

namespace {

// The sample guidebook plus a chemical agent whose guide has no sentences at all, and one
// material listed twice under names that differ only in case.
const char* const kExtraRows = R"sql(
INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH, Water_reactive,
                    Chemical_Warfare, Polymerization, Supp_text)
VALUES ('9990', 'Agente de prueba sin guía', 999, 90000, 90000, 0, '', 'Z', '', ''),
       ('9991', 'Ácido de prueba', 125, 90001, 90001, 1, '', '', '', ''),
       ('9991', 'ÁCIDO DE PRUEBA', 125, 90002, 90002, 1, '', '', '', '');
)sql";

const QString kIndexView =
    "SELECT DISTINCT Yellow.*, Sentences.Sentences FROM (Yellow LEFT JOIN Guides_pages ON Yellow.Guide_Number = "
    "Guides_pages.Guide_page) LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE "
    "Sentences.Code = 2 ";

const QString kHistory =
    "SELECT DISTINCT Summary.*, Yellow.Guide_Number, Sentences.Sentences, Yellow.PIH FROM Summary LEFT JOIN "
    "(Yellow LEFT JOIN (Guides_pages LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key) ON "
    "Yellow.Guide_Number = Guides_pages.Guide_page) ON (Summary.ID = Yellow.ID) AND (Summary.Name = "
    "Yellow.Name_of_material) WHERE Sentences.Code = 2";

const char* const kInsertHistory =
    "INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1017', 'Cloro', 0, 1)";

// A value with its kind, so that 1, 1.0 and '1' differ, and so do -0.0 and 0.0.
QString describe(const QVariant& v) {
    if (v.isNull()) return "null";
    switch (v.typeId()) {
    case QMetaType::LongLong: return "int " + QString::number(v.toLongLong());
    case QMetaType::Double:
        return "real " + QString::number(v.toDouble(), 'g', 17) + " #" +
               QString::number(std::bit_cast<quint64>(v.toDouble()), 16);
    case QMetaType::QString: return "text " + v.toString();
    case QMetaType::QByteArray: return "blob " + QString::fromLatin1(v.toByteArray().toHex());
    default: return QString("unexpected kind ") + v.typeName();
    }
}

struct Result {
    QStringList names;
    QStringList rows;  // each row's values described and joined
};

Result throughEngine(const engine::Database& db, const Query& q) {
    Recordset rs = db.OpenRecordset(q);
    Result r{rs.fieldNames(), {}};
    QStringList folded;
    for (const QString& name : r.names) folded << name.toCaseFolded();
    folded.removeDuplicates();
    if (folded.size() != r.names.size()) ADD_FAILURE() << "a case must name each column once: " << q.sql.toStdString();
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList values;
        for (const QString& name : r.names) values << describe(rs.Field(name));
        r.rows << values.join(" | ");
    }
    return r;
}

// The same query straight through the C API: each value bound by its kind, each column read as
// SQLite gives it.
Result throughSqlite(sqlite3* db, const Query& q) {
    const QByteArray sql = q.sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << q.sql.toStdString();
        return {};
    }
    for (int i = 0; i < q.params.size(); ++i) {
        const QVariant& v = q.params[i];
        if (v.isNull()) sqlite3_bind_null(st, i + 1);
        else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(st, i + 1, v.toDouble());
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    Result r;
    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c) r.names << QString::fromUtf8(sqlite3_column_name(st, c));
    int step;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < columns; ++c) {
            QVariant v;
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, c); break;
            case SQLITE_TEXT: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); break;
            case SQLITE_BLOB:
                v = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
                break;
            default: break;
            }
            values << describe(v);
        }
        r.rows << values.join(" | ");
    }
    EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return r;
}

class SameRowsAsSqliteTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path;
    engine::Database db;
    sqlite3* other = nullptr;  // a connection of its own to the same file

    void SetUp() override {
        path = makeSampleDatabase(dir.path());
        addRows(path, kExtraRows);
        db = engine::Database::open(QString::fromStdString(path));
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        engine::registerExtensions(other);
    }
    void TearDown() override { sqlite3_close(other); }

    // The engine's rows of the query, checked against SQLite's on `reference` (by default the
    // other connection).
    QStringList expectSameRows(const Query& q, sqlite3* reference = nullptr) {
        const Result expected = throughSqlite(reference ? reference : other, q);
        const Result got = throughEngine(db, q);
        EXPECT_EQ(got.names, expected.names) << q.sql.toStdString();
        EXPECT_EQ(got.rows, expected.rows) << q.sql.toStdString();
        return got.rows;
    }
    void onOther(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(other, sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
    }
};

TEST_F(SameRowsAsSqliteTest, QueriesGiveSqlitesRowsInSqlitesOrder) {
    struct Case {
        const char* what;
        Query query;
        int rows;  // the number SQLite gives, so that a case that lists nothing is noticed
    };
    const Case cases[] = {
        {"OR over a left join, the AND binding tighter",
         Query("SELECT Yellow.ID FROM Yellow LEFT JOIN Sentences ON Yellow.Guide_Number = Sentences.Key WHERE "
               "Yellow.Chemical_Warfare = 'Z' OR Yellow.PIH = 0 AND Sentences.Code = 2"),
         85},
        {"BETWEEN ... AND beside OR over left joins",
         Query("SELECT DISTINCT Yellow.ID, Sentences.Sentences FROM (Yellow LEFT JOIN Guides_pages ON "
               "Yellow.Guide_Number = Guides_pages.Guide_page) LEFT JOIN Sentences ON Guides_pages.Sentences_key = "
               "Sentences.Key WHERE Sentences.Code BETWEEN ? AND ? OR Yellow.Chemical_Warfare = 'Z' ORDER BY "
               "Yellow.Yellow_Key",
               {1, 2}),
         -1},
        {"DISTINCT over names equal but for their case",
         Query("SELECT DISTINCT Yellow.ID, Yellow.Name_of_material FROM Yellow LEFT JOIN Guides_pages ON "
               "Yellow.Guide_Number = Guides_pages.Guide_page WHERE Yellow.ID = ?",
               {"9991"}),
         1},
        {"the number index", Query(kIndexView + "ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key"), -1},
        {"the name index", Query(kIndexView + "ORDER BY Yellow.Blue_Key, Yellow.Yellow_Key"), -1},
        {"ORDER BY with ties", Query(kIndexView + "ORDER BY Yellow.PIH"), -1},
        {"ORDER BY with ties, one table", Query("SELECT ID, Name_of_material FROM Yellow ORDER BY Guide_Number"), -1},
        {"LIKE with the program's wildcards",
         Query("SELECT ID, Name_of_material FROM Yellow WHERE Name_of_material LIKE ? ORDER BY Blue_Key",
               {"*ácido*"}),
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList rows = expectSameRows(c.query);
        if (c.rows >= 0) EXPECT_EQ(rows.size(), c.rows);
        else EXPECT_GT(rows.size(), 1);
    }
    // The agent whose guide has no sentences is among the rows of the OR.
    EXPECT_TRUE(expectSameRows(cases[0].query).contains("text 9990"));
}

// Every opening runs its query on the file as it is: a row another connection committed, or
// one this connection wrote and rolled back, shows (or no longer shows) at the next opening.
TEST_F(SameRowsAsSqliteTest, EachOpeningSeesTheFileAsItIsNow) {
    struct Case {
        const char* what;
        Query list;
        const char* otherWrites;
    };
    const Case cases[] = {
        {"history", Query("SELECT * FROM Summary ORDER BY Key"), kInsertHistory},
        {"history as the window lists it", Query(kHistory), kInsertHistory},
        {"number index",
         Query(kIndexView + "ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key"),
         "INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH) "
         "VALUES ('9992', 'Nuevo material', 125, 0, 0, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = expectSameRows(c.list);
        Recordset open = db.OpenRecordset(c.list);
        onOther(c.otherWrites);
        const QStringList after = expectSameRows(c.list);
        EXPECT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(open.RecordCount(), before.size()) << "a set keeps the rows it read";
        open.Requery();
        EXPECT_EQ(open.RecordCount(), after.size());
    }

    // BEGIN, a history row, the list, ROLLBACK, the list again.
    const Query history("SELECT * FROM Summary ORDER BY Key");
    const QStringList committed = expectSameRows(history);
    db.Execute(Query("BEGIN"));
    db.Execute(Query(kInsertHistory));
    EXPECT_EQ(expectSameRows(history, db.handle()).size(), committed.size() + 1);
    db.Execute(Query("ROLLBACK"));
    EXPECT_EQ(expectSameRows(history), committed);
}

// Values that are not read from a table come from running the query at each opening.
TEST_F(SameRowsAsSqliteTest, ValuesOfTheMomentAreNeverServedFromAnEarlierSet) {
    const Query randomNumber("SELECT random() AS r");
    Recordset first = db.OpenRecordset(randomNumber);
    const QVariant drawn = first.Field("r");
    EXPECT_NE(db.OpenRecordset(randomNumber).Field("r"), drawn);
    first.Requery();
    EXPECT_NE(first.Field("r"), drawn);

    const Query lastRow("SELECT last_insert_rowid() AS id");
    expectSameRows(lastRow, db.handle());
    db.Execute(Query(kInsertHistory));
    const QStringList now = expectSameRows(lastRow, db.handle());
    EXPECT_EQ(now, QStringList({"int " + QString::number(sqlite3_last_insert_rowid(db.handle()))}));

    // A statement that returns rows runs again at each opening.
    const Query returning(QString(kInsertHistory) + " RETURNING Key");
    const QVariant key = db.OpenRecordset(returning).Field("Key");
    EXPECT_EQ(db.OpenRecordset(returning).Field("Key").toLongLong(), key.toLongLong() + 1);

    // -0.0 and 0.0 are equal numbers but different values: each opening binds its own.
    const Query zero("SELECT ? AS v, ? = 0 AS isZero", {0.0, 0.0});
    const Query negativeZero("SELECT ? AS v, ? = 0 AS isZero", {-0.0, -0.0});
    for (const Query& q : {zero, negativeZero, zero}) {
        expectSameRows(q);
        const double v = db.OpenRecordset(q).Field("v").toDouble();
        EXPECT_EQ(std::signbit(v), std::signbit(q.params[0].toDouble()));
    }
}

}  // namespace
