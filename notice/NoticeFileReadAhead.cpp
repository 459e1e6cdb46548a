/*
 * Hands a NoticeFileReader's notices to the caller through a queue that a reading thread fills,
 * each notice in a record of its own. readOn reads into the thread's m_rec, copies it into a
 * record handed back by the caller or newly made, and queues it with the reader's position.
 * readNextNotice takes from the front and hands the caller's previous record back to m_spare. Both
 * sides share the queue, the spares and the flags under m_mutex, and wake each other through
 * m_changed only at batch sizes. close stops the thread before it closes the file.
 */
#include "notice/NoticeFileReadAhead.h"

#include <system_error>
#include <utility>

namespace notice {

NoticeFileReadAhead::NoticeFileReadAhead(NoticeFileReader& reader, const NoticeRecord& rec)
    : m_reader(reader), m_rec(rec),
      m_seen{reader.headReport(), reader.lineNo(), reader.readFailed(), reader.readError()}
{
    try {
        // The thread starts last, once m_rec is set, because it reads from it from the start.
        m_thread = std::thread([this] { readOn(); });
    } catch (const std::system_error&) {
        // No thread to be had: readNextNotice reads each notice itself.
    }
}

NoticeFileReadAhead::~NoticeFileReadAhead()
{
    stop();
}

NoticeFileReadAhead::Ahead NoticeFileReadAhead::readOne()
{
    Ahead next;
    next.more = m_reader.readNextNotice(m_rec, next.read);
    next.position = {m_reader.headReport(), m_reader.lineNo(), m_reader.readFailed(), m_reader.readError()};
    {
        const std::lock_guard lock(m_mutex);
        if (!m_spare.empty()) {
            next.rec = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    if (!next.rec)
        next.rec = std::make_unique<NoticeRecord>();
    *next.rec = m_rec;  // a record handed back keeps the room of its texts
    return next;
}

void NoticeFileReadAhead::readOn()
{
    for (bool more = true; more;) {
        Ahead next = readOne();
        more = next.more;
        std::unique_lock lock(m_mutex);
        // With 16 notices queued, the reader waits until the caller has taken 8, so each side is
        // woken once per batch rather than once per notice.
        if (m_ahead.size() >= kAhead)
            m_changed.wait(lock, [this] { return m_stopping || m_ahead.size() <= kAhead - kBatch; });
        if (m_stopping)
            return;
        // The last reading, with more false, is queued too, so the caller gets its final position.
        m_ahead.push_back(std::move(next));
        m_readAll = !more;
        // What a caller who found none waits for: a batch, or the end.
        const bool wake = m_ahead.size() == kBatch || m_readAll;
        lock.unlock();
        if (wake)
            m_changed.notify_all();
    }
}

bool NoticeFileReadAhead::readNextNotice(std::unique_ptr<NoticeRecord>& rec, NoticeRead& read)
{
    if (m_ended)
        return false;
    Ahead next;
    {
        std::unique_lock lock(m_mutex);
        // The record handed back is kept to be filled again; once 16 are held, any further one is
        // freed.
        if (rec && m_spare.size() < kAhead)
            m_spare.push_back(std::move(rec));
        if (m_thread.joinable()) {
            if (m_ahead.empty())
                m_changed.wait(lock, [this] { return m_ahead.size() >= kBatch || m_readAll; });
            next = std::move(m_ahead.front());
            m_ahead.pop_front();
            // What a reader who found no room waits for: room for a batch.
            if (m_ahead.size() == kAhead - kBatch) {
                lock.unlock();
                m_changed.notify_all();
            }
        }
    }
    if (!m_thread.joinable())
        next = readOne();
    m_ended = !next.more;
    rec = std::move(next.rec);
    // At the end `read` keeps what it held, while `rec` gets a copy of the record as the last
    // reading left it.
    if (next.more)
        read = std::move(next.read);
    m_seen = std::move(next.position);
    return next.more;
}

void NoticeFileReadAhead::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void NoticeFileReadAhead::close()
{
    stop();
    m_ended = true;
    m_reader.close();
}

}  // namespace notice
