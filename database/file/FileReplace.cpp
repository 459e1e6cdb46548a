#include "database/file/FileReplace.h"

#include "database/file/DbFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dbfile {

void copyFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)
{
    ec.clear();
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        ec.assign(errno, std::generic_category());
        return;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ec.assign(errno, std::generic_category());
        ::close(in);
        return;
    }
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ec.assign(errno, std::generic_category());
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf.data() + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                ec.assign(errno, std::generic_category());
                break;
            }
            done += w;
        }
        if (ec)
            break;
    }
    if (!ec && ::fsync(out) != 0)
        ec.assign(errno, std::generic_category());
    if (::close(out) != 0 && !ec)
        ec.assign(errno, std::generic_category());
    ::close(in);
}

Replaced replaceWithCopy(const std::filesystem::path& source, const std::string& path)
{
    namespace fs = std::filesystem;
    Replaced r;
    r.file = resolvedPath(path);
    const fs::path target(r.file);
    const std::string mine = "." + std::to_string(::getpid());
    fs::path temp = target;
    temp += ".tmp" + mine;
    std::error_code& ec = r.error;
    copyFile(source, temp, ec);
    std::error_code none;
    if (!ec && fs::is_regular_file(target, none)) {
        const int copy = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (copy < 0) {
            ec.assign(errno, std::system_category());
        } else {
            r.notGiven = giveAccessOf(copy, r.file, r.notKept, ec);
            ::close(copy);
        }
    }
    std::vector<std::pair<std::string, std::string>> aside;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string journal = r.file + suffix;
        std::error_code absent;  // a file that is not there is no error here
        if (!ec && fs::exists(fs::symlink_status(journal, absent))) {
            fs::rename(journal, journal + ".old" + mine, ec);
            if (!ec)
                aside.emplace_back(journal, journal + ".old" + mine);
        }
    }
    if (!ec)
        fs::rename(temp, target, ec);
    std::error_code ignored;
    for (const auto& [journal, setAside] : aside) {
        if (ec)
            fs::rename(setAside, journal, ignored);
        else
            fs::remove(setAside, ignored);
    }
    if (ec) {
        fs::remove(temp, ignored);
        r.notKept.clear();
    }
    return r;
}

}  // namespace dbfile
