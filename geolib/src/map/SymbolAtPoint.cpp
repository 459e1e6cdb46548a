/*
 * Finds the outline of the current map that holds a point and returns its symbol, or the symbol of
 * an enclave that holds the point too. Outlines are tried in the order kept in outlineSeq, and a
 * hit moves its outline to the front, so later look-ups nearby find it sooner. GEOPLC first builds
 * a circle map of radius 0 around the point.
 */
#include "map/SymbolAtPoint.h"

#include "geometry/PointInPolygon.h"
#include "map/CurrentMap.h"

#include <cmath>

namespace geo {

bool outlineHoldsPoint(const OutlineRecord& o, std::size_t k, Point p)
{
    // Outline k is the slice of outlinePoints from outlineFirst to outlineLast, counted from 1 and
    // inclusive. First 3 and last 7 give an offset of 4 floats and 5 points.
    const float* first = o.outlinePoints.data() + 2 * (o.outlineFirst[k] - 1);
    return GEOPIA(p, o.outlineWindow[k], first, o.outlineLast[k] - o.outlineFirst[k] + 1);
}

std::string GEOPLC2(CurrentMap& map, Point p)
{
    if (!std::isfinite(p.lon) || !std::isfinite(p.lat))
        return "   ";  // no place, so in no country
    if (p.lat > kNoSymbolLat)
        return "   ";
    if (p.lat < kAntarcticLat)
        return "ATA";
    OutlineRecord& o = map.outlines;
    std::string symbol = "   ";
    for (std::int32_t position = 1; position <= o.outlineCount; ++position) {
        const auto k = std::size_t(o.outlineSeq[std::size_t(position - 1)] - 1);
        if (!outlineHoldsPoint(o, k, p))
            continue;
        symbol = fromSymbol(o.outlineSymbol[k]);
        // The outline's first pair mark names an enclave counted from 1; 0 means none.
        const std::int16_t enclave = o.outlinePairMarks[k][0];
        const bool ends = enclave == 0 || outlineHoldsPoint(o, std::size_t(enclave - 1), p);
        // If the enclave does not hold the point, the search goes on. The outer symbol is still
        // returned unless a later outline ends the search.
        if (enclave != 0 && ends)
            symbol = fromSymbol(o.outlineSymbol[std::size_t(enclave - 1)]);
        if (ends) {
            GEOFRNT(o.outlineSeq.data(), position);
            return symbol;
        }
    }
    return symbol;
}

std::string GEOPLC(CurrentMap& map, const FrameState& frame, IndexFileState& index, PointFileState& geoPoints, Point p)
{
    GEOINM(map, frame, index, geoPoints, p, 0);
    return GEOPLC2(map, p);
}

}  // namespace geo
