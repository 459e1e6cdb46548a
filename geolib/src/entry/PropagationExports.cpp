// The exported routines of the propagation zones.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "core/Shim.h"
#include "map/Propagation.h"
#include "state/LibraryState.h"

using namespace geo::shim;
namespace shape = geo::shape;

extern "C" {

void TAVU_CALL GEOPRMS(int32_t* k, int32_t* status)
{
    geo::LibraryState& s = geo::libraryState();
    // status is the value geo::GEOPRMS returns for selector k, worked out from the zones, the map
    // and the second point file.
    out(status, geo::GEOPRMS(s.zones, s.map, s.geoPoints2, in(k)));
}

void TAVU_CALL GEOPRM(int32_t* requestKind, float* area, int32_t* dist)
{
    geo::LibraryState& s = geo::libraryState();
    geo::GEOPRM(s.zones, s.map, s.frame, s.indexFile, s.geoPoints, s.geoPoints2, in(requestKind), inReals(area),
                in(dist));
}

void TAVU_CALL GEOPRML(int16_t* unit, float* window, int32_t* capacity, float* points, int32_t* count,
                       int32_t* excess, int32_t* endFlag)
{
    // The window is built from the caller's real array before the state is fetched.
    const geo::Window w = geo::windowOf(inReals(window));
    geo::LibraryState& s = geo::libraryState();
    // Each call asks the propagation iterator for its next zone line; a null points array makes
    // the capacity 0 and capacity is then not read.
    const geo::ZoneLine r = geo::nextZoneLine(s.zones, s.map, s.geoPoints2, geo::ZoneIterator::Propagation, in(unit), w,
                                              points ? in(capacity) : 0, points);
    out(endFlag, r.endFlag);
    // Once endFlag is nonzero, count and excess are not written and keep whatever the caller had
    // in them.
    if (r.endFlag != 0)
        return;
    out(count, r.count);
    out(excess, r.excess);
}

void TAVU_CALL GEOPRP(float* lon, float* lat, char* code)
{
    geo::LibraryState& s = geo::libraryState();
    // GEOPRP passes the frame, index file, both point files and the fixed zones, while GEOPRP2
    // passes only zones, map, fixed zones and the first point file.
    outText(code, shape::GEOPRP::code,
            geo::GEOPRP(s.zones, s.map, s.frame, s.indexFile, s.geoPoints, s.geoPoints2, s.fixedZones,
                        {in(lon), in(lat)}));
}

void TAVU_CALL GEOPRP2(float* lon, float* lat, char* code)
{
    geo::LibraryState& s = geo::libraryState();
    outText(code, shape::GEOPRP2::code, geo::GEOPRP2(s.zones, s.map, s.fixedZones, s.geoPoints, {in(lon), in(lat)}));
}

void TAVU_CALL GEOPRCP(float* lon1, float* lat1, float* lon2, float* lat2, float* dist, int32_t* labelCount,
                       char* labels, float* lengths, float* fractions, int32_t* flag)
{
    geo::LibraryState& s = geo::libraryState();
    // The path between the two points is split using the radial state as well; the PathSplit
    // carries the flag, total km, label count and per-label arrays.
    const geo::PathSplit r = geo::GEOPRCP(s.zones, s.map, s.frame, s.indexFile, s.geoPoints, s.geoPoints2, s.fixedZones,
                                          s.radial, {in(lon1), in(lat1)}, {in(lon2), in(lat2)});
    out(flag, r.flag);
    out(dist, r.distKm);
    out(labelCount, r.labelCount);
    // All geo::kPathLabels lengths and fractions are copied, each only when its array is given,
    // but labels only for the first labelCount entries; label i goes into a fixed slot starting i
    // * shape::GEOPRCP::labels chars in, so with a width of 8, label 2 starts at offset 16.
    for (int i = 0; i < geo::kPathLabels; ++i) {
        if (lengths)
            lengths[i] = r.lengthsKm[std::size_t(i)];
        if (fractions)
            fractions[i] = r.fractions[std::size_t(i)];
        if (labels && i < r.labelCount)
            outText(labels + i * shape::GEOPRCP::labels, shape::GEOPRCP::labels, r.labels[std::size_t(i)]);
    }
}

}  // extern "C"
