// The exported routines of the area lists, of the map around two point sets and of cutting a
// country outline to a window.
#include "tavu32d.h"

#include "core/Shim.h"
#include "map/AreaLists.h"
#include "map/OutlineToWindow.h"
#include "state/LibraryState.h"

using namespace geo::shim;

extern "C" {

void TAVU_CALL ALLMAP(int32_t* requestKind, float* place, int32_t* dist)
{
    geo::LibraryState& s = geo::libraryState();
    // inReals views the caller's `place` array as reals; the request kind and distance are passed
    // on unchanged.
    geo::ALLMAP(s.areaLists, s.map, s.frame, s.indexFile, s.geoPoints, in(requestKind), inReals(place), in(dist));
}

void TAVU_CALL LCLMAP(int32_t* requestKind, float* place, int32_t* dist)
{
    geo::LibraryState& s = geo::libraryState();
    // The local map also needs the local point file and the local index.
    geo::LCLMAP(s.areaLists, s.map, s.frame, s.indexFile, s.geoPoints, s.localPoints, s.localIndex, in(requestKind),
                inReals(place), in(dist));
}

void TAVU_CALL CNDMAP(int32_t* requestKind, float* place, int32_t* dist)
{
    geo::LibraryState& s = geo::libraryState();
    geo::CNDMAP(s.areaLists, s.map, s.frame, s.indexFile, s.geoPoints, in(requestKind), inReals(place), in(dist));
}

void TAVU_CALL GEO2AM(float* lon1, float* lat1, int32_t* count1, float* points1, float* lon2, float* lat2,
                      int32_t* count2, float* points2)
{
    geo::LibraryState& s = geo::libraryState();
    // A null point array counts as 0 points, so its count is never read.
    geo::GEO2AM(s.map, s.frame, s.indexFile, s.geoPoints, {in(lon1), in(lat1)}, points1 ? in(count1) : 0, points1,
                {in(lon2), in(lat2)}, points2 ? in(count2) : 0, points2);
}

void TAVU_CALL GEOCTW(float* window, int32_t* capacity, float* outlineWindow, float* points, int32_t* count,
                      int32_t* flag)
{
    // Both the point array and the outline window must be present. Otherwise GEOCTW is not called
    // and the caller gets count 0 and flag 0.
    std::int32_t n = points && outlineWindow ? in(count) : 0;
    std::int32_t f = 0;
    if (n > 0) {
        // The outline window is read into a copy, handed to GEOCTW, which can change it, and then
        // written back to the caller.
        geo::Window ow = geo::windowOf(outlineWindow);
        geo::GEOCTW(geo::windowOf(inReals(window)), in(capacity), ow, points, n, f);
        geo::storeWindow(outlineWindow, ow);
    }
    out(count, n);
    out(flag, f);
}

void TAVU_CALL GEOCTW2(float* window, int32_t* capacity, float* points, int32_t* count, int32_t* flag)
{
    std::int32_t n = points ? in(count) : 0;
    std::int32_t f = 0;
    // Unlike GEOCTW, GEOCTW2 is called even when there are no points.
    geo::GEOCTW2(geo::windowOf(inReals(window)), in(capacity), points, n, f);
    out(count, n);
    out(flag, f);
}

}  // extern "C"
