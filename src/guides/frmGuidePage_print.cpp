// Printing a guide page: the header, the sentences with their roles' emphasis, the footer and
// frame of every page, and, for a page opened for a material with distances, a last page with
// the isolation and protective action distances of its small and large spills.
#include <QRegularExpression>
#include <QStringList>
#include <optional>

#include "frame/General.h"
#include "guides/Printer_code.h"
#include "guides/frmGuidePage.h"
#include "runtime/PrinterSurface.h"

using namespace Printer_code;

namespace {

// The printout's name, "Guia" and the guide's number ("Guia 124"): the print job's name and the
// PDF file's.
QString printoutName(const QString& guideTitle)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = number.match(guideTitle);
    return m.hasMatch() ? QStringLiteral("Guia ") + m.captured() : QStringLiteral("Guia");
}

}  // namespace

void frmGuidePage::cmdPrint_Click()
{
    std::optional<base::Error> failure;
    std::optional<rt::BusyScope> busy;   // from the printer's choice to the end of the document
    try {
        rt::ShowPrinter(rt::cdlPDHidePrintToFile | rt::cdlPDNoSelection, printoutName(lblGuide.Caption()));
        busy.emplace(*this, rt::vbHourglass);
        rt::PrinterSurface& printer = rt::Printer();
        printer.setFontName("Times New Roman");
        printer.setFontSize(QStringLiteral("12").toDouble());
        g_Print_page = 1;
        Print_guide_page();
    } catch (const base::Error& e) {
        // A cancelled dialog ends the command without a word.
        if (e.number() != base::err::DialogCancelled)
            failure = e;
    } catch (const std::exception& e) {
        failure = base::Error(0, e.what());
    }
    busy.reset();
    if (!failure)
        return;

    // The printer refused or lost the document, or the disk refused the PDF file: whatever was
    // printed so far is sent out, and the user learns that the printout is not complete and what
    // to look at.
    if (failure->number() == rt::PrinterFault || failure->number() == rt::PrintFileFault) {
        rt::tryStep([] { rt::Printer().EndDoc(); });
        const QString text =
            failure->number() == rt::PrinterFault
                ? QStringLiteral("No se pudo completar la impresión de la página de la guía (error %1). "
                                 "Revise la impresora y vuelva a imprimirla.")
                : QStringLiteral("No se pudo guardar la página de la guía en el archivo elegido (error %1). "
                                 "Revise que el disco tenga espacio y que se pueda escribir en esa carpeta, "
                                 "y vuelva a imprimirla.");
        rt::MsgBox(text.arg(failure->number()), 48);
        return;
    }
    // Anything else is not the printer's doing: the page being printed still gets its footer.
    rt::tryStep([] { finishPageAfterFailure(); });
    rt::tryStep([] { rt::Printer().EndDoc(); });
    rt::MsgBox(QStringLiteral("No se pudo completar la impresión de la página de la guía. ") + rt::errorReport(*failure),
               48);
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
        // The heading bar is centred as it prints: bold.
        printer.setFontBold(tag != "0");
        printer.setCurrentX(0);
        if (tag == "3")
            printer.setCurrentX((printer.ScaleWidth() - printer.TextWidth(t)) / 2);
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
    // A material without a distances row, or a value missing from its row, prints empty cells,
    // as the distances box shows them: the page holds what the database has.
    const bool hasRow = rs.RecordCount() > 0;
    if (hasRow)
        rs.MoveFirst();

    Start_new_page();
    Skip_text_line();

    const QString title = QStringLiteral("Distancias de aislamiento inicial y acción protectora");
    printer.setFontBold(true);
    printer.setCurrentX((printer.ScaleWidth() - printer.TextWidth(title)) / 2);
    printer.Print(title);

    Skip_text_line();
    Draw_separator_line();

    const QStringList suffixes = {"Isolate_meters",   "Isolate_feets",       "Protect_Day_km",
                                  "Protect_Day_miles", "Protect_Night_km", "Protect_Night_miles"};
    for (const bool small : {true, false}) {
        const QString prefix = small ? QStringLiteral("SP_") : QStringLiteral("LP_");
        QStringList v;
        for (const QString& s : suffixes)
            v << (hasRow ? rs.Text(prefix + s) : QString());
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
    printer.setFontBold(true);
    printer.setCurrentX((printer.ScaleWidth() - printer.TextWidth(heading)) / 2);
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
