#pragma once

#include <string>
#include <vector>

namespace dbfile {

/// The extended attribute that holds a file's access control list.
inline constexpr const char* kAccessAclAttribute = "system.posix_acl_access";

/// An extended attribute that a new file could not be given as the file it stands for has it.
struct AttributeNotKept {
    std::string name;    // "user.team"; "" when the names of the attributes could not be read
    std::string reason;  // the system's text ("No space left on device")
};

/// Gives the open file `fd` the extended attributes of the file at `from` and no others: the
/// file then has the access `from` has, as writing into `from` would have kept it. Attributes
/// of the "security." kind are left to the system, which labels every new file itself. Only
/// the access control list must come: false with errno when it cannot be read or given. Every
/// other attribute that cannot be read or given, or that `fd` has and `from` lacks and cannot
/// be taken away, is added to `notKept`, and the others are still given.
[[nodiscard]] bool copyExtendedAttributes(const std::string& from, int fd, std::vector<AttributeNotKept>& notKept);

}  // namespace dbfile
