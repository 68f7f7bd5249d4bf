/*
 * Fits a freshly opened guide page and the history to one material. Hazard flags from a material
 * record become a `HazardMarks` value, which `showHazardMarks` turns into the text, tooltips and
 * visibility of two label cells. The query builders return SQL text with its values kept as
 * parameters, and `setDistancesRow` stores a distances query on the page. `recordInHistory` writes
 * rows to the Summary table through `addHistoryRows` and, for a spill in water, also reads the
 * Water table and warns the user. Its result goes to `afterHistoryRecorded`, which clears
 * `General::g_Summary_empty` and may open the summary.
 */
#include "lookup/MaterialRow.h"

#include "frame/General.h"
#include "guides/frmGuidePage.h"
#include "runtime/Controls.h"
#include "runtime/Runtime.h"

namespace lookup {

bool isOne(const QVariant& value)
{
    // Any value that converts to the number 1, such as the text "1" or 1.0, counts; "2", "" and
    // Null do not.
    return !value.isNull() && value.toDouble() == 1.0;
}

HazardMarks hazardMarks(const engine::Recordset& material)
{
    return {isOne(material.Field("PIH")), material.Text("Water_reactive") == "W",
            material.Text("Chemical_Warfare") == "Z"};
}

void showHazardMarks(const HazardMarks& marks, rt::Label& toxicCell, rt::Label& reactionCell)
{
    toxicCell.setCaption(marks.toxic ? kToxicMark : QString());
    toxicCell.setToolTipText(marks.toxic ? QStringLiteral("Substancia tóxica por inhalación") : QString());
    toxicCell.setVisible(marks.toxic);

    // The weapon flag is tested first, so a row that is both water-reactive and a weapon shows
    // "Q/B" in the reaction cell and never "MRA".
    if (marks.weapon) {
        reactionCell.setCaption(kWeaponMark);
        reactionCell.setToolTipText(QStringLiteral("Agente Químico y/o biológico"));
    } else if (marks.waterReactive) {
        reactionCell.setCaption(kWaterMark);
        reactionCell.setToolTipText(
            QStringLiteral("Materiales peligrosos reactivos al agua que producen gases toxicos"));
    } else {
        reactionCell.setCaption(QString());
        reactionCell.setToolTipText(QString());
    }
    reactionCell.setVisible(marks.weapon || marks.waterReactive);
}

QString materialLine(const QString& name, const QString& id)
{
    return name + ", Número de identificación " + id;
}

engine::Query indexQuery(const engine::Query& restriction, const QString& orderBy)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT Yellow.*, Sentences.Sentences FROM Yellow "
        "INNER JOIN Guides_pages ON Yellow.Guide_Number = Guides_pages.Guide_page "
        "INNER JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key "
        "WHERE Sentences.Code = 2");
    // The restriction is wrapped in parentheses so that an OR inside it cannot loosen the fixed
    // `Sentences.Code = 2` condition. The fixed text has no placeholders, so the restriction's
    // parameters keep their order unchanged.
    if (!restriction.isEmpty())
        sql += " AND (" + restriction.sql + ")";
    return engine::Query(sql + " ORDER BY " + orderBy, restriction.params);
}

engine::Query greenRowQuery(const QString& id, const QString& rowName)
{
    // Green.ID is a whole number column: the text value is compared with it as a number.
    return engine::Query(
        "SELECT Green.* FROM Green WHERE Green.ID = ? AND Green.Name_of_material = ? "
        "ORDER BY Green.ID, Green.Name_of_material",
        {id, rowName});
}

void setDistancesRow(frmGuidePage& page, const QString& id, const QString& rowName,
                     const QString& headerText)
{
    page.cmdIIPAD_query = greenRowQuery(id, rowName);
    page.cmdPrint.setTag(headerText);
    page.cmdIIPAD.setVisible(true);
}

void placeHeaderButtons(frmGuidePage& page)
{
    if (!page.cmdIIPAD.Visible())
        return;
    page.cmdPrint.setLeft(page.lblGuide.Left());
    // Example: a print button with Left 100 and Width 1000 puts the distances button at Left 1220,
    // on the same top line.
    page.cmdIIPAD.setLeft(page.cmdPrint.Left() + page.cmdPrint.Width() + 120);
    page.cmdIIPAD.setTop(page.cmdPrint.Top());
}

int addHistoryRows(const QVector<HistoryRow>& rows)
{
    int written = 0;
    // Rows are written in the given order, and the first refused write ends the loop. With three
    // rows where the second fails, the user sees one notice and 1 is returned.
    for (const HistoryRow& row : rows) {
        // Copies are made because `Add_to_summary` takes its name and id by non-const reference.
        QString name = row.name;
        QString id = row.id;
        try {
            General::Add_to_summary(name, id, row.highGreen, row.bold);
        } catch (const base::Error& e) {
            // The guide page is already open; the user only loses the history entry and is told so.
            tellHistoryNotChanged("No se pudo guardar este material en el resumen", e);
            break;
        }
        ++written;
    }
    return written;
}

void tellHistoryNotChanged(const QString& what, const base::Error& e)
{
    QString why;
    // The reason text is picked by error number; a number not listed here is shown as "(error N)."
    // after `what`.
    if (e.number() == base::err::DbReadOnly)
        why = QStringLiteral(": la base de datos no admite cambios (archivo o carpeta de sólo lectura).");
    else if (e.number() == base::err::DbFileInUse)
        why = QStringLiteral(": la base de datos está en uso por otro programa. Por favor intentar de nuevo más tarde.");
    else if (e.number() == base::err::DiskFull)
        // The database takes back a change it could not finish: the history keeps every row it had.
        why = QStringLiteral(": el disco está lleno. No se perdió nada de lo que ya estaba en el resumen; "
                             "libere espacio en el disco y vuelva a intentarlo.");
    else if (e.number() == base::err::DeviceIO)
        why = QStringLiteral(": no se pudo leer o escribir en el disco (error de entrada/salida). "
                             "Revise el disco y vuelva a intentarlo.");
    else
        why = QStringLiteral(" (error %1).").arg(e.number());
    rt::MsgBox(what + why, 48);
}

QString gasesText(const QString& first, const QString& second, const QString& third)
{
    // Traces: ("A","B","") gives "A y B"; ("A","B","C") gives "A, B y C"; ("A","","C") skips the
    // second part and gives "A y C".
    QString text = first;
    if (!second.isEmpty())
        text += (third.isEmpty() ? " y " : ", ") + second;
    if (!third.isEmpty())
        text += " y " + third;
    return text;
}

HistoryRecord recordInHistory(const QString& id, const QString& name, bool spilledInWater, bool withThirdGas)
{
    HistoryRecord result;
    // Without a water spill the material gets one bold row with highGreen 0 and no warning, so
    // `openHistory` stays false.
    if (!spilledInWater) {
        result.written = addHistoryRows({{id, name, 0, 1}}) > 0;
        return result;
    }

    QString sql = "SELECT DISTINCT Water.First_product, Water.First_ID, Water.First_name_search, "
                  "Water.Second_product, Water.Second_ID, Water.Second_name_search";
    // The third-gas columns are selected only on request, so `listsNoGas` and the later `Text`
    // calls only see fields that exist in the result.
    if (withThirdGas)
        sql += ", Water.Third_product, Water.Third_ID, Water.Third_name_search";
    engine::Recordset gases = General::g_db.OpenRecordset(engine::Query(sql + " FROM Water WHERE Water.ID = ?", {id}));
    // A material no longer in the water table, or whose row lists no gas at all (every gas field
    // Null or empty), is recorded alone: no warning naming no gas, no history row without a name.
    const auto listsNoGas = [&] {
        for (const QString& field : gases.fieldNames())
            if (!gases.Text(field).isEmpty())
                return false;
        return true;
    };
    // `EOF_` is tested first, so `listsNoGas` only reads fields when there is a current record.
    if (gases.EOF_() || listsNoGas()) {
        gases.Close();
        result.written = addHistoryRows({{id, name, 1, 1}}) > 0;
        return result;
    }

    const QString second = gases.Text("Second_product");
    const QString third = withThirdGas ? gases.Text("Third_product") : QString();
    // The opened material comes first and is bold; each gas row is marked highGreen 1 and not
    // bold, and the gas rows keep the order of the Water columns.
    QVector<HistoryRow> rows{{id, name, 1, 1}, {gases.Text("First_ID"), gases.Text("First_name_search"), 1, 0}};
    if (!second.isEmpty())
        rows.append({gases.Text("Second_ID"), gases.Text("Second_name_search"), 1, 0});
    if (!third.isEmpty())
        rows.append({gases.Text("Third_ID"), gases.Text("Third_name_search"), 1, 0});
    result.written = addHistoryRows(rows) > 0;

    // The warning offers the history only when there is one to show: rows written just now or
    // listed before. When the database refused every row and the history is empty, it only warns.
    const bool historyToShow = result.written || !General::g_Summary_empty;
    const QString twoReturns = QStringLiteral("\r\r");
    QString warning = "ADVERTENCIA: Substancia tóxica por inhalación!" + twoReturns + name +
                      ", Número de identificación " + id + ", crea grandes cantidades de vapores tóxicos de " +
                      gasesText(gases.Text("First_product"), second, third) + " cuando se derrama en agua.";
    if (historyToShow)
        warning += twoReturns +
                   "La información pertinente para aquellos materiales está accesible en el resumen del "
                   "informe. quiere abrir el informe?";
    // The answer is only read when the history is offered; when it is only a warning,
    // `openHistory` stays false whatever the box returns.
    const int answer = rt::MsgBox(warning, historyToShow ? 52 : 48, "MATERIAL PELIGROSO QUE REACCIONA CON EL AGUA");
    gases.Close();
    result.openHistory = historyToShow && answer == rt::vbYes;
    return result;
}

void afterHistoryRecorded(bool written, bool openHistory)
{
    // The flag is only cleared, never set here, so a failed write leaves the earlier state of the
    // summary as it was.
    if (written)
        General::g_Summary_empty = false;
    if (openHistory)
        General::Open_summary();
}

}  // namespace lookup
