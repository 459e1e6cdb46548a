/*
 * Defines link() for the whole test program. Every call goes on to the next definition found
 * through dlsym, but the process first stops itself once when the target lies under the folder
 * given to stopAtNextLinkInto.
 */
#include "LinkStop.h"

#include <csignal>
#include <dlfcn.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::string s_folder;  // with a trailing "/"; "" when no link stops

}  // namespace

extern "C" int link(const char* from, const char* to)
{
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "link"));
    std::error_code ec;
    const std::string target =
        s_folder.empty() ? std::string() : std::filesystem::weakly_canonical(std::filesystem::absolute(to, ec), ec).string();
    if (!s_folder.empty() && target.compare(0, s_folder.size(), s_folder) == 0) {
        // Cleared before the stop, so only one link stops; after SIGCONT the real link runs.
        s_folder.clear();
        ::raise(SIGSTOP);
    }
    return real(from, to);
}

namespace testing_support {

void stopAtNextLinkInto(const std::filesystem::path& folder)
{
    s_folder = std::filesystem::weakly_canonical(folder).string() + "/";
}

}  // namespace testing_support
