// The end of a notice operation and what the data layer says: the error reporter's text, and a
// notice operation rolled back whole or committed for good.
#include "database/DbConnection.h"
#include "database/KeyCounters.h"
#include "database/NoticeOperation.h"
#include "database/sqlite/RowWriter.h"
#include "database/sqlite/Transaction.h"
#include "platform/Report.h"
#include "support/NoticeDb.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace database;
using testing_support::NoticeDb;

// reportErr titles the message with the procedure name and writes "Erreur", the number with its
// sign, a colon and the text; zero reports nothing.
TEST(ReportErr, ReportsTheSignedNumberTitledByProcedure)
{
    // A positive number gets a space where a minus sign would go: 5 gives "Erreur  5:x" and -5
    // gives "Erreur -5:x". The lowest int32 is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int.
    const struct { std::int32_t number; const char* text; } rows[] = {
        {5, "Erreur  5:x"}, {-5, "Erreur -5:x"}, {3021, "Erreur  3021:x"}, {-2147483647 - 1, "Erreur -2147483648:x"},
    };
    for (const auto& r : rows) {
        platform::Report report;
        reportErr(r.number, "OpenDB", "x", report);
        EXPECT_EQ(report.messages(),
                  (std::vector<platform::Message>{{r.number, r.text, "OpenDB", platform::Icon::None}}));
    }
    platform::Report silent;
    reportErr(0, "OpenDB", "x", silent);
    EXPECT_TRUE(silent.messages().empty());
}

// Keys from all three key counters and a row for each, taken in one Transaction, must all
// disappear when endNtcTrans is told the operation failed.
TEST(EndNtcTrans, RollsBackEveryRowAndKeyOfAFailedOperation)
{
    NoticeDb db;
    const std::string before = db.tableCounts();
    {
        db::Transaction tx(db.conn);
        std::int32_t k1 = 0, k2 = 0, k3 = 0;
        ASSERT_TRUE(writeTerRaKeyTable(k1, db.conn, db.prompter.report()));
        ASSERT_TRUE(writeTargetTable(k2, db.conn, db.prompter.report()));
        ASSERT_TRUE(writeContourKeyTable(k3, db.conn, db.prompter.report()));
        ASSERT_TRUE(db::RowWriter::insert(db.conn, "fmtv_terra").set("terrakey", k1).set("adm", "F").run());
        ASSERT_TRUE(db::RowWriter::insert(db.conn, "fmtv_target").set("Target", k2).run());
        ASSERT_TRUE(db::RowWriter::insert(db.conn, "zel_contour").set("contourkey", k3).run());
        // A failed operation answers false, rolls back and shows one warning.
        EXPECT_FALSE(endNtcTrans(false, tx, db.prompter.report()));
    }
    EXPECT_EQ(db.tableCounts(), before);
    ASSERT_EQ(db.prompter.messages.size(), 1u);
    EXPECT_EQ(db.prompter.messages[0].text, "The data was not saved to the database");
    EXPECT_EQ(db.prompter.messages[0].title, "Erreur base de données");
    EXPECT_EQ(db.prompter.messages[0].icon, platform::Icon::Warning);
}

// After a commit and closeDB, the change must be in the main file alone, so that reopening the
// database finds it.
TEST(EndNtcTrans, ACommittedChangeSurvivesCloseAndReopen)
{
    NoticeDb db;
    {
        db::Transaction tx(db.conn);
        std::int32_t key = 0;
        ASSERT_TRUE(writeTerRaKeyTable(key, db.conn, db.prompter.report()));
        ASSERT_TRUE(db::RowWriter::insert(db.conn, "fmtv_terra").set("terrakey", key).set("adm", "F").run());
        EXPECT_TRUE(endNtcTrans(true, tx, db.prompter.report()));
    }
    EXPECT_TRUE(closeDB(db.conn, db.prompter.report()));
    for (const char* side : {"-wal", "-shm", "-journal", "-lock"})
        EXPECT_FALSE(std::filesystem::exists(db.path() + side)) << "a closed database is one file: " << side;
    const std::string header = testing_support::readFile(db.path()).substr(0, 20);
    // Bytes 18 and 19 of an SQLite header are the file's write and read versions; 1 marks
    // rollback-journal mode and 2 marks WAL.
    EXPECT_EQ(header.substr(18, 2), std::string("\x01\x01")) << "left in rollback-journal mode";
    ASSERT_TRUE(OpenDB(db.path(), db.conn, db.prompter.report()));
    EXPECT_EQ(db.scalar("SELECT adm FROM fmtv_terra WHERE terrakey = 1"), "F");
    // Key 1 was handed out before the commit, so the counter row kept in Fmtv_keys reads 2.
    EXPECT_EQ(db.scalar("SELECT terrakey FROM Fmtv_keys"), "2");
    EXPECT_TRUE(db.prompter.messages.empty());
}
