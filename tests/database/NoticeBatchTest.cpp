// The import's batch: notices in savepoints of their own inside one write transaction, committed
// by count, by time and when asked, as another connection (the next user of the file, or what a
// kill leaves) sees them; a commit the disk cannot take names the notices it held.
#include "database/DbConnection.h"
#include "database/NoticeBatch.h"
#include "database/NoticeStore.h"
#include "database/sqlite/Statement.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
bool storeInto(database::NoticeBatch& batch, db::Connection& conn, platform::Report& report, int i)
{
    batch.open();
    database::ContourOutcome contour;
    const bool stored = database::storeNtc(soundNotice(i), conn, contour, false, report);
    if (stored)
        batch.stored(i);
    return stored;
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
                                    [&lost](const std::vector<std::int32_t>& n, const std::string&) {
                                        lost.insert(lost.end(), n.begin(), n.end());
                                    });
        int next = 1;
        for (const auto& [n, seen] : c.seen) {
            for (; next <= n; ++next)
                ASSERT_TRUE(storeInto(batch, db.conn, db.prompter.report(), next));
            EXPECT_EQ(committed(db.path()), seen) << "after notice " << n;
        }
        batch.commit();
        EXPECT_EQ(committed(db.path()), c.afterCommit);
        EXPECT_EQ(batch.last(), c.seen.back().first);
        EXPECT_TRUE(lost.empty());
        EXPECT_FALSE(db.conn.inTransaction());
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
    std::string why;
    database::NoticeBatch batch(conn, 1h, [&](const std::vector<std::int32_t>& n, const std::string& reason) {
        told.insert(told.end(), n.begin(), n.end());
        why = reason;
    });
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(storeInto(batch, conn, prompter.report(), i));
    batch.commit();
    ASSERT_EQ(committed(path), 10);
    fs.leaveFree(0);
    int stored = 0;
    for (int i = 11; i <= 4000 && told.empty(); ++i)
        stored += storeInto(batch, conn, prompter.report(), i);
    batch.commit();
    ASSERT_FALSE(told.empty()) << "the disk never filled";
    EXPECT_EQ(why, "database or disk is full");
    EXPECT_EQ(batch.lost(), told);
    EXPECT_EQ(batch.reason(), why);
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
    database::NoticeBatch batch(db.conn, 1h, {});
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
    EXPECT_TRUE(batch.lost().empty());
}
