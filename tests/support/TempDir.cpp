/*
 * Gives each test a unique folder from mkdtemp, removed recursively on destruction. Helpers write
 * and read whole files as raw bytes and list the names a folder gained since a snapshot.
 */
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testing_support {

TempDir::TempDir()
{
    // mkdtemp rewrites the trailing XXXXXX in place, so the string's own buffer is passed.
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& bytes) const
{
    const auto file = m_path / name;
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return file;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::set<std::string> filesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::string> madeSince(const std::set<std::string>& before, const std::filesystem::path& folder)
{
    std::vector<std::string> made;
    const std::set<std::string> now = filesIn(folder);
    // Both sets are sorted, as set_difference needs; for example, before {a,b} and now {a,b,c,d}
    // give [c,d].
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(made));
    return made;
}

}  // namespace testing_support
