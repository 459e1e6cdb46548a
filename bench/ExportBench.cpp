// Exports 10,000 television notices with full antenna lists to an electronic file as the program
// does, beside `sqlite3 DB .dump` of the same database into a file. Each measurement in a process
// of its own; medians of seven alternating rounds.
//   export_bench [notices]     (default: 10000)
#include "app/core/NoticeExport.h"
#include "app/core/NoticeGrid.h"
#include "BenchNotices.h"
#include "ChildRun.h"
#include "Figures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Seven rounds give seven times per kind, and median sorts them and takes index 7 / 2 = 3, the
// fourth.
constexpr int kRounds = 7;

// The database opened and listed as File > OpenDB does, then the export alone timed.
int exportChild(const std::string& path, const std::string& exportPath)
{
    bench::SilentPrompter prompter;
    app::AppState state;
    app::GridRows rows;
    if (!database::OpenDB(path, state.dbConnection, prompter.report()) ||
        !app::loadGridRows(state.dbConnection, rows))
        return 1;
    app::buildNtcIndex(state, rows);
    bool ok = false;
    // Only the export is timed; opening the database, loading the grid rows and building the index
    // happen before the clock starts.
    const double seconds = bench::timed([&] { ok = app::writeDBToElectFile(exportPath, state, prompter); });
    std::fputs(bench::figures({seconds}).c_str(), stdout);
    // Any message shown through the prompter, a warning for instance, fails the child even when
    // the export itself succeeded.
    return ok && prompter.shown == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The parent runs this same program with exactly "--export DB FILE" for each export
    // measurement.
    if (argc == 4 && std::string(argv[1]) == "--export")
        return exportChild(argv[2], argv[3]);
    const int notices = argc > 1 ? std::atoi(argv[1]) : 10000;
    bench::SilentPrompter prompter;
    const std::string path = bench::noticeDatabase("ostrel-export-bench", notices, prompter);
    if (path.empty())
        return 1;
    const std::string exportPath = app::exportNameFor(path);
    const std::string dumpPath = path + ".sql";

    std::vector<double> exports, dumps;
    bool ok = true;
    for (int round = 0; round < kRounds && ok; ++round) {
        for (int step = 0; step < 2; ++step) {
            // Alternates which step goes first: in even rounds step 0 is the export, in odd rounds
            // step 0 is the dump, e.g. round 1 step 0 gives false == false, so it is the dump.
            if ((step == 0) == (round % 2 == 0)) {
                const bench::ChildRun run = bench::runChild({bench::self(), "--export", path, exportPath});
                const std::vector<double> figures = bench::readFigures(run.out);
                // Once ok turns false it stays false, and the outer loop's condition stops any
                // further round.
                ok = ok && run.ok && !figures.empty();
                exports.push_back(figures.empty() ? 0 : figures[0]);
            } else {
                // The dump is timed as the whole sqlite3 process from the parent, startup
                // included, with its SQL written to dumpPath rather than captured.
                const bench::ChildRun run = bench::runChild({"sqlite3", path, ".dump"}, dumpPath);
                ok = ok && run.ok;
                dumps.push_back(run.wallSeconds);
            }
        }
    }
    if (!ok) {
        std::fprintf(stderr, "an export or a dump failed (is the sqlite3 shell installed?)\n");
        return 1;
    }
    const double ex = bench::median(exports), du = bench::median(dumps);
    std::printf("export %d notices (%s MB): %s s; sqlite3 .dump of the database (%s MB of SQL) %s s; ratio %s\n",
                notices, bench::fixed(double(std::filesystem::file_size(exportPath)) / 1e6, 1).c_str(),
                bench::fixed(ex, 3).c_str(), bench::fixed(double(std::filesystem::file_size(dumpPath)) / 1e6, 1).c_str(),
                bench::fixed(du, 3).c_str(), bench::fixed(ex / du, 2).c_str());
    for (const std::string& file : {path, exportPath, dumpPath})
        std::filesystem::remove(file);
    return 0;
}
