/*
 * Replaces a file with a byte copy of another. copyInto streams the source into a draft's
 * descriptor and flushes it. replaceWithCopy then gives the draft the old file's access, renames
 * the old journals aside, places the draft, and finally removes those journals or, when a step
 * failed, renames them back. removeLeftoverCopies clears drafts of one target name left in its
 * folder.
 */
#include "database/file/FileReplace.h"

#include "database/file/DbFile.h"
#include "platform/FileDraft.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dbfile {

void copyInto(const std::filesystem::path& from, int out, std::error_code& ec)
{
    ec.clear();
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        ec.assign(errno, std::generic_category());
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
        // A write may take fewer bytes than asked; the loop resumes at offset done until all n
        // bytes are written, retrying on EINTR.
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
    // Flushes only when every byte was written; `out` stays open for the caller.
    if (!ec && ::fsync(out) != 0)
        ec.assign(errno, std::generic_category());
    ::close(in);
}

Replaced replaceWithCopy(const std::filesystem::path& source, const std::string& path)
{
    namespace fs = std::filesystem;
    Replaced r;
    r.file = resolvedPath(path);
    const fs::path target(r.file);
    // The process id keeps set-aside names of two processes apart, e.g. "-wal.old.1234".
    const std::string mine = "." + std::to_string(::getpid());
    std::error_code& ec = r.error;
    platform::FileDraft copy;
    if (copy.make(r.file, 0666))
        copyInto(source, copy.fd(), ec);
    else
        ec.assign(errno, std::generic_category());
    std::error_code none;
    // Access is given only when a regular file already stands at the target.
    if (!ec && fs::is_regular_file(target, none))
        r.notGiven = giveAccessOf(copy.fd(), r.file, r.notKept, ec);
    std::vector<std::pair<std::string, std::string>> aside;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string journal = r.file + suffix;
        std::error_code absent;  // a file that is not there is no error here
        // symlink_status counts a link journal as present even when dangling.
        if (!ec && fs::exists(fs::symlink_status(journal, absent))) {
            fs::rename(journal, journal + ".old" + mine, ec);
            if (!ec)
                aside.emplace_back(journal, journal + ".old" + mine);
        }
    }
    if (!ec && !copy.place(r.file, true))
        ec.assign(errno, std::generic_category());
    std::error_code ignored;
    // On failure each journal returns to its name, so the old file keeps it.
    for (const auto& [journal, setAside] : aside) {
        if (ec)
            fs::rename(setAside, journal, ignored);
        else
            fs::remove(setAside, ignored);
    }
    if (ec)
        r.notKept.clear();  // the copy goes with its draft
    return r;
}

void removeLeftoverCopies(const std::string& file)
{
    const std::filesystem::path path(file);
    const std::string name = path.filename().string();
    platform::FileDraft::removeLeftovers(path.parent_path().string(),
                                         [&](std::string_view target) { return target == name; });
}

}  // namespace dbfile
