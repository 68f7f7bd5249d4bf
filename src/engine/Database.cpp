// Opening the database file, dynaset result sets and statements over the SQLite C API.
//
// Everything runs on the calling thread, on the one connection of the database. A result set
// runs its query when it opens and when it is requeried, reads every row, and keeps those rows
// for its own moving; no rows are kept anywhere else, so every opening sees the file as it is.
#include "engine/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace err = base::err;

namespace {

[[noreturn]] void fail(int number, const QString& description) {
    throw base::Error(number, description.toStdString());
}

[[noreturn]] void failNoCurrentRecord() { fail(err::DbNoCurrentRecord, QStringLiteral("No current record.")); }

// The number a failing SQLite call stands for, with SQLite's own message.
[[noreturn]] void failFromSqlite(sqlite3* db, int rc) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    switch (rc & 0xFF) {
    case SQLITE_ERROR:
        fail(message.startsWith(QLatin1String("no such table")) ? err::DbTableNotFound : err::DbSyntaxError, message);
    case SQLITE_READONLY:
        fail(err::DbReadOnly, message);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        fail(err::DbUnrecognizedFormat, message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        fail(err::DbFileInUse, message);
    case SQLITE_FULL:
        fail(err::DiskFull, message);
    case SQLITE_IOERR:  // the system failed to read or write a file
        if (rc == SQLITE_IOERR_NOMEM) fail(err::DbGeneric, message);
        fail(err::DeviceIO, message);
    default:
        fail(err::DbGeneric, message);
    }
}

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// A value is bound by its kind: whole numbers as integers, other numbers as reals, a null
// QVariant as Null, anything else as text.
void bind(sqlite3* db, sqlite3_stmt* st, int index, const QVariant& value) {
    int rc;
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(st, index);
        break;
    case QMetaType::Bool: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(st, index, value.toLongLong());
        break;
    case QMetaType::Float: case QMetaType::Double:
        rc = sqlite3_bind_double(st, index, value.toDouble());
        break;
    default: {  // text; an empty text stays an empty text, never Null
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(st, index, text.isNull() ? "" : text.constData(), text.size(),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
    if (rc != SQLITE_OK) failFromSqlite(db, rc);
}

// The query's one statement compiled from its text in SQLite's dialect, with its values bound.
Statement prepare(sqlite3* db, const Query& q) {
    const QByteArray sql = translateSql(q.sql).toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, &tail);
    Statement st(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK) failFromSqlite(db, rc);
    if (!st) fail(err::DbSyntaxError, QStringLiteral("The SQL text holds no statement."));
    for (const char* p = tail; p && *p; ++p)
        if (!QChar::isSpace(uchar(*p)) && *p != ';')
            fail(err::DbSyntaxError, QStringLiteral("Characters found after the end of the SQL statement."));

    const int expected = sqlite3_bind_parameter_count(st.get());
    if (expected != q.params.size())
        fail(err::DbParameterCount, QStringLiteral("The query has %1 parameters but %2 values were given.")
                                        .arg(expected).arg(q.params.size()));
    for (int i = 0; i < expected; ++i) bind(db, st.get(), i + 1, q.params[i]);
    return st;
}

quint32 bigEndian(const QByteArray& bytes, int offset, int size) {
    quint32 v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | uchar(bytes[offset + i]);
    return v;
}

// The first page of the file says it is an SQLite 3 database, and the file is as long as the
// page count written there (a copy cut short is refused here rather than failing later).
bool hasSoundHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3", 16))) return false;
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return false;
    const quint32 pageCount = bigEndian(header, 28, 4);
    const bool countIsValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    return !countIsValid || pageCount == 0 || file.size() >= qint64(pageSize) * pageCount;
}

// The rows of one result as SQLite gave them: numbers as numbers, the bytes of texts and blobs
// side by side. A value becomes a QVariant only when its field is read, since a list reads the
// fields of the rows it shows, not of every row it holds.
struct Rows {
    struct Cell {
        int type = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        union {
            qint64 integer;
            double real;
            qsizetype offset;  // where a text or blob starts in bytes
        };
        qsizetype length = 0;  // bytes of a text or blob
        Cell() : integer(0) {}
    };

    QStringList names;
    QHash<QString, int> columnOf;  // folded name (plain, then "table.name") -> first such column
    std::vector<Cell> cells;       // row after row, names.size() values each
    QByteArray bytes;              // the texts and blobs of the cells
    qsizetype count = 0;           // rows

    QVariant value(qsizetype index) const {
        const Cell& c = cells[size_t(index)];
        switch (c.type) {
        case SQLITE_INTEGER: return qlonglong(c.integer);
        case SQLITE_FLOAT: return c.real;
        case SQLITE_TEXT: return QString::fromUtf8(bytes.constData() + c.offset, c.length);
        case SQLITE_BLOB: return QByteArray(bytes.constData() + c.offset, c.length);
        default: return {};
        }
    }
};

// The names of the result's columns. SQLite compiles a statement again during its first step
// when another connection has changed the schema since it was prepared (a column added to a
// table that "Table.*" reads, say), so the names are read once the statement has stepped: before
// that they may be those of the old schema while the values are those of the new one.
void readNames(sqlite3_stmt* st, Rows& r) {
    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c) r.names << QString::fromUtf8(sqlite3_column_name(st, c));
    // A plain name belongs to its first column; "Table.Field" to the column it comes from.
    auto name = [&](const QString& key, int column) {
        if (!r.columnOf.contains(key)) r.columnOf.insert(key, column);
    };
    for (int c = 0; c < columns; ++c) name(r.names[c].toCaseFolded(), c);
    for (int c = 0; c < columns; ++c) {
        const char* table = sqlite3_column_table_name(st, c);
        const char* origin = sqlite3_column_origin_name(st, c);
        if (table && origin)  // a column of a table, not an expression
            name((QString::fromUtf8(table) + u'.' + QString::fromUtf8(origin)).toCaseFolded(), c);
    }
}

// Runs the query and reads every value of every row.
Rows readRows(sqlite3* db, const Query& q) {
    Statement st = prepare(db, q);
    Rows r;
    int step = sqlite3_step(st.get());
    if (step != SQLITE_ROW && step != SQLITE_DONE) failFromSqlite(db, step);
    readNames(st.get(), r);  // after the first step, for an empty result too
    const int columns = int(r.names.size());
    for (; step == SQLITE_ROW; step = sqlite3_step(st.get())) {
        for (int c = 0; c < columns; ++c) {
            sqlite3_value* v = sqlite3_column_value(st.get(), c);
            Rows::Cell cell;
            cell.type = sqlite3_value_type(v);
            switch (cell.type) {
            case SQLITE_INTEGER: cell.integer = sqlite3_value_int64(v); break;
            case SQLITE_FLOAT: cell.real = sqlite3_value_double(v); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* data = cell.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v))
                                                            : sqlite3_value_blob(v);
                cell.length = sqlite3_value_bytes(v);
                cell.offset = r.bytes.size();
                r.bytes.append(static_cast<const char*>(data), cell.length);
                break;
            }
            default: break;
            }
            r.cells.push_back(cell);
        }
        ++r.count;
    }
    if (step != SQLITE_DONE) failFromSqlite(db, step);
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Database

struct Database::Handle {
    std::shared_ptr<sqlite3> db;  // shared with the result sets, which requery on it
    QString path;
};

Database Database::open(const QString& path) {
    if (path.isEmpty()) fail(err::DbFileNotFound, QStringLiteral("No database file was named."));
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (path.contains(QChar(0)) || !folder.isDir())
        fail(err::DbInvalidPath, QStringLiteral("The folder of '%1' does not exist.").arg(path));
    if (!info.exists()) fail(err::DbFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (info.isDir()) fail(err::DbInvalidPath, QStringLiteral("'%1' is a folder, not a file.").arg(path));
    // A pipe or a device is no database, and opening a pipe would wait for a writer for ever.
    if (!info.isFile()) fail(err::DbUnrecognizedFormat, QStringLiteral("'%1' is not a database file.").arg(path));
    if (!info.isReadable()) fail(err::PathFileAccess, QStringLiteral("Cannot read '%1'.").arg(path));
    if (!hasSoundHeader(info.absoluteFilePath()))
        fail(err::DbUnrecognizedFormat, QStringLiteral("'%1' is not a database file.").arg(path));

    // Read and write, never create; a file that cannot be written opens read-only and every
    // write to it then fails with 3027. An absolute path is never taken for a "file:" URI.
    // The connection serves one thread, so SQLite need not lock it at every call.
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(info.absoluteFilePath()).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::shared_ptr<sqlite3> db(raw, &sqlite3_close_v2);
    if (rc != SQLITE_OK) {
        const QString message = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        fail(err::PathFileAccess, QStringLiteral("Cannot open '%1': %2").arg(path, message));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    registerExtensions(raw);

    // Reading the whole schema tells a damaged file from a sound one.
    try {
        readRows(raw, Query(QStringLiteral("SELECT type, name, sql FROM sqlite_schema")));
    } catch (const base::Error& e) {
        // Another program holding the file locked (still after the busy wait) says nothing of
        // its format.
        if (e.number() == err::DbFileInUse)
            fail(err::DbFileInUse, QStringLiteral("'%1' is in use by another program.").arg(path));
        fail(err::DbUnrecognizedFormat, QStringLiteral("'%1' is not a database file: %2").arg(path, e.what()));
    }

    Database d;
    d.h = std::make_shared<Handle>(Handle{std::move(db), path});
    return d;
}

bool Database::isOpen() const { return h != nullptr; }

const QString& Database::path() const {
    static const QString none;
    return h ? h->path : none;
}

sqlite3* Database::handle() const { return h ? h->db.get() : nullptr; }

void Database::Execute(const Query& q) const {
    if (!h) fail(err::DbObjectClosed, QStringLiteral("The database is not open."));
    Statement st = prepare(h->db.get(), q);
    int step;
    while ((step = sqlite3_step(st.get())) == SQLITE_ROW) {}
    if (step != SQLITE_DONE) failFromSqlite(h->db.get(), step);
}

// ---------------------------------------------------------------------------------------------
// Recordset

struct Recordset::Data {
    std::shared_ptr<sqlite3> db;
    Query query;
    Rows rows;
    qsizetype pos = -1;  // -1: BOF, rows.count: EOF, else the current row
    bool open = true;    // Close on any copy closes the set for every copy

    bool bof() const { return rows.count == 0 || pos < 0; }
    bool eof() const { return rows.count == 0 || pos >= rows.count; }

    // Runs the query and replaces the rows; the current record becomes the first row.
    void read() {
        rows = readRows(db.get(), query);
        pos = rows.count > 0 ? 0 : -1;
    }

    // The index of the field's value in the current record.
    qsizetype cell(const QString& name) const {
        const auto it = rows.columnOf.constFind(name.toCaseFolded());
        if (it == rows.columnOf.cend())
            fail(err::DbItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
        if (bof() || eof()) failNoCurrentRecord();
        return pos * rows.names.size() + it.value();
    }
};

Recordset::Recordset(std::shared_ptr<Data> data) : d(std::move(data)) {}

Recordset::Data& Recordset::data() const {
    if (!d || !d->open) fail(err::DbObjectClosed, QStringLiteral("Object invalid or no longer set."));
    return *d;
}

Recordset Database::OpenRecordset(const Query& q) const {
    if (!h) fail(err::DbObjectClosed, QStringLiteral("The database is not open."));
    auto data = std::make_shared<Recordset::Data>();
    data->db = h->db;
    data->query = q;
    data->read();
    return Recordset(std::move(data));
}

int Recordset::RecordCount() const { return int(data().rows.count); }
bool Recordset::BOF() const { return data().bof(); }
bool Recordset::EOF_() const { return data().eof(); }

void Recordset::MoveFirst() {
    Data& s = data();
    if (s.rows.count == 0) failNoCurrentRecord();
    s.pos = 0;
}

void Recordset::MoveLast() {
    Data& s = data();
    if (s.rows.count == 0) failNoCurrentRecord();
    s.pos = s.rows.count - 1;
}

void Recordset::MoveNext() {
    Data& s = data();
    if (s.eof()) failNoCurrentRecord();
    ++s.pos;
}

void Recordset::MovePrevious() {
    Data& s = data();
    if (s.bof()) failNoCurrentRecord();
    --s.pos;
}

void Recordset::Move(int n, const Bookmark& from) {
    Data& s = data();
    if (s.rows.count == 0) failNoCurrentRecord();
    if (from.isSet() && from.row >= s.rows.count) fail(err::DbInvalidBookmark, QStringLiteral("Not a valid bookmark."));
    if (!from.isSet() && (s.bof() || s.eof())) failNoCurrentRecord();
    const qsizetype target = (from.isSet() ? from.row : s.pos) + n;
    s.pos = std::clamp<qsizetype>(target, -1, s.rows.count);
}

Bookmark Recordset::bookmark() const {
    const Data& s = data();
    if (s.bof() || s.eof()) failNoCurrentRecord();
    return Bookmark{s.pos};
}

void Recordset::Requery() { data().read(); }

void Recordset::Close() {
    Data& s = data();
    s.open = false;
    s.rows = {};
    s.db.reset();
}

bool Recordset::isOpen() const { return d && d->open; }

QVariant Recordset::Field(const QString& name) const {
    const Data& s = data();
    return s.rows.value(s.cell(name));
}

QString Recordset::Text(const QString& name) const {
    const QVariant v = Field(name);
    return v.isNull() ? QString() : v.toString();
}

bool Recordset::IsNull(const QString& name) const {
    const Data& s = data();
    return s.rows.cells[size_t(s.cell(name))].type == SQLITE_NULL;
}

QStringList Recordset::fieldNames() const { return data().rows.names; }

const Query& Recordset::query() const { return data().query; }

}  // namespace engine
