/*
 * Mounts a tmpfs of a chosen size, and optionally a chosen inode count, on a TempDir folder. When
 * mounting or remounting read-only fails, m_why keeps the errno text. The destructor detaches the
 * mount before the TempDir member removes the folder. leaveFree shapes free space by growing or
 * truncating a single filler file, measured through statvfs.
 */
#include "SmallFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

SmallFileSystem::SmallFileSystem(std::size_t bytes, std::size_t files)
{
    // For example, bytes 1048576 and files 10 give "size=1048576,mode=0777,nr_inodes=10"; with
    // files 0 the inode option is left off.
    const std::string options =
        "size=" + std::to_string(bytes) + ",mode=0777" + (files > 0 ? ",nr_inodes=" + std::to_string(files) : "");
    m_mounted = ::mount("tmpfs", m_dir.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!m_mounted)
        m_why = std::string("cannot mount a file system here: ") + std::strerror(errno) +
                (::geteuid() != 0 ? " (mounting needs root)" : "");
}

bool SmallFileSystem::makeReadOnly()
{
    if (!m_mounted)
        return false;
    if (::mount(nullptr, m_dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0)
        return true;
    m_why = std::string("cannot make the file system read-only: ") + std::strerror(errno);
    return false;
}

SmallFileSystem::~SmallFileSystem()
{
    // MNT_DETACH unmounts even while files are still open, so TempDir can then remove the folder.
    if (m_mounted)
        ::umount2(m_dir.path().c_str(), MNT_DETACH);
}

std::size_t SmallFileSystem::freeBytes() const
{
    struct statvfs s {};
    if (::statvfs(m_dir.path().c_str(), &s) != 0)
        return 0;
    // Blocks available to unprivileged writers multiplied by the fragment size.
    return std::size_t(s.f_bavail) * s.f_frsize;
}

void SmallFileSystem::leaveFree(std::size_t bytes) const
{
    const int fd = ::open((m_dir.path() / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    // Room beyond what is free comes from the filler.
    struct stat filled {};
    // Example: 100 bytes free, 300 wanted, and a 1000-byte filler, so the filler is truncated to
    // 800 to release the 200-byte shortfall.
    if (const std::size_t free = freeBytes(); free < bytes && ::fstat(fd, &filled) == 0) {
        const std::size_t size = std::size_t(filled.st_size);
        if (::ftruncate(fd, off_t(size > bytes - free ? size - (bytes - free) : 0)) != 0)
            return (void)::close(fd);
    }
    const std::vector<char> block(4096, 'f');
    // Each write is at most 4096 bytes and never more than the excess, and a failing write ends
    // the loop.
    for (std::size_t free = freeBytes(); free > bytes; free = freeBytes()) {
        const std::size_t n = std::min(block.size(), free - bytes);
        if (::write(fd, block.data(), n) <= 0)
            break;
    }
    ::close(fd);
}

}  // namespace testing_support
