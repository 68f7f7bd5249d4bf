// The SQL of the windows: its statement forms, the Spanish case rule, the LIKE wildcards,
// values that stay values, and the errors of SQL the engine cannot run.
#include "EngineTestSupport.h"

using namespace enginetest;
using engine::Query;
using engine::Recordset;

namespace {

// Inserted by position into all ten Yellow columns. Material '9999' has guide 999, which has no
// Guides_pages row, so every query filtered on Sentences.Code = 2 drops it. Guide 125 has two
// pages, with sentences 1 (code 2) and 3 (code 0), so only one survives that filter. Summary names
// differ from Yellow names only in case ('AMONÍACO ANHIDRO', 'cloro'), and '1234' has no Yellow
// row at all. Green IDs are given as numbers and its distances as text.
const char* const kGuideRows = R"sql(
INSERT INTO Yellow VALUES
  ('1005', 'Amoníaco anhidro', 125, 2, 2, 1, 'W', NULL, NULL, ''),
  ('1017', 'Cloro', 124, 3, 3, 1, NULL, NULL, NULL, ''),
  ('2810', 'Agente nervioso', 153, 4, 1, 1, NULL, 'Z', NULL, 'x'),
  ('1001', 'Acetileno', 116, 1, 4, 0, NULL, NULL, 'P', NULL),
  ('9999', 'Sin guía', 999, 5, 5, 0, NULL, NULL, NULL, NULL);
INSERT INTO Sentences VALUES (1, 'GASES - TÓXICOS', 2), (2, 'GASES - OXIDANTES', 2), (3, 'Texto', 0),
  (4, 'MATERIALES TÓXICOS', 2), (5, 'GASES - INFLAMABLES', 2);
INSERT INTO Guides_pages VALUES (1, 125, 1), (2, 125, 3), (3, 124, 2), (4, 153, 4), (5, 116, 5);
INSERT INTO Water (ID, First_product, First_ID, First_name_search) VALUES ('1005', 'Amoníaco', '1005', 'Amoníaco anhidro');
INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) VALUES
  (1017, 'Cloro', '60'), (1005, 'Amoníaco anhidro (cuando es derramado en el agua)', '30'), (1005, 'Amoníaco anhidro', '');
INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1005', 'AMONÍACO ANHIDRO', 1, 1), ('1017', 'cloro', 0, 0),
  ('1234', 'Desconocido', 0, 1);
)sql";

// The WHERE on Sentences.Code after the LEFT JOINs drops every Yellow row whose guide finds no
// sentence, because its Code is Null. The text ends without a space, so callers append their ORDER
// BY with a leading one.
const QString kIndexQuery =
    "SELECT DISTINCT Yellow.*, Sentences.Sentences FROM (Yellow LEFT JOIN Guides_pages ON Yellow.Guide_Number = "
    "Guides_pages.Guide_page) LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE Sentences.Code = 2";

}  // namespace

// Each test starts from a database filled with kGuideRows, so a test may delete or add rows
// without affecting the others.
class SqlTest : public EngineTest {
protected:
    void SetUp() override { openWith(kGuideRows); }
};

// Ordered by Yellow_Key the keys are 1001(1), 1005(2), 1017(3), 2810(4), with 9999 filtered out.
// Ordered by Blue_Key the names come out as 2810(1), 1005(2), 1017(3), 1001(4).
TEST_F(SqlTest, QueriesOfTheWindowsRunAsWritten) {
    EXPECT_EQ(column(kIndexQuery + " ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key", "ID"),
              QStringList({"1001", "1005", "1017", "2810"}));
    EXPECT_EQ(column(kIndexQuery + " ORDER BY Yellow.Blue_Key, Yellow.Yellow_Key", "Name_of_material"),
              QStringList({"Agente nervioso", "Amoníaco anhidro", "Cloro", "Acetileno"}));
    // Only 2810 has Chemical_Warfare 'Z'. Its guide 153 leads to page 4, then sentence 4,
    // "MATERIALES TÓXICOS".
    Recordset chem = db.OpenRecordset(Query(
        "SELECT DISTINCT Yellow.*, Sentences.Sentences FROM (Yellow LEFT JOIN Guides_pages ON Yellow.Guide_Number = "
        "Guides_pages.Guide_page) LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE "
        "(Sentences.Code = 2 and Yellow.Chemical_Warfare = 'Z') ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key"));
    ASSERT_EQ(chem.RecordCount(), 1);
    EXPECT_EQ(chem.Text("ID"), "2810");
    EXPECT_EQ(chem.Text("Sentences"), "MATERIALES TÓXICOS");
    // Guide_Number must come back as an integer kind, not as text.
    EXPECT_EQ(chem.Field("Guide_Number"), QVariant(qlonglong(153)));

    // The history: Summary rows matched to Yellow by number and name, whatever their case.
    Recordset history = db.OpenRecordset(Query(
        "SELECT DISTINCT Summary.*, Yellow.Guide_Number, Sentences.Sentences, Yellow.PIH, Yellow.Water_reactive, "
        "Yellow.Chemical_Warfare, Yellow.Polymerization, Yellow.Supp_text FROM Summary LEFT JOIN (Yellow LEFT "
        "JOIN(Guides_pages LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key) ON Yellow.Guide_Number "
        "= Guides_pages.Guide_page) ON (Summary.ID = Yellow.ID) AND (Summary.Name = Yellow.Name_of_material) WHERE "
        "Sentences.Code = 2"));
    // The query has no ORDER BY, so the rows are sorted before comparing. '1234' finds no Yellow
    // row, so its Sentences is Null and the WHERE drops it. Water_reactive of 1017 is Null and
    // reads as "" through Text.
    QStringList rows;
    for (; !history.EOF_(); history.MoveNext())
        rows << history.Text("Key") + ":" + history.Text("Name") + ":" + history.Text("Guide_Number") + ":" +
                    history.Text("Sentences") + ":" + history.Text("Water_reactive");
    rows.sort();
    EXPECT_EQ(rows, QStringList({"1:AMONÍACO ANHIDRO:125:GASES - TÓXICOS:W", "2:cloro:124:GASES - OXIDANTES:"}));

    // The one Water row, 1005, reaches guide 125 through Yellow, and the Code filter keeps only
    // the sentence with code 2.
    Recordset water = db.OpenRecordset(Query(
        "SELECT DISTINCT Water.*, Yellow.Name_of_material, Yellow.Guide_Number, Yellow.PIH, Sentences.Sentences FROM "
        "(Water LEFT JOIN Yellow ON Water.ID = Yellow.ID) LEFT JOIN (Guides_pages LEFT JOIN Sentences ON "
        "Guides_pages.Sentences_key = Sentences.Key) ON Yellow.Guide_Number = Guides_pages.Guide_page WHERE "
        "Sentences.Code = 2 ORDER BY Water.ID"));
    ASSERT_EQ(water.RecordCount(), 1);
    EXPECT_EQ(water.Text("First_name_search"), "Amoníaco anhidro");
    EXPECT_EQ(water.Text("Sentences"), "GASES - TÓXICOS");

    // Page 2 (guide 125, sentence 3) has code 0 and drops out, but page 1 still lists guide 125.
    // That leaves four guide pages.
    EXPECT_EQ(column(Query("SELECT DISTINCT Guides_pages.Key, Guides_pages.Guide_page, Sentences.Sentences FROM "
                           "Guides_pages LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE "
                           "Sentences.Code = 2 ORDER BY Guides_pages.Guide_page"),
                     "Guide_page"),
              QStringList({"116", "124", "125", "153"}));

    // ID sorts first, so both 1005 rows come before 1017. "Amoníaco anhidro" precedes its longer
    // variant because it is a prefix of it.
    EXPECT_EQ(column(Query("SELECT * FROM Green ORDER BY ID, Name_of_material"), "Name_of_material"),
              QStringList({"Amoníaco anhidro", "Amoníaco anhidro (cuando es derramado en el agua)", "Cloro"}));
    // One Green row: the number given as text is compared as a number.
    Recordset green = db.OpenRecordset(Query(
        "SELECT * FROM Green WHERE ID = ? AND Name_of_material = ? ORDER BY ID, Name_of_material",
        {"1005", "amoníaco anhidro (cuando es derramado en el agua)"}));
    // The lowercase name still matches through the case rule. The other 1005 row has a different
    // name and is not counted.
    ASSERT_EQ(green.RecordCount(), 1);
    EXPECT_EQ(green.Text("SP_Isolate_meters"), "30");
}

// Setup leaves Summary keys 1 to 3, so the new row takes Key 4. Deleting Key 2 removes '1017' and
// keeps the rest in key order, and the Yellow count shows DELETE * FROM touched only Summary.
TEST_F(SqlTest, InsertAndDeleteStarFrom) {
    db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, ?, ?)", {"1001", "Acetileno", 0, 1}));
    EXPECT_EQ(column(Query("SELECT * FROM Summary ORDER BY Key"), "Key"), QStringList({"1", "2", "3", "4"}));
    db.Execute(Query("DELETE * FROM Summary WHERE Key = ?", {"2"}));
    EXPECT_EQ(column(Query("SELECT * FROM Summary ORDER BY Key"), "ID"), QStringList({"1005", "1234", "1001"}));
    db.Execute(Query("DELETE * FROM Summary"));
    EXPECT_EQ(db.OpenRecordset(Query("SELECT * FROM Summary")).RecordCount(), 0);
    EXPECT_EQ(db.OpenRecordset(Query("SELECT * FROM Yellow")).RecordCount(), 5);
}

// DELETE, an optional Table.* or *, and FROM are rewritten only as whole words outside
// single-quoted text, double quotes, brackets and line comments. Any whitespace between them,
// newlines included, collapses to one space. UNDELETE, DELETE_FLAG and FROMAGE are not whole words
// and stay as they are, and so do COUNT(*) and Yellow.* in a SELECT.
TEST(TranslateSql, RewritesDeleteStarOutsideQuotedText) {
    const std::pair<QString, QString> cases[] = {
        {"DELETE * FROM Summary", "DELETE FROM Summary"},
        {"delete  *  from Summary WHERE Key = ?", "delete from Summary WHERE Key = ?"},
        {"DELETE Summary.* FROM Summary", "DELETE FROM Summary"},
        {"DELETE\n*\nFROM Summary", "DELETE FROM Summary"},
        {"SELECT * FROM X WHERE a = 'DELETE * FROM Y'", "SELECT * FROM X WHERE a = 'DELETE * FROM Y'"},
        {"SELECT 'it''s', 'DELETE * FROM Y' FROM X", "SELECT 'it''s', 'DELETE * FROM Y' FROM X"},
        {"SELECT \"DELETE * FROM\" FROM [DELETE * FROM]", "SELECT \"DELETE * FROM\" FROM [DELETE * FROM]"},
        {"SELECT 1 -- DELETE * FROM X\n", "SELECT 1 -- DELETE * FROM X\n"},
        {"SELECT COUNT(*) FROM X", "SELECT COUNT(*) FROM X"},
        {"SELECT UNDELETE * FROM X", "SELECT UNDELETE * FROM X"},
        {"SELECT DELETE_FLAG * FROMAGE", "SELECT DELETE_FLAG * FROMAGE"},
        {"SELECT DISTINCT Yellow.*, x FROM Yellow", "SELECT DISTINCT Yellow.*, x FROM Yellow"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(engine::translateSql(in), out) << in.toStdString();
}

// Each case empties Sentences and stores one row, so each count is 0 or 1. Case is ignored for
// accented letters and Ñ, but accents are not: "acido" differs from "ácido". A trailing space also
// makes texts differ.
TEST_F(SqlTest, TextComparisonsIgnoreCaseOfSpanishLetters) {
    struct Case { QString a, b; bool equal; };
    const Case cases[] = {
        {"ÁCIDO", "ácido", true}, {"Ácido", "áCIDO", true}, {"ÑANDÚ", "ñandú", true}, {"ÜÉÍÓ", "üéíó", true},
        {"Cloro", "CLORO", true}, {"acido", "ácido", false}, {"nandu", "ñandú", false}, {"Cloro", "Cloro ", false},
    };
    for (const Case& c : cases) {
        db.Execute(Query("DELETE * FROM Sentences"));
        db.Execute(Query("INSERT INTO Sentences (Key, Sentences, Code) VALUES (1, ?, 0)", {c.a}));
        const int found = db.OpenRecordset(Query("SELECT * FROM Sentences WHERE Sentences = ?", {c.b})).RecordCount();
        EXPECT_EQ(found, c.equal ? 1 : 0) << c.a.toStdString() << " = " << c.b.toStdString();
        // A pattern with no wildcard must match the whole text under the same case rule as "=".
        const int liked = db.OpenRecordset(Query("SELECT * FROM Sentences WHERE Sentences LIKE ?", {c.b})).RecordCount();
        EXPECT_EQ(liked, c.equal ? 1 : 0) << c.a.toStdString() << " LIKE " << c.b.toStdString();
    }

    // Sorting keeps accented letters with their plain letter and puts "ñ" after "n".
    db.Execute(Query("DELETE * FROM Green"));
    // All rows share ID 1, so only the name decides the order. The expected list puts "acido"
    // right before "Ácido" and "nitrógeno" before "Ñandú".
    for (const char* name : {"Oro", "Ñandú", "nitrógeno", "Zinc", "Ácido", "acetona", "acido", "Agua"})
        db.Execute(Query("INSERT INTO Green (ID, Name_of_material) VALUES (1, ?)", {QString::fromUtf8(name)}));
    EXPECT_EQ(column(Query("SELECT * FROM Green ORDER BY ID, Name_of_material"), "Name_of_material"),
              QStringList({"acetona", "acido", "Ácido", "Agua", "nitrógeno", "Ñandú", "Oro", "Zinc"}));
}

// The names are chosen so that %, _, brackets, quotes, ; and # each occur in exactly one of them,
// and each of these must then match only literally.
TEST_F(SqlTest, LikeWildcardsAreStarAndQuestionMarkOnly) {
    const char* const names[] = {"50% solución", "50 solución", "a_b", "axb", "[x]", "x", "O'Brien", "say \"hi\"",
                                 "uno;dos", "#1", "a*b", "a?b", "Ácido sulfúrico", "ACIDO NITRICO"};
    db.Execute(Query("DELETE * FROM Sentences"));
    int key = 0;
    for (const char* n : names)
        db.Execute(Query("INSERT INTO Sentences (Key, Sentences, Code) VALUES (?, ?, 7)", {++key, QString::fromUtf8(n)}));
    auto like = [&](const QString& pattern) {
        QStringList found = column(Query("SELECT * FROM Sentences WHERE Code = 7 AND Sentences LIKE ? ORDER BY Key",
                                         {pattern}), "Sentences");
        return found;
    };
    auto contains = [&](const QString& word) { return like("*" + word + "*"); };

    EXPECT_EQ(contains("%"), QStringList({"50% solución"}));
    EXPECT_EQ(contains("_"), QStringList({"a_b"}));
    EXPECT_EQ(contains("[x]"), QStringList({"[x]"}));
    EXPECT_EQ(contains("'"), QStringList({"O'Brien"}));
    EXPECT_EQ(contains("\""), QStringList({"say \"hi\""}));
    EXPECT_EQ(contains(";"), QStringList({"uno;dos"}));
    EXPECT_EQ(contains("#"), QStringList({"#1"}));
    // "?" stands for any single character, a literal * or ? included. So every three-character
    // name from "a" to "b" matches, in Key order, which is insertion order.
    EXPECT_EQ(like("a?b"), QStringList({"a_b", "axb", "a*b", "a?b"}));
    EXPECT_EQ(like("x"), QStringList({"x"}));
    // "#1" and every other name have more than one character, so a lone "?" finds only "x".
    EXPECT_EQ(like("?"), QStringList({"x"}));
    EXPECT_EQ(like("áci*"), QStringList({"Ácido sulfúrico"}));
    EXPECT_EQ(like("ACI*"), QStringList({"ACIDO NITRICO"}));
    EXPECT_EQ(like("?cido*"), QStringList({"Ácido sulfúrico", "ACIDO NITRICO"})) << "? is one letter, not one byte";
    EXPECT_EQ(like("*SOLUCIÓN"), QStringList({"50% solución", "50 solución"}));
    // "*" alone matches every stored name, returned in insertion order.
    EXPECT_EQ(like("*"), QStringList(std::begin(names), std::end(names)));
    EXPECT_EQ(like("50%*"), QStringList({"50% solución"}));
    // An empty pattern matches only an empty text, and none is stored.
    EXPECT_EQ(like(""), QStringList());

    // NOT LIKE, numbers, Null operands and the ESCAPE form.
    EXPECT_EQ(column(Query("SELECT * FROM Yellow WHERE Guide_Number LIKE ? ORDER BY ID", {"125"}), "ID"),
              QStringList({"1005"}));
    // Of the 14 names, 8 contain no "o" in either case: a_b, axb, [x], x, say "hi", #1, a*b and
    // a?b. O'Brien and ACIDO NITRICO contain only an uppercase O. They are excluded only because
    // the case is ignored; with case counted the result would be 10.
    EXPECT_EQ(db.OpenRecordset(Query("SELECT * FROM Sentences WHERE Code = 7 AND Sentences NOT LIKE ?", {"*o*"}))
                  .RecordCount(), 8);
    // A Null on either side of LIKE yields Null. With ESCAPE '!', "!*" is a literal star, so 'a*b'
    // gives 1 and 'axb' gives 0.
    Recordset nulls = db.OpenRecordset(Query("SELECT ? LIKE ? AS A, ? LIKE ? AS B, 'a*b' LIKE 'a!*b' ESCAPE '!' AS C, "
                                             "'axb' LIKE 'a!*b' ESCAPE '!' AS D",
                                             {QVariant(), "*", "x", QVariant()}));
    EXPECT_TRUE(nulls.IsNull("A"));
    EXPECT_TRUE(nulls.IsNull("B"));
    EXPECT_EQ(nulls.Field("C"), QVariant(qlonglong(1)));
    EXPECT_EQ(nulls.Field("D"), QVariant(qlonglong(0)));
}

// A database chosen by the user may keep its texts in UTF-16. A blob in it is compared by LIKE as
// the text it holds, read as UTF-16: the length compared is that of the text, not of the blob.
TEST_F(EngineTest, LikeReadsABlobOfAUtf16DatabaseAsItsText) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file("utf16.mdb").toUtf8().constData(), &raw), SQLITE_OK);
    const int rc = sqlite3_exec(raw,
                                "PRAGMA encoding = 'UTF-16le';"
                                "CREATE TABLE Sentences (Key INTEGER, Sentences TEXT, Code INTEGER);"
                                "INSERT INTO Sentences VALUES (1, x'4100670075006100', 0);",  // "Agua"
                                nullptr, nullptr, nullptr);
    // The handle is closed before rc is checked, so a failed setup does not leave the file open.
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK);
    db = engine::Database::open(file("utf16.mdb"));
    // A pattern without "*" must cover the whole text, so the shorter "agu" gives 0 while the full
    // word matches both as text and as pattern.
    Recordset rs = db.OpenRecordset(Query("SELECT Sentences LIKE ? AS AsText, ? LIKE Sentences AS AsPattern, "
                                          "Sentences LIKE ? AS Shorter FROM Sentences",
                                          {"agua", "AGUA", "agu"}));
    EXPECT_EQ(rs.Field("AsText"), QVariant(qlonglong(1)));
    EXPECT_EQ(rs.Field("AsPattern"), QVariant(qlonglong(1)));
    EXPECT_EQ(rs.Field("Shorter"), QVariant(qlonglong(0)));
}

// Every value goes in as a bound parameter, so the quote, semicolon and comment marker are stored
// and found as plain text. Yellow still has 5 rows afterwards.
TEST_F(SqlTest, ValuesNeverBecomeSql) {
    const QString hostile = "x'); DELETE FROM Yellow; --";
    db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, ?, ?)", {"1", hostile, 0, 0}));
    EXPECT_EQ(column(Query("SELECT * FROM Summary WHERE Name = ?", {hostile}), "Name"), QStringList({hostile}));
    // No material name contains the text, so LIKE finds nothing.
    EXPECT_EQ(column(Query("SELECT * FROM Yellow WHERE Name_of_material LIKE ?", {"*" + hostile + "*"}), "ID"),
              QStringList());
    EXPECT_EQ(db.OpenRecordset(Query("SELECT * FROM Yellow")).RecordCount(), 5);
}

// Each case must throw base::Error with the expected number and a message containing the fragment.
// If nothing is thrown, ADD_FAILURE marks the case. The parameter count must equal the number of
// placeholders exactly, too few or too many, and ESCAPE takes a single character.
TEST_F(SqlTest, SqlThatCannotRunRaisesNumberedErrors) {
    struct Case { const char* sql; QVector<QVariant> values; int number; const char* message; };
    const Case cases[] = {
        {"SELECT * FROM Nowhere", {}, base::err::DbTableNotFound, "no such table"},
        {"SELECT Missing_field FROM Yellow", {}, base::err::DbSyntaxError, "no such column"},
        {"SELECT * FORM Yellow", {}, base::err::DbSyntaxError, "syntax error"},
        {"SELECT * FROM Yellow; DELETE FROM Yellow", {}, base::err::DbSyntaxError, "after the end"},
        {"", {}, base::err::DbSyntaxError, "no statement"},
        {"SELECT * FROM Yellow WHERE ID = ?", {}, base::err::DbParameterCount, "parameters"},
        {"SELECT * FROM Yellow WHERE ID = ?", {"1", "2"}, base::err::DbParameterCount, "parameters"},
        {"SELECT 'a' LIKE 'a' ESCAPE 'xy'", {}, base::err::DbSyntaxError, "ESCAPE"},
    };
    for (const Case& c : cases) {
        try {
            db.OpenRecordset(Query(c.sql, c.values));
            ADD_FAILURE() << c.sql << ": no error";
        } catch (const base::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.sql << ": " << e.what();
        }
    }
    // Execute raises the same numbered errors. After the DELETE * rewrite, the missing table is
    // what fails. The Yellow count of 5 shows the statement after ";" in the cases above never
    // ran.
    EXPECT_EQ(errorNumber([&] { db.Execute(Query("DELETE * FROM Nowhere")); }), base::err::DbTableNotFound);
    EXPECT_EQ(db.OpenRecordset(Query("SELECT * FROM Yellow")).RecordCount(), 5);
}
