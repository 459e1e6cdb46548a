// Bad input from a caller or a data file: the library returns or ends with its fatal report,
// never crashes or hangs.
#include "tavu32d.h"

#include "geolib/tools/MapFileBuilder.h"
#include "geometry/Sphere.h"
#include "map/OutlineToWindow.h"
#include "map/OutlineTrim.h"
#include "support/MapFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using testing_support::fatalOutput;
using testing_support::MapFolder;
using testing_support::messageLine;
using testing_support::runWithMaps;

namespace {

constexpr unsigned kLimitSeconds = 20;  // far beyond any of these calls on good input
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// kBadLine is 1000101, the id that writeIslands alters and fetchBadLine asks for; if no line in
// the map has this id, writeIslands changes nothing and the bad-file tests would see no read
// failure.
constexpr std::int32_t kFirstLine = 1000100;
constexpr std::int32_t kBadLine = kFirstLine + 1;

// Four square islands of two owners around 0.1 rad east and north, three points a side.
mapfiles::MapData islands()
{
    return mapfiles::islandGrid(4, 2, {0.1f, 0.1f}, 0.1f, 0.02f, 3, 2, kFirstLine);
}

// The window around the islands.
constexpr float kIslandsWindow[4] = {0.0f, 0.0f, 0.3f, 0.3f};

// The map-reading cases call this first in their own run; the pure geometry cases in the first
// test skip it.
void startLibrary()
{
    // WDBUNIT takes the unit by address, so it needs a local to point at.
    std::int32_t unit = 20;
    WDBUNIT(&unit);
}

// Writes the islands' map; `bad` replaces the latitude (or, with onLongitude, the longitude) of
// point 2 of line kBadLine.
void writeIslands(const MapFolder& maps, std::optional<float> bad = {}, bool onLongitude = false)
{
    // Each call builds a fresh map from islands(), so a bad value never carries into a later
    // write.
    mapfiles::MapData map = islands();
    // points[1] is point 2 in the 1-based numbering of the comment above; the conditional picks
    // which field of that point to overwrite.
    if (bad)
        for (auto& line : map.lines)
            if (line.id == kBadLine)
                (onLongitude ? line.points[1].lon : line.points[1].lat) = *bad;
    // These are the two files that the readers below open; a missing or unreadable one should end
    // in the GEOFNM or GEODAR report.
    maps.write("GEOIDX1.BIN", mapfiles::indexFile(map.entries));
    maps.write("GEOPNT1.BIN", mapfiles::mainPointFile(map.lines));
}

// The window is copied into a non-const array because GEOMAP takes its place argument as a plain
// pointer.
void mapWindow(const float (&window)[4])
{
    float place[4] = {window[0], window[1], window[2], window[3]};
    std::int32_t kind = 2, dist = 0;
    GEOMAP(&kind, place, &dist);
}

// Every line of the window request, thinned at 5 km.
void walkLineRequest()
{
    // Every argument goes by address, so each one is a local; dist is the 5 km thinning.
    float w = kIslandsWindow[0], s = kIslandsWindow[1], e = kIslandsWindow[2], n = kIslandsWindow[3], dist = 5;
    std::int16_t count = 0;
    char codes[3] = {' ', ' ', ' '};
    GEODWD(&w, &s, &e, &n, &dist, &count, codes);
    // The buffer has room for 7001 points of two floats each, matching capacity.
    std::vector<float> points(2 * 7001);
    // The limit of 100 calls keeps the walk finite even if the end bit is never set; the time
    // limit guards against a call that does not return.
    for (int call = 0; call < 100; ++call) {
        std::int16_t unit = 1;
        std::int32_t capacity = 7001, id = 0, got = 0, end = 0;
        char kind = ' ';
        GEOLIW(&unit, points.data(), &capacity, &id, &got, &kind, &end);
        // The walk stops as soon as the low bit of end is set.
        if (end & 1)
            return;
    }
}

void fetchBadLine()
{
    std::vector<float> points(2 * 7001);
    std::int16_t unit = 2;
    std::int32_t capacity = 7001, id = kBadLine, count = 0, found = 0;
    GEOLIN(&unit, points.data(), &capacity, &id, &count, &found);
}

// A closed outline along 0.1 rad north that starts and ends at longitude `lon`.
std::vector<float> outlineFrom(float lon)
{
    // Six points of (longitude, latitude): the first and last are equal, so the outline is closed,
    // and only those two carry the test longitude.
    return {lon, 0.1f, 0.1f, 0.1f, 0.2f, 0.1f, 0.3f, 0.1f, 0.4f, 0.1f, lon, 0.1f};
}

}  // namespace

TEST(BadCallerInput, EveryCallReturnsWithinItsTimeLimit)
{
    struct Case {
        const char* name;
        // call runs within runWithMaps and returns a description of what went wrong, so one row
        // can check both that it returned and what it returned.
        std::function<std::string()> call;  // its findings, "" when all is well
    };
    const Case cases[] = {
        {"GEOMAP with a window west of 1e10",
         [] {
             startLibrary();
             // The west edge of 1e10 lies far east of the 0.3 east edge.
             mapWindow({1e10f, 0.0f, 0.3f, 0.3f});
             return "";
         }},
        {"GEOMAP with a window of NaN edges",
         [] {
             startLibrary();
             mapWindow({kNaN, kNaN, kNaN, kNaN});
             return "";
         }},
        {"GEODST3 at a latitude of -3.8e7",
         [] {
             float lon1 = 0, lat1 = -3.8e7f, lon2 = 0.1f, lat2 = -3.8e7f;
             // Only finiteness is checked; the exact distance at such a latitude is not.
             return std::isfinite(GEODST3(&lon1, &lat1, &lon2, &lat2)) ? "" : "GEODST3 not finite";
         }},
        {"GEOSM1 with a NaN point",
         [] {
             float tolerance = 5;
             std::int32_t least = 5, n = 4, kept = -1;  // more than the line holds
             float points[8] = {0.1f, 0.1f, kNaN, kNaN, 0.2f, 0.2f, 0.3f, 0.3f}, out[8] = {};
             GEOSM1(&tolerance, &least, points, &n, out, &kept);
             // With n = 4, any kept value from 1 to 4 passes; the -1 it started with shows that
             // nothing was written.
             return kept >= 1 && kept <= n ? "" : "GEOSM1 kept " + std::to_string(kept);
         }},
        {"GEOMV8 moving point 1 one place down",
         [] {
             // Two guard reals stand before the caller's array; points 2 and 3 land on 1 and 2.
             float memory[8] = {-7, -7, 1, 1, 2, 2, 3, 3};
             // Shift -1 moves points first..last one place down. Point 2 (2,2) lands on point 1,
             // point 3 lands on point 2, last drops to 2, and the old point 3 slot keeps (3,3).
             std::int16_t shift = -1, first = 1, last = 3;
             GEOMV8(&shift, &first, memory + 2, &last);
             const std::vector<float> want{-7, -7, 2, 2, 3, 3, 3, 3};
             // If the guard pair at memory[0..1] still reads -7, the routine wrote nothing before
             // point 1.
             return std::vector<float>(memory, memory + 8) == want && last == 2 ? "" : "GEOMV8 wrote outside";
         }},
        {"GEOTRIM with a longitude of 1e30",
         [] {
             auto points = outlineFrom(1e30f);
             // first and last span all six points of the outline.
             std::int32_t first = 1, last = 6;
             geo::GEOTRIM({0.0f, 0.0f, 0.15f, 0.15f}, points.data(), first, last);
             return "";
         }},
        {"GEOCTW2 with a longitude of -1e30",
         [] {
             auto points = outlineFrom(-1e30f);
             std::int32_t n = 6, flag = 0;
             geo::GEOCTW2({0.0f, 0.0f, 0.15f, 0.15f}, 6, points.data(), n, flag);
             return "";
         }},
    };
    // One folder with the good islands map serves every case. Each case runs inside runWithMaps,
    // and its exit, status and output are checked, so a crash fails only that case.
    const MapFolder maps;
    writeIslands(maps);
    for (const Case& c : cases) {
        // output holds the call's returned findings plus anything the library printed, so "" means
        // both were silent.
        const auto r = runWithMaps(maps, c.call, kLimitSeconds);
        EXPECT_TRUE(r.exited) << c.name << ": crashed or hung";
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.output, "") << c.name;
    }
}

TEST(BadPointFile, AValueFarOffTheSphereIsAReadFailure)
{
    struct Value {
        const char* name;
        float value;
        bool onLongitude;
    };
    // Every value is either far outside any longitude or latitude range or not finite at all.
    const Value values[] = {
        {"latitude -1e9", -1e9f, false},
        {"longitude 1e30", 1e30f, true},
        {"latitude NaN", kNaN, false},
        {"longitude infinite", std::numeric_limits<float>::infinity(), true},
    };
    struct Reader {
        const char* name;
        void (*read)();
    };
    // Three different ways of reaching the bad line; each must stop with the same disk-read
    // report.
    const Reader readers[] = {
        {"GEOLIN", fetchBadLine},
        {"GEODWD and GEOLIW", walkLineRequest},
        {"GEOMAP", [] { mapWindow(kIslandsWindow); }},
    };
    // Status 1 together with this exact GEODAR report is the one accepted ending.
    const std::string report = fatalOutput("GEODAR", messageLine(" ERROR WHILE READING FROM DISK"));
    for (const Value& v : values) {
        // A fresh folder for each value, so every reader sees only that value.
        const MapFolder maps;
        writeIslands(maps, v.value, v.onLongitude);
        for (const Reader& reader : readers) {
            const auto r = runWithMaps(
                maps,
                [&] {
                    startLibrary();
                    reader.read();
                    return "";
                },
                kLimitSeconds);
            EXPECT_TRUE(r.exited) << reader.name << ", " << v.name << ": crashed or hung";
            EXPECT_EQ(r.status, 1) << reader.name << ", " << v.name;
            EXPECT_EQ(r.output, report) << reader.name << ", " << v.name;
        }
    }
}

TEST(BadPointFile, PointsOfOrdinaryLinesStillRead)
{
    const MapFolder maps;
    // -1.5 rad lies inside the ±π/2 ≈ ±1.5708 range of latitude, so reading it must succeed.
    writeIslands(maps, -1.5f);  // near the south pole, yet on the sphere
    const auto r = runWithMaps(
        maps,
        [] {
            startLibrary();
            // All three readers run one after another in a single run, after one startLibrary.
            fetchBadLine();
            walkLineRequest();
            mapWindow(kIslandsWindow);
            return "";
        },
        kLimitSeconds);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.status, 0);
}

TEST(BadDataFile, AFifoWhereAFileShouldBeIsPassedOverAsAMissingFileNeverWaitedOn)
{
    constexpr unsigned kFifoLimitSeconds = 10;  // a FIFO that no one writes would hold an open for good
    // GEOCFD writes its result into v. The rows expect "20050621" when the data files are found on
    // the drives and "-1" when the only copy is the FIFO.
    const auto version = [] {
        std::int32_t v = 0;
        GEOCFD(&v);
        return std::to_string(v);
    };
    // Wraps any routine with GEOLIN's argument shape into a call that reports only whether the
    // line was found.
    const auto line = [](void (*fetch)(int16_t*, float*, int32_t*, int32_t*, int32_t*, int32_t*), std::int32_t id) {
        return [fetch, id] {
            std::vector<float> points(2 * 7001);
            std::int16_t unit = 1;
            std::int32_t capacity = 7001, lineId = id, count = 0, found = 0;
            fetch(&unit, points.data(), &capacity, &lineId, &count, &found);
            return std::string(found ? "found" : "not found");
        };
    };
    // The exact fatal report that GEOFNM gives when it cannot find the named file.
    const auto missing = [](const std::string& file) {
        return fatalOutput("GEOFNM", messageLine(" Can not find the TAVU file: " + file));
    };
    struct Row {
        const char* what;
        std::string fifo;   // the file that is a FIFO
        bool onDrives;      // every data file also on the drives
        std::function<std::string()> call;
        std::string expected;
    };
    const Row rows[] = {
        {"the settings file, the data on the drives", "VINTAR_SOFT.INI", true, version, "20050621"},
        {"GEOPNT1.BIN, another on the drives", "GEOPNT1.BIN", true, version, "20050621"},
        {"GEOPNT1.BIN alone, for GEOCFD", "GEOPNT1.BIN", false, version, "-1"},
        {"GEOPNT1.BIN alone, for GEOGETF", "GEOPNT1.BIN", false,
         [] {
             // The path is 124 characters padded with blanks and not NUL-terminated; length gives
             // the routine its size.
             char path[124];
             std::fill(std::begin(path), std::end(path), ' ');
             std::copy_n("GEOPNT1.BIN", 11, path);
             // found starts at 5, so the expected "0" shows that the routine wrote it.
             std::int32_t length = 124, found = 5;
             GEOGETF(&length, path, &found);
             return std::to_string(found);
         },
         "0"},
        {"GEOPNT1.BIN alone, for GEOLIN", "GEOPNT1.BIN", false, line(GEOLIN, kFirstLine), missing("GEOPNT1.BIN")},
        {"GEOPNT12.BIN alone, for GEOLIN2", "GEOPNT12.BIN", false, line(GEOLIN2, 2), missing("GEOPNT12.BIN")},
        {"LCLPNT1.BIN alone, for LCLLIN", "LCLPNT1.BIN", false, line(LCLLIN, 1), missing("LCLPNT1.BIN")},
        {"GEOIDX1.BIN alone, for GEOMAP", "GEOIDX1.BIN", false,
         [] {
             mapWindow(kIslandsWindow);
             return "";
         },
         missing("GEOIDX1.BIN")},
        {"LCLIDX1.BIN alone, for LCLGAL", "LCLIDX1.BIN", false,
         [] {
             char symbol[12];
             // copy_n takes 12 characters from the 13-byte literal, so symbol has no terminating
             // NUL.
             std::copy_n("G00LOC001000", 12, symbol);
             std::int16_t unit = 1;
             std::int32_t capacity = 0, lineId = 0, count = 0, leftOut = 0;
             // A null points array together with a capacity of 0.
             LCLGAL(&unit, symbol, nullptr, &capacity, &lineId, &count, &leftOut);
             return "";
         },
         missing("LCLIDX1.BIN")},
        {"GEOCCD3.BIN alone, for GEOCCDI", "GEOCCD3.BIN", false,
         [] {
             std::int32_t unit = 33;
             GEOCCDI(&unit);
             return "";
         },
         missing("GEOCCD3.BIN")},
    };
    for (const Row& row : rows) {
        const MapFolder maps;
        // Every small map file goes into the folder, and for the onDrives rows onto the drives as
        // well.
        for (const auto& [name, bytes] : mapfiles::smallMapFiles(kFirstLine)) {
            maps.write(name, bytes);
            if (row.onDrives)
                maps.writeOnDrives(name, bytes);
        }
        // The FIFO is made after the files are written, so it takes the place of that one name in
        // the folder.
        maps.writeFifo(row.fifo);
        const auto r = runWithMaps(
            maps,
            [&] {
                startLibrary();
                return row.call();
            },
            kFifoLimitSeconds);
        // A call blocked opening the FIFO would still be running at kFifoLimitSeconds, and
        // r.exited would be false.
        EXPECT_TRUE(r.exited) << row.what << ": still waiting after " << kFifoLimitSeconds << " s, or crashed";
        EXPECT_EQ(r.output, row.expected) << row.what;
    }
}

TEST(WrapLongitude, TakesWholeTurnsOffAnyFiniteLongitude)
{
    constexpr double pi = geo::kPi, turn = geo::kTwoPi;
    struct Row {
        double lon, wrapped;
    };
    // One step past either end moves by one turn, exactly as before; the ends stay.
    const Row ordinary[] = {{1.0, 1.0}, {4.0, 4.0 - turn}, {-4.0, -4.0 + turn}, {pi, pi}, {-pi, -pi}, {8.0, 8.0 - turn}};
    // The comparison is exact, so ordinary values must come out bit for bit as the turn arithmetic
    // gives them.
    for (const Row& row : ordinary)
        EXPECT_EQ(geo::wrapLongitude(row.lon), row.wrapped) << row.lon;
    // For far values only the range is checked, since a whole number of turns cannot be removed
    // exactly at these sizes.
    for (const double far : {1e10, -1e10, 1e30, -1e30, 3.8e7, double(std::numeric_limits<float>::max())}) {
        const double w = geo::wrapLongitude(far);
        EXPECT_TRUE(w >= -pi && w <= pi) << far << " gave " << w;
    }
}
