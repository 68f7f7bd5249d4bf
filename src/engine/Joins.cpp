// Left joins that cannot add a row run as inner joins.
//
// The lists write "(A LEFT JOIN B ON ...) LEFT JOIN C ON ... WHERE C.x = 2". The WHERE clause
// drops every row without a C, so the rows are those of the inner joins; but SQLite keeps the
// first LEFT JOIN (it looks at the joins from the left) and must then start from the whole of A.
// As inner joins it may start from the few rows of C that the WHERE clause picks. The rows are
// the same, and so is their order under ORDER BY.
//
// Only a plain SELECT whose FROM clause is made of tables, parentheses and [LEFT [OUTER] |
// INNER] JOIN ... ON is rewritten; any other text comes back as it was.
#include "engine/Database.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
namespace {

struct Token {
    enum Kind { Word, Name, Literal, Parameter, Symbol } kind;
    QString text;   // a word or name folded; a symbol as written
    qsizetype begin, end;
};

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The tokens of the text, or nothing when it holds a comment or something unexpected.
std::optional<std::vector<Token>> tokenize(const QString& sql) {
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) { ++i; continue; }
        const qsizetype start = i;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n) return std::nullopt;
                if (sql[j] != close) continue;
                if (close != u']' && j + 1 < n && sql[j + 1] == close) { ++j; continue; }
                break;
            }
            i = j + 1;
            const QString inner = sql.mid(start + 1, j - start - 1);
            if (c == u'\'') out.push_back({Token::Literal, inner, start, i});
            else out.push_back({Token::Name, inner.toCaseFolded(), start, i});
            continue;
        }
        if (c.isDigit()) {
            while (i < n && (isWordChar(sql[i]) || sql[i] == u'.')) ++i;
            out.push_back({Token::Literal, sql.mid(start, i - start), start, i});
            continue;
        }
        if (isWordChar(c)) {
            while (i < n && isWordChar(sql[i])) ++i;
            out.push_back({Token::Word, sql.mid(start, i - start).toCaseFolded(), start, i});
            continue;
        }
        if (c == u'?') {
            ++i;
            while (i < n && sql[i].isDigit()) ++i;
            out.push_back({Token::Parameter, sql.mid(start, i - start), start, i});
            continue;
        }
        if ((c == u'-' && i + 1 < n && sql[i + 1] == u'-') || (c == u'/' && i + 1 < n && sql[i + 1] == u'*'))
            return std::nullopt;
        static const QString twoChar[] = {"<=", ">=", "<>", "!=", "==", "||"};
        qsizetype len = 1;
        for (const QString& s : twoChar)
            if (QStringView(sql).sliced(i).startsWith(s)) len = 2;
        i += len;
        out.push_back({Token::Symbol, sql.mid(start, len), start, i});
    }
    return out;
}

bool isWord(const Token& t, const char* word) { return t.kind == Token::Word && t.text == QLatin1String(word); }
bool isSymbol(const Token& t, const char* s) { return t.kind == Token::Symbol && t.text == QLatin1String(s); }

using Range = std::pair<size_t, size_t>;  // tokens [first, second)

// Tables (by the name their columns are qualified with) whose columns the condition compares
// with "=", "<", ">", "<=", ">=", "<>", "!=" or LIKE in one of its AND-ed terms: a row where
// such a table is missing (its columns Null) can never satisfy the condition.
QSet<QString> tablesRequiredBy(const std::vector<Token>& t, Range r) {
    QSet<QString> out;
    // Split at the ANDs outside parentheses; a term wholly in parentheses is split again.
    std::vector<Range> terms;
    int depth = 0;
    size_t from = r.first;
    for (size_t i = r.first; i < r.second; ++i) {
        if (isSymbol(t[i], "(")) ++depth;
        else if (isSymbol(t[i], ")")) --depth;
        else if (depth == 0 && isWord(t[i], "and")) {
            terms.push_back({from, i});
            from = i + 1;
        }
    }
    terms.push_back({from, r.second});
    for (const Range& term : terms) {
        if (term.second - term.first >= 2 && isSymbol(t[term.first], "(") && isSymbol(t[term.second - 1], ")")) {
            // "( ... )" only when the first parenthesis closes at the end
            int d = 0;
            bool whole = true;
            for (size_t i = term.first; i < term.second; ++i) {
                if (isSymbol(t[i], "(")) ++d;
                else if (isSymbol(t[i], ")") && --d == 0 && i + 1 != term.second) whole = false;
            }
            if (whole) {
                out.unite(tablesRequiredBy(t, {term.first + 1, term.second - 1}));
                continue;
            }
        }
        // operand comparison operand, each operand a column, a literal or a parameter
        std::vector<QString> tables;
        size_t i = term.first;
        auto operand = [&]() {
            if (i < term.second && (t[i].kind == Token::Literal || t[i].kind == Token::Parameter)) {
                ++i;
                return true;
            }
            if (i < term.second && (t[i].kind == Token::Word || t[i].kind == Token::Name)) {
                if (i + 2 < term.second && isSymbol(t[i + 1], ".") &&
                    (t[i + 2].kind == Token::Word || t[i + 2].kind == Token::Name)) {
                    tables.push_back(t[i].text);
                    i += 3;
                } else {
                    ++i;
                }
                return true;
            }
            return false;
        };
        static const char* const comparisons[] = {"=", "==", "<", ">", "<=", ">=", "<>", "!="};
        if (!operand() || i >= term.second) continue;
        bool isComparison = isWord(t[i], "like");
        for (const char* s : comparisons) isComparison = isComparison || isSymbol(t[i], s);
        ++i;
        if (!isComparison || !operand() || i != term.second) continue;
        for (const QString& name : tables) out.insert(name);
    }
    return out;
}

// The FROM clause as written: each source is a list of items joined left to right.
struct Source;
struct Item {
    QString name;                     // a table: the name its columns are qualified with
    std::unique_ptr<Source> nested;   // or a joined source in parentheses
};
struct Join {
    bool left = false;
    qsizetype leftBegin = 0, joinBegin = 0;  // text of "LEFT [OUTER]" up to "JOIN"
    Range on;
};
struct Source {
    std::vector<Item> items;  // items[0] joins[0] items[1] joins[1] items[2] ...
    std::vector<Join> joins;
};

class FromParser {
public:
    FromParser(const std::vector<Token>& t, size_t end) : t_(t), end_(end) {}

    // A source starting at i; i ends after it. Nothing when the text is not of the simple form.
    std::unique_ptr<Source> source(size_t& i) {
        auto s = std::make_unique<Source>();
        if (!item(i, *s)) return nullptr;
        while (i < end_ && !isSymbol(t_[i], ")")) {
            Join j;
            if (isWord(t_[i], "left")) {
                j.left = true;
                j.leftBegin = t_[i].begin;
                ++i;
                if (i < end_ && isWord(t_[i], "outer")) ++i;
            } else if (isWord(t_[i], "inner")) {
                ++i;
            }
            if (i >= end_ || !isWord(t_[i], "join")) return nullptr;
            j.joinBegin = t_[i].begin;
            ++i;
            if (!item(i, *s)) return nullptr;
            if (i >= end_ || !isWord(t_[i], "on")) return nullptr;
            const size_t onStart = ++i;
            int depth = 0;
            for (; i < end_; ++i) {
                if (isSymbol(t_[i], "(")) ++depth;
                else if (isSymbol(t_[i], ")") && --depth < 0) break;
                else if (depth == 0 && (isWord(t_[i], "left") || isWord(t_[i], "inner") || isWord(t_[i], "join")))
                    break;
            }
            j.on = {onStart, i};
            s->joins.push_back(j);
        }
        return s;
    }

private:
    bool item(size_t& i, Source& s) {
        if (i >= end_) return false;
        if (isSymbol(t_[i], "(")) {
            ++i;
            auto nested = source(i);
            if (!nested || i >= end_ || !isSymbol(t_[i], ")")) return false;
            ++i;
            s.items.push_back({QString(), std::move(nested)});
            return true;
        }
        if (t_[i].kind != Token::Word && t_[i].kind != Token::Name) return false;
        if (isKeyword(t_[i])) return false;
        QString name = t_[i++].text;
        if (i < end_ && isWord(t_[i], "as")) ++i;
        if (i < end_ && (t_[i].kind == Token::Name || (t_[i].kind == Token::Word && !isKeyword(t_[i]))))
            name = t_[i++].text;
        s.items.push_back({name, nullptr});
        return true;
    }
    static bool isKeyword(const Token& t) {
        static const QSet<QString> words = {"left", "inner", "outer", "join", "on", "using", "natural", "cross",
                                            "right", "full", "select", "where", "as", "indexed", "not"};
        return t.kind == Token::Word && words.contains(t.text);
    }

    const std::vector<Token>& t_;
    size_t end_;
};

QSet<QString> tablesOf(const Item& item) {
    if (!item.nested) return {item.name};
    QSet<QString> out;
    for (const Item& i : item.nested->items) out.unite(tablesOf(i));
    return out;
}

// Marks the left joins of the source that run as inner joins, given the tables that every
// row coming out of it must have. The last join of a source is its outermost one.
void findInnerJoins(const std::vector<Token>& t, const Source& s, QSet<QString> required,
                    std::vector<const Join*>& inner) {
    for (size_t k = s.joins.size(); k-- > 0;) {
        const Join& j = s.joins[k];
        const Item& right = s.items[k + 1];
        bool keepsOnlyMatches = !j.left || tablesOf(right).intersects(required);
        if (j.left && keepsOnlyMatches) inner.push_back(&j);
        if (keepsOnlyMatches) {
            // Every row of this join satisfies its ON condition.
            required.unite(tablesRequiredBy(t, j.on));
            if (right.nested) findInnerJoins(t, *right.nested, required, inner);
        } else if (right.nested) {
            findInnerJoins(t, *right.nested, {}, inner);
        }
    }
    if (!s.items.empty() && s.items[0].nested) findInnerJoins(t, *s.items[0].nested, required, inner);
}

}  // namespace

QString innerJoinsWhereRequired(const QString& sql) {
    const auto tokens = tokenize(sql);
    if (!tokens || tokens->empty() || !isWord(tokens->front(), "select")) return sql;
    const std::vector<Token>& t = *tokens;

    // The FROM and WHERE clauses of the one SELECT (a second SELECT means a compound or a
    // subquery: left alone).
    size_t from = 0, where = 0, whereEnd = t.size();
    int depth = 0;
    for (size_t i = 1; i < t.size(); ++i) {
        if (isWord(t[i], "select")) return sql;
        if (isSymbol(t[i], "(")) ++depth;
        else if (isSymbol(t[i], ")")) --depth;
        else if (depth > 0) continue;
        else if (isWord(t[i], "from") && from == 0) from = i;
        else if (isWord(t[i], "where") && from != 0 && where == 0) where = i;
        else if (isWord(t[i], "group") || isWord(t[i], "order") || isWord(t[i], "limit") ||
                 isWord(t[i], "having") || isWord(t[i], "window")) {
            whereEnd = std::min(whereEnd, i);
        }
    }
    if (from == 0 || where == 0 || where > whereEnd) return sql;

    size_t i = from + 1;
    FromParser parser(t, where);
    const auto source = parser.source(i);
    if (!source || i != where) return sql;

    std::vector<const Join*> inner;
    findInnerJoins(t, *source, tablesRequiredBy(t, {where + 1, whereEnd}), inner);
    if (inner.empty()) return sql;
    std::sort(inner.begin(), inner.end(), [](const Join* a, const Join* b) { return a->leftBegin > b->leftBegin; });
    QString out = sql;
    for (const Join* j : inner) out.remove(j->leftBegin, j->joinBegin - j->leftBegin);
    return out;
}

// A SELECT DISTINCT's text without the DISTINCT. Only one plain SELECT is taken (a second
// SELECT means a compound or a subquery); with LIMIT or OFFSET the rows kept would differ.
QString withoutDistinct(const QString& sql) {
    const auto tokens = tokenize(sql);
    if (!tokens || tokens->size() < 2) return {};
    const std::vector<Token>& t = *tokens;
    if (!isWord(t[0], "select") || !isWord(t[1], "distinct")) return {};
    for (size_t i = 2; i < t.size(); ++i)
        if (isWord(t[i], "select") || isWord(t[i], "limit") || isWord(t[i], "offset")) return {};
    QString out = sql;
    qsizetype end = t[1].end;
    while (end < out.size() && out[end].isSpace()) ++end;
    out.remove(t[1].begin, end - t[1].begin);
    return out;
}

}  // namespace engine
