// The exported routines of the point files, the country file and the country tables.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "coords/CoordText.h"
#include "core/Shim.h"
#include "core/Utilities.h"
#include "files/CountryFile.h"
#include "files/PointFile.h"
#include "state/LibraryState.h"

using namespace geo::shim;
namespace shape = geo::shape;

namespace {

// Shared by every point-file reader. For ById, a failed lookup writes only a false flag and
// returns at once, leaving the count, lineId and points untouched. For Next, the id of the line
// read is written back. The capacity is read only when a point buffer is given; otherwise 0 is
// passed.
void fetch(geo::PointFileState& file, geo::FetchMode mode, int16_t* unitCode, float* points, int32_t* capacity,
           int32_t* lineId, int32_t* count, int32_t* flag)
{
    const geo::LineFetch r = geo::readLine(file, int32_t(mode), points, points ? in(capacity) : 0, in(lineId));
    // The early return also skips the unit conversion, so nothing in points is changed on a miss.
    if (mode == geo::FetchMode::ById && !r.flag) {
        out(flag, logical(false));
        return;
    }
    // Only Next overwrites lineId. ById keeps the caller's id as it was.
    if (mode == geo::FetchMode::Next)
        out(lineId, r.lineId);
    out(count, r.count);
    out(flag, logical(r.flag));
    // Conversion runs last, on the r.count points read, with the count narrowed to 16 bits for
    // convertUnits.
    geo::convertUnits(in(unitCode), points, int16_t(r.count));
}

}  // namespace

extern "C" {

// Reports the data version of the main geographic point file only, not of the second or local
// file.
void TAVU_CALL GEOCFD(int32_t* version)
{
    out(version, geo::dataVersion(geo::libraryState().geoPoints));
}

// Lookup by id in the main point file. The last argument receives the found flag.
void TAVU_CALL GEOLIN(int16_t* unitCode, float* points, int32_t* capacity, int32_t* lineId, int32_t* count,
                      int32_t* found)
{
    fetch(geo::libraryState().geoPoints, geo::FetchMode::ById, unitCode, points, capacity, lineId, count, found);
}

// Sequential read of the main point file. Here the flag argument receives whether the line is the
// last, and lineId is overwritten with the id read.
void TAVU_CALL GEONXT(int16_t* unitCode, float* points, int32_t* capacity, int32_t* lineId, int32_t* count,
                      int32_t* isLast)
{
    fetch(geo::libraryState().geoPoints, geo::FetchMode::Next, unitCode, points, capacity, lineId, count, isLast);
}

// Same lookup as GEOLIN, but on the second point file, whose state is separate.
void TAVU_CALL GEOLIN2(int16_t* unitCode, float* points, int32_t* capacity, int32_t* lineId, int32_t* count,
                       int32_t* found)
{
    fetch(geo::libraryState().geoPoints2, geo::FetchMode::ById, unitCode, points, capacity, lineId, count, found);
}

// Lookup by id in the local point file.
void TAVU_CALL LCLLIN(int16_t* unitCode, float* points, int32_t* capacity, int32_t* lineId, int32_t* count,
                      int32_t* found)
{
    fetch(geo::libraryState().localPoints, geo::FetchMode::ById, unitCode, points, capacity, lineId, count, found);
}

// Sequential read of the local point file. Its position is kept apart from GEONXT's because each
// file has its own state.
void TAVU_CALL LCLNXT(int16_t* unitCode, float* points, int32_t* capacity, int32_t* lineId, int32_t* count,
                      int32_t* isLast)
{
    fetch(geo::libraryState().localPoints, geo::FetchMode::Next, unitCode, points, capacity, lineId, count, isLast);
}

// Opens the country file into the shared state, passing the library frame and the unit number.
void TAVU_CALL GEOCCDI(int32_t* unit)
{
    geo::LibraryState& s = geo::libraryState();
    geo::openCountryFile(s.countryFile, s.frame, in(unit));
}

// Both codes are read as fixed-width text of their shape widths. The four values and the pair
// class are copied out one by one.
void TAVU_CALL GEOCCD(char* code1, char* code2, float* value1, float* value2, float* value3, float* value4,
                      int16_t* pairClass)
{
    const geo::PairValues p = geo::pairValues(geo::libraryState().countryFile, inText(code1, shape::GEOCCD::code1),
                                              inText(code2, shape::GEOCCD::code2));
    out(value1, p.values[0]);
    out(value2, p.values[1]);
    out(value3, p.values[2]);
    out(value4, p.values[3]);
    out(pairClass, p.pairClass);
}

// With a null codes buffer, the maximum is treated as 0, so no code is written and only the count
// and excess are reported.
void TAVU_CALL GEOCCDC(char* codes, int32_t* maximum, int32_t* count, int32_t* excess)
{
    const std::vector<std::string> all = geo::countryCodes(geo::libraryState().countryFile);
    const geo::Delivery d = geo::deliver(int32_t(all.size()), codes ? in(maximum) : 0);
    // Each code takes shape::GEOCCDC::codes characters, and the slots are packed one after
    // another.
    for (int32_t i = 0; i < d.delivered; ++i)
        outText(codes + i * shape::GEOCCDC::codes, shape::GEOCCDC::codes, all[std::size_t(i)]);
    out(count, d.delivered);
    out(excess, d.leftOut);
}

void TAVU_CALL GEOCRDN(int32_t* unit, int32_t* sortFlag, char* code, int32_t* classLimit, int32_t* maxCount,
                       char* codes, int16_t* classes, int32_t* count, int32_t* dropped)
{
    // Room is 0 unless both the code and class buffers are present, so nothing is written when
    // either is null.
    const int32_t room = codes && classes ? in(maxCount) : 0;
    geo::LibraryState& s = geo::libraryState();
    const geo::NearCountries r = geo::nearCountries(s.countryFile, s.frame, in(unit), in(sortFlag) != 0,
                                                    inText(code, shape::GEOCRDN::code), in(classLimit), room);
    // One code and one class are written per returned country, so the written count always equals
    // r.codes.size().
    for (std::size_t i = 0; i < r.codes.size(); ++i) {
        outText(codes + i * shape::GEOCRDN::codes, shape::GEOCRDN::codes, r.codes[i]);
        classes[i] = r.classes[i];
    }
    out(count, r.codes.size());
    out(dropped, r.dropped);
}

void TAVU_CALL GEOCTYA(char* code, char* codeOut)
{
    geo::LibraryState& s = geo::libraryState();
    // The translation uses both the country tables and the main point file's state.
    outText(codeOut, shape::GEOCTYA::codeOut,
            geo::translateCountry(s.countryTables, s.geoPoints, inText(code, shape::GEOCTYA::code)));
}

void TAVU_CALL GEOCTYR(char* code, char* region)
{
    geo::LibraryState& s = geo::libraryState();
    // The region is a single character, written out through outText at the region field's width.
    const char r = geo::countryRegion(s.countryTables, s.geoPoints, inText(code, shape::GEOCTYR::code));
    outText(region, shape::GEOCTYR::region, std::string(1, r));
}

void TAVU_CALL GEOPINF(char* planName, char* code, int32_t* result)
{
    geo::LibraryState& s = geo::libraryState();
    // The plan name and code are read at their shape widths, and the digit is stored in result.
    out(result, geo::planDigit(s.countryTables, s.geoPoints, inText(planName, shape::GEOPINF::planName),
                               inText(code, shape::GEOPINF::code)));
}

int32_t TAVU_CALL GEOC3C(char* code, char* list, int16_t* count)
{
    // Returns the position of code in a list of count fixed-width codes. GEOC3C, GEOC6C and
    // GEOC12C differ only in the code width taken from their shapes.
    return geo::codePosition(code, list, in(count), shape::GEOC3C::code);
}

int32_t TAVU_CALL GEOC6C(char* code, char* list, int16_t* count)
{
    return geo::codePosition(code, list, in(count), shape::GEOC6C::code);
}

int32_t TAVU_CALL GEOC12C(char* code, char* list, int16_t* count)
{
    return geo::codePosition(code, list, in(count), shape::GEOC12C::code);
}

}  // extern "C"
