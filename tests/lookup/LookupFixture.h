/*
 * Gives the lookup tests a fixture that opens the sample database before each test and flags the
 * summary as empty, then lets a case replace the Yellow table with its own rows. setMaterials
 * stores each row's list position in Yellow_Key and its rank in a stable name sort in Blue_Key, so
 * both index orders come from one list. openIndex opens the index window through General and hands
 * it back, and summary and productLine read the Summary table and a guide's code-2 sentence for
 * the tests to compare with what the window shows.
 */
#pragma once
// Index window tests: a sample database whose material table is replaced by the few rows a case
// needs, and helpers to open the index and read the history back.
#include <QString>
#include <vector>

#include "support/AppFixture.h"
#include "frame/General.h"
#include "lookup/frmPages.h"
#include "runtime/Form.h"

// One Yellow row; members left out keep these defaults, so a brace list of just a number and a
// name gives a guide-128 material with no PIH, no water, weapon or polymer flag and no extra text.
struct Material {
    QString id;
    QString name;
    int guide = 128;
    int pih = 0;
    QString water;      // "W" or ""
    QString weapon;     // "Z" or ""
    QString polymer;    // "P" or ""
    QString supp;
};

// One Summary row as summary() reads it; the defaulted equality lets a test compare whole vectors
// with EXPECT_EQ.
struct SummaryRow {
    QString id;
    QString name;
    int highGreen;
    int bold;
    bool operator==(const SummaryRow&) const = default;
};

// Lets gtest print a SummaryRow in failure messages as (id, name, highGreen, bold).
inline std::ostream& operator<<(std::ostream& os, const SummaryRow& r)
{
    return os << "(" << r.id.toStdString() << ", " << r.name.toStdString() << ", " << r.highGreen << ", "
              << r.bold << ")";
}

class LookupFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        openSampleDatabase();
        // Set after the database is open, so every test starts with the summary flagged empty.
        General::g_Summary_empty = true;
    }

    // Replaces the material table by `rows`, listed in number order; the name order is the
    // order of the names.
    void setMaterials(const std::vector<Material>& rows)
    {
        exec("DELETE FROM Yellow");
        // byName ends up holding row indexes in name order; stable_sort keeps the list order among
        // equal names, so duplicates are ranked in the order given.
        std::vector<int> byName(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            byName[i] = int(i);
        // QString's operator< compares UTF-16 code units, so a name starting with an accented
        // capital such as "Ácido" sorts after every name starting with a plain letter.
        std::stable_sort(byName.begin(), byName.end(),
                         [&](int a, int b) { return rows[a].name < rows[b].name; });
        // Inverts the sort so blueKey[i] is the 1-based name rank of row i: names C, A, B give
        // byName 1, 2, 0 and blueKey 3, 1, 2.
        std::vector<int> blueKey(rows.size());
        for (size_t r = 0; r < byName.size(); ++r)
            blueKey[byName[r]] = int(r) + 1;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Material& m = rows[i];
            // Yellow_Key is the 1-based list position, not the ID, so rows keep the order of the
            // list even when the numbers are not ascending; all values are bound as parameters.
            exec(engine::Query("INSERT INTO Yellow (ID, Name_of_material, Guide_Number, Yellow_Key, Blue_Key, PIH, "
                               "Water_reactive, Chemical_Warfare, Polymerization, Supp_text) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               {m.id, m.name, m.guide, int(i) + 1, blueKey[i], m.pih, m.water, m.weapon, m.polymer,
                                m.supp}));
        }
    }

    // `n` plain materials numbered 1000, 1001, ...
    void setPlainMaterials(int n)
    {
        std::vector<Material> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({QString::number(1000 + i), QString("Material %1").arg(i, 3, 10, QChar('0'))});
        setMaterials(rows);
    }

    // The tests use order 0 and 1 for the views and 2 after preparing g_SQL_Pages; the window is
    // looked up after events run, and a missing window throws instead of returning a dangling
    // reference.
    frmPages& openIndex(short order, bool chem = false)
    {
        General::Open_index(order, chem, false);
        // Lets the queued work of opening run before the window is searched for.
        processEvents();
        frmPages* f = rt::Forms::find<frmPages>();
        if (!f)
            throw std::runtime_error("the index window did not open");
        return *f;
    }

    std::vector<SummaryRow> summary()
    {
        std::vector<SummaryRow> out;
        engine::Recordset rs = General::g_db.OpenRecordset(
            engine::Query("SELECT ID, Name, High_green, Bold FROM Summary ORDER BY Key"));
        for (; !rs.EOF_(); rs.MoveNext())
            out.push_back({rs.Text("ID"), rs.Text("Name"), rs.Field("High_green").toInt(), rs.Field("Bold").toInt()});
        return out;
    }

    QString productLine(int guide)
    {
        engine::Recordset rs = General::g_db.OpenRecordset(engine::Query(
            "SELECT Sentences.Sentences FROM Guides_pages JOIN Sentences ON Guides_pages.Sentences_key = "
            "Sentences.Key WHERE Guides_pages.Guide_page = ? AND Sentences.Code = 2",
            {guide}));
        // An empty string when the guide has no code-2 sentence.
        return rs.EOF_() ? QString() : rs.Text("Sentences");
    }
};
