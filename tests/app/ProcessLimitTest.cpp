// A user at their process limit, who can start no thread, imports a notice file and exports the
// database as a user with threads to spare does, and finds beside them only the files asked for.
#include "app/core/NoticeExport.h"
#include "app/core/NoticeGrid.h"
#include "app/core/NoticeImport.h"
#include "database/DbConnection.h"
#include "database/sqlite/Statement.h"
#include "support/ImportFixture.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/ProcessLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The name the import and export write into the database and the files, the same for both runs
// (the account's own name would differ: root's and nobody's).
class UserNamed {
public:
    explicit UserNamed(const char* name)
    {
        if (const char* was = std::getenv("USER"))
            m_was = was;
        ::setenv("USER", name, 1);
    }
    ~UserNamed()
    {
        if (m_was)
            ::setenv("USER", m_was->c_str(), 1);
        else
            ::unsetenv("USER");
    }
    UserNamed(const UserNamed&) = delete;
    UserNamed& operator=(const UserNamed&) = delete;

private:
    std::optional<std::string> m_was;
};

// The notices of busyNoticeFile() stored: all but the one cut short and the one refused.
constexpr int kStored = 300 - 2;

// A frequency in MHz as the file writes it, "88.7".
std::string mhz(int tenths)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// 300 notices of four kinds with lines the reader refuses, HEAD sections between them (whose
// keys the reader refuses as repeated), a notice repeating another's frequency and place (notice
// 151, stored when asked), one repeating another's reference (notice 251, not stored when asked),
// a notice cut short by the next (201), and a character an electronic file cannot hold.
std::string busyNoticeFile()
{
    const std::string head = "<HEAD>\nt_adm = F\nt_email_addr = kolv@example.fr\n</HEAD>\n";
    std::string text = head;
    const auto notice = [&text](const std::string& body) { text += "<NOTICE>\n" + body + "</NOTICE>\n"; };
    const auto sound = [](int i) {
        return "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + mhz(880 + i) +
               "\nt_long = +0060812\nt_lat = +471215\nt_remarks = \xC3\xA0 " + std::to_string(i) + "\n";
    };
    for (int i = 0; i < 300; ++i) {
        if (i == 100)
            text += head;
        if (i == 150) {
            notice(sound(1));
            continue;
        }
        if (i == 200) {
            text += "<NOTICE>\nt_notice_type = T02\n<COORDINATION>\nt_adm = D\n";
            continue;
        }
        if (i == 250) {
            notice("t_notice_type = DS1\nt_action = ADD\nt_adm_ref_id = R2\n");
            continue;
        }
        switch (i % 4) {
        case 0: {
            std::string body = testing_support::fullTelevisionNotice();
            const std::string from = "t_freq_assgn = 479.25";
            body.replace(body.find(from), from.size(), "t_freq_assgn = " + mhz(4000 + i));
            notice(body);
            break;
        }
        case 1:
            notice(sound(i) + (i == 41 ? "t_site_name = \xCE\xA9MEGA\n" : ""));
            break;
        case 2:
            notice("t_notice_type = DS1\nt_action = ADD\nt_adm_ref_id = R" + std::to_string(i) + "\n");
            break;
        default:
            notice("t_notice_type = T02\nt_action = ADD\nt_freq_assgn = " + mhz(4700 + i) +
                   "\nt_long = +0AB4900\nt_long = +0044900\nt_lat = +454500\n");
        }
    }
    return text + head;
}

// Every row of every table, in order.
std::string everyRow(db::Connection& conn)
{
    std::string out;
    db::Statement tables(conn, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (tables.step() == db::Step::Row) {
        const std::string table = tables.text(0);
        std::string row = "''";
        db::Statement columns(conn, "SELECT name FROM pragma_table_info(?)");
        columns.bind(1, table);
        while (columns.step() == db::Step::Row)
            row += " || '|' || quote(\"" + columns.text(0) + "\")";
        db::Statement rows(conn, "SELECT " + row + " FROM \"" + table + "\" ORDER BY rowid");
        out += table + ":\n";
        while (rows.step() == db::Step::Row)
            out += rows.text(0) + "\n";
    }
    return out;
}

// What the user saw and got of an import and its export.
struct Outcome {
    std::string rows;                  // every table's rows after the import
    std::vector<std::string> shown;    // messages, questions and status texts, in order
    std::vector<std::string> report;   // the duplicate report's lines, but its date and time
    std::string exported;              // the export file after its date line
    std::set<std::string> files;       // the folder's files at the end, the report's as "report"
};

// Imports `folder`/batch.txt, exports the database to batch.upd when asked, then again to
// again.upd, which fails at a notice that cannot be read; then closes the database.
Outcome importAndExport(const fs::path& folder, const fs::path& templ)
{
    Outcome o;
    testing_support::ScriptedPrompter prompter;
    prompter.answers = {true, false, true};
    testing_support::RecordingStatus status;
    app::AppState state;
    app::ImportOptions options;
    options.caption = " ZEL Ostrel KOLV Analog Version 1.03 / 02.11.2005";
    options.templateFile = templ;
    EXPECT_TRUE(app::importTextFile((folder / "batch.txt").string(), state, status, prompter, options));
    o.rows = everyRow(state.dbConnection);

    app::GridRows rows;
    EXPECT_TRUE(app::loadGridRows(state.dbConnection, rows));
    app::buildNtcIndex(state, rows);
    state.dbChanged = true;
    app::offerElectFile(state, status, prompter);
    EXPECT_TRUE(state.dbConnection.exec("DELETE FROM fmtv_terra WHERE terrakey = 150"));
    EXPECT_FALSE(app::writeDBToElectFile((folder / "again.upd").string(), state, prompter));
    EXPECT_TRUE(database::closeDB(state.dbConnection, prompter.report()));

    for (const auto& m : prompter.messages)
        o.shown.push_back("message " + m.title + "|" + m.text + "|" + std::to_string(int(m.icon)));
    for (const auto& q : prompter.questions)
        o.shown.push_back("question " + q.title + "|" + q.text + "|" + std::to_string(int(q.byDefault)));
    for (const std::string& s : status.texts)
        o.shown.push_back("status " + s);
    EXPECT_EQ(prompter.viewed.size(), 1u);
    const fs::path report = prompter.viewed.empty() ? fs::path() : fs::path(prompter.viewed[0]);
    const std::string text = testing_support::readFile(report);
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        o.report.push_back(text.substr(start, end - start));
    if (o.report.size() > 2 && o.report[2].starts_with("On "))
        o.report.erase(o.report.begin() + 2);  // its date and time
    const std::string exported = testing_support::readFile(folder / "batch.upd");
    o.exported = exported.substr(std::min(exported.size(), exported.find("\r\n")));
    for (const auto& entry : fs::directory_iterator(folder))
        o.files.insert(entry.path() == report ? "report" : entry.path().filename().string());
    return o;
}

}  // namespace

TEST(ProcessLimit, AnImportAndItsExportWithoutAThreadGiveWhatTheyGiveWithThreadsAndLeaveNoOtherFile)
{
    const UserNamed user("kolv");
    testing_support::TempDir dir;
    const fs::path folder = dir.path() / "notices", templ = dir.path() / "template.mdb";
    fs::create_directory(folder);
    fs::copy_file(testing_support::templateDb(), templ);
    std::string crlf;
    for (const char c : busyNoticeFile())
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dir.write("notices/batch.txt", crlf);

    const Outcome withThreads = importAndExport(folder, templ);
    // What the file holds is there to be compared.
    EXPECT_NE(withThreads.rows.find("|'ΩMEGA'|"), std::string::npos);
    EXPECT_NE(withThreads.rows.find("|'R298'|"), std::string::npos);
    ASSERT_EQ(std::count_if(withThreads.shown.begin(), withThreads.shown.end(),
                            [](const std::string& s) { return s.starts_with("question "); }),
              3);
    EXPECT_NE(std::find(withThreads.shown.begin(), withThreads.shown.end(),
                        "message Error : Writing Electronic notice|The notice 150 cannot be read. Cannot create "
                        "electronic file|" + std::to_string(int(platform::Icon::Warning))),
              withThreads.shown.end());
    for (const char* line : {"Notice No : 300 : Error : t_long : Invalid value +0AB4900",
                             "Notice 151 - Notice 2 have the same Freq, Adm and Coord.",
                             "Input text file : Notice No : 201 - is incomplete and was not stored",
                             "t_adm_ref_id = R2 - is repeated", ": Error : t_adm : Duplicate key"})
        EXPECT_NE(std::find(withThreads.report.begin(), withThreads.report.end(), line), withThreads.report.end())
            << line;
    EXPECT_NE(withThreads.exported.find("<TAIL>\r\nt_num_notices =  " + std::to_string(kStored) + "\r\n"),
              std::string::npos);
    EXPECT_EQ(withThreads.files, (std::set<std::string>{"batch.mdb", "batch.txt", "batch.upd", "report"}));

    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "batch.txt")
            fs::remove(entry.path());
    ASSERT_TRUE(testing_support::handToLimitedChild(dir.path()));
    testing_support::checkUnderProcessLimit([&] {
        const Outcome alone = importAndExport(folder, templ);
        EXPECT_EQ(alone.rows, withThreads.rows);
        EXPECT_EQ(alone.shown, withThreads.shown);
        EXPECT_EQ(alone.report, withThreads.report);
        EXPECT_EQ(alone.exported, withThreads.exported);
        EXPECT_EQ(alone.files, withThreads.files);
    });
}
