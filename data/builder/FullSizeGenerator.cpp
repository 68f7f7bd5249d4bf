// A synthetic guidebook of a real one's size. The names and sentences are made up; the shapes
// are real: several names under one number, the hazard marks in realistic shares, distance rows
// for every material a guide button asks for, gases that name index rows, shared sentences.
#include "ContentModel.h"
#include "DatabaseBuilder.h"

#include <algorithm>
#include <random>
#include <set>

namespace databuilder {
namespace {

// materialNames makes 14 × 16 × 9 × 3 = 6048 names and keeps this many of them after shuffling.
constexpr int kYellowRows = 4000;
// An upper bound: addYellow clears the W mark from numbers past this count.
constexpr int kWaterRows = 100;
constexpr int kSummaryRows = 1000;
// Each page is filled to exactly this many lines, headings included.
constexpr int kSentencesPerPage = 50;

const QString kWeapon = QStringLiteral("(cuando es utilizado como una arma)");
const QString kInWater = QStringLiteral("(cuando es derramado en el agua)");
const QString kOnLand = QStringLiteral("(cuando es derramado sobre la tierra)");

// std::mt19937 gives the same sequence everywhere; the distributions of <random> do not, so
// the draws below reduce its output by hand.
class Draw {
public:
    explicit Draw(unsigned seed) : rng_(seed) {}
    // Modulo reduction is slightly uneven, but it gives the same values on every platform; n must
    // be positive.
    int below(int n) { return int(rng_() % unsigned(n)); }
    // chance(70) is true when below(100) is 0 to 69.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T& pick(const std::vector<T>& v) { return v[size_t(below(int(v.size())))]; }

private:
    std::mt19937 rng_;
};

std::vector<QString> materialNames(Draw& draw) {
    const std::vector<QString> kinds = {"Cloruro", "Bromuro", "Fluoruro", "Nitrato", "Sulfato", "Acetato",
                                        "Óxido", "Cianuro", "Fosfuro", "Hidróxido", "Peróxido", "Yoduro",
                                        "Carbonato", "Silicato"};
    const std::vector<QString> bases = {"metilo", "etilo", "propilo", "butilo", "sodio", "potasio",
                                        "calcio", "aluminio", "zinc", "níquel", "cobre", "bario",
                                        "estaño", "litio", "magnesio", "hierro"};
    const std::vector<QString> forms = {"", " en solución", " anhidro", " estabilizado", " n.e.p.",
                                        " fundido", " sólido", " líquido", " comprimido"};
    const std::vector<QString> grades = {"", " técnico", " purificado"};
    std::vector<QString> names;
    for (const QString& k : kinds)
        for (const QString& b : bases)
            for (const QString& f : forms)
                for (const QString& g : grades) names.push_back(k + " de " + b + f + g);
    // Fisher–Yates from the end: slot i swaps with one of 0..i, so each seed gives one fixed order
    // before the list is cut to kYellowRows.
    for (size_t i = names.size() - 1; i > 0; --i) std::swap(names[i], names[size_t(draw.below(int(i) + 1))]);
    names.resize(kYellowRows);
    return names;
}

void addYellow(Content& c, Draw& draw) {
    const std::vector<QString> names = materialNames(draw);
    int number = 1001;
    for (size_t i = 0; i < names.size();) {
        // one to three names under each identification number
        const int namesHere = draw.chance(70) ? 1 : draw.chance(70) ? 2 : 3;
        // 112 + 0..60 gives guides 112 to 172, never 111.
        const int guide = 112 + draw.below(61);
        const bool pih = draw.chance(43);
        const bool water = draw.chance(5);
        const bool poly = draw.chance(3);
        for (int k = 0; k < namesHere && i < names.size(); ++k, ++i) {
            YellowRow y;
            y.id = QString::number(number).rightJustified(4, u'0');
            y.name = names[i];
            y.guide = guide;
            y.pih = pih ? 1 : 0;
            y.waterReactive = water ? "W" : "";
            y.polymerization = poly ? "P" : "";
            // Unlike the marks above, Z is drawn for each name, and only when the number is not
            // water-reactive.
            if (!water && draw.chance(1)) y.chemicalWarfare = "Z";
            // The supplementary text ends in a blank, so the names built from it in
            // addGreenAndWater read naturally.
            if (draw.chance(y.chemicalWarfare == "Z" ? 25 : 2)) y.suppText = QStringLiteral("(variante %1) ").arg(draw.below(9) + 1);
            c.yellow.push_back(y);
        }
        // Numbers step by 1 or 2; even with 4000 single-name numbers stepping by 2, the highest
        // stays near 9001, still four digits.
        number += 1 + draw.below(2);
    }
    // Exactly as many water-reactive numbers as the water list has rows.
    std::set<QString> waterIds;
    // The first 100 distinct numbers in row order keep their W mark, all of their names alike;
    // marks on later numbers are cleared.
    for (YellowRow& y : c.yellow) {
        if (y.waterReactive.isEmpty()) continue;
        if (waterIds.size() < size_t(kWaterRows)) waterIds.insert(y.id);
        if (!waterIds.count(y.id)) y.waterReactive.clear();
    }
}

// Isolation runs 30 to 300 m in steps of 30, with feet as m × 10 / 3 in integers (90 m gives 300).
// Large isolation is 2 to 6 times small. Day protection is 0.1 to 3.0 km, night 1 to 4 times day,
// and large protection is three times small.
GreenRow distances(Draw& draw, int id, const QString& name) {
    GreenRow g;
    g.id = id;
    g.name = name;
    const int smallM = 30 * (1 + draw.below(10));
    const int largeM = smallM * (2 + draw.below(5));
    const double day = 0.1 * (1 + draw.below(30));
    const double night = day * (1 + draw.below(4));
    auto km = [](double v) { return QString::number(v, 'f', 1); };
    auto miles = [](double v) { return QString::number(v * 0.62137, 'f', 1); };
    const QString s[6] = {QString::number(smallM), QString::number(smallM * 10 / 3), km(day), miles(day),
                          km(night), miles(night)};
    const QString l[6] = {QString::number(largeM), QString::number(largeM * 10 / 3), km(day * 3),
                          miles(day * 3), km(night * 3), miles(night * 3)};
    std::copy(std::begin(s), std::end(s), g.small);
    std::copy(std::begin(l), std::end(l), g.large);
    return g;
}

void addGreenAndWater(Content& c, Draw& draw) {
    std::set<std::pair<int, QString>> names;
    auto add = [&](GreenRow g) {
        // Same key as readGreen's duplicate rule. When suppText is empty, the two names in each
        // pair below coincide and the second is dropped.
        if (names.insert({g.id, g.name.toCaseFolded()}).second) c.green.push_back(std::move(g));
    };
    std::vector<const YellowRow*> gases;
    std::vector<QString> waterIds;
    for (const YellowRow& y : c.yellow) {
        const int id = y.id.toInt();
        if (y.waterReactive == "W") {
            add(distances(draw, id, y.name + " " + kInWater));
            add(distances(draw, id, y.name + " " + kInWater + y.suppText));
            if (y.pih) {
                add(distances(draw, id, y.name + " " + kOnLand));
                add(distances(draw, id, y.name + " " + kOnLand + y.suppText));
            }
            // Rows sharing a number are next to each other in c.yellow, so comparing with back()
            // is enough to list each number once.
            if (waterIds.empty() || waterIds.back() != y.id) waterIds.push_back(y.id);
        } else if (y.pih) {
            const QString own = y.chemicalWarfare == "Z" ? y.suppText + kWeapon : y.suppText;
            add(distances(draw, id, y.name + " " + own));
            add(distances(draw, id, y.name + " " + y.suppText));
            if (y.chemicalWarfare == "Z") add(distances(draw, id, y.name + " " + kWeapon));
            // The gases are the PIH rows that are not water-reactive; each water row draws its
            // gases from them.
            gases.push_back(&y);
        }
    }
    // Rows that point to the water-reactive list instead of giving distances of their own.
    for (size_t i = 0; i < waterIds.size() && i < 25; ++i) {
        GreenRow link;
        link.id = waterIds[i].toInt();
        link.name = QStringLiteral("Material reactivo al agua %1").arg(waterIds[i]);
        add(link);
    }

    for (const QString& id : waterIds) {
        WaterRow w;
        w.id = id;
        // One to three gases; the same gas may be drawn twice. Unused slots stay wholly empty, as
        // readWater allows for the second and third.
        const int count = 1 + draw.below(3);
        for (int k = 0; k < count; ++k) {
            const YellowRow& gas = *draw.pick(gases);
            w.product[k] = gas.name;
            w.gasId[k] = gas.id;
            w.nameSearch[k] = gas.name;
        }
        c.water.push_back(w);
    }
}

void addSummary(Content& c, Draw& draw) {
    for (int i = 0; i < kSummaryRows; ++i) {
        const YellowRow& y = draw.pick(c.yellow);
        // 20% of rows are high green and 70% bold; a material may be drawn more than once.
        c.summary.push_back({y.id, y.name, draw.chance(20) ? 1 : 0, draw.chance(70) ? 1 : 0});
    }
}

void addGuides(Content& c, Draw& draw) {
    const std::vector<QString> bars = {"RIESGOS POTENCIALES", "SEGURIDAD PUBLICA", "RESPUESTA DE EMERGENCIA"};
    const std::vector<QString> subheadings = {"FUEGO O EXPLOSION", "A LA SALUD", "ROPA PROTECTORA",
                                              "EVACUACION", "FUEGO", "DERRAME O FUGA", "PRIMEROS AUXILIOS"};
    std::vector<QString> shared;
    for (int i = 1; i <= 300; ++i)
        shared.push_back(QStringLiteral("Indicación común número %1 para el personal de respuesta: mantener la "
                                        "distancia, trabajar con el viento a favor y avisar al centro de "
                                        "emergencias antes de actuar.").arg(i));
    for (int guide = 111; guide <= 172; ++guide) {
        std::vector<PageLine>& page = c.guides[guide];
        page.push_back({5, QStringLiteral("GUIA %1").arg(guide)});
        page.push_back({2, QStringLiteral("Clase de materiales de ensayo %1").arg(guide)});
        int bar = 0;
        while (int(page.size()) < kSentencesPerPage) {
            const int n = int(page.size());
            if (n % 16 == 2 && bar < int(bars.size())) page.push_back({3, bars[size_t(bar++)]});
            else if (n % 5 == 3) page.push_back({4, draw.pick(subheadings)});
            else if (draw.chance(60)) page.push_back({draw.chance(80) ? 0 : 6, draw.pick(shared)});
            else
                page.push_back({draw.chance(85) ? 0 : 1,
                                QStringLiteral("Indicación propia %1 de la guía %2: texto de ensayo de una "
                                               "longitud parecida a la de una indicación real.").arg(n).arg(guide)});
        }
    }
}

}  // namespace

// The order matters: green and water rows need addYellow's final W marks, and every step draws
// from the one generator, so reordering them changes each later value for a given seed.
void buildFullSizeDatabase(const std::string& outPath, unsigned seed, const std::string& schemaPath) {
    Draw draw(seed);
    Content c;
    addYellow(c, draw);
    addGreenAndWater(c, draw);
    addSummary(c, draw);
    addGuides(c, draw);
    writeDatabase(c, readTextFile(schemaPath), outPath);
}

}  // namespace databuilder
