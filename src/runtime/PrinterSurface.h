#pragma once
// The printer: a drawing surface measured in twips from the top left corner of the printable
// area, with a print position (CurrentX, CurrentY) and a current font. Printing a text either
// ends the line (X back to 0, Y down by the line's height) or keeps it open (X moves to the end
// of the text); drawing a line leaves the position at its end point.
//
// Text is measured the same way on every backend (a font scaled so that one unit is one twip,
// without hinting or kerning), so a printout lays out identically on the recording backend of the
// tests and on a real printer of the same page size.
//
// Backends: a real printer or a PDF file through QPrinter, and a recorder that keeps every text
// and line of every page for tests. The printer dialog (ShowPrinter) chooses the printer that
// Printer() then returns; tests script the dialog through rt::testing.
#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "base/Error.h"

class QFileDevice;
class QPainter;
class QPdfWriter;
class QPrintDialog;
class QPrinter;

namespace rt {

// The error number of a printer that refused or lost the document.
inline constexpr int PrinterFault = 482;
// The error number of a PDF file that could not be created or written whole (a full disk, a
// folder that cannot be written, a device that refuses the bytes).
inline constexpr int PrintFileFault = base::err::PathFileAccess;

// The font of a printed text: as the program named it, and as it is drawn (one unit of the
// drawing font's pixel size is one twip).
struct PrintFont {
    QString name;
    double size = 0;      // points
    bool bold = false;
    QFont font;
    double ascent = 0;    // twips
};

// ---- what a backend does with the surface's drawing ----
class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // Printable width and height in twips.
    virtual double printableWidth() const = 0;
    virtual double printableHeight() const = 0;
    // Starts the document (before its first drawing); a failure raises an error.
    virtual void beginDocument() = 0;
    // A text whose top left corner is at (x, y).
    virtual void drawText(double x, double y, const QString& text, const PrintFont& font) = 0;
    // A black line.
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void newPage() = 0;
    // Sends the document to its destination.
    virtual void endDocument() = 0;
};

// ---- the surface the program draws on ----
class PrinterSurface {
public:
    explicit PrinterSurface(std::shared_ptr<PrinterBackend> backend);

    double ScaleWidth() const;
    double ScaleHeight() const;
    double CurrentX() const { return x_; }
    void setCurrentX(double x) { x_ = x; }
    double CurrentY() const { return y_; }
    void setCurrentY(double y) { y_ = y; }

    const QString& FontName() const { return fontName_; }
    void setFontName(const QString& name) { fontName_ = name; }
    double FontSize() const { return fontSize_; }
    void setFontSize(double points);
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool bold) { fontBold_ = bold; }

    // Width of a text in the current font, in twips (the widest line of a text with line breaks).
    double TextWidth(const QString& text) const;
    // Height of a text in the current font, in twips: one line's height per line.
    double TextHeight(const QString& text) const;

    // A black line from (x1, y1) to (x2, y2); the position moves to (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    // Prints a text at the position and ends the line.
    void Print(const QString& text);
    // Prints a text at the position and keeps the line open.
    void PrintKeepLine(const QString& text);
    // Ends the page; the position returns to the top left corner.
    void NewPage();
    // Ends the document and sends it out. Calling it again, or with nothing printed, does nothing.
    void EndDoc();
    bool documentOpen() const { return started_ && !ended_; }

    // The font used to draw and to measure: one unit of its size is one twip.
    QFont currentFont() const;

private:
    void ensureStarted();
    void drawAtPosition(const QString& text);

    std::shared_ptr<PrinterBackend> backend_;
    double x_ = 0;
    double y_ = 0;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool fontBold_ = false;
    bool started_ = false;
    bool ended_ = false;
};

// The printer the program prints on: the one confirmed last in the printer dialog (before any,
// the system's default printer).
PrinterSurface& Printer();

// Flags of the printer dialog.
inline constexpr int cdlPDNoSelection = 0x4;          // no "selection" print range
// These two concern a file in the printer's own language, which this platform's dialog never
// offers; its file choice writes a PDF file, a printer of its own, and stays offered.
inline constexpr int cdlPDDisablePrintToFile = 0x80000;
inline constexpr int cdlPDHidePrintToFile = 0x100000;

// Shows the printer dialog: the printers of the system and a PDF file, every page of the
// document (no page range). documentName names the printout (the print queue's job, the PDF
// file's name); with no printer at all, the PDF file is preselected, named after the document in
// the user's documents folder. Confirming makes the chosen printer the one Printer() returns,
// with a fresh document; Cancel raises error 32755.
void ShowPrinter(int flags, const QString& documentName = QString());

// The PDF file a printout goes to by default: documentName plus ".pdf" in the user's documents
// folder (the home folder when there is none).
QString defaultPdfPath(const QString& documentName);

// ---- a real printer, or a PDF file, through QPrinter ----
// A PDF file is written by a PDF writer of the same page layout and resolution into a file of
// our own, whose write errors are seen: the printer's own PDF output reports success whatever
// the disk did with the bytes. The file appears under its name only when the document is
// complete; a printout that fails leaves the file that was there before, or none.
class QtPrinterBackend : public PrinterBackend {
public:
    explicit QtPrinterBackend(std::unique_ptr<QPrinter> printer);
    ~QtPrinterBackend() override;
    double printableWidth() const override;
    double printableHeight() const override;
    void beginDocument() override;
    void drawText(double x, double y, const QString& text, const PrintFont& font) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void newPage() override;
    void endDocument() override;
    QPrinter& printer() const { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QFileDevice> file_;    // a PDF file's output, while its document is open
    std::unique_ptr<QPdfWriter> pdf_;
    std::unique_ptr<QPainter> painter_;
};

// ---- a recorder for tests: every text and line, page by page ----
struct PrintedText {
    double x = 0;
    double y = 0;
    QString text;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
};
struct PrintedLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct PrintedPage {
    std::vector<PrintedText> texts;
    std::vector<PrintedLine> lines;
};

class RecordingPrinter : public PrinterBackend {
public:
    RecordingPrinter(double width, double height) : width_(width), height_(height) {}
    double printableWidth() const override { return width_; }
    double printableHeight() const override { return height_; }
    void beginDocument() override;
    void drawText(double x, double y, const QString& text, const PrintFont& font) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void newPage() override;
    void endDocument() override;

    const std::vector<PrintedPage>& pages() const { return pages_; }
    bool begun() const { return begun_; }
    bool ended() const { return ended_; }
    // Makes the next drawing operation fail with a printer error, as a printer that goes
    // off line does.
    void failAfter(int operations) { failAfter_ = operations; }

private:
    void maybeFail();
    double width_;
    double height_;
    std::vector<PrintedPage> pages_;
    bool begun_ = false;
    bool ended_ = false;
    int failAfter_ = -1;
};

// ---- the hooks tests use to answer the printer dialog ----
namespace testing {
// Next printer dialog: Cancel.
void printerCancelNext();
// Next printer dialog: confirmed, printing on this backend.
void printerBackendNext(std::shared_ptr<PrinterBackend> backend);
// Next printer dialog: confirmed, printing on a recorder with this printable area (twips).
std::shared_ptr<RecordingPrinter> printerRecordNext(double width = 11520, double height = 15120);
// Next printer dialog: confirmed, printing to a PDF file through QPrinter.
void printerPdfNext(const QString& path);
// Next printer dialog: the real dialog, built as for the user; `action` runs while it is shown
// and answers it as a user would (choosing, typing, pressing its buttons). A dialog the action
// leaves open is cancelled.
void printerDialogNext(std::function<void(QPrintDialog&)> action);
// Flags of the dialogs shown since the last reset, in order.
const std::vector<int>& printerDialogFlags();
void resetPrinter();
}  // namespace testing

}  // namespace rt
