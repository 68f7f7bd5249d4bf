#pragma once
// Page drawing of the guide page printout: every page starts with the guide's header and ends
// with the footer (time and date, program title, page number) and a frame around the page.
// Everything here draws on rt::Printer().
#include <QString>

class QDateTime;
class QLocale;

namespace Printer_code {

// Number of the page being printed: 1 at the start of a printout, one more at every page break.
extern short g_Print_page;
// The vertical position just below the last header line of the current page (twips); the room
// test keeps that much more free above the foot of every page.
extern short g_Print_headerBottom;

// Four black lines around the printable area.
void Draw_page_frame();
// Time and date at the left, the program title in the middle, "Página n" at the right; then
// the page frame.
void Print_footer_line();
// The rule and the footer line at the foot of the page.
void Print_page_footer();
// A black rule across the page at the print position; the position moves 10 twips down.
void Draw_separator_line();
// The header at the top of the page, then a rule under it.
void Print_page_header();
// The guide title and product-class line (16 points, bold) and, for a page opened for a
// material, the material line with its extra text (12 points, bold); long lines wrap.
void Print_guide_header();
// True unless the text ends with a blank and fits in the printable width.
bool Must_shorten_line(const QString& text);
// One empty line.
void Skip_text_line();
// True while one more line fits above the page's foot.
bool Room_on_page();
// Ends the page with its footer and starts the next one with its header.
void Start_new_page();
// Prints a text word-wrapped to the printable width, starting a new page whenever a line
// would not fit; `text` ends holding the last printed piece.
void Print_wrapped_text(QString& text);

// The footer's time and date in a locale's formats: the long time (seconds included, no time
// zone), one blank, the short date with a four-digit year.
QString footerDateTime(const QLocale& locale, const QDateTime& when);
// After a printout was cut short by anything but the printer: the page being printed gets the
// footer and frame it still lacks, so every page that comes out is whole.
void finishPageAfterFailure();

}  // namespace Printer_code
