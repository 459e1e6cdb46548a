/*
 * Statement wraps one engine statement, either taken from the connection's pool of idle statements
 * by its SQL text or kept by the connection for RowWriter. Values are bound by index, then step()
 * or run() advances it. m_state records the first Done or Failed, so later calls return at once.
 * Result values are read by index or by a name matched without case, and each reader turns a
 * missing statement or column into Null or nothing. A fault of the calling code is recorded on the
 * connection as SQLITE_MISUSE, and a debug build aborts on it.
 */
#include "database/sqlite/Statement.h"

#include "database/sqlite/Connection.h"

#include "platform/AsciiCase.h"
#include "platform/NumberText.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace db {

Statement::Statement(Connection& conn, const std::string& sql) : m_conn(conn), m_sql(sql)
{
    // acquire may return nullptr with the connection's error set; readColumns then marks the
    // statement Failed.
    m_stmt = conn.acquire(sql);
    readColumns();
}

Statement::Statement(Connection& conn, sqlite3_stmt* kept) : m_conn(conn), m_stmt(kept), m_kept(true)
{
    readColumns();
}

void Statement::readColumns()
{
    // A missing statement is Failed from the start: step and run return at once and every bind is
    // skipped, so the engine is never called with a null statement.
    if (!m_stmt) {
        m_state = Step::Failed;
        return;
    }
    const int n = sqlite3_column_count(m_stmt);
    // Column names are copied once here so that lookups by name need no engine call.
    for (int i = 0; i < n; ++i)
        m_columns.emplace_back(sqlite3_column_name(m_stmt, i));
}

// A statement from acquire goes back to the connection under its SQL text for reuse; a kept one
// stays with the connection and is only reset here.
Statement::~Statement()
{
    // A kept statement has every value bound again before it runs again: its values need no
    // clearing, and the texts bound without a copy are never read once it has run.
    if (!m_kept)
        m_conn.release(m_sql, m_stmt);
    else if (m_stmt)
        sqlite3_reset(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_conn(other.m_conn), m_sql(std::move(other.m_sql)), m_stmt(other.m_stmt),
      m_columns(std::move(other.m_columns)), m_state(other.m_state), m_kept(other.m_kept)
{
    // The moved-from object no longer holds the statement, so its destructor neither resets it nor
    // hands it back a second time.
    other.m_stmt = nullptr;
}

void Statement::misuse(const std::string& message) const
{
    // The error goes to the connection so that callers read it from lastError(); a release build
    // carries on with the statement Failed and the value read as Null.
    m_conn.fail(SQLITE_MISUSE, message);
    m_state = Step::Failed;
#ifndef NDEBUG
    // A fault of the calling code, not of the data: stop where it happens.
    std::fprintf(stderr, "database: %s\n", message.c_str());
    std::abort();
#endif
}

Statement& Statement::bound(int index, int rc)
{
    // The message names the index, the SQL and the number of values the statement takes, so an
    // off-by-one bind shows at once.
    if (rc != SQLITE_OK && m_stmt)
        misuse("cannot bind value " + std::to_string(index) + " of \"" + sqlite3_sql(m_stmt) + "\": " + sqlite3_errstr(rc) + " (" +
               std::to_string(sqlite3_bind_parameter_count(m_stmt)) + " values)");
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value)
{
    return m_stmt ? bound(index, sqlite3_bind_int64(m_stmt, index, value)) : *this;
}

Statement& Statement::bind(int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes the engine copy the text before returning, so the caller's string may
    // change right after.
    return m_stmt ? bound(index, sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT))
                  : *this;
}

Statement& Statement::bindView(int index, std::string_view text)
{
    // SQLITE_STATIC makes the engine keep only the pointer, so the text must stay unchanged until
    // the statement has run or been reset.
    return m_stmt ? bound(index, sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_STATIC))
                  : *this;
}

Statement& Statement::bindNull(int index)
{
    return m_stmt ? bound(index, sqlite3_bind_null(m_stmt, index)) : *this;
}

Step Statement::step()
{
    // m_state stays Row until the end or a failure is seen; from then on each call returns that
    // outcome without stepping again.
    if (m_state != Step::Row)
        return m_state;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE)
        return m_state = Step::Done;
    // The engine's error is recorded on the connection before the failure is remembered here.
    m_conn.fail();
    return m_state = Step::Failed;
}

bool Statement::run()
{
    Step s = step();
    // Any rows a statement yields are stepped over and discarded; only reaching the end counts as
    // success.
    while (s == Step::Row)
        s = step();
    return s == Step::Done;
}

int Statement::column(std::string_view name) const
{
    // Columns are mostly asked for in their order: the search starts after the last one found.
    const std::size_t n = m_columns.size();
    for (std::size_t k = 0; k < n; ++k) {
        // With columns a, b, c, finding b sets m_nextColumn to 2, so the next search tries c, then
        // wraps round to a and b.
        const std::size_t i = (m_nextColumn + k) % n;
        // Names are mostly asked for as the schema spells them: the exact test first.
        if (m_columns[i] == name || platform::equalsNoCase(m_columns[i], name)) {
            m_nextColumn = i + 1;
            return int(i);
        }
    }
    return -1;
}

bool Statement::isNull(int index) const
{
    // A missing statement or a name not found (index -1) reads as Null.
    return !m_stmt || index < 0 || sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

std::string Statement::text(int index) const
{
    std::string room;
    // room holds the digits of a number; the view is copied into the returned string before room
    // goes away.
    return std::string(textView(index, room));
}

std::string_view Statement::textView(int index, std::string& room) const
{
    if (!m_stmt || index < 0)
        return {};
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        room = std::to_string(sqlite3_column_int64(m_stmt, index));
        return room;
    case SQLITE_FLOAT:
        room = platform::formatReal(sqlite3_column_double(m_stmt, index));
        return room;
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        // A null pointer from the engine reads as an empty view; the view is valid only until the
        // next step.
        return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(m_stmt, index))) : std::string_view();
    }
    }
}

std::optional<std::int64_t> Statement::integer(int index) const
{
    if (!m_stmt || index < 0)
        return std::nullopt;
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, index);
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(m_stmt, index);
        // 42.0 gives 42; 42.5 or 1e19 give nothing. The bound keeps the conversion inside the
        // range of a 64-bit integer.
        if (d == std::floor(d) && std::fabs(d) < 9.2e18)
            return std::int64_t(d);
        return std::nullopt;
    }
    // Text and blobs give nothing, even a text of digits such as "12".
    default:
        return std::nullopt;
    }
}

int Statement::existingColumn(std::string_view name) const
{
    const int index = column(name);
    // No error is recorded when the statement itself is missing, so the error from its preparation
    // is not overwritten.
    if (index < 0 && m_stmt)
        misuse("no column " + std::string(name) + " in \"" + sqlite3_sql(m_stmt) + "\"");
    return index;
}

bool Statement::isNull(std::string_view name) const { return isNull(existingColumn(name)); }
std::string Statement::text(std::string_view name) const { return text(existingColumn(name)); }
std::optional<std::int64_t> Statement::integer(std::string_view name) const { return integer(existingColumn(name)); }
}  // namespace db
