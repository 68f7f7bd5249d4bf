// The table of contents and the document viewer: the entries and their looks, the pressed look,
// the windows and documents the entries open, the viewer's caption and its missing-file message,
// and the scrolling of a list taller than the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>
#include <functional>
#include <vector>

#include "frame/General.h"
#include "frame/frmContent.h"
#include "frame/frmMain.h"
#include "frame/frmText1.h"
#include "guides/frmGuide.h"
#include "lookup/frmPages.h"
#include "runtime/Form.h"
#include "runtime/RtfReader.h"
#include "support/AppFixture.h"
#include "tables/frmGreen.h"
#include "tables/frmPlacard.h"
#include "tables/frmWater.h"

namespace {

// Folder of the source documents. VELMORA_SOURCE_DIR must expand to a string literal so the two
// literals join at compile time.
const QString kDocumentSource = QStringLiteral(VELMORA_SOURCE_DIR "/content/espanol");

// Every test gets the sample database and a copy of the documents under the temporary program
// folder, where documentPath looks for them.
class ContentsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        openSampleDatabase();
        // The program's documents beside the temporary program folder.
        QDir program(programDir.path());
        ASSERT_TRUE(program.mkpath("Content/espanol"));
        const QDir source(kDocumentSource);
        const QStringList files = source.entryList({"*.rtf"}, QDir::Files);
        // Exactly 19 documents are expected. A wrong count stops the test before any entry depends
        // on a file that is not there.
        ASSERT_EQ(files.size(), 19);
        for (const QString& f : files)
            ASSERT_TRUE(QFile::copy(source.filePath(f), program.filePath("Content/espanol/" + f)));
    }

    // Opens the contents the way the program does and runs events so the window is loaded, shown
    // and laid out before it is returned.
    frmContent& openContents()
    {
        General::Open_contents();
        processEvents();
        frmContent* f = rt::Forms::find<frmContent>();
        EXPECT_NE(f, nullptr);
        return *f;
    }

    // Press and release are separate, so tests can check the colours while the button is held
    // down. The point (2, 2) lies inside any non-empty label.
    static void press(rt::Label& label, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(label.widget(), button, {}, QPoint(2, 2));
    }
    static void release(rt::Label& label, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(label.widget(), button, {}, QPoint(2, 2));
    }
    // Runs events after the click so any window the click opens has loaded before the caller
    // checks for it.
    static void click(rt::Label& label)
    {
        QTest::mouseClick(label.widget(), Qt::LeftButton, {}, QPoint(2, 2));
        processEvents();
    }

    // Puts the contents in a normal window of the given outer size (twips).
    static void setOuterSize(frmContent& f, double width, double height)
    {
        f.setWindowState(0);
        f.Move(0, 0, width, height);
        processEvents();
    }
};

// Records, each time another window shows itself, the pointers of the main window and of the
// contents and whether the contents were enabled at that moment.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(frmContent& contents) : contents_(contents) { qApp->installEventFilter(this); }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

    struct Seen {
        int mainPointer;
        int contentsPointer;
        bool contentsEnabled;
    };
    std::vector<Seen> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Only subwindows other than the contents' own are recorded. Returning false lets every
        // event continue to its target.
        if (e->type() == QEvent::Show && watched != contents_.window() && qobject_cast<QMdiSubWindow*>(watched))
            seen.push_back({General::g_MainForm->MousePointer(), contents_.MousePointer(), contents_.Enabled()});
        return false;
    }

private:
    // Held by reference, so the contents window must outlive the watcher.
    frmContent& contents_;
};

// ---------------------------------------------------------------------------------------------
// The window

TEST_F(ContentsTest, OpensMaximizedWithTitlesAndThirtyEntriesInOneColumn)
{
    // Opens the contents through General::Open_contents and checks the caption, window state, both
    // titles and the column of entries below them.
    frmContent& f = openContents();
    EXPECT_EQ(f.Caption(), "Tabla de Contenido");
    EXPECT_EQ(f.WindowState(), 2);
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.frmData.Visible());
    EXPECT_FALSE(f.lblTitle[0].Caption().isEmpty());
    EXPECT_EQ(f.lblTitle[1].Caption(), "TABLA DE CONTENIDO");
    EXPECT_EQ(f.lblTitle[0].Font(), (rt::FontSpec{"Times New Roman", 15.75, true}));
    EXPECT_EQ(f.lblTitle[1].Font(), (rt::FontSpec{"Times New Roman", 18, true}));
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(f.lblTitle[t].Alignment(), 2);
        EXPECT_EQ(f.lblTitle[t].BackStyle(), 0);
        EXPECT_EQ(f.lblTitle[t].Left(), 120);
        // Inside the list's frame, which ends short of the scroll bar, 120 from both its edges.
        EXPECT_EQ(f.lblTitle[t].Width(), f.ScaleWidth() - f.vsData.Width() - 480);
        EXPECT_EQ(f.lblTitle[t].Left() + f.lblTitle[t].Width(), f.frmData.Width() - 120);
    }
    EXPECT_EQ(f.lblTitle[1].Top(), f.lblTitle[0].Top() + f.lblTitle[0].Height());

    EXPECT_EQ(f.frmData.Left(), 120);
    EXPECT_EQ(f.frmData.Width(), f.vsData.Left() - 240);
    EXPECT_EQ(f.vsData.Left(), f.ScaleWidth() - f.vsData.Width());
    EXPECT_EQ(f.vsData.Height(), f.ScaleHeight());
    // The first entry starts 240 below the second title. Each later entry starts where the one
    // above it ends.
    EXPECT_EQ(f.lblTextLabel[0].Top(), f.lblTitle[1].Top() + f.lblTitle[1].Height() + 240);
    for (int i = 0; i < frmContent::kEntryCount; ++i) {
        SCOPED_TRACE(i);
        const rt::Label& e = f.lblTextLabel[i];
        EXPECT_TRUE(e.Visible());
        EXPECT_EQ(e.Left(), 0);
        EXPECT_EQ(e.Width(), f.frmData.Width());
        EXPECT_GT(e.Height(), 0);
        if (i > 0)
            EXPECT_EQ(e.Top(), f.lblTextLabel[i - 1].Top() + f.lblTextLabel[i - 1].Height());
    }
    // The frame is exactly as tall as the list, ending at the bottom of entry 29.
    EXPECT_EQ(f.frmData.Height(), f.lblTextLabel[29].Top() + f.lblTextLabel[29].Height());
}

TEST_F(ContentsTest, EntriesHaveTheirCaptionsLooksAndPointers)
{
    frmContent& f = openContents();
    const rt::Color face = rt::vbButtonFace;
    struct Case {
        int index;
        const char* caption;
        bool bold;
        rt::Color back;
    };
    // Each case gives an entry's exact caption, whether its font is bold and its background. Some
    // entries take the button-face colour and others a fixed colour value.
    const Case cases[] = {
        {1, "Guía del usuario de la MOLTA2000", false, face},
        {2, "Números de teléfono de respuesta de emergencia", false, face},
        {6, "Información acerca de la tabla de distancias de aislamiento inicial y acción protectora", false, face},
        {12, "Tabla de identificación de carros tanque", false, face},
        {14, "Códigos de identificación de peligro colocados en algunos contenedores intermodales.", false, face},
        {15, "Tabla de carteles y guías de respuesta inicial para usarse en el lugar", true, 0xD8D8D8},
        {16, "- Introducción", false, 0xD8D8D8},
        {17, "Número de Identificación", true, 0x00FFFF},
        {18, "Nombre del Material", true, 0xFFFF00},
        {19, "Lista de materiales peligrosos reactivos al agua que producen gases toxicos", true, 0x00FF00},
        {24, "A quien llamar por ayuda", false, face},
        {26, "Número de guía", true, 0x0080FF},
        {27, "Tabla de distancias de aislamiento inicial y acción protectora", true, 0x00FF00},
        {28, "- Introducción", false, 0x00FF00},
        {29, "- Como usar la tabla", false, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const rt::Label& e = f.lblTextLabel[c.index];
        EXPECT_EQ(e.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(e.Font(), (rt::FontSpec{"MS Sans Serif", 9.75, c.bold}));
        EXPECT_EQ(e.BackColor(), c.back);
        EXPECT_EQ(e.BackStyle(), 1);
        EXPECT_EQ(e.MousePointer(), rt::vbCustom);
        EXPECT_TRUE(e.WordWrap());
    }
    const char* headings[] = {"RECURSOS", "IDENTIFICACION", "ACCIONES"};
    int h = 0;
    // Entries 0, 8 and 20 are headings. They have a transparent background and the default pointer
    // instead of the custom one.
    for (int index : {0, 8, 20}) {
        SCOPED_TRACE(index);
        const rt::Label& e = f.lblTextLabel[index];
        EXPECT_EQ(e.Caption(), headings[h++]);
        EXPECT_EQ(e.Font(), (rt::FontSpec{"MS Sans Serif", 9.75, true, false, true}));
        EXPECT_EQ(e.BackStyle(), 0);
        EXPECT_EQ(e.MousePointer(), rt::vbDefault);
    }
}

TEST_F(ContentsTest, OpeningAgainRebuildsTheWindow)
{
    frmContent& first = openContents();
    // 3000 by 3000 twips is small enough that the list needs scrolling, so a scrolled value and a
    // changed caption can be left behind.
    setOuterSize(first, 3000, 3000);
    ASSERT_GT(first.vsData.Max(), 0);
    first.vsData.setValue(first.vsData.Max());
    first.lblTextLabel[5].setCaption("cambiado");

    // Opening again must undo both changes: the scroll value and frame top go back to 0 and entry
    // 5's caption is restored.
    frmContent& second = openContents();
    EXPECT_EQ(second.WindowState(), 2);
    EXPECT_EQ(second.vsData.Value(), 0);
    EXPECT_EQ(second.frmData.Top(), 0);
    EXPECT_EQ(second.lblTextLabel[5].Caption(), "Glosario");
}

// ---------------------------------------------------------------------------------------------
// Pressing and clicking

TEST_F(ContentsTest, PressedEntryShowsWhiteOnBlackUntilReleased)
{
    frmContent& f = openContents();
    rt::Label& id = f.lblTextLabel[17];
    const rt::Color fore = id.ForeColor();

    // While the button is held, the entry shows white on black.
    press(id);
    EXPECT_EQ(id.ForeColor(), rt::vbWhite);
    EXPECT_EQ(id.BackColor(), rt::vbBlack);
    release(id);
    processEvents();
    // After release, the foreground returns to its earlier colour and the background to the
    // entry's own 0x00FFFF, not to a shared default.
    EXPECT_EQ(id.ForeColor(), fore);
    EXPECT_EQ(id.BackColor(), 0x00FFFF);
    // The click that follows the release opens the index with the entry back in its colours.
    ASSERT_TRUE(rt::Forms::isLoaded<frmPages>());

    // Any button gives the pressed look; a second button held with the first does not lose the
    // entry's own colours.
    rt::Label& doc = f.lblTextLabel[3];
    // The right button also gives the pressed look. A left press and release while the right
    // button is held must still end with the entry's own colours once both buttons are up.
    press(doc, Qt::RightButton);
    EXPECT_EQ(doc.BackColor(), rt::vbBlack);
    press(doc, Qt::LeftButton);
    release(doc, Qt::LeftButton);
    release(doc, Qt::RightButton);
    EXPECT_EQ(doc.ForeColor(), fore);
    EXPECT_EQ(doc.BackColor(), rt::vbButtonFace);
}

TEST_F(ContentsTest, HeadingsDoNothingAndKeepTheirColours)
{
    frmContent& f = openContents();
    const size_t formsBefore = rt::Forms::loaded().size();
    // Headings keep their colours through press and release, open nothing, raise no message and
    // leave the contents active.
    for (int index : {0, 8, 20}) {
        SCOPED_TRACE(index);
        rt::Label& heading = f.lblTextLabel[index];
        const rt::Color fore = heading.ForeColor();
        const rt::Color back = heading.BackColor();
        press(heading);
        EXPECT_EQ(heading.ForeColor(), fore);
        EXPECT_EQ(heading.BackColor(), back);
        release(heading);
        processEvents();
        EXPECT_EQ(heading.ForeColor(), fore);
        EXPECT_EQ(heading.BackColor(), back);
    }
    EXPECT_EQ(rt::Forms::loaded().size(), formsBefore);
    EXPECT_EQ(rt::Forms::active(), &f);
    EXPECT_TRUE(rt::testing::messages().empty());
}

TEST_F(ContentsTest, WindowEntriesOpenTheirWindowsWithoutBusyPointer)
{
    struct Case {
        int index;
        std::function<bool()> opened;
    };
    // Each case names an entry and a check that the matching window opened. The placard window is
    // told apart by its caption.
    const Case cases[] = {
        {12, [] {
             auto* p = rt::Forms::find<frmPlacard>();
             return p && p->Caption() == "Tabla de identificación de carros tanque";
         }},
        {13, [] {
             auto* p = rt::Forms::find<frmPlacard>();
             return p && p->Caption() == "Tabla de identificación de remolques";
         }},
        {15, [] {
             auto* p = rt::Forms::find<frmPlacard>();
             return p && p->Caption() == "Placards";
         }},
        {17, [] { return rt::Forms::isLoaded<frmPages>() && General::g_Pages_order == 0 && !General::g_Pages_chem; }},
        {18, [] { return rt::Forms::isLoaded<frmPages>() && General::g_Pages_order == 1 && !General::g_Pages_chem; }},
        {19, [] { return rt::Forms::isLoaded<frmWater>(); }},
        {26, [] { return rt::Forms::isLoaded<frmGuide>(); }},
        {27, [] { return rt::Forms::isLoaded<frmGreen>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Every form is destroyed before each case, so the window found afterwards can only come
        // from this click.
        rt::Forms::destroyAllForTest();
        processEvents();
        // These globals are set to values the entries must overwrite. Entries 17 and 18 set the
        // page order to 0 and 1 and clear the chem flag.
        General::g_Pages_chem = true;
        General::g_Pages_order = 2;
        frmContent& f = openContents();
        click(f.lblTextLabel[c.index]);
        EXPECT_TRUE(c.opened());
        ASSERT_TRUE(rt::Forms::isLoaded<frmContent>());
        // After the window opens, the contents must be back on the default pointer and enabled,
        // and no viewer may be open.
        EXPECT_EQ(f.MousePointer(), rt::vbDefault);
        EXPECT_TRUE(f.Enabled());
        EXPECT_FALSE(rt::Forms::isLoaded<frmText1>());
    }
    EXPECT_TRUE(rt::testing::messages().empty());
}

// ---------------------------------------------------------------------------------------------
// The document viewer

TEST_F(ContentsTest, DocumentEntriesOpenTheViewerWithAShortenedCaption)
{
    struct Case {
        int index;
        const char* caption;
        const char* file;
    };
    // Captions over 45 characters are cut to 42 plus "...". A leading "- " is dropped, so "-
    // Introducción" is shown as "Introducción".
    const Case cases[] = {
        {2, "Números de teléfono de respuesta de emerge...", "Emergency.rtf"},
        {29, "Como usar la tabla", "Use_TIIPAD.rtf"},
        {16, "Introducción", "Intro_placard.rtf"},
        {5, "Glosario", "Glossary.rtf"},
        {1, "Guía del usuario de la MOLTA2000", "User.rtf"},
    };
    // One contents window serves every case, and each click replaces the viewer left by the
    // previous case.
    frmContent& f = openContents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        click(f.lblTextLabel[c.index]);
        frmText1* viewer = rt::Forms::find<frmText1>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(viewer->WindowState(), 2);
        EXPECT_TRUE(viewer->Visible());
        EXPECT_EQ(rt::Forms::active(), viewer);
        // The viewer shows the document of the entry.
        QTextDocument expected;
        // The expected text is read with the same RTF reader from the same path, so only plain
        // text is compared, not formatting.
        rt::loadRtfFile(frmContent::documentPath(c.file), expected);
        EXPECT_FALSE(expected.toPlainText().isEmpty());
        EXPECT_EQ(viewer->RichTextBox1.Text(), expected.toPlainText());
        EXPECT_TRUE(viewer->RichTextBox1.edit()->isReadOnly());
        // One viewer at a time.
        int viewers = 0;
        for (rt::Form* form : rt::Forms::loaded())
            viewers += dynamic_cast<frmText1*>(form) != nullptr;
        EXPECT_EQ(viewers, 1);
    }
    EXPECT_TRUE(rt::testing::messages().empty());
    // Only the viewer's caption is shortened. The entry keeps its full text.
    EXPECT_EQ(f.lblTextLabel[2].Caption(), "Números de teléfono de respuesta de emergencia");
}

TEST_F(ContentsTest, ViewerCaptionIsCutOnlyBeyondFortyFiveCharacters)
{
    const QString base45 = QString("abcdefghij").repeated(4) + "klmno";   // 45 characters
    ASSERT_EQ(base45.size(), 45);
    struct Case {
        QString given;
        QString shown;
    };
    // 45 characters are kept and 46 are cut to 42 + "...". "- " is stripped before measuring. A
    // bare "-" is not stripped, so that 46-character text keeps the dash and is cut. A leading
    // space stops the stripping, and "- " alone becomes empty.
    const Case cases[] = {
        {base45, base45},
        {base45 + "p", base45.left(42) + "..."},
        {"- " + base45, base45},
        {"- " + base45 + "p", base45.left(42) + "..."},
        {"-" + base45, ("-" + base45).left(42) + "..."},
        {" - x", " - x"},
        {"- ", ""},
    };
    frmContent& f = openContents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        QString path = frmContent::documentPath("safety.rtf");
        QString caption = c.given;
        // The caption is passed by reference and rewritten with the shortened text, which the
        // viewer then shows.
        f.Call_frmText1(path, caption);
        EXPECT_EQ(caption, c.shown);   // the argument itself is changed
        ASSERT_TRUE(rt::Forms::isLoaded<frmText1>());
        EXPECT_EQ(rt::Forms::find<frmText1>()->Caption(), c.shown);
    }
}

TEST_F(ContentsTest, MissingDocumentIsReportedWithItsPathAndLeavesNoViewer)
{
    frmContent& f = openContents();
    // A viewer is opened first so the test can show that a failed open leaves no viewer at all,
    // not even the earlier one.
    click(f.lblTextLabel[3]);   // a document that is there: the viewer is open
    ASSERT_TRUE(rt::Forms::isLoaded<frmText1>());

    const QString path = frmContent::documentPath("Glossary.rtf");
    // documentPath resolves to Content/espanol under the program folder, so removing this file
    // makes entry 5's document missing.
    ASSERT_EQ(path, programDir.path() + "/Content/espanol/Glossary.rtf");
    ASSERT_TRUE(QFile::remove(path));
    // Scripts the answer to the message box that the missing file raises, so the test does not
    // wait for a user.
    rt::testing::answerNext(rt::vbOK);
    click(f.lblTextLabel[5]);

    ASSERT_EQ(rt::testing::messages().size(), 1u);
    const auto& m = rt::testing::messages()[0];
    // The message quotes the full path. Style 16 and the program title are checked exactly.
    EXPECT_EQ(m.text, "El archivo \"" + path + "\" no se encuentra o no puede ser accesado.");
    EXPECT_EQ(m.style, 16);
    EXPECT_EQ(m.title, "VELMORA TORVA");
    EXPECT_FALSE(rt::Forms::isLoaded<frmText1>());
    // A missing document closes the viewer but must not end the program.
    EXPECT_FALSE(rt::testing::endCalled());
    // The contents stay as they were.
    ASSERT_EQ(rt::Forms::find<frmContent>(), &f);
    EXPECT_EQ(f.lblTextLabel[5].Caption(), "Glosario");
    EXPECT_EQ(f.lblTextLabel[5].BackColor(), rt::vbButtonFace);
}

TEST_F(ContentsTest, ViewerBoxFillsTheWindowAndWrapsShortOfItsRightEdge)
{
    frmContent& f = openContents();
    click(f.lblTextLabel[21]);
    frmText1& viewer = *rt::Forms::find<frmText1>();
    EXPECT_EQ(viewer.BackColor(), rt::vbWhite);
    rt::RichTextBox& box = viewer.RichTextBox1;
    // The box starts 60 from the left and fills the rest of the window. Wrapping is fixed at the
    // box width minus 480, in pixels.
    EXPECT_EQ(box.Left(), 60);
    EXPECT_EQ(box.Top(), 0);
    EXPECT_EQ(box.Width(), viewer.ScaleWidth() - 60);
    EXPECT_EQ(box.Height(), viewer.ScaleHeight());
    EXPECT_EQ(box.RightMargin(), box.Width() - 480);
    EXPECT_EQ(box.edit()->lineWrapMode(), QTextEdit::FixedPixelWidth);
    EXPECT_EQ(box.edit()->lineWrapColumnOrWidth(), rt::toPixels(box.Width() - 480));

    // After leaving the maximized state and resizing to 6000 by 4000, the box width and right
    // margin are computed again from the new client width.
    viewer.setWindowState(0);
    viewer.Move(0, 0, 6000, 4000);
    processEvents();
    EXPECT_EQ(box.Width(), viewer.ScaleWidth() - 60);
    EXPECT_EQ(box.RightMargin(), box.Width() - 480);
}

TEST_F(ContentsTest, ViewerNarrowerThanItsLeftStripDoesNotFail)
{
    frmContent& f = openContents();
    click(f.lblTextLabel[22]);
    frmText1& viewer = *rt::Forms::find<frmText1>();
    // A client area narrower than the strip left of the box: the box gets no width and lines
    // wrap at the box's own edge.
    viewer.setWindowState(0);
    // Both minimum sizes are cleared so Move can shrink the client area below the 60-twip strip.
    viewer.window()->setMinimumSize(0, 0);
    viewer.clientWidget()->setMinimumSize(0, 0);
    viewer.Move(0, 0, 30, 3000);
    processEvents();
    EXPECT_LT(viewer.ScaleWidth(), 60);
    // A negative width is clamped to 0. With no width left, the right margin is 0 and wrapping
    // falls back to the widget's own width.
    EXPECT_EQ(viewer.RichTextBox1.Width(), 0);
    EXPECT_EQ(viewer.RichTextBox1.RightMargin(), 0);
    EXPECT_EQ(viewer.RichTextBox1.edit()->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_TRUE(rt::testing::messages().empty());
}

// ---------------------------------------------------------------------------------------------
// Scrolling

TEST_F(ContentsTest, ScrollBarAppearsWhenNarrowingMakesTheListTallerThanTheWindow)
{
    frmContent& f = openContents();
    // Maximized in a usual screen, everything fits.
    EXPECT_FALSE(f.vsData.Visible());
    EXPECT_EQ(f.frmData.Top(), 0);
    EXPECT_EQ(f.vsData.Max(), 0);
    const double wideHeight = f.frmData.Height();
    const double wideEntry = f.lblTextLabel[6].Height();

    // At 3600 by 4500, entry 6 wraps onto more lines, so the list grows taller than the window.
    setOuterSize(f, 3600, 4500);
    EXPECT_GT(f.lblTextLabel[6].Height(), wideEntry);   // the entry wraps
    EXPECT_GT(f.frmData.Height(), wideHeight);
    EXPECT_TRUE(f.vsData.Visible());
    EXPECT_EQ(f.vsData.Left(), f.ScaleWidth() - f.vsData.Width());
    const int max = f.vsData.Max();
    // Max is the overflow plus 120, divided by a 27-twip step and rounded. A frame 9000 tall with
    // ScaleHeight 4000 gives round(5120/27) = 190, and LargeChange is round(190/3) = 63.
    EXPECT_EQ(max, static_cast<int>(std::nearbyint((f.frmData.Height() - f.ScaleHeight() + 120) / 27)));
    EXPECT_EQ(f.vsData.LargeChange(), static_cast<int>(std::nearbyint(max / 3.0)));

    // At the end of the range the list's bottom is 120 twips above the window's bottom.
    f.vsData.setValue(max);
    // Each unit of the bar moves the frame up 27 twips: a value of 3 puts the top at -81.
    EXPECT_EQ(f.frmData.Top(), -27.0 * max);
    // Rounding Max to a whole step leaves the bottom within half a step of 120 above the window's
    // bottom.
    EXPECT_NEAR(f.frmData.Top() + f.frmData.Height(), f.ScaleHeight() - 120, 27 / 2.0 + 0.01);
    f.vsData.setValue(3);
    EXPECT_EQ(f.frmData.Top(), -81);

    // Widening again brings the list back to the top and hides the bar.
    f.vsData.setValue(max);
    // Widening while scrolled to the end must reset the value to 0, put the frame back at the top
    // and hide the bar.
    setOuterSize(f, 15000, 11000);
    EXPECT_FALSE(f.vsData.Visible());
    EXPECT_EQ(f.vsData.Value(), 0);
    EXPECT_EQ(f.frmData.Top(), 0);
}

TEST_F(ContentsTest, VeryTallListScrollsBeyondSixteenBitOffsets)
{
    frmContent& f = openContents();
    // The minimum size is cleared so the window can shrink to 1500 by 1500 twips, which makes the
    // list very tall relative to the window.
    f.window()->setMinimumSize(0, 0);
    setOuterSize(f, 1500, 1500);
    const int max = f.vsData.Max();
    // The offset 27 * max must exceed 32768, so the frame top is set beyond the 16-bit range
    // without a message or the program ending.
    ASSERT_GT(27 * max, 32768) << "the list is not tall enough: " << f.frmData.Height();
    f.vsData.setValue(max);
    EXPECT_EQ(f.frmData.Top(), -27.0 * max);
    EXPECT_TRUE(rt::testing::messages().empty());
    EXPECT_FALSE(rt::testing::endCalled());
}

// ---------------------------------------------------------------------------------------------
// In the program

TEST_F(ContentsTest, ViewMenuOpensTheContentsAndItsEntriesOpenChaptersAndTables)
{
    // Starts the program and opens the contents from the View menu, as a user would.
    General::Main();
    processEvents();
    ASSERT_NE(General::g_MainForm, nullptr);
    General::g_MainForm->mnuViewContent->trigger();
    processEvents();
    frmContent* contents = rt::Forms::find<frmContent>();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(rt::Forms::active(), contents);
    EXPECT_EQ(contents->WindowState(), 2);
    EXPECT_EQ(General::g_MainForm->MousePointer(), rt::vbDefault);

    // The watcher is created after the contents have shown, so it records only the windows the
    // clicks below open.
    ShowWatcher watcher(*contents);
    for (int chapter : {3, 10, 25}) {
        click(contents->lblTextLabel[chapter]);
        ASSERT_TRUE(rt::Forms::isLoaded<frmText1>());
        // These entries' viewer captions match the entry text, so none of them is shortened. Focus
        // returns to the contents before each click.
        EXPECT_EQ(rt::Forms::find<frmText1>()->Caption(), contents->lblTextLabel[chapter].Caption());
        contents->SetFocus();
    }
    click(contents->lblTextLabel[17]);
    EXPECT_TRUE(rt::Forms::isLoaded<frmPages>());
    contents->SetFocus();
    click(contents->lblTextLabel[27]);
    EXPECT_TRUE(rt::Forms::isLoaded<frmGreen>());
    contents->SetFocus();
    click(contents->lblTextLabel[13]);
    EXPECT_TRUE(rt::Forms::isLoaded<frmPlacard>());
    // No busy pointer anywhere and the contents enabled while each window showed itself.
    ASSERT_GE(watcher.seen.size(), 6u);
    for (const auto& s : watcher.seen) {
        EXPECT_EQ(s.mainPointer, rt::vbDefault);
        EXPECT_EQ(s.contentsPointer, rt::vbDefault);
        EXPECT_TRUE(s.contentsEnabled);
    }
    EXPECT_TRUE(rt::testing::messages().empty());
}

}  // namespace
