/*
 * Hands out, one per call, the lines of a country pair: border lines between two countries,
 * internal lines of one country, or its coast lines. The list is built from the index file on the
 * first call, when the pair changes, and again after it runs out, so the call after the end starts
 * over. Each line is read into the map's line buffer, cut to the caller's capacity and converted
 * to the caller's unit.
 */
#include "map/BorderLines.h"

#include "coords/CoordText.h"
#include "core/Constants.h"
#include "core/Fatal.h"
#include "core/Utilities.h"
#include "files/IndexFile.h"
#include "files/PointFile.h"

#include <algorithm>

namespace geo {
namespace {

// Pads or cuts the code to 3 characters and upper-cases it, so "de" and "DE " compare equal.
std::string upper(std::string_view code)
{
    std::string s(code);
    s.resize(3, ' ');
    upperCase437(s.data(), long(s.size()));
    return s;
}

// The lines of the pair's kind from the index: a border needs an entry under each country.
void buildList(BorderLineList& l, IndexFileState& index)
{
    // The kind is 'C' when country 2 is blank, 'I' when both codes are equal, and 'B' otherwise.
    l.kind = l.country2 == "   " ? 'C' : l.country1 == l.country2 ? 'I' : 'B';
    std::vector<std::int32_t> lines, hits;
    openIndex(index);
    IndexEntry e;
    while (nextMapLine(index, e)) {
        if (e.kind != l.kind || (e.owner != l.country1 && e.owner != l.country2))
            continue;
        // Line ids are kept in the order they were first seen; a repeated id only adds to its
        // hits.
        auto at = std::find(lines.begin(), lines.end(), e.id);
        if (at == lines.end()) {
            if (std::int32_t(lines.size()) >= kMaxHandedOutLines)
                fatalLimit("GEOBCI", "LSTLOK", kMaxHandedOutLines);
            lines.push_back(e.id);
            hits.push_back(0);
            at = lines.end() - 1;
        }
        // A matching entry adds 1 for each country it matches. With one country given twice ('I')
        // it adds 2, so the needed 1 is met by any entry; a 'B' line needs two hits in all.
        hits[std::size_t(at - lines.begin())] += int(e.owner == l.country1) + int(e.owner == l.country2);
    }
    const std::int32_t needed = l.kind == 'B' ? 2 : 1;
    l.lines.clear();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (hits[i] >= needed)
            l.lines.push_back(lines[i]);
    l.next = 0;
    l.built = true;
}

}  // namespace

BorderLine GEOBCI(BorderLineList& l, IndexFileState& index, PointFileState& geoPoints, CurrentMap& map,
                  std::int16_t unit, std::string_view country1, std::string_view country2, std::int32_t capacity,
                  float* points)
{
    BorderLine r;
    const std::string c1 = upper(country1), c2 = upper(country2);
    if (c1 != l.country1 || c2 != l.country2) {
        l.country1 = c1;
        l.country2 = c2;
        l.built = false;
    }
    if (!l.built) {
        buildList(l, index);
        if (l.lines.empty())
            r.status = 1;
    }
    // An empty list arrives here with status 1 and also returns `end`. Clearing `built` makes the
    // next call read the index again.
    if (l.next >= l.lines.size()) {
        l.built = false;
        r.end = true;
        return r;
    }
    r.lineId = l.lines[l.next++];
    r.kind = l.kind;
    float* buffer = map.lineBuffer.data();
    const std::int32_t n = readLineById(geoPoints, "GEOBCI", r.lineId, buffer, kLineBufferPoints);
    // A negative capacity counts as 0. For example, a 50-point line with capacity 30 gives a count
    // of 30 and status 2.
    r.count = std::min(n, std::max(capacity, 0));
    if (n > r.count)
        r.status = 2;
    std::copy_n(buffer, 2 * r.count, points);
    convertUnits(unit, points, std::int16_t(r.count));
    return r;
}

}  // namespace geo
