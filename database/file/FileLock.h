#pragma once

#include <string>
#include <sys/types.h>

namespace dbfile {

// An advisory lock (flock) on a file: a lock file of its own, made when missing and removed when
// the lock is let go, or an existing file itself. Instances of the program that lock the same
// file exclude each other; so do two locks taken in one process. Move-only.
class FileLock {
public:
    enum class Outcome { Held, Busy, ReadOnlyFolder, CannotOpen, Failed, Unheld };
    // Why takeOver left a lock file Unheld: the step that failed, on which file, and its errno.
    enum class Step { None, Remove, MakeGuard, OpenGuard, LockGuard };
    struct Hindrance {
        Step step = Step::None;
        std::string file;
        int error = 0;
    };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Takes the lock on the lock file `path` without waiting, a file made here having the
    /// access of the file `like` (takeAccessOf) from the moment it bears that name: Busy when
    /// another holds it, ReadOnlyFolder when the file is missing and cannot be made there
    /// (read-only folder or media), CannotOpen when it is there but cannot be opened (another
    /// user's), Failed when the file system keeps no locks or on any other error (errno tells
    /// which). Unheld when it is there and nobody holds it exclusively, but it opens only for
    /// reading where flock is a byte-range lock (NFS), whose exclusive kind needs a descriptor
    /// open for writing: it is kept open, not yet held, for takeOver.
    Outcome acquire(const std::string& path, const std::string& like = {});
    /// After Unheld: removes the lock file where no other instance holds it and takes a lock
    /// file of its own there, one instance of the program at a time (through "<path>-takeover",
    /// made and removed as a lock file; one left over is held and removed as this one is).
    /// Busy when another instance holds it, shared or not. Unheld, held shared, which keeps
    /// every other instance out, when it cannot be taken over (hindrance tells why); otherwise
    /// as acquire.
    Outcome takeOver(const std::string& like);
    /// Takes the lock on the existing file at `path` itself, which is neither made nor removed;
    /// CannotOpen when it cannot be opened for reading. Its descriptor stays open until release,
    /// which must come after everything else in the process has closed the file: closing a
    /// descriptor of a file drops the process's record locks on it. A file this process holds
    /// already is Busy without a second descriptor.
    Outcome acquireFile(const std::string& path);
    bool held() const { return m_fd >= 0; }
    /// Held shared only (after Unheld): another instance is kept out, but this one must not write.
    bool shared() const { return m_fd >= 0 && m_hold != Hold::Exclusive; }
    /// What kept the last takeOver from taking the lock file over.
    const Hindrance& hindrance() const { return m_hindrance; }
    /// Lets the lock go, removing a lock file of its own; nothing when none is held.
    void release() noexcept;

    /// Removes the drafts of the lock file `path` and of its takeover guard that a process of
    /// this machine killed while making them left beside it (platform::FileDraft): drafts being
    /// made, another machine's, and those this user cannot remove stay.
    static void removeLeftoverDrafts(const std::string& path);

private:
    enum class Kind { LockFile, TheFile };
    enum class Hold { Exclusive, Shared, Open };  // Open: there, not yet held
    Outcome lock(int fd, const std::string& path, Kind kind);
    Outcome holdShared(bool waitForTakers);
    Outcome acquireGuard(const std::string& path, const std::string& like);
    bool stillAtPath() const;

    int m_fd = -1;
    bool m_own = false;  // a lock file of its own, or a guard left over, removed when let go
    Hold m_hold = Hold::Exclusive;
    std::string m_path;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    Hindrance m_hindrance;
};

}  // namespace dbfile
