#pragma once

#include "database/sqlite/Statement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db { class Connection; }

namespace database {

/// The tables a notice is read from, by the key that finds their rows.
enum class NoticeTable { Terra, Target, Remarks, OpPeriod, Coord, CoordA, CoordO, Elements, Allotment, SubAreas,
                         Heights, Diagrams };
inline constexpr std::size_t kNoticeTables = std::size_t(NoticeTable::Diagrams) + 1;

// The rows of one table from a first key to a last, ascending by key (the first column), then by
// part where a key's rows come in parts (the diagrams by polarisation, the last column), and, for
// one key and part, in the order a notice takes them.
class KeyedRows {
public:
    KeyedRows(db::Connection& conn, NoticeTable table, std::int64_t first, std::int64_t last);

    /// Skips the rows before those of `key` (and `part`); true when the current row is one of
    /// them.
    bool at(std::int64_t key, std::string_view part = {});
    /// Moves past the current row.
    void next();
    /// True when the engine failed to give the next row (the connection's error says why).
    bool failed() const { return m_step == db::Step::Failed; }
    const db::Statement& row() const { return m_st; }
    /// Where a reader keeps the indices of the columns it finds by name: found once for the
    /// statement, which a scan runs for every notice.
    std::optional<std::vector<int>>& namedColumns() { return m_namedColumns; }

private:
    db::Statement m_st;
    int m_partColumn;  // -1 for a table without parts
    db::Step m_step = db::Step::Row;
    bool m_started = false;
    std::int64_t m_key = 0;   // of the current row
    std::string_view m_part;  // of the current row
    std::string m_partRoom;
    std::optional<std::vector<int>> m_namedColumns;
};

// Where the readers of a notice find its rows: for one notice, or for notices asked for in
// ascending key order, each table then read once from the first key asked for on. A key asked
// for again, or below one asked for before, is read on its own.
class NoticeRows {
public:
    /// Each key's rows read on their own (one notice), or each table read once from the first
    /// key asked for on (notices in ascending key order).
    enum class Reach { OneKey, Scan };
    NoticeRows(db::Connection& conn, Reach reach) : m_conn(conn), m_scanning(reach == Reach::Scan) {}

    /// The rows of `table`, ready for `key` and `part`.
    KeyedRows& rows(NoticeTable table, std::int64_t key, std::string_view part = {});
    db::Connection& connection() const { return m_conn; }

private:
    db::Connection& m_conn;
    bool m_scanning;
    std::array<std::optional<KeyedRows>, kNoticeTables> m_scans;
    std::array<std::pair<std::int64_t, std::string>, kNoticeTables> m_asked;  // the last asked of each scan
    std::array<std::optional<KeyedRows>, kNoticeTables> m_alone;
};

}  // namespace database
