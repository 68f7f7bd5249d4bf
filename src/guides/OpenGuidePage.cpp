// Opening a guide page by its number: the one way every list, chart and the guide chooser open
// the guide page window.
#include "frame/General.h"
#include "guides/frmGuidePage.h"

namespace General {

namespace {

const QString kGuidePageSql =
    "SELECT DISTINCT Guides_pages.Key, Guides_pages.Guide_page, Sentences.Sentences, Sentences.Code "
    "FROM Guides_pages LEFT JOIN Sentences ON Guides_pages.Sentences_key = Sentences.Key "
    "WHERE Guides_pages.Guide_page = ? ORDER BY Guides_pages.Key";

// True when the page's rows hold at least one sentence for the white panel.
bool hasBodyText(engine::Recordset& rs)
{
    if (rs.RecordCount() == 0)
        return false;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        if (rs.IsNull("Code") || rs.Text("Sentences").isEmpty())
            continue;
        switch (rs.Field("Code").toInt()) {
        case 0: case 1: case 3: case 4: case 6:
            return true;
        default:
            break;
        }
    }
    return false;
}

}  // namespace

void Open_guide_page(QString& guide)
{
    if (guide.endsWith(QLatin1Char('P')))
        rt::MsgBox("ADVERTENCIA: Este material tiende a presentar peligro de polimerización.", 48,
                   "Peligro de polimerización");

    guide = guide.left(3);

    // The guide number is compared as a number.
    bool isNumber = false;
    const int number = guide.toInt(&isNumber);
    g_SQL_GuidePage = engine::Query(kGuidePageSql, {isNumber ? QVariant(number) : QVariant(guide)});
    bool found = false;
    {
        // The calling window waits, busy and disabled, while the page's sentences are read.
        rt::BusyScope busy(rt::Forms::active(), rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
        g_rsGuidePage = g_db.OpenRecordset(g_SQL_GuidePage);
        found = hasBodyText(g_rsGuidePage);
        if (found) {
            rt::Forms::Unload<frmGuidePage>();
        } else {
            // Nothing to show: the page on screen (if any) stays as it is, and a pending material
            // line is dropped so that it can't turn up on another guide later.
            g_rsGuidePage.Close();
            g_GuidePage_nameProduct.clear();
        }
    }
    if (!found) {
        rt::MsgBox("No se encontró la guía " + guide + " en la base de datos.", 48);
        return;
    }
    frmGuidePage& page = rt::Forms::get<frmGuidePage>();
    page.Show();
}

}  // namespace General
