#pragma once

#include "database/sqlite/Connection.h"

#include <cstdint>
#include <string>

namespace platform {
class Report;
enum class Icon;
}

// The end of a notice operation and what the data layer says of its failures: every writer and
// reader of notices stands on this, and on nothing of the opening of a database.
namespace database {

/// Reports an error of the database or of the program, titled with the procedure's name, as
/// "Erreur" and the signed number; nothing when the number is 0.
void reportErr(std::int32_t number, const std::string& procedure, const std::string& description,
               platform::Report& report);

/// What is said of a notice operation that was not saved.
inline constexpr const char* kNotSaved = "The data was not saved to the database";

/// Says the data of a notice operation was not saved, and why when `reason` says it.
void reportNotSaved(platform::Report& report, const std::string& reason = {});

/// Commits the notice operation (a transaction or a savepoint) when `ok`, else rolls it back and
/// says the data was not saved. A commit that fails (a full disk) says the engine's reason, which
/// no message before it gave. True when the operation was committed.
template <class Tx>
bool endNtcTrans(bool ok, Tx& tx, platform::Report& report)
{
    if (ok && tx.commit())
        return true;
    const std::string reason = ok ? tx.connection().lastError().message : std::string();
    tx.rollback();
    reportNotSaved(report, reason);
    return false;
}

/// Shows the connection's last error through reportErr, titled with the procedure; false.
bool reportDbErr(const db::Connection& conn, const std::string& procedure, platform::Report& report);

/// Shows the program's own error `number` through reportErr, titled with the procedure, and keeps
/// it as the connection's last error: why the notice operation was refused; false.
bool reportOwnErr(db::Connection& conn, int number, const std::string& procedure, const std::string& description,
                  platform::Report& report);

/// Says why the program refuses a notice, in a message titled `title`, and keeps it as the
/// connection's last error; false.
bool reportRefusal(db::Connection& conn, const std::string& text, const std::string& title, platform::Icon icon,
                   platform::Report& report);

/// Shows the index error of a notice with more sub-areas than the ten contour ids a record
/// holds, through reportErr titled with the procedure.
void reportTooManySubAreas(const std::string& procedure, platform::Report& report);

}  // namespace database
