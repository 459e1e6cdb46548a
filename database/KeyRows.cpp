/*
 * Helpers for statements keyed by one number bound to their first parameter, plus the warning
 * shown when such a key is not unique.
 */
#include "database/KeyRows.h"

#include "database/NoticeOperation.h"
#include "database/sqlite/Statement.h"
#include "platform/Report.h"

namespace database {

std::optional<std::int64_t> countKeyRows(db::Connection& conn, const std::string& sql, std::int64_t key)
{
    db::Statement st(conn, sql);
    st.bind(1, key);
    // No row and a failed step alike give nullopt.
    if (st.step() != db::Step::Row)
        return std::nullopt;
    return st.integer(0);
}

bool runWithKey(db::Connection& conn, const std::string& sql, std::int64_t key, const char* procedure,
                platform::Report& report)
{
    db::Statement st(conn, sql);
    st.bind(1, key);
    // A failed run is reported, and reportDbErr's answer is returned.
    return st.run() || reportDbErr(conn, procedure, report);
}

bool notUniqueForUpdate(platform::Report& report)
{
    report.message(kNotUnique, "Update Error", platform::Icon::Warning);
    return false;
}

}  // namespace database
