/*
 * Reads the clock, the user and the file system for the rest of the program. now gives the local
 * time, and the date and time formats pad its fields with zeros. loginName falls back from the
 * login record to USER to the account entry. fileExists turns any error into false.
 */
#include "platform/SystemInfo.h"

#include "platform/NumberText.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <ctime>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

DateTime now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, so both are shifted: tm_mon 0 gives month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour, local.tm_min, local.tm_sec};
}

std::string shortDate(const DateTime& when)
{
    return padded(when.year, 4) + "-" + padded(when.month, 2) + "-" + padded(when.day, 2);
}

std::string shortTime(const DateTime& when)
{
    return padded(when.hour, 2) + ":" + padded(when.minute, 2) + ":" + padded(when.second, 2);
}

std::string loginName()
{
    char buf[256] = {};
    // An empty name from getlogin_r counts as none and falls through to USER.
    if (getlogin_r(buf, sizeof buf) == 0 && buf[0] != '\0')
        return buf;
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    // A service or a container has neither: the account's own name.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return {};
}

bool fileExists(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace platform
