#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// What any process does to the files of a folder from the watch's start: a file made, written,
// closed after it was opened for writing, given new times or modes, renamed or removed. A file
// that is only opened and read leaves nothing.
class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    /// The changes since the start or the last call, in order, each "<what> <file>" ("made
    /// x.mdb-lock"); a watch that could not be set says so as its one change.
    std::vector<std::string> changes();

private:
    int m_fd = -1;
    std::string m_failure;
};

}  // namespace testing_support
