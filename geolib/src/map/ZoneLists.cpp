/*
 * Builds and queries zone lists from the second point file. A header line gives each kind its
 * first index line, line count and two default values, and each index line holds entries of a line
 * id, two values and a window. A selector picks the kind and sets the list's generation behind the
 * map's, so the next ZoneListBuilder run gathers the entries meeting the map and copies their cut
 * lines into ZoneState. GEOGCP2 then takes a point's value from the first zone holding it, or from
 * the defaults, choosing the land or sea value with GEOPLC2. nextZoneLine returns one entry's line
 * per call, keeping its place in ZoneState's walks.
 */
#include "map/ZoneLists.h"

#include "coords/CoordText.h"
#include "core/Fatal.h"
#include "core/FixedText.h"
#include "core/Utilities.h"
#include "geometry/Clipping.h"
#include "geometry/GreatCircle.h"
#include "geometry/PointInPolygon.h"
#include "geometry/Polylines.h"
#include "map/CurrentMap.h"
#include "map/MapOptions.h"
#include "map/OutlineTrim.h"
#include "map/SymbolAtPoint.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace geo {
namespace {

// Zone numbers are stored x 1e-7: scaled in double, then kept as 4-byte reals or whole numbers.
float zoneNumber(float stored)
{
    return float(double(stored) * kZoneScale);
}

std::int32_t zoneWhole(float stored)
{
    // Clamped to the int32 range before rounding, so no scaled value can overflow; NaN gives 0.
    // lround rounds halves away from zero, so a scaled 2.5 gives 3.
    constexpr double kLargest = 2147483647.0;
    const double v = double(stored) * kZoneScale;
    return std::isnan(v) ? 0 : std::int32_t(std::lround(std::clamp(v, -kLargest, kLargest)));
}

// A line of GEOPNT12.BIN in radians; a missing line is a fatal error of the routine.
std::int32_t readZoneLine(PointFileState& geoPoints2, std::string_view routine, std::int32_t id, float* points,
                          std::int32_t capacity)
{
    return readLineById(geoPoints2, routine, id, points, capacity);
}

// Entry j (from 0) of a zone index line of n points, when all four of its points are there.
struct ZoneEntry {
    std::int32_t lineId;
    std::array<float, 2> values;
    Window window;
};

bool hasEntry(std::int32_t n, std::int32_t firstPoint)
{
    // An entry takes kZoneEntryPoints points starting at firstPoint, and a partial entry at a
    // line's end does not count.
    return firstPoint + kZoneEntryPoints - 1 <= n;
}

ZoneEntry entryAt(const float* points, std::int32_t firstPoint)
{
    const float* e = points + 2 * (firstPoint - 1);
    // The line id comes from the first float, the two values from the third and fourth, and the
    // window from the fifth to eighth as west, south, east, north.
    return {zoneWhole(e[0]), {zoneNumber(e[2]), zoneNumber(e[3])}, {e[4], e[5], e[6], e[7]}};
}

// Fills the zone list for the current map of the selected kind. run rebuilds the map and retries
// under narrower conditions until build succeeds or the tries run out.
class ZoneListBuilder {
public:
    ZoneListBuilder(ZoneState& zones, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                    PointFileState& geoPoints, PointFileState& geoPoints2, std::string_view routine)
        : m_zones(zones), m_map(map), m_frame(frame), m_index(index), m_points(geoPoints), m_points2(geoPoints2),
          m_routine(routine)
    {
    }

    void run(std::int32_t kind, const float* place, std::int32_t dist)
    {
        bool retried = false;
        for (;;) {
            // When build fails, the list is emptied before the next try. The first retry is taken
            // once, if requestInMap allows it. Then a circle map gets one more try limited to
            // zones near its centre. Otherwise the overflow is fatal unless QuietOverflow is on,
            // and the list is left empty.
            GEOMAP(m_map, m_frame, m_index, m_points, kind, place, dist);
            if (build())
                return;
            ZoneList& z = m_zones.list;
            m_map.state.rebuildPending = 1;
            z.zoneCount = 0;
            if (!retried && requestInMap(m_map, kind, place, dist)) {
                retried = true;
            } else if (kind == std::int32_t(MapKind::Circle) && !m_nearOnly) {
                m_nearOnly = true;
            } else {
                if (!optionOn(m_frame, Option::QuietOverflow))
                    fatalBlockLimit(m_routine, m_limit, m_limitValue, "GEOQ162");
                return;
            }
        }
    }

private:
    // False when the list overflowed.
    bool build()
    {
        ZoneList& z = m_zones.list;
        const MapState& s = m_map.state;
        // Already built for this map generation, so the list is kept.
        if (z.owner == kZoneListOwner && z.zoneListGeneration == s.mapGeneration)
            return true;
        z.owner = kZoneListOwner;
        z.zoneCount = 0;
        z.zoneListGeneration = s.mapGeneration;
        // While a rebuild is pending, the list is left empty but counts as built, with its
        // generation already stamped.
        if (s.rebuildPending != 0)
            return true;
        z.zoneListStamp = -1;
        z.zoneDefaults = z.zoneHeaderValues;
        // keep runs only when candidates did not overflow.
        return candidates() && keep();
    }

    bool overflow(std::string_view limit, std::int32_t value)
    {
        // Records the limit for the fatal message in run, and returns false so the caller can
        // return it directly.
        m_limit = limit;
        m_limitValue = value;
        return false;
    }

    // The entries of the kind's index lines whose windows meet the map.
    bool candidates()
    {
        ZoneList& z = m_zones.list;
        const MapState& s = m_map.state;
        float* buffer = m_map.lineBuffer.data();
        // Computed in 64 bits so first line plus count cannot overflow.
        const std::int64_t end = std::int64_t(z.zoneFirstLine) + z.zoneLineCount;
        for (std::int64_t id = z.zoneFirstLine; id < end; ++id) {
            const std::int32_t n = readZoneLine(m_points2, m_routine, std::int32_t(id), buffer, kLineBufferPoints);
            for (std::int32_t p = 1; hasEntry(n, p); p += kZoneEntryPoints) {
                const ZoneEntry e = entryAt(buffer, p);
                if (!windowsOverlap(e.window, s.mapWindow) ||
                    (m_nearOnly && !nearWindow(e.window, s.mapCentre, float(s.mapRadius))))
                    continue;
                // Checked before writing, so the arrays never receive more than kMaxZones entries.
                if (z.zoneCount >= kMaxZones)
                    return overflow("MXCDID", kMaxZones);
                const auto k = std::size_t(z.zoneCount++);
                z.zoneLineId[k] = e.lineId;
                z.zoneValues[k] = e.values;
                z.zoneWindow[k] = e.window;
            }
        }
        return true;
    }

    // The candidates' lines, cut to the map; a line that leaves nothing in the map is dropped.
    bool keep()
    {
        ZoneList& z = m_zones.list;
        const Window& mapWindow = m_map.state.mapWindow;
        float* buffer = m_map.lineBuffer.data();
        // Compacts in place: `k` never passes `c`, so each write lands on a candidate already
        // read.
        const std::int16_t candidateCount = z.zoneCount;
        std::int32_t used = 0;
        z.zoneCount = 0;
        for (std::size_t c = 0; c < std::size_t(candidateCount); ++c) {
            std::int32_t n = readZoneLine(m_points2, m_routine, z.zoneLineId[c], buffer, kLineBufferPoints);
            std::int32_t first = 1, last = n;
            Window window = z.zoneWindow[c];
            // A window inside the map keeps the whole line. Otherwise the line is cut to the map
            // and trimmed; first == last leaves nothing, so the line is dropped, as it is when its
            // new window misses the map.
            if (!windowInWindow(window, mapWindow)) {
                n = cutOutlineToWindow(isNormal(window) ? 1 : 0, mapWindow, buffer, kLineBufferPoints, n);
                last = n;
                GEOTRIM(mapWindow, buffer, first, last);
                if (first == last)
                    continue;
                window = boundingWindow(buffer + 2 * (first - 1), last - first + 1);
                if (!windowsOverlap(window, mapWindow))
                    continue;
            }
            const std::int32_t count = last - first + 1;
            // The total point limit is checked before copying.
            if (used + count > kMaxZonePoints)
                return overflow("MXCDCR", kMaxZonePoints);
            const auto k = std::size_t(z.zoneCount++);
            z.zoneLineId[k] = z.zoneLineId[c];
            z.zoneValues[k] = z.zoneValues[c];
            z.zoneWindow[k] = window;
            // Counted from 1: a first kept line of 10 points gets zoneFirst 1, and the next gets
            // 11.
            z.zoneFirst[k] = used + 1;
            z.zonePointCount[k] = count;
            std::copy_n(buffer + 2 * (first - 1), 2 * count, z.zonePoints.data() + 2 * used);
            used += count;
        }
        return true;
    }

    ZoneState& m_zones;
    CurrentMap& m_map;
    const FrameState& m_frame;
    IndexFileState& m_index;
    PointFileState& m_points;
    PointFileState& m_points2;
    std::string_view m_routine;
    bool m_nearOnly = false;  // on a circle map, only zones within its radius
    std::string_view m_limit;
    std::int32_t m_limitValue = 0;
};

// An entry of kWalkMembers, which is indexed by ZoneIterator, so its order must match that enum.
struct WalkMember {
    std::string_view routine;
    std::int32_t (*select)(ZoneState&, CurrentMap&, PointFileState&, std::int32_t);  // selects the default kind
    bool alwaysSelect;  // selects its kind at every call
};

std::int32_t selectCoordination(ZoneState& zones, CurrentMap& map, PointFileState& geoPoints2, std::int32_t)
{
    return GEOZSEL(zones, map, geoPoints2, 4);
}

// Only GEORZMS reselects on every call, asking for kind 1 of its range. The others select only
// when no kind is chosen yet.
constexpr WalkMember kWalkMembers[] = {
    {"GEOCOML", selectCoordination, false},
    {"GEOGCML", GEOGCMS, false},
    {"GEONZML", GEONZMS, false},
    {"GEORZML", GEORZMS, true},
    {"GEOPRML", GEOPRMS, false},
};

bool kindSelected(const ZoneList& z)
{
    // A kind counts as chosen once GEOZSEL has set its lines or marked it absent. After reset all
    // of these are cleared.
    return z.zoneFirstLine != 0 || z.zoneLineCount != 0 || z.zoneAbsent;
}

}  // namespace

void ZoneState::reset()
{
    // Field by field: a whole new state would need its point arrays on the stack.
    ZoneList& z = list;
    z.zoneListGeneration = 0;
    z.zoneFirstLine = 0;
    z.zoneLineCount = 0;
    z.zoneHeaderValues = {};
    z.zoneListStamp = 0;
    z.zoneKind = 0;
    z.zoneAbsent = false;
    z.owner = 0;
    z.zoneCount = 0;
    z.zoneDefaults = {};
    // Clearing currentLine makes the next nextZoneLine call restart its walk.
    for (ZoneWalk& walk : walks) {
        walk.currentLine = 0;
        walk.lastLine = 0;
        walk.startLine = 0;
        walk.count = 0;
        walk.position = 0;
    }
}

std::int32_t GEOZSEL(ZoneState& zones, CurrentMap& map, PointFileState& geoPoints2, std::int64_t k)
{
    ZoneList& z = zones.list;
    // A k of 0 means 1, and a negative k uses its magnitude. The cap kZoneKinds + 1 is never
    // present, so any larger k yields an absent kind.
    const std::int64_t kind = std::min<std::int64_t>(k == 0 ? 1 : std::llabs(k), kZoneKinds + 1);
    // The same kind returns 0 without rereading. An absent kind leaves zoneKind 0, so asking for
    // it again rereads the header.
    if (kind == z.zoneKind)
        return 0;
    float* header = map.lineBuffer.data();
    const std::int32_t n = readZoneLine(geoPoints2, "GEOGCMS", kZoneHeaderLine, header, kLineBufferPoints);
    // Point a of the header holds the kind's first line and line count, and point a + 1 holds its
    // defaults. Kind 2 gives a = 3: floats 4 and 5 are the line data and 6 and 7 the defaults.
    const std::int32_t a = 2 * std::int32_t(kind) - 1;
    // The kind needs both its points: its lines and its defaults.
    const bool present = kind <= kZoneKinds && n >= a + 1;
    z.zoneFirstLine = present ? zoneWhole(header[2 * (a - 1)]) : 0;
    z.zoneLineCount = present ? zoneWhole(header[2 * (a - 1) + 1]) : 0;
    z.zoneHeaderValues = present ? std::array<float, 2>{zoneNumber(header[2 * a]), zoneNumber(header[2 * a + 1])}
                                 : std::array<float, 2>{};
    z.zoneKind = std::int16_t(present ? kind : 0);
    z.zoneAbsent = !present;
    // One behind the map's generation, so the next build sees a mismatch and rebuilds.
    z.zoneListGeneration = map.state.mapGeneration - 1;
    z.zoneListStamp = 0;
    return present ? 0 : 1;
}

std::int32_t GEOGCMS(ZoneState& zones, CurrentMap& map, PointFileState& geoPoints2, std::int32_t k)
{
    return GEOZSEL(zones, map, geoPoints2, k);
}

// The selectors shift the kind asked for; 0 asks for the first kind of their range, as 1 does.
static std::int32_t selectShifted(ZoneState& zones, CurrentMap& map, PointFileState& geoPoints2, std::int32_t k,
                                  std::int64_t shift)
{
    return GEOZSEL(zones, map, geoPoints2, (k == 0 ? 1 : std::int64_t(k)) + shift);
}

std::int32_t GEONZMS(ZoneState& zones, CurrentMap& map, PointFileState& geoPoints2, std::int32_t k)
{
    // k = 0 asks for kind 10, and k = 3 for kind 12.
    return selectShifted(zones, map, geoPoints2, k, 9);
}

std::int32_t GEORZMS(ZoneState& zones, CurrentMap& map, PointFileState& geoPoints2, std::int32_t k)
{
    return selectShifted(zones, map, geoPoints2, k, 8);
}

std::int32_t GEOPRMS(ZoneState& zones, CurrentMap& map, PointFileState& geoPoints2, std::int32_t k)
{
    return selectShifted(zones, map, geoPoints2, k, 4);
}

bool zoneKindSelected(const ZoneState& zones)
{
    return kindSelected(zones.list);
}

void buildZoneList(ZoneState& zones, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                   PointFileState& geoPoints, PointFileState& geoPoints2, std::string_view routine, std::int32_t kind,
                   const float* place, std::int32_t dist)
{
    ZoneListBuilder(zones, map, frame, index, geoPoints, geoPoints2, routine).run(kind, place, dist);
}

void GEOGCM(ZoneState& zones, CurrentMap& map, const FrameState& frame, IndexFileState& index,
            PointFileState& geoPoints, PointFileState& geoPoints2, std::int32_t kind, const float* place,
            std::int32_t dist)
{
    // Picks the first kind only when none has been chosen.
    if (!kindSelected(zones.list))
        (void)GEOGCMS(zones, map, geoPoints2, 0);
    ZoneListBuilder(zones, map, frame, index, geoPoints, geoPoints2, "GEOGCM").run(kind, place, dist);
}

std::int32_t GEOCOM(ZoneState& zones, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                    PointFileState& geoPoints, PointFileState& geoPoints2, std::int32_t kind, const float* place,
                    std::int32_t dist)
{
    const std::int32_t status = GEOZSEL(zones, map, geoPoints2, 4);
    if (status != 0) {
        ZoneList& z = zones.list;
        z.zoneCount = 0;  // the last kind's list is not kind 4's
        // For an absent kind the header values are zeros, so the defaults become zero.
        z.zoneDefaults = z.zoneHeaderValues;
        return status;
    }
    ZoneListBuilder(zones, map, frame, index, geoPoints, geoPoints2, "GEOCOM").run(kind, place, dist);
    return status;
}

bool zoneHolds(const ZoneList& z, std::size_t k, Point p)
{
    return GEOPIA(p, z.zoneWindow[k], z.zonePoints.data() + 2 * (z.zoneFirst[k] - 1), z.zonePointCount[k]);
}

float GEOGCP2(const ZoneState& zones, CurrentMap& map, Point p)
{
    const ZoneList& z = zones.list;
    // Built as a lambda so GEOPLC2, which reorders the map's outlines, runs only when a choice
    // needs it.
    const auto onLand = [&] { return !isBlank(GEOPLC2(map, p)); };
    for (std::size_t k = 0; k < std::size_t(z.zoneCount); ++k) {
        if (!zoneHolds(z, k, p))
            continue;
        const auto& v = z.zoneValues[k];
        // The first zone in list order that holds the point wins. Equal values skip the land test;
        // otherwise land takes the first value and sea the second.
        return v[0] == v[1] ? v[0] : (onLand() ? v[0] : v[1]);
    }
    // With no zone holding the point, the defaults are chosen by the same land or sea rule.
    return onLand() ? z.zoneDefaults[0] : z.zoneDefaults[1];
}

float GEOGCP(ZoneState& zones, CurrentMap& map, const FrameState& frame, IndexFileState& index,
             PointFileState& geoPoints, PointFileState& geoPoints2, Point p)
{
    const float place[2] = {p.lon, p.lat};
    // A circle map with distance 0 around the point.
    GEOGCM(zones, map, frame, index, geoPoints, geoPoints2, std::int32_t(MapKind::Circle), place, 0);
    return GEOGCP2(zones, map, p);
}

std::string zoneCode(float value, Point p)
{
    constexpr float d = kPi / 180;
    constexpr float minute = d / 60;
    static const Window kCodeWindows[] = {
        {-999 * d, -30 * d, 999 * d, 30 * d},
        {27 * d, 41 * d, 42 * d, 47 * d},
        {-(5 * d + 20 * minute), 30 * d, 0, 41 * d},
        {0, 30 * d, 37 * d, 46 * d},
    };
    // Value 1 gives "C " when the point lies in any of the windows and "B " otherwise, value 3
    // gives "A1", and any other value gives "A2". The first window's ±999-degree longitudes cover
    // every longitude between 30 degrees south and north.
    if (value == 1.0f) {
        const bool inWindow = std::any_of(std::begin(kCodeWindows), std::end(kCodeWindows),
                                          [&](const Window& w) { return pointInWindow(p, w); });
        return inWindow ? "C " : "B ";
    }
    return value == 3.0f ? "A1" : "A2";
}

std::string GEOCOP2(const ZoneState& zones, CurrentMap& map, Point p)
{
    return zoneCode(GEOGCP2(zones, map, p), p);
}

std::string GEOCOP(ZoneState& zones, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                   PointFileState& geoPoints, PointFileState& geoPoints2, Point p)
{
    const float place[2] = {p.lon, p.lat};
    (void)GEOCOM(zones, map, frame, index, geoPoints, geoPoints2, std::int32_t(MapKind::Circle), place, 0);
    return GEOCOP2(zones, map, p);
}

ZoneLine nextZoneLine(ZoneState& zones, CurrentMap& map, PointFileState& geoPoints2, ZoneIterator which,
                      std::int16_t unit, const Window& w, std::int32_t capacity, float* points)
{
    // `which` indexes both the member table and the walks, so each iterator keeps its own place.
    const WalkMember& member = kWalkMembers[std::size_t(which)];
    ZoneWalk& walk = zones.walks[std::size_t(which)];
    const ZoneList& z = zones.list;
    if (member.alwaysSelect || !kindSelected(z))
        (void)member.select(zones, map, geoPoints2, member.alwaysSelect ? 1 : 0);
    ZoneLine result;
    // An absent kind ends the walk at once with endFlag -1.
    if (z.zoneAbsent) {
        walk.currentLine = 0;
        result.endFlag = -1;
        return result;
    }
    // Restarts when the walk is new or the kind has changed, which shows as a different first
    // line.
    if (walk.currentLine == 0 || walk.startLine != z.zoneFirstLine) {
        walk.currentLine = z.zoneFirstLine;
        walk.startLine = z.zoneFirstLine;
        walk.lastLine = std::int32_t(std::clamp<std::int64_t>(std::int64_t(z.zoneFirstLine) + z.zoneLineCount - 1,
                                                               INT32_MIN, INT32_MAX));
        walk.count = readZoneLine(geoPoints2, member.routine, walk.currentLine, walk.buffer.data(), kLineBufferPoints);
        // Set one entry before point 1, so the step below lands on 1.
        walk.position = 1 - kZoneEntryPoints;
    }
    ZoneEntry e{};
    // Moves past the entry returned by the previous call.
    walk.position += kZoneEntryPoints;
    for (;;) {
        while (!hasEntry(walk.count, walk.position)) {
            // After the last line, the walk ends with endFlag -1 and currentLine 0, so the next
            // call starts over.
            if (walk.currentLine >= walk.lastLine) {
                walk.currentLine = 0;
                result.endFlag = -1;
                return result;
            }
            ++walk.currentLine;
            walk.count =
                readZoneLine(geoPoints2, member.routine, walk.currentLine, walk.buffer.data(), kLineBufferPoints);
            walk.position = 1;
        }
        e = entryAt(walk.buffer.data(), walk.position);
        // Entries whose window misses `w` are skipped.
        if (windowsOverlap(e.window, w))
            break;
        walk.position += kZoneEntryPoints;
    }
    result.values = e.values;
    // With less room than a full line, the line is read into the map's buffer and only what fits
    // is copied, the rest counted as excess. Otherwise it is read straight into `points`.
    if (capacity < kLineBufferPoints) {
        float* buffer = map.lineBuffer.data();
        const Delivery d =
            deliver(readZoneLine(geoPoints2, member.routine, e.lineId, buffer, kLineBufferPoints), capacity);
        result.count = d.delivered;
        result.excess = d.leftOut;
        std::copy_n(buffer, 2 * result.count, points);
    } else {
        result.count = readZoneLine(geoPoints2, member.routine, e.lineId, points, capacity);
    }
    // The count is capped to fit int16 before converting.
    convertUnits(unit, points, std::int16_t(std::min(result.count, 32767)));
    return result;
}

}  // namespace geo
