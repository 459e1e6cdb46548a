/*
 * Reads and writes the option characters held in the frame's option string, which is indexed from
 * 1. GEOSET dispatches on the option number. Option 1 goes to GEOSETL, which switches the kind-L
 * lines and rebuilds an existing map at once, GEOSL before GEOBRD. GEOVA1 reads the map's
 * counters.
 */
#include "map/MapOptions.h"

#include "map/CurrentMap.h"

#include <algorithm>
#include <cstdlib>

namespace geo {
namespace {

// Only these options have characters written by GEOSET; the other positive options up to 20 do
// nothing.
constexpr Option kStoredOptions[] = {Option::RestrictSymbol, Option::QuietOverflow, Option::FrozenMap,
                                     Option::PairValuesInMemory, Option::KindXLines};

// Serves const and non-const frames alike. Characters count from 1.
template <typename Frame>
auto& character(Frame& frame, int n)
{
    return frame.optionString[std::size_t(n - 1)];
}

}  // namespace

bool optionOn(const FrameState& frame, Option option)
{
    return character(frame, int(option)) != '0';
}

void GEOSET(FrameState& frame, CurrentMap& map, IndexFileState& index, PointFileState& geoPoints, std::int32_t option,
            std::int32_t& value)
{
    // Taking the absolute value in 64 bits keeps the most negative 32-bit option from overflowing.
    const std::int64_t n = std::llabs(std::int64_t(option));
    if (n > kOptionCount)
        return;
    // For example, -20 reads character 20, the kind-X option.
    if (option < 0) {
        value = character(frame, int(n)) != '0' ? 1 : 0;
    } else if (option == 0) {
        frame.optionString.fill('0');
        // Clearing the string also switches the kind-L lines off, which may rebuild the map.
        GEOSETL(map, frame, index, geoPoints, 0);
    } else if (option == int(Option::KindLLines)) {
        GEOSETL(map, frame, index, geoPoints, value);
    } else if (std::find(std::begin(kStoredOptions), std::end(kStoredOptions), Option(n)) != std::end(kStoredOptions)) {
        character(frame, int(n)) = value == 0 ? '0' : '1';
        // Changing the symbol restriction asks for a rebuild at the next request, not at once.
        if (Option(n) == Option::RestrictSymbol)
            map.state.rebuildPending = 1;
    }
}

void GEOSET3(FrameState& frame, CurrentMap& map, IndexFileState& index, PointFileState& geoPoints, std::int32_t value,
             std::string_view symbol)
{
    GEOSET(frame, map, index, geoPoints, int(Option::RestrictSymbol), value);
    // The symbol is stored after the option character is set.
    map.state.restrictSymbol = toSymbol(symbol);
}

void GEOSETL(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
             std::int32_t flag)
{
    MapState& s = map.state;
    const std::int16_t on = flag != 0 ? 1 : 0;
    // An unchanged setting rebuilds nothing.
    if (on == s.kindLLinesOn)
        return;
    s.kindLLinesOn = on;
    // A rebuild happens only when a map exists and holds lines that the switch affects. GEOBRD
    // works from GEOSL's choice, so the order matters.
    if (s.mapKind != MapKind::None && (s.holdsPairLine != 0 || s.holdsKindLLine != 0)) {
        s.rebuildPending = 0;
        GEOSL(map, frame, index, geoPoints, s.mapCentre, s.mapRadius);
        GEOBRD(map, frame, index, geoPoints);
    }
}

void GEOVA1(const CurrentMap& map, std::int16_t item, std::int32_t& value)
{
    const MapState& s = map.state;
    if (item == 1)
        value = s.mapGeneration;
    else if (item == 4)
        value = s.rebuildPending;
}

}  // namespace geo
