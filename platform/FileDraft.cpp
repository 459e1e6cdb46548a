#include "platform/FileDraft.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// What comes between a target's name and its draft's maker, and before its maker's machine:
// "<target>.part-<process>-<start>-<n>@<machine>".
constexpr std::string_view kPartMark = ".part-";
constexpr char kMachineMark = '@';

std::string firstLineOf(const char* file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// What this machine's /proc tells of a process: whether it has ended (a zombie too, which runs
// no more and holds no file), and when it started, in clock ticks since the boot (0 when that
// cannot be read). Its number and start name one process of a boot: a number given again later
// goes with a later start.
struct Process {
    bool ended = false;
    std::uint64_t start = 0;
};

Process processOf(pid_t pid)
{
    const std::string stat = firstLineOf(("/proc/" + std::to_string(pid) + "/stat").c_str());
    // "<pid> (<name>) <state> ...": the name may hold blanks and parentheses, the fields after it not.
    std::size_t at = stat.rfind(')');
    if (at == std::string::npos || at + 2 >= stat.size())
        return {};
    Process process;
    process.ended = stat[at + 2] == 'Z' || stat[at + 2] == 'X';
    for (int field = 2; at != std::string::npos && field < 22; ++field)  // to the start, the 22nd
        at = stat.find(' ', at + 1);
    if (at == std::string::npos)
        return process;
    const std::size_t end = stat.find(' ', at + 1);
    const std::optional<std::int64_t> start = parseInteger(std::string_view(stat).substr(at + 1, end - at - 1));
    process.start = start && *start > 0 ? std::uint64_t(*start) : 0;
    return process;
}

// Whether the process `pid` that started at `start` (0: not known) may still be running.
bool mayRun(pid_t pid, std::uint64_t start)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    const Process now = processOf(pid);
    return !now.ended && (start == 0 || now.start == 0 || now.start == start);
}

// This machine as a draft's name gives it: its host name, which tells a user where a draft comes
// from, and the first digits of its boot's id, which tell two machines of one name apart. A
// process number means something only on the machine and in the boot it was given in.
std::string thisMachine()
{
    static const std::string boot = [] {
        std::string id = firstLineOf("/proc/sys/kernel/random/boot_id");
        id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
        return id.substr(0, 8);
    }();
    char host[256] = {};
    std::string name = ::gethostname(host, sizeof host - 1) == 0 ? host : "";
    std::replace_if(
        name.begin(), name.end(),
        [](char c) {
            return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.');
        },
        '_');
    return name + "-" + boot;
}

// A name of its own for a draft of `target` that this process makes, a new one each time.
std::string ownName(const std::string& target)
{
    static std::atomic<unsigned> s_drafts{0};
    const pid_t self = ::getpid();
    return target + std::string(kPartMark) + std::to_string(self) + "-" + std::to_string(processOf(self).start) + "-" +
           std::to_string(s_drafts++) + kMachineMark + thisMachine();
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The maker and target of a draft named `name` that a process of this machine made.
struct Maker {
    std::string_view target;
    pid_t pid = 0;
    std::uint64_t start = 0;
};

// The maker of the draft named `name`, when it is one that a process of `machine` made.
std::optional<Maker> makerOf(std::string_view name, const std::string& machine)
{
    const std::size_t at = name.rfind(kMachineMark);
    if (at == std::string_view::npos || name.substr(at + 1) != machine)
        return std::nullopt;
    name = name.substr(0, at);
    const std::size_t mark = name.rfind(kPartMark);
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    // "<process>-<start>-<n>"
    std::string_view numbers = name.substr(mark + kPartMark.size());
    std::string_view parts[3];
    for (std::string_view& part : parts) {
        const std::size_t dash = numbers.find('-');
        part = numbers.substr(0, dash);
        numbers = dash == std::string_view::npos ? std::string_view() : numbers.substr(dash + 1);
        if (!allDigits(part))
            return std::nullopt;
    }
    const std::optional<std::int64_t> pid = parseInteger(parts[0]);
    const std::optional<std::int64_t> start = parseInteger(parts[1]);
    if (!numbers.empty() || !pid || *pid <= 0 || *pid > INT32_MAX || !start || *start < 0)
        return std::nullopt;
    return Maker{name.substr(0, mark), pid_t(*pid), std::uint64_t(*start)};
}

// Whether the open file `fd` is still the file named `path`, which is not followed.
bool isAt(int fd, const std::string& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Whether another open file holds a lock of any kind on the open file `fd`, which holds an
// exclusive flock lock on it afterwards where it can. Where flock is a byte-range lock (NFS) an
// exclusive one needs a descriptor open for writing; the record locks of others are asked there.
bool lockedByAnother(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != EBADF && errno != ENOLCK)
        return true;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// Whether a process of this machine that this user may look into, other than through `mine`, has
// the file `file` open; also when that cannot be known.
bool openElsewhere(const struct stat& file, int mine)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator processes("/proc", ec);
    if (ec)
        return true;
    const std::string self = std::to_string(::getpid());
    for (fs::directory_iterator end; processes != end; processes.increment(ec)) {
        if (ec)
            return true;
        const std::string pid = processes->path().filename().string();
        if (!allDigits(pid))
            continue;
        std::error_code closed;  // another user's, or ended meanwhile: not looked into
        for (fs::directory_iterator fds(processes->path() / "fd", closed), last; !closed && fds != last;
             fds.increment(closed)) {
            if (pid == self && fds->path().filename() == std::to_string(mine))
                continue;
            // As the system has it at hand: a file open on a server out of reach never holds it up.
            struct statx held {};
            if (::statx(AT_FDCWD, fds->path().c_str(), AT_STATX_DONT_SYNC, STATX_INO, &held) == 0 &&
                held.stx_ino == file.st_ino && ::makedev(held.stx_dev_major, held.stx_dev_minor) == file.st_dev)
                return true;
        }
    }
    return false;
}

}  // namespace

FileDraft::~FileDraft()
{
    drop();
}

FileDraft::FileDraft(FileDraft&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_name(std::move(other.m_name))
{
    other.m_name.clear();
}

FileDraft& FileDraft::operator=(FileDraft&& other) noexcept
{
    if (this != &other) {
        drop();
        m_fd = std::exchange(other.m_fd, -1);
        m_name = std::move(other.m_name);
        other.m_name.clear();
    }
    return *this;
}

bool FileDraft::make(const std::string& target, mode_t mode)
{
    drop();
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // An unnamed file is linked into place through its descriptor's name in /proc, which any user
    // may follow; where the file system makes none, or /proc is missing, it is named.
    const int unnamed = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (unnamed >= 0) {
        struct stat through {};
        if (::stat(("/proc/self/fd/" + std::to_string(unnamed)).c_str(), &through) == 0) {
            m_fd = unnamed;
            return true;
        }
        ::close(unnamed);
    }
    for (int tries = 0; tries < 8; ++tries) {
        const std::string name = ownName(target);
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            m_fd = fd;
            m_name = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool FileDraft::place(const std::string& target, bool replace)
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    if (!m_name.empty()) {
        // A new file is linked into place, which fails rather than replace one that appeared.
        if (replace ? ::rename(m_name.c_str(), target.c_str()) != 0 : ::link(m_name.c_str(), target.c_str()) != 0)
            return false;
        if (!replace)
            ::unlink(m_name.c_str());  // one that stays is a leftover like any other
        m_name.clear();
        return true;
    }
    const std::string through = "/proc/self/fd/" + std::to_string(m_fd);
    if (!replace)
        return ::linkat(AT_FDCWD, through.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    // A file is replaced by renaming another over it, which needs a name: one of its own, for
    // that moment only.
    for (int tries = 0; tries < 8; ++tries) {
        const std::string name = ownName(target);
        if (::linkat(AT_FDCWD, through.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::rename(name.c_str(), target.c_str()) == 0)
            return true;
        const int error = errno;
        ::unlink(name.c_str());
        errno = error;
        return false;
    }
    errno = EEXIST;
    return false;
}

int FileDraft::release()
{
    m_name.clear();
    return std::exchange(m_fd, -1);
}

void FileDraft::drop() noexcept
{
    if (!m_name.empty())
        ::unlink(m_name.c_str());
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_name.clear();
}

void FileDraft::removeLeftovers(const std::string& folder, const std::function<bool(std::string_view)>& isTarget)
{
    namespace fs = std::filesystem;
    const std::string machine = thisMachine();
    std::error_code ec;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        const std::optional<Maker> maker = makerOf(name, machine);
        if (!maker || !isTarget(maker->target) || mayRun(maker->pid, maker->start))
            continue;
        const std::string draft = entry->path().string();
        const int fd = ::open(draft.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat file {};
        if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && !lockedByAnother(fd) && !openElsewhere(file, fd) &&
            isAt(fd, draft))
            ::unlink(draft.c_str());
        ::close(fd);
    }
}

}  // namespace platform
