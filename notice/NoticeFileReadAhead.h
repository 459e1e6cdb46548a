#pragma once

#include "notice/NoticeFileReader.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace notice {

// A notice file read ahead by a few notices on a thread of its own while the notices before are
// stored: the same notices, records, reports and line numbers as the reader gives one after
// another, and no more than a few notices held at once. Where no thread can be started (the
// user's process limit reached), each notice is read on the caller's thread when it is asked for.
class NoticeFileReadAhead {
public:
    /// Reads on from where `reader` stands, `rec` being the record as its last notice left it
    /// (the notifying administration and the HEAD's e-mail address carry on).
    NoticeFileReadAhead(NoticeFileReader& reader, const NoticeRecord& rec);
    /// Stops the reading.
    ~NoticeFileReadAhead();
    NoticeFileReadAhead(const NoticeFileReadAhead&) = delete;
    NoticeFileReadAhead& operator=(const NoticeFileReadAhead&) = delete;

    /// As NoticeFileReader::readNextNotice, the record handed over whole: `rec` then holds the
    /// notice, and the record it held before is taken back to be filled again. At the end, `rec`
    /// is as the reading left it.
    bool readNextNotice(std::unique_ptr<NoticeRecord>& rec, NoticeRead& read);
    /// As the reader's, up to the last notice handed out.
    const std::string& headReport() const { return m_seen.headReport; }
    std::int64_t lineNo() const { return m_seen.lineNo; }
    bool readFailed() const { return m_seen.readFailed; }
    const std::string& readError() const { return m_seen.readError; }
    /// Stops the reading and closes the file.
    void close();

private:
    // Where the reader stood after a notice.
    struct Position {
        std::string headReport;
        std::int64_t lineNo = 0;
        bool readFailed = false;
        std::string readError;
    };
    struct Ahead {
        bool more = false;  // false: the file holds no further notice
        std::unique_ptr<NoticeRecord> rec;
        NoticeRead read;
        Position position;
    };
    // The next notice, on the reading thread or, without one, the caller's.
    Ahead readOne();
    void readOn();
    void stop();

    // Notices read and not yet taken, at most; the two sides wait for each other only a batch at
    // a time, so that handing a notice over rarely costs a call to the system.
    static constexpr std::size_t kAhead = 16;
    static constexpr std::size_t kBatch = 8;

    NoticeFileReader& m_reader;
    NoticeRecord m_rec;  // the reading thread's
    Position m_seen;     // up to the last notice handed out
    bool m_ended = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Ahead> m_ahead;
    std::vector<std::unique_ptr<NoticeRecord>> m_spare;  // records handed back, to fill again
    bool m_stopping = false;
    bool m_readAll = false;  // the reader handed over its last reading
    std::thread m_thread;  // none: the caller's thread reads
};

}  // namespace notice
