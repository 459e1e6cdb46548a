// The exported routines of the library's frame, settings and utilities: thin shims that read
// their arguments through the caller's addresses and call the library's own functions.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "core/Fatal.h"
#include "core/FixedText.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Shim.h"
#include "core/Utilities.h"
#include "geometry/GreatCircle.h"
#include "state/LibraryState.h"

#include <algorithm>
#include <cstring>

using namespace geo::shim;
namespace shape = geo::shape;

extern "C" {

void TAVU_CALL WDBUNIT(int32_t* unit)
{
    geo::WDBUNIT(in(unit));
}

void TAVU_CALL CANCELR(void)
{
    geo::CANCELR();
}

// The first argument is ignored. The two lengths arrive by value as hidden text lengths, and each
// is clipped to 800 characters before conversion.
void TAVU_CALL GEOMSG8(int32_t*, char* first, int32_t firstLength, char* second, int32_t secondLength)
{
    constexpr int32_t kUsed = 800;  // the message buffer: longer texts are cut
    geo::showMessage(geo::fromFixed(first, std::min(firstLength, kUsed)),
                     geo::fromFixed(second, std::min(secondLength, kUsed)));
}

void TAVU_CALL TAVU(int32_t* version)
{
    out(version, geo::kVersion);
}

// The date and time are built as strings first and then written at their fixed field widths.
void TAVU_CALL DATIMH(char* date, char* time)
{
    std::string d, t;
    geo::dateAndTime(d, t);
    outText(date, shape::DATIMH::date, d);
    outText(time, shape::DATIMH::time, t);
}

float TAVU_CALL GNTS(int16_t* mode)
{
    return geo::stopWatch(in(mode));
}

void TAVU_CALL GEOGETF(int32_t* length, char* path, int32_t* found)
{
    // The length is clamped to between 0 and the path field's width. For example, a length of 500
    // with a 260-wide field gives 260, and a negative length gives 0.
    const long usable = std::clamp<long>(in(length), 0, shape::GEOGETF::path);
    const std::string name(geo::trimRight(geo::fromFixed(path, usable)));
    // The trailing blanks of the given name are trimmed, and the name is prefixed with XGET before
    // lookup.
    const std::string full = geo::locateFile("XGET" + name);
    // The full path is written only if it was found and fits in the usable length. For example, 52
    // characters with a usable length of 40 leaves path unchanged and sets found to false.
    const bool fits = !full.empty() && long(full.size()) <= usable;
    if (fits)
        outText(path, shape::GEOGETF::path, full);
    out(found, logical(fits));
}

// Copies exactly one point, and only when both buffers are present.
void TAVU_CALL GEOCP81(float* source, float* target)
{
    if (source && target)
        geo::copyPointsForward(source, target, 1);
}

void TAVU_CALL GEOCP8F(float* source, float* target, int32_t* count)
{
    // With either buffer null, a count of 0 is passed, so no point is copied.
    geo::copyPointsForward(source, target, source && target ? in(count) : 0);
}

void TAVU_CALL GEOCP8B(float* source, float* target, int32_t* count)
{
    // Same guard as GEOCP8F, for the backward copy.
    geo::copyPointsBackward(source, target, source && target ? in(count) : 0);
}

void TAVU_CALL GEOSWP8(float* points, int32_t* count)
{
    // A null buffer reverses zero points.
    geo::reversePoints(points, points ? in(count) : 0);
}

// Returns early on a null buffer or last count. Note that last is read directly, not through in().
void TAVU_CALL GEOMV8(int16_t* shift, int16_t* first, float* points, int16_t* last)
{
    if (!points || !last)
        return;
    geo::movePoints(in(shift), in(first), points, *last);
}

void TAVU_CALL UCOPY(int32_t* source, int32_t* target, int16_t* count)
{
    // memmove allows the source and target to overlap. The 16-bit count limits a copy to 32767
    // values.
    if (source && target && in(count) > 0)
        std::memmove(target, source, std::size_t(in(count)) * sizeof(int32_t));
}

void TAVU_CALL VFILL(int32_t* values, int16_t* count, int32_t* value)
{
    // Non-positive counts and null buffers leave the array unchanged.
    if (values && in(count) > 0)
        std::fill_n(values, in(count), in(value));
}

void TAVU_CALL VSCALE(float* source, float* factor, float* target, int16_t* count)
{
    // The count is used only when both buffers are present. Each product is formed in double and
    // rounded once to float.
    const int n = source && target ? in(count) : 0;
    for (int i = 0; i < n; ++i)
        target[i] = float(double(in(factor)) * double(source[i]));
}

void TAVU_CALL VZERO(int32_t* values, int16_t* count)
{
    // Non-positive counts and null buffers leave the array unchanged.
    if (values && in(count) > 0)
        std::fill_n(values, in(count), 0);
}

void TAVU_CALL GEOTUCN(char* text, int16_t* length)
{
    // Upper-cases the given length of text in place. GEOTLCN is its lower-case counterpart.
    geo::upperCase437(text, in(length));
}

void TAVU_CALL GEOTLCN(char* text, int16_t* length)
{
    geo::lowerCase437(text, in(length));
}

// TSWON and TSWOFF accept their argument and do nothing.
void TAVU_CALL TSWON(int32_t*) {}

void TAVU_CALL TSWOFF(int32_t*) {}

void TAVU_CALL LMF90R4(float* lon1, float* lat1, float* lon2, float* lat2, int32_t* distanceKm, int32_t* azimuth1,
                       int32_t* azimuth2)
{
    // The distance and both azimuths come from one call and are stored as integers.
    const geo::DistanceAzimuths r = geo::distanceAndAzimuths(in(lon1), in(lat1), in(lon2), in(lat2));
    out(distanceKm, r.distanceKm);
    out(azimuth1, r.azimuth1Deg);
    out(azimuth2, r.azimuth2Deg);
}

}  // extern "C"
