#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace db {

class Connection;

// Adds or updates one row. Column and table names are compile-time texts; values are bound into
// a statement prepared once per table, operation and columns, and kept by the connection. A text
// given by reference is bound as it stands, without a copy, and must outlive run(); one given as
// a temporary is kept by the writer. A row holds at most kColumns values, and no value of it
// costs an allocation but a temporary's own.
class RowWriter {
public:
    static constexpr std::size_t kColumns = 48;

    /// An INSERT into `table`, or, with `whereColumn`, an UPDATE of the rows whose
    /// `whereColumn` equals `whereValue`.
    static RowWriter insert(Connection& conn, const char* table);
    static RowWriter update(Connection& conn, const char* table, const char* whereColumn, std::int64_t whereValue);

    RowWriter& set(const char* column, std::int64_t value);
    RowWriter& set(const char* column, const std::string& value);
    RowWriter& set(const char* column, std::string&& value);
    /// Written only when the text is not empty (an unwritten column stays Null on insert).
    RowWriter& setIfNotEmpty(const char* column, const std::string& value);
    RowWriter& setIfNotEmpty(const char* column, std::string&& value);
    /// The text, or Null when it is empty.
    RowWriter& setOrNull(const char* column, const std::string& value);
    RowWriter& setOrNull(const char* column, std::string&& value);

    /// Runs the statement; false with the connection's error set on failure.
    [[nodiscard]] bool run();

private:
    enum class Kind { Null, Number, Text };
    // Left unset until added: a row sets a few of its kColumns places.
    struct Value {
        const char* column;
        Kind kind;
        std::int64_t number;
        const char* text;
        std::size_t size;
    };
    RowWriter(Connection& conn, const char* table, const char* whereColumn, std::int64_t whereValue);
    RowWriter& add(const char* column, Kind kind, std::int64_t number, std::string_view text);
    /// Keeps a temporary text for as long as the writer.
    std::string_view keep(std::string&& text);
    std::string sqlText() const;

    Connection& m_conn;
    const char* m_table;
    const char* m_whereColumn;
    std::int64_t m_whereValue;
    Value m_values[kColumns];
    std::size_t m_count = 0;
    std::unique_ptr<std::array<std::string, kColumns>> m_kept;  // made for the first temporary
    std::size_t m_keptCount = 0;
};

}  // namespace db
