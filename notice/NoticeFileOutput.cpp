#include "notice/NoticeFileOutput.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace notice {
namespace {

// What comes between a target's name and the characters mkstemp makes up, in its temporary file's.
constexpr std::string_view kPartMark = ".part";
constexpr std::size_t kMadeUp = 6;

// The target whose temporary file is named `name`, "" when it is none: "<target>.part" and six
// letters or digits.
std::string_view targetOf(std::string_view name)
{
    if (name.size() <= kPartMark.size() + kMadeUp)
        return {};
    const std::string_view madeUp = name.substr(name.size() - kMadeUp);
    name.remove_suffix(kMadeUp);
    const auto letterOrDigit = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    if (!name.ends_with(kPartMark) || !std::all_of(madeUp.begin(), madeUp.end(), letterOrDigit))
        return {};
    name.remove_suffix(kPartMark.size());
    return name;
}

// Whether the open file `fd` is still the file named `path`.
bool isAt(int fd, const std::string& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// flock's refusal of a lock another holds; the SMB client gives it as EACCES.
bool heldByAnother(int error)
{
    return error == EWOULDBLOCK || error == EAGAIN || error == EACCES;
}

}  // namespace

NoticeFileOutput::~NoticeFileOutput()
{
    abandon();
}

bool NoticeFileOutput::open(const std::string& path, std::string& error)
{
    abandon();
    m_path = path;
    int fd = -1;
    errno = EAGAIN;
    for (int tries = 0; fd < 0 && tries < 8; ++tries) {
        m_temp = path + std::string(kPartMark) + std::string(kMadeUp, 'X');
        fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
        if (fd < 0)
            break;
        // Held while it exists, so that removeLeftovers tells it from the file of a writer killed
        // meanwhile. One removed before it was held, or held by such a remover, is made anew; where
        // the file system keeps no locks it goes unheld, and no remover removes it.
        const bool removing = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && heldByAnother(errno);
        if (removing || !isAt(fd, m_temp)) {
            if (isAt(fd, m_temp))
                ::unlink(m_temp.c_str());
            ::close(fd);
            fd = -1;
            errno = EAGAIN;
        }
    }
    if (fd >= 0)
        ::fchmod(fd, 0644);  // as an ordinary file, not the private mode of a temporary one
    // The stream has a descriptor of its own: the lock stays held after it is closed, until the
    // file is in place.
    const int written = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (written < 0 || !(m_file = fdopen(written, "wb"))) {
        error = "Cannot write " + path + ": " + std::strerror(errno);
        if (written >= 0)
            ::close(written);
        if (fd >= 0) {
            ::unlink(m_temp.c_str());
            ::close(fd);
        }
        m_temp.clear();
        return false;
    }
    m_held = fd;
    // Written in large pieces: a large export then costs few calls to the system.
    m_buffer.resize(std::size_t(1) << 20);
    std::setvbuf(m_file, m_buffer.data(), _IOFBF, m_buffer.size());
    m_replaced = 0;
    m_failed = false;
    return true;
}

void NoticeFileOutput::writeLine(const std::string& text)
{
    if (!m_file)
        return;
    std::size_t replaced = 0;
    const std::string bytes = platform::utf8ToCp1252(text, &replaced);
    m_replaced += replaced;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size() || std::fwrite("\r\n", 1, 2, m_file) != 2)
        m_failed = true;
}

bool NoticeFileOutput::commit(std::string& error, bool replace, bool* taken)
{
    if (taken)
        *taken = false;
    if (!m_file && m_temp.empty()) {
        error = "Nothing to write";
        return false;
    }
    if (m_file) {
        const bool written = !m_failed && std::fflush(m_file) == 0 && ::fsync(fileno(m_file)) == 0;
        const int err = errno;
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!written || !closed) {
            error = "Cannot write " + m_path + ": " + std::strerror(written ? errno : err);
            abandon();
            return false;
        }
    }
    // A new file is linked into place, which fails rather than replace one that appeared.
    const bool placed = replace ? std::rename(m_temp.c_str(), m_path.c_str()) == 0
                                : ::link(m_temp.c_str(), m_path.c_str()) == 0 && ::unlink(m_temp.c_str()) == 0;
    if (!placed) {
        const int err = errno;
        error = "Cannot write " + m_path + ": " + std::strerror(err);
        if (err == EEXIST && taken) {
            *taken = true;  // the written file stays, for another name
            return false;
        }
        abandon();
        return false;
    }
    m_temp.clear();
    ::close(m_held);
    m_held = -1;
    return true;
}

void NoticeFileOutput::abandon()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        std::remove(m_temp.c_str());  // while still held
        m_temp.clear();
    }
    if (m_held >= 0) {
        ::close(m_held);
        m_held = -1;
    }
}

void NoticeFileOutput::removeLeftovers(const std::string& folder,
                                       const std::function<bool(std::string_view)>& isTarget)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        const std::string_view target = targetOf(name);
        std::error_code typeError;
        if (target.empty() || !isTarget(target) || entry->symlink_status(typeError).type() != fs::file_type::regular)
            continue;
        const std::string part = entry->path().string();
        const int fd = ::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        // A shared lock is refused while its writer holds it, in a network folder too, and held it
        // keeps a writer who has only just made the file from holding it: that one makes another.
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) == 0 &&
            isAt(fd, part))
            ::unlink(part.c_str());
        ::close(fd);
    }
}

}  // namespace notice
