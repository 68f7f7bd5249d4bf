// Left joins that cannot add a row run as inner joins: which texts are rewritten, and that the
// lists get exactly the rows, in the order, of their queries as written.
#include "EngineTestSupport.h"

#include "DatabaseBuilder.h"
#include "support/SampleDatabase.h"

using namespace enginetest;
using engine::Query;

namespace {

const QString kIndexSelect =
    "SELECT DISTINCT Yellow.*, Sentences.Sentences FROM (Yellow LEFT JOIN Guides_pages ON Yellow.Guide_Number = "
    "Guides_pages.Guide_page) LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key ";
const QString kNumberView = kIndexSelect + "WHERE Sentences.Code = 2 ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key";
const QString kNameView = kIndexSelect + "WHERE Sentences.Code = 2 ORDER BY Yellow.Blue_Key, Yellow.Yellow_Key";
const QString kChemicalView = kIndexSelect +
    "WHERE (Sentences.Code = 2 and Yellow.Chemical_Warfare = 'Z') ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key";
const QString kHistory =
    "SELECT DISTINCT Summary.*, Yellow.Guide_Number, Sentences.Sentences, Yellow.PIH, Yellow.Water_reactive, "
    "Yellow.Chemical_Warfare, Yellow.Polymerization, Yellow.Supp_text FROM Summary LEFT JOIN (Yellow LEFT "
    "JOIN(Guides_pages LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key) ON Yellow.Guide_Number "
    "= Guides_pages.Guide_page) ON (Summary.ID = Yellow.ID) AND (Summary.Name = Yellow.Name_of_material) WHERE "
    "Sentences.Code = 2 ORDER BY Summary.Key";
const QString kWaterList =
    "SELECT DISTINCT Water.*, Yellow.Name_of_material, Yellow.Guide_Number, Yellow.PIH, Sentences.Sentences FROM "
    "(Water LEFT JOIN Yellow ON Water.ID = Yellow.ID) LEFT JOIN (Guides_pages LEFT JOIN Sentences ON "
    "Guides_pages.Sentences_key = Sentences.Key) ON Yellow.Guide_Number = Guides_pages.Guide_page WHERE "
    "Sentences.Code = 2 ORDER BY Water.ID";
const QString kSearch = kIndexSelect +
    "WHERE Sentences.Code = 2 AND Yellow.Name_of_material LIKE ? ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key";

QString withoutLeft(QString sql) { return sql.replace("LEFT JOIN", "JOIN"); }

// Every value of every row, in order, as SQLite gives it for the text exactly as written.
QStringList rowsAsWritten(sqlite3* db, const Query& q) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = q.sql.toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (int i = 0; i < q.params.size(); ++i) {
        const QByteArray v = q.params[i].toString().toUtf8();
        sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    QStringList rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            cells << (sqlite3_column_type(st, c) == SQLITE_NULL
                          ? QStringLiteral("<null>")
                          : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        rows << cells.join(u'|');
    }
    sqlite3_finalize(st);
    return rows;
}

// The same through the engine, which runs the rewritten text.
QStringList rowsThroughEngine(const engine::Database& db, const Query& q) {
    engine::Recordset rs = db.OpenRecordset(q);
    QStringList rows;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (const QString& name : rs.fieldNames())
            cells << (rs.IsNull(name) ? QStringLiteral("<null>") : rs.Field(name).toString());
        rows << cells.join(u'|');
    }
    return rows;
}

// Rows for every list: a material whose guide has no product-class line, one whose guide has
// two sentences, history rows in other case and one matching nothing.
const char* const kSmallGuidebook = R"sql(
INSERT INTO Yellow VALUES
  ('1005', 'Amoníaco anhidro', 125, 2, 2, 1, 'W', '', '', ''),
  ('1017', 'Cloro', 124, 3, 3, 1, '', '', '', ''),
  ('2810', 'Agente nervioso', 153, 4, 1, 1, '', 'Z', '', 'x'),
  ('1001', 'Acetileno', 116, 1, 4, 0, '', '', 'P', NULL),
  ('9999', 'Sin guía', 999, 5, 5, 0, '', 'Z', '', NULL);
INSERT INTO Sentences VALUES (1, 'GASES - TÓXICOS', 2), (2, 'GASES - OXIDANTES', 2), (3, 'Texto', 0),
  (4, 'MATERIALES TÓXICOS', 2), (5, 'GASES - INFLAMABLES', 2);
INSERT INTO Guides_pages VALUES (1, 125, 1), (2, 125, 3), (3, 124, 2), (4, 153, 4), (5, 116, 5), (6, 999, 3);
INSERT INTO Water (ID, First_product, First_ID, First_name_search) VALUES ('1005', 'Amoníaco', '1005', 'Amoníaco anhidro'),
  ('9999', 'Cloro', '1017', 'Cloro');
INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1005', 'AMONÍACO ANHIDRO', 1, 1), ('1017', 'cloro', 0, 0),
  ('1234', 'Desconocido', 0, 1), ('9999', 'Sin guía', 0, 1);
)sql";

}  // namespace

TEST(InnerJoins, LeftJoinsThatCannotAddARowBecomeInnerJoins) {
    const std::pair<QString, QString> cases[] = {
        // the lists of the program: every left join is required by "Sentences.Code = 2"
        {kNumberView, withoutLeft(kNumberView)},
        {kChemicalView, withoutLeft(kChemicalView)},
        {kSearch, withoutLeft(kSearch)},
        {kHistory, withoutLeft(kHistory)},
        {kWaterList, withoutLeft(kWaterList)},
        // only the joins whose right side the condition needs
        {"SELECT * FROM A LEFT JOIN B ON A.x = B.x LEFT JOIN C ON A.y = C.y WHERE C.z = 1",
         "SELECT * FROM A LEFT JOIN B ON A.x = B.x JOIN C ON A.y = C.y WHERE C.z = 1"},
        {"SELECT * FROM A LEFT OUTER JOIN B ON A.x = B.x WHERE B.z LIKE ?", "SELECT * FROM A JOIN B ON A.x = B.x WHERE B.z LIKE ?"},
        {"SELECT * FROM A AS a1 LEFT JOIN B b1 ON a1.x = b1.x WHERE b1.z <> 'q'",
         "SELECT * FROM A AS a1 JOIN B b1 ON a1.x = b1.x WHERE b1.z <> 'q'"},
        {"select * from A left join [B] on A.x = [B].x where [b].z = 1", "select * from A join [B] on A.x = [B].x where [b].z = 1"},
        // an inner join's ON condition needs its tables too
        {"SELECT * FROM (A LEFT JOIN B ON A.x = B.x) INNER JOIN C ON B.y = C.y WHERE A.q = 1",
         "SELECT * FROM (A JOIN B ON A.x = B.x) INNER JOIN C ON B.y = C.y WHERE A.q = 1"},
        // a left join kept: what is inside it still may miss
        {"SELECT * FROM A LEFT JOIN (B LEFT JOIN C ON B.y = C.y) ON A.x = B.x WHERE A.q = 1",
         "SELECT * FROM A LEFT JOIN (B LEFT JOIN C ON B.y = C.y) ON A.x = B.x WHERE A.q = 1"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(engine::innerJoinsWhereRequired(in), out) << in.toStdString();

    // Conditions a missing row can satisfy, and texts not followed, stay as written.
    const QString unchanged[] = {
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE A.z = 1",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE B.z = 1 OR A.z = 1",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE B.z IS NULL",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE B.z IS NOT 2",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE NOT B.z = 1",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE B.z NOT LIKE ?",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE coalesce(B.z, 1) = 1",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE (B.z = 1 OR 1 = 1)",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x",
        "SELECT * FROM A LEFT JOIN B USING (x) WHERE B.z = 1",
        "SELECT * FROM A NATURAL LEFT JOIN B WHERE B.z = 1",
        "SELECT * FROM A, B LEFT JOIN C ON B.x = C.x WHERE C.z = 1",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE B.z IN (SELECT 1)",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE B.z = 1 -- note\n",
        "SELECT * FROM A LEFT JOIN B ON A.x = B.x WHERE B.z = 1 UNION SELECT * FROM C",
        "SELECT 'LEFT JOIN' FROM A WHERE A.x = 1",
        "DELETE FROM Summary WHERE Key = ?",
        "INSERT INTO Summary (ID, Name) VALUES (?, ?)",
    };
    for (const QString& sql : unchanged) EXPECT_EQ(engine::innerJoinsWhereRequired(sql), sql) << sql.toStdString();
}

// The three index views, a search, the history and the water list give the same rows in the
// same order as their texts as written, on a small guidebook with the edge cases, the sample
// guidebook and one of a real guidebook's size.
TEST(InnerJoins, ListsGetTheRowsOfTheirQueriesAsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString small = dir.filePath("small.mdb");
    createDatabase(small, kSmallGuidebook);
    const QString sample = QString::fromStdString(makeSampleDatabase(dir.path()));
    addRows(sample.toStdString(), "INSERT INTO Summary (ID, Name, High_green, Bold) SELECT ID, "
                                  "Name_of_material, Yellow_Key % 2, 1 FROM Yellow WHERE Yellow_Key % 7 = 0");
    const QString fullSize = dir.filePath("full.mdb");
    databuilder::buildFullSizeDatabase(fullSize.toStdString(), 1);

    const Query lists[] = {Query(kNumberView), Query(kNameView), Query(kChemicalView), Query(kHistory),
                           Query(kWaterList), Query(kSearch, {"*o*"})};
    for (const QString& path : {small, sample, fullSize}) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        engine::registerExtensions(raw);
        const engine::Database db = engine::Database::open(path);
        for (const Query& q : lists) {
            const QStringList expected = rowsAsWritten(raw, q);
            EXPECT_FALSE(expected.isEmpty()) << path.toStdString() << ": " << q.sql.toStdString();
            EXPECT_EQ(rowsThroughEngine(db, q), expected) << path.toStdString() << ": " << q.sql.toStdString();
        }
        sqlite3_close(raw);
    }

    // On the full-size guidebook the index views no longer walk the whole material table.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(fullSize.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    engine::registerExtensions(raw);
    for (const QString& view : {kNumberView, kNameView, kChemicalView}) {
        const QStringList plan = rowsAsWritten(raw, Query("EXPLAIN QUERY PLAN " + engine::translateSql(view)));
        EXPECT_FALSE(plan.join('\n').contains("SCAN Yellow")) << plan.join('\n').toStdString();
    }
    sqlite3_close(raw);
}

// A SELECT DISTINCT runs without its DISTINCT when SQLite's plan is otherwise the same, and the
// rows are checked for repeats instead: which texts lose it, and that the rows (which of the
// repeated rows is kept included) and their order are those of the text as written.
TEST(Distinct, RunsWithoutItsDistinctOnlyWhereNoRowsRepeat) {
    const std::pair<QString, QString> rewritten[] = {
        {"SELECT DISTINCT a FROM T ORDER BY k", "SELECT a FROM T ORDER BY k"},
        {"select distinct\n  T.*, U.b from T join U on T.k = U.k", "select T.*, U.b from T join U on T.k = U.k"},
    };
    for (const auto& [in, out] : rewritten) EXPECT_EQ(engine::withoutDistinct(in), out) << in.toStdString();
    const QString kept[] = {
        "SELECT a FROM T",
        "SELECT ALL a FROM T",
        "SELECT DISTINCT a FROM T ORDER BY a LIMIT 2",
        "SELECT DISTINCT a FROM T LIMIT 2 OFFSET 1",
        "SELECT DISTINCT a FROM T UNION SELECT b FROM T",
        "SELECT DISTINCT a FROM T WHERE k IN (SELECT k FROM T)",
        "SELECT DISTINCT a FROM T -- a note",
        "DELETE FROM T",
    };
    for (const QString& sql : kept) EXPECT_TRUE(engine::withoutDistinct(sql).isEmpty()) << sql.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("distinct.mdb");
    // Rows equal to a DISTINCT but not alike: other case, trailing blanks under RTRIM, 1 and 1.0.
    createDatabase(path, R"sql(
        CREATE TABLE T (k INTEGER, a TEXT COLLATE NOCASE_ES, b TEXT COLLATE RTRIM, n, bin TEXT);
        INSERT INTO T VALUES (1, 'Cloro', 'x', 1, 'Cloro'), (2, 'CLORO', 'x ', 1.0, 'CLORO'),
          (3, 'cloro', 'x', 2, 'cloro'), (4, 'Ácido', 'y', NULL, 'Ácido'), (5, 'ÁCIDO', 'y  ', NULL, 'ácido'),
          (6, 'Sin par', 'z', 3, 'Sin par'), (7, 'Sin par', 'z', 3, 'Sin par');
    )sql");
    const engine::Database db = engine::Database::open(path);
    QStringList run;
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, [](unsigned, void* context, void* statement, void*) {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        if (sql.contains(" FROM T") && !sql.startsWith("EXPLAIN")) static_cast<QStringList*>(context)->append(sql);
        return 0;
    }, &run);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    engine::registerExtensions(raw);

    // What runs: the text without DISTINCT, then the text as written when two rows could be
    // equal, or only the text as written when SQLite would plan the two apart.
    enum Runs { WithoutDistinct, Both, AsWritten };
    const struct {
        Query query;
        Runs runs;
    } cases[] = {
        {Query("SELECT DISTINCT k, a FROM T ORDER BY a, k"), WithoutDistinct},
        {Query("SELECT DISTINCT k, bin FROM T WHERE k < ? ORDER BY bin", {"7"}), WithoutDistinct},
        {Query("SELECT DISTINCT a FROM T ORDER BY k"), Both},
        {Query("SELECT DISTINCT a, k < 3 FROM T ORDER BY a DESC"), Both},
        {Query("SELECT DISTINCT b FROM T ORDER BY k DESC"), Both},
        {Query("SELECT DISTINCT n FROM T WHERE k < 3"), Both},
        {Query("SELECT DISTINCT k > 3, k FROM T ORDER BY k"), WithoutDistinct},
        {Query("SELECT DISTINCT n, a FROM T WHERE k < 4 ORDER BY k"), Both},
        {Query("SELECT DISTINCT bin FROM T WHERE k > ? ORDER BY k", {"4"}), Both},
        {Query("SELECT DISTINCT bin FROM T WHERE k < 4"), Both},  // equal only once case is ignored
        {Query("SELECT DISTINCT bin FROM T ORDER BY bin"), AsWritten},
    };
    for (const auto& c : cases) {
        run.clear();
        EXPECT_EQ(rowsThroughEngine(db, c.query).join(" / ").toStdString(),
                  rowsAsWritten(raw, c.query).join(" / ").toStdString()) << c.query.sql.toStdString();
        QStringList expected;
        if (c.runs != AsWritten) expected << engine::withoutDistinct(c.query.sql);
        if (c.runs != WithoutDistinct) expected << c.query.sql;
        EXPECT_EQ(run.join('\n').toStdString(), expected.join('\n').toStdString());
    }
    sqlite3_close(raw);
}
