// Numbers read back from stored texts and compared values: "." as the decimal mark, halves to
// even, whatever the locale.
#include "database/StoredNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using database::parseInt16;

TEST(StoredNumbers, AreReadWithoutLocale)
{
    struct Row { const char* text; std::optional<std::int16_t> expected; };
    const Row rows[] = {{"05", 5}, {" 7 ", 7}, {"2.5", 2}, {"3.5", 4}, {"-0.5", 0}, {"32767", 32767},
                        {"32768", std::nullopt}, {"", std::nullopt}, {"1e3", std::nullopt}, {"5,0", std::nullopt}};
    for (const Row& r : rows)
        EXPECT_EQ(parseInt16(r.text), r.expected) << r.text;
}
