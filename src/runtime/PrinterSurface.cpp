#include "runtime/PrinterSurface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <deque>
#include <variant>

#include "runtime/Runtime.h"

namespace rt {

namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kLineWidthTwips = 10.0;    // half a point: a thin black rule

// Fonts scaled so that one pixel of the font is one twip; no hinting and no kerning, so the
// advance of a text depends on its font alone, never on the device.
QFont twipFont(const QString& name, double points, bool bold)
{
    QFont f(substituteFontFamily(name));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kTwipsPerPoint))));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferMatch);
    return f;
}

// The scripted answers of the printer dialog.
struct CancelAnswer {};
struct BackendAnswer {
    std::shared_ptr<PrinterBackend> backend;
};
struct PdfAnswer {
    QString path;
};
struct RealDialogAnswer {
    std::function<void(QPrintDialog&)> action;
};
using DialogAnswer = std::variant<CancelAnswer, BackendAnswer, PdfAnswer, RealDialogAnswer>;

struct PrinterTestState {
    std::deque<DialogAnswer> answers;
    std::vector<int> flags;
};
PrinterTestState& pts()
{
    static PrinterTestState s;
    return s;
}

std::unique_ptr<PrinterSurface>& currentPrinter()
{
    static std::unique_ptr<PrinterSurface> p;
    return p;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

}  // namespace

// ---- the surface ----
PrinterSurface::PrinterSurface(std::shared_ptr<PrinterBackend> backend) : backend_(std::move(backend)) {}

double PrinterSurface::ScaleWidth() const { return backend_->printableWidth(); }
double PrinterSurface::ScaleHeight() const { return backend_->printableHeight(); }

void PrinterSurface::setFontSize(double points)
{
    if (!(points > 0) || points > 2160)
        throw Error(380, "Invalid property value");
    fontSize_ = points;
}

QFont PrinterSurface::currentFont() const { return twipFont(fontName_, fontSize_, fontBold_); }

double PrinterSurface::TextWidth(const QString& text) const
{
    // Wrapping a paragraph measures it again and again: the runtime keeps every width measured.
    return widestLineAdvance(currentFont(), text);
}

double PrinterSurface::TextHeight(const QString& text) const
{
    const QFontMetricsF fm(currentFont());
    const auto lines = std::max<qsizetype>(1, text.count('\n') + 1);
    return fm.lineSpacing() * static_cast<double>(lines);
}

void PrinterSurface::ensureStarted()
{
    if (started_ && !ended_)
        return;
    // A surface used again after its document ended starts a new document.
    started_ = false;
    ended_ = false;
    backend_->beginDocument();
    started_ = true;
}

void PrinterSurface::Line(double x1, double y1, double x2, double y2)
{
    ensureStarted();
    backend_->drawLine(x1, y1, x2, y2);
    x_ = x2;
    y_ = y2;
}

void PrinterSurface::drawAtPosition(const QString& text)
{
    ensureStarted();
    if (text.isEmpty())
        return;
    PrintFont f{fontName_, fontSize_, fontBold_, currentFont(), 0};
    f.ascent = QFontMetricsF(f.font).ascent();
    backend_->drawText(x_, y_, text, f);
}

void PrinterSurface::Print(const QString& text)
{
    drawAtPosition(text);
    x_ = 0;
    y_ += TextHeight(text);
}

void PrinterSurface::PrintKeepLine(const QString& text)
{
    drawAtPosition(text);
    x_ += TextWidth(text);
}

void PrinterSurface::NewPage()
{
    ensureStarted();
    backend_->newPage();
    x_ = 0;
    y_ = 0;
}

void PrinterSurface::EndDoc()
{
    if (!started_ || ended_)
        return;
    ended_ = true;
    x_ = 0;
    y_ = 0;
    backend_->endDocument();
}

PrinterSurface& Printer()
{
    auto& p = currentPrinter();
    if (!p) {
        if (isTestMode())
            p = std::make_unique<PrinterSurface>(std::make_shared<RecordingPrinter>(11520, 15120));
        else
            p = std::make_unique<PrinterSurface>(
                std::make_shared<QtPrinterBackend>(std::make_unique<QPrinter>(QPrinter::HighResolution)));
    }
    return *p;
}

QString defaultPdfPath(const QString& documentName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString name = documentName.isEmpty() ? App::Title() : documentName;
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

namespace {

// The system's printer dialog without its print range: the printout always holds every page, and
// the dialog would otherwise still offer pages and odd or even pages (handed to the print
// server, which a PDF file never sees).
class WholeDocumentPrintDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;
    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (visible)
            if (QWidget* range = findChild<QWidget*>(QStringLiteral("gbPrintRange")))
                range->hide();
    }
};

// The printer dialog as the user sees it. `script` (tests only) answers it while it is shown.
// Returns the confirmed printer; Cancel raises error 32755.
std::unique_ptr<QPrinter> runPrintDialog(int flags, const QString& documentName,
                                         const std::function<void(QPrintDialog&)>& script)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!documentName.isEmpty())
        printer->setDocName(documentName);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // Without a printer, a PDF file is what the user can print to: it comes preselected.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(defaultPdfPath(documentName));
    }

    WholeDocumentPrintDialog dialog(printer.get(), QApplication::activeWindow());
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    // The file choice of this dialog writes a PDF file: it stays whatever the print-to-file flags
    // say (they concern a file in the printer's own language, which is never offered here).
    options |= QAbstractPrintDialog::PrintToFile;
    if (flags & cdlPDNoSelection)
        options &= ~QAbstractPrintDialog::PrintDialogOptions(QAbstractPrintDialog::PrintSelection);
    // The printout always holds every page: a page range the program would not honour is not offered.
    options &= ~QAbstractPrintDialog::PrintDialogOptions(QAbstractPrintDialog::PrintPageRange |
                                                         QAbstractPrintDialog::PrintCurrentPage);
    dialog.setOptions(options);

    if (script) {
        QTimer::singleShot(0, &dialog, [&dialog, &script] {
            script(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
    }
    if (dialog.exec() != QDialog::Accepted)
        throw Error(base::err::DialogCancelled, "Cancel was selected.");
    return printer;
}

}  // namespace

void ShowPrinter(int flags, const QString& documentName)
{
    auto& current = currentPrinter();
    std::function<void(QPrintDialog&)> script;
    if (isTestMode()) {
        pts().flags.push_back(flags);
        if (pts().answers.empty())
            throw Error(base::err::DialogCancelled, "Cancel was selected.");
        DialogAnswer answer = std::move(pts().answers.front());
        pts().answers.pop_front();
        if (std::holds_alternative<CancelAnswer>(answer))
            throw Error(base::err::DialogCancelled, "Cancel was selected.");
        if (auto* rec = std::get_if<BackendAnswer>(&answer)) {
            current = std::make_unique<PrinterSurface>(rec->backend);
            return;
        }
        if (auto* pdf = std::get_if<PdfAnswer>(&answer)) {
            current = std::make_unique<PrinterSurface>(std::make_shared<QtPrinterBackend>(pdfPrinter(pdf->path)));
            return;
        }
        script = std::move(std::get<RealDialogAnswer>(answer).action);
    }
    current = std::make_unique<PrinterSurface>(
        std::make_shared<QtPrinterBackend>(runPrintDialog(flags, documentName, script)));
}

// ---- QPrinter ----
QtPrinterBackend::QtPrinterBackend(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QtPrinterBackend::~QtPrinterBackend()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

double QtPrinterBackend::printableWidth() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Point).width() * kTwipsPerPoint;
}

double QtPrinterBackend::printableHeight() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Point).height() * kTwipsPerPoint;
}

void QtPrinterBackend::beginDocument()
{
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    pdf_.reset();
    file_.reset();

    QPagedPaintDevice* device = printer_.get();
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        const QString path = printer_->outputFileName();
        // The document is written beside the file and takes its name only once it is complete:
        // a printout that fails (a disk that fills up) leaves the file that was there, or none.
        // A device (a path that names no regular file) has no such name to keep and is written
        // directly.
        const QFileInfo target(path);
        if (target.exists() && !target.isFile() && !target.isDir())
            file_ = std::make_unique<QFile>(path);
        else
            file_ = std::make_unique<QSaveFile>(path);
        const QIODevice::OpenMode mode =
            qobject_cast<QSaveFile*>(file_.get()) ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Truncate;
        if (path.isEmpty() || !file_->open(mode))
            throw Error(PrintFileFault, QStringLiteral("Cannot create '%1': %2").arg(path, file_->errorString()).toStdString());
        pdf_ = std::make_unique<QPdfWriter>(file_.get());
        pdf_->setPageLayout(printer_->pageLayout());
        pdf_->setResolution(printer_->resolution());
        pdf_->setTitle(printer_->docName());
        pdf_->setCreator(printer_->creator());
        pdf_->setPdfVersion(printer_->pdfVersion());
        device = pdf_.get();
    }

    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device))
        throw Error(PrinterFault, "Printer error: the document could not be started.");
    // The painter works in twips from the corner of the printable area.
    const double scale = printer_->resolution() / kTwipsPerInch;
    painter_->scale(scale, scale);
    painter_->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(kLineWidthTwips);
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
}

void QtPrinterBackend::drawText(double x, double y, const QString& text, const PrintFont& font)
{
    painter_->setFont(font.font);
    painter_->drawText(QPointF(x, y + font.ascent), text);
}

void QtPrinterBackend::drawLine(double x1, double y1, double x2, double y2)
{
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QtPrinterBackend::newPage()
{
    const bool started = pdf_ ? pdf_->newPage() : printer_->newPage();
    if (!started)
        throw Error(PrinterFault, "Printer error: a new page could not be started.");
}

void QtPrinterBackend::endDocument()
{
    const bool ended = painter_ && painter_->end();
    if (file_) {
        // Every byte of the document must have reached the file.
        bool written = ended && file_->error() == QFileDevice::NoError;
        QString why = file_->errorString();
        if (auto* whole = qobject_cast<QSaveFile*>(file_.get())) {
            // The complete document replaces the file; an incomplete one is thrown away.
            if (written && !whole->commit()) {
                written = false;
                why = whole->errorString();
            }
        } else {
            written = written && file_->flush();
            why = file_->errorString();
            static_cast<QFile*>(file_.get())->close();
            if (written && file_->error() != QFileDevice::NoError) {
                written = false;
                why = file_->errorString();
            }
        }
        const QString path = file_->fileName();
        pdf_.reset();
        file_.reset();   // an uncommitted document goes with it
        if (!written)
            throw Error(PrintFileFault, QStringLiteral("Cannot write '%1': %2").arg(path, why).toStdString());
        return;
    }
    if (!ended || printer_->printerState() == QPrinter::Error)
        throw Error(PrinterFault, "Printer error: the document could not be finished.");
}

// ---- recorder ----
void RecordingPrinter::maybeFail()
{
    if (failAfter_ < 0)
        return;
    if (failAfter_ == 0)
        throw Error(PrinterFault, "Printer error.");
    --failAfter_;
}

void RecordingPrinter::beginDocument()
{
    maybeFail();
    pages_.assign(1, PrintedPage{});
    begun_ = true;
    ended_ = false;
}

void RecordingPrinter::drawText(double x, double y, const QString& text, const PrintFont& font)
{
    maybeFail();
    pages_.back().texts.push_back(PrintedText{x, y, text, font.name, font.size, font.bold});
}

void RecordingPrinter::drawLine(double x1, double y1, double x2, double y2)
{
    maybeFail();
    pages_.back().lines.push_back(PrintedLine{x1, y1, x2, y2});
}

void RecordingPrinter::newPage()
{
    maybeFail();
    pages_.emplace_back();
}

void RecordingPrinter::endDocument()
{
    maybeFail();
    ended_ = true;
}

// ---- test hooks ----
namespace testing {
void printerCancelNext() { pts().answers.push_back(CancelAnswer{}); }

void printerBackendNext(std::shared_ptr<PrinterBackend> backend)
{
    pts().answers.push_back(BackendAnswer{std::move(backend)});
}

std::shared_ptr<RecordingPrinter> printerRecordNext(double width, double height)
{
    auto rec = std::make_shared<RecordingPrinter>(width, height);
    printerBackendNext(rec);
    return rec;
}

void printerPdfNext(const QString& path) { pts().answers.push_back(PdfAnswer{path}); }

void printerDialogNext(std::function<void(QPrintDialog&)> action)
{
    pts().answers.push_back(RealDialogAnswer{std::move(action)});
}

const std::vector<int>& printerDialogFlags() { return pts().flags; }

void resetPrinter()
{
    pts() = PrinterTestState{};
    currentPrinter().reset();
}
}  // namespace testing

}  // namespace rt
