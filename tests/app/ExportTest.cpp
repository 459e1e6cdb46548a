/*
 * Tests the export of listed notices to an electronic notice file. Each test imports notice text
 * through ImportFixture and builds the grid's index list. It then calls offerElectFile or
 * writeDBToElectFile and checks the bytes written, the prompter's questions and messages, and the
 * status texts. Several tests import the written file into a fresh fixture to prove the round
 * trip. Others cover deleted entries, aborts that keep an earlier file, locales, text encoding,
 * digital and contour notices, and an export killed while it writes.
 */
#include "app/core/NoticeExport.h"
#include "app/core/NoticeGrid.h"
#include "database/DbConnection.h"
#include "platform/TextCodec.h"
#include "support/ChildProcess.h"
#include "support/ImportFixture.h"
#include "support/NetworkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

using testing_support::ImportFixture;
using testing_support::noticeFile;
using testing_support::StoppingChild;

namespace {

// Builds the body of a T01 ADD notice: freq becomes t_freq_assgn, so the export can be searched by
// frequency, and adm appears only in the remark.
std::string soundNotice(const std::string& adm, const std::string& freq)
{
    // The body's lines end in "\n", while every check on the export expects "\r\n".
    return "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + freq + "\nt_long = +0060812\n" +
           "t_lat = +471215\nt_remarks = à " + adm + "\n";
}

// Imports the notices and lists them as the grid does.
void importAndList(ImportFixture& f, const std::string& text)
{
    // A fatal assertion in this void helper returns only from the helper, so the calling test
    // carries on after a failed import.
    ASSERT_TRUE(f.import("batch.txt", text));
    app::GridRows rows;
    ASSERT_TRUE(app::loadGridRows(f.state.dbConnection, rows));
    // Fills state.ntcIndexList from the grid rows; the export writes the notices this list names.
    app::buildNtcIndex(f.state, rows);
}

}  // namespace

TEST(Export, WritesTheListedNoticesNumberedWithoutTheDeletedOnes)
{
    ImportFixture f;
    importAndList(f, noticeFile({soundNotice("F", "98.1"), soundNotice("F", "98.2"), soundNotice("F", "98.3")}));
    // The three imported notices are listed by keys 1, 2 and 3, in import order.
    ASSERT_EQ(f.state.ntcIndexList, (std::vector<std::int32_t>{1, 2, 3}));
    // Marking the second entry deleted drops 98.2 from the file. The third notice is then written
    // as "Notice No = 2", and the tail counts 2.
    f.state.ntcIndexList[1] = app::kDeletedEntry;
    f.state.dbChanged = true;
    // The single answer accepts the offer to write the file.
    f.prompter.answers = {true};
    app::offerElectFile(f.state, f.status, f.prompter);
    EXPECT_FALSE(f.state.dbChanged);

    // The export is named after the database, with its extension changed to .upd.
    const std::string upd = testing_support::readFile(f.dir.path() / "batch.upd");
    // The first line carries a timestamp, so only its start is compared.
    EXPECT_TRUE(upd.starts_with("File corrected on "));
    EXPECT_NE(upd.find("\r\nProgram Id:  ZEL Ostrel KOLV Digital Version 3.05 / 01.11.2005\r\n\r\n<HEAD>\r\n"
                       "t_adm = F\r\n</HEAD>\r\n<NOTICE>\r\nt_remarks = \xE0 F\r\nNotice No = 1\r\n"),
              std::string::npos);
    EXPECT_NE(upd.find("Notice No = 2\r\nt_notice_type = T01"), std::string::npos);
    EXPECT_NE(upd.find("t_freq_assgn = 98.3"), std::string::npos);
    EXPECT_EQ(upd.find("t_freq_assgn = 98.2"), std::string::npos);
    // The tail writes its count with two spaces before the number.
    EXPECT_TRUE(upd.ends_with("<TAIL>\r\nt_num_notices =  2\r\n</TAIL>\r\n\r\n"));
    EXPECT_EQ(f.prompter.messages.back().text, "Electronic file completed");
    EXPECT_EQ(f.status.texts.back(), "The electronic file completed");

    // The written file imports again.
    ImportFixture again;
    // The written file imports again, giving the two kept frequencies and no reports.
    ASSERT_TRUE(again.import("batch.upd", upd));
    EXPECT_EQ(again.scalar("SELECT group_concat(freq_assgn) FROM fmtv_terra"), "98.1,98.3");
    EXPECT_TRUE(again.reports().empty());
}

TEST(Export, AnAbortedExportLeavesTheEarlierFile)
{
    ImportFixture f;
    // A second HEAD names administration D. Adding a notice of D to the list makes the listed
    // notices' administrations differ.
    const std::string text = noticeFile({soundNotice("F", "98.1")}) + "<HEAD>\nt_adm = D\n</HEAD>\n";
    importAndList(f, text);
    ASSERT_TRUE(f.state.dbConnection.exec("INSERT INTO fmtv_terra (terrakey, adm) VALUES (9, 'D')"));
    f.state.ntcIndexList.push_back(9);
    const auto earlier = f.dir.write("batch.upd", "earlier");
    // The answers are yes to writing and yes to replacing the existing batch.upd.
    f.prompter.answers = {true, true};
    app::offerElectFile(f.state, f.status, f.prompter);
    EXPECT_EQ(testing_support::readFile(earlier), "earlier");
    // Only the error is shown; no completion message follows the abort.
    ASSERT_EQ(f.prompter.messages.size(), 1u) << "no completion message after an abort";
    EXPECT_EQ(f.prompter.messages[0].text, "Notifiying administration is not the same. Cannot create electronic file");
    EXPECT_EQ(f.prompter.messages[0].title, "Error : Writing Electronic notice");
    EXPECT_EQ(f.prompter.questions[1].text,
              "The file " + earlier.string() + " already exists. Do you want to replace it?");
    // Writing defaults to Yes, while replacing defaults to No.
    EXPECT_EQ(f.prompter.questions[0].byDefault, platform::Prompter::Default::Yes);
    EXPECT_EQ(f.prompter.questions[1].byDefault, platform::Prompter::Default::No) << "a stray Return keeps it";
    // No file whose name holds ".upd.part" may stay in the folder after the abort.
    for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".upd.part"), std::string::npos) << "no partial file";
}

TEST(Export, NoWritesNothingAndAMissingAdministrationAborts)
{
    ImportFixture f;
    importAndList(f, noticeFile({soundNotice("F", "98.1")}));
    f.state.dbChanged = true;
    // Answering No writes nothing, yet dbChanged is still cleared.
    f.prompter.answers = {false};
    app::offerElectFile(f.state, f.status, f.prompter);
    EXPECT_FALSE(f.state.dbChanged);
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "batch.upd"));

    // With no administration on any notice, the export fails before x.upd exists.
    ASSERT_TRUE(f.state.dbConnection.exec("UPDATE fmtv_terra SET adm = NULL"));
    EXPECT_FALSE(app::writeDBToElectFile((f.dir.path() / "x.upd").string(), f.state, f.prompter));
    EXPECT_EQ(f.prompter.messages.back().text, "Notifiying administration is missing. Cannot create electronic file");
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "x.upd"));

    // Only the last component's extension changes; the dot in the folder name v1.2 is kept.
    EXPECT_EQ(app::exportNameFor("/data/v1.2/a.mdb"), "/data/v1.2/a.upd");
}

TEST(Export, AnEmptyListGivesTheHeadingAndAnEmptyLine)
{
    ImportFixture f;
    importAndList(f, noticeFile({soundNotice("F", "98.1")}));
    // An empty row list leaves the index list empty, and the export still succeeds.
    app::buildNtcIndex(f.state, {});
    ASSERT_TRUE(app::writeDBToElectFile((f.dir.path() / "e.upd").string(), f.state, f.prompter));
    const std::string upd = testing_support::readFile(f.dir.path() / "e.upd");
    // The file holds the heading and blank lines, with no HEAD or TAIL: five line ends in all.
    EXPECT_TRUE(upd.ends_with("01.11.2005\r\n\r\n\r\n"));
    EXPECT_EQ(std::count(upd.begin(), upd.end(), '\n'), 5);
}

TEST(Export, WritesTheSameBytesUnderACommaLocaleAndImportsThemAgain)
{
    // The comma-locale run of this program sets the locale from its environment.
    ImportFixture f;
    // A fraction, a whole number and a two-digit fraction exercise how frequencies are formatted.
    importAndList(f, noticeFile({soundNotice("F", "98.5"), soundNotice("F", "100"), soundNotice("F", "479.25")}));
    const auto underEnvironment = f.dir.path() / "env.upd", underC = f.dir.path() / "c.upd";
    ASSERT_TRUE(app::writeDBToElectFile(underEnvironment.string(), f.state, f.prompter));
    // The environment's locale name is saved so that it can be restored after the run under "C".
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(app::writeDBToElectFile(underC.string(), f.state, f.prompter));
    std::setlocale(LC_ALL, saved.c_str());
    const std::string upd = testing_support::readFile(underEnvironment);
    // The heading is stamped to the second.
    const auto afterTime = [](const std::string& text) { return text.substr(text.find("\r\n")); };
    EXPECT_EQ(afterTime(upd), afterTime(testing_support::readFile(underC)));
    EXPECT_NE(upd.find("t_freq_assgn = 98.5\r\n"), std::string::npos);

    ImportFixture again;
    ASSERT_TRUE(again.import("env.upd", upd));
    // All three frequencies read back as reals: 98.5 + 100 + 479.25 = 677.75.
    EXPECT_EQ(again.scalar("SELECT count(*) FROM fmtv_terra WHERE typeof(freq_assgn) = 'real'"), "3");
    EXPECT_EQ(again.scalar("SELECT sum(freq_assgn) FROM fmtv_terra"), "677.75");
    EXPECT_TRUE(again.reports().empty());
}

TEST(Export, ADigitalPartWithoutAllotmentIsReadBackAndExported)
{
    ImportFixture f;
    // A DS2 notice with its own coordination list and no allotment row.
    const std::string ds2 = "t_notice_type = DS2\nt_action = ADD\nt_adm_ref_id = R1\nzel_ant_dir = D\n"
                            "zel_coord_self = FALSE\n<COORDINATION>\nt_adm = D\nt_adm = SUI\n</COORDINATION>\n";
    importAndList(f, noticeFile({ds2, soundNotice("F", "98.1")}));
    ASSERT_EQ(f.scalar("SELECT count(*) FROM zel_allotment"), "0");
    ASSERT_TRUE(app::writeDBToElectFile((f.dir.path() / "x.upd").string(), f.state, f.prompter));
    // The streamed text is evaluated only on failure, so messages[0] is read only when a message
    // exists.
    EXPECT_TRUE(f.prompter.messages.empty()) << f.prompter.messages[0].text;
    const std::string upd = testing_support::readFile(f.dir.path() / "x.upd");
    EXPECT_NE(upd.find("t_adm_ref_id = R1\r\n"), std::string::npos);
    EXPECT_NE(upd.find("\r\n<COORDINATION>\r\nt_adm = D\r\nt_adm = SUI\r\n</COORDINATION>\r\n"), std::string::npos)
        << "the digital notice's own coordination list";
    EXPECT_NE(upd.find("t_freq_assgn = 98.1\r\n"), std::string::npos);
    // Both the digital and the sound notice are counted.
    EXPECT_NE(upd.find("t_num_notices =  2"), std::string::npos);

    // Two allotments of one notice cannot be read: the export stops there, naming the notice.
    ASSERT_TRUE(f.state.dbConnection.exec("INSERT INTO zel_allotment (terrakey, allotkey) VALUES (1, 1), (1, 2)"));
    EXPECT_FALSE(app::writeDBToElectFile((f.dir.path() / "y.upd").string(), f.state, f.prompter));
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "y.upd"));
    ASSERT_FALSE(f.prompter.messages.empty());
    EXPECT_EQ(f.prompter.messages.front().text,
              "readFromZEL04Allotment: The assignment 1 is not UNIQUE. Please consult the administrator!");
    EXPECT_EQ(f.prompter.messages.back().text, "The notice 1 cannot be read. Cannot create electronic file");
}

TEST(Export, SaysHowManyContourNoticesItLeavesOut)
{
    ImportFixture f;
    const std::string point = "<POINT>\nzel_long = +0010000\nzel_lat = +4500\n</POINT>\n";
    // A DA1 contour notice with two test points; each use below appends its own zel_contour_id.
    const std::string contour = "t_notice_type = DA1\nt_ctry = F\nzel_nb_test_pts = 2\n" + point + point;
    // An allotment's sub-area that no contour notice defined is no contour notice.
    const std::string allotment = "t_notice_type = DS2\nt_action = ADD\nt_adm_ref_id = R1\n"
                                  "zel_nb_sub_areas = 1\nzel_contour_id = 9\n";
    importAndList(f, noticeFile({contour + "zel_contour_id = 7\n", soundNotice("F", "98.1"),
                                 contour + "zel_contour_id = 8\n", allotment}));
    ASSERT_EQ(f.scalar("SELECT count(*) FROM zel_contour"), "3");
    ASSERT_TRUE(app::writeDBToElectFile((f.dir.path() / "x.upd").string(), f.state, f.prompter));
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0].text,
              "2 contour notices (DA1) were not written: an electronic file holds no contour notices.");
    // Only the sound notice and the allotment notice are written.
    EXPECT_NE(testing_support::readFile(f.dir.path() / "x.upd").find("t_num_notices =  2"), std::string::npos);
}

TEST(Export, AnExportedFileImportsAgainAsWindows1252WhateverItsBytesLookLike)
{
    // "V.\xC3\x9F\xC5\x93*" is "V.ßœ*"; a site name is kept in upper case, "V.ßŒ*" (ß has none).
    const std::string text = "V.\xC3\x9F\xC5\x93*", site = "V.\xC3\x9F\xC5\x92*";
    const std::string stored = "SELECT (SELECT site_name FROM fmtv_terra) || '|' || (SELECT rmk_text FROM fmtv_rmks)";
    ImportFixture f;
    importAndList(f, noticeFile({"t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.1\nt_long = +0060812\n"
                                 "t_lat = +471215\nt_site_name = " + text + "\nt_remarks = " + text + "\n"}));
    ASSERT_EQ(f.scalar(stored), site + "|" + text);
    ASSERT_TRUE(app::writeDBToElectFile((f.dir.path() / "batch.upd").string(), f.state, f.prompter));
    const std::string upd = testing_support::readFile(f.dir.path() / "batch.upd");
    // The export stores the site name and remarks as single bytes rather than as the UTF-8
    // sequences that were imported.
    ASSERT_NE(upd.find("\r\nt_site_name = V.\xDF\x8C*\r\n"), std::string::npos);
    ASSERT_NE(upd.find("\r\nt_remarks = V.\xDF\x9C*\r\n"), std::string::npos);
    // The exported bytes also pass as UTF-8, so validity alone cannot tell the import which
    // encoding a file uses.
    ASSERT_TRUE(platform::isValidUtf8(upd)) << "every high byte of the file also reads as UTF-8";

    struct Row {
        const char* name;
        std::string bytes;
        std::string values;  // site name | remarks, as stored by the import
    };
    // An .upd file is read as Windows-1252, even in a folder named v1.2. A .txt file that is valid
    // UTF-8 keeps its bytes as they stand. A file with a byte-order mark is read as UTF-8.
    const Row rows[] = {
        {"v1.2/again.upd", upd, site + "|" + text},
        {"again.txt", upd, "V.\xDF\x8C*|V.\xDF\x9C*"},  // a text file that is valid UTF-8 is UTF-8
        {"marked.upd", "\xEF\xBB\xBF" + platform::cp1252ToUtf8(upd), site + "|" + text},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ImportFixture again;
        ASSERT_TRUE(again.importBytes(r.name, r.bytes));
        EXPECT_EQ(again.scalar(stored), r.values);
    }
}

// The HEAD's e-mail address goes back into the export only where the database kept it: with a
// digital notice, whose elements hold it; a database of analogue notices exports none.
TEST(Export, TheHeadsEMailAddressComesBackOnlyWithADigitalNotice)
{
    // first gives the HEAD, and head is the HEAD text the export must contain.
    struct Case {
        const char* name;
        std::string first;  // the first notice listed, which gives the HEAD
        const char* head;
    };
    const std::string digital = "t_notice_type = DS1\nt_action = ADD\nt_adm_ref_id = R1\nzel_sys_var = A\n";
    for (const Case& c : {Case{"an analogue notice", soundNotice("F", "98.1"), "<HEAD>\r\nt_adm = F\r\n</HEAD>\r\n"},
                          Case{"a digital notice", digital,
                               "<HEAD>\r\nt_adm = F\r\nt_email_addr = kolv@example.org\r\n</HEAD>\r\n"}}) {
        SCOPED_TRACE(c.name);
        ImportFixture f;
        // Both cases import a HEAD that carries an e-mail address.
        importAndList(f, "<HEAD>\nt_adm = F\nt_email_addr = kolv@example.org\n</HEAD>\n<NOTICE>\n" + c.first +
                             "</NOTICE>\n");
        ASSERT_EQ(f.state.ntcIndexList.size(), 1u);
        f.state.dbChanged = true;
        f.prompter.answers = {true};
        app::offerElectFile(f.state, f.status, f.prompter);
        EXPECT_NE(testing_support::readFile(f.dir.path() / "batch.upd").find(c.head), std::string::npos);
    }
}

namespace {

// Stops its process at the first message it is to show.
class StoppingPrompter : public testing_support::ScriptedPrompter {
public:
    explicit StoppingPrompter(StoppingChild& child) : m_child(child) {}
    // Stops the child before the message is recorded, freezing the export with its file half
    // written.
    void message(const std::string& text, const std::string& title, platform::Icon icon) override
    {
        m_child.stopHere();
        ScriptedPrompter::message(text, title, icon);
    }

private:
    // The child runs the function in which this prompter lives, so the reference outlives the
    // prompter.
    StoppingChild& m_child;
};

}  // namespace

// An export killed while it writes leaves nothing beside the target on a local disk, where its
// draft has no name. In a network folder (where the test program's statfs, flock and open answer
// as an NFS client does) it leaves its draft, which the next export to that file removes; what
// killed writers left of other files stays, as do a user's own files.
TEST(Export, TheNextExportRemovesWhatAKilledOneLeftOfItsFile)
{
    // The same scenario runs once in a local folder and once in a network folder.
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "a network folder" : "a local folder");
        ImportFixture f;
        importAndList(f, noticeFile({soundNotice("F", "98.1"), soundNotice("F", "98.2")}));
        // Too many heights: the reading of the second notice says so, and the export is stopped
        // there, its file half written.
        std::string rows;
        // Thirty-seven heights for notice 2, where i % 36 repeats azimuth 0 at i = 36; reading
        // notice 2 then reports too many heights.
        for (int i = 0; i < 37; ++i)
            rows += std::string(i ? "," : "") + "(2, '" + std::to_string(i % 36 * 10) + "', '1')";
        ASSERT_TRUE(f.state.dbConnection.exec("INSERT INTO fmtv_ant_hgt (terrakey, azm, eff_hgt) VALUES " + rows));
        const std::string database = f.state.dbFileName;
        const auto target = f.dir.path() / "batch.upd";
        // The connection is closed before the child opens the same database file by name.
        f.state.dbConnection.close();
        // The returned object is kept for the iteration so that the folder answers as a network
        // folder while network is true.
        const auto nfs = testing_support::networkFolderIf(network, f.dir.path());
        // The folder's contents before the export, used to find the files the export made.
        const std::set<std::string> before = testing_support::filesIn(f.dir.path());

        StoppingChild exporter([&](StoppingChild& self) {
            StoppingPrompter prompter(self);
            app::AppState state;
            app::GridRows grid;
            if (!database::OpenDB(database, state.dbConnection, prompter.report()) ||
                !app::loadGridRows(state.dbConnection, grid))
                throw std::runtime_error("cannot open " + database);
            app::buildNtcIndex(state, grid);
            (void)app::writeDBToElectFile(target.string(), state, prompter);
        });
        ASSERT_TRUE(exporter.stopped()) << "the export reached the message";
        std::vector<std::string> parts = testing_support::madeSince(before, f.dir.path());
        // The database's own side files are ignored.
        std::erase_if(parts, [](const std::string& name) { return name.starts_with("batch.mdb"); });
        // A local draft has no name, while a network draft is one visible file.
        ASSERT_EQ(parts.size(), network ? 1u : 0u) << "the export's file under a name of its own";
        // The killed export cannot remove its draft.
        ASSERT_TRUE(exporter.kill());
        // Beside it, what killed writers left of other files, named as it is, and a user's files.
        std::vector<std::string> kept = {"batch.upd.partAbC123", "batch.upd.partnumber"};
        if (network) {
            // The draft's suffix after "batch.upd" is reused on other names, so they look like
            // drafts that killed writers left of other files.
            const std::string mark = parts[0].substr(target.filename().string().size());
            kept.push_back("other.upd" + mark);
            kept.push_back("batch_duplicat_report_2005112-957.txt" + mark);
        }
        for (const std::string& name : kept)
            f.dir.write(name, "left");

        // Deleting the heights lets notice 2 read, so the second export runs to its end and
        // removes the earlier draft.
        ASSERT_TRUE(database::OpenDB(database, f.state.dbConnection, f.prompter.report()));
        ASSERT_TRUE(f.state.dbConnection.exec("DELETE FROM fmtv_ant_hgt"));
        ASSERT_TRUE(app::writeDBToElectFile(target.string(), f.state, f.prompter));
        for (const std::string& part : parts)
            EXPECT_FALSE(std::filesystem::exists(f.dir.path() / part)) << part;
        for (const std::string& name : kept)
            EXPECT_TRUE(std::filesystem::exists(f.dir.path() / name)) << name;
        const std::string upd = testing_support::readFile(target);
        EXPECT_NE(upd.find("t_freq_assgn = 98.2\r\n"), std::string::npos);
        EXPECT_TRUE(upd.ends_with("<TAIL>\r\nt_num_notices =  2\r\n</TAIL>\r\n\r\n")) << "the whole file";
        f.state.dbConnection.close();
    }
}
