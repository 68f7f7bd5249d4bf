// Auto-sized labels keep the measurements of their texts; whatever the label changes afterwards
// (caption, font, width, word wrap) it must take the size measuring it afresh gives.
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <utility>
#include <vector>

#include "runtime/Form.h"

namespace {

class LabelForm : public rt::Form {
public:
    LabelForm() : rt::Form(rt::FormKind::MdiChild) {}
    rt::Label a{*this};
    rt::Label b{*this};
};

// The box the label's text takes, measured here without anything kept: as wide as the text on
// one line, or wrapped within the label's width.
QSizeF freshBox(const rt::Label& l)
{
    const QFontMetrics fm(rt::makeFont(l.Font()));
    const QString text = l.WordWrap() && l.Caption().isEmpty() ? QString(" ") : l.Caption();
    const int width = l.WordWrap() ? std::max(1, rt::toPixels(l.Width())) : 1 << 20;
    const int flags = l.WordWrap() ? l.textFlags() : l.textFlags() & ~Qt::TextWordWrap;
    const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), flags, text);
    return {rt::toTwips(r.width()), rt::toTwips(std::max(r.height(), fm.height()))};
}

// The height in twips of a text drawn with the label's flags within `widthPx`.
double expectedHeight(const rt::Label& l, const QString& text, int widthPx)
{
    const QFontMetrics fm(rt::makeFont(l.Font()));
    return rt::toTwips(fm.boundingRect(QRect(0, 0, widthPx, 1 << 30), l.textFlags(), text).height());
}

void expectFreshSize(const rt::Label& l, const char* step)
{
    const QSizeF box = freshBox(l);
    if (!l.WordWrap())
        EXPECT_DOUBLE_EQ(l.Width(), box.width()) << step;
    EXPECT_DOUBLE_EQ(l.Height(), box.height()) << step;
}

class ArrayForm : public rt::Form {
public:
    ArrayForm() : rt::Form(rt::FormKind::MdiChild) {}
    rt::ControlArray<rt::Label> rows{*this};
};

// Whether any pixel of the label's picture has this colour.
bool paints(rt::Label& l, const QColor& colour)
{
    const QImage image = l.widget()->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

class LabelsTest : public ::testing::Test {
protected:
    void SetUp() override { rt::testing::reset(); }
    void TearDown() override { rt::Forms::destroyAllForTest(); }
};

TEST_F(LabelsTest, EveryChangeAfterMeasuringGivesTheSizeOfMeasuringAfresh)
{
    const QString longText = "PRECAUCIÓN: el contacto con el material puede causar quemaduras graves en la piel "
                             "y los ojos; el fuego puede producir gases irritantes, corrosivos o tóxicos.";
    auto& f = rt::Forms::get<LabelForm>();
    rt::Label& l = f.a;
    l.setFont({"MS Sans Serif", 9.75});
    l.setAutoSize(true);

    // One line: the box follows the text and the font.
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first caption", [&] { l.setCaption("AISLAMIENTO"); }},
        {"longer caption", [&] { l.setCaption("AISLAMIENTO INICIAL"); }},
        {"bold", [&] { l.setFontBold(true); }},
        {"bigger", [&] { l.setFontSize(12); }},
        {"another family", [&] { l.setFontName("Arial Black"); }},
        {"back to the first caption", [&] { l.setCaption("AISLAMIENTO"); }},
        {"back to the first font", [&] { l.setFont({"MS Sans Serif", 9.75}); }},
        // Wrapped: the width stays and the height follows the text, the font and the width.
        {"word wrap", [&] { l.setWordWrap(true); l.setWidth(3000); }},
        {"long caption", [&] { l.setCaption(longText); }},
        {"narrower", [&] { l.setWidth(1500); }},
        {"wider again", [&] { l.setWidth(3000); }},
        {"bold wrapped", [&] { l.setFontBold(true); }},
        {"regular wrapped", [&] { l.setFontBold(false); }},
        {"empty caption", [&] { l.setCaption(""); }},
        {"one line again", [&] { l.setCaption(longText); l.setWordWrap(false); }},
    };
    double lastHeight = -1, lastWidth = -1;
    int changes = 0;
    for (const Step& s : steps) {
        s.change();
        expectFreshSize(l, s.name);
        changes += l.Height() != lastHeight || l.Width() != lastWidth;
        lastHeight = l.Height();
        lastWidth = l.Width();
    }
    EXPECT_GT(changes, 8);  // the steps do change the label's size

    // The same text in another label with another font is measured in that font.
    f.b.setAutoSize(true);
    f.b.setFont({"Arial Black", 20.25});
    f.b.setCaption(longText);
    expectFreshSize(f.b, "the same caption in another font");
    EXPECT_GT(f.b.Width(), l.Width());
}

// A wrapped label given a word far wider than itself (a damaged database's cell without a blank)
// breaks it inside the word, each line as full as the width lets it be, and loses nothing; it is
// as high as the lines it draws. Breaking is linear in the length of the text: four times the
// word is still laid out, measured and painted at once.
TEST_F(LabelsTest, AWordWiderThanAWrappedLabelBreaksInsideItWhereItReachesTheEdge)
{
    auto& f = rt::Forms::get<LabelForm>();
    f.Show();
    rt::Label& l = f.a;
    l.setFont({"MS Sans Serif", 9.75});
    l.setAutoSize(true);
    l.setWordWrap(true);
    const int widthPx = 200;
    l.setWidth(rt::toTwips(widthPx));
    const QFontMetrics fm(rt::makeFont(l.Font()));
    for (const int length : {64'000, 256'000}) {
        SCOPED_TRACE(length);
        QString word;
        word.reserve(length);
        for (int i = 0; i < length; ++i)
            word += QChar('a' + i * 7 % 26);
        const QString caption = "Inicio " + word + " fin";
        QElapsedTimer t;
        t.start();
        l.setCaption(caption);
        const double height = l.Height();
        l.widget()->grab();
        EXPECT_LT(t.elapsed(), 10000);

        const QString wrapped = l.wrappedCaption(widthPx);
        QStringList pieces = wrapped.split('\n');
        ASSERT_GT(pieces.size(), 2);
        EXPECT_EQ(pieces.join(QString()), caption);
        ASSERT_TRUE(pieces.front().startsWith("Inicio "));
        ASSERT_TRUE(pieces.back().endsWith(" fin"));
        pieces.front().remove(0, 7);
        pieces.back().chop(4);
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            EXPECT_LE(fm.horizontalAdvance(pieces[i]), widthPx) << i;
            EXPECT_GT(fm.horizontalAdvance(pieces[i] + pieces[i + 1].front()), widthPx) << i;
        }
        EXPECT_DOUBLE_EQ(height, expectedHeight(l, wrapped, widthPx));
    }
}

// A window of its own, which stays out of sight until it is shown.
class HiddenLabelForm : public rt::Form {
public:
    HiddenLabelForm() : rt::Form(rt::FormKind::TopLevel) {}
    rt::Label a{*this};
};

TEST_F(LabelsTest, ALabelOutOfSightIsMeasuredOnceItsSizeIsNeeded)
{
    const QString text = "Indicación común para el personal de respuesta: mantener la distancia, trabajar con el "
                         "viento a favor y avisar al centro de emergencias antes de actuar.";
    auto& f = rt::Forms::get<HiddenLabelForm>();
    ASSERT_FALSE(f.Visible());
    rt::Label& l = f.a;
    l.setFont({"MS Sans Serif", 9.75});
    rt::testing::noteWrappedFits(true);
    using Fits = std::vector<std::pair<QString, int>>;

    // Built out of sight, one property after the other, as a window builds itself: nothing is
    // measured until its size is read, then it is measured once, as it is then.
    l.setAutoSize(true);
    l.setWordWrap(true);
    l.setCaption(text);
    l.setFontBold(true);
    l.setWidth(3000);
    l.setTop(600);
    l.setLeft(120);
    EXPECT_EQ(rt::testing::wrappedFits(), Fits{});
    expectFreshSize(l, "read out of sight");
    EXPECT_EQ(rt::testing::wrappedFits(), (Fits{{text, 200}}));
    EXPECT_EQ(l.Top(), 600);
    EXPECT_EQ(l.Left(), 120);

    // Changed again and shown without its size being read: it is measured as it is shown, so it
    // is painted in the box its caption takes.
    l.setWidth(1500);
    l.setCaption(text + " Nada más.");
    f.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rt::testing::wrappedFits(), (Fits{{text, 200}, {text + " Nada más.", 100}}));
    expectFreshSize(l, "shown");
    EXPECT_EQ(l.widget()->geometry(), QRect(8, 40, 100, rt::toPixels(600 + l.Height()) - 40));

    // A size given outright replaces the measuring still to come, as it replaces a measured one.
    f.Hide();
    l.setCaption(text.left(20));
    l.Move(0, 0, 2000, 450);
    EXPECT_EQ(l.Height(), 450);
    EXPECT_EQ(rt::testing::wrappedFits().size(), 2u);
}

TEST_F(LabelsTest, ADisabledCaptionTakesTheColourItsLabelWasGiven)
{
    auto& f = rt::Forms::get<ArrayForm>();
    rt::Label& first = f.rows[0];
    first.setBackColor(rt::vbWhite);
    first.setForeColor(0x0000FF);                                 // red
    first.setFont({"MS Sans Serif", 13.5, true});
    first.setCaption("MMMMMMMM");
    first.Move(0, 0, 2400, 450);
    rt::Label& copy = f.rows.Load(1);
    copy.setVisible(true);
    copy.setTop(600);
    const QColor red(255, 0, 0);
    const QColor parentsDisabled = first.widget()->palette().color(QPalette::Disabled, QPalette::WindowText);
    ASSERT_NE(parentsDisabled.rgb(), red.rgb());
    first.setEnabled(false);
    copy.setEnabled(false);
    // The label made at design time shows a disabled caption in the colour its window gives; a
    // new element of the array took element 0's colours, its disabled caption too.
    EXPECT_TRUE(paints(first, parentsDisabled));
    EXPECT_FALSE(paints(first, red));
    EXPECT_TRUE(paints(copy, red));
    // Enabled, each shows its fore colour.
    copy.setForeColor(0x00FF00);
    copy.setEnabled(true);
    EXPECT_TRUE(paints(copy, QColor(0, 255, 0)));
}

// What a label shows is what drawing its caption with its text flags shows (a word wider than a
// wrapped line broken where it reaches the edge): every caption, alignment, wrapping, font and
// box size below, and painted twice.
TEST_F(LabelsTest, ALabelPaintsItsCaptionAsDrawingItsTextWould)
{
    auto& f = rt::Forms::get<LabelForm>();
    rt::Label& l = f.a;
    l.setBackColor(rt::vbWhite);
    l.setForeColor(0x800000);
    const QString captions[] = {
        "1002",
        "(1000)",
        "Nitrato de magnesio fundido purificado (variante 5)",
        "  espacios delante y detrás   ",
        "PRECAUCIÓN: el contacto con el material puede causar quemaduras graves en la piel y los ojos.",
        "Supercalifragilisticoespialidoso-sin-espacios",
        "primera línea\nsegunda línea\r\ntercera",
        "Ñandú, pingüino, acción, ÁÉÍÓÚ ü ç",
        "a",
        " ",
        "Riesgo & seguridad",
    };
    const rt::FontSpec fonts[] = {{"MS Sans Serif", 8.25}, {"MS Sans Serif", 13.5, true}, {"Times New Roman", 12},
                                  {"MS Sans Serif", 8.25, false, false, true}};
    const QSize boxes[] = {{40, 13}, {120, 13}, {120, 60}, {400, 30}, {7, 200}};
    int compared = 0;
    for (const QString& caption : captions)
        for (const rt::FontSpec& font : fonts)
            for (int alignment : {0, 1, 2})
                for (bool wrap : {false, true})
                    for (const QSize& box : boxes) {
                        l.setAutoSize(false);
                        l.setWordWrap(wrap);
                        l.setFont(font);
                        l.setAlignment(alignment);
                        l.setCaption(caption);
                        l.Move(0, 0, rt::toTwips(box.width()), rt::toTwips(box.height()));
                        ASSERT_EQ(l.widget()->size(), box);
                        QPixmap expected(box);
                        expected.fill(Qt::white);
                        {
                            QPainter p(&expected);
                            p.setFont(l.widget()->font());
                            p.setPen(QColor(0, 0, 128));
                            p.drawText(QRect(QPoint(0, 0), box), l.textFlags(), l.wrappedCaption(box.width()));
                        }
                        const QImage want = expected.toImage().convertToFormat(QImage::Format_RGB32);
                        for (int again = 0; again < 2; ++again) {
                            ASSERT_EQ(l.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32), want)
                                << caption.toStdString() << " font " << font.name.toStdString() << " " << font.size
                                << " alignment " << alignment << " wrap " << wrap << " box " << box.width() << "x"
                                << box.height();
                            ++compared;
                        }
                    }
    EXPECT_EQ(compared, 11 * 4 * 3 * 2 * 5 * 2);
}

}  // namespace
