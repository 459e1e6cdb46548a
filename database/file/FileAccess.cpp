#include "database/file/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbfile {

int unwritable(const std::string& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool memberOf(gid_t gid)
{
    if (gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(std::max(count, 0)));
    return count > 0 && ::getgroups(count, groups.data()) == count &&
           std::find(groups.begin(), groups.end(), gid) != groups.end();
}

void takeAccessOf(int fd, const std::string& like)
{
    struct stat from {};
    if (like.empty() || ::stat(like.c_str(), &from) != 0)
        return;
    if (::fchown(fd, ::geteuid() == 0 ? from.st_uid : uid_t(-1), from.st_gid) != 0) {
        // a group this user is no member of: the file keeps the user's own
    }
    ::fchmod(fd, from.st_mode & 0777);
}

AccessPart giveAccessOf(int fd, const std::string& path, std::vector<AttributeNotKept>& notKept,
                        std::error_code& ec)
{
    const auto notGiven = [&ec](AccessPart part) {
        ec.assign(errno, std::system_category());
        return part;
    };
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0)
        return notGiven(AccessPart::None);
    const bool root = ::geteuid() == 0;
    if ((root || memberOf(old.st_gid)) && ::fchown(fd, root ? old.st_uid : uid_t(-1), old.st_gid) != 0)
        return notGiven(root ? AccessPart::OwnerAndGroup : AccessPart::Group);
    if (!copyExtendedAttributes(path, fd, notKept))
        return notGiven(AccessPart::AccessControlList);
    // After the access control list, which sets the bits as well, so that the owner's reading and
    // writing go into it too.
    constexpr mode_t kOwnerWrites = S_IRUSR | S_IWUSR;
    if (::fchmod(fd, (old.st_mode & 0777) | kOwnerWrites) != 0)
        return notGiven(AccessPart::PermissionBits);
    ec.clear();
    return AccessPart::None;
}

}  // namespace dbfile
