// The About window: its texts and layout, closing it from the keyboard, and the
// system-information button over the registry answers and the start of another program.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include "support/AppFixture.h"
#include "frame/frmAbout.h"
#include "frame/frmSplash.h"
#include "runtime/Registry.h"

namespace reg = rt::registry;

// Failures show the texts themselves.

namespace {

// The PATH value under this key is read first when the system-information button is pressed. The
// MSINFO value under kLocationKey names a folder and is read only when that first read gives
// nothing, as the cases below show.
const QString kInfoKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const QString kLocationKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location";
// This is the exact text expected whenever pressing the button starts no viewer, or starts one and
// the start reports failure.
const QString kNotAvailable = "La información del Sistema no está disponible en este momento";

// One call made to the replaced program launcher. Tests check what would have been started without
// any process being created.
struct Launch {
    QString path;
    QStringList args;
};

// Each test runs against a scripted registry that is empty until useHive is called. Every program
// start goes through the lambda set in SetUp, which records the start and returns launcherAnswer
// as the result.
class AboutTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Clears any hive, read log and open-key count left by an earlier test, so the
        // expectations on valuesRead and openKeys start from nothing.
        reg::testing::reset();
        // The lambda captures this, so it is only valid while the fixture lives. Returning
        // launcherAnswer lets a case make the start fail while the call is still recorded.
        rt::testing::setProgramLauncher([this](const QString& path, const QStringList& args) {
            launches.push_back({path, args});
            return launcherAnswer;
        });
    }
    void TearDown() override
    {
        // The launcher is removed before the base teardown so no later start can reach the lambda
        // after the fixture is gone.
        rt::testing::setProgramLauncher(nullptr);
        reg::testing::reset();
        AppFixture::TearDown();
    }

    // Fetches the window through Forms::get, shows it and runs pending events, so Load has
    // finished and the layout is in place before anything is measured.
    frmAbout& showAbout()
    {
        frmAbout& f = rt::Forms::get<frmAbout>();
        f.Show(1);
        processEvents();
        return f;
    }

    // Builds a key holding a single named value. The granted rights default to KEY_READ. One case
    // passes KEY_READ without KEY_QUERY_VALUE, so the key opens but its value is never recorded as
    // read.
    static reg::Key keyWith(const QString& name, const reg::Value& value, std::uint32_t granted = reg::KEY_READ)
    {
        reg::Key k;
        k.granted = granted;
        k.values[name] = value;
        return k;
    }

    // Appended in call order by the launcher lambda and cleared before each case, so its size
    // counts the starts of one press.
    std::vector<Launch> launches;
    bool launcherAnswer = true;
};

// Minor and revision are joined without padding or separator. For example, 1,0,2 gives "1.02" and
// 3,12,7 gives "3.127".
TEST_F(AboutTest, VersionTextRunsMinorAndRevisionTogether)
{
    struct Case { int major, minor, revision; const char* text; };
    for (const Case& c : {Case{1, 0, 2, "Versión 1.02"}, Case{2, 0, 0, "Versión 2.00"}, Case{3, 12, 7, "Versión 3.127"}})
        EXPECT_EQ(frmAbout::versionText(c.major, c.minor, c.revision), QString::fromUtf8(c.text));

    // The window shows the same text as the splash window.
    frmAbout& about = rt::Forms::get<frmAbout>();
    // Both windows come from Forms::get, so their captions are compared as loaded, without being
    // shown.
    frmSplash& splash = rt::Forms::get<frmSplash>();
    EXPECT_EQ(about.lblVersion.Caption(), splash.lblVersion.Caption());
    EXPECT_EQ(about.lblVersion.Caption(),
              frmAbout::versionText(rt::App::Major(), rt::App::Minor(), rt::App::Revision()));
}

// Checks the texts, the fixed-size window without minimize or maximize buttons, and the vertical
// layout. Each position follows from the one above it.
TEST_F(AboutTest, LoadSetsTheTextsAndFitsTheWindowToItsContent)
{
    frmAbout& f = showAbout();
    EXPECT_EQ(f.Caption(), "Acerca de la VELMORA TORVA");
    EXPECT_EQ(f.lblTitle.Caption(), "VELMORA TORVA");
    EXPECT_EQ(f.cmdOK.Caption(), "&Aceptar");
    EXPECT_EQ(f.cmdSysInfo.Caption(), "&Información");
    EXPECT_TRUE(f.cmdOK.Default());
    EXPECT_TRUE(f.cmdOK.Cancel());
    // Neither button hint is set, and a minimum size equal to the maximum size leaves the user no
    // way to resize the window.
    EXPECT_FALSE(f.window()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.window()->minimumSize(), f.window()->maximumSize());

    // Credits stacked without gaps, each filling the width; the legal notice under them; the
    // separator under that; the disclaimer level with the first button and clear of it.
    const double sw = f.ScaleWidth();
    // The inner width is fixed at 6570 twips, and every horizontal expectation below is derived
    // from it.
    EXPECT_DOUBLE_EQ(sw, 6570);
    for (rt::Label* l : {&f.lblLeader, &f.lblProgram, &f.lblThanks}) {
        // Each credit is 960 + 120 narrower than the inner width. With 6570, that gives 5490
        // twips.
        EXPECT_DOUBLE_EQ(l->Width(), sw - 960 - 120);
        EXPECT_GT(l->Height(), 0);
    }
    // The credits are stacked with no gaps: each one's top is the previous one's top plus its
    // height, starting at 1440.
    EXPECT_DOUBLE_EQ(f.lblLeader.Top(), 1440);
    EXPECT_DOUBLE_EQ(f.lblProgram.Top(), f.lblLeader.Top() + f.lblLeader.Height());
    EXPECT_DOUBLE_EQ(f.lblThanks.Top(), f.lblProgram.Top() + f.lblProgram.Height());
    EXPECT_DOUBLE_EQ(f.lblLegal.Top(), f.lblThanks.Top() + f.lblThanks.Height() + 120);
    // The separator starts 120 below the legal notice. Line1[1] is drawn there and Line1[0] 15
    // twips lower, so the two lines sit one above the other.
    const double grey = f.lblLegal.Top() + f.lblLegal.Height() + 120;
    EXPECT_DOUBLE_EQ(f.Line1[1].Y1(), grey);
    EXPECT_DOUBLE_EQ(f.Line1[0].Y1(), grey + 15);
    EXPECT_TRUE(f.Line1[1].Visible());
    // The system-information button sits 240 below the lower separator line. The OK button sits
    // 345 + 120 below it.
    EXPECT_DOUBLE_EQ(f.cmdSysInfo.Top(), grey + 15 + 240);
    EXPECT_DOUBLE_EQ(f.cmdOK.Top(), f.cmdSysInfo.Top() + 345 + 120);
    EXPECT_DOUBLE_EQ(f.lblDisclaimer.Top(), f.cmdSysInfo.Top());
    // The disclaimer starts level with the system-information button and ends 120 twips to the
    // left of it.
    EXPECT_DOUBLE_EQ(f.lblDisclaimer.Left() + f.lblDisclaimer.Width(), f.cmdSysInfo.Left() - 120);
    // The wrapped disclaimer is taller than one line and the window, frame included, ends 360
    // below it; the inner area still holds the buttons.
    EXPECT_GT(f.lblDisclaimer.Height(), 3 * 195);
    // The outer height, frame included, is the disclaimer's bottom plus 360. The check on the next
    // line holds the window's real frame geometry to the same value in pixels.
    const double outer = f.lblDisclaimer.Top() + f.lblDisclaimer.Height() + 360;
    EXPECT_DOUBLE_EQ(f.Height(), outer);
    EXPECT_EQ(f.window()->frameGeometry().height(), rt::toPixels(outer));
    // Without a frame, outer and inner heights would match and the frame-geometry check above
    // would prove nothing.
    ASSERT_GT(f.window()->frameGeometry().height(), f.window()->height());   // the frame is there
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), 6570);
    EXPECT_GE(f.ScaleHeight(), f.cmdOK.Top() + f.cmdOK.Height());
    // Centred on the screen.
    EXPECT_NEAR(f.Left() + f.Width() / 2, rt::Screen::Width() / 2, 15);
    EXPECT_NEAR(f.Top() + f.Height() / 2, rt::Screen::Height() / 2, 15);
}

// Each iteration gets a fresh window from showAbout, because the previous key unloaded it.
TEST_F(AboutTest, EnterAndEscapeCloseTheWindow)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        frmAbout& f = showAbout();
        QTest::keyClick(f.window(), key);
        processEvents();
        EXPECT_FALSE(rt::Forms::isLoaded<frmAbout>());
    }
    // Also with the focus on the default button itself.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        frmAbout& f = showAbout();
        // The keys are sent to the OK button's widget, so the button that holds the focus handles
        // them itself.
        QTest::keyClick(f.cmdOK.widget(), key);
        processEvents();
        EXPECT_FALSE(rt::Forms::isLoaded<frmAbout>());
    }
    // Closing by keyboard must never reach the launcher.
    EXPECT_TRUE(launches.empty());

    // Enter on the focused system-information button presses that button instead.
    reg::testing::useHive(reg::Hive{{kInfoKey, keyWith("PATH", reg::textValue("/opt/info/viewer"))}});
    frmAbout& f = showAbout();
    f.cmdSysInfo.widget()->setFocus();
    ASSERT_TRUE(f.cmdSysInfo.widget()->hasFocus());
    QTest::keyClick(f.cmdSysInfo.widget(), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_TRUE(rt::Forms::isLoaded<frmAbout>());
}

TEST_F(AboutTest, OkButtonUnloadsTheWindow)
{
    frmAbout& f = showAbout();
    QTest::mouseClick(f.cmdOK.widget(), Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(rt::Forms::isLoaded<frmAbout>());
}

TEST_F(AboutTest, SystemInformationButtonFollowsTheRegistry)
{
    // One folder gets a file named like the viewer, and the other gets a folder of that name. Only
    // a real file counts as found.
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    QTemporaryDir emptyTools;
    ASSERT_TRUE(emptyTools.isValid());
    {
        // Opening for writing creates the empty file. The file is closed when the inner scope
        // ends.
        QFile exe(QDir(tools.path()).filePath("MSINFO32.EXE"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    }
    // A folder named like the viewer is not the viewer.
    QDir(emptyTools.path()).mkdir("MSINFO32.EXE");
    const QString toolsFile = QDir(tools.path()).filePath("MSINFO32.EXE");

    // started is the path expected at the launcher. read lists the registry values in the order
    // they were read, each as key path plus value name.
    struct Case {
        const char* name;
        reg::Hive hive;
        bool launcherAnswer;
        QString started;                 // empty: the message instead
        std::vector<QString> read;
    };
    // These are the exact strings valuesRead records for the two values: the key path and the
    // value name joined by a backslash.
    const QString infoRead = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO\\PATH";
    const QString locRead = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location\\MSINFO";
    // The cases set which key answers. If the first key lacks the PATH value, the second key is
    // read only if it exists. A key without query rights records no read at all.
    const std::vector<Case> cases = {
        {"registered path wins; the folder is never read",
         {{kInfoKey, keyWith("PATH", reg::textValue("/opt/info/viewer"))},
          {kLocationKey, keyWith("MSINFO", reg::textValue(tools.path()))}},
         true, "/opt/info/viewer", {infoRead}},
        {"only the folder, file there",
         {{kLocationKey, keyWith("MSINFO", reg::textValue(tools.path()))}}, true, toolsFile, {locRead}},
        {"only the folder, file missing",
         {{kLocationKey, keyWith("MSINFO", reg::textValue(emptyTools.path()))}}, true, "", {locRead}},
        {"only the folder, empty value", {{kLocationKey, keyWith("MSINFO", reg::textValue(""))}}, true, "", {locRead}},
        {"key without the value", {{kInfoKey, keyWith("Other", reg::textValue("/x"))}}, true, "", {infoRead}},
        {"neither", {}, true, "", {}},
        {"the start fails", {{kInfoKey, keyWith("PATH", reg::textValue("/opt/info/viewer"))}}, false, "/opt/info/viewer",
         {infoRead}},
        {"key readable but not queryable",
         {{kInfoKey, keyWith("PATH", reg::textValue("/opt/info/viewer"), reg::KEY_READ & ~reg::KEY_QUERY_VALUE)}},
         true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registry, messages, launches and launcher answer are all reset per case, so each case's
        // counts start at zero.
        reg::testing::reset();
        reg::testing::useHive(c.hive);
        rt::testing::reset();
        launches.clear();
        launcherAnswer = c.launcherAnswer;

        frmAbout& f = showAbout();
        // press() fires the button's click handler directly, with no mouse event.
        f.cmdSysInfo.press();

        // An empty started means the press must not reach the launcher at all.
        if (!c.started.isEmpty()) {
            ASSERT_EQ(launches.size(), 1u);
            EXPECT_EQ(launches[0].path, c.started);
            EXPECT_TRUE(launches[0].args.isEmpty());
        } else {
            EXPECT_TRUE(launches.empty());
        }
        // A message is expected either when nothing was started or when the launcher answered
        // false. "the start fails" expects both one launch and the message.
        const bool expectMessage = c.started.isEmpty() || !c.launcherAnswer;
        if (expectMessage) {
            ASSERT_EQ(rt::testing::messages().size(), 1u);
            EXPECT_EQ(rt::testing::messages()[0].text, kNotAvailable);
            EXPECT_EQ(rt::testing::messages()[0].style, 0);
            EXPECT_EQ(rt::testing::messages()[0].title, "VELMORA TORVA");
        } else {
            EXPECT_TRUE(rt::testing::messages().empty());
        }
        // The list compares order as well as content, so reading the folder key before the PATH
        // value would fail the first case.
        EXPECT_EQ(reg::testing::valuesRead(), c.read);
        // Every key opened during the press must be closed again, on the failing paths as well.
        EXPECT_EQ(reg::testing::openKeys(), 0);
        // The About window stays open either way.
        EXPECT_TRUE(rt::Forms::isLoaded<frmAbout>());
        EXPECT_TRUE(f.Visible());
    }
}

// GetKeyValue is called once per value name. The cases cover text, number, another type, an
// over-long text and a missing value.
TEST_F(AboutTest, GetKeyValueReadsTextAndNumbers)
{
    // This type code is neither the text nor the number type here. The Binary case shows such a
    // value returns true and leaves the text untouched.
    std::uint32_t binaryType = 3;
    reg::Hive hive = {{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test", {}}};
    reg::Key& k = hive.begin()->second;
    k.values["Text"] = reg::textValue("C:\\Archivos de programa\\información");
    // The raw text bytes here have no terminating zero. They must still come back whole.
    k.values["Bare"] = reg::Value{reg::REG_SZ, QByteArray("sin cero")};
    // A number comes back as "&h" followed by uppercase hex without leading zeros. For example,
    // 0x00012C00 becomes "&h12C00".
    k.values["Number"] = reg::numberValue(0x00012C00);
    k.values["Binary"] = reg::Value{binaryType, QByteArray("\x01\x02", 2)};
    // 1100 characters exceed what GetKeyValue accepts. The call returns false and empties the
    // text.
    k.values["Long"] = reg::textValue(QString(1100, QLatin1Char('x')));
    reg::testing::useHive(hive);

    struct Case { const char* value; bool ok; QString text; };
    const QString before = "antes";
    for (const Case& c : {Case{"Text", true, "C:\\Archivos de programa\\información"},
                          Case{"Bare", true, "sin cero"},
                          Case{"Number", true, "&h12C00"},
                          Case{"Binary", true, before},            // other kinds leave the text as it was
                          Case{"Long", false, ""},                // longer than the buffer
                          Case{"Missing", false, ""}}) {
        SCOPED_TRACE(c.value);
        QString val = before;
        frmAbout& f = rt::Forms::get<frmAbout>();
        // The key path is given in lower case and still finds the key stored as "SOFTWARE\\Test",
        // so lookup ignores case.
        EXPECT_EQ(f.GetKeyValue(reg::HKEY_LOCAL_MACHINE, "software\\test", c.value, val), c.ok);
        EXPECT_EQ(val, c.text);
        EXPECT_EQ(reg::testing::openKeys(), 0);
    }
    // A key that does not exist, or that grants nothing, fails before any value is read.
    reg::testing::reset();
    // A key granting no rights fails to open. As with a key that does not exist, the text is
    // emptied and no value is read.
    hive.begin()->second.granted = 0;
    reg::testing::useHive(hive);
    QString val = before;
    EXPECT_FALSE(rt::Forms::get<frmAbout>().GetKeyValue(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", "Text", val));
    EXPECT_TRUE(val.isEmpty());
    val = before;
    EXPECT_FALSE(rt::Forms::get<frmAbout>().GetKeyValue(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Nothing", "Text", val));
    EXPECT_TRUE(val.isEmpty());
    EXPECT_TRUE(reg::testing::valuesRead().empty());
}

// Without a scripted registry: a system-information program installed on PATH is found and
// really started, with no shell between.
class AboutPlatformTest : public AppFixture {
protected:
    // The launcher is set to null so the real start routine runs. PATH is saved because the tests
    // replace it.
    void SetUp() override
    {
        AppFixture::SetUp();
        reg::testing::reset();
        rt::testing::setProgramLauncher(nullptr);
        oldPath = qgetenv("PATH");
    }
    void TearDown() override
    {
        // Restores PATH so later tests in the same process see the original value.
        qputenv("PATH", oldPath);
        AppFixture::TearDown();
    }
    // A program that writes its first argument to `out`.
    static void writeProgram(const QString& path, const QString& out)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes "run:" and its first argument to out. The out path is single-quoted so
        // spaces in it survive, and "$1" is quoted so the argument is written unchanged.
        f.write(("#!/bin/sh\nprintf 'run:%s' \"$1\" > '" + out + "'\n").toUtf8());
        f.close();
        // The owner's execute bit is needed for the file to count as a program and be started.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The started program runs on its own, so this polls every 20 ms for up to 5000 ms. An empty
    // file counts as not yet written. On timeout it returns a null QByteArray, which the tests
    // check with isNull.
    static QByteArray waitForFile(const QString& path)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QFile f(path);
            if (f.exists() && f.open(QIODevice::ReadOnly)) {
                QByteArray data = f.readAll();
                if (!data.isEmpty())
                    return data;
            }
            QThread::msleep(20);
        }
        return {};
    }
    QByteArray oldPath;
};

TEST_F(AboutPlatformTest, FindsAndStartsTheViewerOnPath)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // PATH holds only the empty temporary folder, so no program elsewhere on the system can be
    // found.
    qputenv("PATH", bin.path().toUtf8());
    // Nothing installed: the message.
    EXPECT_TRUE(reg::platformHive().empty());
    frmAbout& f = rt::Forms::get<frmAbout>();
    f.Show(1);
    f.cmdSysInfo.press();
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::testing::messages()[0].text, kNotAvailable);

    // The second program of the list installed: it is the one registered, and it starts.
    const QString name = reg::systemInformationPrograms().at(1);
    const QString out = QDir(bin.path()).filePath("started.txt");
    writeProgram(QDir(bin.path()).filePath(name), out);
    QString path;
    // With the program on PATH, the platform registry answers the PATH value with the program's
    // full path in the folder.
    ASSERT_TRUE(f.GetKeyValue(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path));
    EXPECT_EQ(path, QDir(bin.path()).filePath(name));
    f.cmdSysInfo.press();
    // The message count stays at 1 from the first press, so the second press added no message.
    EXPECT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_FALSE(waitForFile(out).isNull());
}

TEST_F(AboutPlatformTest, ArgumentsReachTheProgramAsTheyAre)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = QDir(dir.path()).filePath("arg.txt");
    // The program's own path contains a space, so the start must not split the path.
    const QString program = QDir(dir.path()).filePath("show arg");
    writeProgram(program, out);
    // The argument holds spaces, a semicolon, quotes and a command substitution. If it reaches the
    // program verbatim and the touch file is never created, no shell parsed it.
    const QString arg = "a b; touch '" + QDir(dir.path()).filePath("hacked") + "' $(id)";
    ASSERT_TRUE(rt::startProgram(program, {arg}));
    EXPECT_EQ(QString::fromUtf8(waitForFile(out)), "run:" + arg);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("hacked")));
    // A path that is no program does not start.
    EXPECT_FALSE(rt::startProgram(QDir(dir.path()).filePath("missing")));
    EXPECT_FALSE(rt::startProgram(out));
}

}  // namespace
