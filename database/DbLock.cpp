/*
 * Checks a database path before it is opened or replaced, and takes its locks. lockDB refuses
 * anything that is neither a regular file nor missing. When replacing, it also refuses a file or
 * folder this user cannot write. It then clears leftovers, acquires the lock file through
 * lock.name (trying to take over a leftover it finds unheld), and finally locks the database file
 * itself through lockTheFile. Outcomes that still allow reading set readOnlyNote instead of
 * refusing; each refusal is reported under the caller's procedure name and yields false.
 */
#include "database/DbLock.h"

#include "database/NoticeOperation.h"
#include "database/file/FileReplace.h"
#include "database/sqlite/Error.h"
#include "notice/FieldUtils.h"
#include "platform/Report.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace database {
namespace {

// Returns false so that every refusal can be returned directly by its caller.
bool refuse(int number, const std::string& text, const std::string& procedure, platform::Report& report)
{
    reportErr(number, procedure, text, report);
    return false;
}

// Reported with the busy code, unlike every other refusal here, which uses the can't-open code.
bool refuseBusy(const std::string& path, const std::string& procedure, platform::Report& report)
{
    return refuse(db::kErrBusy,
                  "The database " + path + " is open in another instance of the program. Close it there first.",
                  procedure, report);
}

// Why the lock file cannot be opened, `error` being the system's reason.
std::string unopenableLock(const std::string& lockFile, const std::string& path, int error)
{
    // Filesystem errors go into ec and are ignored; only a symbolic link whose target is missing
    // gets its own text, and everything else gets the system's reason.
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(lockFile, ec))) {
        const auto target = std::filesystem::read_symlink(lockFile, ec);
        if (!std::filesystem::exists(lockFile, ec))
            return "The lock file " + lockFile + " is a symbolic link to " + target.string() +
                   ", which does not exist.";
    }
    return "The lock file " + lockFile + " cannot be opened (" + std::strerror(error) +
           "): it may be another user's, who has the database " + path + " open.";
}

// A lock file's note, `why` it is out of reach, for a database opened read-only.
std::string readOnlyUntilDeleted(const std::string& why, const std::string& lockFile)
{
    return why + " The database is opened read-only; if nobody has it open, deleting " + lockFile +
           " lets it be written.";
}

// Why a leftover lock file was not taken over, with the system's reason from the step named.
std::string notTakenOver(const dbfile::FileLock::Hindrance& hindrance)
{
    const std::string reason = std::string(" (") + std::strerror(hindrance.error) + ").";
    const char* guardCannot = nullptr;
    // None and Remove both mean the leftover itself could not be removed; the other steps name the
    // guard file and whether it could not be made, opened or locked.
    switch (hindrance.step) {
    case dbfile::FileLock::Step::None:
    case dbfile::FileLock::Step::Remove:
        return "nor can you remove it" + reason;
    case dbfile::FileLock::Step::MakeGuard:
        guardCannot = "made";
        break;
    case dbfile::FileLock::Step::OpenGuard:
        guardCannot = "opened";
        break;
    case dbfile::FileLock::Step::LockGuard:
        guardCannot = "locked";
        break;
    }
    return "nor can you take it over: " + hindrance.file + ", which lets one instance at a time take it over, cannot be " +
           guardCannot + reason;
}

// Whether `error`, from asking whether a folder may be written, says it may not: neither by
// this user nor, on read-only media, by anyone.
bool folderRefused(int error)
{
    // EROFS means read-only media, which no owner can change, so unwritableFolder leaves out the
    // advice to ask the folder's owner.
    return error == EACCES || error == EPERM || error == EROFS;
}

// Why the database at `path` cannot be made where an import would make it, and what to do.
std::string unwritableFolder(const DbFile& db, const std::string& path)
{
    const std::string folder = std::filesystem::path(db.file).parent_path().string();
    // An existing regular file "cannot be replaced"; anything else "cannot be made".
    return "The database " + path + (db.kind == DbFile::Kind::Regular ? " cannot be replaced" : " cannot be made") +
           ": you may not write its folder " + folder + " (" + std::strerror(db.folderUnwritable) +
           "), where the new database is made. Import the file into a folder you may write" +
           (db.folderUnwritable == EROFS ? "." : ", or ask the owner of " + folder + " to let you write it.");
}

}  // namespace

// Missing and Regular both give null, which lets isFileOrMissing pass them; every other kind gets
// a name for the message.
const char* otherKind(const DbFile& db)
{
    switch (db.kind) {
    case DbFile::Kind::Missing:
    case DbFile::Kind::Regular:
        return nullptr;
    case DbFile::Kind::Folder:
        return "a folder";
    case DbFile::Kind::Fifo:
        return "a FIFO (a named pipe)";
    case DbFile::Kind::Device:
        return "a device";
    case DbFile::Kind::Socket:
        return "a socket";
    }
    return nullptr;
}

std::string readOnlyNote(const DbFile& db, const std::string& path)
{
    std::string note;
    // A file or folder this user cannot write is read-only for a plain reason, so no note is
    // needed.
    if (!db.fileWritable || !db.folderWritable())
        return note;  // plainly read-only
    if (db.hasOtherNames()) {
        // Hard links are counted when there is more than one; otherwise the other name must come
        // from a mount.
        note = "The database " + path + " has more than one name (" +
               (db.links > 1 ? std::to_string(db.links) + " hard links" : std::string("a mount shows it elsewhere too")) +
               "). The log of its latest changes is kept beside the name it is opened by, in " + db.file +
               "-wal, where opening it by another name would miss them or write over them. It is opened read-only: "
               "copy it to a file of its own and correct that copy.";
    }
    // The two notes can both apply and are joined with a space.
    if (!db.unwritableLog.empty()) {
        note += std::string(note.empty() ? "" : " ") + "The database " + path + " is opened read-only: its log file " +
                db.unwritableLog + " cannot be written by you. It goes once a user who can write it opens and "
                "closes the database.";
    }
    return note;
}

bool isFileOrMissing(const DbFile& db, const std::string& path, const std::string& procedure,
                     platform::Report& report)
{
    // A path that could not be examined for a reason other than not existing is refused with that
    // reason, before its kind is considered.
    if (db.unreachable != 0)
        return refuse(db::kErrCantOpen,
                      "The database " + path + " cannot be reached (" + std::strerror(db.unreachable) + ").", procedure,
                      report);
    const char* what = otherKind(db);
    return !what ||
           refuse(db::kErrCantOpen, "The database " + path + " is " + what + ", not a database file.", procedure, report);
}

bool lockTheFile(const DbFile& db, const std::string& path, dbfile::FileLock& lock, const std::string& procedure,
                 platform::Report& report)
{
    // When the file needs no lock of its own, this succeeds without holding anything.
    if (!db.lockTheFile())
        return true;
    switch (lock.acquireFile(db.file)) {
    case dbfile::FileLock::Outcome::Held:
        return true;
    case dbfile::FileLock::Outcome::Busy:
        return refuseBusy(path, procedure, report);
    // These outcomes fall through to the generic refusal below, which gives errno as acquireFile
    // left it.
    case dbfile::FileLock::Outcome::CannotOpen:
    case dbfile::FileLock::Outcome::ReadOnlyFolder:  // never for a file itself
    case dbfile::FileLock::Outcome::Unheld:
        break;
    case dbfile::FileLock::Outcome::Failed:
        return refuse(db::kErrCantOpen,
                      "The database " + db.file + " cannot be locked (" + std::strerror(errno) +
                          "). Without a lock, another instance of the program could change it at the same time, "
                          "so it is not opened.",
                      procedure, report);
    }
    return refuse(db::kErrCantOpen, path + ": " + std::strerror(errno), procedure, report);
}

bool lockDB(const DbFile& db, const std::string& path, DbLock& lock, const std::string& procedure,
            platform::Report& report, LockFor purpose)
{
    if (!isFileOrMissing(db, path, procedure, report))
        return false;
    // Asked before the question whether to replace it, which a Yes could not honour.
    if (purpose == LockFor::Replacing && !db.replaceable())
        return refuse(db::kErrCantOpen,
                      "You may only read the database " + path +
                          ": it is another user's and you may not write it, so it cannot be replaced.",
                      procedure, report);
    // Only permission and read-only-media errors refuse here; any other error from the folder
    // check lets the replace go on.
    if (purpose == LockFor::Replacing && folderRefused(db.folderUnwritable))
        return refuse(db::kErrCantOpen, unwritableFolder(db, path), procedure, report);
    const std::string lockFile = db.lockFile();
    dbfile::FileLock::removeLeftoverDrafts(lockFile);
    // Leftover copies are cleared only before a replace.
    if (purpose == LockFor::Replacing)
        dbfile::removeLeftoverCopies(db.file);
    // Whoever may write the database may lock it; a database an import is still making has none.
    const std::string like = db.kind == DbFile::Kind::Regular ? db.file : std::string();
    // For an existing regular file, like passes that file's path; it is empty while an import is
    // still making the database.
    dbfile::FileLock::Outcome outcome = lock.name.acquire(lockFile, like);
    // When the takeover also comes back Unheld, control reaches the Unheld case below.
    if (outcome == dbfile::FileLock::Outcome::Unheld)
        outcome = lock.name.takeOver(like);  // a leftover, taken as a local disk lets it be taken
    switch (outcome) {
    case dbfile::FileLock::Outcome::Held:
    // A read-only folder, like a held lock, goes on to locking the file.
    case dbfile::FileLock::Outcome::ReadOnlyFolder:
        break;
    case dbfile::FileLock::Outcome::Busy:
        return refuseBusy(path, procedure, report);
    case dbfile::FileLock::Outcome::CannotOpen: {
        // errno is read at once, while it still holds the reason acquire left.
        const std::string why = unopenableLock(lockFile, path, errno);
        // A replace must hold the lock, so it is refused; an open goes on read-only with a note.
        if (purpose == LockFor::Replacing)
            return refuse(db::kErrCantOpen, why, procedure, report);
        // Nobody can hold the database against this instance's reads.
        lock.readOnlyNote = readOnlyUntilDeleted(why, lockFile);
        break;
    }
    case dbfile::FileLock::Outcome::Unheld: {
        // Held shared, it keeps every other instance out; this one may only read.
        const std::string why = "The lock file " + lockFile +
                                " is left over: no instance of the program holds it, but you may only read it, "
                                "and its network folder locks a file only for those who may write it; " +
                                notTakenOver(lock.name.hindrance());
        if (purpose == LockFor::Replacing) {
            // The lock may be held shared, so it is released before refusing; otherwise it would
            // keep other instances out.
            lock.name.release();
            return refuse(db::kErrCantOpen,
                          why + " If nobody has the database open, deleting " + lockFile + " lets it be replaced.",
                          procedure, report);
        }
        // The note is kept only when the database could otherwise be written; when it could not,
        // it opens read-only anyway and the note would add nothing.
        if (db.writable())
            lock.readOnlyNote = readOnlyUntilDeleted(why, lockFile);
        break;
    }
    case dbfile::FileLock::Outcome::Failed:
        return refuse(db::kErrCantOpen,
                      "The lock file " + lockFile + " cannot be locked (" + std::strerror(errno) +
                          "). Without a lock, another instance of the program could change the database " + path +
                          " at the same time, so it is not opened.",
                      procedure, report);
    }
    // The file's own lock is taken after the name's. When it fails, the name's lock is released
    // and the note cleared, so the caller is left holding neither.
    if (lockTheFile(db, path, lock.file, procedure, report))
        return true;
    lock.name.release();
    lock.readOnlyNote.clear();
    return false;
}

bool lockDB(const std::string& path, DbLock& lock, const std::string& procedure, platform::Report& report,
            LockFor purpose)
{
    // Examines the path first, then locks with what it found.
    return lockDB(dbfile::examineDbFile(path), path, lock, procedure, report, purpose);
}

}  // namespace database
