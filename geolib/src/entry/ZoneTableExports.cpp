// The exported routines of the fixed zone tables and of the named lists of GEOPNT12.BIN.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "core/Shim.h"
#include "state/LibraryState.h"
#include "zones/FixedZones.h"
#include "zones/NamedLists.h"

#include <algorithm>
#include <string>

using namespace geo::shim;
namespace shape = geo::shape;

namespace {

// Builds a point from the caller's longitude and latitude.
geo::Point place(const float* lon, const float* lat)
{
    return {in(lon), in(lat)};
}

// The fixed tables and the point file they are read from.
geo::FixedZoneState& fixedZones()
{
    // Shortcuts to the fixed zone tables and the point file in the shared library state.
    return geo::libraryState().fixedZones;
}

geo::PointFileState& geoPoints()
{
    return geo::libraryState().geoPoints;
}

// Turns a single zone letter into the one-char text that outText writes.
std::string letter(char c)
{
    return std::string(1, c);
}

}  // namespace

extern "C" {

void TAVU_CALL GEORGN(float* lon, float* lat, int32_t* region)
{
    // GEORGN and GEORGNS take the same inputs and differ only in the table lookup they call.
    out(region, geo::GEORGN(fixedZones(), geoPoints(), place(lon, lat)));
}

void TAVU_CALL GEORGNS(float* lon, float* lat, int32_t* region)
{
    out(region, geo::GEORGNS(fixedZones(), geoPoints(), place(lon, lat)));
}

void TAVU_CALL AP28RZ(float* lon, float* lat, char* zone)
{
    // Each AP zone lookup returns one char, written as a one-letter text into the caller's zone
    // field.
    outText(zone, shape::AP28RZ::zone, letter(geo::AP28RZ(fixedZones(), geoPoints(), place(lon, lat))));
}

void TAVU_CALL AP28RZS(float* lon, float* lat, char* zone)
{
    outText(zone, shape::AP28RZS::zone, letter(geo::AP28RZS(fixedZones(), geoPoints(), place(lon, lat))));
}

void TAVU_CALL AP30ARZ(float* lon, float* lat, char* zone)
{
    outText(zone, shape::AP30ARZ::zone, letter(geo::AP30ARZ(fixedZones(), geoPoints(), place(lon, lat))));
}

void TAVU_CALL AP30RZ(float* lon, float* lat, char* zone)
{
    outText(zone, shape::AP30RZ::zone, letter(geo::AP30RZ(fixedZones(), geoPoints(), place(lon, lat))));
}

void TAVU_CALL GE75NZ(float* lon, float* lat, int32_t* zone)
{
    out(zone, geo::GE75NZ(fixedZones(), geoPoints(), place(lon, lat)));
}

void TAVU_CALL RJ81NZ(float* lon, float* lat, int32_t* zone)
{
    out(zone, geo::RJ81NZ(fixedZones(), geoPoints(), place(lon, lat)));
}

void TAVU_CALL RJ88NZ(float* lon, float* lat, char* symbol, int32_t* zone)
{
    // RJ88NZ also takes a symbol, read from the caller's fixed-width field.
    out(zone, geo::RJ88NZ(fixedZones(), geoPoints(), place(lon, lat), inText(symbol, shape::RJ88NZ::symbol)));
}

void TAVU_CALL GEOEMA(float* lon, float* lat, int32_t* flag)
{
    // GEOEMA uses only the fixed zone tables and no point file.
    out(flag, geo::GEOEMA(fixedZones(), place(lon, lat)));
}

void TAVU_CALL GEOR837(float* lon, float* lat, char* zone, float* rates)
{
    const geo::Point p = place(lon, lat);
    // zone is in-out: the first char of the caller's zone text is passed in as input to the
    // lookup.
    const geo::RainZone r = geo::GEOR837(fixedZones(), geoPoints(), p, inText(zone, shape::GEOR837::zone)[0]);
    // The zone letter is written back only below geo::kNamedRainZoneLat; at or above it, the
    // caller's letter is kept.
    if (p.lat < geo::kNamedRainZoneLat)
        outText(zone, shape::GEOR837::zone, letter(r.zone));
    // All of r.rates is copied, so the caller's rates array must hold that many floats.
    if (rates)
        std::copy(r.rates.begin(), r.rates.end(), rates);
}

void TAVU_CALL CIRAFZP(float* lon, float* lat, int32_t* zone, int32_t* status)
{
    geo::LibraryState& s = geo::libraryState();
    // CIRAF zones are read from the named lists and the second point file.
    const geo::CirafZone r = geo::CIRAFZP(s.namedLists, s.geoPoints2, place(lon, lat));
    out(zone, r.zone);
    out(status, r.status);
}

void TAVU_CALL CIRAFZL(int32_t* zoneNumber, int16_t* unitCode, int32_t* capacity, float* points, int32_t* count,
                       float* refLon, float* refLat, int32_t* leftOut, int32_t* status)
{
    geo::LibraryState& s = geo::libraryState();
    const geo::CirafOutline r =
        geo::CIRAFZL(s.namedLists, s.geoPoints2, in(zoneNumber), in(unitCode), points ? in(capacity) : 0, points);
    out(count, r.count);
    out(refLon, r.refLon);
    out(refLat, r.refLat);
    out(leftOut, r.leftOut);
    out(status, r.status);
}

void TAVU_CALL AP27AER(int32_t* kind, int32_t* request, int16_t* unitCode, int32_t* capacity, char* codes,
                       int32_t* values, float* points, int32_t* count, int32_t* overflow)
{
    // Request 1 writes into the caller's codes and values; any other request writes points.
    const int32_t req = in(request);
    // The caller's codes are always read into a local copy; for requests other than 1 the callee
    // gets that copy's buffer, so nothing it writes there reaches the caller.
    std::string code = inText(codes, shape::AP27AER::codes);
    // For request 1 both codes and values must be given, otherwise points; without them the
    // capacity is 0.
    const bool room = req == 1 ? codes && values : points != nullptr;
    geo::LibraryState& s = geo::libraryState();
    const geo::AreaListResult r = geo::AP27AER(s.namedLists, s.geoPoints2, in(kind), req, in(unitCode),
                                               room ? in(capacity) : 0, req == 1 ? codes : code.data(), values, points);
    out(count, r.count);
    out(overflow, r.overflow);
}

}  // extern "C"
