#pragma once
// Database engine services over SQLite, on one thread: open a database file, open dynaset result
// sets from SQL text with parameter values, execute INSERT/DELETE. The SQL runs as written
// (translateSql below is the whole dialect), each result set reads its own rows when it opens
// or is requeried, and nothing is kept beyond the set. Every failure raises base::Error.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

#include "base/Error.h"

struct sqlite3;

namespace engine {

// SQL text plus the values of its "?" parameters, in order. A query handed from one window to
// another travels with its values, never with values pasted into the text.
struct Query {
    QString sql;
    QVector<QVariant> params;

    Query() = default;
    Query(QString text, QVector<QVariant> values = {}) : sql(std::move(text)), params(std::move(values)) {}
    bool isEmpty() const { return sql.isEmpty(); }
    bool operator==(const Query&) const = default;
};

// Opaque name of a record of a result set; handed back unchanged as the start of a move.
struct Bookmark {
    long long row = -1;  // index of the row in the result as it was read; -1: no bookmark
    bool isSet() const { return row >= 0; }
    bool operator==(const Bookmark&) const = default;
};

class Database;

// A dynaset: the rows are read when it opens and when it is requeried. Copies are handles of
// one shared result set: moving one moves them all. Every call on a closed or unset result set
// raises 3420.
class Recordset {
public:
    int RecordCount() const;          // number of rows of the result
    bool BOF() const;                 // before the first row (also true when there are no rows)
    bool EOF_() const;                // after the last row (also true when there are no rows)
    void MoveFirst();                 // 3021 when empty
    void MoveLast();                  // 3021 when empty
    void MoveNext();                  // 3021 when already at EOF; from BOF to the first row
    void MovePrevious();              // 3021 when already at BOF; from EOF to the last row
    // The current record becomes the one n rows after `from` (or after the current record when
    // `from` is not set). Moving before the first row leaves it at BOF, past the last at EOF.
    // 3021 when the result is empty or there is no record to start from; 3159 for a bookmark
    // that names no row of the result.
    void Move(int n, const Bookmark& from = {});
    Bookmark bookmark() const;        // 3021 with no current record
    void Requery();                   // runs the query again; current record: the first row
    void Close();                     // later use raises 3420
    bool isOpen() const;              // false when unset or closed

    // The value of a field of the current record: a null QVariant for Null, text as QString,
    // whole numbers as qlonglong, other numbers as double. Names ignore case; "Table.Field"
    // names a column by its table when several columns share a name (the first one wins
    // for the plain name). 3265 when there is no such field, 3021 with no current record.
    QVariant Field(const QString& name) const;
    // The field as text, with Null read as empty (joining a value with an empty text).
    QString Text(const QString& name) const;
    bool IsNull(const QString& name) const;  // the field is Null (same errors as Field)
    QStringList fieldNames() const;   // the result's column names, in order
    const Query& query() const;       // the query the set was opened from

private:
    friend class Database;
    struct Data;
    explicit Recordset(std::shared_ptr<Data> d);
    Data& data() const;               // the open state, or 3420
    std::shared_ptr<Data> d;

public:
    Recordset() = default;            // an unset result set; every call but isOpen raises 3420
};

class Database {
public:
    // Opens an existing database file for reading and writing. The database and its result sets
    // are used on the thread that opened it, one call at a time.
    // 3024: empty path or file not found; 3044: its folder does not exist or the path is not
    // valid; 3343: the file is not a database of our format (text, empty, damaged, a pipe or a
    // device); 3045: another program holds it locked; 75: it cannot be read or opened.
    static Database open(const QString& path);

    Database() = default;             // an unset database; queries on it raise 3420
    bool isOpen() const;              // true once opened
    const QString& path() const;      // the path it was opened from

    // A dynaset of the query: the query runs now and every row is read into the set, which
    // keeps them for its own moving until it is requeried or closed. Nothing is shared between
    // result sets: each opening runs its query. Missing tables or fields raise an error:
    // 3078 no such table, 3075 any other SQL the engine cannot run, 3061 when the number of
    // values differs from the number of "?" parameters, 3045 when another program holds the
    // file locked past the wait for it.
    Recordset OpenRecordset(const Query& q) const;
    // Runs an INSERT or DELETE statement. A database that cannot be written raises 3027; one
    // another program still holds locked once the wait for it has run out raises 3045.
    void Execute(const Query& q) const;

    // The SQLite connection itself, for tests and benchmarks that add rows or read the same file
    // beside the engine.
    sqlite3* handle() const;

private:
    struct Handle;
    std::shared_ptr<Handle> h;
};

// Name of the collation that compares text ignoring case for every Spanish letter (accented
// capitals and Ñ included). The schema declares it on every text column.
inline constexpr const char* kSpanishNoCase = "NOCASE_ES";

// Registers on a raw connection what our SQL needs: the collation above and the LIKE of the
// windows ("*" any run, "?" one character, every other character literal, case ignored).
// Database::open calls it; the database builder calls it before creating tables.
void registerExtensions(sqlite3* db);

// The SQL text of the windows in the dialect SQLite runs: "DELETE * FROM X" (or "DELETE X.* FROM")
// becomes "DELETE FROM X"; text inside quotes, brackets and comments is never touched. That is
// the only change: the LIKE wildcards and the case rule need no rewriting, as registerExtensions
// provides them, and every other text runs exactly as written.
QString translateSql(const QString& sql);

}  // namespace engine
