// The exported routines of land and sea along a radial.
#include "tavu32d.h"

#include "core/Shim.h"
#include "map/LandSea.h"
#include "state/LibraryState.h"

using namespace geo::shim;

namespace {

// Every walk's export: absent arrays hold nothing. `walk` takes the state, the start point and
// the arguments from dist on.
template <typename Walk, typename Dist, typename DistOut, typename Value>
void walkExport(Walk walk, float* lon, float* lat, Dist* dist, Dist* az, int32_t* nmax, float* pts, DistOut* dists,
                Value* values, int32_t* n, int32_t* err)
{
    // The three result arrays count as present only together: if any one is null, the capacity
    // passed on is 0 and nmax is not read, so a caller can ask for the count and error code alone.
    const bool room = pts && dists && values;
    // The walk gets the shared library state and a point built from lon and lat; its RadialWalk
    // result supplies the count and error code written to n and err.
    const geo::RadialWalk w =
        walk(geo::libraryState(), {in(lon), in(lat)}, in(dist), in(az), room ? in(nmax) : 0, pts, dists, values);
    out(n, w.n);
    out(err, w.err);
}

// Over the coordination areas of CNDMAP, in reals and in whole km and degrees.
geo::RadialWalk coordinationWalk(geo::LibraryState& s, geo::Point start, float dist, float az, std::int32_t nmax,
                                 float* pts, float* dists, int32_t* values)
{
    // The real form hands float distance and azimuth, and the radial, map, area list, fixed zone
    // and point file state, straight to geo::GEOCAC3.
    return geo::GEOCAC3(s.radial, s.map, s.areaLists, s.fixedZones, s.geoPoints, start, dist, az, nmax, pts, dists,
                        values);
}

// This differs from coordinationWalk only in dist, az and dists being int32_t; walkExport's Dist
// and DistOut parameters take these as they are, and the same state members go to geo::GEOCAC2.
geo::RadialWalk wholeCoordinationWalk(geo::LibraryState& s, geo::Point start, int32_t dist, int32_t az,
                                      std::int32_t nmax, float* pts, int32_t* dists, int32_t* values)
{
    return geo::GEOCAC2(s.radial, s.map, s.areaLists, s.fixedZones, s.geoPoints, start, dist, az, nmax, pts, dists,
                        values);
}

// Over the zone list.
geo::RadialWalk zoneWalk(geo::LibraryState& s, geo::Point start, float dist, float az, std::int32_t nmax, float* pts,
                         float* dists, float* values)
{
    // Unlike the coordination walks, this passes s.zones where those pass s.areaLists, and its
    // values array holds floats.
    return geo::GEOCOC3(s.radial, s.map, s.zones, s.fixedZones, s.geoPoints, start, dist, az, nmax, pts, dists, values);
}

}  // namespace

extern "C" {

void TAVU_CALL GEOCAC3(float* lon, float* lat, float* dist, float* az, int32_t* nmax, float* pts, float* dists,
                       int32_t* values, int32_t* n, int32_t* err)
{
    walkExport(coordinationWalk, lon, lat, dist, az, nmax, pts, dists, values, n, err);
}

void TAVU_CALL GEOCAC2(float* lon, float* lat, int32_t* dist, int32_t* az, int32_t* nmax, float* pts, int32_t* dists,
                       int32_t* values, int32_t* n, int32_t* err)
{
    walkExport(wholeCoordinationWalk, lon, lat, dist, az, nmax, pts, dists, values, n, err);
}

void TAVU_CALL GEOCOC3(float* lon, float* lat, float* dist, float* az, int32_t* nmax, float* pts, float* dists,
                       float* values, int32_t* n, int32_t* err)
{
    walkExport(zoneWalk, lon, lat, dist, az, nmax, pts, dists, values, n, err);
}

void TAVU_CALL GEOCOC4(float* lon, float* lat, float* dist, float* az, int32_t* nmax, float* pts, float* dists,
                       float* values, int32_t* n, int32_t* err)
{
    // GEOCOC4 forwards every argument to GEOCOC3 unchanged, so the two give identical results.
    GEOCOC3(lon, lat, dist, az, nmax, pts, dists, values, n, err);
}

void TAVU_CALL GEOGCC3(float* lon, float* lat, float* dist, float* az, int32_t* nmax, float* pts, float* dists,
                       float* values, int32_t* n, int32_t* err)
{
    // GEOGCC3 runs the same zoneWalk as GEOCOC3 with the same arguments.
    walkExport(zoneWalk, lon, lat, dist, az, nmax, pts, dists, values, n, err);
}

}  // extern "C"
