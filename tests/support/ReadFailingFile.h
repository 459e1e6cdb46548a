#pragma once

#include "support/TempDir.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace testing_support {

// A read-only file on a FUSE file system of the test's own, mounted on a temporary folder, whose
// reading fails with EIO at byte `failAt`, as a disk with a bad block there: a read of the bytes
// before gets them, up to that byte, and a read from there on fails, every time, or only the first
// time (a block read again after the failure, as a disk may), after which every byte is served. A
// child process serves it, and ends with the test process. Mounting needs the right to (root, as
// CI runs the tests); without it `mounted()` is false and why() says why. Nothing else can be made
// in its folder: a program that writes beside the file it reads is given a symbolic link to it in
// a folder of its own.
class ReadFailingFile {
public:
    enum class Failing { FromThereOn, Once };

    /// A file named `name` holding `bytes`, of which those from `failAt` on cannot be read, each
    /// time they are asked for or only the first.
    ReadFailingFile(const std::string& name, const std::string& bytes, std::size_t failAt,
                    Failing failing = Failing::FromThereOn);
    /// Unmounts the file system and waits for its server to end.
    ~ReadFailingFile();
    ReadFailingFile(const ReadFailingFile&) = delete;
    ReadFailingFile& operator=(const ReadFailingFile&) = delete;

    bool mounted() const { return m_server > 0; }
    std::filesystem::path path() const { return m_dir.path() / m_name; }
    const std::string& why() const { return m_why; }

private:
    TempDir m_dir;
    std::string m_name;
    pid_t m_server = -1;
    std::string m_why;
};

}  // namespace testing_support
