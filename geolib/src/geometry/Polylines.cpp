/*
 * Densifies polylines of longitude, latitude pairs by inserting points along segments longer than
 * a step, and offers small checks on point lists. segmentStats measures the segments and finds the
 * first or the longest one over the step. densify uses it to split segments in place until none is
 * too long or the capacity is met, drawing each new piece with the line kind chosen by mode.
 * densifyInto copies a polyline into a fixed output through densifyPass, and retries with an even
 * step taken from the total length when the asked step does not fit.
 */
#include "geometry/Polylines.h"

#include "core/Utilities.h"
#include "geometry/GreatCircle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace geo {
namespace {

constexpr std::int32_t kMostPoints = std::numeric_limits<std::int16_t>::max();  // counts are 2-byte

// Mode 0 picks evenLine, mode 2 picks mercatorLine, and every other value picks greatCircleLine.
void makeLine(std::int32_t mode, Point p1, Point p2, std::int32_t n, float* points)
{
    if (mode == 0)
        evenLine(p1, p2, n, points);
    else if (mode == 2)
        mercatorLine(p1, p2, n, points);
    else
        greatCircleLine(p1, p2, n, points);
}

bool nearPole(float lat)
{
    return kHalfPi - std::fabs(double(lat)) < kNearPoleLimit;
}

// One pass of densifyInto. With `strict` the pass gives up (false) as soon as the step does
// not fit; otherwise a full output ends with the last input point.
bool densifyPass(std::int32_t n, const float* points, std::int32_t mode, float stepKm, std::int32_t capacity,
                 float* out, bool strict, std::int32_t& count)
{
    setPoint(out, 0, pointOf(points, 0));
    // k counts the points written so far; each segment's piece starts on the last of them, so
    // consecutive pieces share an end.
    std::int32_t k = 1;
    for (std::int32_t j = 1; j < n; ++j) {
        if (k == capacity) {
            // When the output is full, the last written point is replaced by the polyline's last
            // point, so the end is always kept.
            setPoint(out, k - 1, pointOf(points, n - 1));
            break;
        }
        const Point from = pointOf(points, j - 1), to = pointOf(points, j);
        // An end at a pole takes the other end's meridian while the segment is made.
        const bool poleFrom = nearPole(from.lat), poleTo = nearPole(to.lat);
        const bool onePole = poleFrom != poleTo;
        float* piece = out + 2 * (k - 1);
        setPoint(piece, 0, {onePole && poleFrom ? to.lon : from.lon, from.lat});
        setPoint(piece, 1, {onePole && poleTo ? from.lon : to.lon, to.lat});
        std::int32_t m = 2;
        // room counts the piece's start, which is already in out, plus every free place after it.
        const std::int32_t room = capacity - k + 1;
        densify(mode, stepKm, room, piece, m);
        if (onePole && poleFrom)
            piece[0] = from.lon;
        else if (onePole)
            piece[2 * (m - 1)] = to.lon;
        // In strict mode a piece that filled all its room fails, unless it is the last segment and
        // every part of it already fits the step.
        if (strict && m >= room && (j < n - 1 || segmentStats(0, stepKm, piece, m).segment != 0))
            return false;
        // The piece's first point was counted already.
        k += m - 1;
    }
    count = k;
    return true;
}

}  // namespace

SegmentStats segmentStats(std::int32_t mode, float stepKm, const float* points, std::int32_t n)
{
    SegmentStats s;
    if (n < 2)
        return s;
    // With mode 0 the scan stops at the first segment over stepKm, and segment is its number from
    // 1. Any other mode raises the limit to each longer segment, so segment ends on the first of
    // the longest ones over the step. Zero means no segment exceeds it. The mean covers only the
    // segments scanned.
    float limit = stepKm;
    double sum = 0;
    std::int32_t scanned = 0;
    for (std::int32_t k = 1; k < n; ++k) {
        const float d = distanceKm(pointOf(points, k - 1), pointOf(points, k));
        s.shortestKm = std::min(s.shortestKm, d);
        s.longestKm = std::max(s.longestKm, d);
        sum += d;
        ++scanned;
        if (d > limit) {
            s.segment = k;
            if (mode == 0)
                break;
            limit = d;
        }
    }
    s.meanKm = float(sum / scanned);
    return s;
}

void densify(std::int32_t mode, float stepKm, std::int32_t capacity, float* points, std::int32_t& n)
{
    // The negated test also turns away a NaN step.
    if (!(stepKm > 0) || n < 2)
        return;  // no segment to divide
    // Point counts are passed on as 2-byte values, so capacity is clamped to their range.
    capacity = std::min(capacity, kMostPoints);
    float buffer[2 * kDensifyBuffer];
    std::int32_t start = 1;  // segments before it are no longer than the step
    // start only moves forward. A split segment can still be too long when count was capped, so
    // the search resumes at the same start.
    while (n < capacity) {
        const SegmentStats first = segmentStats(0, stepKm, points + 2 * (start - 1), n - start + 1);
        if (first.segment == 0)
            return;
        start += first.segment - 1;
        const SegmentStats longest = segmentStats(1, stepKm, points + 2 * (start - 1), n - start + 1);
        const std::int32_t i = start + longest.segment - 1;
        // Number of points for the new line. Example: a 25 km segment with a 10 km step gives
        // trunc(3.5) + 1 = 4 points, which makes three pieces of about 8.3 km.
        const double pieces = std::trunc(double(longest.longestKm) / stepKm + 1) + 1;
        // The segment's two ends are already stored, so count - 2 new points may take the
        // remaining capacity - n places.
        const auto count = std::int32_t(std::min({double(kDensifyBuffer), double(capacity - n + 2), pieces}));
        makeLine(mode, pointOf(points, i - 1), pointOf(points, i), count, buffer);
        std::int16_t last = std::int16_t(n);
        movePoints(std::int16_t(count - 2), std::int16_t(i + 1), points, last);
        n = last;
        // The line's count points are written from point i on, so its first and last points
        // overwrite the segment's two ends.
        copyPointsForward(buffer, points + 2 * (i - 1), count);
    }
}

Densified densifyInto(std::int32_t n, const float* points, std::int32_t mode, float stepKm, std::int32_t capacity,
                      float* out)
{
    // Status 2 means fewer than two points or more points than fit, 0 means the asked step fitted,
    // and 1 means an even step was used.
    if (n < 2 || n > capacity)
        return {0, 2};
    std::int32_t count = 0;
    if (densifyPass(n, points, mode, stepKm, capacity, out, true, count))
        return {count, 0};
    double total = 0;
    for (std::int32_t j = 1; j < n; ++j)
        total += distanceKm(pointOf(points, j - 1), pointOf(points, j));
    (void)densifyPass(n, points, mode, float(total / (capacity - 1)), capacity, out, false, count);
    return {count, 1};
}

void codedSums(std::int32_t n, const std::int32_t* values, const char* codes, std::int32_t& codedSum,
               std::int32_t& rest)
{
    codedSum = 0;
    rest = 0;
    if (n < 1)
        return;
    // A value is coded when its three-character code is not all blanks.
    auto coded = [&](std::int32_t i) { return std::memcmp(codes + 3 * i, "   ", 3) != 0; };
    // values are treated as running totals, and a coded entry adds its increase over the previous
    // one. Example: values 5, 8, 12 with the first and last coded give a coded sum of 5 + 4 = 9
    // and a rest of 3.
    std::int64_t sum = coded(0) ? values[0] : 0;
    for (std::int32_t i = 1; i < n; ++i)
        if (coded(i))
            sum += std::int64_t(values[i]) - values[i - 1];
    codedSum = std::int32_t(sum);
    rest = std::int32_t(values[n - 1] - sum);
}

bool samePoint(Point a, Point b)
{
    return a.lon == b.lon && a.lat == b.lat;
}

void coincidingVertices(const float* points, std::int16_t n, std::int32_t maxPairs, std::int32_t* pairs,
                        std::int32_t& pairCount, bool& complete)
{
    pairCount = 0;
    complete = false;
    // A closing point equal to the first is left out, so the ring's own closure is not listed as a
    // pair.
    const std::int32_t m = n >= 1 && samePoint(pointOf(points, 0), pointOf(points, n - 1)) ? n - 1 : n;
    for (std::int32_t i = 0; i < m - 1; ++i)
        for (std::int32_t j = i + 1; j < m; ++j) {
            if (!samePoint(pointOf(points, i), pointOf(points, j)))
                continue;
            // Pairs are numbered from 1; running out of room leaves complete false.
            if (pairCount >= maxPairs)
                return;
            pairs[2 * pairCount] = i + 1;
            pairs[2 * pairCount + 1] = j + 1;
            ++pairCount;
        }
    complete = true;
}

}  // namespace geo
