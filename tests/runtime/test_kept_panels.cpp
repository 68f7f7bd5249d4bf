// Text boxes and command buttons keep the picture of their panel and copy it; what a window shows
// must stay exactly what the program's style draws, whatever their colours, state, size and
// surroundings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QAbstractButton>
#include <QLineEdit>

#include "runtime/Form.h"

namespace {

class BoxForm : public rt::Form {
public:
    BoxForm() : rt::Form(rt::FormKind::MdiChild)
    {
        setBackColor(0xC0C0C0);
        Move(0, 0, 9000, 6000);
        frame.setBackColor(0xFFC000);
        frame.setCaption("Marco");
        frame.Move(4500, 300, 4200, 2400);
        boxes = {&white, &green, &sameAsWhite, &disabled, &locked, &wide, &onLabel, &inFrame};
        for (int i = 0; i < int(boxes.size()); ++i) {
            boxes[i]->Move(150, 150 + i * 400, 3000, 315);
            boxes[i]->setText("Texto " + QString::number(i));
        }
        green.setBackColor(0x00FF00);
        disabled.setEnabled(false);
        locked.setLocked(true);
        wide.setWidth(4200);
        under.Move(100, 150 + 6 * 400 + 60, 600, 200);
        inFrame.Move(300, 600, 3000, 315);
        buttons = {&plain, &sameAsPlain, &isDefault, &greyed, &coloured, &small, &inFrameButton};
        for (int i = 0; i < int(buttons.size()); ++i) {
            buttons[i]->Move(4500, 3000 + i * 420, 1200, 375);
            buttons[i]->setCaption("&Botón " + QString::number(i));
        }
        isDefault.setDefault(true);
        greyed.setEnabled(false);
        coloured.setBackColor(0x00FFFF);
        small.Move(6000, 3000, 450, 300);
        inFrameButton.Move(300, 1200, 1200, 375);
    }
    rt::Frame frame{*this};
    rt::TextBox white{*this};
    rt::TextBox green{*this};
    rt::TextBox sameAsWhite{*this};
    rt::TextBox disabled{*this};
    rt::TextBox locked{*this};
    rt::TextBox wide{*this};
    rt::Label under{*this};           // below the next box: shows through its frame's corners
    rt::TextBox onLabel{*this};
    rt::TextBox inFrame{frame};
    rt::CommandButton plain{*this};
    rt::CommandButton sameAsPlain{*this};
    rt::CommandButton isDefault{*this};
    rt::CommandButton greyed{*this};
    rt::CommandButton coloured{*this};
    rt::CommandButton small{*this};
    rt::CommandButton inFrameButton{frame};
    std::vector<rt::TextBox*> boxes;
    std::vector<rt::CommandButton*> buttons;
};

QImage picture(rt::Form& f)
{
    QImage image(f.clientWidget()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    f.clientWidget()->render(&image);
    return image;
}

// The same window with every box and button drawn by the program's style itself.
QImage pictureDrawnByTheStyle(BoxForm& f)
{
    std::vector<QWidget*> widgets;
    for (rt::TextBox* b : f.boxes)
        widgets.push_back(b->edit());
    for (rt::CommandButton* b : f.buttons)
        widgets.push_back(b->button());
    std::vector<QStyle*> kept;
    for (QWidget* w : widgets) {
        kept.push_back(w->style());
        w->setStyle(QApplication::style());
    }
    QImage image = picture(f);
    for (size_t i = 0; i < widgets.size(); ++i)
        widgets[i]->setStyle(kept[i]);
    return image;
}

// Where two pictures differ: the first differing pixel and how many differ ("" when alike).
std::string difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    if (!count)
        return "";
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(first.x()) + "," +
           std::to_string(first.y());
}

class KeptPanelsTest : public ::testing::Test {
protected:
    void SetUp() override { rt::testing::reset(); }
    void TearDown() override { rt::Forms::destroyAllForTest(); }
};

TEST_F(KeptPanelsTest, AKeptPanelLooksExactlyAsTheStyleDrawsIt)
{
    auto& f = rt::Forms::get<BoxForm>();
    f.under.setBackColor(0x0000FF);
    EXPECT_EQ(difference(picture(f), pictureDrawnByTheStyle(f)), "");
    // Painted again, from what was kept, and after changes that change the frame's look.
    EXPECT_EQ(difference(picture(f), pictureDrawnByTheStyle(f)), "");
    f.white.setBackColor(0x00FFFF);
    f.green.setEnabled(false);
    f.sameAsWhite.setWidth(2000);
    f.setBackColor(0x808080);
    f.frame.setBackColor(0xFFFFFF);
    f.plain.setBackColor(0xFF00FF);
    f.greyed.setEnabled(true);
    f.small.setWidth(600);
    EXPECT_EQ(difference(picture(f), pictureDrawnByTheStyle(f)), "");
}

}  // namespace
