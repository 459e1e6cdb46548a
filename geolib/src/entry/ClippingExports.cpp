// The exported routines of outline clipping and point in polygon: thin shims over the
// library's own functions.
#include "tavu32d.h"

#include "core/Shim.h"
#include "geometry/Clipping.h"
#include "geometry/PointInPolygon.h"

#include <algorithm>

using namespace geo::shim;

extern "C" {

void TAVU_CALL GEOCUT(int32_t* mode, float* window, float* points, float* points2, int32_t* n, float* outPoints,
                      float* outPoints2, int32_t* resultCount)
{
    // Either input array can serve as the source, `points` taking precedence; the target is chosen
    // the same way.
    const float* source = points ? points : points2;
    float* target = outPoints ? outPoints : outPoints2;
    // The count is read only when both a source and a target exist, so a missing array means 0
    // points.
    const std::int32_t count = source && target ? in(n) : 0;
    const std::int32_t kept = geo::GEOCUT(in(mode), geo::windowOf(inReals(window)), source, count, target);
    // When two distinct outputs are given, the kept points are copied into the second one as well,
    // 2 floats per point, so both arrays end up the same.
    if (outPoints && outPoints2 && outPoints2 != outPoints)
        std::copy(outPoints, outPoints + 2 * kept, outPoints2);
    out(resultCount, kept);
}

void TAVU_CALL GEOPWC(float* window, float* points, int32_t* capacity, int32_t* count)
{
    std::int32_t n = points ? in(count) : 0;
    geo::GEOPWC(geo::windowOf(inReals(window)), points, in(capacity), n);
    out(count, n);
}

int32_t TAVU_CALL GEOPIA(float* pt, float* window, float* pts, int32_t* n)
{
    // The point is taken as point 0 of the `pt` array, and the result is turned into the caller's
    // logical value.
    return logical(
        geo::GEOPIA(geo::pointOf(inReals(pt), 0), geo::windowOf(inReals(window)), pts, pts ? in(n) : 0));
}

int32_t TAVU_CALL GEOPIA2(float* pt, float* pts, int32_t* n)
{
    return logical(geo::GEOPIA2(geo::pointOf(inReals(pt), 0), pts, pts ? in(n) : 0));
}

}  // extern "C"
