/*
 * Finds the stretches of a radial over land or at sea, and the value a map of areas gives on each,
 * or the value at a single point. The coordination areas and the zone list are both wrapped as a
 * ValueMap, so one template serves each. valueAt returns the value of the first outline that holds
 * the point. walk has radialStretches find the crossing points with GEORADA over the map's
 * outlines. It then sorts each stretch end into land or sea, using the fixed special zones or a
 * country of the current map, looks up its value and merges equal neighbours.
 */
#include "map/LandSea.h"

#include "coords/CoordText.h"
#include "core/FixedText.h"
#include "map/Radial.h"
#include "zones/FixedZones.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace geo {
namespace {

// valueAt compares only with kLandMode, so any other mode, not just kSeaMode, selects the sea
// side.
constexpr std::int32_t kLandMode = 1;
constexpr std::int32_t kSeaMode = 2;

// A map of areas with a value on land and one at sea each, and the defaults for points in no
// area: the coordination areas (values stored less 32768) or the zone list.
template <typename V>
struct ValueMap {
    // Selects the store that passedOver and crossingMarks consult for these outlines.
    AreaStore store;
    OutlineSet outlines;
    std::array<V, 2> defaults;  // land, sea
    std::function<V(std::int32_t area, std::int32_t side)> value;  // area from 1, side 0 land, 1 sea
};

// The lambda keeps a reference into `lists`, so the ValueMap must not outlive it; each caller uses
// it only within its own call.
ValueMap<std::int32_t> coordinationMap(const AreaLists& lists)
{
    const AreaList& l = lists.coordination;
    return {AreaStore::Coordination, listOutlines(lists, AreaStore::Coordination), {l.coordBounds[0], l.coordBounds[1]},
            [&l](std::int32_t area, std::int32_t side) {
                // Areas count from 1. Adding kCoordinationOffset back to the stored value gives
                // the header's range: a stored -32768 gives 0 and 32767 gives 65535.
                return std::int32_t(l.areaValues[std::size_t(area - 1)][std::size_t(side)]) + kCoordinationOffset;
            }};
}

// Like coordinationMap, the lambda refers into `zones`; the defaults are copied as stored, with no
// offset.
ValueMap<float> zoneMap(const ZoneState& zones)
{
    const ZoneList& z = zones.list;
    return {AreaStore::Zones, zoneOutlines(zones), z.zoneDefaults, [&z](std::int32_t area, std::int32_t side) {
                return z.zoneValues[std::size_t(area - 1)][std::size_t(side)];
            }};
}

// Outlines are tried in order from 1, skipping those passedOver reports, so where outlines overlap
// the lowest-numbered one wins.
template <typename V>
V valueAt(const RadialState& radial, const ValueMap<V>& m, Point p, std::int32_t mode)
{
    const std::int32_t side = mode == kLandMode ? 0 : 1;
    const OutlineSet& set = m.outlines;
    for (std::int32_t a = 1; a <= set.count; ++a) {
        if (!passedOver(radial, m.store, a) && outlineHolds(set.outline(a), p))
            return m.value(a, side);
    }
    return m.defaults[std::size_t(side)];
}

// GEOSPZN is tried first; thanks to the short-circuit, GEOCTPT is asked about the current map only
// when the point is in no special zone.
bool onLand(RadialState& radial, CurrentMap& map, FixedZoneState& fixedZones, PointFileState& geoPoints, Point t)
{
    return GEOSPZN(fixedZones, geoPoints, t) == 1 || !isBlank(GEOCTPT(radial, map, t, kLandMode));
}

template <typename V>
RadialWalk walk(RadialState& radial, CurrentMap& map, FixedZoneState& fixedZones, PointFileState& geoPoints,
                const ValueMap<V>& m, Point start, float distKm, float azimuthDeg, std::int32_t nmax, float* points,
                float* distancesKm, V* values)
{
    // A negative nmax becomes zero room, not a negative size.
    Stretches s{points, distancesKm, std::max(nmax, 0)};
    const RadialFrame frame = radialStretches(
        radial, map, start, distKm, azimuthDeg, kLandMode, true,
        [&](float* at, std::int32_t room) {
            // Finds the radial's crossings with this value map's outlines, writing at most `room`
            // points from `at`.
            return GEORADA(radial, m.outlines, crossingMarks(radial, m.store), 0, at, room);
        },
        s);
    if (s.err != 0)  // the crossings found so far stay, without their values
        return {s.count, s.err};
    // With no usable frame, no ends are classified and nothing is merged: only the last entry gets
    // the sea default.
    if (!frame.ready) {
        values[s.count - 1] = m.defaults[1];
        return {s.count, 0};
    }
    // GEORADT numbers the stretches from 1, so entry k - 1 of `values` belongs to stretch k.
    for (std::int32_t k = 1; k <= s.count; ++k) {
        const Point t = GEORADT(radial, k, points, distancesKm, s.count);
        // Far from the map, onLand is not called and every stretch counts as sea.
        const bool land = !frame.farFromMap && onLand(radial, map, fixedZones, geoPoints, t);
        if (frame.farFromAreas)
            values[k - 1] = m.defaults[land ? 0 : 1];
        else
            values[k - 1] = valueAt(radial, m, t, land ? kLandMode : kSeaMode);
    }
    // Equal neighbours are one stretch: the earlier entry gives way.
    std::int32_t n = 0;
    // Compacts in place, with n never above k, so no entry is overwritten before it is read. For
    // values 5, 5, 7 the first entry is replaced by the second, and the result is the point and
    // distance of entry 1 with value 5, then of entry 2 with value 7. A merged stretch keeps its
    // farther end.
    for (std::int32_t k = 0; k < s.count; ++k) {
        if (n > 0 && values[n - 1] == values[k])
            --n;
        setPoint(points, n, pointOf(points, k));
        distancesKm[n] = distancesKm[k];
        values[n] = values[k];
        ++n;
    }
    return {n, 0};
}

}  // namespace

// Builds the coordination map, outlines included, on every call.
std::int32_t GEOCDVL(const RadialState& radial, const AreaLists& lists, Point p, std::int32_t mode)
{
    return valueAt(radial, coordinationMap(lists), p, mode);
}

float GEOCSVL(const RadialState& radial, const ZoneState& zones, Point p, std::int32_t mode)
{
    return valueAt(radial, zoneMap(zones), p, mode);
}

RadialWalk GEOCAC3(RadialState& radial, CurrentMap& map, const AreaLists& lists, FixedZoneState& fixedZones,
                   PointFileState& geoPoints, Point start, float distKm, float azimuthDeg, std::int32_t nmax,
                   float* points, float* distancesKm, std::int32_t* values)
{
    return walk(radial, map, fixedZones, geoPoints, coordinationMap(lists), start, distKm, azimuthDeg, nmax, points,
                distancesKm, values);
}

RadialWalk GEOCAC2(RadialState& radial, CurrentMap& map, const AreaLists& lists, FixedZoneState& fixedZones,
                   PointFileState& geoPoints, Point start, std::int32_t distKm, std::int32_t azimuthDeg,
                   std::int32_t nmax, float* points, std::int32_t* distancesKm, std::int32_t* values)
{
    // The walk writes real distances into this scratch buffer, never into the caller's integer
    // array directly.
    std::vector<float> real(std::size_t(std::max(nmax, 0)));
    const RadialWalk w = GEOCAC3(radial, map, lists, fixedZones, geoPoints, start, float(distKm), float(azimuthDeg),
                                 nmax, points, real.data(), values);
    // On failure the caller's distances are left as they were, as the header promises.
    if (w.err == 0)
        roundReals(real.data(), distancesKm, std::int16_t(w.n));
    return w;
}

RadialWalk GEOCOC3(RadialState& radial, CurrentMap& map, const ZoneState& zones, FixedZoneState& fixedZones,
                   PointFileState& geoPoints, Point start, float distKm, float azimuthDeg, std::int32_t nmax,
                   float* points, float* distancesKm, float* values)
{
    return walk(radial, map, fixedZones, geoPoints, zoneMap(zones), start, distKm, azimuthDeg, nmax, points,
                distancesKm, values);
}

RadialWalk GEOPRZC(RadialState& radial, CurrentMap& map, const ZoneState& zones, FixedZoneState& fixedZones,
                   PointFileState& geoPoints, Point start, float distKm, float azimuthDeg, std::int32_t room,
                   float* points, float* distancesKm, float* values)
{
    // `room` plays the part of nmax.
    return GEOCOC3(radial, map, zones, fixedZones, geoPoints, start, distKm, azimuthDeg, room, points, distancesKm,
                   values);
}

}  // namespace geo
