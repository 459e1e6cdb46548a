#include "app/core/DuplicateReport.h"
#include "app/core/NoticeImport.h"
#include "database/DbConnection.h"
#include "database/sqlite/Statement.h"
#include "notice/NoticeTextFile.h"
#include "platform/NumberText.h"
#include "platform/SystemInfo.h"
#include "platform/TextCodec.h"
#include "support/ChildProcess.h"
#include "support/FailingWrites.h"
#include "support/ImportFixture.h"
#include "support/NetworkFolder.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/ProcessLimit.h"
#include "support/ReadFailingFile.h"
#include "support/SmallFileSystem.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <grp.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::ImportFixture;
using testing_support::noticeFile;

namespace {

const std::string kSound = "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\nt_long = +0060812\n"
                           "t_lat = +471215\n";
const std::string kSoundAgain = "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 098.50\nt_long = +0060812\n"
                                "t_lat = +471215\n";
const std::string kTelevision = "t_notice_type = T02\nt_action = ADD\nt_freq_assgn = 479.25\nt_long = +0044900\n"
                                "t_lat = +454500\n";

// The report's lines after its four heading lines.
std::vector<std::string> reportBody(const std::string& report)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(report.substr(start, end - start));
    EXPECT_EQ(start, report.size()) << "every line ends with CR LF";
    return lines.size() < 4 ? lines : std::vector<std::string>(lines.begin() + 4, lines.end());
}

// Imports the file with the template `templ` in a child process that first becomes another user
// through `become` (nothing more when it cannot), every question answered Yes. It prints whether a
// database was made and how many questions were asked, then each message as "title|text".
testing_support::ChildResult importInChild(const std::string& text, const std::string& templ,
                                           const std::function<bool()>& become)
{
    return testing_support::runInChild([&] {
        if (!become())
            return;
        testing_support::ScriptedPrompter prompter;
        prompter.answers = {true};
        testing_support::RecordingStatus status;
        app::AppState state;
        const bool imported = app::importTextFile(text, state, status, prompter, {"", templ}).opened;
        std::printf("%d %zu\n", imported, prompter.questions.size());
        for (const auto& m : prompter.messages)
            std::printf("%s|%s\n", m.title.c_str(), m.text.c_str());
    });
}

}  // namespace

TEST(Import, ADuplicateAnsweredNoIsNotStored)
{
    ImportFixture f;
    f.prompter.answers = {false};
    ASSERT_TRUE(f.import("batch.txt", noticeFile({kSound, kTelevision, kSoundAgain})));
    EXPECT_EQ(f.scalar("SELECT group_concat(terrakey) FROM fmtv_terra"), "1,2");
    ASSERT_EQ(f.prompter.questions.size(), 1u);
    EXPECT_EQ(f.prompter.questions[0].text,
              "Notice 3 - Notice 1: have the same Freq, Adm and Coord. Do you still want to save it?");
    EXPECT_EQ(f.prompter.questions[0].title, "DataBase : Error");
    EXPECT_EQ(f.prompter.questions[0].byDefault, platform::Prompter::Default::Yes);

    const auto reports = f.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reportBody(reports[0]), std::vector<std::string>{"Notice 3 - Notice 1 have the same Freq, Adm and Coord."});
    const std::string db = (f.dir.path() / "batch.mdb").string();
    EXPECT_TRUE(reports[0].starts_with("The report of duplicate notices in " + db + "\r\n"
                                       "with  ZEL Ostrel KOLV Analog Version 1.03 / 02.11.2005\r\nOn "));
    ASSERT_EQ(f.prompter.viewed.size(), 1u);
    EXPECT_NE(f.prompter.viewed[0].find("batch_duplicat_report_"), std::string::npos);
    EXPECT_EQ(f.status.texts.back(), "Reading and writing to the databaseNotice no : 3");
    EXPECT_EQ(f.state.dbFileName, db);
    EXPECT_TRUE(f.state.dbConnection.isOpen());
}

TEST(Import, ADuplicateAnsweredYesIsStoredAndReported)
{
    ImportFixture f;
    f.prompter.answers = {true};
    ASSERT_TRUE(f.import("batch.txt", noticeFile({kSound, kTelevision, kSoundAgain})));
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra"), "3");
    const auto reports = f.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reportBody(reports[0]),
              (std::vector<std::string>{"Notice 3 - Notice 1 have the same Freq, Adm and Coord.", " "}));
}

TEST(Import, AReferenceDuplicateNamesBothKeys)
{
    const std::string ds1 = "t_notice_type = DS1\nt_action = ADD\nt_adm_ref_id = R1\n";
    const std::string tb5 = "t_notice_type = TB5\nt_action = SUPPRESS\nt_trg_freq_assgn = 98.5\n"
                            "t_trg_long = +0060812\nt_trg_lat = +471215\nt_trg_adm_ref_id = Z\n";
    ImportFixture f;
    f.prompter.answers = {true, false};
    ASSERT_TRUE(f.import("refs.txt", noticeFile({ds1, ds1, kSound, tb5})));
    EXPECT_EQ(f.prompter.questions[0].text, "Notice No 2: have the same AdminRefID, Adm. Do you still want to save it?");
    EXPECT_EQ(f.prompter.questions[1].text, "Notice No 4: have the same AdminRefID, Adm. Do you still want to save it?")
        << "a suppression is looked up by its target";
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra"), "3");
    EXPECT_EQ(reportBody(f.reports().at(0)),
              (std::vector<std::string>{"t_adm_ref_id = R1 - is repeated", "Input text file : Notice No : 2",
                                        "In Assign/Allot database : RecordIndex :  2  and RecordIndex :  1 ", " ",
                                        "t_adm_ref_id = Z - is repeated", "Input text file : Notice No : 4", " "}));
}

TEST(Import, AnOverwrittenContourIsReported)
{
    const std::string contour = "t_notice_type = DA1\nzel_contour_id = 5\nzel_nb_test_pts = 2\n"
                                "<POINT>\nzel_long = +0010000\nzel_lat = +0100\n</POINT>\n"
                                "<POINT>\nzel_long = +0020000\nzel_lat = +0200\n</POINT>\n";
    ImportFixture f;
    f.prompter.answers = {true, false};
    ASSERT_TRUE(f.import("contours.txt", noticeFile({contour, contour, contour})));
    EXPECT_EQ(f.state.overwrittenContourKey, 1);
    EXPECT_EQ(reportBody(f.reports().at(0)),
              (std::vector<std::string>{"zel_contour_id = 5 - is repeated ", "Input text file : Notice No : 2",
                                        "In Sub Area database : RecordIndex :  1  Contour ID has been overwritten",
                                        " ", "zel_contour_id = 5 - is repeated ", "Input text file : Notice No : 3",
                                        " "}));
}

TEST(Import, AFileWithoutDuplicatesOrRefusalsLeavesNoReport)
{
    ImportFixture f;
    ASSERT_TRUE(f.import("clean.txt", noticeFile({kSound, kTelevision})));
    EXPECT_TRUE(f.reports().empty());
    EXPECT_TRUE(f.prompter.viewed.empty());
    EXPECT_TRUE(f.prompter.messages.empty());
    for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
        EXPECT_TRUE(entry.path().filename().string().starts_with("clean.")) << entry.path();
}

TEST(Import, RefusedLinesAndCutNoticesAreReported)
{
    ImportFixture f;
    const std::string text = "<HEAD>\nt_adm = F\nt_adm = D\n</HEAD>\n<NOTICE>\n" + kSound + "t_long = +0010203\n" +
                             "</NOTICE>\n<NOTICE>\n" + kTelevision;
    ASSERT_TRUE(f.import("cut.txt", text));
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra"), "1") << "the cut notice is not stored";
    EXPECT_EQ(reportBody(f.reports().at(0)),
              (std::vector<std::string>{": Error : t_adm : Duplicate key",
                                        "Notice No : 1 : Error : t_long : Duplicate key",
                                        "Notice No : 1 : Error : t_long : Duplicate key",
                                        "Notice No : 1 : Error : t_long : Duplicate key",
                                        "Notice No : 1 : Error : t_long : Duplicate key",
                                        "Notice No : 2 : Error : <NOTICE> section not closed at the end of the file",
                                        "Input text file : Notice No : 2 - is incomplete and was not stored", " "}));
    EXPECT_EQ(f.prompter.viewed.size(), 1u);
}

// Each notice that is not stored has its own reason in the report, whoever refused it: the
// engine, or the program itself, which said nothing of some of them. The closing message gives
// the reason that every such notice shares; for notices refused for reasons of their own, it
// points to the report.
TEST(Import, EachNoticeNotStoredSaysWhy)
{
    struct Kind {
        const char* name;
        std::string body;
        const char* why;  // what the report and the closing message say of it
        const char* box;  // the title of the box that says it
    };
    const Kind kinds[] = {
        {"a frequency that is no number", "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98,5\n",
         "cannot store TEXT value in REAL column fmtv_terra.freq_assgn", "writeToFMTVTerraTable"},
        {"a sub-area's contour id beyond 16 bits",
         "t_notice_type = DT2\nt_action = ADD\nt_adm_ref_id = A1\nt_ctry = F\nzel_allot_name = a\n"
         "zel_nb_sub_areas = 1\nzel_contour_id = 99999\n",
         "Overflow", "addZEL04SubArea"},
        {"sub-areas without a contour id",
         "t_notice_type = DT2\nt_action = ADD\nt_adm_ref_id = A2\nt_ctry = F\nzel_allot_name = a\n"
         "zel_nb_sub_areas = 2\n",
         "The allotment gives no contour id (zel_contour_id) for its sub-areas: zel_nb_sub_areas is 2",
         "addZEL04SubArea"},
        {"a contour without test points", "t_notice_type = DA1\nzel_contour_id = 5\nzel_nb_test_pts = 0\n",
         "The contour 5 has no test point: zel_nb_test_pts is 0", "addNewContour"},
        {"a contour whose test points are not given", "t_notice_type = DA1\nzel_contour_id = 6\nzel_nb_test_pts = 2\n",
         "The contour 6 has no test point: none of its 2 (zel_nb_test_pts) is given in a <POINT>", "addNewContour"},
    };
    const auto lineOf = [](int n, const std::string& why) {
        return "Input text file : Notice No : " + std::to_string(n) + " - not stored (" + why + ")";
    };
    // Each kind alone between two notices that are stored: its reason everywhere.
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        ImportFixture f;
        ASSERT_TRUE(f.import("one.txt", noticeFile({kSound, k.body, kTelevision})));
        EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra"), "2");
        EXPECT_EQ(reportBody(f.reports().at(0)), (std::vector<std::string>{lineOf(2, k.why), " "}));
        ASSERT_EQ(f.prompter.messages.size(), 3u);
        EXPECT_EQ(f.prompter.messages[0].title, k.box);
        EXPECT_NE(f.prompter.messages[0].text.find(k.why), std::string::npos) << f.prompter.messages[0].text;
        EXPECT_EQ(f.prompter.messages[1].text, "The data was not saved to the database");
        EXPECT_EQ(f.prompter.messages[2].text, "1 of the 3 notices of the file were not stored in " +
                                                   (f.dir.path() / "one.mdb").string() + ": " + k.why +
                                                   ". Notices not stored, by their number in the file: 2.");
    }
    // All of them, and the first once more: each its own reason in the report, and a closing
    // message that gives none of them for all.
    ImportFixture f;
    std::vector<std::string> bodies{kSound};
    std::vector<std::string> lines;
    for (const Kind& k : kinds) {
        bodies.push_back(k.body);
        lines.push_back(lineOf(int(bodies.size()), k.why));
        lines.push_back(" ");
    }
    bodies.push_back(kinds[0].body);
    lines.push_back(lineOf(int(bodies.size()), kinds[0].why));
    lines.push_back(" ");
    ASSERT_TRUE(f.import("all.txt", noticeFile(bodies)));
    const std::vector<std::string> reports = f.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reportBody(reports[0]), lines);
    std::string report;
    for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
        if (entry.path().filename().string().starts_with("all_duplicat_report_"))
            report = entry.path().string();
    EXPECT_EQ(f.prompter.messages.back().text,
              "6 of the 7 notices of the file were not stored in " + (f.dir.path() / "all.mdb").string() +
                  "; the report " + report + " says why for each. Notices not stored, by their number in the file: "
                  "2 to 7.");
}

TEST(Import, NamesFollowTheChosenFile)
{
    EXPECT_EQ(app::databaseNameFor("/data/v1.2/a.txt"), "/data/v1.2/a.mdb");
    EXPECT_EQ(app::databaseNameFor("/data/v1.2/a.b.upd"), "/data/v1.2/a.b.mdb");
    EXPECT_EQ(app::databaseNameFor("/data/v1.2/notes"), "/data/v1.2/notes.mdb");

    ImportFixture f;
    const platform::DateTime when{2005, 11, 2, 9, 5, 7};
    const std::string db = (f.dir.path() / "a.mdb").string();
    const std::string first = app::duplicateReportName(db, when);
    EXPECT_EQ(first, (f.dir.path() / "a_duplicat_report_2005112-957.txt").string());
    f.dir.write("a_duplicat_report_2005112-957.txt", "kept");
    EXPECT_EQ(app::duplicateReportName(db, when), (f.dir.path() / "a_duplicat_report_2005112-957_2.txt").string());
}

TEST(Import, AnExistingDatabaseIsReplacedOnlyAfterYes)
{
    ImportFixture f;
    const auto db = f.dir.write("batch.mdb", "precious");
    f.prompter.answers = {false};
    EXPECT_FALSE(f.import("batch.txt", noticeFile({kSound})));
    ASSERT_EQ(f.prompter.questions.size(), 1u);
    EXPECT_EQ(f.prompter.questions[0].text,
              "The database " + db.string() + " already exists. Do you want to replace it?");
    EXPECT_EQ(f.prompter.questions[0].byDefault, platform::Prompter::Default::No) << "a stray Return keeps it";
    EXPECT_FALSE(f.state.dbConnection.isOpen());
    std::ifstream in(db);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "precious");

    f.prompter.answers = {true};
    EXPECT_TRUE(f.import("batch.txt", noticeFile({kSound})));
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra"), "1");
}

// A member of a team who may only read its database is told so before the question whether to
// replace it, which a Yes could not honour; the database stays the owner's, as it was.
TEST(Import, ADatabaseThisUserMayOnlyReadIsRefusedBeforeTheQuestion)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to be the team's two members";
    constexpr gid_t kTeam = 60000;
    constexpr uid_t kOwner = 60001, kReader = 60002;
    ImportFixture f;
    const std::string text = f.dir.write("batch.txt", noticeFile({kSound})).string();
    const std::string db = (f.dir.path() / "batch.mdb").string();
    const std::string templ = (f.dir.path() / "template.mdb").string();
    std::filesystem::copy_file(testing_support::templateDb(), db);
    std::filesystem::copy_file(testing_support::templateDb(), templ);
    ASSERT_EQ(::chown(db.c_str(), kOwner, kTeam), 0);
    ASSERT_EQ(::chmod(db.c_str(), 0640), 0);
    ASSERT_EQ(::chown(f.dir.path().c_str(), 0, kTeam), 0);
    ASSERT_EQ(::chmod(f.dir.path().c_str(), 02775), 0);
    const std::string bytes = testing_support::readFile(db);

    const auto reader = importInChild(text, templ, [&] {
        return ::setgroups(1, &kTeam) == 0 && ::setgid(kReader) == 0 && ::setuid(kReader) == 0;
    });
    EXPECT_EQ(reader.output, "0 0\ncopyTemplateDB|Erreur  14:You may only read the database " + db +
                                 ": it is another user's and you may not write it, so it cannot be replaced.\n");
    struct stat after {};
    ASSERT_EQ(::stat(db.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, kOwner);
    EXPECT_EQ(after.st_gid, kTeam);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_TRUE(testing_support::readFile(db) == bytes) << "the database was changed";
}

// An import whose database may be written but not its folder, where the new database is made,
// is refused naming the folder before the question whether to replace it, which a Yes could not
// honour; so is a first import there, and one on read-only media. Nothing is made or changed.
// The replaced database has an extended attribute that the new one cannot take (the file
// system's room for attributes is full): the import goes on, and its closing message names the
// attribute and why; the attribute that fits is kept.
TEST(Import, AnAttributeTheNewDatabaseCannotTakeIsNamedAtTheImportsEnd)
{
    testing_support::SmallFileSystem small(8 << 20, 64);
    if (!small.mounted())
        GTEST_SKIP() << small.why();
    const std::filesystem::path folder = small.path();
    const std::string db = (folder / "batch.mdb").string();
    std::filesystem::copy_file(testing_support::templateDb(), db);
    ASSERT_EQ(::setxattr(db.c_str(), "user.team", "kolv", 4, 0), 0) << std::strerror(errno);
    // All the room for attributes but what the import's own files take: the big one cannot be
    // given again.
    struct statvfs space {};
    ASSERT_EQ(::statvfs(folder.c_str(), &space), 0);
    const std::string big((space.f_ffree - 12) * 1024, 'b');
    ASSERT_EQ(::setxattr(db.c_str(), "user.big", big.data(), big.size(), 0), 0) << std::strerror(errno);
    const std::string text = (folder / "batch.txt").string();
    std::ofstream(text, std::ios::binary) << noticeFile({kSound, kTelevision});

    testing_support::ScriptedPrompter prompter;
    prompter.answers = {true};  // replace it
    testing_support::RecordingStatus status;
    app::AppState state;
    ASSERT_TRUE(app::importTextFile(text, state, status, prompter, {"", testing_support::templateDb()}));
    db::Statement count(state.dbConnection, "SELECT count(*) FROM fmtv_terra");
    ASSERT_EQ(count.step(), db::Step::Row);
    EXPECT_EQ(count.integer(0), 2);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "The database " + db + " replaced the earlier one, but without these of its extended attributes, "
              "which the new database could not take: user.big (" + std::strerror(ENOSPC) + ").");
    EXPECT_EQ(prompter.messages[0].icon, platform::Icon::Warning);
    std::string team(16, '\0');
    const ssize_t got = ::getxattr(db.c_str(), "user.team", team.data(), team.size());
    EXPECT_EQ(team.substr(0, std::size_t(std::max<ssize_t>(got, 0))), "kolv");
    state.dbConnection.close();
}

TEST(Import, AFolderThatCannotBeWrittenIsNamedBeforeTheQuestion)
{
    namespace fs = std::filesystem;
    constexpr uid_t kNobody = 65534;
    const struct {
        const char* name;
        bool readOnlyMedia;  // else a folder of root's that the importer, nobody, may not write
        bool old;            // a database of the importer's own is there to be replaced
    } rows[] = {
        {"a database its user may write, in a folder they may not", false, true},
        {"no database yet, in a folder its user may not write", false, false},
        {"a database on read-only media", true, true},
        {"no database yet, on read-only media", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.readOnlyMedia && ::geteuid() != 0) {
            testing_support::skipRow(row.name, "needs root to give the database to another user");
            continue;
        }
        ImportFixture f;
        testing_support::SmallFileSystem media(8 << 20);
        if (row.readOnlyMedia && !media.mounted()) {
            testing_support::skipRow(row.name, "no read-only media to test with: " + media.why());
            continue;
        }
        fs::permissions(f.dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
        const fs::path folder = row.readOnlyMedia ? media.path() : f.dir.path() / "shared";
        fs::create_directories(folder);
        const std::string text = (folder / "batch.txt").string();
        const std::string db = (folder / "batch.mdb").string();
        const std::string templ = (f.dir.path() / "template.mdb").string();
        std::ofstream(text, std::ios::binary) << noticeFile({kSound});
        fs::copy_file(testing_support::templateDb(), templ);
        if (row.old)
            fs::copy_file(testing_support::templateDb(), db);
        if (row.readOnlyMedia) {
            ASSERT_TRUE(media.makeReadOnly()) << media.why();
        } else {
            fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
            if (row.old) {
                ASSERT_EQ(::chown(db.c_str(), kNobody, kNobody), 0);
            }
        }
        const std::string bytes = row.old ? testing_support::readFile(db) : std::string();

        const auto importer = importInChild(text, templ, [&row] {
            return row.readOnlyMedia ||
                   (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
        });
        const std::string where = fs::weakly_canonical(folder).string();
        const int reason = row.readOnlyMedia ? EROFS : EACCES;
        EXPECT_EQ(importer.output,
                  "0 0\ncopyTemplateDB|Erreur  14:The database " + db +
                      (row.old ? " cannot be replaced" : " cannot be made") + ": you may not write its folder " +
                      where + " (" + std::strerror(reason) +
                      "), where the new database is made. Import the file into a folder you may write" +
                      (row.readOnlyMedia ? "." : ", or ask the owner of " + where + " to let you write it.") + "\n");
        if (row.old) {
            EXPECT_TRUE(testing_support::readFile(db) == bytes) << "the database was changed";
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> left =
            row.old ? std::vector<std::string>{"batch.mdb", "batch.txt"} : std::vector<std::string>{"batch.txt"};
        EXPECT_EQ(names, left);
    }
}

TEST(Import, AnotherInstanceNeitherReplacesNorOpensADatabaseThatIsOpen)
{
    ImportFixture f;
    ASSERT_TRUE(f.import("batch.txt", noticeFile({kSound})));
    const std::string text = (f.dir.path() / "batch.txt").string();
    const std::string db = (f.dir.path() / "batch.mdb").string();
    struct stat before {};
    ASSERT_EQ(stat(db.c_str(), &before), 0);
    const std::string bytes = testing_support::readFile(db);

    // Another instance imports the same file again, answering Yes to any question, then opens
    // the database; it writes what it was told and asked.
    const auto other = testing_support::runInChild([&] {
        testing_support::ScriptedPrompter prompter;
        prompter.answers = {true};
        testing_support::RecordingStatus status;
        app::AppState state;
        const bool imported =
            app::importTextFile(text, state, status, prompter, {"", testing_support::templateDb()}).opened;
        const bool opened = database::OpenDB(db, state.dbConnection, prompter.report());
        std::printf("%d %d %zu\n", imported, opened, prompter.questions.size());
        for (const auto& m : prompter.messages)
            std::printf("%s|%s\n", m.title.c_str(), m.text.c_str());
    });
    const std::string refused =
        "Erreur  5:The database " + db + " is open in another instance of the program. Close it there first.";
    EXPECT_EQ(other.output, "0 0 0\ncopyTemplateDB|" + refused + "\nOpenDB|" + refused + "\n");

    struct stat after {};
    ASSERT_EQ(stat(db.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the database was replaced";
    EXPECT_TRUE(testing_support::readFile(db) == bytes) << "the database was changed";
    // This instance's next change is kept.
    ASSERT_TRUE(f.state.dbConnection.exec("UPDATE fmtv_terra SET site_name = 'KEPT'"));
    f.state.dbConnection.close();
    EXPECT_FALSE(std::filesystem::exists(db + "-lock")) << "the lock goes with the connection";
    ASSERT_TRUE(database::OpenDB(db, f.state.dbConnection, f.prompter.report()));
    EXPECT_EQ(f.scalar("SELECT group_concat(site_name) FROM fmtv_terra"), "KEPT");
}

TEST(Import, AFileWithoutNoticesMakesNoDatabaseAndReplacesNone)
{
    ImportFixture f;
    EXPECT_FALSE(f.import("picked.txt", "<HEAD>\nt_adm = F\n</HEAD>\nt_ctry = F\n<notice>\n</NOTICE>\n"));
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0].text,
              "No notice was found in " + (f.dir.path() / "picked.txt").string() + ". No database was made.");
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "picked.mdb"));
    EXPECT_FALSE(f.state.dbConnection.isOpen());

    const auto kept = f.dir.write("batch.mdb", "precious");
    EXPECT_FALSE(f.import("batch.txt", ""));
    EXPECT_TRUE(f.prompter.questions.empty()) << "nothing to replace it with";
    EXPECT_EQ(testing_support::readFile(kept), "precious");
    EXPECT_TRUE(f.reports().empty());
}

TEST(Import, StopsWithOneMessageBeforeMakingADatabase)
{
    ImportFixture f;
    // No template.
    EXPECT_FALSE(app::importTextFile((f.dir.path() / "x.txt").string(), f.state, f.status, f.prompter,
                                     {"", f.dir.path() / "MasterKOLV_TPR.mdb"}));
    EXPECT_EQ(f.prompter.messages.back().text, "Error 53 : \n\rMasterKOLV_TPR.mdb file not found");
    // No text file.
    EXPECT_FALSE(app::importTextFile((f.dir.path() / "missing.txt").string(), f.state, f.status, f.prompter,
                                     {"", testing_support::templateDb()}));
    EXPECT_NE(f.prompter.messages.back().text.find("missing.txt"), std::string::npos);
    // A file named like the template would replace it.
    const auto copy = f.dir.path() / "MasterKOLV_TPR.mdb";
    std::filesystem::copy_file(testing_support::templateDb(), copy);
    const auto clash = f.dir.write("MasterKOLV_TPR.txt", noticeFile({kSound}));
    EXPECT_FALSE(app::importTextFile(clash.string(), f.state, f.status, f.prompter, {"", copy}));
    EXPECT_NE(f.prompter.messages.back().text.find("the template database"), std::string::npos);
    EXPECT_EQ(f.prompter.messages.size(), 3u);
    EXPECT_TRUE(f.prompter.questions.empty());
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "missing.mdb"));
    EXPECT_FALSE(f.state.dbConnection.isOpen());
}

namespace {

constexpr int kKilledNotices = 20000;

// Dies the moment it is told notice `killAt` is read, when it is not 0.
class KillingStatus : public testing_support::RecordingStatus {
public:
    explicit KillingStatus(int killAt) : m_killAt(" : " + std::to_string(killAt)) {}
    void setStatus(const std::string& text) override
    {
        if (m_killAt != " : 0" && text.ends_with(m_killAt))
            raise(SIGKILL);
    }

private:
    std::string m_killAt;
};

// Imports notices of 36 heights and 36 attenuations in a child process that is killed at notice
// `killAt`, or, when 0, from outside once some are stored; notice `duplicateAt` repeats the first
// one's frequency. Checks that the database left holds only whole notices; returns their number.
int importKilled(ImportFixture& f, int killAt, int duplicateAt)
{
    std::string body = "t_notice_type = T02\nt_action = ADD\nt_long = +0044930\nt_lat = +454530\nt_polar = V\n"
                       "<ANT_HGT>\n";
    for (int k = 0; k < 36; ++k)
        body += "t_eff_hgt@azm" + std::to_string(k * 10) + " = 5\n";
    body += "</ANT_HGT>\n<ANT_DIAGR_V>\n";
    for (int k = 0; k < 36; ++k)
        body += "t_attn@azm" + std::to_string(k * 10) + " = 1\n";
    body += "</ANT_DIAGR_V>\n";
    std::string text = "<HEAD>\nt_adm = F\n</HEAD>\n";
    for (int i = 1; i <= kKilledNotices; ++i)
        text += "<NOTICE>\nt_freq_assgn = " + std::to_string(i == duplicateAt ? 100 : 99 + i) + "\n" + body +
                "</NOTICE>\n";
    const auto file = f.dir.write("big" + std::to_string(killAt) + ".txt", text);
    const std::string dbPath = app::databaseNameFor(file.string());

    const pid_t child = fork();
    EXPECT_NE(child, -1);
    if (child == 0) {
        testing_support::ScriptedPrompter quiet;
        quiet.answers = {true};
        KillingStatus status(killAt);
        app::AppState state;
        // Killed at a notice, the batch commits only by count or before a question, however
        // slow the machine; killed at a time, it commits every half second as the program does.
        app::ImportOptions options{"", testing_support::templateDb()};
        if (killAt != 0)
            options.batchTime = std::chrono::hours(1);
        app::importTextFile(file.string(), state, status, quiet, options);
        _exit(0);
    }
    if (killAt == 0) {
        // Let it store some notices, then kill it without warning.
        std::string stored = "0";
        for (int i = 0; i < 600 && (stored == "0" || stored.empty()); ++i) {
            usleep(50000);
            db::Connection probe;
            if (std::filesystem::exists(dbPath) && probe.open(dbPath)) {
                db::Statement st(probe, "SELECT count(*) FROM fmtv_terra");
                stored = st.step() == db::Step::Row ? st.text(0) : "";
            }
        }
        usleep(200000);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the import ended before it was killed";

    EXPECT_TRUE(database::OpenDB(dbPath, f.state.dbConnection, f.prompter.report()));
    EXPECT_EQ(f.scalar("PRAGMA integrity_check"), "ok");
    const int notices = std::stoi(f.scalar("SELECT count(*) FROM fmtv_terra"));
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra t WHERE (SELECT count(*) FROM fmtv_ant_hgt h WHERE "
                       "h.terrakey = t.terrakey) <> 36 OR (SELECT count(*) FROM fmtv_ant_diag d WHERE "
                       "d.terrakey = t.terrakey) <> 36"),
              "0");
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_ant_hgt"), std::to_string(36 * notices)) << "no stray rows";
    EXPECT_EQ(f.scalar("SELECT terrakey FROM Fmtv_keys"), std::to_string(notices + 1));
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra WHERE terrakey > " + std::to_string(notices)), "0");
    f.state.dbConnection.close();
    return notices;
}

}  // namespace

namespace {

// A copy of the template beside the fixture's files with `sql` run on it.
std::filesystem::path templateWith(ImportFixture& f, const std::string& sql)
{
    const auto copy = f.dir.path() / "template-copy.mdb";
    std::filesystem::copy_file(testing_support::templateDb(), copy);
    db::Connection conn;
    EXPECT_TRUE(conn.open(copy.string()) && conn.exec(sql)) << conn.lastError().message;
    return copy;
}

}  // namespace

TEST(Import, AKilledImportLeavesOnlyWholeNotices)
{
    ImportFixture f;
    const int notices = importKilled(f, 0, 0);
    EXPECT_GT(notices, 0);
    EXPECT_LT(notices, kKilledNotices);

    // The question about notice 301 commits the 300 before it; 301 and the five after it are
    // still uncommitted when the import dies reading the next.
    EXPECT_EQ(importKilled(f, 307, 301), 300);
}

TEST(Import, ANoticeFailingInTheMiddleOfABatchLeavesTheOthersStored)
{
    // A template that refuses one notice when its antenna heights are stored.
    ImportFixture f;
    const auto refusing = templateWith(f, "CREATE TRIGGER refuse BEFORE INSERT ON fmtv_ant_hgt WHEN (SELECT "
                                          "freq_assgn FROM fmtv_terra WHERE terrakey = NEW.terrakey) = 102 BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END");
    std::vector<std::string> bodies;
    for (int i = 1; i <= 5; ++i)
        bodies.push_back("t_notice_type = T02\nt_action = ADD\nt_freq_assgn = " + std::to_string(99 + i) +
                         "\nt_long = +0060812\nt_lat = +471215\n<ANT_HGT>\nt_eff_hgt@azm0 = 5\n</ANT_HGT>\n");
    const auto file = f.dir.write("batch.txt", noticeFile(bodies));
    ASSERT_TRUE(app::importTextFile(file.string(), f.state, f.status, f.prompter, {"", refusing}));
    EXPECT_EQ(f.scalar("SELECT group_concat(CAST(freq_assgn AS INTEGER) || ':' || terrakey) FROM fmtv_terra"),
              "100:1,101:2,103:3,104:4");
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_ant_hgt"), "4");
    EXPECT_EQ(f.scalar("SELECT terrakey FROM Fmtv_keys"), "5");
    EXPECT_EQ(reportBody(f.reports().at(0)),
              (std::vector<std::string>{"Input text file : Notice No : 3 - not stored (refused)", " "}));
    ASSERT_GE(f.prompter.messages.size(), 2u);
    EXPECT_EQ(f.prompter.messages[f.prompter.messages.size() - 2].text, "The data was not saved to the database");
    EXPECT_EQ(f.prompter.messages.back().text,
              "1 of the 5 notices of the file were not stored in " + (f.dir.path() / "batch.mdb").string() +
                  ": refused. Notices not stored, by their number in the file: 3.");
}

namespace {

// The numbers a list such as "1, 2, 4 to 7" names.
std::set<int> namedNumbers(const std::string& list)
{
    std::set<int> numbers;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(", ", start);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(start, end - start);
        const std::size_t to = item.find(" to ");
        const auto first = platform::parseInteger(item.substr(0, to));
        const auto last = to == std::string::npos ? first : platform::parseInteger(item.substr(to + 4));
        EXPECT_TRUE(first && last) << "not a number or a range: " << item;
        for (std::int64_t n = first.value_or(0); n <= last.value_or(-1); ++n)
            numbers.insert(int(n));
        start = end + 2;
    }
    return numbers;
}

}  // namespace

TEST(Import, TheClosingMessageNamesEachNoticeNotStored)
{
    // A template that refuses a notice alone, or rolls back the whole batch with it, by its site name.
    ImportFixture f;
    const auto failing = templateWith(f, "CREATE TRIGGER refuse BEFORE INSERT ON fmtv_terra WHEN NEW.site_name = "
                                         "'REFUSED' BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                                         "CREATE TRIGGER undo BEFORE INSERT ON fmtv_terra WHEN NEW.site_name = "
                                         "'UNDONE' BEGIN SELECT RAISE(ROLLBACK, 'undone'); END");
    // The letters of a row: a notice stored, one refused alone, one that rolls back its batch with it.
    const char kept = '.', refused = 'R', undone = 'U';
    struct Row {
        const char* file;  // one letter per notice
        const char* named;
        const char* why;   // the reason all share, else "" for the report's
    };
    const Row rows[] = {
        {".R.", "2", "refused"},
        {"RR.R..U.R", "1, 2, 4 to 7, 9", ""},
        {"...U.", "1 to 4", "undone"},
        {".U..R..U", "1, 2, 5 to 8", ""},
    };
    int imports = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        const std::string notices = r.file;
        std::vector<std::string> bodies;
        for (std::size_t i = 0; i < notices.size(); ++i) {
            const char fate = notices[i];
            ASSERT_TRUE(fate == kept || fate == refused || fate == undone);
            bodies.push_back("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + std::to_string(101 + i) +
                             "\nt_long = +0060812\nt_lat = +471215\nt_site_name = " +
                             (fate == refused ? "REFUSED" : fate == undone ? "UNDONE" : "KEPT") + "\n");
        }
        const auto file = f.dir.write("batch" + std::to_string(++imports) + ".txt", noticeFile(bodies));
        f.prompter.messages.clear();
        app::ImportOptions options{"", failing};
        options.batchTime = std::chrono::hours(1);  // batches end only where a notice fails
        ASSERT_TRUE(app::importTextFile(file.string(), f.state, f.status, f.prompter, options));

        // The notice i of the file has the frequency 100 + i.
        std::set<int> missing;
        for (int n = 1; n <= int(notices.size()); ++n)
            missing.insert(n);
        db::Statement stored(f.state.dbConnection, "SELECT CAST(freq_assgn AS INTEGER) - 100 FROM fmtv_terra");
        while (stored.step() == db::Step::Row)
            missing.erase(int(platform::parseInteger(stored.text(0)).value_or(0)));

        ASSERT_FALSE(f.prompter.messages.empty());
        const std::string text = f.prompter.messages.back().text;
        const std::string why = *r.why ? ": " + std::string(r.why) : "; the report ";
        EXPECT_TRUE(text.starts_with(std::to_string(missing.size()) + " of the " + std::to_string(notices.size()) +
                                     " notices of the file were not stored in " + f.state.dbFileName + why))
            << text;
        const std::string lead = ". Notices not stored, by their number in the file: ";
        const std::size_t at = text.rfind(lead);
        ASSERT_NE(at, std::string::npos) << text;
        ASSERT_TRUE(text.ends_with(".")) << text;
        const std::string list = text.substr(at + lead.size(), text.size() - 1 - at - lead.size());
        EXPECT_EQ(namedNumbers(list), missing) << text;
        EXPECT_EQ(list, r.named);
    }
}

// From some write of an import on, the database's files take no more: a full disk, a spent quota
// or a failing device, met by the engine wherever that write falls (a notice's pages, a commit
// before a question or after a batch, the last commit). The import stops at the notice it stores
// then, or at the first of a batch it could not commit: nothing more is stored, asked or shown
// but one closing message that names the cause, how many notices stay stored and from which
// notice on none was. A notice refused before for its own data keeps its boxes.
TEST(Import, ADatabaseThatTakesNoMoreWritesStopsTheImportWithOneMessage)
{
    constexpr int kNotices = 1200;
    constexpr int kRefused = 3;     // a frequency that is no number, refused by the database
    constexpr int kDuplicate = 1100;  // repeats notice 1: a question, answered Yes
    std::vector<std::string> bodies;
    for (int i = 1; i <= kNotices; ++i)
        bodies.push_back("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " +
                         (i == kRefused ? std::string("98,1") : std::to_string(i == kDuplicate ? 1 : i)) +
                         "\nt_long = +0060812\nt_lat = +471215\nt_site_name = S" + std::to_string(i) + "\n");
    const std::string text = noticeFile(bodies);
    struct Imported {
        ImportFixture f;
        std::int64_t writes = 0;
        bool failed = false;
        std::vector<int> stored;  // by their number in the file, in order
        std::int64_t beforeQuestion = 0;  // writes before the commit that precedes the question
    };
    // Imports the file, the writes failing with `error` from the `at`-th of the import on (0: none).
    const auto import = [&](std::int64_t at, int error) {
        auto i = std::make_unique<Imported>();
        std::optional<testing_support::FailingWrites> disk;
        i->f.prompter.answers = {true};
        i->f.batchTime = std::chrono::hours(1);  // batches end by their count, the same in each import
        const std::string before = "Notice no : " + std::to_string(kDuplicate - 1);
        i->f.ended = [&] {  // asked before each notice, and as a question is asked
            if (!disk) {
                disk.emplace();
                disk->failFrom(at, error);
            }
            if (i->f.status.status().ends_with(before))
                i->beforeQuestion = disk->writes();
            return false;
        };
        EXPECT_TRUE(i->f.import("batch.txt", text));
        i->writes = disk->writes();
        i->failed = disk->failed();
        disk.reset();
        db::Statement st(i->f.state.dbConnection,
                         "SELECT CAST(substr(site_name, 2) AS INTEGER) FROM fmtv_terra ORDER BY terrakey");
        while (st.step() == db::Step::Row)
            i->stored.push_back(int(st.integer(0).value_or(0)));
        return i;
    };
    const auto whole = import(0, 0);
    ASSERT_FALSE(whole->failed);
    ASSERT_EQ(whole->stored.size(), std::size_t(kNotices - 1));
    ASSERT_EQ(whole->f.prompter.questions.size(), 1u);
    // The refused notice's boxes, then the closing message.
    ASSERT_EQ(whole->f.prompter.messages.size(), 3u);
    const std::vector<testing_support::ScriptedPrompter::Shown> refusedBoxes(whole->f.prompter.messages.begin(),
                                                                              whole->f.prompter.messages.end() - 1);

    const struct {
        const char* name;
        int error;
        std::string cause;
    } disks[] = {
        {"a full disk", ENOSPC, std::string("database or disk is full (") + std::strerror(ENOSPC) + ")"},
        {"a spent quota", EDQUOT, std::string("database or disk is full (") + std::strerror(EDQUOT) + ")"},
        {"a failing device", EIO, "disk I/O error"},
    };
    std::set<std::int64_t> failingFrom{whole->beforeQuestion + 1};
    for (std::int64_t at = 1; at <= whole->writes; at += std::max<std::int64_t>(1, whole->writes / 6))
        failingFrom.insert(at);
    failingFrom.insert(whole->writes);
    std::map<std::int64_t, int> stops;  // by the write from which on they fail
    for (const auto& d : disks) {
        for (const std::int64_t at : failingFrom) {
            SCOPED_TRACE(std::string(d.name) + " from write " + std::to_string(at) + " of " +
                         std::to_string(whole->writes));
            const auto failing = import(at, d.error);
            ASSERT_TRUE(failing->failed);
            ImportFixture& f = failing->f;
            const int cut = f.result.cutAt;
            ASSERT_GE(cut, 1);
            stops[at] = cut;
            // Every notice before the stop is stored, the refused one and a duplicate after
            // it excepted, and none from it on.
            std::vector<int> expected;
            for (int n = 1; n < cut; ++n)
                if (n != kRefused)
                    expected.push_back(n);
            EXPECT_EQ(failing->stored, expected);
            // The duplicate's question comes before the stop, or at it when the batch it began
            // was lost later; never after.
            EXPECT_LE(f.prompter.questions.size(), 1u);
            if (cut != kDuplicate) {
                EXPECT_EQ(f.prompter.questions.size(), cut > kDuplicate ? 1u : 0u);
            }

            const std::string stop =
                testing_support::stoppedByFiles(f.state.dbFileName, d.cause, int(expected.size()), cut,
                                                cut > kRefused ? "was notice " + std::to_string(kRefused) : "");
            std::vector<testing_support::ScriptedPrompter::Shown> boxes;
            if (cut > kRefused)
                boxes = refusedBoxes;
            boxes.push_back({stop, "Ostrel_Kolv_An", platform::Icon::Warning});
            ASSERT_EQ(f.prompter.messages.size(), boxes.size());
            for (std::size_t b = 0; b < boxes.size(); ++b) {
                EXPECT_EQ(f.prompter.messages[b].text, boxes[b].text);
                EXPECT_EQ(f.prompter.messages[b].title, boxes[b].title);
            }
            const std::vector<std::string> reports = f.reports();
            ASSERT_EQ(reports.size(), 1u);
            const std::vector<std::string> lines = reportBody(reports[0]);
            EXPECT_NE(std::find(lines.begin(), lines.end(), platform::utf8ToCp1252(stop)), lines.end());
        }
    }
    // The failures fell at notices' own writes and at commits of whole batches, the commit before
    // the question among them.
    std::set<int> cuts;
    for (const auto& [at, cut] : stops)
        cuts.insert(cut);
    EXPECT_GE(cuts.size(), 4u);
    EXPECT_LT(stops[whole->beforeQuestion + 1], kDuplicate) << "the commit before the question failed";
}

TEST(Import, AFailedDuplicateCheckStoresTheNoticeAndSaysSo)
{
    // A template whose notice table compares the administration by a collation this program
    // does not have: every check fails, while storing still works.
    ImportFixture f;
    const auto broken = f.dir.path() / "broken.mdb";
    std::filesystem::copy_file(testing_support::templateDb(), broken);
    for (const char* sql : {"PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
                            "'COLLATE NOCASE', 'COLLATE legacy') WHERE name = 'fmtv_terra'",
                            "DROP INDEX fmtv_terra_freq_adm; DROP INDEX fmtv_terra_ref_adm"}) {
        db::Connection conn;
        ASSERT_TRUE(conn.open(broken.string()));
        ASSERT_TRUE(conn.exec(sql)) << conn.lastError().message;
    }
    const std::string noSeconds = "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\nt_long = +00608\n"
                                  "t_lat = +4712\n";
    const auto file = f.dir.write("odd.txt", noticeFile({noSeconds, noSeconds}));
    ASSERT_TRUE(app::importTextFile(file.string(), f.state, f.status, f.prompter, {"", broken}));
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra"), "2");
    EXPECT_TRUE(f.prompter.questions.empty());
    const auto body = reportBody(f.reports().at(0));
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[0], "Input text file : Notice No : 1 - the duplicate check failed (no such collation sequence: "
                       "legacy); stored without it");
}

TEST(Import, ANoticeThatCannotBeCheckedForDuplicatesIsStoredAndNamed)
{
    const std::string noFrequency = "t_notice_type = T01\nt_action = ADD\nt_long = +0060812\nt_lat = +471215\n";
    // The reader refuses the coordinate, which leaves the degrees and minutes empty.
    const std::string letterDegrees = "t_notice_type = T02\nt_action = ADD\nt_freq_assgn = 479.25\n"
                                      "t_long = +0AB4900\nt_lat = +454500\n";
    const std::string letterTargetFrequency = "t_notice_type = TB5\nt_action = MODIFY\nt_freq_assgn = 98.5\n"
                                              "t_trg_freq_assgn = abc\nt_trg_long = +0060812\nt_trg_lat = +471215\n";
    const std::string noTargetPlace = "t_notice_type = TB5\nt_action = SUPPRESS\nt_trg_freq_assgn = 98.5\n"
                                      "t_trg_adm_ref_id = Z\n";
    ImportFixture f;
    f.prompter.answers = {true};
    // Notice 6 repeats notice 2 and notice 7 repeats notice 1.
    ASSERT_TRUE(f.import("unchecked.txt", noticeFile({kSound, noFrequency, letterDegrees, letterTargetFrequency,
                                                      noTargetPlace, noFrequency, kSoundAgain})));
    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra"), "7") << "every notice is stored";
    ASSERT_EQ(f.prompter.questions.size(), 1u) << "only a notice that could be checked is asked about";
    EXPECT_EQ(f.prompter.questions[0].text,
              "Notice 7 - Notice 1: have the same Freq, Adm and Coord. Do you still want to save it?");
    EXPECT_EQ(reportBody(f.reports().at(0)),
              (std::vector<std::string>{
                  "Input text file : Notice No : 2 - the duplicate check could not be made", " ",
                  "Notice No : 3 : Error : t_long : Invalid value +0AB4900",
                  "Input text file : Notice No : 3 - the duplicate check could not be made", " ",
                  "Input text file : Notice No : 4 - the duplicate check could not be made", " ",
                  "Input text file : Notice No : 5 - the duplicate check could not be made", " ",
                  "Input text file : Notice No : 6 - the duplicate check could not be made", " ",
                  "Notice 7 - Notice 1 have the same Freq, Adm and Coord.", " "}));
}

TEST(Import, ShowInNotepadOpensTheViewerOrTellsWhereTheFileIs)
{
    testing_support::ScriptedPrompter shown;
    app::showInNotepad("/tmp/dup.txt", "Report in ", shown);
    testing_support::runEventLoop();
    EXPECT_EQ(shown.viewed, std::vector<std::string>{"/tmp/dup.txt"});
    EXPECT_TRUE(shown.messages.empty());

    testing_support::ScriptedPrompter missing;
    missing.viewerAvailable = false;
    app::showInNotepad("/tmp/dup.txt", "Report in ", missing);
    EXPECT_TRUE(missing.messages.empty()) << "told from the event loop, never inside the call";
    testing_support::runEventLoop();
    ASSERT_EQ(missing.messages.size(), 1u);
    EXPECT_EQ(missing.messages[0].text, "Cannot find Notepad.exe. Report in /tmp/dup.txt");
    EXPECT_EQ(missing.messages[0].title, "Information");
    EXPECT_EQ(missing.messages[0].icon, platform::Icon::Information);
}

// The viewer fails once the import has returned and everything it made is gone: where the report
// is still reaches the user, through what the import was given for it or through the prompter.
TEST(Import, AViewerThatFailsAfterTheImportReturnedTellsWhereTheReportIs)
{
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "told through the options" : "told in the prompter's box");
        ImportFixture f;
        f.prompter.viewerAvailable = false;
        f.prompter.answers = {true};
        std::vector<platform::Message> told;
        if (given)
            f.later = [&told](const platform::Message& m) { told.push_back(m); };
        ASSERT_TRUE(f.import("batch.txt", noticeFile({kSound, kSoundAgain})));
        EXPECT_TRUE(f.prompter.messages.empty() && told.empty()) << "nothing told before the viewer has failed";
        testing_support::runEventLoop();
        const auto reports = f.reports();
        ASSERT_EQ(reports.size(), 1u);
        std::string report;
        for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
            if (entry.path().filename().string().find("_duplicat_report_") != std::string::npos)
                report = entry.path().string();
        const std::string text = "Cannot find Notepad.exe. The duplicate report cannot be shown, but is available on " +
                                 report;
        if (given) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].text, text);
            EXPECT_EQ(told[0].title, "Information");
            EXPECT_TRUE(f.prompter.messages.empty());
        } else {
            ASSERT_EQ(f.prompter.messages.size(), 1u);
            EXPECT_EQ(f.prompter.messages[0].text, text);
        }
    }
}

// The program is ended during an import: it stops before the next notice, or at the question
// it is asking, which was closed without an answer. What it stored stays, the report is whole
// and says which notices were not stored, and nothing more is asked or shown.
TEST(Import, AnImportStopsWhenTheProgramIsEnded)
{
    struct Case {
        const char* name;
        int endAfter;             // the notice under way when the end comes; -1 for the question
        std::int32_t firstLeft;   // the first notice not stored
        const char* stored;       // the keys stored
    };
    const std::vector<std::string> bodies = {kSound, kTelevision, kSoundAgain,
                                             "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 99.5\n",
                                             "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 100.5\n"};
    for (const Case& c : {Case{"while a notice is stored", 2, 3, "1,2"}, Case{"before the first", 0, 1, ""},
                          Case{"at the duplicate question", -1, 3, "1,2"}}) {
        SCOPED_TRACE(c.name);
        ImportFixture f;
        bool ending = c.endAfter == 0;
        f.ended = [&] {
            ending = ending || (c.endAfter > 0 ? f.status.status().ends_with("Notice no : " + std::to_string(c.endAfter))
                                               : !f.prompter.questions.empty());
            return ending;
        };
        f.prompter.answers = {true};  // the answer a closed question does not give
        ASSERT_TRUE(f.import("batch.txt", noticeFile(bodies)));
        EXPECT_EQ(f.scalar("SELECT coalesce(group_concat(terrakey), '') FROM fmtv_terra"), c.stored);
        const std::string said = "The import into " + (f.dir.path() / "batch.mdb").string() +
                                 " was stopped because the program was ended: the notices of the file from No " +
                                 std::to_string(c.firstLeft) + " on were not stored.";
        EXPECT_EQ(f.result.stopped, said);
        EXPECT_EQ(f.result.notStored, 0);
        const auto reports = f.reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reportBody(reports[0]), std::vector<std::string>{said}) << "the closed question is not reported";
        EXPECT_TRUE(f.prompter.messages.empty());
        EXPECT_TRUE(f.prompter.viewed.empty()) << "the report is not shown";
        for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << "no partial file";
    }
}

namespace {

// Stops its process once the notice `number` is being read.
class StoppingStatus : public testing_support::RecordingStatus {
public:
    StoppingStatus(testing_support::StoppingChild& child, int number)
        : m_child(child), m_at("Notice no : " + std::to_string(number))
    {
    }
    void setStatus(const std::string& text) override
    {
        if (text.ends_with(m_at))
            m_child.stopHere();
    }

private:
    testing_support::StoppingChild& m_child;
    std::string m_at;
};

}  // namespace

// An import killed while it writes its report leaves nothing beside the database on a local disk,
// where the report's draft has no name. In a network folder (where the test program's statfs,
// flock and open answer as an NFS client does) it leaves the draft, which the next import into
// that database removes, with what killed imports left of its other reports, but nothing of
// another database's, of another name or a user's.
TEST(Import, TheNextImportRemovesTheReportAKilledOneLeft)
{
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "a network folder" : "a local folder");
        ImportFixture f;
        const auto nfs = testing_support::networkFolderIf(network, f.dir.path());
        const std::string text = noticeFile({kSound, kTelevision, kSoundAgain});
        const auto file = f.dir.write("batch.txt", text);
        const std::set<std::string> before = testing_support::filesIn(f.dir.path());
        testing_support::StoppingChild importer([&](testing_support::StoppingChild& self) {
            testing_support::ScriptedPrompter quiet;
            quiet.answers = {true};
            StoppingStatus status(self, 2);
            app::AppState state;
            (void)app::importTextFile(file.string(), state, status, quiet, {"", testing_support::templateDb()});
        });
        ASSERT_TRUE(importer.stopped()) << "the import reached its second notice";
        std::vector<std::string> parts = testing_support::madeSince(before, f.dir.path());
        std::erase_if(parts, [](const std::string& name) { return name.starts_with("batch.mdb"); });
        ASSERT_EQ(parts.size(), network ? 1u : 0u) << "the report under a name of its own";
        ASSERT_TRUE(importer.kill());
        // What killed imports left of other reports, named as it is, and a user's files.
        const std::string report = "batch_duplicat_report_2005112-957";
        std::vector<std::pair<std::string, bool>> left = {
            {report + ".txt.partAbC123", false},
            {report + ".txt.partnumber", false},
            {report + ".txt", false},
        };
        if (network) {
            ASSERT_TRUE(parts[0].starts_with("batch_duplicat_report_")) << parts[0];
            const std::string mark = parts[0].substr(parts[0].find(".txt") + 4);
            left.insert(left.end(), {
                                        {report + ".txt" + mark, true},
                                        {report + "_3.txt" + mark, true},
                                        {"batch_duplicat_report_notes.txt" + mark, false},
                                        {report + "_.txt" + mark, false},
                                        {"other_duplicat_report_2005112-957.txt" + mark, false},
                                        {"batch.b_duplicat_report_2005112-957.txt" + mark, false},
                                        {"batch.upd" + mark, false},
                                    });
        }
        for (const auto& [name, removed] : left)
            f.dir.write(name, "left");
        const std::set<std::string> leftBehind = testing_support::filesIn(f.dir.path());

        f.prompter.answers = {true, true};  // replacing the killed import's database, the duplicate
        ASSERT_TRUE(f.import("batch.txt", text));
        EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra"), "3");
        for (const std::string& part : parts)
            EXPECT_FALSE(std::filesystem::exists(f.dir.path() / part)) << part;
        for (const auto& [name, removed] : left)
            EXPECT_EQ(std::filesystem::exists(f.dir.path() / name), !removed) << name;
        std::vector<std::string> reports;
        for (const std::string& name : testing_support::filesIn(f.dir.path()))
            if (name.starts_with("batch_duplicat_report_") && !leftBehind.count(name))
                reports.push_back(name);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].ends_with(".txt")) << reports[0];
        EXPECT_EQ(reportBody(testing_support::readFile(f.dir.path() / reports[0])),
                  (std::vector<std::string>{"Notice 3 - Notice 1 have the same Freq, Adm and Coord.", " "}))
            << "the whole report";
        f.state.dbConnection.close();
    }
}

// A notice file whose reading fails part way (a bad block: the system's EIO) is not taken for one
// that ends there, nor read on past the failure when the read after it would succeed: the report
// and the closing message say it could not be read, after which line and why, and the notices
// read before it are stored, none after, with the reading thread and without. A failure before the
// first notice makes no database and says why.
TEST(Import, AFileThatCannotBeReadToItsEndSaysSoInTheReportAndTheBox)
{
    const auto crlf = [](const std::string& text) {
        std::string bytes;
        for (const char c : text)
            bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return bytes;
    };
    std::vector<std::string> bodies;
    for (int i = 0; i < 5; ++i)
        bodies.push_back("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + std::to_string(88 + i) +
                         "\nt_long = +0060812\nt_lat = +471215\n");
    const std::string small = crlf(noticeFile(bodies));
    // Notices past the first piece that the reader reads, each of a frequency of its own, with a
    // remark in UTF-8: the file's coding is told by reading on to its end.
    constexpr std::size_t kPiece = notice::NoticeTextFile::kPieceBytes;
    const std::string full = testing_support::fullTelevisionNotice();  // its remark starts "ééé"
    std::vector<std::string> fullBodies;
    while (fullBodies.size() * full.size() < kPiece + kPiece / 2) {
        std::string body = full;
        const std::string from = "t_freq_assgn = 479.25";
        body.replace(body.find(from), from.size(), "t_freq_assgn = " + std::to_string(470 + fullBodies.size()));
        fullBodies.push_back(body);
    }
    const std::string utf8 = crlf(noticeFile(fullBodies));
    const std::string cp1252 = platform::utf8ToCp1252(utf8);  // told by its first piece
    enum class Where { InTheHead, BetweenNotices, InsideANotice, AfterTheLastByte };
    struct Row {
        const char* name;
        const std::string& text;
        std::size_t notices;  // whole notices before the failure
        Where where;
    };
    const std::size_t later = kPiece / full.size() + 1;  // the notice after them starts past the first piece
    const Row rows[] = {
        {"inside the HEAD", small, 0, Where::InTheHead},
        {"between two notices", small, 3, Where::BetweenNotices},
        {"inside a notice", small, 3, Where::InsideANotice},
        {"at the read that finds the end", small, 5, Where::AfterTheLastByte},
        {"inside a notice on a later piece, which the coding's look-ahead reaches first", utf8, later,
         Where::InsideANotice},
        {"inside a notice on a later piece of a Windows-1252 file", cp1252, later, Where::InsideANotice},
    };
    testing_support::TempDir templates;
    const auto templ = templates.path() / "template.mdb";
    std::filesystem::copy_file(testing_support::templateDb(), templ);
    ASSERT_TRUE(testing_support::handToLimitedChild(templates.path()));
    using Failing = testing_support::ReadFailingFile::Failing;
    for (const Failing failing : {Failing::FromThereOn, Failing::Once})
        for (const bool threads : {true, false})
            for (const Row& r : rows) {
                SCOPED_TRACE(std::string(r.name) + (failing == Failing::Once ? ", failing once" : "") +
                             (threads ? "" : ", no thread to be had"));
                // The failure falls in the middle of the HEAD's line, after the closing tag of notice
                // `notices`, or in the middle of the frequency line of the notice after it.
                std::size_t at = r.text.find("t_adm = ") + 3;
                if (r.where != Where::InTheHead)
                    for (std::size_t n = 0; n < r.notices; ++n)
                        at = r.text.find("</NOTICE>\r\n", at) + 11;
                if (r.where == Where::InsideANotice)
                    at = r.text.find("t_freq_assgn = ", at) + 16;
                if (r.where == Where::AfterTheLastByte)
                    at = r.text.size();
                const std::string before = r.text.substr(0, at);
                const std::int64_t linesBefore = std::count(before.begin(), before.end(), '\n') +
                                                 (before.ends_with('\n') ? 0 : 1);  // the cut line is handed out
                const std::string why = std::strerror(EIO);
                testing_support::ReadFailingFile file("batch.txt", r.text, at, failing);
                if (!file.mounted())
                    GTEST_SKIP() << file.why();
                ImportFixture f;
                const auto path = f.dir.path() / "batch.txt";
                std::filesystem::create_symlink(file.path(), path);
                const auto checks = [&] {
                    const bool opened =
                        app::importTextFile(path.string(), f.state, f.status, f.prompter, {"", templ.string()})
                            .opened;
                    const std::string unread =
                        "could not be read to its end after line " + std::to_string(linesBefore) + " (" + why + ")";
                    if (r.notices == 0) {
                        EXPECT_FALSE(opened);
                        EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "batch.mdb"));
                        ASSERT_EQ(f.prompter.messages.size(), 1u);
                        EXPECT_EQ(f.prompter.messages.back().text,
                                  "The notice file " + path.string() + " " + unread +
                                      ": no notice was found before it. No database was made.");
                        return;
                    }
                    ASSERT_TRUE(opened);
                    EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_terra"), std::to_string(r.notices));
                    if (&r.text != &small) {
                        EXPECT_EQ(f.scalar("SELECT count(*) FROM fmtv_rmks WHERE rmk_seq_no = 0 AND "
                                           "substr(rmk_text, 1, 3) = 'ééé'"),
                                  std::to_string(r.notices))
                            << "the remarks read in their coding";
                    }
                    const std::string said =
                        "The notice file " + unread + ": the notices after it were not stored.";
                    std::vector<std::string> expected;
                    if (r.where == Where::InsideANotice) {
                        const std::string n = std::to_string(r.notices + 1);
                        expected = {"Notice No : " + n + " : Error : <NOTICE> section broken off: the file could "
                                    "not be read after line " + std::to_string(linesBefore) + " (" + why + ")",
                                    "Input text file : Notice No : " + n + " - is incomplete and was not stored",
                                    " "};
                    }
                    expected.push_back(said);
                    expected.push_back(" ");
                    ASSERT_EQ(f.reports().size(), 1u);
                    EXPECT_EQ(reportBody(f.reports()[0]), expected);
                    ASSERT_FALSE(f.prompter.messages.empty());
                    EXPECT_EQ(f.prompter.messages.back().text, said);
                    f.state.dbConnection.close();
                };
                if (threads) {
                    checks();
                } else {
                    ASSERT_TRUE(testing_support::handToLimitedChild(f.dir.path()));
                    testing_support::checkUnderProcessLimit(checks);
                }
            }
}
