#include "database/file/FileLock.h"

#include "database/file/FileAccess.h"
#include "platform/FileDraft.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace dbfile {
namespace {

// The existing files this process holds locks on, by device and inode.
std::mutex s_heldMutex;
std::set<std::pair<dev_t, ino_t>> s_heldFiles;

// How long a taker waits for another taker, who holds a file for a moment only.
constexpr auto kTakersWait = std::chrono::seconds(2);

// What the guard of a takeover adds to the name of the lock file it guards.
constexpr const char* kGuardSuffix = "-takeover";

// Whether another open file holds a lock on the open file `fd` that a lock of `type` on the whole
// of it would meet, which is seen where flock is a byte-range lock. Asked as the open file itself
// (F_OFD_GETLK): the NFS client gives a flock lock the open file as its owner, and the server,
// comparing owners, leaves out this descriptor's own lock, which a question asked as the process
// (F_GETLK) would count as another's. EWOULDBLOCK when one does, 0 when none does, else the
// system's reason for not telling.
int lockedByAnother(int fd, short type)
{
    struct flock probe {};
    probe.l_type = type;
    probe.l_whence = SEEK_SET;  // from the start to the end, however it grows
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0)
        return errno;
    return probe.l_type == F_UNLCK ? 0 : EWOULDBLOCK;
}

// flock's refusal of a lock another holds, EWOULDBLOCK, which the SMB client gives as EACCES.
int refusal(int error)
{
    return error == EACCES || error == EAGAIN ? EWOULDBLOCK : error;
}

// Whether the open file `fd` is still the file at `path`.
bool isAt(int fd, const std::string& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Waits a moment of a length of its own, so that two takers who met do not meet again.
void waitAMoment()
{
    thread_local std::minstd_rand random(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % 10));
}

// Makes the file `path`, which must not be there yet, with the access of `like` from the moment
// it bears that name: made as a draft beside it (platform::FileDraft), given that access, then
// linked to `path`, so that nobody meets it narrower than `like` (a umask of 077, another member
// opening at the same moment). Where the file system keeps no hard links it is made at `path`
// itself. A descriptor open for reading and writing, else -1 and errno (EEXIST when a file is
// there).
int makeLockFile(const std::string& path, const std::string& like)
{
    platform::FileDraft draft;
    if (!draft.make(path, 0666))
        return -1;
    takeAccessOf(draft.fd(), like);
    if (draft.place(path, false))
        return draft.release();
    const int linked = errno;
    draft.drop();
    if (linked != EPERM && linked != EOPNOTSUPP && linked != ENOSYS) {
        errno = linked;
        return -1;
    }
    const int made = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made >= 0)
        takeAccessOf(made, like);
    return made;
}

}  // namespace

FileLock::~FileLock()
{
    release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_own(other.m_own), m_hold(other.m_hold),
      m_path(std::move(other.m_path)), m_dev(other.m_dev), m_ino(other.m_ino),
      m_hindrance(std::move(other.m_hindrance))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_own = other.m_own;
        m_hold = other.m_hold;
        m_path = std::move(other.m_path);
        m_dev = other.m_dev;
        m_ino = other.m_ino;
        m_hindrance = std::move(other.m_hindrance);
    }
    return *this;
}

FileLock::Outcome FileLock::acquire(const std::string& path, const std::string& like)
{
    release();
    // A holder removes the file as it lets go: a lock won on a file no longer at the path
    // excludes nobody, so it is taken again on the file that is there now.
    for (int tries = 0; tries < 8; ++tries) {
        int fd = makeLockFile(path, like);
        const bool made = fd >= 0;
        const int cannotMake = made ? 0 : errno;
        if (!made)
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // one left where nothing can be made
        if (fd < 0) {
            const int cannotOpen = errno;
            struct stat there {};
            const bool isThere = ::lstat(path.c_str(), &there) == 0;
            // There when it could not be made, gone when opened: let go or taken over meanwhile, and
            // whatever stands there now is looked for again. A link that names no file stays gone.
            if (cannotOpen == ENOENT && cannotMake == EEXIST && !(isThere && S_ISLNK(there.st_mode)))
                continue;
            if (isThere) {
                errno = cannotOpen;
                return Outcome::CannotOpen;
            }
            errno = cannotMake;
            return cannotMake == EACCES || cannotMake == EROFS || cannotMake == EPERM ? Outcome::ReadOnlyFolder
                                                                                      : Outcome::Failed;
        }
        const Outcome outcome = lock(fd, path, Kind::LockFile);
        if (outcome == Outcome::Failed && made && errno != ESTALE) {
            const int e = errno;
            ::unlink(path.c_str());  // a lock file that locks nothing is not left behind
            errno = e;
        }
        if (outcome != Outcome::Failed || errno != ESTALE)
            return outcome;
    }
    errno = EAGAIN;
    return Outcome::Failed;
}

FileLock::Outcome FileLock::takeOver(const std::string& like)
{
    m_hindrance = {};
    if (m_fd < 0 || m_hold != Hold::Open) {
        errno = EINVAL;
        return Outcome::Failed;
    }
    const std::string path = m_path;
    const std::string guardPath = path + kGuardSuffix;
    // Takers take it over one at a time: another could remove the file a taker has just made.
    FileLock guard;
    const Outcome guarded = guard.acquireGuard(guardPath, like);
    const int guardError = errno;
    if (guarded == Outcome::Busy) {
        release();
        errno = EWOULDBLOCK;
        return Outcome::Busy;
    }
    Outcome outcome = Outcome::Failed;
    for (int tries = 0; tries < 8; ++tries) {
        // Under the guard a lock on it is a holder's, since takers ask only under the guard.
        outcome = holdShared(guarded != Outcome::Held);
        if (outcome == Outcome::Failed && errno == ESTALE) {
            outcome = acquire(path, like);  // another file took its place
            if (outcome == Outcome::Unheld)
                continue;
            break;
        }
        if (outcome != Outcome::Unheld)
            break;
        if (guarded != Outcome::Held) {
            m_hindrance = {guarded == Outcome::ReadOnlyFolder ? Step::MakeGuard
                           : guarded == Outcome::CannotOpen   ? Step::OpenGuard
                                                              : Step::LockGuard,
                           guardPath, guardError};
            break;
        }
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            m_hindrance = {Step::Remove, path, errno};
            break;
        }
        // Removed while held, so that no taker meets it as nobody's; taken anew.
        m_hold = Hold::Open;
        outcome = acquire(path, like);
        if (outcome != Outcome::Unheld)
            break;
    }
    int e = errno;
    if (outcome == Outcome::Unheld && m_hold != Hold::Shared) {
        release();  // open but never held: no file stayed long enough to be held
        outcome = Outcome::Failed;
        e = EAGAIN;
    }
    if (outcome == Outcome::Unheld)
        e = m_hindrance.error;
    guard.release();
    errno = e;
    return outcome;
}

FileLock::Outcome FileLock::acquireGuard(const std::string& path, const std::string& like)
{
    const auto until = std::chrono::steady_clock::now() + kTakersWait;
    for (;;) {
        Outcome outcome = acquire(path, like);
        if (outcome == Outcome::Unheld)
            outcome = holdShared(true);  // one left over: held by nobody else, it guards as well
        if (outcome == Outcome::Unheld) {
            m_own = true;  // and is removed as a leftover lock file is taken over
            return Outcome::Held;
        }
        const bool again = outcome == Outcome::Busy || (outcome == Outcome::Failed && errno == ESTALE);
        if (!again || std::chrono::steady_clock::now() >= until)
            return outcome;
        waitAMoment();
    }
}

// Holds the lock file, open and not yet held, shared where no other open file holds it and while
// it is still the file at its path: Unheld. One another holds is Busy, at once or, when
// `waitForTakers`, once it has stayed so for a while: two takers who meet each see the other's
// lock, and each lets go and asks again a moment later. Failed with ESTALE when another file took
// its place. Anything but Unheld lets the file go.
FileLock::Outcome FileLock::holdShared(bool waitForTakers)
{
    const auto until = std::chrono::steady_clock::now() + kTakersWait;
    for (;;) {
        int e = ::flock(m_fd, LOCK_SH | LOCK_NB) == 0 ? lockedByAnother(m_fd, F_WRLCK) : refusal(errno);
        if (e == 0 && !stillAtPath())
            e = ESTALE;
        if (e == 0) {
            m_hold = Hold::Shared;
            return Outcome::Unheld;
        }
        ::flock(m_fd, LOCK_UN);
        if (e == EWOULDBLOCK && waitForTakers && std::chrono::steady_clock::now() < until) {
            waitAMoment();
            continue;
        }
        release();
        errno = e;
        return e == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
    }
}

bool FileLock::stillAtPath() const
{
    return isAt(m_fd, m_path);
}

FileLock::Outcome FileLock::acquireFile(const std::string& path)
{
    release();
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0)
        return Outcome::CannotOpen;
    {
        const std::lock_guard guard(s_heldMutex);
        if (s_heldFiles.count({named.st_dev, named.st_ino})) {
            errno = EWOULDBLOCK;
            return Outcome::Busy;
        }
    }
    // Never waits for a writer, as a FIFO would.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Outcome::CannotOpen;
    return lock(fd, path, Kind::TheFile);
}

// Locks the open file `fd` and keeps it when it is still the file at `path`; Failed with ESTALE
// when another file has taken its place.
FileLock::Outcome FileLock::lock(int fd, const std::string& path, Kind kind)
{
    Hold hold = Hold::Exclusive;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = refusal(errno);
        // Where flock is a byte-range lock, an exclusive one needs a descriptor open for writing:
        // a lock file nobody holds exclusively is kept open for takeOver.
        if (e == EBADF && kind == Kind::LockFile && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
            hold = Hold::Open;
            e = lockedByAnother(fd, F_RDLCK);
        }
        if (e != 0) {
            ::close(fd);
            errno = e;
            return e == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
        }
    }
    struct stat locked {}, named {};
    if (::fstat(fd, &locked) != 0 || ::stat(path.c_str(), &named) != 0 || locked.st_dev != named.st_dev ||
        locked.st_ino != named.st_ino) {
        ::close(fd);
        errno = ESTALE;
        return Outcome::Failed;
    }
    if (kind == Kind::TheFile) {
        const std::lock_guard guard(s_heldMutex);
        s_heldFiles.insert({locked.st_dev, locked.st_ino});
    }
    m_fd = fd;
    m_own = kind == Kind::LockFile && hold == Hold::Exclusive;
    m_hold = hold;
    m_path = path;
    m_dev = locked.st_dev;
    m_ino = locked.st_ino;
    return hold == Hold::Exclusive ? Outcome::Held : Outcome::Unheld;
}

void FileLock::release() noexcept
{
    if (m_fd < 0)
        return;
    if (m_own) {
        // While still held, so nobody locks the file being removed; one held shared is removed
        // only while it is at its path, where nobody else can have removed it meanwhile.
        if (m_hold == Hold::Exclusive || stillAtPath())
            ::unlink(m_path.c_str());
    } else if (m_hold == Hold::Exclusive) {
        const std::lock_guard guard(s_heldMutex);
        s_heldFiles.erase({m_dev, m_ino});
    }
    ::close(m_fd);
    m_fd = -1;
    m_own = false;
    m_hold = Hold::Exclusive;
    m_path.clear();
}

void FileLock::removeLeftoverDrafts(const std::string& path)
{
    const std::filesystem::path lockFile(path);
    const std::string name = lockFile.filename().string();
    platform::FileDraft::removeLeftovers(lockFile.parent_path().string(), [&](std::string_view target) {
        return target == name || target == name + kGuardSuffix;
    });
}

}  // namespace dbfile
