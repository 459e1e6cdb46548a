#include "database/StoredNumbers.h"

#include "notice/FieldUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace database {

std::optional<double> parseNumber(const std::string& text)
{
    std::string t = notice::trimValue(text);
    if (t.starts_with('+'))
        t.erase(0, 1);
    if (t.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int16_t> parseInt16(const std::string& text)
{
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value);  // halves to even
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return std::int16_t(rounded);
}

namespace {

// The leading numeric part of a text, as text ("" when there is none).
std::string leadingPart(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    std::size_t i = start;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point)
            point = true;
        else if (c < '0' || c > '9')
            break;
    }
    return text.substr(start, i - start);
}

}  // namespace

double leadingNumber(const std::string& text)
{
    // Digits alone up to the end or to a character that is no point, as an azimuth mostly is,
    // make a whole number, which needs no reading as a real.
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    int whole = 0;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), whole);
    if (ec == std::errc() && end != text.data() + start && *(text.data() + start) != '-' &&
        (end == text.data() + text.size() || *end != '.'))
        return whole;
    return parseNumber(leadingPart(text)).value_or(0.0);
}

std::optional<std::int16_t> leadingInt16(const std::string& text)
{
    const std::string number = leadingPart(text);
    if (!parseNumber(number))
        return std::int16_t(0);
    return parseInt16(number);
}

}  // namespace database
