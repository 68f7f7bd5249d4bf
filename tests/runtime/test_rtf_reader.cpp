// The rich-text reader: what small documents give (text, character and paragraph formats,
// pictures), that damaged documents are read as far as they can be without crashing, and
// the error number a missing or unreadable file raises.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QAbstractTextDocumentLayout>

#include <optional>
#include <vector>

#include "base/Error.h"
#include "runtime/RtfReader.h"

using namespace Qt::StringLiterals;

namespace {

// The document's text with its blocks joined by '\n', every other character as stored
// (unlike toPlainText, which turns non-breaking spaces and line separators into plain ones).
QString blocksText(const QTextDocument& doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join('\n');
}

QString readText(const QByteArray& rtf)
{
    QTextDocument doc;
    rt::readRtf(rtf, doc);
    return blocksText(doc);
}

// The character format of the first character of `word`, which must occur in the document.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& word)
{
    const QTextCursor found = doc.find(word);
    EXPECT_FALSE(found.isNull()) << "word not found: " << word.toStdString();
    QTextCursor at(const_cast<QTextDocument*>(&doc));
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

QTextBlockFormat blockOf(const QTextDocument& doc, const QString& word)
{
    const QTextCursor found = doc.find(word);
    EXPECT_FALSE(found.isNull()) << "word not found: " << word.toStdString();
    return found.block().blockFormat();
}

struct TextCase {
    const char* name;
    QByteArray rtf;
    QString text;
};

TEST(RtfReader, TextOfSmallDocuments)
{
    const std::vector<TextCase> cases = {
        {"plain text", R"({\rtf1\ansi Hola mundo})", "Hola mundo"},
        {"paragraphs", R"({\rtf1 uno\par dos\par tres})", "uno\ndos\ntres"},
        {"line break stays in its paragraph", R"({\rtf1 uno\line dos})", u"uno\u2028dos"_s},
        {"tab", R"({\rtf1 a\tab b})", "a\tb"},
        {"line ends in the file are not text", "{\\rtf1 a\r\nb\n c}", "ab c"},
        {"backslash before a line end is a paragraph", "{\\rtf1 a\\\nb}", "a\nb"},
        {"escaped braces and backslash", R"({\rtf1 \{x\} \\})", "{x} \\"},
        {"non-breaking space, optional and non-breaking hyphen", R"({\rtf1 a\~b\-c\_d})",
         u"a\u00A0b\u00ADc\u2011d"_s},
        {"code page 1252 by default", R"({\rtf1\ansi Cami\'f3n \'80 \'93x\'94})",
         u"Camión € \u201Cx\u201D"_s},
        {"code page 850 by number", R"({\rtf1\ansi\ansicpg850 ni\'a4o \'a0 \'82})", u"niño á é"_s},
        {"code page 850 by name", R"({\rtf1\pca Espa\'a4a})", u"España"_s},
        {"unicode with its fallback", R"({\rtf1 Espa\u241?a})", u"España"_s},
        {"fallback given as a hex escape", R"({\rtf1\u233\'e9t\'e9})", u"été"_s},
        {"two fallback characters", R"({\rtf1\uc2\u8364 ab c})", u"€ c"_s},
        {"no fallback", R"({\rtf1\uc0\u241 a})", u"ña"_s},
        {"negative unicode number", R"({\rtf1\u-10916?})", u"\uD55C"_s},
        {"fallback skipping ends with the group", R"({\rtf1\uc3{\u233 a}b})", u"éb"_s},
        {"fallback count is kept per group", R"({\rtf1{\uc0 x}\u233 ab})", u"xéb"_s},
        {"optional destinations skipped", R"({\rtf1{\*\generator Foo;}{\*\cosa zzz}Texto})", "Texto"},
        {"known destinations skipped",
         R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}{\header H}{\footer F}Texto})",
         "Texto"},
        {"font and colour tables are not text",
         R"({\rtf1{\fonttbl{\f0\fswiss{\*\panose 020b}Arial;}}{\colortbl;\red1\green2\blue3;}Hola})",
         "Hola"},
        {"field shows its result", R"({\rtf1 Ver {\field{\*\fldinst HYPERLINK "x"}{\fldrslt enlace}} aqui})",
         "Ver enlace aqui"},
        {"field instruction without the star", R"({\rtf1 p{\field{\fldinst PAGE}{\fldrslt 3}}})", "p3"},
        {"binary data skipped", R"({\rtf1 a\bin3 {}\b})", "ab"},
        {"unknown control words ignored", R"({\rtf1 a\cosa123 b})", "ab"},
        {"pictures of other formats skipped", R"({\rtf1 a{\pict\wmetafile8 0102ff}b})", "ab"},
        {"alternative picture skipped", R"({\rtf1 a{\nonshppict{\pict\wmetafile8 01}}b})", "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readText(c.rtf), c.text) << c.name;
}

struct RunCase {
    const char* name;
    QByteArray rtf;
    QString word;
    std::optional<bool> bold, italic, underline;
    std::optional<QString> family;
    std::optional<double> points;
    std::optional<QColor> fore, back;   // an invalid colour: none set
};

TEST(RtfReader, CharacterFormats)
{
    const QByteArray fonts =
        R"({\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}{\f2 Courier New;})"
        R"({\f3 MS Sans Serif;}{\f4 Verdana;}})";
    const QByteArray colours = R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";
    const std::vector<RunCase> cases = {
        {.name = "bold", .rtf = R"({\rtf1 \b fuerte\b0  suave})", .word = "fuerte", .bold = true},
        {.name = "bold off", .rtf = R"({\rtf1 \b fuerte\b0  suave})", .word = "suave", .bold = false},
        {.name = "italic", .rtf = R"({\rtf1 \i cursiva\i0  recta})", .word = "cursiva", .bold = false,
         .italic = true},
        {.name = "italic off", .rtf = R"({\rtf1 \i cursiva\i0  recta})", .word = "recta", .italic = false},
        {.name = "underline", .rtf = R"({\rtf1 \ul raya\ulnone  nada})", .word = "raya", .underline = true},
        {.name = "underline none", .rtf = R"({\rtf1 \ul raya\ulnone  nada})", .word = "nada",
         .underline = false},
        {.name = "underline zero", .rtf = R"({\rtf1 \ul raya\ul0  nada})", .word = "nada", .underline = false},
        {.name = "plain resets", .rtf = R"({\rtf1\b\i\ul\fs40 x\plain llano})", .word = "llano",
         .bold = false, .italic = false, .underline = false, .points = 12.0},
        {.name = "group end restores", .rtf = R"({\rtf1{\b\i dentro} fuera})", .word = "fuera",
         .bold = false, .italic = false},
        {.name = "default size 12 pt", .rtf = R"({\rtf1 texto})", .word = "texto", .points = 12.0},
        {.name = "size in half points", .rtf = R"({\rtf1\fs20 texto})", .word = "texto", .points = 10.0},
        {.name = "huge size clamped", .rtf = R"({\rtf1\fs99999999999 texto})", .word = "texto",
         .points = 500.0},
        {.name = "Arial", .rtf = "{\\rtf1\\deff0" + fonts + R"(\f0 uno})", .word = "uno",
         .family = "Liberation Sans"},
        {.name = "default font", .rtf = "{\\rtf1\\deff1" + fonts + R"( uno})", .word = "uno",
         .family = "Liberation Serif"},
        {.name = "Times New Roman", .rtf = "{\\rtf1" + fonts + R"(\f1 dos})", .word = "dos",
         .family = "Liberation Serif"},
        {.name = "Courier New", .rtf = "{\\rtf1" + fonts + R"(\f2 tres})", .word = "tres",
         .family = "Liberation Mono"},
        {.name = "MS Sans Serif", .rtf = "{\\rtf1" + fonts + R"(\f3 cuatro})", .word = "cuatro",
         .family = "Liberation Sans"},
        {.name = "other fonts kept", .rtf = "{\\rtf1" + fonts + R"(\f4 cinco})", .word = "cinco",
         .family = "Verdana"},
        {.name = "font table without groups", .rtf = R"({\rtf1{\fonttbl\f0 Arial;\f1 Courier New;}\f1 seis})",
         .word = "seis", .family = "Liberation Mono"},
        {.name = "foreground", .rtf = "{\\rtf1" + colours + R"(\cf1 rojo})", .word = "rojo",
         .fore = QColor(255, 0, 0), .back = QColor()},
        {.name = "background", .rtf = "{\\rtf1" + colours + R"(\cb2 azul})", .word = "azul",
         .fore = QColor(), .back = QColor(0, 0, 255)},
        {.name = "highlight", .rtf = "{\\rtf1" + colours + R"(\highlight1 marca})", .word = "marca",
         .back = QColor(255, 0, 0)},
        {.name = "automatic colour", .rtf = "{\\rtf1" + colours + R"(\cf1 a\cf0 auto})", .word = "auto",
         .fore = QColor()},
        {.name = "index beyond the table", .rtf = "{\\rtf1" + colours + R"(\cf9 fuera})", .word = "fuera",
         .fore = QColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        rt::readRtf(c.rtf, doc);
        const QTextCharFormat f = formatOf(doc, c.word);
        if (c.bold) {
            EXPECT_EQ(f.fontWeight() == QFont::Bold, *c.bold);
        }
        if (c.italic) {
            EXPECT_EQ(f.fontItalic(), *c.italic);
        }
        if (c.underline) {
            EXPECT_EQ(f.fontUnderline(), *c.underline);
        }
        if (c.family) {
            EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{*c.family});
        }
        if (c.points) {
            EXPECT_DOUBLE_EQ(f.fontPointSize(), *c.points);
        }
        // An invalid expected colour means the text keeps the automatic one.
        if (c.fore) {
            EXPECT_EQ(f.hasProperty(QTextFormat::ForegroundBrush), c.fore->isValid());
            EXPECT_EQ(f.foreground().color(), c.fore->isValid() ? *c.fore : QBrush().color());
        }
        if (c.back) {
            EXPECT_EQ(f.hasProperty(QTextFormat::BackgroundBrush), c.back->isValid());
            EXPECT_EQ(f.background().color(), c.back->isValid() ? *c.back : QBrush().color());
        }
    }
}

struct BlockCase {
    const char* name;
    QByteArray rtf;
    QString word;
    Qt::Alignment align;
    double left = 0, right = 0, indent = 0, top = 0, bottom = 0;   // pixels
};

TEST(RtfReader, ParagraphFormats)
{
    const std::vector<BlockCase> cases = {
        {"left by default", R"({\rtf1 izq\par})", "izq", Qt::AlignLeft},
        {"centred", R"({\rtf1\qc centro\par})", "centro", Qt::AlignHCenter},
        {"right", R"({\rtf1\qr derecha\par})", "derecha", Qt::AlignRight},
        {"justified", R"({\rtf1\qj justo\par})", "justo", Qt::AlignJustify},
        {"explicit left after centred", R"({\rtf1\qc a\par\ql izq\par})", "izq", Qt::AlignLeft},
        {"each paragraph keeps its own", R"({\rtf1\qc titulo\par\pard cuerpo\par})", "titulo",
         Qt::AlignHCenter},
        {"pard resets", R"({\rtf1\qc\li300 titulo\par\pard cuerpo\par})", "cuerpo", Qt::AlignLeft},
        {"indents and spacing from twips", R"({\rtf1\li300\ri150\fi-150\sb60\sa120 sangria\par})",
         "sangria", Qt::AlignLeft, 20, 10, -10, 4, 8},
        {"last paragraph without a mark", R"({\rtf1\qr\li150 final})", "final", Qt::AlignRight, 10},
        {"huge indent clamped", R"({\rtf1\li99999999999 lejos\par})", "lejos", Qt::AlignLeft, 31680 / 15.0},
        {"negative spacing ignored", R"({\rtf1\sb-600 arriba\par})", "arriba", Qt::AlignLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        rt::readRtf(c.rtf, doc);
        const QTextBlockFormat f = blockOf(doc, c.word);
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, c.align);
        EXPECT_DOUBLE_EQ(f.leftMargin(), c.left);
        EXPECT_DOUBLE_EQ(f.rightMargin(), c.right);
        EXPECT_DOUBLE_EQ(f.textIndent(), c.indent);
        EXPECT_DOUBLE_EQ(f.topMargin(), c.top);
        EXPECT_DOUBLE_EQ(f.bottomMargin(), c.bottom);
    }
}

TEST(RtfReader, ReadingReplacesTheDocument)
{
    QTextDocument doc;
    rt::readRtf(R"({\rtf1 primero})", doc);
    rt::readRtf(R"({\rtf1 segundo})", doc);
    EXPECT_EQ(blocksText(doc), "segundo");
}

QByteArray pictureHex(const char* format)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    // Written in lines, as documents carry their pictures.
    QByteArray hex = bytes.toHex();
    for (qsizetype i = 64; i < hex.size(); i += 65)
        hex.insert(i, '\n');
    return hex;
}

struct ImageAt {
    int position = -1;
    QTextImageFormat format;
};

std::vector<ImageAt> imagesIn(const QTextDocument& doc)
{
    std::vector<ImageAt> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.push_back({it.fragment().position(), it.fragment().charFormat().toImageFormat()});
    return images;
}

TEST(RtfReader, PicturesShownWhereTheyStand)
{
    struct Case {
        const char* name;
        QByteArray keyword;
        const char* format;
        QByteArray size;
        double width, height;
    };
    const std::vector<Case> cases = {
        {"PNG at its intended size", "\\pngblip", "PNG", "\\picwgoal300\\pichgoal150", 20, 10},
        {"JPEG at its intended size", "\\jpegblip", "JPEG", "\\picw6\\pich4\\picwgoal450\\pichgoal600",
         30, 40},
        {"PNG without an intended size", "\\pngblip", "PNG", "", 6, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        rt::readRtf("{\\rtf1 antes{\\*\\shppict{\\pict" + c.keyword + c.size + "\n" + pictureHex(c.format) +
                        "}}despues}",
                    doc);
        EXPECT_EQ(doc.toPlainText(), u"antes\uFFFCdespues"_s);
        const auto images = imagesIn(doc);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].position, 5);
        EXPECT_DOUBLE_EQ(images[0].format.width(), c.width);
        EXPECT_DOUBLE_EQ(images[0].format.height(), c.height);
        const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(images[0].format.name()));
        ASSERT_EQ(resource.typeId(), QMetaType::QImage);
        EXPECT_EQ(resource.value<QImage>().size(), QSize(6, 4));
    }
}

TEST(RtfReader, BrokenPictureDataLeavesTheText)
{
    for (const QByteArray& rtf : {QByteArray(R"({\rtf1 a{\pict\pngblip 89504e470d0a1a0a00zz}b})"),
                                  QByteArray(R"({\rtf1 a{\pict\jpegblip\picwgoal99999999999 }b})"),
                                  QByteArray(R"({\rtf1 a{\pict\pngblip\bin4 abcd}b})")}) {
        QTextDocument doc;
        rt::readRtf(rtf, doc);
        EXPECT_EQ(blocksText(doc), "ab") << rtf.constData();
        EXPECT_TRUE(imagesIn(doc).empty());
    }
}

struct MalformedCase {
    const char* name;
    QByteArray rtf;
    QStringList readable;   // text that must still be shown
};

QByteArray repeated(char c, int n) { return QByteArray(n, c); }

QByteArray junk(int size, bool withMarkup)
{
    QRandomGenerator random(20240611u + size);
    QByteArray bytes;
    while (bytes.size() < size) {
        const char c = char(random.bounded(256));
        if (withMarkup || (c != '{' && c != '}' && c != '\\'))
            bytes.append(c);
    }
    return bytes;
}

TEST(RtfReader, MalformedDocumentsShowWhatCanBeRead)
{
    const std::vector<MalformedCase> cases = {
        {"empty", "", {}},
        {"not rich text at all", "solo texto", {"solo texto"}},
        {"groups never closed", R"({\rtf1 {\b abierto {\i mas)", {"abierto", "mas"}},
        {"stray closing braces", R"({\rtf1 a}}} b}})", {"a", "b"}},
        {"backslash at the end", R"({\rtf1 hola\)", {"hola"}},
        {"hex escape cut short", R"({\rtf1 hola\')", {"hola"}},
        {"hex escape with one digit", R"({\rtf1 hola\'a)", {"hola"}},
        {"hex escape with no digits", R"({\rtf1 uno\'zz dos})", {"unozz dos"}},
        {"control word at the end", R"({\rtf1 hola\par)", {"hola"}},
        {"minus at the end", R"({\rtf1 hola\li-)", {"hola"}},
        {"very long control word", "{\\rtf1 a\\" + repeated('x', 100000) + " b}", {"ab"}},
        {"very long number", "{\\rtf1 a\\fs" + repeated('9', 100000) + " b}", {"ab"}},
        {"huge unicode number", R"({\rtf1 a\u99999999999999 b})", {"a"}},
        {"huge fallback count", R"({\rtf1 a\uc99999999\u233 bcd} e)", {u"aé"_s, "e"}},
        {"huge binary count", R"({\rtf1 antes\bin99999999999 despues})", {"antes"}},
        {"negative binary count", R"({\rtf1 a\bin-5 b})", {"ab"}},
        {"colour index far out", R"({\rtf1{\colortbl;\red999\green-5\blue1;}\cf99999999999 x\cb-3 y})",
         {"xy"}},
        {"negative font number", R"({\rtf1{\fonttbl{\f-5 Arial;}}\f-5 x\f99999999999 y})", {"xy"}},
        {"star with nothing after it", R"({\rtf1 a{\*}b\*)", {"ab"}},
        {"picture never closed", R"({\rtf1 a{\pict\pngblip 89504e47)", {"a"}},
        {"characters that mean structure to the document",
         R"({\rtf1 a\u65532?b\u64976?c\u64977?d\u8233?e\u-10240?f\u-9216?g})", {"a", "b", "c", "d", "e", "f"}},
        {"nul bytes", QByteArray("{\\rtf1 a\0b\0\\b c}", 16), {"ab", "c"}},
        {"deep nesting", "{\\rtf1 " + repeated('{', 100000) + "profundo" + repeated('}', 100000) + " fin}",
         {"profundo", "fin"}},
        {"deep nesting never closed", "{\\rtf1 " + repeated('{', 100000) + "hondo", {"hondo"}},
        {"deep nesting with a skipped destination",
         "{\\rtf1 " + repeated('{', 1000) + "{\\*\\cosa oculto}visible" + repeated('}', 1000) + "}",
         {"visible"}},
        {"many closing braces", repeated('}', 100000) + "{\\rtf1 texto}", {"texto"}},
        {"junk inside a document", "{\\rtf1 antes " + junk(65536, false) + " despues}", {"antes", "despues"}},
        {"random bytes", junk(65536, true), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        rt::readRtf(c.rtf, doc);
        doc.setTextWidth(400);
        EXPECT_GT(doc.size().height(), 0.0);   // it can be laid out
        const QString text = blocksText(doc);
        for (const QString& expected : c.readable)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in: " << text.left(200).toStdString();
    }
}

TEST(RtfReader, LoadsAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Glossary.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\b Glosario\b0\par Definici\'f3n\par})");
    file.close();

    QTextDocument doc;
    rt::loadRtfFile(path, doc);
    EXPECT_EQ(blocksText(doc), u"Glosario\nDefinición\n"_s);
    EXPECT_EQ(formatOf(doc, "Glosario").fontWeight(), QFont::Bold);
}

TEST(RtfReader, FileThatCannotBeReadRaises75)
{
    QTemporaryDir dir;
    const QString locked = dir.filePath("locked.rtf");
    {
        QFile f(locked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({\rtf1 secreto})");
    }
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const bool lockedIsUnreadable = !QFile(locked).open(QIODevice::ReadOnly);   // not so for root

    QStringList paths = {dir.filePath("no existe/Glossary.rtf"), dir.filePath("Falta.rtf"), dir.path(), ""};
    if (lockedIsUnreadable)
        paths << locked;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        QTextDocument doc;
        doc.setPlainText("anterior");
        try {
            rt::loadRtfFile(path, doc);
            ADD_FAILURE() << "no error raised";
        } catch (const base::Error& e) {
            EXPECT_EQ(e.number(), base::err::PathFileAccess);
            EXPECT_NE(QString::fromStdString(e.what()).indexOf(path), -1) << e.what();
        }
        EXPECT_EQ(doc.toPlainText(), "anterior");
    }
}

// A paragraph of many formatting changes is laid out once, however many changes it has, as the
// same text split into paragraphs is: laying it out again after every change costs the square
// of the changes (minutes for a 1 MB file of them).
TEST(RtfReader, ADocumentIsLaidOutOnceWhateverItsFormattingChanges)
{
    const auto layoutPasses = [](const QByteArray& rtf) {
        QTextDocument doc;
        doc.setTextWidth(600);
        doc.documentLayout();   // laid out as the document viewer's is
        int passes = 0;
        QObject::connect(&doc, &QTextDocument::contentsChange, [&](int, int, int) { ++passes; });
        rt::readRtf(rtf, doc);
        return passes;
    };
    const auto changes = [](int n, const QByteArray& between) {
        QByteArray rtf = R"({\rtf1\ansi )";
        for (int i = 0; i < n; ++i)
            rtf += R"({\b a}b)" + between;
        return rtf + "}";
    };
    const int few = layoutPasses(changes(10, ""));
    EXPECT_EQ(layoutPasses(changes(2000, "")), few);
    EXPECT_EQ(layoutPasses(changes(2000, R"(\par )")), few);
}

// A paragraph keeps at most 256 runs of formatted text (its layout costs the square of them);
// past them the text goes on whole in the format of the last run.
TEST(RtfReader, AParagraphOfThousandsOfFormatChangesKeepsAllItsText)
{
    QByteArray rtf = R"({\rtf1\ansi )";
    QString expected;
    for (int i = 0; i < 3000; ++i) {
        rtf += R"({\b a}b)";
        expected += "ab";
    }
    QTextDocument doc;
    rt::readRtf(rtf + R"(\par {\b x}y{\b z})" + "}", doc);
    EXPECT_EQ(blocksText(doc), expected + "\nxyz");
    int runs = 0;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        ++runs;
    EXPECT_EQ(runs, 256 + 1);   // the runs kept, then the rest of the paragraph as one
    // The next paragraph has runs of its own again.
    EXPECT_EQ(formatOf(doc, "x").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(doc, "z").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(doc, "y").fontWeight(), QFont::Normal);
}

}  // namespace
