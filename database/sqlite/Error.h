#pragma once

#include <string>

namespace db {

// Result codes the notice database reports as error numbers (the engine's own values).
constexpr int kErrGeneric = 1;
constexpr int kErrBusy = 5;
constexpr int kErrReadOnly = 8;
constexpr int kErrIo = 10;
constexpr int kErrCorrupt = 11;
constexpr int kErrFull = 13;
constexpr int kErrCantOpen = 14;
constexpr int kErrNotADatabase = 26;

// The last failure of the database engine: its result code and its message.
struct Error {
    int code = 0;
    std::string message;

    /// Whether the database's files take no more writes (a full disk, a quota, a failing device,
    /// a file gone read-only, damaged or away), rather than one change being refused for its data.
    bool filesFailed() const
    {
        switch (code & 0xff) {  // the extended codes keep the primary one in the low byte
        case kErrReadOnly:
        case kErrIo:
        case kErrCorrupt:
        case kErrFull:
        case kErrCantOpen:
        case kErrNotADatabase:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace db
