/*
 * Works with longitude, latitude windows in radians, given as west, south, east and north. A
 * window is normal when west <= east; otherwise it crosses the ±π meridian, running east from west
 * through ±π to east. Most operations split on these two kinds: testing points and overlap,
 * containment, intersection, bounding windows of point lists, outlines, the nine windows around
 * one, widening, and windows around circles. widenWindow keeps the window it last widened in a
 * single file-level slot, so a later call with a negative mode can restore it.
 */
#include "geometry/Windows.h"

#include <algorithm>
#include <vector>
#include <cmath>

namespace geo {
namespace {

// The window that GEOADTW widened last; a restore gives it back.
Window s_savedWindow{};

// Width of the longitude band, 0..two pi.
double bandWidth(const Window& w)
{
    const double width = double(w.east) - w.west;
    // Example: west 3.0 and east -3.0 give -6.0 + two pi, about 0.28.
    return width < 0 ? width + kTwoPi : width;
}

}  // namespace

bool isNormal(const Window& w)
{
    return w.west <= w.east;
}

bool pointInWindow(Point p, const Window& w)
{
    if (p.lat < w.south || p.lat > w.north)
        return false;
    return isNormal(w) ? w.west <= p.lon && p.lon <= w.east : p.lon >= w.west || p.lon <= w.east;
}

Window boundingWindow(const float* points, std::int32_t n)
{
    const Point first = pointOf(points, 0);
    Window w{first.lon, first.lat, first.lon, first.lat};
    // n up to 1 gives the window of the first point alone.
    if (n <= 1)
        return w;
    constexpr float kNone = 1e30f;
    float leastNeg = kNone, greatestNeg = -kNone, leastPos = kNone, greatestPos = -kNone;
    for (std::int32_t i = 0; i < n; ++i) {
        const Point p = pointOf(points, i);
        w.south = std::min(w.south, p.lat);
        w.north = std::max(w.north, p.lat);
        // Longitudes are split at 0 so the band can be placed either way round.
        if (p.lon < 0) {
            leastNeg = std::min(leastNeg, p.lon);
            greatestNeg = std::max(greatestNeg, p.lon);
        } else {
            leastPos = std::min(leastPos, p.lon);
            greatestPos = std::max(greatestPos, p.lon);
        }
    }
    const bool anyNeg = leastNeg != kNone, anyPos = leastPos != kNone;
    if (!anyNeg || !anyPos) {
        w.west = anyNeg ? leastNeg : leastPos;
        w.east = anyNeg ? greatestNeg : greatestPos;
        return w;
    }
    // When both signs are present, the narrower of the band through 0 and the band through ±π
    // wins. Example: -3.0 and 3.0 give 6.0 against about 0.28, so the window crosses, with west
    // 3.0 and east -3.0.
    const double normalWidth = double(greatestPos) - leastNeg;
    const double crossingWidth = kTwoPi - (double(leastPos) - greatestNeg);
    if (normalWidth < crossingWidth) {
        w.west = leastNeg;
        w.east = greatestPos;
    } else {
        w.west = leastPos;
        w.east = greatestNeg;
    }
    return w;
}

Point windowCentre(const Window& w)
{
    // A crossing window's east is moved past π so the mean falls inside its band. Example: west
    // 2.8 and east -3.0 give a centre of about 3.04.
    const double east = isNormal(w) ? double(w.east) : w.east + double(kTwoPi);
    double lon = (w.west + east) / 2;
    if (lon > kPi)
        lon -= kTwoPi;
    return {float(lon), float((double(w.south) + w.north) / 2)};
}

std::int32_t windowOutline(const Window& w, float* points)
{
    // A band of a quarter turn or more gets an extra point at the centre of its north and south
    // edges, so the closed outline has 7 points instead of 5, and points needs room for 7.
    const bool wide = bandWidth(w) >= kHalfPi;
    const float centre = windowCentre(w).lon;
    std::int32_t n = 0;
    auto add = [&](float lon, float lat) { setPoint(points, n++, {lon, lat}); };
    add(w.west, w.south);
    add(w.west, w.north);
    if (wide)
        add(centre, w.north);
    add(w.east, w.north);
    add(w.east, w.south);
    if (wide)
        add(centre, w.south);
    add(w.west, w.south);
    return n;
}

bool windowsOverlap(const Window& a, const Window& b)
{
    if (a.south > b.north || a.north < b.south)
        return false;
    const bool aNormal = isNormal(a), bNormal = isNormal(b);
    if (aNormal && bNormal)
        return a.west <= b.east && a.east >= b.west;
    // A crossing window holds west .. π and -π .. east, so a normal window meets it when it
    // reaches either piece; two crossing windows always share the ±π meridian.
    if (aNormal)
        return a.west <= b.east || a.east >= b.west;
    if (bNormal)
        return b.west <= a.east || b.east >= a.west;
    return true;
}

bool windowInWindow(const Window& a, const Window& b)
{
    if (a.south < b.south || a.north > b.north)
        return false;
    const bool aNormal = isNormal(a), bNormal = isNormal(b);
    // For two crossing windows the same comparison holds, since both pieces must fit; a crossing
    // window never fits in a normal one.
    if (aNormal == bNormal)
        return a.west >= b.west && a.east <= b.east;
    if (!aNormal)
        return false;
    // A normal window lies in a crossing one when it lies wholly in one of its two pieces.
    return a.east <= b.east || a.west >= b.west;
}

Window windowAround(const Window* windows, std::int32_t n)
{
    std::vector<float> corners;
    for (std::int32_t i = 0; i < n; ++i) {
        const Window& w = windows[i];
        // Each window adds its south-west and north-east corners as two points, so the result is
        // the bounding window of those corners.
        corners.insert(corners.end(), {w.west, w.south, w.east, w.north});
    }
    return boundingWindow(corners.data(), 2 * n);
}

Window windowIntersection(const Window& a, const Window& b, bool& disjoint)
{
    disjoint = !windowsOverlap(a, b);
    // Disjoint windows give the window around both, with disjoint set.
    if (disjoint) {
        const Window both[] = {a, b};
        return windowAround(both, 2);
    }
    Window w{0, std::max(a.south, b.south), 0, std::min(a.north, b.north)};
    const bool aNormal = isNormal(a), bNormal = isNormal(b);
    if (aNormal == bNormal) {
        // For two windows of the same kind, the inner ends bound the common band.
        w.west = std::max(a.west, b.west);
        w.east = std::min(a.east, b.east);
    } else if (a.west <= b.east && a.east >= b.west) {
        // They meet at both ends: the narrower window stands for the two pieces.
        const Window& narrow = bandWidth(b) < bandWidth(a) ? b : a;
        w.west = narrow.west;
        w.east = narrow.east;
    } else {
        // One piece: the normal window's ends cut by the crossing window's near edge.
        const Window& normal = aNormal ? a : b;
        const Window& crossing = aNormal ? b : a;
        if (normal.east < crossing.west) {
            w.west = normal.west;
            w.east = std::min(normal.east, crossing.east);
        } else {
            w.west = std::max(normal.west, crossing.west);
            w.east = normal.east;
        }
    }
    return w;
}

std::array<Window, 9> nineWindows(const Window& w)
{
    // c is the meridian opposite the window's centre, and c1 is the same meridian written as -π
    // when c is π, so windows that start there are not read as crossing.
    const float c = float(wrapLongitude(double(windowCentre(w).lon) + kPi));
    const float c1 = c == kPi ? -kPi : c;
    const float W = w.west, S = w.south, E = w.east, N = w.north, P = kHalfPi;
    // Nine windows in a three by three grid that covers the globe: the window itself, then
    // north-west, north-east, south-east, south-west, north, east, south and west of it, with the
    // outer columns meeting at c.
    return {{{W, S, E, N}, {c1, N, W, P}, {E, N, c, P}, {E, -P, c, S}, {c1, -P, W, S},
             {W, N, E, P}, {E, S, c, N}, {W, -P, E, S}, {c1, S, W, N}}};
}

void widenWindow(std::int32_t mode, std::int32_t marginSeconds, Window& w)
{
    if (mode < 0) {
        w = s_savedWindow;
        return;
    }
    // Only one window is saved, so a second widen before a restore replaces it.
    s_savedWindow = w;
    // marginSeconds is in seconds of arc; for example, 3600 widens each side by one degree.
    const double a = double(marginSeconds) * kRadPerSecond;
    // A band that reaches two pi once widened becomes the full -π .. π.
    const bool full = bandWidth(w) + 2 * a >= kTwoPi;
    double west = w.west - a, east = w.east + a;
    // Mode 0 wraps the ends, so the window may become crossing; other modes clamp the ends at ±π.
    if (mode == 0) {
        west = wrapLongitude(west);
        east = wrapLongitude(east);
    } else {
        west = std::max(west, -double(kPi));
        east = std::min(east, double(kPi));
    }
    w.west = full ? -kPi : float(west);
    w.east = full ? kPi : float(east);
    w.south = float(std::max(w.south - a, -double(kHalfPi)));
    w.north = float(std::min(w.north + a, double(kHalfPi)));
}

Window circleWindow(Point centre, float distKm)
{
    const double lat = centre.lat;
    // r is the circle's angular radius, taken from the distance's magnitude and capped at
    // kLargestCircleKm.
    const double r = std::min(std::fabs(double(distKm)), double(kLargestCircleKm)) / kEarthRadiusKm;
    const double south = std::clamp(lat - r, -double(kHalfPi), double(kHalfPi));
    const double north = std::clamp(lat + r, -double(kHalfPi), double(kHalfPi));
    double d = kPoleHalfWidth;
    // When the circle reaches a pole, the longitude half-width is kPoleHalfWidth. Otherwise d is
    // the half-width at the circle's tangent meridians: t is the sine of the tangent points'
    // latitude, and cos d follows from the spherical law of cosines.
    if (south > -kHalfPi && north < kHalfPi) {
        const double t = std::clamp(std::sin(lat) / std::cos(r), -1.0, 1.0);
        const double q = (std::cos(r) - std::sin(lat) * t) / (std::cos(lat) * std::sin(std::acos(t)));
        d = std::fabs(std::acos(std::clamp(q, -1.0, 1.0)));
    }
    return {float(wrapLongitude(centre.lon - d)), float(south), float(wrapLongitude(centre.lon + d)), float(north)};
}

std::int32_t GEOPIWF(std::int32_t direction, const float* points, std::int16_t n, const Window& w)
{
    for (std::int32_t k = 0; k < n; ++k) {
        // The scan runs backward when direction is negative. The result is the point's number from
        // 1, or 0 when no point is in the window.
        const std::int32_t i = direction >= 0 ? k : n - 1 - k;
        if (pointInWindow(pointOf(points, i), w))
            return i + 1;
    }
    return 0;
}

void GEOFRNT(std::int16_t* list, std::int32_t position)
{
    // Moves the entry at position (from 1) to the front and shifts those before it up. Example: a,
    // b, c, d with position 3 becomes c, a, b, d.
    if (position > 1)
        std::rotate(list, list + position - 1, list + position);
}

}  // namespace geo
