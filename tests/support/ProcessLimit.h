#pragma once

#include "support/ChildProcess.h"

#include <filesystem>
#include <functional>
#include <sys/types.h>

namespace testing_support {

/// The user a child runs as where it must not be root.
inline constexpr uid_t kNobody = 65534;

/// Runs `body` as runInChild does, in a child that can start neither a thread nor a process: as
/// the user nobody when the tests run as root (whom the limit does not bind), else as the one
/// running them, under a process limit (RLIMIT_NPROC) of one. A child that can start a thread all
/// the same says so and ends with status 2, before `body`.
ChildResult runUnderProcessLimit(const std::function<void()>& body);

/// Runs `checks`, assertions of the running test, in such a child: what they find there, and a
/// child that could start a thread all the same, fails the running test.
void checkUnderProcessLimit(const std::function<void()>& checks);

/// Runs `checks` as two rows of the running test: here, where threads are to be had, then in a
/// child under the process limit, where none is.
void checkWithAndWithoutThreads(const std::function<void()>& checks);

/// Gives `path` and everything in it to the user that child runs as (nothing to do unless the
/// tests run as root); false when it cannot.
[[nodiscard]] bool handToLimitedChild(const std::filesystem::path& path);

}  // namespace testing_support
