// The rich-text reader. One pass over the bytes with an explicit stack of group states;
// groups that are not shown (document information, headers, unknown optional destinations)
// are passed over whole.
//
// The documents may come from anywhere, so the reader is written for damaged input: numbers are
// clamped, the group depth is capped (deeper groups share the state of the deepest one), a \bin
// count never runs past the end of the data, and every step consumes at least one byte, so the
// work is linear in the size of the file. Stray closing braces are ignored, unclosed groups end
// with the data, and text that can be read is kept.
#include "runtime/RtfReader.h"

#include "base/Error.h"
#include "runtime/Runtime.h"

#include <QBrush>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {
namespace {

constexpr std::size_t kMaxDepth = 256;     // nesting kept on the stack
constexpr long long kMaxParam = 1'000'000'000;  // numeric parameters are clamped to +-this
constexpr int kMaxWordLength = 32;         // longer control words are unknown words
constexpr double kTwipsPerPixel = 15.0;
constexpr int kMaxTwips = 31680;           // 22 inches: the largest indent, spacing or picture
constexpr int kMaxHalfPoints = 1000;       // 500 pt: the largest font size
constexpr int kMaxTableEntries = 4096;     // fonts and colours
constexpr int kMaxFontName = 256;
constexpr int kMaxUnicodeFallback = 16;
// Formatting changes kept in one paragraph. Laying out a paragraph costs the square of its runs
// of text in one format; no real document comes near this, a damaged one may have thousands.
// Past it, the rest of the paragraph keeps the format of its last run.
constexpr int kMaxRunsPerParagraph = 256;

// What the text of the current group is for. Groups that are not shown are passed over whole.
enum class Dest { Text, FontTable, ColorTable, Picture };

struct CharProps {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = -1;         // -1: the document's default font
    int halfPoints = 24;
    int fore = 0;          // colour table indices; 0 and unknown ones are the automatic colour
    int back = 0;
    bool operator==(const CharProps&) const = default;
};

struct ParaProps {         // lengths in twips
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;
};

struct GroupState {
    Dest dest = Dest::Text;
    CharProps chr;
    ParaProps para;
    int unicodeFallback = 1;   // characters that stand in for each \u character
};

enum class Kw {
    Unknown,
    KnownGroup,                // a destination whose text is ordinary text (fields, shapes)
    SkipGroup, FontTable, ColorTable, Picture,
    Char, Par, Bin, Unicode, UnicodeFallback, CodePage, CodePage850, CodePageAnsi, DefaultFont,
    Plain, Pard, Bold, Italic, Underline, UnderlineNone, Font, FontSize, Fore, Back,
    Align, LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter,
    Red, Green, Blue, Png, Jpeg, PictureWidth, PictureHeight,
};

struct KwInfo {
    Kw kw;
    int arg = 0;
};

const std::unordered_map<std::string_view, KwInfo>& keywords()
{
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        std::unordered_map<std::string_view, KwInfo> t = {
            {"fonttbl", {Kw::FontTable}}, {"colortbl", {Kw::ColorTable}}, {"pict", {Kw::Picture}},
            {"field", {Kw::KnownGroup}}, {"fldrslt", {Kw::KnownGroup}}, {"shppict", {Kw::KnownGroup}},
            {"par", {Kw::Par}}, {"sect", {Kw::Par}}, {"page", {Kw::Par}}, {"row", {Kw::Par}},
            {"line", {Kw::Char, 0x2028}}, {"tab", {Kw::Char, '\t'}}, {"cell", {Kw::Char, '\t'}},
            {"emdash", {Kw::Char, 0x2014}}, {"endash", {Kw::Char, 0x2013}},
            {"bullet", {Kw::Char, 0x2022}}, {"lquote", {Kw::Char, 0x2018}},
            {"rquote", {Kw::Char, 0x2019}}, {"ldblquote", {Kw::Char, 0x201C}},
            {"rdblquote", {Kw::Char, 0x201D}},
            {"bin", {Kw::Bin}}, {"u", {Kw::Unicode}}, {"uc", {Kw::UnicodeFallback}},
            {"ansicpg", {Kw::CodePage}}, {"pca", {Kw::CodePage850}}, {"ansi", {Kw::CodePageAnsi}},
            {"deff", {Kw::DefaultFont}}, {"plain", {Kw::Plain}}, {"pard", {Kw::Pard}},
            {"b", {Kw::Bold}}, {"i", {Kw::Italic}}, {"ul", {Kw::Underline}},
            {"uld", {Kw::Underline}}, {"uldb", {Kw::Underline}}, {"ulw", {Kw::Underline}},
            {"ulnone", {Kw::UnderlineNone}}, {"f", {Kw::Font}}, {"fs", {Kw::FontSize}},
            {"cf", {Kw::Fore}}, {"cb", {Kw::Back}}, {"highlight", {Kw::Back}},
            {"ql", {Kw::Align, int(Qt::AlignLeft)}}, {"qc", {Kw::Align, int(Qt::AlignHCenter)}},
            {"qr", {Kw::Align, int(Qt::AlignRight)}}, {"qj", {Kw::Align, int(Qt::AlignJustify)}},
            {"li", {Kw::LeftIndent}}, {"ri", {Kw::RightIndent}}, {"fi", {Kw::FirstIndent}},
            {"sb", {Kw::SpaceBefore}}, {"sa", {Kw::SpaceAfter}},
            {"red", {Kw::Red}}, {"green", {Kw::Green}}, {"blue", {Kw::Blue}},
            {"pngblip", {Kw::Png}}, {"jpegblip", {Kw::Jpeg}},
            {"picwgoal", {Kw::PictureWidth}}, {"pichgoal", {Kw::PictureHeight}},
        };
        // Destinations whose content is never shown.
        for (std::string_view name :
             {"info", "stylesheet", "header", "headerl", "headerr", "headerf", "footer", "footerl",
              "footerr", "footerf", "footnote", "annotation", "fldinst", "pn", "listtable",
              "listoverridetable", "revtbl", "rsidtbl", "xe", "tc", "nonshppict", "objdata",
              "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
              "generator", "filetbl", "private", "pgdsctbl", "ftnsep", "ftnsepc", "aftnsep",
              "aftnsepc", "template", "bkmkstart", "bkmkend"})
            t.emplace(name, KwInfo{Kw::SkipGroup});
        return t;
    }();
    return table;
}

// Code page 1252 from 0x80 to 0x9F (0: no character); from 0xA0 it matches Unicode.
constexpr char16_t kCp1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code page 850 from 0x80 to 0xFF.
constexpr char16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int twips(int value, int low = -kMaxTwips) { return std::clamp(value, low, kMaxTwips); }

class Reader {
public:
    Reader(const QByteArray& data, QTextDocument& doc) : in_(data), doc_(doc), cursor_(&doc) {}

    void run()
    {
        // One edit block around the whole read: the document is laid out once, when the read
        // is done, not again after every run of text (which costs the square of the runs in a
        // paragraph).
        cursor_.beginEditBlock();
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{')
                openGroup();
            else if (c == '}')
                closeGroup();
            else if (c == '\\')
                controlSequence();
            else
                textByte(static_cast<unsigned char>(c));
        }
        flushText();
        cursor_.endEditBlock();
    }

private:
    struct PictureData {
        enum { Other, Png, Jpeg } format = Other;
        int goalWidth = 0, goalHeight = 0;   // twips
        QByteArray bytes;
        int nibble = -1;                     // first half of a hex byte
    };

    void openGroup()
    {
        skip_ = 0;
        star_ = false;
        if (stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(st_);
    }

    void closeGroup()
    {
        skip_ = 0;
        star_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty())
            return;   // a stray closing brace
        if (runs_ < kMaxRunsPerParagraph)
            flushText();   // a paragraph that ends with the data keeps the format of its group
        if (st_.dest == Dest::FontTable)
            commitFont();
        if (st_.dest == Dest::Picture && stack_.size() == pictureDepth_)
            finishPicture();
        st_ = stack_.back();
        stack_.pop_back();
    }

    void controlSequence()
    {
        if (pos_ >= in_.size())
            return;   // a backslash at the very end
        const char c = in_[pos_];
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++pos_;
        if (c == '\'') {
            hexEscape();
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (c) {
        case '\\': case '{': case '}': putChar(char16_t(c)); break;
        case '~': putChar(0x00A0); break;   // non-breaking space
        case '-': putChar(0x00AD); break;   // optional hyphen
        case '_': putChar(0x2011); break;   // non-breaking hyphen
        case '\r': case '\n': paragraphBreak(); break;
        case '*': star_ = true; break;
        default: break;
        }
    }

    void hexEscape()
    {
        int value = 0, digits = 0;
        while (digits < 2 && pos_ < in_.size() && hexValue(in_[pos_]) >= 0) {
            value = value * 16 + hexValue(in_[pos_++]);
            ++digits;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (digits == 2)   // a truncated escape is dropped
            putChar(decode(static_cast<unsigned char>(value)));
    }

    void controlWord()
    {
        std::string_view word;
        bool hasParam = false;
        int param = 0;
        readWord(word, hasParam, param);
        handleWord(word, hasParam, param);
    }

    // Reads a control word and its parameter; pos_ is on its first letter.
    void readWord(std::string_view& word, bool& hasParam, int& param)
    {
        const qsizetype start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_]))
            ++pos_;
        word = std::string_view(in_.constData() + start, std::size_t(pos_ - start));
        if (word.size() > kMaxWordLength)
            word = {};
        bool negative = false;
        hasParam = false;
        long long value = 0;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            hasParam = true;
            if (value <= kMaxParam)
                value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;   // the space that ends a control word belongs to it
        value = std::min(value, kMaxParam);
        param = int(negative ? -value : value);
    }

    // Passes over the rest of the current group, nested groups and binary data included,
    // and closes it.
    void skipGroup()
    {
        int depth = 0;
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                if (depth-- == 0)
                    break;
            } else if (c == '\\' && pos_ < in_.size()) {
                if (!isLetter(in_[pos_])) {
                    ++pos_;
                    continue;
                }
                std::string_view word;
                bool hasParam = false;
                int param = 0;
                readWord(word, hasParam, param);
                if (word == "bin")
                    skipBinary(param);
            }
        }
        closeGroup();
    }

    void handleWord(std::string_view word, bool hasParam, int param)
    {
        const bool star = std::exchange(star_, false);
        const auto it = keywords().find(word);
        const KwInfo info = it == keywords().end() ? KwInfo{Kw::Unknown} : it->second;
        if (info.kw == Kw::Bin) {   // its data is never read as markup, whatever the state
            const QByteArray data = skipBinary(param);
            if (skip_ > 0)
                --skip_;
            else if (st_.dest == Dest::Picture)
                picture_.bytes.append(data);
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        const bool table = info.kw == Kw::FontTable || info.kw == Kw::ColorTable || info.kw == Kw::Picture;
        if (star && info.kw != Kw::KnownGroup && !table) {
            skipGroup();   // an optional destination we do not read
            return;
        }
        if (table && overflow_ > 0) {
            skipGroup();   // too deep to keep a state of its own
            return;
        }

        const bool on = !hasParam || param != 0;
        CharProps& chr = st_.chr;
        ParaProps& para = st_.para;
        switch (info.kw) {
        case Kw::Unknown: case Kw::KnownGroup: case Kw::Bin: break;
        case Kw::SkipGroup: skipGroup(); break;
        case Kw::FontTable:
            st_.dest = Dest::FontTable;
            fontName_.clear();
            break;
        case Kw::ColorTable:
            st_.dest = Dest::ColorTable;
            colour_ = {};
            colourGiven_ = false;
            break;
        case Kw::Picture:
            if (st_.dest == Dest::Text) {
                st_.dest = Dest::Picture;
                picture_ = {};
                pictureDepth_ = stack_.size();
            } else {
                skipGroup();
            }
            break;
        case Kw::Char: putChar(char16_t(info.arg)); break;
        case Kw::Par: paragraphBreak(); break;
        case Kw::Unicode: unicodeChar(param); break;
        case Kw::UnicodeFallback:
            st_.unicodeFallback = std::clamp(hasParam ? param : 1, 0, kMaxUnicodeFallback);
            break;
        case Kw::CodePage: codePage_ = param; break;
        case Kw::CodePage850: codePage_ = 850; break;
        case Kw::CodePageAnsi: codePage_ = 1252; break;
        case Kw::DefaultFont: defaultFont_ = param; break;
        case Kw::Plain: chr = CharProps{}; break;
        case Kw::Pard: para = ParaProps{}; break;
        case Kw::Bold: chr.bold = on; break;
        case Kw::Italic: chr.italic = on; break;
        case Kw::Underline: chr.underline = on; break;
        case Kw::UnderlineNone: chr.underline = false; break;
        case Kw::Font:
            if (st_.dest == Dest::FontTable)
                fontId_ = param;
            else
                chr.font = param;
            break;
        case Kw::FontSize: chr.halfPoints = hasParam ? std::clamp(param, 2, kMaxHalfPoints) : 24; break;
        case Kw::Fore: chr.fore = param; break;
        case Kw::Back: chr.back = param; break;
        case Kw::Align: para.align = Qt::Alignment(info.arg); break;
        case Kw::LeftIndent: para.left = twips(param); break;
        case Kw::RightIndent: para.right = twips(param); break;
        case Kw::FirstIndent: para.first = twips(param); break;
        case Kw::SpaceBefore: para.before = twips(param, 0); break;
        case Kw::SpaceAfter: para.after = twips(param, 0); break;
        case Kw::Red: setComponent(0, param); break;
        case Kw::Green: setComponent(1, param); break;
        case Kw::Blue: setComponent(2, param); break;
        case Kw::Png: picture_.format = PictureData::Png; break;
        case Kw::Jpeg: picture_.format = PictureData::Jpeg; break;
        case Kw::PictureWidth: picture_.goalWidth = twips(param, 0); break;
        case Kw::PictureHeight: picture_.goalHeight = twips(param, 0); break;
        }
    }

    void textByte(unsigned char b)
    {
        if (b == '\r' || b == '\n')
            return;   // line ends in the file are not text
        star_ = false;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (st_.dest) {
        case Dest::Picture:
            if (const int v = hexValue(char(b)); v >= 0) {
                if (picture_.nibble < 0) {
                    picture_.nibble = v;
                } else {
                    picture_.bytes.append(char(picture_.nibble * 16 + v));
                    picture_.nibble = -1;
                }
            }
            return;
        case Dest::ColorTable:
            if (b == ';')
                commitColour();
            return;
        case Dest::FontTable:
            if (b == ';') {
                commitFont();
                return;
            }
            break;
        case Dest::Text:
            break;
        }
        putChar(decode(b));
    }

    // A character of the document's code page; the pages we know are 1252 (the default) and 850.
    char16_t decode(unsigned char b) const
    {
        if (b < 0x80)
            return b;
        if (codePage_ == 850)
            return kCp850[b - 0x80];
        return b < 0xA0 ? kCp1252[b - 0x80] : char16_t(b);
    }

    void unicodeChar(int value)
    {
        if (value < 0)
            value += 0x10000;   // written as a signed 16-bit number
        if (value > 0xFFFF && value <= 0x10FFFF) {
            putChar(QChar::highSurrogate(char32_t(value)));
            putChar(QChar::lowSurrogate(char32_t(value)));
        } else if (value > 0 && value <= 0xFFFF) {
            putChar(char16_t(value));
        }
        skip_ = st_.unicodeFallback;
    }

    void putChar(char16_t c)
    {
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return;
        if (st_.dest == Dest::FontTable) {
            if (fontName_.size() < kMaxFontName)
                fontName_ += QChar(c);
            return;
        }
        if (st_.dest != Dest::Text)
            return;
        if (!pending_.isEmpty() && !(pendingProps_ == st_.chr) && runs_ < kMaxRunsPerParagraph)
            flushText();
        if (pending_.isEmpty())
            pendingProps_ = st_.chr;
        pending_ += QChar(c);
    }

    void flushText()
    {
        if (pending_.isEmpty())
            return;
        cursor_.setBlockFormat(blockFormat(st_.para));
        cursor_.insertText(pending_, charFormat(pendingProps_));
        pending_.clear();
        ++runs_;
    }

    void paragraphBreak()
    {
        if (st_.dest != Dest::Text)
            return;
        flushText();
        cursor_.setBlockFormat(blockFormat(st_.para));
        cursor_.setBlockCharFormat(charFormat(st_.chr));
        cursor_.insertBlock();
        runs_ = 0;
    }

    QByteArray skipBinary(int count)
    {
        const qsizetype n = std::clamp<qsizetype>(count, 0, in_.size() - pos_);
        const QByteArray data = in_.mid(pos_, n);
        pos_ += n;
        return data;
    }

    void setComponent(int which, int value)
    {
        if (st_.dest != Dest::ColorTable)
            return;
        colour_[which] = std::clamp(value, 0, 255);
        colourGiven_ = true;
    }

    void commitColour()
    {
        if (colours_.size() < kMaxTableEntries)   // an entry with no components is the automatic colour
            colours_.append(colourGiven_ ? QColor(colour_[0], colour_[1], colour_[2]) : QColor());
        colour_ = {};
        colourGiven_ = false;
    }

    void commitFont()
    {
        const QString name = fontName_.trimmed();
        fontName_.clear();
        if (name.isEmpty() || fontId_ < 0)
            return;
        if (fonts_.size() < kMaxTableEntries || fonts_.contains(fontId_))
            fonts_.insert(fontId_, substituteFontFamily(name));
    }

    QColor colour(int index) const
    {
        return index > 0 && index < colours_.size() ? colours_[index] : QColor();
    }

    QTextCharFormat charFormat(const CharProps& p) const
    {
        QTextCharFormat f;
        f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(p.italic);
        f.setFontUnderline(p.underline);
        f.setFontPointSize(p.halfPoints / 2.0);
        const auto family = fonts_.constFind(p.font < 0 ? defaultFont_ : p.font);
        if (family != fonts_.constEnd())
            f.setFontFamilies(QStringList{*family});
        if (const QColor c = colour(p.fore); c.isValid())
            f.setForeground(c);
        if (const QColor c = colour(p.back); c.isValid())
            f.setBackground(c);
        return f;
    }

    static QTextBlockFormat blockFormat(const ParaProps& p)
    {
        QTextBlockFormat f;
        f.setAlignment(p.align);
        f.setLeftMargin(p.left / kTwipsPerPixel);
        f.setRightMargin(p.right / kTwipsPerPixel);
        f.setTextIndent(p.first / kTwipsPerPixel);
        f.setTopMargin(p.before / kTwipsPerPixel);
        f.setBottomMargin(p.after / kTwipsPerPixel);
        return f;
    }

    // Shows a PNG or JPEG picture where it stands, at its intended size when the document gives one.
    void finishPicture()
    {
        if (picture_.format == PictureData::Other || picture_.bytes.isEmpty())
            return;
        QImage image;
        if (!image.loadFromData(picture_.bytes, picture_.format == PictureData::Png ? "PNG" : "JPEG"))
            return;
        flushText();
        const QString name = QStringLiteral("rtf-picture:%1").arg(++pictures_);
        doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(picture_.goalWidth > 0 ? picture_.goalWidth / kTwipsPerPixel : image.width());
        f.setHeight(picture_.goalHeight > 0 ? picture_.goalHeight / kTwipsPerPixel : image.height());
        cursor_.insertImage(f);
        picture_ = {};
    }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    QTextDocument& doc_;
    QTextCursor cursor_;

    GroupState st_;
    std::vector<GroupState> stack_;
    int overflow_ = 0;     // groups opened beyond kMaxDepth and not yet closed
    int skip_ = 0;         // fallback characters still to pass over after a \u character
    bool star_ = false;    // \* seen: the next control word names an optional destination

    QString pending_;      // text not yet inserted, all in pendingProps_
    int runs_ = 0;         // runs of text inserted in the current paragraph
    CharProps pendingProps_;

    int codePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, QString> fonts_;
    int fontId_ = -1;
    QString fontName_;
    QList<QColor> colours_;
    std::array<int, 3> colour_ = {};
    bool colourGiven_ = false;

    PictureData picture_;
    std::size_t pictureDepth_ = 0;
    int pictures_ = 0;
};

}  // namespace

void readRtf(const QByteArray& data, QTextDocument& doc)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    Reader(data, doc).run();
    doc.setUndoRedoEnabled(undo);
}

void loadRtfFile(const QString& path, QTextDocument& doc)
{
    const auto fail = [&path] {
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("No se puede leer el archivo \"%1\"").arg(path).toStdString());
    };
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        fail();
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail();
    readRtf(data, doc);
}

}  // namespace rt
