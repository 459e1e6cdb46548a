// The exported distances to areas of the all-areas map and of the local map, real and integer.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "core/Constants.h"
#include "core/Shim.h"
#include "core/Utilities.h"
#include "distance/AreaDistance.h"
#include "state/LibraryState.h"

#include <algorithm>
#include <type_traits>

using namespace geo::shim;
namespace shape = geo::shape;

namespace {

using AreaWorker = geo::AreaDistance (*)(geo::LibraryState&, geo::Point, std::string_view, float);
using ListWorker = geo::AreaDistanceList (*)(geo::NearestPointStore&, const geo::AreaLists&, geo::CurrentMap&,
                                             geo::Point, float, std::int16_t, const char*, std::int32_t);

// The distance to an area of the all-areas map or the local map, widening the map or on the
// map as built.
geo::AreaDistance allotmentWidening(geo::LibraryState& s, geo::Point p, std::string_view symbol, float maxDist)
{
    // Passes the frame, index file and point file along as well, so the worker has everything it
    // needs to build a map around the point before measuring.
    return geo::GEODAA1(s.nearest, s.areaLists, s.map, s.frame, s.indexFile, s.geoPoints, p, symbol, maxDist);
}

geo::AreaDistance allotmentOnMap(geo::LibraryState& s, geo::Point p, std::string_view symbol, float maxDist)
{
    // Only the current map is passed, so the answer depends on whichever map an earlier call left
    // built.
    return geo::GEODAA3(s.nearest, s.areaLists, s.map, p, symbol, maxDist);
}

geo::AreaDistance localWidening(geo::LibraryState& s, geo::Point p, std::string_view symbol, float maxDist)
{
    // The local forms also need the local point file and the local index, which the all-areas
    // forms never take.
    return geo::LCLDLA1(s.nearest, s.areaLists, s.map, s.frame, s.indexFile, s.geoPoints, s.localPoints, s.localIndex,
                        p, symbol, maxDist);
}

geo::AreaDistance localOnMap(geo::LibraryState& s, geo::Point p, std::string_view symbol, float maxDist)
{
    return geo::LCLDLA3(s.nearest, s.areaLists, s.map, p, symbol, maxDist);
}

// One template serves both the real and the integer exports: Real is float or int32_t and sets the
// types of maxDist, dist and azimuth.
template <class Real>
void oneArea(AreaWorker worker, const float* lon, const float* lat, const char* symbol, long symbolLength,
             const Real* maxDist, Real* dist, Real* azimuth)
{
    // Each worker takes the maximum as float km, so an integer maximum is converted before the
    // call.
    const geo::AreaDistance r =
        worker(geo::libraryState(), {in(lon), in(lat)}, inText(symbol, symbolLength), float(in(maxDist)));
    if constexpr (std::is_same_v<Real, float>) {
        out(dist, r.distanceKm);
        out(azimuth, r.azimuthDeg);
    } else {
        // The integer forms return whole numbers, rounded through geo::roundHalfAway.
        out(dist, geo::roundHalfAway(r.distanceKm));
        out(azimuth, geo::roundHalfAway(r.azimuthDeg));
    }
}

// The list's entries into the caller's arrays: distances and azimuths as they are, or rounded.
template <class Real>
void listAreas(ListWorker worker, bool local, bool build, const float* lon, const float* lat, const Real* radius,
               const int16_t* exclCount, const char* excluded, const int32_t* capacity, char* own, int32_t* n,
               Real* dists, Real* azimuths, char* symbols, int32_t* dropped)
{
    // The point is read before any building, so that a built map is centred on it.
    const geo::Point p{in(lon), in(lat)};
    geo::LibraryState& s = geo::libraryState();
    // build is true only for GEODAM1, GEODAM, LCLDAM1 and LCLDAM; the other list exports search
    // the map already built.
    if (build) {
        // The real form asks for a map one km wider than the whole radius.
        std::int32_t radiusKm = 0;
        // The real radius is clamped to ±kFarKm before it is cut to an integer, so the conversion
        // stays in range. A radius of 149.7 gives 149 + 1 = 150 km. An integer radius is used
        // unchanged, without the extra km.
        if constexpr (std::is_same_v<Real, float>)
            radiusKm = std::int32_t(std::clamp(in(radius), -geo::kFarKm, geo::kFarKm)) + 1;
        else
            radiusKm = in(radius);
        geo::buildAreaMap(s.areaLists, s.map, s.frame, s.indexFile, s.geoPoints, s.localPoints, s.localIndex, local, p,
                          radiusKm);
    }
    // The width of the own area and of each symbol slot comes from the export's shape, taken from
    // the local or the all-areas shape as `local` chooses.
    const long length = local ? shape::LCLDAM3::own : shape::GEODAM3::own;
    // The exclusion count is read only when an exclusion array is given, so a null array excludes
    // nothing. The radius reaches the worker unrounded, as float.
    const geo::AreaDistanceList r = worker(s.nearest, s.areaLists, s.map, p, float(in(radius)),
                                           excluded ? in(exclCount) : 0, excluded, in(capacity));
    // The own area is written even when the list comes back empty.
    outText(own, length, r.own);
    out(n, r.list.count());
    // dropped() gives kNoRoom when the capacity left no room at all.
    out(dropped, r.list.dropped());
    // Entry i, counted from 1, goes to array index i - 1. A null array is skipped for every entry
    // while the other outputs are still filled.
    for (std::int32_t i = 1; i <= r.list.count(); ++i) {
        const geo::ListEntry& e = r.list.entry(i);
        if constexpr (std::is_same_v<Real, float>) {
            out(dists ? dists + i - 1 : nullptr, e.distanceKm);
            out(azimuths ? azimuths + i - 1 : nullptr, e.azimuthDeg);
        } else {
            out(dists ? dists + i - 1 : nullptr, geo::roundHalfAway(e.distanceKm));
            out(azimuths ? azimuths + i - 1 : nullptr, geo::roundHalfAway(e.azimuthDeg));
        }
        // Symbols are packed back to back, each `length` characters wide, so entry 3 starts at
        // character 2 × length.
        if (symbols)
            outText(symbols + std::size_t(i - 1) * std::size_t(length), length, e.symbol);
    }
}

}  // namespace

extern "C" {

void TAVU_CALL GEODAA1(float* lon, float* lat, char* symbol, float* maxDist, float* dist, float* azimuth)
{
    // Real form: the map is widened around the point and real values come back.
    oneArea(allotmentWidening, lon, lat, symbol, shape::GEODAA1::symbol, maxDist, dist, azimuth);
}

void TAVU_CALL GEODAA(float* lon, float* lat, char* symbol, int32_t* maxDist, int32_t* dist, int32_t* azimuth)
{
    // The integer twin of GEODAA1 uses the same worker and takes an integer maximum; its results
    // are rounded.
    oneArea(allotmentWidening, lon, lat, symbol, shape::GEODAA::symbol, maxDist, dist, azimuth);
}

void TAVU_CALL GEODAA3(float* lon, float* lat, char* symbol, float* maxDist, float* dist, float* azimuth)
{
    // Real form on the map as built; nothing is rebuilt.
    oneArea(allotmentOnMap, lon, lat, symbol, shape::GEODAA3::symbol, maxDist, dist, azimuth);
}

void TAVU_CALL GEODAA2(float* lon, float* lat, char* symbol, int32_t* maxDist, int32_t* dist, int32_t* azimuth)
{
    // The integer twin of GEODAA3.
    oneArea(allotmentOnMap, lon, lat, symbol, shape::GEODAA2::symbol, maxDist, dist, azimuth);
}

void TAVU_CALL LCLDLA1(float* lon, float* lat, char* symbol, float* maxDist, float* dist, float* azimuth)
{
    // The local forms mirror the all-areas ones, with the local workers and the local symbol
    // widths.
    oneArea(localWidening, lon, lat, symbol, shape::LCLDLA1::symbol, maxDist, dist, azimuth);
}

void TAVU_CALL LCLDLA(float* lon, float* lat, char* symbol, int32_t* maxDist, int32_t* dist, int32_t* azimuth)
{
    oneArea(localWidening, lon, lat, symbol, shape::LCLDLA::symbol, maxDist, dist, azimuth);
}

void TAVU_CALL LCLDLA3(float* lon, float* lat, char* symbol, float* maxDist, float* dist, float* azimuth)
{
    oneArea(localOnMap, lon, lat, symbol, shape::LCLDLA3::symbol, maxDist, dist, azimuth);
}

void TAVU_CALL LCLDLA2(float* lon, float* lat, char* symbol, int32_t* maxDist, int32_t* dist, int32_t* azimuth)
{
    oneArea(localOnMap, lon, lat, symbol, shape::LCLDLA2::symbol, maxDist, dist, azimuth);
}

void TAVU_CALL GEODAM3(float* lon, float* lat, float* radius, int16_t* exclCount, char* excluded, int32_t* capacity,
                       char* own, int32_t* n, float* dists, float* azimuths, char* symbols, int32_t* dropped)
{
    // All-areas list, real values, searched on the current map.
    listAreas(geo::GEODAM3, false, false, lon, lat, radius, exclCount, excluded, capacity, own, n, dists, azimuths,
              symbols, dropped);
}

void TAVU_CALL GEODAM1(float* lon, float* lat, float* radius, int16_t* exclCount, char* excluded, int32_t* capacity,
                       char* own, int32_t* n, float* dists, float* azimuths, char* symbols, int32_t* dropped)
{
    // Builds the map with the radius first, then lists with the same worker as GEODAM3.
    listAreas(geo::GEODAM3, false, true, lon, lat, radius, exclCount, excluded, capacity, own, n, dists, azimuths,
              symbols, dropped);
}

void TAVU_CALL GEODAM(float* lon, float* lat, int32_t* radius, int16_t* exclCount, char* excluded, int32_t* capacity,
                      char* own, int32_t* n, int32_t* dists, int32_t* azimuths, char* symbols, int32_t* dropped)
{
    // The integer form with building; its radius is not widened by one km.
    listAreas(geo::GEODAM3, false, true, lon, lat, radius, exclCount, excluded, capacity, own, n, dists, azimuths,
              symbols, dropped);
}

void TAVU_CALL GEODAM2(float* lon, float* lat, int32_t* radius, int16_t* exclCount, char* excluded, int32_t* capacity,
                       char* own, int32_t* n, int32_t* dists, int32_t* azimuths, char* symbols, int32_t* dropped)
{
    // The integer form on the map as built.
    listAreas(geo::GEODAM3, false, false, lon, lat, radius, exclCount, excluded, capacity, own, n, dists, azimuths,
              symbols, dropped);
}

void TAVU_CALL LCLDAM3(float* lon, float* lat, float* radius, int16_t* exclCount, char* excluded, int32_t* capacity,
                       char* own, int32_t* n, float* dists, float* azimuths, char* symbols, int32_t* dropped)
{
    // The local lists follow the same four patterns, with the local flag set so both the built map
    // and the symbol widths are the local ones.
    listAreas(geo::LCLDAM3, true, false, lon, lat, radius, exclCount, excluded, capacity, own, n, dists, azimuths,
              symbols, dropped);
}

void TAVU_CALL LCLDAM1(float* lon, float* lat, float* radius, int16_t* exclCount, char* excluded, int32_t* capacity,
                       char* own, int32_t* n, float* dists, float* azimuths, char* symbols, int32_t* dropped)
{
    listAreas(geo::LCLDAM3, true, true, lon, lat, radius, exclCount, excluded, capacity, own, n, dists, azimuths,
              symbols, dropped);
}

void TAVU_CALL LCLDAM(float* lon, float* lat, int32_t* radius, int16_t* exclCount, char* excluded, int32_t* capacity,
                      char* own, int32_t* n, int32_t* dists, int32_t* azimuths, char* symbols, int32_t* dropped)
{
    listAreas(geo::LCLDAM3, true, true, lon, lat, radius, exclCount, excluded, capacity, own, n, dists, azimuths,
              symbols, dropped);
}

void TAVU_CALL LCLDAM2(float* lon, float* lat, int32_t* radius, int16_t* exclCount, char* excluded, int32_t* capacity,
                       char* own, int32_t* n, int32_t* dists, int32_t* azimuths, char* symbols, int32_t* dropped)
{
    listAreas(geo::LCLDAM3, true, false, lon, lat, radius, exclCount, excluded, capacity, own, n, dists, azimuths,
              symbols, dropped);
}

}  // extern "C"
