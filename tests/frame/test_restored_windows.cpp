// The program's windows that open maximized, brought back to their normal state by the user
// through the child window's frame: each has room for its columns and titles, and the document
// viewer leaves the contents window it was opened from in view.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>

#include "frame/General.h"
#include "frame/frmContent.h"
#include "frame/frmText1.h"
#include "guides/frmGuidePage.h"
#include "runtime/Form.h"
#include "runtime/Runtime.h"
#include "support/AppFixture.h"
#include "tables/frmGreen.h"

namespace {

class RestoredWindowsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        openSampleDatabase();
    }
    // The user restores the window with its frame's button.
    static void restore(rt::Form& f)
    {
        ASSERT_TRUE(f.window()->isMaximized());
        static_cast<QMdiSubWindow*>(f.window())->showNormal();
        processEvents();
        ASSERT_EQ(f.WindowState(), 0);
    }
    static double textWidth(const rt::Label& l) { return rt::textWidthTwips(l.Font(), l.Caption()); }
    // The part of the window's client area that the window itself shows, in twips from its corner.
    static double shownWidth(const rt::Form& f)
    {
        const QWidget* client = f.clientWidget();
        const QRect area = f.window()->parentWidget()->rect();
        const QRect onArea(client->mapTo(f.window()->parentWidget(), QPoint(0, 0)), client->size());
        return rt::toTwips(onArea.intersected(area).width());
    }
};

TEST_F(RestoredWindowsTest, TheDistancesTableShowsEveryColumnOfItsHeader)
{
    General::Open_distances_table();
    processEvents();
    frmGreen& green = rt::Forms::get<frmGreen>();
    restore(green);

    // The header's columns, from the identification number to the last unit heading, lie within
    // the part of the window that is shown, left of the scroll bar.
    const double right = green.frmTitle.Left() + green.lblLPNMText.Left() + green.lblLPNMText.Width();
    EXPECT_GE(green.lblIDText.Left(), 0);
    EXPECT_LE(right, green.vscData.Left());
    EXPECT_LE(green.ScaleWidth(), shownWidth(green) + 1);
    // The name column has room for its heading and for names beside the distances.
    EXPECT_GE(green.lblMatText.Width(), textWidth(green.lblMatText));
    EXPECT_GE(green.lblMat[0].Width(), 2 * textWidth(green.lblMatText));
    // The title band reads on one line.
    EXPECT_GE(green.lblTitleIIPAD.Width(), textWidth(green.lblTitleIIPAD));
    // The fifteen rows are in view under the header.
    EXPECT_LE(green.frmData.Top() + green.frmData.Height(), green.ScaleHeight());
}

TEST_F(RestoredWindowsTest, TheContentsTitlesStandClearOfTheScrollBarAndTheViewerBesideIt)
{
    QDir program(programDir.path());
    ASSERT_TRUE(program.mkpath("Content/espanol"));
    const QString document = program.filePath("Content/espanol/Glossary.rtf");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi Glosario}");
    file.close();

    General::Open_contents();
    processEvents();
    frmContent& contents = rt::Forms::get<frmContent>();
    restore(contents);

    // Both titles, centred, end short of the scroll bar's place at the right edge.
    for (int i = 0; i < 2; ++i) {
        const rt::Label& title = contents.lblTitle[i];
        const double lineWidth = std::min(title.Width(), textWidth(title));
        const double textRight = contents.frmData.Left() + title.Left() + (title.Width() + lineWidth) / 2;
        EXPECT_LE(textRight, contents.vsData.Left()) << i;
    }

    // A document opened from it: the viewer, restored too, leaves most of the contents in view,
    // its title bar included.
    QString path = document, caption = "Glosario";
    contents.Call_frmText1(path, caption);
    processEvents();
    frmText1& viewer = rt::Forms::get<frmText1>();
    restore(viewer);
    const QRect under = contents.window()->geometry();
    const QRect over = viewer.window()->geometry();
    const QRegion uncovered = QRegion(under).subtracted(QRegion(over));
    int uncoveredArea = 0;
    for (const QRect& r : uncovered)
        uncoveredArea += r.width() * r.height();
    EXPECT_GE(uncoveredArea, under.width() * under.height() / 2) << over.x() << "," << over.y();
    EXPECT_FALSE(over.contains(QPoint(under.left() + 40, under.top() + 5)));
}

TEST_F(RestoredWindowsTest, TheGuidePageKeepsItsTitleLineBesideTheGuideNumber)
{
    QString guide = "128";
    General::Open_guide_page(guide);
    processEvents();
    frmGuidePage& page = rt::Forms::get<frmGuidePage>();
    restore(page);

    // The product-class line takes at most two lines beside the guide's number, and the text
    // panel is wider than the window's smallest width.
    ASSERT_FALSE(page.lblProduct.Caption().isEmpty());
    EXPECT_GE(2 * page.lblProduct.Width(), textWidth(page.lblProduct));
    EXPECT_GE(page.frmWhite.Width(), 5000);
}

}  // namespace
