#pragma once
// The window runtime's services that are not windows or controls: the program's folder, title
// and version; twips; fonts; message boxes, the file dialog, the beep and the clipboard; per-user
// settings; errors that a procedure ignores; ending the program. Tests script every modal answer
// and see every message and beep through rt::testing.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/Error.h"

class QApplication;
class QCursor;
class QFileDialog;
class QWidget;

namespace rt {

using base::Error;

// ---- start ----
// Environment the program needs before the QApplication exists: fixed font DPI, no high-DPI
// scaling.
void prepareEnvironment();
// Called once the QApplication exists: loads Qt's own Spanish texts (dialogs, context menus),
// whatever the user's locale, since the whole program speaks Spanish. testMode: message boxes and
// dialogs take scripted answers, End() throws ProgramEnded instead of stopping the process.
void initialize(QApplication& app, bool testMode);
bool isTestMode();

// ---- the program ----
namespace App {
QString Path();                         // the program's folder, without a trailing separator
void setPath(const QString& folder);    // tests: a temporary program folder
QString Title();                        // "VELMORA TORVA"
int Major();
int Minor();
int Revision();
}  // namespace App

// ---- lengths: the layout code works in twips (1440 per inch); the screen has 15 per pixel ----
inline constexpr double TwipsPerPixel = 15.0;
int toPixels(double twips);
double toTwips(int pixels);
namespace Screen {
int widthPixels();                      // the screen's width in pixels
void setWidthPixelsForTest(int px);     // 0: back to the real screen
double Width();                         // twips
double Height();                        // twips
}  // namespace Screen

// ---- colours: red + 256 * green + 65536 * blue; values from 0x80000000 are system colours ----
using Color = long long;
QColor toQColor(Color c);
Color rgb(int r, int g, int b);
inline constexpr Color vbWhite = 0xFFFFFF;
inline constexpr Color vbBlack = 0;
inline constexpr Color vbButtonFace = 0x8000000FLL;
inline constexpr Color vbButtonText = 0x80000012LL;
inline constexpr Color vbWindowBackground = 0x80000005LL;
inline constexpr Color vbWindowText = 0x80000008LL;

// ---- fonts: one substitution table, fixed kerning and hinting, sizes at 96 dots per inch ----
struct FontSpec {
    QString name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};
size_t qHash(const FontSpec& s, size_t seed = 0);

// The windows' bold captions (headings, titles, buttons): the default font in bold.
inline const FontSpec kBoldFont{.bold = true};

// What the windows work out again and again for the same input (a font, a text measured, a
// picture drawn) is kept for the run: `make()` runs once for each key, and beyond `bound` keys
// everything kept is let go, so memory stays bounded whatever the program shows. The reference
// stays good until the next call with the same table.
// Where entries differ much in size (texts of any length), `sizeOf(key, value)` weighs each one
// and everything is let go too when the kept entries would weigh more than `sizeBound` together;
// `keptSize` is the table's running weight.
template <class Key, class Value, class Make, class SizeOf>
const Value& keptForRun(QHash<Key, Value>& kept, qsizetype& keptSize, Key key, qsizetype bound,
                        qsizetype sizeBound, Make make, SizeOf sizeOf)
{
    if (const auto it = kept.constFind(key); it != kept.cend())
        return *it;
    Value value = make();
    const qsizetype size = sizeOf(key, value);
    if (kept.size() >= bound || keptSize + size > sizeBound) {
        kept.clear();
        keptSize = 0;
    }
    keptSize += size;
    return *kept.insert(std::move(key), std::move(value));
}
template <class Key, class Value, class Make>
const Value& keptForRun(QHash<Key, Value>& kept, Key key, qsizetype bound, Make make)
{
    qsizetype unweighed = 0;
    return keptForRun(kept, unweighed, std::move(key), bound, 0, make,
                      [](const Key&, const Value&) { return qsizetype(0); });
}
QString substituteFontFamily(const QString& name);
QFont makeFont(const FontSpec& spec);
// Advance of a text's widest line in a font, in the font's pixels ('\r' is ignored). The windows
// and the printer measure the same texts again and again: every width is kept for the run
// (within a bound), in one table for both.
double widestLineAdvance(const QFont& font, const QString& text);
// Width and height in twips of a text in a font (one line; height of one line for empty text).
double textWidthTwips(const FontSpec& spec, const QString& text);
double textHeightTwips(const FontSpec& spec, const QString& text);

// ---- mouse pointers: 0 default, 11 hourglass, 13 arrow and hourglass, 99 the pointing hand ----
inline constexpr int vbDefault = 0;
inline constexpr int vbHourglass = 11;
inline constexpr int vbArrowHourglass = 13;
inline constexpr int vbCustom = 99;
void applyPointer(QWidget* w, int pointer);
QCursor pointingHandCursor();

// ---- message boxes ----
// Styles: 0 OK; 16 OK with stop; 36 Yes/No question; 48 OK warning; 52 Yes/No warning.
// Answers: 1 OK, 2 Cancel, 6 Yes, 7 No.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;
int MsgBox(const QString& text, int style = 0, const QString& title = QString());
// A path as a message names it: whole when it is of a usual length; a longer one (a settings
// line gone wrong, more than any system lets a path be) by its start and its end with an
// ellipsis between, so that the message shows at once and fits the screen.
QString pathInMessage(const QString& path);
void Beep();

// The file-open dialog: the chosen full path; a cancel raises error 32755.
// filter: "Description|pattern|Description|pattern" pairs.
QString ShowOpen(const QString& filter, const QString& title = QString());
// The choices of that filter as the dialog offers them: "Description (patterns)". The pattern
// "*.*" stands for every file, also a file without an extension.
QStringList fileDialogFilters(const QString& filter);
// The file-open dialog ShowOpen shows, not yet shown: Qt's own dialog, in Spanish also where Qt
// would write a date in the system's language.
std::unique_ptr<QFileDialog> makeOpenDialog(const QString& filter, const QString& title, QWidget* parent = nullptr);

// ---- clipboard ----
namespace Clipboard {
QString GetText();
void SetText(const QString& text);
void Clear();
}  // namespace Clipboard

// ---- per-user settings (application, section, key) ----
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

// ---- errors ----
// Runs one step of a procedure that ignores errors: a failing step is skipped.
void tryStep(const std::function<void()>& step);
// Runs an event handler called by Qt: End() and untrapped errors stop here (an untrapped error is
// reported to the user), never unwinding through Qt.
void dispatch(const std::function<void()>& handler);
// The Spanish description of an error number ("Valor de propiedad no válido").
QString errorDescription(int number);
// How an error is told to the user: "Error <n>: <Spanish description>.", followed, in
// parentheses, by the English detail of the part that raised it when that tells more than the
// number does (the database engine's message, a file's path).
QString errorReport(const base::Error& e);

// ---- ending the program ----
// Thrown by End() in test mode; deliberately not a std::exception so that error traps never
// catch it.
struct ProgramEnded {};
// Stops the program at once: no further handler runs. Settings already saved stay saved.
[[noreturn]] void End();

// ---- the hooks tests use ----
namespace testing {
struct Message {
    QString text;
    int style;
    QString title;
};
void reset();                                   // clears answers and logs
void answerNext(int answer);                    // next message box's answer
void chooseFileNext(std::optional<QString> path);  // next file dialog: a path, or nullopt = Cancel
const std::vector<Message>& messages();
int beeps();
bool endCalled();
int pendingAnswers();                           // scripted answers not used yet
void clearSettings();                           // empties the per-user settings store
// The size a message box takes on the screen, laid out and shown as MsgBox shows it to the user
// (and hidden again).
QSize messageBoxSize(const QString& text, int style = 0, const QString& title = QString());
// Each wrapped caption an auto-sized label fits itself to, with the width in pixels it wraps in,
// noted while noting is on (reset turns it off and forgets them).
void noteWrappedFits(bool on);
const std::vector<std::pair<QString, int>>& wrappedFits();
// Used by the runtime itself.
bool takeFileChoice(std::optional<QString>& out);
void wrappedFit(const QString& caption, int widthPx);
}  // namespace testing

}  // namespace rt
