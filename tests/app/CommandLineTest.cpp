// The program's command line, through the real program. --help, --version and a line it refuses
// answer at once with no display at all, and a line that would show the window says it needs
// one unless a platform or display is named, and names the display that cannot be reached; a
// file given opens as the menus would open it, in the window shown first on an X server of the
// test's own, with its questions answered through real input, and a file that cannot be opened
// says why in the box the menus show for it.
#include "app/window/CommandLine.h"
#include "app/window/OstrelStartup.h"
#include "database/DbConnection.h"
#include "database/NoticeStore.h"
#include "platform/Report.h"
#include "support/FolderWatch.h"
#include "support/ImportFixture.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/RealDesktop.h"
#include "support/TestRun.h"
#include "support/VanishingXServer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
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

// What names a display or a platform in the environment, or makes the toolkit try Wayland first:
// none of it is there for the program unless a test puts it back.
const std::vector<std::string> kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                          "XDG_SESSION_TYPE"};

// The program's command line, its name first.
std::vector<std::string> programLine(const std::vector<std::string>& arguments)
{
    std::vector<std::string> line{testing_support::programPath()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return line;
}

// Its environment: no display, then `changes`, its home and settings in `home` when given.
std::vector<std::string> environmentWithout(const std::vector<std::string>& changes, const fs::path& home = {})
{
    std::vector<std::string> all = kNoDisplay;
    all.insert(all.end(), changes.begin(), changes.end());
    if (!home.empty())
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            all.push_back(std::string(name) + "=" + home.string());
    return testing_support::environmentWith(all);
}

// Run in `folder` when given, which is also its home.
Answer runWithoutDisplay(const std::vector<std::string>& arguments, const std::vector<std::string>& changes = {},
                         const fs::path& folder = {})
{
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return {};
    testing_support::Process program(programLine(arguments), environmentWithout(changes, folder), out[1], err[1], -1,
                                     folder);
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
bool endedBySigterm(testing_support::Process& program)
{
    if (::kill(program.pid(), SIGTERM) != 0)
        return false;
    const std::optional<int> status = program.wait(kStepLimit);
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM;
}

// Whether the process catches SIGTERM, as the program does once its window is made, before its
// event loop runs.
bool catchesSigterm(pid_t pid)
{
    const std::string status = testing_support::readFile("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("\nSigCgt:\t");
    if (at == std::string::npos)
        return false;
    const char* mask = status.data() + at + std::strlen("\nSigCgt:\t");
    std::uint64_t caught = 0;
    std::from_chars(mask, status.data() + status.size(), caught, 16);
    return (caught >> (SIGTERM - 1)) & 1u;
}

// A display no X server has: neither its socket nor its lock file is there.
std::string freeDisplay()
{
    for (int number = 187;; ++number) {
        const std::string n = std::to_string(number);
        if (!fs::exists("/tmp/.X11-unix/X" + n) && !fs::exists("/tmp/.X" + n + "-lock"))
            return ":" + n;
    }
}

// An X authority file of one cookie, for any display: a server given it refuses every client
// without that cookie.
std::string authorityOfOneCookie()
{
    std::string bytes = "\xff\xff";  // any address family, with no address and no display number
    for (const std::string& field : {std::string(), std::string(), std::string("MIT-MAGIC-COOKIE-1"),
                                     std::string(16, '\x5a')})
        bytes += std::string{char(field.size() >> 8), char(field.size() & 0xff)} + field;
    return bytes;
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

// With no display, no Wayland and no platform named, a line that would show the window says in
// one line on standard error that the window needs a display, status 1, before the toolkit
// starts: nothing is made, in the folder it runs in, its home or beside a file given. A platform
// or a display named, on the line or in the environment, lets the toolkit start: the program
// then runs until SIGTERM ends it as Exit does.
TEST(CommandLine, WithoutADisplayTheWindowIsRefusedInOneLineUnlessOneIsNamed)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;  // put in after the display's names are removed
        bool starts;
        bool onX = false;  // on the test's own X server, named by -display
    };
    TempDir files;
    const std::string notices =
        files.write("batch.txt", testing_support::noticeFile({"t_notice_type = T01\nt_action = ADD\n"})).string();
    TempDir server;
    std::optional<testing_support::XServer> x;
    if (testing_support::haveDesktopTools())
        x.emplace(server.path() / "xvfb.log");
    const std::string display = x ? x->display() : "";
    const Case cases[] = {
        {"none named", {}, {}, false},
        {"names set empty", {}, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, false},
        {"a notice file given", {notices}, {}, false},
        {"Qt's other options", {"-style=Fusion", "-session", "restarted_1"}, {}, false},
        {"-platform offscreen", {"-platform", "offscreen"}, {}, true},
        {"--platform offscreen", {"--platform", "offscreen"}, {}, true},
        {"QT_QPA_PLATFORM=offscreen", {}, {"QT_QPA_PLATFORM=offscreen"}, true},
        {"-display of an X server", {"-display", display}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onX && !x) {
            testing_support::skipRow(c.name, testing_support::kNoDesktopTools);
            continue;
        }
        if (c.onX) {
            ASSERT_FALSE(display.empty()) << "no X server; " << testing_support::readFile(server.path() / "xvfb.log");
        }
        TempDir folder;
        const std::set<std::string> beside = filesIn(files.path());
        if (!c.starts) {
            const Answer answer = runWithoutDisplay(c.arguments, c.environment, folder.path());
            ASSERT_TRUE(answer.status) << "the program did not end";
            EXPECT_TRUE(WIFEXITED(*answer.status) && WEXITSTATUS(*answer.status) == 1)
                << "status " << *answer.status << "; " << answer.err;
            EXPECT_EQ(answer.out, "");
            EXPECT_EQ(answer.err, app::noDisplayText());
            EXPECT_TRUE(answer.err.starts_with("Ostrel_Kolv_An: ")) << answer.err;
            EXPECT_NE(answer.err.find("needs a display"), std::string::npos) << answer.err;
            EXPECT_EQ(answer.err.find('\n'), answer.err.size() - 1) << "one line: " << answer.err;
            EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{}) << "made where it ran";
            EXPECT_EQ(filesIn(files.path()), beside) << "made beside the file";
            continue;
        }
        // Its output goes to a file of the test's, for a failure's message.
        TempDir home;
        const fs::path log = home.path() / "program.log";
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        testing_support::Process program(programLine(c.arguments), environmentWithout(c.environment, home.path()),
                                         out, out, -1, folder.path());
        ::close(out);
        const auto ended = [&] { return program.wait(std::chrono::milliseconds(0)).has_value(); };
        EXPECT_TRUE(waitFor([&] { return ended() || catchesSigterm(program.pid()); }));
        EXPECT_TRUE(endedBySigterm(program)) << "it ended before its window was made; "
                                             << testing_support::readFile(log);
    }
}

// A display named that cannot be reached is named in one line on standard error with the
// system's reason, status 1, before the toolkit starts: an X display without a server, or whose
// server refuses this client, a Wayland display without its socket, X named by -platform with no
// display at all. Where the toolkit fails anyway (a display gone between the program's look and
// the toolkit's, a platform it lacks), the line is the program's too, never the toolkit's abort.
// A display in reach, or after those out of reach a platform that needs none, starts the program.
TEST(CommandLine, ADisplayOutOfReachIsNamedInOneLineAndOneInReachStartsTheProgram)
{
    enum class Server { None, InReach, Refusing, Vanishing };
    enum class Starts { No, WithItsWindow, Unseen };
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;  // put in after the display's names are removed
        Starts starts;
        std::vector<std::string> said;  // what its one line says after the program's own words, in order
        Server server = Server::None;   // the X server the row needs
    };
    TempDir servers, runtime;
    const fs::path refusingAuthority = servers.write("refusing.xauth", authorityOfOneCookie());
    const fs::path noAuthority = servers.write("none.xauth", "");
    std::optional<testing_support::XServer> inReach, refusing;
    if (testing_support::haveDesktopTools()) {
        inReach.emplace(servers.path() / "in-reach.log");
        refusing.emplace(servers.path() / "refusing.log", refusingAuthority);
    }
    const std::string x = inReach ? inReach->display() : "";
    const std::string refuser = refusing ? refusing->display() : "";
    testing_support::VanishingXServer vanishing;
    const std::string none = freeDisplay();
    const std::string folder = runtime.path().string();
    const std::string refused = std::strerror(ECONNREFUSED);
    const Case cases[] = {
        {"DISPLAY naming no server", {}, {"DISPLAY=" + none}, Starts::No,
         {"the X display " + none + " cannot be reached (" + refused + ")"}},
        {"-display naming no server, DISPLAY one in reach", {"-display", none}, {"DISPLAY=" + x}, Starts::No,
         {"the X display " + none + " cannot be reached (" + refused + ")"}, Server::InReach},
        {"-platform xcb with neither DISPLAY nor WAYLAND_DISPLAY", {"-platform", "xcb"}, {}, Starts::No,
         {"the X display cannot be reached (DISPLAY is not set)"}},
        {"WAYLAND_DISPLAY naming no socket", {}, {"WAYLAND_DISPLAY=wayland-none", "XDG_RUNTIME_DIR=" + folder},
         Starts::No,
         {"none it may use can be reached: the Wayland display wayland-none (" + folder +
              "/wayland-none: " + std::strerror(ENOENT) + "), the X display (DISPLAY is not set)"}},
        {"Wayland named, no runtime folder", {}, {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR"}, Starts::No,
         {"the Wayland display wayland-0 cannot be reached (XDG_RUNTIME_DIR is not set)"}},
        {"an X server that refuses this client", {}, {"DISPLAY=" + refuser, "XAUTHORITY=" + noAuthority.string()},
         Starts::No, {"the X display " + refuser + " cannot be reached (Authorization required"}, Server::Refusing},
        {"a display gone after the program's look at it", {}, {"DISPLAY=" + vanishing.display()}, Starts::No,
         {"Qt could not start its platform xcb: ", "could not connect to display " + vanishing.display()},
         Server::Vanishing},
        {"a platform Qt lacks", {"-platform", "nowhere"}, {}, Starts::No,
         {"Qt could not start its platform nowhere: ", "\"nowhere\""}},
        {"DISPLAY of a server in reach", {}, {"DISPLAY=" + x}, Starts::WithItsWindow, {}, Server::InReach},
        {"a Wayland session without its socket, DISPLAY in reach", {},
         {"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=" + folder, "DISPLAY=" + x}, Starts::WithItsWindow, {},
         Server::InReach},
        {"offscreen after a display out of reach", {}, {"QT_QPA_PLATFORM=xcb;offscreen", "DISPLAY=" + none},
         Starts::Unseen, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.server == Server::InReach || c.server == Server::Refusing) && !inReach) {
            testing_support::skipRow(c.name, testing_support::kNoDesktopTools);
            continue;
        }
        const std::string display = c.server == Server::InReach    ? x
                                    : c.server == Server::Refusing  ? refuser
                                    : c.server == Server::Vanishing ? vanishing.display()
                                                                    : "none needed";
        ASSERT_FALSE(display.empty()) << "the row's X server did not start; "
                                      << testing_support::readFile(servers.path() / "in-reach.log")
                                      << testing_support::readFile(servers.path() / "refusing.log");
        TempDir home;
        if (c.starts == Starts::No) {
            const Answer answer = runWithoutDisplay(c.arguments, c.environment, home.path());
            ASSERT_TRUE(answer.status) << "the program did not end";
            EXPECT_TRUE(WIFEXITED(*answer.status) && WEXITSTATUS(*answer.status) == app::kNoDisplayStatus)
                << "status " << *answer.status << "; " << answer.err;
            EXPECT_EQ(answer.out, "");
            const std::string start = "Ostrel_Kolv_An: the window needs a display, and ";
            EXPECT_TRUE(answer.err.starts_with(start)) << answer.err;
            EXPECT_EQ(answer.err.find('\n'), answer.err.size() - 1) << "one line: " << answer.err;
            std::size_t at = start.size();
            for (const std::string& part : c.said) {
                at = answer.err.find(part, at);
                EXPECT_NE(at, std::string::npos) << "'" << part << "' in order in " << answer.err;
            }
            EXPECT_EQ(answer.err.find("Reinstalling"), std::string::npos) << answer.err;
            if (c.server == Server::Vanishing) {
                EXPECT_TRUE(vanishing.answered()) << "the program did not look at the display first";
            }
            continue;
        }
        const fs::path log = home.path() / "program.log";
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        testing_support::Process program(programLine(c.arguments), environmentWithout(c.environment, home.path()),
                                         out, out, -1, home.path());
        ::close(out);
        if (c.starts == Starts::WithItsWindow) {
            testing_support::Desktop desktop(x);
            EXPECT_FALSE(desktop.newWindow({}, app::kMainCaption).empty())
                << "no window on " << x << "; " << testing_support::readFile(log);
        } else {
            const auto ended = [&] { return program.wait(std::chrono::milliseconds(0)).has_value(); };
            EXPECT_TRUE(waitFor([&] { return ended() || catchesSigterm(program.pid()); }));
        }
        EXPECT_TRUE(endedBySigterm(program)) << "it ended before it started; " << testing_support::readFile(log);
    }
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

        EXPECT_TRUE(endedBySigterm(*run.program)) << "went on until the signal; " << run.said();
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

        EXPECT_TRUE(endedBySigterm(*run.program)) << run.said();
        EXPECT_FALSE(fs::exists(mdb + "-lock")) << "closed at the end";
    }
}

// A file that cannot be opened is refused in the box the menus show for it, titled as theirs
// are, and left as it was; an Access database, ".mdb" or Access's own ".accdb", is refused before
// anything in its folder is made or written. The program goes on: File > OpenDB then opens a
// database.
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
                               true},
                          Case{"an Access database by Access's own extension", "access.ACCDB",
                               testing_support::accessDatabase("ACE"), "OpenDB", true}}) {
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
        EXPECT_TRUE(endedBySigterm(*run.program)) << run.said();
    }
}
