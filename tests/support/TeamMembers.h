#pragma once

#include <sys/types.h>
#include <vector>

namespace testing_support {

// Users of this machine for the tests; no account is needed to be one.
struct User {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};
inline constexpr gid_t kTeam = 60000;                   // a group that shares a folder
inline const User kRoot{0, 0, {0}};
inline const User kNobody{65534, 65534, {65534}};
inline const User kAnna{60001, 60001, {kTeam}};         // two members of the team, each with a group of her own
inline const User kBruno{60002, 60002, {kTeam}};
inline const User kCarla{60003, 60003, {kTeam}};        // a third member

/// Becomes `user` in this (child) process; false when it cannot. Root stands for the runner.
bool become(const User& user);

}  // namespace testing_support
