/*
 * Casts a great-circle ray from a start point and finds where it crosses border pieces of the
 * current map and outlines of the area and zone lists. It then picks a test point inside each
 * stretch between crossings and names the outline that holds it. GEORADX builds the ray in
 * RadialState, resets the walk state and marks which map outlines the ray can reach, and GEORADA
 * appends crossings with list outlines. GEORADS sorts the crossings by distance and merges near
 * ones. GEORADT and GEOCTPT then serve each stretch, using the marks, a cached vertex and crossing
 * index, and a per-stretch memory of the area found.
 */
#include "map/Radial.h"

#include "geometry/Crossings.h"
#include "geometry/PointInPolygon.h"
#include "geometry/Sphere.h"
#include "map/SymbolAtPoint.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace geo {
namespace {

double crossingDistance(double lon1, double lat1, double lon2, double lat2)
{
    return distanceKm({float(lon1), float(lat1)}, {float(lon2), float(lat2)});
}

// Crossings of radial points first..last (from 1) with a line, written at `points`.
CrossingOutput<float> crossRay(const Ray& ray, std::int32_t first, std::int32_t last, const float* line,
                               std::int32_t n, bool plain, std::int32_t mode, float* points, std::int32_t room)
{
    // Room is clamped at 0 so a full buffer only yields an overflow count. The ray part starts at
    // 1-based point first and has last - first + 1 points.
    CrossingOutput<float> out{points, nullptr, std::max(room, 0)};
    crossTwoLines(ray.points.data() + 2 * (first - 1), last - first + 1, line, n,
                  {plain, mode, double(kCrossingTolerance), double(kPi), &crossingDistance}, out);
    return out;
}

}  // namespace

void Ray::build(Point start, float lengthKm, float azimuthDeg)
{
    GEOAZL(start, lengthKm, azimuthDeg, points.data(), distances.data(), n, window, normal);
}

// True when a ray point lies in the window or the ray crosses the window's outline. One output
// slot is enough, since count plus overflow counts a crossing even when it did not fit.
bool rayMeetsWindow(const Ray& ray, const Window& w, bool plain)
{
    if (GEOPIWF(1, ray.points.data(), std::int16_t(ray.n), w) != 0)
        return true;
    std::array<float, 14> outline{};
    const std::int32_t k = windowOutline(w, outline.data());
    std::array<float, 2> crossing{};
    const CrossingOutput<float> out = crossRay(ray, 1, ray.n, outline.data(), k, plain, 2, crossing.data(), 1);
    return out.count + out.overflow > 0;
}

// Returns 1-based ray points from one before the first point inside the window to one after the
// last, clamped to 1..n, so the segments entering and leaving are kept: first 5 and last 8 of 20
// give 4..9. With no point inside, the whole ray is used.
std::pair<std::int32_t, std::int32_t> rayPartNear(const Ray& ray, const Window& w)
{
    const auto m = std::int16_t(ray.n);
    const std::int32_t first = GEOPIWF(1, ray.points.data(), m, w);
    if (first == 0)
        return {1, m};
    const std::int32_t last = GEOPIWF(-1, ray.points.data(), m, w);
    return {std::max(first - 1, 1), std::min(last + 1, std::int32_t(m))};
}

OutlineSet listOutlines(const AreaLists& a, AreaStore store)
{
    // The shared window and point arrays belong to one list at a time, so a store yields outlines
    // only while it owns them and an empty set otherwise. Outlines are numbered from 1, and the
    // set refers into the lists, which must outlive it.
    auto listed = [&a](AreaListOwner owner, const AreaList& l) -> OutlineSet {
        if (a.areaListOwner != owner)
            return {};
        return {std::int32_t(l.areaId.size()), [&a, &l](std::int32_t i) {
                    const auto k = std::size_t(i - 1);
                    return StoreOutline{a.areaWindow[k], a.areaPoints.data() + 2 * (l.areaFirst[k] - 1),
                                        l.areaPointCount[k]};
                }};
    };
    switch (store) {
    case AreaStore::Allotments: return listed(AreaListOwner::Allotments, a.allotments);
    case AreaStore::Local: return listed(AreaListOwner::Local, a.local);
    case AreaStore::Coordination: return listed(AreaListOwner::Coordination, a.coordination);
    case AreaStore::Zones:
    case AreaStore::Count: break;
    }
    return {};
}

OutlineSet zoneOutlines(const ZoneState& zones)
{
    const ZoneList& z = zones.list;
    return {z.zoneCount, [&z](std::int32_t i) {
                const auto k = std::size_t(i - 1);
                return StoreOutline{z.zoneWindow[k], z.zonePoints.data() + 2 * (z.zoneFirst[k] - 1),
                                    z.zonePointCount[k]};
            }};
}

OutlineSet storeOutlines(const AreaLists& lists, const ZoneState& zones, AreaStore store)
{
    // Every store except the three lists, Count included, reads the zone list.
    const bool listed = store == AreaStore::Allotments || store == AreaStore::Local || store == AreaStore::Coordination;
    return listed ? listOutlines(lists, store) : zoneOutlines(zones);
}

std::vector<char>& crossingMarks(RadialState& radial, AreaStore store)
{
    return radial.crossingMarks[std::size_t(store)];
}

// True for an area number outside the store's marks, or for one that the last GEORADA over that
// store left at '-', meaning the ray did not meet it.
bool passedOver(const RadialState& radial, AreaStore store, std::int32_t area)
{
    const std::vector<char>& marks = radial.crossingMarks[std::size_t(store)];
    return area < 1 || std::size_t(area) > marks.size() || marks[std::size_t(area - 1)] == '-';
}

bool outlineHolds(const StoreOutline& o, Point p)
{
    return GEOPIA(p, o.window, o.points, o.n);
}

RadialPass GEORADX(RadialState& r, const CurrentMap& map, Point start, float distKm, float azimuthDeg,
                   std::int32_t mode, float* points, std::int32_t room)
{
    // The walk state used by GEORADT and GEOCTPT restarts with each ray.
    r.ray.build(start, distKm, azimuthDeg);
    r.start = start;
    r.stretch = 0;
    r.vertex = 1;
    r.crossing = 0;
    RadialPass pass;

    const OutlineRecord& o = map.outlines;
    auto& marks = r.searchMarks;
    // An outline is marked '0' when the ray misses its window and '2' when the ray meets it. When
    // no outline is met, far stays true and the pass has no crossings.
    for (std::int32_t k = 0; k < o.outlineCount; ++k) {
        const Window& w = o.outlineWindow[std::size_t(k)];
        marks[std::size_t(k)] = '0';
        if (windowsOverlap(w, r.ray.window) && rayMeetsWindow(r.ray, w, r.ray.normal && isNormal(w))) {
            marks[std::size_t(k)] = '2';
            pass.far = false;
        }
    }
    if (pass.far)
        return pass;
    // Lines are crossed without regard to 180 degrees only when the window around all
    // outlines, and the ray's, lie on one side of it.
    const bool plain = r.ray.normal && isNormal(windowAround(o.outlineWindow.data(), o.outlineCount));

    const PieceRecord& p = map.pieces;
    bool marked = false;
    auto side = [&marks](std::int16_t area) -> char& { return marks[std::size_t(area - 1)]; };
    for (std::int32_t i = 0; i < p.pieceCount; ++i) {
        const auto k = std::size_t(i);
        const std::int16_t a1 = p.pieceCode1[k], a2 = p.pieceCode2[k];
        // A piece is skipped when its first code is below 1 or when an outline it names is already
        // out of reach ('0').
        if (a1 < 1 || side(a1) == '0' || (a2 != 0 && side(a2) == '0'))
            continue;
        const Window& w = p.pieceWindow[k];
        if (!windowsOverlap(w, r.ray.window) || !rayMeetsWindow(r.ray, w, plain))
            continue;
        // In mode 1, a piece whose coast flag is '0' is not crossed. Its outlines are marked '9'
        // instead.
        if (mode == 1 && p.pieceCoastFlag[k] == '0') {
            side(a1) = '9';
            if (a2 != 0)
                side(a2) = '9';
            marked = true;
            continue;
        }
        const auto [first, last] = rayPartNear(r.ray, w);
        const float* line = p.piecePoints.data() + 2 * (p.pieceFirst[k] - 1);
        // Crossings are written after those already found. On overflow the pass ends with the
        // marks only partly updated.
        const CrossingOutput<float> out = crossRay(r.ray, first, last, line, p.pieceLast[k] - p.pieceFirst[k] + 1,
                                                   plain, 0, points + 2 * pass.count, room - pass.count);
        pass.count += out.count;
        if (out.overflow > 0) {
            pass.err = out.overflow;
            return pass;
        }
        if (out.count > 0) {
            side(a1) = '1';
            if (a2 != 0)
                side(a2) = '1';
            marked = true;
        }
    }
    // Once any piece was crossed or set aside, outlines still at '2' whose first pair entry is 0
    // drop to '0', and '9' becomes '2'. GEOCTPT searches '1' before '2'.
    if (marked) {
        for (std::int32_t k = 0; k < o.outlineCount; ++k) {
            char& m = marks[std::size_t(k)];
            if (m == '2' && o.outlinePairMarks[std::size_t(k)][0] == 0)
                m = '0';
            else if (m == '9')
                m = '2';
        }
    }
    return pass;
}

RadialPass GEORADA(const RadialState& r, const OutlineSet& set, std::vector<char>& marks, std::int32_t only,
                   float* points, std::int32_t room)
{
    // New marks start at '-'. When only is 0 every outline is visited; otherwise only that 1-based
    // outline is, and an only below 1 or above the count visits none.
    marks.resize(std::size_t(std::max(set.count, 0)), '-');
    RadialPass pass;
    const std::int32_t from = only == 0 ? 1 : only, to = only == 0 ? set.count : std::min(only, set.count);
    for (std::int32_t i = std::max(from, 1); i <= to; ++i) {
        const StoreOutline o = set.outline(i);
        char& mark = marks[std::size_t(i - 1)];
        // Each visited outline is reset to '-' and becomes '+' once its window meets the ray.
        mark = '-';
        const bool plain = r.ray.normal && isNormal(o.window);
        if (!windowsOverlap(o.window, r.ray.window) || !rayMeetsWindow(r.ray, o.window, plain))
            continue;
        mark = '+';
        pass.far = false;
        const auto [first, last] = rayPartNear(r.ray, o.window);
        float* found = points + 2 * pass.count;
        const CrossingOutput<float> out =
            crossRay(r.ray, first, last, o.points, o.n, plain, 0, found, room - pass.count);
        // A crossing met before in this pass is dropped; the last new one takes its place.
        std::int32_t kept = out.count;
        // Each crossing is compared with every point written earlier in this buffer, including
        // other outlines' crossings. A repeat is overwritten by the last kept crossing, which is
        // then checked in its place. This can reorder crossings, but GEORADS sorts them later.
        for (std::int32_t c = 0; c < kept;) {
            const float* q = found + 2 * c;
            bool seen = false;
            for (const float* e = points; e < q && !seen; e += 2)
                seen = e[0] == q[0] && e[1] == q[1];
            if (!seen) {
                ++c;
                continue;
            }
            --kept;
            std::copy_n(found + 2 * kept, 2, found + 2 * c);
        }
        // On overflow the kept crossings still count, and err holds how many did not fit.
        pass.count += kept;
        if (out.overflow > 0) {
            pass.err = out.overflow;
            return pass;
        }
    }
    return pass;
}

RadialPass GEORADA(RadialState& radial, const AreaLists& lists, const ZoneState& zones, AreaStore store,
                   std::int32_t only, float* points, std::int32_t room)
{
    return GEORADA(radial, storeOutlines(lists, zones, store), crossingMarks(radial, store), only, points, room);
}

Point GEORADE(const RadialState& r)
{
    return pointOf(r.ray.points.data(), r.ray.n - 1);
}

// Sorts the n crossings by distance from the ray start and keeps the first of each run whose steps
// are at most kSameCrossingKm. It then drops a first crossing that lies at the start, unless it is
// the only one. With threshold t, distances 0, t/2, 10t, 10.5t and 30t become 0, 10t, 30t, then
// 10t, 30t. Results overwrite points and fill distancesKm.
std::int32_t GEORADS(const RadialState& r, float* points, float* distancesKm, std::int32_t n)
{
    struct Stop {
        float distanceKm;
        Point at;
    };
    std::vector<Stop> stops(std::size_t(std::max(n, 0)));
    for (std::int32_t i = 0; i < n; ++i) {
        const Point at = pointOf(points, i);
        stops[std::size_t(i)] = {distanceKm(r.start, at), at};
    }
    // Stable, as the bubble sort it stands for.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.distanceKm < b.distanceKm; });
    std::vector<Stop> kept;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (i == 0 || stops[i].distanceKm - stops[i - 1].distanceKm > kSameCrossingKm)
            kept.push_back(stops[i]);
    if (kept.size() >= 2 && kept.front().distanceKm <= kSameCrossingKm)
        kept.erase(kept.begin());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        setPoint(points, long(i), kept[i].at);
        distancesKm[i] = kept[i].distanceKm;
    }
    return std::int32_t(kept.size());
}

Point GEORADT(RadialState& r, std::int32_t k, const float* points, const float* distancesKm, std::int32_t n)
{
    // Stretch k runs from crossing k-1, or the start, to crossing k. For k out of range the start
    // is returned, and stretch is still stored for GEOCTPT.
    r.stretch = k;
    if (k < 1 || k > n)
        return r.start;
    const float* R = r.ray.distances.data();
    const float d = distancesKm[k - 1];
    // vertex becomes the last ray vertex nearer than crossing k. The search continues from the
    // previous call's vertex when stretches come in order.
    if (r.vertex > r.ray.n || R[r.vertex - 1] >= d)
        r.vertex = 1;  // a stretch taken out of order starts the walk again
    while (r.vertex < r.ray.n && R[r.vertex] < d)
        ++r.vertex;
    const std::int32_t v = r.vertex;
    // j becomes the last earlier crossing nearer than d, capped at k-1; this relies on the
    // distances being sorted. A j of 0 means the stretch opens at the start.
    std::int32_t j = std::min(r.crossing, k - 1);
    while (j > 0 && distancesKm[j - 1] >= d)
        --j;
    while (j + 1 < k && distancesKm[j] < d)
        ++j;
    r.crossing = j;

    auto P = [&r](std::int32_t i) { return pointOf(r.ray.points.data(), i - 1); };
    auto X = [points](std::int32_t i) { return pointOf(points, i - 1); };
    // The test point is taken at fraction f between a and b, away from both crossings and on one
    // ray segment. If crossing j lies past vertex v, the midpoint of X(j) and X(k) is used. If one
    // vertex lies between, the point goes on the longer side of it: 3/4 from X(j) toward the
    // vertex, or 1/4 from the vertex toward X(k). If more lie between, the midpoint of the last
    // two vertices is used.
    Point a = r.start, b = X(k);
    double f = 0.5;
    if (v >= 2 && j >= 1) {
        const float Dj = distancesKm[j - 1], Rv = R[v - 1];
        if (Dj > Rv) {
            a = X(j);
        } else if (v < 3 || R[v - 2] < Dj) {
            if (d - Rv < Rv - Dj)
                a = X(j), b = P(v), f = 0.75;
            else
                a = P(v), f = 0.25;
        } else {
            a = P(v - 1), b = P(v);
        }
    } else if (v >= 2) {
        // With no earlier crossing, the point lies 3/4 along the segment ending at the last vertex
        // before crossing k.
        a = P(v - 1), b = P(v), f = 0.75;
    } else if (j >= 1) {
        a = X(j);
    }
    // Longitudes are taken the short way: for 3.0 and -3.0 radians the smaller becomes about 3.28,
    // and the midpoint about 3.14 is wrapped back into range. Latitude is interpolated linearly.
    double lonA = a.lon, lonB = b.lon;
    if (std::fabs(lonA - lonB) >= double(kPi))
        (lonA < lonB ? lonA : lonB) += double(kTwoPi);
    const double lon = wrapLongitude(lonA + f * (lonB - lonA));
    return {float(lon), float(double(a.lat) + f * (double(b.lat) - double(a.lat)))};
}

std::string GEOCTPT(RadialState& r, CurrentMap& map, Point p, std::int32_t mode)
{
    // North of kNoSymbolLat the result is three blanks. South of kAntarcticLat it is "ATA", or
    // kAnyLand in mode 1. No outline is tested in either case.
    if (p.lat > kNoSymbolLat)
        return "   ";
    if (p.lat < kAntarcticLat)
        return std::string(mode == 1 ? kAnyLand : "ATA");
    OutlineRecord& o = map.outlines;
    // The area last found for this stretch, in slot 1..kStretchMemory with stretch 0 using slot 1,
    // is moved to the front of the order by GEOFRNT. It is then tried first among outlines with
    // its mark.
    auto& memory = r.stretchArea[std::size_t(std::clamp(r.stretch, 1, kStretchMemory) - 1)];
    const auto seq = o.outlineSeq.begin(), seqEnd = seq + o.outlineCount;
    if (const auto at = std::find(seq, seqEnd, memory); at != seqEnd)
        GEOFRNT(o.outlineSeq.data(), std::int32_t(at - seq) + 1);
    auto mark = [&r](std::int32_t k) { return r.searchMarks[std::size_t(k - 1)]; };
    // Outlines crossed ('1') are searched before those only met ('2'), and any other mark is
    // skipped. The first outline holding p is remembered, and in mode 1 any hit counts as land.
    for (const char pass : {'1', '2'}) {
        for (std::int32_t position = 0; position < o.outlineCount; ++position) {
            const std::int16_t k = o.outlineSeq[std::size_t(position)];
            if (mark(k) != pass || !outlineHoldsPoint(o, std::size_t(k - 1), p))
                continue;
            memory = k;
            if (mode == 1)
                return std::string(kAnyLand);
            // An enclave of k that is not marked '0' and also holds p wins over k, and the enclave
            // is remembered instead.
            for (const std::int16_t enclave : o.outlinePairMarks[std::size_t(k - 1)]) {
                if (enclave != 0 && mark(enclave) != '0' && outlineHoldsPoint(o, std::size_t(enclave - 1), p)) {
                    memory = enclave;
                    return fromSymbol(o.outlineSymbol[std::size_t(enclave - 1)]);
                }
            }
            return fromSymbol(o.outlineSymbol[std::size_t(k - 1)]);
        }
    }
    return "   ";
}

RadialFrame radialStretches(RadialState& radial, const CurrentMap& map, Point start, float distKm, float azimuthDeg,
                            std::int32_t mode, bool areasAlways,
                            const std::function<RadialPass(float* points, std::int32_t room)>& areas, Stretches& s)
{
    RadialFrame frame;
    // Border crossings fill s.points from the start, and list crossings from areas follow in the
    // remaining room.
    const RadialPass borders = GEORADX(radial, map, start, distKm, azimuthDeg, mode, s.points, s.capacity);
    frame.farFromMap = borders.far;
    s.count = borders.count;
    s.err = borders.err;
    if (s.err != 0)
        return frame;
    // areas runs only when the ray comes near the map or areasAlways is set, and only if a
    // callable was given.
    if ((!borders.far || areasAlways) && areas) {
        const RadialPass a = areas(s.points + 2 * s.count, s.capacity - s.count);
        frame.farFromAreas = a.far;
        s.count += a.count;
        s.err = a.err;
        if (s.err != 0)
            return frame;
    }
    // The ray's end is appended as the last crossing, so the final stretch ends there. With no
    // slot left for it, err is set to 1.
    if (s.count >= s.capacity) {
        s.err = 1;
        return frame;
    }
    setPoint(s.points, s.count, GEORADE(radial));
    ++s.count;
    // When neither pass met anything, the distance is set directly and ready stays false.
    // Otherwise GEORADS sorts and merges the crossings and the stretches are ready.
    if (frame.farFromMap && frame.farFromAreas) {
        s.distancesKm[s.count - 1] = distKm;
        return frame;
    }
    s.count = GEORADS(radial, s.points, s.distancesKm, s.count);
    frame.ready = true;
    return frame;
}

}  // namespace geo
