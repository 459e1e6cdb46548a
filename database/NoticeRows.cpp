#include "database/NoticeRows.h"

#include <limits>

namespace database {
namespace {

struct TableQuery {
    NoticeTable table;
    const char* sql;  // ?1 and ?2 bound the key; its rows ordered by key first
    int partColumn;   // -1 for none
};

// The order after the key is the order one notice's rows are read in; each follows an index,
// so that neither a scan nor the rows of one key are sorted.
constexpr TableQuery kQueries[] = {
    {NoticeTable::Terra, "SELECT * FROM fmtv_terra WHERE terrakey BETWEEN ?1 AND ?2 ORDER BY terrakey", -1},
    {NoticeTable::Target, "SELECT * FROM fmtv_target WHERE Target BETWEEN ?1 AND ?2 ORDER BY Target", -1},
    {NoticeTable::Remarks,
     "SELECT terrakey, rmk_text FROM fmtv_rmks WHERE terrakey BETWEEN ?1 AND ?2 ORDER BY terrakey, rmk_seq_no, rowid",
     -1},
    {NoticeTable::OpPeriod,
     "SELECT terrakey, op_hh_fr, op_hh_to FROM fmtv_op_prd WHERE terrakey BETWEEN ?1 AND ?2 ORDER BY terrakey, rowid",
     -1},
    {NoticeTable::Coord, "SELECT terrakey, adm FROM fmtv_coord WHERE terrakey BETWEEN ?1 AND ?2 ORDER BY terrakey, rowid",
     -1},
    {NoticeTable::CoordA,
     "SELECT terrakey, adm FROM zel_coord_analog_KOLV WHERE terrakey BETWEEN ?1 AND ?2 ORDER BY terrakey, rowid", -1},
    {NoticeTable::CoordO,
     "SELECT terrakey, adm FROM zel_coord_other_service WHERE terrakey BETWEEN ?1 AND ?2 ORDER BY terrakey, rowid",
     -1},
    {NoticeTable::Elements, "SELECT * FROM zel_elements WHERE terrakey BETWEEN ?1 AND ?2 ORDER BY terrakey, rowid", -1},
    {NoticeTable::Allotment, "SELECT * FROM zel_allotment WHERE terrakey BETWEEN ?1 AND ?2 ORDER BY terrakey, allotkey",
     -1},
    {NoticeTable::SubAreas,
     "SELECT zel_sub_area.allotkey, zel_contour.contour_id FROM zel_sub_area INNER JOIN zel_contour"
     " ON zel_sub_area.contourkey = zel_contour.contourkey WHERE zel_sub_area.allotkey BETWEEN ?1 AND ?2"
     " ORDER BY zel_sub_area.allotkey, zel_sub_area.rowid",
     -1},
    {NoticeTable::Heights,
     "SELECT terrakey, azm, eff_hgt FROM fmtv_ant_hgt WHERE terrakey BETWEEN ?1 AND ?2 ORDER BY terrakey, rowid", -1},
    {NoticeTable::Diagrams,
     "SELECT terrakey, azm, attn, polar FROM fmtv_ant_diag WHERE terrakey BETWEEN ?1 AND ?2"
     " ORDER BY terrakey, polar, rowid",
     3},
};

constexpr bool inTableOrder()
{
    for (std::size_t t = 0; t < std::size(kQueries); ++t)
        if (kQueries[t].table != NoticeTable(t))
            return false;
    return std::size(kQueries) == kNoticeTables;
}
static_assert(inTableOrder(), "one query per table, in the order of NoticeTable");

const TableQuery& queryOf(NoticeTable table)
{
    return kQueries[std::size_t(table)];
}

}  // namespace

KeyedRows::KeyedRows(db::Connection& conn, NoticeTable table, std::int64_t first, std::int64_t last)
    : m_st(conn, queryOf(table).sql), m_partColumn(queryOf(table).partColumn)
{
    m_st.bind(1, first).bind(2, last);
}

void KeyedRows::next()
{
    m_started = true;
    m_step = m_st.step();
    const bool row = m_step == db::Step::Row;
    m_key = row ? m_st.integer(0).value_or(0) : 0;  // BETWEEN leaves out a Null key
    // A Null part reads as "", which comes before every part asked for, as Null does.
    m_part = row && m_partColumn >= 0 ? m_st.textView(m_partColumn, m_partRoom) : std::string_view();
}

bool KeyedRows::at(std::int64_t key, std::string_view part)
{
    if (!m_started)
        next();
    // Parts come in the engine's order: a Null one first, then bytes compared as unsigned, as
    // string_view compares them.
    while (m_step == db::Step::Row && (m_key < key || (m_key == key && m_partColumn >= 0 && m_part < part)))
        next();
    return m_step == db::Step::Row && m_key == key && (m_partColumn < 0 || m_part == part);
}

KeyedRows& NoticeRows::rows(NoticeTable table, std::int64_t key, std::string_view part)
{
    const std::size_t t = std::size_t(table);
    std::optional<KeyedRows>& scan = m_scans[t];
    if (!m_scanning) {
        scan.emplace(m_conn, table, key, key);
        return *scan;
    }
    if (!scan) {
        scan.emplace(m_conn, table, key, std::numeric_limits<std::int64_t>::max());
    } else if (std::pair(key, part) <= std::pair(m_asked[t].first, std::string_view(m_asked[t].second))) {
        // The scan has passed these rows, or begun to hand them out.
        m_alone[t].emplace(m_conn, table, key, key);
        return *m_alone[t];
    }
    m_asked[t] = {key, std::string(part)};
    return *scan;
}

}  // namespace database
