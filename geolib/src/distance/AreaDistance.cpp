/*
 * Measures the distance from a point to an area of the all-areas map or of the local map, counting
 * only the part of the area that lies on its own country's ground or at sea. AreaMapKind bundles
 * what differs between the two maps, so one set of private routines serves both. A symbol lookup
 * gives a list index. listedArea checks that index against the shared AreaLists, and
 * nearestOnOwnGround takes the area's nearest point Q. When Q lies on another country's ground,
 * nearestOffOtherGround searches that country's outlines inside the area. The widening search
 * rebuilds the map in growing circles, so results depend on the state AreaLists and CurrentMap
 * hold between calls.
 */
#include "distance/AreaDistance.h"

#include "core/Constants.h"
#include "core/FixedText.h"
#include "distance/LineDistance.h"
#include "files/CountryFile.h"
#include "geometry/Crossings.h"
#include "geometry/Figures.h"
#include "geometry/GreatCircle.h"
#include "geometry/PointInPolygon.h"
#include "map/AreaLists.h"
#include "map/AreasAtPoint.h"
#include "map/RegionQueries.h"
#include "map/SymbolAtPoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace geo {
namespace {

// What tells the all-areas map and the local map apart.
struct AreaMapKind {
    // Compared with the storage's areaListOwner, so a list built for the other map kind is never
    // read.
    AreaListOwner owner;
    // Member pointer that picks which AreaList of AreaLists this kind reads.
    AreaList AreaLists::*list;
    // Width of one symbol in the exclusion array, passed to codePosition.
    std::size_t symbolLength;
    std::string_view listRoutine;  // named in the list's overflow report
    SymbolList symbols;
    // Gives a symbol's owner, list index and line id; a lineId of 0 is taken as not listed.
    AreaLookup (*lookUp)(const AreaLists& lists, std::string_view symbol);
};

const AreaMapKind kAllotmentAreas{AreaListOwner::Allotments, &AreaLists::allotments, 6, "GEODAM3",
                                  SymbolList::Allotments, GEOALL1};
const AreaMapKind kLocalAreas{AreaListOwner::Local, &AreaLists::local, 12, "LCLDAM3", SymbolList::Local, LCLUNP1};

constexpr std::int16_t kRadians = 1;

// An outline kept in shared storage (an area of a list, an outline of the map): its window and
// its points.
struct OutlineRef {
    Window window;
    // Not owned: it points into the storage the reference was made from.
    const float* points;
    std::int32_t n;
};

// Area `index` (from 1) of the kind's list, when the shared storage holds that list and the area.
std::optional<OutlineRef> listedArea(const AreaLists& s, const AreaMapKind& kind, std::int32_t index)
{
    const AreaList& l = s.*kind.list;
    // Rejects an index outside 1..list size, and any list that the other map kind left in the
    // storage.
    if (s.areaListOwner != kind.owner || index < 1 || index > std::int32_t(l.areaFirst.size()))
        return std::nullopt;
    const auto k = std::size_t(index - 1);
    const std::int32_t first = l.areaFirst[k], n = l.areaPointCount[k];
    // Also rejects entries that the storage cannot reach. An area whose first point is 3 and which
    // has 4 points needs at least 2*(3-1+4) = 12 floats.
    if (k >= s.areaWindow.size() || first < 1 || n < 1 || std::size_t(first - 1 + n) * 2 > s.areaPoints.size())
        return std::nullopt;
    return OutlineRef{s.areaWindow[k], s.areaPoints.data() + 2 * (first - 1), n};
}

// Unchecked counterpart of listedArea for outline j (from 0) of the current map. outlineFirst and
// outlineLast count from 1.
OutlineRef mapOutline(const OutlineRecord& o, std::size_t j)
{
    const std::int32_t first = o.outlineFirst[j];
    return {o.outlineWindow[j], o.outlinePoints.data() + 2 * (first - 1), o.outlineLast[j] - first + 1};
}

// The nearest point to p of another country's outline inside the area: the vertices round the
// nearest qualifying one, their segments cut at the area's outline and at the map window.
std::optional<AreaDistance> nearestInArea(Point p, const OutlineRef& o, const OutlineRef& area,
                                          const Window& mapWindow, const WindowOutline& mapBorder)
{
    // A qualifying vertex lies in the area's window, in the area and in the map window. A returned
    // mid of 0 is taken to mean that no vertex qualifies.
    const std::int32_t mid = nearestVertex(p, o.points, o.n, false, [&](Point at) {
                                 return pointInWindow(at, area.window) && GEOPIA(at, area.window, area.points, area.n) &&
                                        pointInWindow(at, mapWindow);
                             }).mid;
    if (mid == 0)
        return std::nullopt;
    // Wraps as for a closed outline whose point n repeats point 1: with n = 5, mid 1 pairs with 4
    // and 2, and mid 5 pairs with 4 and 2.
    std::int32_t prev = mid == 1 ? o.n - 1 : mid - 1;
    std::int32_t next = mid == o.n ? 2 : mid + 1;
    // The clamps keep tiny outlines in range: with n = 1, prev would be 0 and next 2, and both
    // become 1.
    prev = std::clamp(prev, 1, o.n);
    next = std::clamp(next, 1, o.n);
    const Point m = pointOf(o.points, mid - 1);
    // Each neighbouring segment is cut where it leaves the area, then where it leaves the map
    // window, so the point found on it stays inside both.
    auto cut = [&](std::int32_t v) {
        const Point inArea = cutAt(m, pointOf(o.points, v - 1), area.points, area.n);
        return cutAt(m, inArea, mapBorder);
    };
    const NearestPoint r = nearestOnTwoSegments(p, cut(prev), m, cut(next));
    return AreaDistance{r.at, r.distanceKm, r.azimuthDeg};
}

// The map window and its outline.
struct MapFrame {
    Window window;
    // border is built from window, so window must stay declared first; members are initialised in
    // declaration order.
    WindowOutline border{window};
};

// Q, the area's nearest point, lies on the ground of `ground`: the nearest point of that
// country's outlines inside the area nearer than `bound`, or, when clearly nearer, the point of
// that outline nearest to Q if it lies in the area.
std::optional<AreaDistance> nearestOffOtherGround(const OutlineRecord& o, Point p, Point q, const std::string& ground,
                                                  const OutlineRef& area, const MapFrame& f, float bound)
{
    std::optional<AreaDistance> best;
    std::optional<OutlineRef> bestOutline;
    for (std::size_t j = 0; j < std::size_t(o.outlineCount); ++j) {
        const OutlineRef c = mapOutline(o, j);
        // Skips outlines of any other ground, outlines outside the map or area window, outlines
        // too far to beat the best so far, and outlines for which GEOPIWF gives 0 against the
        // area's window.
        if (fromSymbol(o.outlineSymbol[j]) != ground || !windowsOverlap(c.window, f.window) ||
            !windowsOverlap(c.window, area.window) || !nearWindow(c.window, p, best ? best->distanceKm : bound) ||
            GEOPIWF(1, c.points, std::int16_t(c.n), area.window) == 0)
            continue;
        const std::optional<AreaDistance> inArea = nearestInArea(p, c, area, f.window, f.border);
        // Until a first hit, `bound` plays the part of the best distance, so a candidate must also
        // come nearer than it.
        if (inArea && inArea->distanceKm < (best ? best->distanceKm : bound)) {
            best = inArea;
            bestOutline = c;
        }
    }
    if (!best)
        return best;
    // Along the border line: inside that country every point would be its own nearest.
    LineDistance edge;
    // r is the point of the winning outline nearest to Q within the map window.
    GEODTLW(q, f.window, bestOutline->points, bestOutline->n, edge);
    const Point r = edge.nearest;
    // r counts as in the area when its distance to the area is 0 or less. It replaces the best
    // only when it is nearer to p by more than kBoundMarginKm.
    const float e = GEODTAW(r, f.window, area.window, area.points, area.n).distanceKm;
    if (e <= 0 && distanceKm(p, r) + kBoundMarginKm < distanceKm(p, best->nearest)) {
        const DistanceAzimuth da = distanceAzimuth(p, r);
        best = AreaDistance{r, da.distanceKm, da.azimuthDeg};
    }
    return best;
}

// The nearest point of the area's part on its own country's ground or at sea, on the current map.
std::optional<AreaDistance> nearestOnOwnGround(CurrentMap& map, Point p, std::string_view country,
                                               const OutlineRef& area, float maxDistKm)
{
    // Without outlines on the current map, the ground under Q cannot be judged.
    if (map.outlines.outlineCount == 0)
        return std::nullopt;
    const MapFrame f{map.state.mapWindow};
    // q.nearest is Q, the area's point nearest to p.
    const LineDistance q = GEODTAW(p, f.window, area.window, area.points, area.n);
    if (q.distanceKm > maxDistKm)
        return std::nullopt;
    const std::string ground = GEOPLC2(map, q.nearest);
    // If Q lies on the area's own country (its first 3 characters) or on blank ground, that is the
    // answer. A negative distance, meaning p is inside, reports 0 with azimuth 0.
    if (ground == country.substr(0, 3) || isBlank(ground))
        return AreaDistance{q.nearest, std::max(q.distanceKm, 0.0f), q.distanceKm > 0 ? q.azimuthDeg : 0.0f};
    // The bound gets a margin so that a point just past maxDistKm can still be found;
    // areaOutlineDistance then trims such results.
    return nearestOffOtherGround(map.outlines, p, q.nearest, ground, area, f, maxDistKm + kBoundMarginKm);
}

AreaDistance areaOutlineDistance(const AreaLists& lists, CurrentMap& map, const AreaMapKind& kind, Point p,
                                 std::string_view country, std::int32_t index, float maxDistKm)
{
    const std::optional<OutlineRef> area = listedArea(lists, kind, index);
    std::optional<AreaDistance> r = area ? nearestOnOwnGround(map, p, country, *area, maxDistKm) : std::nullopt;
    // A failed lookup and a result beyond maxDistKm both report kNotFoundKm, with p as the nearest
    // point.
    if (!r || r->distanceKm > maxDistKm)
        return {p, kNotFoundKm, 0};
    return *r;
}

AreaDistance notFound()
{
    return {{}, kNotFoundKm, 0};
}

// The area of the symbol on the list as currently built; slot 1 takes the nearest point.
AreaDistance areaOnMap(NearestPointStore& nearest, const AreaLists& lists, CurrentMap& map, const AreaMapKind& kind,
                       Point p, std::string_view symbol, float maxDistKm)
{
    AreaDistance r = notFound();
    const AreaLookup a = kind.lookUp(lists, symbol);
    if (a.lineId != 0) {
        r = areaOutlineDistance(lists, map, kind, p, a.owner, a.index, maxDistKm);
        // Slot 1 is written only when the symbol is listed; otherwise it keeps its earlier value.
        nearest.nearestPoints[1] = r.nearest;
    }
    return r;
}

// The area of the symbol, the map widened round the point until the area is found or maxDistKm
// is reached: `outline` gives the area's whole outline (points, capacity), `build` the list
// around the point (place, dist).
template <class Outline, class Build>
AreaDistance areaWidening(NearestPointStore& nearest, const AreaLists& lists, CurrentMap& map, const AreaMapKind& kind,
                          Point p, std::string_view symbol, float maxDistKm, Outline outline, Build build)
{
    AreaDistance r = notFound();
    std::vector<float> whole(2 * std::size_t(kLineBufferPoints));
    // A count of 0 means the whole outline could not be read, so nothing is measured.
    const AreaOutline o = outline(whole.data(), kLineBufferPoints);
    if (o.count == 0)
        return r;
    // Measures against the whole outline, whatever ground it lies on. Slot 0 takes the nearest
    // point, and that distance becomes the first reach.
    const LineDistance d0 = GEODTA3(p, boundingWindow(whole.data(), o.count), whole.data(), o.count);
    nearest.nearestPoints[0] = d0.nearest;
    float reach = std::max(d0.distanceKm, 0.0f);
    // The area's own-ground part can be no nearer than the whole area, so a whole area beyond
    // maxDistKm ends the search.
    if (reach > maxDistKm)
        return r;
    const float place[2] = {p.lon, p.lat};
    do {
        // Example with a 100 km step, reach 30 and maxDistKm 250: the map radii are 131, 231, then
        // 251.
        reach = std::min(reach + float(kMapSearchStepKm), maxDistKm);
        build(place, std::int32_t(reach) + 1);
        // A pending rebuild stops the loop and returns the last result.
        if (map.state.rebuildPending != 0)
            break;
        const AreaLookup a = kind.lookUp(lists, symbol);
        if (a.lineId != 0) {
            // Bounded by reach rather than maxDistKm, so a part outside the current circle does
            // not count until the map grows to it.
            r = areaOutlineDistance(lists, map, kind, p, a.owner, a.index, reach);
            nearest.nearestPoints[1] = r.nearest;
        }
        // Past the farthest distance on the sphere a wider map finds nothing more.
    } while (r.distanceKm > kFarthestFoundKm && reach < maxDistKm && reach < kFarKm);
    return r;
}

AreaDistanceList areasWithin(NearestPointStore& nearest, const AreaLists& lists, CurrentMap& map,
                             const AreaMapKind& kind, Point p, float radiusKm, std::int16_t exclCount,
                             const char* excluded, std::int32_t capacity)
{
    // own, the area symbol at the point, is left out of the list.
    AreaDistanceList result{symbolAtPoint(lists, map, kind.symbols, p),
                            DistanceList(nearest, kind.listRoutine, capacity)};
    // With no room, the list comes back empty, while own is still set.
    if (!result.list.hasRoom())
        return result;
    const float reach = std::min(radiusKm, kFarKm);
    const AreaList& l = lists.*kind.list;
    for (const std::string& symbol : l.tableSymbol) {
        // A negative exclCount counts as no exclusions.
        if (symbol == result.own ||
            codePosition(symbol.c_str(), excluded, std::max<std::int32_t>(exclCount, 0), kind.symbolLength) != 0)
            continue;
        const AreaLookup a = kind.lookUp(lists, symbol);
        // Each area is bounded by the capped radius, so areas beyond it come back as kNotFoundKm
        // and are skipped.
        const AreaDistance d = areaOutlineDistance(lists, map, kind, p, a.owner, a.index, reach);
        // Slot 0 is overwritten for every area measured, stored or not.
        nearest.nearestPoints[0] = d.nearest;
        if (d.distanceKm > reach)
            continue;
        result.list.store(symbol, d.distanceKm, d.azimuthDeg, d.nearest);
    }
    // Orders the entries nearest first.
    result.list.sort();
    return result;
}

}  // namespace

AreaDistance GEODAOL(const AreaLists& lists, CurrentMap& map, Point p, std::string_view country, std::int32_t index,
                     float maxDistKm)
{
    return areaOutlineDistance(lists, map, kAllotmentAreas, p, country, index, maxDistKm);
}

AreaDistance LCLDAOL(const AreaLists& lists, CurrentMap& map, Point p, std::string_view country, std::int32_t index,
                     float maxDistKm)
{
    return areaOutlineDistance(lists, map, kLocalAreas, p, country, index, maxDistKm);
}

AreaDistance GEODAA1(NearestPointStore& nearest, AreaLists& lists, CurrentMap& map, const FrameState& frame,
                     IndexFileState& index, PointFileState& geoPoints, Point p, std::string_view symbol,
                     float maxDistKm)
{
    // The lambdas capture the caller's file states by reference, so the outline read and each
    // rebuild update them.
    return areaWidening(
        nearest, lists, map, kAllotmentAreas, p, symbol, maxDistKm,
        [&](float* points, std::int32_t capacity) {
            return GEOAAL(lists, index, geoPoints, kRadians, symbol, points, capacity);
        },
        [&](const float* place, std::int32_t dist) {
            ALLMAP(lists, map, frame, index, geoPoints, std::int32_t(MapKind::Circle), place, dist);
        });
}

AreaDistance GEODAA3(NearestPointStore& nearest, const AreaLists& lists, CurrentMap& map, Point p,
                     std::string_view symbol, float maxDistKm)
{
    return areaOnMap(nearest, lists, map, kAllotmentAreas, p, symbol, maxDistKm);
}

AreaDistance LCLDLA1(NearestPointStore& nearest, AreaLists& lists, CurrentMap& map, const FrameState& frame,
                     IndexFileState& index, PointFileState& geoPoints, PointFileState& localPoints,
                     LocalAreaIndex& localIndex, Point p, std::string_view symbol, float maxDistKm)
{
    return areaWidening(
        nearest, lists, map, kLocalAreas, p, symbol, maxDistKm,
        [&](float* points, std::int32_t capacity) {
            return LCLGAL(localIndex, localPoints, kRadians, symbol, points, capacity);
        },
        [&](const float* place, std::int32_t dist) {
            LCLMAP(lists, map, frame, index, geoPoints, localPoints, localIndex, std::int32_t(MapKind::Circle), place,
                   dist);
        });
}

AreaDistance LCLDLA3(NearestPointStore& nearest, const AreaLists& lists, CurrentMap& map, Point p,
                     std::string_view symbol, float maxDistKm)
{
    return areaOnMap(nearest, lists, map, kLocalAreas, p, symbol, maxDistKm);
}

AreaDistanceList GEODAM3(NearestPointStore& nearest, const AreaLists& lists, CurrentMap& map, Point p, float radiusKm,
                         std::int16_t exclCount, const char* excluded, std::int32_t capacity)
{
    return areasWithin(nearest, lists, map, kAllotmentAreas, p, radiusKm, exclCount, excluded, capacity);
}

AreaDistanceList LCLDAM3(NearestPointStore& nearest, const AreaLists& lists, CurrentMap& map, Point p, float radiusKm,
                         std::int16_t exclCount, const char* excluded, std::int32_t capacity)
{
    return areasWithin(nearest, lists, map, kLocalAreas, p, radiusKm, exclCount, excluded, capacity);
}

// Builds the chosen map as a circle of radiusKm around the point, which the calls that work on the
// map as currently built then read.
void buildAreaMap(AreaLists& lists, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                  PointFileState& geoPoints, PointFileState& localPoints, LocalAreaIndex& localIndex, bool local,
                  Point p, std::int32_t radiusKm)
{
    const float place[2] = {p.lon, p.lat};
    if (local)
        LCLMAP(lists, map, frame, index, geoPoints, localPoints, localIndex, std::int32_t(MapKind::Circle), place,
               radiusKm);
    else
        ALLMAP(lists, map, frame, index, geoPoints, std::int32_t(MapKind::Circle), place, radiusKm);
}

}  // namespace geo
