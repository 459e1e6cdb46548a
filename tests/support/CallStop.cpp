#include "CallStop.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string s_linkFolder;  // with a trailing "/"; "" when no link stops
testing_support::Moment s_linkMoment = testing_support::Moment::Before;
std::string s_lookAt;      // "" when no lstat stops
thread_local bool t_inside = false;  // in a hook, whose own calls never stop

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The folder a link named `to`, relative to the folder `dir` is open on, goes into, as the
// stop's folders are written.
std::string folderOf(int dir, const char* to)
{
    std::filesystem::path path(to);
    if (path.is_relative() && dir != AT_FDCWD) {
        char link[64], target[PATH_MAX];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        path = std::filesystem::path(std::string(target, n > 0 ? std::size_t(n) : 0)) / path;
    }
    std::error_code ec;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec).parent_path(), ec).string() + "/";
}

// Whether the link named `to` is the one to stop at; the stop is then disarmed.
bool stopsAtLink(int dir, const char* to)
{
    if (s_linkFolder.empty() || t_inside)
        return false;
    t_inside = true;
    const bool stops = folderOf(dir, to) == s_linkFolder;
    t_inside = false;
    if (stops)
        s_linkFolder.clear();
    return stops;
}

// Stops this process, keeping errno for the call it stops in.
void stopHere()
{
    const int e = errno;
    ::raise(SIGSTOP);
    errno = e;
}

template <class Call>
int linkStopping(int dir, const char* to, Call call)
{
    const bool stops = stopsAtLink(dir, to);
    const testing_support::Moment moment = s_linkMoment;
    if (stops && moment == testing_support::Moment::Before)
        stopHere();
    const int rc = call();
    if (stops && moment == testing_support::Moment::After)
        stopHere();
    return rc;
}

}  // namespace

extern "C" int link(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("link");
    return linkStopping(AT_FDCWD, to, [&] { return real(from, to); });
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return linkStopping(toDir, to, [&] { return real(fromDir, from, toDir, to, flags); });
}

extern "C" int lstat(const char* path, struct stat* buf)
{
    static const auto real = next<int (*)(const char*, struct stat*)>("lstat");
    if (!s_lookAt.empty() && !t_inside && s_lookAt == path) {
        s_lookAt.clear();
        stopHere();
    }
    return real(path, buf);
}

namespace testing_support {

void stopAtNextLinkInto(const std::filesystem::path& folder, Moment moment)
{
    s_linkFolder = std::filesystem::weakly_canonical(folder).string() + "/";
    s_linkMoment = moment;
}

void stopAtNextLookAt(const std::filesystem::path& path)
{
    s_lookAt = path.string();
}

}  // namespace testing_support
