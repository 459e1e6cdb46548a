#pragma once

#include <cstdint>

namespace testing_support {

// The database engine's files as the system gives them, but for one write that fails as a disk
// fails it (an I/O error): the engine's own file layer wrapped and made the default for every
// connection opened while this lives. Writes are counted across all files (database, log, index,
// journals) from the moment this is made.
class FailingWrites {
public:
    FailingWrites();
    /// Puts the engine's own file layer back as the default.
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    /// Makes write number `n` (from 1) fail; 0 fails none.
    void failWrite(std::int64_t n);
    /// Writes so far.
    std::int64_t writes() const;
    /// Whether the write made to fail came.
    bool failed() const;
};

}  // namespace testing_support
