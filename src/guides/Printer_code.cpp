#include "guides/Printer_code.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

#include "guides/frmGuidePage.h"
#include "runtime/Form.h"
#include "runtime/PrinterSurface.h"

namespace Printer_code {

short g_Print_page = 0;
short g_Print_headerBottom = 0;

namespace {

constexpr int kOverflow = 6;

// Whether the page being printed has its footer already (a printout cut short closes its page
// with the footer it lacks).
bool g_pageHasFooter = false;

// A number as a 16-bit integer: nearest, ties to even; out of range is an overflow.
short toShort(double v)
{
    const double r = std::nearbyint(v);
    if (!(r >= std::numeric_limits<short>::min() && r <= std::numeric_limits<short>::max()))
        throw base::Error(kOverflow, "Overflow");
    return static_cast<short>(r);
}

short addShort(long a, long b)
{
    const long sum = a + b;
    if (sum < std::numeric_limits<short>::min() || sum > std::numeric_limits<short>::max())
        throw base::Error(kOverflow, "Overflow");
    return static_cast<short>(sum);
}

// Wraps a text to the printable width and prints it line by line. A line breaks after the last
// blank that lets it fit; each printed piece keeps that blank and the rest carries on with one
// blank added. A word wider than the whole line is cut where the width ends, so no text is lost.
void printWrapped(QString& text, bool roomTests)
{
    rt::PrinterSurface& p = rt::Printer();
    auto printLine = [&](const QString& line) {
        if (roomTests && !Room_on_page()) {
            // A line that moves to the next page keeps its place across the page (a centred
            // heading stays centred).
            const double x = p.CurrentX();
            Start_new_page();
            p.setCurrentX(x);
        }
        p.Print(line);
    };

    if (!(p.ScaleWidth() > p.TextWidth(text))) {
        QString carried;
        while (Must_shorten_line(text)) {
            if (text.isEmpty()) {
                if (carried.isEmpty())
                    break;
                // No blank lets the line fit: cut the word itself, keeping at least one character
                // on the line.
                qsizetype n = 1;
                while (n < carried.size() && p.ScaleWidth() > p.TextWidth(carried.left(n + 1)))
                    ++n;
                printLine(carried.left(n));
                text = carried.mid(n) + QLatin1Char(' ');
                carried.clear();
                continue;
            }
            carried.prepend(text.back());
            text.chop(1);
            if (!Must_shorten_line(text)) {
                printLine(text);
                text = carried + QLatin1Char(' ');
                carried.clear();
            }
        }
    }
    printLine(text);
}

// A date or time format of the locale with every unquoted run of `letter` replaced.
QString replaceField(const QString& format, QChar letter, const QString& replacement)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
        } else if (!quoted && c == letter) {
            while (i + 1 < format.size() && format[i + 1] == letter)
                ++i;
            out += replacement;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString footerDateTime(const QLocale& locale, const QDateTime& when)
{
    // The long time (with seconds) without its time zone, which a printed page does not need.
    QString time = replaceField(locale.timeFormat(QLocale::LongFormat), QLatin1Char('t'), QString());
    time.replace(QStringLiteral("()"), QString());
    time = time.simplified();
    // The short date with its year in four digits.
    const QString date = replaceField(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('y'), QStringLiteral("yyyy"));
    return locale.toString(when.time(), time) + QLatin1Char(' ') + locale.toString(when.date(), date);
}

void finishPageAfterFailure()
{
    rt::PrinterSurface& p = rt::Printer();
    if (!p.documentOpen() || g_pageHasFooter)
        return;
    p.setFontSize(12);
    Print_page_footer();
}

void Draw_page_frame()
{
    rt::PrinterSurface& p = rt::Printer();
    const double w = p.ScaleWidth();
    const double h = p.ScaleHeight();
    p.Line(0, 0, w - 1, 0);
    p.Line(w - 3, 0, w - 3, h - 3);
    p.Line(0, h - 3, w - 3, h - 3);
    p.Line(0, 0, 0, h - 3);
}

void Print_footer_line()
{
    rt::PrinterSurface& p = rt::Printer();
    p.setFontBold(false);

    p.setCurrentX(0);
    // In the system's formats, not in the Spanish the program's dialogs speak.
    p.PrintKeepLine(footerDateTime(QLocale::system(), QDateTime::currentDateTime()));

    const QString pageText = QStringLiteral("Página ") + QString::number(g_Print_page);
    const short pageWidth = toShort(p.TextWidth(pageText));
    const QString title = rt::App::Title();
    p.setCurrentX(p.ScaleWidth() / 2 - p.TextWidth(title) / 2);
    p.PrintKeepLine(title);

    p.setCurrentX(p.ScaleWidth() - pageWidth);
    p.Print(pageText);

    Draw_page_frame();
}

void Print_page_footer()
{
    rt::PrinterSurface& p = rt::Printer();
    p.setCurrentY(p.ScaleHeight() - p.TextHeight("T") - 10);
    Draw_separator_line();
    Print_footer_line();
    g_pageHasFooter = true;
}

void Draw_separator_line()
{
    rt::PrinterSurface& p = rt::Printer();
    const double y = p.CurrentY();
    p.Line(0, y, p.ScaleWidth(), y);
    p.setCurrentY(p.CurrentY() + 10);
}

void Print_page_header()
{
    rt::PrinterSurface& p = rt::Printer();
    g_pageHasFooter = false;
    p.setCurrentX(0);
    p.setCurrentY(0);
    Print_guide_header();
    Draw_separator_line();
}

void Print_guide_header()
{
    rt::PrinterSurface& p = rt::Printer();
    frmGuidePage& page = rt::Forms::get<frmGuidePage>();

    p.setFontBold(true);
    p.setCurrentX(0);
    p.setFontSize(QStringLiteral("16").toDouble());
    QString line = page.lblGuide.Caption() + QStringLiteral("   ") + page.lblProduct.Caption();
    printWrapped(line, false);

    p.setFontSize(12);
    if (page.lblNameProduct.Visible()) {
        p.setCurrentX(0);
        line = page.lblNameProduct.Caption() + QLatin1Char(' ') + page.cmdPrint.Tag();
        printWrapped(line, false);
    }

    g_Print_headerBottom = toShort(p.CurrentY());
}

bool Must_shorten_line(const QString& text)
{
    rt::PrinterSurface& p = rt::Printer();
    return !(text.endsWith(QLatin1Char(' ')) && p.ScaleWidth() > p.TextWidth(text));
}

void Skip_text_line()
{
    rt::PrinterSurface& p = rt::Printer();
    p.setCurrentY(p.CurrentY() + p.TextHeight("T"));
}

bool Room_on_page()
{
    rt::PrinterSurface& p = rt::Printer();
    const short tWidth = toShort(p.TextWidth("T"));
    const short reserve = addShort(addShort(tWidth, tWidth), g_Print_headerBottom);
    return p.ScaleHeight() > p.CurrentY() + reserve;
}

void Start_new_page()
{
    rt::PrinterSurface& p = rt::Printer();
    // The text that goes on over the break keeps the weight and size its caller chose, not the
    // footer's or the header's.
    const bool bold = p.FontBold();
    const double size = p.FontSize();

    Print_page_footer();
    g_Print_page = addShort(g_Print_page, 1);
    p.NewPage();
    Print_page_header();
    p.setCurrentX(0);

    p.setFontBold(bold);
    p.setFontSize(size);
}

void Print_wrapped_text(QString& text) { printWrapped(text, true); }

}  // namespace Printer_code
