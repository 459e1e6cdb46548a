/*
 * Measures the distance from a point to country borders and coastlines: to one country, to every
 * country within a radius, to the nearest other country, to the nearest coast, and to the coast
 * along a bearing. GEODC1, GEODCM1 and GEODW1 first build a circle map and read outlines or pieces
 * from CurrentMap. GEODC9, GEODCM9 and GEODCC1 walk the index file's map lines, reading each one
 * into the map's shared line buffer. NearestLine and CountrySearch keep the running best and
 * narrow the search as it improves, writing nearest points into slots of the NearestPointStore.
 * GEODWA3 needs a map already built, which GEODWA1 builds around the ray's window.
 */
#include "distance/CountryDistance.h"

#include "core/Fatal.h"
#include "core/FixedText.h"
#include "core/Utilities.h"
#include "files/BinaryFile.h"
#include "files/CountryFile.h"
#include "files/IndexFile.h"
#include "files/PointFile.h"
#include "geometry/Crossings.h"
#include "geometry/GreatCircle.h"
#include "map/CurrentMap.h"
#include "map/Radial.h"
#include "map/SymbolAtPoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace geo {
namespace {

constexpr std::int32_t kStretchPoints = 76;  // GEODC1 walks outlines in stretches of this many
constexpr float kRestMarginKm = 4.0f;        // the map's edge counts this much nearer
constexpr float kInsideMapKm = 10.0f;        // GEODCC1 answers from the map this far inside it
// Capacity of the crossing buffer that GEODWA3 uses for each piece.
constexpr int kMostRayCrossings = 16;

// Pointer to point `first` (from 1) of an array of float pairs.
const float* pointsFrom(const float* all, std::int32_t first)
{
    return all + 2 * std::ptrdiff_t(first - 1);
}

void setSlot(NearestPointStore& nearest, std::size_t i, Point q)
{
    nearest.nearestPoints[i] = q;
}

void circleMap(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints, Point p,
               std::int32_t radiusKm)
{
    const float place[2] = {p.lon, p.lat};
    GEOMAP(map, frame, index, geoPoints, 1, place, radiusKm);
}

// A radius in whole km that covers `km`: 99.6 gives 100.
std::int32_t truncatedPlusOne(float km)
{
    return std::int32_t(km) + 1;
}

// The line of an index entry, read whole into the line buffer; a missing line is a fatal
// error of `routine`.
const float* readEntryLine(CurrentMap& map, PointFileState& geoPoints, std::string_view routine, const IndexEntry& e,
                           std::int32_t& n)
{
    // Every read overwrites the map's single line buffer, so the returned pointer holds only until
    // the next read.
    float* buffer = map.lineBuffer.data();
    n = readLineById(geoPoints, routine, e.id, buffer, kLineBufferPoints);
    return buffer;
}

// Walks the index file's map lines from its start.
template <class Visit>
void eachIndexLine(IndexFileState& index, Visit visit)
{
    // Each walk reopens the index, so it starts again from the first line.
    openIndex(index);
    IndexEntry e;
    while (nextMapLine(index, e))
        visit(e);
}

// The outlines of the current map: symbol, window and points.
template <class Visit>
void eachOutline(const CurrentMap& map, Visit visit)
{
    const OutlineRecord& o = map.outlines;
    for (std::int16_t j = 0; j < o.outlineCount; ++j) {
        const std::int32_t first = o.outlineFirst[std::size_t(j)], last = o.outlineLast[std::size_t(j)];
        visit(fromSymbol(o.outlineSymbol[std::size_t(j)]), o.outlineWindow[std::size_t(j)],
              pointsFrom(o.outlinePoints.data(), first), last - first + 1);
    }
}

// A country's list entry: 0 for the country at the point, else the nearest point of its line
// when that comes within the bound.
struct CountrySearch {
    NearestPointStore& nearest;
    Point p;
    float radiusKm;
    const Exclusions& excluded;
    // The country at the point; it is entered at distance 0 without being measured.
    std::string here;
    Window square;
    DistanceList& list;

    bool wanted(const std::string& symbol, const Window& w) const
    {
        return !isBlank(symbol) && windowsOverlap(w, square) && !excluded.holds(symbol);
    }

    // Gives the stored distance for a country already listed, else radius plus margin. Example:
    // radius 50 allows 50 + kBoundMarginKm until a line of that country is stored at 30. After
    // that, only windows near enough within 30 are read.
    float bound(const std::string& symbol) const
    {
        const std::int32_t i = list.find(symbol);
        return i > 0 ? list.entry(i).distanceKm : radiusKm + kBoundMarginKm;
    }

    template <class Line>
    void visit(const std::string& symbol, const Window& w, float skipAboveKm, Line line)
    {
        LineDistance r{p, 0.0f, 0.0f};
        if (symbol != here) {
            if (!nearWindow(w, p, bound(symbol)))
                return;
            std::int32_t n = 0;
            const float* points = line(n);
            GEODTL(p, points, n, r);
            // Lines beyond skipAboveKm are dropped: the radius for map outlines, the country's
            // current bound for index lines.
            if (r.distanceKm > skipAboveKm)
                return;
        }
        // Slot 0 takes each measured point, whether or not it enters the list.
        setSlot(nearest, 0, r.nearest);
        const std::int32_t i = list.find(symbol);
        // Each country gets one entry; later lines replace it only when they are nearer.
        if (i == 0)
            list.store(symbol, r.distanceKm, r.azimuthDeg, r.nearest);
        else if (r.distanceKm < list.entry(i).distanceKm)
            list.update(i, r.distanceKm, r.azimuthDeg, r.nearest);
    }
};

}  // namespace

bool Exclusions::holds(std::string_view code) const
{
    // Compares 3-character codes; null codes or a count below 1 exclude nothing.
    return codes && count > 0 && codePosition(code.data(), codes, count, 3) != 0;
}

namespace {

// The nearest line so far of a single-distance search, its point in slot 1; the square around
// the point shrinks with it.
struct NearestLine {
    NearestPointStore& nearest;
    Point p;
    Bearing b;
    Window square;

    // b starts at the bound, so a line must come nearer than it to be taken.
    NearestLine(NearestPointStore& store, Point at, float boundKm)
        : nearest(store), p(at), b{boundKm, 0.0f}, square(circleWindow(at, boundKm))
    {
    }

    bool near(const Window& w) const { return windowsOverlap(w, square) && nearWindow(w, p, b.distanceKm); }

    void offer(const float* points, std::int32_t n, bool tieTakes)
    {
        LineDistance r;
        GEODTL(p, points, n, r);
        // With tieTakes, an equal distance also replaces, so the last of several equal lines wins.
        if (r.distanceKm < b.distanceKm || (tieTakes && r.distanceKm == b.distanceKm)) {
            b = {r.distanceKm, r.azimuthDeg};
            setSlot(nearest, 1, r.nearest);
            // The square shrinks to the new distance, which cuts out later windows.
            square = circleWindow(p, b.distanceKm);
        }
    }
};

}  // namespace

Bearing GEODC1(NearestPointStore& nearest, CurrentMap& map, const FrameState& frame, IndexFileState& index,
               PointFileState& geoPoints, Point p, std::string_view country, float maxDistKm)
{
    circleMap(map, frame, index, geoPoints, p, truncatedPlusOne(maxDistKm));
    // When the point is inside the country, the answer is 0, with slot 1 at p.
    if (GEOPLC2(map, p) == country) {
        setSlot(nearest, 1, p);
        return {0.0f, 0.0f};
    }
    NearestLine best(nearest, p, maxDistKm + kBoundMarginKm);
    eachOutline(map, [&](const std::string& symbol, const Window& w, const float* points, std::int32_t n) {
        if (symbol != country || !best.near(w))
            return;
        // Stretches overlap by one point so that no segment is lost. With n = 200 they start at 0,
        // 75 and 150 and hold 76, 76 and 50 points. A one-point outline still gets one pass.
        for (std::int32_t first = 0; first + 1 < n || first == 0; first += kStretchPoints - 1) {
            const std::int32_t count = std::min(kStretchPoints, n - first);
            // An outline that fits in one stretch skips the window test, because best.near already
            // passed for its whole window.
            if (count == n || best.near(boundingWindow(points + 2 * first, count)))
                best.offer(points + 2 * first, count, false);
        }
    });
    // A result within the margin but past maxDistKm reports kNotFoundKm.
    if (best.b.distanceKm > maxDistKm)
        best.b.distanceKm = kNotFoundKm;
    return best.b;
}

Bearing GEODC9(NearestPointStore& nearest, CurrentMap& map, const FrameState& frame, IndexFileState& index,
               PointFileState& geoPoints, Point p, std::string_view country, float maxDistKm)
{
    std::string code(country);
    // Index owners are compared against the code upper-cased by the library's alphabet.
    upperCase437(code.data(), long(code.size()));
    const float maxKm = std::clamp(maxDistKm, 0.0f, kFarthestFoundKm);
    if (GEOPLC(map, frame, index, geoPoints, p) == code) {
        setSlot(nearest, 1, p);
        return {0.0f, 0.0f};
    }
    NearestLine best(nearest, p, maxKm + kBoundMarginKm);
    eachIndexLine(index, [&](const IndexEntry& e) {
        if (e.owner != code || !best.near(entryWindow(e)))
            return;
        std::int32_t n = 0;
        const float* points = readEntryLine(map, geoPoints, "GEODC9", e, n);
        best.offer(points, n, true);
    });
    if (best.b.distanceKm > maxKm)
        best.b.distanceKm = kFarKm;
    return best.b;
}

DistanceList GEODCM1(NearestPointStore& nearest, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                     PointFileState& geoPoints, Point p, float radiusKm, const Exclusions& excluded,
                     std::int32_t capacity)
{
    circleMap(map, frame, index, geoPoints, p, truncatedPlusOne(radiusKm));
    DistanceList list(nearest, "GEODCM1", capacity);
    // With no room, the list comes back unfilled.
    if (!list.hasRoom())
        return list;
    CountrySearch search{nearest, p, radiusKm, excluded, GEOPLC2(map, p), circleWindow(p, radiusKm), list};
    eachOutline(map, [&](const std::string& symbol, const Window& w, const float* points, std::int32_t n) {
        if (search.wanted(symbol, w))
            search.visit(symbol, w, radiusKm, [&](std::int32_t& count) {
                count = n;
                return points;
            });
    });
    list.sort();
    return list;
}

DistanceList GEODCM9(NearestPointStore& nearest, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                     PointFileState& geoPoints, Point p, float radiusKm, const Exclusions& excluded,
                     std::int32_t capacity)
{
    DistanceList list(nearest, "GEODCM9", capacity);
    if (!list.hasRoom())
        return list;
    const std::string here = GEOPLC(map, frame, index, geoPoints, p);
    CountrySearch search{nearest, p, radiusKm, excluded, here, circleWindow(p, radiusKm), list};
    eachIndexLine(index, [&](const IndexEntry& e) {
        const Window w = entryWindow(e);
        if (search.wanted(e.owner, w))
            search.visit(e.owner, w, search.bound(e.owner),
                         [&](std::int32_t& count) { return readEntryLine(map, geoPoints, "GEODCM9", e, count); });
    });
    list.sort();
    return list;
}

OtherCountry GEODCC1(NearestPointStore& nearest, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                     PointFileState& geoPoints, Point p, float maxDistKm, const Exclusions& excluded)
{
    const std::string here = GEOPLC(map, frame, index, geoPoints, p);
    const MapState& m = map.state;
    // How far the point lies inside the map edge, less kRestMarginKm: with radius 500 and the
    // point 100 km from the centre, it is 396.
    const float rest = std::max(0.0f, float(m.mapRadius) - kRestMarginKm - distanceKm(p, m.mapCentre));
    OtherCountry r;
    // Deep enough inside the built map, the first listed entry other than the country here
    // answers, with its point read from slot i.
    if (rest > kInsideMapKm) {
        const DistanceList list = GEODCM1(nearest, map, frame, index, geoPoints, p, rest, excluded, 2);
        for (std::int32_t i = 1; i <= list.count(); ++i) {
            const ListEntry& e = list.entry(i);
            if (e.symbol == here)
                continue;
            // Nothing lies within the maximum when the nearest other country lies beyond it.
            if (e.distanceKm > maxDistKm)
                return {p, false, maxDistKm, 0.0f, "   "};
            return {nearest.nearestPoints[std::size_t(i)], true, e.distanceKm, e.azimuthDeg, e.symbol};
        }
    }
    // Otherwise, a first walk over line ends sets a cheap upper bound, and a second walk measures
    // only lines whose window comes within it.
    r.distanceKm = maxDistKm;
    const auto counts = [&](const IndexEntry& e) {
        return (e.kind == 'B' || e.kind == 'C' || e.kind == 'I') && e.owner != here && !excluded.holds(e.owner);
    };
    eachIndexLine(index, [&](const IndexEntry& e) {
        if (!counts(e))
            return;
        const auto ends = entryEnds(e);
        float d = distanceKm(p, ends[0]);
        if (e.kind != 'I')
            d = std::min(d, distanceKm(p, ends[1]));
        // With <=, a later line at an equal distance replaces the earlier one, both here and in
        // the second walk.
        if (d <= r.distanceKm)
            r.distanceKm = d, r.country = e.owner;
    });
    eachIndexLine(index, [&](const IndexEntry& e) {
        if (!counts(e) || !nearWindow(entryWindow(e), p, r.distanceKm))
            return;
        std::int32_t n = 0;
        const float* points = readEntryLine(map, geoPoints, "GEODCC1", e, n);
        LineDistance q;
        GEODTL(p, points, n, q);
        if (q.distanceKm <= r.distanceKm)
            r = {q.nearest, true, q.distanceKm, q.azimuthDeg, e.owner};
    });
    return r;
}

Coast GEODW1(NearestPointStore& nearest, CurrentMap& map, const FrameState& frame, IndexFileState& index,
             PointFileState& geoPoints, Point p, float maxDistKm)
{
    Coast c;
    c.bearing = {maxDistKm + kBoundMarginKm, 0.0f};
    // The map is built with the starting bound, rounded, as its radius.
    circleMap(map, frame, index, geoPoints, p, roundHalfAway(c.bearing.distanceKm));
    c.country = GEOPLC2(map, p);
    const PieceRecord& pieces = map.pieces;
    for (std::int16_t k = 0; k < pieces.pieceCount; ++k) {
        const std::size_t i = std::size_t(k);
        // Pieces flagged '0' are skipped, along with pieces too far from the point.
        if (pieces.pieceCoastFlag[i] == '0' || !nearWindow(pieces.pieceWindow[i], p, c.bearing.distanceKm))
            continue;
        LineDistance r;
        GEODTL(p, pointsFrom(pieces.piecePoints.data(), pieces.pieceFirst[i]),
               pieces.pieceLast[i] - pieces.pieceFirst[i] + 1, r);
        if (r.distanceKm < c.bearing.distanceKm) {
            c.bearing = {r.distanceKm, r.azimuthDeg};
            setSlot(nearest, 1, r.nearest);
        }
    }
    // A result past maxDistKm reports kNotFoundKm.
    if (c.bearing.distanceKm > maxDistKm)
        c.bearing.distanceKm = kNotFoundKm;
    return c;
}

RayCoast GEODWA3(NearestPointStore& nearest, CurrentMap& map, Point p, float azimuthDeg, float maxDistKm,
                 bool wantCountry)
{
    PieceRecord& pieces = map.pieces;
    RayCoast result;
    // rayLength records the length the ray was last built for; the ray is rebuilt whenever dist
    // differs from it.
    float dist = maxDistKm + kBoundMarginKm, rayLength = kInsideKm;
    std::int32_t hit = 0;
    Ray ray;
    // Pieces are visited in pieceSeq order, and the loop stops once dist reaches 0.
    for (std::int32_t position = 1; position <= pieces.pieceCount && dist > 0; ++position) {
        const std::size_t i = std::size_t(pieces.pieceSeq[std::size_t(position - 1)] - 1);
        if (pieces.pieceCoastFlag[i] == '0')
            continue;
        if (dist != rayLength) {
            // The ray is capped at maxDistKm and shortens with each nearer hit, so later pieces
            // are tested against a shorter ray.
            ray.build(p, std::min(dist, maxDistKm), azimuthDeg);
            rayLength = dist;
        }
        const Window& w = pieces.pieceWindow[i];
        if (!windowsOverlap(ray.window, w) || !rayMeetsWindow(ray, w, ray.normal))
            continue;
        // Only the part of the ray near the piece's window is crossed with the piece.
        const auto [a, end] = rayPartNear(ray, w);
        std::array<float, 2 * kMostRayCrossings> at{};
        CrossingOutput<float> out{at.data(), nullptr, kMostRayCrossings};
        crossTwoLines(ray.points.data() + 2 * (a - 1), end - a + 1,
                      pointsFrom(pieces.piecePoints.data(), pieces.pieceFirst[i]),
                      pieces.pieceLast[i] - pieces.pieceFirst[i] + 1,
                      {ray.normal, 0, double(kCrossingTolerance), double(kPi), &distanceFromStart}, out);
        const float atStart = dist;
        for (std::int32_t k = 0; k < out.count; ++k) {
            const Point q = pointOf(at.data(), k);
            const float d = distanceKm(p, q);
            // A crossing counts only inside the map window and only when it is nearer than every
            // earlier one.
            if (pointInWindow(q, map.state.mapWindow) && d < atStart && d < dist) {
                dist = d;
                setSlot(nearest, 1, q);
                hit = position;
            }
        }
    }
    if (dist > maxDistKm)
        dist = kNotFoundKm;
    else if (hit > 0)
        GEOFRNT(pieces.pieceSeq.data(), hit);
    result.distanceKm = dist;
    if (wantCountry)
        result.country = GEOPLC2(map, p);
    return result;
}

RayCoast GEODWA1(NearestPointStore& nearest, CurrentMap& map, const FrameState& frame, IndexFileState& index,
                 PointFileState& geoPoints, Point p, float azimuthDeg, float maxDistKm, bool wantCountry)
{
    Ray ray;
    ray.build(p, maxDistKm, azimuthDeg);
    float place[4];
    storeWindow(place, ray.window);
    // The map is built from the ray's window (mode 2, radius 0) rather than from a circle, and
    // GEODWA3 then measures on it.
    GEOMAP(map, frame, index, geoPoints, 2, place, 0);
    return GEODWA3(nearest, map, p, azimuthDeg, maxDistKm, wantCountry);
}

}  // namespace geo
