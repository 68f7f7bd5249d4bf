// Dynaset result sets: row count, BOF/EOF, moving and bookmarks, fields by name, requery, close.
#include "EngineTestSupport.h"

#include <QFile>

using namespace enginetest;
using base::err::DbInvalidBookmark;
using base::err::DbItemNotFound;
using base::err::DbNoCurrentRecord;
using base::err::DbObjectClosed;
using engine::Bookmark;
using engine::Query;
using engine::Recordset;

namespace {

const char* const kFiveMaterials = R"sql(
INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH, Supp_text) VALUES
  ('1001', 'Acetileno', 116, 1, 2, 0, NULL),
  ('1005', 'Amoníaco anhidro', 125, 2, 3, 1, ''),
  ('1017', 'Cloro', 124, 3, 4, 1, 'x'),
  ('1050', 'Cloruro de hidrógeno', 125, 4, 5, 1, NULL),
  ('1090', 'Acetona', 127, 5, 1, 0, NULL);
)sql";

// The ID of the current record, or "BOF"/"EOF".
QString where(const Recordset& rs) {
    if (rs.BOF()) return "BOF";
    if (rs.EOF_()) return "EOF";
    return rs.Text("ID");
}

}  // namespace

class RecordsetTest : public EngineTest {
protected:
    void SetUp() override { openWith(kFiveMaterials); }
    Recordset byKey() const { return db.OpenRecordset(Query("SELECT * FROM Yellow ORDER BY Yellow_Key")); }
};

TEST_F(RecordsetTest, WalksForwardAndBackThroughBofAndEof) {
    Recordset rs = byKey();
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(where(rs), "1001");  // the first row is current after opening

    QStringList seen;
    for (; !rs.EOF_(); rs.MoveNext()) seen << rs.Text("ID");
    EXPECT_EQ(seen, QStringList({"1001", "1005", "1017", "1050", "1090"}));
    EXPECT_EQ(errorNumber([&] { rs.MoveNext(); }), DbNoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.Field("ID"); }), DbNoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.bookmark(); }), DbNoCurrentRecord);

    rs.MovePrevious();  // from EOF back to the last row
    EXPECT_EQ(where(rs), "1090");
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_EQ(where(rs), "BOF");
    EXPECT_EQ(errorNumber([&] { rs.MovePrevious(); }), DbNoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.Text("ID"); }), DbNoCurrentRecord);
    rs.MoveNext();  // from BOF to the first row
    EXPECT_EQ(where(rs), "1001");
    rs.MoveLast();
    EXPECT_EQ(where(rs), "1090");
    EXPECT_EQ(rs.RecordCount(), 5);
}

TEST_F(RecordsetTest, MovesFromBookmarksAndFromTheCurrentRecord) {
    Recordset rs = byKey();
    const Bookmark first = rs.bookmark();
    rs.MoveNext();
    rs.MoveNext();
    const Bookmark third = rs.bookmark();
    EXPECT_NE(first, third);

    struct Case { int n; Bookmark from; const char* expected; };
    const Case cases[] = {
        {0, first, "1001"}, {2, first, "1017"}, {4, first, "1090"}, {5, first, "EOF"}, {99, first, "EOF"},
        {-1, first, "BOF"}, {-1, third, "1005"}, {2, third, "1090"}, {-3, third, "BOF"},
    };
    for (const Case& c : cases) {
        rs.MoveLast();  // the start is the bookmark, not the current record
        rs.Move(c.n, c.from);
        EXPECT_EQ(where(rs), c.expected) << "Move(" << c.n << ") from row " << c.from.row;
    }

    rs.Move(1, first);
    rs.Move(2);  // from the current record
    EXPECT_EQ(where(rs), "1050");
    rs.Move(-1);
    EXPECT_EQ(where(rs), "1017");
    rs.Move(0);
    EXPECT_EQ(where(rs), "1017");
    rs.Move(10);
    EXPECT_EQ(where(rs), "EOF");
    EXPECT_EQ(errorNumber([&] { rs.Move(-1); }), DbNoCurrentRecord);  // no current record to start from
    rs.Move(1, third);
    EXPECT_EQ(where(rs), "1050");

    EXPECT_EQ(errorNumber([&] { rs.Move(0, Bookmark{5}); }), DbInvalidBookmark);
}

TEST_F(RecordsetTest, EmptyResultIsAtBothEnds) {
    Recordset rs = db.OpenRecordset(Query("SELECT * FROM Yellow WHERE ID = ?", {"9999"}));
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.fieldNames().size(), 10);
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { rs.MoveFirst(); }, [&] { rs.MoveLast(); }, [&] { rs.MoveNext(); },
             [&] { rs.MovePrevious(); }, [&] { rs.Move(0); }, [&] { rs.Move(0, Bookmark{0}); },
             [&] { rs.bookmark(); }, [&] { rs.Field("ID"); }, [&] { rs.IsNull("ID"); }})
        EXPECT_EQ(errorNumber(step), DbNoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.Field("Nope"); }), DbItemNotFound);
}

TEST_F(RecordsetTest, FieldValuesKeepTheirKindAndNull) {
    db.Execute(Query("INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) VALUES (?, ?, ?)",
                     {1005, QString("Amoníaco"), 30.5}));
    Recordset rs = db.OpenRecordset(Query("SELECT * FROM Green"));
    EXPECT_EQ(rs.Field("ID"), QVariant(qlonglong(1005)));
    EXPECT_EQ(rs.Field("ID").typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.Field("Name_of_material"), QVariant(QString("Amoníaco")));
    EXPECT_EQ(rs.Field("SP_Isolate_meters").typeId(), QMetaType::QString);  // text column keeps text
    EXPECT_EQ(rs.Text("SP_Isolate_meters"), "30.5");
    EXPECT_TRUE(rs.IsNull("LP_Isolate_meters"));
    EXPECT_FALSE(rs.Field("LP_Isolate_meters").isValid());
    EXPECT_EQ(rs.Text("LP_Isolate_meters"), "");

    Recordset expr = db.OpenRecordset(Query("SELECT 2.5 AS Real, ? AS Empty, ? AS Missing", {QString(""), QVariant()}));
    EXPECT_EQ(expr.Field("Real").typeId(), QMetaType::Double);
    EXPECT_FALSE(expr.IsNull("Empty")) << "an empty text is not Null";
    EXPECT_TRUE(expr.IsNull("Missing"));

    Recordset yellow = byKey();
    EXPECT_TRUE(yellow.IsNull("Supp_text"));
    yellow.MoveNext();
    EXPECT_FALSE(yellow.IsNull("Supp_text"));
    EXPECT_EQ(yellow.Text("Supp_text"), "");
}

TEST_F(RecordsetTest, EveryRowReadsBackItsOwnValuesInAnyOrder) {
    // Values of every kind side by side in many rows, read from the last row back to the first.
    Recordset rs = db.OpenRecordset(Query(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
        "SELECT i AS Number, i / 4.0 AS Real, 'Ñandú ' || i AS Name, CASE i % 3 WHEN 0 THEN NULL ELSE '' END AS Maybe, "
        "CAST(printf('%03d', i) AS BLOB) AS Bytes FROM n ORDER BY i"));
    ASSERT_EQ(rs.RecordCount(), 300);
    const Bookmark first = rs.bookmark();
    for (int i = 299; i >= 0; --i) {
        rs.Move(i, first);
        ASSERT_EQ(rs.Field("Number"), QVariant(qlonglong(i)));
        EXPECT_EQ(rs.Field("Real"), QVariant(i / 4.0));
        EXPECT_EQ(rs.Text("Name"), QString("Ñandú %1").arg(i));
        EXPECT_EQ(rs.IsNull("Maybe"), i % 3 == 0) << i;
        EXPECT_EQ(rs.Text("Maybe"), "");
        EXPECT_EQ(rs.Field("Bytes"), QVariant(QString::asprintf("%03d", i).toLatin1()));
    }
    // A second opening of the same query reads the same values.
    Recordset again = db.OpenRecordset(rs.query());
    again.MoveLast();
    EXPECT_EQ(again.Text("Name"), "Ñandú 299");
    EXPECT_EQ(again.Field("Bytes"), QVariant(QByteArray("299")));
}

TEST_F(RecordsetTest, FieldNamesIgnoreCaseAndCanNameTheirTable) {
    db.Execute(Query("INSERT INTO Water (ID, First_product) VALUES ('1005', 'Amoníaco')"));
    Recordset rs = db.OpenRecordset(Query(
        "SELECT Yellow.ID, Water.ID, Yellow.Name_of_material AS Name FROM Water LEFT JOIN Yellow ON Water.ID = Yellow.ID"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.fieldNames(), QStringList({"ID", "ID", "Name"}));
    EXPECT_EQ(rs.Text("id"), "1005");
    EXPECT_EQ(rs.Text("NAME"), "Amoníaco anhidro");
    EXPECT_EQ(rs.Text("yellow.name_of_material"), "Amoníaco anhidro");
    EXPECT_EQ(errorNumber([&] { rs.Field("Water.Name_of_material"); }), DbItemNotFound);
    EXPECT_EQ(errorNumber([&] { rs.Field("Name_of_materia"); }), DbItemNotFound);

    // The first of two same-named columns answers to the plain name; each answers to its table.
    db.Execute(Query("INSERT INTO Water (ID) VALUES ('1090')"));
    Recordset two = db.OpenRecordset(Query(
        "SELECT Yellow.ID, Water.ID FROM Water LEFT JOIN Yellow ON Water.ID = Yellow.ID AND Yellow.ID = '1005' "
        "ORDER BY Water.ID DESC"));
    ASSERT_EQ(two.RecordCount(), 2);
    EXPECT_TRUE(two.IsNull("ID"));
    EXPECT_TRUE(two.IsNull("Yellow.ID"));
    EXPECT_EQ(two.Text("Water.ID"), "1090");
}

TEST_F(RecordsetTest, RequeryReadsTheTableAgain) {
    const Query q("SELECT * FROM Summary ORDER BY Key");
    Recordset rs = db.OpenRecordset(q);
    EXPECT_TRUE(rs.BOF() && rs.EOF_());
    db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, ?, ?)", {"1005", "Amoníaco", 0, 1}));
    db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, ?, ?)", {"1017", "Cloro", 1, 0}));
    EXPECT_EQ(rs.RecordCount(), 0);  // a dynaset holds the rows it read
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Text("ID"), "1005");
    rs.MoveLast();
    EXPECT_EQ(rs.Field("Key"), QVariant(qlonglong(2)));
    EXPECT_EQ(rs.query(), q);
    rs.Requery();
    EXPECT_EQ(rs.Text("ID"), "1005") << "after a requery the first row is current";
}

TEST_F(RecordsetTest, CopiesShareOneSetAndCloseEndsIt) {
    Recordset rs = byKey();
    Recordset copy = rs;
    copy.MoveNext();
    EXPECT_EQ(where(rs), "1005");
    rs.Close();
    EXPECT_FALSE(copy.isOpen());
    for (const auto& use : std::vector<std::function<void()>>{
             [&] { copy.RecordCount(); }, [&] { copy.BOF(); }, [&] { copy.EOF_(); }, [&] { copy.MoveNext(); },
             [&] { copy.Field("ID"); }, [&] { copy.Requery(); }, [&] { rs.Close(); }, [&] { rs.query(); }})
        EXPECT_EQ(errorNumber(use), DbObjectClosed);

    const Recordset unset;
    EXPECT_FALSE(unset.isOpen());
    EXPECT_EQ(errorNumber([&] { unset.RecordCount(); }), DbObjectClosed);
}

// A list opened again gets the rows as they are now: every write and every change of a table,
// through this connection or another one, is seen.
TEST_F(RecordsetTest, OpeningAgainSeesEveryWrite) {
    db.Execute(Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1005', 'Amoníaco anhidro', 0, 1)"));
    const engine::Query list("SELECT * FROM Summary ORDER BY Key");
    EXPECT_EQ(db.OpenRecordset(list).RecordCount(), 1);
    EXPECT_EQ(db.OpenRecordset(list).RecordCount(), 1);

    db.Execute(engine::Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, 0, 1)",
                             {QString("1017"), QString("Cloro")}));
    engine::Recordset rs = db.OpenRecordset(list);
    ASSERT_EQ(rs.RecordCount(), 2);
    rs.MoveLast();
    EXPECT_EQ(rs.Text("ID"), "1017");

    // Another connection deletes a row; both a new set and a requery see it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file("test.mdb").toUtf8().constData(), &other), SQLITE_OK);
    engine::registerExtensions(other);
    ASSERT_EQ(sqlite3_exec(other, "DELETE FROM Summary WHERE ID = '1005'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(db.OpenRecordset(list).RecordCount(), 1);
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text("ID"), "1017");

    // The same text with other values is another query.
    const QString byId = "SELECT * FROM Summary WHERE ID = ?";
    EXPECT_EQ(db.OpenRecordset(engine::Query(byId, {QString("1017")})).RecordCount(), 1);
    EXPECT_EQ(db.OpenRecordset(engine::Query(byId, {QString("1005")})).RecordCount(), 0);

    // A statement that writes a table the query reads: the query sees the new values.
    const Query material("SELECT * FROM Yellow WHERE ID = '1001'");
    EXPECT_EQ(db.OpenRecordset(material).Text("Name_of_material"), "Acetileno");
    db.Execute(Query("UPDATE Yellow SET Name_of_material = ? WHERE ID = '1001'", {QString("Etino")}));
    EXPECT_EQ(db.OpenRecordset(material).Text("Name_of_material"), "Etino");

    // A table renamed on this connection: the list can no longer be read.
    db.Execute(Query("ALTER TABLE Summary RENAME TO Old_summary"));
    EXPECT_THROW(db.OpenRecordset(list), base::Error);
}

// Another program adds a column to a table between two openings of a query that reads "Table.*":
// the second opening names its columns after the change, so each name still reads its own value.
TEST_F(RecordsetTest, ColumnNamesFollowASchemaChangeByAnotherProgram) {
    db.Execute(Query("INSERT INTO Guides_pages (Key, Guide_page, Sentences_key) VALUES (1, 124, 7)"));
    db.Execute(Query("INSERT INTO Sentences (Key, Sentences, Code) VALUES (7, 'Gases tóxicos y/o corrosivos', 2)"));
    const Query index(
        "SELECT Yellow.*, Sentences.Sentences FROM Yellow "
        "INNER JOIN Guides_pages ON Yellow.Guide_Number = Guides_pages.Guide_page "
        "INNER JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE Sentences.Code = 2");
    const Query none("SELECT Yellow.*, Sentences.Sentences FROM Yellow, Sentences WHERE Yellow.ID = 'none'");
    const auto otherProgramAlters = [&](const char* sql) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file("test.mdb")).constData(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    };
    EXPECT_EQ(db.OpenRecordset(index).Text("Sentences"), "Gases tóxicos y/o corrosivos");
    EXPECT_EQ(db.OpenRecordset(none).fieldNames().size(), 11);

    otherProgramAlters("ALTER TABLE Yellow ADD COLUMN Nota TEXT DEFAULT 'x'");
    Recordset rs = db.OpenRecordset(index);
    EXPECT_EQ(rs.Text("ID"), "1017");
    EXPECT_EQ(rs.Text("Sentences"), "Gases tóxicos y/o corrosivos");
    EXPECT_EQ(rs.Text("Sentences.Sentences"), "Gases tóxicos y/o corrosivos");
    EXPECT_EQ(rs.Text("Nota"), "x");

    // An empty result, too, names its columns as the table now has them.
    otherProgramAlters("ALTER TABLE Yellow ADD COLUMN Otra TEXT DEFAULT 'y'");
    EXPECT_EQ(db.OpenRecordset(none).fieldNames().size(), 13);
}
