#pragma once
// What the material lists and their guide buttons share: the hazard marks a row shows, the
// material line shown under the guide title, the query of the material's row in the distances
// table, the set-up of the guide page's distances button and the placement of the page's two
// header buttons. The index, the history and the water-reactive list all fit a freshly opened
// guide page to a material this way.
#include <QString>
#include <QVector>

#include "base/Error.h"
#include "engine/Database.h"

class frmGuidePage;
namespace rt {
class Label;
}

namespace lookup {

// Name qualifiers that pick the distances row of a material.
inline const QString kSpilledInWater = QStringLiteral("(cuando es derramado en el agua)");
inline const QString kSpilledOnLand = QStringLiteral("(cuando es derramado sobre la tierra)");
inline const QString kUsedAsWeapon = QStringLiteral("(cuando es utilizado como una arma)");

// A flag field that holds the number 1 (a Null is not 1).
bool isOne(const QVariant& value);

// The hazard marks of a material row, as its two mark cells show them and its guide button
// reads them back: "RIT" for a material toxic by inhalation, and "MRA" for one that gives off
// toxic gases in water or "Q/B" for a chemical or biological agent, which takes the place of "MRA".
inline const QString kToxicMark = QStringLiteral("RIT");
inline const QString kWaterMark = QStringLiteral("MRA");
inline const QString kWeaponMark = QStringLiteral("Q/B");

struct HazardMarks {
    bool toxic = false;          // PIH is 1
    bool waterReactive = false;  // Water_reactive is "W"
    bool weapon = false;         // Chemical_Warfare is "Z"
    bool any() const { return toxic || waterReactive || weapon; }
};

// The marks of the material the current record shows (its PIH, Water_reactive and
// Chemical_Warfare fields).
HazardMarks hazardMarks(const engine::Recordset& material);

// Puts the marks in a row's two mark cells with their tooltips: `toxicCell` shows "RIT",
// `reactionCell` "MRA" or "Q/B"; a cell without a mark is empty, without a tooltip, and hidden.
void showHazardMarks(const HazardMarks& marks, rt::Label& toxicCell, rt::Label& reactionCell);

// The index query: each material with its guide's product-class line (the tooltip of its guide
// button); a material whose guide has no such line is not listed. `restriction`, a condition on
// the material's fields with its values, narrows the list when it is not empty; `orderBy` lists
// the sort columns. The joins are inner joins: every listed row needs its guide's line, and
// SQLite can then start from the few product-class lines instead of from every material.
engine::Query indexQuery(const engine::Query& restriction, const QString& orderBy);

// "<name>, Número de identificación <id>"
QString materialLine(const QString& name, const QString& id);

// The material's row in the distances table: the rows whose number equals `id` (compared as a
// number) and whose name equals `rowName`, ordered by number and name. Both values travel as
// parameters of the query.
engine::Query greenRowQuery(const QString& id, const QString& rowName);

// Gives the guide page its distances row: the query for `id` and `rowName` on the distances
// button, which becomes visible, and `headerText` as the extra text of the printed header.
void setDistancesRow(frmGuidePage& page, const QString& id, const QString& rowName,
                     const QString& headerText);

// When the distances button shows, the print button moves under the guide title and the
// distances button stands beside it; otherwise nothing moves.
void placeHeaderButtons(frmGuidePage& page);

// One row of the history: the material whose guide was opened (bold) or a gas it gives off.
struct HistoryRow {
    QString id;
    QString name;
    short highGreen = 0;  // 1: recorded for a spill in water
    short bold = 0;       // 1: the material whose guide was opened
};

// The gases a material gives off as one text: "A"; "A y B"; "A, B y C"; a third gas without a
// second is joined to the first: "A y C". Empty (or Null) names count as absent.
QString gasesText(const QString& first, const QString& second, const QString& third);

// Records the material whose guide was opened in the history. For a spill in water the gases it
// gives off are recorded after it (the first two, or all three with `withThirdGas`), and the user
// is warned of them and asked whether to open the history. A material without listed gases is
// recorded alone, without the warning.
struct HistoryRecord {
    bool written = false;      // at least one row reached the database: the history has rows now
    bool openHistory = false;  // the user answered Yes to the warning, and there is a history to show
};
HistoryRecord recordInHistory(const QString& id, const QString& name, bool spilledInWater, bool withThirdGas);

// After recording: the history has rows now (unless the database refused them), and a Yes to
// the warning reopens the history window, which then lists them.
void afterHistoryRecorded(bool written, bool openHistory);

// Appends the rows to the history in order. When the database refuses the write the user is
// told once and the remaining rows are skipped; returns how many rows were written.
int addHistoryRows(const QVector<HistoryRow>& rows);

// Tells the user in a notice that the history could not be changed: `what` names what was not
// done ("No se pudo ..."), and the reason follows (a database that cannot be written, one that
// another program holds, a full disk, a disk that failed to read or write, or the error's number).
void tellHistoryNotChanged(const QString& what, const base::Error& e);

}  // namespace lookup
