#pragma once

#include <filesystem>

namespace testing_support {

/// Makes this process stop itself (SIGSTOP) at its next link of a file into `folder`, before the
/// link is made, so that a test finds it at that moment, between making a file under a name of
/// its own and linking it into place: killed then (SIGKILL) it leaves what a kill at that moment
/// leaves; let go on (SIGCONT) it links as it would have. The test program's own link comes
/// before the C library's for every caller in it, the code under test included. Meant for a
/// child process; one folder at a time.
void stopAtNextLinkInto(const std::filesystem::path& folder);

}  // namespace testing_support
