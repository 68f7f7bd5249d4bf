#include "lookup/MaterialRow.h"

#include "frame/General.h"
#include "guides/frmGuidePage.h"
#include "runtime/Runtime.h"

namespace lookup {

QString materialLine(const QString& name, const QString& id)
{
    return name + ", Número de identificación " + id;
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
    page.cmdIIPAD.setLeft(page.cmdPrint.Left() + page.cmdPrint.Width() + 120);
    page.cmdIIPAD.setTop(page.cmdPrint.Top());
}

bool addHistoryRows(const QVector<HistoryRow>& rows)
{
    for (const HistoryRow& row : rows) {
        QString name = row.name;
        QString id = row.id;
        try {
            General::Add_to_summary(name, id, row.highGreen, row.bold);
        } catch (const base::Error& e) {
            // The guide page is already open; the user only loses the history entry and is told so.
            const QString why = e.number() == base::err::DbReadOnly
                                    ? QStringLiteral(": la base de datos no admite cambios (archivo o carpeta de sólo lectura).")
                                    : QStringLiteral(" (error %1).").arg(e.number());
            rt::MsgBox("No se pudo guardar este material en el resumen" + why, 48);
            return false;
        }
    }
    return true;
}

}  // namespace lookup
