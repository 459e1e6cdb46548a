// The library called from a caller's exit handler registered before the caller's first library
// call: it answers as at any other time, and a fatal error there ends the process with its report
// and its failure status, at once.
#include "geolib/tools/MapFileBuilder.h"
#include "support/MapFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using testing_support::fatalOutput;
using testing_support::MapFolder;
using testing_support::messageLine;

TEST(ExitHandler, ACallFromTheCallersExitHandlerAnswersAsAnyOtherAndAFatalThereEndsTheProcessAtOnce)
{
    constexpr int kRuns = 10;  // the state's destruction showed in some runs only
    constexpr std::int32_t kFirstIsland = 1000100;
    const MapFolder maps;
    for (const auto& [name, bytes] : mapfiles::smallMapFiles(kFirstIsland))
        maps.write(name, bytes);
    // The first island's owner, and the second island's line: three points a side, closed.
    const std::string answer = "G00, line 1000101 found with 13 points\n";
    struct Row {
        const char* mode;
        std::string output;
        int status;
    };
    const Row rows[] = {
        {"call", "main: " + answer + "exit handler: " + answer + "the earlier handler ran\n", 0},
        {"fatal", "main: " + answer + "exit handler: " + answer +
                      fatalOutput("GEOMAP", messageLine(" The argument  IVAL  must be 1 or 2")),
         1},
    };
    for (const Row& row : rows) {
        for (int run = 1; run <= kRuns; ++run) {
            const auto r = testing_support::runWithMaps(
                maps,
                [&row] {
                    execl(GEO_EXIT_CALLER, GEO_EXIT_CALLER, row.mode, static_cast<char*>(nullptr));
                    return std::string("could not start " GEO_EXIT_CALLER);
                },
                20);
            EXPECT_EQ(r.output, row.output) << row.mode << ", run " << run;
            EXPECT_TRUE(r.exited) << row.mode << ", run " << run << ": ended by signal " << r.signal;
            EXPECT_EQ(r.status, row.status) << row.mode << ", run " << run;
        }
    }
}
