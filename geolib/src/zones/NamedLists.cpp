/*
 * Reads the named lists of the second point file: the directory line gives each list's first line
 * and line count, and each list line is cut into fixed-size entries of outline line id, point
 * count and packed name. forEachEntry walks those entries in file order for AP27AER, which lists
 * the areas of a kind or fetches one by name, and for CIRAFZL, which finds a zone by the number at
 * the front of its name. CIRAFZP instead loads every CIRAF outline once into the state's zones and
 * tests the point against them. Every list read reuses the state's line buffer, so a span it
 * returns holds only until the next read; entries are copied out before use.
 */
#include "zones/NamedLists.h"

#include "coords/CoordText.h"
#include "core/Fatal.h"
#include "files/PointFile.h"
#include "geometry/PointInPolygon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <span>

namespace geo {
namespace {

// Listed counts are capped at this before they size any buffer or read.
constexpr std::int32_t kLinePointLimit = 32767;  // a line's point count is a 2-byte number

// Sizes `v` to n elements; false when the memory cannot be had.
template <typename T>
bool allocate(NamedListState& s, std::vector<T>& v, std::size_t n)
{
    // The counter counts down on each call; the call that brings it to 0 fails, and later calls do
    // not, because it stays at 0. With n = 2 the first call succeeds and the second fails.
    std::int32_t& failing = s.failingAllocation;
    if (failing > 0 && --failing == 0)
        return false;
    try {
        // Replaces the contents with n value-initialized elements; a failed allocation or an
        // oversized n throws and is reported as false.
        v.assign(n, T{});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Whole numbers are stored x 1e-7 and read back without their sign.
std::int32_t whole(float stored)
{
    // NaN reads as 0, and values past the int32 range are clamped before rounding; the sign is
    // dropped, so a stored -4.2e-6 reads as 42.
    const double v = std::fabs(double(stored)) * kZoneScale;
    return std::isnan(v) ? 0 : std::int32_t(std::lround(std::min(v, double(std::numeric_limits<std::int32_t>::max()))));
}

// A line of GEOPNT12.BIN in radians; the buffer holds zeros past its points, so that an entry
// cut short reads blanks and zeros. A missing line is a fatal error of the routine.
std::span<const float> readListLine(NamedListState& s, PointFileState& geoPoints2, std::string_view routine,
                                    std::int32_t id)
{
    std::vector<float>& buffer = s.lineBuffer;
    // Zero-fills the whole buffer on every call, not only the n points read, so entryAt can read
    // past the span's end into zeros.
    buffer.assign(2 * std::size_t(kLineBufferPoints), 0.0f);
    const std::int32_t n = readLineById(geoPoints2, routine, id, buffer.data(), kLineBufferPoints);
    return {buffer.data(), 2 * std::size_t(n)};
}

struct NamedEntry {
    std::int32_t lineId;
    std::int32_t pointCount;
    std::string name;  // 18 characters
};

std::int32_t entryCount(std::span<const float> line)
{
    // Two points are added before dividing, so a last entry that is short by up to two points
    // still counts. With four-point entries, a line of 10 points gives (10 + 2) / 4 = 3 entries,
    // the third reading its missing name points as zeros.
    return std::int32_t((line.size() / 2 + 2) / kListEntryPoints);
}

NamedEntry entryAt(std::span<const float> line, std::int32_t k)
{
    // An entry's first point holds the outline's line id and point count. The name follows in
    // kListNameLength / 3 floats, three characters to a float.
    const float* e = line.data() + 2 * kListEntryPoints * std::size_t(k);
    float text[kListNameLength / 3];
    std::copy_n(e + 2, std::size(text), text);
    std::string name(kListNameLength, ' ');
    packReals(1, std::int32_t(std::size(text)), text, name.data());
    return {whole(e[0]), whole(e[1]), name};
}

// Calls `visit` for each entry of the list's lines in order until it returns false.
template <typename Visit>
void forEachEntry(NamedListState& s, PointFileState& geoPoints2, std::string_view routine, const ListRange& list,
                  Visit visit)
{
    // The bound is computed in 64 bits so that firstLine + lineCount cannot overflow.
    for (std::int64_t id = list.firstLine; id < std::int64_t(list.firstLine) + list.lineCount; ++id) {
        const std::span<const float> line = readListLine(s, geoPoints2, routine, std::int32_t(id));
        for (std::int32_t k = 0; k < entryCount(line); ++k) {
            // A false return ends the whole walk, not just the current line.
            if (!visit(entryAt(line, k)))
                return;
        }
    }
}

// Point `which` (from 1) of the directory, line 3; false when the line has fewer points.
bool directoryPoint(NamedListState& s, PointFileState& geoPoints2, std::string_view routine, int which, ListRange& out)
{
    // Each directory point holds one list's first line and line count. Point `which` takes floats
    // 2 * which - 2 and 2 * which - 1, so which = 2 reads floats 2 and 3.
    const std::span<const float> line = readListLine(s, geoPoints2, routine, kListDirectoryLine);
    if (line.size() < 2 * std::size_t(which))
        return false;
    out = {whole(line[2 * std::size_t(which) - 2]), whole(line[2 * std::size_t(which) - 1])};
    return true;
}

// The CIRAF zone number of a name: its first characters read as a whole number.
bool zoneNumber(std::string_view name, std::int32_t& number)
{
    std::string_view text = name.substr(0, kCirafNumberLength);
    // An all-blank field trims to empty: find_first_not_of gives npos, which min turns into the
    // field's length, and find_last_not_of + 1 wraps npos to 0.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole trimmed text must parse, and a leading '-' is accepted. "  12  " gives 12; "12a"
    // and an empty field fail.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool readCirafList(NamedListState& s, PointFileState& geoPoints2, std::string_view routine)
{
    // Only a successful read is cached, so after a failure the next call reads the directory
    // again.
    if (!s.cirafListRead)
        s.cirafListRead = directoryPoint(s, geoPoints2, routine, kCirafDirectoryPoint, s.cirafList);
    return s.cirafListRead;
}

// CIRAFZP's zones from the list and their outlines; the status of a failure.
std::int32_t prepareZones(NamedListState& s, PointFileState& geoPoints2)
{
    constexpr std::string_view kRoutine = "CIRAFZP";
    CirafZones& z = s.zones;
    // Clearing the zones first means a retry after a failure starts from empty arrays.
    z = CirafZones{};
    ListRange list;
    if (!directoryPoint(s, geoPoints2, kRoutine, kCirafDirectoryPoint, list))
        return 1;
    std::size_t zoneCount = 0;
    // Only the last list line is read here; every earlier line is taken to hold kMostListEntries
    // entries. Three lines give 2 * kMostListEntries plus the entries of the third.
    if (list.lineCount > 0) {
        const std::span<const float> last = readListLine(s, geoPoints2, kRoutine, list.firstLine + list.lineCount - 1);
        zoneCount = std::size_t(kMostListEntries) * std::size_t(list.lineCount - 1) + std::size_t(entryCount(last));
    }
    // The four arrays run in parallel, one slot per zone.
    if (!allocate(s, z.windows, zoneCount) || !allocate(s, z.first, zoneCount) || !allocate(s, z.counts, zoneCount) ||
        !allocate(s, z.numbers, zoneCount))
        return 2;
    bool readable = true;
    std::size_t k = 0;
    std::int64_t total = 0;
    forEachEntry(s, geoPoints2, kRoutine, list, [&](const NamedEntry& e) {
        // The first pass parses each zone number and lays out point offsets. An unreadable name
        // stops it with readable false, which gives status 1.
        if (k >= zoneCount || !(readable = zoneNumber(e.name, z.numbers[k])))
            return false;
        z.first[k] = total;
        z.counts[k] = std::min(e.pointCount, kLinePointLimit);
        total += z.counts[k++];
        return true;
    });
    if (!readable)
        return 1;
    if (!allocate(s, z.points, 2 * std::size_t(total)))
        return 2;
    k = 0;
    // The second pass reads each outline into its slot. readLineById may return fewer points than
    // were reserved, so the count is updated and the slot's tail goes unused.
    forEachEntry(s, geoPoints2, kRoutine, list, [&](const NamedEntry& e) {
        if (k >= zoneCount)
            return false;
        float* points = z.points.data() + 2 * z.first[k];
        z.counts[k] = readLineById(geoPoints2, kRoutine, e.lineId, points, z.counts[k]);
        Window w = boundingWindow(points, z.counts[k]);
        // An outline reaching a pole gets the full longitude range, so the window test does not
        // reject polar points by longitude.
        if (w.south <= -kHalfPi || w.north >= kHalfPi) {
            w.west = -kPi;
            w.east = kPi;
        }
        z.windows[k++] = w;
        return true;
    });
    // Only a complete preparation sets ready; every failure returns before this line.
    z.ready = true;
    return 0;
}

}  // namespace

void failListAllocation(NamedListState& s, std::int32_t n)
{
    // Any n of 0 or less leaves every allocation untouched.
    s.failingAllocation = n;
}

OutlineFetch fetchOutline(NamedListState& s, PointFileState& geoPoints2, std::string_view routine, std::int32_t lineId,
                          std::int32_t pointCount, std::int16_t unit, std::int32_t capacity, float* points)
{
    OutlineFetch r;
    const std::int32_t listed = std::min(pointCount, kLinePointLimit);
    // A negative capacity counts as zero room. shortBy uses the listed count before the cap.
    const std::int32_t shortBy = pointCount - std::max(capacity, 0);
    if (shortBy <= 0) {
        // The outline fits, so it is read straight into the caller's points, at most capacity of
        // them.
        r.count = readLineById(geoPoints2, routine, lineId, points, capacity);
    } else {
        // The outline does not fit: the whole line is read into a temporary, and only the first
        // capacity points are copied out.
        std::vector<float> whole;
        if (!allocate(s, whole, 2 * std::size_t(listed))) {
            // No memory gives no points and reports every listed point as left out; no unit
            // conversion is done.
            r.leftOut = pointCount;
            return r;
        }
        const std::int32_t n = readLineById(geoPoints2, routine, lineId, whole.data(), listed);
        r.count = std::clamp(n, 0, std::max(capacity, 0));
        r.leftOut = shortBy;
        std::copy_n(whole.data(), 2 * std::size_t(r.count), points);
    }
    convertUnits(unit, points, std::int16_t(r.count));
    return r;
}

AreaListResult AP27AER(NamedListState& s, PointFileState& geoPoints2, std::int32_t kind, std::int32_t request,
                       std::int16_t unit, std::int32_t capacity, char* codes, std::int32_t* values, float* points)
{
    constexpr std::string_view kRoutine = "AP27AER";
    // The directory is read once. A point it lacks leaves that kind's range at zero lines, so its
    // requests find nothing.
    if (!s.areaDirectoryRead) {
        for (int k = 1; k <= int(s.areaLists.size()); ++k)
            directoryPoint(s, geoPoints2, kRoutine, k, s.areaLists[std::size_t(k - 1)]);
        s.areaDirectoryRead = true;
    }
    AreaListResult r;
    if (kind < 1 || kind > std::int32_t(s.areaLists.size()) || request < 1 || request > 2 || capacity < 1)
        return r;
    const ListRange& list = s.areaLists[std::size_t(kind - 1)];
    if (request == 1) {
        // Entries past capacity are only counted in overflow. Names go into codes at a stride of
        // kListNameLength characters.
        forEachEntry(s, geoPoints2, kRoutine, list, [&](const NamedEntry& e) {
            if (r.count < capacity) {
                values[r.count] = e.pointCount;
                std::copy_n(e.name.data(), kListNameLength, codes + std::size_t(kListNameLength) * std::size_t(r.count));
                ++r.count;
            } else {
                ++r.overflow;
            }
            return true;
        });
        return r;
    }
    // The name must match all kListNameLength characters exactly, trailing blanks included. With
    // no match, count and leftOut stay 0.
    const std::string_view wanted(codes, kListNameLength);
    forEachEntry(s, geoPoints2, kRoutine, list, [&](const NamedEntry& e) {
        if (e.name != wanted)
            return true;
        const OutlineFetch f = fetchOutline(s, geoPoints2, kRoutine, e.lineId, e.pointCount, unit, capacity, points);
        r = {f.count, f.leftOut};
        return false;
    });
    return r;
}

CirafOutline CIRAFZL(NamedListState& s, PointFileState& geoPoints2, std::int32_t zone, std::int16_t unit,
                     std::int32_t capacity, float* points)
{
    constexpr std::string_view kRoutine = "CIRAFZL";
    CirafOutline r;
    if (!readCirafList(s, geoPoints2, kRoutine)) {
        r.status = 1;
        return r;
    }
    // Status 3 stands unless an entry matches or an unreadable one is met first.
    r.status = 3;
    forEachEntry(s, geoPoints2, kRoutine, s.cirafList, [&](const NamedEntry& e) {
        std::int32_t number = 0;
        // Any unreadable name met before the zone is found ends the search with status 1.
        if (!zoneNumber(e.name, number)) {
            r.status = 1;
            return false;
        }
        if (number != zone)
            return true;
        LonLat reference{};
        // The reference point is the free-format coordinate text after the zone number.
        if (!readFreeCoord(std::string_view(e.name).substr(kCirafNumberLength), reference)) {
            r.status = 1;
            return false;
        }
        const OutlineFetch f = fetchOutline(s, geoPoints2, kRoutine, e.lineId, e.pointCount, unit, capacity, points);
        r = {f.count, reference.lon, reference.lat, f.leftOut, 0};
        return false;
    });
    return r;
}

CirafZone CIRAFZP(NamedListState& s, PointFileState& geoPoints2, Point p)
{
    CirafZones& z = s.zones;
    CirafZone r;
    // prepareZones runs once; on failure the zones are cleared so the next call tries again, and
    // the zone stays 0.
    if (!z.ready && (r.status = prepareZones(s, geoPoints2)) != 0) {
        z = CirafZones{};
        return r;
    }
    // Zones are tried in list order and the first outline holding the point wins. Zones whose
    // outlines came back empty are skipped.
    for (std::size_t k = 0; k < z.numbers.size(); ++k) {
        if (z.counts[k] > 0 && GEOPIA(p, z.windows[k], z.points.data() + 2 * z.first[k], z.counts[k])) {
            r.zone = z.numbers[k];
            return r;
        }
    }
    // The polar zones apply only when no outline holds the point.
    if (p.lat <= -kCirafPoleLat)
        r.zone = kCirafSouthZone;
    else if (p.lat >= kCirafPoleLat)
        r.zone = kCirafNorthZone;
    return r;
}

}  // namespace geo
