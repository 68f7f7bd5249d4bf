/*
 * Reads a folder of tab-separated tables and guide-page text files, checks every cell, and writes
 * the result into a fresh SQLite database. buildDatabase first removes any old output. Then
 * readYellow, readGreen, readWater and readGuides each parse one source through TsvReader or
 * fileLines, gathering the results in a Content. Each reader throws std::runtime_error naming the
 * file and line at the first bad cell. writeDatabase runs the schema into a ".part" file through
 * Connection and Statement, fills the tables in one transaction, and renames the file into place
 * only after the connection has closed.
 */
#include "DatabaseBuilder.h"

#include "ContentModel.h"
#include "engine/Database.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace databuilder {
namespace {

// Builds "file:line: message", leaving out ":line" when line is 0 or less (used for whole-file
// faults), and throws it as std::runtime_error; every source check ends here.
[[noreturn]] void fail(const std::string& file, int line, const QString& message) {
    std::ostringstream out;
    out << file;
    if (line > 0) out << ":" << line;
    out << ": " << message.toStdString();
    throw std::runtime_error(out.str());
}

// Decodes the whole file in one stateless pass, so any invalid byte sequence fails the build
// instead of being replaced. A leading byte-order mark is dropped so it cannot become part of the
// first header name or the first guide sentence.
QString decodeUtf8(const std::string& bytes, const std::string& file) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError()) fail(file, 0, "not valid UTF-8 text");
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

// The lines of a text file, without their line ends (LF or CR LF).
QStringList fileLines(const std::string& path) {
    // Splitting at LF and then chopping one trailing CR accepts both line-end styles; a final line
    // end leaves a trailing empty string, which every caller skips as a blank line.
    QStringList lines = decodeUtf8(readTextFile(path), path).split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    return lines;
}

// The whole text must be four ASCII digits, leading zeros included: "0042" passes, while "42",
// "00420" and " 0042" fail.
bool isIdNumber(const QString& s) {
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(s).hasMatch();
}

// One table file: a header line of column names, then one row per line, cells split at tabs.
// Cells are kept exactly as written (a blank at the end of a name is part of the name).
class TsvReader {
public:
    // Reads and checks the whole file at once. Every expected column must be in the header and no
    // unknown name may be, so a size mismatch left after both loops can only come from a repeated
    // name. Column order in the file is free; index_ records where each name sits. Rows keep their
    // 1-based file line (i + 1) for error messages.
    TsvReader(std::string path, const QStringList& columns) : path_(std::move(path)) {
        const QStringList lines = fileLines(path_);
        // An empty file still splits into one empty string, so the isEmpty test on lines[0]
        // catches it.
        if (lines.isEmpty() || lines[0].isEmpty()) fail(path_, 1, "missing header line");
        const QStringList header = lines[0].split(u'\t');
        for (const QString& c : columns) {
            const qsizetype at = header.indexOf(c);
            if (at < 0) fail(path_, 1, QStringLiteral("missing column \"%1\"").arg(c));
            index_[c] = int(at);
        }
        for (const QString& h : header)
            if (!columns.contains(h)) fail(path_, 1, QStringLiteral("unknown column \"%1\"").arg(h));
        if (header.size() != columns.size()) fail(path_, 1, "a column is named twice");
        for (int i = 1; i < lines.size(); ++i) {
            // Whitespace-only lines are skipped, but the loop index still counts them, so later
            // rows report their true line numbers.
            if (lines[i].trimmed().isEmpty()) continue;
            const QStringList cells = lines[i].split(u'\t');
            // A row with a tab too many or too few fails here instead of shifting cells into the
            // wrong columns.
            if (cells.size() != header.size())
                fail(path_, i + 1, QStringLiteral("%1 cells where the header has %2")
                                       .arg(cells.size()).arg(header.size()));
            rows_.push_back({i + 1, cells});
        }
    }

    struct Row {
        int line;
        QStringList cells;
    };
    const std::vector<Row>& rows() const { return rows_; }
    // index_.at throws std::out_of_range for a name the constructor was not given; callers only
    // ask for names from their own column list.
    QString cell(const Row& r, const QString& column) const { return r.cells[index_.at(column)]; }
    [[noreturn]] void error(const Row& r, const QString& message) const { fail(path_, r.line, message); }

    // Returns the cell untouched after the four-digit check, so the leading zeros stay in the
    // text.
    QString idCell(const Row& r, const QString& column) const {
        const QString v = cell(r, column);
        if (!isIdNumber(v)) error(r, QStringLiteral("%1 \"%2\" is not a four-digit number").arg(column, v));
        return v;
    }
    // No trimming or case folding: for Water_reactive, "W" and "" pass, while "w" and " W" fail.
    QString flagCell(const Row& r, const QString& column, const QString& allowed) const {
        const QString v = cell(r, column);
        if (!v.isEmpty() && v != allowed)
            error(r, QStringLiteral("%1 must be \"%2\" or empty, not \"%3\"").arg(column, allowed, v));
        return v;
    }
    // A cell of blanks counts as empty, yet a passing value is returned untrimmed, since cells are
    // kept exactly as written.
    QString requiredCell(const Row& r, const QString& column) const {
        const QString v = cell(r, column);
        if (v.trimmed().isEmpty()) error(r, QStringLiteral("%1 is empty").arg(column));
        return v;
    }

private:
    std::string path_;
    std::map<QString, int> index_;
    std::vector<Row> rows_;
};

// Duplicate detection uses the same case rule as the database's text comparison.
QString caseKey(const QString& id, const QString& name) { return id + u'\t' + name.toCaseFolded(); }

// Every check on a row runs before the duplicate test. Rows clash when they share both the ID and
// the case-folded name: "Acetona" and "ACETONA" under 1090 fail, but one name under two numbers is
// allowed.
std::vector<YellowRow> readYellow(const std::string& path) {
    const QStringList columns = {"ID", "Name_of_material", "Supp_text", "Guide_Number", "PIH",
                                 "Water_reactive", "Chemical_Warfare", "Polymerization"};
    TsvReader tsv(path, columns);
    std::vector<YellowRow> out;
    std::set<QString> seen;
    for (const auto& r : tsv.rows()) {
        YellowRow y;
        y.id = tsv.idCell(r, "ID");
        y.name = tsv.requiredCell(r, "Name_of_material");
        y.suppText = tsv.cell(r, "Supp_text");
        bool ok = false;
        // "abc" fails through ok, and "110" or "173" fail the range test below.
        y.guide = tsv.cell(r, "Guide_Number").toInt(&ok);
        if (!ok || y.guide < 111 || y.guide > 172)
            tsv.error(r, QStringLiteral("Guide_Number \"%1\" is not a guide from 111 to 172")
                             .arg(tsv.cell(r, "Guide_Number")));
        const QString pih = tsv.cell(r, "PIH");
        if (pih != "" && pih != "0" && pih != "1")
            tsv.error(r, QStringLiteral("PIH must be 1, 0 or empty, not \"%1\"").arg(pih));
        // An empty PIH is stored as 0, the same as "0".
        y.pih = pih == "1" ? 1 : 0;
        y.waterReactive = tsv.flagCell(r, "Water_reactive", "W");
        y.chemicalWarfare = tsv.flagCell(r, "Chemical_Warfare", "Z");
        y.polymerization = tsv.flagCell(r, "Polymerization", "P");
        if (!seen.insert(caseKey(y.id, y.name)).second)
            tsv.error(r, QStringLiteral("material %1 \"%2\" is listed twice").arg(y.id, y.name));
        out.push_back(y);
    }
    return out;
}

// The first six names are the small-spill measures and the last six the large-spill ones in the
// same order, so readGreen pairs index i with 6 + i.
const char* const kGreenDistanceColumns[12] = {
    "SP_Isolate_meters", "SP_Isolate_feets", "SP_Protect_Day_km", "SP_Protect_Day_miles",
    "SP_Protect_Night_km", "SP_Protect_Night_miles",
    "LP_Isolate_meters", "LP_Isolate_feets", "LP_Protect_Day_km", "LP_Protect_Day_miles",
    "LP_Protect_Night_km", "LP_Protect_Night_miles"};

// The ID is checked as four digits and then stored as a number ("0042" becomes 42), while
// duplicates are still keyed on its text. Distance cells are copied unchecked, so empty ones pass.
std::vector<GreenRow> readGreen(const std::string& path) {
    QStringList columns = {"ID", "Name_of_material"};
    for (const char* c : kGreenDistanceColumns) columns << c;
    TsvReader tsv(path, columns);
    std::vector<GreenRow> out;
    std::set<QString> seen;
    for (const auto& r : tsv.rows()) {
        GreenRow g;
        const QString id = tsv.idCell(r, "ID");
        g.id = id.toInt();
        g.name = tsv.requiredCell(r, "Name_of_material");
        for (int i = 0; i < 6; ++i) {
            g.small[i] = tsv.cell(r, kGreenDistanceColumns[i]);
            g.large[i] = tsv.cell(r, kGreenDistanceColumns[6 + i]);
        }
        if (!seen.insert(caseKey(id, g.name)).second)
            tsv.error(r, QStringLiteral("distances row %1 \"%2\" is listed twice").arg(id, g.name));
        out.push_back(g);
    }
    return out;
}

// Builds ten columns: ID, then First_product, First_ID and First_name_search, and the same for
// Second and Third. The first gas must be complete. A later gas may be left wholly empty, but once
// any of its three cells has text, all three are required and its ID must be four digits.
std::vector<WaterRow> readWater(const std::string& path) {
    const char* const order[3] = {"First", "Second", "Third"};
    QStringList columns = {"ID"};
    for (const char* o : order)
        columns << QString(o) + "_product" << QString(o) + "_ID" << QString(o) + "_name_search";
    TsvReader tsv(path, columns);
    std::vector<WaterRow> out;
    std::set<QString> seen;
    for (const auto& r : tsv.rows()) {
        WaterRow w;
        w.id = tsv.idCell(r, "ID");
        for (int i = 0; i < 3; ++i) {
            const QString o(order[i]);
            w.product[i] = tsv.cell(r, o + "_product");
            w.gasId[i] = tsv.cell(r, o + "_ID");
            w.nameSearch[i] = tsv.cell(r, o + "_name_search");
            // The joined text is empty only when all three cells are; a cell of blanks counts as
            // filled and then fails requiredCell.
            const bool any = !(w.product[i] + w.gasId[i] + w.nameSearch[i]).isEmpty();
            if (i == 0 || any) {
                // These calls are made only for their checks, which throw; their return values are
                // dropped because the cells were already copied above.
                tsv.requiredCell(r, o + "_product");
                tsv.idCell(r, o + "_ID");
                tsv.requiredCell(r, o + "_name_search");
            }
        }
        // Keyed on the ID alone, since this table has no name column.
        if (!seen.insert(w.id).second) tsv.error(r, QStringLiteral("material %1 is listed twice").arg(w.id));
        out.push_back(w);
    }
    return out;
}

// guides/NNN.txt, one file per guide page.
std::map<int, std::vector<PageLine>> readGuides(const fs::path& dir) {
    // A missing guides folder yields no pages instead of an error. Files not ending in ".txt" are
    // ignored, but any ".txt" whose name is not a three-digit guide from 111 to 172 fails. The
    // folder may be listed in any order, yet the map keeps the pages in guide order.
    std::map<int, std::vector<PageLine>> pages;
    if (!fs::is_directory(dir)) return pages;
    static const QRegularExpression pageName(QStringLiteral("^([0-9]{3})\\.txt$"));
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string file = entry.path().string();
        const QString name = QString::fromStdString(entry.path().filename().string());
        if (!name.endsWith(".txt")) continue;
        const auto m = pageName.match(name);
        // A name that does not match gets 0, so "12.txt" or "guide.txt" falls into the range
        // failure below.
        const int guide = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (guide < 111 || guide > 172) fail(file, 0, "the file name is not a guide number from 111 to 172");
        // operator[] creates the entry before reading, so a file of only blank lines still yields
        // an empty page.
        std::vector<PageLine>& page = pages[guide];
        const QStringList lines = fileLines(file);
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty()) continue;
            const qsizetype tab = lines[i].indexOf(u'\t');
            if (tab < 0) fail(file, i + 1, "expected a code, a tab and the sentence");
            bool ok = false;
            // The code is the text before the first tab; the sentence keeps any later tabs.
            const int code = lines[i].left(tab).toInt(&ok);
            if (!ok || code < 0 || code > 6)
                fail(file, i + 1, QStringLiteral("\"%1\" is not a sentence code from 0 to 6").arg(lines[i].left(tab)));
            const QString text = lines[i].mid(tab + 1);
            if (text.trimmed().isEmpty()) fail(file, i + 1, "the sentence is empty");
            page.push_back({code, text});
        }
    }
    return pages;
}

// A raw SQLite connection owned for the length of a build.
class Connection {
public:
    // The handle goes into db_ before rc is checked because sqlite3_open_v2 can hand back a handle
    // even when it fails, and that handle must still be closed. engine::registerExtensions runs on
    // it before any SQL is executed.
    explicit Connection(const std::string& path) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(db);  // closed however the rest of the constructor ends
        // sqlite3_errmsg needs a handle; without one, the message comes from the result code
        // through sqlite3_errstr.
        if (rc != SQLITE_OK)
            throw std::runtime_error(path + ": cannot create the database: " +
                                     (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        engine::registerExtensions(db);
    }

    // sqlite3_exec runs each statement of a multi-statement string in turn and stops at the first
    // failure; its error text is copied before sqlite3_free releases it.
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(get(), sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string msg = err ? err : "unknown error";
            sqlite3_free(err);
            throw std::runtime_error("database build failed: " + msg);
        }
    }
    sqlite3* get() const { return db_.get(); }

private:
    // sqlite3_close leaves the database open if prepared statements remain, so each Statement must
    // be finalized first, as the Statements local to fillTables are.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};

// A prepared statement whose parameters are bound in order.
class Statement {
public:
    // A failed prepare throws with the connection's current message; stmt_ stays null then, and no
    // destructor runs.
    Statement(Connection& c, const char* sql) : db_(c.get()) {
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) check(SQLITE_ERROR);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    // The ++n_ in each bind call numbers the parameters 1, 2, 3 … in call order. SQLITE_TRANSIENT
    // makes SQLite copy the bytes, which is needed because u is destroyed when bind returns.
    Statement& bind(const QString& v) {
        const QByteArray u = v.toUtf8();
        check(sqlite3_bind_text(stmt_, ++n_, u.constData(), int(u.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(long long v) {
        check(sqlite3_bind_int64(stmt_, ++n_, v));
        return *this;
    }
    // SQLITE_ROW is accepted as well as SQLITE_DONE. Reset, cleared bindings and n_ = 0 let the
    // next row start again at parameter 1 with nothing left over.
    void run() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) check(rc);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        n_ = 0;
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("database build failed: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int n_ = 0;
};

// Yellow_Key: rank in identification-number order, then name. Blue_Key: rank in name order,
// then number. Names are ordered by the database's own text rule, so the name index sorts
// "Ácido" among the "A" and "ñ" after "n", whatever the case.
void assignIndexKeys(Connection& db) {
    // Each temporary table is filled in sorted order, so its rowids 1, 2, 3 … are the ranks, and
    // the UPDATE copies each row's rank back. For example, (1090 "Acetona") inserted before (1005
    // "Amoníaco") gets Yellow_Key 2 and Blue_Key 1, and the other row gets 1 and 2. The final
    // rowid term breaks ties the same way on every build.
    db.exec("CREATE TEMP TABLE Rank_yellow AS SELECT rowid AS r FROM Yellow ORDER BY ID, Name_of_material, rowid;"
            "CREATE TEMP TABLE Rank_blue AS SELECT rowid AS r FROM Yellow ORDER BY Name_of_material, ID, rowid;"
            "UPDATE Yellow SET Yellow_Key = (SELECT t.rowid FROM Rank_yellow t WHERE t.r = Yellow.rowid),"
            " Blue_Key = (SELECT t.rowid FROM Rank_blue t WHERE t.r = Yellow.rowid);"
            "DROP TABLE Rank_yellow; DROP TABLE Rank_blue;");
}

// Yellow rows go in with both keys set to 0, so assignIndexKeys must follow the last Yellow
// insert. Each bind chain must follow its placeholders: Green has 14 placeholders (ID, name, six
// small, six large), and Water has 10 (ID plus three triples), matching the column order of the
// schema's tables.
void fillTables(Connection& db, const Content& c) {
    Statement yellow(db, "INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH,"
                         " Water_reactive, Chemical_Warfare, Polymerization, Supp_text)"
                         " VALUES (?, ?, ?, 0, 0, ?, ?, ?, ?, ?)");
    for (const YellowRow& y : c.yellow)
        yellow.bind(y.id).bind(y.name).bind(y.guide).bind(y.pih).bind(y.waterReactive)
            .bind(y.chemicalWarfare).bind(y.polymerization).bind(y.suppText).run();
    assignIndexKeys(db);

    Statement green(db, "INSERT INTO Green VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const GreenRow& g : c.green) {
        green.bind(g.id).bind(g.name);
        for (const QString& v : g.small) green.bind(v);
        for (const QString& v : g.large) green.bind(v);
        green.run();
    }

    Statement water(db, "INSERT INTO Water VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const WaterRow& w : c.water) {
        water.bind(w.id);
        for (int i = 0; i < 3; ++i) water.bind(w.product[i]).bind(w.gasId[i]).bind(w.nameSearch[i]);
        water.run();
    }

    // One sentence row per distinct (code, text); each page lists its sentences in order, and
    // the placement keys ascend through the pages in guide order.
    Statement sentence(db, "INSERT INTO Sentences (Key, Code, Sentences) VALUES (?, ?, ?)");
    Statement placement(db, "INSERT INTO Guides_pages (Key, Guide_page, Sentences_key) VALUES (?, ?, ?)");
    std::map<std::pair<int, QString>, long long> sentenceKeys;
    long long placementKey = 0;
    for (const auto& [guide, lines] : c.guides) {
        for (const PageLine& line : lines) {
            // The key is computed before the insert, so new pairs get 1, 2, 3 … and a repeated
            // pair reuses its key. Text is compared exactly, so the same sentence under a
            // different code gets a key of its own.
            auto [it, isNew] = sentenceKeys.try_emplace({line.code, line.text}, (long long)sentenceKeys.size() + 1);
            if (isNew) sentence.bind(it->second).bind(line.code).bind(line.text).run();
            placement.bind(++placementKey).bind(guide).bind(it->second).run();
        }
    }

    Statement summary(db, "INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, ?, ?)");
    // Four parameters per row: ID, name, then the two 0/1 marks.
    for (const SummaryRow& s : c.summary) summary.bind(s.id).bind(s.name).bind(s.highGreen).bind(s.bold).run();
}

// fs::remove with an error_code reports nothing for a file that is not there, so only a real
// failure, such as a denied permission, throws.
void removeOldDatabase(const std::string& outPath) {
    std::error_code ec;
    fs::remove(outPath, ec);
    if (ec) throw std::runtime_error(outPath + ": cannot remove the old database: " + ec.message());
}

}  // namespace

// Binary mode hands the bytes over unchanged, CR included, to the UTF-8 decoder; fileLines strips
// the CRs afterwards.
std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot read the file");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Turning the journal and sync off speeds the bulk load of the temporary file. The inner block
// closes the Connection before the rename, so no handle stays open on the file as it moves. After
// COMMIT, the journal mode is set back to DELETE and VACUUM rewrites the file compactly. On any
// failure the ".part" file is removed and the exception rethrown, so a file only ever carries
// outPath's name once it is complete.
void writeDatabase(const Content& content, const std::string& schemaSql, const std::string& outPath) {
    const fs::path out(outPath);
    const fs::path part = fs::path(outPath + ".part");
    // buildFullSizeDatabase reaches this function directly, so this call covers that path as well
    // as buildDatabase's.
    removeOldDatabase(outPath);
    std::error_code ec;
    // Errors are ignored here: a stale ".part" left over from a crash usually exists, but its
    // absence is not a fault.
    fs::remove(part, ec);
    try {
        {
            Connection db(part.string());
            db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
            db.exec(schemaSql);
            db.exec("BEGIN");
            fillTables(db, content);
            db.exec("COMMIT");
            db.exec("PRAGMA journal_mode = DELETE; VACUUM;");
        }
        // fs::rename throws std::filesystem_error on failure, which the catch below handles like
        // any other error.
        fs::rename(part, out);
    } catch (...) {
        fs::remove(part, ec);
        throw;
    }
}

// Nothing is read before the old output is gone, so a parse error leaves no file at outPath at
// all.
void buildDatabase(const std::string& sampleDir, const std::string& outPath) {
    // A failed build must not leave an older database that could pass for the new one.
    removeOldDatabase(outPath);
    const fs::path dir(sampleDir);
    Content content;
    content.yellow = readYellow((dir / "Yellow.tsv").string());
    content.green = readGreen((dir / "Green.tsv").string());
    content.water = readWater((dir / "Water.tsv").string());
    content.guides = readGuides(dir / "guides");
    writeDatabase(content, readTextFile((dir / "schema.sql").string()), outPath);
}

std::string defaultSchemaPath() {
    // Resolved from the compile-time __FILE__: two folders up from this file, then
    // sample/schema.sql, so the path exists only where the source tree does.
    return (fs::path(__FILE__).parent_path().parent_path() / "sample" / "schema.sql").string();
}

}  // namespace databuilder
