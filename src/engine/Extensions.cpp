// What our SQL needs beyond plain SQLite: a text comparison that ignores case for every Spanish
// letter, the LIKE of the windows ("*" any run, "?" one character, everything else literal) and
// the one statement form SQLite does not accept ("DELETE * FROM").
#include "engine/Database.h"

#include <QChar>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Next code point of UTF-8 text; a byte that starts no valid sequence stands for itself.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end) {
    const unsigned char b = *p++;
    if (b < 0x80) return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (more == 0 || end - p < more) return b;
    char32_t c = b & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if ((p[i] & 0xC0) != 0x80) return b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += more;
    return c;
}

// The letter with its case removed: "Á" and "á" give the same code point, "a" another one.
char32_t foldCase(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// Sorting weight of a folded letter: an accented vowel sorts with its plain vowel (the accent
// only breaks ties), and "ñ" right after "n", as Spanish dictionaries do.
char32_t sortWeight(char32_t folded) {
    switch (folded) {
    case U'á': return 2 * U'a';
    case U'é': return 2 * U'e';
    case U'í': return 2 * U'i';
    case U'ó': return 2 * U'o';
    case U'ú': case U'ü': return 2 * U'u';
    case U'ñ': return 2 * U'n' + 1;
    default: return 2 * folded;
    }
}

// An argument of a function as UTF-8 text. The text is asked for before its length, as SQLite
// requires: making text of a value can change its length (a blob in a database that keeps its
// texts in UTF-16 is read as UTF-16 and converted).
struct Utf8 {
    const unsigned char* begin;
    const unsigned char* end;
};
Utf8 utf8Of(sqlite3_value* value) {
    const unsigned char* text = sqlite3_value_text(value);
    const int length = sqlite3_value_bytes(value);
    return {text, text + length};
}

std::u32string foldedText(Utf8 text) {
    std::u32string out;
    out.reserve(text.end - text.begin);
    for (const unsigned char* p = text.begin; p < text.end;) out.push_back(foldCase(nextCodePoint(p, text.end)));
    return out;
}

// Equal exactly when the texts are equal once case is removed; ordered by letter (accents
// ignored) first and by the first accent that differs after that.
int compareSpanishNoCase(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    const unsigned char* const pEnd = p + lengthA;
    const unsigned char* const qEnd = q + lengthB;
    int tieBreak = 0;
    while (p < pEnd && q < qEnd) {
        // Plain ASCII letters, most of every text, are compared without decoding: their
        // weights keep their folded order.
        if ((*p | *q) < 0x80) {
            const char32_t x = foldCase(*p++), y = foldCase(*q++);
            if (x != y) return x < y ? -1 : 1;
            continue;
        }
        const char32_t x = foldCase(nextCodePoint(p, pEnd));
        const char32_t y = foldCase(nextCodePoint(q, qEnd));
        if (x == y) continue;
        const char32_t wx = sortWeight(x), wy = sortWeight(y);
        if (wx != wy) return wx < wy ? -1 : 1;
        if (tieBreak == 0) tieBreak = x < y ? -1 : 1;
    }
    if (p < pEnd) return 1;
    if (q < qEnd) return -1;
    return tieBreak;
}

// A LIKE pattern, compiled once per statement: each element is a folded letter to match, or
// one of the two wildcards.
struct Pattern {
    enum Kind { Letter, AnyRun, OneChar };
    struct Element { Kind kind; char32_t letter; };
    std::vector<Element> elements;
    char32_t escape;
    bool hasEscape;

    Pattern(Utf8 text, char32_t escapeChar, bool withEscape)
        : escape(escapeChar), hasEscape(withEscape) {
        const unsigned char* p = text.begin;
        const unsigned char* const end = text.end;
        while (p < end) {
            char32_t c = nextCodePoint(p, end);
            if (hasEscape && c == escape && p < end) {
                elements.push_back({Letter, foldCase(nextCodePoint(p, end))});
            } else if (c == U'*') {
                if (elements.empty() || elements.back().kind != AnyRun) elements.push_back({AnyRun, 0});
            } else if (c == U'?') {
                elements.push_back({OneChar, 0});
            } else {
                elements.push_back({Letter, foldCase(c)});
            }
        }
    }

    // Wildcard matching with one back-tracking point: the last "*" seen.
    bool matches(const std::u32string& text) const {
        size_t t = 0, e = 0, starElement = std::string::npos, starText = 0;
        while (t < text.size()) {
            if (e < elements.size() && (elements[e].kind == OneChar ||
                                        (elements[e].kind == Letter && elements[e].letter == text[t]))) {
                ++t;
                ++e;
            } else if (e < elements.size() && elements[e].kind == AnyRun) {
                starElement = e++;
                starText = t;
            } else if (starElement != std::string::npos) {
                e = starElement + 1;
                t = ++starText;
            } else {
                return false;
            }
        }
        while (e < elements.size() && elements[e].kind == AnyRun) ++e;
        return e == elements.size();
    }
};

// like(pattern, text [, escape]): X LIKE Y [ESCAPE Z] calls like(Y, X [, Z]).
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(context);

    char32_t escape = 0;
    if (argc == 3) {
        const Utf8 e = utf8Of(argv[2]);
        const unsigned char* p = e.begin;
        if (p < e.end) escape = nextCodePoint(p, e.end);
        if (e.begin == e.end || p != e.end)
            return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
    }

    const std::u32string text = foldedText(utf8Of(argv[1]));
    const bool hasEscape = argc == 3;
    // The pattern is compiled once per statement when it is a constant or a parameter.
    const auto* kept = static_cast<const Pattern*>(sqlite3_get_auxdata(context, 0));
    if (kept && kept->escape == escape && kept->hasEscape == hasEscape)
        return sqlite3_result_int(context, kept->matches(text));
    auto* pattern = new Pattern(utf8Of(argv[0]), escape, hasEscape);
    sqlite3_result_int(context, pattern->matches(text));
    // SQLite owns the pattern from here on and may free it at once.
    sqlite3_set_auxdata(context, 0, pattern, [](void* p) { delete static_cast<Pattern*>(p); });
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Where the quoted text, bracketed name or comment that starts at i ends (one past its end);
// i itself when nothing of the kind starts there.
qsizetype skipVerbatim(const QString& sql, qsizetype i) {
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"' || c == u'`') {
        for (qsizetype j = i + 1; j < n; ++j) {
            if (sql[j] != c) continue;
            if (j + 1 < n && sql[j + 1] == c) { ++j; continue; }  // a doubled quote
            return j + 1;
        }
        return n;
    }
    if (c == u'[') {
        const qsizetype j = sql.indexOf(u']', i + 1);
        return j < 0 ? n : j + 1;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
        const qsizetype j = sql.indexOf(u'\n', i);
        return j < 0 ? n : j + 1;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
        const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return i;
}

qsizetype skipBlanks(const QString& sql, qsizetype i) {
    while (i < sql.size() && sql[i].isSpace()) ++i;
    return i;
}

qsizetype wordEnd(const QString& sql, qsizetype i) {
    while (i < sql.size() && isWordChar(sql[i])) ++i;
    return i;
}

// After the word DELETE that ends at i: the position of FROM when "* FROM" or "name.* FROM"
// follows, else -1.
qsizetype starFromAfterDelete(const QString& sql, qsizetype i) {
    i = skipBlanks(sql, i);
    const qsizetype name = wordEnd(sql, i);
    if (name > i) {  // "Table.*"
        i = skipBlanks(sql, name);
        if (i >= sql.size() || sql[i] != u'.') return -1;
        i = skipBlanks(sql, i + 1);
    }
    if (i >= sql.size() || sql[i] != u'*') return -1;
    i = skipBlanks(sql, i + 1);
    const qsizetype end = wordEnd(sql, i);
    return QStringView(sql).sliced(i, end - i).compare(u"FROM", Qt::CaseInsensitive) == 0 ? i : -1;
}

}  // namespace

void registerExtensions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_collation_v2(db, kSpanishNoCase, SQLITE_UTF8, nullptr,
                                         compareSpanishNoCase, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw base::Error(base::err::DbGeneric, std::string("Cannot register the text rules: ") + sqlite3_errstr(rc));
}

QString translateSql(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype verbatim = skipVerbatim(sql, i);
        if (verbatim > i) {
            out += QStringView(sql).sliced(i, verbatim - i);
            i = verbatim;
            continue;
        }
        if (!isWordChar(sql[i])) {
            out += sql[i++];
            continue;
        }
        const qsizetype end = wordEnd(sql, i);
        const QStringView word = QStringView(sql).sliced(i, end - i);
        out += word;
        i = end;
        if (word.compare(u"DELETE", Qt::CaseInsensitive) == 0) {
            const qsizetype from = starFromAfterDelete(sql, end);
            if (from >= 0) {
                out += u' ';
                i = from;
            }
        }
    }
    return out;
}

}  // namespace engine
