/*
 * Reads notices in turn through one read transaction and shared row scans, dropping both after any
 * failure so the next read begins afresh.
 */
#include "database/NoticeScan.h"

#include "database/NoticeOperation.h"
#include "database/NoticeRead.h"

namespace database {

bool NoticeScan::read(std::int32_t terrakey, notice::NoticeRecord& rec, platform::Report& report)
{
    bool ok = true;
    // Begins only on the first read or after a failure.
    if (!m_tx) {
        m_tx.emplace(m_conn, db::Transaction::Kind::Read);
        ok = m_tx->active() || reportDbErr(m_conn, "readNtcFromDB", report);
        if (ok)
            m_rows.emplace(m_conn, NoticeRows::Reach::Scan);
    }
    if (ok && readFromFMTVTerra(terrakey, rec, *m_rows, report))
        return true;
    m_rows.reset();
    m_tx.reset();  // rolls back
    reportNotSaved(report);
    return false;
}

}  // namespace database
