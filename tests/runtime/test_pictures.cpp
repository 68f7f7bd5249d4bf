// Pictures on images and picture boxes: each picture is drawn once per size and then reused, so
// a resized control or a control given another picture must show exactly what drawing it anew
// would show.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QPainter>
#include <QRegularExpression>
#include <QResource>
#include <QSvgRenderer>

#include "runtime/Form.h"
#include "runtime/Pictures.h"

namespace {

class PictureForm : public rt::Form {
public:
    PictureForm() : rt::Form(rt::FormKind::TopLevel) { setBackColor(rt::vbWhite); }
    rt::Image img{*this};
    rt::PictureBox pic{*this};
};

// What the control shows when the picture is painted straight from its file over the control's
// background.
QImage drawnAnew(QWidget* w, const QString& resource, const QRectF& target, std::function<void()> clear)
{
    clear();
    QImage expected = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&expected);
    QSvgRenderer(resource).render(&p, target);
    return expected;
}

// The largest difference of one colour channel between two images of the same size.
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override { rt::testing::reset(); }
    void TearDown() override { rt::Forms::destroyAllForTest(); }
};

TEST_F(PicturesTest, ResizedOrChangedPicturesShowWhatDrawingThemAnewShows)
{
    auto& f = rt::Forms::get<PictureForm>();
    f.Move(0, 0, 9000, 9000);
    f.img.setStretch(true);
    f.window()->show();

    struct Step {
        const char* picture;
        double width, height;  // twips
    };
    const Step steps[] = {
        {":/cover.svg", 4305, 6195},
        {":/cover.svg", 3675, 5000},          // the same picture smaller
        {":/placards/01.svg", 3675, 5000},    // another picture at that size
        {":/cover.svg", 4305, 6195},          // back to the first: drawn from the kept copy
    };
    for (const Step& s : steps) {
        f.img.Move(0, 0, s.width, s.height);
        QWidget* w = f.img.widget();
        const QImage expected = drawnAnew(w, s.picture, QRectF(w->rect()), [&] { f.img.setPicture({}); });
        f.img.setPicture(s.picture);
        const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_LE(largestDifference(shown, expected), 2) << s.picture << " at " << s.width << "x" << s.height;
    }

    // A picture box draws its picture at the picture's own size.
    f.pic.Move(0, 0, 6000, 6000);
    f.pic.setBackColor(rt::vbWhite);
    for (const char* resource : {":/logo.svg", ":/splash.svg", ":/logo.svg"}) {
        QWidget* w = f.pic.widget();
        const QRectF target(QPointF(0, 0), QSizeF(QSvgRenderer(QString(resource)).defaultSize()));
        const QImage expected = drawnAnew(w, resource, target, [&] { f.pic.setPicture({}); });
        f.pic.setPicture(resource);
        const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_LE(largestDifference(shown, expected), 2) << resource;
    }
}

// The build draws the first windows' pictures ahead; each must be, pixel for pixel, what the program
// draws from the vector file at that size.
TEST_F(PicturesTest, PicturesDrawnByTheBuildAreWhatDrawingThemNowGives)
{
    static const QRegularExpression form(QStringLiteral("^:/drawn/(.+)@([0-9]+)x([0-9]+)$"));
    QStringList seen;
    QDirIterator it(QStringLiteral(":/drawn"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QRegularExpressionMatch m = form.match(path);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(path);
        const int width = m.captured(2).toInt(), height = m.captured(3).toInt();
        const QResource raw(path);
        ASSERT_EQ(raw.compressionAlgorithm(), QResource::NoCompression) << qPrintable(path);
        ASSERT_EQ(raw.size(), qint64(width) * height * 4) << qPrintable(path);
        const QImage byBuild(raw.data(), width, height, width * 4, QImage::Format_ARGB32_Premultiplied);
        const QImage now = rt::pictures::drawAfresh(":/" + m.captured(1), QSize(width, height));
        EXPECT_TRUE(byBuild == now) << qPrintable(path);
        seen << path;
    }
    EXPECT_TRUE(seen.contains(":/drawn/splash.svg@480x300")) << qPrintable(seen.join(' '));
}

TEST_F(PicturesTest, AnImageWithoutStretchTakesItsPicturesOwnSize)
{
    auto& f = rt::Forms::get<PictureForm>();
    for (const char* resource : {":/logo.svg", ":/cover.svg", ":/logo.svg"}) {
        f.img.setPicture(resource);
        const QSize own = QSvgRenderer(QString(resource)).defaultSize();
        EXPECT_DOUBLE_EQ(f.img.Width(), own.width() * rt::TwipsPerPixel) << resource;
        EXPECT_DOUBLE_EQ(f.img.Height(), own.height() * rt::TwipsPerPixel) << resource;
    }
    f.img.setPicture(":/no such picture.svg");
    EXPECT_EQ(f.img.Width(), 0);
}

}  // namespace
