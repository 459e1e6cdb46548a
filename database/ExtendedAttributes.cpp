#include "ExtendedAttributes.h"

#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>
#include <vector>

namespace database {
namespace {

constexpr int kTries = 8;  // an attribute that grows between asking its size and reading it

// Whether the attribute is the file's own to copy, not a label the system gives every new file.
bool copied(const std::string& name)
{
    return name.rfind("security.", 0) != 0;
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
            return errno == ENOTSUP;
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
// is gone).
bool attributeValue(const std::string& path, const std::string& name, std::string& value)
{
    for (int tries = 0; tries < kTries; ++tries) {
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.assign(std::size_t(size), '\0');
        const ssize_t got = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

}  // namespace

bool copyExtendedAttributes(const std::string& from, int fd, std::string& failed)
{
    failed.clear();
    std::vector<std::string> theirs, mine;
    if (!attributeNames(from, -1, theirs) || !attributeNames({}, fd, mine))
        return false;
    // What the new file got from its folder (a default ACL) and the old one lacks goes.
    for (const std::string& name : mine) {
        if (std::find(theirs.begin(), theirs.end(), name) == theirs.end() && ::fremovexattr(fd, name.c_str()) != 0 &&
            errno != ENODATA) {
            failed = name;
            return false;
        }
    }
    std::string value;
    for (const std::string& name : theirs) {
        if (!attributeValue(from, name, value)) {
            if (errno == ENODATA)
                continue;  // removed meanwhile
            failed = name;
            return false;
        }
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) {
            failed = name;
            return false;
        }
    }
    return true;
}

}  // namespace database
