#include "FailingWrites.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace testing_support {
namespace {

sqlite3_vfs* s_real = nullptr;
std::atomic<std::int64_t> s_writes{0};
std::atomic<std::int64_t> s_failAt{0};
std::atomic<bool> s_failed{false};

// A file of the wrapping layer: the real file follows it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->real;
}

int fileClose(sqlite3_file* f)
{
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int fileRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at)
{
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int fileWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at)
{
    if (++s_writes == s_failAt) {
        s_failed = true;
        return SQLITE_IOERR_WRITE;
    }
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int lock)
{
    return real(f)->pMethods->xLock(real(f), lock);
}
int fileUnlock(sqlite3_file* f, int lock)
{
    return real(f)->pMethods->xUnlock(real(f), lock);
}
int fileCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int fileDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out)
{
    return real(f)->pMethods->xFetch(real(f), at, n, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p)
{
    return real(f)->pMethods->xUnfetch(real(f), at, p);
}

const sqlite3_io_methods kMethods = {
    3,           fileClose,       fileRead,           fileWrite,        fileTruncate, fileSync,
    fileSize,    fileLock,        fileUnlock,         fileCheckReservedLock, fileControl,  fileSectorSize,
    fileDeviceCharacteristics,    fileShmMap,         fileShmLock,      fileShmBarrier, fileShmUnmap,
    fileFetch,   fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    const int rc = s_real->xOpen(s_real, name, file->real, flags, outFlags);
    // A file the real layer opened gets methods of the same version as its own.
    f->pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return s_real->xDelete(s_real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return s_real->xAccess(s_real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return s_real->xFullPathname(s_real, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name)
{
    return s_real->xDlOpen(s_real, name);
}
void vfsDlError(sqlite3_vfs*, int n, char* out)
{
    s_real->xDlError(s_real, n, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return s_real->xDlSym(s_real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle)
{
    s_real->xDlClose(s_real, handle);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out)
{
    return s_real->xRandomness(s_real, n, out);
}
int vfsSleep(sqlite3_vfs*, int micro)
{
    return s_real->xSleep(s_real, micro);
}
int vfsCurrentTime(sqlite3_vfs*, double* out)
{
    return s_real->xCurrentTime(s_real, out);
}
int vfsGetLastError(sqlite3_vfs*, int n, char* out)
{
    return s_real->xGetLastError(s_real, n, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return s_real->xCurrentTimeInt64(s_real, out);
}

sqlite3_vfs s_vfs{};

}  // namespace

FailingWrites::FailingWrites()
{
    s_real = sqlite3_vfs_find(nullptr);
    s_vfs = sqlite3_vfs{2,
                        int(sizeof(File)) + s_real->szOsFile,
                        s_real->mxPathname,
                        nullptr,
                        "failing-writes",
                        nullptr,
                        vfsOpen,
                        vfsDelete,
                        vfsAccess,
                        vfsFullPathname,
                        vfsDlOpen,
                        vfsDlError,
                        vfsDlSym,
                        vfsDlClose,
                        vfsRandomness,
                        vfsSleep,
                        vfsCurrentTime,
                        vfsGetLastError,
                        vfsCurrentTimeInt64,
                        nullptr,
                        nullptr,
                        nullptr};
    s_writes = 0;
    s_failAt = 0;
    s_failed = false;
    sqlite3_vfs_register(&s_vfs, 1);
}

FailingWrites::~FailingWrites()
{
    sqlite3_vfs_register(s_real, 1);
    sqlite3_vfs_unregister(&s_vfs);
}

void FailingWrites::failWrite(std::int64_t n)
{
    s_failAt = n;
    s_failed = false;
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
