/*
 * Swaps the database engine's unix-layer "write" and "pwrite64" system calls for wrappers that
 * count every write and refuse the ones chosen. The constructor saves the engine's calls, resets
 * the count and the plan, then installs the wrappers; the destructor puts the saved calls back.
 * failWrite and failFrom set the plan that refused() reads on each write. All state sits in
 * file-level atomics, shared by every instance.
 */
#include "FailingWrites.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

namespace testing_support {
namespace {

// The engine's own calls, put back at the end.
sqlite3_syscall_ptr s_write = nullptr;
sqlite3_syscall_ptr s_pwrite = nullptr;
std::atomic<std::int64_t> s_writes{0};
std::atomic<std::int64_t> s_failAt{0};
std::atomic<bool> s_failOn{false};  // every write from s_failAt on fails
std::atomic<int> s_error{EIO};
std::atomic<bool> s_failed{false};

// Whether the write now made fails; errno then says why, as the system would.
bool refused()
{
    // The count rises before the check, so writes are numbered from 1 and refused writes are
    // counted too.
    const std::int64_t n = ++s_writes;
    const std::int64_t at = s_failAt;
    // With s_failAt 3: failWrite lets writes 1, 2 and 4 through and refuses 3; failFrom refuses 3,
    // 4 and every later one. 0 refuses none.
    if (at == 0 || n < at || (n > at && !s_failOn))
        return false;
    s_failed = true;
    errno = s_error;
    return true;
}

ssize_t failingWrite(int fd, const void* buf, size_t n)
{
    // The saved pointer has the engine's generic type and is cast back to the real write signature
    // before the call.
    return refused() ? -1 : reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(s_write)(fd, buf, n);
}

ssize_t failingPwrite(int fd, const void* buf, size_t n, off_t at)
{
    // A refused pwrite returns -1 with errno set, as the system would.
    return refused() ? -1 : reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(s_pwrite)(fd, buf, n, at);
}

sqlite3_vfs* unixLayer()
{
    // The default unix layer is found only once the library has been initialized.
    sqlite3_initialize();
    return sqlite3_vfs_find("unix");
}

}  // namespace

FailingWrites::FailingWrites()
{
    sqlite3_vfs* vfs = unixLayer();
    s_write = vfs->xGetSystemCall(vfs, "write");
    s_pwrite = vfs->xGetSystemCall(vfs, "pwrite64");
    s_writes = 0;
    // Clears a plan and failure flag left from an earlier instance.
    failWrite(0);
    vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(failingWrite));
    vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(failingPwrite));
}

FailingWrites::~FailingWrites()
{
    sqlite3_vfs* vfs = unixLayer();
    vfs->xSetSystemCall(vfs, "write", s_write);
    vfs->xSetSystemCall(vfs, "pwrite64", s_pwrite);
}

void FailingWrites::failWrite(std::int64_t n)
{
    s_failOn = false;
    s_error = EIO;
    s_failed = false;
    // The position is set last, after the mode and error, so a write that already sees the new
    // position also sees how it should fail.
    s_failAt = n;
}

void FailingWrites::failFrom(std::int64_t n, int error)
{
    s_failOn = true;
    s_error = error;
    s_failed = false;
    s_failAt = n;
}

std::int64_t FailingWrites::writes() const
{
    return s_writes;
}

bool FailingWrites::failed() const
{
    return s_failed;
}

}  // namespace testing_support
