/*
 * Hands out numbered keys from the one-row table Fmtv_keys, one column per counter. Each public
 * function names its column, warning and procedure in a Counter and leaves the work to drawKey.
 * drawKey reads the stored value, returns it as the key and stores that value plus one. Every
 * failure is reported through the Report before returning.
 */
#include "database/KeyCounters.h"

#include "database/NoticeOperation.h"
#include "database/sqlite/Statement.h"
#include "notice/ErrorNumbers.h"
#include "platform/Report.h"

#include <limits>
#include <string>

namespace database {
namespace {

// One counter's text. `column` is pasted into both SQL statements, so it must be a plain column
// name of Fmtv_keys.
struct Counter {
    const char* column;     // compile-time name
    const char* warning;    // Fmtv_keys does not hold exactly one row
    const char* procedure;  // title of reported errors
};

bool drawKey(const Counter& c, std::int32_t& key, db::Connection& conn, platform::Report& report)
{
    db::Statement read(conn, std::string("SELECT ") + c.column + " FROM Fmtv_keys");
    int rows = 0;
    std::optional<std::int64_t> value;
    bool isNull = false;
    db::Step step;
    // Every row is stepped through so that `rows` counts them all, but only the first one is read.
    while ((step = read.step()) == db::Step::Row) {
        if (++rows == 1) {
            isNull = read.isNull(0);
            value = read.integer(0);
        }
    }
    if (step == db::Step::Failed)
        return reportDbErr(conn, c.procedure, report);
    if (rows != 1)
        return reportRefusal(conn, c.warning, "Error Reading the database", platform::Icon::Warning, report);
    // A Null gets its own error, and a non-Null value that integer() gives no number for counts as
    // a type mismatch.
    if (isNull || !value)
        return reportOwnErr(conn, isNull ? notice::kErrInvalidNull : notice::kErrTypeMismatch, c.procedure,
                            isNull ? "Invalid use of Null" : "Type mismatch", report);
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // The stored value must leave room for the next one in 32 bits, so 2147483647 itself is
    // refused because the value written back would not fit.
    if (*value >= kMax || *value < std::numeric_limits<std::int32_t>::min())
        return reportOwnErr(conn, notice::kErrOverflow, c.procedure, "Overflow", report);
    db::Statement write(conn, std::string("UPDATE Fmtv_keys SET ") + c.column + " = ?");
    if (!write.bind(1, *value + 1).run())
        return reportDbErr(conn, c.procedure, report);
    // Reached only once the update has run. Example: a stored 41 becomes key 41, and the row now
    // holds 42.
    key = std::int32_t(*value);
    return true;
}

}  // namespace

bool writeTerRaKeyTable(std::int32_t& key, db::Connection& conn, platform::Report& report)
{
    static constexpr Counter c{"terrakey", "There is more than one TerRakey. Please consult your administrator!",
                               "writeTerRaKeyTable"};
    return drawKey(c, key, conn, report);
}

bool writeTargetTable(std::int32_t& key, db::Connection& conn, platform::Report& report)
{
    static constexpr Counter c{"Target", "There is more than one Targetkey. Please consult your administrator!",
                               "writeTargetTable"};
    return drawKey(c, key, conn, report);
}

bool writeAllotKeyTable(std::int32_t& key, db::Connection& conn, platform::Report& report)
{
    static constexpr Counter c{"allotkey", "There is more than one Allokey. Please consult your administrator!",
                               "writeAllotKeyTable"};
    return drawKey(c, key, conn, report);
}

bool writeContourKeyTable(std::int32_t& key, db::Connection& conn, platform::Report& report)
{
    static constexpr Counter c{"contourkey", "There is more than one Contourkey. Please consult your administrator!",
                               "writeContourKeyTable"};
    return drawKey(c, key, conn, report);
}

}  // namespace database
