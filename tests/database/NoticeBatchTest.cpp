// The import's batch: notices inside one write transaction, committed by count, by time and when
// asked, as another connection (the next user of the file, or what a kill leaves) sees them; a
// notice refused part way leaves what a savepoint of its own would; a commit the disk cannot take
// names the notices it held.
#include "database/DbConnection.h"
#include "database/NoticeBatch.h"
#include "database/NoticeStore.h"
#include "database/sqlite/Statement.h"
#include "support/FailingWrites.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

notice::NoticeRecord soundNotice(int i)
{
    return testing_support::readNotice("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " +
                                       std::to_string(88000 + i) + "\nt_remarks = " + std::string(80, 'r') + "\n");
}

// How many notices a connection of its own sees committed.
int committed(const std::string& path)
{
    db::Connection reader;
    if (!reader.open(path, db::Connection::Access::ReadOnly))
        return -1;
    db::Statement st(reader, "SELECT count(*) FROM fmtv_terra");
    return st.step() == db::Step::Row ? int(st.integer(0).value_or(-1)) : -1;
}

// Stores notice `i` into the batch as the import does; whether it was stored.
bool storeInto(database::NoticeBatch& batch, platform::Report& report, int i)
{
    database::ContourOutcome contour;
    db::Error why;
    return batch.store(i, soundNotice(i), contour, report, why);
}

}  // namespace

TEST(NoticeBatch, CommitsEveryFiveHundredNoticesOrAfterItsTimeAndWhenAsked)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds time;
        std::vector<std::pair<int, int>> seen;  // after storing notice n, the notices committed
        int afterCommit;
    };
    constexpr int kFull = database::NoticeBatch::kBatchNotices;
    for (const Case& c : {Case{"by count", 1h, {{1, 0}, {kFull - 1, 0}, {kFull, kFull}, {kFull + 1, kFull}}, kFull + 1},
                          Case{"by time: none to wait", 0ms, {{1, 1}, {2, 2}, {3, 3}}, 3}}) {
        SCOPED_TRACE(c.name);
        testing_support::NoticeDb db;
        std::vector<int> lost;
        database::NoticeBatch batch(db.conn, c.time,
                                    [&lost](const std::vector<std::int32_t>& n, const db::Error&) {
                                        lost.insert(lost.end(), n.begin(), n.end());
                                    });
        int next = 1;
        for (const auto& [n, seen] : c.seen) {
            for (; next <= n; ++next)
                ASSERT_TRUE(storeInto(batch, db.prompter.report(), next));
            EXPECT_EQ(committed(db.path()), seen) << "after notice " << n;
        }
        batch.commit();
        EXPECT_EQ(committed(db.path()), c.afterCommit);
        EXPECT_TRUE(lost.empty());
        EXPECT_FALSE(db.conn.inTransaction());
    }
}

namespace {

// A notice with remarks and an antenna height, refused by the trigger of refuseHeights() when
// its antenna height is stored: after its main row and its key.
notice::NoticeRecord heightNotice(int i, bool refused)
{
    return testing_support::readNotice("t_notice_type = T02\nt_action = ADD\nt_freq_assgn = " +
                                       std::to_string(88000 + i) + "\nt_long = +0060812\nt_lat = +471215\n"
                                       "t_site_name = " + (refused ? "REFUSED" : "KEPT") + "\nt_remarks = notice " +
                                       std::to_string(i) + "\n<ANT_HGT>\nt_eff_hgt@azm0 = 5\n</ANT_HGT>\n");
}

void refuseHeights(testing_support::NoticeDb& db)
{
    ASSERT_TRUE(db.conn.exec("CREATE TRIGGER refuse BEFORE INSERT ON fmtv_ant_hgt WHEN (SELECT site_name FROM "
                             "fmtv_terra WHERE terrakey = NEW.terrakey) = 'REFUSED' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
}

// What a database holds of the notices, keys and remarks included.
std::string held(testing_support::NoticeDb& db)
{
    return db.scalar("SELECT group_concat(r, ' ') FROM ("
                     "SELECT 'T' || terrakey || ':' || CAST(freq_assgn AS INTEGER) AS r FROM fmtv_terra UNION ALL "
                     "SELECT 'H' || terrakey || ':' || eff_hgt FROM fmtv_ant_hgt UNION ALL "
                     "SELECT 'R' || terrakey || ':' || rmk_text FROM fmtv_rmks UNION ALL "
                     "SELECT 'K' || terrakey FROM Fmtv_keys)") +
           " | " + db.tableCounts();
}

}  // namespace

// Notices refused part way, wherever they fall in the runs a batch writes its notices in: the
// batch holds what storing each notice in a savepoint of its own holds, keys included, and says
// what that says, once.
TEST(NoticeBatch, ANoticeRefusedPartWayLeavesWhatASavepointOfItsOwnWould)
{
    constexpr int kRun = database::NoticeBatch::kRunNotices;
    struct Case {
        const char* name;
        std::vector<int> refused;
    };
    for (const Case& c : {Case{"none", {}}, Case{"the first", {1}}, Case{"in a run", {kRun / 2}},
                          Case{"the last of a run and the first of the next", {kRun, kRun + 1}},
                          Case{"two in a row", {30, 31}}, Case{"every other", {2, 4, 6, 8, 10, 12}},
                          Case{"the last", {2 * kRun + 10}}}) {
        SCOPED_TRACE(c.name);
        const auto isRefused = [&c](int i) { return std::ranges::count(c.refused, i) > 0; };
        testing_support::NoticeDb one;  // each notice in a savepoint of its own
        testing_support::NoticeDb batched;
        refuseHeights(one);
        refuseHeights(batched);
        platform::Report saidByOne;
        platform::Report saidByBatch;
        std::vector<int> storedByOne;
        std::vector<int> storedByBatch;
        {
            bool lost = false;
            database::NoticeBatch batch(batched.conn, 1h,
                                        [&lost](const std::vector<std::int32_t>&, const db::Error&) { lost = true; });
            ASSERT_TRUE(one.conn.exec("BEGIN"));
            for (int i = 1; i <= 2 * kRun + 10; ++i) {
                const notice::NoticeRecord rec = heightNotice(i, isRefused(i));
                database::ContourOutcome contour;
                if (database::storeNtc(rec, one.conn, contour, false, saidByOne))
                    storedByOne.push_back(i);
                db::Error why;
                if (batch.store(i, rec, contour, saidByBatch, why))
                    storedByBatch.push_back(i);
                EXPECT_EQ(why.message, isRefused(i) ? "refused" : "") << i;
                EXPECT_FALSE(why.filesFailed()) << i;
            }
            ASSERT_TRUE(one.conn.exec("COMMIT"));
            batch.commit();
            EXPECT_FALSE(lost);
        }
        EXPECT_EQ(storedByBatch, storedByOne);
        EXPECT_EQ(int(storedByOne.size()), 2 * kRun + 10 - int(c.refused.size()));
        EXPECT_EQ(saidByBatch.messages(), saidByOne.messages());
        EXPECT_EQ(held(batched), held(one));
    }
}

// The disk fills while a batch is open: the commit that cannot be made hands back the notices it
// held, with the engine's reason, and the notices of earlier commits stay.
TEST(NoticeBatch, ACommitTheDiskCannotTakeNamesTheNoticesItHeld)
{
    testing_support::SmallFileSystem fs(2 << 20);
    if (!fs.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const std::string path = (fs.path() / "batch.mdb").string();
    std::filesystem::copy_file(testing_support::templateDb(), path);
    testing_support::ScriptedPrompter prompter;
    db::Connection conn;
    ASSERT_TRUE(database::OpenDB(path, conn, prompter.report()));
    std::vector<std::int32_t> told;
    db::Error why;
    database::NoticeBatch batch(conn, 1h, [&](const std::vector<std::int32_t>& n, const db::Error& reason) {
        told.insert(told.end(), n.begin(), n.end());
        why = reason;
    });
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(storeInto(batch, prompter.report(), i));
    batch.commit();
    ASSERT_EQ(committed(path), 10);
    fs.leaveFree(0);
    int stored = 0;
    for (int i = 11; i <= 4000 && told.empty(); ++i)
        stored += storeInto(batch, prompter.report(), i);
    batch.commit();
    ASSERT_FALSE(told.empty()) << "the disk never filled";
    EXPECT_EQ(why.message, std::string("database or disk is full (") + std::strerror(ENOSPC) + ")");
    EXPECT_TRUE(why.filesFailed());
    EXPECT_EQ(told.front(), 11) << "every notice since the last commit";
    EXPECT_EQ(int(told.size()), stored);
    EXPECT_EQ(committed(path), 10);
    fs.leaveFree(1 << 20);
    conn.close();
}

// At an exit from the question whether to overwrite a stored contour, the change that waits for
// the answer is rolled back whole: the first contour stays as it was, and nothing stays open.
TEST(NoticeBatch, AChangeThatWaitsForAnAnswerIsAbandonedWhole)
{
    const auto contour = [](const std::string& longitude) {
        return testing_support::readNotice("t_notice_type = DA1\nt_ctry = F\nzel_contour_id = 7\nzel_nb_test_pts = 1\n"
                                           "<POINT>\nzel_long = " + longitude + "\nzel_lat = +0100\n</POINT>\n");
    };
    testing_support::NoticeDb db;
    bool lost = false;
    database::NoticeBatch batch(db.conn, 1h, [&lost](const std::vector<std::int32_t>&, const db::Error&) {
        lost = true;
    });
    database::ContourOutcome outcome;
    ASSERT_TRUE(database::storeNtc(contour("+0010000"), db.conn, outcome, false, db.prompter.report()));
    bool asked = false;
    platform::Report atTheQuestion(nullptr, [&](const std::string&, const std::string&) {
        asked = true;
        EXPECT_TRUE(db.conn.inTransaction()) << "the overwrite waits for the answer";
        batch.abandonOpenChange();
        return false;
    });
    batch.commit();  // as the import does before a contour notice
    (void)database::storeNtc(contour("+0020000"), db.conn, outcome, false, atTheQuestion);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(db.conn.inTransaction());
    EXPECT_EQ(db.scalar("SELECT group_concat(long_deg) FROM zel_contour_pt"), "001");
    EXPECT_FALSE(lost);
}

// The engine fails a write as a failing disk does, wherever it falls in an import's batch: in a
// run, in the run written again after a refusal, in the refused notice's own savepoint, in a
// commit. The engine then rolls back the whole batch. No notice stored is ever said lost, and
// none lost is said stored.
TEST(NoticeBatch, AWriteTheEngineCannotMakeLosesWhatItSaysAndNothingElse)
{
    constexpr int kNotices = 260;
    const std::vector<int> refused = {5, 120, 121, 230};
    const auto isRefused = [&refused](int i) { return std::ranges::count(refused, i) > 0; };
    // One import, the write numbered `failAt` failing (0: none); the writes made by the end of
    // each notice's store.
    struct Outcome {
        std::vector<std::int64_t> writesAfter;  // by notice, from 1
        bool failed = false;
    };
    const auto import = [&](std::int64_t failAt) {
        Outcome out;
        testing_support::FailingWrites disk;
        testing_support::NoticeDb db;
        refuseHeights(db);
        std::set<int> said;  // stored, by what store answered
        std::set<int> lost;
        platform::Report report;
        {
            database::NoticeBatch batch(db.conn, 1h, [&lost](const std::vector<std::int32_t>& n, const db::Error&) {
                lost.insert(n.begin(), n.end());
            });
            // Pages spill from a small cache into the log while notices are written, so that the
            // writes fall inside the notices as well as in the commits.
            EXPECT_TRUE(db.conn.exec("PRAGMA cache_size = 4"));
            disk.failWrite(failAt);
            out.writesAfter.push_back(disk.writes());
            for (int i = 1; i <= kNotices; ++i) {
                database::ContourOutcome contour;
                db::Error why;
                if (batch.store(i, heightNotice(i, isRefused(i)), contour, report, why))
                    said.insert(i);
                else
                    EXPECT_FALSE(why.message.empty()) << i;
                out.writesAfter.push_back(disk.writes());
            }
            batch.commit();
        }
        out.failed = disk.failed();
        std::set<int> held;
        db::Statement st(db.conn, "SELECT CAST(freq_assgn AS INTEGER) - 88000 FROM fmtv_terra");
        while (st.step() == db::Step::Row)
            held.insert(int(st.integer(0).value_or(0)));
        std::set<int> expected;
        std::ranges::set_difference(said, lost, std::inserter(expected, expected.end()));
        EXPECT_EQ(held, expected) << "stored but said lost, or said stored but lost";
        EXPECT_TRUE(std::ranges::includes(said, lost)) << "a notice said lost that was never said stored";
        for (const int r : refused)
            EXPECT_FALSE(said.contains(r)) << r;
        EXPECT_FALSE(db.conn.inTransaction());
        return out;
    };
    const Outcome whole = import(0);
    ASSERT_FALSE(whole.failed);
    // Where a write fails: the last write while a refused notice is stored, which is its second
    // attempt in a savepoint of its own, the first write of that store, and writes spread over
    // the whole import, commits included.
    std::set<std::int64_t> failing;
    for (const int r : refused) {
        failing.insert(whole.writesAfter[std::size_t(r)]);
        failing.insert(whole.writesAfter[std::size_t(r) - 1] + 1);
    }
    const std::int64_t first = whole.writesAfter.front() + 1, writes = whole.writesAfter.back();
    for (std::int64_t n = first; n <= writes; n += std::max<std::int64_t>(1, (writes - first) / 40))
        failing.insert(n);
    for (const std::int64_t n : failing) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes) + " fails");
        EXPECT_TRUE(import(n).failed);
    }
}
