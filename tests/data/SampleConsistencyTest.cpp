// The bundled sample database (and the synthetic full-size one) against what the program takes
// for granted when it reads them: every guide page complete, every material's guide with its
// product-class line, a distances row for every material a guide button asks for, and gases
// that name index rows.
#include <gtest/gtest.h>

#include "DatabaseBuilder.h"
#include "engine/Database.h"
#include "support/SampleDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace {

const QString kWeapon = QStringLiteral("(cuando es utilizado como una arma)");
const QString kInWater = QStringLiteral("(cuando es derramado en el agua)");
const QString kOnLand = QStringLiteral("(cuando es derramado sobre la tierra)");

const QString kIndexQuery = QStringLiteral(
    "SELECT DISTINCT Yellow.*, Sentences.Sentences FROM (Yellow LEFT JOIN Guides_pages ON Yellow.Guide_Number = "
    "Guides_pages.Guide_page) LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key WHERE "
    "Sentences.Code = 2 ORDER BY Yellow.Yellow_Key, Yellow.Blue_Key");
const QString kWaterListQuery = QStringLiteral(
    "SELECT DISTINCT Water.*, Yellow.Name_of_material, Yellow.Guide_Number, Yellow.PIH, Sentences.Sentences FROM "
    "(Water LEFT JOIN Yellow ON Water.ID = Yellow.ID) LEFT JOIN (Guides_pages LEFT JOIN Sentences ON "
    "Guides_pages.Sentences_key = Sentences.Key) ON Yellow.Guide_Number = Guides_pages.Guide_page WHERE "
    "Sentences.Code = 2 ORDER BY Water.ID");

struct Material {
    QString id, name, supp;
    bool rit, mra, chemical;
};

// The distances rows that the guide buttons can ask for, named as each list builds the name.
std::set<QString> askedRowNames(const Material& m, bool inWaterList) {
    std::set<QString> names;
    // Marks as the lists show them: "Q/B" takes the place of "MRA".
    const QString d = m.chemical ? "Q/B" : m.mra ? "MRA" : "";
    // Material index: its own qualifier, or the spill in water / on land.
    if (d != "MRA" && m.rit) names.insert(m.name + " " + (m.chemical ? m.supp + kWeapon : m.supp));
    if (d == "MRA") names.insert(m.name + " " + kInWater);
    if (d == "MRA" && m.rit) names.insert(m.name + " " + kOnLand);
    // History list: the last test that applies names the row; a row recorded for a spill in
    // water counts as spilled in water.
    for (bool green : {false, true}) {
        QString name;
        if (m.rit && d != "MRA") name = m.name + " " + m.supp;
        if (d == "Q/B" && m.rit) name = m.name + " " + kWeapon;
        if (d == "MRA" && !m.rit && green) name = m.name + " " + kInWater + m.supp;
        if (d == "MRA" && m.rit) name = m.name + " " + (green ? kInWater : kOnLand) + m.supp;
        if (!name.isEmpty()) names.insert(name);
    }
    // Water-reactive list: the question is asked for every row.
    if (inWaterList) {
        names.insert(m.name + " " + kInWater);
        if (m.rit) names.insert(m.name + " " + kOnLand);
    }
    return names;
}

class GuidebookDatabase : public ::testing::TestWithParam<const char*> {
protected:
    // The tests only read, so each database is built once for the whole suite.
    static QString databasePath(const std::string& kind) {
        static QTemporaryDir dir;
        static std::map<std::string, QString> built;
        auto it = built.find(kind);
        if (it != built.end()) return it->second;
        QString path;
        if (kind == "sample") {
            path = QString::fromStdString(makeSampleDatabase(dir.path()));
        } else {
            path = QDir(dir.path()).filePath("fullsize.mdb");
            databuilder::buildFullSizeDatabase(path.toStdString(), 11);
        }
        return built[kind] = path;
    }

    void SetUp() override { db = engine::Database::open(databasePath(GetParam())); }

    engine::Recordset open(const QString& sql, QVector<QVariant> values = {}) const {
        return db.OpenRecordset(engine::Query(sql, std::move(values)));
    }
    int count(const QString& sql, QVector<QVariant> values = {}) const { return open(sql, std::move(values)).RecordCount(); }

    std::vector<Material> materials() const {
        std::vector<Material> out;
        auto rs = open("SELECT * FROM Yellow ORDER BY Yellow_Key");
        for (; !rs.EOF_(); rs.MoveNext())
            out.push_back({rs.Text("ID"), rs.Text("Name_of_material"), rs.Text("Supp_text"),
                           rs.Field("PIH").toInt() == 1, rs.Text("Water_reactive") == "W",
                           rs.Text("Chemical_Warfare") == "Z"});
        return out;
    }

    engine::Database db;
};

TEST_P(GuidebookDatabase, EveryGuidePageHasItsTitleProductClassAndBody) {
    if (std::string(GetParam()) == "sample") {
        const QDir guides(QString::fromStdString(sampleSourceDir() + "/guides"));
        ASSERT_EQ(guides.entryList({"*.txt"}, QDir::Files).size(), 62)
            << "data/sample/guides must hold the 62 guide pages 111.txt to 172.txt";
    }
    EXPECT_EQ(count("SELECT Guides_pages.Guide_page FROM Guides_pages LEFT JOIN Sentences ON "
                    "Guides_pages.Sentences_key = Sentences.Key WHERE Sentences.Code = 2"),
              62);
    for (int guide = 111; guide <= 172; ++guide) {
        SCOPED_TRACE(guide);
        auto byCode = [&](const QString& codes) {
            return count("SELECT Sentences.Key FROM Guides_pages LEFT JOIN Sentences ON Guides_pages.Sentences_key = "
                         "Sentences.Key WHERE Guides_pages.Guide_page = ? AND Sentences.Code IN (" + codes + ")",
                         {guide});
        };
        EXPECT_EQ(byCode("2"), 1) << "product-class lines";
        EXPECT_EQ(byCode("5"), 1) << "titles";
        EXPECT_GE(byCode("0, 1, 6"), 1) << "body sentences";
    }
    // Every placement names a sentence that exists.
    EXPECT_EQ(count("SELECT Guides_pages.Key FROM Guides_pages LEFT JOIN Sentences ON "
                    "Guides_pages.Sentences_key = Sentences.Key WHERE Sentences.Key IS NULL"),
              0);
}

TEST_P(GuidebookDatabase, EveryMaterialIsListedWithItsGuide) {
    const int materials = count("SELECT * FROM Yellow");
    // The index lists a material only when its guide has its product-class line.
    EXPECT_EQ(count(kIndexQuery), materials);
    EXPECT_EQ(count("SELECT * FROM Yellow WHERE Guide_Number = 111"), 0) << "guide 111 has no materials";
}

TEST_P(GuidebookDatabase, EveryDistancesRowAGuideButtonAsksForExists) {
    std::set<QString> waterIds;
    for (auto rs = open("SELECT ID FROM Water"); !rs.EOF_(); rs.MoveNext()) waterIds.insert(rs.Text("ID"));

    int asked = 0;
    QStringList missing;
    for (const Material& m : materials()) {
        for (const QString& name : askedRowNames(m, waterIds.count(m.id) > 0)) {
            ++asked;
            // The lookup the guide page's distances button runs: number compared as a number.
            const auto rs = open("SELECT * FROM Green WHERE ID = ? AND Name_of_material = ? "
                                 "ORDER BY ID, Name_of_material",
                                 {m.id.toInt(), name});
            if (rs.RecordCount() == 0) missing << m.id + " \"" + name + "\"";
            else if (rs.Text("SP_Isolate_meters").isEmpty()) missing << m.id + " \"" + name + "\" has no distances";
        }
    }
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

TEST_P(GuidebookDatabase, WaterReactiveListMatchesTheIndex) {
    QStringList faults;
    for (auto rs = open("SELECT * FROM Water"); !rs.EOF_(); rs.MoveNext()) {
        const QString id = rs.Text("ID");
        if (count("SELECT * FROM Yellow WHERE ID = ?", {id}) == 0) faults << id + ": no material with this number";
        for (const QString order : {"First", "Second", "Third"}) {
            const QString gasId = rs.Text(order + "_ID"), gasName = rs.Text(order + "_name_search");
            if (order != "First" && rs.Text(order + "_product").isEmpty()) continue;
            if (count("SELECT * FROM Yellow WHERE ID = ? AND Name_of_material = ?", {gasId, gasName}) != 1)
                faults << id + ": gas " + gasId + " \"" + gasName + "\" names no index row";
        }
    }
    // The water-spill question reads the material's gases without looking first.
    for (auto rs = open("SELECT DISTINCT ID FROM Yellow WHERE Water_reactive = 'W'"); !rs.EOF_(); rs.MoveNext())
        if (count("SELECT * FROM Water WHERE ID = ?", {rs.Text("ID")}) == 0)
            faults << rs.Text("ID") + ": water-reactive without gases";
    // A distances row without distances of its own points to the list.
    for (auto rs = open("SELECT ID FROM Green WHERE SP_Isolate_meters = ''"); !rs.EOF_(); rs.MoveNext())
        if (count("SELECT * FROM Water WHERE ID = ?", {rs.Text("ID")}) == 0)
            faults << rs.Text("ID") + ": distances link to an empty water-reactive list";
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    EXPECT_EQ(count(kWaterListQuery), count("SELECT Water.ID FROM Water INNER JOIN Yellow ON Water.ID = Yellow.ID"));
}

// The sample lets a responder reach every path of the program.
TEST_P(GuidebookDatabase, CoversEveryKindOfMaterial) {
    struct Kind {
        const char* what;
        QString sql;
        int atLeast;
    };
    const std::vector<Kind> kinds = {
        {"materials", "SELECT * FROM Yellow", 300},
        {"numbers with several names", "SELECT ID FROM Yellow GROUP BY ID HAVING COUNT(*) > 1", 3},
        {"toxic by inhalation", "SELECT * FROM Yellow WHERE PIH = 1", 10},
        {"water-reactive", "SELECT * FROM Yellow WHERE Water_reactive = 'W' AND PIH = 0", 3},
        {"water-reactive and toxic by inhalation", "SELECT * FROM Yellow WHERE Water_reactive = 'W' AND PIH = 1", 3},
        {"chemical agents", "SELECT * FROM Yellow WHERE Chemical_Warfare = 'Z'", 16},
        {"chemical agents with a qualifier", "SELECT * FROM Yellow WHERE Chemical_Warfare = 'Z' AND Supp_text <> '' AND PIH = 1", 1},
        {"chemical agents, not toxic by inhalation", "SELECT * FROM Yellow WHERE Chemical_Warfare = 'Z' AND PIH = 0", 1},
        {"may polymerize", "SELECT * FROM Yellow WHERE Polymerization = 'P'", 3},
        {"gases: one", "SELECT * FROM Water WHERE Second_product = '' AND Third_product = ''", 1},
        {"gases: two", "SELECT * FROM Water WHERE Second_product <> '' AND Third_product = ''", 1},
        {"gases: three", "SELECT * FROM Water WHERE Second_product <> '' AND Third_product <> ''", 1},
        {"distances rows linking to the water list", "SELECT * FROM Green WHERE SP_Isolate_meters = ''", 1},
    };
    for (const Kind& k : kinds) EXPECT_GE(count(k.sql), k.atLeast) << k.what;
    if (std::string(GetParam()) == "sample") {
        EXPECT_EQ(count("SELECT * FROM Summary"), 0);
        EXPECT_GE(count("SELECT * FROM Yellow WHERE Name_of_material LIKE '*ñ*'"), 1);
        EXPECT_GE(count("SELECT * FROM Yellow WHERE Name_of_material LIKE '*á*' OR Name_of_material LIKE '*ó*'"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, GuidebookDatabase, ::testing::Values("sample", "fullsize"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
