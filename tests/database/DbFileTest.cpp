// What a database file is decides how it opens: each place below is made for real (a hard link,
// a bind mount, a FIFO, a device, another user's files, a group's folder), but for the network
// folder, which this machine's kernel cannot mount: there the test program's own statfs and
// flock answer as a Linux NFS client does (support/NetworkFolder).
#include "database/DbConnection.h"
#include "database/file/ExtendedAttributes.h"
#include "database/sqlite/RowWriter.h"
#include "database/sqlite/Statement.h"
#include "support/ChildProcess.h"
#include "support/CallStop.h"
#include "support/NetworkFolder.h"
#include "support/NoticeDb.h"
#include "support/SmallFileSystem.h"
#include "support/TeamMembers.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <fcntl.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::runInChild;
using testing_support::templateDb;
using testing_support::TempDir;

using testing_support::become;
using testing_support::kAnna;
using testing_support::kBruno;
using testing_support::kCarla;
using testing_support::kNobody;
using testing_support::kRoot;
using testing_support::kTeam;
using testing_support::User;

// A user without root's rights, which would hide what a file's modes refuse: nobody when the tests
// run as root, else the runner.
User unprivileged()
{
    return ::geteuid() == 0 ? kNobody : User{::geteuid(), ::getegid(), {}};
}

// What a row that needs root throws when the runner is not root: the row skips, saying why.
struct NeedsRoot : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void own(const fs::path& path, const User& user, fs::perms mode)
{
    const int changed = ::lchown(path.c_str(), user.uid, user.gid);
    if (changed != 0 && ::geteuid() != 0)
        throw NeedsRoot("needs root to hand a file to user " + std::to_string(user.uid));
    ASSERT_EQ(changed, 0) << path;
    fs::permissions(path, mode);
}

// Opens the database at `path` and saves a notice as `user` would, then ends without closing it,
// as when the program is killed: its log and index stay beside it.
void killedAfterASave(const std::string& path, const User& user)
{
    const auto child = runInChild([&] {
        ::umask(022);
        platform::Report report;
        db::Connection conn;
        if (become(user) && database::OpenDB(path, conn, report) &&
            db::RowWriter::insert(conn, "fmtv_terra").set("terrakey", 7).set("adm", "K").run())
            _exit(0);
        _exit(1);
    });
    ASSERT_TRUE(child.exited && child.status == 0) << child.output;
}

// The notices' administrations in the file at `path`, read by root without changing it.
std::string storedAdms(const std::string& path)
{
    db::Connection conn;
    if (!conn.open(path, fs::exists(path + "-wal") ? db::Connection::Access::ReadOnly : db::Connection::Access::Unchanging))
        return "cannot be read: " + conn.lastError().message;
    std::string adms;
    db::Statement st(conn, "SELECT adm FROM fmtv_terra ORDER BY terrakey");
    while (st.step() == db::Step::Row)
        adms += st.text(0) + ";";
    return adms;
}

struct Place {
    const char* name;
    // Makes the place in the folder and gives the path the user opens.
    std::function<fs::path(const fs::path& folder)> make;
    User user = kRoot;
    bool network = false;    // the folder is an NFS folder
    bool bindMount = false;  // the path is a second name that a bind mount gives the file
    // What came of opening it, saving a notice and closing it: opened, read-only, saved, whether
    // its own lock is taken, and what stays beside it.
    const char* outcome;
    std::string said;  // a part of the one message shown, "" for none
};

fs::path copied(const fs::path& folder, const char* name = "notices.mdb")
{
    fs::copy_file(templateDb(), folder / name);
    return folder / name;
}

// A copy of the template that Anna owns with the team's group, in a root-owned team folder
// below dir, which everyone may enter.
fs::path teamDatabase(const TempDir& dir, mode_t folderMode, mode_t dbMode)
{
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const fs::path folder = dir.path() / "team";
    fs::create_directory(folder);
    EXPECT_EQ(::chown(folder.c_str(), 0, kTeam), 0);
    EXPECT_EQ(::chmod(folder.c_str(), folderMode), 0);
    const fs::path path = copied(folder);
    EXPECT_EQ(::chown(path.c_str(), kAnna.uid, kTeam), 0);
    EXPECT_EQ(::chmod(path.c_str(), dbMode), 0);
    return path;
}

// A copy of the template below folders nested deeper than a path the system follows whole
// (PATH_MAX): the file is there, but its path names nothing the system can find. The folders
// are made, and removed by removeTooDeep, through descriptors, one name at a time.
const std::string kDeepName(200, 'd');

fs::path tooDeep(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string path = folder.string();
    while (fd >= 0 && path.size() <= PATH_MAX) {
        ::mkdirat(fd, kDeepName.c_str(), 0755);
        const int next = ::openat(fd, kDeepName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        path += "/" + kDeepName;
    }
    const std::string bytes = testing_support::readFile(templateDb());
    const int out = fd < 0 ? -1 : ::openat(fd, "notices.mdb", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool made = out >= 0 && ::write(out, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    if (out >= 0)
        ::close(out);
    if (fd >= 0)
        ::close(fd);
    EXPECT_TRUE(made) << "no file below folders too deep";
    return path + "/notices.mdb";
}

void removeTooDeep(const fs::path& folder)
{
    std::vector<int> fds{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    while (fds.back() >= 0)
        fds.push_back(::openat(fds.back(), kDeepName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    fds.pop_back();
    for (const char* name : {"notices.mdb", "notices.mdb-lock", "notices.mdb-wal", "notices.mdb-shm"})
        if (fds.size() > 1)
            ::unlinkat(fds.back(), name, 0);
    for (std::size_t i = fds.size(); i-- > 0;) {
        if (i + 1 < fds.size())
            ::unlinkat(fds[i], kDeepName.c_str(), AT_REMOVEDIR);
        ::close(fds[i]);
    }
}

// Opens `path` as the place says in a child process, which a hang ends after ten seconds, and
// tells what came of it on its first line and what it said on the following ones.
std::string openThere(const Place& place, const fs::path& folder, const fs::path& path)
{
    const auto child = runInChild([&] {
        ::alarm(10);
        if (place.bindMount) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount((folder / "notices.mdb").c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                std::printf("cannot bind-mount a file here");
                return;
            }
        }
        if (!become(place.user)) {
            std::printf("cannot become user %u", place.user.uid);
            return;
        }
        const auto network = testing_support::networkFolderIf(place.network, folder);
        const database::DbFile asked = dbfile::examineDbFile(path.string());
        platform::Report report;
        db::Connection conn;
        const bool opened = database::OpenDB(path.string(), conn, report);
        const bool readOnly = conn.readOnly();
        const bool saved = opened && db::RowWriter::insert(conn, "fmtv_terra").set("terrakey", 1).set("adm", "F").run();
        const bool closed = database::closeDB(conn, report);
        std::printf("opened %d read-only %d saved %d closed %d file-lock %d", opened, readOnly, saved, closed,
                    asked.lockTheFile());
        std::error_code unreachable;  // a path that cannot be followed has nothing beside it
        for (const char* side : {"-wal", "-shm", "-journal", "-lock"})
            if (fs::exists(fs::symlink_status(path.string() + side, unreachable)))
                std::printf(" left %s", side);
        for (const platform::Message& m : report.messages())
            std::printf("\n%s", m.text.c_str());
    });
    return child.exited ? child.output : child.output + "\nthe child did not end by itself";
}

}  // namespace

TEST(DbFile, EachPlaceOpensAsItsFileAllowsAndLocksWhatItsFileSystemKeeps)
{
    const Place places[] = {
        {"a file of its own on a local disk", [](const fs::path& d) { return copied(d); }, kRoot, false, false,
         "opened 1 read-only 0 saved 1 closed 1 file-lock 1", ""},
        {"a file with a second name, a hard link",
         [](const fs::path& d) {
             fs::create_hard_link(copied(d), d / "linked.mdb");
             return d / "linked.mdb";
         },
         kRoot, false, false, "opened 1 read-only 1 saved 0 closed 1 file-lock 1",
         "has more than one name (2 hard links). The log of its latest changes is kept beside the name it is "
         "opened by"},
        {"a file with a second name, a bind mount",
         [](const fs::path& d) {
             copied(d);
             return d / "mounted.mdb";
         },
         kRoot, false, true, "opened 1 read-only 1 saved 0 closed 1 file-lock 1",
         "has more than one name (a mount shows it elsewhere too)"},
        {"a file in an NFS folder", [](const fs::path& d) { return copied(d); }, kRoot, true, false,
         "opened 1 read-only 0 saved 1 closed 1 file-lock 0", ""},
        {"a file with a hard link in an NFS folder",
         [](const fs::path& d) {
             fs::create_hard_link(copied(d), d / "linked.mdb");
             return d / "notices.mdb";
         },
         kRoot, true, false, "opened 1 read-only 1 saved 0 closed 1 file-lock 0", "has more than one name"},
        {"a FIFO",
         [](const fs::path& d) {
             ::mkfifo((d / "x.mdb").c_str(), 0666);
             return d / "x.mdb";
         },
         kRoot, false, false, "opened 0 read-only 0 saved 0 closed 1 file-lock 0",
         "x.mdb is a FIFO (a named pipe), not a database file."},
        {"a device",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms::all);
             fs::create_symlink("/dev/null", d / "null.mdb");
             return d / "null.mdb";
         },
         unprivileged(), false, false, "opened 0 read-only 0 saved 0 closed 1 file-lock 0",
         "null.mdb is a device, not a database file."},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "folder.mdb");
             return d / "folder.mdb";
         },
         kRoot, false, false, "opened 0 read-only 0 saved 0 closed 1 file-lock 0",
         "folder.mdb is a folder, not a database file."},
        {"a database in a folder this user cannot search",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms::all);
             fs::create_directory(d / "private");
             fs::permissions(d / "private", fs::perms::owner_all);
             return copied(d / "private");
         },
         kNobody, false, false, "opened 0 read-only 0 saved 0 closed 1 file-lock 0",
         "private/notices.mdb cannot be reached (" + std::string(std::strerror(EACCES)) + ")."},
        {"a name longer than the system allows",
         [](const fs::path& d) { return d / (std::string(NAME_MAX, 'n') + ".mdb"); }, kRoot, false, false,
         "opened 0 read-only 0 saved 0 closed 1 file-lock 0",
         "nnn.mdb cannot be reached (" + std::string(std::strerror(ENAMETOOLONG)) + ")."},
        {"a database whose path is longer than the system allows", tooDeep, kRoot, false, false,
         "opened 0 read-only 0 saved 0 closed 1 file-lock 0",
         "/notices.mdb cannot be reached (" + std::string(std::strerror(ENAMETOOLONG)) + ")."},
        {"a database whose lock file another user left, mode 0600",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms::all);
             own(copied(d), kRoot, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                       ~fs::perms::others_exec);
             const fs::path lock = d / "notices.mdb-lock";
             std::ofstream{lock};
             own(lock, kAnna, fs::perms::owner_read | fs::perms::owner_write);
             return d / "notices.mdb";
         },
         kNobody, false, false, "opened 1 read-only 1 saved 0 closed 1 file-lock 1 left -lock",
         "notices.mdb-lock cannot be opened (" + std::string(std::strerror(EACCES)) +
             "): it may be another user's, who has the database "},
        {"a database whose lock file is a dangling symbolic link",
         [](const fs::path& d) {
             fs::create_symlink(d / "gone", d / "notices.mdb-lock");
             return copied(d);
         },
         kRoot, false, false, "opened 1 read-only 1 saved 0 closed 1 file-lock 1 left -lock",
         "notices.mdb-lock is a symbolic link to "},
        {"a group's folder where another member left the log",
         [](const fs::path& d) {
             own(d, {0, kTeam, {}}, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                        fs::perms::others_exec);
             const fs::path path = copied(d);
             own(path, {kAnna.uid, kTeam, {}}, fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::group_write |
                                                   fs::perms::others_read);
             killedAfterASave(path.string(), kAnna);
             return path;
         },
         kBruno, false, false, "opened 1 read-only 1 saved 0 closed 1 file-lock 1 left -wal left -shm",
         "notices.mdb-wal cannot be written by you."},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        TempDir dir;
        fs::path path;
        try {
            path = place.make(dir.path());
        } catch (const NeedsRoot& e) {
            testing_support::skipRow(place.name, e.what());
            continue;
        }
        if (place.bindMount)
            std::ofstream{path};  // the mount point
        const std::string said = openThere(place, dir.path(), path);
        if (said.starts_with("cannot ")) {
            testing_support::skipRow(place.name, said + (::geteuid() != 0 ? ": needs root" : ""));
            continue;
        }
        const std::string outcome = said.substr(0, said.find('\n'));
        const std::string message = said.find('\n') == std::string::npos ? "" : said.substr(said.find('\n') + 1);
        EXPECT_EQ(outcome, place.outcome);
        if (!place.said.empty())
            EXPECT_NE(message.find(place.said), std::string::npos) << message;
        else
            EXPECT_EQ(message, "");
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one message: " << message;
        // A save reached the file itself; every other file keeps what it had.
        if (fs::is_regular_file(dir.path() / "notices.mdb")) {
            EXPECT_EQ(storedAdms((dir.path() / "notices.mdb").string()),
                      std::string(outcome.find("saved 1") != std::string::npos ? "F;" : "") +
                          (fs::exists(dir.path() / "notices.mdb-wal") ? "K;" : ""));
        }
        std::error_code unreachable;
        if (!fs::is_regular_file(path, unreachable) && !fs::is_directory(path, unreachable)) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + "-lock", unreachable)))
                << "nothing is left beside it";
        }
        removeTooDeep(dir.path());
    }
}

// In an NFS folder the lock file alone keeps a second instance out: it is taken as the file
// system takes it, by a lock on the whole file.
TEST(DbFile, InAnNfsFolderTheLockFileKeepsASecondInstanceOut)
{
    TempDir dir;
    const fs::path path = copied(dir.path());
    const testing_support::NetworkFolder network(dir.path());
    platform::Report report;
    db::Connection first;
    ASSERT_TRUE(database::OpenDB(path.string(), first, report));
    const std::string second = runInChild([&] {
        platform::Report refused;
        db::Connection conn;
        std::printf("%d", database::OpenDB(path.string(), conn, refused));
        for (const platform::Message& m : refused.messages())
            std::printf("\n%s", m.text.c_str());
    }).output;
    EXPECT_EQ(second, "0\nErreur  5:The database " + path.string() +
                          " is open in another instance of the program. Close it there first.");
    ASSERT_TRUE(db::RowWriter::insert(first, "fmtv_terra").set("terrakey", 1).set("adm", "F").run());
    EXPECT_TRUE(database::closeDB(first, report));
    EXPECT_TRUE(report.messages().empty());
    EXPECT_EQ(storedAdms(path.string()), "F;");
}

// An import replaces a database only whole: the old file's log goes once the new file is in its
// place, and stays with the old file when the new one cannot take it.
TEST(CopyTemplateDB, TheOldLogGoesOnlyWithTheOldFile)
{
    const struct {
        const char* name;
        bool othersFile;  // the old database is another user's, in a sticky shared folder
    } cases[] = {
        {"the user's own database", false},
        {"another user's database in a sticky folder", true},
    };
    const User user = unprivileged();
    // The template where the user can read it, which the build folder may not be.
    TempDir shared;
    fs::permissions(shared.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const fs::path templ = copied(shared.path(), "MasterKOLV_TPR.mdb");
    fs::permissions(templ, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms::all | fs::perms::sticky_bit);
        const fs::path path = copied(dir.path());
        try {
            own(path, c.othersFile ? kAnna : user,
                fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
        } catch (const NeedsRoot& e) {
            testing_support::skipRow(c.name, e.what());
            continue;
        }
        killedAfterASave(path.string(), user);
        const std::string log = testing_support::readFile(path.string() + "-wal");
        ASSERT_FALSE(log.empty());
        const std::string said = runInChild([&] {
            platform::Report report;
            database::DbLock lock;
            std::printf("%d", become(user) && database::lockDB(path.string(), lock, "copyTemplateDB", report) &&
                                  database::copyTemplateDB(path.string(), report, templ));
            for (const platform::Message& m : report.messages())
                std::printf("\n%s", m.text.c_str());
        }).output;
        if (c.othersFile) {
            EXPECT_EQ(said, "0\nError 1 : " + path.string() + ": " + std::strerror(EPERM));
            EXPECT_TRUE(testing_support::readFile(path.string() + "-wal") == log) << "the log was changed";
            EXPECT_TRUE(fs::exists(path.string() + "-shm"));
            EXPECT_EQ(storedAdms(path.string()), "K;") << "the old database lacks its latest save";
        } else {
            EXPECT_EQ(said, "1");
            EXPECT_FALSE(fs::exists(path.string() + "-wal"));
            EXPECT_FALSE(fs::exists(path.string() + "-shm"));
            EXPECT_EQ(storedAdms(path.string()), "") << "the old log was replayed onto the new file";
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> left =
            c.othersFile ? std::vector<std::string>{"notices.mdb", "notices.mdb-shm", "notices.mdb-wal"}
                         : std::vector<std::string>{"notices.mdb"};
        EXPECT_EQ(names, left);
    }
}

// An import killed as it copies the template over a database leaves the database as it was and,
// on a local disk, no name beside it; in an NFS folder (where the test program's statfs, flock and
// open answer as an NFS client does) it leaves its copy under a name of its own, which the next
// import into that database removes. A link that another left where an earlier version made its
// copy ("<name>.tmp.<process>") is neither followed nor removed.
TEST(CopyTemplateDB, AnImportKilledAsItCopiesLeavesNoNameOrOneTheNextImportRemoves)
{
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "an NFS folder" : "a local folder");
        TempDir dir;
        const fs::path path = copied(dir.path());
        std::ofstream(path, std::ios::app) << "earlier";
        const std::string earlier = testing_support::readFile(path);
        const fs::path victim = dir.write("victim.txt", "mine");
        const auto nfs = testing_support::networkFolderIf(network, dir.path());
        const std::set<std::string> before = testing_support::filesIn(dir.path());
        testing_support::StoppingChild importer([&](testing_support::StoppingChild&) {
            fs::create_symlink(victim, path.string() + ".tmp." + std::to_string(::getpid()));
            // Asked once its copy is made, before the copy takes the file's place.
            testing_support::stopAtNextLookAt(path.string() + "-journal");
            platform::Report report;
            database::DbLock lock;
            if (database::lockDB(path.string(), lock, "copyTemplateDB", report))
                (void)database::copyTemplateDB(path.string(), report, templateDb());
        });
        ASSERT_TRUE(importer.stoppedItself()) << "the copy was made";
        ASSERT_TRUE(importer.kill());
        EXPECT_TRUE(testing_support::readFile(path) == earlier) << "the database was changed";
        EXPECT_TRUE(testing_support::readFile(victim) == "mine") << "the link was followed";
        std::vector<std::string> left = testing_support::madeSince(before, dir.path());
        const auto link = std::find_if(left.begin(), left.end(), [&](const std::string& name) {
            return fs::is_symlink(dir.path() / name);
        });
        ASSERT_NE(link, left.end()) << "the link beside it";
        const std::string linkName = *link;
        std::erase_if(left, [&](const std::string& name) {
            return name == linkName || name == "notices.mdb-lock";  // the killed one's lock file
        });
        EXPECT_EQ(left.size(), network ? 1u : 0u) << "the copy under a name of its own";

        const std::string next = runInChild([&] {
            platform::Report report;
            database::DbLock lock;
            std::printf("%d", database::lockDB(path.string(), lock, "copyTemplateDB", report) &&
                                  database::copyTemplateDB(path.string(), report, templateDb()));
        }).output;
        EXPECT_EQ(next, "1");
        std::set<std::string> after = before;
        after.insert(linkName);
        EXPECT_EQ(testing_support::filesIn(dir.path()), after);
        EXPECT_TRUE(testing_support::readFile(path) == testing_support::readFile(templateDb())) << "not replaced";
        EXPECT_TRUE(testing_support::readFile(victim) == "mine") << "the link was followed";
    }
}

namespace {

using dbfile::kAccessAclAttribute;

struct AclEntry {
    std::uint16_t tag;  // ACL_USER_OBJ ... ACL_OTHER
    std::uint16_t perm;
    std::uint32_t id = std::uint32_t(ACL_UNDEFINED_ID);
};

// An access control list as the kernel keeps it in "system.posix_acl_access": its version,
// then each entry little-endian, in the order of their tags and ids.
std::string aclXattr(std::initializer_list<AclEntry> entries)
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char((value >> (8 * i)) & 0xff);
    };
    put(POSIX_ACL_XATTR_VERSION, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return bytes;
}

// The value of the extended attribute `name` of the file at `path`; "" when it has none.
std::string xattrOf(const fs::path& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    return size < 0 ? std::string() : value.substr(0, std::size_t(size));
}

}  // namespace

// An import over a database leaves the new file the access of the one it replaces: its
// permission bits and group where the importing user may set them, as `cp` onto a file keeps
// them, and its access control list and other extended attributes, as writing into it would
// keep them; a first import makes it as any file is made. A user who may only read the database
// is refused before anything is replaced, the database left as it was.
TEST(CopyTemplateDB, TheNewDatabaseKeepsTheAccessOfTheOneItReplaces)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the users and groups of these cases need root";
    struct Owner {
        uid_t uid;
        gid_t gid;
    };
    const User xavier{60004, 60004, {60004}};  // no member of the team, named in an ACL
    const std::string acl = aclXattr({{ACL_USER_OBJ, ACL_READ | ACL_WRITE},
                                      {ACL_USER, ACL_READ | ACL_WRITE, xavier.uid},
                                      {ACL_GROUP_OBJ, ACL_READ},
                                      {ACL_MASK, ACL_READ | ACL_WRITE},
                                      {ACL_OTHER, ACL_READ}});
    const std::string folderAcl = aclXattr({{ACL_USER_OBJ, 07},
                                            {ACL_USER, 07, xavier.uid},
                                            {ACL_GROUP_OBJ, 07},
                                            {ACL_MASK, 07},
                                            {ACL_OTHER, ACL_READ | ACL_EXECUTE}});
    const struct {
        const char* name;
        Owner folderOwner;
        mode_t folderMode;
        bool old;  // a database is there to be replaced
        Owner oldOwner;
        mode_t oldMode;
        bool acl;  // the database and its folder name Xavier in an ACL; the database has a note
        User importer;
        bool replaced;  // else refused, the old database left as it was
        mode_t mode;    // what the database is then
        Owner owner;
        const char* writers;  // who may then open it to write
    } cases[] = {
        {"a team's database, in a team's folder without the setgid bit", {0, kTeam}, 0775, true, {kAnna.uid, kTeam},
         0664, false, kBruno, true, 0664, {kBruno.uid, kTeam}, "Anna Bruno"},
        {"another member's database in her own group, which the importer may only read", {0, 0}, 0777, true,
         {kAnna.uid, kAnna.gid}, 0664, false, kBruno, false, 0664, {kAnna.uid, kAnna.gid}, "Anna"},
        {"a team's database that a member may only read, in the team's folder", {0, kTeam}, 02775, true,
         {kAnna.uid, kTeam}, 0640, false, kBruno, false, 0640, {kAnna.uid, kTeam}, "Anna"},
        {"the importer's own read-only database, which the import must write", {0, 0}, 0777, true,
         {kBruno.uid, kBruno.gid}, 0440, false, kBruno, true, 0640, {kBruno.uid, kBruno.gid}, "Bruno"},
        {"another user's database, replaced by root", {0, 0}, 0755, true, {kAnna.uid, kTeam}, 0640, false, kRoot,
         true, 0640, {kAnna.uid, kTeam}, ""},
        {"a database with an ACL naming a user outside the team, replaced by its owner", {0, kTeam}, 02775, true,
         {kAnna.uid, kTeam}, 0664, true, kAnna, true, 0664, {kAnna.uid, kTeam}, "Anna Xavier"},
        {"a database with an ACL naming a user outside the team, replaced by root", {0, kTeam}, 02775, true,
         {kAnna.uid, kTeam}, 0664, true, kRoot, true, 0664, {kAnna.uid, kTeam}, "Anna Xavier"},
        {"no database yet", {0, kTeam}, 0775, false, {}, 0, false, kBruno, true, 0644, {kBruno.uid, kBruno.gid},
         "Bruno"},
    };
    const struct {
        const char* name;
        User user;
    } users[] = {{"Anna", kAnna}, {"Bruno", kBruno}, {"Xavier", xavier}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = dir.path() / "team";
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner.uid, c.folderOwner.gid), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const fs::path path = folder / "notices.mdb";
        if (c.old) {
            copied(folder);
            ASSERT_EQ(::chown(path.c_str(), c.oldOwner.uid, c.oldOwner.gid), 0);
            ASSERT_EQ(::chmod(path.c_str(), c.oldMode), 0);
        }
        if (c.acl) {
            ASSERT_EQ(::setxattr(folder.c_str(), kAccessAclAttribute, folderAcl.data(), folderAcl.size(), 0), 0)
                << std::strerror(errno);
            ASSERT_EQ(::setxattr(path.c_str(), kAccessAclAttribute, acl.data(), acl.size(), 0), 0) << std::strerror(errno);
            ASSERT_EQ(::setxattr(path.c_str(), "user.team", "kolv", 4, 0), 0) << std::strerror(errno);
        }
        const std::string oldContents = c.old ? testing_support::readFile(path) : std::string();
        fs::permissions(dir.path(), fs::perms::all);
        const fs::path source = dir.path() / "template.mdb";  // where the importer can read it
        fs::copy_file(templateDb(), source);
        fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const std::string said = runInChild([&] {
            ::umask(022);
            platform::Report report;
            database::DbLock lock;
            std::printf("%d", become(c.importer) && database::lockDB(path.string(), lock, "copyTemplateDB", report) &&
                                  database::copyTemplateDB(path.string(), report, source));
            for (const platform::Message& m : report.messages())
                std::printf("\n%s", m.text.c_str());
        }).output;
        EXPECT_EQ(said, c.replaced ? "1"
                                   : "0\nErreur  14:You may only read the database " + path.string() +
                                         ": it is another user's and you may not write it, so it cannot be replaced.");
        struct stat made {};
        ASSERT_EQ(::stat(path.c_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 07777, c.mode) << std::oct << (made.st_mode & 07777);
        EXPECT_EQ(made.st_uid, c.owner.uid);
        EXPECT_EQ(made.st_gid, c.owner.gid);
        if (c.replaced)
            EXPECT_EQ(storedAdms(path.string()), "") << "the template's copy";
        else
            EXPECT_TRUE(testing_support::readFile(path) == oldContents) << "the old database was changed";
        EXPECT_EQ(xattrOf(path, kAccessAclAttribute) == acl, c.acl) << "the access control list";
        EXPECT_EQ(xattrOf(path, "user.team"), c.acl ? "kolv" : "");
        std::string writers;
        for (const auto& u : users) {
            const std::string opened = runInChild([&] {
                platform::Report report;
                db::Connection conn;
                std::printf("%d", become(u.user) && database::OpenDB(path.string(), conn, report) && !conn.readOnly() &&
                                      database::closeDB(conn, report));
            }).output;
            writers += opened == "1" ? std::string(writers.empty() ? "" : " ") + u.name : "";
        }
        EXPECT_EQ(writers, c.writers);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"notices.mdb"});
    }
}

// An extended attribute of the old database that the new one cannot be given, its access
// control list apart, does not stop the replace: copyTemplateDB names it with the system's
// reason and gives the new database every other attribute that it can.
TEST(CopyTemplateDB, AnAttributeTheNewDatabaseCannotTakeIsNamedAndTheReplaceGoesAhead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the database to another user and to mount a file system";
    const struct {
        const char* name;
        bool fullSpace;  // the file system's room for attributes is full; else the attribute is
                         // one the importer may not read, the database being one others may
                         // write but not read
        User importer;
        const char* notKept;  // the attribute that copyTemplateDB says was not kept
        int reason;           // and why
        const char* team;     // the new database's "user.team"
    } rows[] = {
        {"an attribute the importer may not read", false, kBruno, "user.team", EACCES, ""},
        {"an attribute that the file system's room for attributes, full, cannot take again", true, kRoot, "user.big",
         ENOSPC, "kolv"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms::all);
        testing_support::SmallFileSystem small(1 << 20, 16);
        if (row.fullSpace && !small.mounted()) {
            testing_support::skipRow(row.name, small.why());
            continue;
        }
        const fs::path folder = row.fullSpace ? small.path() : dir.path() / "shared";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
        const fs::path path = copied(folder);
        ASSERT_EQ(::setxattr(path.c_str(), "user.team", "kolv", 4, 0), 0) << std::strerror(errno);
        if (row.fullSpace) {
            // All the room but that of the new file and of a small attribute: the same one
            // again cannot be given.
            struct statvfs space {};
            ASSERT_EQ(::statvfs(folder.c_str(), &space), 0);
            const std::string big((space.f_ffree - 2) * 1024, 'b');
            ASSERT_EQ(::setxattr(path.c_str(), "user.big", big.data(), big.size(), 0), 0) << std::strerror(errno);
        } else {
            ASSERT_EQ(::chown(path.c_str(), kAnna.uid, kAnna.gid), 0);
            ASSERT_EQ(::chmod(path.c_str(), 0662), 0);
        }
        struct stat old {};
        ASSERT_EQ(::stat(path.c_str(), &old), 0);
        const fs::path source = copied(dir.path(), "template.mdb");
        fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const std::string said = runInChild([&] {
            platform::Report report;
            std::vector<database::AttributeNotKept> notKept{{"stale", "from before"}};
            std::printf("%d", become(row.importer) && database::copyTemplateDB(path.string(), report, source, &notKept));
            for (const database::AttributeNotKept& attribute : notKept)
                std::printf("\n%s: %s", attribute.name.c_str(), attribute.reason.c_str());
            for (const platform::Message& m : report.messages())
                std::printf("\nmessage: %s", m.text.c_str());
        }).output;
        EXPECT_EQ(said, std::string("1\n") + row.notKept + ": " + std::strerror(row.reason));
        EXPECT_EQ(storedAdms(path.string()), "") << "the template's copy";
        EXPECT_EQ(xattrOf(path, "user.team"), row.team);
        EXPECT_EQ(xattrOf(path, "user.big"), "");
        struct stat made {};
        ASSERT_EQ(::stat(path.c_str(), &made), 0);
        EXPECT_EQ(made.st_uid, row.importer.uid);
        EXPECT_EQ(made.st_mode & 07777, old.st_mode & 07777) << "the old database's bits";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"notices.mdb"});
    }
}

namespace {

// Takes the capability `capability` from this (child) process, which stays root: as a
// container's root that was not given it. False when it cannot.
bool withoutCapability(unsigned capability)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const std::uint32_t bit = 1u << (capability % 32);
    data[capability / 32].effective &= ~bit;
    data[capability / 32].permitted &= ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

// The access that the new database must have (the old one's owner and group for root, its
// permission bits, its access control list) and cannot be given refuses the replace, saying what
// to do, and leaves the old database exactly as it was, its log included: here root lacks a
// right that a container's root may lack, to give a file away (CAP_CHOWN) or to change another
// user's file (CAP_FOWNER).
TEST(CopyTemplateDB, AccessTheNewDatabaseMustHaveAndCannotBeGivenRefusesTheReplaceSayingWhatToDo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the database to another user";
    const std::string acl = aclXattr({{ACL_USER_OBJ, ACL_READ | ACL_WRITE},
                                      {ACL_USER, ACL_READ | ACL_WRITE, 60004},
                                      {ACL_GROUP_OBJ, ACL_READ},
                                      {ACL_MASK, ACL_READ | ACL_WRITE},
                                      {ACL_OTHER, 0}});
    const struct {
        const char* name;
        unsigned lacking;  // the capability root lacks
        bool acl;          // the old database has an access control list
        const char* notGiven;
    } rows[] = {
        {"root that may not give a file away", CAP_CHOWN, false, "its owner and group"},
        {"root that may not change another user's file", CAP_FOWNER, false, "its permission bits"},
        {"root that may not change another user's file, the database with an access control list", CAP_FOWNER,
         true, "its access control list"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const fs::path path = copied(dir.path());
        killedAfterASave(path.string(), kRoot);
        ASSERT_EQ(::chown(path.c_str(), kAnna.uid, kTeam), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        if (row.acl) {
            ASSERT_EQ(::setxattr(path.c_str(), kAccessAclAttribute, acl.data(), acl.size(), 0), 0) << std::strerror(errno);
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        const std::string bytes = testing_support::readFile(path);
        const std::string log = testing_support::readFile(path.string() + "-wal");
        TempDir shared;
        const fs::path source = copied(shared.path(), "template.mdb");
        const std::string said = runInChild([&] {
            platform::Report report;
            std::printf("%d", withoutCapability(row.lacking) &&
                                  database::copyTemplateDB(path.string(), report, source));
            for (const platform::Message& m : report.messages())
                std::printf("\n%s", m.text.c_str());
        }).output;
        EXPECT_EQ(said, "0\nError " + std::to_string(EPERM) + " : The database " + path.string() +
                            " was not replaced: the new database cannot be given " + row.notGiven + " (" +
                            std::strerror(EPERM) +
                            "). Import the file under another name, or ask the owner of the database to replace it.");
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, kAnna.uid);
        EXPECT_EQ(after.st_gid, kTeam);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(xattrOf(path, kAccessAclAttribute) == acl, row.acl);
        EXPECT_TRUE(testing_support::readFile(path) == bytes) << "the old database was changed";
        EXPECT_TRUE(testing_support::readFile(path.string() + "-wal") == log) << "its log was changed";
        EXPECT_EQ(storedAdms(path.string()), "K;") << "the old database lacks its latest save";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"notices.mdb", "notices.mdb-lock", "notices.mdb-shm",
                                                   "notices.mdb-wal"}))
            << "what the killed save left, and nothing else";
    }
}

namespace {

// In a member's child process: a hang ends it, it takes the umask `mask`, and the folder
// `network`, when it names one, acts as NFS while the result lives.
std::unique_ptr<testing_support::NetworkFolder> memberChild(mode_t mask, const fs::path& network)
{
    ::alarm(30);
    ::umask(mask);
    return testing_support::networkFolderIf(!network.empty(), network);
}

// An instance of the program that `user` runs in a child process: it opens the database at
// `path` (in an NFS folder when `network` names one), saves a notice and tells what came of it,
// then holds the database until it is closed or killed.
class Instance {
public:
    Instance(const fs::path& path, const User& user, const fs::path& network, int terrakey, const char* adm)
    {
        int out[2], control[2];
        if (::pipe(out) != 0 || ::pipe(control) != 0)
            return;
        std::fflush(stdout);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(out[0]);
            ::close(control[1]);
            const auto nfs = memberChild(022, network);
            std::string said = "cannot become user " + std::to_string(user.uid);
            platform::Report report;
            db::Connection conn;
            if (become(user)) {
                const bool opened = database::OpenDB(path.string(), conn, report);
                const bool readOnly = conn.readOnly();
                const bool saved =
                    opened && db::RowWriter::insert(conn, "fmtv_terra").set("terrakey", terrakey).set("adm", adm).run();
                said = "opened " + std::to_string(opened) + " read-only " + std::to_string(readOnly) + " saved " +
                       std::to_string(saved);
                for (const platform::Message& m : report.messages())
                    said += "\n" + m.text;
            }
            said += '\0';
            if (::write(out[1], said.data(), said.size()) < 0)
                _exit(1);
            char order = 0;
            if (::read(control[0], &order, 1) == 1 && order == 'c')
                database::closeDB(conn, report);
            _exit(0);  // as killed when not told to close
        }
        ::close(out[1]);
        ::close(control[0]);
        m_control = control[1];
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\0')
            m_said += c;
        ::close(out[0]);
    }
    ~Instance() { kill(); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    /// What its open said: "opened 1 read-only 0 saved 1", then its messages, one a line.
    const std::string& said() const { return m_said; }
    /// Closes the database as File > Exit does.
    void close() { end('c'); }
    /// Ends as a crash or a lost network does, closing nothing.
    void kill() { end(0); }

private:
    void end(char order)
    {
        if (m_pid <= 0)
            return;
        if (order != 0 && ::write(m_control, &order, 1) != 1)
            order = 0;
        if (order == 0)
            ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_control);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_control = -1;
    std::string m_said;
};

// What `user` is told opening the database at `path`, then locking it to replace it, as a
// second instance of the program: the outcome of each and its messages, one a line.
std::string asSecondInstance(const fs::path& path, const User& user, const fs::path& network)
{
    return runInChild([&] {
        const auto nfs = testing_support::networkFolderIf(!network.empty(), network);
        if (!become(user)) {
            std::printf("cannot become user %u", user.uid);
            return;
        }
        platform::Report report;
        db::Connection conn;
        std::printf("opened %d", database::OpenDB(path.string(), conn, report));
        database::DbLock lock;
        std::printf("\nlocked to replace %d", database::lockDB(path.string(), lock, "copyTemplateDB", report));
        for (const platform::Message& m : report.messages())
            std::printf("\n%s", m.text.c_str());
    }).output;
}

// What `user` is told locking the database at `path` to replace it, as an import does first:
// whether it could, then its messages, one a line.
std::string lockedToReplace(const fs::path& path, const User& user, const fs::path& network)
{
    return runInChild([&] {
        const auto nfs = testing_support::networkFolderIf(!network.empty(), network);
        platform::Report report;
        database::DbLock lock;
        std::printf("%d", become(user) && database::lockDB(path.string(), lock, "copyTemplateDB", report));
        for (const platform::Message& m : report.messages())
            std::printf("\n%s", m.text.c_str());
    }).output;
}

}  // namespace

// Two members of a team share a database in the team's folder, on a local disk and in an NFS
// folder (where the test program's statfs and flock answer as an NFS client does): whoever may
// write the database may lock it, so a second instance is refused as open there whoever runs
// it; a lock file a killed member left, and the guard of a takeover one left, are taken over
// where the next member may remove them, else the database opens read-only saying why and what
// to delete, and still keeps every other member out.
TEST(DbFile, ATeamsDatabaseLocksForEveryMemberAsOnALocalDisk)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the team's users and groups need root";
    const std::string leftover = "is left over: no instance of the program holds it, but you may only read it, "
                                 "and its network folder locks a file only for those who may write it; ";
    const std::string cannotRemove = "nor can you remove it (" + std::string(std::strerror(EPERM)) + ").";
    // The guard's path, not known yet, stands as "<guard>".
    const std::string kTakeOverGuard = "nor can you take it over: <guard>, which lets one instance at a time take it "
                                       "over, cannot be opened (";
    // How a killed member left the lock file and the guard of a takeover: as made, or as an
    // earlier version made them (0644, in their maker's own group), or only for their maker (0600).
    enum class Left { Made, Earlier, Private };
    const struct {
        const char* name;
        bool network;
        mode_t folderMode;    // of the team's folder, root's in the team's group
        mode_t dbMode;        // of the database, the first member's in the team's group
        User first, next;     // the member who was killed with the database open, the one who opens it next
        const char* firstTaken;  // what the first member's open came to
        Left lock;            // the lock file the first member left
        Left guard;           // the guard of a takeover left beside it too, unless Made (none)
        std::string notTaken; // why the next member cannot take the lock file over, "" when they can
        const char* taken;    // what the next member's open came to then
        std::string said;     // a part of what it said, "" for nothing
        const char* stored;   // the notices in the database once the next member closed it
    } rows[] = {
        {"a local folder with the setgid bit", false, 02775, 0664, kAnna, kBruno, "opened 1 read-only 0 saved 1",
         Left::Made, Left::Made, "", "opened 1 read-only 0 saved 1", "", "F;K;"},
        {"an NFS folder with the setgid bit", true, 02775, 0664, kAnna, kBruno, "opened 1 read-only 0 saved 1",
         Left::Made, Left::Made, "", "opened 1 read-only 0 saved 1", "", "F;K;"},
        {"an NFS folder with the setgid bit, the lock file as an earlier version made it", true, 02775, 0664, kAnna,
         kBruno, "opened 1 read-only 0 saved 1", Left::Earlier, Left::Made, "", "opened 1 read-only 0 saved 1", "",
         "F;K;"},
        {"an NFS folder with the setgid bit, a database only its owner may write, left by a member who may read it",
         true, 02775, 0644, kBruno, kAnna, "opened 1 read-only 1 saved 0", Left::Made, Left::Made, "",
         "opened 1 read-only 0 saved 1", "", "F;"},
        {"an NFS folder with the setgid bit, the guard of a takeover left over too", true, 02775, 0664, kAnna, kBruno,
         "opened 1 read-only 0 saved 1", Left::Earlier, Left::Earlier, "", "opened 1 read-only 0 saved 1", "",
         "F;K;"},
        {"an NFS folder with the setgid bit, the guard of a takeover left over only for its maker", true, 02775, 0664,
         kAnna, kBruno, "opened 1 read-only 0 saved 1", Left::Earlier, Left::Private,
         kTakeOverGuard + std::string(std::strerror(EACCES)) + ").", "opened 1 read-only 1 saved 0",
         kTakeOverGuard + std::string(std::strerror(EACCES)) + ").", "K;"},
        {"a local sticky folder, the lock file as an earlier version made it", false, 03775, 0664, kAnna, kBruno,
         "opened 1 read-only 0 saved 1", Left::Earlier, Left::Made, "", "opened 1 read-only 0 saved 1", "", "F;K;"},
        {"an NFS sticky folder, the lock file as an earlier version made it", true, 03775, 0664, kAnna, kBruno,
         "opened 1 read-only 0 saved 1", Left::Earlier, Left::Made, cannotRemove, "opened 1 read-only 1 saved 0",
         cannotRemove, "K;"},
        {"an NFS sticky folder, a database only its owner may write", true, 03775, 0644, kAnna, kBruno,
         "opened 1 read-only 0 saved 1", Left::Made, Left::Made, cannotRemove, "opened 1 read-only 1 saved 0", "",
         "K;"},
        {"an NFS sticky folder, a database only its owner may write, left by a member who may read it", true, 03775,
         0644, kBruno, kAnna, "opened 1 read-only 1 saved 0", Left::Made, Left::Made, cannotRemove,
         "opened 1 read-only 1 saved 0", cannotRemove, ""},
        {"a local folder without the setgid bit, where the log stays the first member's", false, 0775, 0664, kAnna,
         kBruno, "opened 1 read-only 0 saved 1", Left::Made, Left::Made, "", "opened 1 read-only 1 saved 0",
         "notices.mdb-wal cannot be written by you.", "K;"},
        {"an NFS folder without the setgid bit, where the log stays the first member's", true, 0775, 0664, kAnna,
         kBruno, "opened 1 read-only 0 saved 1", Left::Made, Left::Made, "", "opened 1 read-only 1 saved 0",
         "notices.mdb-wal cannot be written by you.", "K;"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const fs::path path = teamDatabase(dir, row.folderMode, row.dbMode);
        const fs::path folder = path.parent_path();
        const fs::path network = row.network ? folder : fs::path();
        const std::string lockFile = path.string() + "-lock";
        const std::string guardFile = lockFile + "-takeover";
        const std::string busy = "Erreur  5:The database " + path.string() +
                                 " is open in another instance of the program. Close it there first.";
        const std::string refused = "opened 0\nlocked to replace 0\n" + busy + "\n" + busy;
        const auto named = [&](std::string text) {
            if (const auto at = text.find("<guard>"); at != std::string::npos)
                text.replace(at, 7, guardFile);
            return text;
        };
        const std::string notTaken = named(row.notTaken), rowSaid = named(row.said);
        // A member who may only read the database may not replace it, whoever holds it.
        const std::string onlyRead = "Erreur  14:You may only read the database " + path.string() +
                                     ": it is another user's and you may not write it, so it cannot be replaced.";
        const auto readsOnly = [&](const User& user) { return user.uid != kAnna.uid && (row.dbMode & S_IWGRP) == 0; };
        const auto refusedTo = [&](const User& user) {
            return readsOnly(user) ? "opened 0\nlocked to replace 0\n" + busy + "\n" + onlyRead : refused;
        };

        Instance first(path, row.first, network, 7, "K");
        ASSERT_EQ(first.said(), row.firstTaken);
        struct stat lock {};
        ASSERT_EQ(::stat(lockFile.c_str(), &lock), 0);
        EXPECT_EQ(lock.st_mode & 07777, row.dbMode) << "the database's bits, whatever the umask";
        EXPECT_EQ(lock.st_gid, kTeam) << "the database's group";
        const mode_t leftMode[] = {0, 0644, 0600};
        if (row.lock != Left::Made) {
            ASSERT_EQ(::chown(lockFile.c_str(), row.first.uid, row.first.gid), 0);
            ASSERT_EQ(::chmod(lockFile.c_str(), leftMode[int(row.lock)]), 0);
        }
        if (row.guard != Left::Made) {
            std::ofstream{guardFile};
            ASSERT_EQ(::chown(guardFile.c_str(), row.first.uid, row.first.gid), 0);
            ASSERT_EQ(::chmod(guardFile.c_str(), leftMode[int(row.guard)]), 0);
        }
        EXPECT_EQ(asSecondInstance(path, row.next, network), refusedTo(row.next)) << "while the first member has it open";

        first.kill();
        EXPECT_EQ(lockedToReplace(path, row.next, network),
                  readsOnly(row.next) ? "0\n" + onlyRead
                  : notTaken.empty()  ? "1"
                                      : "0\nErreur  14:The lock file " + lockFile + " " + leftover + notTaken +
                                             " If nobody has the database open, deleting " + lockFile +
                                             " lets it be replaced.");
        Instance next(path, row.next, network, 1, "F");
        const std::string& said = next.said();
        EXPECT_EQ(said.substr(0, said.find('\n')), row.taken);
        const std::string message = said.find('\n') == std::string::npos ? "" : said.substr(said.find('\n') + 1);
        if (rowSaid.empty())
            EXPECT_EQ(message, "");
        else
            EXPECT_NE(message.find(rowSaid), std::string::npos) << message;
        if (!rowSaid.empty() && rowSaid == notTaken) {
            EXPECT_EQ(message, "The lock file " + lockFile + " " + leftover + notTaken +
                                   " The database is opened read-only; if nobody has it open, deleting " + lockFile +
                                   " lets it be written.");
        }
        for (const User& other : {row.first, kCarla})
            EXPECT_EQ(asSecondInstance(path, other, network), refusedTo(other)) << "while the next member has it open";
        next.close();
        EXPECT_EQ(storedAdms(path.string()), row.stored);
        EXPECT_EQ(fs::exists(guardFile), row.guard == Left::Private) << "only a guard nobody else may open stays";
    }
}

namespace {

// Members who open the database at `path` at the same moment, each in a child process with the
// umask 077 (in an NFS folder when `network` names one): what each open came to ("opened 1
// read-only 0", then its messages, one a line), once all have opened and before any closes.
std::vector<std::string> openedAtOnce(const fs::path& path, const std::vector<User>& users, const fs::path& network)
{
    int go[2], closing[2];
    if (::pipe(go) != 0 || ::pipe(closing) != 0)
        return {};
    std::vector<std::pair<pid_t, int>> children;
    std::fflush(stdout);
    for (const User& user : users) {
        int out[2];
        if (::pipe(out) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(out[0]);
            ::close(go[1]);
            ::close(closing[1]);
            const auto nfs = memberChild(077, network);
            std::string said = "cannot become user " + std::to_string(user.uid);
            platform::Report report;
            db::Connection conn;
            char c = 0;
            if (become(user) && ::read(go[0], &c, 1) == 0) {  // all start as the test closes its end
                const bool opened = database::OpenDB(path.string(), conn, report);
                said = "opened " + std::to_string(opened) + " read-only " + std::to_string(conn.readOnly());
                for (const platform::Message& m : report.messages())
                    said += "\n" + m.text;
            }
            said += '\0';
            if (::write(out[1], said.data(), said.size()) < 0 || ::read(closing[0], &c, 1) != 0)
                _exit(1);
            database::closeDB(conn, report);
            _exit(0);
        }
        ::close(out[1]);
        children.emplace_back(pid, out[0]);
    }
    ::close(go[0]);
    ::close(closing[0]);
    ::close(go[1]);
    std::vector<std::string> said;
    for (const auto& [pid, out] : children) {
        said.emplace_back();
        char c = 0;
        while (::read(out, &c, 1) == 1 && c != '\0')
            said.back() += c;
        ::close(out);
    }
    ::close(closing[1]);
    for (const auto& [pid, out] : children)
        ::waitpid(pid, nullptr, 0);
    return said;
}

}  // namespace

// Two members who open a team's database at the same moment, with the umask 077, never meet its
// lock file narrower than the database, nor take the other's moment on a leftover for a holder:
// round after round exactly one may write and the other is told it is open in another instance.
TEST(DbFile, OfTwoMembersOpeningATeamsDatabaseAtOnceExactlyOneWrites)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the team's users and groups need root";
    constexpr int kRounds = 100;
    const struct {
        const char* name;
        bool network;
        bool leftover;  // a lock file an earlier version left, which both may only read
    } rows[] = {
        {"a local folder", false, false},
        {"an NFS folder", true, false},
        {"an NFS folder, a lock file left over", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const fs::path path = teamDatabase(dir, 02775, 0664);
        const fs::path folder = path.parent_path();
        const std::string lockFile = path.string() + "-lock";
        const std::string busy = "opened 0 read-only 0\nErreur  5:The database " + path.string() +
                                 " is open in another instance of the program. Close it there first.";
        int failed = 0;
        for (int round = 0; round < kRounds && failed < 3; ++round) {
            if (row.leftover) {
                std::ofstream{lockFile};
                ASSERT_EQ(::chown(lockFile.c_str(), kCarla.uid, kCarla.gid), 0);
                ASSERT_EQ(::chmod(lockFile.c_str(), 0644), 0);
            }
            std::vector<std::string> said = openedAtOnce(path, {kAnna, kBruno}, row.network ? folder : fs::path());
            std::sort(said.begin(), said.end());
            const std::vector<std::string> oneWrites{busy, "opened 1 read-only 0"};
            EXPECT_EQ(said, oneWrites) << "round " << round;
            failed += said != oneWrites;
            std::vector<std::string> left;
            for (const auto& entry : fs::directory_iterator(folder))
                left.push_back(entry.path().filename().string());
            EXPECT_EQ(left, std::vector<std::string>{"notices.mdb"}) << "round " << round;
        }
    }
}

namespace {

// The drafts of the lock file of the database at `path`, and of its takeover's guard, that bear a
// name beside it.
std::vector<std::string> lockFileDrafts(const fs::path& path)
{
    std::vector<std::string> drafts;
    const std::string lockFile = path.filename().string() + "-lock";
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(lockFile) && name != lockFile && name != lockFile + "-takeover")
            drafts.push_back(name);
    }
    return drafts;
}

// An instance of the program that `user` runs in a child process, opening the database at
// `path`, stopped at the moments `arm` sets (support/CallStop), the first of them when it is
// made: killed there, it leaves what a kill at that moment leaves; let go on, it opens the
// database, says what came of that and closes it.
class StoppedOpener {
public:
    StoppedOpener(const fs::path& path, const User& user, const std::function<void()>& arm)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        std::fflush(stdout);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(out[0]);
            ::alarm(30);
            std::string said = "cannot become user " + std::to_string(user.uid);
            if (become(user)) {
                arm();
                platform::Report report;
                db::Connection conn;
                said = "opened " + std::to_string(database::OpenDB(path.string(), conn, report));
                for (const platform::Message& m : report.messages())
                    said += "\n" + m.text;
                database::closeDB(conn, report);
            }
            if (::write(out[1], said.data(), said.size()) < 0)
                _exit(1);
            _exit(0);
        }
        ::close(out[1]);
        m_out = out[0];
        m_stopped = waitForStop();
    }
    ~StoppedOpener()
    {
        kill();
        if (m_out >= 0)
            ::close(m_out);
    }
    StoppedOpener(const StoppedOpener&) = delete;
    StoppedOpener& operator=(const StoppedOpener&) = delete;

    /// Whether it stopped at its first moment.
    bool stopped() const { return m_stopped; }
    /// Lets it go on to its next moment; whether it stopped there.
    bool next()
    {
        return m_pid > 0 && ::kill(m_pid, SIGCONT) == 0 && waitForStop();
    }
    /// Ends it there, as a crash or SIGKILL does.
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    /// Lets it go on to its end: what its open came to ("opened 1"), then its messages, one a line.
    std::string goOn()
    {
        std::string said;
        if (m_out < 0 || (m_pid > 0 && ::kill(m_pid, SIGCONT) != 0))
            return said;
        char buffer[256];
        for (ssize_t n; (n = ::read(m_out, buffer, sizeof buffer)) > 0;)
            said.append(buffer, std::size_t(n));
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return said;
    }

private:
    // Whether the child stopped; one that ended instead is reaped.
    bool waitForStop()
    {
        int status = 0;
        if (::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status))
            return true;
        m_pid = -1;
        return false;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    bool m_stopped = false;
};

}  // namespace

// A lock file that goes from beside the database while a member opens it, after the member met
// it and before they opened it, and that another instance makes anew before they look again, is
// looked for again: they are told that the database is open in another instance, never that its
// lock file cannot be opened and may be deleted, which would let two write. It goes as its holder
// lets go, or as another member takes it over, left over; in an NFS folder, where the database
// file's own lock is not taken, the lock file alone keeps the second instance out.
TEST(DbFile, ALockFileReplacedWhileAMemberOpensTheDatabaseIsLookedForAgain)
{
    const struct {
        const char* name;
        bool leftover;  // a team's folder, a lock file left over that its members may only read
    } rows[] = {
        {"an NFS folder, its holder letting go", false},
        {"a team's NFS folder, a leftover taken over", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.leftover && ::geteuid() != 0) {
            testing_support::skipRow(row.name, "the team's users and groups need root");
            continue;
        }
        TempDir dir;
        const fs::path path = row.leftover ? teamDatabase(dir, 02775, 0664) : copied(dir.path());
        const fs::path folder = path.parent_path();
        const std::string lockFile = fs::weakly_canonical(path).string() + "-lock";
        const User& member = row.leftover ? kBruno : kRoot;
        const User& other = row.leftover ? kAnna : kRoot;
        testing_support::NetworkFolder network(folder);
        std::unique_ptr<Instance> holder;
        if (row.leftover) {
            std::ofstream{lockFile};
            ASSERT_EQ(::chown(lockFile.c_str(), kCarla.uid, kCarla.gid), 0);
            ASSERT_EQ(::chmod(lockFile.c_str(), 0644), 0);
        } else {
            holder = std::make_unique<Instance>(path, other, folder, 1, "F");
            ASSERT_EQ(holder->said(), "opened 1 read-only 0 saved 1");
        }
        StoppedOpener opener(path, member, [&] {
            testing_support::stopAtNextLinkInto(folder, testing_support::Moment::After);
            testing_support::stopAtNextLookAt(lockFile);
        });
        ASSERT_TRUE(opener.stopped()) << "it met the lock file, making its own";
        if (holder)
            holder->close();
        else
            ASSERT_TRUE(fs::remove(lockFile));  // the taker's first step
        ASSERT_FALSE(fs::exists(lockFile));
        ASSERT_TRUE(opener.next()) << "it looks whether the lock file is there";
        Instance taker(path, other, folder, 2, "D");
        ASSERT_EQ(taker.said(), "opened 1 read-only 0 saved 1");
        EXPECT_EQ(opener.goOn(), "opened 0\nErreur  5:The database " + path.string() +
                                     " is open in another instance of the program. Close it there first.");
    }
}

// A program killed as it makes the lock file of a database leaves no name beside it on a local
// disk, where its draft has none; in an NFS folder (where the test program's statfs, flock and
// open answer as an NFS client does), whose file system makes no file without a name, it leaves
// its draft, which the next open of the database, File > OpenDB or an import, removes once its
// maker is gone. A draft being made now stays, as does one that this user may not remove, and
// neither stops the open.
TEST(DbFile, ADraftOfTheLockFileThatAKilledProgramLeftIsRemovedByTheNextOpen)
{
    const struct {
        const char* name;
        bool network;     // an NFS folder, where the draft has a name; else a local one
        bool team;        // a team's sticky folder: the maker is Anna, the next to open Bruno
        bool killed;      // else the maker is still making it while the next opens
        bool importing;   // the next locks the database to replace it, as an import does first
        bool draftStays;  // once the next has opened and closed it
    } rows[] = {
        {"a local folder, opened next", false, false, true, false, false},
        {"a local folder, imported over next", false, false, true, true, false},
        {"an NFS folder, opened next", true, false, true, false, false},
        {"an NFS folder, imported over next", true, false, true, true, false},
        {"a local folder, the draft still being made", false, false, false, false, false},
        {"an NFS folder, the draft still being made", true, false, false, true, true},
        {"a team's sticky NFS folder, the draft another member's", true, true, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.team && ::geteuid() != 0) {
            testing_support::skipRow(row.name, "the team's users and groups need root");
            continue;
        }
        TempDir dir;
        const fs::path path = row.team ? teamDatabase(dir, 03775, 0664) : copied(dir.path());
        const fs::path folder = path.parent_path();
        const auto network = testing_support::networkFolderIf(row.network, folder);
        StoppedOpener maker(path, row.team ? kAnna : kRoot, [&] { testing_support::stopAtNextLinkInto(folder); });
        ASSERT_TRUE(maker.stopped());
        ASSERT_EQ(lockFileDrafts(path).size(), row.network ? 1u : 0u) << "its draft";
        if (row.killed)
            maker.kill();

        const std::string next = runInChild([&] {
            if (!become(row.team ? kBruno : kRoot))
                return;
            platform::Report report;
            db::Connection conn;
            database::DbLock lock;
            std::printf("%d", row.importing ? database::lockDB(path.string(), lock, "copyTemplateDB", report)
                                            : database::OpenDB(path.string(), conn, report) && !conn.readOnly());
            database::closeDB(conn, report);
            for (const platform::Message& m : report.messages())
                std::printf("\n%s", m.text.c_str());
        }).output;
        EXPECT_EQ(next, "1") << "the draft does not stop it";
        EXPECT_EQ(lockFileDrafts(path).size(), row.draftStays ? 1u : 0u);
        if (!row.killed) {
            EXPECT_EQ(maker.goOn(), "opened 1") << "its maker goes on making its lock file";
            EXPECT_EQ(lockFileDrafts(path).size(), 0u) << "its maker's own";
        }
        std::set<std::string> names = testing_support::filesIn(folder);
        for (const std::string& draft : lockFileDrafts(path))
            names.erase(draft);
        EXPECT_EQ(names, std::set<std::string>{"notices.mdb"});
    }
}
