// Speed of the program's user actions on a database of a real guidebook's size.
//
// Each action is driven through the controls a user touches (welcome page buttons, the index's
// scroll bar and guide buttons, the search window, the guide page's buttons) and timed until the
// posted events are drained, so the time covers the queries, the window build, the layout and
// the painting of the offscreen screen. Beside each action runs its floor: the same SQL run
// directly on SQLite, every value of every row read (for the start: the program's own opening
// and check of the database). A table of both and their ratio closes the run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>
#include <typeinfo>
#include <vector>

#include "DatabaseBuilder.h"
#include "frame/General.h"
#include "frame/frmMain.h"
#include "frame/frmWelcome.h"
#include "guides/frmGreenBox.h"
#include "guides/frmGuide.h"
#include "guides/frmGuidePage.h"
#include "lookup/frmFind.h"
#include "lookup/frmPages.h"
#include "lookup/frmSummary.h"
#include "runtime/Form.h"
#include "runtime/PrinterSurface.h"
#include "runtime/Runtime.h"
#include "tables/frmGreen.h"
#include "tables/frmWater.h"

namespace {

constexpr int kPageRows = 15;
constexpr int kHistoryRows = 1000;  // history rows of the generated database

QString g_programDir;               // holds the database, the settings file and the PDF output
double g_coldStartMs = 0;

// ---------------------------------------------------------------------------------------------
// Driving the program

// What the event loop still has to do after a handler returns: deferred deletes, layout,
// painting.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// One timed user action and what the event loop does after it. Kept out of line so that a
// profiler can collect exactly the measured part (valgrind --toggle-collect='*userAction*').
__attribute__((noinline)) void userAction(const std::function<void()>& action)
{
    action();
    settle();
}

// Runs the program's start: splash, main window, database check, welcome page.
void startProgram()
{
    General::Main();
    settle();
}

// Every window the program has open, the main one included, goes away; the shared state is as
// before a start.
void stopProgram()
{
    rt::Forms::destroyAllForTest();
    General::resetForTest();
    rt::testing::reset();
    settle();
}

frmWelcome& welcome()
{
    frmWelcome* w = rt::Forms::find<frmWelcome>();
    if (!w)
        throw std::runtime_error("the welcome page is not open");
    return *w;
}

// Unloads every child and tool window but the welcome page, newest first.
void closeWindows()
{
    rt::testing::reset();
    std::vector<rt::Form*> forms = rt::Forms::loaded();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        rt::Form* f = *it;
        if (f == General::g_MainForm || f == rt::Forms::find<frmWelcome>())
            continue;
        rt::Forms::Unload(*f);
    }
    settle();
}

template <class F>
F& loaded()
{
    F* f = rt::Forms::find<F>();
    if (!f)
        throw std::runtime_error(std::string("an expected window did not open: ") + typeid(F).name());
    return *f;
}

// The index row whose guide button opens a page with distances and asks nothing: toxic by
// inhalation, not water-reactive, no polymerization warning. Pages forward until one shows.
int pickToxicRow(frmPages& pages)
{
    for (int page = 0; page < 50; ++page) {
        for (int i = 0; i < kPageRows; ++i) {
            if (pages.lblReaction[i].Caption() == "RIT" && pages.lblDWRM[i].Caption().isEmpty() &&
                !pages.cmdGuide[i].Caption().endsWith('P') && pages.cmdGuide[i].Visible())
                return i;
        }
        pages.vscData.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        settle();
    }
    throw std::runtime_error("no toxic material without questions in the index");
}

// Opens the number index and a guide page from a toxic row: the page carries its distances row.
frmGuidePage& openPageWithDistances()
{
    closeWindows();
    welcome().cmdIDNumber.press();
    settle();
    frmPages& pages = loaded<frmPages>();
    pages.cmdGuide[pickToxicRow(pages)].press();
    settle();
    frmGuidePage& page = loaded<frmGuidePage>();
    if (!page.cmdIIPAD.Visible())
        throw std::runtime_error("the guide page has no distances button");
    return page;
}

// The history back to the rows of the generated database; nothing is written when there is
// nothing to take away.
void trimHistory()
{
    const engine::Query extra("SELECT count(*) AS n FROM Summary WHERE Key > ?", {kHistoryRows});
    if (General::g_db.OpenRecordset(extra).Field("n").toLongLong() > 0)
        General::g_db.Execute(engine::Query("DELETE FROM Summary WHERE Key > ?", {kHistoryRows}));
}

// ---------------------------------------------------------------------------------------------
// Floors: the same SQL straight on SQLite

// The queries each action ran, stored by the action for its floor.
std::map<std::string, std::vector<engine::Query>> g_floorQueries;

void bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.isNull()) {
        sqlite3_bind_null(st, index);
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
               v.typeId() == QMetaType::Short || v.typeId() == QMetaType::Bool) {
        sqlite3_bind_int64(st, index, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(st, index, v.toDouble());
    } else {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text64(st, index, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
}

// Prepares, binds, steps and reads every value of every row; returns the number of rows.
long long runRaw(sqlite3* db, const engine::Query& q)
{
    const QByteArray sql = engine::translateSql(q.sql).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("floor query: ") + sqlite3_errmsg(db));
    for (int i = 0; i < q.params.size(); ++i)
        bindValue(st, i + 1, q.params[i]);
    long long rows = 0;
    long long bytes = 0;
    const int columns = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: bytes += sqlite3_column_int64(st, c) & 1; break;
            case SQLITE_FLOAT: bytes += sqlite3_column_double(st, c) > 0; break;
            case SQLITE_NULL: break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                bytes += sqlite3_column_bytes(st, c);
            }
        }
        ++rows;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("floor query: ") + sqlite3_errmsg(db));
    benchmark::DoNotOptimize(bytes);
    return rows;
}

void floorOf(benchmark::State& state, const std::string& action)
{
    const auto it = g_floorQueries.find(action);
    if (it == g_floorQueries.end()) {
        state.SkipWithError("the floor needs its action to run first");
        return;
    }
    sqlite3* db = General::g_db.handle();
    long long rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const engine::Query& q : it->second)
            rows += runRaw(db, q);
    }
    state.counters["rows"] = double(rows);
}

// The start's floor: what the start does with the database, through the program's own routines:
// the file opened on a new connection (its schema read) and the tables checked as the start
// checks them.
void startupFloor(benchmark::State& state)
{
    frmMain* mainForm = General::g_MainForm;
    if (!mainForm) {
        state.SkipWithError("the program is not started");
        return;
    }
    for (auto _ : state) {
        General::g_db = engine::Database::open(General::g_DatabasePath);
        if (!mainForm->valid_database()) {
            state.SkipWithError("the database check failed");
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The actions

void startup(benchmark::State& state)
{
    closeWindows();
    for (auto _ : state) {
        state.PauseTiming();
        stopProgram();
        state.ResumeTiming();
        userAction([] { General::Main(); });
    }
    if (!rt::Forms::isLoaded<frmWelcome>() || !rt::testing::messages().empty())
        state.SkipWithError("the start did not reach the welcome page silently");
}

// The welcome page button of an index view; the query the view runs is its floor.
void openIndex(benchmark::State& state, const std::string& name, int which)
{
    closeWindows();
    rt::CommandButton& button = which == 0   ? welcome().cmdIDNumber
                                : which == 1 ? welcome().cmdMaterial
                                             : welcome().cmdChemWeap;
    for (auto _ : state)
        userAction([&] { button.press(); });
    state.counters["rows"] = General::g_rsPages.RecordCount();
    g_floorQueries[name] = {General::g_SQL_Pages};
}

// One scroll bar action on an open list, timed; before each (untimed) the bar goes back to the
// middle of the list, or to its top when the action goes to the last page.
void pageList(benchmark::State& state, QScrollBar* bar, QAbstractSlider::SliderAction action)
{
    const int start = bar->maximum() / 2;
    for (auto _ : state) {
        state.PauseTiming();
        bar->setValue(action == QAbstractSlider::SliderToMaximum ? 0 : start);
        settle();
        state.ResumeTiming();
        userAction([&] { bar->triggerAction(action); });
    }
}

// Paging the number index with its scroll bar: one row, one page, to the last page.
void pageIndex(benchmark::State& state, const std::string& name, QAbstractSlider::SliderAction action)
{
    closeWindows();
    welcome().cmdIDNumber.press();
    settle();
    pageList(state, loaded<frmPages>().vscData.bar(), action);
}

// A search by name in one match mode (0 contains, 1 is, 2 begins with), or by guide.
void search(benchmark::State& state, const std::string& name, int mode, const QString& text)
{
    closeWindows();
    welcome().cmdIDNumber.press();
    settle();
    loaded<frmPages>().cmdFind.press();
    settle();
    frmFind& find = loaded<frmFind>();
    // A user types into the search window once it is on the screen: on an X display the window
    // manager maps it some milliseconds after it is shown, and that mapping and its first paint
    // are not part of pressing Buscar.
    if (!QTest::qWaitForWindowExposed(find.window()))
        state.SkipWithError("the search window did not come on the screen");
    find.cmdClear.press();
    settle();
    if (mode < 3) {
        QTest::keyClicks(find.txtFindMat.edit(), text);
        find.cboMatch.setListIndex(mode);
    } else {
        QTest::keyClicks(find.txtFindGuide.edit(), text);
    }
    settle();
    for (auto _ : state) {
        userAction([&] { find.cmdFindIt.press(); });
    }
    state.counters["rows"] = General::g_rsPages.RecordCount();
    if (!rt::testing::messages().empty() || General::g_rsPages.RecordCount() == 0)
        state.SkipWithError("the search found nothing or asked something");
    g_floorQueries[name] = {General::g_SQL_Pages};
}

// A guide page from the guide chooser: the page's sentences read, its labels built and laid out.
void openGuideFromChooser(benchmark::State& state, const std::string& name)
{
    closeWindows();
    welcome().cmdGuide.press();
    settle();
    frmGuide& chooser = loaded<frmGuide>();
    const int button = 17;  // guide 128
    for (auto _ : state) {
        userAction([&] { chooser.cmdGuide[button].press(); });
    }
    state.counters["labels"] = loaded<frmGuidePage>().lastLabelIndex + 1;
    g_floorQueries[name] = {General::g_SQL_GuidePage};
}

// A guide page from an index row: the page, its material line and distances button, and the
// history row written.
void openGuideFromIndex(benchmark::State& state, const std::string& name)
{
    closeWindows();
    welcome().cmdIDNumber.press();
    settle();
    frmPages& pages = loaded<frmPages>();
    const int row = pickToxicRow(pages);
    const QString id = pages.lblID[row].Caption();
    const QString material = pages.txtMaterial[row].Text();
    for (auto _ : state) {
        userAction([&] { pages.cmdGuide[row].press(); });
    }
    trimHistory();
    if (!loaded<frmGuidePage>().cmdIIPAD.Visible())
        state.SkipWithError("the page has no distances button");
    g_floorQueries[name] = {General::g_SQL_GuidePage,
                            engine::Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, ?, ?)",
                                          {id, material, QString("0"), QString("1")})};
}

void floorWithHistoryWrite(benchmark::State& state, const std::string& action)
{
    floorOf(state, action);
    trimHistory();
}

// The distances box of a guide page opened for a toxic material.
void openDistancesBox(benchmark::State& state, const std::string& name)
{
    frmGuidePage& page = openPageWithDistances();
    for (auto _ : state) {
        userAction([&] { page.cmdIIPAD.press(); });
    }
    loaded<frmGreenBox>();
    trimHistory();
    g_floorQueries[name] = {page.cmdIIPAD_query};
}

// The distances table from the welcome page.
void openDistancesTable(benchmark::State& state, const std::string& name)
{
    closeWindows();
    for (auto _ : state) {
        userAction([&] { welcome().cmdDistances.press(); });
    }
    state.counters["rows"] = General::g_rsGreen.RecordCount();
    g_floorQueries[name] = {General::g_SQL_Green};
}

void pageDistancesTable(benchmark::State& state, const std::string& name, QAbstractSlider::SliderAction action)
{
    closeWindows();
    welcome().cmdDistances.press();
    settle();
    pageList(state, loaded<frmGreen>().vscData.bar(), action);
}

// The history of 1,000 rows from the welcome page.
void openHistory(benchmark::State& state, const std::string& name)
{
    closeWindows();
    trimHistory();
    for (auto _ : state) {
        userAction([&] { welcome().cmdSummary.press(); });
    }
    state.counters["rows"] = General::g_rsSummary.RecordCount();
    if (!rt::Forms::isLoaded<frmSummary>())
        state.SkipWithError("the history did not open");
    g_floorQueries[name] = {General::g_SQL_Summary};
}

void pageHistory(benchmark::State& state, const std::string& name)
{
    closeWindows();
    trimHistory();
    welcome().cmdSummary.press();
    settle();
    pageList(state, loaded<frmSummary>().vscData.bar(), QAbstractSlider::SliderPageStepAdd);
}

// Printing a guide page with its distances page: on the recording surface or to a PDF file.
void printGuide(benchmark::State& state, const std::string& name, bool pdf)
{
    frmGuidePage& page = openPageWithDistances();
    const QString pdfPath = QDir(g_programDir).filePath("guia.pdf");
    size_t pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<rt::RecordingPrinter> recorder;
        if (pdf)
            rt::testing::printerPdfNext(pdfPath);
        else
            recorder = rt::testing::printerRecordNext();
        state.ResumeTiming();
        userAction([&] { page.cmdPrint.press(); });
        if (recorder)
            pages = recorder->pages().size();
    }
    trimHistory();
    if (!rt::testing::messages().empty())
        state.SkipWithError("printing reported a failure");
    if (!pdf)
        state.counters["pages"] = double(pages);
    g_floorQueries[name] = {page.cmdIIPAD_query};
}

// The water-reactive list from the welcome page.
void openWaterList(benchmark::State& state, const std::string& name)
{
    closeWindows();
    for (auto _ : state) {
        userAction([&] { welcome().cmdWater.press(); });
    }
    state.counters["rows"] = General::g_rsWater.RecordCount();
    g_floorQueries[name] = {General::g_SQL_Water};
}

// ---------------------------------------------------------------------------------------------
// Registration

const char* const kFloorSuffix = " [floor]";
const char* const kStartName = "start-up/to welcome page";

struct Action {
    std::string name;
    std::function<void(benchmark::State&)> run;
    std::function<void(benchmark::State&)> floor;  // empty: the action runs no SQL of its own
};

std::vector<Action> allActions()
{
    std::vector<Action> out;
    auto withFloor = [&](const std::string& name, auto action) {
        out.push_back({name, [=](benchmark::State& s) { action(s, name); },
                       [=](benchmark::State& s) { floorOf(s, name); }});
    };
    // Paging moves in the rows read when the list opened and runs no SQL: it has no floor.
    auto noFloor = [&](const std::string& name, auto action) {
        out.push_back({name, [=](benchmark::State& s) { action(s, name); }, nullptr});
    };
    using SA = QAbstractSlider;

    withFloor("index/number/open", [](auto& s, auto& n) { openIndex(s, n, 0); });
    withFloor("index/name/open", [](auto& s, auto& n) { openIndex(s, n, 1); });
    withFloor("index/chemical/open", [](auto& s, auto& n) { openIndex(s, n, 2); });
    noFloor("index/number/one row", [](auto& s, auto& n) { pageIndex(s, n, SA::SliderSingleStepAdd); });
    noFloor("index/number/one page", [](auto& s, auto& n) { pageIndex(s, n, SA::SliderPageStepAdd); });
    noFloor("index/number/last page", [](auto& s, auto& n) { pageIndex(s, n, SA::SliderToMaximum); });

    withFloor("search/name contains", [](auto& s, auto& n) { search(s, n, 0, "sodio"); });
    withFloor("search/name is", [](auto& s, auto& n) { search(s, n, 1, "Cloruro de sodio"); });
    withFloor("search/name begins with", [](auto& s, auto& n) { search(s, n, 2, "Nitrato"); });
    withFloor("search/guide", [](auto& s, auto& n) { search(s, n, 3, "128"); });

    withFloor("guide page/from chooser", openGuideFromChooser);
    out.push_back({"guide page/from index row", [](auto& s) { openGuideFromIndex(s, "guide page/from index row"); },
                   [](auto& s) { floorWithHistoryWrite(s, "guide page/from index row"); }});
    withFloor("guide page/distances box", openDistancesBox);

    withFloor("distances table/open", openDistancesTable);
    noFloor("distances table/one row", [](auto& s, auto& n) { pageDistancesTable(s, n, SA::SliderSingleStepAdd); });
    noFloor("distances table/one page", [](auto& s, auto& n) { pageDistancesTable(s, n, SA::SliderPageStepAdd); });

    withFloor("history/open 1000 rows", openHistory);
    noFloor("history/one page", pageHistory);

    withFloor("print/recording surface", [](auto& s, auto& n) { printGuide(s, n, false); });
    withFloor("print/PDF file", [](auto& s, auto& n) { printGuide(s, n, true); });

    // The two windows still changing most are measured last.
    withFloor("water list/open", openWaterList);
    out.push_back({kStartName, startup, startupFloor});
    return out;
}


// Runs an action; an error skips it with its message.
std::function<void(benchmark::State&)> guarded(std::function<void(benchmark::State&)> run)
{
    return [run](benchmark::State& s) {
        try {
            run(s);
        } catch (const std::exception& e) {
            s.SkipWithError(e.what());
        } catch (const rt::ProgramEnded&) {
            s.SkipWithError("the program ended");
        }
    };
}

void registerAll(const std::vector<Action>& actions)
{
    for (const Action& a : actions) {
        benchmark::RegisterBenchmark(a.name.c_str(), guarded(a.run))->Unit(benchmark::kMillisecond)->UseRealTime();
        if (a.floor)
            benchmark::RegisterBenchmark((a.name + kFloorSuffix).c_str(), guarded(a.floor))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
}

// ---------------------------------------------------------------------------------------------
// The figures and the closing table

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Measured {
    std::string name;
    std::vector<double> action, floor, first;  // ms of each repetition / fresh process
    std::vector<double> firstStart;               // ms to the welcome page of each fresh process
};
std::vector<Measured> g_table;

Measured& rowOf(const std::string& name)
{
    for (Measured& m : g_table)
        if (m.name == name)
            return m;
    g_table.push_back({name});
    return g_table.back();
}

std::string baseName(const benchmark::BenchmarkReporter::Run& run, bool* isFloor)
{
    std::string name = run.benchmark_name();
    const size_t slash = name.rfind("/real_time");
    if (slash != std::string::npos)
        name.erase(slash);
    const size_t floorLength = strlen(kFloorSuffix);
    *isFloor = name.size() > floorLength && name.compare(name.size() - floorLength, std::string::npos, kFloorSuffix) == 0;
    if (*isFloor)
        name.erase(name.size() - floorLength);
    return name;
}

double milliseconds(const benchmark::BenchmarkReporter::Run& run)
{
    return run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
           benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// The console report; every repetition of every action is kept for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            bool isFloor = false;
            Measured& m = rowOf(baseName(run, &isFloor));
            if (isFloor) {
                m.floor.push_back(milliseconds(run));
            } else {
                m.action.push_back(milliseconds(run));
            }
        }
    }
};

// In a fresh process: the one timed run of one action, kept silent.
class FirstRunReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (run.error_occurred) {
                error = run.error_message;
                continue;
            }
            ms = milliseconds(run);
        }
    }
    double ms = -1;
    std::string error;
};

const char* const kFirstRunOption = "--first-run=";
const char* const kDatabaseOption = "--database=";
const char* const kFirstRunsOption = "--first-runs=";

// Runs each measured action once in each of `count` fresh processes of this program, one after
// the other, and notes the times.
void measureFirstRuns(const QString& database, int count)
{
    const QString self = QCoreApplication::applicationFilePath();
    Measured* start = nullptr;
    for (Measured& m : g_table) {
        if (m.name == kStartName)
            start = &m;
        if (m.action.empty() || m.name == kStartName)
            continue;
        std::fprintf(stderr, "First run in fresh processes: %s\n", m.name.c_str());
        for (int i = 0; i < count; ++i) {
            QProcess child;
            child.start(self, {QString::fromStdString(kFirstRunOption + m.name), kDatabaseOption + database});
            child.waitForFinished(120000);
            const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
            const QStringList f = line.split(' ');
            if (f.size() != 3 || f[0] != "first-run") {
                std::fprintf(stderr, "  no figure: %s\n%s", qPrintable(line), child.readAllStandardError().constData());
                continue;
            }
            m.first.push_back(f[1].toDouble());
            m.firstStart.push_back(f[2].toDouble());
        }
    }
    // The start's first run is the start of each of those processes.
    if (start) {
        for (const Measured& m : g_table)
            start->first.insert(start->first.end(), m.firstStart.begin(), m.firstStart.end());
    }
}

void printTable(int repetitions, int firstRuns)
{
    std::FILE* out = stdout;
    std::fprintf(out, "\nStart of this process (QApplication to welcome page shown): %.1f ms\n", g_coldStartMs);
    std::fprintf(out, "\nms: medians of %d repetition(s) in this process, and of %d fresh process(es) for the first run.\n",
                 repetitions, firstRuns);
    std::fprintf(out, "first: the action as the first thing after the start, in a fresh process.\n\n");
    std::fprintf(out, "%-42s %10s %10s %10s %7s\n", "action", "repeated", "first", "floor", "ratio");
    for (const Measured& m : g_table) {
        if (m.action.empty())
            continue;
        const double action = median(m.action), first = median(m.first), floor = median(m.floor);
        char firstText[32] = "-", floorText[32] = "-", ratioText[32] = "-";
        if (first >= 0)
            std::snprintf(firstText, sizeof firstText, "%.2f", first);
        if (floor > 0) {
            std::snprintf(floorText, sizeof floorText, "%.3f", floor);
            std::snprintf(ratioText, sizeof ratioText, "%.1f", action / floor);
        }
        std::fprintf(out, "%-42s %10.2f %10s %10s %7s\n", m.name.c_str(), action, firstText, floorText, ratioText);
    }
    std::fflush(out);
}

std::string optionValue(int argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], option, strlen(option)) == 0)
            return argv[i] + strlen(option);
    return {};
}

// Our own options are taken out before Google Benchmark reads the rest.
void dropOption(int& argc, char** argv, const char* option)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], option, strlen(option)) != 0)
            argv[kept++] = argv[i];
    argc = kept;
    argv[argc] = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string firstRun = optionValue(argc, argv, kFirstRunOption);
    const std::string givenDatabase = optionValue(argc, argv, kDatabaseOption);
    const std::string firstRunsText = optionValue(argc, argv, kFirstRunsOption);
    const int firstRuns = firstRunsText.empty() ? 5 : std::max(0, std::atoi(firstRunsText.c_str()));
    for (const char* option : {kFirstRunOption, kDatabaseOption, kFirstRunsOption})
        dropOption(argc, argv, option);
    int repetitions = 1;
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], "--benchmark_repetitions=", 24) == 0)
            repetitions = std::max(1, std::atoi(argv[i] + 24));

    // Offscreen unless told otherwise (QT_QPA_PLATFORM=xcb with DISPLAY set measures on an X
    // display); the fresh processes inherit the choice.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    const QString config = QDir(scratch.path()).filePath("config");
    const QString runtime = QDir(scratch.path()).filePath("run");
    QDir().mkpath(config);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    g_programDir = QDir(scratch.path()).filePath("program");
    QDir().mkpath(g_programDir);

    // The database beside the program, where the first start looks for it. The fresh processes
    // get a copy of it as it was built, before any action wrote to the history.
    const QString database = QDir(g_programDir).filePath("duvoz2iz.mdb");
    const QString pristine = QDir(scratch.path()).filePath("built.mdb");
    if (givenDatabase.empty()) {
        std::fprintf(stderr, "Building the full-size database...\n");
        databuilder::buildFullSizeDatabase(pristine.toStdString(), 1);
    }
    if (!QFile::copy(givenDatabase.empty() ? pristine : QString::fromStdString(givenDatabase), database))
        return 1;

    // The start, timed once: from the application object to the welcome page on screen.
    QElapsedTimer cold;
    cold.start();
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    rt::initialize(app, /*testMode=*/true);
    rt::App::setPath(g_programDir);
    rt::testing::reset();
    rt::testing::clearSettings();
    General::resetForTest();
    try {
        startProgram();
    } catch (const rt::ProgramEnded&) {
        std::fprintf(stderr, "The program ended at its start.\n");
        return 1;
    }
    g_coldStartMs = double(cold.nsecsElapsed()) / 1e6;

    const std::vector<Action> actions = allActions();
    if (!firstRun.empty()) {
        // A fresh process: the named action, its first run only.
        const auto it = std::find_if(actions.begin(), actions.end(), [&](const Action& a) { return a.name == firstRun; });
        if (it == actions.end()) {
            std::fprintf(stderr, "No action named \"%s\".\n", firstRun.c_str());
            return 2;
        }
        benchmark::RegisterBenchmark(it->name.c_str(), guarded(it->run))->Iterations(1)->Repetitions(1)->UseRealTime();
        int noArgs = 1;
        benchmark::Initialize(&noArgs, argv);
        FirstRunReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        if (reporter.ms < 0) {
            std::fprintf(stderr, "%s: %s\n", firstRun.c_str(), reporter.error.c_str());
            return 1;
        }
        std::printf("first-run %.4f %.2f\n", reporter.ms, g_coldStartMs);
        std::fflush(stdout);
        stopProgram();
        return 0;
    }

    registerAll(actions);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    stopProgram();
    if (firstRuns > 0)
        measureFirstRuns(givenDatabase.empty() ? pristine : QString::fromStdString(givenDatabase), firstRuns);
    printTable(repetitions, firstRuns);
    return 0;
}
