#include "database/NoticeReadAhead.h"

#include <system_error>
#include <utility>

namespace database {
namespace {
// Notices read and not yet taken, at most; the two sides wait for each other only a batch at a
// time, so that handing a notice over rarely costs a call to the system.
constexpr std::size_t kAhead = 32;
constexpr std::size_t kBatch = 8;

// What is to be shown waits for the reader's end.
bool endsTheReader(const NoticeReadAhead::Reading& reading)
{
    return !reading.ok || !reading.said.empty();
}
}  // namespace

NoticeReadAhead::NoticeReadAhead(db::Connection& conn, std::vector<std::int32_t> keys)
    : m_conn(conn), m_keys(std::move(keys))
{
    start(0);
}

void NoticeReadAhead::start(std::size_t from)
{
    m_finished = false;
    try {
        m_thread = std::thread([this, from] { run(from); });
    } catch (const std::system_error&) {
        // No thread to be had: the caller's thread reads on from here.
        m_finished = true;
        m_alone = true;
    }
}

NoticeReadAhead::Reading NoticeReadAhead::readKey(NoticeScan& scan, std::size_t& at) const
{
    Reading reading;
    reading.terrakey = m_keys[at++];
    platform::Report said;
    reading.ok = scan.read(reading.terrakey, reading.rec, said);
    reading.said = said.messages();
    if (!reading.ok)
        at = m_keys.size();  // nothing follows a failure
    return reading;
}

void NoticeReadAhead::run(std::size_t from)
{
    std::size_t at = from;
    {
        NoticeScan scan(m_conn);  // ends, with its transaction, before the reader says it has ended
        while (at < m_keys.size()) {
            Reading reading = readKey(scan, at);
            const bool last = endsTheReader(reading);
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_ready.size() >= kAhead)
                m_changed.wait(lock, [this] { return m_stop || m_ready.size() <= kAhead - kBatch; });
            if (m_stop)
                break;
            m_ready.push_back(std::move(reading));
            const bool batch = m_ready.size() == kBatch;  // what a caller who found none waits for
            lock.unlock();
            if (batch)
                m_changed.notify_all();
            if (last)
                break;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_resumeAt = at;
        m_finished = true;
    }
    m_changed.notify_all();
}

bool NoticeReadAhead::next(Reading& reading)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop)
        return false;
    for (;;) {
        if (m_alone) {
            lock.unlock();
            return readHere(reading);
        }
        if (m_ready.empty())
            m_changed.wait(lock, [this] { return m_ready.size() >= kBatch || m_finished; });
        if (!m_ready.empty())
            break;
        if (m_resumeAt >= m_keys.size())
            return false;
        // The reader ended after a reading that said something: it goes on after it.
        lock.unlock();
        if (m_thread.joinable())
            m_thread.join();
        lock.lock();
        start(m_resumeAt);
    }
    reading = std::move(m_ready.front());
    m_ready.pop_front();
    const bool room = m_ready.size() == kAhead - kBatch;  // what a reader who found none waits for
    const bool last = endsTheReader(reading);
    lock.unlock();
    if (room)
        m_changed.notify_all();
    if (last && m_thread.joinable())
        m_thread.join();
    return true;
}

void NoticeReadAhead::end()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_scan.reset();
}

bool NoticeReadAhead::readHere(Reading& reading)
{
    if (m_resumeAt >= m_keys.size()) {
        m_scan.reset();
        return false;
    }
    if (!m_scan)
        m_scan.emplace(m_conn);
    reading = readKey(*m_scan, m_resumeAt);
    if (endsTheReader(reading) || m_resumeAt >= m_keys.size())
        m_scan.reset();  // ends its transaction
    return true;
}

}  // namespace database
