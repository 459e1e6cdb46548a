/*
 * Gives each test a fresh copy of the template database in a temporary folder, plus ways to read
 * it. The NoticeDb constructor copies the template and opens the copy on conn; a failed step marks
 * the test failed, but construction carries on. valueIn reads any database file through its own
 * read-only connection, apart from conn.
 */
#include "NoticeDb.h"

#include "database/DbConnection.h"
#include "database/sqlite/Statement.h"

#include <gtest/gtest.h>

namespace testing_support {

std::string templateDb()
{
    return OSTREL_TEMPLATE_DB;
}

// m_path is declared after dir, so dir is already built when its path is used here.
NoticeDb::NoticeDb() : m_path((dir.path() / "notices.mdb").string())
{
    EXPECT_TRUE(database::copyTemplateDB(m_path, prompter.report(), templateDb()));
    EXPECT_TRUE(database::OpenDB(m_path, conn, prompter.report()));
}

std::string valueIn(const std::string& mdb, const std::string& query)
{
    db::Connection reader;
    if (!reader.open(mdb, db::Connection::Access::Unchanging))
        return "(not a database: " + reader.lastError().message + ")";
    db::Statement st(reader, query);
    return st.step() == db::Step::Row ? st.text(0) : "(no row)";
}

std::string accessDatabase(const std::string& engine)
{
    std::string bytes("\0\1\0\0", 4);
    bytes += "Standard " + engine + " DB";
    // Zeros pad the signature out to 4096 bytes.
    bytes.resize(4096, '\0');
    return bytes;
}

std::string NoticeDb::scalar(const std::string& sql)
{
    db::Statement st(conn, sql);
    return st.step() == db::Step::Row ? st.text(0) : std::string();
}

std::string NoticeDb::tableCounts()
{
    std::string out;
    // Tables are taken in name order, so two databases with equal contents give equal strings.
    db::Statement tables(conn, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (tables.step() == db::Step::Row) {
        const std::string name = tables.text(0);
        out += name + "=" + scalar("SELECT count(*) FROM " + name) + ";";
    }
    // Adds the rows of Fmtv_keys themselves, each as its four values joined by commas.
    return out + "keys=" + scalar("SELECT group_concat(terrakey || ',' || allotkey || ',' || contourkey || ',' || "
                                  "Target) FROM Fmtv_keys");
}

}  // namespace testing_support
