#pragma once

#include "database/NoticeRows.h"
#include "database/sqlite/Transaction.h"
#include "notice/NoticeRecord.h"

#include <cstdint>
#include <optional>

namespace db { class Connection; }
namespace platform { class Report; }

namespace database {

// Reads notice after notice inside one read transaction, as readNtcFromDB reads each: while the
// keys asked for ascend, every table is read once, in key order, its rows merged by key.
class NoticeScan {
public:
    explicit NoticeScan(db::Connection& conn) : m_conn(conn) {}
    NoticeScan(const NoticeScan&) = delete;
    NoticeScan& operator=(const NoticeScan&) = delete;

    /// Reads the notice into `rec` as readNtcFromDB does, saying what it says. A failure ends
    /// the transaction; the next read begins another.
    bool read(std::int32_t terrakey, notice::NoticeRecord& rec, platform::Report& report);

private:
    db::Connection& m_conn;
    std::optional<db::Transaction> m_tx;
    std::optional<NoticeRows> m_rows;  // their statements end before the transaction
};

}  // namespace database
