/*
 * Builds and keeps the current map used by the outline routines: GEOMAP decides whether a circle
 * or window request is already held, otherwise picks a centre and radius and calls GEOSL and then
 * GEOBRD in that order. GEOSL walks the index for area lines and their owners' codes, widening the
 * radius step by step until an area line reaches the map or the search limit is passed. GEOBRD
 * chains the index lines of those owners into rings, keeps each ring that holds an area line as an
 * outline, copies its points (reusing lines already read), splits newly read lines into pieces and
 * cuts outlines to the map window. All results live in the records of CurrentMap, and a full
 * record either ends the process or empties the map and sets rebuildPending so that the next
 * request rebuilds it.
 */
#include "map/CurrentMap.h"

#include "coords/CoordText.h"
#include "core/Fatal.h"
#include "core/FixedText.h"
#include "core/Utilities.h"
#include "files/IndexFile.h"
#include "files/PointFile.h"
#include "geometry/Clipping.h"
#include "geometry/GreatCircle.h"
#include "geometry/LineCleanup.h"
#include "geometry/Polylines.h"
#include "map/LinePairs.h"
#include "map/MapOptions.h"
#include "map/OutlineTrim.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

namespace geo {
namespace {

// A full record ends the process with its report, or, while overflows are quiet, abandons the
// map: no outlines, no pieces, and the next request rebuilds.
void overflow(CurrentMap& map, const FrameState& frame, std::string_view routine, const MapLimit& limit)
{
    MapState& s = map.state;
    // Unless QuietOverflow is on, the error record gets the limit to raise plus the map's centre
    // and range, and fatal ends the run.
    if (!optionOn(frame, Option::QuietOverflow)) {
        ErrorRecord& r = errorRecord();
        toFixed(r.messageLines[0], 60, increaseLine(limit));
        toFixed(r.messageLines[1], 60,
                " CENTER-POINT: " + writeCoordText(s.mapCentre.lon, s.mapCentre.lat, Layout::LatitudeFirst) +
                    "    RANGE:" + rightAligned(s.mapRadius, 8));
        fatal(FatalKind::FreeLines, routine);
    }
    // Quiet case: with no map kind, GEOPIM answers false for every point, and the pending flag
    // makes GEOMAP rebuild even when the request looks held.
    s.rebuildPending = 1;
    s.mapKind = MapKind::None;
    map.outlines.outlineCount = 0;
    map.pieces.pieceCount = 0;
}

// The next entry of a record that holds `count`; none, the overflow handled, when it is full.
std::optional<std::size_t> nextEntry(CurrentMap& map, const FrameState& frame, std::int16_t& count,
                                     std::string_view routine, const MapLimit& limit, const MapLimit& reported)
{
    // The count grows only when an entry is granted, so the index returned is the old count; for
    // example count 3 under a limit of 5 gives entry 3 and leaves count 4. A full record reports
    // `reported`, which may differ from the limit checked.
    if (count >= limit.value) {
        overflow(map, frame, routine, reported);
        return std::nullopt;
    }
    return std::size_t(count++);
}

std::optional<std::size_t> nextEntry(CurrentMap& map, const FrameState& frame, std::int16_t& count,
                                     std::string_view routine, const MapLimit& limit)
{
    return nextEntry(map, frame, count, routine, limit, limit);
}

template <typename T, std::size_t N>
bool holds(const std::array<T, N>& list, std::int32_t count, const T& value)
{
    // Only the first count entries are searched, so stale values beyond the count never match.
    return contains(std::span(list.data(), std::size_t(count)), value);
}


bool isAreaKind(const IndexEntry& e)
{
    // These three island ids are never taken as area lines; every other island is.
    constexpr std::int32_t kLeftOutIslands[] = {1003000, 1002980, 1002990};
    if (e.kind == 'I')
        return std::find(std::begin(kLeftOutIslands), std::end(kLeftOutIslands), e.id) == std::end(kLeftOutIslands);
    return e.kind == 'B' || e.kind == 'C' || e.kind == 'X';
}

double spanOf(const Window& w)
{
    // Eastward width in radians, adding a full turn when the window crosses 180 degrees: west 3.0
    // and east -3.0 give -6.0 + 2π, about 0.28.
    const double d = double(w.east) - w.west;
    return d < 0 ? d + kTwoPi : d;
}

Window spanningAll(Window w)
{
    // A window wider than kFullSpan is widened to every longitude.
    if (spanOf(w) > kFullSpan) {
        w.west = -kPi;
        w.east = kPi;
    }
    return w;
}

// The window around both, its west and east compared on a longitude scale that runs on
// across 180 degrees from a's west edge.
Window windowUnion(const Window& a, const Window& b)
{
    // b's west is moved onto a scale that starts at a's west, so a b that lies across 180 degrees
    // from a still extends it eastward.
    const double bWest = a.west + wrapLongitude(double(b.west) - a.west);
    const double west = std::min(double(a.west), bWest);
    const double east = std::max(a.west + spanOf(a), bWest + spanOf(b));
    const float south = std::min(a.south, b.south), north = std::max(a.north, b.north);
    // A union that reaches too far round the globe takes all longitudes.
    if (east - west > kFullSpan)
        return {-kPi, south, kPi, north};
    return {float(wrapLongitude(west)), south, float(wrapLongitude(east)), north};
}

bool inRange(const MapState& s, Point p, std::int32_t radiusKm)
{
    // A circle map measures great-circle distance from its centre; any other kind tests the map
    // window.
    if (s.mapKind == MapKind::Circle)
        return distanceKm(s.mapCentre, p) <= float(radiusKm);
    return pointInWindow(p, s.mapWindow);
}

// One pass over the index: the lines and administrations near the map. False when a record
// overflowed.
bool takeAreaLines(CurrentMap& map, const FrameState& frame, IndexFileState& index, std::int32_t radiusKm, bool& found)
{
    MapState& s = map.state;
    AreaLineRecord& a = map.areas;
    const bool circle = s.mapKind == MapKind::Circle;
    const bool restricted = optionOn(frame, Option::RestrictSymbol);
    openIndex(index);
    IndexEntry e;
    while (nextMapLine(index, e)) {
        const Window w = entryWindow(e);
        // An entry is skipped when its window misses the map window or, on a circle map, lies
        // farther than the radius from the centre.
        if (!windowsOverlap(w, s.mapWindow) || (circle && !nearWindow(w, s.mapCentre, float(radiusKm))))
            continue;
        const Symbol owner = toSymbol(e.owner);
        // With RestrictSymbol on, only lines owned by the restrict symbol are taken.
        if (restricted && owner != s.restrictSymbol)
            continue;
        const bool listed = isPairLine(e.id);
        // Kind 'L' lines count only when enabled and listed in the pair table; other lines must be
        // of an area kind.
        const bool kindL = e.kind == 'L' && s.kindLLinesOn != 0 && listed;
        if (!kindL && !isAreaKind(e))
            continue;
        // Kind 'L' lines are taken even when already listed; any other line is taken once.
        if (kindL || !holds(a.areaLines, a.areaLineCount, e.id)) {
            // The area-line limit is checked, but when the map-code record is already full that
            // limit is the one reported.
            const auto line = nextEntry(map, frame, a.areaLineCount, "GEOSL", kAreaLinesLimit,
                                        a.mapCodeCount >= kMaxMapCodes ? kMapCodesLimit : kAreaLinesLimit);
            if (!line)
                return false;
            a.areaLines[*line] = e.id;
            if (kindL)
                s.holdsKindLLine = 1;
            else if (listed)
                s.holdsPairLine = 1;
            // Only the first ordinary area line with an end in range sets found; once true it
            // stays true for the pass.
            if (!kindL && !found && !listed) {
                const auto ends = entryEnds(e);
                found = inRange(s, ends[0], radiusKm) || inRange(s, ends[1], radiusKm);
            }
        }
        // The owner is recorded once, even for an entry whose line was already listed.
        if (!holds(a.mapCodes, a.mapCodeCount, owner)) {
            const auto code = nextEntry(map, frame, a.mapCodeCount, "GEOSL", kMapCodesLimit);
            if (!code)
                return false;
            a.mapCodes[*code] = owner;
        }
    }
    return true;
}

// True when a point of an area line lies in range: every tenth point on a circle map.
bool areaLineInRange(CurrentMap& map, PointFileState& geoPoints, std::int32_t radiusKm)
{
    const MapState& s = map.state;
    // On a circle map only points 0, 10, 20 and so on are tested, which keeps long lines cheap.
    const std::int32_t step = s.mapKind == MapKind::Circle ? 10 : 1;
    for (std::int32_t k = 0; k < map.areas.areaLineCount; ++k) {
        const std::int32_t id = map.areas.areaLines[std::size_t(k)];
        // Pair-table lines are skipped here and never decide that the map reaches an area line.
        if (isPairLine(id))
            continue;
        const std::int32_t n = readLineById(geoPoints, "GEOSL", id, map.lineBuffer.data(), kLineBufferPoints);
        for (std::int32_t i = 0; i < n; i += step) {
            if (inRange(s, pointOf(map.lineBuffer.data(), i), radiusKm))
                return true;
        }
    }
    return false;
}

// The lines of the rings of the map's administrations; a ring that holds an area line
// becomes an outline.
class RingCollector {
public:
    RingCollector(CurrentMap& map, const FrameState& frame, IndexFileState& index)
        : m_map(map), m_frame(frame), m_index(index)
    {
    }

    bool run()
    {
        // Each ring is a chain of index entries: secondNumber names the next line, and the chain
        // closes when it names the first line again. Entries whose owner is not a map code are
        // ignored.
        openIndex(m_index);
        IndexEntry e;
        while (nextMapLine(m_index, e)) {
            const Symbol owner = toSymbol(e.owner);
            if (!holds(m_map.areas.mapCodes, m_map.areas.mapCodeCount, owner))
                continue;
            // An entry naming itself is a ring of one line.
            const bool single = e.secondNumber == e.id;
            if (m_open) {
                // The chain goes on only with the same owner, the expected next id and an entry
                // that is not itself a whole ring.
                if (owner == m_owner && e.id == m_next && !single) {
                    if (!append(e))
                        return false;
                    if (e.secondNumber == m_firstId) {
                        if (!close())
                            return false;
                    } else {
                        m_next = e.secondNumber;
                    }
                    continue;
                }
                drop();  // a broken chain; the entry that broke it starts afresh
            }
            // A new chain starts at the current end of the ring-line record, so dropping it later
            // just rolls the count back.
            m_open = true;
            m_start = m_map.rings.ringLineCount;
            m_owner = owner;
            m_firstId = e.id;
            m_next = e.secondNumber;
            // A one-line ring is closed at once.
            if (!append(e) || (single && !close()))
                return false;
        }
        // A chain still open when the index ends never closed, so its lines are removed.
        if (m_open)
            drop();
        return true;
    }

private:
    bool append(const IndexEntry& e)
    {
        RingLineRecord& r = m_map.rings;
        const auto k = nextEntry(m_map, m_frame, r.ringLineCount, "GEOBRD", kRingLinesLimit);
        if (!k)
            return false;
        // The line's direction flag and kind are stored with it for OutlineReader.
        r.ringLineId[*k] = e.id;
        r.ringDirection[*k] = e.flag;
        r.ringKind[*k] = e.kind;
        return true;
    }

    void drop()
    {
        m_map.rings.ringLineCount = m_start;
        m_open = false;
    }

    bool close()
    {
        RingLineRecord& r = m_map.rings;
        OutlineRecord& o = m_map.outlines;
        const AreaLineRecord& a = m_map.areas;
        const auto first = r.ringLineId.begin() + m_start, last = r.ringLineId.begin() + r.ringLineCount;
        // A ring becomes an outline only if at least one of its lines was chosen as an area line
        // by GEOSL.
        const bool used = std::any_of(first, last, [&](std::int32_t id) { return holds(a.areaLines, a.areaLineCount, id); });
        if (!used) {
            drop();
            return true;
        }
        m_open = false;
        const auto k = nextEntry(m_map, m_frame, o.outlineCount, "GEOBRD", kOutlinesLimit);
        if (!k)
            return false;
        o.outlineSymbol[*k] = m_owner;
        o.ringFirst[*k] = std::int16_t(m_start + 1);
        o.ringLast[*k] = r.ringLineCount;
        // Pair marks start cleared for each new outline.
        o.outlinePairMarks[*k] = {0, 0};
        return true;
    }

    CurrentMap& m_map;
    const FrameState& m_frame;
    IndexFileState& m_index;
    bool m_open = false;
    std::int16_t m_start = 0;
    Symbol m_owner{};
    std::int32_t m_firstId = 0, m_next = 0;
};

// The points and pieces of the outlines, outline by outline, line by line.
class OutlineReader {
public:
    OutlineReader(CurrentMap& map, const FrameState& frame, PointFileState& geoPoints)
        : m_map(map), m_frame(frame), m_points(geoPoints)
    {
    }

    bool run()
    {
        for (std::int16_t k = 0; k < m_map.outlines.outlineCount; ++k) {
            if (!readOutline(k))
                return false;
        }
        return true;
    }

private:
    bool readOutline(std::int16_t k)
    {
        OutlineRecord& o = m_map.outlines;
        const RingLineRecord& r = m_map.rings;
        // Outline point ranges are 1-based; this outline starts just past the points already
        // written.
        const std::int32_t start = m_outlineEnd + 1;
        for (std::int32_t j = o.ringFirst[k]; j <= o.ringLast[k]; ++j) {
            const auto ring = std::size_t(j - 1);
            const std::int32_t id = r.ringLineId[ring];
            const char direction = r.ringDirection[ring];
            // Coast and island lines are always read anew; any other line already read for an
            // earlier outline is copied from that outline's points, since neighbouring
            // administrations share it.
            const bool coast = r.ringKind[ring] == 'C' || r.ringKind[ring] == 'I';
            const auto* readBegin = o.readLineId.begin();
            const auto* readEnd = readBegin + o.readLineCount;
            const auto* shared = coast ? readEnd : std::find(readBegin, readEnd, id);
            const float* source = nullptr;
            std::int32_t n = 0;
            bool forward = true;
            if (shared != readEnd) {
                const auto s = std::size_t(shared - readBegin);
                source = o.outlinePoints.data() + 2 * (o.readFirst[s] - 1);
                n = o.readLast[s] - o.readFirst[s] + 1;
                // A shared line is copied backward when this ring runs it in the opposite
                // direction to the earlier read.
                forward = direction == o.readDirection[s];
                PieceRecord& p = m_map.pieces;
                // Pieces already cut from the shared line are marked as also bordering this
                // outline, 1-based.
                for (std::int32_t i = 0; i < p.pieceCount; ++i) {
                    if (p.pieceLineId[std::size_t(i)] == id)
                        p.pieceCode2[std::size_t(i)] = std::int16_t(k + 1);
                }
            } else {
                if (!readNewLine(k, id, coast, n))
                    return false;
                source = m_map.lineBuffer.data();
                // A newly read line runs forward when its direction flag is '1'.
                forward = direction == '1';
            }
            // From the second ring line on, a first point equal to the outline's last point is
            // dropped so the joint is not written twice.
            if (j > o.ringFirst[k] && m_outlineEnd >= start && n > 0) {
                const Point firstCopied = pointOf(source, forward ? 0 : n - 1);
                if (samePoint(pointOf(o.outlinePoints.data(), m_outlineEnd - 1), firstCopied))
                    --m_outlineEnd;
            }
            // The check comes after the joint point is dropped, so a line that fits only once it
            // is dropped is still accepted.
            if (m_outlineEnd + n > kMaxOutlinePoints) {
                overflow(m_map, m_frame, "GEOBRD", kOutlinePointsLimit);
                return false;
            }
            // Only a newly read line is recorded, with the 1-based range its points take in the
            // outline points, so later outlines can reuse it.
            if (shared == readEnd) {
                const auto s = nextEntry(m_map, m_frame, o.readLineCount, "GEOBRD", kReadLinesLimit);
                if (!s)
                    return false;
                o.readLineId[*s] = id;
                o.readFirst[*s] = std::int16_t(m_outlineEnd + 1);
                o.readLast[*s] = std::int16_t(m_outlineEnd + n);
                o.readDirection[*s] = direction;
            }
            float* target = o.outlinePoints.data() + 2 * m_outlineEnd;
            (forward ? copyPointsForward : copyPointsBackward)(source, target, n);
            m_outlineEnd += n;
        }
        o.outlineFirst[std::size_t(k)] = std::int16_t(start);
        o.outlineLast[std::size_t(k)] = std::int16_t(m_outlineEnd);
        return true;
    }

    // Reads a line into the line buffer, thins it on a restricted map and adds its pieces.
    bool readNewLine(std::int16_t k, std::int32_t id, bool coast, std::int32_t& n)
    {
        MapState& s = m_map.state;
        float* buffer = m_map.lineBuffer.data();
        // The line is read by id and cut to the map window; its points land in the line buffer.
        const MapLine line = GEOMLIN(m_points, fromSymbol(m_map.outlines.outlineSymbol[std::size_t(k)]), s.mapWindow,
                                     buffer, kLineBufferPoints, id);
        // A ring line missing from the point file ends the run.
        if (!line.found)
            fatalMissingLine("GEOBRD", id);
        n = line.count;
        // Status 0 means the line lies outside the map and only its two ends are kept, so it gives
        // no pieces.
        if (line.status == 0)
            return true;
        // With RestrictSymbol on and room left, the line is copied to the unused tail of the
        // outline points and thinned from there back into the buffer; n becomes the thinned count.
        if (optionOn(m_frame, Option::RestrictSymbol) && m_outlineEnd + n <= kMaxOutlinePoints) {
            float* copy = m_map.outlines.outlinePoints.data() + 2 * m_outlineEnd;
            copyPointsForward(buffer, copy, n);
            n = thinLine(kThinToleranceKm, kThinLeastPoints, copy, n, buffer);
        }
        return addPieces(k, id, coast, line, n);
    }

    // Pieces of at most 126 points, neighbours sharing a point.
    bool addPieces(std::int16_t k, std::int32_t id, bool coast, const MapLine& line, std::int32_t n)
    {
        // A short enough line is one whole piece.
        if (n <= kMaxPiecePointsEach)
            return addPiece(k, id, coast, line, 1, n, true);
        // Say the limit is 126 and n is 300: 2 pieces would need a step of 150, so 3 pieces of
        // step 100 are used, rest is 0, and the pieces run 1 to 101, 101 to 201 and 201 to 300.
        std::int32_t pieces = n / kMaxPiecePointsEach;
        std::int32_t step = n / pieces;
        if (step > kMaxPiecePointsEach) {
            ++pieces;
            step = n / pieces;
        }
        const std::int32_t rest = n - step * pieces;
        // With a remainder the step grows by one, and pieces from the rest-th on advance one point
        // less; the last piece always ends at n.
        if (rest > 0)
            ++step;
        std::int32_t start = 1;
        for (std::int32_t m = 1; m <= pieces; ++m) {
            const std::int32_t end = m == pieces ? n : start + (rest > 0 && m >= rest ? step - 1 : step);
            if (!addPiece(k, id, coast, line, start, end, false))
                return false;
            // The next piece starts on this piece's last point, so neighbours share it.
            start = end;
        }
        return true;
    }

    bool addPiece(std::int16_t k, std::int32_t id, bool coast, const MapLine& line, std::int32_t a, std::int32_t b,
                  bool whole)
    {
        const float* buffer = m_map.lineBuffer.data();
        const Window& mapWindow = m_map.state.mapWindow;
        // Indexes here are 1-based point numbers in the line buffer.
        const auto in = [&](std::int32_t i) { return pointInWindow(pointOf(buffer, i - 1), mapWindow); };
        // Status 1 is a line that was cut at the map window; leading and trailing points are
        // trimmed only while both a point and its neighbour lie outside.
        if (line.status == 1 && b > a) {
            // Ends outside the map go, down to a two-point piece.
            while (!in(a) && !in(a + 1)) {
                if (++a == b) {
                    --a;
                    break;
                }
            }
            while (!in(b) && !in(b - 1)) {
                if (--b == a) {
                    ++b;
                    break;
                }
            }
        }
        PieceRecord& p = m_map.pieces;
        const std::int32_t count = b - a + 1;
        // The piece-point limit is checked only while the piece record has room; otherwise
        // nextEntry reports the piece limit instead.
        if (p.pieceCount < kMaxPieces && m_pieceEnd + count > kMaxPiecePoints) {
            overflow(m_map, m_frame, "GEOBRD", kPiecePointsLimit);
            return false;
        }
        const auto slot = nextEntry(m_map, m_frame, p.pieceCount, "GEOBRD", kPiecesLimit);
        if (!slot)
            return false;
        const std::size_t i = *slot;
        p.pieceLineId[i] = id;
        p.pieceFirst[i] = std::int16_t(m_pieceEnd + 1);
        p.pieceLast[i] = std::int16_t(m_pieceEnd + count);
        // A whole line lying fully inside the map (status 2) keeps the window GEOMLIN computed;
        // any other piece gets the window of its own points.
        p.pieceWindow[i] = whole && line.status == 2 ? line.window : boundingWindow(buffer + 2 * (a - 1), count);
        p.pieceCoastFlag[i] = coast ? '1' : '0';
        // Code1 is the 1-based outline that read the line; code2 stays 0 until a later outline
        // shares it.
        p.pieceCode1[i] = std::int16_t(k + 1);
        p.pieceCode2[i] = 0;
        copyPointsForward(buffer + 2 * (a - 1), p.piecePoints.data() + 2 * m_pieceEnd, count);
        m_pieceEnd += count;
        return true;
    }

    CurrentMap& m_map;
    const FrameState& m_frame;
    PointFileState& m_points;
    std::int32_t m_outlineEnd = 0;  // points used in outlinePoints
    std::int32_t m_pieceEnd = 0;    // and in piecePoints
};

// Outlines reaching beyond the map are cut at its window.
void clipOutlines(CurrentMap& map)
{
    OutlineRecord& o = map.outlines;
    const Window& w = map.state.mapWindow;
    float* points = o.outlinePoints.data();
    for (std::size_t k = 0; k < std::size_t(o.outlineCount); ++k) {
        std::int32_t first = o.outlineFirst[k], last = o.outlineLast[k];
        // An outline already inside the map window is left whole.
        o.outlineWindow[k] = boundingWindow(points + 2 * (first - 1), last - first + 1);
        if (windowInWindow(o.outlineWindow[k], w))
            continue;
        float* outline = points + 2 * (first - 1);
        // GEOCUT cuts the outline in place and returns its new count, so last is moved to match
        // before GEOTRIM.
        last = first + GEOCUT(1, w, outline, last - first + 1, outline) - 1;
        GEOTRIM(w, points, first, last);
        o.outlineFirst[k] = std::int16_t(first);
        o.outlineLast[k] = std::int16_t(last);
        // The window is recomputed over whatever range is left after trimming.
        o.outlineWindow[k] = boundingWindow(points + 2 * (first - 1), last - first + 1);
    }
}

template <typename T, std::size_t N>
void numberInOrder(std::array<T, N>& list, std::int32_t count)
{
    // Entries are numbered 1 to count in order.
    for (std::int32_t i = 0; i < count; ++i)
        list[std::size_t(i)] = T(i + 1);
}

// The window request's outline, with the mid-points of its south and north edges (or a pole
// where such a point falls outside the window's longitudes), and the window around them.
struct BulgedWindow {
    std::array<float, 2 * 9> points{};
    std::int32_t count = 0;
    Window window{};
};

BulgedWindow bulged(const Window& w)
{
    BulgedWindow b;
    // The outline points come first, and the two edge mid-points follow them, all within the room
    // for 9 points.
    b.count = windowOutline(w, b.points.data());
    for (const float lat : {w.south, w.north}) {
        const Point a{w.west, lat}, e{w.east, lat};
        const DistanceAzimuth da = distanceAzimuth(a, e);
        // The great-circle mid-point between an edge's corners bows toward the pole, so it can lie
        // beyond the edge's latitude.
        Point mid = destination(a, da.distanceKm / 2, da.azimuthDeg);
        // Testing with the south latitude checks only the mid-point's longitude against the
        // window.
        if (!pointInWindow({mid.lon, w.south}, w))
            mid = lat < 0 ? Point{w.west, -kHalfPi} : Point{w.east, kHalfPi};
        setPoint(b.points.data(), b.count++, mid);
    }
    b.window = boundingWindow(b.points.data(), b.count);
    // The bounding window keeps the request's own longitudes; only its latitudes grow.
    b.window.west = w.west;
    b.window.east = w.east;
    return b;
}

bool holdsCircle(const MapState& s, Point p, std::int32_t d)
{
    // On a circle map the request circle must fit inside the radius less kHeldMarginKm.
    if (s.mapKind == MapKind::Circle)
        return distanceKm(s.mapCentre, p) + float(d) <= float(s.mapRadius - kHeldMarginKm);
    if (s.mapKind == MapKind::Window)
        return d <= 0 ? pointInWindow(p, s.mapWindow) : windowInWindow(circleWindow(p, float(d)), s.mapWindow);
    // No other map kind holds anything, so such a request always rebuilds.
    return false;
}

bool holdsWindow(const MapState& s, const BulgedWindow& b)
{
    if (s.mapKind == MapKind::Circle) {
        for (std::int32_t i = 0; i < b.count; ++i) {
            // Every bulged outline point must lie within the radius, the edge mid-points included.
            if (distanceKm(s.mapCentre, pointOf(b.points.data(), i)) > float(s.mapRadius))
                return false;
        }
        return true;
    }
    return s.mapKind == MapKind::Window && windowInWindow(b.window, s.mapWindow);
}

// The largest circle about the window's centre that lies in the window, at least 1 km.
std::int32_t radiusInside(const Window& w, Point centre)
{
    // Held to the sphere, so that the search below stays short whatever the window.
    auto wholeKm = [](double km) { return km > 0 ? std::int32_t(std::min(km, double(kFarKm))) : 0; };
    // The north distance is the latitude gap as an arc, and the east distance runs along the
    // centre's latitude; the smaller starts a search that drops 1 km at a time until the circle's
    // window fits.
    const std::int32_t r1 = wholeKm(std::fabs(double(w.north) - centre.lat) * kEarthRadiusKm);
    const std::int32_t r2 = wholeKm(distanceKm(centre, {w.east, centre.lat}));
    std::int32_t radius = std::max(std::min(r1, r2), 1);
    while (radius > 1 && !windowInWindow(circleWindow(centre, float(radius)), w))
        --radius;
    return radius;
}

}  // namespace

Window entryWindow(const IndexEntry& e)
{
    return windowOf(e.window.data());
}

std::array<Point, 2> entryEnds(const IndexEntry& e)
{
    // The entry's data holds two ends, each as longitude then latitude in 32-bit reals.
    const std::vector<unsigned char> bytes(e.data.begin(), e.data.end());
    ByteReader in(bytes);
    std::array<Point, 2> ends{};
    for (Point& p : ends) {
        p.lon = in.real32();
        p.lat = in.real32();
    }
    return ends;
}

void GEOMAP(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints,
            std::int32_t kind, const float* place, std::int32_t dist)
{
    MapState& s = map.state;
    // Once a map has been built, FrozenMap makes every later request keep it.
    if (s.mapGeneration != 0 && optionOn(frame, Option::FrozenMap))
        return;
    Point centre{};
    std::int32_t radius = 0;
    // A place that is no place (NaN or infinite) makes no map: the current one stays.
    auto finite = [place](int values) { return std::all_of(place, place + values, [](float v) { return std::isfinite(v); }); };
    if (kind == std::int32_t(MapKind::Circle)) {
        if (!finite(2))
            return;
        const Point p = pointOf(place, 0);
        // The distance is widened before taking its absolute value, so the most negative int32
        // does not overflow, then capped at kWidestMapKm.
        const auto d = std::int32_t(std::min<std::int64_t>(std::llabs(std::int64_t(dist)), kWidestMapKm));
        // A request the current map already holds is served as it is unless a rebuild is pending.
        if (holdsCircle(s, p, d) && s.rebuildPending == 0)
            return;
        centre = p;
        radius = std::max(d + kMapMarginKm, kSmallestMapKm);
    } else if (kind == std::int32_t(MapKind::Window)) {
        if (!finite(4))
            return;
        const BulgedWindow b = bulged(windowOf(place));
        if (holdsWindow(s, b) && s.rebuildPending == 0)
            return;
        Window wide = b.window;
        widenWindow(0, kMapWindowMarginSeconds, wide);
        centre = windowCentre(wide);
        // The window is stored before GEOSL because on a window map GEOSL joins its search square
        // to the stored window.
        radius = radiusInside(wide, centre);
        s.mapWindow = wide;
    } else {
        // Any kind other than circle or window is fatal.
        fatalMessage("GEOMAP", " The argument  IVAL  must be 1 or 2");
    }
    // The kind is set before GEOSL, which uses it to choose between circle and window tests.
    s.mapKind = MapKind(kind);
    s.rebuildPending = 0;
    GEOSL(map, frame, index, geoPoints, centre, radius);
    GEOBRD(map, frame, index, geoPoints);
}

void GEOINM(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints, Point p,
            std::int32_t dist)
{
    const float place[2] = {p.lon, p.lat};
    GEOMAP(map, frame, index, geoPoints, std::int32_t(MapKind::Circle), place, dist);
}

void GEOSL(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints, Point centre,
           std::int32_t radiusKm)
{
    MapState& s = map.state;
    AreaLineRecord& a = map.areas;
    s.mapCentre = centre;
    // Every try runs at least once; any later radius at or past kMapSearchLimitKm ends the search
    // with no codes, so GEOBRD builds nothing.
    for (std::int32_t r = radiusKm;; r += kMapSearchStepKm) {
        if (r >= kMapSearchLimitKm && r != radiusKm) {
            a.areaLineCount = 0;
            a.mapCodeCount = 0;
            return;
        }
        s.mapRadius = std::int16_t(r);
        a.areaLineCount = 0;
        a.mapCodeCount = 0;
        s.holdsPairLine = 0;
        s.holdsKindLLine = 0;
        // Each try counts as a new map generation and starts its records and flags afresh.
        ++s.mapGeneration;
        const Window square = circleWindow(centre, float(r));
        // A window map's window only grows from try to try, as each new square is joined to the
        // stored window.
        s.mapWindow = spanningAll(s.mapKind == MapKind::Circle ? square : windowUnion(s.mapWindow, square));
        bool found = false;
        // An overflow leaves no codes, so GEOBRD builds nothing.
        if (!takeAreaLines(map, frame, index, r, found)) {
            a.areaLineCount = 0;
            a.mapCodeCount = 0;
            return;
        }
        // The search stops when an area line's end, or one of its points, is in range.
        if (found || areaLineInRange(map, geoPoints, r))
            return;
    }
}

void GEOBRD(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints)
{
    map.outlines.outlineCount = 0;
    map.outlines.readLineCount = 0;
    map.rings.ringLineCount = 0;
    map.pieces.pieceCount = 0;
    // No codes, or a pending rebuild after an overflow, leave the map empty.
    if (map.areas.mapCodeCount == 0 || map.state.rebuildPending != 0)
        return;
    if (!RingCollector(map, frame, index).run() || map.outlines.outlineCount == 0)
        return;
    // The pair table looks at the outlines' ring lines: no line is read yet.
    std::int16_t unused = 0;
    // The pair table is looked at only when GEOSL met lines of that sort.
    if (map.state.holdsPairLine != 0)
        GEOLNPR(map, 2, 0, unused);
    if (map.state.holdsKindLLine != 0)
        GEOLNPR(map, 3, 0, unused);
    // An overflow while reading leaves the outlines already cleared by overflow.
    if (!OutlineReader(map, frame, geoPoints).run())
        return;
    clipOutlines(map);
    numberInOrder(map.outlines.outlineSeq, map.outlines.outlineCount);
    numberInOrder(map.pieces.pieceSeq, map.pieces.pieceCount);
}

std::string increaseLine(const MapLimit& limit)
{
    // The message names the limit, its value right-aligned to the limit's width, and the record
    // that holds it.
    return " INCREASE  " + std::string(limit.name) + "/" + rightAligned(limit.value, limit.width) + "/  IN " +
           std::string(limit.record);
}

MapLine GEOMLIN(PointFileState& geoPoints, std::string_view symbol, const Window& w, float* points,
                std::int32_t capacity, std::int32_t lineId)
{
    MapLine line;
    const LineFetch f = readLine(geoPoints, std::int32_t(FetchMode::ById), points, capacity, lineId);
    // A line that cannot be read comes back with found false and nothing else set.
    if (!f.flag)
        return line;
    line.found = true;
    line.count = f.count;
    if (f.count < 1)
        return line;  // a line without points adds nothing
    line.window = boundingWindow(points, f.count);
    if (windowsOverlap(line.window, w)) {
        // A line fully inside the window is left untouched, with status 2.
        if (windowInWindow(line.window, w)) {
            line.status = 2;
            return line;
        }
        line.count = GEOCUT(1, w, points, line.count, points);
        const std::int32_t cut = line.count;
        // GEOPWC may change the point count; when it does the line is cut again and counts as
        // status 1, otherwise GEOPIWF decides between 1 and 0.
        GEOPWC(w, points, capacity, line.count);
        if (line.count != cut) {
            line.count = GEOCUT(1, w, points, line.count, points);
            line.status = 1;
        } else {
            // The count is clamped to what an int16 holds.
            line.status = GEOPIWF(1, points, std::int16_t(std::min(line.count, 32767)), w) != 0 ? 1 : 0;
        }
        return line;
    }
    // Outside: the two ends stand for the line.
    line.status = 0;
    // The last point moves into the second slot, so the line's two ends stand for it.
    setPoint(points, 1, pointOf(points, f.count - 1));
    line.count = 2;
    // On a normal window, for "RUS" only, both ends are shifted a full turn: listed lines eastward
    // when the window's east is positive, any other line westward when it is not.
    if (isNormal(w) && symbol == "RUS") {
        constexpr std::int32_t kEastwardLines[] = {5000831, 5000802, 5000811};
        const bool eastward =
            std::find(std::begin(kEastwardLines), std::end(kEastwardLines), lineId) != std::end(kEastwardLines);
        const float shift = eastward ? (w.east > 0 ? kTwoPi : 0.0f) : (w.east <= 0 ? -kTwoPi : 0.0f);
        points[0] = float(double(points[0]) + shift);
        points[2] = float(double(points[2]) + shift);
    }
    return line;
}

bool requestInMap(const CurrentMap& map, std::int32_t kind, const float* place, std::int32_t dist)
{
    const Window& mapWindow = map.state.mapWindow;
    if (kind == std::int32_t(MapKind::Circle)) {
        const float d = float(std::min<std::int64_t>(std::llabs(std::int64_t(dist)), kWidestMapKm));
        // A circle request counts as inside when its window, widened by kRequestMarginKm, fits the
        // map window.
        return windowInWindow(circleWindow(pointOf(place, 0), d + kRequestMarginKm), mapWindow);
    }
    return windowInWindow(windowOf(place), mapWindow);
}

bool GEOPIM(const CurrentMap& map, Point p)
{
    const MapState& s = map.state;
    // On a circle map a point counts as inside within the radius; on a window map, within the
    // window; with no map, never.
    if (s.mapKind == MapKind::Circle)
        return float(s.mapRadius) >= distanceKm(p, s.mapCentre);
    return s.mapKind == MapKind::Window && pointInWindow(p, s.mapWindow);
}

}  // namespace geo
