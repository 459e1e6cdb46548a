#pragma once

#include <array>
#include <cstdint>

// The library's frame: whether WDBUNIT has run, the unit number of the index file and the
// option string that GEOSET writes.
namespace geo {

inline constexpr std::int32_t kPointUnit = 75;       // "GEOPNT1.BIN"
inline constexpr std::int32_t kReservedUnit = 76;    // opened by no routine
inline constexpr std::int32_t kPoint2Unit = 77;      // "GEOPNT12.BIN"
inline constexpr std::int32_t kLocalIndexUnit = 78;  // "LCLIDX1.BIN"
inline constexpr std::int32_t kLocalPointUnit = 79;  // "LCLPNT1.BIN"

struct FrameState {
    bool initialised = false;             // WDBUNIT has run
    std::int32_t indexUnit = 0;           // unit of the index file; 0 until WDBUNIT
    std::array<char, 20> optionString{};  // holds no "0" until WDBUNIT or GEOSET writes it
};

}  // namespace geo
