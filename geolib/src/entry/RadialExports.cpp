// The exported routines of the areas and countries along a radial, the area symbol at a point
// and the border lines of a country pair.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "core/Shim.h"
#include "core/Utilities.h"
#include "map/AreasAtPoint.h"
#include "map/BorderLines.h"
#include "state/LibraryState.h"

#include <algorithm>
#include <vector>

using namespace geo::shim;
namespace shape = geo::shape;

namespace {

// The caller's result arrays of a search; distances are reals or, in the integer forms, whole km
// written from a buffer of the search's own.
struct Results {
    // Pointer to the caller's capacity; read only when all needed arrays are present.
    int32_t* nmax;
    float* pts;
    float* dists;
    // Non-null only in the integer forms, in which case dists is null and runSearch supplies its
    // own float buffer.
    int32_t* wholeDists;
    char* texts;
    // Width in chars of each text slot; slot i starts at texts + i * width.
    long width;
    int32_t* n;
    int32_t* err;
};

// runSearch sets up the arrays, lets the search fill them and the text list, then writes count,
// error, texts and, for integer forms, the rounded distances.
template <class Search>
void runSearch(const Results& r, Search search)
{
    // Points, texts and one of the two distance arrays must all be given; otherwise capacity is 0
    // and nothing is written into the arrays.
    const bool arrays = r.pts && r.texts && (r.dists || r.wholeDists);
    // A negative nmax is clamped, so nmax -5 becomes capacity 0.
    const int32_t capacity = arrays ? std::max(in(r.nmax), 0) : 0;
    // The buffer is empty when the caller supplied real distances and holds capacity floats
    // otherwise, so the search always has a float distance array to write into.
    std::vector<float> own(r.dists ? 0 : std::size_t(capacity));
    geo::Stretches s{r.pts, r.dists ? r.dists : own.data(), capacity};
    std::vector<std::string> texts;
    search(s, texts);
    // count is written as the search reported it, so it can exceed capacity; the loop below copies
    // only min(count, capacity) texts.
    out(r.n, s.count);
    out(r.err, s.err);
    // With capacity 10 and count 14, texts 0 to 9 are written and n still reports 14.
    for (int32_t i = 0; i < std::min(s.count, capacity); ++i)
        outText(r.texts + i * r.width, r.width, texts[std::size_t(i)]);
    // Whole-km distances are written only after an error-free search, each float distance rounded
    // by geo::roundHalfAway.
    if (r.wholeDists && s.err == 0)
        for (int32_t i = 0; i < s.count; ++i)
            r.wholeDists[i] = geo::roundHalfAway(s.distancesKm[i]);
}

// list picks the allotment or local symbols; a non-null only limits the search to that symbol,
// which the 9 and 8 forms use.
void areas(geo::SymbolList list, const std::string* only, float* lon, float* lat, float dist, float az,
           const Results& r)
{
    // The library state is fetched inside the lambda, so it is read only when runSearch runs the
    // search.
    runSearch(r, [&](geo::Stretches& s, std::vector<std::string>& texts) {
        geo::LibraryState& state = geo::libraryState();
        geo::areasAlongRadial(state.radial, state.areaLists, state.map, list, only, {in(lon), in(lat)}, dist, az, s,
                              texts);
    });
}

void countries(float* lon, float* lat, float dist, float az, int32_t* mode, const Results& r)
{
    // mode is read inside the search and passed on with the point, distance and azimuth.
    runSearch(r, [&](geo::Stretches& s, std::vector<std::string>& texts) {
        geo::LibraryState& state = geo::libraryState();
        geo::countriesAlongRadial(state.radial, state.map, {in(lon), in(lat)}, dist, az, in(mode), s, texts);
    });
}

// The area symbol at the point, of the list built around it or of the list as built.
std::string areaSymbolWithMap(geo::SymbolList list, float* lon, float* lat)
{
    geo::LibraryState& s = geo::libraryState();
    // This form passes the frame, index file, both point files and the local index in addition to
    // the area lists and map that areaSymbol uses.
    return geo::symbolAtPointWithMap(s.areaLists, s.map, s.frame, s.indexFile, s.geoPoints, s.localPoints,
                                     s.localIndex, list, {in(lon), in(lat)});
}

std::string areaSymbol(geo::SymbolList list, float* lon, float* lat)
{
    geo::LibraryState& s = geo::libraryState();
    return geo::symbolAtPoint(s.areaLists, s.map, list, {in(lon), in(lat)});
}

}  // namespace

extern "C" {

void TAVU_CALL GEOAAC3(float* lon, float* lat, float* dist, float* az, int32_t* nmax, float* pts, float* dists,
                       char* syms, int32_t* n, int32_t* err)
{
    // The real form puts dists in the float slot, so the search writes the caller's array
    // directly.
    areas(geo::SymbolList::Allotments, nullptr, lon, lat, in(dist), in(az),
          {nmax, pts, dists, nullptr, syms, shape::GEOAAC3::syms, n, err});
}

void TAVU_CALL GEOAAC2(float* lon, float* lat, int32_t* dist, int32_t* az, int32_t* nmax, float* pts,
                       int32_t* dists, char* syms, int32_t* n, int32_t* err)
{
    // The integer form converts dist and az to float and puts dists in the whole-km slot, so
    // runSearch fills its own float buffer and rounds into dists afterwards.
    areas(geo::SymbolList::Allotments, nullptr, lon, lat, float(in(dist)), float(in(az)),
          {nmax, pts, nullptr, dists, syms, shape::GEOAAC2::syms, n, err});
}

void TAVU_CALL GEOAAC9(char* symbol, float* lon, float* lat, float* dist, float* az, int32_t* nmax, float* pts,
                       float* dists, char* syms, int32_t* n, int32_t* err)
{
    // only is a local string so its address stays valid for the whole search that receives a
    // pointer to it.
    const std::string only = inText(symbol, shape::GEOAAC9::symbol);
    areas(geo::SymbolList::Allotments, &only, lon, lat, in(dist), in(az),
          {nmax, pts, dists, nullptr, syms, shape::GEOAAC9::syms, n, err});
}

void TAVU_CALL GEOAAC8(char* symbol, float* lon, float* lat, int32_t* dist, int32_t* az, int32_t* nmax, float* pts,
                       int32_t* dists, char* syms, int32_t* n, int32_t* err)
{
    const std::string only = inText(symbol, shape::GEOAAC8::symbol);
    areas(geo::SymbolList::Allotments, &only, lon, lat, float(in(dist)), float(in(az)),
          {nmax, pts, nullptr, dists, syms, shape::GEOAAC8::syms, n, err});
}

void TAVU_CALL LCLAAC3(float* lon, float* lat, float* dist, float* az, int32_t* nmax, float* pts, float* dists,
                       char* syms, int32_t* n, int32_t* err)
{
    // The LCL forms mirror the GEO forms with SymbolList::Local instead of Allotments.
    areas(geo::SymbolList::Local, nullptr, lon, lat, in(dist), in(az),
          {nmax, pts, dists, nullptr, syms, shape::LCLAAC3::syms, n, err});
}

void TAVU_CALL LCLAAC2(float* lon, float* lat, int32_t* dist, int32_t* az, int32_t* nmax, float* pts,
                       int32_t* dists, char* syms, int32_t* n, int32_t* err)
{
    areas(geo::SymbolList::Local, nullptr, lon, lat, float(in(dist)), float(in(az)),
          {nmax, pts, nullptr, dists, syms, shape::LCLAAC2::syms, n, err});
}

void TAVU_CALL LCLAAC9(char* symbol, float* lon, float* lat, float* dist, float* az, int32_t* nmax, float* pts,
                       float* dists, char* syms, int32_t* n, int32_t* err)
{
    const std::string only = inText(symbol, shape::LCLAAC9::symbol);
    areas(geo::SymbolList::Local, &only, lon, lat, in(dist), in(az),
          {nmax, pts, dists, nullptr, syms, shape::LCLAAC9::syms, n, err});
}

void TAVU_CALL LCLAAC8(char* symbol, float* lon, float* lat, int32_t* dist, int32_t* az, int32_t* nmax, float* pts,
                       int32_t* dists, char* syms, int32_t* n, int32_t* err)
{
    const std::string only = inText(symbol, shape::LCLAAC8::symbol);
    areas(geo::SymbolList::Local, &only, lon, lat, float(in(dist)), float(in(az)),
          {nmax, pts, nullptr, dists, syms, shape::LCLAAC8::syms, n, err});
}

void TAVU_CALL GEOALC3(float* lon, float* lat, float* dist, float* az, int32_t* mode, int32_t* nmax, float* pts,
                       float* dists, char* codes, int32_t* n, int32_t* err)
{
    // Same real and integer split as the area searches, with mode passed through and country codes
    // in the text slots.
    countries(lon, lat, in(dist), in(az), mode, {nmax, pts, dists, nullptr, codes, shape::GEOALC3::codes, n, err});
}

void TAVU_CALL GEOALC(float* lon, float* lat, int32_t* dist, int32_t* az, int32_t* mode, int32_t* nmax, float* pts,
                      int32_t* dists, char* codes, int32_t* n, int32_t* err)
{
    countries(lon, lat, float(in(dist)), float(in(az)), mode,
              {nmax, pts, nullptr, dists, codes, shape::GEOALC::codes, n, err});
}

void TAVU_CALL GEOIAA(float* lon, float* lat, char* symbol)
{
    // GEOIAA and LCLILA use the symbol lookup with map building; GEOIAA2 and LCLILA2 use the
    // lookup on the lists as they stand.
    outText(symbol, shape::GEOIAA::symbol, areaSymbolWithMap(geo::SymbolList::Allotments, lon, lat));
}

void TAVU_CALL GEOIAA2(float* lon, float* lat, char* symbol)
{
    outText(symbol, shape::GEOIAA2::symbol, areaSymbol(geo::SymbolList::Allotments, lon, lat));
}

void TAVU_CALL LCLILA(float* lon, float* lat, char* symbol)
{
    outText(symbol, shape::LCLILA::symbol, areaSymbolWithMap(geo::SymbolList::Local, lon, lat));
}

void TAVU_CALL LCLILA2(float* lon, float* lat, char* symbol)
{
    outText(symbol, shape::LCLILA2::symbol, areaSymbol(geo::SymbolList::Local, lon, lat));
}

void TAVU_CALL GEOBCI(int16_t* unitCode, char* cty1, char* cty2, int32_t* nmax, float* pts, int32_t* lineId,
                      int32_t* n, char* kind, int32_t* endFlag, int32_t* status)
{
    geo::LibraryState& s = geo::libraryState();
    // A null pts array makes the capacity 0 and nmax is then not read.
    const geo::BorderLine r =
        geo::GEOBCI(s.borderLines, s.indexFile, s.geoPoints, s.map, in(unitCode), inText(cty1, shape::GEOBCI::cty1),
                    inText(cty2, shape::GEOBCI::cty2), pts ? in(nmax) : 0, pts);
    out(status, r.status);
    out(endFlag, logical(r.end));
    // At the end of the lines only status and endFlag are written; lineId, n and kind keep the
    // caller's values.
    if (r.end)
        return;
    out(lineId, r.lineId);
    out(n, r.count);
    // kind is a single char, written as a one-char text into a field shape::GEOBCI::kind wide.
    outText(kind, shape::GEOBCI::kind, std::string(1, r.kind));
}

}  // extern "C"
