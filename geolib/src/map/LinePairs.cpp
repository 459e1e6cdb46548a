/*
 * Finds line pairs in the current map's outlines. In mode 2 or above, GEOLNPR takes each table
 * entry in its range and looks for outlines with symbol1 whose ring lines include line1. In each
 * outline with symbol2 that holds the matching line, it records the first outline's index in one
 * of two pair-mark slots. For split administrations it then blanks the first outline's symbol.
 */
#include "map/LinePairs.h"

#include "core/Utilities.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace geo {
namespace {

struct LinePair {
    std::string_view symbol1, symbol2;
    std::int32_t line1, line2;
};

// GEOLNPR picks its range by position: entries 0 to 11 are enclave pairs, the rest split pairs, so
// the order must be kept.
constexpr LinePair kLinePairs[kLinePairCount] = {
    {"LSO", "AFS", 4000250, 4000160}, {"SMR", "I  ", 3005095, 3005110}, {"CVA", "I  ", 3005096, 3005110},
    {"CVA", "I  ", 3005097, 3005110}, {"CVA", "I  ", 3005098, 3005110}, {"MWI", "MOZ", 4115554, 4000170},
    {"MWI", "MOZ", 4115555, 4000170}, {"D  ", "SUI", 3098368, 3004180}, {"E  ", "F  ", 3098377, 3002840},
    {"UZB", "KGZ", 7350450, 5003497}, {"UZB", "KGZ", 7350451, 5003497}, {"UZB", "KGZ", 7350452, 5003497},
    {"RUS", "RUS", 5005570, 5000300}, {"RUS", "RUS", 5002390, 5000300}, {"KAZ", "KAZ", 5002400, 5005851},
    {"S  ", "S  ", 3054052, 3001340}, {"S  ", "S  ", 7350477, 3001340}, {"GHA", "GHA", 4001650, 4001220},
    {"NCG", "NCG", 1007620, 1007460}, {"USA", "USA", 1003050, 1005600},
};

// ringFirst and ringLast are 1-based and inclusive; the span runs from ringFirst - 1 up to, but
// not including, ringLast. For example, 3 and 5 cover ringLineId[2] to [4].
bool holdsLine(const CurrentMap& map, int outline, std::int32_t lineId)
{
    const auto& o = map.outlines;
    const auto* first = map.rings.ringLineId.data() + o.ringFirst[outline] - 1;
    const auto* last = map.rings.ringLineId.data() + o.ringLast[outline];
    return contains(std::span(first, last), lineId);
}

// The comparison uses all three characters, so table symbols carry their blank padding, as "I  "
// does.
bool hasSymbol(const CurrentMap& map, int outline, std::string_view symbol)
{
    return fromSymbol(map.outlines.outlineSymbol[outline]) == symbol;
}

// The index is stored plus one, so 0 means an empty slot. The first empty slot is filled, and a
// third mark overwrites the second.
void mark(CurrentMap& map, int outline, int by)
{
    auto& marks = map.outlines.outlinePairMarks[outline];
    (marks[0] == 0 ? marks[0] : marks[1]) = std::int16_t(by + 1);
}

}  // namespace

bool isPairLine(std::int32_t lineId)
{
    return std::any_of(std::begin(kLinePairs), std::end(kLinePairs),
                       [&](const LinePair& p) { return p.line1 == lineId; });
}

void GEOLNPR(CurrentMap& map, std::int32_t mode, std::int32_t lineId, std::int16_t& result)
{
    if (mode < 2) {
        result = isPairLine(lineId) ? 1 : 0;
        return;
    }
    const int count = map.outlines.outlineCount;
    const bool enclaves = mode == 2;
    const int from = enclaves ? 0 : kEnclavePairs;
    const int to = enclaves ? kEnclavePairs : kLinePairCount;
    for (int e = from; e < to; ++e) {
        const LinePair& p = kLinePairs[e];
        for (int f = 0; f < count; ++f) {
            if (!hasSymbol(map, f, p.symbol1) || !holdsLine(map, f, p.line1))
                continue;
            for (int m = 0; m < count; ++m) {
                if (m == f || !hasSymbol(map, m, p.symbol2))
                    continue;
                // An enclave marks every matching outline around it; a split pair marks only the
                // first one found, then stops.
                if (enclaves && (holdsLine(map, m, p.line1) || holdsLine(map, m, p.line2))) {
                    mark(map, m, f);
                } else if (!enclaves && holdsLine(map, m, p.line2)) {
                    mark(map, m, f);
                    break;
                }
            }
            // The symbol is blanked even when no partner was found, so later entries no longer
            // match this outline.
            if (!enclaves)
                map.outlines.outlineSymbol[f] = toSymbol("");
        }
    }
}

}  // namespace geo
