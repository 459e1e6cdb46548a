#pragma once

#include <cstdint>

namespace testing_support {

// The database engine's files as the system gives them, but for writes that the system refuses
// as a failing device, a full disk or a spent quota refuses them: the engine's own write calls are
// replaced while this lives, so that the engine meets the failure exactly where and as it meets
// the system's, with the system's error number. Writes are counted across all files (database,
// log, index, journals) from the moment this is made.
class FailingWrites {
public:
    FailingWrites();
    /// Puts the engine's own write calls back.
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    /// Makes write number `n` (from 1) fail alone with an I/O error (EIO); 0 fails none.
    void failWrite(std::int64_t n);
    /// Makes every write from number `n` on fail with `error`: ENOSPC a full disk, EDQUOT a quota.
    void failFrom(std::int64_t n, int error);
    /// Writes so far.
    std::int64_t writes() const;
    /// Whether a write made to fail came.
    bool failed() const;
};

}  // namespace testing_support
