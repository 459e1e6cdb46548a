#include "database/NoticeGridQuery.h"

#include "database/sqlite/Statement.h"

namespace database {

const std::array<const char*, kGridColumns>& gridColumnNames()
{
    static constexpr std::array<const char*, kGridColumns> kNames = {
        "terrakey", "fragment", "adm_ref_id", "intent",  "notice_typ", "adm",
        "freq_assgn", "stn_cls", "site_name", "Longitude", "Latitude"};
    return kNames;
}

std::string ntcGridQuery()
{
    // A missing part shows as nothing, as the rest of the coordinate still means something.
    return "SELECT terrakey, fragment, adm_ref_id, intent, notice_typ, adm, freq_assgn, stn_cls, site_name,"
           " IFNULL(long_deg, '') || '° ' || IFNULL(long_min, '') || '´ ' || IFNULL(long_sec, '') || '´´ ' ||"
           " IFNULL(long_ew, '') AS Longitude,"
           " IFNULL(lat_deg, '') || '° ' || IFNULL(lat_min, '') || '´ ' || IFNULL(lat_sec, '') || '´´ ' ||"
           " IFNULL(lat_ns, '') AS Latitude"
           " FROM fmtv_terra ORDER BY terrakey";
}

std::string_view GridRows::cell(std::size_t row, int column) const
{
    const std::size_t at = row * kGridColumns + std::size_t(column);
    const std::size_t start = at == 0 ? 0 : m_ends[at - 1];
    return std::string_view(m_text).substr(start, m_ends[at] - start);
}

void GridRows::clear()
{
    m_text.clear();
    m_ends.clear();
}

void GridRows::reserve(std::size_t rows, std::size_t textBytes)
{
    m_ends.reserve(rows * kGridColumns);
    m_text.reserve(textBytes);
}

void GridRows::add(std::string_view text)
{
    m_text.append(text);
    m_ends.push_back(m_text.size());
}

bool loadGridRows(db::Connection& conn, GridRows& rows)
{
    rows.clear();
    // Room for every row at once, its text as long as that of the first rows foretells: grown
    // step by step, a large list would be copied and fresh memory touched again at each step.
    constexpr std::size_t kForetellingRows = 64;
    std::size_t expected = 0;
    if (db::Statement count(conn, "SELECT count(*) FROM fmtv_terra"); count.step() == db::Step::Row)
        expected = std::size_t(count.integer(0).value_or(0));
    rows.reserve(expected, 0);
    db::Statement st(conn, ntcGridQuery());
    std::string room;
    db::Step step;
    while ((step = st.step()) == db::Step::Row) {
        for (int c = 0; c < kGridColumns; ++c)
            rows.add(st.textView(c, room));
        if (rows.size() == kForetellingRows && expected > kForetellingRows)
            rows.reserve(expected, rows.textBytes() * expected / kForetellingRows * 9 / 8);
    }
    return step == db::Step::Done;
}

bool countContourNotices(db::Connection& conn, std::int64_t& count)
{
    db::Statement st(conn, "SELECT count(*) FROM zel_contour WHERE nb_test_pts IS NOT NULL");
    if (st.step() != db::Step::Row)
        return false;
    count = st.integer(0).value_or(0);
    return true;
}

}  // namespace database
