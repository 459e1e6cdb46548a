#pragma once

#include <string>

namespace database {

/// The extended attribute that holds a file's access control list.
inline constexpr const char* kAccessAclAttribute = "system.posix_acl_access";

/// Gives the open file `fd` the extended attributes of the file at `from`, its access control
/// list among them, and no others: the file then has the access `from` has, as writing into
/// `from` would have kept it. Attributes of the "security." kind are left to the system, which
/// labels every new file itself. False when one cannot be read or given, `failed` naming it
/// ("" when the list itself could not be read) and errno saying why.
[[nodiscard]] bool copyExtendedAttributes(const std::string& from, int fd, std::string& failed);

}  // namespace database
