#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    /// Writes `bytes` to a file of that name in the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

/// The bytes of a file; "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

/// The names of the files in a folder.
std::set<std::string> filesIn(const std::filesystem::path& folder);
/// The names of the files in a folder that are not among `before`, in order.
std::vector<std::string> madeSince(const std::set<std::string>& before, const std::filesystem::path& folder);

}  // namespace testing_support
