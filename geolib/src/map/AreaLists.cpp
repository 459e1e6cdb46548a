/*
 * Builds, for the current map, the list of allotment, local or coordination areas whose outlines
 * fall in the map window, cut to it. Each area index is loaded once, by GEOAAIN, GEOCNDR or inside
 * LCLMAP. ALLMAP, LCLMAP and CNDMAP then pass their ListKind to areaList, which maps and then
 * either reuses a list still valid for the map generation or refills it through fillList. The
 * three lists share one store of windows and points in AreaLists, so areaListOwner records which
 * list the store holds, and building one list empties the store for the others. When a limit
 * overflows, the map is marked for rebuilding and the request is tried once more before a fatal
 * error.
 */
#include "map/AreaLists.h"

#include "core/Constants.h"
#include "core/Fatal.h"
#include "files/PointFile.h"
#include "geometry/Clipping.h"
#include "map/CurrentMap.h"
#include "map/MapOptions.h"
#include "map/OutlineTrim.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace geo {
namespace {

// A name and value reported when a limit overflows.
struct Limit {
    std::string_view name;
    std::int32_t value;
};

// What tells the three lists apart.
struct ListKind {
    AreaListOwner owner;
    std::string_view routine;
    std::string_view block;
    Limit areas;
    std::optional<Limit> table;  // none: every area that meets the map is kept, with its values
};

const ListKind kAllotments{AreaListOwner::Allotments, "ALLMAP", "GEOQ15",
                           {"MXALID", kMaxAllotmentAreas}, Limit{"MXALTB", kMaxAllotmentTable}};
const ListKind kLocal{AreaListOwner::Local, "LCLMAP", "GEOQ18",
                      {"MXALID", kMaxLocalListAreas}, Limit{"MXALTB", kMaxLocalListTable}};
const ListKind kCoordination{AreaListOwner::Coordination, "CNDMAP", "GEOQ16",
                             {"MXCDID", kMaxCoordinationAreas}, std::nullopt};
// Names for the shared point limit: the first for kinds with a table, the second for coordination.
constexpr std::string_view kAllotmentPointsName = "MXALCR";
constexpr std::string_view kCoordinationPointsName = "MXCDCR";

Window toWindow(const EntryWindow& w)
{
    return windowOf(w.data());
}

// Cuts an outline of n points in `points` (room for capacity) to w, closing the cut along w,
// then trims it; gives the kept points first..last (from 1), first = last when none are kept.
std::pair<std::int32_t, std::int32_t> cutOutline(const Window& outlineWindow, const Window& w, float* points,
                                                 std::int32_t capacity, std::int32_t n)
{
    // An outline wholly inside the window is only trimmed. Otherwise it is cut first, passing 1
    // for a normal outline window and 0 for a crossing one.
    if (!windowInWindow(outlineWindow, w)) {
        n = cutOutlineToWindow(isNormal(outlineWindow) ? 1 : 0, w, points, capacity, n);
    }
    // last is at least 1, so the trim has a range even when the cut leaves no points.
    std::int32_t first = 1, last = std::max(n, 1);
    GEOTRIM(w, points, first, last);
    return {first, last};
}

// The list of one kind for the current map; the limit that overflowed, if any.
// The outlines are lines of `outlines`, read through the map's line buffer.
std::optional<Limit> fillList(AreaLists& s, CurrentMap& map, const ListKind& kind, PointFileState& outlines,
                              const AreaIndex& index, AreaList& list)
{
    const Window& w = map.state.mapWindow;
    float* buffer = map.lineBuffer.data();
    const Limit points{kind.table ? kAllotmentPointsName : kCoordinationPointsName, kAreaListPoints};
    // Indexed areas whose stored window misses the map are skipped before their outline is read.
    for (std::size_t a = 0; a < index.areaId.size(); ++a) {
        if (!windowsOverlap(index.areaWindow[a], w))
            continue;
        const std::int16_t id = index.areaId[a];
        const std::int32_t n = readLineById(outlines, kind.routine, id, buffer, kLineBufferPoints);
        const auto [first, last] = cutOutline(index.areaWindow[a], w, buffer, kLineBufferPoints, n);
        if (first >= last)
            continue;
        // The area limit is checked only once an area has kept points, so an overflow means one
        // more area was wanted.
        if (std::int32_t(list.areaId.size()) >= kind.areas.value)
            return kind.areas;
        const std::int32_t count = last - first + 1;
        // Only areas whose kept points still meet the map are listed.
        const Window kept = boundingWindow(buffer + 2 * (first - 1), count);
        if (!windowsOverlap(kept, w))
            continue;
        const auto used = std::int32_t(s.areaPoints.size() / 2);
        // All lists draw on one point store, and areaFirst below records where this area starts in
        // it, counted from 1.
        if (used + count > kAreaListPoints)
            return points;
        const std::size_t tableBefore = list.tableAreaId.size();
        if (kind.table) {
            // Every table entry for this id is copied. An overflow here leaves partial entries,
            // which the caller's emptyStorage discards.
            for (std::size_t t = 0; t < index.tableAreaId.size(); ++t) {
                if (index.tableAreaId[t] != id)
                    continue;
                if (std::int32_t(list.tableAreaId.size()) >= kind.table->value)
                    return kind.table;
                list.tableAreaId.push_back(id);
                list.tableSymbol.push_back(index.tableSymbol[t]);
                list.tableMarker.push_back(index.tableMarker[t]);
            }
            if (list.tableAreaId.size() == tableBefore)
                continue;  // no table entry: the area is not listed
        } else {
            list.areaValues.push_back(index.areaValues[a]);
        }
        list.areaId.push_back(id);
        // areaFirst and areaPointCount locate the area's points in s.areaPoints; s.areaWindow
        // grows in step with areaId.
        list.areaFirst.push_back(std::int16_t(used + 1));
        list.areaPointCount.push_back(std::int16_t(count));
        s.areaWindow.push_back(kept);
        s.areaPoints.insert(s.areaPoints.end(), buffer + 2 * (first - 1), buffer + 2 * last);
    }
    return std::nullopt;
}

void emptyStorage(AreaLists& s, AreaList& list)
{
    list.clear();
    s.areaWindow.clear();
    s.areaPoints.clear();
}

void areaList(AreaLists& s, CurrentMap& map, const FrameState& frame, IndexFileState& indexFile,
              PointFileState& geoPoints, const ListKind& kind, PointFileState& outlines, const AreaIndex& index,
              AreaList& list, std::int32_t requestKind, const float* place, std::int32_t dist)
{
    MapState& m = map.state;
    std::optional<Limit> full;
    // The loop runs at most twice, because a second pass only follows an overflow.
    for (bool retried = false;; retried = true) {
        GEOMAP(map, frame, indexFile, geoPoints, requestKind, place, dist);
        if (retried && m.rebuildPending != 0)
            break;  // the map was not rebuilt (a frozen map): the overflow stands
        // A list built by the same kind for this map generation is reused as it is.
        if (s.areaListOwner == kind.owner && list.generation == m.mapGeneration)
            return;
        s.areaListOwner = kind.owner;
        list.generation = m.mapGeneration;
        emptyStorage(s, list);
        if (!kind.table)
            list.coordBounds = {0, kCoordinationBoundHigh};
        // While a rebuild is pending, or when the index is empty, the list stays empty.
        if (m.rebuildPending != 0 || index.areaId.empty())
            return;
        full = fillList(s, map, kind, outlines, index, list);
        if (!full)
            return;
        // On overflow the map is marked for rebuilding and the list emptied. The request is tried
        // again only on the first pass, and only when requestInMap accepts it.
        m.rebuildPending = 1;
        emptyStorage(s, list);
        if (retried || !requestInMap(map, requestKind, place, dist))
            break;
    }
    // full holds the overflowed limit on every path that reaches here; with QuietOverflow the list
    // is left empty.
    if (!optionOn(frame, Option::QuietOverflow))
        fatalBlockLimit(kind.routine, full->name, full->value, kind.block);
}

}  // namespace

void AreaList::clear()
{
    // generation survives clearing, so an emptied list still counts as built for its map
    // generation, and a later call for that generation returns it as it is.
    const std::int32_t kept = generation;
    *this = AreaList{};
    generation = kept;
}

void AreaLists::reset()
{
    areaListOwner = AreaListOwner::None;
    areaWindow.clear();
    areaPoints.clear();
    // Each list is reset together with its generation, so the next request rebuilds it.
    for (AreaList* list : {&allotments, &local, &coordination})
        *list = AreaList{};
}

void GEOAAIN(AreaLists& lists, IndexFileState& index)
{
    AreaIndex& x = lists.allotmentIndex;
    if (x.loaded)
        return;
    x = AreaIndex{};
    openIndex(index);
    // Every entry goes into the table. Only an id's first entry adds it to the area list, with
    // that entry's window, so later entries for the same id add table values alone.
    for (AreaEntry e; nextAreaEntry(index, e);) {
        if (std::int32_t(x.tableAreaId.size()) >= kMaxAllotmentIndexTable)
            fatalBlockLimit("GEOAAIN", "MXALTBQ", kMaxAllotmentIndexTable, "GEOQ25");
        const auto id = std::int16_t(e.id);
        x.tableAreaId.push_back(id);
        x.tableSymbol.push_back(e.text);
        x.tableMarker.push_back(e.attribute);
        if (std::find(x.areaId.begin(), x.areaId.end(), id) != x.areaId.end())
            continue;
        if (std::int32_t(x.areaId.size()) >= kMaxAllotmentIndexAreas)
            fatalBlockLimit("GEOAAIN", "MXALIDQ", kMaxAllotmentIndexAreas, "GEOQ25");
        x.areaId.push_back(id);
        x.areaWindow.push_back(toWindow(e.window));
    }
    x.loaded = true;
}

void GEOCNDR(AreaLists& lists, IndexFileState& index)
{
    AreaIndex& x = lists.coordinationIndex;
    if (x.loaded)
        return;
    x = AreaIndex{};
    openIndex(index);
    for (CoordinationEntry e; nextCoordinationEntry(index, e);) {
        if (std::int32_t(x.areaId.size()) >= kMaxCoordinationIndex)
            fatalBlockLimit("GEOCNDR", "MXCDIDQ", kMaxCoordinationIndex, "GEOQ26");
        x.areaId.push_back(std::int16_t(e.id));
        // Both values are stored less kCoordinationOffset, cast to 2 bytes.
        x.areaValues.push_back({std::int16_t(e.value1 - kCoordinationOffset), std::int16_t(e.value2 - kCoordinationOffset)});
        x.areaWindow.push_back(toWindow(e.window));
    }
    x.loaded = true;
}

void ALLMAP(AreaLists& s, CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
            std::int32_t kind, const float* place, std::int32_t dist)
{
    GEOAAIN(s, index);
    areaList(s, map, frame, index, geoPoints, kAllotments, geoPoints, s.allotmentIndex, s.allotments, kind, place,
             dist);
}

void LCLMAP(AreaLists& s, CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
            PointFileState& localPoints, LocalAreaIndex& localIndex, std::int32_t kind, const float* place,
            std::int32_t dist)
{
    // The local index is copied across once: its lines become the areas, and its area lines, ids
    // and attributes become the table.
    if (!s.localIndex.loaded) {
        loadLocalIndex(localIndex);
        AreaIndex& x = s.localIndex;
        x.areaId = localIndex.lineIds;
        std::transform(localIndex.lineWindows.begin(), localIndex.lineWindows.end(), std::back_inserter(x.areaWindow),
                       toWindow);
        x.tableAreaId = localIndex.areaLines;
        x.tableSymbol = localIndex.areaIds;
        x.tableMarker = localIndex.areaAttributes;
        x.loaded = true;
    }
    // Local outlines are read from localPoints; the other kinds read theirs from geoPoints.
    areaList(s, map, frame, index, geoPoints, kLocal, localPoints, s.localIndex, s.local, kind, place, dist);
}

void CNDMAP(AreaLists& s, CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
            std::int32_t kind, const float* place, std::int32_t dist)
{
    GEOCNDR(s, index);
    areaList(s, map, frame, index, geoPoints, kCoordination, geoPoints, s.coordinationIndex, s.coordination, kind,
             place, dist);
}

AreaLookup LCLUNP1(const AreaLists& lists, std::string_view areaId)
{
    const AreaList& l = lists.local;
    // Looks the id up among the local list's table symbols.
    return findArea("LCLUNP1", areaId, l.tableSymbol, l.tableAreaId, l.areaId);
}

void GEO2AM(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints, Point p1,
            std::int32_t count1, const float* points1, Point p2, std::int32_t count2, const float* points2)
{
    // Negative counts count as zero, and the 64-bit sums keep the limit test from overflowing.
    const std::int64_t n1 = std::max(count1, 0), n2 = std::max(count2, 0);
    const std::int64_t total = n1 + n2 + 2;
    if (total > kLineBufferPoints)
        fatalBlockLimit("GEO2AM", "MAXWRK", kLineBufferPoints, "GEOQ91");
    float* buffer = map.lineBuffer.data();
    // The buffer holds points1, then points2, then p1 and p2. This overwrites the map's line
    // buffer, the same one fillList reads outlines into.
    std::copy_n(points1, 2 * n1, buffer);
    std::copy_n(points2, 2 * n2, buffer + 2 * n1);
    setPoint(buffer, long(n1 + n2), p1);
    setPoint(buffer, long(n1 + n2 + 1), p2);
    float window[4];
    // The map is made for the window around all of these points, with distance 0.
    storeWindow(window, boundingWindow(buffer, std::int32_t(total)));
    GEOMAP(map, frame, index, geoPoints, std::int32_t(MapKind::Window), window, 0);
}

}  // namespace geo
