// The lists' queries are written with inner joins where every listed row needs the joined row
// (SQLite plans them from the small side). Each must list the same rows, in the same order, as
// the query in its long form: left joins whose right side the WHERE requires, and DISTINCT.
// Both run on a bare SQLite connection with only the program's text rules registered, so what
// is compared is SQLite's own answer to each text.
//
// The order that counts is the query's ORDER BY: rows it leaves tied may come in either order,
// so within a run of rows with equal sort keys the rows are compared as a set. A query without
// ORDER BY (the long form of the history) is compared as a set as a whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <sqlite3.h>

#include "DatabaseBuilder.h"
#include "engine/Database.h"
#include "guides/frmGuide.h"
#include "lookup/MaterialRow.h"
#include "lookup/frmPages.h"
#include "lookup/frmSummary.h"
#include "support/SampleDatabase.h"
#include "tables/frmWater.h"

namespace {

// ---- the long forms ----

// A material with its guide's product-class line, through left joins.
const QString kLongIndexSelect = QStringLiteral(
    "SELECT DISTINCT Yellow.*, Sentences.Sentences FROM (Yellow LEFT JOIN Guides_pages ON "
    "Yellow.Guide_Number = Guides_pages.Guide_page) LEFT JOIN Sentences ON Guides_pages.Sentences_key = "
    "Sentences.Key ");

const QString kLongNumberIndex = kLongIndexSelect + "WHERE Sentences.Code = 2 ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key";
const QString kLongNameIndex = kLongIndexSelect + "WHERE Sentences.Code = 2 ORDER BY Yellow.Blue_Key, Yellow.Yellow_Key";
const QString kLongChemicalIndex = kLongIndexSelect +
    "WHERE (Sentences.Code = 2 and Yellow.Chemical_Warfare = 'Z') ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key";

// The index narrowed by a condition, joined by AND to the sentence condition.
QString longNarrowedIndex(const QString& condition, const QString& orderBy)
{
    return kLongIndexSelect + "WHERE Sentences.Code = 2 AND (" + condition + ") ORDER BY " + orderBy;
}

const QString kLongHistory = QStringLiteral(
    "SELECT DISTINCT Summary.*, Yellow.Guide_Number, Sentences.Sentences, Yellow.PIH, Yellow.Water_reactive, "
    "Yellow.Chemical_Warfare, Yellow.Polymerization, Yellow.Supp_text FROM Summary LEFT JOIN (Yellow LEFT "
    "JOIN(Guides_pages LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key) ON "
    "Yellow.Guide_Number = Guides_pages.Guide_page) ON (Summary.ID = Yellow.ID) AND (Summary.Name = "
    "Yellow.Name_of_material) WHERE Sentences.Code = 2");

const QString kLongWaterSelect = QStringLiteral(
    "SELECT DISTINCT Water.*, Yellow.Name_of_material, Yellow.Guide_Number, Yellow.PIH, Sentences.Sentences "
    "FROM (Water LEFT JOIN Yellow ON Water.ID = Yellow.ID) LEFT JOIN (Guides_pages LEFT JOIN Sentences ON "
    "Guides_pages.Sentences_key = Sentences.Key) ON Yellow.Guide_Number = Guides_pages.Guide_page WHERE "
    "Sentences.Code = 2");
const QString kLongWaterList = kLongWaterSelect + " ORDER BY Water.ID";
const QString kLongWaterOfOne = kLongWaterSelect + " AND Water.ID = ? ORDER BY Water.ID";

const QString kLongGuideList = QStringLiteral(
    "SELECT DISTINCT Guides_pages.Key, Guides_pages.Guide_page, Sentences.Sentences FROM Guides_pages LEFT "
    "JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE Sentences.Code = 2 ORDER BY "
    "Guides_pages.Guide_page");

// ---- the databases ----

// History rows for the sample, which ships with none: every fifth material, one of them twice.
const char* const kSampleHistory =
    "INSERT INTO Summary (ID, Name, High_green, Bold) "
    "SELECT ID, Name_of_material, Yellow_Key % 2, 1 FROM Yellow WHERE Yellow_Key % 5 = 0 ORDER BY Yellow_Key DESC;"
    "INSERT INTO Summary (ID, Name, High_green, Bold) SELECT ID, Name_of_material, 1, 0 FROM Yellow WHERE Yellow_Key = 10;";

// What the lists meet at their edges, added to the sample: names equal but for case, a guide
// without its product-class line and one without a page, a guide with two product-class lines
// and one that places its line twice, rows tied on every sort key, Null fields and sort keys,
// history and water rows that match two spellings of one name or nothing at all.
const char* const kEdgeRows =
    // Guides: 180 has a page but no product-class line; 129 gets a second line; 128 places its
    // line twice; 130 places a sentence that does not exist; 131 one without a role.
    "INSERT INTO Sentences (Key, Code, Sentences) VALUES (90001, 0, 'Texto simple'), "
    "  (90002, 2, 'Otra línea de clase'), (90003, NULL, 'Sin función');"
    "INSERT INTO Guides_pages (Key, Guide_page, Sentences_key) VALUES (90001, 180, 90001), (90003, 129, 90002), "
    "  (90004, 130, 999999), (90005, 131, 90003);"
    "INSERT INTO Guides_pages (Key, Guide_page, Sentences_key) SELECT 90002, 128, Sentences.Key FROM Guides_pages "
    "  JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE Guide_page = 128 AND Code = 2 LIMIT 1;"
    "INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH, Water_reactive, "
    "  Chemical_Warfare, Polymerization, Supp_text) VALUES "
    "  ('9001', 'Prueba Acetona', 128, 90001, 90001, 0, 'W', '', '', ''),"
    "  ('9001', 'PRUEBA ACETONA', 128, 90001, 90001, 0, 'W', '', '', ''),"
    "  ('9001', 'prueba acetona', 129, 90001, 90001, 0, 'W', '', '', ''),"
    "  ('9002', 'Prueba sin línea', 180, 90002, 90002, 1, '', '', '', ''),"
    "  ('9003', 'Prueba sin página', 199, 90003, 90003, 0, '', '', '', ''),"
    "  ('9004', 'Prueba empate', 128, 90004, 90005, 0, 'W', '', '', ''),"
    "  ('9004', 'Prueba empate dos', 128, 90004, 90004, 0, 'W', '', '', ''),"
    "  ('9005', 'Empate total A', 130, 90006, 90006, 1, '', 'Z', '', ''),"
    "  ('9005', 'Empate total B', 130, 90006, 90006, 1, '', 'z', 'P', 'x'),"
    "  ('9006', NULL, 131, 90007, 90007, NULL, NULL, 'Z', NULL, NULL),"
    "  ('9006', 'Prueba nula', NULL, 90008, 90008, NULL, NULL, NULL, NULL, NULL),"
    "  ('9007', 'Prueba sin clave', 129, NULL, NULL, 0, '', 'Z', '', ''),"
    "  ('9007', 'Prueba sin clave dos', 129, NULL, NULL, 0, '', 'Z', '', ''),"
    "  ('9008', 'Ácido de prueba', 129, 90009, 90009, 0, '', '', '', ''),"
    "  ('9008', 'ÁCIDO DE PRUEBA', 129, 90009, 90009, 0, '', '', '', '');"
    "INSERT INTO Water (ID, First_product, First_ID, First_name_search, Second_product, Second_ID, "
    "  Second_name_search, Third_product, Third_ID, Third_name_search) VALUES "
    "  ('9001', 'Gas A', '9004', 'Prueba empate', '', '', '', '', '', ''),"
    "  ('9004', 'Gas B', '9001', 'prueba acetona', 'Gas C', '9005', 'Empate total A', NULL, NULL, NULL),"
    "  ('8999', 'Gas sin material', '', '', '', '', '', '', '', ''),"
    "  ('9006', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    "  ('9008', 'Gas D', '', '', '', '', '', '', '', '');"
    "INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('9001', 'prueba acetona', 1, 1), "
    "  ('9004', 'Prueba empate', 1, 0), ('9004', 'PRUEBA EMPATE', 0, 1), ('9002', 'Prueba sin línea', 0, 1), "
    "  ('9099', 'Nada', 0, 1), (NULL, NULL, 0, 1), ('9006', NULL, 0, 1), ('9005', 'Empate total B', 0, 1), "
    "  ('9008', 'ácido de prueba', 0, 1), ('9001', 'prueba acetona', 1, 1);";

// Each database is built once for the whole suite: the tests only read.
std::string databasePath(const std::string& kind)
{
    static QTemporaryDir dir;
    static std::map<std::string, std::string> built;
    if (auto it = built.find(kind); it != built.end())
        return it->second;
    std::string path;
    if (kind == "fullsize") {
        path = QDir(dir.path()).filePath("fullsize.mdb").toStdString();
        databuilder::buildFullSizeDatabase(path, 11);
    } else {
        const QString sub = QDir(dir.path()).filePath(QString::fromStdString(kind));
        QDir().mkpath(sub);
        path = makeSampleDatabase(sub);
        addRows(path, kSampleHistory);
        if (kind == "edge")
            addRows(path, kEdgeRows);
    }
    return built[kind] = path;
}

// ---- running a text on a bare connection ----

using Row = std::vector<QVariant>;

struct Result {
    QStringList columns;
    std::vector<Row> rows;
};

class Connection {
public:
    explicit Connection(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error(path + ": cannot open");
        engine::registerExtensions(db_);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Result run(const QString& sql, const QVector<QVariant>& params) const
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + text.toStdString());
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else
                sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        Result r;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            r.columns << QString::fromUtf8(sqlite3_column_name(st, c));
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < r.columns.size(); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL: row.emplace_back(); break;
                case SQLITE_INTEGER: row.emplace_back(qlonglong(sqlite3_column_int64(st, c))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
                default:
                    row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
                }
            }
            r.rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + text.toStdString());
        return r;
    }

    // The first value of a one-column query, as text.
    QString value(const QString& sql) const
    {
        const Result r = run(sql, {});
        return r.rows.empty() || r.rows[0][0].isNull() ? QString() : r.rows[0][0].toString();
    }

private:
    sqlite3* db_ = nullptr;
};

QString show(const Row& row)
{
    QStringList parts;
    for (const QVariant& v : row)
        parts << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
    return parts.join(" | ");
}

// The values of the named columns, the sort key of a row.
Row keyOf(const Result& r, const Row& row, const QStringList& keyColumns)
{
    Row key;
    for (const QString& c : keyColumns)
        key.push_back(row[r.columns.indexOf(c)]);
    return key;
}

// Compares two sort keys as an ascending ORDER BY does: Null first, then by value.
int compareKeys(const Row& a, const Row& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].isNull() || b[i].isNull()) {
            if (a[i].isNull() != b[i].isNull())
                return a[i].isNull() ? -1 : 1;
            continue;
        }
        const QPartialOrdering order = QVariant::compare(a[i], b[i]);
        if (order == QPartialOrdering::Less)
            return -1;
        if (order == QPartialOrdering::Greater)
            return 1;
    }
    return 0;
}

// The rows as runs of equal sort keys, each run as sorted texts; with no sort key, one run.
std::vector<std::pair<QString, QStringList>> runsOf(const Result& r, const QStringList& keyColumns)
{
    std::vector<std::pair<QString, QStringList>> runs;
    for (const Row& row : r.rows) {
        const QString key = show(keyOf(r, row, keyColumns));
        if (runs.empty() || runs.back().first != key)
            runs.push_back({key, {}});
        runs.back().second << show(row);
    }
    for (auto& run : runs)
        run.second.sort();
    return runs;
}

// ---- the table of cases ----

struct Case {
    QString name;
    engine::Query windowQuery;  // as the window sends it
    QString longForm;           // the same list in its long form, with the same values
    QStringList sortKeys;       // the result columns of the long form's ORDER BY
    QStringList windowOrder;    // the columns the window's list is ordered by
};

std::vector<Case> casesFor(const Connection& db)
{
    // Values taken from the database itself, so that every case finds rows in every database.
    const QString name = db.value("SELECT Name_of_material FROM Yellow WHERE Yellow_Key = 10");
    const QString id1 = db.value("SELECT ID FROM Yellow WHERE Yellow_Key = 3");
    const QString id2 = db.value("SELECT ID FROM Yellow WHERE Yellow_Key = 20");
    const QString guide = db.value("SELECT Guide_Number FROM Yellow WHERE Yellow_Key = 7");
    const QString gas1 = db.value("SELECT First_name_search FROM Water ORDER BY ID LIMIT 1");
    const QString gas2 = db.value("SELECT Second_name_search FROM Water WHERE Second_product <> '' ORDER BY ID LIMIT 1");
    const QString firstWater = db.value("SELECT ID FROM Water ORDER BY ID LIMIT 1");
    const QString lastWater = db.value("SELECT ID FROM Water ORDER BY ID DESC LIMIT 1");
    const QString part = name.left(3);

    const QStringList byNumber{"Yellow_Key", "Blue_Key"};
    const QStringList byName{"Blue_Key", "Yellow_Key"};
    auto narrowed = [](const QString& caseName, const QString& condition, const QVector<QVariant>& values,
                       const QString& orderBy, const QStringList& keys) {
        return Case{caseName, lookup::indexQuery(engine::Query(condition, values), orderBy),
                    longNarrowedIndex(condition, orderBy), keys, keys};
    };
    const QString nameIs = "Yellow.Name_of_material = ?";
    const QString nameLike = "Yellow.Name_of_material LIKE ?";
    const QString idIs = "Yellow.ID = ?";

    std::vector<Case> cases = {
        {"index by number", lookup::indexViewQuery(lookup::IndexView::Number), kLongNumberIndex, byNumber, byNumber},
        {"index by name", lookup::indexViewQuery(lookup::IndexView::Name), kLongNameIndex, byName, byName},
        {"chemical agents", lookup::indexViewQuery(lookup::IndexView::Chemical), kLongChemicalIndex, byNumber, byNumber},
        narrowed("search: name contains", nameLike, {"*" + part + "*"}, "Yellow.Yellow_Key", {"Yellow_Key"}),
        narrowed("search: name begins with", nameLike, {part + "*"}, "Yellow.Blue_Key", {"Blue_Key"}),
        narrowed("search: name is", nameIs, {name}, "Yellow.Blue_Key", {"Blue_Key"}),
        narrowed("search: numbers", idIs + " OR " + idIs, {id1, id2}, "Yellow.Yellow_Key", {"Yellow_Key"}),
        narrowed("search: name or numbers", nameLike + " OR " + idIs + " OR " + idIs, {"*" + part + "*", id1, id2},
                 "Yellow.Blue_Key", {"Blue_Key"}),
        narrowed("search: a number never listed", idIs, {"0000"}, "Yellow.Yellow_Key", {"Yellow_Key"}),
        narrowed("search: guide", "Yellow.Guide_Number LIKE ?", {guide}, "Yellow.Yellow_Key", {"Yellow_Key"}),
        narrowed("index of a row's gases", nameIs + " OR " + nameIs, {gas1, gas2},
                 "Yellow.Yellow_Key, Yellow.Blue_Key", byNumber),
        // The long form of the history asks for no order; the window lists the rows as recorded.
        {"history", historyQuery(), kLongHistory, {}, {"Key"}},
        {"water-reactive list", waterListQuery(), kLongWaterList, {"ID"}, {"ID"}},
        {"guide chooser", guideListQuery(), kLongGuideList, {"Guide_page"}, {"Guide_page"}},
    };
    for (const QString& id : {firstWater, lastWater, QStringLiteral("9001"), QStringLiteral("0000")}) {
        cases.push_back({"water-reactive list of " + id, Water_list_of_one(id), kLongWaterOfOne, {"ID"}, {"ID"}});
    }
    return cases;
}

// Runs one case's two texts and compares their rows.
void expectSameList(const Connection& db, const Case& c)
{
    const Result window = db.run(c.windowQuery.sql, c.windowQuery.params);
    const Result longForm = db.run(c.longForm, c.windowQuery.params);

    EXPECT_EQ(window.columns, longForm.columns);
    ASSERT_EQ(window.rows.size(), longForm.rows.size());
    // The sort keys come in the same sequence, and each run of equal keys holds the same rows.
    const auto windowRuns = runsOf(window, c.sortKeys);
    const auto longRuns = runsOf(longForm, c.sortKeys);
    ASSERT_EQ(windowRuns.size(), longRuns.size());
    for (size_t i = 0; i < windowRuns.size(); ++i) {
        ASSERT_EQ(windowRuns[i].first, longRuns[i].first) << "run " << i;
        EXPECT_EQ(windowRuns[i].second, longRuns[i].second) << "rows with keys " << windowRuns[i].first.toStdString();
    }
    // The window's own order holds: no row sorts before the one above it.
    for (size_t i = 1; i < window.rows.size(); ++i) {
        const Row above = keyOf(window, window.rows[i - 1], c.windowOrder);
        const Row row = keyOf(window, window.rows[i], c.windowOrder);
        ASSERT_LE(compareKeys(above, row), 0) << (show(above) + " above " + show(row)).toStdString();
    }
}

class ListQueries : public ::testing::TestWithParam<const char*> {};

TEST_P(ListQueries, ListTheRowsOfTheirLongFormInItsOrder)
{
    const Connection db(databasePath(GetParam()));
    for (const Case& c : casesFor(db)) {
        SCOPED_TRACE(c.name.toStdString());
        expectSameList(db, c);
    }
}

// The edge cases above are really in the edge database's lists, so the comparison meets them.
TEST(ListQueriesEdges, TheEdgeDatabaseHoldsTheCasesTheComparisonIsAbout)
{
    const Connection db(databasePath("edge"));
    auto count = [&](const engine::Query& q) { return db.run(q.sql, q.params).rows.size(); };
    auto countOf = [&](const QString& sql) { return db.run(sql, {}).rows.size(); };
    const engine::Query index = lookup::indexViewQuery(lookup::IndexView::Number);
    // Three spellings of one name, two on guide 128 (placing its line twice): one row for those two
    // under the case-blind comparison, and the spelling on guide 129 once per product-class line.
    EXPECT_EQ(countOf("SELECT * FROM (" + index.sql + ") WHERE ID = '9001'"), 3u);
    // Materials whose guide has no product-class line, or no page, or no guide: not listed.
    EXPECT_EQ(countOf("SELECT * FROM (" + index.sql + ") WHERE ID IN ('9002', '9003') OR Guide_Number IS NULL"), 0u);
    // Rows tied on both sort keys, and rows with Null keys, are listed.
    EXPECT_EQ(countOf("SELECT * FROM (" + index.sql + ") WHERE ID IN ('9005', '9007')"), 6u);
    EXPECT_EQ(count(lookup::indexViewQuery(lookup::IndexView::Chemical)),
              size_t(countOf("SELECT * FROM (" + index.sql + ") WHERE Chemical_Warfare = 'Z'")));
    // The history: a row per recorded material that is still listed, whatever the case of its name.
    EXPECT_EQ(countOf("SELECT * FROM (" + historyQuery().sql + ") WHERE ID BETWEEN '9001' AND '9099'"), 11u);
    // The water-reactive list: a material without an index row is left out.
    EXPECT_EQ(countOf("SELECT * FROM (" + waterListQuery().sql + ") WHERE ID = '8999'"), 0u);
    EXPECT_GE(countOf("SELECT * FROM (" + waterListQuery().sql + ") WHERE ID = '9004'"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Databases, ListQueries, ::testing::Values("sample", "fullsize", "edge"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
