#include "database/file/DbFile.h"

#include "database/file/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

namespace dbfile {
namespace {

// File systems whose flock is a byte-range lock on the whole file: there an exclusive one needs
// a descriptor open for writing, and then it collides with the engine's own byte-range locks.
constexpr decltype(statfs::f_type) kEmulatedFlock[] = {NFS_SUPER_MAGIC, SMB_SUPER_MAGIC, CIFS_SUPER_MAGIC,
                                                      SMB2_SUPER_MAGIC};

// Whether this user may write the file or folder, read-only media counted.
bool writable(const std::string& path)
{
    return unwritable(path) == 0;
}

// The first bytes of an Access database: the page's header, then the engine's name and a NUL.
struct Signature {
    std::string_view bytes;
    Format format;
};
constexpr std::size_t kSignatureBytes = 20;
constexpr Signature kSignatures[] = {
    {{"\0\1\0\0Standard Jet DB\0", kSignatureBytes}, Format::AccessJet},
    {{"\0\1\0\0Standard ACE DB\0", kSignatureBytes}, Format::AccessAce},
};

DbFile::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return DbFile::Kind::Regular;
    if (S_ISDIR(mode))
        return DbFile::Kind::Folder;
    if (S_ISFIFO(mode))
        return DbFile::Kind::Fifo;
    if (S_ISSOCK(mode))
        return DbFile::Kind::Socket;
    return DbFile::Kind::Device;
}

// A mount point as the mount table writes it, its space, tab, newline and backslash escaped
// as three octal digits.
std::string unescapedMountPoint(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            int value = 0;
            bool octal = true;
            for (std::size_t k = 1; k <= 3; ++k) {
                const char c = field[i + k];
                octal = octal && c >= '0' && c <= '7';
                value = value * 8 + (c - '0');
            }
            if (octal) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Whether a mount point of this process shows the file `named` (a bind mount of the file, at
// its own name or at another).
bool mountedAsFile(const struct stat& named)
{
    std::ifstream table("/proc/self/mountinfo");
    const std::string device = std::to_string(major(named.st_dev)) + ":" + std::to_string(minor(named.st_dev));
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string id, parent, dev, root, point;
        if (!(fields >> id >> parent >> dev >> root >> point) || dev != device)
            continue;
        struct stat there {};
        const std::string path = unescapedMountPoint(point);
        if (::stat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode) && there.st_dev == named.st_dev &&
            there.st_ino == named.st_ino)
            return true;
    }
    return false;
}

}  // namespace

std::string resolvedPath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : resolved.string();
}

DbFile examineDbFile(const std::string& path)
{
    DbFile db;
    db.file = resolvedPath(path);
    const std::string folder = std::filesystem::path(db.file).parent_path().string();
    struct stat named {};
    if (::stat(db.file.c_str(), &named) == 0) {
        db.kind = kindOf(named.st_mode);
        db.links = named.st_nlink;
        db.owned = named.st_uid == ::geteuid();
        db.mountedElsewhere = db.kind == DbFile::Kind::Regular && mountedAsFile(named);
    } else if (errno != ENOENT && errno != ENOTDIR) {
        db.unreachable = errno;  // the file may well be there
    }
    struct statfs fs {};
    if (::statfs(db.kind == DbFile::Kind::Missing ? folder.c_str() : db.file.c_str(), &fs) == 0)
        for (const auto type : kEmulatedFlock)
            db.emulatedFlock = db.emulatedFlock || fs.f_type == type;
    db.fileWritable = db.kind == DbFile::Kind::Regular && writable(db.file);
    db.folderUnwritable = unwritable(folder);
    for (const char* suffix : {"-wal", "-shm"}) {
        struct stat log {};
        const std::string name = db.file + suffix;
        if (db.unwritableLog.empty() && ::lstat(name.c_str(), &log) == 0 && !writable(name))
            db.unwritableLog = name;
    }
    return db;
}

Format formatOf(const DbFile& db)
{
    if (db.kind != DbFile::Kind::Regular)
        return Format::Other;
    // Should the name have become a FIFO since it was asked, the open does not wait for a writer.
    const int fd = ::open(db.file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Format::Other;
    char head[kSignatureBytes] = {};
    std::size_t got = 0;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode))
        while (got < sizeof head) {
            const ssize_t n = ::pread(fd, head + got, sizeof head - got, off_t(got));
            if (n > 0)
                got += std::size_t(n);
            else if (n == 0 || errno != EINTR)
                break;
        }
    ::close(fd);
    for (const Signature& signature : kSignatures)
        if (std::string_view(head, got) == signature.bytes)
            return signature.format;
    return Format::Other;
}

}  // namespace dbfile
