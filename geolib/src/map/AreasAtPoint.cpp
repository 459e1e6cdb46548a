/*
 * Finds the symbol of the allotment or local area that holds a point, and the areas or countries
 * met along a radial. Lookups by symbol go through findArea, over the list's table or over the
 * loaded allotment index. Point lookups walk the list's outlines in map order and match a holding
 * area to its table entries. When no entry fits, they fall back to the country at the point, asked
 * of the current map at most once per point. The radial routines let radialStretches cut the path
 * into stretches and take one test point per stretch; for areas, neighbouring stretches with equal
 * symbols are then merged.
 */
#include "map/AreasAtPoint.h"

#include "core/FixedText.h"
#include "map/AreaLists.h"
#include "map/SymbolAtPoint.h"

#include <optional>

namespace geo {
namespace {

// Appended to the country code to form the fallback symbol, padded to the list's width;
// areasAlongRadial replaces that symbol with kOutsideArea when one area was asked for.
constexpr std::string_view kUnknownArea = "???";  // after the country code: no area of it
constexpr std::string_view kOutsideArea = "++++++";
constexpr char kAnyCountry = '*';

struct ListShape {
    AreaStore store;
    AreaListOwner owner;
    std::size_t width;
};

// Any list other than Allotments is treated as the local one: allotment symbols are 6 characters
// wide, local ones 12.
ListShape shapeOf(SymbolList list)
{
    return list == SymbolList::Allotments ? ListShape{AreaStore::Allotments, AreaListOwner::Allotments, 6}
                                          : ListShape{AreaStore::Local, AreaListOwner::Local, 12};
}

const AreaList& areaList(const AreaLists& a, SymbolList list)
{
    return list == SymbolList::Allotments ? a.allotments : a.local;
}

// Cuts the text to `width` and fills it with spaces to exactly `width` characters, e.g. "AB" at
// width 6 gives "AB" followed by four blanks.
std::string padded(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// The symbol's area index in the list; -1 when no entry has the symbol.
std::int32_t areaOfSymbol(const AreaLists& lists, SymbolList list, const std::string& symbol)
{
    // findArea reports index 0 when nothing matches. Returning -1 keeps that apart from 0, which
    // areasAlongRadial reads as "every area", so an unknown symbol lets no area pass.
    const AreaLookup found = list == SymbolList::Allotments ? GEOALL1(lists, symbol) : LCLUNP1(lists, symbol);
    return found.index > 0 ? found.index : -1;
}

}  // namespace

AreaLookup GEOALL1(const AreaLists& lists, std::string_view symbol)
{
    const AreaList& l = lists.allotments;
    return findArea("GEOALL1", padded(symbol, 6), l.tableSymbol, l.tableAreaId, l.areaId);
}

AreaLookup GEOALL2(const AreaLists& lists, std::string_view symbol)
{
    const AreaIndex& x = lists.allotmentIndex;
    return findArea("GEOALL2", padded(symbol, 6), x.tableSymbol, x.tableAreaId, x.areaId);
}

std::string areaSymbolAt(const AreaLists& lists, CurrentMap& map, SymbolList list, Point p,
                         const std::function<bool(std::int32_t area)>& tried)
{
    const ListShape shape = shapeOf(list);
    const AreaList& l = areaList(lists, list);
    const OutlineSet set = listOutlines(lists, shape.store);
    std::optional<std::string> country;  // asked once, when needed
    auto countryHere = [&]() -> const std::string& {
        if (!country)
            country = GEOPLC2(map, p);
        return *country;
    };
    const std::string blanks(shape.width, ' ');
    // Areas are tried in list order from 1, and the first table entry that fits wins.
    for (std::int32_t i = 1; i <= set.count; ++i) {
        if (!tried(i) || !outlineHolds(set.outline(i), p))
            continue;
        const std::int16_t id = l.areaId[std::size_t(i - 1)];
        // Every table entry with the area's id is checked in table order. A '*' entry returns at
        // once; any other entry needs the country at the point, and a blank country there returns
        // blanks before later entries are seen.
        for (std::size_t t = 0; t < l.tableAreaId.size(); ++t) {
            if (l.tableAreaId[t] != id)
                continue;
            const std::string& symbol = l.tableSymbol[t];
            if (l.tableMarker[t] == kAnyCountry)
                return padded(symbol, shape.width);
            if (isBlank(countryHere()))
                return blanks;
            // Only the symbol's first three characters are compared with the country code.
            if (symbol.compare(0, 3, countryHere()) == 0)
                return padded(symbol, shape.width);
        }
    }
    return isBlank(countryHere()) ? blanks : padded(countryHere() + std::string(kUnknownArea), shape.width);
}

std::string symbolAtPoint(const AreaLists& lists, CurrentMap& map, SymbolList list, Point p)
{
    return areaSymbolAt(lists, map, list, p, [](std::int32_t) { return true; });
}

std::string symbolAtPointWithMap(AreaLists& lists, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                                 PointFileState& geoPoints, PointFileState& localPoints, LocalAreaIndex& localIndex,
                                 SymbolList list, Point p)
{
    // `place` holds longitude, then latitude. The list is rebuilt for a circle request at the
    // point with distance 0 before the lookup.
    const float place[2] = {p.lon, p.lat};
    if (list == SymbolList::Allotments)
        ALLMAP(lists, map, frame, index, geoPoints, std::int32_t(MapKind::Circle), place, 0);
    else
        LCLMAP(lists, map, frame, index, geoPoints, localPoints, localIndex, std::int32_t(MapKind::Circle), place, 0);
    return symbolAtPoint(lists, map, list, p);
}

void areasAlongRadial(RadialState& radial, const AreaLists& lists, CurrentMap& map, SymbolList list,
                      const std::string* only, Point start, float distKm, float azimuthDeg, Stretches& s,
                      std::vector<std::string>& symbols)
{
    const ListShape shape = shapeOf(list);
    // With `only`, this is the index of its area, or -1 if it has none; 0 lets every area be
    // tried.
    const std::int32_t area = only ? areaOfSymbol(lists, list, padded(*only, shape.width)) : 0;
    const RadialFrame frame = radialStretches(radial, map, start, distKm, azimuthDeg, 0, false,
                                              [&](float* points, std::int32_t room) {
                                                  return GEORADA(radial, listOutlines(lists, shape.store),
                                                                 crossingMarks(radial, shape.store), area, points,
                                                                 room);
                                              },
                                              s);
    // Every stretch starts blank, so a radial that is not ready leaves s.count blank symbols.
    symbols.assign(std::size_t(s.count), std::string(shape.width, ' '));
    if (!frame.ready)
        return;
    const std::string outside = padded(kOutsideArea, shape.width);
    // An area is tried when it is the one asked for (or any area, when `area` is 0) and passedOver
    // does not mark it for this list's store.
    auto tried = [&](std::int32_t i) { return (area == 0 || i == area) && !passedOver(radial, shape.store, i); };
    for (std::int32_t k = 1; k <= s.count; ++k) {
        const Point t = GEORADT(radial, k, s.points, s.distancesKm, s.count);
        std::string symbol = areaSymbolAt(lists, map, list, t, tried);
        if (only && symbol.compare(3, 3, kUnknownArea) == 0)
            symbol = outside;
        symbols[std::size_t(k - 1)] = symbol;
    }
    // Neighbours with equal symbols become the later one.
    std::int32_t kept = 0;
    // Compacts in place, since `kept` never passes i. Trace: symbols A, A, B → i=0 is skipped, i=1
    // is kept at 0 with its point and distance, i=2 is kept at 1, and the count becomes 2.
    for (std::int32_t i = 0; i < s.count; ++i) {
        if (i + 1 < s.count && symbols[std::size_t(i)] == symbols[std::size_t(i + 1)])
            continue;
        setPoint(s.points, kept, pointOf(s.points, i));
        s.distancesKm[kept] = s.distancesKm[i];
        symbols[std::size_t(kept++)] = symbols[std::size_t(i)];
    }
    s.count = kept;
}

void countriesAlongRadial(RadialState& radial, CurrentMap& map, Point start, float distKm, float azimuthDeg,
                          std::int32_t mode, Stretches& s, std::vector<std::string>& codes)
{
    const bool ready = radialStretches(radial, map, start, distKm, azimuthDeg, mode, false, nullptr, s).ready;
    // Each stretch gets three blanks, which is what remains when the radial is not ready.
    codes.assign(std::size_t(s.count), "   ");
    if (!ready)
        return;
    // Each stretch's test point gets its country code; the codes are not merged.
    for (std::int32_t k = 1; k <= s.count; ++k)
        codes[std::size_t(k - 1)] = GEOCTPT(radial, map, GEORADT(radial, k, s.points, s.distancesKm, s.count), mode);
}

}  // namespace geo
