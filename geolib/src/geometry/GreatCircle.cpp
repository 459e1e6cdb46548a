/*
 * Computes distances, azimuths and destinations on a spherical earth of radius kEarthRadiusKm,
 * with longitudes and latitudes in radians and azimuths in degrees clockwise from north. Arcs
 * shorter than kFlatEarthLimit switch to a flat approximation, since acos of a value near 1 loses
 * precision. The line builders fill interleaved float buffers of n points and keep the given end
 * points exactly. They space points evenly in longitude and latitude, straight on a Mercator
 * projection, or along a great circle through distanceAzimuth and destination. GEOAZL samples a
 * ray in the same way and also returns its bounding window.
 */
#include "geometry/GreatCircle.h"

#include "core/Utilities.h"

#include <algorithm>
#include <cmath>

namespace geo {
namespace {

constexpr double kR = kEarthRadiusKm;

// A whole azimuth of 360 degrees is 0.
std::int32_t wrap360(std::int32_t az)
{
    // Keeps whole-degree azimuths in 0..359, as where a back azimuth of 180 + 180 gives 360.
    return az == 360 ? 0 : az;
}

// Cosines of whole degrees of latitude 0..90 in 1112ths.
constexpr short kCosine1112[91] = {
    1112, 1112, 1112, 1111, 1110, 1108, 1106, 1104, 1101, 1099, 1095, 1092, 1088, 1084, 1079, 1074, 1069, 1064, 1058,
    1052, 1045, 1038, 1031, 1024, 1016, 1008, 999,  991,  982,  973,  963,  953,  943,  933,  922,  911,  899,  888,
    876,  864,  852,  839,  826,  813,  800,  786,  772,  758,  744,  729,  714,  699,  684,  669,  653,  637,  621,
    605,  589,  572,  556,  539,  522,  504,  487,  470,  452,  434,  416,  398,  380,  362,  343,  325,  306,  288,
    269,  250,  231,  212,  193,  174,  155,  135,  116,  97,   78,   58,   39,   19,   0};

double square(double x)
{
    return x * x;
}

// A sine or cosine that reached 1 in size is kept just inside it.
double insideUnit(double v)
{
    // Keeps acos and asin arguments that rounding pushed to 1 or beyond inside their domain.
    if (v >= 1)
        return kCosineLimit;
    return v <= -1 ? -double(kCosineLimit) : v;
}

}  // namespace

float distanceKm(Point p1, Point p2)
{
    const double lat1 = p1.lat, lat2 = p2.lat;
    const double dlon = shortLongitude(double(p2.lon) - p1.lon);
    const double c1 = kHalfPi - lat1, c2 = kHalfPi - lat2;
    // This is the spherical law of cosines on colatitudes; the clamp guards acos against rounding
    // past plus or minus 1.
    const double x = std::cos(dlon) * std::sin(c1) * std::sin(c2) + std::cos(c1) * std::cos(c2);
    double d = std::acos(std::clamp(x, -1.0, 1.0));
    if (d < kFlatEarthLimit) {
        // For short arcs a flat formula is used: the latitude gap combined with the longitude gap
        // scaled by the cosine of the first latitude.
        d = std::sqrt(square(lat2 - lat1) + square(dlon * std::cos(lat1)));
        if (d < kZeroDistanceLimit)
            return 0.0f;
    }
    return float(d * kR);
}

std::int32_t distanceWholeKm(Point p1, Point p2)
{
    return roundHalfAway(distanceKm(p1, p2));
}

float flatDistanceKm(Point p1, Point p2)
{
    const double dx = shortLongitude(double(p1.lon) - p2.lon);
    const double dy = std::fabs(double(p1.lat) - p2.lat);
    // Beyond +-90 degrees the table's last entry serves; the mean is held to the table before
    // it is rounded, so that no latitude reaches past it.
    const double meanDeg = std::fabs((double(p1.lat) + p2.lat) / 2 * kDegreesPerRadian);
    // For example, latitudes of 10 and 20 degrees give a mean of 15 and so table entry 15.
    const std::int32_t i = roundHalfAway(std::min(meanDeg, 90.0));
    const float cosine = float(kCosine1112[i]) / 1112.0f;
    // Equirectangular distance: the longitude gap is shrunk by the tabled cosine, then combined
    // with the latitude gap.
    return float(std::sqrt(square(dx * cosine) + square(dy)) * kR);
}

DistanceAzimuth distanceAzimuth(Point p1, Point p2)
{
    const double lat1 = p1.lat, lat2 = p2.lat;
    const double dl = double(p2.lon) - p1.lon;
    const double c = std::fabs(dl);
    // At a pole or on one meridian the route runs straight along it, with the distance from the
    // latitude gap and an azimuth of 0 northwards or 180 southwards.
    const bool sameMeridian = atPole(lat2) || atPole(lat1) || c <= kCoincidence;
    if (sameMeridian || std::fabs(c - kPi) <= kCoincidence) {
        const double arc = sameMeridian ? std::fabs(lat2 - lat1) : arcOverPole(lat1, lat2);
        // On opposite meridians the route goes over the north pole when lat1 + lat2 is not
        // negative, giving azimuth 0, and over the south pole otherwise, giving 180.
        const bool south = sameMeridian ? lat2 - lat1 < 0 : lat1 + lat2 < 0;
        return {arc < kZeroDistanceLimit ? 0.0f : float(arc * kR), south ? 180.0f : 0.0f};
    }

    const Turn turn = turnOf(dl);
    const double c1 = kHalfPi - lat1, c2 = kHalfPi - lat2;
    // turn.angle serves as the longitude difference, and turn.east later decides whether the
    // azimuth is read east or west of north.
    const double w = clampCosine(std::cos(turn.angle) * std::sin(c1) * std::sin(c2) + std::cos(c2) * std::cos(c1));
    const double d = std::acos(w);
    double dist = 0, az = 0;
    if (d >= kFlatEarthLimit) {
        dist = d * kR;
        // The divisor is floored at kSmallestDivisor so that a tiny sine cannot divide by zero.
        const double s = std::max(std::sin(d) * std::sin(c1), double(kSmallestDivisor));
        az = std::acos(clampCosine((std::cos(c2) - w * std::cos(c1)) / s)) * kDegreesPerRadian;
    } else {
        const double dlat = lat2 - lat1;
        const double r = std::sqrt(square(dlat) + square(turn.angle * std::cos(lat1)));
        dist = r < kZeroDistanceLimit ? 0 : r * kR;
        // Within an arc second of one meridian the azimuth is due north or due south; otherwise it
        // comes from the angle between the planar offset and north.
        if (turn.angle <= kRadPerSecond)
            az = dlat >= 0 ? 0 : 180;
        else
            az = std::acos(clampCosine(dlat / std::max(r, double(kRadPerSecond)))) * kDegreesPerRadian;
    }
    // West-bound azimuths are mirrored, so 30 degrees west of north becomes 330; a result of 360
    // is reported as 0.
    const float azimuth = float(turn.east ? az : 360 - az);
    return {float(dist), azimuth == 360.0f ? 0.0f : azimuth};
}

Point destination(Point start, float distKm, float azimuthDeg)
{
    const double lon = start.lon, lat = start.lat, az = azimuthDeg;
    const double dd = double(distKm) / kR;
    auto near = [](double a, double b) { return std::fabs(a - b) <= kCoincidence; };
    const bool pole = atPole(lat);
    // Meridian courses, and any start at a pole, are handled by moving straight along the
    // meridian; from a pole the only way is away from it, so the north pole always moves south.
    if (pole || near(az, 180) || near(az, 360) || near(az, 0)) {
        const bool down = pole ? lat > 0 : near(az, 180);
        double lat2 = down ? lat - dd : lat + dd;
        if (lat2 > kPi)
            lat2 -= kTwoPi;
        else if (lat2 < -kPi)
            lat2 += kTwoPi;
        double lon2 = lon;
        if (lat2 > kHalfPi || lat2 < -kHalfPi) {  // past a pole, onto the opposite meridian
            // For example, from 80 degrees north, 20 degrees of arc northwards reach 100, which
            // folds back to 80 on the meridian 180 degrees away.
            lat2 = lat2 > 0 ? kPi - lat2 : -(lat2 + kPi);
            lon2 = lon + kPi;
        }
        return {float(lon2 > kPi ? lon2 - kTwoPi : lon2), float(lat2)};
    }

    // Longitude is worked in 0..2pi, and A is the course angle measured from north, towards the
    // east or, for azimuths past 180, towards the west.
    const double lon0 = lon < 0 ? lon + kTwoPi : lon;
    const double c1 = kHalfPi - lat;
    const bool west = az > 180;
    const double A = west ? kTwoPi - az * kRadPerDegree : az * kRadPerDegree;
    // The cosine rule gives the destination's colatitude c2, with x as its cosine.
    const double x = insideUnit(std::cos(dd) * std::cos(c1) + std::sin(dd) * std::sin(c1) * std::cos(A));
    const double c2 = std::acos(x);
    const double s = std::max(std::sin(c2), double(kSmallestDivisor));
    // asin alone reaches only plus or minus 90 degrees of longitude change; when cos(dd) -
    // cos(c1)·cos(c2) is negative, the change exceeds 90 degrees and pi - dl is used instead.
    double dl = std::asin(insideUnit(std::sin(dd) / s * std::sin(A)));
    if (std::cos(dd) - std::cos(c1) * x < 0)
        dl = kPi - dl;
    // L is wrapped into 0..2pi and then reported in the range -pi to pi.
    double L = west ? lon0 - dl : lon0 + dl;
    if (L > kTwoPi)
        L -= kTwoPi;
    else if (L < 0)
        L += kTwoPi;
    return {float(L > kPi ? L - kTwoPi : L), float(kHalfPi - c2)};
}

void evenLine(Point p1, Point p2, std::int32_t n, float* points)
{
    // With n of 1, p1 and then p2 are written to the one slot, which ends up holding p2.
    if (n <= 0)
        return;
    const std::int32_t m = n - 1;
    double from = p1.lon, to = p2.lon;
    // For example, going from 3.0 to -3.0 the short way crosses 180 degrees, so to becomes 3.283;
    // intermediate longitudes then go through wrapLongitude.
    const bool across = std::fabs(to - from) >= kPi;  // the short way crosses 180 degrees
    if (across && to < from)
        to += kTwoPi;
    else if (across)
        from += kTwoPi;
    setPoint(points, 0, p1);
    for (std::int32_t i = 1; i < m; ++i) {
        const double f = double(i) / m;
        const double lon = from + (to - from) * f;
        setPoint(points, i, {float(across ? wrapLongitude(lon) : lon), float(p1.lat + (double(p2.lat) - p1.lat) * f)});
    }
    setPoint(points, m, p2);
}

void mercatorLine(Point p1, Point p2, std::int32_t n, float* points)
{
    if (n <= 0)
        return;
    setPoint(points, 0, p1);
    if (n == 1)
        return;
    double lon1 = p1.lon, lat1 = p1.lat, lon2 = p2.lon, lat2 = p2.lat;
    // The limit exists because the Mercator y of a pole is infinite.
    const double limit = kMercatorLatLimit;
    // A latitude too near a pole is held at the limit, on the other point's meridian.
    if (std::fabs(lat1) > limit) {
        lat1 = std::copysign(limit, lat1);
        lon1 = lon2;
    }
    if (std::fabs(lat2) > limit) {
        lat2 = std::copysign(limit, lat2);
        lon2 = lon1;
    }
    // Mercator y is ln tan(pi/4 + lat/2). Interior latitudes invert it with 2·atan(e^y) - pi/2, so
    // they are evenly spaced in y rather than in latitude.
    auto mercator = [](double lat) { return std::log(std::tan((lat + kHalfPi) * 0.5)); };
    const double y1 = mercator(lat1), y2 = mercator(lat2);
    // Longitudes step evenly along the wrapped difference, so the line can cross 180 degrees.
    const double dlon = wrapLongitude(lon2 - lon1);
    for (std::int32_t k = 1; k < n - 1; ++k) {
        const double f = double(k) / (n - 1);
        const double lat = (std::atan(std::exp(y1 + (y2 - y1) * f)) - kQuarterPi) * 2;
        setPoint(points, k, {float(wrapLongitude(lon1 + dlon * f)), float(lat)});
    }
    // The end points are the given points, not their clamped forms.
    setPoint(points, n - 1, p2);
}

void greatCircleLine(Point p1, Point p2, std::int32_t n, float* points)
{
    if (n <= 0)
        return;
    // Points step by equal distances from p1 along its first azimuth, which follows the great
    // circle; with n of 1 only p2 is written.
    if (n > 1) {
        const DistanceAzimuth da = distanceAzimuth(p1, p2);
        const double step = double(da.distanceKm) / (n - 1);
        setPoint(points, 0, p1);
        for (std::int32_t k = 1; k < n - 1; ++k)
            setPoint(points, k, destination(p1, float(k * step), da.azimuthDeg));
    }
    setPoint(points, n - 1, p2);
}

bool nearWindow(const Window& w, Point p, float distKm)
{
    if (pointInWindow(p, w))
        return true;
    const double lat = p.lat;
    double b = 0;
    bool viaEdge = false;
    // This tests whether the point's longitude lies in the window's longitude band; for a window
    // that isNormal rejects, the band wraps, so a longitude at or above west, or at or below east,
    // counts.
    const bool inBand = isNormal(w) ? w.west <= p.lon && p.lon <= w.east : p.lon >= w.west || p.lon <= w.east;
    if (inBand) {
        // Within the band the nearest edge is the north or south one, at an angular distance equal
        // to the latitude gap.
        b = std::min(std::fabs(lat - w.north), std::fabs(lat - w.south));
        viaEdge = true;
    } else {
        // Angular distance to the great circle of the nearer edge's meridian.
        const double dl =
            std::min(shortLongitude(double(p.lon) - w.west), shortLongitude(double(p.lon) - w.east));
        // This is the cross-track distance to the great circle of the nearer meridian edge; beyond
        // 90 degrees of longitude the arc to it is the supplement.
        b = std::asin(std::cos(lat) * std::sin(dl));
        if (dl > kHalfPi && kHalfPi - lat > b)
            b = kPi - b;
        if (std::min(lat + kHalfPi, kHalfPi - lat) > b) {
            // foot is the latitude where the perpendicular from the point meets that meridian.
            // Only when foot lies inside the window's latitude range is the edge itself nearest;
            // otherwise the four corners are tried.
            const double foot = std::asin(std::clamp(std::sin(lat) / std::cos(b), -1.0, 1.0));
            viaEdge = w.south <= foot && foot <= w.north;
        }
    }
    if (viaEdge)
        return b * kR <= distKm;
    const Point corners[] = {{w.west, w.south}, {w.east, w.south}, {w.west, w.north}, {w.east, w.north}};
    return std::any_of(std::begin(corners), std::end(corners),
                       [&](Point c) { return distanceKm(p, c) <= distKm; });
}

void GEOAZL(Point start, float distKm, float azimuthDeg, float* points, float* distancesKm, std::int32_t& n,
            Window& window, bool& normal)
{
    // Steps are kRayStepKm, or distKm / kLongRaySteps for rays longer than kLongRayKm. The step
    // count k is capped at kLongRaySteps and is at least 1, so the buffers need room for k + 2
    // points.
    const float step = distKm > kLongRayKm ? distKm / float(kLongRaySteps) : kRayStepKm;
    const double steps = double(distKm) / step;
    const std::int32_t k = steps >= 1 ? std::int32_t(std::min(steps, double(kLongRaySteps))) : 1;
    setPoint(points, 0, start);
    distancesKm[0] = 0.0f;
    for (std::int32_t i = 1; i <= k; ++i) {
        distancesKm[i] = float(i * double(step));
        setPoint(points, i, destination(start, distancesKm[i], azimuthDeg));
    }
    n = k + 1;
    // For example, distKm of 2.5 steps gives k = 2 and a remainder of half a step. If that exceeds
    // kRayRemainderKm the end becomes a fourth point; otherwise it overwrites point 2, for n = 3.
    // A ray shorter than one step still computes one full step, which the end then overwrites.
    if (double(distKm) - k * double(step) > kRayRemainderKm)
        ++n;  // the end earns a point of its own; otherwise it replaces the last step
    distancesKm[n - 1] = distKm;
    setPoint(points, n - 1, destination(start, distKm, azimuthDeg));
    window = boundingWindow(points, n);
    normal = isNormal(window);
}

// Returns the whole-km distance, the azimuth at point 1 towards point 2 and the azimuth at point 2
// back towards point 1, each in whole degrees 0..359.
DistanceAzimuths distanceAndAzimuths(float lon1f, float lat1f, float lon2f, float lat2f)
{
    const double lat1 = lat1f, lat2 = lat2f;
    const double dlon = double(lon2f) - double(lon1f);
    const double r = kEarthRadiusKm;

    auto meridian = [&](double dlat, std::int32_t distance) {
        return dlat < 0 ? DistanceAzimuths{distance, 180, 0} : DistanceAzimuths{distance, 0, 180};
    };
    if (atPole(lat2) || std::fabs(dlon) <= kCoincidence || atPole(lat1))
        return meridian(lat2 - lat1, roundHalfAway(std::fabs(lat2 - lat1) * r));
    if (std::fabs(std::fabs(dlon) - kPi) <= kCoincidence) {
        // Over a pole both ends look towards the same pole, so both azimuths are equal.
        const std::int32_t az = lat1 + lat2 < 0 ? 180 : 0;
        return {roundHalfAway(arcOverPole(lat1, lat2) * r), az, az};
    }
    const Turn turn = turnOf(dlon);
    const double a = turn.angle;
    const bool east = turn.east;

    const double cosC = clampCosine(std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(a));
    const double c = std::acos(cosC);
    if (c < kFlatEarthLimit) {
        const double dl = lat2 - lat1;
        const double x = a * std::cos(lat1);
        // s is floored at one arc second so that dl / s stays finite.
        const double s = std::max(std::sqrt(x * x + dl * dl), double(kRadPerSecond));
        const std::int32_t distance = roundHalfAway(s * r);
        if (a <= kRadPerSecond)
            return meridian(dl, distance);
        const std::int32_t az = roundHalfAway(std::acos(clampCosine(dl / s)) * kDegreesPerRadian);
        const std::int32_t az1 = east ? az : 360 - az;
        // This is the planar back azimuth: 30 gives 210, 200 gives 20, and 180 gives 360, which
        // wrap360 turns into 0.
        const std::int32_t az2 = az1 + 180 <= 360 ? az1 + 180 : az1 - 180;
        return {distance, wrap360(az1), wrap360(az2)};
    }
    const double sinC = std::sin(c);
    // a1 and a2 are the angles from north at each end, from the spherical cosine rule; on an
    // eastward route point 2 looks west, back to point 1, hence 360 - A2.
    const double a1 = std::acos(clampCosine((std::sin(lat2) - cosC * std::sin(lat1)) /
                                            std::max(sinC * std::cos(lat1), double(kSmallestDivisor))));
    const double a2 = std::acos(clampCosine((std::sin(lat1) - cosC * std::sin(lat2)) /
                                            std::max(sinC * std::cos(lat2), double(kSmallestDivisor))));
    const std::int32_t A1 = roundHalfAway(a1 * kDegreesPerRadian);
    const std::int32_t A2 = roundHalfAway(a2 * kDegreesPerRadian);
    return east ? DistanceAzimuths{roundHalfAway(c * r), wrap360(A1), wrap360(360 - A2)}
                : DistanceAzimuths{roundHalfAway(c * r), wrap360(360 - A1), wrap360(A2)};
}

}  // namespace geo
