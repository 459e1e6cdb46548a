/*
 * Switches the process to a test user, or does nothing for root or the current user.
 */
#include "TeamMembers.h"

#include <grp.h>
#include <unistd.h>

namespace testing_support {

bool become(const User& user)
{
    // Groups and gid are set before uid, because setuid drops the right to change them.
    return user.uid == 0 || user.uid == ::geteuid() ||
           (::setgroups(user.groups.size(), user.groups.data()) == 0 && ::setgid(user.gid) == 0 &&
            ::setuid(user.uid) == 0);
}

}  // namespace testing_support
