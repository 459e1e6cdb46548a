#pragma once

#include "database/file/DbFile.h"
#include "database/file/FileLock.h"

#include <string>

namespace platform { class Report; }

// The locks that hold a database for this instance of the program, and what the user is told
// when a database cannot be held, replaced or written.
namespace database {

using dbfile::DbFile;

/// What a database file is when it is there but no file to open ("a FIFO"); nullptr otherwise.
const char* otherKind(const DbFile& db);

/// Why the database opens read-only where the file and its folder can be written, for the user
/// asking by `path`: more than one name, or a log this user cannot write; "" otherwise.
std::string readOnlyNote(const DbFile& db, const std::string& path);


// What holds a database for this instance of the program: a lock file beside it, which holds
// its name also while an import replaces the file, and the file itself, which holds it under
// every name a hard link gives it.
struct DbLock {
    dbfile::FileLock name;
    dbfile::FileLock file;
    std::string readOnlyNote;  // why it may be read but not written, the lock file being out of reach
};

/// What the locks are taken for: to replace the database (an import) or to open it.
enum class LockFor { Replacing, Opening };

/// Locks the database at `path` (which need not exist yet) for this instance of the program:
/// the lock file "<file>-lock" beside the file `path` resolves to, made with the database's
/// permission bits and group so that whoever may write the one may lock the other, and the file
/// when it exists and its file system keeps flock apart. A path that is there but no regular
/// file (a FIFO, a device, a folder) or that cannot be followed, a database another instance
/// holds, and a lock file that cannot be locked (a file system without locks) are refused
/// through reportErr titled with the procedure, naming it; false. A lock file that cannot be
/// opened (another user's, a dangling link) is refused too when replacing; when opening, the
/// database may still be read and the lock's readOnlyNote says why it cannot be written. A lock
/// file nobody holds that this user may only read, where flock is a byte-range lock (NFS, SMB),
/// is taken over where this user may remove it; else it is held shared, which keeps every other
/// instance out: replacing is refused, and opening reads the database, the readOnlyNote naming
/// the lock file where the database could otherwise be written. Where no lock file can be made
/// (a read-only folder) nobody can replace the database: true with the file's lock alone. A
/// database this user may not replace (another user's that they may only read), or whose
/// folder they may not write (read-only media too), where the new file would be made, is
/// refused when replacing, before any lock is taken. The drafts of its lock file that a
/// program killed while making them left are removed (FileLock::removeLeftoverDrafts), and
/// when replacing those of copies of the template an import killed while making them left
/// (dbfile::removeLeftoverCopies).
[[nodiscard]] bool lockDB(const std::string& path, DbLock& lock, const std::string& procedure,
                          platform::Report& report, LockFor purpose = LockFor::Replacing);
/// The same for a file already asked.
[[nodiscard]] bool lockDB(const DbFile& db, const std::string& path, DbLock& lock, const std::string& procedure,
                          platform::Report& report, LockFor purpose);

/// Whether the database at `path` is a regular file or none; a FIFO, a device or a folder is
/// refused through reportErr titled with the procedure, naming what it is, and a path that
/// cannot be followed with the system's reason.
[[nodiscard]] bool isFileOrMissing(const DbFile& db, const std::string& path, const std::string& procedure,
                                   platform::Report& report);

/// Takes the lock of the existing database file itself, which `path` names, where its file
/// system keeps flock apart; a file another instance holds is refused as by lockDB.
[[nodiscard]] bool lockTheFile(const DbFile& db, const std::string& path, dbfile::FileLock& lock,
                               const std::string& procedure, platform::Report& report);

}  // namespace database
