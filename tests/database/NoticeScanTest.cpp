#include "database/DbConnection.h"
#include "database/NoticeDelete.h"
#include "database/NoticeRead.h"
#include "database/NoticeReadAhead.h"
#include "database/NoticeScan.h"
#include "database/NoticeStore.h"
#include "database/sqlite/Transaction.h"
#include "platform/Report.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/ProcessLimit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using testing_support::NoticeDb;
using testing_support::readNotice;

namespace {

struct Reading {
    bool ok = false;
    notice::NoticeRecord rec;
    std::vector<platform::Message> said;
};

// `count` rows of a notice's azimuth table, azimuths 0, 10, ... wrapping at 360.
std::string azimuthRows(const char* table, int terrakey, int count, const char* polar)
{
    std::string sql = std::string("INSERT INTO ") + table + " VALUES ";
    for (int i = 0; i < count; ++i)
        sql += std::string(i ? ", " : "") + "(" + std::to_string(terrakey) + ", '" + std::to_string(i % 36 * 10) +
               "', '" + std::to_string(i) + "'" + (polar ? std::string(", '") + polar + "'" : "") + ")";
    return sql;
}

// Notices of every kind and odd rows beside them: Nulls, several rows of a key stored after other
// keys' rows, lists that end early or run too long, targets out of key order, shared and missing,
// rows of no notice, and a deleted notice (8). Notices 6, 7, 8, 9 and 13 cannot be read.
void fillWithOddNotices(NoticeDb& db)
{
    const std::string bodies[] = {
        testing_support::fullTelevisionNotice(),  // 1
        testing_support::fullSoundNotice(),       // 2
        "t_notice_type = TB5\nt_action = WITHDRAW\nt_trg_adm_ref_id = abc\nt_trg_freq_assgn = 98.5\n"
        "t_trg_long = +0050300\nt_op_hh_fr = 06:00\n<COORD>\nt_adm = D\n</COORD>\n",  // 3
        "t_notice_type = DS2\nt_action = ADD\nt_adm_ref_id = R1\nzel_ant_dir = D\nzel_coord_self = FALSE\n"
        "zel_sfn_id = s\nt_op_hh_to = 22:00\n<COORDINATION>\nt_adm = D\n</COORDINATION>\n<COORD_A>\nt_adm = I\n"
        "t_adm = HOL\n</COORD_A>\n<COORD_O>\nt_adm = SUI\n</COORD_O>\n<ANT_HGT>\nt_eff_hgt@azm0 = 5\n</ANT_HGT>\n",  // 4
        "t_notice_type = DT2\nt_action = ADD\nt_ctry = F\nzel_sfn_id = s\n<COORD_A>\nt_adm = D\n</COORD_A>\n"
        "zel_allot_name = a\nzel_nb_sub_areas = 2\nzel_contour_id = 7\nzel_contour_id = 9\nt_op_hh_fr = 08:00\n",  // 5
        "t_notice_type = T01\nt_action = ADD\nt_polar = H\n<ANT_DIAGR_H>\nt_attn@azm0 = 1\n</ANT_DIAGR_H>\n",  // 6
        "t_notice_type = T02\nt_action = ADD\nt_polar = V\n",                                                   // 7
        "t_notice_type = T02\nt_action = ADD\nt_site_name = GONE\n",                                           // 8
        "t_notice_type = T01\nt_action = MODIFY\n",                                                            // 9
        "t_notice_type = T02\nt_action = ADD\nt_polar = M\n",                                                  // 10
        "t_notice_type = DS2\nt_action = ADD\nt_adm_ref_id = R2\nzel_sfn_id = t\n",                            // 11
        testing_support::fullTelevisionNotice(),                                                               // 12
    };
    for (const std::string& body : bodies) {
        database::ContourOutcome outcome;
        ASSERT_TRUE(database::storeNtc(readNotice(body), db.conn, outcome, false, db.prompter.report()));
    }
    ASSERT_TRUE(database::deleteNtc(8, db.conn, db.prompter.report()));
    const std::string odd[] = {
        // Nulls and empty texts leave fields as they were.
        "UPDATE fmtv_terra SET site_name = NULL, ctry = '', adm = ' f ' WHERE terrakey = 2",
        // Targets out of key order, one of them shared, one missing.
        "UPDATE fmtv_terra SET Target = (SELECT Target FROM fmtv_terra WHERE terrakey = 12) WHERE terrakey = 3",
        "UPDATE fmtv_terra SET Target = 1 WHERE terrakey = 12",
        "DELETE FROM fmtv_target WHERE Target = (SELECT Target FROM fmtv_terra WHERE terrakey = 9)",
        // Several rows of a key, stored after other keys' rows.
        "INSERT INTO fmtv_op_prd (terrakey, op_hh_fr, op_hh_to) VALUES (1, '0100', '0200'), (6, NULL, '7')",
        "INSERT INTO fmtv_rmks (terrakey, rmk_text, rmk_seq_no) VALUES (2, 'B', 9), (2, 'A', 9), (2, 'Z', NULL),"
        " (6, 'only', 0), (1, NULL, 99)",
        "INSERT INTO fmtv_coord (terrakey, adm) VALUES (2, ' '), (2, NULL), (6, 'x'), (4, ' hol ')",
        "INSERT INTO fmtv_ant_hgt (terrakey, azm, eff_hgt) VALUES (4, '5', '99'), (6, '15', NULL), (4, ' 90 ', ' 3 ')",
        "INSERT INTO zel_elements (terrakey, sys_var) VALUES (11, 'B')",
        "INSERT INTO zel_coord_other_service (terrakey, adm) VALUES (4, 'AUT'), (11, 'X')",
        // A strict list too long, and lists that end early: a 37th row, an empty azimuth.
        azimuthRows("fmtv_ant_hgt", 7, 37, nullptr),
        "UPDATE fmtv_terra SET ant_dir = 'D' WHERE terrakey = 10",
        azimuthRows("fmtv_ant_diag", 10, 37, "H"),
        azimuthRows("fmtv_ant_diag", 10, 5, "V"),
        "INSERT INTO fmtv_ant_diag (terrakey, azm, attn, polar) VALUES (10, '', '1', 'V'), (10, '200', '2', 'V'),"
        " (10, '300', '3', 'h'), (6, '355', '4', 'H'), (6, '20', '5', 'H')",
        // Rows of no notice.
        "INSERT INTO fmtv_ant_hgt (terrakey, azm, eff_hgt) VALUES (NULL, '0', '1'), (500, '0', '1')",
        "INSERT INTO fmtv_rmks (terrakey, rmk_text, rmk_seq_no) VALUES (NULL, 'n', 0), (500, 'o', 0)",
        "INSERT INTO fmtv_coord (terrakey, adm) VALUES (0, 'Z'), (500, 'Z')",
    };
    for (const std::string& sql : odd)
        ASSERT_TRUE(db.conn.exec(sql)) << sql;
}

// Each key's reading by readNtcFromDB, with what it said.
std::map<std::int32_t, Reading> readAlone(NoticeDb& db, const std::vector<std::int32_t>& keys)
{
    std::map<std::int32_t, Reading> alone;
    for (const std::int32_t key : keys) {
        Reading& r = alone[key];
        platform::Report said;
        r.ok = database::readNtcFromDB(key, r.rec, db.conn, said);
        r.said = said.messages();
    }
    return alone;
}

// Runs `checks` with and without threads, each time on a connection of their own to the database
// of `db`: a child cannot use a connection opened before its fork.
void onItsOwnConnection(NoticeDb& db, const std::function<void(db::Connection&)>& checks)
{
    database::closeDB(db.conn, db.prompter.report());
    ASSERT_TRUE(testing_support::handToLimitedChild(db.dir.path()));
    testing_support::checkWithAndWithoutThreads([&] {
        platform::Report said;
        db::Connection conn;
        ASSERT_TRUE(database::OpenDB(db.path(), conn, said)) << conn.lastError().message;
        checks(conn);
    });
}

}  // namespace

TEST(NoticeScan, ReadsEveryNoticeAsReadNtcFromDBDoes)
{
    NoticeDb db;
    fillWithOddNotices(db);
    // Ascending with a notice left out and a deleted one, then keys again and out of order.
    const std::vector<std::int32_t> keys = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 5, 2, 12};
    std::map<std::int32_t, Reading> alone = readAlone(db, keys);
    // The odd rows are there: failures amid the list, and lists cut short.
    std::vector<std::int32_t> failed;
    for (const auto& [key, r] : alone)
        if (!r.ok)
            failed.push_back(key);
    ASSERT_EQ(failed, (std::vector<std::int32_t>{6, 7, 8, 9, 13}));
    ASSERT_EQ(alone[10].rec.attnV[4].second, "4");
    ASSERT_FALSE(alone[10].rec.attnV[20].flag);
    ASSERT_TRUE(alone[2].rec.remarks.ends_with("BA")) << alone[2].rec.remarks;

    database::NoticeScan scan(db.conn);
    for (const std::int32_t key : keys) {
        SCOPED_TRACE("notice " + std::to_string(key));
        platform::Report said;
        notice::NoticeRecord rec;
        const bool ok = scan.read(key, rec, said);
        const Reading& expected = alone.at(key);
        EXPECT_EQ(ok, expected.ok);
        EXPECT_TRUE(rec == expected.rec);
        EXPECT_EQ(said.messages(), expected.said);
    }
}

TEST(NoticeReadAhead, HandsOutTheReadingsInOrderUpToTheFirstFailureThenLetsGoOfTheConnection)
{
    NoticeDb db;
    fillWithOddNotices(db);
    const std::vector<std::int32_t> keys = {1, 2, 3, 4, 5, 10, 11, 12, 7, 1, 2};
    const std::map<std::int32_t, Reading> alone = readAlone(db, keys);
    onItsOwnConnection(db, [&](db::Connection& conn) {
        std::vector<std::int32_t> handedOut;
        {
            database::NoticeReadAhead ahead(conn, keys);
            database::NoticeReadAhead::Reading reading;
            while (ahead.next(reading)) {
                SCOPED_TRACE("notice " + std::to_string(reading.terrakey));
                handedOut.push_back(reading.terrakey);
                const Reading& expected = alone.at(reading.terrakey);
                EXPECT_EQ(reading.ok, expected.ok);
                EXPECT_TRUE(reading.rec == expected.rec);
                EXPECT_EQ(reading.said, expected.said);
                if (!reading.ok || !reading.said.empty()) {
                    // What is to be shown is shown with the reader ended: the connection is free.
                    db::Transaction tx(conn);
                    EXPECT_TRUE(tx.active()) << conn.lastError().message;
                }
            }
        }
        EXPECT_EQ(handedOut, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 10, 11, 12, 7}));
    });
}

TEST(NoticeReadAhead, EndedEarlyItLetsGoOfTheConnection)
{
    NoticeDb db;
    fillWithOddNotices(db);
    std::vector<std::int32_t> keys;
    for (int round = 0; round < 40; ++round)  // more than it reads ahead
        keys.insert(keys.end(), {1, 2, 3});
    onItsOwnConnection(db, [&](db::Connection& conn) {
        database::NoticeReadAhead ahead(conn, keys);
        database::NoticeReadAhead::Reading reading;
        ASSERT_TRUE(ahead.next(reading));
        EXPECT_EQ(reading.terrakey, 1);
        ahead.end();
        EXPECT_FALSE(ahead.next(reading));
        db::Transaction tx(conn);
        EXPECT_TRUE(tx.active()) << conn.lastError().message;
    });
}
