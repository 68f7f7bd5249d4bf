// Printing a guide page: the header, the sentences with their roles' emphasis, the footer and
// frame of every page, and, for a page opened for a material with distances, a last page with
// the isolation and protective action distances of its small and large spills.
#include <QStringList>

#include "frame/General.h"
#include "guides/Printer_code.h"
#include "guides/frmGuidePage.h"
#include "runtime/PrinterSurface.h"

using namespace Printer_code;

namespace {

// One distance value as stored; a value missing from the database cannot be printed.
QString distanceText(const engine::Recordset& rs, const QString& field)
{
    if (rs.IsNull(field))
        throw base::Error(base::err::InvalidUseOfNull, "Invalid use of Null");
    return rs.Text(field);
}

}  // namespace

void frmGuidePage::cmdPrint_Click()
{
    QString failure;
    try {
        rt::ShowPrinter(rt::cdlPDHidePrintToFile | rt::cdlPDNoSelection);
        setMousePointer(rt::vbHourglass);
        rt::PrinterSurface& printer = rt::Printer();
        printer.setFontName("Times New Roman");
        printer.setFontSize(QStringLiteral("12").toDouble());
        g_Print_page = 1;
        Print_guide_page();
    } catch (const base::Error& e) {
        // A cancelled dialog ends the command without a word; anything else is a printout
        // that did not come out whole.
        if (e.number() != base::err::DialogCancelled)
            failure = QString::number(e.number());
    } catch (const std::exception&) {
        failure = QStringLiteral("0");
    }
    setMousePointer(rt::vbDefault);

    if (!failure.isEmpty()) {
        // Whatever was printed so far is sent out, and the user learns that it is not complete.
        rt::tryStep([] { rt::Printer().EndDoc(); });
        rt::MsgBox(QStringLiteral("No se pudo completar la impresión de la página de la guía (error %1). "
                                  "Revise la impresora y vuelva a imprimirla.")
                       .arg(failure),
                   48);
    }
}

void frmGuidePage::Print_guide_page()
{
    rt::PrinterSurface& printer = rt::Printer();
    g_Print_page = 1;
    Print_page_header();

    for (int i = 0; i <= lastLabelIndex; ++i) {
        QString t = lblText[i].Caption();
        const QString tag = lblText[i].Tag();

        if (!Room_on_page())
            Start_new_page();
        // A rule and an empty line before every sub-heading and heading bar.
        if (tag == "4" || tag == "3") {
            Draw_separator_line();
            Skip_text_line();
        }
        printer.setCurrentX(0);
        if (tag == "3")
            printer.setCurrentX((printer.ScaleWidth() - printer.TextWidth(t)) / 2);
        printer.setFontBold(tag != "0");
        Print_wrapped_text(t);
        if (tag == "3")
            Skip_text_line();
    }

    // The distances page begins with the page break that closes this last text page; either
    // way every page gets its footer once.
    if (cmdIIPAD.Visible())
        print_IIPAD();
    else
        Print_page_footer();

    printer.EndDoc();
}

void frmGuidePage::print_IIPAD()
{
    rt::PrinterSurface& printer = rt::Printer();

    General::g_SQL_GreenBox = cmdIIPAD_query;
    engine::Recordset rs = General::g_db.OpenRecordset(General::g_SQL_GreenBox);
    struct CloseOnExit {
        engine::Recordset& rs;
        ~CloseOnExit() { rt::tryStep([this] { rs.Close(); }); }
    } closeOnExit{rs};
    rs.MoveFirst();

    Start_new_page();
    Skip_text_line();

    const QString title = QStringLiteral("Distancias de aislamiento inicial y acción protectora");
    printer.setCurrentX((printer.ScaleWidth() - printer.TextWidth(title)) / 2);
    printer.setFontBold(true);
    printer.Print(title);

    Skip_text_line();
    Draw_separator_line();

    const QStringList suffixes = {"Isolate_meters",   "Isolate_feets",       "Protect_Day_km",
                                  "Protect_Day_miles", "Protect_Night_km", "Protect_Night_miles"};
    for (const bool small : {true, false}) {
        const QString prefix = small ? QStringLiteral("SP_") : QStringLiteral("LP_");
        QStringList v;
        for (const QString& s : suffixes)
            v << distanceText(rs, prefix + s);
        Print_section_IIPAD(small, v[0], v[1], v[2], v[3], v[4], v[5]);
    }

    Print_page_footer();
}

void frmGuidePage::Print_section_IIPAD(bool is_small_spills, const QString& data1, const QString& data2,
                                       const QString& data3, const QString& data4, const QString& data5,
                                       const QString& data6)
{
    rt::PrinterSurface& printer = rt::Printer();

    Skip_text_line();

    const QString heading = is_small_spills ? QStringLiteral("DERRAMES PEQUEÑOS") : QStringLiteral("DERRAMES GRANDES");
    printer.setCurrentX((printer.ScaleWidth() - printer.TextWidth(heading)) / 2);
    printer.setFontBold(true);
    printer.Print(heading);
    Skip_text_line();

    printer.setFontBold(false);
    QString text = "Primero AISLAR a la Redonda: " + data1 + " metros, " + data2 + " pies";
    Print_wrapped_text(text);
    Skip_text_line();

    printer.setFontBold(true);
    text = "LUEGO";
    Print_wrapped_text(text);
    Skip_text_line();

    printer.setFontBold(true);
    printer.PrintKeepLine("DIA: ");
    printer.setFontBold(false);
    text = " PROTEJA a las Personas en la Dirección del Viento: " + data3 + " kilómetros, " + data4 + " millas";
    Print_wrapped_text(text);
    Skip_text_line();

    printer.setFontBold(true);
    text = "O";
    Print_wrapped_text(text);
    Skip_text_line();

    printer.setFontBold(true);
    printer.PrintKeepLine("NOCHE: ");
    printer.setFontBold(false);
    text = " PROTEJA a las Personas en la Dirección del Viento: " + data5 + " kilómetros, " + data6 + " millas";
    Print_wrapped_text(text);
    Skip_text_line();

    Draw_separator_line();
}
