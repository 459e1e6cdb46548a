/*
 * Hands out, one line per call, the lines that GEODWD's request selects. GEODWD resets the request
 * in RegionState: window, thinning distance and countries, or the fixed list when "R13" comes
 * first. Each GEOLIW call then takes the next line, either from the index file or from the fixed
 * list, and converts it to the caller's unit. The index path filters by owner and window, hands
 * each line of most kinds out once, may thin the line and cuts it to the window. The fixed path
 * cuts each line to the window and densifies it. When a source runs out, its walk state is reset
 * and an end line is returned.
 */
#include "map/LineWindow.h"

#include "coords/CoordText.h"
#include "core/Fatal.h"
#include "core/Utilities.h"
#include "files/IndexFile.h"
#include "files/PointFile.h"
#include "geometry/Clipping.h"
#include "geometry/LineCleanup.h"
#include "geometry/Polylines.h"
#include "map/CurrentMap.h"
#include "map/MapOptions.h"

#include <algorithm>
#include <cmath>

namespace geo {

namespace {

std::int32_t fetch(PointFileState& geoPoints, std::int32_t lineId, float* points, std::int32_t capacity)
{
    return readLineById(geoPoints, "GEOLIW", lineId, points, capacity);
}

// The line cut to the request window unless it lies in it; 0 when no point stays in it.
std::int32_t fitToWindow(const Window& w, float* points, std::int32_t capacity, std::int32_t n)
{
    // A line whose bounding window already lies in the request window comes back untouched and
    // uncut.
    if (windowInWindow(boundingWindow(points, n), w))
        return n;
    n = cutOutlineToWindow(1, w, points, capacity, n);
    return GEOPIWF(1, points, std::int16_t(n), w) > 0 ? n : 0;
}

// Mode 0: the next qualifying line of the index file.
RequestLine nextIndexLine(const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
                          const LineRequest& q, LineWalk& walk, float* points, std::int32_t capacity)
{
    for (IndexEntry e; nextMapLine(index, e);) {
        // An empty country list accepts every owner.
        if ((!q.countries.empty() && !contains(q.countries, e.owner)) || !windowsOverlap(entryWindow(e), q.window))
            continue;
        // Lines of kinds I, C, L and R may be handed out more than once; any other kind is
        // remembered by id, so its second index entry is skipped.
        if (std::string_view("ICLR").find(e.kind) == std::string_view::npos) {
            if (contains(walk.handedOut, e.id))
                continue;
            if (std::int32_t(walk.handedOut.size()) >= kMaxHandedOutLines)
                fatalLimit("GEOLIW", "LSTLOK", kMaxHandedOutLines);
            walk.handedOut.push_back(e.id);
        }
        std::int32_t n = fetch(geoPoints, e.id, points, capacity);
        if (e.kind == 'X' && !optionOn(frame, Option::KindXLines))
            continue;
        // A line is thinned only beyond kLeastThinningKm. The thinned copy replaces it only when
        // it has fewer points.
        if (q.distanceKm > kLeastThinningKm) {
            if (n > kLineBufferPoints)
                fatalBlockLimit("GEOLIW", "MAXWRK", kLineBufferPoints, "GEOQ91");
            std::vector<float> thin(2 * std::size_t(n));
            const std::int32_t m = thinLine(q.distanceKm, kThinnedLeastPoints, points, n, thin.data());
            if (m < n) {
                std::copy_n(thin.begin(), 2 * m, points);
                n = m;
            }
        }
        // A line with no point left in the window is skipped, and the walk goes on.
        if ((n = fitToWindow(q.window, points, capacity, n)) > 0)
            return {e.id, n, e.kind, false};
    }
    // The ids are forgotten at the end, so the next walk hands out every line again.
    walk.handedOut.clear();
    return {0, 0, ' ', true};
}

// Mode 1: the next line of the fixed list that reaches the window, densified.
RequestLine nextFixedLine(PointFileState& geoPoints, LineRequest& q, float* points, std::int32_t capacity)
{
    // workCount stays in the request between calls, marking the next fixed line to try.
    while (q.workCount < std::int16_t(q.fixedLines.size())) {
        const std::int32_t id = q.fixedLines[std::size_t(q.workCount++)];
        std::int32_t n = fetch(geoPoints, id, points, capacity);
        // The cheap bounding-window test comes before the cut.
        if (!windowsOverlap(boundingWindow(points, n), q.window) || (n = fitToWindow(q.window, points, capacity, n)) == 0)
            continue;
        densify(0, kRegionStepKm, capacity, points, n);
        return {id, n, ' ', false};
    }
    // Rewinds the list, so the next call starts over.
    q.workCount = 0;
    return {0, 0, ' ', true};
}

}  // namespace

void GEODWD(RegionState& s, IndexFileState& index, const Window& w, float distKm,
            const std::vector<std::string>& codes)
{
    openIndex(index);
    LineRequest& q = s.lineRequest;
    q = LineRequest{};
    q.window = w;
    s.lineRequestArmed = true;
    // Equal or nearly equal east and west mean all longitudes: west = east = 0 becomes -pi to pi.
    if (std::fabs(double(w.east) - double(w.west)) < double(kRadPerSecond)) {
        q.window.west = -kPi;
        q.window.east = kPi;
    }
    q.distanceKm = std::fabs(distKm);
    for (const std::string& given : codes) {
        const std::string code = given == "   " ? "---" : given;
        if (contains(q.countries, code))
            continue;
        if (std::int32_t(q.countries.size()) >= kMaxWindowCountries)
            fatalBlockLimit("GEODWD", "MXCTYW", kMaxWindowCountries, "GEOQ31");
        q.countries.push_back(code);
    }
    // The fixed list is used only when "R13" is the first code given.
    if (!q.countries.empty() && q.countries.front() == "R13") {
        q.fixedFlag = 1;
        q.fixedLines.assign(fixedLineList().begin(), fixedLineList().end());
    }
    // A new request starts a new walk from the rewound index file.
    s.lineWalk.started = true;
    s.lineWalk.handedOut.clear();
}

RequestLine GEOLIW(RegionState& s, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
                   std::int16_t unitCode, float* points, std::int32_t capacity)
{
    // Opens the index on the first call, when GEODWD has not done so.
    if (!s.lineWalk.started) {
        s.lineWalk.started = true;
        openIndex(index);
    }
    const RequestLine r = s.lineRequest.fixedFlag == 1
                              ? nextFixedLine(geoPoints, s.lineRequest, points, capacity)
                              : nextIndexLine(frame, index, geoPoints, s.lineRequest, s.lineWalk, points, capacity);
    // At the end, r.count is 0 and no point is converted.
    convertUnits(unitCode, points, std::int16_t(r.count));
    return r;
}

}  // namespace geo
