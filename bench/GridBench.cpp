// Opens a database of 100,000 television notices with full antenna lists as File > OpenDB does,
// the grid filled and painted (offscreen), beside the grid's query alone with every cell fetched
// as text. Each measurement in a process of its own; medians of seven alternating rounds.
//   grid_bench [notices]     (default: 100000)
#include "app/core/NoticeGrid.h"
#include "app/window/OstrelStartup.h"
#include "BenchNotices.h"
#include "ChildRun.h"
#include "Figures.h"

#include <QApplication>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 7;

class PickingPrompter : public bench::SilentPrompter {
public:
    std::optional<std::string> picked;
    std::optional<std::string> pickOpenFile(const std::string&) override { return picked; }
};

// File > OpenDB in a window already shown, until the grid is painted.
int openChild(int argc, char* argv[], const std::string& path, int notices)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PickingPrompter prompter;
    app::OstrelStartup window(prompter, database::templatePath());
    window.show();
    application.processEvents();
    prompter.picked = path;
    const double seconds = bench::timed([&] {
        window.mnuFileOpenDB_Click();
        application.processEvents();
    });
    const bool ok = window.state().ntcCount == notices && prompter.shown == 0;
    window.close();
    std::fputs(bench::figures({seconds}).c_str(), stdout);
    return ok ? 0 : 1;
}

// The database opened as the program opens it (one thread using the connection, as the bulk
// insert opens it) and the grid's query run, every cell fetched as text.
int queryChild(const std::string& path, int notices)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int rows = 0;
    std::size_t bytes = 0;
    const double seconds = bench::timed([&] {
        const std::string sql = database::ntcGridQuery();
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < database::kGridColumns; ++c) {
                sqlite3_column_text(st, c);
                bytes += std::size_t(sqlite3_column_bytes(st, c));
            }
            ++rows;
        }
        sqlite3_finalize(st);
    });
    sqlite3_close(db);
    std::fputs(bench::figures({seconds, double(bytes)}).c_str(), stdout);
    return rows == notices ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string(argv[1]) == "--open")
        return openChild(argc, argv, argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "--query")
        return queryChild(argv[2], std::atoi(argv[3]));
    const int notices = argc > 1 ? std::atoi(argv[1]) : 100000;
    bench::SilentPrompter prompter;
    const std::string path = bench::noticeDatabase("ostrel-grid-bench", notices, prompter);
    if (path.empty())
        return 1;

    std::vector<double> opens, queries, peaks;
    bool ok = true;
    for (int round = 0; round < kRounds && ok; ++round) {
        for (int step = 0; step < 2; ++step) {
            const bool opening = (step == 0) == (round % 2 == 0);
            const bench::ChildRun run =
                bench::runChild({bench::self(), opening ? "--open" : "--query", path, std::to_string(notices)});
            const std::vector<double> figures = bench::readFigures(run.out);
            ok = run.ok && !figures.empty();
            if (ok)
                (opening ? opens : queries).push_back(figures[0]);
            if (ok && opening)
                peaks.push_back(run.peakMb);
        }
    }
    std::filesystem::remove(path);
    if (!ok) {
        std::fprintf(stderr, "an open or a query failed\n");
        return 1;
    }
    const double open = bench::median(opens), query = bench::median(queries);
    std::printf("open a database of %d notices and paint its grid: %s s (peak memory %s MB); the grid query alone "
                "%s s; ratio %s\n",
                notices, bench::fixed(open, 3).c_str(), bench::fixed(bench::median(peaks), 1).c_str(),
                bench::fixed(query, 3).c_str(), bench::fixed(open / query, 2).c_str());
    return 0;
}
