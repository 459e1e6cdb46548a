#include "database/NoticeBatch.h"

#include "database/NoticeOperation.h"
#include "database/sqlite/Connection.h"
#include "database/sqlite/Statement.h"
#include "notice/NoticeRules.h"
#include "platform/Report.h"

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

bool NoticeBatch::store(std::int32_t n, const notice::NoticeRecord& rec, ContourOutcome& contour,
                        platform::Report& report, db::Error& why)
{
    // Every refusal keeps its reason as the connection's last error.
    m_conn.clearError();
    why = {};
    if (attempt(n, rec, contour, report))
        return true;
    why = m_conn.lastError();
    if (why.message.empty())
        why.message = kNotSaved;
    return false;
}

bool NoticeBatch::attempt(std::int32_t n, const notice::NoticeRecord& rec, ContourOutcome& contour,
                          platform::Report& report)
{
    if (notice::isContour(rec.notice_typ)) {
        if (!commit() && m_conn.lastError().filesFailed())
            return false;
    } else {
        open();
    }
    if (!m_runOpen)
        return storeOnItsOwn(n, rec, contour, report);
    // What the attempt says is said when it stands; a refused notice says it again when stored
    // on its own.
    platform::Report attempt;
    const auto say = [&attempt, &report] {
        for (const platform::Message& m : attempt.messages())
            report.message(m.text, m.title, m.icon, m.number);
    };
    if (writeNtc(rec, m_conn, contour, false, attempt)) {
        keep(rec);
        say();
        stored(n);
        return true;
    }
    if (!m_conn.inTransaction()) {
        // The engine rolled the batch back: nothing is left to undo or to write again.
        commit();
        say();
        reportNotSaved(report);
        return false;
    }
    redoRun();
    return storeOnItsOwn(n, rec, contour, report);
}

bool NoticeBatch::storeOnItsOwn(std::int32_t n, const notice::NoticeRecord& rec, ContourOutcome& contour,
                                platform::Report& report)
{
    const bool ok = storeNtc(rec, m_conn, contour, false, report);
    endedByEngine();
    if (ok)
        stored(n);
    return ok;
}

void NoticeBatch::endedByEngine()
{
    // An I/O error inside the notice's savepoint rolls the whole batch back with it: what it
    // held is lost now, and the notices after it begin a batch of their own.
    if (m_tx && !m_conn.inTransaction())
        commit();
}

void NoticeBatch::open()
{
    endedByEngine();
    if (!m_tx && !m_conn.inTransaction()) {
        m_tx.emplace(m_conn, db::Transaction::Kind::Write);
        if (!m_tx->active()) {
            m_tx.reset();
            return;
        }
        m_started = std::chrono::steady_clock::now();
    }
    if (m_tx && !m_runOpen && m_conn.inTransaction())
        m_runOpen = m_conn.exec("SAVEPOINT run");
}

void NoticeBatch::keep(const notice::NoticeRecord& rec)
{
    if (m_runSize < m_run.size())
        m_run[m_runSize] = rec;  // reuses the room of an earlier run's record
    else
        m_run.push_back(rec);
    if (++m_runSize >= std::size_t(kRunNotices))
        endRun();
}

void NoticeBatch::endRun()
{
    // A savepoint left by a release that failed is only one more on the stack: the next run's
    // savepoint, of the same name, is the one rolled back to, and the commit takes both.
    if (m_runOpen && m_conn.inTransaction())
        (void)m_conn.exec("RELEASE run");
    m_runOpen = false;
    m_runSize = 0;
}

void NoticeBatch::redoRun()
{
    bool ok = m_conn.exec("ROLLBACK TO run");
    for (std::size_t i = 0; ok && i < m_runSize; ++i) {
        platform::Report again;
        ContourOutcome unused;
        ok = writeNtc(m_run[i], m_conn, unused, false, again);
    }
    endRun();
    if (!ok && m_tx) {
        m_tx->rollback();
        commit();  // the notices held are lost, with the engine's reason
    }
}

void NoticeBatch::stored(std::int32_t n)
{
    if (!m_tx)
        return;
    m_held.push_back(n);
    if (int(m_held.size()) >= kBatchNotices || std::chrono::steady_clock::now() - m_started >= m_time)
        commit();
}

bool NoticeBatch::commit()
{
    if (!m_tx)
        return true;
    // A failure the engine answered by rolling the whole transaction back leaves nothing to
    // commit; its error is the reason.
    const bool committed = m_conn.inTransaction() && m_tx->commit();
    m_tx.reset();
    endRun();
    const bool lost = !committed && !m_held.empty();
    if (lost && m_onLost)
        m_onLost(m_held, m_conn.lastError());
    m_held.clear();
    return !lost;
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
