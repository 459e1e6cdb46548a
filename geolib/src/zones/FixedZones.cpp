/*
 * Answers zone lookups at a point from fixed tables read through the point file, turning the zone
 * number found into a letter, digit, number or rain record. Unpacked windows are kept in the
 * shared FixedZoneState, while some routines fetch each line they test at the time of the call.
 * Several lookups return a fallback for points at or beyond kZoneLatBound. GEORGNS cuts each
 * polygon's lines to a small window around the point before testing it. GEOR837 checks the table's
 * version once, then fills a rain record from the built-in rate rows.
 */
#include "zones/FixedZones.h"

#include "core/Fatal.h"
#include "geometry/Clipping.h"
#include "geometry/PointInPolygon.h"
#include "zones/ZoneTables.h"

#include <cmath>

namespace geo {
namespace {

// AP28RZ indexes this by the zone number itself, so zone 3 gives '3'.
constexpr std::string_view kAp28Zones = "012345";
// AP30ARZ indexes this by the zone minus 1, with 0 treated as 1, so zones 0 and 1 both give 'A'
// and zone 3 gives 'C'.
constexpr std::string_view kAp30Zones = "ABCDEFGHIJKLMNOP";
// Three-letter codes with one separator between them; listed reads them four characters apart.
constexpr std::string_view kFirstZoneCodes =
    "AIA ALS ARG ATG BAH BER CAN CHL CUB CYM FLK HWA JMC JON MDW MEX MSR PAQ PCO PRG PTR SCN SPM TCA URG USA VIR "
    "VRG GRL";
constexpr std::string_view kSecondZoneCodes =
    "ABW BLZ BOL BRB CLM CTR DMA DOM EQA GRD GTM GUF GUY HND HTI LCA MRT NCG PNR PRU SLV SUR SWN TRD VCT VEN";
// Compared with the whole symbol, trailing spaces included, before the code lists are consulted.
constexpr std::string_view kFirstZoneSymbol = "B  17 ";
constexpr std::string_view kSecondZoneSymbol = "B  23 ";

// Rain rates, mm/h, rows in the order of the letters.
constexpr std::string_view kRainRateZones = "ABCDEFGHJKLMNQP";
constexpr float kRainRates[][7] = {
    {0.1f, 0.8f, 2, 5, 8, 14, 22},      {0.5f, 2, 3, 6, 12, 21, 32},       {0.7f, 2.8f, 5, 9, 15, 26, 42},
    {2.1f, 4.5f, 8, 13, 19, 29, 42},    {0.6f, 2.4f, 6, 12, 22, 41, 70},   {1.7f, 4.5f, 8, 15, 28, 54, 78},
    {3, 7, 12, 20, 30, 45, 65},         {2, 4, 10, 18, 32, 55, 83},        {8, 13, 20, 28, 35, 45, 55},
    {1.5f, 4.2f, 12, 23, 42, 70, 100},  {2, 7, 15, 33, 60, 105, 150},      {4, 11, 22, 40, 63, 95, 120},
    {5, 15, 35, 65, 95, 140, 180},      {24, 49, 72, 96, 115, 142, 170},   {12, 34, 65, 105, 145, 200, 250},
};
// Keeps exactly one row for each letter, so the index returned by find is always a valid row.
static_assert(std::size(kRainRates) == kRainRateZones.size());

constexpr std::string_view kRainMismatch = " ROUTINE/DATABASE MISSMATCH.  RECOMPILE PROGRAM.";

std::int32_t lookUp(FixedZoneState& s, PointFileState& geoPoints, FixedTableId id, Point p)
{
    return GEOWZL(p, unpackedTable(s, geoPoints, id));
}

bool awayFromPoles(Point p)
{
    // The bound is strict, so a point exactly at kZoneLatBound counts as polar.
    return std::fabs(p.lat) < kZoneLatBound;
}

// The table's windows alone, unpacked on first use.
const UnpackedTable& windowsOnly(std::span<const TableWindow> windows, UnpackedTable& table)
{
    // The ready flag is stored in the caller's table, so later calls return the stored windows
    // without unpacking them again.
    if (!table.ready) {
        unpackWindows(windows, table);
        table.ready = true;
    }
    return table;
}

bool holds(Point p, std::span<const float> points)
{
    // An empty line never holds a point; the points come as pairs of floats, so the count is half
    // the size.
    return !points.empty() && GEOPIA2(p, points.data(), std::int32_t(points.size() / 2));
}

// The zone of the first single-line polygon of the table whose line, fetched now, holds the point.
std::int32_t singleLineZone(FixedZoneState& s, PointFileState& geoPoints, std::string_view routine,
                            const FixedTable& table, Point p)
{
    // Polygon k is paired with line k, so each polygon is taken as a single line; the first hit
    // wins, and 0 means that no polygon holds the point.
    for (std::size_t k = 0; k < table.polygons.size(); ++k) {
        if (holds(p, fetchTableLine(s, geoPoints, routine, table.lines[k].id)))
            return table.polygons[k].zone;
    }
    return 0;
}

bool listed(std::string_view code, std::string_view list)
{
    // Steps four characters at a time. The test at + 3 <= size still checks the last code, which
    // has no separator after it: for "AIA ALS", offsets 0 and 4 are both tested.
    for (std::size_t at = 0; at + 3 <= list.size(); at += 4) {
        if (list.substr(at, 3) == code)
            return true;
    }
    return false;
}

std::int32_t noiseZone(FixedZoneState& s, PointFileState& geoPoints, FixedTableId id, Point p)
{
    if (!awayFromPoles(p))
        return 0;
    const std::int32_t zone = lookUp(s, geoPoints, id, p);
    // A point in no table zone counts as zone 1 where GEORGN gives 2; elsewhere the looked-up zone
    // stands, 0 included.
    return zone == 0 && GEORGN(s, geoPoints, p) == 2 ? 1 : zone;
}

char upper(char c)
{
    // Uppercases ASCII letters only and does not depend on the locale.
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

void checkRainVersion(FixedZoneState& s, PointFileState& geoPoints)
{
    // Only the second float of the line's first pair is checked, after conversion with unit 3; a
    // line with fewer than two floats leaves both values at 0 before the conversion.
    std::span<float> line = fetchTableLine(s, geoPoints, "GEOR837", kRainVersionLine);
    float first[2] = {0, 0};
    if (line.size() >= 2)
        std::copy_n(line.data(), 2, first);
    convertUnits(3, first, 1);
    // This is an exact comparison with 1.0; any other value is reported through fatalMessage.
    if (first[1] != 1.0f)
        fatalMessage("GEOR837", kRainMismatch);
}

}  // namespace

std::int32_t GEORGN(FixedZoneState& s, PointFileState& geoPoints, Point p)
{
    const UnpackedTable& table = unpackedTable(s, geoPoints, FixedTableId::GEORGN);
    // Polar points skip the lookup, and zone 0 becomes 1, so the result is never 0.
    const std::int32_t zone = awayFromPoles(p) ? GEOWZL(p, table) : 0;
    return zone == 0 ? 1 : zone;
}

std::int32_t GEORGNS(FixedZoneState& s, PointFileState& geoPoints, Point p)
{
    constexpr std::string_view kRoutine = "GEORGNS";
    const FixedTable& table = fixedTable(FixedTableId::GEORGN);
    // Points at or beyond the bound give 1 without reading the table.
    if (!awayFromPoles(p))
        return 1;
    // A zone decided by the windows alone needs no polygon test; a result of 0, or no value, falls
    // through to the cut lines.
    if (const std::int32_t zone = windowZone(p, windowsOnly(table.windows, s.regionWindows)).value_or(0); zone != 0)
        return zone;
    // A window of zero size at the point, widened by kCutZoneMarginSeconds, so that GEOCUT keeps
    // only the parts of each line near the point.
    Window around{p.lon, p.lat, p.lon, p.lat};
    widenWindow(0, kCutZoneMarginSeconds, around);
    std::vector<float>& work = s.cutPolygon;
    // The lines are stored one after another, polygon by polygon; next walks them across all
    // polygons, so each lineCount must agree with the lines table.
    std::size_t next = 0;
    for (const TablePolygon& polygon : table.polygons) {
        work.clear();
        for (std::int32_t k = 0; k < polygon.lineCount; ++k) {
            const TableLine& line = table.lines[next++];
            std::span<float> points = fetchTableLine(s, geoPoints, kRoutine, line.id);
            // GEOCUT writes the cut line back over the fetched points and returns its point count.
            const std::int32_t n = GEOCUT(0, around, points.data(), std::int32_t(points.size() / 2), points.data());
            // The check counts the points already collected plus this cut; going past
            // kMostCutZonePoints is reported as a fatal MAXVEK limit.
            if (std::int64_t(work.size() / 2) + n > kMostCutZonePoints)
                fatalLimit(kRoutine, "MAXVEK", kMostCutZonePoints);
            appendLine(points.data(), n, line.direction, work);
        }
        if (holds(p, work))
            return polygon.zone;
    }
    // When no polygon holds the point, the result is region 1, as GEORGN gives.
    return 1;
}

char AP28RZ(FixedZoneState& s, PointFileState& geoPoints, Point p)
{
    return kAp28Zones[std::size_t(lookUp(s, geoPoints, FixedTableId::AP28RZ, p))];
}

char AP28RZS(FixedZoneState& s, PointFileState& geoPoints, Point p)
{
    // Uses the same digits as AP28RZ, but tests single lines fetched now instead of the unpacked
    // table.
    return kAp28Zones[std::size_t(singleLineZone(s, geoPoints, "AP28RZS", fixedTable(FixedTableId::AP28RZ), p))];
}

char AP30ARZ(FixedZoneState& s, PointFileState& geoPoints, Point p)
{
    return kAp30Zones[std::size_t(std::max(lookUp(s, geoPoints, FixedTableId::AP30ARZ, p), 1) - 1)];
}

char AP30RZ(FixedZoneState& s, PointFileState& geoPoints, Point p)
{
    // Region 2 gives an AP30 letter and any other region an AP28 digit.
    return GEORGN(s, geoPoints, p) == 2 ? AP30ARZ(s, geoPoints, p) : AP28RZ(s, geoPoints, p);
}

std::int32_t GE75NZ(FixedZoneState& s, PointFileState& geoPoints, Point p)
{
    return lookUp(s, geoPoints, FixedTableId::GE75NZ, p);
}

std::int32_t RJ81NZ(FixedZoneState& s, PointFileState& geoPoints, Point p)
{
    return noiseZone(s, geoPoints, FixedTableId::RJ81NZ, p);
}

std::int32_t RJ88NZ(FixedZoneState& s, PointFileState& geoPoints, Point p, std::string_view symbol)
{
    // The table is unpacked first, even when the symbol alone decides the zone.
    unpackedTable(s, geoPoints, FixedTableId::RJ88NZ);
    // A blank symbol skips the code lists. Otherwise the whole symbol or its first three
    // characters select zone 1 or 2, and the zone 1 tests come first.
    if (symbol.find_first_not_of(' ') != std::string_view::npos) {
        const std::string_view code = symbol.substr(0, 3);
        if (symbol == kFirstZoneSymbol || listed(code, kFirstZoneCodes))
            return 1;
        if (symbol == kSecondZoneSymbol || listed(code, kSecondZoneCodes))
            return 2;
    }
    return noiseZone(s, geoPoints, FixedTableId::RJ88NZ, p);
}

std::int32_t GEOSPZN(FixedZoneState& s, PointFileState& geoPoints, Point p)
{
    return lookUp(s, geoPoints, FixedTableId::GEOSPZN, p);
}

std::int32_t GEOEMA(FixedZoneState& s, Point p)
{
    // Uses the windows alone, so a point inside no window gives 0.
    return windowZone(p, windowsOnly(emaWindows(), s.emaWindows)).value_or(0);
}

RainZone GEOR837(FixedZoneState& s, PointFileState& geoPoints, Point p, char named)
{
    // The version check runs once for each state, on the first call.
    if (!s.rainChecked) {
        checkRainVersion(s, geoPoints);
        s.rainChecked = true;
    }
    RainZone r{};
    const std::string_view letters = rainZoneLetters();
    // Lines are tested only between kRainSouth and kRainNorth; line k carries letter k, and the
    // loop stops at the first line that holds the point.
    if (p.lat >= kRainSouth && p.lat <= kRainNorth) {
        for (std::size_t k = 0; k < letters.size() && r.zone == 0; ++k) {
            if (holds(p, fetchTableLine(s, geoPoints, "GEOR837", kRainFirstLine + std::int32_t(k))))
                r.zone = letters[k];
        }
    }
    // Outside every line, points south of kNamedRainZoneLat take 'A', and all others take the
    // caller's letter in upper case.
    if (r.zone == 0)
        r.zone = p.lat < kNamedRainZoneLat ? 'A' : upper(named);
    const std::size_t row = kRainRateZones.find(r.zone);
    // A letter missing from kRainRateZones leaves all seven rates at zero.
    if (row != std::string_view::npos)
        std::copy_n(kRainRates[row], 7, r.rates.begin());
    return r;
}

}  // namespace geo
