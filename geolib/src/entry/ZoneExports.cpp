// The exported routines of the zone kinds, zone lists, zone values and zone line iterators.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "core/Shim.h"
#include "map/ZoneLists.h"
#include "state/LibraryState.h"

using namespace geo::shim;
namespace shape = geo::shape;

namespace {

// Shared by the four zone line iterators; which selects the iterator, and each call fetches its
// next line.
void walk(geo::ZoneIterator which, int16_t* unit, float* window, int32_t* capacity, float* points, int32_t* count,
          int32_t* excess, float* value1, float* value2, int32_t* endFlag)
{
    geo::LibraryState& s = geo::libraryState();
    // A null points array makes the capacity 0 and capacity is then not read.
    const geo::ZoneLine r = geo::nextZoneLine(s.zones, s.map, s.geoPoints2, which, in(unit),
                                              geo::windowOf(inReals(window)), points ? in(capacity) : 0, points);
    out(endFlag, r.endFlag);
    // Once endFlag is nonzero, count, excess and both values keep the caller's contents.
    if (r.endFlag != 0)
        return;
    out(count, r.count);
    out(excess, r.excess);
    // The two-value forms give both values; GEONZML and GEORZML pass nullptr for value2.
    out(value1, r.values[0]);
    out(value2, r.values[1]);
}

}  // namespace

extern "C" {

void TAVU_CALL GEOGCM(int32_t* requestKind, float* where, int32_t* dist)
{
    geo::LibraryState& s = geo::libraryState();
    // The where array is read through inReals and passed with the request kind and dist, together
    // with zones, map, frame, index file and both point files.
    geo::GEOGCM(s.zones, s.map, s.frame, s.indexFile, s.geoPoints, s.geoPoints2, in(requestKind), inReals(where),
                in(dist));
}

void TAVU_CALL GEOCOM(int32_t* requestKind, float* where, int32_t* dist, int32_t* status)
{
    geo::LibraryState& s = geo::libraryState();
    // Like GEOGCM but also returns a status.
    out(status, geo::GEOCOM(s.zones, s.map, s.frame, s.indexFile, s.geoPoints, s.geoPoints2, in(requestKind),
                            inReals(where), in(dist)));
}

void TAVU_CALL GEOGCMS(int32_t* k, int32_t* status)
{
    geo::LibraryState& s = geo::libraryState();
    // GEOGCMS and GEONZMS share this shape: the selector k goes in and the returned status is
    // written out.
    out(status, geo::GEOGCMS(s.zones, s.map, s.geoPoints2, in(k)));
}

void TAVU_CALL GEONZMS(int32_t* k, int32_t* status)
{
    geo::LibraryState& s = geo::libraryState();
    out(status, geo::GEONZMS(s.zones, s.map, s.geoPoints2, in(k)));
}

void TAVU_CALL GEOGCP(float* lon, float* lat, float* value)
{
    geo::LibraryState& s = geo::libraryState();
    // GEOGCP passes frame, index file and both point files as well; GEOGCP2 uses only zones and
    // map.
    out(value, geo::GEOGCP(s.zones, s.map, s.frame, s.indexFile, s.geoPoints, s.geoPoints2, {in(lon), in(lat)}));
}

void TAVU_CALL GEOGCP2(float* lon, float* lat, float* value)
{
    geo::LibraryState& s = geo::libraryState();
    out(value, geo::GEOGCP2(s.zones, s.map, {in(lon), in(lat)}));
}

// The fourth argument is never read.
void TAVU_CALL GEOCOP(float* lon, float* lat, char* code, int32_t* /*unused*/)
{
    geo::LibraryState& s = geo::libraryState();
    outText(code, shape::GEOCOP::code,
            geo::GEOCOP(s.zones, s.map, s.frame, s.indexFile, s.geoPoints, s.geoPoints2, {in(lon), in(lat)}));
}

void TAVU_CALL GEOCOP2(float* lon, float* lat, char* code)
{
    geo::LibraryState& s = geo::libraryState();
    outText(code, shape::GEOCOP2::code, geo::GEOCOP2(s.zones, s.map, {in(lon), in(lat)}));
}

void TAVU_CALL GEOCOML(int16_t* unit, float* window, int32_t* capacity, float* points, int32_t* count,
                       int32_t* excess, float* value1, float* value2, int32_t* endFlag)
{
    // Each of these four wrappers differs only in the iterator kind and in how many values it
    // returns.
    walk(geo::ZoneIterator::Coordination, unit, window, capacity, points, count, excess, value1, value2, endFlag);
}

void TAVU_CALL GEOGCML(int16_t* unit, float* window, int32_t* capacity, float* points, int32_t* count,
                       int32_t* excess, float* value1, float* value2, int32_t* endFlag)
{
    walk(geo::ZoneIterator::Kind, unit, window, capacity, points, count, excess, value1, value2, endFlag);
}

void TAVU_CALL GEONZML(int16_t* unit, float* window, int32_t* capacity, float* points, int32_t* count,
                       int32_t* excess, float* value1, int32_t* endFlag)
{
    walk(geo::ZoneIterator::NewKind, unit, window, capacity, points, count, excess, value1, nullptr, endFlag);
}

void TAVU_CALL GEORZML(int16_t* unit, float* window, int32_t* capacity, float* points, int32_t* count,
                       int32_t* excess, float* value1, int32_t* endFlag)
{
    walk(geo::ZoneIterator::RegionKind, unit, window, capacity, points, count, excess, value1, nullptr, endFlag);
}

}  // extern "C"
