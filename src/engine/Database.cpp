// Opening the database file, dynaset result sets and statements over the SQLite C API.
#include "engine/Database.h"


#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QSet>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>


namespace engine {
namespace err = base::err;

namespace {

[[noreturn]] void fail(int number, const QString& description) {
    throw base::Error(number, description.toStdString());
}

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
    default:
        fail(err::DbGeneric, message);
    }
}

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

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
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(st, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    default: {  // text; an empty text stays an empty text, never Null
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(st, index, text.isNull() ? "" : text.constData(), text.size(),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
    if (rc != SQLITE_OK) failFromSqlite(db, rc);
}

// The query compiled and its values bound. Only one statement is allowed.
// The tables a statement reads and writes, as SQLite reports them while it prepares it.
struct TableUse {
    QSet<QString> read;
    QSet<QString> written;
};

int noteTableUse(void* context, int action, const char* table, const char*, const char*, const char*) {
    auto* use = static_cast<TableUse*>(context);
    if (!table) return SQLITE_OK;
    switch (action) {
    case SQLITE_READ: use->read.insert(QString::fromUtf8(table).toCaseFolded()); break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: use->written.insert(QString::fromUtf8(table).toCaseFolded()); break;
    default: break;
    }
    return SQLITE_OK;
}

// The text as SQLite runs it (see translateSql) compiled, with the query's values bound.
Statement prepareText(sqlite3* db, const QString& text, const QVector<QVariant>& params, TableUse* use = nullptr) {
    const QByteArray sql = text.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (use) sqlite3_set_authorizer(db, &noteTableUse, use);
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, &tail);
    if (use) sqlite3_set_authorizer(db, nullptr, nullptr);
    Statement st(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK) failFromSqlite(db, rc);
    if (!st) fail(err::DbSyntaxError, QStringLiteral("The SQL text holds no statement."));
    for (const char* p = tail; p && *p; ++p)
        if (!QChar::isSpace(uchar(*p)) && *p != ';')
            fail(err::DbSyntaxError, QStringLiteral("Characters found after the end of the SQL statement."));

    const int expected = sqlite3_bind_parameter_count(st.get());
    if (expected != params.size())
        fail(err::DbParameterCount, QStringLiteral("The query has %1 parameters but %2 values were given.")
                                        .arg(expected).arg(params.size()));
    for (int i = 0; i < expected; ++i) bind(db, st.get(), i + 1, params[i]);
    return st;
}

Statement prepare(sqlite3* db, const Query& q, TableUse* use = nullptr) {
    return prepareText(db, translateSql(q.sql), q.params, use);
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

}  // namespace

// ---------------------------------------------------------------------------------------------
// Database

// The rows of a query as last read. The program writes only the history table; the guidebook's
// own tables are only read. So a list opened again while nothing it reads was written since (on
// this connection or another) gets the rows already read instead of running the query again, for
// the whole session.
//
// The values stay as SQLite gave them (numbers, and the bytes of texts side by side) and become
// QVariants only when a field is read: a list reads the fields of the rows on screen, not of
// the thousands it holds.
struct ResultSnapshot {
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

    QSet<QString> tables;          // the tables the query reads (folded names)
    QStringList names;
    QHash<QString, int> columnOf;  // folded name (plain, then "table.name") -> first column
    std::vector<Cell> cells;       // row after row, names.size() values each
    QByteArray bytes;              // the texts and blobs of the cells
    qsizetype rows = 0;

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

// Runs the statement on the connection and reads every value of every row.
std::shared_ptr<ResultSnapshot> readRows(sqlite3* db, const QString& text, const QVector<QVariant>& params) {
    TableUse use;
    Statement st = prepareText(db, text, params, &use);
    const int columns = sqlite3_column_count(st.get());
    auto r = std::make_shared<ResultSnapshot>();
    for (int c = 0; c < columns; ++c) r->names << QString::fromUtf8(sqlite3_column_name(st.get(), c));
    // A plain name belongs to its first column; "Table.Field" to the column it comes from.
    for (int c = 0; c < columns; ++c)
        if (!r->columnOf.contains(r->names[c].toCaseFolded())) r->columnOf.insert(r->names[c].toCaseFolded(), c);
    for (int c = 0; c < columns; ++c) {
        const char* table = sqlite3_column_table_name(st.get(), c);
        const char* origin = sqlite3_column_origin_name(st.get(), c);
        if (!table || !origin) continue;  // an expression, not a column of a table
        const QString qualified = (QString::fromUtf8(table) + u'.' + QString::fromUtf8(origin)).toCaseFolded();
        if (!r->columnOf.contains(qualified)) r->columnOf.insert(qualified, c);
    }
    int step;
    while ((step = sqlite3_step(st.get())) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // One call into the statement per value; the value is read at once, on this
            // thread, before the next step, which is all its use needs.
            sqlite3_value* v = sqlite3_column_value(st.get(), c);
            ResultSnapshot::Cell cell;
            cell.type = sqlite3_value_type(v);
            switch (cell.type) {
            case SQLITE_INTEGER: cell.integer = sqlite3_value_int64(v); break;
            case SQLITE_FLOAT: cell.real = sqlite3_value_double(v); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* data = cell.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v))
                                                            : sqlite3_value_blob(v);
                cell.length = sqlite3_value_bytes(v);
                cell.offset = r->bytes.size();
                r->bytes.append(static_cast<const char*>(data), cell.length);
                break;
            }
            default: break;
            }
            r->cells.push_back(cell);
        }
        ++r->rows;
    }
    if (step != SQLITE_DONE) failFromSqlite(db, step);
    r->tables = std::move(use.read);
    return r;
}

// The steps of SQLite's plan for the statement, as EXPLAIN QUERY PLAN describes them.
QStringList planOf(sqlite3* db, const QString& text, const QVector<QVariant>& params) {
    Statement st = prepareText(db, QStringLiteral("EXPLAIN QUERY PLAN ") + text, params);
    QStringList steps;
    int step;
    while ((step = sqlite3_step(st.get())) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 3)));
    if (step != SQLITE_DONE) failFromSqlite(db, step);
    return steps;
}

// Whether two rows of the result could be equal to a DISTINCT. Each pair of values is compared
// more loosely than SQLite does under any collation: numbers by value, texts with case and
// trailing blanks ignored (equalFoldedText), Nulls equal.
bool mayRepeatRows(const ResultSnapshot& r) {
    const qsizetype columns = r.names.size();
    if (r.rows < 2 || columns == 0) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(r.bytes.constData());
    auto number = [](const ResultSnapshot::Cell& c) {
        const double d = c.type == SQLITE_INTEGER ? double(c.integer) : c.real;
        return d == 0 ? 0.0 : d;  // -0 and 0 are one value
    };
    auto cellHash = [&](const ResultSnapshot::Cell& c) -> size_t {
        switch (c.type) {
        case SQLITE_INTEGER: case SQLITE_FLOAT: return std::hash<double>()(number(c)) ^ 0x51;
        case SQLITE_TEXT: return hashFoldedText(bytes + c.offset, int(c.length));
        case SQLITE_BLOB: return qHashBits(bytes + c.offset, size_t(c.length)) ^ 0xB1;
        default: return 0x4E;
        }
    };
    auto sameCell = [&](const ResultSnapshot::Cell& a, const ResultSnapshot::Cell& b) {
        const bool numberA = a.type == SQLITE_INTEGER || a.type == SQLITE_FLOAT;
        const bool numberB = b.type == SQLITE_INTEGER || b.type == SQLITE_FLOAT;
        if (numberA || numberB) return numberA && numberB && number(a) == number(b);
        if (a.type != b.type) return false;
        switch (a.type) {
        case SQLITE_TEXT: return equalFoldedText(bytes + a.offset, int(a.length), bytes + b.offset, int(b.length));
        case SQLITE_BLOB:
            return a.length == b.length && std::equal(bytes + a.offset, bytes + a.offset + a.length, bytes + b.offset);
        default: return true;  // both Null
        }
    };
    auto rowHash = [&](qsizetype row, qsizetype fromColumn) {
        size_t h = 0;
        for (qsizetype c = fromColumn; c < columns; ++c) h = h * 1000003 ^ cellHash(r.cells[size_t(row * columns + c)]);
        return h;
    };
    auto sameRow = [&](qsizetype x, qsizetype y) {
        for (qsizetype c = 0; c < columns; ++c)
            if (!sameCell(r.cells[size_t(x * columns + c)], r.cells[size_t(y * columns + c)])) return false;
        return true;
    };
    // A column of numbers that are all different (a key, a rank) settles it at once.
    std::vector<double> numbers(size_t(r.rows));
    for (qsizetype c = 0; c < columns; ++c) {
        bool allNumbers = true;
        for (qsizetype row = 0; row < r.rows && allNumbers; ++row) {
            const ResultSnapshot::Cell& cell = r.cells[size_t(row * columns + c)];
            allNumbers = cell.type == SQLITE_INTEGER || cell.type == SQLITE_FLOAT;
            if (allNumbers) numbers[size_t(row)] = number(cell);
        }
        if (!allNumbers || std::any_of(numbers.begin(), numbers.end(), [](double d) { return d != d; })) continue;
        std::sort(numbers.begin(), numbers.end());
        if (std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end()) return false;
    }
    // Otherwise by the first value first (often a key, or nearly one); rows that share its hash
    // then by the hash of the rest, and rows that share both are compared.
    std::vector<std::pair<size_t, qsizetype>> byFirst;  // (hash, row)
    byFirst.reserve(size_t(r.rows));
    for (qsizetype row = 0; row < r.rows; ++row) byFirst.emplace_back(cellHash(r.cells[size_t(row * columns)]), row);
    std::sort(byFirst.begin(), byFirst.end());
    std::vector<std::pair<size_t, qsizetype>> group;
    for (size_t i = 0; i < byFirst.size();) {
        size_t end = i + 1;
        while (end < byFirst.size() && byFirst[end].first == byFirst[i].first) ++end;
        if (end - i > 1) {
            group.clear();
            for (size_t k = i; k < end; ++k) group.emplace_back(rowHash(byFirst[k].second, 1), byFirst[k].second);
            std::sort(group.begin(), group.end());
            for (size_t a = 0; a < group.size(); ++a)
                for (size_t b = a + 1; b < group.size() && group[b].first == group[a].first; ++b)
                    if (sameRow(group[a].second, group[b].second)) return true;
        }
        i = end;
    }
    return false;
}

// Runs the query on the connection and reads every value of every row.
//
// SQLite runs a SELECT DISTINCT with a temporary b-tree of every row it has given, looked up
// column by column through the text collation: about half of an index view's query. The lists'
// rows hardly ever repeat, so when SQLite's plan without the DISTINCT loops over the same tables
// in the same order (the rows then reach the ORDER BY's sort in the same order), the query runs
// without it and the rows are checked here instead; if two of them could be equal to a
// DISTINCT, the query runs again as written. Either way the rows and their order are those of
// the query as written.
std::shared_ptr<const ResultSnapshot> readSnapshot(sqlite3* db, const Query& query) {
    const QString text = translateSql(query.sql);
    const QString plain = withoutDistinct(text);
    if (!plain.isEmpty()) {
        QStringList withDistinct = planOf(db, text, query.params);
        withDistinct.removeAll(QStringLiteral("USE TEMP B-TREE FOR DISTINCT"));
        if (planOf(db, plain, query.params) == withDistinct) {
            auto rows = readRows(db, plain, query.params);
            if (!mayRepeatRows(*rows)) return rows;
        }
    }
    return readRows(db, text, query.params);
}

// The same text and the same values of the same kinds (a value is bound by its kind).
static bool sameQuery(const Query& a, const Query& b) {
    if (a.sql != b.sql || a.params.size() != b.params.size()) return false;
    for (qsizetype i = 0; i < a.params.size(); ++i)
        if (a.params[i].metaType() != b.params[i].metaType() || a.params[i] != b.params[i]) return false;
    return true;
}

class ReadAheadRun;

class ResultCache {
public:
    explicit ResultCache(std::shared_ptr<sqlite3> db) : db_(std::move(db)) {
        sqlite3_prepare_v2(db_.get(),
                           "SELECT data_version, schema_version FROM pragma_data_version(), pragma_schema_version()",
                           -1, &versions_, nullptr);
    }
    ~ResultCache() { sqlite3_finalize(versions_); }
    ResultCache(const ResultCache&) = delete;
    ResultCache& operator=(const ResultCache&) = delete;

    // The kept rows of the query, or those a read-ahead is reading at this moment (waited for),
    // or nothing. `readBeside` tells whether a reading asked for by the window's opener read them.
    std::shared_ptr<const ResultSnapshot> find(const Query& q, bool* readBeside);
    // Whether the query's rows are kept, or a read-ahead may still give them.
    bool hasOrWillHave(const Query& q);
    void store(const Query& q, std::shared_ptr<const ResultSnapshot> snapshot) {
        forgetIfChanged();
        keptValues_ += qsizetype(snapshot->cells.size());
        entries_.push_back({q, std::move(snapshot)});
        while (keptValues_ > kMaxValues && entries_.size() > 1) {
            keptValues_ -= qsizetype(entries_.front().snapshot->cells.size());
            entries_.erase(entries_.begin());
        }
    }
    // Around a statement of the program's own that writes: the rows of the queries that read a
    // table it wrote are forgotten, the others stay good.
    void beforeWrite() { forgetIfChanged(); }
    void afterWrite(const QSet<QString>& written) {
        std::erase_if(entries_, [&](const Entry& e) { return e.snapshot->tables.intersects(written); });
        recount();
        accepted_ = sqlite3_total_changes64(db_.get());
        ++writes_;
        if (readersAhead_ > 0) writeLog_.push_back({writes_, written});
    }

    // Rows read ahead on another connection: what the kept rows stood on when the reading was
    // asked for, so that the rows are taken only if nothing since could have changed them.
    struct Ticket {
        quint64 epoch = 0;   // forgetIfChanged's count of forgetting everything
        quint64 writes = 0;  // writes of the program's own so far
    };
    Ticket readAheadStarts() {
        forgetIfChanged();
        ++readersAhead_;
        return {epoch_, writes_};
    }
    void readAheadEnds() {
        if (--readersAhead_ == 0) writeLog_.clear();
    }
    // Keeps rows read ahead unless a change since the ticket could make them stale, or the
    // query's rows are kept already (a window ran it in the meantime).
    bool adopt(const Query& q, std::shared_ptr<const ResultSnapshot> snapshot, const Ticket& since) {
        forgetIfChanged();
        if (epoch_ != since.epoch) return false;
        for (const auto& [serial, written] : writeLog_)
            if (serial > since.writes && snapshot->tables.intersects(written)) return false;
        if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return sameQuery(e.query, q); }))
            return false;
        store(q, std::move(snapshot));
        return true;
    }
    // The read-aheads whose rows may still come, asked by find.
    void runStarts(ReadAheadRun* run) { runs_.push_back(run); }
    void runEnds(ReadAheadRun* run) { std::erase(runs_, run); }
    Database::ReadCounts counts;  // result sets read by running their query, and from kept rows

private:
    // Every list of a full-size guidebook (its indexes, the distances table, the water list, a
    // full history, every guide page) and the start-up check's reads hold about 250,000 values
    // together; searches come on top. Beyond this many values (about 20 MB) the least recently
    // used results are let go.
    static constexpr qsizetype kMaxValues = 500'000;
    void recount() {
        keptValues_ = 0;
        for (const Entry& e : entries_) keptValues_ += qsizetype(e.snapshot->cells.size());
    }
    struct Entry {
        Query query;
        std::shared_ptr<const ResultSnapshot> snapshot;
    };
    // Changes committed through another connection move the data version; a table or index
    // created, altered or dropped moves the schema version; rows changed through this connection
    // other than by afterWrite's statements show in total_changes. Any of them, or no way to
    // tell, forgets everything.
    using Versions = std::pair<sqlite3_int64, sqlite3_int64>;
    Versions versions() {
        bool known = false;
        sqlite3_int64 data = 0, schema = 0;
        if (versions_ && sqlite3_step(versions_) == SQLITE_ROW) {
            data = sqlite3_column_int64(versions_, 0);
            schema = sqlite3_column_int64(versions_, 1);
            known = true;
        }
        if (versions_) sqlite3_reset(versions_);
        if (!known) return {-1, --unknown_};
        return {data, schema};
    }
    void forgetIfChanged() {
        const Versions now = versions();
        const sqlite3_int64 changes = sqlite3_total_changes64(db_.get());
        if (now != seen_ || changes != accepted_) {
            entries_.clear();
            keptValues_ = 0;
            ++epoch_;
        }
        seen_ = now;
        accepted_ = changes;
    }
    std::shared_ptr<sqlite3> db_;
    sqlite3_stmt* versions_ = nullptr;
    sqlite3_int64 unknown_ = -1;
    Versions seen_{-1, -1};
    sqlite3_int64 accepted_ = -1;
    std::vector<Entry> entries_;  // least recently used first
    qsizetype keptValues_ = 0;
    quint64 epoch_ = 0;
    quint64 writes_ = 0;
    int readersAhead_ = 0;  // read-aheads whose rows may still come
    std::vector<ReadAheadRun*> runs_;
    std::vector<std::pair<quint64, QSet<QString>>> writeLog_;  // tables each write wrote, while rows may come
};

// The worker thread of a database's readings ahead, started at the first and kept until the
// database is let go, with its own read-only connection to the file: its heap is made ready and
// the schema read once, and a list asked for later is read at once.
class Reader {
public:
    explicit Reader(QString file) : file_(std::move(file)) {}
    ~Reader() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Whether nothing is being read or waits to be.
    bool idle() {
        std::lock_guard lock(mutex_);
        return !active_ && queue_.empty();
    }
    // Reads the run's queries after those asked for before.
    void submit(ReadAheadRun* run) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(run);
        }
        changed_.notify_all();
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    // Takes the run out of the queue, or waits until the worker is done with it.
    void withdraw(ReadAheadRun* run) {
        std::unique_lock lock(mutex_);
        std::erase(queue_, run);
        changed_.wait(lock, [&] { return active_ != run; });
    }

private:
    void loop();

    const QString file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<ReadAheadRun*> queue_;  // under mutex_
    ReadAheadRun* active_ = nullptr;   // under mutex_
    bool stopping_ = false;            // under mutex_
    std::thread thread_;
};

// One reading ahead: the database's worker thread, with its own read-only connection to the
// file, reads the queries one after the other and posts each result to the thread that asked for
// them, where the kept results take it if nothing since could have made it stale. A window that
// asks for the query being read at that moment waits for its rows instead of reading them a
// second time; one that asks for a query not started yet reads it itself, and the worker leaves
// it out.
class ReadAheadRun {
public:
    ReadAheadRun(std::shared_ptr<ResultCache> cache, Reader& reader, QVector<Query> queries, bool beside)
        : cache_(std::move(cache)), ticket_(cache_->readAheadStarts()), receiver_(std::make_unique<QObject>()),
          reader_(reader), beside_(beside), queries_(std::move(queries)), ready_(size_t(queries_.size())),
          claimed_(size_t(queries_.size()), false) {
        cache_->runStarts(this);
        // Next for an idle worker: its first query counts as being read from now on.
        started_ = reader_.idle();
        reader_.submit(this);
    }
    ~ReadAheadRun() {
        stop();
        cache_->runEnds(this);
        receiver_.reset();  // rows not handed over yet are dropped with it
        if (!finished_) cache_->readAheadEnds();
    }
    ReadAheadRun(const ReadAheadRun&) = delete;
    ReadAheadRun& operator=(const ReadAheadRun&) = delete;

    bool finished() const { return finished_; }
    bool beside() const { return beside_; }
    const ResultCache::Ticket& ticket() const { return ticket_; }

    // Whether rowsFor may still give the rows of `q`: it is among the queries, not claimed by
    // the asking thread, and being read, still to be read, or read and not taken yet.
    bool mayGive(const Query& q) {
        std::lock_guard lock(mutex_);
        for (qsizetype i = 0; i < queries_.size(); ++i)
            if (sameQuery(queries_[i], q)) return (i >= current_ && !claimed_[size_t(i)]) || ready_[size_t(i)];
        return false;
    }

    // On the asking thread: the rows of `q` if it is among the queries and read already or
    // being read now (then this waits for them); nothing if it is not among them, failed, was
    // handed over already or has not been started (then the worker will leave it out).
    std::shared_ptr<const ResultSnapshot> rowsFor(const Query& q) {
        std::unique_lock lock(mutex_);
        for (qsizetype i = 0; i < queries_.size(); ++i) {
            if (!sameQuery(queries_[i], q)) continue;
            if (!started_ || i > current_) {
                claimed_[size_t(i)] = true;
                return nullptr;
            }
            advanced_.wait(lock, [&] { return current_ > i; });
            return std::exchange(ready_[size_t(i)], nullptr);
        }
        return nullptr;
    }

    // A write of the program's own needs the file to itself: the worker abandons the statement
    // it is running (its lock goes with it) and runs it again once the write is done.
    void writeStarts() {
        std::lock_guard lock(mutex_);
        ++writers_;
    }
    void writeEnds() {
        {
            std::lock_guard lock(mutex_);
            --writers_;
        }
        wake_.notify_all();
    }

    // On the worker thread, with its connection (none when the file could not be opened).
    void work(sqlite3* raw) {
        {
            std::lock_guard lock(mutex_);
            started_ = true;
        }
        if (raw) {
            sqlite3_busy_handler(raw, &ReadAheadRun::busy, this);
            sqlite3_progress_handler(raw, 1000, &ReadAheadRun::progress, this);
            for (qsizetype i = 0; i < queries_.size() && !stopped_; ++i) {
                {
                    std::lock_guard lock(mutex_);
                    if (claimed_[size_t(i)]) continue;
                    current_ = i;
                }
                std::shared_ptr<const ResultSnapshot> rows;
                while (!rows && waitForNoWriter()) {
                    yielded_ = false;
                    try {
                        rows = readSnapshot(raw, queries_[i]);
                    } catch (const base::Error&) {
                        if (!yielded_) break;  // the window will run it and report what is wrong
                    }
                }
                {
                    std::lock_guard lock(mutex_);
                    ready_[size_t(i)] = rows;
                    current_ = i + 1;
                }
                advanced_.notify_all();
                if (rows) post([this, i] { handOver(i); });
            }
            sqlite3_busy_handler(raw, nullptr, nullptr);
            sqlite3_progress_handler(raw, 0, nullptr, nullptr);
        }
        {
            std::lock_guard lock(mutex_);
            current_ = queries_.size();
        }
        advanced_.notify_all();
        post([this] {
            finished_ = true;
            cache_->readAheadEnds();
        });
    }

private:
    // The worker leaves the queries, or is done with them, once this returns.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        reader_.withdraw(this);
    }
    // On the asking thread, through its event loop.
    void handOver(qsizetype i) {
        std::shared_ptr<const ResultSnapshot> rows;
        {
            std::lock_guard lock(mutex_);
            rows = std::exchange(ready_[size_t(i)], nullptr);
        }
        if (rows && !stopped_) cache_->adopt(queries_[i], std::move(rows), ticket_);
    }
    bool waitForNoWriter() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopped_ || writers_ == 0; });
        return !stopped_;
    }
    void post(std::function<void()> handOver) {
        QMetaObject::invokeMethod(receiver_.get(), std::move(handOver), Qt::QueuedConnection);
    }
    // Called by SQLite while a statement runs: a non-zero answer interrupts it.
    static int progress(void* self) {
        auto* run = static_cast<ReadAheadRun*>(self);
        if (run->stopped_) return 1;
        if (run->writers_ > 0) {
            run->yielded_ = true;
            return 1;
        }
        return 0;
    }
    // While the program writes, the worker waits for the file a millisecond at a time.
    static int busy(void* self, int tries) {
        auto* run = static_cast<ReadAheadRun*>(self);
        if (run->stopped_ || tries >= 2000) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }

    std::shared_ptr<ResultCache> cache_;
    const ResultCache::Ticket ticket_;
    std::unique_ptr<QObject> receiver_;  // lives on the asking thread; the hand-overs run there
    Reader& reader_;
    bool finished_ = false;              // asking thread only
    const bool beside_;                  // asked for by a window's opener (readBeside)
    const QVector<Query> queries_;
    std::mutex mutex_;
    std::condition_variable wake_;      // the worker, when no write is going on any more
    std::condition_variable advanced_;  // the asking thread, when the worker moves on
    // Under mutex_: the rows read and not taken yet, the queries the asking thread read itself,
    // and the query being read (those before it are done).
    std::vector<std::shared_ptr<const ResultSnapshot>> ready_;
    std::vector<bool> claimed_;
    bool started_ = false;  // the worker has begun with these queries, or takes them next
    qsizetype current_ = 0;
    std::atomic<bool> stopped_ = false;
    std::atomic<int> writers_ = 0;
    std::atomic<bool> yielded_ = false;  // worker thread only, set from inside SQLite
};

void Reader::loop() {
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db(nullptr, &sqlite3_close_v2);
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        active_ = queue_.front();
        queue_.pop_front();
        lock.unlock();
        if (!db) {
            sqlite3* raw = nullptr;
            const int rc = sqlite3_open_v2(QFile::encodeName(file_).constData(), &raw,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
            db.reset(raw);
            // Without its text rules the connection is of no use: tried again for the next run.
            try {
                if (rc != SQLITE_OK) db.reset();
                else registerExtensions(raw);
            } catch (const base::Error&) {
                db.reset();
            }
        }
        active_->work(db.get());
        lock.lock();
        active_ = nullptr;
        changed_.notify_all();
    }
}

std::shared_ptr<const ResultSnapshot> ResultCache::find(const Query& q, bool* readBeside) {
    *readBeside = false;
    forgetIfChanged();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!sameQuery(it->query, q)) continue;
        // the most recently used stay last, the first to go when the memory runs short
        std::rotate(it, it + 1, entries_.end());
        return entries_.back().snapshot;
    }
    for (ReadAheadRun* run : runs_)
        if (auto rows = run->rowsFor(q); rows && adopt(q, rows, run->ticket())) {
            *readBeside = run->beside();
            return rows;
        }
    return nullptr;
}

bool ResultCache::hasOrWillHave(const Query& q) {
    forgetIfChanged();
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return sameQuery(e.query, q); }) ||
           std::any_of(runs_.begin(), runs_.end(), [&](ReadAheadRun* run) { return run->mayGive(q); });
}

// The read-aheads of one database; letting it go stops them.
class ReadAhead {
public:
    explicit ReadAhead(const QString& file) : reader_(file) {}
    void start(std::shared_ptr<ResultCache> cache, QVector<Query> queries, bool beside) {
        std::erase_if(runs_, [](const auto& run) { return run->finished(); });
        runs_.push_back(std::make_unique<ReadAheadRun>(std::move(cache), reader_, std::move(queries), beside));
    }
    // Whether a list asked for now would be read at once.
    bool idle() { return reader_.idle(); }
    bool running() const {
        return std::any_of(runs_.begin(), runs_.end(), [](const auto& run) { return !run->finished(); });
    }
    void writeStarts() {
        for (const auto& run : runs_) run->writeStarts();
    }
    void writeEnds() {
        for (const auto& run : runs_) run->writeEnds();
    }

private:
    Reader reader_;  // first: its runs go before it
    std::vector<std::unique_ptr<ReadAheadRun>> runs_;
};

// The read-aheads step aside for the time of one write.
class WriteAside {
public:
    explicit WriteAside(ReadAhead& r) : r_(r) { r_.writeStarts(); }
    ~WriteAside() { r_.writeEnds(); }
    WriteAside(const WriteAside&) = delete;
    WriteAside& operator=(const WriteAside&) = delete;

private:
    ReadAhead& r_;
};

struct Database::Handle {
    Handle(std::shared_ptr<sqlite3> connection, QString from, std::shared_ptr<ResultCache> kept, const QString& file)
        : db(std::move(connection)), path(std::move(from)), cache(std::move(kept)), readAhead(file) {}
    std::shared_ptr<sqlite3> db;
    QString path;
    std::shared_ptr<ResultCache> cache;
    ReadAhead readAhead;  // last: stopped before the rest goes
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
    // The connection is used by the thread that opened it only (the read-ahead has its own), so
    // SQLite need not lock it at every call: reading a list takes one call per value.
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
        Statement st = prepare(raw, Query(QStringLiteral("SELECT type, name, sql FROM sqlite_schema")));
        int step;
        while ((step = sqlite3_step(st.get())) == SQLITE_ROW) {}
        if (step != SQLITE_DONE) failFromSqlite(raw, step);
    } catch (const base::Error& e) {
        // Another program holding the file locked (still after the busy wait) says nothing of
        // its format.
        const int code = sqlite3_errcode(raw) & 0xFF;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            fail(err::DbFileInUse, QStringLiteral("'%1' is in use by another program.").arg(path));
        fail(err::DbUnrecognizedFormat, QStringLiteral("'%1' is not a database file: %2").arg(path, e.what()));
    }

    Database d;
    auto cache = std::make_shared<ResultCache>(db);
    const QString file = QString::fromUtf8(sqlite3_db_filename(raw, "main"));
    d.h = std::make_shared<Handle>(std::move(db), path, std::move(cache), file);
    return d;
}

bool Database::isOpen() const { return h != nullptr; }

const QString& Database::path() const {
    static const QString none;
    return h ? h->path : none;
}

sqlite3* Database::handle() const { return h ? h->db.get() : nullptr; }

Database::ReadCounts Database::readCounts() const { return h ? h->cache->counts : ReadCounts{}; }

void Database::readAhead(const QVector<Query>& queries) const {
    if (!h || queries.isEmpty()) return;
    h->readAhead.start(h->cache, queries, false);
}

void Database::readBeside(const Query& q) const {
    // Behind the lists read ahead at the start, the rows would come later than the window's own.
    if (!h || !h->readAhead.idle() || h->cache->hasOrWillHave(q)) return;
    h->readAhead.start(h->cache, {q}, true);
}

bool Database::readingAhead() const { return h && h->readAhead.running(); }

// ---------------------------------------------------------------------------------------------
// Recordset

struct Recordset::Data {
    std::shared_ptr<sqlite3> db;
    std::shared_ptr<ResultCache> cache;
    Query query;
    std::shared_ptr<const ResultSnapshot> result;  // the rows; shared with the kept results
    qsizetype rows = 0;
    qsizetype pos = -1;            // -1: BOF, rows: EOF, else the current row
    bool open = true;              // Close on any copy closes the set for every copy

    bool bof() const { return rows == 0 || pos < 0; }
    bool eof() const { return rows == 0 || pos >= rows; }

    // Runs the query and replaces the rows; the current record becomes the first row.
    void read() {
        bool readBeside = false;
        if (auto known = cache->find(query, &readBeside)) {
            ++(readBeside ? cache->counts.ran : cache->counts.kept);
            take(std::move(known));
            return;
        }
        ++cache->counts.ran;
        auto fresh = readSnapshot(db.get(), query);
        cache->store(query, fresh);
        take(std::move(fresh));
    }

    void take(std::shared_ptr<const ResultSnapshot> r) {
        // The rows are shared, not copied: nothing changes them once read.
        rows = r->rows;
        result = std::move(r);
        pos = rows > 0 ? 0 : -1;
    }

    // The index of the field's value in the current record.
    qsizetype cell(const QString& name) const {
        const auto it = result->columnOf.constFind(name.toCaseFolded());
        if (it == result->columnOf.cend())
            fail(err::DbItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
        if (bof() || eof()) fail(err::DbNoCurrentRecord, QStringLiteral("No current record."));
        return pos * result->names.size() + it.value();
    }
    QVariant field(const QString& name) const { return result->value(cell(name)); }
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
    data->cache = h->cache;
    data->query = q;
    data->read();
    return Recordset(std::move(data));
}

void Database::Execute(const Query& q) const {
    if (!h) fail(err::DbObjectClosed, QStringLiteral("The database is not open."));
    WriteAside aside(h->readAhead);
    h->cache->beforeWrite();
    TableUse use;
    Statement st = prepare(h->db.get(), q, &use);
    int step;
    while ((step = sqlite3_step(st.get())) == SQLITE_ROW) {}
    if (step != SQLITE_DONE) failFromSqlite(h->db.get(), step);
    h->cache->afterWrite(use.written);
}

int Recordset::RecordCount() const { return int(data().rows); }
bool Recordset::BOF() const { return data().bof(); }
bool Recordset::EOF_() const { return data().eof(); }

void Recordset::MoveFirst() {
    Data& s = data();
    if (s.rows == 0) fail(err::DbNoCurrentRecord, QStringLiteral("No current record."));
    s.pos = 0;
}

void Recordset::MoveLast() {
    Data& s = data();
    if (s.rows == 0) fail(err::DbNoCurrentRecord, QStringLiteral("No current record."));
    s.pos = s.rows - 1;
}

void Recordset::MoveNext() {
    Data& s = data();
    if (s.eof()) fail(err::DbNoCurrentRecord, QStringLiteral("No current record."));
    ++s.pos;
}

void Recordset::MovePrevious() {
    Data& s = data();
    if (s.bof()) fail(err::DbNoCurrentRecord, QStringLiteral("No current record."));
    --s.pos;
}

void Recordset::Move(int n, const Bookmark& from) {
    Data& s = data();
    if (s.rows == 0) fail(err::DbNoCurrentRecord, QStringLiteral("No current record."));
    if (from.isSet() && from.row >= s.rows)
        fail(err::DbInvalidBookmark, QStringLiteral("Not a valid bookmark."));
    if (!from.isSet() && (s.bof() || s.eof())) fail(err::DbNoCurrentRecord, QStringLiteral("No current record."));
    const qsizetype target = (from.isSet() ? from.row : s.pos) + n;
    s.pos = std::clamp<qsizetype>(target, -1, s.rows);
}

Bookmark Recordset::bookmark() const {
    const Data& s = data();
    if (s.bof() || s.eof()) fail(err::DbNoCurrentRecord, QStringLiteral("No current record."));
    return Bookmark{s.pos};
}

void Recordset::Requery() { data().read(); }

void Recordset::Close() {
    Data& s = data();
    s.open = false;
    s.result.reset();
    s.db.reset();
}

bool Recordset::isOpen() const { return d && d->open; }

QVariant Recordset::Field(const QString& name) const { return data().field(name); }

QString Recordset::Text(const QString& name) const {
    const QVariant v = data().field(name);
    return v.isNull() ? QString() : v.toString();
}

bool Recordset::IsNull(const QString& name) const {
    const Data& s = data();
    return s.result->cells[size_t(s.cell(name))].type == SQLITE_NULL;
}

QStringList Recordset::fieldNames() const { return data().result->names; }

const Query& Recordset::query() const { return data().query; }

}  // namespace engine
