#include "NoticeBatch.h"

#include "database/sqlite/Connection.h"
#include "database/sqlite/Statement.h"

#include <utility>

namespace database {

NoticeBatch::NoticeBatch(db::Connection& conn, std::chrono::milliseconds time, Lost lost)
    : m_conn(conn), m_time(time), m_onLost(std::move(lost))
{
    db::Statement cache(m_conn, "PRAGMA cache_size");
    if (cache.step() == db::Step::Row && m_conn.exec("PRAGMA cache_size = -" + std::to_string(kCacheKiB)))
        m_cacheBefore = cache.text(0);
}

NoticeBatch::~NoticeBatch()
{
    commit();
    if (!m_cacheBefore.empty())
        (void)m_conn.exec("PRAGMA cache_size = " + m_cacheBefore);
}

void NoticeBatch::open()
{
    if (m_tx || m_conn.inTransaction())
        return;
    m_tx.emplace(m_conn, db::Transaction::Kind::Write);
    if (!m_tx->active()) {
        m_tx.reset();
        return;
    }
    m_started = std::chrono::steady_clock::now();
}

void NoticeBatch::stored(std::int32_t n)
{
    m_last = n;
    if (!m_tx)
        return;
    m_held.push_back(n);
    if (int(m_held.size()) >= kBatchNotices || std::chrono::steady_clock::now() - m_started >= m_time)
        commit();
}

void NoticeBatch::commit()
{
    if (!m_tx)
        return;
    // A failure the engine answered by rolling the whole transaction back leaves nothing to
    // commit; its error is the reason.
    const bool committed = m_conn.inTransaction() && m_tx->commit();
    m_tx.reset();
    if (!committed && !m_held.empty()) {
        m_lost.insert(m_lost.end(), m_held.begin(), m_held.end());
        m_reason = m_conn.lastError().message;
        if (m_onLost)
            m_onLost(m_held, m_reason);
    }
    m_held.clear();
}

void NoticeBatch::abandonOpenChange()
{
    if (m_tx)
        m_tx->rollback();  // what it holds cannot be committed apart from the change inside
    else if (m_conn.inTransaction())
        (void)m_conn.exec("ROLLBACK");
    commit();
}

}  // namespace database
