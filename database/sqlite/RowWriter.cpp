/*
 * RowWriter collects the values of one row in a fixed array of kColumns places, then run() finds a
 * prepared statement for the row's shape on the connection and binds the values into it. A shape
 * is the table, the condition column (nullptr for an insert) and the column names, all compared as
 * pointers, not as texts. The connection's last shape is checked first, so a run of rows of one
 * shape skips building a key. sqlText() is called only when the connection prepares a shape for
 * the first time. Texts passed by reference are bound without a copy; temporaries are moved into
 * an array owned by the writer.
 */
#include "database/sqlite/RowWriter.h"

#include "database/sqlite/Connection.h"
#include "database/sqlite/Statement.h"

#include <sqlite3.h>

#include <utility>

namespace db {

RowWriter::RowWriter(Connection& conn, const char* table, const char* whereColumn, std::int64_t whereValue)
    : m_conn(conn), m_table(table), m_whereColumn(whereColumn), m_whereValue(whereValue)
{
}

RowWriter RowWriter::insert(Connection& conn, const char* table)
{
    // A null condition column is what marks an insert everywhere below; the value 0 is never
    // bound.
    return RowWriter(conn, table, nullptr, 0);
}

RowWriter RowWriter::update(Connection& conn, const char* table, const char* whereColumn, std::int64_t whereValue)
{
    return RowWriter(conn, table, whereColumn, whereValue);
}

RowWriter& RowWriter::add(const char* column, Kind kind, std::int64_t number, std::string_view text)
{
    // Values past kColumns are not stored but still counted, so run() can see the overflow and
    // refuse the whole row.
    if (m_count < kColumns)
        m_values[m_count] = Value{column, kind, number, text.data(), text.size()};
    ++m_count;  // more than kColumns is a fault of the calling code, which run() reports
    return *this;
}

std::string_view RowWriter::keep(std::string&& text)
{
    // The array is made only for the first temporary, so a row of numbers and referenced texts
    // allocates nothing here.
    if (!m_kept)
        m_kept = std::make_unique<std::array<std::string, kColumns>>();
    if (m_keptCount >= kColumns)
        return {};  // past kColumns values: run() refuses the row
    // The array never moves its strings, so views handed out earlier stay valid as more texts are
    // kept.
    std::string& kept = (*m_kept)[m_keptCount++];
    kept = std::move(text);
    return kept;
}

RowWriter& RowWriter::set(const char* column, std::int64_t value)
{
    return add(column, Kind::Number, value, {});
}

RowWriter& RowWriter::set(const char* column, const std::string& value)
{
    return add(column, Kind::Text, 0, value);
}

RowWriter& RowWriter::set(const char* column, std::string&& value)
{
    // The view points into the writer's own array, so the text lives as long as the writer, which
    // covers run().
    return add(column, Kind::Text, 0, keep(std::move(value)));
}

RowWriter& RowWriter::setIfNotEmpty(const char* column, const std::string& value)
{
    return value.empty() ? *this : set(column, value);
}

RowWriter& RowWriter::setIfNotEmpty(const char* column, std::string&& value)
{
    return value.empty() ? *this : set(column, std::move(value));
}

RowWriter& RowWriter::setOrNull(const char* column, const std::string& value)
{
    // An empty text is written as Null, not as "".
    return value.empty() ? add(column, Kind::Null, 0, {}) : set(column, value);
}

RowWriter& RowWriter::setOrNull(const char* column, std::string&& value)
{
    return value.empty() ? add(column, Kind::Null, 0, {}) : set(column, std::move(value));
}

bool RowWriter::run()
{
    // The check comes before any statement is touched, so no value of an overfull row is bound.
    if (m_count > kColumns)
        return m_conn.fail(SQLITE_MISUSE, std::string("more than ") + std::to_string(kColumns) + " values for a row of " +
                                              m_table);
    // An update that sets nothing changes nothing and succeeds without a statement; an insert with
    // no values still runs, as DEFAULT VALUES.
    if (m_whereColumn && m_count == 0)
        return true;
    // The statement is known by the texts naming its parts: the SQL text is built only once.
    // Rows mostly come in runs of one shape, which need not be built again to be known.
    const Connection::RowShape& last = m_conn.m_lastShape;
    // The shape is laid out as [table, condition column, columns...]: an update of three columns
    // has five entries.
    bool same = m_conn.m_lastStatement && last.size() == m_count + 2 && last[0] == m_table && last[1] == m_whereColumn;
    for (std::size_t i = 0; same && i < m_count; ++i)
        same = last[i + 2] == m_values[i].column;
    sqlite3_stmt* kept = m_conn.m_lastStatement;
    if (!same) {
        Connection::RowShape& shape = m_conn.m_shapeScratch;
        // The scratch vector's capacity is reused from row to row; the lambda builds the SQL text
        // only if the connection has to prepare this shape.
        shape.assign({m_table, m_whereColumn});
        for (std::size_t i = 0; i < m_count; ++i)
            shape.push_back(m_values[i].column);
        kept = m_conn.rowStatement(shape, [this] { return sqlText(); });
    }
    // The statement is run as a kept one: reset afterwards, never handed back. A null statement
    // makes it fail, every bind is skipped and run() returns false.
    Statement st(m_conn, kept);
    int index = 1;
    for (std::size_t i = 0; i < m_count; ++i, ++index) {
        const Value& v = m_values[i];
        if (v.kind == Kind::Number)
            st.bind(index, v.number);
        else if (v.kind == Kind::Text)
            st.bindView(index, {v.text, v.size});  // the row's texts outlive the run
        else
            st.bindNull(index);
    }
    // The condition value takes the last index, m_count + 1, matching the trailing " WHERE col =
    // ?" of sqlText().
    if (m_whereColumn)
        st.bind(index, m_whereValue);
    return st.run();
}

std::string RowWriter::sqlText() const
{
    std::string sql;
    // update(conn, "t", "id", 7) with a and b set gives "UPDATE t SET a = ?, b = ? WHERE id = ?".
    if (m_whereColumn) {
        sql = std::string("UPDATE ") + m_table + " SET ";
        for (std::size_t i = 0; i < m_count; ++i)
            sql += std::string(i ? ", " : "") + m_values[i].column + " = ?";
        sql += std::string(" WHERE ") + m_whereColumn + " = ?";
    } else if (m_count == 0) {
        sql = std::string("INSERT INTO ") + m_table + " DEFAULT VALUES";
    } else {
        std::string columns, marks;
        for (std::size_t i = 0; i < m_count; ++i) {
            columns += std::string(i ? ", " : "") + m_values[i].column;
            marks += i ? ", ?" : "?";
        }
        // With a and b set this gives "INSERT INTO t (a, b) VALUES (?, ?)", one mark per value in
        // the order the values were added.
        sql = std::string("INSERT INTO ") + m_table + " (" + columns + ") VALUES (" + marks + ")";
    }
    return sql;
}

}  // namespace db
