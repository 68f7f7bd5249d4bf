// Printing a guide page: header, body by role, wrapping, page breaks, footer and frame on every
// page, the distances page, and what the user sees when printing is cancelled or fails. Checked on
// the recording printer; on a machine without a printer, the printer dialog a user sees is
// answered and the PDF file it writes is read back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <csignal>
#include <functional>
#include <vector>

#include <sys/mount.h>
#include <sys/resource.h>

#include "frame/General.h"
#include "guides/Printer_code.h"
#include "guides/frmGuidePage.h"
#include "lookup/frmPages.h"
#include "runtime/Form.h"
#include "runtime/PrinterSurface.h"
#include "runtime/Runtime.h"
#include "support/AppFixture.h"

namespace {

using rt::PrintedLine;
using rt::PrintedPage;
using rt::PrintedText;

const QString kDistancesTitle = "Distancias de aislamiento inicial y acción protectora";
const QString kAmmoniaLine = "Amoníaco anhidro, Número de identificación 1005";

struct Row {
    int code;
    QString text;
};

// Measures texts the way the printout does: Times New Roman, 12 points.
struct Ruler {
    rt::PrinterSurface surface{std::make_shared<rt::RecordingPrinter>(1, 1)};
    Ruler()
    {
        surface.setFontName("Times New Roman");
        surface.setFontSize(12);
    }
    double width(const QString& t, bool bold = false, double size = 12)
    {
        surface.setFontBold(bold);
        surface.setFontSize(size);
        return surface.TextWidth(t);
    }
    double height(bool bold = false, double size = 12)
    {
        surface.setFontBold(bold);
        surface.setFontSize(size);
        return surface.TextHeight("T");
    }
};

// A printed page split at the header's rule (the first line drawn on the page) and at the footer.
struct PageParts {
    double headerRuleY = 0;
    std::vector<PrintedText> header, body, footer;
};

PageParts split(const PrintedPage& page, double height)
{
    PageParts parts;
    if (page.lines.empty())
        return parts;
    parts.headerRuleY = page.lines.front().y1;
    const double footerY = height - Ruler().height();
    for (const PrintedText& t : page.texts) {
        if (t.y < parts.headerRuleY)
            parts.header.push_back(t);
        else if (std::abs(t.y - footerY) < 0.5)
            parts.footer.push_back(t);
        else
            parts.body.push_back(t);
    }
    return parts;
}

QStringList texts(const std::vector<PrintedText>& list)
{
    QStringList out;
    for (const PrintedText& t : list)
        out << t.text;
    return out;
}

bool sameLine(const PrintedLine& l, double x1, double y1, double x2, double y2)
{
    return std::abs(l.x1 - x1) < 1e-6 && std::abs(l.y1 - y1) < 1e-6 && std::abs(l.x2 - x2) < 1e-6 &&
           std::abs(l.y2 - y2) < 1e-6;
}

// Every page: one footer (time and date, title, "Página n" right-aligned, counting from 1) and
// the four lines of the frame exactly once.
void expectFootersAndFrames(const rt::RecordingPrinter& rec)
{
    const double w = rec.printableWidth();
    const double h = rec.printableHeight();
    Ruler ruler;
    for (size_t i = 0; i < rec.pages().size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const PrintedPage& page = rec.pages()[i];
        const PageParts parts = split(page, h);
        ASSERT_EQ(parts.footer.size(), 3u) << texts(parts.footer).join(" | ").toStdString();
        EXPECT_EQ(parts.footer[0].x, 0);
        // The time with its seconds, then the date with its four-digit year.
        EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d .*\\d{4}").match(parts.footer[0].text).hasMatch())
            << parts.footer[0].text.toStdString();
        EXPECT_EQ(parts.footer[1].text, "VELMORA TORVA");
        EXPECT_NEAR(parts.footer[1].x + ruler.width("VELMORA TORVA") / 2, w / 2, 0.01);
        const QString pageText = QString("Página %1").arg(i + 1);
        EXPECT_EQ(parts.footer[2].text, pageText);
        EXPECT_NEAR(parts.footer[2].x + ruler.width(pageText), w, 0.5);
        for (const PrintedText& t : parts.footer)
            EXPECT_FALSE(t.bold);

        int frame[4] = {0, 0, 0, 0};
        for (const PrintedLine& l : page.lines) {
            frame[0] += sameLine(l, 0, 0, w - 1, 0);
            frame[1] += sameLine(l, w - 3, 0, w - 3, h - 3);
            frame[2] += sameLine(l, 0, h - 3, w - 3, h - 3);
            frame[3] += sameLine(l, 0, 0, 0, h - 3);
        }
        for (int n : frame)
            EXPECT_EQ(n, 1);
    }
}

class PrintingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        rt::testing::resetPrinter();
        openSampleDatabase();
    }
    void TearDown() override
    {
        rt::testing::resetPrinter();
        AppFixture::TearDown();
    }

    void addGuide(int guide, const std::vector<Row>& rows)
    {
        QString sql;
        for (const Row& r : rows) {
            ++key_;
            QString text = r.text;
            text.replace("'", "''");
            sql += QString("INSERT INTO Sentences (Key, Code, Sentences) VALUES (%1, %2, '%3');").arg(key_).arg(r.code).arg(text);
            sql += QString("INSERT INTO Guides_pages (Key, Guide_page, Sentences_key) VALUES (%1, %2, %1);").arg(key_).arg(guide);
        }
        exec(sql);
    }

    frmGuidePage& open(const QString& number, const QString& materialLine = QString())
    {
        General::g_GuidePage_nameProduct = materialLine;
        QString guide = number;
        General::Open_guide_page(guide);
        processEvents();
        frmGuidePage* page = rt::Forms::find<frmGuidePage>();
        if (!page)
            throw std::runtime_error("the guide page is not loaded");
        return *page;
    }

    // What the index window does for a material with a distances row.
    static void giveDistances(frmGuidePage& page, int id, const QString& rowName, const QString& extra)
    {
        page.cmdIIPAD_query = engine::Query(
            "SELECT * FROM Green WHERE ID = ? AND Name_of_material = ? ORDER BY ID, Name_of_material", {id, rowName});
        page.cmdIIPAD.setVisible(true);
        page.cmdPrint.setTag(extra);
    }

    // Presses the print button with the dialog confirmed on a recorder.
    std::shared_ptr<rt::RecordingPrinter> print(frmGuidePage& page, double width = 11520, double height = 15120)
    {
        auto rec = rt::testing::printerRecordNext(width, height);
        page.cmdPrint.press();
        return rec;
    }

    int key_ = 800000;
};

// ---- whole printouts ----

// Widths are kept between measurements, in the table the windows' measures share: each stays the
// width of its own font and text, also after a window measured the same text in the same-named font.
TEST(PrinterWidths, AKeptWidthIsThatOfItsFontAndText)
{
    Ruler ruler;
    const struct {
        QString name;
        double size;
        bool bold;
    } fonts[] = {{"Times New Roman", 12, false}, {"Times New Roman", 12, true}, {"Times New Roman", 14, false},
                 {"Arial", 12, false}};
    const QString texts[] = {"Amoníaco anhidro ", "Amoníaco anhidro", "línea 1\nla línea 2, más larga"};
    for (int pass = 0; pass < 2; ++pass) {
        QSet<double> widths;
        for (const auto& f : fonts)
            for (const QString& t : texts) {
                ruler.surface.setFontName(f.name);
                rt::textWidthTwips(rt::FontSpec{f.name, f.size, f.bold}, t);
                const double kept = ruler.width(t, f.bold, f.size);
                const QFontMetricsF fm(ruler.surface.currentFont());
                double fresh = 0;
                for (const QString& line : t.split('\n'))
                    fresh = std::max(fresh, fm.horizontalAdvance(line));
                EXPECT_EQ(kept, fresh) << f.name.toStdString() << ' ' << f.size << ' ' << f.bold << ": " << t.toStdString();
                widths.insert(kept);
            }
        EXPECT_EQ(widths.size(), std::size(fonts) * std::size(texts)) << "every font and text measures apart";
    }
}

TEST_F(PrintingTest, PageFromTheGuideChooserHasTheTitleLineAloneAndNoDistances)
{
    frmGuidePage& page = open("125");
    auto rec = print(page);

    EXPECT_TRUE(rt::testing::messages().empty());
    EXPECT_EQ(rt::testing::printerDialogFlags(), std::vector<int>{0x100004});
    EXPECT_TRUE(rec->ended());
    ASSERT_GE(rec->pages().size(), 2u) << "the sample guide 125 fills more than one page";
    for (const PrintedPage& p : rec->pages()) {
        const PageParts parts = split(p, rec->printableHeight());
        ASSERT_EQ(parts.header.size(), 1u);
        EXPECT_EQ(parts.header[0].text, "GUIA 125   GASES - CORROSIVOS");
        EXPECT_EQ(parts.header[0].fontSize, 16);
        EXPECT_TRUE(parts.header[0].bold);
        EXPECT_EQ(parts.header[0].x, 0);
        EXPECT_EQ(parts.header[0].y, 0);
        EXPECT_FALSE(texts(parts.body).contains(kDistancesTitle));
    }
    const PageParts first = split(rec->pages()[0], rec->printableHeight());
    ASSERT_FALSE(first.body.empty());
    EXPECT_EQ(first.body[0].text, "RIESGOS POTENCIALES");
    EXPECT_EQ(first.body[0].fontName, "Times New Roman");
    EXPECT_EQ(first.body[0].fontSize, 12);
    expectFootersAndFrames(*rec);
    EXPECT_EQ(page.MousePointer(), rt::vbDefault);
}

TEST_F(PrintingTest, MaterialPageRepeatsItsHeaderAndEndsWithTheDistancesPage)
{
    frmGuidePage& page = open("125", kAmmoniaLine);
    giveDistances(page, 1005, "Amoníaco anhidro ", " ");
    auto rec = print(page);

    EXPECT_TRUE(rt::testing::messages().empty());
    ASSERT_GE(rec->pages().size(), 3u);
    const double h = rec->printableHeight();
    for (const PrintedPage& p : rec->pages()) {
        const PageParts parts = split(p, h);
        ASSERT_EQ(parts.header.size(), 2u);
        EXPECT_EQ(parts.header[0].text, "GUIA 125   GASES - CORROSIVOS");
        // The material line, one blank, then the extra text (here a single blank).
        EXPECT_EQ(parts.header[1].text, kAmmoniaLine + "  ");
        EXPECT_EQ(parts.header[1].fontSize, 12);
        EXPECT_TRUE(parts.header[1].bold);
    }
    expectFootersAndFrames(*rec);

    // Only the last page holds the distances, and it holds nothing else.
    for (size_t i = 0; i + 1 < rec->pages().size(); ++i)
        EXPECT_FALSE(texts(split(rec->pages()[i], h).body).contains(kDistancesTitle));
    const PageParts last = split(rec->pages().back(), h);
    const QString protect = " PROTEJA a las Personas en la Dirección del Viento: ";
    const QStringList expected = {
        kDistancesTitle,
        "DERRAMES PEQUEÑOS", "Primero AISLAR a la Redonda: 30 metros, 100 pies", "LUEGO",
        "DIA: ", protect + "0.1 kilómetros, 0.1 millas", "O", "NOCHE: ", protect + "0.2 kilómetros, 0.1 millas",
        "DERRAMES GRANDES", "Primero AISLAR a la Redonda: 150 metros, 500 pies", "LUEGO",
        "DIA: ", protect + "0.8 kilómetros, 0.5 millas", "O", "NOCHE: ", protect + "2.0 kilómetros, 1.2 millas",
    };
    ASSERT_EQ(texts(last.body), expected);
    const std::vector<bool> bold = {true, true, false, true, true, false, true, true, false,
                                    true, false, true, true, false, true, true, false};
    for (size_t i = 0; i < bold.size(); ++i)
        EXPECT_EQ(last.body[i].bold, bold[i]) << expected[i].toStdString();

    Ruler ruler;
    for (int i : {0, 1, 9}) {   // the title and the two spill headings are centred as printed: bold
        const PrintedText& t = last.body[i];
        EXPECT_NEAR(t.x + ruler.width(t.text, true) / 2, rec->printableWidth() / 2, 0.01) << t.text.toStdString();
    }
    for (int i : {4, 7, 12, 15}) {   // "DIA: " and "NOCHE: " keep the line open for their text
        EXPECT_EQ(last.body[i + 1].y, last.body[i].y);
        EXPECT_NEAR(last.body[i + 1].x, last.body[i].x + ruler.width(last.body[i].text, true), 0.01);
    }
}

TEST_F(PrintingTest, EachRolePrintsWithItsEmphasisRulesAndSpacing)
{
    addGuide(901, {{5, "GUIA 901"}, {2, "PRUEBA"}, {0, "Texto simple."}, {3, "BARRA"}, {4, "SUBTITULO"},
                   {1, "Negrita."}, {6, "Negrita al imprimir."}, {0, "Final."}});
    frmGuidePage& page = open("901");
    auto rec = print(page);

    ASSERT_EQ(rec->pages().size(), 1u);
    const PrintedPage& p = rec->pages()[0];
    const PageParts parts = split(p, rec->printableHeight());
    ASSERT_EQ(texts(parts.body),
              (QStringList{"Texto simple.", "BARRA", "SUBTITULO", "Negrita.", "Negrita al imprimir.", "Final."}));
    const std::vector<bool> bold = {false, true, true, true, true, false};
    for (size_t i = 0; i < bold.size(); ++i)
        EXPECT_EQ(parts.body[i].bold, bold[i]) << parts.body[i].text.toStdString();

    Ruler ruler;
    const double line = ruler.height();
    const double boldLine = ruler.height(true);
    const double w = rec->printableWidth();
    const PrintedText& plain = parts.body[0];
    const PrintedText& bar = parts.body[1];
    const PrintedText& sub = parts.body[2];
    // Header rule, rule before the heading bar, rule before the sub-heading, then the footer's.
    ASSERT_GE(p.lines.size(), 3u);
    EXPECT_TRUE(sameLine(p.lines[1], 0, plain.y + line, w, plain.y + line));
    EXPECT_NEAR(bar.y, p.lines[1].y1 + 10 + line, 0.01);        // a rule and an empty line before
    EXPECT_NEAR(bar.x, (w - ruler.width("BARRA", true)) / 2, 0.01);  // centred as printed: bold
    EXPECT_TRUE(sameLine(p.lines[2], 0, bar.y + 2 * boldLine, w, bar.y + 2 * boldLine));  // an empty line after
    EXPECT_NEAR(sub.y, p.lines[2].y1 + 10 + boldLine, 0.01);
    EXPECT_EQ(sub.x, 0);
    EXPECT_EQ(parts.body[3].x, 0);
    EXPECT_NEAR(parts.body[3].y, sub.y + boldLine, 0.01);
}

TEST_F(PrintingTest, RoomTestKeepsAWrappedTallerHeaderFreeOnEveryPage)
{
    std::vector<Row> body;
    for (int i = 1; i <= 90; ++i)
        body.push_back({0, QString("Línea %1 del cuerpo.").arg(i)});
    std::vector<Row> longHeader = {{5, "GUIA 902"},
                                   {2, "MATERIALES DE PRUEBA CON UN NOMBRE DE CLASE TAN LARGO QUE LA LINEA DEL "
                                       "TITULO NO CABE EN EL ANCHO DE LA PAGINA IMPRESA"}};
    longHeader.insert(longHeader.end(), body.begin(), body.end());
    addGuide(902, longHeader);
    std::vector<Row> shortHeader = {{5, "GUIA 903"}, {2, "PRUEBA"}};
    shortHeader.insert(shortHeader.end(), body.begin(), body.end());
    addGuide(903, shortHeader);

    Ruler ruler;
    const double line = ruler.height();
    const int twoT = 2 * static_cast<int>(std::nearbyint(ruler.width("T")));
    std::vector<size_t> firstPageLines;
    for (const char* guide : {"902", "903"}) {
        SCOPED_TRACE(guide);
        frmGuidePage& page = open(guide);
        auto rec = print(page, 11520, 8000);
        ASSERT_GE(rec->pages().size(), 2u);
        const double h = rec->printableHeight();
        for (size_t i = 0; i < rec->pages().size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const PageParts parts = split(rec->pages()[i], h);
            ASSERT_FALSE(parts.body.empty());
            if (QString(guide) == "902") {
                ASSERT_GE(parts.header.size(), 2u);   // the title line wrapped
                EXPECT_TRUE(parts.header[0].text.endsWith(' '));
                EXPECT_LT(ruler.width(parts.header[0].text, true, 16), rec->printableWidth());
            }
            const double reserve = twoT + std::nearbyint(parts.headerRuleY);
            for (const PrintedText& t : parts.body)
                EXPECT_LT(t.y + reserve, h) << t.text.toStdString();
            if (i + 1 < rec->pages().size())   // the page broke only when no further line fitted
                EXPECT_GE(parts.body.back().y + line + reserve, h);
        }
        firstPageLines.push_back(split(rec->pages()[0], h).body.size());
        expectFootersAndFrames(*rec);
    }
    EXPECT_LT(firstPageLines[0], firstPageLines[1]);
}

// ---- the wrapping rule ----

struct WrapCase {
    QString text;
    QString widthOf;           // the printable width is this text's width plus one twip
    QStringList pieces;
};

TEST_F(PrintingTest, WrappingBreaksAfterTheLastBlankThatFitsAndCarriesOneBlank)
{
    Ruler ruler;
    ASSERT_GE(ruler.width("gama delta "), ruler.width("alfa beta ") + 1);
    const WrapCase cases[] = {
        {"uno dos", "uno dos tres", {"uno dos"}},                                 // fits: untouched
        // The blank that ended the carried text is carried as well, and one more is added.
        {"alfa beta gama delta", "alfa beta ", {"alfa beta ", "gama ", "delta  "}},
        {"alfa beta gama", "alfa beta ", {"alfa beta ", "gama "}},              // the rest gets its blank
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        rt::testing::resetPrinter();
        auto rec = rt::testing::printerRecordNext(ruler.width(c.widthOf) + 1, 100000);
        rt::ShowPrinter(0);
        rt::Printer().setFontName("Times New Roman");
        rt::Printer().setFontSize(12);
        Printer_code::g_Print_headerBottom = 0;
        QString text = c.text;
        Printer_code::Print_wrapped_text(text);
        ASSERT_EQ(rec->pages().size(), 1u);
        EXPECT_EQ(texts(rec->pages()[0].texts), c.pieces);
        EXPECT_EQ(text, c.pieces.back());   // the caller's text holds the last piece
        for (size_t i = 0; i < rec->pages()[0].texts.size(); ++i) {
            EXPECT_EQ(rec->pages()[0].texts[i].x, 0);
            EXPECT_NEAR(rec->pages()[0].texts[i].y, i * ruler.height(), 0.01);
        }
    }
}

TEST_F(PrintingTest, WordWiderThanThePageIsCutAndNothingIsLost)
{
    Ruler ruler;
    const QString word = "Clorodifluorometanotricloroetilenohexafluoropropileno";
    const QString text = "Usar " + word + " y luego ventilar.";
    const double width = ruler.width("Clorodifluorometano");
    auto rec = rt::testing::printerRecordNext(width, 100000);
    rt::ShowPrinter(0);
    rt::Printer().setFontName("Times New Roman");
    rt::Printer().setFontSize(12);
    Printer_code::g_Print_headerBottom = 0;
    QString t = text;
    Printer_code::Print_wrapped_text(t);

    const QStringList pieces = texts(rec->pages()[0].texts);
    ASSERT_GE(pieces.size(), 4);
    for (const QString& piece : pieces)
        EXPECT_LT(ruler.width(piece), width) << piece.toStdString();
    QString joined = pieces.join("");
    joined.remove(' ');
    QString original = text;
    original.remove(' ');
    EXPECT_EQ(joined, original);
}

TEST_F(PrintingTest, TextCarriedOverAPageBreakKeepsItsWeight)
{
    // Plain sentences of several lines each, so that some of them run over a page break, where
    // the footer and the header change the printer's font.
    std::vector<Row> rows = {{5, "GUIA 904"}, {2, "PRUEBA"}};
    for (int i = 1; i <= 12; ++i)
        rows.push_back({0, QString("Frase %1: una frase sin negrita que ocupa varias líneas del papel porque "
                                   "es larga, %2hasta el final.").arg(i).arg(QString("muy larga, ").repeated(i))});
    addGuide(904, rows);
    frmGuidePage& page = open("904");
    auto rec = print(page, 5000, 6000);

    ASSERT_GE(rec->pages().size(), 2u);
    int continued = 0;
    for (size_t i = 0; i < rec->pages().size(); ++i) {
        const PageParts parts = split(rec->pages()[i], rec->printableHeight());
        ASSERT_FALSE(parts.body.empty());
        if (i > 0 && !parts.body[0].text.startsWith("Frase"))
            ++continued;
        for (const PrintedText& t : parts.body) {
            EXPECT_FALSE(t.bold) << t.text.toStdString();
            EXPECT_EQ(t.fontSize, 12);
        }
    }
    EXPECT_GT(continued, 0) << "no sentence ran over a page break";
}

TEST_F(PrintingTest, HeadingBarsAreCentredAsTheyPrintOnEveryPageAlsoAfterABreak)
{
    // Heading bars after plain and bold sentences of different lengths, on short pages, so that
    // some bars open a page and some move to the next page between their rule and their text.
    std::vector<Row> rows = {{5, "GUIA 905"}, {2, "PRUEBA"}};
    for (int i = 1; i <= 24; ++i) {
        rows.push_back({i % 2 ? 0 : 1, QString("Frase %1 antes de la barra.").arg(i)});
        for (int k = 0; k < i % 4; ++k)
            rows.push_back({0, QString("Relleno %1.%2").arg(i).arg(k)});
        rows.push_back({3, QString("BARRA NUMERO %1 DE LA PRUEBA").arg(i)});
    }
    addGuide(905, rows);
    frmGuidePage& page = open("905");
    auto rec = print(page, 9000, 5200);

    Ruler ruler;
    const double w = rec->printableWidth();
    int bars = 0, barsOpeningAPage = 0;
    for (const PrintedPage& p : rec->pages()) {
        const PageParts parts = split(p, rec->printableHeight());
        for (size_t i = 0; i < parts.body.size(); ++i) {
            const PrintedText& t = parts.body[i];
            if (!t.text.startsWith("BARRA"))
                continue;
            ++bars;
            barsOpeningAPage += i == 0;
            EXPECT_TRUE(t.bold);
            EXPECT_NEAR(t.x, (w - ruler.width(t.text, true)) / 2, 0.01) << t.text.toStdString();
        }
    }
    EXPECT_EQ(bars, 24);
    EXPECT_GT(barsOpeningAPage, 0) << "no heading bar came after a page break";
    expectFootersAndFrames(*rec);
}

// ---- the footer's date and time ----

TEST(FooterDateTime, LongTimeWithSecondsAndDateWithFourDigitYearInTheLocalesFormats)
{
    const QDateTime when(QDate(2026, 12, 4), QTime(7, 5, 9));
    const struct {
        const char* locale;
        QString text;
    } cases[] = {
        {"es_ES", "7:05:09 4/12/2026"},
        {"es_MX", "07:05:09 04/12/2026"},
        {"en_US", "7:05:09 AM 12/4/2026"},
        {"de_DE", "07:05:09 04.12.2026"},
        {"sv_SE", "07:05:09 2026-12-04"},     // four digits already
        {"zh_CN", "07:05:09 2026/12/4"},      // the time zone stood in front
        {"fr_CA", "07 h 05 min 09 s 2026-12-04"},  // quoted words stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(Printer_code::footerDateTime(QLocale(c.locale), when), c.text) << c.locale;
}

// The program's dialogs speak Spanish through the default locale; the printed footer keeps the
// system's formats all the same.
TEST_F(PrintingTest, FooterReadsTheSystemsFormatsWhateverTheProgramsLanguage)
{
    const QLocale programs = QLocale();
    QLocale::setDefault(QLocale("fr_CA"));
    frmGuidePage& page = open("111");
    const QDateTime before = QDateTime::currentDateTime();
    auto rec = print(page);
    const QDateTime after = QDateTime::currentDateTime();
    QLocale::setDefault(programs);

    ASSERT_FALSE(rec->pages().empty());
    const PageParts parts = split(rec->pages()[0], rec->printableHeight());
    ASSERT_FALSE(parts.footer.empty());
    const QString printed = parts.footer[0].text;
    EXPECT_TRUE(printed == Printer_code::footerDateTime(QLocale::system(), before) ||
                printed == Printer_code::footerDateTime(QLocale::system(), after))
        << printed.toStdString() << " / " << Printer_code::footerDateTime(QLocale::system(), after).toStdString();
}

// ---- pointer, cancel and failures ----

// A recorder that notes the guide page's pointer while it draws.
class PointerWatchingPrinter : public rt::RecordingPrinter {
public:
    PointerWatchingPrinter() : RecordingPrinter(11520, 15120) {}
    void drawText(double x, double y, const QString& text, const rt::PrintFont& font) override
    {
        if (frmGuidePage* page = rt::Forms::find<frmGuidePage>())
            pointers.push_back(page->MousePointer());
        RecordingPrinter::drawText(x, y, text, font);
    }
    std::vector<int> pointers;
};

TEST_F(PrintingTest, HourglassWhilePrintingDefaultPointerAfterwards)
{
    frmGuidePage& page = open("111");
    auto watcher = std::make_shared<PointerWatchingPrinter>();
    rt::testing::printerBackendNext(watcher);
    page.cmdPrint.press();
    ASSERT_FALSE(watcher->pointers.empty());
    for (int p : watcher->pointers)
        EXPECT_EQ(p, rt::vbHourglass);
    EXPECT_EQ(page.MousePointer(), rt::vbDefault);
}

TEST_F(PrintingTest, CancelledDialogPrintsNothingAndSaysNothing)
{
    frmGuidePage& page = open("125", kAmmoniaLine);
    giveDistances(page, 1005, "Amoníaco anhidro ", " ");
    rt::testing::printerCancelNext();
    page.cmdPrint.press();
    EXPECT_EQ(rt::testing::printerDialogFlags().size(), 1u);
    EXPECT_TRUE(rt::testing::messages().empty());
    EXPECT_EQ(page.MousePointer(), rt::vbDefault);
    EXPECT_FALSE(rt::Printer().documentOpen());
}

TEST_F(PrintingTest, PrinterFailureIsReportedAndWhatWasPrintedIsSentOut)
{
    frmGuidePage& page = open("125", kAmmoniaLine);
    giveDistances(page, 1005, "Amoníaco anhidro ", " ");
    auto rec = rt::testing::printerRecordNext();
    rec->failAfter(40);
    page.cmdPrint.press();

    ASSERT_EQ(rt::testing::messages().size(), 1u);
    const auto& m = rt::testing::messages()[0];
    EXPECT_EQ(m.text, "No se pudo completar la impresión de la página de la guía (error 482). "
                      "Revise la impresora y vuelva a imprimirla.");
    EXPECT_EQ(m.style, 48);
    EXPECT_EQ(m.title, "VELMORA TORVA");
    EXPECT_EQ(page.MousePointer(), rt::vbDefault);
    EXPECT_FALSE(rt::Printer().documentOpen());
    for (const PrintedPage& p : rec->pages())
        for (const PrintedText& t : p.texts)
            EXPECT_FALSE(t.text.startsWith("Primero AISLAR"));
}

// The index window shows the distances button on a material's marks alone, so the distances
// row it names may be missing, or have values missing: the printout holds what the database has.
TEST_F(PrintingTest, DistancesPagePrintsWhatTheDatabaseHasWithEmptyCellsForWhatIsMissing)
{
    exec("INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH) "
         "VALUES ('0004', 'Gas de prueba sin distancias', 125, -1, -1, 1);"
         "INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters, SP_Isolate_feets, SP_Protect_Day_km, "
         "SP_Protect_Day_miles, SP_Protect_Night_km, SP_Protect_Night_miles, LP_Isolate_meters, LP_Isolate_feets, "
         "LP_Protect_Day_km, LP_Protect_Day_miles, LP_Protect_Night_km, LP_Protect_Night_miles) "
         "VALUES (1005, 'Valores incompletos ', NULL, '100', '0.1', NULL, '0.2', '0.1', '150', NULL, '0.8', '0.5', "
         "NULL, '1.2')");
    const QString protect = " PROTEJA a las Personas en la Dirección del Viento: ";
    const struct {
        const char* what;
        bool throughTheIndex;   // opened from the index window's row (else: the row named directly)
        QStringList small, large;
    } cases[] = {
        {"no distances row", true,
         {"Primero AISLAR a la Redonda:  metros,  pies", protect + " kilómetros,  millas", protect + " kilómetros,  millas"},
         {"Primero AISLAR a la Redonda:  metros,  pies", protect + " kilómetros,  millas", protect + " kilómetros,  millas"}},
        {"missing values", false,
         {"Primero AISLAR a la Redonda:  metros, 100 pies", protect + "0.1 kilómetros,  millas",
          protect + "0.2 kilómetros, 0.1 millas"},
         {"Primero AISLAR a la Redonda: 150 metros,  pies", protect + "0.8 kilómetros, 0.5 millas",
          protect + " kilómetros, 1.2 millas"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::reset();
        rt::testing::resetPrinter();
        frmGuidePage* page = nullptr;
        if (c.throughTheIndex) {
            General::Open_index(0, false, false);
            processEvents();
            frmPages* index = rt::Forms::find<frmPages>();
            ASSERT_NE(index, nullptr);
            index->cmdGuide[0].press();
            processEvents();
            page = rt::Forms::find<frmGuidePage>();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(page->cmdIIPAD.Visible());
            ASSERT_EQ(page->lblNameProduct.Caption(), "Gas de prueba sin distancias, Número de identificación 0004");
        } else {
            page = &open("125", kAmmoniaLine);
            giveDistances(*page, 1005, "Valores incompletos ", " ");
        }
        auto rec = print(*page);

        EXPECT_TRUE(rt::testing::messages().empty());
        EXPECT_TRUE(rec->ended());
        EXPECT_FALSE(rt::Printer().documentOpen());
        EXPECT_EQ(page->MousePointer(), rt::vbDefault);
        expectFootersAndFrames(*rec);
        const PageParts last = split(rec->pages().back(), rec->printableHeight());
        const QStringList body = texts(last.body);
        ASSERT_EQ(body.size(), 17);
        EXPECT_EQ(body[0], kDistancesTitle);
        EXPECT_EQ((QStringList{body[2], body[5], body[8]}), c.small);
        EXPECT_EQ((QStringList{body[10], body[13], body[16]}), c.large);
    }
}

TEST_F(PrintingTest, AFailureNotThePrintersFinishesThePageAndDoesNotBlameThePrinter)
{
    // A distances query that the database cannot run: the text pages come out whole, each with
    // its footer, and the message names the error instead of the printer.
    frmGuidePage& page = open("125", kAmmoniaLine);
    page.cmdIIPAD_query = engine::Query("SELECT * FROM Distancias_perdidas WHERE ID = ?", {1005});
    page.cmdIIPAD.setVisible(true);
    auto rec = print(page);

    ASSERT_EQ(rt::testing::messages().size(), 1u);
    const auto& m = rt::testing::messages()[0];
    EXPECT_TRUE(m.text.startsWith("No se pudo completar la impresión de la página de la guía. Error 3078: "
                                  "El motor de base de datos no encuentra la tabla. ("))
        << m.text.toStdString();
    EXPECT_FALSE(m.text.contains("impresora"));
    EXPECT_EQ(m.style, 48);
    EXPECT_TRUE(rec->ended());
    EXPECT_FALSE(rt::Printer().documentOpen());
    EXPECT_EQ(page.MousePointer(), rt::vbDefault);
    ASSERT_GE(rec->pages().size(), 2u);
    expectFootersAndFrames(*rec);
}

// ---- end to end ----

// A PDF file is a printout only when every byte of it reached the disk: a device that refuses the
// bytes (as a full disk does) or a folder that cannot hold the file is told, and a good file is
// written whole.
TEST_F(PrintingTest, APdfFileTheDiskRefusesIsTold)
{
    const QString refused = "No se pudo guardar la página de la guía en el archivo elegido (error 75). Revise que "
                            "el disco tenga espacio y que se pueda escribir en esa carpeta, y vuelva a imprimirla.";
    const QString notAFolder = QDir(programDir.path()).filePath("no_es_carpeta");
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString good = QDir(programDir.path()).filePath("Guia 125.pdf");
    const struct {
        QString path;
        bool told;
    } cases[] = {
        {"/dev/full", true},
        {QDir(notAFolder).filePath("Guia 125.pdf"), true},
        {good, false},
    };
    frmGuidePage& page = open("125", kAmmoniaLine);
    giveDistances(page, 1005, "Amoníaco anhidro ", " ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        rt::testing::reset();
        rt::testing::printerPdfNext(c.path);
        page.cmdPrint.press();
        processEvents();

        if (c.told) {
            ASSERT_EQ(rt::testing::messages().size(), 1u);
            EXPECT_EQ(rt::testing::messages()[0].text, refused);
            EXPECT_EQ(rt::testing::messages()[0].style, 48);
            EXPECT_EQ(rt::testing::messages()[0].title, "VELMORA TORVA");
        } else {
            EXPECT_TRUE(rt::testing::messages().empty());
            QFile pdf(c.path);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            const QByteArray bytes = pdf.readAll();
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
            EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
        }
        EXPECT_FALSE(rt::Printer().documentOpen());
        EXPECT_EQ(page.MousePointer(), rt::vbDefault);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(notAFolder).filePath("Guia 125.pdf")));
}

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder on a disk that has room for `oldFile` and little more, holding that file: a small
// file system of its own where this machine lets the test mount one, and always a folder where
// every file this process writes is refused past a few kilobytes, as a full disk refuses them.
// `run` is called for each, with the folder and the kind of disk.
void onFullDisks(const QByteArray& oldFile, const QString& oldName,
                 const std::function<void(const QString& folder, const char* kind)>& run)
{
    constexpr qint64 kRoom = 4096;  // far less than a printout needs
    {
        QTemporaryDir mountPoint;
        const QByteArray options = "size=" + QByteArray::number((oldFile.size() / 4096 + 1) * 4096 + kRoom);
        if (mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, options.constData()) == 0) {
            QFile f(QDir(mountPoint.path()).filePath(oldName));
            if (f.open(QIODevice::WriteOnly) && f.write(oldFile) == oldFile.size() && f.flush()) {
                f.close();
                run(mountPoint.path(), "a small file system");
            } else {
                ADD_FAILURE() << "the old file does not fit the small file system";
            }
            umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH);
        }
    }
    QTemporaryDir folder;
    QFile f(QDir(folder.path()).filePath(oldName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(oldFile), oldFile.size());
    f.close();
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = kRoom;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a refused write fails, it kills nothing
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    run(folder.path(), "a limit on the size of written files");
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
}

}  // namespace

// A printout that does not fit the disk is told, and it destroys nothing: the PDF file printed
// over keeps its old contents, and a new file name is left free, with no part of a file behind.
TEST_F(PrintingTest, APdfThatDoesNotFitTheDiskLeavesTheOldFileOrNone)
{
    const QString refused = "No se pudo guardar la página de la guía en el archivo elegido (error 75). Revise que "
                            "el disco tenga espacio y que se pueda escribir en esa carpeta, y vuelva a imprimirla.";
    frmGuidePage& page = open("125", kAmmoniaLine);
    giveDistances(page, 1005, "Amoníaco anhidro ", " ");
    // The old file: the same printout, made where there was room.
    const QString roomy = QDir(programDir.path()).filePath("Guia 125.pdf");
    rt::testing::printerPdfNext(roomy);
    page.cmdPrint.press();
    processEvents();
    ASSERT_TRUE(rt::testing::messages().empty());
    const QByteArray old = contentsOf(roomy);
    ASSERT_TRUE(old.startsWith("%PDF-"));
    ASSERT_GT(old.size(), 3 * 4096) << "a printout must need more room than the full disk has";

    onFullDisks(old, "Guia 125.pdf", [&](const QString& folder, const char* kind) {
        SCOPED_TRACE(kind);
        for (const QString& name : {QStringLiteral("Guia 125.pdf"), QStringLiteral("Guia nueva.pdf")}) {
            SCOPED_TRACE(name.toStdString());
            rt::testing::reset();
            rt::testing::printerPdfNext(QDir(folder).filePath(name));
            page.cmdPrint.press();
            processEvents();

            ASSERT_EQ(rt::testing::messages().size(), 1u);
            EXPECT_EQ(rt::testing::messages()[0].text, refused);
            EXPECT_EQ(contentsOf(QDir(folder).filePath("Guia 125.pdf")), old);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Guia 125.pdf"});
            EXPECT_FALSE(rt::Printer().documentOpen());
            EXPECT_EQ(page.MousePointer(), rt::vbDefault);
        }
    });
}

// A user's documents folder, as a Spanish desktop names it, in a home folder of the test's own.
class PdfPrintingTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            GTEST_SKIP() << "this machine has printers: the dialog preselects one of them";
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", home_.path().toUtf8());
        documents_ = QDir(home_.path()).filePath("Documentos");
        QDir().mkpath(documents_);
        userDirs_ = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("user-dirs.dirs");
        QDir().mkpath(QFileInfo(userDirs_).path());
        QFile f(userDirs_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
    }
    void TearDown() override
    {
        if (!userDirs_.isEmpty())
            QFile::remove(userDirs_);
        if (!oldHome_.isNull())
            qputenv("HOME", oldHome_);
        PrintingTest::TearDown();
    }

    // The dialog's widgets, found as a user finds them: by what they show.
    static QAbstractButton* buttonNamed(QPrintDialog& d, const QString& text)
    {
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove('&') == text)
                return b;
        return nullptr;
    }

    // Presses a button of the dialog. A message box the dialog raises in answer (a file it cannot
    // write, say) is noted and closed, so that the test never waits on it.
    void press(QPrintDialog& d, QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        QTimer::singleShot(0, &d, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes_ << box->text();
                box->reject();
            }
        });
        button->click();
    }

    QStringList boxes_;
    QTemporaryDir home_;
    QByteArray oldHome_;
    QString documents_;
    QString userDirs_;
};

// What the user saw in the printer dialog.
struct DialogSeen {
    QString title, printerChoice, fileName;
    QStringList buttons;
    bool pageRangeShown = true, selectionShown = true;
};

TEST_F(PdfPrintingTest, WithoutAPrinterTheDialogOffersTheDocumentsFolderAndWritesThePdf)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";

    frmGuidePage& page = open("125", kAmmoniaLine);
    giveDistances(page, 1005, "Amoníaco anhidro ", " ");
    DialogSeen seen;
    rt::testing::printerDialogNext([&](QPrintDialog& d) {
        seen.title = d.windowTitle();
        if (auto* printers = d.findChild<QComboBox*>("printers"))
            seen.printerChoice = printers->currentText();
        if (auto* file = d.findChild<QLineEdit*>("filename"))
            seen.fileName = file->text();
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->isVisible() && !b->text().isEmpty())
                seen.buttons << b->text().remove('&');
        // The options the user can open: copies, but neither a page range nor a selection.
        press(d, buttonNamed(d, "Opciones >>"));
        seen.pageRangeShown = false;
        seen.selectionShown = false;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
            seen.pageRangeShown |= b->isVisible() && b->objectName() == "printRange";
            seen.selectionShown |= b->isVisible() && b->objectName() == "printSelection";
        }
        press(d, buttonNamed(d, "Imprimir"));
    });
    page.cmdPrint.press();

    const QString pdf = QDir(documents_).filePath("Guia 125.pdf");
    EXPECT_EQ(seen.title, "Imprimir");
    EXPECT_EQ(seen.printerChoice, "Imprimir a archivo (PDF)");
    EXPECT_EQ(seen.fileName, pdf);
    EXPECT_TRUE(seen.buttons.contains("Imprimir")) << seen.buttons.join(", ").toStdString();
    EXPECT_TRUE(seen.buttons.contains("Cancelar"));
    EXPECT_FALSE(seen.pageRangeShown);
    EXPECT_FALSE(seen.selectionShown);
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(" | ").toStdString();
    ASSERT_TRUE(rt::testing::messages().empty()) << rt::testing::messages()[0].text.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess run;
    run.start(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitCode(), 0);
    QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const QString& text = pages[i];
        EXPECT_TRUE(text.contains("GUIA 125")) << text.toStdString();
        EXPECT_TRUE(text.contains(kAmmoniaLine));
        EXPECT_TRUE(text.contains("VELMORA TORVA"));
        EXPECT_TRUE(text.contains(QString("Página %1").arg(i + 1)));
        EXPECT_EQ(text.contains(kDistancesTitle), i == pages.size() - 1);
    }
    const QString& last = pages.back();
    EXPECT_TRUE(last.contains("DERRAMES PEQUEÑOS"));
    EXPECT_TRUE(last.contains("DERRAMES GRANDES"));
    EXPECT_TRUE(last.contains("Primero AISLAR a la Redonda: 150 metros, 500 pies"));
    EXPECT_TRUE(last.contains("NOCHE:"));
    EXPECT_TRUE(last.contains("2.0 kilómetros, 1.2 millas"));
    EXPECT_TRUE(pages[0].contains("RIESGOS POTENCIALES"));
}

TEST_F(PdfPrintingTest, CancelInTheDialogWritesNothingAndSaysNothing)
{
    frmGuidePage& page = open("125");
    rt::testing::printerDialogNext([this](QPrintDialog& d) { press(d, buttonNamed(d, "Cancelar")); });
    page.cmdPrint.press();
    EXPECT_TRUE(rt::testing::messages().empty());
    EXPECT_FALSE(rt::Printer().documentOpen());
    EXPECT_EQ(page.MousePointer(), rt::vbDefault);
    EXPECT_TRUE(QDir(documents_).entryList(QDir::Files).isEmpty());
}

TEST_F(PdfPrintingTest, WithoutADocumentsFolderThePdfGoesToTheHomeFolder)
{
    QDir(documents_).removeRecursively();
    EXPECT_EQ(rt::defaultPdfPath("Guia 124"), QDir(home_.path()).filePath("Guia 124.pdf"));
    QDir().mkpath(documents_);
    EXPECT_EQ(rt::defaultPdfPath("Guia 124"), QDir(documents_).filePath("Guia 124.pdf"));
}

}  // namespace
