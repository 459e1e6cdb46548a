// The exported routines of the current map, its options and the symbol at a point.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "core/Shim.h"
#include "map/CurrentMap.h"
#include "map/MapOptions.h"
#include "map/SymbolAtPoint.h"
#include "state/LibraryState.h"

using namespace geo::shim;
namespace shape = geo::shape;

extern "C" {

void TAVU_CALL GEOMAP(int32_t* requestKind, float* place, int32_t* dist)
{
    geo::LibraryState& s = geo::libraryState();
    // The place array is read through inReals and goes with the request kind and dist to
    // geo::GEOMAP, together with the map, frame, index file and point file state.
    geo::GEOMAP(s.map, s.frame, s.indexFile, s.geoPoints, in(requestKind), inReals(place), in(dist));
}

void TAVU_CALL GEOINM(float* lon, float* lat, int32_t* dist)
{
    geo::LibraryState& s = geo::libraryState();
    geo::GEOINM(s.map, s.frame, s.indexFile, s.geoPoints, {in(lon), in(lat)}, in(dist));
}

void TAVU_CALL GEOSET(int32_t* option, int32_t* value)
{
    geo::LibraryState& s = geo::libraryState();
    // value is in-out: it is read into v and v is written back after geo::GEOSET, so any change
    // made to v through a reference reaches the caller; otherwise the caller's value is rewritten
    // as it was.
    int32_t v = in(value);
    geo::GEOSET(s.frame, s.map, s.indexFile, s.geoPoints, in(option), v);
    out(value, v);
}

void TAVU_CALL GEOSET3(int32_t* value, char* symbol)
{
    geo::LibraryState& s = geo::libraryState();
    geo::GEOSET3(s.frame, s.map, s.indexFile, s.geoPoints, in(value), inText(symbol, shape::GEOSET3::symbol));
}

void TAVU_CALL GEOVA1(int16_t* item, int32_t* value)
{
    // Same in-out pattern as GEOSET, but only the map state takes part.
    int32_t v = in(value);
    geo::GEOVA1(geo::libraryState().map, in(item), v);
    out(value, v);
}

int32_t TAVU_CALL GEOPIM(float* lon, float* lat)
{
    // The answer is the function's return value, as converted by logical, not an out parameter.
    return logical(geo::GEOPIM(geo::libraryState().map, {in(lon), in(lat)}));
}

void TAVU_CALL GEOPLC(float* lon, float* lat, char* symbol)
{
    geo::LibraryState& s = geo::libraryState();
    // The symbol found is written into the caller's buffer, which is shape::GEOPLC::symbol chars
    // wide.
    outText(symbol, shape::GEOPLC::symbol, geo::GEOPLC(s.map, s.frame, s.indexFile, s.geoPoints, {in(lon), in(lat)}));
}

void TAVU_CALL GEOPLC2(float* lon, float* lat, char* symbol)
{
    // GEOPLC2 consults only the map, without the frame, index file or point file that GEOPLC
    // passes.
    outText(symbol, shape::GEOPLC2::symbol, geo::GEOPLC2(geo::libraryState().map, {in(lon), in(lat)}));
}

}  // extern "C"
