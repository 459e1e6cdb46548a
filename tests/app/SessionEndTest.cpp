// The program told to end (a signal, a logout through its session manager, the loss of its
// display) leaves its database as Exit does: one file in rollback-journal mode holding every
// save, nothing beside it; a logout that is cancelled leaves it as it was. The real program runs
// on an X server of its own and is driven with real input through xdotool, each key sent once
// the window meant holds the focus; the session manager is the test's own, speaking XSMP. At
// the end of the session nothing is asked, and the signals reach the event loop, modal or not.
#include "app/window/OstrelStartup.h"
#include "database/DbConnection.h"
#include "database/NoticeStore.h"
#include "database/sqlite/Statement.h"
#include "platform/qt/EndSignals.h"
#include "support/ImportFixture.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/RealDesktop.h"
#include "support/SessionManager.h"
#include "support/SmallFileSystem.h"
#include "support/TestRun.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::filesIn;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::describe;
using testing_support::FileItem;
using testing_support::haveDesktopTools;
using testing_support::kNoDesktopTools;
using testing_support::kPoll;
using testing_support::kStepLimit;
using testing_support::readFile;
using testing_support::RunningProgram;
using testing_support::TempDir;
using testing_support::valueIn;

// The site name of the only notice, read from the database file alone (copied without its side
// files): what a copy, a backup or the next user of that file would see.
std::string siteNameInTheFileAlone(const std::string& path)
{
    TempDir copy;
    const fs::path alone = copy.path() / "alone.mdb";
    fs::copy_file(path, alone);
    db::Connection reader;
    if (!reader.open(alone.string(), db::Connection::Access::Unchanging))
        return "(not a database: " + reader.lastError().message + ")";
    db::Statement st(reader, "SELECT site_name FROM fmtv_terra");
    return st.step() == db::Step::Row ? st.text(0) : "(no notice)";
}

// A database of one sound notice named "BEFORE", alone in its folder.
struct OneNoticeDb {
    testing_support::NoticeDb notices;
    std::string path;
    OneNoticeDb()
    {
        database::ContourOutcome outcome;
        EXPECT_TRUE(database::storeNtc(testing_support::readNotice("t_notice_type = T01\nt_action = ADD\n"
                                                                   "t_fragment = GE84\nt_ctry = F\nt_site_name = "
                                                                   "BEFORE\nt_freq_assgn = 98.5\nt_long = +0044930\n"
                                                                   "t_lat = +454530\nt_polar = H\n"),
                                       notices.conn, outcome, false, notices.prompter.report()));
        EXPECT_TRUE(database::closeDB(notices.conn, notices.prompter.report()));
        path = notices.path();
    }
    /// The database closed as Exit leaves it: the file alone, in rollback-journal mode.
    void expectClosedAlone(const std::string& output) const
    {
        EXPECT_EQ(filesIn(notices.dir.path()), std::set<std::string>{"notices.mdb"}) << output;
        EXPECT_EQ(readFile(path).substr(18, 2), std::string("\1\1")) << "a file in rollback-journal mode";
    }
};

struct EndSignal {
    int number;
    const char* name;
};

void PrintTo(const EndSignal& s, std::ostream* out) { *out << s.name; }

class EndBySignal : public testing::TestWithParam<EndSignal> {};

INSTANTIATE_TEST_SUITE_P(ThreeSignals, EndBySignal,
                         testing::Values(EndSignal{SIGTERM, "SIGTERM"}, EndSignal{SIGHUP, "SIGHUP"},
                                         EndSignal{SIGINT, "SIGINT"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A form is open on a notice whose change was saved; the signal comes. The save must be in the
// database file, which stands alone, and the program must have ended by that signal.
TEST_P(EndBySignal, ASignalWhileAFormIsOpenLeavesOneFileHoldingTheSave)
{
    const EndSignal sig = GetParam();
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    const OneNoticeDb db;
    RunningProgram run;
    ASSERT_TRUE(run.started()) << run.said();
    const std::string form = run.saveInAForm(db.path, "SIGNALLED");
    ASSERT_FALSE(form.empty());
    ASSERT_TRUE(fs::exists(db.path + "-wal")) << "the save is in the open database's log";

    ASSERT_EQ(::kill(run.program->pid(), sig.number), 0);
    const std::optional<int> status = run.program->wait(kStepLimit);
    ASSERT_TRUE(status) << "the program did not end; " << run.said();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig.number)
        << "ended by that signal, not by " << (WIFSIGNALED(*status) ? "another signal" : "exit");
    db.expectClosedAlone(run.output());
    EXPECT_EQ(siteNameInTheFileAlone(db.path), "SIGNALLED");
}

// The session asks its programs to save, the first step of a logout, and the logout is then
// cancelled: the database file alone held every save at the request, and the program goes on
// with its database open, its form saving as before.
TEST(SessionEnd, ALogoutThatIsCancelledLeavesTheProgramAsItWas)
{
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    testing_support::SessionManager manager;
    ASSERT_FALSE(manager.address().empty());
    const OneNoticeDb db;
    RunningProgram run(manager.address());
    ASSERT_TRUE(run.started()) << run.said();
    ASSERT_TRUE(manager.waitForClient(kStepLimit)) << run.said();
    const std::string form = run.saveInAForm(db.path, "BEFORE LOGOUT");
    ASSERT_FALSE(form.empty());

    EXPECT_EQ(manager.saveBeforeShutdown(kStepLimit), std::optional<bool>(true)) << run.said();
    EXPECT_EQ(siteNameInTheFileAlone(db.path), "BEFORE LOGOUT");
    manager.cancelShutdown();

    ASSERT_TRUE(run.saveSiteName(form, "AFTER CANCEL"));
    ASSERT_EQ(::kill(run.program->pid(), SIGTERM), 0);
    ASSERT_TRUE(run.program->wait(kStepLimit)) << run.said();
    db.expectClosedAlone(run.output());
    EXPECT_EQ(siteNameInTheFileAlone(db.path), "AFTER CANCEL");
    EXPECT_EQ(run.output().find("not open"), std::string::npos) << run.output();
}

// A database of `count` sound notices at `path`, made from the template and closed.
void writeDatabase(const std::string& path, int count)
{
    fs::copy_file(testing_support::templateDb(), path);
    testing_support::ScriptedPrompter prompter;
    db::Connection conn;
    ASSERT_TRUE(database::OpenDB(path, conn, prompter.report()));
    for (int i = 0; i < count; ++i) {
        database::ContourOutcome outcome;
        ASSERT_TRUE(database::storeNtc(testing_support::readNotice("t_notice_type = T01\nt_action = ADD\n"
                                                                   "t_freq_assgn = " +
                                                                   std::to_string(70000 + i) + "\n"),
                                       conn, outcome, false, prompter.report()));
    }
    ASSERT_TRUE(database::closeDB(conn, prompter.report()));
}

// An import that the end of the program interrupts: a signal while it stores notices or at
// any of its questions, or a logout at a question. It stops after the notice under way, or at
// the notice whose question went unanswered, and the program ends, leaving the new database
// alone (or the old one, untouched, at the question whether to replace it) and a whole report
// saying which notices were not stored, and that the new database replaced an earlier one.
TEST(SessionEnd, AnImportEndsPromptlyAndSaysWhyItStopped)
{
    enum class At { Storing, Replacing, Duplicate, Contour };
    struct Case {
        const char* name;
        At at;
        bool logout;    // the session's end rather than SIGTERM
        bool replaces;  // an earlier database of 12 notices is replaced with Yes first
    };
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    const std::string sound = "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\nt_long = +0060812\n"
                              "t_lat = +471215\n";
    const std::string contour = "t_notice_type = DA1\nzel_contour_id = 5\nzel_nb_test_pts = 2\n"
                                "<POINT>\nzel_long = +0010000\nzel_lat = +0100\n</POINT>\n"
                                "<POINT>\nzel_long = +0020000\nzel_lat = +0200\n</POINT>\n";
    const int kEarlier = 12;
    for (const Case& c : {Case{"a signal while notices are stored", At::Storing, false, false},
                          Case{"a signal at the question whether to replace the database", At::Replacing, false, false},
                          Case{"a signal at the duplicate question", At::Duplicate, false, false},
                          Case{"a logout at the duplicate question", At::Duplicate, true, false},
                          Case{"a signal at the Duplicate ContourID question", At::Contour, false, false},
                          Case{"a logout at the Duplicate ContourID question", At::Contour, true, false},
                          Case{"a logout at the duplicate question after a database was replaced", At::Duplicate,
                               true, true},
                          Case{"a signal while notices are stored after a database was replaced", At::Storing, false,
                               true}}) {
        SCOPED_TRACE(c.name);
        // Many more notices than the program stores before the end comes; a question at the second.
        const int count = c.at == At::Storing ? 40000 : 3000;
        std::vector<std::string> bodies;
        if (c.at == At::Duplicate)
            bodies = {sound, sound};
        if (c.at == At::Contour)
            bodies = {contour, contour};
        for (int i = 0; int(bodies.size()) < count; ++i)
            bodies.push_back("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + std::to_string(88000 + i) + "\n");
        TempDir folder;
        const fs::path text = folder.path() / "batch.txt";
        const std::string mdb = (folder.path() / "batch.mdb").string();
        std::ofstream(text, std::ios::binary) << testing_support::noticeFile(bodies);
        if (c.at == At::Replacing)
            fs::copy_file(testing_support::templateDb(), mdb);
        if (c.replaces)
            writeDatabase(mdb, kEarlier);
        const std::string before = readFile(mdb);

        testing_support::SessionManager manager;
        RunningProgram run(c.logout ? manager.address() : std::string());
        ASSERT_TRUE(run.started()) << run.said();
        if (c.logout) {
            ASSERT_TRUE(manager.waitForClient(kStepLimit)) << run.said();
        }
        std::set<std::string> shown = run.desktop.windows();
        ASSERT_TRUE(run.pick(FileItem::OpenTxt, text.string()));
        if (c.replaces) {
            const std::string replace = run.desktop.newWindow(shown, platform::kAppTitle);
            ASSERT_FALSE(replace.empty()) << "no question whether to replace; " << run.said();
            run.desktop.keys(replace, {"y"});
            ASSERT_TRUE(run.desktop.gone(replace)) << run.said();
        }
        if (c.at == At::Storing) {
            // The new database's log holds the first batch once it was committed.
            for (const auto until = Clock::now() + kStepLimit; !fs::exists(mdb + "-wal") && Clock::now() < until;)
                std::this_thread::sleep_for(kPoll);
            ASSERT_TRUE(fs::exists(mdb + "-wal")) << "the import did not start; " << run.said();
        } else {
            const char* title = c.at == At::Replacing ? platform::kAppTitle
                                : c.at == At::Contour ? "Duplicate ContourID"
                                                      : "DataBase : Error";
            ASSERT_FALSE(run.desktop.newWindow(shown, title).empty()) << "no question; " << run.said();
        }

        if (c.logout) {
            // At the ContourID question a change stays open, and the save waits for the answer.
            EXPECT_EQ(manager.saveBeforeShutdown(kStepLimit), std::optional<bool>(c.at != At::Contour)) << run.said();
            manager.die();
        } else {
            ASSERT_EQ(::kill(run.program->pid(), SIGTERM), 0);
        }
        const std::optional<int> status = run.program->wait(kStepLimit);
        ASSERT_TRUE(status) << "the program did not end; " << run.said();
        if (c.logout)
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << run.said();
        else
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << run.said();

        std::set<std::string> files = filesIn(folder.path());
        if (c.at == At::Replacing) {
            EXPECT_EQ(files, (std::set<std::string>{"batch.mdb", "batch.txt"})) << run.said();
            EXPECT_TRUE(readFile(mdb) == before) << "the database is not replaced";
            continue;
        }
        std::string report;
        for (const std::string& name : files)
            if (name.starts_with("batch_duplicat_report_") && name.ends_with(".txt"))
                report = readFile(folder.path() / name);
        EXPECT_EQ(files.size(), 3u) << "the notice file, the database and the report alone; " << run.said();
        EXPECT_EQ(readFile(mdb).substr(18, 2), std::string("\1\1")) << "a file in rollback-journal mode";
        db::Connection reader;
        ASSERT_TRUE(reader.open(mdb, db::Connection::Access::Unchanging));
        const auto scalar = [&reader](const char* sql) {
            db::Statement st(reader, sql);
            return st.step() == db::Step::Row ? st.integer(0).value_or(-1) : -1;
        };
        const std::int64_t stored = scalar("SELECT count(*) FROM fmtv_terra");
        EXPECT_LT(stored, count) << "the import stopped before the end of the file";
        // At a question, the import stops at its notice, the second, which is not stored.
        const std::int64_t firstLeft = c.at == At::Storing ? stored + 1 : 2;
        if (c.at == At::Duplicate) {
            EXPECT_EQ(stored, 1);
        }
        if (c.at == At::Contour) {
            EXPECT_EQ(scalar("SELECT count(*) FROM zel_contour"), 1) << "the first contour alone";
            EXPECT_EQ(scalar("SELECT count(*) FROM zel_contour_pt"), 2) << "its points as the first notice gave them";
        }
        const std::string said =
            "The import into " + mdb + " was stopped because the program was ended: " +
            (c.replaces ? "it replaced the earlier batch.mdb; " : "") + "the notices of the file from No " +
            std::to_string(firstLeft) + " on were not stored.";
        EXPECT_NE(report.find(said + "\r\n"), std::string::npos) << report;
        EXPECT_EQ(report.find("duplicate check failed"), std::string::npos) << report;
        EXPECT_EQ(report.find("is repeated"), std::string::npos) << "an unanswered question is no answer; " << report;
        EXPECT_NE(run.output().find(said), std::string::npos) << run.output();
    }
}

// The window of the import's closing message titled `title`, once it is up; "" when none comes.
// The messages about single notices before it are answered with Return.
std::string closingMessage(RunningProgram& run, const std::set<std::string>& shown,
                           const std::string& title = platform::kAppTitle)
{
    for (int boxes = 0; boxes < 8; ++boxes) {
        const std::string box = run.desktop.newWindow(shown);
        if (box.empty() || run.desktop.nameOf(box) == title)
            return box;
        run.desktop.keys(box, {"Return"});
        if (!run.desktop.gone(box))
            return {};
    }
    return {};
}

// The program is ended while the import's closing message is up, after its last notice: the
// rest of what it would show (the report in the viewer, or where the report is when no viewer
// is found) goes to standard error with the closing message that nobody read, nothing more is
// asked, and the program ends, leaving the database alone and the report, which was in its place
// before the closing message came. A disk that fills while the message is up may keep the
// database's log beside it, and then standard error says so. The display going away ends it the same way. So does an end while
// the message that no viewer shows the report is up, when every notice was stored.
TEST(SessionEnd, AnEndAfterTheImportsLastNoticeAsksNothingMore)
{
    enum class End { Signal, Logout, Display };
    struct Case {
        const char* name;
        End end;
        bool fullDisk;  // no room left when the closing message is up
        bool noViewer;  // every notice stored: the message up is that no viewer shows the report
        bool apart = false;  // a second notice refused for a reason of its own
    };
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    // A frequency with a comma, which the database refuses: the closing message names notice 1.
    // Without a frequency a notice is stored unchecked, which the report says.
    const std::string refused = "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98,5\n";
    const std::string unchecked = "t_notice_type = T01\nt_action = ADD\n";
    // A contour without test points, which the program refuses: the closing message then points
    // to the report for each notice's reason.
    const std::string noPoints = "t_notice_type = DA1\nzel_contour_id = 5\nzel_nb_test_pts = 0\n";
    for (const Case& c : {Case{"a signal, no viewer on the PATH", End::Signal, false, false},
                          Case{"a logout, no viewer on the PATH", End::Logout, false, false},
                          Case{"the display going away, no viewer on the PATH", End::Display, false, false},
                          Case{"a signal on a full disk", End::Signal, true, false},
                          Case{"the display going away on a full disk", End::Display, true, false},
                          Case{"a signal at the message that no viewer was found", End::Signal, false, true},
                          Case{"the display going away at the message that no viewer was found", End::Display,
                               false, true},
                          Case{"a signal, two notices refused for reasons of their own", End::Signal, false, false,
                               true}}) {
        SCOPED_TRACE(c.name);
        testing_support::SmallFileSystem disk(16 << 20);  // a plain folder where it cannot be mounted
        if (c.fullDisk && !disk.mounted()) {
            testing_support::skipRow(c.name, disk.why());
            continue;
        }
        TempDir noViewer;  // a PATH without xdg-open
        const fs::path folder = disk.path();
        const fs::path text = folder / "batch.txt";
        const std::string mdb = (folder / "batch.mdb").string();
        std::ofstream(text, std::ios::binary)
            << testing_support::noticeFile({c.noViewer ? unchecked : refused,
                                            c.apart ? noPoints
                                                    : "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\n",
                                            "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 99.5\n"});

        testing_support::SessionManager manager;
        const bool logout = c.end == End::Logout;
        RunningProgram run(logout ? manager.address() : std::string(), {"PATH=" + noViewer.path().string()});
        ASSERT_TRUE(run.started()) << run.said();
        if (logout) {
            ASSERT_TRUE(manager.waitForClient(kStepLimit)) << run.said();
        }
        const std::set<std::string> shown = run.desktop.windows();
        ASSERT_TRUE(run.pick(FileItem::OpenTxt, text.string()));
        ASSERT_FALSE(closingMessage(run, shown, c.noViewer ? "Information" : platform::kAppTitle).empty())
            << "no closing message; " << run.said();
        if (c.fullDisk)
            disk.leaveFree(0);

        if (logout) {
            EXPECT_EQ(manager.saveBeforeShutdown(kStepLimit), std::optional<bool>(true)) << run.said();
            manager.die();
        } else if (c.end == End::Display) {
            run.stopDisplay();
        } else {
            ASSERT_EQ(::kill(run.program->pid(), SIGTERM), 0);
        }
        const std::optional<int> status = run.program->wait(kStepLimit);
        if (!status) {
            ADD_FAILURE() << "the program did not end; " << run.said();
            continue;
        }
        // Without its display the toolkit ends the program at once, whatever it holds: its
        // status is the toolkit's (or a leak checker's), not the program's.
        if (c.end == End::Signal) {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << run.said();
        } else if (logout) {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << run.said();
        }

        const std::string output = run.output();
        std::set<std::string> files = filesIn(folder);
        files.erase("filler");  // what fills the disk
        std::string report;
        for (const std::string& name : files)
            if (name.starts_with("batch_duplicat_report_") && name.ends_with(".txt"))
                report = (folder / name).string();
        const std::string closing = std::string(platform::kAppTitle) + ": " + (c.apart ? "2" : "1") +
                                    " of the 3 notices of the file were not stored in " + mdb +
                                    (c.apart ? "; the report " + report + " says why for each. "
                                             : ": cannot store TEXT value in REAL column fmtv_terra.freq_assgn. ") +
                                    "Notices not stored, by their number in the file: " + (c.apart ? "1, 2" : "1") +
                                    ".\n";
        EXPECT_EQ(output.find(closing) == std::string::npos, c.noViewer) << output;
        // The report is in its place before the closing message is shown.
        ASSERT_FALSE(report.empty()) << run.said();
        EXPECT_NE(readFile(report).find(c.noViewer ? "Input text file : Notice No : 1 - the duplicate check could "
                                                     "not be made\r\n"
                                                   : "Input text file : Notice No : 1 - not stored (cannot store "
                                                     "TEXT value in REAL column fmtv_terra.freq_assgn)\r\n"),
                  std::string::npos);
        if (c.apart) {
            EXPECT_NE(readFile(report).find("Input text file : Notice No : 2 - not stored (The contour 5 has no test "
                                            "point: zel_nb_test_pts is 0)\r\n"),
                      std::string::npos);
        }
        EXPECT_NE(output.find(std::string("Information: ") + (c.noViewer ? "Cannot find Notepad.exe. " : "") +
                              "The duplicate report cannot be shown, but is available on " + report + "\n"),
                  std::string::npos)
            << output;
        // The log stays only on the full disk, as standard error says.
        const bool logKept = output.find("could not be closed into one file") != std::string::npos;
        EXPECT_EQ(logKept, c.fullDisk && files.count("batch.mdb-wal")) << output;
        std::set<std::string> expected{"batch.txt", "batch.mdb"};
        if (!report.empty())
            expected.insert(fs::path(report).filename().string());
        if (logKept)
            expected.insert("batch.mdb-wal");
        EXPECT_EQ(files, expected) << run.said();
        EXPECT_EQ(output.find("Cannot find Notepad.exe") == std::string::npos, !c.noViewer) << output;
    }
}

// The X server ends under the program (a logout in which the session's processes are stopped
// together, a lost remote display), alone or as SIGTERM comes: the program ends, leaving the
// database as a signal does.
TEST(SessionEnd, TheDisplayGoingAwayLeavesOneFileHoldingTheSave)
{
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    for (const bool signalled : {false, true}) {
        SCOPED_TRACE(signalled ? "the display ends as SIGTERM comes" : "the display ends");
        const OneNoticeDb db;
        RunningProgram run;
        ASSERT_TRUE(run.started()) << run.said();
        const std::string form = run.saveInAForm(db.path, "DISPLAY GONE");
        ASSERT_FALSE(form.empty());

        if (signalled)
            ::kill(run.program->pid(), SIGTERM);
        run.stopDisplay();
        ASSERT_TRUE(run.program->wait(kStepLimit)) << "the program did not end; " << run.said();
        db.expectClosedAlone(run.output());
        EXPECT_EQ(siteNameInTheFileAlone(db.path), "DISPLAY GONE");
    }
}

// An import that shows a box: before the first notice of its file, the question whether to
// replace the database there; at the second notice, the question whether to store a duplicate
// or to overwrite a stored contour; after the first notice, a message about its store (an
// allotment stored with only the ten contour ids it holds of its eleven sub-areas, a contour
// refused for an id beyond the numbers it may take). Many notices follow.
enum class Box { Replace, Duplicate, Contour, Stored, Refused };

class ImportShowingABox {
public:
    explicit ImportShowingABox(Box box) : m_box(box)
    {
        const std::string sound = "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\nt_long = +0060812\n"
                                  "t_lat = +471215\n";
        const auto contour = [](const std::vector<std::string>& longitudes, const std::string& id = "7") {
            std::string body = "t_notice_type = DA1\nt_ctry = F\nzel_contour_id = " + id + "\nzel_nb_test_pts = " +
                               std::to_string(longitudes.size()) + "\n";
            for (const std::string& longitude : longitudes)
                body += "<POINT>\nzel_long = " + longitude + "\nzel_lat = +0100\n</POINT>\n";
            return body;
        };
        std::vector<std::string> bodies;
        if (box == Box::Duplicate)
            bodies = {sound, sound};
        else if (box == Box::Contour)
            bodies = {contour({"+0010000", "+0020000", "+0030000"}), contour({"+0040000", "+0050000"})};
        else if (box == Box::Stored)
            bodies = {"t_notice_type = DT2\nt_action = ADD\nt_ctry = F\nzel_allot_name = north\nzel_nb_sub_areas = 11\n"};
        else if (box == Box::Refused)
            bodies = {contour({"+0010000"}, "40000")};
        for (int id = 1; box == Box::Stored && id <= 10; ++id)
            bodies[0] += "zel_contour_id = " + std::to_string(id) + "\n";
        for (int i = 0; bodies.size() < 3000; ++i)
            bodies.push_back("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + std::to_string(88000 + i) + "\n");
        std::ofstream(text, std::ios::binary) << testing_support::noticeFile(bodies);
        if (box == Box::Replace)
            fs::copy_file(testing_support::templateDb(), mdb);
    }

    /// File > OpenTxt on the file, and the box's window once it is shown; "" when none is.
    std::string show(RunningProgram& run)
    {
        const std::set<std::string> shown = run.desktop.windows();
        if (!run.pick(FileItem::OpenTxt, text.string()))
            return {};
        const char* title = m_box == Box::Replace   ? platform::kAppTitle
                            : m_box == Box::Contour ? "Duplicate ContourID"
                            : m_box == Box::Stored  ? "addZEL04SubArea"
                            : m_box == Box::Refused ? "addZEL04Contour"
                                                    : "DataBase : Error";
        return run.desktop.newWindow(shown, title);
    }

    /// Whether the folder holds the file, its database and a report alone, which is then read
    /// into `report`.
    bool aloneWithItsReport(std::string& report) const
    {
        std::set<std::string> names = filesIn(folder.path());
        if (names.size() != 3 || !names.erase("batch.txt") || !names.erase("batch.mdb"))
            return false;
        const std::string& name = *names.begin();
        report = readFile(folder.path() / name);
        return name.starts_with("batch_duplicat_report_") && name.ends_with(".txt");
    }

    TempDir folder;
    const fs::path text = folder.path() / "batch.txt";
    const std::string mdb = (folder.path() / "batch.mdb").string();

private:
    Box m_box;
};

std::string describe(const std::set<std::string>& files)
{
    std::string text = "files:";
    for (const std::string& name : files)
        text += " " + name;
    return text + "\n";
}

// The X server ends while an import shows a box (a logout that stops the session's processes
// together, a lost remote display): the program ends as at a signal. At the question whether to
// replace a database, the old one stays untouched with nothing beside it. At the duplicate and
// the contour questions the first notice stays stored and the notice asked about is not; at a
// message about the first notice's store, the import stops before the next, naming the first
// when it was not stored. Beside the database there is only the whole report, which, as
// standard error, says where the import stopped.
TEST(SessionEnd, TheDisplayGoingAwayAtAnImportsBoxEndsItAsASignalDoes)
{
    struct Case {
        const char* name;
        Box box;
        const char* query;  // what the first notice stored
        const char* stored;
        const char* alsoLost;  // what the stop says of the first notice
    };
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    for (const Case& c : {Case{"the question whether to replace the database", Box::Replace, "", "", ""},
                          Case{"the duplicate question", Box::Duplicate, "SELECT count(*) FROM fmtv_terra", "1", ""},
                          Case{"the contour question", Box::Contour,
                               "SELECT group_concat(long_deg) FROM (SELECT long_deg FROM zel_contour_pt "
                               "ORDER BY test_pt)",
                               "001,002,003", ""},
                          Case{"a message about a notice stored", Box::Stored, "SELECT count(*) FROM zel_sub_area",
                               "10", ""},
                          Case{"a message about a notice refused", Box::Refused, "SELECT count(*) FROM zel_contour",
                               "0", ", nor was notice 1"}}) {
        SCOPED_TRACE(c.name);
        ImportShowingABox import(c.box);
        const std::string before = c.box == Box::Replace ? readFile(import.mdb) : std::string();
        RunningProgram run;
        ASSERT_TRUE(run.started()) << run.said();
        ASSERT_FALSE(import.show(run).empty()) << "no box; " << run.said();

        run.stopDisplay();
        ASSERT_TRUE(run.program->wait(kStepLimit)) << "the program did not end; " << run.said();
        if (c.box == Box::Replace) {
            EXPECT_EQ(filesIn(import.folder.path()), (std::set<std::string>{"batch.mdb", "batch.txt"})) << run.said();
            EXPECT_TRUE(readFile(import.mdb) == before) << "the database is not replaced";
            continue;
        }
        std::string report;
        EXPECT_TRUE(import.aloneWithItsReport(report)) << describe(filesIn(import.folder.path())) << run.said();
        EXPECT_EQ(readFile(import.mdb).substr(18, 2), std::string("\1\1")) << "a file in rollback-journal mode";
        EXPECT_EQ(valueIn(import.mdb, c.query), c.stored);
        const std::string said = "The import into " + import.mdb +
                                 " was stopped because the program was ended: the notices of the file from No 2 "
                                 "on were not stored" +
                                 c.alsoLost + ".";
        EXPECT_NE(report.find(said + "\r\n"), std::string::npos) << report;
        EXPECT_NE(run.output().find(std::string(platform::kAppTitle) + ": " + said), std::string::npos)
            << run.output();
    }
}

// A notice the database refuses (a frequency with a comma) shows two boxes in a row: the engine's
// error titled with the procedure, then that the data was not saved. The end of the program at
// the first closes it and shows nothing more: the program ends at once, the stop line on standard
// error, the whole report beside the database, which stands alone. Every way of ending it leaves
// the same report, which names the refused notice with its reason.
TEST(SessionEnd, TheEndAtTheFirstOfTwoBoxesAboutANoticeAsksNothingMore)
{
    enum class End { Signal, Logout, Display };
    struct Case {
        const char* name;
        End end;
        int signal;
    };
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    std::string firstReport;  // the first end's, without the line of its date
    for (const Case& c : {Case{"SIGTERM", End::Signal, SIGTERM}, Case{"SIGHUP", End::Signal, SIGHUP},
                          Case{"a logout", End::Logout, 0}, Case{"the display going away", End::Display, 0}}) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const fs::path text = folder.path() / "batch.txt";
        const std::string mdb = (folder.path() / "batch.mdb").string();
        std::vector<std::string> bodies{"t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98,1\n"};
        for (int i = 0; bodies.size() < 3000; ++i)
            bodies.push_back("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + std::to_string(88000 + i) + "\n");
        std::ofstream(text, std::ios::binary) << testing_support::noticeFile(bodies);

        testing_support::SessionManager manager;
        const bool logout = c.end == End::Logout;
        RunningProgram run(logout ? manager.address() : std::string());
        ASSERT_TRUE(run.started()) << run.said();
        if (logout) {
            ASSERT_TRUE(manager.waitForClient(kStepLimit)) << run.said();
        }
        const std::set<std::string> shown = run.desktop.windows();
        ASSERT_TRUE(run.pick(FileItem::OpenTxt, text.string()));
        ASSERT_FALSE(run.desktop.newWindow(shown, "writeToFMTVTerraTable").empty()) << "no first box; " << run.said();

        if (logout) {
            EXPECT_EQ(manager.saveBeforeShutdown(kStepLimit), std::optional<bool>(true)) << run.said();
            manager.die();
        } else if (c.end == End::Display) {
            run.stopDisplay();
        } else {
            ASSERT_EQ(::kill(run.program->pid(), c.signal), 0);
        }
        const std::optional<int> status = run.program->wait(kStepLimit);
        ASSERT_TRUE(status) << "the program did not end; " << run.said();
        // Without its display the toolkit ends the program: its status is the toolkit's.
        if (logout) {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << run.said();
        } else if (c.end == End::Signal) {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << run.said();
        }

        std::set<std::string> files = filesIn(folder.path());
        std::string report;
        for (const std::string& name : files)
            if (name.starts_with("batch_duplicat_report_") && name.ends_with(".txt"))
                report = readFile(folder.path() / name);
        EXPECT_EQ(files.size(), 3u) << "the notice file, the database and the report alone; " << describe(files)
                                    << run.said();
        EXPECT_EQ(readFile(mdb).substr(18, 2), std::string("\1\1")) << "a file in rollback-journal mode";
        const std::string said = "The import into " + mdb +
                                 " was stopped because the program was ended: the notices of the file from No 2 on "
                                 "were not stored, nor was notice 1.";
        EXPECT_NE(report.find("\r\n \r\nInput text file : Notice No : 1 - not stored (cannot store TEXT value in "
                              "REAL column fmtv_terra.freq_assgn)\r\n \r\n" + said + "\r\n"),
                  std::string::npos)
            << report;
        EXPECT_NE(run.output().find(std::string(platform::kAppTitle) + ": " + said), std::string::npos)
            << run.output();
        EXPECT_EQ(valueIn(mdb, "SELECT count(*) FROM fmtv_terra"), "0");
        // The same report whatever the end, but for the line of its date and the folder's name.
        const std::size_t dated = report.find("\r\nOn "), after = report.find("\r\n", dated + 2);
        std::string undated = dated == std::string::npos ? report : report.substr(0, dated) + report.substr(after);
        for (std::size_t at; (at = undated.find(folder.path().string())) != std::string::npos;)
            undated.replace(at, folder.path().string().size(), "<folder>");
        if (firstReport.empty())
            firstReport = undated;
        EXPECT_EQ(undated, firstReport);
    }
}

// The desktop's text viewer fails on the import's report, as xdg-open does where nothing is set up
// to open ".txt" files, or crashes: a box says where the report is, and the program goes on,
// leaving its database as Exit does when it is ended.
TEST(SessionEnd, AViewerThatFailsOnTheReportLeavesTheProgramGoingOn)
{
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    for (const char* viewer : {"exit 3", "kill -SEGV $$"}) {
        SCOPED_TRACE(viewer);
        TempDir path;  // a PATH whose xdg-open fails
        const fs::path opener = path.write("xdg-open", std::string("#!/bin/sh\n") + viewer + "\n");
        fs::permissions(opener, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        TempDir folder;
        const fs::path text = folder.path() / "batch.txt";
        const std::string sound = "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\nt_long = +0060812\n"
                                  "t_lat = +471215\n";
        std::ofstream(text, std::ios::binary) << testing_support::noticeFile({sound, sound});

        RunningProgram run({}, {"PATH=" + path.path().string()});
        ASSERT_TRUE(run.started()) << run.said();
        std::set<std::string> shown = run.desktop.windows();
        ASSERT_TRUE(run.pick(FileItem::OpenTxt, text.string()));
        const std::string question = run.desktop.newWindow(shown, "DataBase : Error");
        ASSERT_FALSE(question.empty()) << "no duplicate question; " << run.said();
        shown = run.desktop.windows();
        run.desktop.keys(question, {"Return"});
        const std::string told = run.desktop.newWindow(shown, "Information");
        ASSERT_FALSE(told.empty()) << "no box saying where the report is; " << run.said();
        run.desktop.keys(told, {"Return"});
        ASSERT_TRUE(run.desktop.gone(told)) << run.said();

        ASSERT_EQ(::kill(run.program->pid(), SIGTERM), 0);
        const std::optional<int> status = run.program->wait(kStepLimit);
        ASSERT_TRUE(status) << "the program did not end; " << run.said();
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM)
            << "went on until the signal; " << run.said();
        std::set<std::string> files = filesIn(folder.path());
        EXPECT_EQ(files.size(), 3u) << "the notice file, the database and the report alone; " << describe(files);
        EXPECT_EQ(valueIn((folder.path() / "batch.mdb").string(), "SELECT count(*) FROM fmtv_terra"), "2");
    }
}

// The session manager asks to save while the import asks whether to overwrite a stored
// contour: that notice's change stays open until the answer, so the log cannot be folded in.
// The session manager hears that the save failed, and standard error says that it waits for
// the answer, with no word of the disk, which has room. The session then ends: the program
// ends leaving the database whole and alone beside its report.
TEST(SessionEnd, ARequestToSaveAtTheContourQuestionSaysTheSaveWaitsForTheAnswer)
{
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    testing_support::SessionManager manager;
    ASSERT_FALSE(manager.address().empty());
    ImportShowingABox import(Box::Contour);
    RunningProgram run(manager.address());
    ASSERT_TRUE(run.started()) << run.said();
    ASSERT_TRUE(manager.waitForClient(kStepLimit)) << run.said();
    ASSERT_FALSE(import.show(run).empty()) << "no question; " << run.said();

    EXPECT_EQ(manager.saveBeforeShutdown(kStepLimit), std::optional<bool>(false)) << run.said();
    const std::string told = run.output();
    EXPECT_NE(told.find(std::string(platform::kAppTitle) + ": The database " + fs::canonical(import.mdb).string() +
                        " was not saved for the end of the session: a change to it stays open until the question "
                        "on the screen is answered, and the save waits for that answer."),
              std::string::npos)
        << told;
    for (const char* alarm : {"could not be closed into one file", "on its disk"})
        EXPECT_EQ(told.find(alarm), std::string::npos) << told;

    manager.die();
    const std::optional<int> status = run.program->wait(kStepLimit);
    ASSERT_TRUE(status) << "the program did not end; " << run.said();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << run.said();
    std::string report;
    EXPECT_TRUE(import.aloneWithItsReport(report)) << describe(filesIn(import.folder.path())) << run.said();
    EXPECT_EQ(readFile(import.mdb).substr(18, 2), std::string("\1\1")) << "a file in rollback-journal mode";
    EXPECT_NE(report.find("The import into " + import.mdb + " was stopped because the program was ended"),
              std::string::npos)
        << report;
}

// A request to save that had to wait for the contour question is met once the import has
// ended: the logout was cancelled, the question answered, and then the database file alone holds
// every notice stored, as after a request to save that came at any other time.
TEST(SessionEnd, ASaveThatWaitedForAnAnswerIsMadeWhenTheImportEnds)
{
    if (!haveDesktopTools())
        GTEST_SKIP() << kNoDesktopTools;
    testing_support::SessionManager manager;
    ASSERT_FALSE(manager.address().empty());
    ImportShowingABox import(Box::Contour);
    TempDir noViewer;  // the report's place is told in a box, which ends the import
    RunningProgram run(manager.address(), {"PATH=" + noViewer.path().string()});
    ASSERT_TRUE(run.started()) << run.said();
    ASSERT_TRUE(manager.waitForClient(kStepLimit)) << run.said();
    const std::set<std::string> shown = run.desktop.windows();
    const std::string question = import.show(run);
    ASSERT_FALSE(question.empty()) << "no question; " << run.said();
    ASSERT_EQ(manager.saveBeforeShutdown(kStepLimit), std::optional<bool>(false)) << run.said();
    manager.cancelShutdown();

    run.desktop.keys(question, {"n"});
    ASSERT_TRUE(run.desktop.gone(question)) << run.said();
    const std::string reportPlace = run.desktop.newWindow(shown, "Information");
    ASSERT_FALSE(reportPlace.empty()) << "the import did not end; " << run.said();
    run.desktop.keys(reportPlace, {"Return"});
    const std::string all = "2998";  // the sound notices after the two contours
    std::string alone;
    for (const auto until = Clock::now() + kStepLimit;
         (alone = valueIn(import.mdb, "SELECT count(*) FROM fmtv_terra")) != all && Clock::now() < until;)
        std::this_thread::sleep_for(kPoll);
    EXPECT_EQ(alone, all) << "the notices the database file holds on its own; " << run.said();

    ASSERT_EQ(::kill(run.program->pid(), SIGTERM), 0);
    EXPECT_TRUE(run.program->wait(kStepLimit)) << run.said();
}

// The session ends with a database whose log finds no room on its disk to be folded in: nothing
// is asked (no export offered) or shown in a box, and what Exit would show goes to standard error.
TEST(SessionEnd, NothingIsAskedAndACloseWithoutRoomIsToldOnStandardError)
{
    testing_support::SmallFileSystem disk(16 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    std::vector<std::string> bodies;
    for (int i = 0; i < 1200; ++i)
        bodies.push_back("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + std::to_string(88000 + i) +
                         "\nt_site_name = SITE " + std::to_string(i) + "\nt_remarks = " + std::string(200, 'r') + "\n");
    testing_support::ScriptedPrompter prompter;
    app::OstrelStartup window(prompter, testing_support::templateDb());
    const fs::path file = disk.path() / "batch.txt";
    std::ofstream(file, std::ios::binary) << testing_support::noticeFile(bodies);
    prompter.picks = {file.string()};
    window.findChild<QAction*>("mnuFileOpenTxt")->trigger();
    ASSERT_TRUE(window.state().dbConnection.isOpen());
    ASSERT_TRUE(prompter.messages.empty());
    window.state().dbChanged = true;  // Exit would offer the export now
    disk.leaveFree(0);

    testing::internal::CaptureStderr();
    window.leaveDatabaseUnasked();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(window.state().dbConnection.isOpen());
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(prompter.messages.empty());
    const std::string mdb = fs::canonical(disk.path() / "batch.mdb").string();
    EXPECT_TRUE(told.starts_with(std::string(platform::kAppTitle) + ": The database " + mdb +
                                 " could not be closed into one file: "))
        << told;
    EXPECT_NE(told.find("Its latest changes are in " + mdb + "-wal, which belongs with it"), std::string::npos);
    EXPECT_FALSE(fs::exists(mdb + "-lock")) << "the lock is let go";
}

// The handler itself only writes to a pipe: the call comes from the event loop on the main
// thread, also from the loop of a modal dialog.
TEST(EndSignals, EachSignalIsHandledOnTheMainThreadInsideAModalDialog)
{
    QDialog dialog;
    std::multiset<int> seen;
    int fromDialog = 0, fromMainThread = 0;
    platform::EndSignals ends([&](int signal) {
        seen.insert(signal);
        fromDialog += QApplication::activeModalWidget() == &dialog;
        fromMainThread += QThread::currentThread() == QCoreApplication::instance()->thread();
        if (seen.size() == 3)
            dialog.done(0);
    });
    ASSERT_TRUE(ends.installed());
    QTimer::singleShot(0, &dialog, [] {
        for (const int s : {SIGHUP, SIGINT, SIGTERM})
            ::kill(::getpid(), s);
    });
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(1); });
    EXPECT_EQ(dialog.exec(), 0) << "not all signals came";
    EXPECT_EQ(seen, (std::multiset<int>{SIGHUP, SIGINT, SIGTERM}));
    EXPECT_EQ(fromDialog, 3);
    EXPECT_EQ(fromMainThread, 3);
}

// A program started with a signal ignored (nohup, a background job) keeps it ignored.
TEST(EndSignals, ASignalIgnoredWhenTheProgramStartedStaysIgnored)
{
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    std::vector<int> seen;
    {
        platform::EndSignals ends([&seen](int signal) { seen.push_back(signal); });
        ::kill(::getpid(), SIGHUP);
        ::kill(::getpid(), SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&seen] { return !seen.empty(); }, 5000));
        QTest::qWait(50);
    }
    ::sigaction(SIGHUP, &before, nullptr);
    EXPECT_EQ(seen, std::vector<int>{SIGTERM});
}

}  // namespace
