/*
 * Tests how the data layer opens, closes, copies and folds in notice databases, each against real
 * files: the template's exact tables and its one key row, refusals of missing, foreign, Access and
 * already open files, read-only opening where nothing may be written, a lock file that cannot be
 * locked, a log that cannot be read on read-only media, and closes whose log cannot be removed or
 * folded in. Each case makes its database through NoticeDb, TempDir or SmallFileSystem, calls
 * OpenDB, closeDB, copyTemplateDB or foldLogIn, and checks the Report's messages, the files left
 * beside the database and the database's bytes. Cases that must drop root or refuse locks run in a
 * child process through openInChild or runInChild, and their printed output is compared whole.
 */
#include "database/DbConnection.h"
#include "database/KeyCounters.h"
#include "database/NoticeStore.h"
#include "database/sqlite/RowWriter.h"
#include "database/sqlite/Statement.h"
#include "database/sqlite/Transaction.h"
#include "support/ChildProcess.h"
#include "support/FolderWatch.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/SmallFileSystem.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

using namespace database;
using testing_support::NoticeDb;
using testing_support::ScriptedPrompter;
using testing_support::TempDir;

// Reads every table from sqlite_master and each table's columns in declaration order, so an extra
// table, or a column added, dropped, renamed or moved in the template, fails the comparison.
TEST(TemplateDb, HoldsExactlyTheNoticeTablesAndOneKeyRow)
{
    const std::map<std::string, std::vector<std::string>> expected = {
        {"fmtv_terra",
         {"terrakey", "adm", "notice_typ", "stn_cls", "d_adm_ntc", "fragment", "intent", "adm_ref_id", "call_sign",
          "stn_id", "freq_assgn", "freq_stabl", "bdwdth", "oset_v_khz", "oset_v_12", "ctry", "site_name", "long_deg",
          "long_min", "long_sec", "long_ew", "lat_deg", "lat_min", "lat_sec", "lat_ns", "polar", "erp_h_dbw",
          "erp_v_dbw", "tran_sys", "color", "pwr_ratio", "hgt_agl", "site_alt", "eff_hgtmax", "op_agcy", "addr_code",
          "d_inuse", "ant_dir", "d_updated", "src_update", "Target"}},
        {"fmtv_target",
         {"Target", "trg_long_deg", "trg_long_min", "trg_long_sec", "trg_long_ew", "trg_lat_deg", "trg_lat_min",
          "trg_lat_sec", "trg_lat_ns", "trg_adm_ref_id", "trg_freq_assgn"}},
        {"fmtv_op_prd", {"terrakey", "op_hh_fr", "op_hh_to"}},
        {"fmtv_rmks", {"terrakey", "rmk_text", "rmk_seq_no"}},
        {"fmtv_coord", {"terrakey", "adm"}},
        {"fmtv_ant_hgt", {"terrakey", "azm", "eff_hgt"}},
        {"fmtv_ant_diag", {"terrakey", "azm", "attn", "polar"}},
        {"zel_elements",
         {"terrakey", "sys_var", "nb_carr", "guard_interval", "rx_mode", "ref_plan_cfg", "typ_ref_netwk", "sfn_id",
          "sfn_tx_tim", "adm_allot_id", "spect_mask", "freq_block", "channel", "conv_freq_assgn", "conv_long_deg",
          "conv_long_min", "conv_long_sec", "conv_long_ew", "conv_lat_deg", "conv_lat_min", "conv_lat_sec",
          "conv_lat_ns", "email_addr", "coord_self"}},
        {"zel_sfnID_proc", {"terrakey", "adm", "sfn_id", "notice_typ", "adm_allot_id"}},
        {"zel_allotment", {"terrakey", "allotkey", "allot_name", "geo_area", "nb_sub_areas"}},
        {"zel_sub_area", {"allotkey", "contourkey"}},
        {"zel_contour", {"contourkey", "contour_id", "ctry", "adm", "nb_test_pts", "remarks"}},
        {"zel_contour_pt",
         {"contourkey", "test_pt", "long_deg", "long_min", "long_sec", "long_ew", "lat_deg", "lat_min", "lat_sec",
          "lat_ns"}},
        {"zel_coord_analog_KOLV", {"terrakey", "adm"}},
        {"zel_coord_other_service", {"terrakey", "adm"}},
        {"Fmtv_keys", {"terrakey", "allotkey", "contourkey", "Target"}},
    };
    NoticeDb db;
    std::map<std::string, std::vector<std::string>> actual;
    db::Statement tables(db.conn, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (tables.step() == db::Step::Row) {
        const std::string table = tables.text(0);
        // The table name is bound as a parameter rather than spliced into the SQL; ORDER BY cid
        // gives the columns in the order they were declared, which is the order expected holds
        // them in.
        db::Statement cols(db.conn, "SELECT name FROM pragma_table_info(?) ORDER BY cid");
        cols.bind(1, table);
        while (cols.step() == db::Step::Row)
            actual[table].push_back(cols.text(0));
    }
    EXPECT_EQ(actual, expected);
    // Exactly one key row, whatever the other tables hold.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Fmtv_keys"), "1");
    // The four counters are joined as text, so with each of them at 1 the result is "1111"; a NULL
    // in any of them would make the whole result NULL.
    EXPECT_EQ(db.scalar("SELECT terrakey || allotkey || contourkey || Target FROM Fmtv_keys"), "1111");
}

// A path that does not exist is refused with kErrCantOpen and leaves the connection closed.
TEST(OpenDB, RefusesAMissingFileWithoutCreatingIt)
{
    // The data layer only reports: nobody shows these messages, they are kept in order.
    TempDir dir;
    platform::Report report;
    db::Connection conn;
    const auto path = dir.path() / "missing.mdb";
    EXPECT_FALSE(OpenDB(path.string(), conn, report));
    EXPECT_FALSE(conn.isOpen());
    // The folder is still empty: OpenDB made no database and no lock file for the missing path.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    ASSERT_EQ(report.messages().size(), 1u);
    EXPECT_EQ(report.messages()[0].number, db::kErrCantOpen);
    EXPECT_EQ(report.messages()[0].title, "OpenDB");
    // There are two spaces after "Erreur", and the path is compared in full.
    EXPECT_EQ(report.messages()[0].text, "Erreur  14:The database " + path.string() + " does not exist");
}

// A Microsoft Access database is named, with the way its notices come over, before anything but
// a read touches its folder: no lock file, no log, its bytes and time as they were. Other files
// that are no notice database, one that only starts like an Access database too, are refused as
// the engine finds them, and left as they were.
TEST(OpenDB, TellsAnAccessDatabaseFromOtherFilesThatAreNoNoticeDatabase)
{
    // One file content to try, with the text expected after the error prefix and the path.
    struct Row {
        const char* name;
        std::string bytes;
        std::string said;  // after the error number and the path
        bool onlyRead;     // nothing in the folder made or written, not even for a moment
    };
    // otherTables holds the bytes of a real SQLite database whose only table x is none of the
    // notice tables; only its bytes outlive the scratch folder.
    std::string otherTables;
    {
        TempDir scratch;
        db::Connection other;
        ASSERT_TRUE(other.create((scratch.path() / "other.mdb").string()));
        ASSERT_TRUE(other.exec("CREATE TABLE x (a)"));
        ASSERT_TRUE(other.close());
        otherTables = testing_support::readFile(scratch.path() / "other.mdb");
    }
    // jet is reused for the shifted and truncated rows, so those differ from a real Access file
    // only by one leading byte or by their length.
    const std::string jet = testing_support::accessDatabase("Jet");
    const std::string wayOver =
        ", which this program cannot open: its notice databases are SQLite files. To bring its notices over, open "
        "it in the program where it was made, open any notice's form, press Update and answer No, close the form, "
        "choose Exit and answer Yes to writing the electronic file. Then import the \".upd\" file written beside "
        "the database here with File > OpenTxt. Contour notices, the e-mail address of analogue notices and lines "
        "the import cannot read do not come over.";
    // Only the two Access rows must leave the folder wholly untouched; the others reach the
    // engine, which may touch the folder while it looks, but must still leave the file's name,
    // bytes and time as they were.
    const Row rows[] = {
        {"a Jet database", jet, " is a Microsoft Access database (Access 2003 or earlier)" + wayOver, true},
        {"an ACE database", testing_support::accessDatabase("ACE"),
         " is a Microsoft Access database (Access 2007 or later)" + wayOver, true},
        {"the signature of a Jet database a byte further on", std::string(1, '\0') + jet, ": file is not a database",
         false},
        {"the first 10 bytes of a Jet database", jet.substr(0, 10), ": file is not a database", false},
        {"an empty file", "", " is not a notice database", false},
        {"a notice file", "<HEAD>\r\nt_adm = F\r\n</HEAD>\r\n", ": file is not a database", false},
        {"an SQLite file of other tables", otherTables, " is not a notice database", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        const auto path = dir.write("notices.mdb", r.bytes);
        // Dating the file a year back lets the check below catch any write, even one that leaves
        // the bytes unchanged.
        const auto yearAgo = std::filesystem::last_write_time(path) - std::chrono::hours(24 * 365);
        std::filesystem::last_write_time(path, yearAgo);
        // The watch starts after the file is written and dated, so it records only what OpenDB
        // does.
        testing_support::FolderWatch watch(dir.path());
        platform::Report report;
        db::Connection conn;
        EXPECT_FALSE(OpenDB(path.string(), conn, report));
        EXPECT_FALSE(conn.isOpen());
        ASSERT_EQ(report.messages().size(), 1u);
        EXPECT_EQ(report.messages()[0].number, db::kErrNotADatabase);
        EXPECT_EQ(report.messages()[0].title, "OpenDB");
        EXPECT_EQ(report.messages()[0].text, "Erreur  26:" + path.string() + r.said);
        // Only notices.mdb remains: no lock, journal or log is left beside it.
        EXPECT_EQ(testing_support::filesIn(dir.path()), std::set<std::string>{"notices.mdb"});
        EXPECT_EQ(testing_support::readFile(path), r.bytes);
        EXPECT_EQ(std::filesystem::last_write_time(path), yearAgo);
        if (r.onlyRead) {
            // The watch saw no change at all, not even a file made and removed again.
            EXPECT_EQ(watch.changes(), std::vector<std::string>{});
        }
    }
}

// NoticeDb's own open holds a lock file named path + "-lock"; a second OpenDB on the same path is
// refused with one message while the first connection stays open.
TEST(OpenDB, AnOpenDatabaseIsRefusedToASecondOpenUntilItIsClosed)
{
    NoticeDb db;
    const std::string lockFile = db.path() + "-lock";
    EXPECT_TRUE(std::filesystem::exists(lockFile));
    platform::Report report;
    db::Connection second;
    EXPECT_FALSE(OpenDB(db.path(), second, report));
    EXPECT_FALSE(second.isOpen());
    ASSERT_EQ(report.messages().size(), 1u);
    EXPECT_EQ(report.messages()[0].text, "Erreur  5:The database " + db.path() +
                                             " is open in another instance of the program. Close it there first.");
    EXPECT_EQ(report.messages()[0].title, "OpenDB");
    EXPECT_TRUE(db.conn.isOpen()) << "the first stays open";

    // closeDB removes the lock file, after which the same path opens again.
    closeDB(db.conn, report);
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    EXPECT_TRUE(OpenDB(db.path(), second, report));
    // A lock file left by an instance that was killed locks nothing.
    second.close();
    // An empty lock file that no process holds counts as left over: what refuses an open is a held
    // lock, not the file being there.
    db.dir.write("notices.mdb-lock", "");
    EXPECT_TRUE(OpenDB(db.path(), second, report));
    // Still only the one refusal from before, so neither later open added a message.
    EXPECT_EQ(report.messages().size(), 1u);
}

// Copying the template over a closed database and opening it again leaves fmtv_terra empty, so the
// copy replaced the file rather than keeping its rows.
TEST(CopyTemplateDB, ReplacesAnExistingFileAndReportsAFailedCopy)
{
    NoticeDb db;
    ASSERT_TRUE(db::RowWriter::insert(db.conn, "fmtv_terra").set("terrakey", 5).run());
    EXPECT_TRUE(closeDB(db.conn, db.prompter.report()));
    EXPECT_TRUE(closeDB(db.conn, db.prompter.report()));  // closing twice shows nothing
    EXPECT_TRUE(copyTemplateDB(db.path(), db.prompter.report(), testing_support::templateDb()));
    ASSERT_TRUE(OpenDB(db.path(), db.conn, db.prompter.report()));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM fmtv_terra"), "0");

    // A folder that does not exist and a template that does not exist each make the copy fail, and
    // each adds one message through the prompter.
    EXPECT_FALSE(copyTemplateDB((db.dir.path() / "no/such/folder/x.mdb").string(), db.prompter.report(),
                                testing_support::templateDb()));
    EXPECT_FALSE(copyTemplateDB((db.dir.path() / "y.mdb").string(), db.prompter.report(), db.dir.path() / "absent.mdb"));
    // Two messages, one for each failed copy; the closes, the successful copy and the open above
    // added none.
    ASSERT_EQ(db.prompter.messages.size(), 2u);
    EXPECT_TRUE(db.prompter.messages[0].text.starts_with("Error "));
    // These messages carry the application's title, not the name of the call.
    EXPECT_EQ(db.prompter.messages[0].title, platform::kAppTitle);
    // The failed copy from an absent template leaves no y.mdb behind.
    EXPECT_FALSE(std::filesystem::exists(db.dir.path() / "y.mdb"));
}

namespace {

// The user and group id that openInChild and the CloseDB test switch to when they run as root.
constexpr uid_t kNobody = 65534;

// What opening `path` gives, in a child process without root's rights when `unprivileged` (as
// nobody when the tests run as root, else as the runner) and without locks when `noLocks`: whether
// it opened read-only, what it reads, whether a write went through, the side files it left after
// closing, and its messages.
std::string openInChild(const std::string& path, bool unprivileged, bool noLocks = false)
{
    // The child prints one line (opened, read-only, the adm it read, whether the update went
    // through), then each side file left after closing, then each message on a line of its own.
    return testing_support::runInChild([&] {
        // setgid comes before setuid, because once the user id is no longer root the group can no
        // longer be changed.
        if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            std::printf("cannot become another user");
            return;
        }
        if (noLocks && !testing_support::refuseLocks()) {
            std::printf("cannot refuse locks");
            return;
        }
        platform::Report report;
        db::Connection conn;
        const bool opened = OpenDB(path, conn, report);
        std::string adm;
        if (opened) {
            // Only the first row is read; "?" marks a database that opened but has no row.
            db::Statement st(conn, "SELECT adm FROM fmtv_terra");
            adm = st.step() == db::Step::Row ? st.text(0) : "?";
        }
        // readOnly is taken while the connection is still open, before the write attempt and the
        // close.
        const bool readOnly = conn.readOnly();
        // The update is tried even when OpenDB failed, so "wrote" has to come out 0 both for a
        // refused database and for a read-only one.
        const bool wrote = conn.exec("UPDATE fmtv_terra SET adm = 'X'");
        closeDB(conn, report);
        std::printf("opened %d read-only %d adm %s wrote %d", opened, readOnly, adm.c_str(), wrote);
        // Side files are looked for after closeDB, so only what closing leaves behind is reported.
        for (const char* side : {"-wal", "-shm", "-journal", "-lock"})
            if (std::filesystem::exists(path + side))
                std::printf(" left %s", side);
        for (const platform::Message& m : report.messages())
            std::printf("\n%s", m.text.c_str());
    }).output;
}

}  // namespace

// A database that cannot be written opens read-only, also where a killed program left its lock
// file, which a folder that cannot be written keeps.
TEST(OpenDB, ADatabaseThatCannotBeWrittenOpensReadOnlyAndLeavesNoSideFile)
{
    enum class Where { FileWithoutWriteRight, FolderWithoutWriteRight, ReadOnlyMedia };
    const struct {
        const char* name;
        Where where;
        bool staleLock;
        const char* left;  // what stays beside the database after it closed
    } places[] = {
        {"a file its user cannot write", Where::FileWithoutWriteRight, false, ""},
        {"a folder its user cannot write", Where::FolderWithoutWriteRight, false, ""},
        {"read-only media", Where::ReadOnlyMedia, false, ""},
        {"a file its user cannot write, with a stale lock file", Where::FileWithoutWriteRight, true, ""},
        {"a folder its user cannot write, with a stale lock file", Where::FolderWithoutWriteRight, true,
         " left -lock"},
        {"read-only media, with a stale lock file", Where::ReadOnlyMedia, true, " left -lock"},
    };
    // Each place is tried twice, once for each header state of the closed file.
    for (const auto& place : places) {
        // Closed in rollback-journal mode, or in write-ahead-log mode as an earlier version left it.
        for (const bool walHeader : {false, true}) {
            const std::string row = std::string(place.name) + (walHeader ? ", left in write-ahead-log mode" : "");
            SCOPED_TRACE(row);
            NoticeDb db;
            // One notice with adm F, which the child must read back.
            ASSERT_TRUE(db::RowWriter::insert(db.conn, "fmtv_terra").set("terrakey", 1).set("adm", "F").run());
            // The connection is closed before the header is patched and the file copied, so no
            // open connection holds the file.
            db.conn.close();
            if (walHeader) {
                // Bytes 18 and 19 of an SQLite header are its write and read format versions; 2 in
                // both marks the file as being in write-ahead-log mode.
                std::fstream f(db.path(), std::ios::in | std::ios::out | std::ios::binary);
                f.seekp(18);
                f.write("\x02\x02", 2);
            }
            if (place.staleLock)
                db.dir.write("notices.mdb-lock", "");
            // These bytes, taken after the header change, are compared at the end to prove that
            // the child's open wrote nothing into the file.
            const std::string bytes = testing_support::readFile(db.path());
            namespace fs = std::filesystem;
            std::string path = db.path();
            // Made on every pass but used only for ReadOnlyMedia; the other places work on the
            // database where it is.
            testing_support::SmallFileSystem media(8 << 20);
            switch (place.where) {
            case Where::FileWithoutWriteRight:
                // Here the folder stays writable for everyone and only the file is read-only, so
                // side files can still be made beside it.
                fs::permissions(db.dir.path(), fs::perms::all);
                fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                break;
            case Where::FolderWithoutWriteRight:
                // Here the file keeps read and write for all, but the folder may only be read and
                // entered, so nothing can be made or removed in it.
                fs::permissions(path, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                          ~fs::perms::others_exec);
                fs::permissions(db.dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
                break;
            case Where::ReadOnlyMedia:
                if (!media.mounted()) {
                    testing_support::skipRow(row, "no read-only media to test with: " + media.why());
                    // skipRow and continue move on to the next header pass.
                    continue;
                }
                path = (media.path() / "notices.mdb").string();
                fs::copy_file(db.path(), path);
                // The stale lock is copied onto the media before it becomes read-only.
                if (place.staleLock)
                    fs::copy_file(db.path() + "-lock", path + "-lock");
                ASSERT_TRUE(media.makeReadOnly()) << media.why();
                break;
            }
            // The child drops root rights everywhere but on read-only media, where a read-only
            // mount refuses writes even to root.
            const std::string output = openInChild(path, place.where != Where::ReadOnlyMedia);
            // left is " left -lock" only where the folder or the media cannot be written; where
            // only the file is read-only, a stale lock is gone after closing.
            EXPECT_EQ(output, std::string("opened 1 read-only 1 adm F wrote 0") + place.left);
            EXPECT_TRUE(testing_support::readFile(path) == bytes) << "the database was changed";
            // Gives the folder its owner's rights back before the next pass and before the folder
            // is removed.
            fs::permissions(db.dir.path(), fs::perms::owner_all);
        }
    }
}

// A lock file that cannot be locked (a file system that keeps no locks) is named in the refusal:
// the database is neither opened nor called read-only.
TEST(OpenDB, ALockFileThatCannotBeLockedIsNamedInTheRefusal)
{
    namespace fs = std::filesystem;
    NoticeDb db;
    ASSERT_TRUE(db::RowWriter::insert(db.conn, "fmtv_terra").set("terrakey", 1).set("adm", "F").run());
    db.conn.close();
    const std::string bytes = testing_support::readFile(db.path());
    const std::string lockFile = db.path() + "-lock";
    // The child refuses locks, so OpenDB fails naming the lock file and the system's text for
    // ENOLCK; nothing is opened, read or written, and no side file stays.
    EXPECT_EQ(openInChild(db.path(), false, true),
              "opened 0 read-only 0 adm  wrote 0\nErreur  14:The lock file " + lockFile + " cannot be locked (" +
                  std::strerror(ENOLCK) + "). Without a lock, another instance of the program could change the "
                  "database " + db.path() + " at the same time, so it is not opened.");
    EXPECT_TRUE(testing_support::readFile(db.path()) == bytes) << "the database was changed";
}

TEST(OpenDB, AReadOnlyDatabaseWithChangesInItsLogIsReadThroughItsIndexOrRefusedNamingIt)
{
    for (const bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex ? "with its index" : "without its index");
        // Each pass mounts its own small file system, because makeReadOnly ends the one used
        // before.
        testing_support::SmallFileSystem media(8 << 20);
        if (!media.mounted())
            GTEST_SKIP() << "no read-only media to test with: " << media.why();
        const std::string path = (media.path() / "notices.mdb").string();
        // Killed with a notice in the log: the log and its index stay as they were.
        std::filesystem::copy_file(testing_support::templateDb(), path);
        // The child exits through _exit, which runs no destructors, so closeDB never runs and the
        // notice stays in the log, as after a kill.
        const auto child = testing_support::runInChild([&] {
            platform::Report report;
            db::Connection conn;
            if (OpenDB(path, conn, report) &&
                db::RowWriter::insert(conn, "fmtv_terra").set("terrakey", 1).set("adm", "F").run())
                _exit(0);
            _exit(1);
        });
        ASSERT_TRUE(child.exited && child.status == 0);
        // A log that is not empty shows the notice is still in it and not yet in the file.
        ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
        // With its index removed, the log cannot be read on read-only media, so the open is
        // refused and the log is named.
        if (!withIndex)
            std::filesystem::remove(path + "-shm");
        ASSERT_TRUE(media.makeReadOnly()) << media.why();
        // Nothing can be removed from read-only media, so every side file present stays after the
        // child closes.
        const std::string left = withIndex ? " left -wal left -shm left -lock" : " left -wal left -lock";
        EXPECT_EQ(openInChild(path, false),
                  withIndex ? "opened 1 read-only 1 adm F wrote 0" + left
                            : "opened 0 read-only 0 adm  wrote 0" + left + "\nErreur  14:The database " + path +
                                  " is read-only and " + path +
                                  "-wal holds changes not yet written into it. It cannot be opened.");
    }
}

// The folder of an open database is made read-only before it closes: its log is folded into the
// file but cannot be removed. What closing says is that the file holds every change and the log
// beside it is empty, not that the changes are in the log. Run as root, the database belongs to
// another user, whom a folder's mode binds.
TEST(CloseDB, ALogFoldedInThatCannotBeRemovedIsSaidToBeEmpty)
{
    TempDir dir;
    // The temp folder is opened up to 0755 so that nobody can enter it when the test runs as root.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    const std::filesystem::path folder = dir.path() / "team";
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "notices.mdb").string();
    ScriptedPrompter prompter;
    ASSERT_TRUE(copyTemplateDB(path, prompter.report(), testing_support::templateDb()));
    const bool root = geteuid() == 0;
    // As root, the folder and the file go to nobody, whose rights a folder's mode limits, unlike
    // root's.
    if (root) {
        ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    const auto child = testing_support::runInChild([&] {
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            std::printf("cannot become another user");
            return;
        }
        platform::Report report;
        db::Connection conn;
        database::ContourOutcome outcome;
        if (!OpenDB(path, conn, report) ||
            !storeNtc(testing_support::readNotice("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\n"),
                      conn, outcome, false, report)) {
            std::printf("not stored");
            return;
        }
        // The folder becomes read-only between the save and the close, so closeDB can fold the log
        // into the file but cannot remove it; it is made writable again right after.
        chmod(folder.c_str(), 0555);
        const bool closed = closeDB(conn, report);
        chmod(folder.c_str(), 0755);
        std::printf("closed %d", closed);
        for (const platform::Message& m : report.messages())
            std::printf("\n%s", m.text.c_str());
    });
    // The messages are checked against the canonical path of the database.
    const std::string file = std::filesystem::canonical(path).string();
    // said is everything after the first line; with no newline, find gives npos, npos + 1 wraps to
    // 0, and said is then the whole output.
    const std::string said = child.output.substr(std::min(child.output.size(), child.output.find('\n') + 1));
    EXPECT_TRUE(child.output.starts_with("closed 0\n")) << child.output;
    EXPECT_TRUE(said.starts_with("The database " + file + " holds all its changes, but could not be closed into one "
                                 "file: ")) << said;
    EXPECT_TRUE(said.ends_with(". Its log " + file + "-wal is empty and is no longer needed.")) << said;
    // The log is still there but holds nothing.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    TempDir copy;  // the file alone, without its side files
    std::filesystem::copy_file(path, copy.path() / "alone.mdb");
    db::Connection reader;
    // The copy is opened Unchanging with no log beside it, so the count comes from the file's own
    // pages alone.
    ASSERT_TRUE(reader.open((copy.path() / "alone.mdb").string(), db::Connection::Access::Unchanging));
    db::Statement st(reader, "SELECT count(*) FROM fmtv_terra");
    ASSERT_EQ(st.step(), db::Step::Row);
    EXPECT_EQ(st.text(0), "1") << "the file alone holds the notice";
}

// The log cannot be folded in while a change is still open (a question asked inside a notice's
// store), although the disk has room and the database has grown past its file: what is said
// names the engine's reason and offers no room to free on the disk.
TEST(FoldLogIn, AFailureThatIsNoFullDiskNamesNoRoomToFree)
{
    NoticeDb db;
    database::ContourOutcome outcome;
    // 88000 + i keeps every frequency distinct, and the 200 remark characters make each notice
    // large, so 400 of them grow the database well beyond one page.
    const auto notice = [](int i) {
        return testing_support::readNotice("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " +
                                           std::to_string(88000 + i) + "\nt_remarks = " + std::string(200, 'r') + "\n");
    };
    // The first notice is stored before the transaction opens.
    ASSERT_TRUE(storeNtc(notice(0), db.conn, outcome, false, db.prompter.report()));
    // kBeginWrite opens a transaction that stays open across the 399 stores below, so foldLogIn
    // meets a change that is still open.
    ASSERT_TRUE(db.conn.exec(db::kBeginWrite));
    for (int i = 1; i < 400; ++i)
        ASSERT_TRUE(storeNtc(notice(i), db.conn, outcome, false, db.prompter.report()));

    EXPECT_FALSE(foldLogIn(db.conn, db.prompter.report()));
    ASSERT_EQ(db.prompter.messages.size(), 1u);
    const std::string& said = db.prompter.messages[0].text;
    const std::string file = std::filesystem::canonical(db.path()).string();
    // The message carries the engine's own error text, read back from the connection, and names
    // the log that holds the changes.
    EXPECT_TRUE(said.starts_with("The database " + file + " could not be closed into one file: " +
                                 db.conn.lastError().message + ". Its latest changes are in " + file + "-wal"))
        << said;
    EXPECT_TRUE(said.ends_with("Open the database again to write them into it.")) << said;
    // Nothing about freeing room is said, because the disk is not full.
    EXPECT_EQ(said.find("on its disk"), std::string::npos) << said;
    // ROLLBACK succeeds only while a transaction is open, so this also shows that foldLogIn left
    // the open change as it was.
    EXPECT_TRUE(db.conn.exec("ROLLBACK"));
}
