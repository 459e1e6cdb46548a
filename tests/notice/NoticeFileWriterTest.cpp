#include "notice/NoticeFileOutput.h"
#include "notice/NoticeFileReader.h"
#include "notice/NoticeFileWriter.h"
#include "platform/FileDraft.h"
#include "support/CallStop.h"
#include "support/ChildProcess.h"
#include "support/NetworkFolder.h"
#include "support/NoticeText.h"
#include "support/TeamMembers.h"
#include "support/TempDir.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sched.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace notice;
using testing_support::madeSince;
using testing_support::readNotice;
using testing_support::StoppingChild;
using testing_support::TempDir;

namespace {

const std::string kCrLf = "\r\n";

// Writes whole sections to a file as the export does and returns its bytes.
std::string writeFile(const TempDir& dir, const std::vector<std::string>& lines, std::size_t* replaced = nullptr)
{
    const auto path = dir.path() / "out.upd";
    NoticeFileOutput out;
    std::string error;
    EXPECT_TRUE(out.open(path.string(), error)) << error;
    for (const std::string& line : lines)
        out.writeLine(line);
    EXPECT_TRUE(out.commit(error)) << error;
    if (replaced)
        *replaced = out.replaced();
    return testing_support::readFile(path);
}

}  // namespace

TEST(NoticeFileWriter, WritesTheSampleFileBackByteForByte)
{
    const std::string original = testing_support::readFile(std::string(OSTREL_TEST_DATA) + "/three_notices.txt");
    const auto notices = testing_support::readNotices(original);
    ASSERT_EQ(notices.size(), 3u);

    // The three heading lines and the empty line before the HEAD belong to the export.
    const std::size_t headAt = original.find("<HEAD>");
    std::vector<std::string> lines;
    std::istringstream heading(original.substr(0, headAt));
    for (std::string line; std::getline(heading, line);)
        lines.push_back(line.substr(0, line.size() - 1));
    lines.push_back(writeHeadSection(notices[0].adm, notices[0].zel.email_addr));
    for (std::size_t i = 0; i < notices.size(); ++i)
        lines.push_back(writeNoticeSection(notices[i], std::int32_t(i + 1)));
    lines.push_back(writeTailSection(3));

    TempDir dir;
    EXPECT_EQ(writeFile(dir, lines), original);
}

TEST(NoticeFileWriter, KeepsEveryValueOnItsOwnLine)
{
    NoticeRecord rec = readNotice("t_notice_type = T01\n");
    rec.remarks = "x\r\n</NOTICE>\r\n<NOTICE>";
    rec.site_name = "A\nB";
    const std::string text = writeNoticeSection(rec, 1);
    EXPECT_NE(text.find("\r\nt_remarks = x  </NOTICE>  <NOTICE>\r\n"), std::string::npos);

    TempDir dir;
    const auto again = testing_support::readNotices(writeFile(dir, {text}));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].site_name, "A B");
}

TEST(NoticeFileWriter, WritesKeysByTheirGroups)
{
    struct Row { const char* lines; const char* present; const char* absent; };
    const Row rows[] = {
        {"t_notice_type = T01\nt_action = SUPPRESS\nt_freq_assgn = 98\n", "t_freq_assgn = 98", ""},
        {"t_notice_type = DS1\nt_action = SUPPRESS\nt_freq_assgn = 98\n", "", "t_freq_assgn"},
        {"t_notice_type = DS1\nt_action = ADD\nt_freq_assgn = 98\n", "t_freq_assgn = 98", "<ANT_HGT>"},
        {"t_notice_type = TB5\nt_freq_assgn = 98\n<ANT_HGT>\nt_eff_hgt@azm0 = 5\n</ANT_HGT>\n", "", "ANT_HGT"},
        {"t_fragment = NTFD_RR\nt_op_agcy = 7\nt_op_hh_fr = 6:30\n", "t_op_hh_fr = 06:30", ""},
        {"t_fragment = GE84\nt_op_agcy = 7\nt_op_hh_fr = 6:30\n", "", "t_op_agcy"},
        {"<COORD_A>\nt_adm = D\n</COORD_A>\n", "", "COORD_A"},
        {"zel_sys_var = a\n<COORD_A>\nt_adm = D\n</COORD_A>\n", "\r\n<COORD_A>\r\nt_adm = D\r\n</COORD_A>", ""},
        {"zel_sys_var = a\nzel_conv_freq_assgn = 101,5\n", "zel_conv_freq_assgn = 101.5\r\nzel_coord_self = FALSE",
         ""},
        {"t_notice_type = T02\n", "\r\n\r\n</NOTICE>", ""},
    };
    for (const Row& r : rows) {
        const std::string text = writeNoticeSection(readNotice(r.lines), 1);
        if (*r.present) {
            EXPECT_NE(text.find(r.present), std::string::npos) << r.lines << text;
        }
        if (*r.absent) {
            EXPECT_EQ(text.find(r.absent), std::string::npos) << r.lines << text;
        }
    }
    NoticeRecord rec;
    rec.effHgt[0] = {true, "", "12"};
    rec.notice_typ = "T01";
    EXPECT_NE(writeNoticeSection(rec, 1).find("\r\nt_eff_hgt@azm = 12\r\n"), std::string::npos);
    EXPECT_EQ(writeNoticeSection(NoticeRecord{}, 9), "<NOTICE>\r\nNotice No = 9\r\n\r\n</NOTICE>");
}

TEST(NoticeFileWriter, FormatsCoordinatesTimesAndDates)
{
    struct Coord { const char *deg, *min, *sec, *hemi, *expected; };
    const Coord coords[] = {
        {"5", "3", "", "E", "+0050300"}, {"12", "34", "56", "s", "-123456"}, {"7", "", "1", "N", ""},
        {"7", "1", "1", "X", ""},        {"120", "5", "5", "w", "-1200505"}, {"", "1", "1", "E", ""},
    };
    for (const Coord& c : coords)
        EXPECT_EQ(formatCoord(c.deg, c.min, c.sec, c.hemi), c.expected) << c.deg << c.hemi;

    EXPECT_EQ(formatHHMM("0630"), "06:30");
    EXPECT_EQ(formatHHMM(""), "");

    const std::pair<const char*, const char*> dates[] = {
        {"2005-11-1", "2005-11-01"}, {"1.11.2005", "2005-11-01"}, {"01.11.2005 10:00:00", "01.11.2005 10:00:00"},
        {"2005-13-01", "2005-13-01"}, {"soon", "soon"}, {"1.2.3.4", "1.2.3.4"}, {"", ""}};
    for (const auto& [in, out] : dates)
        EXPECT_EQ(formatFileDate(in), out) << in;
    NoticeRecord rec;
    rec.d_adm_ntc = "not a date";
    EXPECT_NE(writeNoticeSection(rec, 1).find("t_d_adm_ntc = not a date"), std::string::npos);
}

TEST(NoticeFileWriter, HeadAndTail)
{
    EXPECT_EQ(writeHeadSection("F", ""), "<HEAD>\r\nt_adm = F\r\n</HEAD>");
    EXPECT_EQ(writeHeadSection("", ""), "");
    EXPECT_EQ(writeTailSection(0), "");
    EXPECT_EQ(writeTailSection(5), "<TAIL>\r\nt_num_notices =  5\r\n</TAIL>\r\n");
}

TEST(NoticeFileOutput, WritesWindows1252AndCountsWhatItCannot)
{
    TempDir dir;
    std::size_t replaced = 0;
    EXPECT_EQ(writeFile(dir, {"Besançon € 東京"}, &replaced), "Besan\xE7on \x80 ??\r\n");
    EXPECT_EQ(replaced, 2u);
}

// On a local disk, where the draft has no name, and in a network folder, where it has one of its
// own, an export that is never committed leaves the earlier file as it was and nothing beside it.
TEST(NoticeFileOutput, AnAbandonedFileLeavesTheEarlierOneInPlace)
{
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "a network folder" : "a local folder");
        TempDir dir;
        const auto nfs = testing_support::networkFolderIf(network, dir.path());
        const auto path = dir.write("old.upd", "earlier");
        {
            NoticeFileOutput out;
            std::string error;
            ASSERT_TRUE(out.open(path.string(), error));
            out.writeLine("half");
        }  // never committed
        EXPECT_EQ(testing_support::readFile(path), "earlier");
        EXPECT_EQ(testing_support::filesIn(dir.path()), std::set<std::string>{"old.upd"}) << "no partial file left";

        NoticeFileOutput out;
        std::string error;
        EXPECT_FALSE(out.open((dir.path() / "missing/x.upd").string(), error));
        EXPECT_NE(error.find("missing/x.upd"), std::string::npos);
    }
}

// A report, which never replaces a file, fails as `taken` when one appeared at its name while it
// was written, and is kept whole under the next name it is given; the export's file replaces one.
TEST(NoticeFileOutput, ANewFileNeverReplacesOneThatAppeared)
{
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "a network folder" : "a local folder");
        TempDir dir;
        const auto nfs = testing_support::networkFolderIf(network, dir.path());
        NoticeFileOutput out;
        std::string error;
        ASSERT_TRUE(out.open((dir.path() / "report.txt").string(), error));
        out.writeLine("mine");
        dir.write("report.txt", "theirs");  // written by someone else meanwhile
        bool taken = false;
        EXPECT_FALSE(out.commit(error, false, &taken));
        EXPECT_TRUE(taken);
        EXPECT_EQ(testing_support::readFile(dir.path() / "report.txt"), "theirs");
        out.retarget((dir.path() / "report_2.txt").string());
        ASSERT_TRUE(out.commit(error, false, &taken)) << error;
        EXPECT_EQ(testing_support::readFile(dir.path() / "report_2.txt"), "mine\r\n");
        EXPECT_EQ(testing_support::filesIn(dir.path()), (std::set<std::string>{"report.txt", "report_2.txt"}))
            << "no temporary file left";

        ASSERT_TRUE(out.open((dir.path() / "report.txt").string(), error));
        out.writeLine("replacing");
        ASSERT_TRUE(out.commit(error)) << error;
        EXPECT_EQ(testing_support::readFile(dir.path() / "report.txt"), "replacing\r\n");
        EXPECT_EQ(testing_support::filesIn(dir.path()), (std::set<std::string>{"report.txt", "report_2.txt"}));
    }
}

namespace {

namespace fs = std::filesystem;

// The text a writer of `target` writes.
std::string writtenBy(const fs::path& target)
{
    return "written by " + target.filename().string();
}

// Where a writer of a file stops until it is let go on (it then puts the file in place) or killed:
// while it writes, as it links its file into place (before the link is made), or once it has given
// its file a name of its own to rename it over the target (just after that link).
enum class At { Writing, Linking, Naming };

struct Writer {
    At at = At::Writing;
    bool replace = true;            // as the export's file; else as a report, which replaces nothing
    bool withoutLocks = false;      // no lock it takes reaches another process here
    const char* machine = nullptr;  // a host name of its own, as another machine's writer
    testing_support::User user = testing_support::kRoot;  // the runner unless root gives another
};

// A child process writing `target` as `how` says; `stopped` says whether it stopped there.
std::unique_ptr<StoppingChild> stoppedWriter(const fs::path& target, const Writer& how, bool& stopped)
{
    auto child = std::make_unique<StoppingChild>([&](StoppingChild& self) {
        if (how.withoutLocks) {
            testing_support::NetworkFolder::lockAsAnotherMachine();
            if (!testing_support::refuseLocks())
                throw std::runtime_error("cannot refuse locks");
        }
        if (how.machine && (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(how.machine, std::strlen(how.machine)) != 0))
            throw std::runtime_error("cannot be another machine");
        if (!testing_support::become(how.user))
            throw std::runtime_error("cannot become user " + std::to_string(how.user.uid));
        NoticeFileOutput out;
        std::string error;
        if (!out.open(target.string(), error))
            throw std::runtime_error(error);
        out.writeLine(writtenBy(target));
        if (how.at == At::Writing)
            self.stopHere();
        else
            testing_support::stopAtNextLinkInto(target.parent_path(), how.at == At::Linking
                                                                          ? testing_support::Moment::Before
                                                                          : testing_support::Moment::After);
        if (!out.commit(error, how.replace))
            throw std::runtime_error(error);
    });
    stopped = how.at == At::Writing ? child->stopped() : child->stoppedItself();
    return child;
}

bool isThere(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// How another process holds a file: open, or with a lock as well.
enum class Hold { Open, SharedLock, RecordLock };

std::unique_ptr<StoppingChild> holding(const fs::path& file, Hold hold, const testing_support::User& user)
{
    auto child = std::make_unique<StoppingChild>([&](StoppingChild& self) {
        const int fd = testing_support::become(user) ? ::open(file.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        struct flock range {};
        range.l_type = F_RDLCK;
        range.l_whence = SEEK_SET;
        if (fd < 0 || (hold == Hold::SharedLock && ::flock(fd, LOCK_SH) != 0) ||
            (hold == Hold::RecordLock && ::fcntl(fd, F_SETLK, &range) != 0))
            throw std::runtime_error("cannot hold " + file.string());
        self.stopHere();
    });
    EXPECT_TRUE(child->stopped()) << "held " << file;
    return child;
}

}  // namespace

// A writer killed before its file is in place leaves the earlier file as it was and, on a local
// disk, no name at all, but for the moment it renames its file over the target; there, and in a
// network folder, whose file system makes no file without a name, it leaves a name of its own,
// which the next sweep of the folder for that target removes.
TEST(NoticeFileOutput, AWriterKilledBeforeItsFileIsInPlaceLeavesNoNameOrOneTheNextSweepRemoves)
{
    const struct {
        const char* what;
        bool network;
        Writer writer;
        bool named;  // the kill leaves a name
    } rows[] = {
        {"a local folder, killed while it writes", false, {At::Writing, true}, false},
        {"a local folder, killed while it writes a report", false, {At::Writing, false}, false},
        {"a local folder, killed as it links its file into place", false, {At::Linking, true}, false},
        {"a local folder, killed as it links a report into place", false, {At::Linking, false}, false},
        {"a local folder, killed as it renames its file over the target", false, {At::Naming, true}, true},
        {"a network folder, killed while it writes", true, {At::Writing, true}, true},
        {"a network folder, killed while it writes a report", true, {At::Writing, false}, true},
        {"a network folder, killed as it links a report into place", true, {At::Linking, false}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const auto nfs = testing_support::networkFolderIf(row.network, dir.path());
        const fs::path target = row.writer.replace ? dir.write("out.upd", "earlier") : dir.path() / "out.upd";
        const std::set<std::string> before = testing_support::filesIn(dir.path());
        bool stopped = false;
        const auto writer = stoppedWriter(target, row.writer, stopped);
        ASSERT_TRUE(stopped);
        ASSERT_TRUE(writer->kill());
        EXPECT_EQ(madeSince(before, dir.path()).size(), row.named ? 1u : 0u);
        EXPECT_EQ(testing_support::readFile(target), row.writer.replace ? "earlier" : "");

        platform::FileDraft::removeLeftovers(dir.path().string(), [](std::string_view name) { return name == "out.upd"; });
        EXPECT_EQ(testing_support::filesIn(dir.path()), before) << "the next sweep removes it";
    }
}

// A sweep removes what writers of this machine killed before their file was in place left of the
// targets it is asked about, and nothing else: not the file of a writer still at work, also where
// its locks do not reach the sweep (a folder whose locks are kept per machine); not another
// machine's; not one another process has open or locked in any way until it lets go; not that of
// another target, a user's own file, nor anything but a regular file. On a local disk what a kill
// leaves is the name a writer renames its file from; in a network folder its draft. In a team's
// folder another member's processes cannot be looked into, and what they hold is told by their
// numbers and locks alone: there the writers and holders are Anna, the sweep Bruno's.
TEST(NoticeFileOutput, ASweepRemovesOnlyWhatKilledWritersOfThisMachineLeftOfItsTargets)
{
    enum class Make { Killed, Living, File, Folder, Link, Fifo, Opened, SharedLock, RecordLock };
    const struct Row {
        const char* what;
        const char* name;  // a writer's target, else the name made
        Make make;
        bool withoutLocks = false;
        const char* machine = nullptr;
        bool removed = false;
    } rows[] = {
        {"a killed writer's", "out.upd", Make::Killed, false, nullptr, true},
        {"a killed writer's, of a second target", "report_1-2.txt", Make::Killed, false, nullptr, true},
        {"a killed writer's, of a target not asked about", "other.upd", Make::Killed},
        {"a living writer's", "live.upd", Make::Living},
        {"a living writer's, whose locks do not reach the sweep", "unseen.upd", Make::Living, true},
        {"another machine's killed writer's", "far.upd", Make::Killed, false, "elsewhere"},
        {"a killed writer's that another process has open", "opened.upd", Make::Opened},
        {"a killed writer's that another process holds with a shared lock", "shared.upd", Make::SharedLock},
        {"a killed writer's that another process holds with a record lock", "record.upd", Make::RecordLock},
        {"a user's own file, six letters after the target", "out.upd.partnumber", Make::File},
        {"a user's own file, six letters and digits after the target", "out.upd.partAB12cd", Make::File},
        {"a folder under a killed writer's name", "folder.upd", Make::Folder},
        {"a symbolic link under a killed writer's name", "link.upd", Make::Link},
        {"a FIFO under a killed writer's name", "fifo.upd", Make::Fifo},
    };
    std::set<std::string> targets;
    for (const Row& r : rows)
        if (r.make != Make::File && std::string_view(r.name) != "other.upd")
            targets.insert(r.name);
    const auto asked = [&](std::string_view name) { return targets.count(std::string(name)) > 0; };
    enum class Place { Local, Network, Team };
    for (const Place place : {Place::Local, Place::Network, Place::Team}) {
        const char* placeName = place == Place::Local ? "a local folder" : place == Place::Network ? "a network folder"
                                                                                                  : "a team's folder";
        SCOPED_TRACE(placeName);
        const bool team = place == Place::Team;
        if (team && ::geteuid() != 0) {
            testing_support::skipRow(placeName, "the team's users and groups need root");
            continue;
        }
        TempDir dir;
        fs::path folder = dir.path();
        if (team) {
            fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
            folder /= "team";
            fs::create_directory(folder);
            ASSERT_EQ(::chown(folder.c_str(), 0, testing_support::kTeam), 0);
            ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
        }
        const auto nfs = testing_support::networkFolderIf(place == Place::Network, folder);
        const testing_support::User& member = team ? testing_support::kAnna : testing_support::kRoot;
        const auto linked = dir.write("linked.txt", "kept");
        std::vector<std::string> names;
        std::vector<std::pair<fs::path, std::unique_ptr<StoppingChild>>> living;
        std::vector<std::unique_ptr<StoppingChild>> holders;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.what);
            names.emplace_back();
            if (r.machine && ::geteuid() != 0) {
                testing_support::skipRow(r.what, "another machine's host name needs root");
                continue;
            }
            if (team && r.make == Make::Opened)
                continue;  // another member's open files are not this one's to see
            const fs::path path = folder / r.name;
            if (r.make == Make::File) {
                std::ofstream(path) << "mine";
                names.back() = r.name;
                continue;
            }
            const std::set<std::string> before = testing_support::filesIn(folder);
            bool stopped = false;
            auto writer = stoppedWriter(
                path, {place == Place::Network ? At::Writing : At::Naming, true, r.withoutLocks, r.machine, member},
                stopped);
            ASSERT_TRUE(stopped);
            const std::vector<std::string> made = madeSince(before, folder);
            ASSERT_EQ(made.size(), 1u) << "the writer's file under a name of its own";
            names.back() = made[0];
            const fs::path left = folder / made[0];
            if (r.make == Make::Living) {
                living.emplace_back(path, std::move(writer));
                continue;
            }
            ASSERT_TRUE(writer->kill());
            switch (r.make) {
            case Make::Folder:
                fs::remove(left);
                fs::create_directory(left);
                break;
            case Make::Link:
                fs::remove(left);
                fs::create_symlink(linked, left);
                break;
            case Make::Fifo:
                fs::remove(left);
                ASSERT_EQ(::mkfifo(left.c_str(), 0600), 0);
                break;
            case Make::Opened:
                holders.push_back(holding(left, Hold::Open, member));
                break;
            case Make::SharedLock:
                holders.push_back(holding(left, Hold::SharedLock, member));
                break;
            case Make::RecordLock:
                holders.push_back(holding(left, Hold::RecordLock, member));
                break;
            default:
                break;
            }
        }
        const auto sweep = [&] {
            const auto swept = testing_support::runInChild([&] {
                if (!testing_support::become(team ? testing_support::kBruno : testing_support::kRoot))
                    throw std::runtime_error("cannot become the sweeping member");
                platform::FileDraft::removeLeftovers(folder.string(), asked);
            });
            EXPECT_TRUE(swept.exited && swept.status == 0) << swept.output;
        };

        sweep();
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            if (!names[i].empty()) {
                EXPECT_EQ(isThere(folder / names[i]), !rows[i].removed) << rows[i].what << ": " << names[i];
            }
        }
        EXPECT_EQ(testing_support::readFile(linked), "kept");

        // Once the other processes let go, what they held is a leftover like the others.
        for (const auto& holder : holders)
            EXPECT_TRUE(holder->goOn());
        sweep();
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const Make make = rows[i].make;
            if (!names[i].empty() && (make == Make::Opened || make == Make::SharedLock || make == Make::RecordLock)) {
                EXPECT_FALSE(isThere(folder / names[i])) << rows[i].what << ", let go";
            }
        }

        // The living writers go on and put their whole files in place.
        for (const auto& [target, writer] : living) {
            ASSERT_TRUE(writer->goOn()) << target;
            EXPECT_EQ(testing_support::readFile(target), writtenBy(target) + kCrLf);
        }
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            if (rows[i].make == Make::Living) {
                EXPECT_FALSE(isThere(folder / names[i])) << rows[i].what << ", its own";
            }
        }
    }
}
