// Every exported routine called as a careless caller would: with null addresses. Each must
// return or end with the library's fatal report, never crash or hang.
#include "tavu32d.h"
#include "tavu32d_shapes.h"

#include "geolib/tools/MapFileBuilder.h"
#include "support/MapFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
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

}  // namespace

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
