// The search window: checks of the guide number, the three ways of searching, the order of the
// result, what it hands to the index window, the counts, ticking the modes, the keys, Clear and
// what comes back after closing and reopening.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "LookupFixture.h"
#include "frame/frmMain.h"
#include "lookup/frmFind.h"

using namespace General;

QT_BEGIN_NAMESPACE
// Readable failures.
QT_END_NAMESPACE

namespace {

constexpr rt::Color kYellow = 65535;

const QString kM1 = "Las entradas de las páginas de Guía válidas son de la 112 a la 172.";
const QString kM111 =
    "La guía 111 solo se utiliza para cargas mixtas y cargas no identificadas.  No hay materiales que se "
    "refieran a esta guía. Las entradas de las páginas de Guía válidas son de la 112 a la 172.";

class FindTest : public LookupFixture {
protected:
    frmFind& openFind()
    {
        Show_find();
        processEvents();
        frmFind* f = rt::Forms::find<frmFind>();
        if (!f)
            throw std::runtime_error("the search window did not open");
        return *f;
    }

    // Types into a box as the user does (each key goes through the box's key handling).
    static void type(rt::TextBox& box, const QString& text)
    {
        for (QChar c : text)
            typeKey(box.edit(), c);
    }
    // One key that types `c`, accented letters included.
    static void typeKey(QWidget* w, QChar c)
    {
        const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    static void enter(rt::TextBox& box) { QTest::keyClick(box.edit(), Qt::Key_Return); }
    // Ctrl+V as the desktop sends it: its text is the control character, not the letter.
    static void pressCtrlV(QWidget* w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // Types where the focus is, one key at a time.
    static void typeAtFocus(const QString& text)
    {
        for (QChar c : text) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            typeKey(w, c);
        }
    }

    // Identification numbers of the rows the index window shows.
    static QStringList shownIds(frmPages& pages)
    {
        QStringList ids;
        if (!pages.frmData.Visible())
            return ids;
        for (int i = 0; i < 15 && pages.lblID[i].Visible(); ++i)
            ids << pages.lblID[i].Caption();
        return ids;
    }

    static QString ticks(const frmFind& f)
    {
        return QString("%1%2%3").arg(f.chkID.Value()).arg(f.chkMaterial.Value()).arg(f.chkGuide.Value());
    }

    int countWhere(const QString& condition, const QVector<QVariant>& values)
    {
        engine::Recordset rs =
            g_db.OpenRecordset(engine::Query("SELECT COUNT(*) AS n FROM Yellow WHERE " + condition, values));
        return rs.Field("n").toInt();
    }
};

// ---------------------------------------------------------------------------------------------
// The guide number

TEST_F(FindTest, GuideNumbersOutsideTheGuidesAreRefused)
{
    struct Case {
        QString guide;
        QString message;   // empty: the search runs
    };
    const Case cases[] = {{"111", kM111}, {"112", ""}, {"172", ""}, {"110", kM1},
                          {"173", kM1},   {"11", kM1}, {"abc", kM1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guide.toStdString());
        rt::testing::reset();
        frmPages& pages = openIndex(0);
        const QString before = pages.lblNbrMatch.Caption();
        const int rowsBefore = g_rsPages.RecordCount();
        frmFind& f = openFind();
        f.txtFindGuide.setText("");
        type(f.txtFindGuide, c.guide);
        f.cmdFindIt.press();

        if (c.message.isEmpty()) {
            EXPECT_TRUE(rt::testing::messages().empty());
            const int n = countWhere("Guide_Number = ?", {c.guide.toInt()});
            ASSERT_GE(n, 2);
            const QString count = QString::number(n) + " similares";
            EXPECT_EQ(pages.lblNbrMatch.Caption(), count);
            EXPECT_EQ(f.lblNbrMatch.Caption(), count);
            EXPECT_EQ(g_rsPages.RecordCount(), n);
            for (int i = 0; i < std::min(n, 15); ++i)
                EXPECT_EQ(pages.cmdGuide[i].Caption().left(3), c.guide) << i;
        } else {
            ASSERT_EQ(rt::testing::messages().size(), 1u);
            EXPECT_EQ(rt::testing::messages()[0].text, c.message);
            EXPECT_EQ(rt::testing::messages()[0].style, 0);
            EXPECT_EQ(rt::testing::messages()[0].title, "VELMORA TORVA");
            EXPECT_EQ(pages.lblNbrMatch.Caption(), before);
            EXPECT_EQ(f.lblNbrMatch.Caption(), "");
            EXPECT_EQ(g_rsPages.RecordCount(), rowsBefore);
        }
        rt::Forms::Unload<frmFind>();
    }
}

// ---------------------------------------------------------------------------------------------
// Searching by name and by number on the sample

TEST_F(FindTest, NamesInEachMatchModeIgnoreCaseAndAccents)
{
    struct Case {
        int match;   // 0 contains, 1 is, 2 begins with
        QString text;
        QStringList ids;
    };
    const Case cases[] = {
        {0, "ÁCIDO SULFÚRICO", {"1830", "1831", "1832"}},
        {0, "sulfuro de", {"1053", "1131", "1340", "1385", "2204"}},
        {1, "ácido SULFÚRICO", {"1830"}},
        {1, "ácido sulf", {}},
        {2, "SULFURO DE", {"1053", "1385", "2204"}},
        {2, "éter", {"1033", "1087", "1239"}},
    };
    frmPages& pages = openIndex(0);
    frmFind& f = openFind();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " match " + std::to_string(c.match));
        f.cboMatch.setListIndex(c.match);
        f.txtFindMat.setText("");
        type(f.txtFindMat, c.text);
        enter(f.txtFindMat);
        EXPECT_EQ(shownIds(pages), c.ids);
        EXPECT_EQ(g_rsPages.RecordCount(), c.ids.size());
    }
}

TEST_F(FindTest, NumbersSkipEmptyAndNonNumericBoxesAndJoinTheName)
{
    frmPages& pages = openIndex(0);
    frmFind& f = openFind();
    type(f.txtFindID[0], "1830");
    type(f.txtFindID[2], "abc");
    type(f.txtFindID[3], "1005");
    f.cmdFindIt.press();
    EXPECT_EQ(shownIds(pages), QStringList({"1005", "1830"}));
    EXPECT_EQ(f.lblNbrMatch.Caption(), "2 similares");
    EXPECT_EQ(pages.lblNbrMatch.Caption(), "2 similares");

    // Name OR numbers.
    type(f.txtFindMat, "sulfuro de");
    ASSERT_EQ(ticks(f), "110");
    f.cmdFindIt.press();
    EXPECT_EQ(shownIds(pages), QStringList({"1005", "1053", "1131", "1340", "1385", "1830", "2204"}));
    EXPECT_EQ(f.lblNbrMatch.Caption(), "7 similares");
}

TEST_F(FindTest, BlanksAroundANumberAreIgnored)
{
    // A box holds four characters, so a number typed with a blank before or after it is at
    // most three digits long; such numbers stand in the material table of this case.
    setMaterials({{"101", "Material uno"}, {"102", "Material dos"}, {"1017", "Cloro"}});
    struct Case {
        QString box;
        bool number;        // the box counts as a number: the search runs
        QStringList ids;
    };
    const Case cases[] = {
        {" 101", true, {"101"}}, {"102 ", true, {"102"}}, {"\t101", true, {"101"}},
        {" 10 ", true, {}},      {"1 01", false, {}},     {"  ", false, {}},
    };
    frmPages& pages = openIndex(0);
    frmFind& f = openFind();
    for (const Case& c : cases) {
        SCOPED_TRACE("box \"" + c.box.toStdString() + "\"");
        f.lblNbrMatch.setCaption("");
        f.txtFindID[0].setText(c.box);
        f.chkID.setValue(1);
        f.cmdFindIt.press();
        EXPECT_EQ(f.chkID.Value(), c.number ? 1 : 0);
        if (c.number) {
            EXPECT_EQ(shownIds(pages), c.ids);
            EXPECT_EQ(g_rsPages.RecordCount(), c.ids.size());
        } else {
            EXPECT_EQ(f.lblNbrMatch.Caption(), "");   // no search ran
        }
    }
}

TEST_F(FindTest, OneMatchTwoMatchesAndNoMatch)
{
    frmPages& pages = openIndex(0);
    frmFind& f = openFind();
    type(f.txtFindID[0], "1017");
    enter(f.txtFindID[0]);
    EXPECT_EQ(f.lblNbrMatch.Caption(), "1 similar");
    EXPECT_EQ(pages.lblNbrMatch.Caption(), "1 similar");
    EXPECT_EQ(shownIds(pages), QStringList({"1017"}));
    EXPECT_FALSE(pages.vscData.Visible());
    EXPECT_FALSE(pages.cmdFirst.Enabled());

    type(f.txtFindID[1], "1005");
    enter(f.txtFindID[1]);
    EXPECT_EQ(f.lblNbrMatch.Caption(), "2 similares");
    EXPECT_EQ(pages.lblNbrMatch.Caption(), "2 similares");
    EXPECT_EQ(rt::testing::beeps(), 0);

    f.txtFindID[0].setText("");
    f.txtFindID[1].setText("");
    type(f.txtFindID[0], "9998");
    enter(f.txtFindID[0]);
    EXPECT_EQ(rt::testing::beeps(), 1);
    EXPECT_EQ(f.lblNbrMatch.Caption(), "Nada similar encontrado");
    EXPECT_EQ(pages.lblNbrMatch.Caption(), "Nada similar encontrado");
    EXPECT_FALSE(pages.frmData.Visible());
    EXPECT_EQ(g_rsPages.RecordCount(), 0);
    EXPECT_TRUE(rt::testing::messages().empty());
}

TEST_F(FindTest, TheIndexDoesNotMoveInAnEmptyResult)
{
    setPlainMaterials(40);
    frmPages& pages = openIndex(0);
    pages.vscData.setValue(20);
    ASSERT_TRUE(pages.cmdFirst.Enabled());
    frmFind& f = openFind();
    type(f.txtFindMat, "nada de esto");
    enter(f.txtFindMat);
    ASSERT_EQ(g_rsPages.RecordCount(), 0);
    EXPECT_FALSE(pages.frmData.Visible());

    // The top-of-index button and the scroll bar find nothing to move to.
    pages.cmdFirst.press();
    pages.vscData.setValue(3);
    EXPECT_FALSE(pages.frmData.Visible());
    EXPECT_EQ(pages.lblNbrMatch.Caption(), "Nada similar encontrado");

    // The next search with rows shows its first page again.
    f.txtFindMat.setText("");
    type(f.txtFindMat, "Material 03");
    enter(f.txtFindMat);
    EXPECT_TRUE(pages.frmData.Visible());
    EXPECT_EQ(shownIds(pages).size(), 10);
    EXPECT_EQ(pages.lblID[0].Caption(), "1030");
    EXPECT_EQ(pages.vscData.Value(), 0);
    EXPECT_FALSE(pages.cmdFirst.Enabled());
}

TEST_F(FindTest, TheGuideModeOverridesTheOthers)
{
    frmPages& pages = openIndex(0);
    frmFind& f = openFind();
    type(f.txtFindID[0], "1017");
    type(f.txtFindMat, "sulfuro");
    ASSERT_EQ(ticks(f), "110");
    type(f.txtFindGuide, "172");
    EXPECT_EQ(ticks(f), "001");
    enter(f.txtFindGuide);
    EXPECT_EQ(shownIds(pages), QStringList({"2803", "2809", "3506"}));

    // Ticked from the keyboard the other modes stay ticked, and still the guide alone counts.
    QTest::keyClick(f.chkID.widget(), Qt::Key_Space);
    QTest::keyClick(f.chkMaterial.widget(), Qt::Key_Space);
    ASSERT_EQ(ticks(f), "111");
    f.cmdFindIt.press();
    EXPECT_EQ(shownIds(pages), QStringList({"2803", "2809", "3506"}));

    // A refused guide with a number ticked searches all the same, by the guide text, whose "*"
    // and "?" act as wildcards: "1*" gives every guide, "17?" the guides 170 to 179.
    struct Case {
        QString guide;
        int rows;   // -1: the whole index
    };
    const int whole = countWhere("1 = 1", {});
    for (const Case& c : {Case{"1*", -1}, Case{"17?", 11}}) {
        SCOPED_TRACE(c.guide.toStdString());
        rt::testing::reset();
        f.txtFindGuide.setText(c.guide);
        f.cmdFindIt.press();
        ASSERT_EQ(rt::testing::messages().size(), 1u);
        EXPECT_EQ(rt::testing::messages()[0].text, kM1);
        const int n = c.rows < 0 ? whole : c.rows;
        EXPECT_EQ(g_rsPages.RecordCount(), n);
        EXPECT_EQ(f.lblNbrMatch.Caption(), QString::number(n) + " similares");
        for (int i = 0; i < 15 && pages.lblID[i].Visible(); ++i)
            EXPECT_TRUE(pages.cmdGuide[i].Caption().startsWith(c.guide.left(c.guide.size() - 1))) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// What the user types: "*" and "?" are wildcards, every other character is itself, never SQL

TEST_F(FindTest, TypedStarAndQuestionMarkAreWildcardsEverythingElseLiteral)
{
    setMaterials({{"1001", "Mezcla al 50% con agua"},
                  {"1002", "Nombre_con_raya"},
                  {"1003", "Estrella * roja"},
                  {"1004", "Aceite de O'Brien"},
                  {"1005", "Nombre con raya"},
                  {"1006", "Otro? seguro"},
                  {"1007", "Barra \\ invertida"},
                  {"1008", "Corchete [a] fijo"},
                  {"1009", "Ácido nítrico fumante"}});
    const QStringList all = {"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1009"};
    struct Case {
        int match;   // 0 contains, 1 is, 2 begins with
        QString text;
        QStringList ids;
    };
    const Case cases[] = {
        // Wildcards: "*" any run of characters, "?" exactly one.
        {0, "ácido*nítrico", {"1009"}},
        {0, "con*raya", {"1002", "1005"}},
        {0, "con?raya", {"1002", "1005"}},
        {0, "o?r", {"1006"}},
        {0, "*", all},
        {0, "?", all},
        {2, "n?mbre", {"1002", "1005"}},
        {2, "*", all},
        {2, "Estrella *", {"1003"}},
        {2, "*fijo", {"1008"}},
        // Every other character is matched as it stands.
        {0, "%", {"1001"}},
        {0, "_con_", {"1002"}},
        {0, "[a]", {"1008"}},
        {0, "'", {"1004"}},
        {0, "\\", {"1007"}},
        // "que es" compares for equality: no wildcard there.
        {1, "Estrella * roja", {"1003"}},
        {1, "*", {}},
        {1, "aceite de o'brien", {"1004"}},
        // Quotes never reach the SQL text.
        {0, "') OR 1=1 OR ('", {}},
        {0, "x'; DELETE FROM Yellow; --", {}},
    };
    frmPages& pages = openIndex(0);
    frmFind& f = openFind();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " match " + std::to_string(c.match));
        f.cboMatch.setListIndex(c.match);
        f.txtFindMat.setText("");
        type(f.txtFindMat, c.text);
        f.cmdFindIt.press();
        EXPECT_EQ(shownIds(pages), c.ids);
    }
    EXPECT_EQ(countWhere("1 = 1", {}), 9);

    // The number boxes too.
    const QString count = f.lblNbrMatch.Caption();
    f.txtFindMat.setText("");
    f.chkMaterial.setValue(0);
    type(f.txtFindID[0], "1'");
    type(f.txtFindID[1], "100*");
    f.cmdFindIt.press();
    EXPECT_EQ(f.chkID.Value(), 0);   // nothing numeric: no search
    EXPECT_EQ(f.lblNbrMatch.Caption(), count);
}

// ---------------------------------------------------------------------------------------------
// Ticking the modes, the keys

TEST_F(FindTest, TypingTicksTheModeOfItsBox)
{
    struct Case {
        const char* before;   // ticks: number, name, guide
        int box;              // 0 number, 1 name, 2 guide
        Qt::Key key;
        const char* after;
    };
    const Case cases[] = {
        {"000", 0, Qt::Key_1, "100"},         {"011", 0, Qt::Key_Backspace, "110"},
        {"001", 1, Qt::Key_A, "010"},         {"101", 1, Qt::Key_Backspace, "110"},
        {"110", 2, Qt::Key_1, "001"},         {"110", 2, Qt::Key_Backspace, "001"},
        // Enter in an empty number box searches: nothing to search for, so both modes drop.
        {"010", 0, Qt::Key_Return, "000"},    {"100", 1, Qt::Key_Return, "110"},
        {"110", 2, Qt::Key_Return, "001"},
    };
    openIndex(0);
    frmFind& f = openFind();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " box " + std::to_string(c.box) + " -> " + c.after);
        f.chkID.setValue(c.before[0] - '0');
        f.chkMaterial.setValue(c.before[1] - '0');
        f.chkGuide.setValue(c.before[2] - '0');
        rt::TextBox& box = c.box == 0 ? f.txtFindID[6] : c.box == 1 ? f.txtFindMat : f.txtFindGuide;
        box.setText("");
        QTest::keyClick(box.edit(), c.key);
        EXPECT_EQ(ticks(f), c.after);
    }
    // Enter in the empty boxes ran no search.
    EXPECT_TRUE(rt::testing::messages().empty());
    EXPECT_EQ(f.lblNbrMatch.Caption(), "");
}

// A text pasted into a box, with Ctrl+V or the right-click menu, ticks the box's mode as typing
// does, so that Buscar searches for it.
TEST_F(FindTest, PastingIntoABoxTicksItsMode)
{
    enum class Paste { Keys, Menu };
    struct Case {
        int box;              // 0 to 6 the number boxes, 7 name, 8 guide
        const char* before;   // ticks: number, name, guide
        const char* after;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 7; ++i)
        cases.push_back({i, "011", "110"});
    cases.push_back({7, "101", "110"});
    cases.push_back({8, "110", "001"});
    frmPages& pages = openIndex(0);
    frmFind& f = openFind();
    for (Paste how : {Paste::Keys, Paste::Menu}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((how == Paste::Keys ? "Ctrl+V into box " : "menu paste into box ") + std::to_string(c.box));
            rt::TextBox& box = c.box < 7 ? f.txtFindID[c.box] : c.box == 7 ? f.txtFindMat : f.txtFindGuide;
            box.setText("");
            f.chkID.setValue(c.before[0] - '0');
            f.chkMaterial.setValue(c.before[1] - '0');
            f.chkGuide.setValue(c.before[2] - '0');
            QApplication::clipboard()->setText(c.box < 7 ? "1173" : c.box == 7 ? "Acetato" : "129");
            if (how == Paste::Keys) {
                pressCtrlV(box.edit());
            } else {
                std::unique_ptr<QMenu> menu(box.edit()->createStandardContextMenu());
                QAction* paste = nullptr;
                for (QAction* a : menu->actions())
                    if (a->text().section('\t', 0, 0).remove('&') == "Pegar")
                        paste = a;
                ASSERT_NE(paste, nullptr);
                paste->trigger();
            }
            processEvents();
            EXPECT_EQ(box.Text(), QApplication::clipboard()->text());
            EXPECT_EQ(ticks(f), c.after);
        }
    }

    // "Acetato" pasted into the empty name box, the other boxes empty: Buscar finds it.
    f.cmdClear.press();
    QApplication::clipboard()->setText("Acetato");
    pressCtrlV(f.txtFindMat.edit());
    processEvents();
    f.cmdFindIt.press();
    processEvents();
    EXPECT_TRUE(shownIds(pages).contains("1173")) << shownIds(pages).join(" ").toStdString();
    EXPECT_NE(f.lblNbrMatch.Caption(), "");
}

TEST_F(FindTest, MouseReleaseOnAModeUnticksTheModesItExcludes)
{
    openIndex(0);
    frmFind& f = openFind();
    f.chkID.setValue(1);
    f.chkMaterial.setValue(1);
    QTest::mouseClick(f.chkGuide.widget(), Qt::LeftButton);
    EXPECT_EQ(ticks(f), "001");

    QTest::mouseClick(f.chkID.widget(), Qt::LeftButton);
    EXPECT_EQ(ticks(f), "100");
    QTest::mouseClick(f.chkMaterial.widget(), Qt::LeftButton);
    EXPECT_EQ(ticks(f), "110");
    QTest::mouseClick(f.chkMaterial.widget(), Qt::LeftButton);
    EXPECT_EQ(ticks(f), "100");

    // The keyboard toggles a box alone.
    QTest::keyClick(f.chkGuide.widget(), Qt::Key_Space);
    EXPECT_EQ(ticks(f), "101");
}

TEST_F(FindTest, EnterInEmptyBoxes)
{
    frmPages& pages = openIndex(0);
    frmFind& f = openFind();
    type(f.txtFindID[0], "1017");

    // An empty name box or guide box: only the mode is ticked.
    enter(f.txtFindMat);
    EXPECT_EQ(f.lblNbrMatch.Caption(), "");
    enter(f.txtFindGuide);
    EXPECT_TRUE(rt::testing::messages().empty());
    EXPECT_EQ(ticks(f), "001");

    // An empty number box searches at once.
    enter(f.txtFindID[5]);
    EXPECT_EQ(ticks(f), "100");
    EXPECT_EQ(f.lblNbrMatch.Caption(), "1 similar");
    EXPECT_EQ(shownIds(pages), QStringList({"1017"}));
}

TEST_F(FindTest, TheFocusMovesOnAfterFourCharacters)
{
    openIndex(0);
    frmFind& f = openFind();
    f.txtFindID[0].SetFocus();
    processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.txtFindID[0].edit());
    typeAtFocus("183");
    EXPECT_EQ(QApplication::focusWidget(), f.txtFindID[0].edit());
    typeAtFocus("01005");
    EXPECT_EQ(f.txtFindID[0].Text(), "1830");
    EXPECT_EQ(f.txtFindID[1].Text(), "1005");
    EXPECT_EQ(QApplication::focusWidget(), f.txtFindID[2].edit());

    // The last box keeps the focus.
    f.txtFindID[6].SetFocus();
    typeAtFocus("12345");
    EXPECT_EQ(f.txtFindID[6].Text(), "1234");
    EXPECT_EQ(QApplication::focusWidget(), f.txtFindID[6].edit());
}

// ---------------------------------------------------------------------------------------------
// Order of the result, Clear, closing and reopening

TEST_F(FindTest, NameOrderSwitchesTheIndexColumnsButNotItsView)
{
    frmPages& pages = openIndex(0);
    frmFind& f = openFind();
    EXPECT_EQ(f.cboOrder.Text(), "ID Number");
    f.cboOrder.setListIndex(1);
    type(f.txtFindMat, "sulfuro de");
    f.cmdFindIt.press();

    EXPECT_EQ(g_Pages_color, g_Color_blue);
    EXPECT_EQ(pages.txtMaterial[0].Left(), 120);
    EXPECT_GT(pages.lblID[0].Left(), pages.cmdGuide[0].Left());
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names << pages.txtMaterial[i].Text();
    EXPECT_EQ(names, QStringList({"Disulfuro de carbono", "Pentasulfuro de fósforo", "Sulfuro de carbonilo",
                                  "Sulfuro de hidrógeno", "Sulfuro de sodio anhidro"}));
    EXPECT_EQ(pages.lblID[0].BackColor(), rt::vbWhite);
    EXPECT_EQ(pages.txtMaterial[3].BackColor(), g_Color_blue);   // toxic by inhalation
    EXPECT_EQ(pages.Caption(), "Indice numérico");
    EXPECT_TRUE(pages.optYellow.Value());
    EXPECT_FALSE(pages.optBlue.Value());

    // Back to number order: number-first columns, yellow marks.
    f.cboOrder.setListIndex(0);
    f.cmdFindIt.press();
    EXPECT_EQ(g_Pages_color, kYellow);
    EXPECT_EQ(pages.lblID[0].Left(), 120);
    EXPECT_EQ(pages.lblID[0].Caption(), "1053");
    EXPECT_EQ(pages.txtMaterial[0].BackColor(), kYellow);
}

TEST_F(FindTest, ClearEmptiesEverythingAndRunsNoSearch)
{
    frmPages& pages = openIndex(1);
    frmFind& f = openFind();
    EXPECT_EQ(f.cboOrder.ListIndex(), 1);
    for (int i = 0; i < 7; ++i)
        f.txtFindID[i].setText(QString::number(1000 + i));
    f.cboMatch.setListIndex(2);
    type(f.txtFindMat, "cloro");
    f.cmdFindIt.press();
    const QString count = f.lblNbrMatch.Caption();
    ASSERT_FALSE(count.isEmpty());
    const int rows = g_rsPages.RecordCount();
    f.cboOrder.setListIndex(0);

    f.cmdClear.press();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(f.txtFindID[i].Text(), "") << i;
    EXPECT_EQ(f.txtFindMat.Text(), "");
    EXPECT_EQ(f.txtFindGuide.Text(), "");
    EXPECT_EQ(f.cboMatch.Text(), "que contiene");
    EXPECT_EQ(f.cboOrder.ListIndex(), 1);   // the index shows the name index
    EXPECT_EQ(ticks(f), "000");
    EXPECT_EQ(QApplication::focusWidget(), f.txtFindID[0].edit());
    EXPECT_EQ(f.lblNbrMatch.Caption(), count);
    EXPECT_EQ(pages.lblNbrMatch.Caption(), count);
    EXPECT_EQ(g_rsPages.RecordCount(), rows);
}

TEST_F(FindTest, ReopeningRestoresTheTextsButNotTheTicks)
{
    openIndex(0);
    frmFind& f = openFind();
    EXPECT_EQ(f.Caption(), "Buscar");
    EXPECT_EQ(f.frmFindID.Caption(), "Buscar por # de Id: ");
    EXPECT_EQ(f.frmFindGuide.Caption(), "Buscar todos los materiales que se refieren a una guía específica");
    EXPECT_EQ(f.cboMatch.ListCount(), 3);
    EXPECT_EQ(f.cboOrder.List(0), "ID Number");
    EXPECT_EQ(f.cboOrder.List(1), "Nombre del Material");
    EXPECT_EQ(f.ScaleWidth(), 7920);
    EXPECT_EQ(f.ScaleHeight(), 3525);

    type(f.txtFindID[0], "1017");
    type(f.txtFindID[6], "12");
    f.cboMatch.setListIndex(1);
    type(f.txtFindMat, "Cloro");
    f.cboOrder.setListIndex(1);
    f.cmdFindIt.press();
    type(f.txtFindGuide, "12");
    f.cmdClose.press();
    processEvents();
    EXPECT_FALSE(rt::Forms::isLoaded<frmFind>());

    // The index shows the number index: the order list follows it.
    frmFind& again = openFind();
    EXPECT_EQ(again.txtFindID[0].Text(), "1017");
    EXPECT_EQ(again.txtFindID[6].Text(), "12");
    EXPECT_EQ(again.cboMatch.Text(), "que es");
    EXPECT_EQ(again.txtFindMat.Text(), "Cloro");
    EXPECT_EQ(again.txtFindGuide.Text(), "12");
    EXPECT_EQ(again.cboOrder.ListIndex(), 0);
    EXPECT_EQ(ticks(again), "000");
    EXPECT_EQ(again.lblNbrMatch.Caption(), "");
    // The last search was in name order: the focus goes to the name.
    EXPECT_EQ(QApplication::focusWidget(), again.txtFindMat.edit());

    // With the chemical-agent view the saved choice stays.
    again.cboOrder.setListIndex(1);
    rt::Forms::Unload(again);
    processEvents();
    openIndex(0, true);
    EXPECT_EQ(openFind().cboOrder.ListIndex(), 1);
    rt::Forms::Unload<frmFind>();
    processEvents();
    openIndex(1);
    frmFind& byName = openFind();
    EXPECT_EQ(byName.cboOrder.ListIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), byName.txtFindMat.edit());
}

TEST_F(FindTest, TabOrder)
{
    openIndex(0);
    frmFind& f = openFind();
    std::vector<QWidget*> want;
    for (int i = 0; i < 7; ++i)
        want.push_back(f.txtFindID[i].edit());
    for (rt::Control* c : std::initializer_list<rt::Control*>{&f.cboMatch, &f.txtFindMat, &f.txtFindGuide,
                                                              &f.cmdFindIt, &f.cmdClear, &f.cmdClose, &f.cboOrder,
                                                              &f.chkID, &f.chkMaterial, &f.chkGuide})
        want.push_back(c->widget());
    // Tab from each control leads to the next one.
    want.front()->setFocus(Qt::OtherFocusReason);
    for (size_t i = 0; i + 1 < want.size(); ++i) {
        ASSERT_EQ(QApplication::focusWidget(), want[i]) << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), want.back());
}

// ---------------------------------------------------------------------------------------------
// The index window closed while the search window stays open

TEST_F(FindTest, ASearchReopensAClosedIndexAndShowsItsResult)
{
    openIndex(0);
    frmFind& f = openFind();
    rt::Forms::Unload<frmPages>();
    processEvents();
    ASSERT_FALSE(rt::Forms::isLoaded<frmPages>());

    type(f.txtFindID[0], "1017");
    type(f.txtFindID[1], "1005");
    enter(f.txtFindID[1]);
    processEvents();
    frmPages* pages = rt::Forms::find<frmPages>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(shownIds(*pages), QStringList({"1005", "1017"}));
    EXPECT_EQ(pages->lblNbrMatch.Caption(), "2 similares");
    EXPECT_EQ(g_rsPages.RecordCount(), 2);
    EXPECT_EQ(rt::Forms::active(), &f);
}

// ---------------------------------------------------------------------------------------------
// From the main window: Ctrl+F, part of a name, Enter

TEST_F(FindTest, CtrlFThenANameAndEnterShowsTheMatches)
{
    databasePath();
    Main();
    processEvents();
    ASSERT_NE(g_MainForm, nullptr);
    g_MainForm->mnuEditFind->trigger();
    processEvents();

    frmPages* pages = rt::Forms::find<frmPages>();
    frmFind* f = rt::Forms::find<frmFind>();
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pages->Caption(), "Indice numérico");
    EXPECT_EQ(rt::Forms::active(), f);
    EXPECT_EQ(g_MainForm->mnuEditFind->shortcut(), QKeySequence("Ctrl+F"));

    // The index shows number order, so the focus is in the first number box: go to the name.
    f->txtFindMat.SetFocus();
    typeAtFocus("sulfuro de");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shownIds(*pages), QStringList({"1053", "1131", "1340", "1385", "2204"}));
    EXPECT_EQ(pages->lblNbrMatch.Caption(), "5 similares");
    EXPECT_EQ(f->lblNbrMatch.Caption(), "5 similares");

    // The index window's own search button brings the same window forward.
    pages->SetFocus();
    pages->cmdFind.press();
    processEvents();
    EXPECT_EQ(rt::Forms::find<frmFind>(), f);
    EXPECT_EQ(rt::Forms::active(), f);
    EXPECT_EQ(f->txtFindMat.Text(), "sulfuro de");
}

}  // namespace
