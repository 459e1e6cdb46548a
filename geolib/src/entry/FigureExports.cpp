// The exported crossing, clean-up and figure routines: thin shims that read their arguments
// through the caller's addresses and call the library's own functions.
#include "tavu32d.h"

#include "core/Constants.h"
#include "core/Shim.h"
#include "core/Utilities.h"
#include "geometry/Crossings.h"
#include "geometry/Figures.h"
#include "geometry/GreatCircle.h"
#include "geometry/LineCleanup.h"
#include "geometry/PointLists.h"
#include "geometry/SatelliteFigures.h"

#include <algorithm>
#include <vector>

namespace {

using geo::shim::logical;

// Widens nothing: the double coordinates are narrowed to float before geo::distanceKm is called,
// so the result has float precision. Only GEOC2L passes this function into the crossing options.
double distanceFromStart(double lon1, double lat1, double lon2, double lat2)
{
    return geo::distanceKm({float(lon1), float(lat1)}, {float(lon2), float(lat2)});
}

// GEOC2LT and GEOC2LTD: crossings without replacement, with their segment pairs.
template <class Real>
void crossingsWithPairs(const Real* lineA, int32_t nA, const Real* lineB, int32_t nB, int32_t plain, int32_t mode,
                        Real* crossings, int32_t capacity, int32_t* count, int32_t* overflow, int32_t* pairs,
                        double tolerance, double pi)
{
    // The wrapper sees the caller's crossing and pair buffers with the caller's capacity. Count
    // and overflow are always read back from it, even when no crossing search is made.
    geo::CrossingOutput<Real> out{crossings, pairs, capacity};
    // Line A must hold between 2 and kMostLinePoints points. Outside that range crossTwoLines is
    // skipped, and the outputs hold whatever the fresh wrapper holds. The count of line B is not
    // checked here.
    if (nA >= 2 && nA <= geo::kMostLinePoints)
        geo::crossTwoLines(lineA, nA, lineB, nB, {plain == 1, mode, tolerance, pi}, out);
    *count = out.count;
    *overflow = out.overflow;
}

// Shared by GEOCP3R and GEOCP3B. It reads the test point and the vertices A, B and C through the
// caller's addresses, and writes the nearest point back at once. It returns the whole result so
// each caller can store the distance and azimuth in its own type.
geo::NearestPoint nearest(float* lon, float* lat, float* lonA, float* latA, float* lonB, float* latB, float* lonC,
                          float* latC, float* nearLon, float* nearLat)
{
    // The vertices are passed in the order A, B, C, so B is the one shared by both segments.
    const geo::NearestPoint r = geo::nearestOnTwoSegments({*lon, *lat}, {*lonA, *latA}, {*lonB, *latB}, {*lonC, *latC});
    *nearLon = r.at.lon;
    *nearLat = r.at.lat;
    return r;
}

// Shared by the three list routines. The IndexList spans the caller's index buffer, an optional
// distance buffer and the capacity. The lambda fills it, and then the count and the completion
// flag are copied out.
template <class Run>
void fillList(int32_t capacity, int32_t* list, float* distances, int32_t* count, int32_t* complete, Run run)
{
    // The distance buffer may be null: GEODBLP and GEOSMLA pass nullptr because they list indices
    // only.
    geo::IndexList out{list, distances, capacity};
    run(out);
    *count = out.count;
    *complete = logical(out.complete);
}

}  // namespace

extern "C" {

// The point count is 16-bit here. The line is treated as a ring only when *ring is exactly 1, and
// any other value means an open line. The completion flag is the logical form of the value
// crossLineWithItself returns.
void TAVU_CALL GEOC1L(float* points, int16_t* n, int32_t* ring, int32_t* capacity, int32_t* pairs, float* crossings,
                      int32_t* count, int32_t* complete)
{
    // Unlike GEOC2L, this call passes a pair buffer, so segment pairs are recorded next to each
    // crossing.
    geo::CrossingOutput<float> out{crossings, pairs, *capacity};
    *complete = logical(geo::crossLineWithItself(points, *n, *ring == 1, out));
    *count = out.count;
}

// Float crossings without pairs. Unlike GEOC2LT, nA is not range-checked before the search. This
// is the only caller that supplies the distance callback.
void TAVU_CALL GEOC2L(float* lineA, int32_t* nA, float* lineB, int32_t* nB, int32_t* plain, int32_t* mode,
                      float* crossings, int32_t* capacity, int32_t* count, int32_t* overflow)
{
    // A null pair buffer tells the wrapper that no segment pairs are to be stored.
    geo::CrossingOutput<float> out{crossings, nullptr, *capacity};
    // Only a plain flag of exactly 1 counts as true. The float constants are widened to double to
    // fit the option fields.
    geo::crossTwoLines(lineA, *nA, lineB, *nB,
                       {*plain == 1, *mode, double(geo::kCrossingTolerance), double(geo::kPi), &distanceFromStart}, out);
    *count = out.count;
    *overflow = out.overflow;
}

// The float form of the pair-recording search. It uses the same float tolerance and pi as GEOC2L,
// widened to double.
void TAVU_CALL GEOC2LT(float* lineA, int32_t* nA, float* lineB, int32_t* nB, int32_t* plain, int32_t* mode,
                       float* crossings, int32_t* capacity, int32_t* count, int32_t* overflow, int32_t* pairs)
{
    crossingsWithPairs(lineA, *nA, lineB, *nB, *plain, *mode, crossings, *capacity, count, overflow, pairs,
                       double(geo::kCrossingTolerance), double(geo::kPi));
}

// The double-precision form of the search. It uses the fine tolerance and pi, so it can give
// crossings that differ from GEOC2LT on the same input.
void TAVU_CALL GEOC2LTD(double* lineA, int32_t* nA, double* lineB, int32_t* nB, int32_t* plain, int32_t* mode,
                        double* crossings, int32_t* capacity, int32_t* count, int32_t* overflow, int32_t* pairs)
{
    crossingsWithPairs(lineA, *nA, lineB, *nB, *plain, *mode, crossings, *capacity, count, overflow, pairs,
                       geo::kFineCrossingTolerance, geo::kFinePi);
}

// Stores the distance and azimuth as reals.
void TAVU_CALL GEOCP3R(float* lon, float* lat, float* lonA, float* latA, float* lonB, float* latB, float* lonC,
                       float* latC, float* nearLon, float* nearLat, float* dist, float* azimuth)
{
    const geo::NearestPoint r = nearest(lon, lat, lonA, latA, lonB, latB, lonC, latC, nearLon, nearLat);
    *dist = r.distanceKm;
    *azimuth = r.azimuthDeg;
}

// Same search as GEOCP3R. Only the stored distance and azimuth differ, being whole numbers rounded
// through roundHalfAway.
void TAVU_CALL GEOCP3B(float* lon, float* lat, float* lonA, float* latA, float* lonB, float* latB, float* lonC,
                       float* latC, float* nearLon, float* nearLat, int32_t* dist, int32_t* azimuth)
{
    const geo::NearestPoint r = nearest(lon, lat, lonA, latA, lonB, latB, lonC, latC, nearLon, nearLat);
    *dist = geo::roundHalfAway(r.distanceKm);
    *azimuth = geo::roundHalfAway(r.azimuthDeg);
}

// Point 2 is passed in the middle position. The angle comes back as a double and is narrowed to
// float.
void TAVU_CALL GEOA123(float* lon1, float* lat1, float* lon2, float* lat2, float* lon3, float* lat3, float* angle)
{
    *angle = float(geo::vertexAngleDeg(*lon1, *lat1, *lon2, *lat2, *lon3, *lat3));
}

// The only list routine that also fills distances, one float per listed index. The limit is read
// once, when the lambda runs inside fillList.
void TAVU_CALL GEOCLPS(float* limit, float* points, int16_t* n, int32_t* capacity, int32_t* list, float* distances,
                       int32_t* count, int32_t* complete)
{
    fillList(*capacity, list, distances, count, complete,
             [&](geo::IndexList& out) { geo::listClosePoints(*limit, points, *n, out); });
}

// Lists indices only. The count and completion flag are set by fillList after the search.
void TAVU_CALL GEODBLP(float* points, int16_t* n, int32_t* capacity, int32_t* list, int32_t* count, int32_t* complete)
{
    fillList(*capacity, list, nullptr, count, complete,
             [&](geo::IndexList& out) { geo::listRepeatedPoints(points, *n, out); });
}

// The largest angle is read as an integer and passed straight to listSharpTurns.
void TAVU_CALL GEOSMLA(int32_t* largestAngle, float* points, int16_t* n, int32_t* capacity, int32_t* list,
                       int32_t* count, int32_t* complete)
{
    fillList(*capacity, list, nullptr, count, complete,
             [&](geo::IndexList& out) { geo::listSharpTurns(*largestAngle, points, *n, out); });
}

// Hands the caller's array and its 32-bit count to removeRepeatedPoints with no checks of its own.
void TAVU_CALL GEODBLD(float* points, int32_t* n)
{
    geo::removeRepeatedPoints(points, *n);
}

// Passes the limit, array and count on unchanged. There are no checks here either.
void TAVU_CALL GEOCDCP(float* limit, float* points, int32_t* n)
{
    geo::removeShortSegments(*limit, points, *n);
}

// The thinned points go to the separate outPoints buffer. Only the count that thinLine returns is
// stored by this routine.
void TAVU_CALL GEOSM1(float* tolerance, int32_t* leastCount, float* points, int32_t* n, float* outPoints,
                      int32_t* outCount)
{
    *outCount = geo::thinLine(*tolerance, *leastCount, points, *n, outPoints);
}

// entries holds interleaved pairs: entries[2k] is the end and entries[2k+1] is the key. For
// example, n=2 with {10,1,25,3} gives two stretches with ends 10 and 25 and keys 1 and 3.
void TAVU_CALL GEOSM2(int32_t* entries, int32_t* n, int32_t* leastLength)
{
    // std::max turns a negative count into an empty vector instead of a huge size_t.
    std::vector<geo::Stretch<int32_t>> s(std::size_t(std::max(*n, 0)));
    for (std::size_t k = 0; k < s.size(); ++k)
        s[k].end = entries[2 * k], s[k].key = entries[2 * k + 1];
    // tidyStretches may change the vector's size. The write-back uses the new size, so only the
    // first s.size() pairs are rewritten and n is updated to match.
    geo::tidyStretches(s, *leastLength);
    for (std::size_t k = 0; k < s.size(); ++k)
        entries[2 * k] = s[k].end, entries[2 * k + 1] = s[k].key;
    *n = int32_t(s.size());
}

// Three parallel arrays describe each stretch: values[k] is its end, codes holds three characters
// per stretch, and entries holds two integers per stretch that travel along as pair.
void TAVU_CALL GEOSM4(int32_t* entries, int32_t* values, char* codes, int32_t* n, int32_t* leastLength)
{
    std::vector<geo::Stretch<geo::Code>> s(std::size_t(std::max(*n, 0)));
    for (std::size_t k = 0; k < s.size(); ++k) {
        s[k].end = values[k];
        // Exactly three characters are copied per code, with no terminator, so codes is a packed
        // run of 3*n characters.
        std::copy_n(codes + 3 * k, 3, s[k].key.begin());
        s[k].pair = {entries[2 * k], entries[2 * k + 1]};
    }
    // Pairs and codes are carried through the tidy step with their stretch, so they stay aligned
    // with values.
    geo::tidyStretches(s, *leastLength);
    // The same packed layout is written back for the stretches that remain after tidying.
    for (std::size_t k = 0; k < s.size(); ++k) {
        values[k] = s[k].end;
        std::copy_n(s[k].key.begin(), 3, codes + 3 * k);
        entries[2 * k] = s[k].pair[0], entries[2 * k + 1] = s[k].pair[1];
    }
    *n = int32_t(s.size());
}

// The integer distance and azimuth are converted to float before the destination is computed.
void TAVU_CALL DAP2R4(float* lon, float* lat, int32_t* dist, int32_t* azimuth, float* lon2, float* lat2)
{
    const geo::Point p = geo::destination({*lon, *lat}, float(*dist), float(*azimuth));
    *lon2 = p.lon;
    *lat2 = p.lat;
}

// Only a centre flag of exactly 1 counts as true. The number of points written is returned by
// circlePolygon and stored in count.
void TAVU_CALL GEOFIGC(float* lon, float* lat, float* radius, int32_t* n, int32_t* centreFlag, float* startAzimuth,
                       int32_t* capacity, float* points, int32_t* count)
{
    *count = geo::circlePolygon({*lon, *lat}, *radius, *n, *centreFlag == 1, *startAzimuth, *capacity, points);
}

// The window built for the quadrant is stored as four floats in the caller's window array.
void TAVU_CALL GEO14SQ(int32_t* quadrant, float* lon, float* lat, float* dist, float* window)
{
    geo::storeWindow(window, geo::quadrantWindow(*quadrant, {*lon, *lat}, *dist));
}

// The earth and orbit radii are first combined by satelliteRadii, and the same step is used by
// GEOELLP.
void TAVU_CALL GEOELEV(float* earthRadius, float* orbitRadius, float* satLon, float* elevation, int32_t* n,
                       float* points, int32_t* count)
{
    *count = geo::elevationContour(geo::satelliteRadii(*earthRadius, *orbitRadius), *satLon, *elevation, *n, points);
}

void TAVU_CALL GEOELLP(float* earthRadius, float* orbitRadius, float* satLon, float* boreLon, float* boreLat,
                       float* majorAxis, float* minorAxis, float* orientation, int32_t* n, float* points,
                       int32_t* flags, int32_t* count, int32_t* status)
{
    // The boresight, the two axes and the orientation are grouped into one beam description. The
    // point and flag buffers are filled directly, and count and status come from the returned
    // result.
    const geo::BeamResult r = geo::beamFootprint(geo::satelliteRadii(*earthRadius, *orbitRadius), *satLon,
                                                 {*boreLon, *boreLat, *majorAxis, *minorAxis, *orientation}, *n,
                                                 points, flags);
    *count = r.count;
    *status = r.status;
}

}  // extern "C"
