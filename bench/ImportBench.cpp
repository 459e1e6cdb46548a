// Imports generated notice files of television notices with full antenna lists through the
// same code as File > OpenTxt, and beside it inserts the very rows the import stored into a
// fresh copy of the template in one transaction with prepared statements. Median of five
// alternating rounds, the sizes taking turns, every measurement in a process of its own, whose
// peak memory is kept too.
//   import_bench [notices...]     (default: 10000 40000 100000)
#include "app/core/NoticeImport.h"
#include "database/DbConnection.h"
#include "BenchNotices.h"
#include "ChildRun.h"
#include "Figures.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kRounds = 5;

class NoStatus : public app::StatusLine {
public:
    void setStatus(const std::string& text) override { m_text = text; }
    std::string status() const override { return m_text; }

private:
    std::string m_text;
};

using Value = std::variant<std::monostate, sqlite3_int64, double, std::string>;

// The rows held at a time between reading and inserting them.
constexpr std::size_t kChunkValues = 1 << 20;

std::vector<std::string> tableNames(sqlite3* db)
{
    std::vector<std::string> names;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return names;
}

// The tables the import added rows to: those the template leaves empty.
std::vector<std::string> importedTables(sqlite3* db)
{
    sqlite3* templ = nullptr;
    sqlite3_open_v2(database::templatePath().c_str(), &templ, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> tables;
    for (const std::string& name : tableNames(db)) {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(templ, ("SELECT count(*) FROM \"" + name + "\"").c_str(), -1, &count, nullptr);
        if (sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int64(count, 0) == 0)
            tables.push_back(name);
        sqlite3_finalize(count);
    }
    sqlite3_close(templ);
    return tables;
}

// Up to kChunkValues values of the next rows of `st`, row after row; false at the end, which
// `done` keeps (a statement stepped again after its end starts again).
bool readChunk(sqlite3_stmt* st, int columns, std::vector<Value>& values, bool& done)
{
    values.clear();
    while (!done && values.size() < kChunkValues) {
        if (sqlite3_step(st) != SQLITE_ROW) {
            done = true;
            break;
        }
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: values.emplace_back(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: values.emplace_back(sqlite3_column_double(st, c)); break;
            case SQLITE_NULL: values.emplace_back(std::monostate{}); break;
            default: values.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            }
        }
    }
    return !values.empty();
}

// A fresh copy of the template, opened as the program opens it, every row of `from` that the
// import added inserted in one transaction with one prepared statement per table, and closed.
// Only that is timed: the rows are read from `from` a chunk at a time in between.
bool bulkInsert(const std::string& from, const std::string& path, double& seconds, std::size_t& rows)
{
    sqlite3* source = nullptr;
    sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    const std::vector<std::string> tables = importedTables(source);
    bench::SilentPrompter prompter;
    sqlite3* db = nullptr;
    auto start = std::chrono::steady_clock::now();
    const auto lap = [&] {
        const auto now = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(now - start).count();
        start = now;
    };
    bool ok = database::copyTemplateDB(path, prompter.report()) &&
              sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; BEGIN", nullptr, nullptr,
                           nullptr) == SQLITE_OK;
    std::vector<Value> values;
    for (const std::string& table : tables) {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(source, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &read, nullptr);
        const int columns = sqlite3_column_count(read);
        std::string marks;
        for (int c = 0; c < columns; ++c)
            marks += c ? ", ?" : "?";
        sqlite3_stmt* st = nullptr;
        lap();
        ok = ok && sqlite3_prepare_v2(db, ("INSERT INTO \"" + table + "\" VALUES (" + marks + ")").c_str(), -1, &st,
                                      nullptr) == SQLITE_OK;
        for (bool done = false;;) {
            lap();  // the reading is not timed
            const bool more = readChunk(read, columns, values, done);
            start = std::chrono::steady_clock::now();
            if (!more)
                break;
            for (std::size_t at = 0; ok && at < values.size(); at += std::size_t(columns)) {
                for (int c = 0; c < columns; ++c) {
                    const Value& v = values[at + std::size_t(c)];
                    if (const auto* i = std::get_if<sqlite3_int64>(&v))
                        sqlite3_bind_int64(st, c + 1, *i);
                    else if (const auto* d = std::get_if<double>(&v))
                        sqlite3_bind_double(st, c + 1, *d);
                    else if (const auto* s = std::get_if<std::string>(&v))
                        sqlite3_bind_text(st, c + 1, s->data(), int(s->size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_null(st, c + 1);
                }
                ok = sqlite3_step(st) == SQLITE_DONE;
                sqlite3_reset(st);
                ++rows;
            }
        }
        sqlite3_finalize(st);
        sqlite3_finalize(read);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "bulk insert: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    lap();
    sqlite3_close(source);
    return ok;
}

// The measuring children: each prints its seconds (and rows) on one line.
int importChild(const std::string& file)
{
    bench::SilentPrompter prompter;
    app::AppState state;
    NoStatus status;
    bool ok = false;
    const double seconds = bench::timed([&] {
        ok = app::importTextFile(file, state, status, prompter, {"import_bench", database::templatePath()}).opened;
        state.dbConnection.close();
    });
    std::fputs(bench::figures({seconds}).c_str(), stdout);
    return ok && prompter.shown == 0 ? 0 : 1;
}

int bulkChild(const std::string& from, const std::string& path)
{
    double seconds = 0;
    std::size_t rows = 0;
    const bool ok = bulkInsert(from, path, seconds, rows);
    std::fputs(bench::figures({seconds, double(rows)}).c_str(), stdout);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--import")
        return importChild(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--bulk")
        return bulkChild(argv[2], argv[3]);
    const std::vector<int> sizes = bench::batchSizes(argc, argv, {10000, 40000, 100000});

    const auto folder = fs::temp_directory_path() / "ostrel-import-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    struct Size {
        fs::path file;
        std::string bulkPath;
        std::vector<double> imports, bulks, peaks;
        std::size_t rows = 0;
    };
    std::vector<Size> runs;
    for (const int n : sizes) {
        const auto file = folder / ("batch" + std::to_string(n) + ".txt");
        bench::writeNoticeFile(file, n);
        runs.push_back({file, (folder / ("bulk" + std::to_string(n) + ".mdb")).string(), {}, {}, {}, 0});
    }
    // Alternating rounds: the sizes in turn, each measurement in a process of its own; in even
    // rounds the import comes first (the first one gives the rows), in odd ones the bulk insert.
    bool ok = true;
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            Size& s = runs[round % 2 == 0 ? i : runs.size() - 1 - i];
            for (int step = 0; step < 2; ++step) {
                const bool importing = (step == 0) == (round % 2 == 0);
                const bench::ChildRun run =
                    importing ? bench::runChild({bench::self(), "--import", s.file.string()})
                              : bench::runChild({bench::self(), "--bulk", app::databaseNameFor(s.file.string()),
                                                 s.bulkPath});
                const std::vector<double> figures = bench::readFigures(run.out);
                ok = ok && run.ok && !figures.empty();
                if (figures.empty())
                    continue;
                (importing ? s.imports : s.bulks).push_back(figures[0]);
                if (importing)
                    s.peaks.push_back(run.peakMb);
                else if (figures.size() > 1)
                    s.rows = std::size_t(figures[1]);
            }
        }
    }
    if (!ok) {
        std::fprintf(stderr, "an import or bulk insert failed\n");
        return 1;
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const double im = bench::median(runs[i].imports);
        const double bu = bench::median(runs[i].bulks);
        std::printf("%6d notices (%s MB, %zu rows): import %s s (%s us per notice, peak memory %s MB), bulk insert "
                    "%s s, ratio %s\n",
                    sizes[i], bench::fixed(double(fs::file_size(runs[i].file)) / 1e6, 1, 5).c_str(), runs[i].rows,
                    bench::fixed(im, 2, 6).c_str(), bench::fixed(im * 1e6 / sizes[i], 1, 6).c_str(),
                    bench::fixed(*std::max_element(runs[i].peaks.begin(), runs[i].peaks.end()), 1).c_str(),
                    bench::fixed(bu, 2, 6).c_str(), bench::fixed(im / bu, 2).c_str());
    }
    for (std::size_t i = 1; i < runs.size(); ++i)
        std::printf("import of %d took %s times that of %d (bulk insert %s times)\n", sizes[i],
                    bench::fixed(bench::median(runs[i].imports) / bench::median(runs[0].imports), 2).c_str(), sizes[0],
                    bench::fixed(bench::median(runs[i].bulks) / bench::median(runs[0].bulks), 2).c_str());
    fs::remove_all(folder);
    return 0;
}
