// The program's command line, through the real program. --help, --version and a line it refuses
// answer at once with no display at all; a file given opens as the menus would open it, in the
// window shown first on an X server of the test's own, with its questions answered through real
// input, and a file that cannot be opened says why in the box the menus show for it.
#include "database/DbConnection.h"
#include "database/NoticeStore.h"
#include "platform/Report.h"
#include "support/FolderWatch.h"
#include "support/ImportFixture.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/RealDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::filesIn;
using testing_support::FileItem;
using testing_support::kPoll;
using testing_support::kStepLimit;
using testing_support::RunningProgram;
using testing_support::TempDir;
using testing_support::valueIn;

constexpr const char* kHint = "Try 'Ostrel_Kolv_An --help' for more information.\n";

// What the program printed and how it ended, run with `arguments` and no display of any kind.
struct Answer {
    std::optional<int> status;
    std::string out, err;
};

Answer runWithoutDisplay(const std::vector<std::string>& arguments)
{
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return {};
    std::vector<std::string> line{testing_support::programPath()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    testing_support::Process program(
        line, testing_support::environmentWith({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}), out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    Answer answer;
    answer.out = testing_support::readAll(out[0], kStepLimit);
    answer.err = testing_support::readAll(err[0], kStepLimit);
    ::close(out[0]);
    ::close(err[0]);
    answer.status = program.wait(kStepLimit);
    return answer;
}

// Waits until `holds` is true; false after the step's limit.
template <class Condition>
bool waitFor(Condition holds)
{
    using Clock = std::chrono::steady_clock;
    for (const auto until = Clock::now() + kStepLimit; Clock::now() < until; std::this_thread::sleep_for(kPoll))
        if (holds())
            return true;
    return holds();
}

// SIGTERM, which closes the database as Exit does; whether the program went on until it came.
bool endedBySigterm(RunningProgram& run)
{
    if (::kill(run.program->pid(), SIGTERM) != 0)
        return false;
    const std::optional<int> status = run.program->wait(kStepLimit);
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM;
}

// A closed database of one sound notice, named `name`, in `folder`.
std::string oneNoticeDatabase(const fs::path& folder, const std::string& name)
{
    testing_support::NoticeDb notices;
    database::ContourOutcome outcome;
    EXPECT_TRUE(database::storeNtc(
        testing_support::readNotice("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\n"), notices.conn,
        outcome, false, notices.prompter.report()));
    EXPECT_TRUE(database::closeDB(notices.conn, notices.prompter.report()));
    const fs::path path = folder / name;
    fs::copy_file(notices.path(), path);
    return path.string();
}

}  // namespace

// With no display, no Wayland and no platform named: what is asked for is printed at once, and
// a line the program refuses is said on standard error with a hint, status 2, before any window.
TEST(CommandLine, HelpVersionAndARefusedLineAnswerWithoutADisplay)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* out;  // what standard output begins with
        const char* err;  // what standard error says after the program's name, then the hint
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: Ostrel_Kolv_An [--help] [--version] [FILE]\n", nullptr},
        {{"--version"}, 0, "Ostrel_Kolv_An ZEL Ostrel KOLV Analog Version 1.03 / 02.11.2005\n", nullptr},
        {{"batch.txt", "--help"}, 0, "Usage: ", nullptr},
        {{"--bogus"}, 2, nullptr, "unknown option '--bogus'"},
        {{"-h"}, 2, nullptr, "unknown option '-h'"},
        {{"-"}, 2, nullptr, "unknown option '-'"},
        {{"--version=1"}, 2, nullptr, "unknown option '--version=1'"},
        {{"-platform"}, 2, nullptr, "option '-platform' needs a value"},
        {{"batch.txt", "batch.mdb"}, 2, nullptr, "one file at a time: 'batch.txt' and 'batch.mdb' were given"},
        {{"notes.csv"}, 2, nullptr,
         "'notes.csv' is not a file the menus open (.mdb as File > OpenDB, .txt or .upd as File > OpenTxt)"},
        {{"--", "--help"}, 2, nullptr,
         "'--help' is not a file the menus open (.mdb as File > OpenDB, .txt or .upd as File > OpenTxt)"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments)
            line += " " + a;
        SCOPED_TRACE("Ostrel_Kolv_An" + line);
        const Answer answer = runWithoutDisplay(c.arguments);
        ASSERT_TRUE(answer.status) << "the program did not end";
        EXPECT_TRUE(WIFEXITED(*answer.status) && WEXITSTATUS(*answer.status) == c.status)
            << "status " << *answer.status << "; " << answer.err;
        if (c.out) {
            EXPECT_TRUE(answer.out.starts_with(c.out)) << answer.out;
            EXPECT_EQ(answer.err, "");
        } else {
            EXPECT_EQ(answer.out, "");
            EXPECT_EQ(answer.err, std::string("Ostrel_Kolv_An: ") + c.err + "\n" + kHint);
        }
    }
    // The usage names each option and what a file is opened as.
    const std::string usage = runWithoutDisplay({"--help"}).out;
    for (const char* said : {"\n  --help ", "\n  --version ", "\n  FILE ", ".mdb as File > OpenDB",
                             ".txt or .upd as File > OpenTxt"})
        EXPECT_NE(usage.find(said), std::string::npos) << said << " in\n" << usage;
}

// A notice file given is imported as File > OpenTxt imports the one its dialog returned: the
// duplicate question is answered Yes with the key, the place of the report is told in a box
// (no viewer on the PATH), and the new database holds both notices. Its extension counts
// without case.
TEST(CommandLine, ANoticeFileGivenIsImportedWithItsQuestions)
{
    if (!testing_support::haveDesktopTools())
        GTEST_SKIP() << testing_support::kNoDesktopTools;
    for (const char* name : {"batch.txt", "BATCH.UPD"}) {
        SCOPED_TRACE(name);
        TempDir folder, noViewer;
        const std::string sound = "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\nt_long = +0060812\n"
                                  "t_lat = +471215\n";
        const fs::path text = folder.write(name, testing_support::noticeFile({sound, sound}));
        const std::string mdb = (folder.path() / (fs::path(name).stem().string() + ".mdb")).string();

        RunningProgram run({}, {"PATH=" + noViewer.path().string()}, {text.string()});
        ASSERT_TRUE(run.started()) << run.said();
        const std::string question = run.desktop.newWindow({run.mainWindow}, "DataBase : Error");
        ASSERT_FALSE(question.empty()) << "no duplicate question; " << run.said();
        run.desktop.keys(question, {"y"});
        ASSERT_TRUE(run.desktop.gone(question)) << run.said();
        const std::string told = run.desktop.newWindow({run.mainWindow}, "Information");
        ASSERT_FALSE(told.empty()) << "no box saying where the report is; " << run.said();
        run.desktop.keys(told, {"Return"});
        ASSERT_TRUE(run.desktop.gone(told)) << run.said();

        EXPECT_TRUE(endedBySigterm(run)) << "went on until the signal; " << run.said();
        EXPECT_EQ(valueIn(mdb, "SELECT count(*) FROM fmtv_terra"), "2");
    }
}

// A database given is opened as File > OpenDB opens the one its dialog returned: locked while it
// is open, its notice listed (the grid's row opens the notice's form), whatever the case of its
// extension. Qt's own options before it, "-session ID" as a session manager restarts a program
// with, are Qt's, not a file.
TEST(CommandLine, ADatabaseGivenIsOpenedAndListed)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;  // arguments before the file
    };
    if (!testing_support::haveDesktopTools())
        GTEST_SKIP() << testing_support::kNoDesktopTools;
    for (const Case& c : {Case{"notices.mdb", {}}, Case{"NOTICES.MDB", {}},
                          Case{"notices.mdb", {"-session", "restarted_1", "-style=Fusion"}}}) {
        SCOPED_TRACE(std::string(c.name) + (c.before.empty() ? "" : " after Qt's options"));
        TempDir folder;
        const std::string mdb = oneNoticeDatabase(folder.path(), c.name);
        std::vector<std::string> arguments = c.before;
        arguments.push_back(mdb);

        RunningProgram run({}, {}, arguments);
        ASSERT_TRUE(run.started()) << run.said();
        EXPECT_TRUE(waitFor([&] { return fs::exists(mdb + "-lock"); })) << "not locked; " << run.said();
        const std::string form = run.openTheNotice();
        EXPECT_FALSE(form.empty()) << "its notice is not listed";
        EXPECT_TRUE(fs::exists(mdb + "-lock")) << "locked while it is open";

        EXPECT_TRUE(endedBySigterm(run)) << run.said();
        EXPECT_FALSE(fs::exists(mdb + "-lock")) << "closed at the end";
    }
}

// A file that cannot be opened is refused in the box the menus show for it, titled as theirs
// are, and left as it was; an Access database is refused before anything in its folder is made
// or written. The program goes on: File > OpenDB then opens a database.
TEST(CommandLine, AFileThatCannotBeOpenedSaysWhyAndTheProgramGoesOn)
{
    struct Case {
        const char* name;
        const char* file;
        std::optional<std::string> bytes;  // none: the file is missing
        const char* title;                 // of the box the menus show for it
        bool onlyRead;                     // nothing in its folder made or written, not even for a moment
    };
    if (!testing_support::haveDesktopTools())
        GTEST_SKIP() << testing_support::kNoDesktopTools;
    for (const Case& c : {Case{"a missing database", "gone.mdb", {}, "OpenDB", true},
                          Case{"a missing notice file", "gone.txt", {}, platform::kAppTitle, true},
                          Case{"a file that is not a database", "text.mdb", "not a database at all", "OpenDB", false},
                          Case{"an Access database", "access.mdb", testing_support::accessDatabase("Jet"), "OpenDB",
                               true}}) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const fs::path file = folder.path() / c.file;
        if (c.bytes)
            folder.write(c.file, *c.bytes);
        const std::string other = oneNoticeDatabase(folder.path(), "other.mdb");
        const std::set<std::string> before = filesIn(folder.path());
        testing_support::FolderWatch watch(folder.path());

        RunningProgram run({}, {}, {file.string()});
        ASSERT_TRUE(run.started()) << run.said();
        const std::string box = run.desktop.newWindow({run.mainWindow}, c.title);
        ASSERT_FALSE(box.empty()) << "no box; " << run.said();
        run.desktop.keys(box, {"Return"});
        ASSERT_TRUE(run.desktop.gone(box)) << run.said();
        EXPECT_EQ(filesIn(folder.path()), before) << "nothing made beside it";
        if (c.onlyRead) {
            EXPECT_EQ(watch.changes(), std::vector<std::string>{});
        }
        if (c.bytes) {
            EXPECT_EQ(testing_support::readFile(file), *c.bytes);
        }

        ASSERT_TRUE(run.pick(FileItem::OpenDB, other));
        EXPECT_TRUE(waitFor([&] { return fs::exists(other + "-lock"); })) << "the program did not go on; " << run.said();
        EXPECT_TRUE(endedBySigterm(run)) << run.said();
    }
}
