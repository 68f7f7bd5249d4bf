// A row's guide button: the water question, the guide page fitted to the material (material
// line, distances row, printed header text, button places) and the history rows.
#include <map>
#include <optional>
#include <set>

#include <QFile>
#include <sqlite3.h>

#include "LookupFixture.h"
#include "guides/frmGuidePage.h"
#include "lookup/frmSummary.h"
#include "support/DiskFaults.h"

namespace {

const QString kTitle = "VELMORA TORVA";
const QString kQuestion = "El producto se derramó en el agua?";
const QString kQuestionTitle = "Material derramado";
const QString kWarningTitle = "MATERIAL PELIGROSO QUE REACCIONA CON EL AGUA";
const QString kHcl = "Cloruro de hidrógeno (HCl)";
const QString kSo2 = "Dióxido de azufre (SO2)";

// Builds the warning expected after a Yes to the water question, from the material's name and
// number and the gas text. Cases with two gases pass them joined by " y ", for example kHcl + " y
// " + kSo2. Paragraphs are separated by "\r\r", and the last paragraph offers to open the history.
QString warningText(const QString& name, const QString& id, const QString& gases)
{
    return "ADVERTENCIA: Substancia tóxica por inhalación!\r\r" + name + ", Número de identificación " + id +
           ", crea grandes cantidades de vapores tóxicos de " + gases +
           " cuando se derrama en agua.\r\rLa información pertinente para aquellos materiales está accesible en "
           "el resumen del informe. quiere abrir el informe?";
}

// One recorded message box, compared field by field against rt::testing::messages() in the order
// the boxes were shown.
struct Expected {
    QString text;
    int style;
    QString title;
};

class GuideButtonTest : public LookupFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so Green and Water are ready for the deletes and inserts
        // below.
        LookupFixture::SetUp();
        // Gases given off in water: two, one with an empty second, one with a null second.
        exec("DELETE FROM Green; DELETE FROM Water;"
             "INSERT INTO Water (ID, First_product, First_ID, First_name_search, Second_product, Second_ID, "
             "Second_name_search) VALUES "
             "('1754', 'Cloruro de hidrógeno (HCl)', '1050', 'Cloruro de hidrógeno anhidro', "
             "'Dióxido de azufre (SO2)', '1079', 'Dióxido de azufre'),"
             "('1809', 'Cloruro de hidrógeno (HCl)', '1050', 'Cloruro de hidrógeno anhidro', '', '', ''),"
             "('1741', 'Cloruro de hidrógeno (HCl)', '1050', 'Cloruro de hidrógeno anhidro', NULL, NULL, NULL)");
    }

    // Opens the number index on `m` alone and presses its guide button.
    frmGuidePage* pressGuide(const Material& m, std::initializer_list<int> answers = {})
    {
        // The index holds only `m`, so guide button 0 belongs to it.
        setMaterials({m});
        frmPages& f = openIndex(0);
        // Answers are queued before the press because each dialog the press raises consumes the
        // next queued answer in order.
        for (int a : answers)
            rt::testing::answerNext(a);
        f.cmdGuide[0].press();
        // Lets posted work finish before the guide page is looked up; callers check the result
        // against nullptr.
        processEvents();
        return rt::Forms::find<frmGuidePage>();
    }

    void addGreenRow(const QString& id, const QString& rowName, const QString& meters)
    {
        // The values are bound, not spliced into the SQL, so quotes and wildcard characters in
        // `rowName` reach the table as written. The ID is stored as an integer. `meters` is only a
        // marker that expectDistances reads back.
        exec(engine::Query("INSERT INTO Green (ID, Name_of_material, SP_Isolate_meters) VALUES (?, ?, ?)",
                           {id.toInt(), rowName, meters}));
    }

    void expectMessages(const std::vector<Expected>& want)
    {
        const auto& got = rt::testing::messages();
        // The count is asserted first, so the loop below never indexes past the recorded messages.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            // The streamed index tells which message in the sequence failed.
            EXPECT_EQ(got[i].text, want[i].text) << i;
            EXPECT_EQ(got[i].style, want[i].style) << i;
            EXPECT_EQ(got[i].title, want[i].title) << i;
        }
    }

    // The distances button: visible with its query, and the two buttons side by side; or hidden
    // with the print button in its own place.
    void expectDistances(frmGuidePage& page, const std::optional<QString>& rowName, const QString& id)
    {
        EXPECT_EQ(page.cmdIIPAD.Visible(), rowName.has_value());
        if (rowName) {
            // The query's parameters are the material number and then the row name, in that order.
            EXPECT_EQ(page.cmdIIPAD_query.params, (QVector<QVariant>{id, *rowName}));
            EXPECT_EQ(page.cmdPrint.Left(), page.lblGuide.Left());
            // The distances button sits 120 units to the right of the print button's right edge.
            EXPECT_EQ(page.cmdIIPAD.Left(), page.cmdPrint.Left() + page.cmdPrint.Width() + 120);
            EXPECT_EQ(page.cmdIIPAD.Top(), page.cmdPrint.Top());
            // The query finds the material's row of the distances table, and only that one.
            engine::Recordset rs = General::g_db.OpenRecordset(page.cmdIIPAD_query);
            // The "wrong row" holding the bare or look-alike name must not be found too, so
            // exactly one record is required.
            ASSERT_EQ(rs.RecordCount(), 1);
            EXPECT_EQ(rs.Text("SP_Isolate_meters"), "row");
        } else {
            // With the distances button hidden, the print button moves right by half the sum of
            // the two heights. For example, a label 400 high and a button 300 high give
            // lblGuide.Left() + 350.
            EXPECT_EQ(page.cmdPrint.Left(),
                      page.lblGuide.Left() + (page.lblGuide.Height() + page.cmdPrint.Height()) / 2);
        }
    }
};

}  // namespace

TEST_F(GuideButtonTest, MarksDecideQuestionDistancesHeaderAndHistory)
{
    const QString water = "(cuando es derramado en el agua)";
    const QString land = "(cuando es derramado sobre la tierra)";
    const QString weapon = "(cuando es utilizado como una arma)";
    // The water question every case with a fifth field of "W" expects first, except when a "Z" in
    // the sixth field suppresses it.
    const Expected question{kQuestion, 36, kQuestionTitle};
    struct Case {
        const char* what;
        Material m;
        std::vector<int> answers;           // the water question's, then the warning's
        std::vector<Expected> messages;
        std::optional<QString> rowName;     // the distances row; none: button hidden
        QString printTag;
        std::vector<SummaryRow> history;
    };
    // Material fields are positional: number, name, guide, then a flag that is 1 in the RIT cases,
    // "W" in the MRA cases, "Z" in the Q/B cases, "P" in the polymerizing case, and the qualifier
    // text. The row name is the name, a space and the qualifier, so "Cloro" with "(gas)" gives
    // "Cloro (gas)" and print tag " (gas)". With no qualifier, the row name keeps a trailing space
    // and the tag is a single space.
    const std::vector<Case> cases = {
        {"no marks", {"1090", "Acetona", 127}, {}, {}, std::nullopt, "", {{"1090", "Acetona", 0, 1}}},
        {"polymerizing, no marks", {"1086", "Cloruro de vinilo", 116, 0, "", "", "P"}, {},
         {{"ADVERTENCIA: Este material tiende a presentar peligro de polimerización.", 48, "Peligro de polimerización"}},
         std::nullopt, "", {{"1086", "Cloruro de vinilo", 0, 1}}},
        {"RIT, no qualifier", {"1005", "Amoníaco anhidro", 125, 1}, {}, {}, "Amoníaco anhidro ", " ",
         {{"1005", "Amoníaco anhidro", 0, 1}}},
        {"RIT with qualifier", {"1017", "Cloro", 124, 1, "", "", "", "(gas)"}, {}, {}, "Cloro (gas)", " (gas)",
         {{"1017", "Cloro", 0, 1}}},
        {"MRA answered No", {"1754", "Ácido clorosulfónico", 137, 0, "W"}, {7}, {question}, std::nullopt, "",
         {{"1754", "Ácido clorosulfónico", 0, 1}}},
        {"MRA answered Yes, two gases", {"1754", "Ácido clorosulfónico", 137, 0, "W"}, {6, 7},
         {question, {warningText("Ácido clorosulfónico", "1754", kHcl + " y " + kSo2), 52, kWarningTitle}},
         "Ácido clorosulfónico " + water, " " + water,
         {{"1754", "Ácido clorosulfónico", 1, 1},
          {"1050", "Cloruro de hidrógeno anhidro", 1, 0},
          {"1079", "Dióxido de azufre", 1, 0}}},
        {"MRA and RIT answered No", {"1741", "Tricloruro de boro", 125, 1, "W"}, {7}, {question},
         "Tricloruro de boro " + land, " " + land, {{"1741", "Tricloruro de boro", 0, 1}}},
        {"MRA and RIT answered Yes, null second gas", {"1741", "Tricloruro de boro", 125, 1, "W"}, {6, 7},
         {question, {warningText("Tricloruro de boro", "1741", kHcl), 52, kWarningTitle}},
         "Tricloruro de boro " + water, " " + water,
         {{"1741", "Tricloruro de boro", 1, 1}, {"1050", "Cloruro de hidrógeno anhidro", 1, 0}}},
        {"MRA and RIT answered Yes, empty second gas", {"1809", "Tricloruro de fósforo", 137, 1, "W"}, {6, 7},
         {question, {warningText("Tricloruro de fósforo", "1809", kHcl), 52, kWarningTitle}},
         "Tricloruro de fósforo " + water, " " + water,
         {{"1809", "Tricloruro de fósforo", 1, 1}, {"1050", "Cloruro de hidrógeno anhidro", 1, 0}}},
        {"Q/B only", {"1694", "CA", 159, 0, "", "Z"}, {}, {}, std::nullopt, "", {{"1694", "CA", 0, 1}}},
        {"Q/B and RIT, no Supp_text", {"2810", "Sarín", 153, 1, "", "Z"}, {}, {}, "Sarín " + weapon, " " + weapon,
         {{"2810", "Sarín", 0, 1}}},
        {"Q/B and RIT with Supp_text", {"2810", "HD", 153, 1, "", "Z", "", "(mostaza destilada) "}, {}, {},
         "HD (mostaza destilada) " + weapon, " (mostaza destilada) " + weapon, {{"2810", "HD", 0, 1}}},
        {"water-reactive agent: Q/B wins, no question", {"1695", "Agente X", 153, 0, "W", "Z"}, {}, {}, std::nullopt,
         "", {{"1695", "Agente X", 0, 1}}},
    };

    // Each case starts from empty Summary and Green tables and a reset message log, so rows and
    // answers never carry over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Summary; DELETE FROM Green");
        if (c.rowName) {
            addGreenRow(c.m.id, *c.rowName, "row");
            // The second row is found only if the lookup matches by prefix instead of the full
            // qualified name.
            addGreenRow(c.m.id, c.m.name, "wrong row");  // the bare name never matches a qualified one
        }
        rt::testing::reset();
        // Set to true before the press so the final check shows that recording the row cleared it.
        General::g_Summary_empty = true;
        setMaterials({c.m});
        frmPages& f = openIndex(0);
        for (int a : c.answers)
            rt::testing::answerNext(a);
        f.cmdGuide[0].press();
        processEvents();

        expectMessages(c.messages);
        // Every queued answer must be consumed, proving that exactly as many dialogs appeared as
        // the case expects.
        EXPECT_EQ(rt::testing::pendingAnswers(), 0);
        frmGuidePage* page = rt::Forms::find<frmGuidePage>();
        ASSERT_NE(page, nullptr);
        // The label reads "GUIA " followed by the guide number, for example "GUIA 127" for
        // Acetona.
        EXPECT_EQ(page->lblGuide.Caption(), "GUIA " + QString::number(c.m.guide));
        EXPECT_TRUE(page->lblNameProduct.Visible());
        EXPECT_EQ(page->lblNameProduct.Caption(), c.m.name + ", Número de identificación " + c.m.id);
        EXPECT_EQ(page->cmdPrint.Tag(), c.printTag);
        expectDistances(*page, c.rowName, c.m.id);
        // In the history rows, the third value is 1 only after a Yes to the water question. The
        // fourth value is 1 for the material and 0 for each gas row.
        EXPECT_EQ(summary(), c.history);
        EXPECT_FALSE(General::g_Summary_empty);
    }
}

TEST_F(GuideButtonTest, SameRowOpenedTwiceIsRecordedTwice)
{
    setMaterials({{"1754", "Ácido clorosulfónico", 137, 0, "W"}});
    frmPages& f = openIndex(0);
    for (int i = 0; i < 2; ++i) {
        rt::testing::answerNext(6);
        rt::testing::answerNext(7);
        // The index window is looked up afresh for each press instead of through `f`.
        rt::Forms::find<frmPages>()->cmdGuide[0].press();
    }
    (void)f;
    const std::vector<SummaryRow> once = {{"1754", "Ácido clorosulfónico", 1, 1},
                                          {"1050", "Cloruro de hidrógeno anhidro", 1, 0},
                                          {"1079", "Dióxido de azufre", 1, 0}};
    // History rows are not merged: the second press appends the same three rows after the first
    // three.
    std::vector<SummaryRow> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(summary(), twice);
}

TEST_F(GuideButtonTest, YesToTheWarningOpensTheHistory)
{
    struct Case {
        int answer;
        bool historyShown;
    };
    for (const Case& c : {Case{7, false}, Case{6, true}}) {
        SCOPED_TRACE(c.answer);
        // The history window is closed first, so isLoaded reflects only this press.
        rt::Forms::Unload<frmSummary>();
        exec("DELETE FROM Summary");
        General::g_Summary_empty = true;
        pressGuide({"1754", "Ácido clorosulfónico", 137, 0, "W"}, {6, c.answer});
        EXPECT_EQ(rt::Forms::isLoaded<frmSummary>(), c.historyShown);
        // All three rows are written whatever the answer to the warning.
        EXPECT_EQ(summary().size(), 3u);
        EXPECT_FALSE(General::g_Summary_empty);
    }
}

TEST_F(GuideButtonTest, EditedNameIsUsedForLineDistancesAndHistory)
{
    addGreenRow("1017", "Cloro líquido (gas)", "row");
    setMaterials({{"1017", "Cloro", 124, 1, "", "", "", "(gas)"}});
    frmPages& f = openIndex(0);
    // The text edited in the row, not the stored name, drives the label, the distances row (with
    // the qualifier appended) and the history.
    f.txtMaterial[0].setText("Cloro líquido");
    f.cmdGuide[0].press();

    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblNameProduct.Caption(), "Cloro líquido, Número de identificación 1017");
    expectDistances(*page, QString("Cloro líquido (gas)"), "1017");
    EXPECT_EQ(summary(), (std::vector<SummaryRow>{{"1017", "Cloro líquido", 0, 1}}));
}

TEST_F(GuideButtonTest, QuotesAndWildcardsInANameAreLiteral)
{
    const QString name = "Mezcla \"A\" d'x 50%_*?[#]";
    // There is no qualifier, so the distances row name carries a trailing space.
    addGreenRow("1005", name + " ", "row");
    // This row differs from the real one only where "*?" stands, so it would match only if `*` or
    // `?` acted as wildcards.
    addGreenRow("1005", "Mezcla \"A\" d'x 50%_xx[#] ", "wrong row");
    frmGuidePage* page = pressGuide({"1005", name, 125, 1});
    ASSERT_NE(page, nullptr);
    expectDistances(*page, name + " ", "1005");
    EXPECT_EQ(summary(), (std::vector<SummaryRow>{{"1005", name, 0, 1}}));
    // No message boxes appear at all, since the material has no water or polymerization mark.
    EXPECT_TRUE(rt::testing::messages().empty());
}

TEST_F(GuideButtonTest, SpillInWaterWithoutGasesRecordsTheMaterialOnly)
{
    addGreenRow("1752", "Cloruro de cloroacetilo (cuando es derramado en el agua)", "row");
    // 1752 has no Water row, so a Yes to the question warns of no gases and only one answer is
    // queued.
    frmGuidePage* page = pressGuide({"1752", "Cloruro de cloroacetilo", 156, 1, "W"}, {6});
    ASSERT_NE(page, nullptr);
    expectMessages({{kQuestion, 36, kQuestionTitle}});
    expectDistances(*page, QString("Cloruro de cloroacetilo (cuando es derramado en el agua)"), "1752");
    // The third value is 1 because of the Yes, and no gas rows follow the material.
    EXPECT_EQ(summary(), (std::vector<SummaryRow>{{"1752", "Cloruro de cloroacetilo", 1, 1}}));
    EXPECT_FALSE(General::g_Summary_empty);
}

TEST_F(GuideButtonTest, UnwritableDatabaseStillOpensTheGuideAndSaysSo)
{
    const QString refused =
        "No se pudo guardar este material en el resumen: la base de datos no admite cambios (archivo o carpeta de "
        "sólo lectura).";
    setMaterials({{"1005", "Amoníaco anhidro", 125, 1}, {"1754", "Ácido clorosulfónico", 137, 0, "W"}});
    frmPages& f = openIndex(0);
    // This is set after the index has opened, so only the history insert made by the press is
    // refused.
    exec("PRAGMA query_only = ON");  // every write is refused as by a read-only file
    General::g_Summary_empty = true;

    f.cmdGuide[0].press();
    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblNameProduct.Caption(), "Amoníaco anhidro, Número de identificación 1005");
    EXPECT_TRUE(page->cmdIIPAD.Visible());
    expectMessages({{refused, 48, kTitle}});
    // Nothing was written, so the history still counts as empty.
    EXPECT_TRUE(General::g_Summary_empty);

    // Writes are allowed again, and the empty Summary table shows the refused insert left nothing
    // behind.
    exec("PRAGMA query_only = OFF");
    EXPECT_TRUE(summary().empty());
}

TEST_F(GuideButtonTest, UnwritableDatabaseWarnsOfTheGasesAndOffersOnlyAHistoryThereIs)
{
    const QString refused =
        "No se pudo guardar este material en el resumen: la base de datos no admite cambios (archivo o carpeta de "
        "sólo lectura).";
    const QString warning = warningText("Ácido clorosulfónico", "1754", kHcl + " y " + kSo2);
    // Without the history sentence and its question: nothing the warning could offer.
    const QString warningAlone = warning.left(warning.indexOf("\r\rLa información"));
    struct Case {
        bool earlierHistory;   // a row recorded before the database became read-only
        int style;             // of the warning
        QString text;
        bool historyOpens;     // after a Yes (or OK) to the warning
    };
    // With no earlier history, the warning loses its offer and uses style 48. With an earlier row,
    // it keeps the offer, uses style 52, and a Yes opens the history.
    for (const Case& c : {Case{false, 48, warningAlone, false}, Case{true, 52, warning, true}}) {
        SCOPED_TRACE(c.earlierHistory ? "with an earlier history" : "with an empty history");
        rt::Forms::Unload<frmSummary>();
        // Clears messages and any answer left unused by the previous round.
        rt::testing::reset();
        // Writes are re-enabled for setting up the round, then refused again once the index is
        // open.
        exec("PRAGMA query_only = OFF");
        exec("DELETE FROM Summary");
        setMaterials({{"1005", "Amoníaco anhidro", 125, 1}, {"1754", "Ácido clorosulfónico", 137, 0, "W"}});
        if (c.earlierHistory)
            exec("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1005', 'Amoníaco anhidro', 0, 1)");
        General::g_Summary_empty = !c.earlierHistory;
        frmPages& f = openIndex(0);
        exec("PRAGMA query_only = ON");  // every write is refused as by a read-only file

        rt::testing::answerNext(6);   // spilled in water
        rt::testing::answerNext(1);   // OK to the notice
        rt::testing::answerNext(6);   // Yes to the warning, where it asks
        // Button 1 belongs to the second material, 1754, which has two gases in the Water table.
        f.cmdGuide[1].press();
        processEvents();
        frmGuidePage* page = rt::Forms::find<frmGuidePage>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->lblNameProduct.Caption(), "Ácido clorosulfónico, Número de identificación 1754");
        EXPECT_TRUE(page->cmdIIPAD.Visible());
        // The gases are still named in the warning, after the notice.
        expectMessages({{kQuestion, 36, kQuestionTitle}, {refused, 48, kTitle}, {c.text, c.style, kWarningTitle}});
        // The refused insert leaves the flag as it was in both rounds.
        EXPECT_EQ(General::g_Summary_empty, !c.earlierHistory);
        frmSummary* history = rt::Forms::find<frmSummary>();
        ASSERT_EQ(history != nullptr, c.historyOpens);
        if (history) {
            EXPECT_EQ(history->lblID[0].Caption(), "1005");
            // Only the earlier 1005 row is in the history, so the second row stays hidden.
            EXPECT_FALSE(history->txtMat[1].Visible());
        }
    }
    exec("PRAGMA query_only = OFF");
    // Only the row inserted in the second round remains, because every insert made by a press was
    // refused.
    EXPECT_EQ(summary().size(), 1u);
}

TEST_F(GuideButtonTest, ADatabaseHeldByAnotherProgramStillOpensTheGuideAndSaysSo)
{
    setMaterials({{"1005", "Amoníaco anhidro", 125, 1}});
    frmPages& f = openIndex(0);
    // Another program writing the database holds it past the wait for it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock on this second connection, so the program's insert
    // waits and then fails as busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    f.cmdGuide[0].press();
    processEvents();
    // The lock is released only after the press, so the whole attempt met a held database.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    frmGuidePage* page = rt::Forms::find<frmGuidePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblNameProduct.Caption(), "Amoníaco anhidro, Número de identificación 1005");
    expectMessages({{"No se pudo guardar este material en el resumen: la base de datos está en uso por otro "
                     "programa. Por favor intentar de nuevo más tarde.",
                     48, kTitle}});
    EXPECT_TRUE(General::g_Summary_empty);
    EXPECT_TRUE(summary().empty());
}

// A disk that is full, or that fails, while the history is written: the guide still opens, and
// the user learns why the material is not in the history.
TEST_F(GuideButtonTest, AFullOrFailingDiskStillOpensTheGuideAndSaysWhy)
{
    const struct {
        int systemError;
        QString why;
    } cases[] = {
        {ENOSPC, ": el disco está lleno. No se perdió nada de lo que ya estaba en el resumen; libere espacio en el "
                 "disco y vuelva a intentarlo."},
        {EIO, ": no se pudo leer o escribir en el disco (error de entrada/salida). Revise el disco y vuelva a "
              "intentarlo."},
    };
    setMaterials({{"1005", "Amoníaco anhidro", 125, 1}});
    // An existing history row that must survive the failed write unchanged.
    exec("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES ('1017', 'Cloro', 0, 1)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        rt::testing::reset();
        frmPages& f = openIndex(0);
        {
            // Writes fail with the given system error only while `disk` is in scope; the braces
            // end it before the checks.
            RefusedWrites disk(c.systemError);
            f.cmdGuide[0].press();
            processEvents();
        }
        frmGuidePage* page = rt::Forms::find<frmGuidePage>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->lblNameProduct.Caption(), "Amoníaco anhidro, Número de identificación 1005");
        // Each error keeps the same opening sentence and appends its own reason.
        expectMessages({{"No se pudo guardar este material en el resumen" + c.why, 48, kTitle}});
        EXPECT_EQ(summary(), (std::vector<SummaryRow>{{"1017", "Cloro", 0, 1}}));
    }
}

TEST_F(GuideButtonTest, HistoryInsertStoresItsFourValues)
{
    QString name = "Gas 'raro' *";
    QString id = "0042";
    // The name comes before the number in the call, but the stored row lists the number first. The
    // leading zeros of "0042" and the quote and `*` in the name are kept as written.
    General::Add_to_summary(name, id, 1, 0);
    General::Add_to_summary(name, id, 0, 1);
    EXPECT_EQ(summary(), (std::vector<SummaryRow>{{"0042", name, 1, 0}, {"0042", name, 0, 1}}));
}

TEST_F(GuideButtonTest, TheSentencesAreMeasuredOnlyAtTheWidthTheyAreShownAt)
{
    // The page opens maximized over the maximized index: built hidden, it wraps its sentences at
    // the panel width the user sees, and showing it measures none of them at another width.
    rt::testing::noteWrappedFits(true);
    // Recording is on only around the press, so measurements made by later checks are not
    // collected.
    frmGuidePage* page = pressGuide({"1090", "Acetona", 127});
    rt::testing::noteWrappedFits(false);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->window()->isMaximized());
    // More than ten labels must be filled for the width check to cover a real page.
    ASSERT_GT(page->lastLabelIndex, 10);
    // Each caption maps to the set of widths it was fitted at, so a single-element set means it
    // was measured at one width only.
    std::map<QString, std::set<int>> widths;
    for (const auto& [caption, width] : rt::testing::wrappedFits())
        widths[caption].insert(width);
    for (int i = 0; i <= page->lastLabelIndex; ++i) {
        const rt::Label& label = page->lblText[i];
        // Labels that do not wrap are not fitted to a width and are skipped.
        if (!label.WordWrap())
            continue;
        // The one allowed width is the white panel's width converted to pixels.
        EXPECT_EQ(widths[label.Caption()], std::set<int>{rt::toPixels(page->frmWhite.Width())}) << i;
    }
    // The product class line beside the guide's title is measured once its place is known.
    EXPECT_EQ(widths[page->lblProduct.Caption()], std::set<int>{rt::toPixels(page->lblProduct.Width())});
}
