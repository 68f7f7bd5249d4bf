#pragma once
// Database engine services over SQLite: open a database file, open dynaset result sets from
// SQL text with parameter values, execute INSERT/DELETE. Every failure raises base::Error.
#include <QString>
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

// A dynaset: the rows are read when it opens and when it is requeried.
class Recordset {
public:
    int RecordCount() const;          // number of rows of the result
    bool BOF() const;
    bool EOF_() const;                // EOF is a macro of <cstdio>
    void MoveFirst();                 // 3021 when empty
    void MoveLast();                  // 3021 when empty
    void MoveNext();                  // 3021 when already at EOF
    void MovePrevious();              // 3021 when already at BOF
    // The current record becomes the one n rows after `from` (or after the current record when
    // `from` is not set). Moving before the first row leaves it at BOF, past the last at EOF.
    void Move(int n, const Bookmark& from = {});
    Bookmark bookmark() const;        // 3021 with no current record
    void Requery();                   // runs the query again; current record: the first row
    void Close();                     // later use raises 3420
    bool isOpen() const;

    // The value of a field of the current record: a null QVariant for Null.
    // 3265 when there is no such field, 3021 with no current record.
    QVariant Field(const QString& name) const;
    // The field as text, with Null read as empty (joining a value with an empty text).
    QString Text(const QString& name) const;
    bool IsNull(const QString& name) const;
    QStringList fieldNames() const;
    const Query& query() const;

private:
    friend class Database;
    struct Data;
    explicit Recordset(std::shared_ptr<Data> d);
    std::shared_ptr<Data> d;

public:
    Recordset() = default;            // an unset result set; every call but isOpen raises 3420
};

class Database {
public:
    // Opens an existing database file for reading and writing.
    // 3024: empty path or file not found; 3044: its folder does not exist or the path is not
    // valid; 3343: the file is not a database of our format (text, empty, damaged).
    static Database open(const QString& path);

    Database() = default;
    bool isOpen() const;
    const QString& path() const;

    // A dynaset of the query (the rows are read now). Missing tables or fields raise an error.
    Recordset OpenRecordset(const Query& q) const;
    // Runs an INSERT or DELETE statement.
    void Execute(const Query& q) const;

    sqlite3* handle() const;  // for the database builder and the speed measurements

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

// The SQL text of the windows in the dialect SQLite runs: "DELETE * FROM", "*" and "?" as LIKE
// wildcards, text comparisons that ignore case for every Spanish letter. Values stay parameters.
QString translateSql(const QString& sql);

}  // namespace engine
