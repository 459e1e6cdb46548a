#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Numbers read back from the texts the database stores, and from the values compared with them,
// the way the program reads them: "." as the decimal mark whatever the locale.
namespace database {

/// A text as a number the way the look-ups read it: blanks around it allowed, a point as the
/// decimal separator; nothing when it is not a number.
std::optional<double> parseNumber(const std::string& text);
/// A text rounded to a 16-bit whole number (halves to even); nothing when it is not a number
/// or out of range.
std::optional<std::int16_t> parseInt16(const std::string& text);

/// The leading number of a text: blanks, a sign, digits and a decimal point are read up to the
/// first other character; no number gives 0.
double leadingNumber(const std::string& text);

/// The leading number of a text, as a 16-bit whole number (halves to even): blanks, a sign,
/// digits and a decimal point are read up to the first other character; no number gives 0.
/// Nothing when it is out of range.
std::optional<std::int16_t> leadingInt16(const std::string& text);

}  // namespace database
