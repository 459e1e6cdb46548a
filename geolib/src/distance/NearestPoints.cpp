/*
 * Keeps the entries of a list routine and the store's nearest-point slots in step: entry i,
 * counted from 1, always pairs with slot i, so store, update and sort each move an entry and its
 * slot together. copyNearestPoints later reads slots 1..n back out for the caller. Once a list
 * holds `capacity` entries, store keeps the nearer items by overwriting the farthest entry instead
 * of growing.
 */
#include "distance/NearestPoints.h"

#include "core/Fatal.h"

#include <algorithm>
#include <utility>

namespace geo {

std::int32_t copyNearestPoints(const NearestPointStore& store, std::int32_t count, float* points)
{
    // The count is clamped to 0..kMaxNearestPoints, so a count of -5 copies nothing and a count
    // past the slot count copies only the slots that exist.
    const std::int32_t n = std::clamp(count, 0, kMaxNearestPoints);
    const auto& slots = store.nearestPoints;
    // Copying starts at slot 1 because slot 0 is the working slot; a null array copies nothing and
    // makes the return 0.
    for (std::int32_t i = 0; i < n && points; ++i)
        setPoint(points, i, slots[std::size_t(i + 1)]);
    return points ? n : 0;
}

DistanceList::DistanceList(NearestPointStore& store, std::string_view routine, std::int32_t capacity)
    : m_store(store), m_routine(routine), m_capacity(capacity)
{
}

std::int32_t DistanceList::find(std::string_view symbol) const
{
    // The index is returned from 1 so that 0 can mean no entry holds the symbol.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].symbol == symbol)
            return std::int32_t(i + 1);
    return 0;
}

void DistanceList::store(std::string_view symbol, float distanceKm, float azimuthDeg, Point nearest)
{
    if (count() < m_capacity) {
        // Entry i lives in slot i, so a capacity larger than the slot count would run past the
        // slots; this check stops the list before that index is written.
        if (count() >= kMaxNearestPoints)
            fatalBlockLimit(m_routine, "MAXQLL", kMaxNearestPoints, "GEOQ49");
        m_entries.push_back({std::string(symbol), distanceKm, azimuthDeg});
        // After the push, size() is the new entry's 1-based index, which is also its slot.
        m_store.nearestPoints[m_entries.size()] = nearest;
        return;
    }
    // A full list counts the item as dropped even when it goes on to replace an entry.
    ++m_dropped;
    std::int32_t farthest = 0;
    // Only entries farther than kInsideKm can be picked, and the strict comparison keeps the first
    // of equal farthest entries; e.g. distances 5, 9, 9 with a new item at 7 replace entry 2.
    float largest = kInsideKm;
    for (std::int32_t i = 1; i <= count(); ++i)
        if (entry(i).distanceKm > largest)
            farthest = i, largest = entry(i).distanceKm;
    // farthest stays 0 when no entry lies beyond kInsideKm, for example when the list is empty,
    // and the item is then dropped.
    if (farthest > 0 && distanceKm < largest) {
        m_entries[std::size_t(farthest - 1)].symbol = std::string(symbol);
        update(farthest, distanceKm, azimuthDeg, nearest);
    }
}

void DistanceList::update(std::int32_t i, float distanceKm, float azimuthDeg, Point nearest)
{
    ListEntry& e = m_entries[std::size_t(i - 1)];
    e.distanceKm = distanceKm;
    e.azimuthDeg = azimuthDeg;
    m_store.nearestPoints[std::size_t(i)] = nearest;
}

void DistanceList::sort()
{
    auto& slots = m_store.nearestPoints;
    // Bubble sort that stops after a pass with no swap. Swapping only on a strict greater-than
    // keeps equal distances in order, and each slot swap follows its entry swap, so distances 7, 3
    // become 3, 7 with their slots 1 and 2 exchanged too.
    for (std::int32_t m = count() - 1; m >= 1; --m) {
        bool changed = false;
        for (std::int32_t j = 1; j <= m; ++j) {
            if (entry(j).distanceKm > entry(j + 1).distanceKm) {
                std::swap(m_entries[std::size_t(j - 1)], m_entries[std::size_t(j)]);
                std::swap(slots[std::size_t(j)], slots[std::size_t(j + 1)]);
                changed = true;
            }
        }
        if (!changed)
            break;
    }
}

}  // namespace geo
