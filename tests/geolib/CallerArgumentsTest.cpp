// Exported routines called as a careless caller would: with null addresses, or with a negative
// count or room. Each must return or end with the library's fatal report, never crash or hang,
// and say truly what it left out.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "geolib/tools/MapFileBuilder.h"
#include "support/MapFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testing_support::ChildResult;
using testing_support::MapFolder;
using testing_support::runWithMaps;

namespace {

constexpr unsigned kLimitSeconds = 20;  // far beyond any of these calls
constexpr std::int32_t kFirstIsland = 1000100;
const std::string kReturned = "returned";
const std::string kFatalEnd = " >>>> CANCELR - ABNORMAL END\n";

// The geometry routines, from the first to the last, need every address.
constexpr const char* kFirstNeedingEveryAddress = "GEODSTR";
constexpr const char* kLastNeedingEveryAddress = "GEOELLP";

template <class R, class... A>
void callWithNulls(R (*routine)(A...))
{
    routine(A{}...);  // every address null, every argument by value 0
}

struct Routine {
    const char* name;
    void (*callWithNulls)();
};

#define TAVU32D_NULL_CALL(name) {#name, [] { callWithNulls(&name); }},
const std::vector<Routine> kRoutines = {TAVU32D_ROUTINES(TAVU32D_NULL_CALL)};
#undef TAVU32D_NULL_CALL

// A folder holding every data file, so that no routine ends for want of one.
void writeEveryFile(const MapFolder& maps)
{
    for (const auto& [name, bytes] : mapfiles::smallMapFiles(kFirstIsland))
        maps.write(name, bytes);
}

// What is wrong with a call run by runWithMaps: "" when it returned or ended with the library's
// fatal report.
std::string fault(const ChildResult& r)
{
    if (r.signal == SIGALRM)
        return "still running after " + std::to_string(kLimitSeconds) + " s";
    if (r.signal != 0)
        return "ended by signal " + std::to_string(r.signal) + " (" + strsignal(r.signal) + ")";
    if (r.exited && r.status == 0 && r.output.ends_with(kReturned))
        return "";
    if (r.exited && r.status == 1 && r.output.ends_with(kFatalEnd))
        return "";
    return "status " + std::to_string(r.status) + " without the fatal report, output \"" + r.output + "\"";
}

// Every data file, "GEOPNT12.BIN" holding ten zone kinds whose one index line names one zone
// of 25 points around 0.15 rad east and north.
void writeZones(const MapFolder& maps)
{
    writeEveryFile(maps);
    const mapfiles::Line zone = mapfiles::squareLine(101, {0.15f, 0.15f}, 0.05f, 6);
    const std::vector<mapfiles::ZoneKind> kinds(10, {10, 1, {5.0f, 6.0f}});
    maps.write("GEOPNT12.BIN",
               mapfiles::zonePointFile({mapfiles::zoneHeaderLine(kinds),
                                        mapfiles::zoneIndexLine(10, {{101, {1.5f, 1.5f}, {0.1f, 0.1f, 0.2f, 0.2f}}}),
                                        zone}));
}

constexpr float kUnwritten = -100;  // what the caller's arrays hold before a call

// The arguments of a zone line iterator over the whole world.
struct ZoneLineCall {
    std::int16_t unit = 1;
    float window[4] = {-1, -1, 1, 1};
    std::array<float, 64> points;
    std::int32_t count = -7, excess = -7, end = -7;
    float value1 = 0, value2 = 0;
};

void walk(void (*walker)(int16_t*, float*, int32_t*, float*, int32_t*, int32_t*, float*, float*, int32_t*),
          ZoneLineCall& c, std::int32_t* room)
{
    walker(&c.unit, c.window, room, c.points.data(), &c.count, &c.excess, &c.value1, &c.value2, &c.end);
}
void walk(void (*walker)(int16_t*, float*, int32_t*, float*, int32_t*, int32_t*, float*, int32_t*), ZoneLineCall& c,
          std::int32_t* room)
{
    walker(&c.unit, c.window, room, c.points.data(), &c.count, &c.excess, &c.value1, &c.end);
}
void walk(void (*walker)(int16_t*, float*, int32_t*, float*, int32_t*, int32_t*, int32_t*), ZoneLineCall& c,
          std::int32_t* room)
{
    walker(&c.unit, c.window, room, c.points.data(), &c.count, &c.excess, &c.end);
}

// The iterator's first line given a room, as "count+excess", and whether the points were written.
template <class Walker>
std::function<std::string(std::int32_t room)> firstZoneLine(Walker walker)
{
    return [walker](std::int32_t room) {
        ZoneLineCall c;
        c.points.fill(kUnwritten);
        walk(walker, c, &room);
        const bool untouched = std::all_of(c.points.begin(), c.points.end(), [](float v) { return v == kUnwritten; });
        return std::to_string(c.count) + "+" + std::to_string(c.excess) + (untouched ? "" : " points written") +
               (c.end == 0 ? "" : " end " + std::to_string(c.end));
    };
}

}  // namespace

TEST(BadCallerInput, ANegativeRoomDeliversNothingAndCountsEverythingLeftOut)
{
    struct Row {
        const char* what;
        std::function<std::string(std::int32_t room)> call;
        std::string expected;
    };
    const Row rows[] = {
        {"GEOCCDC, a file of three countries",
         [](std::int32_t room) {
             std::int32_t unit = 33, count = -7, excess = -7;
             GEOCCDI(&unit);
             char codes[9] = {'.', '.', '.', '.', '.', '.', '.', '.', '.'};
             GEOCCDC(codes, &room, &count, &excess);
             return std::to_string(count) + " " + std::to_string(excess) + " " + std::string(codes, 9);
         },
         "0 3 ........."},
        {"GEOCOML, a zone of 25 points", firstZoneLine(GEOCOML), "0+25"},
        {"GEOGCML, a zone of 25 points", firstZoneLine(GEOGCML), "0+25"},
        {"GEONZML, a zone of 25 points", firstZoneLine(GEONZML), "0+25"},
        {"GEORZML, a zone of 25 points", firstZoneLine(GEORZML), "0+25"},
        {"GEOPRML, a zone of 25 points", firstZoneLine(GEOPRML), "0+25"},
        {"GEOCTW, an outline across the window's border",
         [](std::int32_t room) {
             float window[4] = {0.1f, 0.1f, 0.2f, 0.2f}, outlineWindow[4] = {0.12f, 0.12f, 0.3f, 0.3f};
             float points[] = {0.12f, 0.12f, 0.25f, 0.12f, 0.3f, 0.15f, 0.3f, 0.3f,
                               0.25f, 0.25f, 0.12f, 0.25f, 0.12f, 0.12f};
             std::int32_t count = 7, flag = -7;
             GEOCTW(window, &room, outlineWindow, points, &count, &flag);
             return "flag " + std::to_string(flag);
         },
         "flag 1"},
        {"GEOAXP, a count below nothing",
         [](std::int32_t room) {
             std::int32_t mode = 0, capacity = 8, n = room;
             float step = 1, points[16];
             std::fill(std::begin(points), std::end(points), kUnwritten);
             GEOAXP(&mode, &step, &capacity, points, &n);
             const bool untouched = std::all_of(std::begin(points), std::end(points),
                                                [](float v) { return v == kUnwritten; });
             return std::string(n == room && untouched ? "unchanged" : "changed");
         },
         "unchanged"},
    };
    const MapFolder maps;
    writeZones(maps);
    for (const Row& row : rows) {
        for (const std::int32_t room : {-1, INT_MIN}) {
            const ChildResult r = runWithMaps(
                maps,
                [&] {
                    WDBUNIT(nullptr);
                    return row.call(room);
                },
                kLimitSeconds);
            EXPECT_TRUE(r.exited && r.status == 0) << row.what << ", room " << room << ": " << fault(r);
            EXPECT_EQ(r.output, row.expected) << row.what << ", room " << room;
        }
    }
}

TEST(BadCallerInput, EveryRoutineOutsideTheGeometryTakesANullForEveryAddress)
{
    const auto position = [](const char* name) {
        return std::find_if(kRoutines.begin(), kRoutines.end(),
                            [name](const Routine& r) { return std::strcmp(r.name, name) == 0; });
    };
    const auto first = position(kFirstNeedingEveryAddress), last = position(kLastNeedingEveryAddress);
    ASSERT_TRUE(first < last && last != kRoutines.end()) << "the geometry routines are no longer where they were";

    const MapFolder maps;
    writeEveryFile(maps);
    for (auto routine = kRoutines.begin(); routine != kRoutines.end(); ++routine) {
        if (routine >= first && routine <= last)
            continue;
        for (const bool started : {false, true}) {
            const ChildResult r = runWithMaps(
                maps,
                [&] {
                    if (started)
                        WDBUNIT(nullptr);
                    routine->callWithNulls();
                    return kReturned;
                },
                kLimitSeconds);
            EXPECT_EQ(fault(r), "") << routine->name << (started ? " after WDBUNIT" : " as the first call");
        }
    }
}
