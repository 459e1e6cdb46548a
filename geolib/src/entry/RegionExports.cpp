// The exported routines of the region queries: area outlines, countries in a region, the
// window of countries and the line and outline iterators.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "core/Shim.h"
#include "map/CountryWindow.h"
#include "map/LineWindow.h"
#include "map/RegionQueries.h"
#include "state/LibraryState.h"

#include <string>
#include <vector>

using namespace geo::shim;
namespace shape = geo::shape;

namespace {

// Copies the three scalar results of an outline request to the caller's pointers.
void areaOutline(const geo::AreaOutline& r, int32_t* lineId, int32_t* count, int32_t* leftOut)
{
    out(lineId, r.lineId);
    out(count, r.count);
    out(leftOut, r.leftOut);
}

// Writes each code into a fixed-width slot, code i at codes + i * length; with a null codes
// pointer nothing is written.
void writeCodes(char* codes, std::size_t length, const std::vector<std::string>& list)
{
    for (std::size_t i = 0; codes && i < list.size(); ++i)
        outText(codes + i * length, long(length), list[i]);
}

// Reads count fixed-width codes, code i from codes + i * length; a null pointer or a count of zero
// or less gives an empty list, and count 3 with length 4 reads offsets 0, 4 and 8.
std::vector<std::string> readCodes(const char* codes, std::size_t length, std::int32_t count)
{
    std::vector<std::string> list;
    for (std::int32_t i = 0; codes && i < count; ++i)
        list.push_back(inText(codes + std::size_t(i) * length, long(length)));
    return list;
}

// count is the number of codes actually returned, not the capacity asked for.
void countryList(const geo::CountryList& r, int32_t* count, char* codes, std::size_t length, int32_t* overflow)
{
    writeCodes(codes, length, r.codes);
    out(count, r.codes.size());
    out(overflow, r.overflow);
}

}  // namespace

extern "C" {

void TAVU_CALL GEOAAL(int16_t* unitCode, char* symbol, float* points, int32_t* capacity, int32_t* lineId,
                      int32_t* count, int32_t* leftOut)
{
    geo::LibraryState& s = geo::libraryState();
    // Reads the outline of the named symbol from the area lists and main point file; a null points
    // array makes the capacity 0.
    areaOutline(geo::GEOAAL(s.areaLists, s.indexFile, s.geoPoints, in(unitCode), inText(symbol, shape::GEOAAL::symbol),
                            points, points ? in(capacity) : 0),
                lineId, count, leftOut);
}

void TAVU_CALL LCLGAL(int16_t* unitCode, char* symbol, float* points, int32_t* capacity, int32_t* lineId,
                      int32_t* count, int32_t* leftOut)
{
    geo::LibraryState& s = geo::libraryState();
    // Same as GEOAAL but reads from the local index and local points.
    areaOutline(geo::LCLGAL(s.localIndex, s.localPoints, in(unitCode), inText(symbol, shape::LCLGAL::symbol), points,
                            points ? in(capacity) : 0),
                lineId, count, leftOut);
}

void TAVU_CALL GEOACW(float* west, float* south, float* east, float* north, int32_t* capacity, char* codes,
                      int32_t* count, int32_t* complete)
{
    geo::LibraryState& s = geo::libraryState();
    // The window is given as west, south, east, north; a null codes buffer makes the capacity 0.
    const geo::CountriesInWindow r =
        geo::GEOACW(s.indexFile, s.geoPoints, {in(west), in(south), in(east), in(north)}, codes ? in(capacity) : 0);
    writeCodes(codes, shape::GEOACW::codes, r.codes);
    out(count, r.codes.size());
    // complete is reported through logical, separately from the count.
    out(complete, logical(r.complete));
}

void TAVU_CALL GEOCIA(float* points, int32_t* pointCount, int32_t* leaveOutCount, char* leaveOut, int32_t* capacity,
                      int32_t* count, char* codes, int32_t* overflow)
{
    geo::LibraryState& s = geo::libraryState();
    // The leaveOut codes are read into a list of leaveOutCount strings; a null points array makes
    // the point count 0, and a null codes buffer makes the capacity 0.
    const geo::CountryList r =
        geo::GEOCIA(s.map, s.frame, s.indexFile, s.geoPoints, points, points ? in(pointCount) : 0,
                    readCodes(leaveOut, shape::GEOCIA::leaveOut, in(leaveOutCount)), codes ? in(capacity) : 0);
    countryList(r, count, codes, shape::GEOCIA::codes, overflow);
}

void TAVU_CALL GEOCIEL(float* earthRadius, float* orbitRadius, float* satLon, float* boreLon, float* boreLat,
                       float* majorAxis, float* minorAxis, float* orientation, int32_t* capacity, int32_t* count,
                       char* codes, int32_t* overflow)
{
    // The eight beam values are placed in this exact order, which must match the field order of
    // geo::BeamArgs.
    const geo::BeamArgs beam{in(earthRadius), in(orbitRadius), in(satLon),    in(boreLon),
                             in(boreLat),     in(majorAxis),   in(minorAxis), in(orientation)};
    geo::LibraryState& s = geo::libraryState();
    countryList(geo::GEOCIEL(s.map, s.frame, s.indexFile, s.geoPoints, beam, codes ? in(capacity) : 0), count, codes,
                shape::GEOCIEL::codes, overflow);
}

void TAVU_CALL GEOEEL(float* satLon, float* elevation, int32_t* capacity, int32_t* count, char* codes,
                      int32_t* overflow)
{
    geo::LibraryState& s = geo::libraryState();
    const geo::CountryList r =
        geo::GEOEEL(s.map, s.frame, s.indexFile, s.geoPoints, in(satLon), in(elevation), codes ? in(capacity) : 0);
    countryList(r, count, codes, shape::GEOEEL::codes, overflow);
}

void TAVU_CALL GEOCWI(int32_t* codeCount, char* codes, float* west, float* south, float* east, float* north)
{
    geo::LibraryState& s = geo::libraryState();
    const geo::Window w =
        geo::GEOCWI(s.regions, s.indexFile, s.geoPoints, readCodes(codes, shape::GEOCWI::codes, in(codeCount)));
    out(west, w.west);
    out(south, w.south);
    out(east, w.east);
    out(north, w.north);
}

void TAVU_CALL GEOLIW(int16_t* unitCode, float* points, int32_t* capacity, int32_t* lineId, int32_t* count,
                      char* kind, int32_t* endFlag)
{
    geo::LibraryState& s = geo::libraryState();
    // Unlike GEOBCI, every output including lineId, count and kind is written even when the end is
    // reached.
    const geo::RequestLine r =
        geo::GEOLIW(s.regions, s.frame, s.indexFile, s.geoPoints, in(unitCode), points, points ? in(capacity) : 0);
    out(lineId, r.lineId);
    out(count, r.count);
    outText(kind, shape::GEOLIW::kind, std::string(1, r.kind));
    out(endFlag, logical(r.end));
}

void TAVU_CALL GEOCIW(int16_t* unitCode, float* points, int32_t* capacity, int32_t* count, char* kind,
                      int32_t* status)
{
    geo::LibraryState& s = geo::libraryState();
    // Each call returns the count, one-letter kind and status of one outline part.
    const geo::OutlinePart r = geo::GEOCIW(s.regions, s.geoPoints, in(unitCode), points, in(capacity));
    out(count, r.count);
    outText(kind, shape::GEOCIW::kind, std::string(1, r.kind));
    out(status, r.status);
}

// The fifth argument is unnamed and never read.
void TAVU_CALL GEODCW(float* west, float* south, float* east, float* north, float*, char* code)
{
    geo::LibraryState& s = geo::libraryState();
    geo::GEODCW(s.regions, s.map, s.indexFile, {in(west), in(south), in(east), in(north)},
                inText(code, shape::GEODCW::code));
}

void TAVU_CALL GEODWD(float* west, float* south, float* east, float* north, float* dist, int16_t* count,
                      char* countries)
{
    geo::LibraryState& s = geo::libraryState();
    // The count of country codes here is int16_t, and the codes are read as a list of that many
    // fixed-width strings.
    geo::GEODWD(s.regions, s.indexFile, {in(west), in(south), in(east), in(north)}, in(dist),
                readCodes(countries, shape::GEODWD::countries, in(count)));
}

}  // extern "C"
