#pragma once

#include "database/NoticeScan.h"
#include "notice/NoticeRecord.h"
#include "platform/Report.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace db { class Connection; }

namespace database {

// Reads listed notices as NoticeScan reads them, on a thread of its own, while the caller works
// on those read so far: the caller's work on one notice and the reading of the next overlap.
// The connection is the reader's while it reads: the caller uses it, and shows anything (a
// box's events may use it), only once the reader has ended. Where no thread can be started (the
// user's process limit reached), next() reads each notice on the caller's thread, the reader
// ending at the same points.
class NoticeReadAhead {
public:
    struct Reading {
        std::int32_t terrakey = 0;
        bool ok = false;  // as NoticeScan::read answered
        notice::NoticeRecord rec;
        std::vector<platform::Message> said;  // what the reading said, for the caller to show
    };

    /// Starts reading the notices of `keys`, in their order.
    NoticeReadAhead(db::Connection& conn, std::vector<std::int32_t> keys);
    ~NoticeReadAhead() { end(); }
    NoticeReadAhead(const NoticeReadAhead&) = delete;
    NoticeReadAhead& operator=(const NoticeReadAhead&) = delete;

    /// The reading of the next key; false once every key was handed out. After a reading that
    /// failed or said something, the reader has ended when this returns; after a failed one,
    /// no further reading is handed out.
    bool next(Reading& reading);
    /// Stops the reading and waits for the reader to end; nothing more is handed out.
    void end();

private:
    void start(std::size_t from);
    void run(std::size_t from);
    // The reading of key `at`, which moves on (past the last key after a failure); the one way
    // a notice is read, on the reader's thread or the caller's.
    Reading readKey(NoticeScan& scan, std::size_t& at) const;
    // next() on the caller's thread.
    bool readHere(Reading& reading);

    db::Connection& m_conn;
    const std::vector<std::int32_t> m_keys;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Reading> m_ready;
    std::size_t m_resumeAt = 0;  // the key to go on from once the reader has ended
    bool m_finished = false;     // the reader has ended
    bool m_stop = false;         // the caller wants no more
    bool m_alone = false;        // no thread could be started: the caller's thread reads
    std::optional<NoticeScan> m_scan;  // the reader on the caller's thread, while it reads
    std::thread m_thread;
};

}  // namespace database
