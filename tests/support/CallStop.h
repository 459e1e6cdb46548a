#pragma once

#include <filesystem>

namespace testing_support {

// Makes this process stop itself (SIGSTOP) at a moment of its file calls, so that a test finds it
// there and changes what it meets next before letting it go on (SIGCONT), or kills it (SIGKILL),
// which leaves what a kill at that moment leaves. The test program's own link, linkat and lstat
// come before the C library's for every caller in it, the code under test included. Meant for a
// child process; each stop comes once, one of each kind armed at a time.

enum class Moment { Before, After };

/// Stops at the next link of a file into `folder` (link, or linkat from a name or a descriptor),
/// before the link is made or once it was tried: between making a file under a name of its own,
/// or none, and linking it into place, or just after.
void stopAtNextLinkInto(const std::filesystem::path& folder, Moment moment = Moment::Before);

/// Stops at the next lstat of `path`, before it is asked.
void stopAtNextLookAt(const std::filesystem::path& path);

}  // namespace testing_support
