/*
 * Answers questions about regions from the country lines of the index file and the point file: an
 * area's outline by its symbol, the countries met by a window, polygon, beam footprint or
 * elevation contour, and the window around some countries or one region. The outline routines look
 * up a line id and pass it to copyOutline, which reads the whole line and copies what fits. The
 * country searches walk the index entries in file order and test each entry's window before
 * reading its line. GEOCIEL and GEOEEL build a figure of points and hand it to GEOCIA. GEOCWI
 * keeps the region lines' windows in RegionState after its first call.
 */
#include "map/RegionQueries.h"

#include "coords/CoordText.h"
#include "core/Fatal.h"
#include "core/Utilities.h"
#include "files/IndexFile.h"
#include "files/PointFile.h"
#include "geometry/Crossings.h"
#include "geometry/PointInPolygon.h"
#include "geometry/SatelliteFigures.h"
#include "map/AreaLists.h"
#include "map/CurrentMap.h"
#include "map/RegionRecords.h"
#include "map/SymbolAtPoint.h"

#include <algorithm>

namespace geo {

namespace {

// Fetches the outline `lineId` and copies what fits into the caller's points.
AreaOutline copyOutline(PointFileState& file, std::string_view routine, std::int32_t lineId,
                        std::int16_t unitCode, float* points, std::int32_t capacity)
{
    AreaOutline r;
    r.lineId = lineId;
    // A line id of 0 means the symbol was not found, so nothing is read and the counts stay 0.
    if (lineId == 0)
        return r;
    // The line is read whole into scratch so leftOut can count what did not fit: a 500-point line
    // with capacity 200 gives count 200 and leftOut 300.
    std::vector<float> work(2 * std::size_t(kLineBufferPoints));
    const std::int32_t n = readLineById(file, routine, lineId, work.data(), kLineBufferPoints);
    // A null `points` gives no room, so every point of the line is counted as left out.
    const std::int32_t room = points ? std::max(capacity, 0) : 0;
    r.count = std::min(n, room);
    r.leftOut = n - r.count;
    std::copy_n(work.begin(), 2 * r.count, points);
    // Only the copied points are converted.
    convertUnits(unitCode, points, std::int16_t(r.count));
    return r;
}

// True when the entry's line lies (partly) in the polygon: one of its stored ends, its middle
// point, or a crossing with the polygon's edges.
bool lineInPolygon(PointFileState& geoPoints, const IndexEntry& e, const float* polygon, std::int32_t n,
                   const Window& pw, std::vector<float>& work)
{
    // The entry's stored ends are tested first, which needs no read of the line.
    for (const Point p : entryEnds(e))
        if (GEOPIA(p, pw, polygon, n))
            return true;
    const std::int32_t count = readLineById(geoPoints, "GEOCIA", e.id, work.data(), kLineBufferPoints);
    // The point at index max(1, count / 2) - 1: for 5 points that is the second, and for 1 point
    // the first.
    if (GEOPIA(pointOf(work.data(), std::max(1, count / 2) - 1), pw, polygon, n))
        return true;
    // A crossing needs at least two points on each side.
    if (n < 2 || count < 2)
        return false;
    float crossing[2];
    // There is room for one crossing, but any crossing counts, so overflowed ones are added in as
    // well.
    CrossingOutput<float> out{crossing, nullptr, 1};
    crossTwoLines(polygon, n, work.data(), count,
                  {isNormal(pw), 2, double(kCrossingTolerance), double(kPi), nullptr}, out);
    return out.count + out.overflow > 0;
}

// Adds a code; beyond capacity the last place takes it and the overflow counts it.
void addCode(CountryList& r, std::int32_t capacity, const std::string& code)
{
    // Once the list is full, the newest code replaces the last one. With capacity 2 and codes A,
    // B, C this leaves A, C and an overflow of 1. GEOCIA returns before any call when capacity is
    // below 1, so back() always has an element.
    if (std::int32_t(r.codes.size()) >= capacity) {
        ++r.overflow;
        r.codes.back() = code;
    } else {
        r.codes.push_back(code);
    }
}

// The windows of the region lines, read once.
const std::vector<Window>& regionLineWindows(RegionState& regions, PointFileState& geoPoints)
{
    std::vector<Window>& windows = regions.regionLineWindows;
    // An empty cache means it is not built yet. The windows follow regionGroups and their lines in
    // order, and GEOCWI indexes them with a running counter.
    if (!windows.empty())
        return windows;
    std::vector<float> work(2 * std::size_t(kLineBufferPoints));
    for (const RegionGroup& g : regionGroups())
        for (const RegionLine& l : g.lines) {
            const std::int32_t n = readLineById(geoPoints, "GEOCWI", l.id, work.data(), kLineBufferPoints);
            windows.push_back(boundingWindow(work.data(), n));
        }
    return windows;
}

void addCorners(std::vector<float>& points, const Window& w)
{
    // Each window adds its two corners as two points, so the bounding window of everything
    // gathered covers all of them.
    points.insert(points.end(), {w.west, w.south, w.east, w.north});
}

}  // namespace

AreaOutline GEOAAL(AreaLists& lists, IndexFileState& index, PointFileState& geoPoints, std::int16_t unitCode,
                   std::string_view symbol, float* points, std::int32_t capacity)
{
    GEOAAIN(lists, index);
    // The symbol's area in the allotment index (the look-up of GEOALL2).
    const AreaIndex& x = lists.allotmentIndex;
    // GEOAAIN runs first, and this look-up reads lists.allotmentIndex.
    const AreaLookup a = findArea("GEOALL2", symbol, x.tableSymbol, x.tableAreaId, x.areaId);
    return copyOutline(geoPoints, "GEOAAL", a.lineId, unitCode, points, capacity);
}

AreaOutline LCLGAL(LocalAreaIndex& localIndex, PointFileState& localPoints, std::int16_t unitCode,
                   std::string_view symbol, float* points, std::int32_t capacity)
{
    loadLocalIndex(localIndex);
    return copyOutline(localPoints, "LCLGAL", findLocalArea(localIndex, symbol).lineId, unitCode, points, capacity);
}

CountriesInWindow GEOACW(IndexFileState& index, PointFileState& geoPoints, const Window& w, std::int32_t capacity)
{
    CountriesInWindow r;
    std::vector<float> work(2 * std::size_t(kLineBufferPoints));
    openIndex(index);
    for (IndexEntry e; nextMapLine(index, e);) {
        // Skips entries whose window misses `w` and owners already listed, so no line is read for
        // them.
        if (!windowsOverlap(entryWindow(e), w) || contains(r.codes, e.owner))
            continue;
        const MapLine line = GEOMLIN(geoPoints, e.owner, w, work.data(), kLineBufferPoints, e.id);
        // A line named by the index but absent from the point file is fatal.
        if (!line.found)
            fatalMissingLine("GEOACW", e.id);
        // Status 0 means the line keeps no point in the window.
        if (line.status == 0)
            continue;
        // At capacity the scan stops and `complete` stays false.
        if (std::int32_t(r.codes.size()) >= capacity)
            return r;
        r.codes.push_back(e.owner);
    }
    r.complete = true;
    return r;
}

CountryList GEOCIA(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
                   const float* points, std::int32_t n, const std::vector<std::string>& leaveOut,
                   std::int32_t capacity)
{
    CountryList r;
    if (n < 1 || !points)
        return r;
    // A capacity below 1 returns the marker 999 without scanning.
    if (capacity < 1) {
        r.overflow = 999;
        return r;
    }
    const Window pw = boundingWindow(points, n);
    std::vector<float> work(2 * std::size_t(kLineBufferPoints));
    bool found = false;
    openIndex(index);
    for (IndexEntry e; nextMapLine(index, e);) {
        if (!windowsOverlap(entryWindow(e), pw) || contains(r.codes, e.owner))
            continue;
        // A left-out country's line is still tested until some line is found. A hit sets `found`,
        // which stops the GEOPLC fallback, but its code is not added. After that, left-out entries
        // are skipped without being read.
        const bool left = contains(leaveOut, e.owner);
        if ((left && found) || !lineInPolygon(geoPoints, e, points, n, pw, work))
            continue;
        found = true;
        if (!left)
            addCode(r, capacity, e.owner);
    }
    // No country's line reaches the polygon, so the country at its first point is taken. Blanks
    // there mean no country.
    if (!found) {
        const std::string here = GEOPLC(map, frame, index, geoPoints, pointOf(points, 0));
        if (here != "   " && !contains(leaveOut, here))
            addCode(r, capacity, here);
    }
    // Sorting comes after addCode, so a code that replaced the last place need not end up last.
    std::sort(r.codes.begin(), r.codes.end());
    return r;
}

CountryList GEOCIEL(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
                    const BeamArgs& b, std::int32_t capacity)
{
    constexpr std::int32_t n = kRegionFigurePoints;
    std::vector<float> points(2 * n);
    std::vector<std::int32_t> flags(n);
    // The flags are filled but not used here. A missing footprint gives f.count 0, and GEOCIA then
    // returns no code.
    const BeamResult f = beamFootprint(satelliteRadii(b.earthKm, b.orbitKm), b.satLon,
                                       {b.boreLon, b.boreLat, b.majorDeg, b.minorDeg, b.orientationDeg}, n,
                                       points.data(), flags.data());
    return GEOCIA(map, frame, index, geoPoints, points.data(), f.count, {}, capacity);
}

CountryList GEOEEL(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
                   float satLon, float elevationDeg, std::int32_t capacity)
{
    constexpr std::int32_t n = kRegionFigurePoints;
    std::vector<float> points(2 * n);
    const std::int32_t count = elevationContour(satelliteRadii(0, 0), satLon, elevationDeg, n, points.data());
    return GEOCIA(map, frame, index, geoPoints, points.data(), count, {}, capacity);
}

Window GEOCWI(RegionState& regions, IndexFileState& index, PointFileState& geoPoints,
              const std::vector<std::string>& codes)
{
    Window w{-kPi, -kHalfPi, kPi, kHalfPi};
    if (codes.empty())
        return w;
    std::int16_t region = 0;
    // Counts the region codes and keeps the last nonzero region. Two region codes are fatal, even
    // if they are the same code twice.
    if (std::count_if(codes.begin(), codes.end(), [&](const std::string& c) {
            const std::int16_t r = regionOf(c);
            region = r ? r : region;
            return r != 0;
        }) > 1)
        fatalMessage("GEOCWI", " YOU ARE ONLY ALLOWED TO HAVE ONE REGION AS INPUT");

    std::vector<float> work;
    if (region != 0) {
        const std::vector<Window>& windows = regionLineWindows(regions, geoPoints);
        // `k` runs over every line of every group, so it stays in step with the cached windows
        // even where the group's region does not match.
        std::size_t k = 0;
        for (const RegionGroup& g : regionGroups())
            for (std::size_t i = 0; i < g.lines.size(); ++i, ++k)
                if (g.region == region)
                    addCorners(work, windows[k]);
    }
    // The index is scanned only when there is no region, or when other codes come with it.
    if (region == 0 || codes.size() > 1) {
        openIndex(index);
        for (IndexEntry e; nextMapLine(index, e);) {
            if (!contains(codes, e.owner))
                continue;
            // Near kLineBufferPoints points, the gathered corners collapse into their bounding
            // window's two corners, so the count stays below that limit.
            if (std::int32_t(work.size() / 2) > kLineBufferPoints - 3) {
                const Window own = boundingWindow(work.data(), std::int32_t(work.size() / 2));
                work.clear();
                addCorners(work, own);
            }
            addCorners(work, entryWindow(e));
        }
    }
    // With no matching entry and no region line, the whole-world window remains.
    if (!work.empty())
        w = boundingWindow(work.data(), std::int32_t(work.size() / 2));
    // ATA spans every longitude.
    if (contains(codes, "ATA")) {
        w.west = -kPi;
        w.east = kPi;
    }
    // Region 1 takes a fixed window from two coordinate texts, replacing the computed one.
    if (region == 1) {
        const LonLat southWest = readCoordText(kRegion1SouthWest, Layout::LatitudeFirst, "GEOCWI");
        const LonLat northEast = readCoordText(kRegion1NorthEast, Layout::LatitudeFirst, "GEOCWI");
        w = {southWest.lon, southWest.lat, northEast.lon, northEast.lat};
    } else if (region != 0) {
        // Any other region has its east edge widened by kRadPerSecond.
        w.east += kRadPerSecond;
    }
    return w;
}

}  // namespace geo
