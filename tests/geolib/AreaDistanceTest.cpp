/*
 * Tests the distance-to-area routines, in their single-area and list forms, against reference
 * distances that the test computes from the same fixture map. Each test writes the fixture's main
 * and local index and point files into a map folder and runs its body in a child process with the
 * library started. The body returns text, and an empty result means every case passed. The
 * reference distance is to the part of an area that lies off the other country's ground, checked
 * with a tolerance that grows with the distance. The nearest point read back through GEOVA2 must
 * agree with both the distance and the azimuth. Each integer form must give the real answer
 * rounded by geo::roundHalfAway.
 */
#include "tavu32d.h"

#include "MapFixtures.h"
#include "PolygonReference.h"
#include "state/LibraryState.h"
#include "core/Utilities.h"
#include "geolib/LineReference.h"
#include "map/AreaLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using map_fixtures::deg;
using testing_support::fatalOutput;
namespace ref = geometry_reference;

namespace {

// Builds the fixture map once per process, so the written files and the reference distances see
// the same outlines and symbols.
const mapfiles::AreaDistanceMap& theMap()
{
    static const mapfiles::AreaDistanceMap m = mapfiles::areaDistanceMap();
    return m;
}

// Runs `body` in a child process on the map's main and local files, the library started.
testing_support::ChildResult onAreaMap(const std::function<std::string()>& body)
{
    const auto& m = theMap();
    testing_support::MapFolder folder;
    // Global entries and lines go to the GEO files and local ones to the LCL files; the library is
    // started only inside the child, after the files exist.
    folder.write("GEOIDX1.BIN", mapfiles::indexFile(m.global.entries));
    folder.write("GEOPNT1.BIN", mapfiles::mainPointFile(m.global.lines));
    folder.write("LCLIDX1.BIN", mapfiles::indexFile(m.localEntries));
    folder.write("LCLPNT1.BIN", mapfiles::mainPointFile(m.localLines));
    return testing_support::runWithMaps(folder, [&] {
        map_fixtures::startLibrary();
        return body();
    });
}

// Interleaves the outline into lon, lat pairs, the flat layout the reference polygon code takes:
// points (1,2) and (3,4) become 1,2,3,4.
polygon_reference::Points flat(const mapfiles::Line& line)
{
    polygon_reference::Points p;
    for (const auto& q : line.points) {
        p.push_back(q.lon);
        p.push_back(q.lat);
    }
    return p;
}

// The reference distance to area `a` (0 to 3): to the part of it not inside another country.
double referenceKm(std::size_t a, float lon, float lat)
{
    const auto& m = theMap();
    const auto area = flat(m.localLines[a]);
    // Areas whose first symbol starts with AAA take outline 1 as the other country's, and all
    // others take outline 0.
    const bool inAaa = m.symbols[a].first.starts_with("AAA");
    const auto other = flat(m.countryOutlines[inAaa ? 1 : 0]);
    // A point is free when the even-odd rule puts it outside the other country's outline.
    auto free = [&](double x, double y) { return !polygon_reference::evenOddInside(x, y, other); };
    if (polygon_reference::evenOddInside(lon, lat, area) && free(lon, lat))
        return 0;
    // Off the free ground, the answer is the nearer of two candidates: the closest free point of
    // the area's outline, and the closest point of the other country's border that lies inside the
    // area, where the free part ends.
    const double onOutline = line_reference::nearestOnLine(lon, lat, area, free).distanceKm;
    const double onBorder = line_reference::nearestOnLine(lon, lat, other, [&](double x, double y) {
                                return polygon_reference::evenOddInside(x, y, area);
                            }).distanceKm;
    return std::min(onOutline, onBorder);
}

// The distance a routine reports when it finds no area; checkAnswer then also requires an azimuth
// of 0.
constexpr float kNotFound = 999999.0f;

// What is wrong with a distance and azimuth to a nearest point, "" when nothing.
std::string checkAnswer(float lon, float lat, float dist, float azimuth, const float* nearest, double want)
{
    std::ostringstream out;
    // A negative want means no area may be found.
    if (want < 0) {
        if (dist != kNotFound || azimuth != 0)
            out << " found " << dist << " " << azimuth;
        return out.str();
    }
    // 50 m plus 0.4 percent, so a want of 1000 km allows 0.05 + 4 = 4.05 km either way.
    const double tol = 0.05 + 0.004 * want;
    if (std::fabs(dist - want) > tol)
        out << " distance " << dist << " want " << want;
    // The reported nearest point must itself lie at the reported distance, as computed
    // independently by ref::inverse.
    const ref::Inverse toNearest = ref::inverse(lon, lat, nearest[0], nearest[1]);
    if (std::fabs(toNearest.distanceKm - dist) > tol)
        out << " nearest point at " << toNearest.distanceKm;
    // The azimuth is compared only beyond 5 km, within half a degree.
    if (dist > 5 && ref::azimuthGap(azimuth, toNearest.azimuthDeg) > 0.5)
        out << " azimuth " << azimuth << " want " << toNearest.azimuthDeg;
    if (dist == 0 && azimuth != 0)
        out << " azimuth inside " << azimuth;
    return out.str();
}

struct AreaCase {
    const char* what;
    double lon, lat;  // degrees
    int area;         // 0 to 3, or -1 for a symbol no table holds
    float maxDist;
    // When false, the routine must answer kNotFound with azimuth 0, and no reference is computed.
    bool found;
};

// Besides points inside, beside, across the border and at sea, three cases must find nothing: a
// point beyond maxDist, a symbol no table holds, and area 3, which has no free part however far
// the search goes.
const AreaCase kAreaCases[] = {
    {"inside an area on its own ground", 3, 5, 0, 500, true},
    {"west of an area in its country", 1, 5, 0, 500, true},
    {"an area of the other country", 17.5, 5, 1, 500, true},
    {"across the border", 12, 5, 0, 1500, true},
    {"near the part of an area on another country's ground", 11, 5, 2, 1000, true},
    {"inside an area on another country's ground", 11, 2, 2, 1000, true},
    {"inside an area on another country's ground near the sea", 11.5, 0.4, 2, 1000, true},
    {"inside an area on its own ground near the border", 9, 1, 2, 1000, true},
    {"at sea south of an area", 11, -3, 2, 1000, true},
    {"inside an area at sea", 11, -1, 2, 1000, true},
    {"far east of an area's part on another country's ground", 19, 1, 2, 2000, true},
    {"an area beyond the maximum", 1, 5, 0, 50, false},
    {"a symbol no table holds", 3, 5, -1, 500, false},
    {"an area wholly on another country's ground, however far the search", 17, 5, 3, 1e9f, false},
};

using RealArea = void(TAVU_CALL*)(float*, float*, char*, float*, float*, float*);
using WholeArea = void(TAVU_CALL*)(float*, float*, char*, int32_t*, int32_t*, int32_t*);

// Pairs a real routine with its integer form; local selects the local symbols and LCLMAP, and
// buildsMap false means the test must build the map before each call.
struct AreaRoutines {
    const char* name;
    bool local;
    bool buildsMap;
    RealArea real;
    WholeArea whole;
};

// The routines marked as building their map get no buildMap call; the 3 forms run on the map that
// buildMap leaves.
const AreaRoutines kAreaRoutines[] = {
    {"GEODAA1", false, true, GEODAA1, GEODAA},
    {"GEODAA3", false, false, GEODAA3, GEODAA2},
    {"LCLDLA1", true, true, LCLDLA1, LCLDLA},
    {"LCLDLA3", true, false, LCLDLA3, LCLDLA2},
};

std::string symbolOf(bool local, int area)
{
    // Unknown symbols keep the lengths of real ones, 12 characters local and 6 otherwise, as
    // listAreas slices them.
    if (area < 0)
        return local ? "ZZZNOWHERE00" : "ZZZ999";
    const auto& s = theMap().symbols[std::size_t(area)];
    return local ? s.second : s.first;
}

void buildMap(bool local, float lon, float lat, int32_t radius)
{
    // Kind 1 takes one centre point and a radius, where window below uses kind 2 with two corners.
    int32_t kind = 1;
    float place[2] = {lon, lat};
    (local ? LCLMAP : ALLMAP)(&kind, place, &radius);
}

TEST(AreaDistance, OneAreaGivesTheDistanceToItsPartOffOtherCountriesGround)
{
    for (const AreaRoutines& r : kAreaRoutines) {
        const auto result = onAreaMap([&] {
            std::ostringstream out;
            for (const AreaCase& c : kAreaCases) {
                // The routine is given the converted point, and the reference and checkAnswer are
                // given the same converted values.
                const auto p = deg(c.lon, c.lat);
                float lon = p.lon, lat = p.lat, maxDist = c.maxDist, dist = -1, azimuth = -1;
                // The radius is one past maxDist, so the built map reaches as far as the search.
                if (!r.buildsMap)
                    buildMap(r.local, lon, lat, int32_t(c.maxDist) + 1);
                std::string symbol = symbolOf(r.local, c.area);
                r.real(&lon, &lat, symbol.data(), &maxDist, &dist, &azimuth);
                float nearest[2] = {0, 0};
                int32_t one = 1;
                // Reads the last answer's nearest point, one lon-lat pair, into nearest.
                GEOVA2(&one, nearest);
                const double want = c.found ? referenceKm(std::size_t(c.area), lon, lat) : -1;
                std::string wrong = checkAnswer(lon, lat, dist, azimuth, nearest, want);
                // The integer form rounds the same answer.
                int32_t wholeMax = int32_t(c.maxDist), wholeDist = -1, wholeAzimuth = -1;
                // maxDist is truncated to an integer; the answer, the not-found value included,
                // must equal the real distance and azimuth rounded.
                r.whole(&lon, &lat, symbol.data(), &wholeMax, &wholeDist, &wholeAzimuth);
                if (wholeDist != geo::roundHalfAway(dist) || wholeAzimuth != geo::roundHalfAway(azimuth))
                    wrong += " rounded " + std::to_string(wholeDist) + " " + std::to_string(wholeAzimuth);
                if (!wrong.empty())
                    out << c.what << ":" << wrong << "\n";
            }
            return out.str();
        });
        // Each routine runs every case in one child process, and the output names each failing
        // case with what was wrong.
        EXPECT_EQ(result.output, "") << r.name;
    }
}

// One list call of a family, its answer as text: own | symbol distance azimuth ... | dropped.
struct ListCall {
    double lon, lat;
    float radius;
    int excluded;  // an area, or -1 for none
    // How many entries the caller says it has room for; listAreas still allocates at least 8
    // slots.
    int32_t capacity;
};

// own holds the symbol written for the area at the point, dropped counts entries left out for lack
// of room, and nearest holds one lon-lat pair per entry.
struct ListAnswer {
    std::string own;
    std::vector<std::string> symbols;
    std::vector<float> dists, azimuths;
    int32_t dropped = 0;
    std::vector<float> nearest;
};

// Real is float or int32_t, matching the routine's distance type; symbols come back packed side by
// side, 12 characters each for local and 6 otherwise.
template <class Real, class Routine>
ListAnswer listAreas(Routine routine, bool local, const ListCall& c)
{
    const std::size_t length = local ? 12 : 6;
    const auto p = deg(c.lon, c.lat);
    float lon = p.lon, lat = p.lat;
    Real radius = Real(c.radius);
    std::string excluded;
    if (c.excluded >= 0)
        excluded = symbolOf(local, c.excluded);
    int16_t exclCount = c.excluded >= 0 ? 1 : 0;
    int32_t capacity = c.capacity, n = -1, dropped = -1;
    // A capacity of 2 still gets 8 slots, and 350 gets 350, so a capacity of 0 never means empty
    // buffers.
    const auto room = std::size_t(std::max(capacity, 8));
    // Prefilled with '?', so characters the routine leaves unwritten show up in the comparison.
    std::string own(length, '?'), symbols(length * room, '?');
    std::vector<Real> dists(room), azimuths(room);
    routine(&lon, &lat, &radius, &exclCount, excluded.data(), &capacity, own.data(), &n, dists.data(),
            azimuths.data(), symbols.data(), &dropped);
    // max(n, 0) keeps nearest empty when the routine leaves n at -1.
    ListAnswer a{own, {}, {}, {}, dropped, std::vector<float>(2 * std::size_t(std::max(n, 0)))};
    for (int32_t i = 0; i < n; ++i) {
        a.symbols.push_back(symbols.substr(std::size_t(i) * length, length));
        a.dists.push_back(float(dists[std::size_t(i)]));
        a.azimuths.push_back(float(azimuths[std::size_t(i)]));
    }
    // Fetches the nearest points of all n entries, entry i at pair 2 i.
    GEOVA2(&n, a.nearest.data());
    return a;
}

// want is a string of area digits, nearest first: "021" means areas 0, 2 and 1.
struct ListCase {
    const char* what;
    ListCall call;
    std::string_view want;  // areas, nearest first
    int32_t dropped;
    bool ownArea;            // the point lies in area 0
};

const ListCase kListCases[] = {
    {"every area within the radius", {1, 5, 2500, -1, 8}, "021", 0, false},
    {"an excluded area", {1, 5, 2500, 2, 8}, "01", 0, false},
    {"a full list keeps the nearest", {1, 5, 2500, -1, 2}, "02", 1, false},
    {"no room", {1, 5, 2500, -1, 0}, "", 999, false},
    {"the radius leaves the farthest out", {1, 5, 1000, -1, 8}, "02", 0, false},
    {"the area at the point", {3, 5, 2500, -1, 8}, "21", 0, true},
};

using RealList = void(TAVU_CALL*)(float*, float*, float*, int16_t*, char*, int32_t*, char*, int32_t*, float*, float*,
                                  char*, int32_t*);
using WholeList = void(TAVU_CALL*)(float*, float*, int32_t*, int16_t*, char*, int32_t*, char*, int32_t*, int32_t*,
                                   int32_t*, char*, int32_t*);

// The builds forms make their own map, and the onMap forms are called right after them on the map
// that call left.
struct ListRoutines {
    const char* name;
    bool local;
    RealList builds, onMap;
    WholeList wholeBuilds, wholeOnMap;
};

const ListRoutines kListRoutines[] = {
    {"GEODAM1", false, GEODAM1, GEODAM3, GEODAM, GEODAM2},
    {"LCLDAM1", true, LCLDAM1, LCLDAM3, LCLDAM, LCLDAM2},
};

std::string describe(const ListAnswer& a)
{
    std::ostringstream out;
    out << a.own << " |";
    for (std::size_t i = 0; i < a.symbols.size(); ++i)
        out << " " << a.symbols[i] << " " << a.dists[i] << " " << a.azimuths[i];
    out << " | " << a.dropped;
    return out.str();
}

TEST(AreaDistance, ListsGiveTheAreasNearestFirstWithTheirNearestPoints)
{
    for (const ListRoutines& r : kListRoutines) {
        const auto result = onAreaMap([&] {
            std::ostringstream out;
            for (const ListCase& c : kListCases) {
                const ListAnswer got = listAreas<float>(r.builds, r.local, c.call);
                std::ostringstream wrong;
                const std::string own = c.ownArea ? symbolOf(r.local, 0) : "AAA???" + std::string(r.local ? 6 : 0, ' ');
                if (got.own != own)
                    wrong << " own " << got.own;
                if (got.dropped != c.dropped)
                    wrong << " dropped " << got.dropped;
                if (got.symbols.size() != c.want.size())
                    wrong << " count " << got.symbols.size();
                const auto p = deg(c.call.lon, c.call.lat);
                for (std::size_t i = 0; i < std::min(got.symbols.size(), c.want.size()); ++i) {
                    // A digit of want names an area: '2' is area 2.
                    const int area = c.want[i] - '0';
                    if (got.symbols[i] != symbolOf(r.local, area))
                        wrong << " entry " << i << " " << got.symbols[i];
                    const double want = referenceKm(std::size_t(area), p.lon, p.lat);
                    const std::string bad = checkAnswer(p.lon, p.lat, got.dists[i], got.azimuths[i], &got.nearest[2 * i], want);
                    if (!bad.empty())
                        wrong << " entry " << i << bad;
                }
                // The same list on the map as built, and rounded by the integer forms.
                const ListAnswer again = listAreas<float>(r.onMap, r.local, c.call);
                // The onMap form must match the builds form exactly, including own and dropped.
                if (describe(again) != describe(got))
                    wrong << " on the map as built " << describe(again);
                ListCall wide = c.call;
                // A capacity of 8 becomes 350 for the integer forms and every other capacity is
                // kept, so dropped stays comparable.
                wide.capacity = c.call.capacity == 8 ? 350 : c.call.capacity;
                for (WholeList whole : {r.wholeBuilds, r.wholeOnMap}) {
                    const ListAnswer rounded = listAreas<int32_t>(whole, r.local, wide);
                    // The expected integer answer is the real one with each distance and azimuth
                    // rounded; the symbols, own and dropped are unchanged.
                    ListAnswer expected = got;
                    for (std::size_t i = 0; i < got.dists.size(); ++i) {
                        expected.dists[i] = float(geo::roundHalfAway(got.dists[i]));
                        expected.azimuths[i] = float(geo::roundHalfAway(got.azimuths[i]));
                    }
                    if (describe(rounded) != describe(expected))
                        wrong << " rounded " << describe(rounded);
                }
                if (!wrong.str().empty())
                    out << c.what << ":" << wrong.str() << "\n";
            }
            return out.str();
        });
        EXPECT_EQ(result.output, "") << r.name;
    }
}

TEST(AreaDistance, A374thListEntryEndsTheProcess)
{
    const auto result = onAreaMap([] {
        // Table entries the index file cannot hold, for the area at 2-4 E.
        geo::GEOAAIN(geo::libraryState().areaLists, geo::libraryState().indexFile);
        // All 380 added entries carry area id 101, with distinct symbols, in the index GEOAAIN
        // loaded.
        auto& x = geo::libraryState().areaLists.allotmentIndex;
        for (int i = 0; i < 380; ++i) {
            x.tableAreaId.push_back(101);
            x.tableSymbol.push_back("AAA" + std::to_string(100 + i));
            x.tableMarker.push_back('M');
        }
        // The capacity of 400 gives room for every entry, so the end must come from the routine's
        // own table and not from the caller's room.
        listAreas<int32_t>(GEODAM, false, {1, 5, 2500, -1, 400});
        return std::string("no end");
    });
    // The child must end with GEODAM3's fatal report and a nonzero status, never returning "no
    // end".
    EXPECT_EQ(result.output, fatalOutput("GEODAM3", " Increase the parameter MAXQLL=   373 in GEOQ49\n"));
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.status, 0);
}

TEST(AreaDistance, AnAreaOfAListWhoseStorageAnotherListTookIsNotFound)
{
    const auto result = onAreaMap([] {
        const auto p = deg(1, 5);
        float lon = p.lon, lat = p.lat, maxDist = 2500, dist = -1, azimuth = -1;
        // The local map is built after the global one, so the local list holds the storage when
        // GEODAA3 runs.
        buildMap(false, lon, lat, 2501);
        buildMap(true, lon, lat, 2501);
        std::string symbol = symbolOf(false, 0);
        GEODAA3(&lon, &lat, symbol.data(), &maxDist, &dist, &azimuth);
        const ListAnswer list = listAreas<float>(GEODAM3, false, {1, 5, 2500, -1, 8});
        std::ostringstream out;
        out << dist << " " << azimuth << " " << list.symbols.size();
        return out.str();
    });
    // Neither the single routine nor the list finds area 0: the distance is kNotFound with azimuth
    // 0, and the list is empty.
    EXPECT_EQ(result.output, "999999 0 0");
}

}  // namespace
