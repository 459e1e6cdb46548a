#include "database/file/ExtendedAttributes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace dbfile {
namespace {

constexpr int kTries = 8;  // an attribute that grows between asking its size and reading it

// Whether the attribute is copied with the others: not the access control list, which is
// given on its own, nor a label the system gives every new file.
bool copied(const std::string& name)
{
    return name != kAccessAclAttribute && name.rfind("security.", 0) != 0;
}

// Whether errno says the file system keeps no such attribute at all.
bool unsupported()
{
    return errno == ENOTSUP || errno == EOPNOTSUPP;
}

// The names of the attributes to copy that the file at `path`, or the open file `fd` when
// `path` is "", has; false with errno. A file system without extended attributes has none.
bool attributeNames(const std::string& path, int fd, std::vector<std::string>& names)
{
    const auto list = [&](char* buffer, std::size_t size) {
        return path.empty() ? ::flistxattr(fd, buffer, size) : ::listxattr(path.c_str(), buffer, size);
    };
    names.clear();
    for (int tries = 0; tries < kTries; ++tries) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return unsupported();
        std::string all(std::size_t(size), '\0');
        const ssize_t got = list(all.data(), all.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        for (std::size_t at = 0; at < std::size_t(got);) {
            std::string name(all.c_str() + at);
            at += name.size() + 1;
            if (copied(name))
                names.push_back(std::move(name));
        }
        return true;
    }
    return false;  // errno is ERANGE
}

// The value of the attribute `name` of the file at `path`; false with errno (ENODATA when it
// has none).
bool attributeValue(const std::string& path, const char* name, std::string& value)
{
    for (int tries = 0; tries < kTries; ++tries) {
        const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return false;
        value.assign(std::size_t(size), '\0');
        const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// Gives `fd` the access control list of the file at `from`, or takes away one it got from its
// folder that `from` lacks; false with errno.
bool copyAccessAcl(const std::string& from, int fd)
{
    std::string acl;
    if (attributeValue(from, kAccessAclAttribute, acl))
        return ::fsetxattr(fd, kAccessAclAttribute, acl.data(), acl.size(), 0) == 0;
    if (errno != ENODATA && !unsupported())
        return false;
    return ::fgetxattr(fd, kAccessAclAttribute, nullptr, 0) < 0 || ::fremovexattr(fd, kAccessAclAttribute) == 0 ||
           errno == ENODATA;
}

}  // namespace

bool copyExtendedAttributes(const std::string& from, int fd, std::vector<AttributeNotKept>& notKept)
{
    if (!copyAccessAcl(from, fd))
        return false;
    const auto notGiven = [&notKept](const std::string& name) { notKept.push_back({name, std::strerror(errno)}); };
    std::vector<std::string> theirs, mine;
    if (!attributeNames(from, -1, theirs)) {
        notGiven({});
        return true;  // what the new file has may be what the old one has
    }
    if (!attributeNames({}, fd, mine))
        notGiven({});
    for (const std::string& name : mine) {
        if (std::find(theirs.begin(), theirs.end(), name) == theirs.end() && ::fremovexattr(fd, name.c_str()) != 0 &&
            errno != ENODATA)
            notGiven(name);
    }
    std::string value;
    for (const std::string& name : theirs) {
        if (!attributeValue(from, name.c_str(), value)) {
            if (errno != ENODATA)  // else removed meanwhile
                notGiven(name);
        } else if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) {
            notGiven(name);
        }
    }
    return true;
}

}  // namespace dbfile
