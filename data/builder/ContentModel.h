#pragma once
// The database content as the builder holds it between reading the sources (or generating
// them) and writing the file.
#include <QString>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace databuilder {

struct YellowRow {
    QString id;
    QString name;
    QString suppText;
    int guide = 0;
    int pih = 0;
    QString waterReactive;
    QString chemicalWarfare;
    QString polymerization;
};

struct GreenRow {
    int id = 0;
    QString name;
    QString small[6];  // metres, feet, day km, day miles, night km, night miles
    QString large[6];
};

struct WaterRow {
    QString id;
    QString product[3];
    QString gasId[3];
    QString nameSearch[3];
};

struct SummaryRow {
    QString id;
    QString name;
    int highGreen = 0;
    int bold = 0;
};

struct PageLine {
    int code = 0;
    QString text;
};

struct Content {
    std::vector<YellowRow> yellow;
    std::vector<GreenRow> green;
    std::vector<WaterRow> water;
    std::vector<SummaryRow> summary;
    std::map<int, std::vector<PageLine>> guides;  // guide number -> lines in page order
};

// Writes content into a fresh database file (see buildDatabase for the file handling).
// Identical (code, text) lines on several pages become one sentence placed on each page.
void writeDatabase(const Content& content, const std::string& schemaSql, const std::string& outPath);

std::string readTextFile(const std::string& path);

}  // namespace databuilder
