#pragma once

#include "database/file/ExtendedAttributes.h"
#include "database/file/FileAccess.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace dbfile {

/// Copies the file's bytes into the open file `out` and flushes them to the disk; on failure `ec`
/// holds the system's own reason (a full disk is "No space left on device") and `out` may be
/// left partly written.
void copyInto(const std::filesystem::path& from, int out, std::error_code& ec);

/// How a copy took a file's place, or why it did not.
struct Replaced {
    std::string file;                        // the file replaced or made, symbolic links resolved
    std::error_code error;                   // why it was not; clear when it was
    AccessPart notGiven = AccessPart::None;  // the part of the old file's access the copy lacked
    std::vector<AttributeNotKept> notKept;   // the old file's other attributes it does without
};

/// Puts a copy of the file `source` where `path` leads (the file a symbolic link names, not the
/// link): made beside it as a draft (platform::FileDraft), flushed to the disk, given the access of
/// a file it replaces (giveAccessOf) and renamed into its place. The journal of a file replaced
/// ("-wal", "-shm", "-journal") is set aside first, so that it is never replayed onto the copy nor
/// lost while that file stays, and removed once the copy is in place; when the copy cannot take the
/// file's place, the file is left as it was with its journal.
Replaced replaceWithCopy(const std::filesystem::path& source, const std::string& path);

/// Removes the drafts of copies of the file `file` that a process of this machine killed while
/// making them left beside it (platform::FileDraft::removeLeftovers).
void removeLeftoverCopies(const std::string& file);

}  // namespace dbfile
