#pragma once

#include "database/file/ExtendedAttributes.h"

#include <string>
#include <sys/types.h>
#include <system_error>
#include <vector>

// What a file on disk is to this user: who may write it, and the access one file gives another.
namespace dbfile {

/// Why this user may not write the file or folder at `path` (errno), read-only media counted; 0
/// when they may.
int unwritable(const std::string& path);

/// Whether this user is one of the members of the group `gid`.
bool memberOf(gid_t gid);

/// Gives the open file `fd` the permission bits of the file `like` and its group where this
/// user may set it (its owner too for root), as the engine gives its log those of the database:
/// whoever may write the one may write the other. Nothing when `like` is "" or not there.
void takeAccessOf(int fd, const std::string& like);

/// The part of a file's access that another file could not be given.
enum class AccessPart { None, OwnerAndGroup, Group, AccessControlList, PermissionBits };

/// Gives the open file `fd`, which is to take the place of the file at `path`, that file's
/// access: its permission bits and its group where this user is a member of it (its owner too
/// for root), as cp onto it keeps them, its access control list and other extended attributes,
/// as writing into it keeps them, and its owner's reading and writing. The part that could not
/// be given, `ec` saying why (None with `ec` set: the file at `path` could not be asked); the
/// other extended attributes that could not be given go into `notKept` and stop nothing.
AccessPart giveAccessOf(int fd, const std::string& path, std::vector<AttributeNotKept>& notKept,
                        std::error_code& ec);

}  // namespace dbfile
