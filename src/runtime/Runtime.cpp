#include "runtime/Runtime.h"

#include "runtime/Pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QIdentityProxyModel>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSvgRenderer>
#include <QTranslator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

#ifndef VELMORA_VERSION_MAJOR
#define VELMORA_VERSION_MAJOR 1
#define VELMORA_VERSION_MINOR 0
#define VELMORA_VERSION_PATCH 0
#endif

namespace rt {

namespace {
bool g_testMode = false;
QString g_appPath;
int g_screenWidthForTest = 0;

struct TestState {
    std::deque<int> answers;
    std::deque<std::optional<QString>> files;
    std::vector<testing::Message> messages;
    int beeps = 0;
    bool ended = false;
    bool noteFits = false;
    std::vector<std::pair<QString, int>> fits;
};
TestState& ts()
{
    static TestState s;
    return s;
}
}  // namespace

void prepareEnvironment()
{
    // Text is measured at 96 dots per inch on every platform, and a pixel is 15 twips on every
    // screen, so layouts come out the same everywhere.
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void initialize(QApplication& app, bool testMode)
{
    g_testMode = testMode;
    app.setApplicationName(App::Title());
    app.setOrganizationName("velmora-torva");
    app.setApplicationVersion(QString("%1.%2.%3").arg(App::Major()).arg(App::Minor()).arg(App::Revision()));
    QApplication::setFont(makeFont(FontSpec{}));
    // The window icon, drawn once at the four sizes an X window manager is given for a scalable
    // icon. Given as the SVG itself, it would be drawn again for every window at each of them.
    QIcon icon;
    for (int side : {16, 32, 64, 128})
        icon.addPixmap(pictures::pixmap(QStringLiteral(":/app_icon.svg"), QSize(side, side)));
    QApplication::setWindowIcon(icon);

    // Qt's own dialogs and menus (the print and file dialogs, a text box's right-click menu) in
    // Spanish. Without the translations installed they stay in English; the program still runs.
    static QTranslator qtSpanish;
    if (qtSpanish.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtSpanish);
    // The texts of those dialogs that Qt's translation leaves in English (the kind of a folder,
    // the printer's two-sided printing and its advanced properties): the program's own, built
    // into it and asked before Qt's.
    static QTranslator ownSpanish;
    if (ownSpanish.load(QStringLiteral(":/translations/velmora_es.qm")))
        QCoreApplication::installTranslator(&ownSpanish);
    // Qt's dialogs write the kinds of files, dates and numbers in the default language: Spanish,
    // in the system's own variant of it when the system speaks Spanish. What the program prints
    // keeps the system's formats (the printed page's footer asks the system's locale itself).
    const QLocale system = QLocale::system();
    QLocale::setDefault(system.language() == QLocale::Spanish ? system : QLocale(QLocale::Spanish));
}

bool isTestMode() { return g_testMode; }

// ---- App ----
QString App::Path()
{
    if (!g_appPath.isEmpty())
        return g_appPath;
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}
void App::setPath(const QString& folder) { g_appPath = QDir::cleanPath(folder); }
QString App::Title() { return QStringLiteral("VELMORA TORVA"); }
int App::Major() { return VELMORA_VERSION_MAJOR; }
int App::Minor() { return VELMORA_VERSION_MINOR; }
int App::Revision() { return VELMORA_VERSION_PATCH; }

// ---- lengths ----
int toPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
double toTwips(int pixels) { return pixels * TwipsPerPixel; }

int Screen::widthPixels()
{
    if (g_screenWidthForTest > 0)
        return g_screenWidthForTest;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().width();
    return 1024;
}
void Screen::setWidthPixelsForTest(int px) { g_screenWidthForTest = px; }
double Screen::Width() { return toTwips(widthPixels()); }
double Screen::Height()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return toTwips(s->geometry().height());
    return toTwips(768);
}

// ---- colours ----
Color rgb(int r, int g, int b) { return r + 256LL * g + 65536LL * b; }

QColor toQColor(Color c)
{
    if (c >= 0x80000000LL) {
        const QPalette pal = QApplication::palette();
        switch (c & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::Text);
        case 0x0F: return pal.color(QPalette::Button);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x0C: return pal.color(QPalette::Window);  // application workspace
        case 0x17: return pal.color(QPalette::ToolTipText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// ---- fonts ----
QString substituteFontFamily(const QString& name)
{
    static const QHash<QString, QString> table = {
        {"ms sans serif", "Liberation Sans"}, {"arial", "Liberation Sans"},
        {"arial black", "Liberation Sans"},   {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},   {"ms serif", "Liberation Serif"},
    };
    return table.value(name.trimmed().toLower(), name);
}

size_t qHash(const FontSpec& s, size_t seed)
{
    return qHashMulti(seed, s.name, s.size, s.bold, s.italic, s.underline);
}

namespace {
QFont buildFont(const FontSpec& spec)
{
    QFont f(substituteFontFamily(spec.name));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.size * 96.0 / 72.0))));
    const bool heavy = spec.name.trimmed().compare("Arial Black", Qt::CaseInsensitive) == 0;
    f.setWeight(heavy ? QFont::Black : (spec.bold ? QFont::Bold : QFont::Normal));
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferMatch);
    return f;
}
}  // namespace

// The windows use a handful of fonts, for hundreds of controls: each is built once.
QFont makeFont(const FontSpec& spec)
{
    static QHash<FontSpec, QFont> built;
    return keptForRun(built, spec, 256, [&] { return buildFont(spec); });
}

double widestLineAdvance(const QFont& font, const QString& text)
{
    static QHash<std::pair<QFont, QString>, double> measured;
    return keptForRun(measured, std::make_pair(font, text), 20000, [&] {
        const QFontMetricsF fm(font);
        double widest = 0;
        for (const QString& line : text.split('\n'))
            widest = std::max(widest, fm.horizontalAdvance(QString(line).remove('\r')));
        return widest;
    });
}

double textWidthTwips(const FontSpec& spec, const QString& text)
{
    return std::ceil(widestLineAdvance(makeFont(spec), text)) * TwipsPerPixel;
}

double textHeightTwips(const FontSpec& spec, const QString& text)
{
    QFontMetricsF fm(makeFont(spec));
    const int lines = std::max<qsizetype>(1, text.count('\n') + 1);
    return std::ceil(fm.height()) * lines * TwipsPerPixel;
}

// ---- pointers ----
QCursor pointingHandCursor()
{
    static QCursor cursor = [] {
        QSvgRenderer svg(QStringLiteral(":/cursors/pointing_hand.svg"));
        if (!svg.isValid())
            return QCursor(Qt::PointingHandCursor);
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        svg.render(&p);
        p.end();
        return QCursor(pm, 12, 8);
    }();
    return cursor;
}

void applyPointer(QWidget* w, int pointer)
{
    if (!w)
        return;
    switch (pointer) {
    case vbHourglass: w->setCursor(Qt::WaitCursor); break;
    case vbArrowHourglass: w->setCursor(Qt::BusyCursor); break;
    case vbCustom: w->setCursor(pointingHandCursor()); break;
    default: w->unsetCursor(); break;
    }
}

// ---- message boxes and dialogs ----
namespace {
// The answers the buttons of a message box stand for.
using BoxAnswers = std::vector<std::pair<QAbstractButton*, int>>;

// Fills a message box as the user sees it: its title, icon and buttons, the first one the default.
BoxAnswers fillMessageBox(QMessageBox& box, const QString& text, int style, const QString& caption)
{
    box.setWindowTitle(caption);
    box.setText(text);
    switch (style & 0x70) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    BoxAnswers map;
    auto add = [&](const QString& label, QMessageBox::ButtonRole role, int answer) {
        QPushButton* b = box.addButton(label, role);
        map.emplace_back(b, answer);
        return b;
    };
    QPushButton* first = nullptr;
    switch (style & 7) {
    case 1: first = add("Aceptar", QMessageBox::AcceptRole, vbOK); add("Cancelar", QMessageBox::RejectRole, vbCancel); break;
    case 3: first = add("Sí", QMessageBox::YesRole, vbYes); add("No", QMessageBox::NoRole, vbNo); add("Cancelar", QMessageBox::RejectRole, vbCancel); break;
    case 4: first = add("Sí", QMessageBox::YesRole, vbYes); add("No", QMessageBox::NoRole, vbNo); break;
    default: first = add("Aceptar", QMessageBox::AcceptRole, vbOK); break;
    }
    box.setDefaultButton(first);
    return map;
}

// Paths of up to this many characters are shown whole; a longer one by its start and its end.
constexpr qsizetype kShownPathLength = 80;
}  // namespace

int MsgBox(const QString& text, int style, const QString& title)
{
    const QString caption = title.isEmpty() ? App::Title() : title;
    const int buttons = style & 7;
    const int defaultAnswer = (buttons == 4 || buttons == 3) ? vbYes : vbOK;
    if (g_testMode) {
        ts().messages.push_back({text, style, caption});
        if (ts().answers.empty()) {
            std::fprintf(stderr, "[test] unscripted message box answered %d: %s\n", defaultAnswer,
                         qPrintable(text));
            return defaultAnswer;
        }
        const int a = ts().answers.front();
        ts().answers.pop_front();
        return a;
    }
    QMessageBox box(QApplication::activeWindow());
    const BoxAnswers map = fillMessageBox(box, text, style, caption);
    box.exec();
    for (auto& [b, answer] : map)
        if (box.clickedButton() == b)
            return answer;
    // Closed with Escape or the close box: the cancelling answer.
    return buttons == 4 ? vbNo : (buttons == 0 ? vbOK : vbCancel);
}

QString pathInMessage(const QString& path)
{
    if (path.size() <= kShownPathLength)
        return path;
    // Its start names the folder, its end the file; a character made of two code units is
    // never cut in half.
    constexpr qsizetype kPart = (kShownPathLength - 1) / 2;
    qsizetype head = kPart;
    if (path[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = kPart;
    if (path[path.size() - tail].isLowSurrogate())
        --tail;
    return path.left(head) + QChar(0x2026) + path.right(tail);
}

void Beep()
{
    if (g_testMode) {
        ++ts().beeps;
        return;
    }
    QApplication::beep();
}

QStringList fileDialogFilters(const QString& filter)
{
    // "Description|pattern|..." becomes Qt's "Description (pattern);;...". Here "*.*" would
    // only match names with a dot; the user who picks it means every file, so it becomes "*".
    const QStringList parts = filter.split('|');
    QStringList qtFilters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const QString pattern = parts[i + 1];
        QStringList patterns = pattern.split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            if (p.trimmed() == "*.*")
                p = "*";
        const QString qtPattern = patterns.join(' ');
        if (qtPattern != pattern || !desc.contains(pattern))
            desc += " (" + qtPattern + ")";
        qtFilters << desc;
    }
    return qtFilters;
}

namespace {
// Qt's list of files writes a file's date in the system's language, whatever the program's: the
// dialog's list shows it in the program's own (the default locale), as the rest of the dialog.
class DatesInProgramLanguage : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    static constexpr int DateColumn = 3;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == DateColumn)
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QDateTime modified = files->lastModified(mapToSource(index));
                return modified.isValid() ? QLocale().toString(modified, QLocale::ShortFormat) : QString();
            }
        return QIdentityProxyModel::data(index, role);
    }
};
}  // namespace

std::unique_ptr<QFileDialog> makeOpenDialog(const QString& filter, const QString& title, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title.isEmpty() ? App::Title() : title, App::Path(),
                                                fileDialogFilters(filter).join(";;"));
    // Qt's own dialog, which speaks the program's Spanish; a desktop's dialog would speak the
    // desktop's language.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setProxyModel(new DatesInProgramLanguage(dialog.get()));
    return dialog;
}

QString ShowOpen(const QString& filter, const QString& title)
{
    if (g_testMode) {
        std::optional<QString> choice;
        if (!testing::takeFileChoice(choice) || !choice)
            throw Error(base::err::DialogCancelled, "Cancel was selected.");
        return *choice;
    }
    const std::unique_ptr<QFileDialog> dialog = makeOpenDialog(filter, title, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        throw Error(base::err::DialogCancelled, "Cancel was selected.");
    return QDir::toNativeSeparators(dialog->selectedFiles().constFirst());
}

// ---- clipboard ----
QString Clipboard::GetText() { return QApplication::clipboard()->text(); }
void Clipboard::SetText(const QString& text) { QApplication::clipboard()->setText(text); }
void Clipboard::Clear() { QApplication::clipboard()->clear(); }

// ---- settings ----
namespace {
QSettings& settingsStore()
{
    static QSettings s(QSettings::IniFormat, QSettings::UserScope, "velmora-torva", "settings");
    return s;
}
QString settingsKey(const QString& app, const QString& section, const QString& key)
{
    return app + "/" + section + "/" + key;
}
}  // namespace

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    settingsStore().sync();
    return settingsStore().value(settingsKey(app, section, key), defaultValue).toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    settingsStore().setValue(settingsKey(app, section, key), value);
    settingsStore().sync();  // saved at once: an End() right after keeps it
}

// ---- errors and ending ----
void tryStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const base::Error&) {
    } catch (const std::exception&) {
    }
}

namespace {
// The error numbers that the runtime and the database engine raise: the Spanish description the
// user reads, and the runtime's own English wording of it (a detail that only repeats it is not
// shown).
struct ErrorText {
    int number;
    const char* spanish;
    const char* english;
};
constexpr ErrorText kErrorTexts[] = {
    {5, "Llamada a procedimiento o argumento no válido", "Invalid procedure call or argument"},
    {6, "Desbordamiento", "Overflow"},
    {11, "División por cero", "Division by zero"},
    {53, "No se encontró el archivo", "File not found"},
    {57, "Error de entrada/salida en el dispositivo", "Device I/O error"},
    {61, "Disco lleno", "Disk full"},
    {75, "Error de acceso a la ruta o al archivo", "Path/File access error"},
    {94, "Uso no válido de Null", "Invalid use of Null"},
    {340, "No existe el elemento de la matriz de controles", "Control array element does not exist"},
    {360, "El objeto ya está cargado", "Object already loaded"},
    {362, "No se pueden descargar los controles creados en tiempo de diseño",
     "Can't unload controls created at design time"},
    {380, "Valor de propiedad no válido", "Invalid property value"},
    {384, "No se puede mover ni cambiar el tamaño de una ventana minimizada o maximizada",
     "A form can't be moved or sized while minimized or maximized"},
    {482, "Error de la impresora", "Printer error."},
    {3000, "Error del motor de base de datos", ""},
    {3021, "No hay ningún registro activo", "No current record."},
    {3024, "No se encontró el archivo de base de datos", ""},
    {3027, "No se puede actualizar: la base de datos es de sólo lectura", ""},
    {3044, "La ruta de acceso no es válida", ""},
    {3045, "La base de datos está en uso por otro programa", ""},
    {3061, "La consulta no recibió el número de valores que espera", ""},
    {3075, "Error de sintaxis en la consulta", ""},
    {3078, "El motor de base de datos no encuentra la tabla", ""},
    {3159, "El marcador no es válido", "Not a valid bookmark."},
    {3265, "No se encontró el elemento en esta colección", ""},
    {3343, "Formato de base de datos no reconocido", ""},
    {3420, "El objeto no es válido o ya no está definido", "Object invalid or no longer set."},
    {32755, "Se seleccionó Cancelar", "Cancel was selected."},
};
const ErrorText* findErrorText(int number)
{
    for (const ErrorText& t : kErrorTexts)
        if (t.number == number)
            return &t;
    return nullptr;
}
}  // namespace

QString errorDescription(int number)
{
    if (const ErrorText* t = findErrorText(number))
        return QString::fromUtf8(t->spanish);
    return QStringLiteral("Error definido por la aplicación o por el objeto");
}

QString errorReport(const base::Error& e)
{
    QString report = QStringLiteral("Error %1: %2.").arg(e.number()).arg(errorDescription(e.number()));
    const QString detail = QString::fromStdString(e.what()).trimmed();
    const ErrorText* t = findErrorText(e.number());
    if (!detail.isEmpty() && !(t && detail == QLatin1String(t->english)))
        report += QStringLiteral(" (") + detail + QLatin1Char(')');
    return report;
}

void dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const ProgramEnded&) {
        // test mode only: End() was observed; the handler stops here.
    } catch (const base::Error& e) {
        MsgBox(errorReport(e), 16);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error: falla interna del programa. (") + QString::fromStdString(e.what()) +
                   QLatin1Char(')'),
               16);
    }
}

void End()
{
    ts().ended = true;
    if (g_testMode)
        throw ProgramEnded{};
    settingsStore().sync();
    std::fflush(nullptr);
    std::_Exit(0);
}

// ---- test hooks ----
namespace testing {
void reset()
{
    ts() = TestState{};
}
void answerNext(int answer) { ts().answers.push_back(answer); }
void chooseFileNext(std::optional<QString> path) { ts().files.push_back(std::move(path)); }
const std::vector<Message>& messages() { return ts().messages; }
int beeps() { return ts().beeps; }
bool endCalled() { return ts().ended; }
int pendingAnswers() { return static_cast<int>(ts().answers.size()); }
void clearSettings()
{
    settingsStore().clear();
    settingsStore().sync();
}
QSize messageBoxSize(const QString& text, int style, const QString& title)
{
    QMessageBox box(QApplication::activeWindow());
    fillMessageBox(box, text, style, title.isEmpty() ? App::Title() : title);
    box.show();
    QApplication::processEvents();
    const QSize size = box.frameGeometry().size();
    box.hide();
    return size;
}
void noteWrappedFits(bool on) { ts().noteFits = on; }
const std::vector<std::pair<QString, int>>& wrappedFits() { return ts().fits; }
void wrappedFit(const QString& caption, int widthPx)
{
    if (ts().noteFits)
        ts().fits.emplace_back(caption, widthPx);
}
bool takeFileChoice(std::optional<QString>& out)
{
    if (ts().files.empty())
        return false;
    out = ts().files.front();
    ts().files.pop_front();
    return true;
}
}  // namespace testing

}  // namespace rt
