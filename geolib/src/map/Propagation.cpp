/*
 * Finds propagation codes from zone lists. A zone value at a point becomes a class (the value
 * times 10, truncated), and the class becomes a two-character code through the label table of the
 * list's zone kind. GEOPRP builds the list around one point and asks GEOPRP2 for the code there.
 * GEOPRCP checks both ends that way, then walks the great circle in sub-paths: zoneListAlong
 * builds a zone list for each one, PathWalk walks it through GEOPRZC, and the stretch lengths are
 * added under the path labels. Each build replaces the shared zone list and current map, so a
 * lookup is only valid right after the build for its place.
 */
#include "map/Propagation.h"

#include "core/FixedText.h"
#include "geometry/GreatCircle.h"
#include "geometry/PointInPolygon.h"
#include "map/LandSea.h"
#include "map/MapOptions.h"
#include "map/MapRecords.h"
#include "map/SymbolAtPoint.h"
#include "zones/FixedZones.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace geo {
namespace {

// Both sentinels match by parity in holds. The tables are searched first-match, so a label holding
// kOtherOdd takes only the odd classes that no label before it took.
constexpr std::int32_t kEven = -1000;      // any even class
constexpr std::int32_t kOtherOdd = -1001;  // any odd class that no earlier label holds

// A label and the classes it holds; a single class is given twice.
struct Label {
    std::string_view code;
    std::array<std::int32_t, 2> classes;
};

// True when either of the label's two classes matches cls. kEven matches any even class, zero
// included, and kOtherOdd matches any odd one, negatives too, since -15 % 2 is -1 in C++.
bool holds(const Label& label, std::int32_t cls)
{
    return std::any_of(label.classes.begin(), label.classes.end(), [&](std::int32_t c) {
        if (c == kEven)
            return cls % 2 == 0;
        if (c == kOtherOdd)
            return cls % 2 != 0;
        return c == cls;
    });
}

// The labels of a kind in the path split's output order, with the classes each adds up.
constexpr Label kPathKind5[] = {{"L ", {kEven, kEven}}, {"CS", {15, 15}}, {"WS", {25, 25}}};
// In kind 6 paths only classes 10 and 20 add to "L ", while the kind 6 code table gives "L " to
// every even class, so an even class such as 30 adds to no slot here.
constexpr Label kPathKind6[] = {{"L ", {10, 20}}, {"CS", {15, 15}}, {"WS", {25, 25}}, {"SP", {35, 35}}};
constexpr Label kPathKind7[] = {{"1 ", {10, 15}}, {"2 ", {20, 25}}, {"3 ", {30, 35}}, {"4 ", {40, 45}},
                                {"A ", {50, 55}}, {"B ", {60, 65}}, {"C ", {70, 75}}, {"C1", {80, 85}}};
constexpr Label kPathOther[] = {{"1 ", {10, 10}}, {"2 ", {20, 25}}, {"3 ", {30, 35}},
                                {"4 ", {40, 45}}, {"5 ", {15, 15}}, {"A ", {50, 55}},
                                {"B ", {60, 65}}, {"C ", {70, 75}}, {"D ", {80, 85}}};

// The code at a point of each kind's class, the first label holding it.
constexpr Label kCodeKind5[] = {{"L ", {kEven, kEven}}, {"CS", {15, 15}}, {"WS", {25, 25}}};
constexpr Label kCodeKind6[] = {{"L ", {kEven, kEven}}, {"CS", {15, 15}}, {"WS", {25, 25}}, {"SP", {35, 35}}};
// The last entry gives "4 " to every odd class not taken above, such as 15, 25 or 35.
constexpr Label kCodeKind7[] = {{"1 ", {10, 10}}, {"2 ", {20, 20}}, {"3 ", {30, 30}}, {"4 ", {40, 45}},
                                {"A ", {50, 55}}, {"B ", {60, 65}}, {"C ", {70, 75}}, {"C1", {80, 85}},
                                {"4 ", {kOtherOdd, kOtherOdd}}};
constexpr Label kCodeKind8[] = {{"1 ", {10, 10}}, {"5 ", {15, 15}}, {"2 ", {20, 25}}, {"3 ", {30, 35}},
                                {"4 ", {40, 45}}, {"A ", {50, 55}}, {"B ", {60, 65}}, {"C ", {70, 75}},
                                {"D ", {80, 85}}};

// Every kind other than 5, 6 and 7, kind 8 included, uses the nine-label table.
std::span<const Label> pathLabels(std::int16_t kind)
{
    switch (kind) {
    case 5: return kPathKind5;
    case 6: return kPathKind6;
    case 7: return kPathKind7;
    default: return kPathOther;
    }
}

// A kind with no table gets an empty span, so classCode returns two blanks for every class of that
// kind.
std::span<const Label> codeLabels(std::int16_t kind)
{
    switch (kind) {
    case 5: return kCodeKind5;
    case 6: return kCodeKind6;
    case 7: return kCodeKind7;
    case 8: return kCodeKind8;
    default: return {};
    }
}

// Zones other than kind 6 are looked up only from 50 degrees west to 170 degrees east.
constexpr float kZonesWest = -0.8726647f;
constexpr float kZonesEast = 2.96706f;
// Kind 6 skips the zones in region 2 and in region 3 east of 80 degrees.
constexpr std::int16_t kRegionalKind = 6;
constexpr float kRegionThreeEast = 1.3962636f;
constexpr float kLandValue = 1.0f, kSeaValue = 1.5f;

// Column 0 of a zone's values is used when the point has a country and column 1 when it does not.
// Zones are scanned in full and the last one holding p wins. In AFG or IRN, or in region 1 when no
// zone held p, the result becomes 1.0 in a country or 1.5 outside one, which are classes 10 and
// 15.
float regionalValue(const ZoneList& z, FixedZoneState& fixedZones, PointFileState& geoPoints, Point p,
                    const std::string& country)
{
    const bool inCountry = !isBlank(country);
    const std::int32_t region = GEORGN(fixedZones, geoPoints, p);
    float value = kNoZoneValue;
    bool held = false;
    if (region != 2 && !(region == 3 && p.lon > kRegionThreeEast)) {
        for (std::size_t k = 0; k < std::size_t(z.zoneCount); ++k) {
            if (zoneHolds(z, k, p)) {
                value = z.zoneValues[k][inCountry ? 0 : 1];  // the last zone holding it wins
                held = true;
            }
        }
    }
    if (country == "AFG" || country == "IRN" || (region == 1 && !held))
        value = inCountry ? kLandValue : kSeaValue;
    return value;
}

// Kind 6 goes to regionalValue. Other kinds are limited to the longitude band and take the first
// zone holding p, unlike kind 6, which takes the last. A point in no zone gives kNoZoneValue.
float valueAt(const ZoneList& z, CurrentMap& map, FixedZoneState& fixedZones, PointFileState& geoPoints, Point p)
{
    const std::string country = GEOPLC2(map, p);
    if (z.zoneKind == kRegionalKind)
        return regionalValue(z, fixedZones, geoPoints, p, country);
    if (p.lon < kZonesWest || p.lon > kZonesEast)
        return kNoZoneValue;
    for (std::size_t k = 0; k < std::size_t(z.zoneCount); ++k) {
        if (zoneHolds(z, k, p))
            return z.zoneValues[k][isBlank(country) ? 1 : 0];
    }
    return kNoZoneValue;
}

// The walk's stretches over all sub-paths: their lengths and zone values. The lists grow as
// the stretches come, so no path is too long for them.
class PathWalk {
public:
    PathWalk(RadialState& radial, CurrentMap& map, const ZoneState& zones, FixedZoneState& fixedZones,
             PointFileState& geoPoints)
        : m_radial(radial), m_map(map), m_zones(zones), m_fixedZones(fixedZones), m_geoPoints(geoPoints)
    {
    }

    // Walks one sub-path from a. It starts with room for 100 crossings and doubles the room and
    // walks again while GEOPRZC reports an error, resizing the buffers before each try. The ends
    // are cumulative distances from a, so each length is the difference from the previous end:
    // ends 3, 7.5 and 10 give lengths 3, 4.5 and 2.5. Stretches of successive sub-paths are
    // appended in walk order.
    void add(Point a, float distKm, float azimuthDeg)
    {
        std::int32_t room = kWalkRoom;
        for (;;) {
            m_points.resize(2 * std::size_t(room));
            m_ends.resize(std::size_t(room));
            m_values.resize(std::size_t(room));
            const RadialWalk w = GEOPRZC(m_radial, m_map, m_zones, m_fixedZones, m_geoPoints, a, distKm, azimuthDeg,
                                         room, m_points.data(), m_ends.data(), m_values.data());
            if (w.err == 0) {
                for (std::size_t k = 0; k < std::size_t(w.n); ++k)
                    m_stretches.push_back({m_ends[k] - (k == 0 ? 0.0f : m_ends[k - 1]), m_values[k]});
                return;
            }
            room *= 2;  // the crossings outgrew the room: walk the sub-path again with more
        }
    }

    struct Stretch {
        float lengthKm;
        float value;
    };
    const std::vector<Stretch>& stretches() const { return m_stretches; }

private:
    static constexpr std::int32_t kWalkRoom = 100;
    RadialState& m_radial;
    CurrentMap& m_map;
    const ZoneState& m_zones;
    FixedZoneState& m_fixedZones;
    PointFileState& m_geoPoints;
    std::vector<float> m_points, m_ends, m_values;
    std::vector<Stretch> m_stretches;
};

// The zone list for the window of the sub-path's ends.
void zoneListFor(ZoneState& zones, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                 PointFileState& geoPoints, PointFileState& geoPoints2, Point a, Point b)
{
    float w[4];
    const float ends[4] = {a.lon, a.lat, b.lon, b.lat};
    // Map kind Window makes GEOPRM rebuild the current map and the zone list for the box around
    // both ends.
    storeWindow(w, boundingWindow(ends, 2));
    GEOPRM(zones, map, frame, index, geoPoints, geoPoints2, std::int32_t(MapKind::Window), w, 0);
}

// Builds the zone list around the sub-path from a towards b, halving the sub-path while the
// map or the list overflows. A sub-path of 1 km or less is built with overflows reported, so
// one that still overflows ends the process with the overflow's report. Returns the end of the
// sub-path.
Point zoneListAlong(ZoneState& zones, CurrentMap& map, FrameState& frame, IndexFileState& index,
                    PointFileState& geoPoints, PointFileState& geoPoints2, Point a, Point b, DistanceAzimuth& da)
{
    constexpr float kShortestHalvedKm = 1.0f;
    constexpr std::int32_t kQuietOverflow = std::int32_t(Option::QuietOverflow);
    for (;;) {
        da = distanceAzimuth(a, b);
        if (da.distanceKm <= kShortestHalvedKm) {
            // The first call, with the option negated, reads the frame's current setting into
            // quiet. The second call sets the option to 0 so this build reports an overflow, and
            // the third call puts the saved setting back.
            std::int32_t quiet = 0, loud = 0;
            GEOSET(frame, map, index, geoPoints, -kQuietOverflow, quiet);
            GEOSET(frame, map, index, geoPoints, kQuietOverflow, loud);
            zoneListFor(zones, map, frame, index, geoPoints, geoPoints2, a, b);
            GEOSET(frame, map, index, geoPoints, kQuietOverflow, quiet);
            return b;
        }
        zoneListFor(zones, map, frame, index, geoPoints, geoPoints2, a, b);
        std::int32_t pending = 0;
        // A nonzero pending after the build means the map or list overflowed for this sub-path.
        GEOVA1(map, 4, pending);
        if (pending == 0)
            return b;
        // The end moves to the great-circle midpoint from a and the loop tries again. da is
        // recomputed at the top, so on return it describes the sub-path actually built. A 5 km
        // sub-path that keeps overflowing is tried at 2.5, then 1.25, then 0.625 km, and the last
        // is built with overflows reported.
        b = destination(a, da.distanceKm * 0.5f, da.azimuthDeg);
    }
}

}  // namespace

std::int32_t zoneClass(float value)
{
    // The product is rounded to a float before truncation. For example, 1.5 gives 15, 2.49 gives
    // 24 and kNoZoneValue gives -9999. NaN gives 0, and values beyond the int32 range clamp to its
    // ends.
    const double product = std::trunc(double(float(double(value) * 10.0)));
    return std::isnan(product) ? 0 : std::int32_t(std::clamp(product, -2147483648.0, 2147483647.0));
}

std::string classCode(std::int16_t kind, std::int32_t cls)
{
    // The first label that holds the class wins, so the table order settles any overlap.
    for (const Label& label : codeLabels(kind)) {
        if (holds(label, cls))
            return std::string(label.code);
    }
    return "  ";
}

void GEOPRM(ZoneState& zones, CurrentMap& map, const FrameState& frame, IndexFileState& index,
            PointFileState& geoPoints, PointFileState& geoPoints2, std::int32_t kind, const float* place,
            std::int32_t dist)
{
    // With no kind selected, GEOPRMS runs first so buildZoneList has a kind to build.
    if (!zoneKindSelected(zones))
        (void)GEOPRMS(zones, map, geoPoints2, 0);
    buildZoneList(zones, map, frame, index, geoPoints, geoPoints2, "GEOPRM", kind, place, dist);
}

std::string GEOPRP2(const ZoneState& zones, CurrentMap& map, FixedZoneState& fixedZones, PointFileState& geoPoints,
                    Point p)
{
    const float value = valueAt(zones.list, map, fixedZones, geoPoints, p);
    // A point in no zone returns two blanks without computing a class.
    return value == kNoZoneValue ? "  " : classCode(zones.list.zoneKind, zoneClass(value));
}

std::string GEOPRP(ZoneState& zones, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                   PointFileState& geoPoints, PointFileState& geoPoints2, FixedZoneState& fixedZones, Point p)
{
    const float place[2] = {p.lon, p.lat};
    GEOPRM(zones, map, frame, index, geoPoints, geoPoints2, std::int32_t(MapKind::Circle), place, 0);
    return GEOPRP2(zones, map, fixedZones, geoPoints, p);
}

PathSplit GEOPRCP(ZoneState& zones, CurrentMap& map, FrameState& frame, IndexFileState& index,
                  PointFileState& geoPoints, PointFileState& geoPoints2, FixedZoneState& fixedZones,
                  RadialState& radial, Point p1, Point p2)
{
    PathSplit r;
    // Each end gets its own point build, which replaces the zone list. Flag 1 or 2 names the end
    // that has no code, and the split is returned empty.
    if (isBlank(GEOPRP(zones, map, frame, index, geoPoints, geoPoints2, fixedZones, p1))) {
        r.flag = 1;
        return r;
    }
    if (isBlank(GEOPRP(zones, map, frame, index, geoPoints, geoPoints2, fixedZones, p2))) {
        r.flag = 2;
        return r;
    }
    r.distKm = distanceAzimuth(p1, p2).distanceKm;
    // Ends that coincide return zero distance, no labels and zero fractions, which keeps the
    // division below from dividing by zero.
    if (r.distKm == 0)
        return r;
    PathWalk walk(radial, map, zones, fixedZones, geoPoints);
    Point a = p1;
    // Each round builds a list for the longest sub-path from a towards p2 that fits, walks it, and
    // starts the next round at its end. zoneListAlong returns p2 unchanged once no halving was
    // needed, which is what the exact comparison tests.
    for (;;) {
        DistanceAzimuth da{};
        const Point b = zoneListAlong(zones, map, frame, index, geoPoints, geoPoints2, a, p2, da);
        walk.add(a, da.distanceKm, da.azimuthDeg);
        a = b;
        if (b.lon == p2.lon && b.lat == p2.lat)
            break;
    }
    if (walk.stretches().empty())
        return r;
    const std::span<const Label> labels = pathLabels(zones.list.zoneKind);
    r.labelCount = std::int32_t(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
        r.labels[i] = std::string(labels[i].code);
    // Each stretch adds to the first label holding its class. A class no label holds, such as
    // -9999 from kNoZoneValue, is left out, so the fractions can sum to less than 1.
    for (const PathWalk::Stretch& s : walk.stretches()) {
        const std::int32_t cls = zoneClass(s.value);
        const auto slot = std::find_if(labels.begin(), labels.end(), [&](const Label& l) { return holds(l, cls); });
        if (slot != labels.end())
            r.lengthsKm[std::size_t(slot - labels.begin())] += s.lengthKm;
    }
    // Fractions divide by the p1 to p2 great-circle distance, not by the summed lengths. Slots
    // past labelCount stay 0.
    for (std::size_t i = 0; i < kPathLabels; ++i)
        r.fractions[i] = r.lengthsKm[i] / r.distKm;
    return r;
}

}  // namespace geo
