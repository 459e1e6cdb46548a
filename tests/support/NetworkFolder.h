#pragma once

#include <filesystem>
#include <memory>

namespace testing_support {

// Makes this process's file system calls answer, for the files under a folder, as a Linux NFS
// client answers them, which this machine's kernel cannot mount: statfs names NFS, and flock is a
// byte-range lock on the whole file owned by the open file (fs/nfs/file.c, nfs_flock), which an
// exclusive flock on a descriptor open only for reading is refused (EBADF), a shared one granted,
// and which fcntl's F_GETLK, asked as the process, meets as another owner's, the process's own
// too, while F_OFD_GETLK, asked as the open file, meets every other open file's; and a file
// without a name (O_TMPFILE) is not made there (EOPNOTSUPP). Child processes forked meanwhile keep
// it. One at a time.
class NetworkFolder {
public:
    explicit NetworkFolder(const std::filesystem::path& folder);
    ~NetworkFolder();

    /// Makes this process's flock calls on the folder's files answer as those of a client on
    /// another machine that keeps its flock locks to itself (local_lock=flock) are met from this
    /// one: each is granted, and none reaches another process here.
    static void lockAsAnotherMachine();
    NetworkFolder(const NetworkFolder&) = delete;
    NetworkFolder& operator=(const NetworkFolder&) = delete;
};

/// The NetworkFolder of `folder` when `network`, else none.
std::unique_ptr<NetworkFolder> networkFolderIf(bool network, const std::filesystem::path& folder);

}  // namespace testing_support
