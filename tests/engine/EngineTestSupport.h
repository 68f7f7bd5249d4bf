#pragma once
// Small databases for the engine tests: the program's six tables, created with raw SQLite in a
// temporary folder, plus whatever rows a case needs.
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "engine/Database.h"

namespace enginetest {

inline const char* const kSchema = R"sql(
CREATE TABLE Yellow (ID TEXT COLLATE NOCASE_ES, Name_of_material TEXT COLLATE NOCASE_ES,
  Guide_Number INTEGER, Yellow_Key INTEGER, Blue_Key INTEGER, PIH INTEGER,
  Water_reactive TEXT COLLATE NOCASE_ES, Chemical_Warfare TEXT COLLATE NOCASE_ES,
  Polymerization TEXT COLLATE NOCASE_ES, Supp_text TEXT COLLATE NOCASE_ES);
CREATE TABLE Guides_pages (Key INTEGER, Guide_page INTEGER, Sentences_key INTEGER);
CREATE TABLE Sentences (Key INTEGER, Sentences TEXT COLLATE NOCASE_ES, Code INTEGER);
CREATE TABLE Green (ID INTEGER, Name_of_material TEXT COLLATE NOCASE_ES,
  SP_Isolate_meters TEXT COLLATE NOCASE_ES, SP_Isolate_feets TEXT COLLATE NOCASE_ES,
  SP_Protect_Day_km TEXT COLLATE NOCASE_ES, SP_Protect_Day_miles TEXT COLLATE NOCASE_ES,
  SP_Protect_Night_km TEXT COLLATE NOCASE_ES, SP_Protect_Night_miles TEXT COLLATE NOCASE_ES,
  LP_Isolate_meters TEXT COLLATE NOCASE_ES, LP_Isolate_feets TEXT COLLATE NOCASE_ES,
  LP_Protect_Day_km TEXT COLLATE NOCASE_ES, LP_Protect_Day_miles TEXT COLLATE NOCASE_ES,
  LP_Protect_Night_km TEXT COLLATE NOCASE_ES, LP_Protect_Night_miles TEXT COLLATE NOCASE_ES);
CREATE TABLE Water (ID TEXT COLLATE NOCASE_ES,
  First_product TEXT COLLATE NOCASE_ES, First_ID TEXT COLLATE NOCASE_ES, First_name_search TEXT COLLATE NOCASE_ES,
  Second_product TEXT COLLATE NOCASE_ES, Second_ID TEXT COLLATE NOCASE_ES, Second_name_search TEXT COLLATE NOCASE_ES,
  Third_product TEXT COLLATE NOCASE_ES, Third_ID TEXT COLLATE NOCASE_ES, Third_name_search TEXT COLLATE NOCASE_ES);
CREATE TABLE Summary (Key INTEGER PRIMARY KEY AUTOINCREMENT, ID TEXT COLLATE NOCASE_ES,
  Name TEXT COLLATE NOCASE_ES, High_green INTEGER, Bold INTEGER);
)sql";

// Creates a database file at `path` with the schema and then runs `sql` (rows of the case).
inline void createDatabase(const QString& path, const char* sql = "") {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    engine::registerExtensions(db);
    char* message = nullptr;
    const int rc1 = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
    const int rc2 = rc1 == SQLITE_OK ? sqlite3_exec(db, sql, nullptr, nullptr, &message) : rc1;
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc2, SQLITE_OK) << text;
}

// A fresh database in its own temporary folder, opened through the engine.
class EngineTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    engine::Database db;

    QString file(const QString& name) const { return dir.filePath(name); }
    void openWith(const char* rows) {
        createDatabase(file("test.mdb"), rows);
        db = engine::Database::open(file("test.mdb"));
    }
    // The values of one column over the whole result, as text.
    QStringList column(const engine::Query& q, const QString& field) const {
        engine::Recordset rs = db.OpenRecordset(q);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext()) out << rs.Text(field);
        return out;
    }
};

// Runs `action` and gives the number of the base::Error it raised (0 when it raised none).
inline int errorNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const base::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace enginetest
