#pragma once

#include <cstdint>
#include <string>

// What a database file is on disk, asked before anything opens it.
namespace dbfile {

/// The file that `path` names, whatever path leads to it: symbolic links (to the file or to a
/// folder above it) and a relative spelling resolved. For a file that does not exist yet, its
/// folder resolved and its name.
std::string resolvedPath(const std::string& path);

/// A database file as this user finds it: what kind of file it is, how many names it has, the
/// file system under it and what of it can be written.
struct DbFile {
    enum class Kind { Missing, Regular, Folder, Fifo, Device, Socket };

    std::string file;               // the file the path leads to
    Kind kind = Kind::Missing;
    std::uint64_t links = 0;        // its hard links
    bool mountedElsewhere = false;  // a bind mount shows it under another name too
    bool emulatedFlock = false;     // NFS or SMB, where flock is a byte-range lock on the whole file
    bool fileWritable = false;      // by this user; read-only media count as not
    bool owned = false;             // this user's own
    int folderUnwritable = 0;       // why this user may not write its folder, where the engine
                                    // makes its log and an import the new file (errno); 0 when
                                    // they may
    std::string unwritableLog;      // its "-wal" or "-shm", there and not writable by this user
    int unreachable = 0;            // why the path leads to no file that can be asked (errno): a
                                    // folder above it this user cannot search, a name too long

    /// "<file>-lock", the lock file beside it.
    std::string lockFile() const { return file + "-lock"; }
    /// Whether the file has a name besides the one it was asked by.
    bool hasOtherNames() const { return links > 1 || mountedElsewhere; }
    /// Whether its own lock is taken: a regular file on a file system that keeps flock apart
    /// from the engine's byte-range locks.
    bool lockTheFile() const { return kind == Kind::Regular && !emulatedFlock; }
    /// Whether an import by this user may replace it: none there, or this user's own (read-only
    /// to them or not), or one they may write.
    bool replaceable() const { return kind != Kind::Regular || owned || fileWritable; }
    /// Whether this user may write its folder.
    bool folderWritable() const { return folderUnwritable == 0; }
    /// Whether this user can write it, its folder and its log, and it has one name.
    bool writable() const { return fileWritable && folderWritable() && unwritableLog.empty() && !hasOtherNames(); }
};

/// Asks the file `path` leads to what it is; never opens it.
DbFile examineDbFile(const std::string& path);

/// A format that a database file's first bytes show.
enum class Format {
    Other,      // none of these: an SQLite file, or anything else
    AccessJet,  // Microsoft Access 2003 and earlier
    AccessAce,  // Microsoft Access 2007 and later
};

/// The format of the regular file `db` found, from its first bytes, which are only read: its
/// times but for the last access stay as they were. Other for any other kind of file, and for
/// one this user cannot read.
Format formatOf(const DbFile& db);

}  // namespace dbfile
